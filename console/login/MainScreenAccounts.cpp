/*
 * Runs the main window's account dialogs: adding servers, requesting IDs and passwords, the
 * administrator panel, the user's profile, and adding contacts. Typically a slot builds a form,
 * stores it in g_MainForm, connects its buttons to other slots here and runs it through
 * DialogSeam; those slots then find the form again through the stored pointer. Much of the
 * checking and sending is handed to AccountSlots, with the login mode, hosts and picture folder
 * packed into an AccountContext. An add-server command left unanswered is remembered in
 * LateServerAdd and settled by SettleLateServer before another is sent. Profile values are kept
 * per user ID across openings.
 */
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AccountDialogs.h"
#include "AccountForms.h"
#include "AccountSlots.h"
#include "AccountStyle.h"
#include "CMsgBox.h"
#include "DialogSeam.h"
#include "EngineCommand.h"
#include "FieldChecks.h"
#include "NetworkInterfaces.h"
#include "RegistryAccess.h"
#include "RequestUserIdForm.h"
#include "Timings.h"
#include "TraceLog.h"
#include "ViewState.h"
#include "WebBrowser.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

bool g_bAddUser = false;

namespace {

QString place(const char *method)
{
    return QStringLiteral(" -> in MainScreen::") + QLatin1String(method) + QStringLiteral("()");
}

// The search itself is not anchored: hasMatch() is true for a hit anywhere in the text, so the
// pattern has to bring its own ^ and \z. \z is the very end, where $ would also let a trailing
// line break through.
bool wholeMatch(const QString &text, const char *pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// The ID rules of the request form: letters and digits, 4 to 32 bytes.
bool idMatches(const QString &text) { return wholeMatch(text, "^([a-z,A-Z,0-9]+)\\z"); }
bool idLength(const QString &text)
{
    // Counted after conversion to Latin-1: "abc" gives 3 and fails, "abcd" gives 4 and passes, and
    // 32 is the last length that passes.
    const int bytes = text.toLatin1().size();
    return bytes > 3 && bytes < 33;
}


}

AccountContext MainScreen::MakeAccountContext() const
{
    // Built anew at each call, so a form opened later gets the server list and login mode of that
    // moment. A host goes in as display name first, host name second, in the order of
    // ServerHostList.
    AccountContext context;
    context.localLoginMode = LocalLoginMode;
    for (const ServerHostEntry &e : ServerHostList)
        context.hosts.append(qMakePair(e.DisplayName, e.HostName));
    context.picturesFolder = UserImagesFolder();
    return context;
}

// ---- login page --------------------------------------------------------------

void MainScreen::LocalLoginSlot(const QString &)
{
    AccountSlots::LocalLoginSlot(g_MainForm.serverLocationCb, AutoLoginCheckBox(), LocalLoginMode);
}

void MainScreen::OnUserNamePressed()
{
    AccountSlots::OnUserNamePressed(g_MainForm.UserNameToolButton, g_MainForm.editProfileGroupBox);
    ExpandCollapseSettingsPanel();
}

void MainScreen::ServerManagement()
{
    DialogOpenFlag = 1;
    // Every activation opens a freshly built form; its buttons reach the main window's slots.
    delete g_MainForm.pAddServerForm;
    auto *form = new AddServerForm;
    // The pointer is set before the dialog runs because AddServer finds the form through it while
    // the dialog is open.
    g_MainForm.pAddServerForm = form;
    connect(form->qAddServerTB, &QAbstractButton::clicked, this, &MainScreen::AddServer);
    connect(form->qCloseTB, &QAbstractButton::clicked, this, &MainScreen::OnManageServerDialogCancel);
    DialogSeam::exec(form->dialog);
}

// Sends the typed server to the engine, unless an earlier add without an answer has to be cleared
// up first. LateServerAdd.exchange is 0 when none is open. Otherwise SettleLateServer asks the
// engine what it holds, and a result of false ends the press with nothing sent.
void MainScreen::AddServer()
{
    AddServerForm *form = g_MainForm.pAddServerForm;
    if (!form)
        return;
    QComboBox *servers = g_MainForm.serverLocationCb;
    const QString name = form->qServerNameEdit->text();
    // Built ahead of sending so that it can be compared with the command of the earlier add: one
    // comparison then stands for the name, both addresses and the type.
    const QByteArray typed = EngineCommand::AddServer(name, form->qServerPrimaryIPEdit->text(),
                                                      form->qServerSecondaryIPEdit->text(),
                                                      form->qServerTypeCB->currentIndex())
                                 .text;
    // One the engine left unanswered may have been carried out: what it holds
    // decides before a second goes. A press with a field empty does nothing.
    if (LateServerAdd.exchange != 0 && AccountSlots::AddServerFieldsGiven(*form)) {
        // Settling can bring up a message box, and by its end the dialog may have been closed or
        // replaced. The earlier command is therefore copied first, and the form is compared with
        // the stored pointer before it is used again.
        const QByteArray late = LateServerSent;
        if (!SettleLateServer(QStringLiteral("Add Server")) || g_MainForm.pAddServerForm != form)
            return;
        // The engine holds the server this press asks for, as typed now: the
        // press has what it asked for, as if accepted now. A name the box holds
        // with other addresses or another type is one that exists.
        const int entry = servers->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (typed == late && entry >= 0) {
            servers->setCurrentIndex(entry);
            form->dialog->close();
            return;
        }
    }
    // Taken and left unanswered, the server may be added once the engine goes
    // on: the server box follows what it holds then (SettleLateServer).
    AccountSlots::AddServer(*form, servers, [this, name, typed](const EngineCommand::Result &r) {
        // A fresh LateCommand drops what was noted for the former add, and an answered command
        // stores exchange 0, nothing open. The name and command are captured by value, so the
        // record holds what this press sent even if the fields have changed since.
        LateServerAdd = LateCommand();
        LateServerAdd.exchange = r.unanswered ? r.exchange : 0;
        LateServerName = name;
        LateServerSent = typed;
    });
}

void MainScreen::ForgotPasswordLink()
{
    // The callback connects the form's buttons to this window's slots. The trace line sits inside
    // it, so it is written when the form gets its connections.
    AccountSlots::ForgotPasswordLink(g_MainForm.pForgotPasswordForm, MakeAccountContext(),
                                     [this](ForgotPasswordForm &form) {
                                         connect(form.qSubmitButton, &QPushButton::clicked, this,
                                                 &MainScreen::OnForgotPasswordDialogOK);
                                         connect(form.qCancelButton, &QPushButton::clicked, this,
                                                 &MainScreen::OnForgotPasswordDialogCancel);
                                         TraceVerbose(8790, place("ForgotPasswordLink"),
                                                      QStringLiteral(" forgotten password requested\n"));
                                     });
}

void MainScreen::OnForgotPasswordDialogOK()
{
    // The slot is passed no form, so it looks the form up through g_MainForm at each press;
    // without one the press does nothing.
    if (g_MainForm.pForgotPasswordForm)
        AccountSlots::OnForgotPasswordDialogOK(*g_MainForm.pForgotPasswordForm, MakeAccountContext());
}

void MainScreen::OnForgotPasswordDialogCancel()
{
    if (g_MainForm.pForgotPasswordForm)
        g_MainForm.pForgotPasswordForm->dialog->close();
}

void MainScreen::RequestUserID()
{
    // Each request starts with a new form. The former one, which Cancel closes but leaves
    // allocated, is deleted here; deleting null does nothing, so the first request needs no test.
    delete g_MainForm.pRequestUserIdForm;
    RequestUserIdForm *form = g_MainForm.pRequestUserIdForm = new RequestUserIdForm;
    connect(form->qRequestIDButton, &QPushButton::clicked, this, &MainScreen::OnRequestUserDialogOK);
    connect(form->qRequestIDButton, &QPushButton::pressed, this, &MainScreen::SetStyleSheetOnButton);
    connect(form->qCancelButton, &QPushButton::clicked, this, &MainScreen::OnRequestUserDialogCancel);
    connect(form->qNameEdit, &QLineEdit::editingFinished, this, &MainScreen::OnRequestUserDialogNameEditCompleted);
    TraceVerbose(8830, place("RequestUserID"), QStringLiteral(" ORVI User ID requested.\n"));
    DialogSeam::exec(form->qRequestUserDialog);
}

void MainScreen::OnRequestUserDialogNameEditCompleted()
{
    RequestUserIdForm *form = g_MainForm.pRequestUserIdForm;
    // sender() is the object whose signal called this slot; the cast gives null for a direct call
    // or for anything but a line edit. A name of "Anna  Maria " is lower-cased and loses its
    // spaces to become "annamaria", which gives "annamariahost" and "annamariarep". Both ID fields
    // are overwritten each time the name editing ends, including IDs typed by hand.
    if (auto *edit = qobject_cast<QLineEdit *>(sender()); edit && form) {
        const QString stem = edit->text().toLower().simplified().remove(QLatin1Char(' '));
        form->qHostIDEdit->setText(stem + "host");
        form->qReporterIDEdit->setText(stem + "rep");
    }
    TraceCritical(8870, place("OnRequestUserDialogNameEditCompleted"),
                  QStringLiteral(" Request User ID Dialog Name Edit Completed\n"));
}

void MainScreen::OnRequestUserDialogCancel()
{
    TraceCritical(8905, place("OnRequestUserDialogCancel"), QStringLiteral(" Request User ID Dialog Closed\n"));
    // Closed but not deleted, since the Cancel button whose click is being handled belongs to this
    // form. RequestUserID frees it at the next opening.
    if (g_MainForm.pRequestUserIdForm)
        g_MainForm.pRequestUserIdForm->qRequestUserDialog->close();
}

void MainScreen::OnRequestUserDialogOK()
{
    RequestUserIdForm *f = g_MainForm.pRequestUserIdForm;
    if (!f)
        return;
    // Puts the neutral hints back for name, e-mail and phone, so that a complaint from an earlier
    // press does not stay beside a field that has been corrected.
    f->qNameErrLbl->setStyleSheet(AccountStyle::HintReset);
    f->qNameErrLbl->setText(QStringLiteral("Charactes only"));
    f->qEmailErrLbl->setStyleSheet(AccountStyle::HintReset);
    f->qEmailErrLbl->setText(RequestUserIdForm::EmailExample());
    f->qPhoneErrLbl->setStyleSheet(AccountStyle::HintReset);
    f->qPhoneErrLbl->setText(QStringLiteral("Numbers only"));

    const QString name = f->qNameEdit->text();
    const QString host = f->qHostIDEdit->text();
    const QString reporter = f->qReporterIDEdit->text();
    // One row per rule, in the order in which the rules are reported. The results are all worked
    // out while the table is filled; the loop below then looks for the first that failed. Each ID
    // has two rows, characters before length: a host ID of "ab1" passes the first and fails the
    // second with its 3 bytes.
    const struct {
        QLineEdit *field;
        QLabel *hint;
        bool passes;
        const char *message;
        const char *trace;
    } checks[] = {
        {f->qNameEdit, f->qNameErrLbl, wholeMatch(name, "^([a-z,A-Z, ]+)\\z") && !name.startsWith(' '),
         "Fill First Name correctly.", " Name Not Filled Correctly"},
        {f->qEmailEdit, f->qEmailErrLbl, FieldRules::Email(f->qEmailEdit->text()), "Fill Email correctly.",
         " Email Entered Is Incorrect"},
        {f->qPhoneEdit, f->qPhoneErrLbl, wholeMatch(f->qPhoneEdit->text(), "^([0-9]+)\\z"), "Fill Phone correctly.",
         " Phone Entered Is Incorrect"},
        {f->qHostIDEdit, f->qHostIDErrLbl, idMatches(host), "Fill Host ID correctly.", " Host ID Entered Is Incorrect"},
        {f->qHostIDEdit, f->qHostIDErrLbl, idLength(host), "Should be > 3 & < 33 characters.",
         " Host ID Entered does not have character count between 3 to 33"},
        {f->qReporterIDEdit, f->qReporterIDErrLbl, idMatches(reporter), "Fill Reporter ID correctly.",
         " Reporter ID Entered Is Incorrect"},
        {f->qReporterIDEdit, f->qReporterIDErrLbl, idLength(reporter), "Should be > 3 & < 33 characters.",
         " Reporter ID Entered does not have character count between 3 to 33"},
    };
    for (const auto &c : checks) {
        if (c.passes)
            continue;
        // One failed rule is reported per press: its hint is marked, its field gets the focus and
        // the slot returns, so Submit is reached only when no row has failed.
        c.hint->setStyleSheet(AccountStyle::HintFailed);
        c.hint->setText(QString::fromLatin1(c.message));
        c.field->setFocus();
        TraceCritical(8940, place("OnRequestUserDialogOK"), QString::fromLatin1(c.trace) + '\n');
        return;
    }
    f->Submit();
}

void MainScreen::SetStyleSheetOnButton()
{
    // The request form's button is connected to this slot too, and no create-account form need
    // exist at that time, hence the test.
    if (g_MainForm.pCreateAccountForm)
        g_MainForm.pCreateAccountForm->qCreateAccountButton->setStyleSheet(AccountStyle::Button);
}

// ---- create account (reached by no control of the running console) ----------

void MainScreen::CreateUserID()
{
    // pCreateAccountForm is shared with OnHostAddUser: opening the form from either place deletes
    // the one left by the other, and both connect its buttons to OnLoginDialogOK and
    // OnLoginDialogCancel.
    delete g_MainForm.pCreateAccountForm;
    CreateAccountForm *form = g_MainForm.pCreateAccountForm = new CreateAccountForm(MakeAccountContext().hosts);
    connect(form->qCreateAccountButton, &QPushButton::clicked, this, &MainScreen::OnLoginDialogOK);
    connect(form->qCreateAccountButton, &QPushButton::pressed, this, &MainScreen::SetStyleSheetOnButton);
    connect(form->qCancelButton, &QPushButton::clicked, this, &MainScreen::OnLoginDialogCancel);
    connect(form->qCngStationIDLabel, &QLabel::linkActivated, this, &MainScreen::ChangeStationID);
    TraceCritical(8750, place("CreateUserID"), QStringLiteral(" creation of a new ORVI ID requested\n"));
    DialogSeam::exec(form->dialog);
}

void MainScreen::OnLoginDialogOK()
{
    if (g_MainForm.pCreateAccountForm)
        AccountSlots::OnLoginDialogOK(*g_MainForm.pCreateAccountForm, MakeAccountContext());
}

void MainScreen::OnLoginDialogCancel()
{
    TraceCritical(8760, place("OnLoginDialogCancel"), QStringLiteral(" create user dialog closed\n"));
    if (g_MainForm.pCreateAccountForm)
        g_MainForm.pCreateAccountForm->dialog->close();
}

void MainScreen::ChangeStationID()
{
    // The server is taken from the login page's box, not from the create-account form.
    AccountSlots::ChangeStationID(g_MainForm.pCreateAccountForm, g_MainForm.serverLocationCb->currentText(),
                                  LocalLoginMode);
}

// ---- administrator panel (its menu entry stays disabled) ---------------------

void MainScreen::OnAdminPanel()
{
    // The panel gets its connections through the callback. Two of its controls are labels holding
    // links, so they report through linkActivated where the buttons use clicked. The station comes
    // from the login identity, the user name from the login page's box.
    AccountSlots::OnAdminPanel(g_MainForm.pAdminPanelForm, g_MainForm.pInviteUser, LoginIdentity.StationId,
                               g_MainForm.qUserNameCB->currentText(), [this](AdminPanelForm &panel) {
                                   connect(panel.qAddUserToolButton, &QToolButton::clicked, this,
                                           &MainScreen::OnHostAddUser);
                                   connect(panel.qDeleteUserToolButton, &QToolButton::clicked, this,
                                           &MainScreen::OnHostDeleteUser);
                                   connect(panel.qModifyUserToolButton, &QToolButton::clicked, this,
                                           &MainScreen::OnHostModifyUser);
                                   connect(panel.qInviteUserToolButton, &QToolButton::clicked, this,
                                           &MainScreen::OnHostInviteUser);
                                   connect(panel.qRecoverStationPswdLabel, &QLabel::linkActivated, this,
                                           &MainScreen::OnRecoverStationPswd);
                                   connect(panel.qCreateUserHelpLabel, &QLabel::linkActivated, this,
                                           &MainScreen::OnCreateUserHelp);
                               });
}

void MainScreen::OnHostInviteUser()
{
    // The form is reached through g_MainForm.pInviteUser, the same pointer OnAdminPanel passes on.
    // Its two buttons lead to InviteUsersViaEmail and OnCloseInviteUserDialog, which test that
    // pointer before they use it.
    AccountSlots::OnHostInviteUser(g_MainForm.pInviteUser, LoginIdentity.StationId, [this](CInviteUser &invite) {
        connect(invite.okButton, &QPushButton::clicked, this, &MainScreen::InviteUsersViaEmail);
        connect(invite.cancelButton, &QPushButton::clicked, this, &MainScreen::OnCloseInviteUserDialog);
    });
}

void MainScreen::OnCloseInviteUserDialog()
{
    if (g_MainForm.pInviteUser)
        g_MainForm.pInviteUser->close();
}

void MainScreen::InviteUsersViaEmail()
{
    if (g_MainForm.pInviteUser)
        AccountSlots::InviteUsersViaEmail(*g_MainForm.pInviteUser, LoginIdentity.StationId);
}

void MainScreen::OnCreateUserHelp()
{
    AccountSlots::OnCreateUserHelp();
}

void MainScreen::OnRecoverStationPswd()
{
    AccountSlots::OnRecoverStationPswd(LoginIdentity.StationId, g_MainForm.qUserNameCB->currentText());
}

void MainScreen::OnHostAddUser()
{
    delete g_MainForm.pCreateAccountForm;
    CreateAccountForm *form = g_MainForm.pCreateAccountForm = new CreateAccountForm(MakeAccountContext().hosts);
    // A member is added with the same form as a new account, but with the change-station link
    // hidden, so that the station cannot be changed by a click here.
    form->qCngStationIDLabel->hide();
    connect(form->qCreateAccountButton, &QPushButton::clicked, this, &MainScreen::OnLoginDialogOK);
    connect(form->qCreateAccountButton, &QPushButton::pressed, this, &MainScreen::SetStyleSheetOnButton);
    connect(form->qCancelButton, &QPushButton::clicked, this, &MainScreen::OnLoginDialogCancel);
    connect(form->qCngStationIDLabel, &QLabel::linkActivated, this, &MainScreen::ChangeStationID);
    DialogSeam::exec(form->dialog);
    // A created member would be added to the station's phonebooks here; the
    // console has no database client, so nothing is created and nothing added.
}

// Delete and Modify act on the chosen member; the member list stays empty
// without a database client, so there is never one to act on.
void MainScreen::OnHostDeleteUser() {}
void MainScreen::OnHostModifyUser() {}

void MainScreen::OnAuthorizeUserDialogSubmitCode()
{
    // The code is read from the form, but the user it belongs to from the login page's name box,
    // which is why resending a code, below, needs no form.
    if (g_MainForm.pAuthorizeUserForm)
        AccountSlots::OnAuthorizeUserDialogSubmitCode(g_MainForm.qUserNameCB->currentText(),
                                                      g_MainForm.pAuthorizeUserForm->qAuthCodeEdit->text());
}

void MainScreen::OnAuthorizeUserDialogResendCode()
{
    AccountSlots::OnAuthorizeUserDialogResendCode(g_MainForm.qUserNameCB->currentText());
}

// ---- profile and password ----------------------------------------------------

EditProfileForm *MainScreen::EditProfileHolder()
{
    // A reference to the pointer in g_MainForm, so the assignment below stores the form there. The
    // form is built at first use and connected once, together with it. After OnEditProfileDialogOK
    // has deleted it and cleared the pointer, the next call builds and connects a new one, so
    // callers need no null test.
    EditProfileForm *&form = g_MainForm.pEditProfileForm;
    if (!form) {
        form = new EditProfileForm;
        const auto unique = Qt::UniqueConnection;
        connect(form->qUpdateChanges, &QPushButton::clicked, this, &MainScreen::OnEditProfileDialogCheckValues, unique);
        connect(form->qCancelChanges, &QPushButton::clicked, this, &MainScreen::OnEditProfileDialogCancel, unique);
        connect(form->qChangePicture, &QPushButton::clicked, this, &MainScreen::OnEditProfileDialogChooseFile, unique);
        connect(form->qManagePhonebook, &QPushButton::clicked, this, &MainScreen::OnManagePhonebook, unique);
    }
    return form;
}

// Opens the profile form for the ID in the login page's box and takes over the picture if the
// values were accepted. ProfileEdited carries that outcome: it is cleared before the dialog, set
// by OnEditProfileDialogCheckValues while the dialog runs, and read afterwards.
void MainScreen::OnEditProfileDialogOK()
{
    if (LocalLoginMode)
        return;   // local login has no profile
    const QString id = g_MainForm.qUserNameCB->currentText();
    // The form keeps what was typed for each ID through the run, and shows it to
    // that ID only: when another ID opens it, what it holds is put aside for the
    // ID it held it for, and the form starts from that other ID's own values, or
    // empty at its first opening, so that one ID's names, e-mail and picture never
    // show as another's.
    if (!EditProfileOwner.isEmpty() && EditProfileOwner != id) {
        // The contents are copied, the pixmap by value, before the form is deleted. If A opens the
        // form and then B does, A's fields are stored under A and B starts with a new form; when A
        // comes back, B's are stored and A's restored.
        if (EditProfileForm *held = g_MainForm.pEditProfileForm)
            KeptProfiles.insert(EditProfileOwner,
                                {held->qFirstNameEdit->text(), held->qLastNameEdit->text(), held->qEmailEdit->text(),
                                 held->qImageLabel->pixmap(Qt::ReturnByValue), EditedFirstName, EditedLastName,
                                 EditedEmail});
        delete g_MainForm.pEditProfileForm;
        // Without this, EditProfileHolder would return the deleted form instead of building a new
        // one.
        g_MainForm.pEditProfileForm = nullptr;
        // Asked before take(), which removes the entry. For an ID without one, take() returns a
        // default record, so the former ID's edited names and e-mail are replaced in that case
        // too.
        const bool known = KeptProfiles.contains(id);
        const KeptProfile kept = KeptProfiles.take(id);
        EditedFirstName = kept.editedFirstName;
        EditedLastName = kept.editedLastName;
        EditedEmail = kept.editedEmail;
        if (known) {
            EditProfileForm *own = EditProfileHolder();
            own->qFirstNameEdit->setText(kept.firstName);
            own->qLastNameEdit->setText(kept.lastName);
            own->qEmailEdit->setText(kept.email);
            own->qImageLabel->setPixmap(kept.picture);
        }
    }
    EditProfileOwner = id;
    EditProfileForm *form = EditProfileHolder();
    form->qManagePhonebook->hide();
    // Set before the dialog because OnEditProfileDialogChooseFile works on the picture at this
    // path. The folder and the ID are joined as they are, so the folder text has to end with a
    // separator; an ID of "anna" gives anna.jpg.
    ProfilePicturePath = UserImagesFolder() + id + ".jpg";
    ProfileEdited = false;
    DialogSeam::exec(form->dialog);
    if (ProfileEdited) {
        // Loaded from the file, not copied from the form, so the main window shows the picture
        // stored under this ID's path. The same path is noted for the ID in TakenPictures.
        g_MainForm.qUserPicture->setPixmap(QPixmap(ProfilePicturePath));
        UserPicturePath = ProfilePicturePath;
        TakenPictures.insert(id, ProfilePicturePath);
        // Taken over here, the profile would otherwise read as updated at the server.
        CMsgBox box("Information", "Profile not sent to the server.");
    }
    ProfileEdited = false;
}

void MainScreen::OnEditProfileDialogCheckValues()
{
    AccountSlots::EditedProfile edited;
    // Values that fail the check go no further than the local record: the members keep those of
    // the last accepted press, and ProfileEdited stays as it was.
    if (!AccountSlots::OnEditProfileDialogCheckValues(*EditProfileHolder(), edited))
        return;
    EditedFirstName = edited.firstName;
    EditedLastName = edited.lastName;
    EditedEmail = edited.email;
    ProfileEdited = true;
}

void MainScreen::OnEditProfileDialogCancel()
{
    AccountSlots::OnEditProfileDialogCancel(*EditProfileHolder());
}

void MainScreen::OnEditProfileDialogChooseFile()
{
    EditProfileForm *form = EditProfileHolder();
    const QString chosen = DialogSeam::openFileName(form->dialog, tr("Select an image"), PictureDirectory,
                                                    tr("Images (*.png *.xpm *.jpg *gif)"));
    // The next file dialog starts in the folder of the file chosen now; after a cancelled one it
    // starts in the current directory again.
    PictureDirectory = chosen.isEmpty() ? QDir::currentPath() : QFileInfo(chosen).absolutePath();
    if (chosen.isEmpty())
        return;
    // The conversion has to come first, since the preview below is loaded from its target path and
    // not from the chosen file.
    ConvertProfilePicture(0, chosen, ProfilePicturePath);
    form->qImageLabel->setPixmap(QPixmap(ProfilePicturePath));
}

void MainScreen::ChangePassword()
{
    TraceCritical(9410, place("ChangePassword"), QStringLiteral(" change of password requested \n"));
    ShowChangePasswordDialog(this);
    // Done after the dialog, and only with an auto-login status of 1: the login record is computed
    // from the login page's fields, the password among them.
    if (m_nAutoLoginStatus == 1)
        UpdateLastLogData(1);
}

QString MainScreen::UpdateLastLogData(int autoLogin)
{
    // Recomputed as the saved-logins list would be; the registry value keeps its content.
    LastLogData = AccountSlots::UpdateLastLogData(QString::fromLocal8Bit(ReadConsoleRegistryValue("Last Log Data")),
                                                  InstanceNumber, g_MainForm.qUserNameCB->currentText(),
                                                  g_MainForm.passwdLineEdit->text(),
                                                  g_MainForm.serverLocationCb->currentText(), autoLogin);
    return LastLogData;
}

// ---- adding a contact --------------------------------------------------------

void MainScreen::AddName()
{
    // Hidden whichever branch follows, also when neither source is chosen and the press ends with
    // the message.
    g_MainForm.addToCallCancelTb->hide();
    g_MainForm.addToCallApplyTb->hide();
    if (g_MainForm.qAddFromServerRadioButton->isChecked())
        AddContactFromServer();
    else if (g_MainForm.qAddFixedIPRadioButton->isChecked())
        AddFixedIpFromPhonebook();
    else
        CMsgBox box("Information", "Please select whether to add from server or to add a fixed IP");
}

void MainScreen::AddContactFromServer()
{
    // Two forms are built, each replacing the one left from an earlier call, but the dialog run
    // here is the search form's. The contact form is connected and stays ready behind
    // ActiveAddContactForm.
    delete g_MainForm.ActiveAddContactForm;
    AddContactForm *contact = g_MainForm.ActiveAddContactForm = new AddContactForm;
    connect(contact->qOKButton, &QPushButton::clicked, this, &MainScreen::OnAddUserOK);
    connect(contact->qCancelButton, &QPushButton::clicked, this, &MainScreen::OnAddUserCancel);
    TraceCritical(20450, place("AddName"), QStringLiteral(" adding of new contact requested \n"));

    delete g_MainForm.ActiveSearchIdForm;
    SearchIdForm *search = g_MainForm.ActiveSearchIdForm = new SearchIdForm;
    connect(search->addButton, &QPushButton::clicked, this, &MainScreen::SearchSave);
    connect(search->cancelButton, &QPushButton::clicked, this, &MainScreen::SearchCancel);
    connect(search->foundResultTable, &QTableWidget::itemClicked, this, &MainScreen::OnNameSelection);
    connect(search->searchButton, &QPushButton::clicked, this, &MainScreen::SearchName);
    // Return in the phone field starts the same search as the button.
    connect(search->phone, &QLineEdit::returnPressed, this, &MainScreen::SearchName);
    search->dialog->resize(361, 70);
    search->foundResultTable->hide();
    DialogSeam::exec(search->dialog);
    // The directory search finds no one in this console, so no contact comes
    // back and the invitation form is never shown.
    search->Search();
}

void MainScreen::OnAddUserOK()
{
    // Set before the form closes, so that code going on after the close reads the new value.
    g_bAddUser = true;
    TraceCritical(20560, place("OnAddUserOK"), QStringLiteral(" OnAddUserDialog closed and g_bAddUser = true\n"));
    if (g_MainForm.ActiveAddContactForm)
        g_MainForm.ActiveAddContactForm->dialog->close();
}

void MainScreen::OnAddUserCancel()
{
    g_bAddUser = false;
    TraceCritical(20575, place("OnAddUserCancel"), QStringLiteral(" OnAddUserDialog closed and g_bAddUser = false \n"));
    AddContactForm *form = g_MainForm.ActiveAddContactForm;
    if (!form)
        return;
    form->dialog->close();
    // Cleared now and not in the timer: if AddContactFromServer ran in between, it would delete
    // the form through this pointer and the timer would delete it a second time. The lambda holds
    // its own copy of the pointer.
    g_MainForm.ActiveAddContactForm = nullptr;
    // The Cancel button that called this is one of the form's widgets: the form
    // goes once its click has been handled.
    QTimer::singleShot(0, [form] { delete form; });
}

// ---- edit phonebook (reached only from a button that is never shown) --------

void MainScreen::OnManagePhonebook()
{
    // The form is built and connected once and kept between openings; through the reference it is
    // stored in g_MainForm. Both lists are emptied at each opening, so items moved last time do
    // not show up again.
    EditPhonebookForm *&form = g_MainForm.pEditPhonebookForm;
    if (!form) {
        form = new EditPhonebookForm;
        const auto unique = Qt::UniqueConnection;
        connect(form->qInsertPB, &QPushButton::clicked, this, &MainScreen::OnEditPhonebookAddList, unique);
        connect(form->qRemovePB, &QPushButton::clicked, this, &MainScreen::OnEditPhonebookRemoveList, unique);
        connect(form->qSaveChanges, &QPushButton::clicked, this, &MainScreen::OnEditPhonebookSaveChanges, unique);
        connect(form->qCancelChanges, &QPushButton::clicked, this, &MainScreen::OnEditPhonebookDialogCancel, unique);
    }
    form->qPhonebookList->clear();
    form->qRemovePhList->clear();
    // The contact table is read from the central database, which the console cannot reach.
    DialogSeam::exec(form->dialog);
}

namespace {
void moveSelected(QListWidget *from, QListWidget *to)
{
    // selectedItems() returns a separate list, so taking items out does not disturb the loop. The
    // row is looked up for each item in turn because earlier removals shift the rows. takeItem()
    // gives up ownership and addItem() passes it to the other list, so an item has one owner after
    // the move.
    for (QListWidgetItem *item : from->selectedItems())
        to->addItem(from->takeItem(from->row(item)));
}
}

void MainScreen::OnEditPhonebookAddList()
{
    if (EditPhonebookForm *f = g_MainForm.pEditPhonebookForm)
        moveSelected(f->qPhonebookList, f->qRemovePhList);
}

void MainScreen::OnEditPhonebookRemoveList()
{
    if (EditPhonebookForm *f = g_MainForm.pEditPhonebookForm)
        moveSelected(f->qRemovePhList, f->qPhonebookList);
}

void MainScreen::OnEditPhonebookSaveChanges()
{
    // Closes the form and leaves its lists as they are; OnManagePhonebook empties them at the next
    // opening.
    if (EditPhonebookForm *f = g_MainForm.pEditPhonebookForm)
        f->dialog->close();
}

void MainScreen::OnEditPhonebookDialogCancel()
{
    if (EditPhonebookForm *f = g_MainForm.pEditPhonebookForm)
        AccountSlots::OnEditPhonebookDialogCancel(*f);
}

// Finds out whether an add-server command that got no answer was carried out. True means that
// nothing is open any more and the caller may send another; false leaves the caller without a
// decision, so nothing should follow. A non-empty text names the button that was pressed; an empty
// one marks a call without a press, for which the StillAwaitsEngine test is skipped.
bool MainScreen::SettleLateServer(const QString &pressed)
{
    LateCommand &late = LateServerAdd;
    if (late.exchange == 0)
        return true;
    const bool byPress = !pressed.isEmpty();
    // Only the servers are read: the interface lists stay as the start-up
    // filled them.
    const EngineCommand::Result answer = EngineCommand::AskQuietly("57");
    NetworkInterfaceReply held =
        answer.accepted() ? ParseNetworkInterfaceReply(answer.reply) : NetworkInterfaceReply();
    // The servers end the reply, which has no end mark: one the engine cut
    // short by closing, or that filled the room read for it, looks whole and
    // may lack the name. A name missing counts only in a reply that a second
    // one repeats and that left room to spare.
    if (held.wellFormed && !held.servers.contains(LateServerName)) {
        const EngineCommand::Result again = EngineCommand::AskQuietly("57");
        // The whole replies are compared, so a difference outside the servers counts as well.
        // Clearing wellFormed sends control to the not-known branch below instead of taking the
        // name as missing.
        if (!again.accepted() || again.reply != answer.reply
            || answer.reply.size() >= EngineCommand::GetNetworkInterfaces().replySize)
            held.wellFormed = false;
    }
    if (byPress && StillAwaitsEngine(late.exchange, pressed))
        return false;
    // What the engine holds decides only once an exchange later than the add has been answered.
    // With the add at exchange 12, a last answer of 12 or less leaves it open, while 13 lets the
    // list count.
    if (EngineCommand::LastAnsweredExchange() <= late.exchange)
        return false;
    if (!held.wellFormed) {
        // LateNotKnown decides whether the user is told now; with or without the message the
        // result is false, so AddServer sends nothing.
        if (LateNotKnown(late, byPress))
            CMsgBox box("Information", LateNotKnownText("added the server", "Add Server"));
        return false;
    }
    // late refers to the member LateServerAdd, so this closes the matter for later calls too. That
    // also holds when the engine turns out not to have the name: the box then gets no entry, the
    // result is still true, and AddServer can send its command.
    late = LateCommand();
    QComboBox *servers = g_MainForm.serverLocationCb;
    // The exact, case-sensitive search keeps a name the box already shows from being entered
    // twice; "Studio" and "studio" count as two servers.
    if (held.servers.contains(LateServerName)
        && servers->findText(LateServerName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        servers->addItem(QIcon(), LateServerName);
    return true;
}
