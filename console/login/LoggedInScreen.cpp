/*
 * Builds what the user sees after a login: it fills the device boxes, the labels and the user
 * picture, and creates the menu bar from one table of entries. Show reads the login globals
 * defined here, so names, station, address, port and device lists must be set before it runs.
 * BuildMenus walks the table once and drops entries that do not suit the login mode; MenuSlots
 * applies the same test to list the handlers. DeleteMenu and ClearChats take down the menus and
 * the chat area, and DeleteMenu must be given the object that BuildMenus used as action parent.
 */
#include "LoggedInScreen.h"
#include "LoginData.h"
#include "PlainText.h"
#include "WindowWiring.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

std::atomic<int> LoginState{0};
char OwnPresenceCode = '0';
std::atomic<bool> AutoLoginDone{false};
bool IsStationAdmin = false;
// References into LoginIdentity, not copies: a change through either name is seen through the
// other.
QString &LoginFirstName = LoginIdentity.FirstName;
QString &LoginLastName = LoginIdentity.LastName;
QString &LoginLocalIp = LoginIdentity.LocalIp;
QString &StationID = LoginIdentity.StationId;
int &LoginSipPort = LoginIdentity.SipPort;
QStringList InputDeviceNames;
QStringList OutputDeviceNames;

namespace LoggedInScreen {

const char *const StatusSubmenuLook =
    "QMenu{background-color: rgb(225,204,183); margin: 2px; font-color: rgb(51,8,8);}\n"
    "QMenu::item{background-color: rgb(224,209,176); padding: 5px 25px 2px 20px; border: 1px groove "
    "rgb(240,240,240); font-color: rgb(51,8,8);}\n"
    "QMenu::item:selected{border-color: rgb(51,8,8); background: rgb(255,255,255);}\n"
    "QMenu::icon{background: none; border: 0px;}\n"
    "QMenu::separator{height: 1px; background: rgb(51,8,8); margin-left: 10px; margin-right: 5px;}\n"
    "QMenu::indicator{background-color: rgb(51,8,8); width: 13px; height: 13px;}";

// Adds to the status look the rules for disabled menus and check indicators; the submenus that use
// it hold checkable entries.
const char *const SubmenuLook =
    "QMenu{background-color: rgb(225,204,183); margin: 2px; font-color: rgb(51,8,8);}\n"
    "QMenu:disabled{font-color: rgb(199, 199, 199);}\n"
    "QMenu::item{background-color: rgb(224,209,176); padding: 5px 25px 2px 20px; border: 1px groove "
    "rgb(240,240,240); font-color: rgb(51,8,8);}\n"
    "QMenu::item:selected{border-color: rgb(51,8,8); background: rgb(255,255,255);}\n"
    "QMenu::icon{background: none; border: 0px;}\n"
    "QMenu::separator{height: 1px; background: rgb(51,8,8); margin-left: 10px; margin-right: 5px;}\n"
    "QMenu::indicator{background-color: rgb(51,8,8); width: 13px; height: 13px;}\n"
    "QMenu::indicator:non-exclusive:unchecked{background-color: none; border: 1px groove rgb(51,8,8);}\n"
    "QMenu::indicator:non-exclusive:unchecked:selected{background-color: none;}\n"
    "QMenu::indicator:non-exclusive:checked{background-color: none;}\n"
    "QMenu::indicator:non-exclusive:checked:selected{background-color: none;}";

void FillDeviceBoxes(QComboBox *audioDeviceCb, QComboBox *talkbackDeviceCb, QComboBox *outputDeviceCb,
                     const QStringList &inputNames, const QStringList &outputNames)
{
    auto fill = [](QComboBox *box, const QStringList &names) {
        for (const QString &n : names)
            box->addItem(n);
        // Counts back from the end, because the talkback box already holds "Off": with two names
        // and three items the tooltips go to rows 1 and 2.
        for (int i = 0; i < names.size(); ++i)
            box->setItemData(box->count() - names.size() + i, PlainText::Shown(names[i]), Qt::ToolTipRole);
        box->setProperty("Current_Device", QStringLiteral("0"));
    };
    audioDeviceCb->clear();
    if (!inputNames.isEmpty())
        fill(audioDeviceCb, inputNames);

    talkbackDeviceCb->setMinimumSize(170, 15);
    talkbackDeviceCb->setMaximumSize(170, 15);
    talkbackDeviceCb->setFocusPolicy(Qt::NoFocus);
    talkbackDeviceCb->clear();
    if (!inputNames.isEmpty()) {
        // "Off" takes row 0 and is selected, so input device i stands at row i + 1 here but at row
        // i in the audio box.
        talkbackDeviceCb->insertItem(0, QStringLiteral("Off"));
        talkbackDeviceCb->setItemData(0, QStringLiteral("Off"), Qt::ToolTipRole);
        talkbackDeviceCb->setCurrentIndex(0);
        fill(talkbackDeviceCb, inputNames);
    }

    outputDeviceCb->clear();
    if (!outputNames.isEmpty())
        fill(outputDeviceCb, outputNames);
}

QString ServerLinkText(const QString &serverChoice)
{
    // The text must equal the last choice that LoadServerList adds. "JUX Labs Server" becomes
    // "Link : JUX Labs Server", while the local choice is shown bare.
    return serverChoice == QLatin1String("Local Login") ? serverChoice : QStringLiteral("Link : ") + serverChoice;
}

QString UserButtonText()
{
    const QString name = LoginFirstName + ' ' + LoginLastName;
    return StationID.isEmpty() ? name : name + " (" + StationID + ')';
}

QPixmap UserPicture(const QString &path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return QPixmap();
    // The aspect ratio is ignored: a 200 x 100 picture is squeezed into the 70 x 70 square.
    return picture.scaled(70, 70, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void Show(const Widgets &w, const QString &userPicturePath)
{
    FillDeviceBoxes(w.audioDeviceCb, w.TalkbackDeviceCb, w.outputDeviceCb, InputDeviceNames, OutputDeviceNames);
    // The timer and the link label may be null; the other widgets are used unchecked and must
    // exist.
    if (w.LoadingTimer)
        w.LoadingTimer->stop();
    if (w.ServerLinkLabel)
        PlainText::AsWritten(w.ServerLinkLabel)->setText(ServerLinkText(w.serverLocationCb->currentText()));
    w.startUpStackedWidget->setCurrentIndex(2);
    w.qUserPicture->setPixmap(UserPicture(userPicturePath));
    // The engine's and the operator's texts, as written.
    PlainText::AsWritten(w.qStionIDLabel)->setText("Station ID : " + StationID);
    PlainText::AsWritten(w.qOrviIDLabel)->setText("ORVI ID   : " + w.qUserNameCB->currentText());
    PlainText::AsWritten(w.qLocalIDLabel)
        ->setText("Local ID    : " + LoginLocalIp + ':' + QString::number(LoginSipPort));
    // Qt reads an ampersand in button text as a shortcut mark, so the name goes through
    // NoShortcut, not straight into the button.
    w.UserNameToolButton->setText(PlainText::NoShortcut(UserButtonText()));
}

namespace {
enum Kind { Action, Separator, Submenu };
enum Flag { Disabled = 1, Checkable = 2, Checked = 4, AdminOnly = 8, LocalOnly = 16, ServerOnly = 32 };
// Used as indices into the array of menus in BuildMenus. MenuCount gives its size and must stay
// last.
enum MenuIndex { ORVI, Contacts, Actions, Tools, Help, OnlineStatus, ShowHide, Logging, MenuCount };

// One row of the menu table; which fields count depends on `kind`. Besides the mode flags, a
// separator uses only `menu`, and a submenu also its text, icon, index and look.
struct Entry {
    Kind kind;
    int menu;              // where the entry goes
    const char *text;
    const char *icon;      // file under :/ORVI/Images/, or null
    const char *disabledIcon;
    const char *slot;      // for a submenu: null
    int flags;
    int shortcut;          // a key, or 0
    QAction *Menus::*keep; // member that keeps the action, or null
    int submenu;           // for a submenu: its index
    const char *look;
};

// Rows are added in this order, which is the order on screen. A submenu row must come before the
// rows that go into it, because its place in the menu array is null until then. Actions name their
// slot as text, so a renamed handler must be changed here by hand.
const Entry entries[] = {
    {Submenu, ORVI, "&Online Status", "onlineStatusIcon.png", nullptr, nullptr, 0, 0, nullptr, OnlineStatus, StatusSubmenuLook},
    {Action, OnlineStatus, "Login To Server", "LoginToServer.png", nullptr, "LoginToServer()", LocalOnly, 0, &Menus::StatusSubmenuLoginAction, 0, nullptr},
    {Action, OnlineStatus, "Online", "Online.png", "onlineDisabled.png", "OnlineStatus()", ServerOnly | Disabled, 0, &Menus::StatusSubmenuOnlineAction, 0, nullptr},
    {Action, OnlineStatus, "Busy", "Busy.png", "busyDisabled.png", "BusyStatus()", ServerOnly, 0, &Menus::StatusSubmenuBusyAction, 0, nullptr},
    {Action, OnlineStatus, "Invisible", "Invisible.png", "offlineDisabled.png", "InvisibleStatus()", ServerOnly, 0, &Menus::StatusSubmenuInvisibleAction, 0, nullptr},
    {Action, OnlineStatus, "On Call", "OnCall.png", "OnCallDisabled.png", "OnCallStatus()", ServerOnly, 0, &Menus::StatusSubmenuOnCallAction, 0, nullptr},
    {Separator, ORVI, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0, nullptr},
    {Action, ORVI, "Edit Your Profile...", "editProfileIcon.png", nullptr, "OnEditProfileDialogOK()", 0, 0, nullptr, 0, nullptr},
    {Separator, ORVI, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0, nullptr},
    {Action, ORVI, "Change Password...", "cngPswdIcon.png", nullptr, "ChangePassword()", 0, 0, nullptr, 0, nullptr},
    {Action, ORVI, "LogOut", "logoutIcon.png", nullptr, "LogOut()", 0, 0, nullptr, 0, nullptr},
    {Action, ORVI, "Close", "closeIcon.png", nullptr, "MinToTray()", 0, 0, nullptr, 0, nullptr},
    {Separator, ORVI, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0, nullptr},
    {Action, ORVI, "Exit", "exitIcon.png", nullptr, "CreateQuitDialog()", 0, 0, nullptr, 0, nullptr},
    {Action, Contacts, "New Contact...", "newContactIcon.png", nullptr, "AddName()", 0, 0, nullptr, 0, nullptr},
    {Action, Contacts, "Rename", "renameContactIcon.png", nullptr, "OnRenameMenu()", Disabled, Qt::Key_F2, nullptr, 0, nullptr},
    {Action, Contacts, "Delete", "deleteContactIcon.png", nullptr, "OnDeleteMenu()", Disabled, Qt::Key_Delete, nullptr, 0, nullptr},
    {Submenu, Contacts, "&Show/Hide", "showHideIcon.png", nullptr, nullptr, 0, 0, nullptr, ShowHide, SubmenuLook},
    {Action, ShowHide, "Offline Contacts", nullptr, nullptr, "ShowHideOfflineContact()", Checkable | Checked, 0, &Menus::OfflineContactsAction, 0, nullptr},
    {Action, Actions, "Chat", "chatIconSmall.png", nullptr, "OnChatMenu()", 0, 0, nullptr, 0, nullptr},
    {Action, Actions, "Call", "callIconSmall.png", nullptr, "OnCallMenu()", 0, 0, nullptr, 0, nullptr},
    {Action, Actions, "File a Report", "fileRptIcon.png", nullptr, "FileReport()", 0, 0, nullptr, 0, nullptr},
    {Action, Actions, "Preview offline Report", "previewOfflineRpt.png", nullptr, "OpenPreviewOfflineReportDialog()", 0, 0, nullptr, 0, nullptr},
    {Action, Actions, "Playlist Manager", "plMngrMenu.png", nullptr, "OpenPlaylistManagerDialog()", 0, 0, nullptr, 0, nullptr},
    {Action, Actions, "Open Report Manager", "reportManagerMenu.png", nullptr, "OpenReportListDialog()", 0, 0, nullptr, 0, nullptr},
    {Action, Actions, "Send File", "sendFileIcon.png", nullptr, "SendFile()", Disabled, 0, nullptr, 0, nullptr},
    {Action, Tools, "Options", "optionsIcon.png", nullptr, "OnSettings()", 0, 0, nullptr, 0, nullptr},
    {Action, Tools, "Admin Panel", "adminPanelMenu.png", nullptr, "OnAdminPanel()", AdminOnly, 0, nullptr, 0, nullptr},
    {Action, Help, "ORVI Help", "helpIcon.png", nullptr, "OnORVIHelp()", 0, Qt::Key_F1, nullptr, 0, nullptr},
    {Separator, Help, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0, nullptr},
    {Submenu, Help, "&Logging", "logIcon.png", nullptr, nullptr, 0, 0, nullptr, Logging, SubmenuLook},
    {Action, Logging, "Critical", nullptr, nullptr, "OnCriticalLogging()", Checkable | Checked, 0, &Menus::CriticalLoggingAction, 0, nullptr},
    {Action, Logging, "Verbose", nullptr, nullptr, "OnVerboseLogging()", Checkable, 0, &Menus::VerboseLoggingAction, 0, nullptr},
    {Separator, Help, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0, nullptr},
    {Action, Help, "About ORVI Professional", "aboutORVIicon.png", nullptr, "OnAboutORVI()", 0, 0, nullptr, 0, nullptr},
    {Action, Help, "Check for Updates...", "LoginToServer.png", nullptr, "CheckForUpdates()", 0, 0, nullptr, 0, nullptr},
};

bool offered(const Entry &e, bool localLoginMode)
{
    // In local mode the Online Status submenu holds only "Login To Server"; otherwise it holds
    // Online, Busy, Invisible and On Call. Entries without either flag appear in both modes.
    return !((e.flags & LocalOnly) && !localLoginMode) && !((e.flags & ServerOnly) && localLoginMode);
}

QIcon icon(const Entry &e)
{
    QIcon i;
    if (e.icon)
        i.addFile(QStringLiteral(":/ORVI/Images/") + e.icon, QSize(), QIcon::Normal, QIcon::Off);
    if (e.disabledIcon)
        i.addFile(QStringLiteral(":/ORVI/Images/") + e.disabledIcon, QSize(), QIcon::Disabled, QIcon::Off);
    return i;
}
}

Menus BuildMenus(QMenuBar *bar, QWidget *actionParent, QObject *receiver, bool localLoginMode, bool isStationAdmin)
{
    Menus m;
    QMenu *menus[MenuCount] = {};
    menus[ORVI] = m.qMenuORVI = bar->addMenu(QStringLiteral("&ORVI"));
    menus[Contacts] = m.qMenuContacts = bar->addMenu(QStringLiteral("&Contacts"));
    menus[Actions] = m.qMenuActions = bar->addMenu(QStringLiteral("&Actions"));
    menus[Tools] = m.qMenuTools = bar->addMenu(QStringLiteral("&Tools"));
    menus[Help] = m.qMenuHelp = bar->addMenu(QStringLiteral("&Help"));
    for (const Entry &e : entries) {
        // A skipped action also leaves its member in Menus unset here, so users of those members
        // have to allow for the login mode.
        if (!offered(e, localLoginMode))
            continue;
        QMenu *menu = menus[e.menu];
        if (e.kind == Separator) {
            menu->addSeparator();
        } else if (e.kind == Submenu) {
            // The submenu belongs to its menu, so a logout's deletion of the menus takes it along.
            QMenu *sub = menu->addMenu(icon(e), QString::fromLatin1(e.text));
            sub->setStyleSheet(QString::fromLatin1(e.look));
            menus[e.submenu] = sub;
        } else {
            // Owned by `actionParent`, not by the menu, so deleting a menu does not delete its
            // actions; DeleteMenu collects them separately.
            QAction *a = new QAction(icon(e), QString::fromLatin1(e.text), actionParent);
            if (e.shortcut)
                a->setShortcut(QKeySequence(e.shortcut));
            // Checkable comes first, as a checked state needs a checkable action. setChecked does
            // not emit triggered(), so building the menus runs no handler.
            a->setCheckable(e.flags & Checkable);
            a->setChecked(e.flags & Checked);
            // An AdminOnly entry stays visible for other users, but greyed.
            a->setEnabled(!(e.flags & Disabled) && (!(e.flags & AdminOnly) || isStationAdmin));
            if (receiver)
                WindowWiring::Connect(a, "triggered()", receiver, e.slot);
            menu->addAction(a);
            if (e.keep)
                m.*(e.keep) = a;
        }
    }
    return m;
}

QStringList MenuSlots(bool localLoginMode)
{
    QStringList names;
    // Separators and submenus are left out because they have no slot text. Entries that start
    // disabled, AdminOnly ones included, are listed, since BuildMenus connects them as well.
    for (const Entry &e : entries)
        if (e.kind == Action && offered(e, localLoginMode))
            names << QString::fromLatin1(e.slot);
    return names;
}

void DeleteMenu(QMenu *&menu, QObject *actionOwner)
{
    if (!menu)
        return;
    // Everything to delete is collected first while the menus are walked level by level from
    // `pending`, so the tree stays intact during the walk.
    QList<QObject *> doomed{menu};
    QList<QMenu *> pending{menu};
    while (!pending.isEmpty()) {
        QMenu *m = pending.takeFirst();
        for (QAction *a : m->actions()) {
            if (QMenu *sub = a->menu()) {
                pending << sub;
                // A submenu with a parent is deleted along with it; BuildMenus makes them that
                // way.
                if (!sub->parent())   // submenus made without a parent go with their menu too
                    doomed << sub;
            } else if (a->parent() == actionOwner) {
                // Only actions of the given owner are taken. Separators belong to their menu and
                // go with it, and actions that another object owns stay alive.
                doomed << a;
            }
        }
    }
    // The menu leaves its bar at once, so the bar shows the menus that replace it.
    QAction *entry = menu->menuAction();
    // The list is a copy, so taking the action off a widget does not disturb the loop.
    for (QWidget *holder : entry->associatedWidgets())
        if (holder != menu)
            holder->removeAction(entry);
    menu->hide();
    // Deleted once control is back in the event loop: the entry that asked for the
    // deletion (LogOut in the &ORVI menu) is still delivering its click.
    for (QObject *o : doomed)
        o->deleteLater();
    // Cleared at once although the objects live until the event loop runs, so a second call
    // returns at the top.
    menu = nullptr;
}

void ClearChats(QStackedWidget *chatAreaStackedWidget, QTableWidget *chatsTable)
{
    // removeWidget takes the page out of the stack without deleting it, so it is deleted here.
    // Removing index 0 each time avoids tracking positions that shift.
    while (chatAreaStackedWidget->count() > 0) {
        QWidget *page = chatAreaStackedWidget->widget(0);
        chatAreaStackedWidget->removeWidget(page);
        delete page;
    }
    while (chatsTable->columnCount() > 0) {
        // Fetched before the cell is emptied, as the table no longer returns it afterwards. The
        // widgets sit in row 0, one per column; for a column without one the pointer is null and
        // the delete does nothing.
        QWidget *cell = chatsTable->cellWidget(0, 0);
        chatsTable->removeCellWidget(0, 0);
        chatsTable->removeColumn(0);
        delete cell;
    }
    chatsTable->setColumnCount(0);
}

}
