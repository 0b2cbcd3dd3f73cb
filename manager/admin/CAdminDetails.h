#pragma once
#include "ui_AdminDetailsSettingDialog.h"

#include <QDialog>

// The administrator's sign-in dialog: ID, password, server and "Save Details". It
// lives for the whole run and is only shown and hidden; its OK and CLEAR buttons
// are connected by the station administration.
class CAdminDetails : public QDialog
{
    Q_OBJECT
public:
    CAdminDetails();
    Ui_AdminDetailsSettingDialog ui;

public slots:
    void CloseAdminDetailsDialog();
};
