#pragma once
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <atomic>

class QAction;
class QComboBox;
class QLabel;
class QTimer;
class QAbstractButton;
class QMenu;
class QMenuBar;
class QObject;
class QStackedWidget;
class QTableWidget;
class QWidget;

// Login state and identity of the operator, written by login and logout.
extern std::atomic<int> LoginState;   // 0 not logged in, 1 logged in; 2 to 5 only from a server-side check
extern char OwnPresenceCode;          // '0'..'3'; guarded by the window's presence lock
extern std::atomic<bool> AutoLoginDone;
extern bool IsStationAdmin;
// The identity fields under the names the logged-in screen uses; they are the
// fields of LoginIdentity (LoginData.h), not copies.
extern QString &LoginFirstName;
extern QString &LoginLastName;
extern QString &LoginLocalIp;
extern QString &StationID;
extern int &LoginSipPort;
extern QStringList InputDeviceNames;
extern QStringList OutputDeviceNames;

// The logged-in screen: what the main window shows once a login has been applied.
namespace LoggedInScreen {

// Menu looks of the submenus.
extern const char *const StatusSubmenuLook;
extern const char *const SubmenuLook;

// The main-form widgets the logged-in screen fills.
struct Widgets {
    QComboBox *audioDeviceCb = nullptr;
    QComboBox *TalkbackDeviceCb = nullptr;
    QComboBox *outputDeviceCb = nullptr;
    QComboBox *serverLocationCb = nullptr;
    QComboBox *qUserNameCB = nullptr;
    QLabel *ServerLinkLabel = nullptr;   // may be null: no link text then
    QStackedWidget *startUpStackedWidget = nullptr;
    QLabel *qUserPicture = nullptr;
    QLabel *qStionIDLabel = nullptr;
    QLabel *qOrviIDLabel = nullptr;
    QLabel *qLocalIDLabel = nullptr;
    QAbstractButton *UserNameToolButton = nullptr;
    QTimer *LoadingTimer = nullptr;      // stopped once the device boxes are filled
};

// Device boxes from the login's device lists (the talkback box leads with "Off").
void FillDeviceBoxes(QComboBox *audioDeviceCb, QComboBox *talkbackDeviceCb, QComboBox *outputDeviceCb,
                     const QStringList &inputNames, const QStringList &outputNames);
QString ServerLinkText(const QString &serverChoice);
QString UserButtonText();
QPixmap UserPicture(const QString &path);   // 70 x 70; empty for an empty or unreadable path
// Device boxes, server link, phone area page, picture and identity labels, from the globals above.
void Show(const Widgets &w, const QString &userPicturePath);

// The menus of a logged-in operator, added to `bar`. Their actions have
// `actionParent` as parent and are connected to `receiver`'s slots of the same names.
struct Menus {
    QMenu *qMenuORVI = nullptr, *qMenuContacts = nullptr, *qMenuActions = nullptr, *qMenuTools = nullptr,
          *qMenuHelp = nullptr;
    QAction *StatusSubmenuOnlineAction = nullptr, *StatusSubmenuBusyAction = nullptr,
            *StatusSubmenuInvisibleAction = nullptr, *StatusSubmenuOnCallAction = nullptr,
            *StatusSubmenuLoginAction = nullptr;
    QAction *OfflineContactsAction = nullptr;
    QAction *CriticalLoggingAction = nullptr, *VerboseLoggingAction = nullptr;
};
Menus BuildMenus(QMenuBar *bar, QWidget *actionParent, QObject *receiver, bool localLoginMode, bool isStationAdmin);
// The slots of the window that BuildMenus connects, as normalised signatures.
QStringList MenuSlots(bool localLoginMode);

// Takes a menu off its menu bar at once and deletes it, its submenus and the
// actions that `actionOwner` owns for it (the menu bar's frame keeps them
// otherwise) once control is back in the event loop, so an entry of the menu may
// ask for it; clears the pointer.
void DeleteMenu(QMenu *&menu, QObject *actionOwner);

// Logout's clean-up of the chat displays: every chat page removed and deleted, the chats table emptied.
void ClearChats(QStackedWidget *chatAreaStackedWidget, QTableWidget *chatsTable);

}
