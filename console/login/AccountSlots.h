#pragma once
#include "AccountForms.h"
#include "EngineCommand.h"

#include <QString>
#include <functional>

class CInviteUser;
class QAbstractButton;
class QComboBox;
class QWidget;

// What the main window's account slots do, written against the forms so that the
// window's slots only pass their members in. Every modal run goes through DialogSeam.
namespace AccountSlots {

// ---- openers: replace the holder by a fresh one, connect its buttons, run it modally
// Where an opener takes `wire`, the main window passes the connections to its own
// slots; without it the buttons reach these functions directly.

// The login page link "Got Own Server. Add Here...".
void ServerManagement(AddServerForm *&holder, QComboBox *serverLocationCb,
                      const std::function<void(AddServerForm &)> &wire = {});
// The login page link "Forgot your Password?".
void ForgotPasswordLink(ForgotPasswordForm *&holder, const AccountContext &context,
                        const std::function<void(ForgotPasswordForm &)> &wire = {});
// A new ORVI ID; `stationLink` false hides "Change Station ID" (the administrator's Add User).
void CreateUserID(CreateAccountForm *&holder, const AccountContext &context, const QString &serverChoice,
                  bool stationLink = true);
// The administrator panel. `wire` connects its buttons and links to the window's
// slots before the panel runs; without it only "Invite User", the help link and
// the recovery link are connected, to the functions below.
void OnAdminPanel(AdminPanelForm *&holder, CInviteUser *&inviteHolder, const QString &stationId,
                  const QString &userName, const std::function<void(AdminPanelForm &)> &wire = {});
// "Invite User" of the administrator panel.
void OnHostInviteUser(CInviteUser *&holder, const QString &stationId,
                      const std::function<void(CInviteUser &)> &wire = {});
// The authorize-user form of a login that is not yet authorized.
void ShowAuthorizeUser(AuthorizeUserForm *&holder, const QString &userName,
                       const std::function<void(AuthorizeUserForm &)> &wire = {});

// ---- the slots behind the buttons

// "Create" of the create-account form: field checks, then the account routine.
void OnLoginDialogOK(CreateAccountForm &form, const AccountContext &context);
// "Submit" of the forgot-password form.
void OnForgotPasswordDialogOK(ForgotPasswordForm &form, const AccountContext &context);
// "Add Server": sends "61$" with the typed values; true when the engine accepted.
// `beforeMessage` learns the exchange's result before any failure shows.
bool AddServer(AddServerForm &form, QComboBox *serverLocationCb,
               const EngineCommand::BeforeMessage &beforeMessage = EngineCommand::BeforeMessage());
// Whether the three text fields of the form are filled (a press otherwise does nothing).
bool AddServerFieldsGiven(const AddServerForm &form);
void OnAuthorizeUserDialogSubmitCode(const QString &userName, const QString &code);
void OnAuthorizeUserDialogResendCode(const QString &userName);
void InviteUsersViaEmail(CInviteUser &dialog, const QString &stationId);
void OnCreateUserHelp();
void OnRecoverStationPswd(const QString &stationId, const QString &userName);
void SearchSave(SearchIdForm &form);
void SearchCancel(SearchIdForm &form);

// The profile the edit-profile form confirmed.
struct EditedProfile {
    QString firstName, lastName, email;
    bool ProfileEdited = false;
};
// "Update" of the edit-profile form; true (and the dialog closed) when the values
// pass. The update statement is composed and not sent: the console has no
// database client, and its opener says so once the profile is taken over.
bool OnEditProfileDialogCheckValues(EditProfileForm &form, EditedProfile &profile);
void OnEditProfileDialogCancel(EditProfileForm &form);
void OnEditPhonebookDialogCancel(EditPhonebookForm &form);

// ---- login page

// The create-account form's "Change Station ID" link.
void ChangeStationID(CreateAccountForm *form, const QString &serverChoice, bool localLoginMode);
// `activated` of the server choice: "Local Login" switches local-login mode on (and
// unticks the Options dialog's auto-login box when there is one).
void LocalLoginSlot(const QComboBox *serverLocationCb, QAbstractButton *autoLoginBox, bool &localLoginMode);
// The user-name drop-down button shows or hides the login page's profile group.
void OnUserNamePressed(QAbstractButton *userNameToolButton, QWidget *editProfileGroupBox);

// The saved-logins list of the console value "Last Log Data" (entries joined by ":",
// each "user;password;server;auto-login"), recomputed for this instance's entry at
// position instanceNumber - 1; other entries of the same login get the flag "0".
// Nothing stores the result: the value keeps its content.
QString UpdateLastLogData(const QString &lastLogData, int instanceNumber, const QString &userName,
                          const QString &password, const QString &server, int autoLogin);

}
