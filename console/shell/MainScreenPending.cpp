// Members whose owners are not built yet. Each definition is empty and names
// what fills it; the owner moves it into its own file (console/<area>/...) and
// deletes it here. Nothing else in the console is a placeholder.

#include "MainForm.h"
#include "MainScreen.h"

// --- Login and accounts -----------------------------------------------------
void MainScreen::ProcessLoginData(QStringList) {}   // applies the eight parts of the login data
void MainScreen::ApplicationCustomShutdown() {}     // the ordered shutdown on the system's close message
void MainScreen::AutoLogIn() {}                     // unless LocalLoginMode: sets AutoLoginDone and logs in
void MainScreen::LogIn() {}                         // "0$" sign-in, then the login data
void MainScreen::LogOut() {}                        // "49", threads and timers stopped, login menus back
void MainScreen::LoginSuccess() {}                  // the logged-in screen by login state
void MainScreen::LoginToServer() {}                 // from local login back to a server sign-in
void MainScreen::SwitchLoginMode() {}               // the call code's switch to a server sign-in
void MainScreen::LoopLogin() {}                     // repeated sign-in (its timer is never started)
void MainScreen::CreateQuitDialog() {}              // "Would you like to quit ORVI?"
void MainScreen::ApplicationShutdown() {}           // the ordered shutdown of the close button
void MainScreen::PhonebookUpdateSlot() {}           // builds the phonebook rows after the login data
void MainScreen::PhonebookUpdateLocalIPSlot() {}    // the local IP step after the phonebook rows
void MainScreen::AddServer() {}                     // "61$" from the add-own-server form
void MainScreen::LocalLoginSlot(const QString &) {} // the "Local Login" choice of the server box
void MainScreen::ServerManagement() {}              // opens the add-own-server form
void MainScreen::ForgotPasswordLink() {}            // opens the forgot-password form
void MainScreen::ChangePassword() {}                // opens the change-password dialog
void MainScreen::AddName() {}                       // search-by-ID, then the add-contact form
void MainScreen::OnUserNamePressed() {}             // the user-name button of the logged-in screen
void MainScreen::OnEditProfileDialogOK() {}         // opens the edit-profile form
void MainScreen::OnEditProfileDialogCheckValues() {}
void MainScreen::OnEditProfileDialogCancel() {}
void MainScreen::OnEditProfileDialogChooseFile() {}
void MainScreen::OnManagePhonebook() {}             // opens the edit-phonebook form
void MainScreen::OnEditPhonebookAddList() {}
void MainScreen::OnEditPhonebookRemoveList() {}
void MainScreen::OnEditPhonebookSaveChanges() {}
void MainScreen::OnEditPhonebookDialogCancel() {}

// --- Contacts, presence and chat ---------------------------------------------
void MainScreen::CreateAvailabilityActions() {}     // the four chat and call availability actions
void MainScreen::CreateAvailabilityMenus() {}       // the "ChatStatus" and "CallStatus" menus

// --- Calls and conference ------------------------------------------------------
void MainScreen::LoadCallPage(QStringList &) {}     // "14": the engine's current call (EngineCommand::CallStateFields)
void MainScreen::RestoreCallPage(QStringList) {}    // rebuilds the call page from those 41 fields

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
