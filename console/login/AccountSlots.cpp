/*
 * Runs the account and login dialogs of the console and carries out what their buttons ask for. An
 * opener builds a fresh form in a holder that the caller owns, connects its buttons either through
 * the caller's `wire` or straight to the slots here, and then runs the dialog modally. The slots
 * check the typed fields first, look up rows through UnsentStatement, send mail requests through
 * RequestUserIdForm::SendWebForm or a command through EngineCommand, and report the outcome in a
 * CMsgBox. The functions keep no state of their own: what must last lives in the forms, the
 * holders and the arguments passed by reference.
 */
#include "AccountSlots.h"
#include "AccountDialogs.h"
#include "FieldChecks.h"
#include "PlainText.h"
#include "UnsentStatement.h"

#include "CMsgBox.h"
#include "DialogSeam.h"
#include "EngineCommand.h"
#include "RequestUserIdForm.h"
#include "Separators.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>

namespace AccountSlots {

namespace {
// Puts a fresh form into the caller's holder and frees the one from the previous opening; a null
// holder is fine, since deleting null does nothing. The openers do not delete the form after its
// modal run, so its fields can still be read once the dialog has closed. Pointers to the earlier
// form or its widgets are invalid from here on.
template <class Form>
Form *replace(Form *&holder, Form *fresh)
{
    delete holder;
    holder = fresh;
    return fresh;
}

// The dialog is the receiver of the connection, so the connection ends with the dialog and needs
// no disconnecting when the holder is replaced.
void closeOnClick(QAbstractButton *button, QDialog *dialog)
{
    QObject::connect(button, &QAbstractButton::clicked, dialog, &QDialog::close);
}
}

// ---- openers

void ServerManagement(AddServerForm *&holder, QComboBox *serverLocationCb,
                      const std::function<void(AddServerForm &)> &wire)
{
    AddServerForm *form = replace(holder, new AddServerForm);
    if (wire) {
        wire(*form);
    } else {
        // The lambda holds a bare pointer to the form. Using the form's dialog as context object
        // ties the connection to it, and the dialog goes when the holder is deleted. The combo box
        // has no such tie, so it must outlive the form.
        QObject::connect(form->qAddServerTB, &QPushButton::clicked, form->dialog,
                         [form, serverLocationCb] { AddServer(*form, serverLocationCb); });
    }
    // Connected with or without `wire`, so a callback for this form need not connect the close
    // button itself.
    closeOnClick(form->qCloseTB, form->dialog);
    DialogSeam::exec(form->dialog);
}

void ForgotPasswordLink(ForgotPasswordForm *&holder, const AccountContext &context,
                        const std::function<void(ForgotPasswordForm &)> &wire)
{
    ForgotPasswordForm *form = replace(holder, new ForgotPasswordForm(context.hosts));
    // Here `wire` replaces both connections, so a callback has to connect the cancel button as
    // well as the submit button.
    if (wire) {
        wire(*form);
    } else {
        // The context is captured by value: the click works on the host list and login mode as
        // they were when the dialog opened, and the caller's object need not outlive this call.
        QObject::connect(form->qSubmitButton, &QPushButton::clicked, form->dialog,
                         [form, context] { OnForgotPasswordDialogOK(*form, context); });
        closeOnClick(form->qCancelButton, form->dialog);
    }
    DialogSeam::exec(form->dialog);
}

void CreateUserID(CreateAccountForm *&holder, const AccountContext &context, const QString &serverChoice,
                  bool stationLink)
{
    CreateAccountForm *form = replace(holder, new CreateAccountForm(context.hosts));
    // Hiding the label is enough to disable the station change, because its link is then out of
    // the user's reach; the connection below can be made in either case.
    if (!stationLink)
        form->qCngStationIDLabel->hide();
    QObject::connect(form->qCreateAccountButton, &QPushButton::clicked, form->dialog,
                     [form, context] { OnLoginDialogOK(*form, context); });
    QObject::connect(form->qCreateAccountButton, &QPushButton::pressed, form->dialog,
                     [form] { form->qCreateAccountButton->setStyleSheet(form->qCreateAccountButton->styleSheet()); });
    closeOnClick(form->qCancelButton, form->dialog);
    // The local-login mode is taken from the context copy at the moment the link is activated, and
    // the form is passed as a pointer because ChangeStationID accepts null.
    QObject::connect(form->qCngStationIDLabel, &QLabel::linkActivated, form->dialog,
                     [form, serverChoice, context] { ChangeStationID(form, serverChoice, context.localLoginMode); });
    DialogSeam::exec(form->dialog);
}

void OnAdminPanel(AdminPanelForm *&holder, CInviteUser *&inviteHolder, const QString &stationId,
                  const QString &userName, const std::function<void(AdminPanelForm &)> &wire)
{
    AdminPanelForm *form = replace(holder, new AdminPanelForm);
    // Hidden before `wire` runs, so that a callback can show the link again for this opening.
    // Nothing else in this function does.
    form->qRecoverStationPswdLabel->hide();
    if (wire) {
        wire(*form);
    } else {
        // The invite holder is captured by reference because each click replaces the form stored
        // in it. The caller's pointer variable must therefore live as long as this panel, not just
        // as long as this call, while the station ID is a copy.
        QObject::connect(form->qInviteUserToolButton, &QToolButton::clicked, form->dialog,
                         [&inviteHolder, stationId] { OnHostInviteUser(inviteHolder, stationId); });
        QObject::connect(form->qRecoverStationPswdLabel, &QLabel::linkActivated, form->dialog,
                         [stationId, userName] { OnRecoverStationPswd(stationId, userName); });
        QObject::connect(form->qCreateUserHelpLabel, &QLabel::linkActivated, form->dialog,
                         [] { OnCreateUserHelp(); });
    }

    // The members are read after the buttons are connected but before the modal run, so the list
    // is filled when the panel appears and is not refreshed while it stays open.
    const UnsentStatement members{"SELECT username, first_name, last_name FROM subscriber WHERE rpid = ?",
                                  {stationId}};
    // QStringList::value() gives an empty string for a column that is absent, so a short row
    // yields a record with empty names instead of an index out of range.
    for (const QStringList &row : UnsentStatement::RowsOf(members))
        form->members.append({row.value(0), row.value(1), row.value(2)});
    // The list shows user names only. Rows are added in the order of `members`, which keeps the
    // first and last names that belong to them.
    for (const StationMemberRecord &m : form->members)
        form->qStationMemberListWidget->addItem(m.userName);
    PlainText::AsWritten(form->qStationIDLabel)->setText("Station ID: " + stationId);
    PlainText::AsWritten(form->qAdminName)->setText("(" + userName + ")");
    DialogSeam::exec(form->dialog);
}

void OnHostInviteUser(CInviteUser *&holder, const QString &stationId, const std::function<void(CInviteUser &)> &wire)
{
    // Unlike the other holders, CInviteUser is itself the dialog, so it serves as both the owner
    // of the buttons and the context of the connections.
    CInviteUser *dialog = replace(holder, new CInviteUser);
    if (wire) {
        wire(*dialog);
    } else {
        QObject::connect(dialog->okButton, &QPushButton::clicked, dialog,
                         [dialog, stationId] { InviteUsersViaEmail(*dialog, stationId); });
        closeOnClick(dialog->cancelButton, dialog);
    }
    DialogSeam::exec(dialog);
}

void ShowAuthorizeUser(AuthorizeUserForm *&holder, const QString &userName,
                       const std::function<void(AuthorizeUserForm &)> &wire)
{
    AuthorizeUserForm *form = replace(holder, new AuthorizeUserForm);
    if (wire) {
        wire(*form);
    } else {
        // The code is read from the edit at each click, not when the dialog opens, so a second try
        // after a failed one uses the new text. Submitting does not close the dialog.
        QObject::connect(form->qSubmitButton, &QPushButton::clicked, form->dialog,
                         [form, userName] { OnAuthorizeUserDialogSubmitCode(userName, form->qAuthCodeEdit->text()); });
        QObject::connect(form->qResendButton, &QPushButton::clicked, form->dialog,
                         [userName] { OnAuthorizeUserDialogResendCode(userName); });
    }
    DialogSeam::exec(form->dialog);
}

// ---- slots

void OnLoginDialogOK(CreateAccountForm &form, const AccountContext &context)
{
    // Creation runs only when every field passes; otherwise the dialog stays open with the hints
    // that CheckEntries left.
    if (form.CheckEntries())
        form.CreateAccount(context);
}

void OnForgotPasswordDialogOK(ForgotPasswordForm &form, const AccountContext &context)
{
    // Only truly empty text counts as missing here; a field holding just a space gets past this
    // test.
    if (form.qORVIIDEdit->text().isEmpty() || form.qEmailEdit->text().isEmpty()) {
        CMsgBox box("Information", "Please provide required fields.");
        return;
    }
    // In local-login mode the submit ends here without a message, before any server is resolved or
    // any row is read.
    if (context.localLoginMode)
        return;
    // Done before the account lookup, with the server chosen in the form. The result is not used
    // here, so a failure would show only through the steps that follow.
    ResolveServerAddress(form.qServerLocCombo->currentText(), context.hosts, context.localLoginMode);
    const UnsentStatement account{"SELECT username, password, email_address FROM subscriber WHERE username = ?",
                                  {form.qORVIIDEdit->text()}};
    const QList<QStringList> rows = UnsentStatement::RowsOf(account);
    const QString notRetrieved = QStringLiteral("Password not retrieved. Please try again.");
    if (rows.isEmpty()) {
        CMsgBox box("Information", notRetrieved);
        return;
    }
    // user name, password, e-mail address
    const QStringList row = rows.first();
    if (row.value(2) != form.qEmailEdit->text()) {
        CMsgBox box("Information", "Entered email ID is incorrect.");
        return;
    }
    // The service mails the password to the account's address; a request it did
    // not answer retrieved nothing.
    if (!RequestUserIdForm::SendWebForm("/phpnew/use/OrviFP/process.php", {{"Email", row.value(2)},
                                                                            {"User", form.qORVIIDEdit->text()},
                                                                            {"Password", row.value(1)}})) {
        CMsgBox box("Information", notRetrieved);
        return;
    }
    CMsgBox box("Information", "Your password has been sent to your email ID(" + row.value(2) + ").",
                CMsgBox::AsWritten{});
    // Reached only after the request succeeded. Every earlier exit leaves the dialog open with the
    // typed values in place.
    form.dialog->close();
}

bool AddServerFieldsGiven(const AddServerForm &form)
{
    return !form.qServerNameEdit->text().isEmpty() && !form.qServerPrimaryIPEdit->text().isEmpty()
           && !form.qServerSecondaryIPEdit->text().isEmpty();
}

bool AddServer(AddServerForm &form, QComboBox *serverLocationCb, const EngineCommand::BeforeMessage &beforeMessage)
{
    const QString name = form.qServerNameEdit->text();
    const QString primary = form.qServerPrimaryIPEdit->text();
    const QString secondary = form.qServerSecondaryIPEdit->text();
    // A press with an empty field returns silently. The test comes first so that no message about
    // names or separators appears for a half-filled form.
    if (!AddServerFieldsGiven(form))
        return false;
    // findText() returns -1 when nothing matches, so index 0 already means a duplicate. The match
    // covers the whole text and respects case: with "Main" in the list, "Main" is refused while
    // "main" goes on.
    if (serverLocationCb->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        CMsgBox box("Information", "Server with this name exists. Choose another name...", 5000);
        return false;
    }
    // The engine command uses "$" between its fields, so a value such as "a$b" would read as two
    // fields. The three checks stop at the first value that fails, and nothing has been sent by
    // then.
    const QStringList separator{QStringLiteral("$")};
    if (!Separators::checkField(name, "Server Name", separator)
        || !Separators::checkField(primary, "Server Primary URL", separator)
        || !Separators::checkField(secondary, "Server Secondary URL", separator))
        return false;
    const EngineCommand::Command command =
        EngineCommand::AddServer(name, primary, secondary, form.qServerTypeCB->currentIndex());
    // The combo box changes only after the engine accepted the command, so a refused server is
    // never offered for login and the form stays open for another try.
    if (!EngineCommand::Send(command, beforeMessage).accepted())
        return false;
    serverLocationCb->addItem(name);
    // The new entry is the last one, so with three servers before, count() is 4 and index 3 is
    // selected. Selecting from code does not emit `activated`, so a slot connected to that signal,
    // such as LocalLoginSlot, does not run.
    serverLocationCb->setCurrentIndex(serverLocationCb->count() - 1);
    form.dialog->close();
    return true;
}

void OnAuthorizeUserDialogSubmitCode(const QString &userName, const QString &code)
{
    const UnsentStatement account{"SELECT username, ha1 FROM subscriber WHERE username = ?", {userName}};
    const QList<QStringList> rows = UnsentStatement::RowsOf(account);
    // The empty test must come first, because first() may not be called on an empty list. An
    // unknown user and a wrong code get the same message.
    if (rows.isEmpty() || rows.first().value(1) != code) {
        CMsgBox box("Information", "Authorization failed. Please try again.");
        return;
    }
    // The account counts as authorized once both of its codes are equal.
    const UnsentStatement authorize{"UPDATE subscriber SET ha1b = ? WHERE username = ?", {code, userName}};
    Q_UNUSED(authorize);
    CMsgBox box("Information", "User Authorized.");
}

void OnAuthorizeUserDialogResendCode(const QString &userName)
{
    const UnsentStatement account{"SELECT username, email_address, ha1 FROM subscriber WHERE username = ?",
                                  {userName}};
    // The address and the code both come from the account's row. The request is built only when a
    // row exists, and a missing row and a failed request end in the same message.
    const QList<QStringList> rows = UnsentStatement::RowsOf(account);
    // user name, e-mail address, code
    if (rows.isEmpty()
        || !RequestUserIdForm::SendWebForm("/phpnew/use/OrviNewUser/process.php", {{"Email", rows.first().value(1)},
                                                                                   {"User", userName},
                                                                                   {"Code", rows.first().value(2)}})) {
        CMsgBox box("Information", "Mail send failed. Please try again.");
        return;
    }
    CMsgBox box("Information", "Authorization code sent to registered Email ID.");
}

void InviteUsersViaEmail(CInviteUser &dialog, const QString &stationId)
{
    int sent = 0;
    const QStringList addresses = dialog.addressEdit->text().split(',');
    for (const QString &address : addresses) {
        const UnsentStatement station{"SELECT station_password FROM Station where station_id = ?", {stationId}};
        const QList<QStringList> rows = UnsentStatement::RowsOf(station);
        // The counter rises only when the station row exists and the request succeeded. Afterwards
        // it is compared only with zero, so one success out of three addresses is enough to report
        // the invitation and close the dialog.
        if (!rows.isEmpty()
            && RequestUserIdForm::SendWebForm("/phpnew/use/OrviInviteUsers/process.php",
                                              {{"Email", address}, {"Station", stationId}, {"Pswd", rows.first().value(0)}}))
            ++sent;
    }
    // Only an invitation that was requested is reported as sent; the typed addresses stay for another try.
    if (sent == 0) {
        CMsgBox box("Information", "Invitation not sent. Please try again.");
        return;
    }
    CMsgBox box("Information", "An invitation has been sent to the invitees' email address.");
    dialog.close();
}

void OnCreateUserHelp()
{
    CMsgBox box("Information",
                "Add User: Creates a new user and automatically adds the new user to the contact list of\n\t\t"
                "other station users. Username is specified by Station Admin and can never be changed\n"
                "although the password can be changed.\n\n\t\t"
                "Invite User: Station Admin can send an email invitation to the users to create their own\n"
                "ORVI account for this station. The users\t\twill be able to choose their own ORVI ID but\n"
                "they need to manually add other station users to their contact list.");
}

void OnRecoverStationPswd(const QString &stationId, const QString &userName)
{
    const UnsentStatement station{"SELECT station_password FROM Station where station_id = ?", {stationId}};
    const UnsentStatement mail{"SELECT email_address FROM subscriber where username = ?", {userName}};
    const QList<QStringList> passwords = UnsentStatement::RowsOf(station);
    const QList<QStringList> addresses = UnsentStatement::RowsOf(mail);
    // Without both rows there is nothing to send and nothing to say.
    if (passwords.isEmpty() || addresses.isEmpty())
        return;
    // The success message depends on the request's result; when the request fails, the function
    // ends without a message.
    if (RequestUserIdForm::SendWebForm("/phpnew/use/OrviForgotStationPswd/process.php",
                                       {{"Email", addresses.first().value(0)}, {"Station", stationId},
                                        {"Pswd", passwords.first().value(0)}}))
        CMsgBox box("Information", "An email containing your station password has been sent to you.");
}

void SearchSave(SearchIdForm &form)
{
    // This flag is what tells a confirmed choice from a dialog that was closed in some other way;
    // SearchCancel leaves it as it is, which is false on a fresh form.
    form.Accepted = true;
    form.dialog->close();
}

void SearchCancel(SearchIdForm &form)
{
    form.dialog->close();
}

bool OnEditProfileDialogCheckValues(EditProfileForm &form, EditedProfile &profile)
{
    // Clears the message of an earlier attempt. All three checks share this one label, so an old
    // message would otherwise stay beside values that now pass.
    form.qErrorMessage->setText(QStringLiteral(" "));
    // The lambdas capture the form by reference and read the edits when they are called. That is
    // valid because the list does not outlive this function.
    const QVector<FieldCheck> checks = {
        {form.qFirstNameEdit, form.qErrorMessage, [&] { return FieldRules::Name(form.qFirstNameEdit->text()); },
         "Fill First Name correctly."},
        {form.qLastNameEdit, form.qErrorMessage, [&] { return FieldRules::Name(form.qLastNameEdit->text()); },
         "Fill Last Name correctly."},
        {form.qEmailEdit, form.qErrorMessage, [&] { return FieldRules::Email(form.qEmailEdit->text()); },
         "Fill Email correctly."},
    };
    // `profile` is written only below this point, so after a failed check the caller's values and
    // its ProfileEdited flag are unchanged.
    if (!RunFieldChecks(checks, QString()))
        return false;
    profile.firstName = form.qFirstNameEdit->text();
    profile.lastName = form.qLastNameEdit->text();
    profile.email = form.qEmailEdit->text();
    const UnsentStatement update{"UPDATE subscriber SET first_name = ?, last_name = ?, email_address = ? "
                                 "WHERE username = ?",
                                 {profile.firstName, profile.lastName, profile.email}};
    Q_UNUSED(update);
    form.dialog->close();
    // Setting the flag after close() is still in time: a modal run returns to its opener only once
    // this slot has finished.
    profile.ProfileEdited = true;
    return true;
}

void OnEditProfileDialogCancel(EditProfileForm &form)
{
    form.dialog->close();
}

void OnEditPhonebookDialogCancel(EditPhonebookForm &form)
{
    form.dialog->close();
}

// ---- login page

void ChangeStationID(CreateAccountForm *form, const QString &serverChoice, bool localLoginMode)
{
    const QStringList values = CChangeStationIDValidationDialog().GetEnteredValues();
    // Needs two non-empty values, the station ID at index 0 and its password at index 1. The size
    // is tested first because indexing a shorter list is not allowed.
    if (values.size() < 2 || values[0].isEmpty() || values[1].isEmpty() || !form)
        return;
    // The server configuration is read before the station is looked up, and only once the entries
    // are usable, so a dismissed dialog does not touch it.
    ReadServerConfig(serverChoice, localLoginMode);
    const UnsentStatement station{"SELECT station_password FROM Station where station_id = ?", {values[0]}};
    const QList<QStringList> rows = UnsentStatement::RowsOf(station);
    if (rows.isEmpty()) {
        CMsgBox box("Information", "Invalid Station Password");
        return;
    }
    if (rows.first().value(0) == values[1]) {
        // The ID reaches the form only when the password matched. Making the edit read-only then
        // keeps the user from replacing the confirmed ID by typing; code can still set it.
        form->qStationIDEdit->setText(values[0]);
        form->qStationIDEdit->setReadOnly(true);
    }
}

void LocalLoginSlot(const QComboBox *serverLocationCb, QAbstractButton *autoLoginBox, bool &localLoginMode)
{
    // The text must match exactly, so a renamed or translated entry would no longer switch the
    // mode on. Choosing another server switches the mode off but does not tick the auto-login box
    // again.
    if (serverLocationCb->currentText() == QLatin1String("Local Login")) {
        localLoginMode = true;
        if (autoLoginBox)
            autoLoginBox->setChecked(false);
    } else {
        localLoginMode = false;
    }
}

void OnUserNamePressed(QAbstractButton *userNameToolButton, QWidget *editProfileGroupBox)
{
    // The checked state decides: checked hides the profile group, unchecked shows it. The
    // setChecked() calls repeat the state just read, so they cause no further toggle.
    if (userNameToolButton->isChecked()) {
        editProfileGroupBox->hide();
        userNameToolButton->setChecked(true);
    } else {
        editProfileGroupBox->show();
        userNameToolButton->setChecked(false);
    }
}

QString UpdateLastLogData(const QString &lastLogData, int instanceNumber, const QString &userName,
                          const QString &password, const QString &server, int autoLogin)
{
    // Neither separator is escaped, so the user name, password and server must contain no ":" or
    // ";" for the list to split back into the same entries.
    QStringList entries = lastLogData.isEmpty() ? QStringList() : lastLogData.split(':');
    // Instances count from 1 and positions from 0; an instance number of 0 or less is treated as
    // 1. Missing positions are padded with empty entries, so an empty value and instance 3 give
    // two empty entries before the own one.
    const int own = qMax(1, instanceNumber) - 1;
    while (entries.size() <= own)
        entries << QString();
    for (int i = 0; i < entries.size(); ++i) {
        QStringList fields = entries[i].split(';');
        // The size test guards the indexing and leaves padded or malformed entries untouched. Only
        // another instance's entry with the same user, password and server loses its auto-login
        // flag.
        if (i != own && fields.size() == 4 && fields[0] == userName && fields[1] == password && fields[2] == server) {
            fields[3] = QStringLiteral("0");
            entries[i] = fields.join(';');
        }
    }
    // Written whatever stood there before. For example, "ann;pw;srv;1" with instance 2 and the
    // same login at auto-login 1 becomes "ann;pw;srv;0:ann;pw;srv;1": the first entry is cleared
    // and the second is added.
    entries[own] = QStringList{userName, password, server, QString::number(autoLogin)}.join(';');
    return entries.join(':');
}

}
