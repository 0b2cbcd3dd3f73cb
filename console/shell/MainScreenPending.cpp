// Members whose owners are not built yet. Each definition is empty, or in the
// least form the sign-in needs, and names what fills it; the owner moves it into
// its own file (console/<area>/...) and deletes it here. Nothing else in the
// console is a placeholder.
//
// Menu slots of the logged-in screen that no part defines yet, so their actions
// stay unconnected (LoggedInScreen::MissingMenuSlots): OnChatMenu, OnCallMenu, FileReport,
// OpenPreviewOfflineReportDialog, OpenPlaylistManagerDialog, OpenReportListDialog,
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


// --- Reports and playlists ----------------------------------------------------
void MainScreen::SaveFilePaths() {}                 // the last-used folders into "ORVIFilePaths.orvi"
void MainScreen::StopReports(bool) {}               // recorder stopped, report file closed, report dialogs closed or deleted
QStringList MainScreen::OpenReportListDialog() { return {}; }   // fills and shows the Report Manager
QWidget *MainScreen::ReportManagerWindow() { return nullptr; }  // the Report Manager once it is built
void MainScreen::ChoosePlaylistToPlay() {}          // playlist file dialog, then PlaylistThread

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
void SendRecordedDataThread::run() {}      // streams a report into the current call
void LibLANTransferThread::run() {}        // waits for a received library file to reach its size
void PlaylistThread::run() {}              // plays the chosen playlist into the call
void DecodeAudioThread::run() {}           // decodes SourcePath into TargetPath
void FileShareProcThread::run() {}         // receives one offered file
void DbThread::run() {}                    // server-side login check (never started)
void TCPMsgReceiverThread::run() {}        // TCP message receiver (never started)
void FindSIPServerThread::run() {}         // LAN server search (never started)
