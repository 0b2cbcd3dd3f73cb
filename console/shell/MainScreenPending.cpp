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
#include "Paths.h"
#include "RegistryAccess.h"

#include <QComboBox>
#include <QTableWidget>


// --- Contacts, presence and chat ---------------------------------------------
void MainScreen::CreateAvailabilityActions() {}     // the four chat and call availability actions
void MainScreen::CreateAvailabilityMenus() {}       // the "ChatStatus" and "CallStatus" menus
void MainScreen::GetStatus() {}                     // applies the status poll: level meter, call state, presence icons
void MainScreen::GetPresenceShow() {}               // repaints the contacts' presence icons
void MainScreen::FilterPhonebookByAutoDialList() {} // applies AutoDialList to the phonebook
void MainScreen::ClearPhonebookSelections() {}      // selections, selected row, offline filter, conference lists
void MainScreen::AddFixedIpFromPhonebook() {}       // the fixed-IP contact dialog of "+"

// Least form: keeps the contact and shows its name; the contact rows' widgets come later.
void MainScreen::AddPhonebookRow(const friendsProfile &profile)
{
    PhonebookContacts.append(profile);
    QTableWidget *table = g_MainForm.qPhonebookTable;
    if (table && table->rowCount() > 0 && table->columnCount() > 0)
        table->setItem(table->rowCount() - 1, 0, new QTableWidgetItem(profile.Name));
}

// Least form: the user pictures folder under the application-data folder.
QString MainScreen::UserImagesFolder()
{
    const QString folder = Paths::appData() + "/ORVI/" + QString::fromLatin1(ReadConsoleRegistryValue("Version"))
                           + "/Images/";
    Paths::ensureFolder(folder);
    return folder;
}

// --- Calls and conference ------------------------------------------------------
void MainScreen::LoadCallPage(QStringList &) {}     // "14": the engine's current call (EngineCommand::CallStateFields)
void MainScreen::RestoreCallPage(QStringList) {}    // rebuilds the call page from those 41 fields
void MainScreen::CallVUMeters() {}                  // the call page's level meters
void MainScreen::OnDisconnectPressed(int) {}        // "31": ends the running calls
void MainScreen::ResetCallAndChatState() {}         // call and chat flags and counters, compact mode, call display, window width

// --- Audio routing and processing panel ---------------------------------------
void MainScreen::ParseAudioSettings() {}            // AudioSettings from the audio settings of the login data
void MainScreen::ReleaseAudioObjects() {}           // mixer watcher, recorder, WAV source, capture monitor, player, renderer

// Least form: the engine is told the chosen outgoing codec.
void MainScreen::CodecSelectionChanged()
{
    EngineCommand::Send(EngineCommand::SetCodec(g_MainForm.codecCb ? g_MainForm.codecCb->currentIndex() : 0));
}

// --- Reports and playlists ----------------------------------------------------
void MainScreen::SaveFilePaths() {}                 // the last-used folders into "ORVIFilePaths.orvi"
void MainScreen::StopReports(bool) {}               // recorder stopped, report file closed, report dialogs closed or deleted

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
void PresenceThread::run() {}              // maps the status poll's presence list every 2 s while logged in
void RecvIMThread::run() {}                // receives console-to-console texts into the LAN inbox
void SendRecordedDataThread::run() {}      // streams a report into the current call
void LibLANTransferThread::run() {}        // waits for a received library file to reach its size
void PlaylistThread::run() {}              // plays the chosen playlist into the call
void DecodeAudioThread::run() {}           // decodes SourcePath into TargetPath
void FileShareProcThread::run() {}         // receives one offered file
void DbThread::run() {}                    // server-side login check (never started)
void TCPMsgReceiverThread::run() {}        // TCP message receiver (never started)
void FindSIPServerThread::run() {}         // LAN server search (never started)
