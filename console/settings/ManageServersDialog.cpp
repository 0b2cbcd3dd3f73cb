#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ManageServersDialog.h"

#include "AccountForms.h"

#include <QDialog>

CManageServersDialog::CManageServersDialog() : dialog(new QDialog(nullptr, Qt::WindowFlags()))
{
    setupUi(dialog);
}

CManageServersDialog::~CManageServersDialog() { TearDown(); }

void CManageServersDialog::TearDown()
{
    delete dialog;
    dialog = nullptr;
}

// Close of the add-own-server dialog: rejects it, nothing is sent.
void MainScreen::OnManageServerDialogCancel()
{
    if (g_MainForm.pAddServerForm && g_MainForm.pAddServerForm->dialog)
        g_MainForm.pAddServerForm->dialog->close();
}
