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


// --- Calls and conference: the conference part ----------------------------------
void MainScreen::LoadCallPage(QStringList &) {}     // "14": the engine's current call (EngineCommand::CallStateFields)
void MainScreen::RestoreCallPage(QStringList) {}    // rebuilds the call page from those 41 fields
void MainScreen::StartOutgoingConferenceCall() {}   // a conference line with a tile per selected contact
void MainScreen::StartIncomingConferenceCall() {}   // the pending incoming conference answered
void MainScreen::RemoveUserFromConferenceCall(const QString &, const QStringList &, const QString &, int, bool) {}
void MainScreen::OnRemoveParty(int) {}              // a conference line whose record says it is over
void MainScreen::AddUsersToConfCall() {}            // the checked contacts added to the current line

// Least form: the pending line's removal when it is a line of its own; the
// participants of conferences are the conference part's.
void MainScreen::FinishPendingLineRemoval(bool)
{
    int pending = -1;
    {
        QMutexLocker lock(&Calls.PendingRemovalLock);
        pending = Calls.PendingRemovedLine;
        Calls.PendingRemovedLine = -1;
    }
    if (pending == -1 || Calls.CallLineCount == 0)
        return;
    QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        QLabel *tab = CallLineMap::TabAt(table, c);
        QLabel *name = CallLineMap::NameAt(table, c);
        if (tab && name && name->property("BackendIndex").toInt() == pending) {
            ClearCallPage(c);
            return;
        }
    }
}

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
