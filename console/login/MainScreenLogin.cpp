/*
 * Moves the window between signed out and signed in. LogIn reads the user, password, server and
 * interface boxes, sends them to the engine as one command, keeps the reply in LoginIdentity and
 * goes on to GetLoginData. LoginSuccess then acts on LoginState: 1 builds the logged-in screen and
 * its menus, while other values return to page 0 of the start-up stack. LoginToServer and
 * SwitchLoginMode log out first, refill the login boxes and end in LogIn, so the boxes are the
 * only way values reach it. CleanUpGui puts the call and chat areas back to their empty state.
 */
#include "BlockingWait.h"
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AccountSlots.h"
#include "ChatArea.h"
#include "CMsgBox.h"
#include "DialogSeam.h"
#include "EngineCommand.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "NetworkInterfaces.h"
#include "Separators.h"
#include "ShellHooks.h"
#include "SipAccount.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

// Runs the sign-in of the window (Return in the user or server box of the login page).
namespace {

// Must read exactly like an entry of the server box, case included; otherwise SwitchLoginMode
// leaves that box with nothing selected.
const char *const LocalLoginEntry = "Local Login";

// Selects the entry that reads exactly `text`; none when there is none.
void selectExactly(QComboBox *box, const QString &text)
{
    // findText gives -1 when nothing matches, and index -1 clears the selection. currentText() of
    // the box is then empty, and that is what a following LogIn reads. The match is
    // case-sensitive: "local login" does not select "Local Login".
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

}

// Takes no arguments, so a caller fills the boxes first. Each early return before the command is
// accepted leaves LoginState and LoginIdentity as they were.
void MainScreen::LogIn()
{
    const QString user = g_MainForm.qUserNameCB->currentText();
    const QString password = g_MainForm.passwdLineEdit->text();
    const QString server = g_MainForm.serverLocationCb->currentText();
    const QString interfaceIp = g_MainForm.qInterfaceIpCB->currentText();

    // With login data already loaded, no command goes to the engine and the fields are not
    // checked.
    if (LoginDataLoaded) {
        StartStatusText = QStringLiteral("Online");
        GetLoginData();
        return;
    }

    // A "$" inside a value would shift every later field of the sign-in command.
    const QStringList separator{QStringLiteral("$")};
    // The checks run in order and stop at the first field that fails, so the later ones are not
    // looked at and nothing is sent. As an example of the shift, a user "a$b" would read as two
    // fields, "a" and "b", pushing the password one place along.
    if (!Separators::checkField(user, QStringLiteral("ORVI ID"), separator)
        || !Separators::checkField(password, QStringLiteral("Password"), separator, Separators::Field::Secret)
        || !Separators::checkField(server, QStringLiteral("Server"), separator)
        || !Separators::checkField(interfaceIp, QStringLiteral("Interface IP"), separator))
        return;

    const EngineCommand::Result result = EngineCommand::Send(EngineCommand::Login(user, password, server, interfaceIp));
    // A refused command leaves here before LateAnswers is replaced or the identity is overwritten,
    // so a failed attempt does not disturb what an earlier sign-in stored.
    if (!result.accepted())
        return;   // the connection failure, "Login Failed." or the silence has been told
    // Nothing left unanswered before belongs to this sign-in.
    LateAnswers = LateEngineCommands();

    // A reply too short to name the user changes nothing; the login data follows anyway.
    if (const std::optional<LoginData::SignInReply> reply = LoginData::ParseSignInReply(result.reply)) {
        // This is the value LoginSuccess tests for its signed-in branch. It is set only when the
        // reply could be parsed; otherwise LoginState keeps its earlier value.
        LoginState = 1;
        // User and password are the texts that were sent; the remaining fields come from the
        // reply. SwitchLoginMode later refills the password box from UserPassword.
        LoginIdentity.UserId = user;
        LoginIdentity.UserPassword = password;
        LoginIdentity.FirstName = reply->firstName;
        LoginIdentity.LastName = reply->lastName;
        LoginIdentity.StationId = reply->stationId;
        LoginIdentity.LocalIp = reply->localIp;
        LoginIdentity.SipPort = reply->sipPort;
        // An empty list in the reply keeps the earlier FixedIpItems, and the records are not
        // parsed again.
        if (!reply->fixedIpItems.isEmpty()) {
            FixedIpItems = reply->fixedIpItems;
            ParseLoginRecords();
        }
    }
    StartStatusText = QStringLiteral("Online");
    GetLoginData();
}

void MainScreen::AutoLogIn()
{
    if (LocalLoginMode)
        return;
    // Raised before LogIn, so it is already set when LoginSuccess tests it to decide whether to
    // skip PrepareSipAccount.
    AutoLoginDone = true;
    LogIn();
}

// Its timer is never started.
void MainScreen::LoopLogin() {}

// The server-side login check. Nothing starts it, so its finished() never reaches
// LoginSuccess and the check's outcomes (login states 2 to 5) never occur.
void DbThread::run() {}

// Handles state 1 completely in the first branch and returns; what follows is for every other
// state.
void MainScreen::LoginSuccess()
{
    if (LoginState == 1) {
        {
            // The inner block releases the lock right after the assignment, so it is not held
            // during the SIP and widget work below. The code stored is the character '1', not the
            // number 1.
            QMutexLocker lock(&m_csPresenceStatus);
            OwnPresenceCode = '1';
        }
        if (!AutoLoginDone)
            PrepareSipAccount();
        LoggedInScreen::Widgets w;
        w.audioDeviceCb = g_MainForm.audioDeviceCb;
        w.TalkbackDeviceCb = g_MainForm.TalkbackDeviceCb;
        w.outputDeviceCb = g_MainForm.outputDeviceCb;
        w.serverLocationCb = g_MainForm.serverLocationCb;
        w.qUserNameCB = g_MainForm.qUserNameCB;
        w.ServerLinkLabel = ServerLinkLabel;
        w.startUpStackedWidget = g_MainForm.startUpStackedWidget;
        w.qUserPicture = g_MainForm.qUserPicture;
        w.qStionIDLabel = g_MainForm.qStionIDLabel;
        w.qOrviIDLabel = g_MainForm.qOrviIDLabel;
        w.qLocalIDLabel = g_MainForm.qLocalIDLabel;
        w.UserNameToolButton = g_MainForm.UserNameToolButton;
        w.LoadingTimer = LoadingTimer;
        // Each ID is shown the picture its own profile editing took over in this
        // run, also after other IDs signed in meanwhile; one that took none is
        // shown none, never another ID's.
        UserPicturePath = TakenPictures.value(g_MainForm.qUserNameCB->currentText());
        LoggedInScreen::Show(w, UserPicturePath);

        const QString place = QStringLiteral(" -> in MainScreen::LoginSuceess()");
        // Holds the addresses of the menu members, so the loop reads whatever each one points to
        // at that moment. The numbers are fixed values handed to TraceVerbose and do not follow
        // the lines of this file.
        const struct { QMenu **menu; int line; const char *text; } loginMenus[] = {
            {&qMenuORVI, 7905, " qMenuORVI != 0"}, {&qMenuTools, 7920, " qMenuTools != 0"},
            {&qMenuHelp, 7935, " qMenuHelp != 0"}};
        for (const auto &m : loginMenus) {
            // A null member means there is no earlier menu, so both the trace and the deletion are
            // skipped.
            if (*m.menu) {
                TraceVerbose(m.line, place, QString::fromLatin1(m.text));
                LoggedInScreen::DeleteMenu(*m.menu, g_MainForm.menuFrameHelp);
            }
        }
        if (menuHelpBar) {
            // The returned pointers are copied into the members below, which is how the next
            // LoginSuccess finds the old menus to delete before building new ones.
            const LoggedInScreen::Menus menus = LoggedInScreen::BuildMenus(menuHelpBar, g_MainForm.menuFrameHelp, this,
                                                                           LocalLoginMode, IsStationAdmin);
            qMenuORVI = menus.qMenuORVI;
            qMenuContacts = menus.qMenuContacts;
            qMenuActions = menus.qMenuActions;
            qMenuTools = menus.qMenuTools;
            qMenuHelp = menus.qMenuHelp;
            StatusSubmenuOnlineAction = menus.StatusSubmenuOnlineAction;
            StatusSubmenuBusyAction = menus.StatusSubmenuBusyAction;
            StatusSubmenuInvisibleAction = menus.StatusSubmenuInvisibleAction;
            StatusSubmenuOnCallAction = menus.StatusSubmenuOnCallAction;
            StatusSubmenuLoginAction = menus.StatusSubmenuLoginAction;
            OfflineContactsAction = menus.OfflineContactsAction;
            CriticalLoggingAction = menus.CriticalLoggingAction;
            VerboseLoggingAction = menus.VerboseLoggingAction;
        }
        // Without this return a successful sign-in would go on to page 0 and into the default
        // case, which can report a password mismatch.
        return;
    }

    // The states below come only from a server-side login check that nothing starts.
    if (LoadingTimer)
        LoadingTimer->stop();
    g_MainForm.startUpStackedWidget->setCurrentIndex(0);
    switch (LoginState) {
    case 2:
        AccountSlots::ShowAuthorizeUser(g_MainForm.pAuthorizeUserForm, g_MainForm.qUserNameCB->currentText(),
                                        [this](AuthorizeUserForm &form) {
                                            connect(form.qSubmitButton, &QPushButton::clicked, this,
                                                    &MainScreen::OnAuthorizeUserDialogSubmitCode);
                                            connect(form.qResendButton, &QPushButton::clicked, this,
                                                    &MainScreen::OnAuthorizeUserDialogResendCode);
                                        });
        break;
    case 3: {
        if (LocalLoginCheckMark) {
            CMsgBox box("Information", "ORVI ID & Password do not match.");
            LocalLoginCheckMark = LoginCheckMark = false;
            break;
        }
        CMsgBox box("Yes_No", "You may be logged in from another location\n or you did not log out properly.\n"
                              " Do you still want to login?");
        if (box.result == 1)
            AutoLogIn();
        else
            m_nAutoLoginStatus = 0;
        break;
    }
    case 4:
    case 5: {
        if (!LoginCheckMark)
            CMsgBox box("Information", LoginState == 4 ? "Connection Error!" : "User ID does not exist.");
        LoginState = 0;
        break;
    }
    default: {
        if (LocalLoginCheckMark) {
            CMsgBox box("Information", "You Have Not Logged on to JUX Labs Server once.\n Do server login and then "
                                       "Try to do a Local Login");
            LocalLoginCheckMark = false;
        } else if (!LoginCheckMark) {
            CMsgBox box("Information", "ORVI ID & Password do not match.");
            g_MainForm.passwdLineEdit->clear();
        }
        break;
    }
    }
}

// The leading :: selects the free function. The plain name would find this method, which takes no
// arguments, and the call would not compile. User and password come from the boxes, not from
// LoginIdentity.
void MainScreen::PrepareSipAccount()
{
    ::PrepareSipAccount(g_MainForm.qUserNameCB->currentText(), g_MainForm.passwdLineEdit->text(), LocalLoginMode,
                        SipPort);
}

void MainScreen::CleanUpGui()
{
    ResetCallAndChatState();
    g_MainForm.coverUpFrame->hide();
    g_MainForm.phoneAreaStackWidget->show();
    m_DecodeAudioThread.Stop();
    if (m_pDecodingTimer)
        m_pDecodingTimer->stop();
    LoggedInScreen::ClearChats(g_MainForm.chatAreaStackedWidget, g_MainForm.chatsTable);
    ChatArea::Reset();
    // The casts give the braced list a single element type; with mixed widget pointer types the
    // loop's list could not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(g_MainForm.currentChatGroupBox), static_cast<QWidget *>(g_MainForm.chatFrame),
                       static_cast<QWidget *>(g_MainForm.chatAreaStackedWidget),
                       static_cast<QWidget *>(g_MainForm.chatsGroupBox_min), static_cast<QWidget *>(g_MainForm.chatsTable)})
        w->hide();
    // Dropping to zero columns discards the cells as well, so the columns must be set up again
    // before calls can be listed. The row count is not changed by this.
    g_MainForm.callsTable->setColumnCount(0);
    g_MainForm.phoneAreaStackWidget->setCurrentIndex(0);
    g_MainForm.callsGroupBox_min->hide();
    g_MainForm.callsTable->hide();
    {
        // RunningCallCount is reset under its mutex, and the block frees the lock at once.
        QMutexLocker lock(&m_csCallCount);
        RunningCallCount = 0;
    }
    PhoneAreaView = 2;
}

// Signs in with the values ReadLocalLogin delivers for the user now in the box. The box is read
// after LogOut, so the name looked up is the one LogOut leaves there.
void MainScreen::LoginToServer()
{
    LocalLoginMode = false;
    LogOut();
    LocalLoginValues values;
    int status = 0;
    ReadLocalLogin(g_MainForm.qUserNameCB->currentText(), values, status);
    QComboBox *users = g_MainForm.qUserNameCB;
    // The result is -1 when no entry matches. An editable box then takes the name as its text; one
    // that is not editable gets index -1, which selects nothing, and LogIn would read an empty
    // user.
    const int entry = users->findText(values.userName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Nothing fills the box's list, so a typed ID is usually no entry of it: the
    // file's user name then becomes the text of the box.
    if (entry >= 0 || !users->isEditable())
        users->setCurrentIndex(entry);
    else
        users->setEditText(values.userName);
    g_MainForm.passwdLineEdit->setText(values.password);
    selectExactly(g_MainForm.serverLocationCb, values.serverLocation);
    LogIn();
}

// Asks for an interface address, logs out and signs in again as the same user. Local sign-in is
// chosen here through the server box entry; this method does not set LocalLoginMode itself.
void MainScreen::SwitchLoginMode()
{
    // Copied before the dialog and LogOut, so later changes to the box cannot alter which user
    // signs in again.
    const QString user = g_MainForm.qUserNameCB->currentText();

    // Lives on the stack and owns the widgets created below through their parent, so they all go
    // when the method returns and need no delete.
    QDialog chooser(this, Qt::Dialog | Qt::FramelessWindowHint);
    chooser.setObjectName(QStringLiteral("qSelectInterfaceDialog"));
    chooser.setFixedSize(200, 100);
    chooser.setWindowTitle(QStringLiteral("Select Interface"));
    chooser.setStyleSheet(QStringLiteral("QDialog{background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 rgba(217, 198, 175), stop:1 white); border: 1px solid #b28350; "
                                         "border-radius: 0px;}"));
    auto *row = new QHBoxLayout(&chooser);
    row->setSpacing(2);
    auto *label = new QLabel(QStringLiteral("Interface IP:"), &chooser);
    label->setStyleSheet(QStringLiteral("font: bold 10px; color: black; border: 0px;"));
    auto *interfaces = new QComboBox(&chooser);
    interfaces->setObjectName(QStringLiteral("qInterfaceChoice"));
    interfaces->setFixedWidth(100);
    interfaces->addItems(InterfaceIpList);
    row->addWidget(label, 1);
    row->addWidget(interfaces, 2);
    // The button is not in the layout but placed by coordinates, which works because the dialog
    // size is fixed: 50 wide at x 75 is centred in 200, and 20 high at y 70 ends at 90 of 100.
    auto *ok = new QToolButton(&chooser);
    ok->setText(QStringLiteral("OK"));
    ok->setGeometry(75, 70, 50, 20);
    ok->setStyleSheet(QStringLiteral("QToolButton{border: 1px solid #ddd2c5; border-radius: 10px; "
                                     "background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #380202, "
                                     "stop:0.5 #ac824c, stop:1 #380202); color: #f7f8e9; font: bold;}"));
    connect(ok, &QToolButton::clicked, &chooser, &QDialog::accept);
    DialogSeam::exec(&chooser);
    // The console ended while the chooser waited: no new sign-in.
    if (ShutdownStarted)
        return;
    // The closed dialog still exists, so its box can be read. The choice is kept as a string for
    // use after LogOut.
    const QString interfaceIp = interfaces->currentText();

    LogOut();
    BlockingWait::Pause(10);

    // All four boxes are set after LogOut and before LogIn, which reads them. The password comes
    // from LoginIdentity, so this relies on LogOut leaving UserPassword in place.
    g_MainForm.qUserNameCB->setEditText(user);
    g_MainForm.passwdLineEdit->setText(LoginIdentity.UserPassword);
    selectExactly(g_MainForm.serverLocationCb, QString::fromLatin1(LocalLoginEntry));
    selectExactly(g_MainForm.qInterfaceIpCB, interfaceIp);
    LogIn();
}
