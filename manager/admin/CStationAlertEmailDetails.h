#pragma once
#include "ui_StationEmailDetailsSettingDialog.h"

#include <QDialog>

// The station e-mail alert dialog: station ID and password, alert switch, address,
// alert choice and server. It lives for the whole run; Apply and Close are
// connected by the station administration, "X" only hides it.
class CStationAlertEmailDetails : public QDialog
{
    Q_OBJECT
public:
    CStationAlertEmailDetails();
    Ui_StationEmailDetailsSettingDialog ui;

public slots:
    void CloseEmailDetailsDialog();
};
