// Members whose owners are not built yet. Each definition is empty, or in the
// least form the sign-in needs, and names what fills it; the owner moves it into
// its own file (console/<area>/...) and deletes it here. Nothing else in the
// console is a placeholder.
//
// Menu slots of the logged-in screen that no part defines yet, so their actions
// stay unconnected (LoggedInScreen::MissingMenuSlots): OnChatMenu, OnCallMenu,
// SendFile, OnSettings.

#include "MainForm.h"
#include "MainScreen.h"

#include "CMsgBox.h"
#include "EngineCommand.h"
#include "LanMessageChannel.h"

#include <QComboBox>


// --- Calls and conference ------------------------------------------------------
void MainScreen::LoadCallPage(QStringList &) {}     // "14": the engine's current call (EngineCommand::CallStateFields)
void MainScreen::RestoreCallPage(QStringList) {}    // rebuilds the call page from those 41 fields
void MainScreen::OnDisconnectPressed(int) {}        // "31": ends the running calls
void MainScreen::ResetCallAndChatState() {}         // call and chat flags and counters, compact mode, call display, window width
void MainScreen::ResetCallDisplay() {}              // call meter timer stopped, call page removed, phonebook page shown
void MainScreen::UpdateCallPageStatus(const QString &, const QString &) {}   // the shown call page's tiles and codec label


// --- Settings -----------------------------------------------------------------
QAbstractButton *MainScreen::AutoLoginCheckBox() { return nullptr; }   // the Options dialog's auto-login box
void MainScreen::ExpandCollapseSettingsPanel() {}   // shows or hides radioStationSettingsGb

// Least form: checks the three sections and takes the auto-dial list; the 64
// positional values are the settings' own.
void MainScreen::LoadSettings()
{
    const std::optional<QStringList> sections = LoginData::ParseSettingsSections(LoginDataParts.value(5));
    if (!sections) {
        CMsgBox box("Information", "Incorrect Parameters Recv : Load Settings");
        return;
    }
    AutoDialList = sections->at(1).split(QLatin1Char('$'));
    SettingsLoaded = true;
}

// --- Worker thread bodies -----------------------------------------------------
void RecvIMThread::run() {}                // receives console-to-console texts into the LAN inbox
void LibLANTransferThread::run() {}        // waits for a received library file to reach its size
void FileShareProcThread::run() {}         // receives one offered file
void DbThread::run() {}                    // server-side login check (never started)
void TCPMsgReceiverThread::run() {}        // TCP message receiver (never started)
void FindSIPServerThread::run() {}         // LAN server search (never started)
