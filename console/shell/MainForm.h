#pragma once
// uic generates the form per library: a file outside console/shell includes
// "ui_MainWindow.h" itself before this header.
#include "ui_MainWindow.h"

class AcceptanceFrame;
class CManageServersDialog;
class AddContactForm;
class CreateAccountForm;
class RequestUserIdForm;
class ForgotPasswordForm;
class EditProfileForm;
class EditPhonebookForm;
class AuthorizeUserForm;
class AboutOrvi;
class CSettingsDialog;
class CMulticastInputSettings;
class CMulticastOutputSettings;
class CallTypeSelectionForm;
class CPlayListManagerDialog;
class CPreviewOfflineReportProgress;
class CReportListDialog;
class AddServerForm;
class AdminPanelForm;
class CInviteUser;
class SearchIdForm;

// The main window's form object: the generated widgets of the main window
// (applied once by start-up) and the current holder of each dialog, null until
// its opener creates it.
struct MainForm : Ui_MainWindow {
    AcceptanceFrame *pAcceptanceFrame = nullptr;
    CManageServersDialog *pManageServersDialog = nullptr;
    AddContactForm *ActiveAddContactForm = nullptr;
    CreateAccountForm *pCreateAccountForm = nullptr;
    RequestUserIdForm *pRequestUserIdForm = nullptr;
    ForgotPasswordForm *pForgotPasswordForm = nullptr;
    EditProfileForm *pEditProfileForm = nullptr;
    EditPhonebookForm *pEditPhonebookForm = nullptr;
    AuthorizeUserForm *pAuthorizeUserForm = nullptr;
    AboutOrvi *pAboutOrvi = nullptr;
    CSettingsDialog *pSettingsDialog = nullptr;
    CMulticastInputSettings *pMulticastInputSettings = nullptr;
    CMulticastOutputSettings *pMulticastOutputSettings = nullptr;
    CallTypeSelectionForm *pCallTypeSelectionForm = nullptr;
    CPlayListManagerDialog *pPlayListManagerDialog = nullptr;
    CPreviewOfflineReportProgress *pPreviewOfflineReportProgress = nullptr;
    CReportListDialog *pReportListDialog = nullptr;
    // Holders the login page and the account slots make on demand; the shutdown
    // deletes them.
    AddServerForm *pAddServerForm = nullptr;
    AdminPanelForm *pAdminPanelForm = nullptr;
    CInviteUser *pInviteUser = nullptr;
    SearchIdForm *ActiveSearchIdForm = nullptr;

    MainForm() = default;
    MainForm(const MainForm &) = delete;
    MainForm &operator=(const MainForm &) = delete;
    // Deletes the holders still set, in the order DestroyDialogHolders gives.
    ~MainForm() { DestroyDialogHolders(); }
    void DestroyDialogHolders();
    // The report dialogs, made with the window's start-up objects.
    void DestroyReportDialogs();
};

// The one form object of the process.
extern MainForm g_MainForm;
