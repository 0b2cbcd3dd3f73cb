#pragma once
#include "ui_qAdminPanelDialog.h"

#include <QList>
#include <QString>

class QDialog;

// One user of the administrator panel's list, in the order of the list widget.
struct StationUserEntry {
    QString username;
    QString firstName;
    QString lastName;
};

// Holder of the administrator panel: the dialog with its form and the station's
// users as listed. A fresh holder is built at every administrator login.
class AdminPanelDialog
{
public:
    AdminPanelDialog();
    ~AdminPanelDialog();
    AdminPanelDialog(const AdminPanelDialog &) = delete;
    AdminPanelDialog &operator=(const AdminPanelDialog &) = delete;

    Ui_qAdminPanelDialog ui;
    QList<StationUserEntry> entries;
    QDialog *dialog = nullptr;
};
