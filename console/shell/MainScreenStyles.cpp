// Looks of the main window and the small menu bar of the login screen.

#include "LoggedInScreen.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "WidgetStyle.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>

namespace {

// Given to menuHelpBar alone. The bar and its items are transparent, so the frame behind shows
// through until an item is pressed.
const char *const LoginBarLook =
    "QMenuBar {background-color: transparent; margin: 2px; color: white;}"
    "QMenuBar::item {spacing: 3px; padding: 1px 4px; background: transparent; border-radius: 4px;}"
    "QMenuBar::item:selected {background: transparent; border: 1px inset rgb(213, 214, 202); position: absolute; "
    "top: 1px; right: 1px; bottom: 1px; left: 1px;}"
    "QMenuBar::item:pressed {background: rgb(224,209,176); border: 1px solid rgb(51,8,8); color: rgb(51,8,8);}";

// Qt shows the second picture when the action is disabled; without it, Qt would derive a greyed
// picture from the normal one.
QIcon TwoStateIcon(const char *normal, const char *disabled)
{
    QIcon icon(QString::fromLatin1(normal));
    icon.addPixmap(QPixmap(QString::fromLatin1(disabled)), QIcon::Disabled, QIcon::Off);
    return icon;
}

}

void MainScreen::ApplyStyles()
{
    SetStyles();
}

// Can be called repeatedly: the start calls it before the form exists and SetStyles() calls it
// again. The sheet comparison and the property below turn the later call into a no-op.
void MainScreen::SetApplicationStyles()
{
    // Without the stray ";" that used to follow the last rule: Qt rejects a sheet
    // holding it as a whole, and none of the three rules would apply.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    // The cast is null without an application object or with one that has no widgets, and then
    // there is nothing to style.
    if (!application)
        return;
    const QString sheet = QStringLiteral("QMenuBar{font:12px;} QMenu{font:12px;}QStatusBar::item { border: 0px solid black }");
    // Setting a sheet makes Qt restyle the existing widgets, even when the text is the same, so an
    // unchanged sheet is not set again.
    if (application->styleSheet() != sheet)
        application->setStyleSheet(sheet);
    // Once per run: a new application style makes every widget that exists take
    // it again, which is why the start sets it before the form is built.
    if (application->property("orviApplicationStyle").toBool())
        return;
    // When NewStyle() returns null the current style stays. QApplication takes ownership of a
    // style passed to it, so it must not be deleted here.
    if (QStyle *style = NewStyle("windowsvista"))
        QApplication::setStyle(style);
    // Marked even when no style was returned, so the lookup is not repeated. The mark sits on the
    // application object and therefore outlives this window.
    application->setProperty("orviApplicationStyle", true);
}

// Needs the widgets of g_MainForm in place, and is meant for one call per window: every call
// creates another ServerLinkLabel and adds it to the status bar.
void MainScreen::SetStyles()
{
    SetApplicationStyles();
    ServerLinkLabel = new QLabel(this);
    ServerLinkLabel->setStyleSheet(QStringLiteral("font: bold 17px \"Monotype Corsiva\"; border:0px;"));
    ServerLinkLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Stretch 1 gives the label the spare width of the status bar, so its centred text sits in the
    // middle of that space.
    statusBar()->addWidget(ServerLinkLabel, 1);
    // The casts give the list a single element type, since the form's members may be pointers to
    // different widget classes.
    for (QWidget *w : {static_cast<QWidget *>(g_MainForm.callsGroupBox_min),
                       static_cast<QWidget *>(g_MainForm.chatsGroupBox_min),
                       static_cast<QWidget *>(g_MainForm.currentChatGroupBox),
                       static_cast<QWidget *>(g_MainForm.phonebookGroupBox)})
        SetWidgetStyle(w, "cleanlooks");
    SetWidgetStyle(g_MainForm.phonebookTb, "windows");
}

// Order matters here: the bar must exist before BuildLoginMenus() adds menus to it, and the
// presence actions must exist before they are put into StatusMenu.
void MainScreen::CreateLoginMenuBar()
{
    QFrame *frame = g_MainForm.menuFrameHelp;
    menuHelpBar = new QMenuBar(frame);
    menuHelpBar->setStyleSheet(LoginBarLook);
    menuHelpBar->setMinimumWidth(300);
    menuHelpBar->setMaximumWidth(300);
    menuHelpBar->setMinimumHeight(20);
    menuHelpBar->setMaximumHeight(20);
    // The frame covers x from 280 to 579 and is exactly as large as the bar, 300 by 20. A change
    // to one size needs the same change to the other.
    frame->setGeometry(280, 0, 300, 20);
    frame->setFixedSize(300, 20);
    auto *barRow = new QHBoxLayout(frame);
    // Default layout margins would take room from a frame only 20 pixels high and squeeze or clip
    // the bar.
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(0);
    barRow->addWidget(menuHelpBar);
    menuHelpBar->setObjectName(QStringLiteral("menuHelpBar"));

    BuildLoginMenus();

    const QIcon online = TwoStateIcon(":/ORVI/Images/Online.png", ":/ORVI/Images/onlineDisabled.png");
    const QIcon busy = TwoStateIcon(":/ORVI/Images/Busy.png", ":/ORVI/Images/busyDisabled.png");
    const QIcon invisible = TwoStateIcon(":/ORVI/Images/Invisible.png", ":/ORVI/Images/offlineDisabled.png");
    const QIcon onCall = TwoStateIcon(":/ORVI/Images/OnCall.png", ":/ORVI/Images/OnCallDisabled.png");
    // The Online action is wired with the window's other connections.
    StatusMenuOnlineAction = new QAction(online, QStringLiteral("Online"), this);
    // Each row names the field that receives the action, so a new presence entry needs a row here
    // and a place in the addActions() list below.
    const struct {
        QAction *MainScreen::*member;
        QIcon icon;
        const char *text;
        const char *slot;
    } presence[] = {
        {&MainScreen::StatusMenuBusyAction, busy, "Busy", "BusyStatus"},
        {&MainScreen::StatusMenuInvisibleAction, invisible, "Invisible", "InvisibleStatus"},
        {&MainScreen::StatusMenuOnCallAction, onCall, "On Call", "OnCallStatus"},
        {&MainScreen::StatusMenuLoginToServerAction, QIcon(QStringLiteral(":/ORVI/Images/LoginToServer.png")),
         "LoginToServer", "LoginToServer"},
    };
    for (const auto &p : presence) {
        // The window owns these actions, not the login bar, so they survive when the login menus
        // are deleted and built again.
        QAction *action = new QAction(p.icon, QString::fromLatin1(p.text), this);
        ConnectToWindow(action, "triggered()", p.slot);
        this->*p.member = action;
    }
    // StatusMenuBar is a separate bar from menuHelpBar, so rebuilding the login menus does not
    // touch this menu.
    StatusMenu = StatusMenuBar.addMenu(QStringLiteral("Status"));
    StatusMenu->addActions({StatusMenuOnlineAction, StatusMenuBusyAction, StatusMenuInvisibleAction,
                            StatusMenuOnCallAction, StatusMenuLoginToServerAction});
}

// Adds a full set of menus to menuHelpBar without clearing it, so the earlier set must be deleted
// first or the bar would show both. The menu pointers and the two logging actions are replaced on
// each call.
void MainScreen::BuildLoginMenus(bool afterLogout)
{
    QWidget *owner = g_MainForm.menuFrameHelp;
    // The action's parent is the frame, and adding it to a menu does not change that: deleting the
    // menu does not delete the action. The slot is passed as text, so the compiler does not catch
    // a misspelt name. The action is returned so that a caller can add to it, as the F1 shortcut
    // does.
    auto add = [this, owner](QMenu *menu, const char *icon, const char *text, const char *slot) {
        QAction *action = new QAction(QIcon(QString::fromLatin1(icon)), tr(text), owner);
        ConnectToWindow(action, "triggered()", slot);
        menu->addAction(action);
        return action;
    };

    qMenuORVI = menuHelpBar->addMenu(tr("&ORVI"));
    // Close does not end the program: MinToTray() hides the window, or minimises it where there is
    // no tray. Leaving goes through Exit, which opens the same quit dialog as the tray menu.
    add(qMenuORVI, ":/ORVI/Images/closeIcon.png", "Close", "MinToTray");
    qMenuORVI->addSeparator();
    add(qMenuORVI, ":/ORVI/Images/exitIcon.png", "Exit", "CreateQuitDialog");

    qMenuTools = menuHelpBar->addMenu(tr("&Tools"));
    add(qMenuTools, ":/ORVI/Images/optionsIcon.png", "Options", "OnSettings");

    qMenuHelp = menuHelpBar->addMenu(tr("&Help"));
    add(qMenuHelp, ":/ORVI/Images/helpIcon.png", "ORVI Help", "OnORVIHelp")->setShortcut(QKeySequence(Qt::Key_F1));
    qMenuHelp->addSeparator();
    // The submenu belongs to the Help menu, so deleting the login menus (login,
    // logout) takes it along instead of leaving one behind each time.
    QMenu *logging = new QMenu(tr("&Logging"), qMenuHelp);
    logging->setStyleSheet(QString::fromLatin1(LoggedInScreen::SubmenuLook));
    logging->setIcon(QIcon(QStringLiteral(":/ORVI/Images/logIcon.png")));
    qMenuHelp->addMenu(logging);
    qMenuHelp->addSeparator();
    add(qMenuHelp, ":/ORVI/Images/aboutORVIicon.png", "About ORVI Professional", "OnAboutORVI");
    add(qMenuHelp, ":/ORVI/Images/LoginToServer.png", "Check for Updates...", "CheckForUpdates");

    // Qt flips a checkable action before it emits triggered(), so the slot already sees the new
    // tick. Both logging slots pass on both actions, and do nothing while either pointer is null.
    CriticalLoggingAction = new QAction(tr("Critical"), owner);
    CriticalLoggingAction->setCheckable(true);
    // setChecked() does not emit triggered(), so setting the first ticks runs neither logging
    // slot. Each rebuild starts again with Critical ticked and Verbose clear, whatever was chosen
    // before.
    CriticalLoggingAction->setChecked(true);
    ConnectToWindow(CriticalLoggingAction, "triggered()", "OnCriticalLogging");
    VerboseLoggingAction = new QAction(tr("Verbose"), owner);
    VerboseLoggingAction->setCheckable(true);
    VerboseLoggingAction->setChecked(false);
    ConnectToWindow(VerboseLoggingAction, "triggered()", "OnVerboseLogging");
    logging->addAction(CriticalLoggingAction);
    logging->addAction(VerboseLoggingAction);

    // The menus built again after a logout carry names; those of the start do not.
    if (afterLogout) {
        qMenuORVI->setObjectName(QStringLiteral("qMenuORVI"));
        qMenuTools->setObjectName(QStringLiteral("qMenuTools"));
        qMenuHelp->setObjectName(QStringLiteral("qMenuHelp"));
    }
}
