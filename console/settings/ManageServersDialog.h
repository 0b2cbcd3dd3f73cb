#pragma once
#include "ui_ManageServersForm.h"

class QDialog;

// The "Manage SIP Servers" form: made at start-up, freed at shutdown, never shown.
class CManageServersDialog : public Ui_Dialog
{
public:
    CManageServersDialog();
    ~CManageServersDialog();
    CManageServersDialog(const CManageServersDialog &) = delete;
    CManageServersDialog &operator=(const CManageServersDialog &) = delete;
    // Deletes the dialog and its form; harmless when called again.
    void TearDown();
    QDialog *dialog = nullptr;
};
