#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "MulticastForms.h"

#include <QDialog>

CMulticastInputSettings *&MulticastInputSettingsHolder = g_MainForm.pMulticastInputSettings;
CMulticastOutputSettings *&MulticastOutputSettingsHolder = g_MainForm.pMulticastOutputSettings;

// A visible modal dialog is rejected by its close: its modal run ends and nothing is stored.
void MainScreen::CloseMulticastInputSettingsPanel()
{
    if (MulticastInputSettingsHolder && MulticastInputSettingsHolder->dialog)
        MulticastInputSettingsHolder->dialog->close();
}

void MainScreen::CloseMulticastOutputSettingsPanel()
{
    if (MulticastOutputSettingsHolder && MulticastOutputSettingsHolder->dialog)
        MulticastOutputSettingsHolder->dialog->close();
}
