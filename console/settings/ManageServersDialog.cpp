#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ManageServersDialog.h"

#include "AccountForms.h"

#include <QDialog>

// Close of the add-own-server dialog: rejects it, nothing is sent.
void MainScreen::OnManageServerDialogCancel()
{
    if (g_MainForm.pAddServerForm && g_MainForm.pAddServerForm->dialog)
        g_MainForm.pAddServerForm->dialog->close();
}
