// Members whose owners are not built yet. Each definition is empty, or in the
// least form the sign-in needs, and names what fills it; the owner moves it into
// its own file (console/<area>/...) and deletes it here. Nothing else in the
// console is a placeholder. The slots that the window's wiring names but no part
// defines yet are listed in PendingSlots.cpp.

#include "MainForm.h"
#include "MainScreen.h"

#include "CMsgBox.h"
#include "EngineCommand.h"
#include "LanMessageChannel.h"

#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QTableWidget>



// --- Reports and playlists ----------------------------------------------------
void MainScreen::SaveFilePaths() {}                 // the last-used folders into "ORVIFilePaths.orvi"
void MainScreen::ReleaseReportFeed(bool) {}         // WAV source: read position, resume request, report file
void MainScreen::DisableReportPlayback() {}         // Report Manager: play controls off, times "00:00"
void MainScreen::StopReports(bool) {}               // recorder stopped, report file closed, report dialogs closed or deleted
QStringList MainScreen::OpenReportListDialog() { return {}; }   // fills and shows the Report Manager
QWidget *MainScreen::ReportManagerWindow() { return nullptr; }  // the Report Manager once it is built
void MainScreen::ChoosePlaylistToPlay() {}          // playlist file dialog, then PlaylistThread

// --- Worker thread bodies -----------------------------------------------------
void SendRecordedDataThread::run() {}      // streams a report into the current call
void PlaylistThread::run() {}              // plays the chosen playlist into the call
void DecodeAudioThread::run() {}           // decodes SourcePath into TargetPath
void DbThread::run() {}                    // server-side login check (never started)
void TCPMsgReceiverThread::run() {}        // TCP message receiver (never started)
