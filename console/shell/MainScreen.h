#pragma once
#include "CallState.h"
#include "LoginData.h"
#include "PlaylistFile.h"
#include "PhonebookRowWidgets.h"
#include "ProcessingBands.h"
#include "ProcessingProfiles.h"
#include "SettingsList.h"
#include "ValueRecords.h"
#include "WorkerThreads.h"

#include <QHash>
#include <QMainWindow>
#include <QFont>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

class QAbstractButton;
class CAddFixedIP;
class QTableWidget;
struct AccountContext;
class EditProfileForm;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidgetItem;
class QMouseEvent;
class QSlider;
class QToolButton;
class QWidget;
class UserDetailsFrame;
class QApplication;
class QCloseEvent;
class QDialog;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class CVUMeter;
class CallPage;
struct AudioSettings;
struct ChatInfo;
class CPreProcessingPanel;
class CallPage;
struct PCMWAVEFORMAT;

// The application object, created by main() and kept for the life of the process.
extern QApplication *g_pApplication;

// The window's minimum size: the width never changes; the height is set by
// start-up from the screen size.
extern const int g_nMinWindowWidth;   // 365
extern int g_nMinWindowHeight;        // 730, 770 on screens above 1024 x 768
int MinWindowHeightFor(int screenWidth, int screenHeight);

// The outgoing and incoming codec names, in the engine's codec index order.
extern const QStringList g_CodecNames;

// The console's one main window and the owner of nearly all of its state.
//
// The class is declared here; its members are grouped below by the part of the
// console that owns them, and each part defines its members in its own .cpp in
// its own folder (console/login/MainScreenLogin.cpp, ...).
class MainScreen : public QMainWindow
{
    Q_OBJECT

public:
    // ===================================================================
    // Start-up and engine link (console/shell)
    // ===================================================================

    // Creates the window on the first call (GUI thread, before any worker
    // thread exists) and returns the same window afterwards.
    static MainScreen *instance();
    // The window when it exists, else null; never creates it (worker threads).
    static MainScreen *existingInstance();
    // Deletes the window and clears the pointer.
    static void ReleaseInstance();

    ~MainScreen() override;

    // The start-up sequence, run once by main() after the form and the styles.
    void InitMainScreen();
    // A shorter start-up with only the timer, meter, layout and placement steps;
    // nothing calls it.
    void InitMainScreenMinimal();

    // Signs in again without a login page visit unless in local login mode.
    void AutoLogIn();

    // Accessors of single settings.
    int GetIncomingCodecIndex() const { return m_nIncomingCodecIndex; }
    int GetOutgoingCodecIndex() const { return m_nOutgoingCodecIndex; }
    int GetCallType() const { return m_nCallType; }
    int GetInputSourceIndex() const { return m_nInputSourceIndex; }
    int GetOnAirMixOutputSourceIndex() const { return m_nOnAirMixOutputSourceIndex; }
    int GetMonitoringOutputSourceIndex() const { return m_nMonitoringOutputSourceIndex; }
    int GetCallTypeDialog() const { return m_nCallTypeDialog; }
    int GetAutoLoginStatus() const { return m_nAutoLoginStatus; }
    int GetAutoLaunchStatus() const { return m_nAutoLaunchStatus; }
    QString GetIncomingCodec() const { return m_strIncomingCodec; }
    QString GetOutgoingCodec() const { return m_strOutgoingCodec; }
    QString GetInputSource() const { return m_strInputSource; }
    QString GetRingOutputSource() const { return m_strRingOutputSource; }
    QString GetOnAirMixOutputSource() const { return m_strOnAirMixOutputSource; }
    QString GetMonitoringOutputSource() const { return m_strMonitoringOutputSource; }
    bool IsHostCall() const { return m_bHostCall; }

    // The start-up steps on widgets of the main form.
    void ShowInstanceNumber();       // "Instance Number : " + InstanceNumber
    void HideStartupButtons();
    void FillCodecLists();           // incomingCodecCb, then codecCb: exactly g_CodecNames
    void HideSaveChangesButton();

    // Escapes a database statement: a backslash before ' " and \, and
    // NUL, LF, CR, Ctrl-Z written as \0 \n \r \Z. Nothing calls it.
    static QByteArray EscapeStatement(const QByteArray &statement);

    // Operating settings, mirrored by the settings list the Options dialog sends.
    QString m_strIncomingCodec;
    int m_nIncomingCodecIndex = 0;
    QString m_strOutgoingCodec;
    int m_nOutgoingCodecIndex = 0;
    int m_nCallType = 0;
    int m_nCallTypeDialog = 1;
    QString m_strInputSource;
    int m_nInputSourceIndex = 0;
    QString m_strRingOutputSource;
    int m_nRingOutputSourceIndex = 0;
    QString m_strOnAirMixOutputSource;
    int m_nOnAirMixOutputSourceIndex = 0;
    QString m_strMonitoringOutputSource;
    int m_nMonitoringOutputSourceIndex = 0;
    int m_nStlMode = 0;
    int m_nStlTransmitter = 0;
    QString m_strMetadataInterface;
    int m_nMetadataInterfaceIndex = 0;
    QString m_strMetadataProtocol = "Broadcast";
    int m_nMetadataProtocolIndex = 1;
    QString m_strMetadataDestination = "255.255.255.255";
    int m_nMetadataPtsUpdate = 2;
    int m_nAdSender = 0;
    int m_nAdSenderPort = 32284;
    int m_nAdReceiver = 0;
    int m_nAdReceiverPort = 32285;
    int m_nAutoDial = 0;
    int m_nAutoAns = 0;
    int m_nAutoReconnect = 0;
    int m_nAutoLaunchStatus = 0;
    int m_nAutoLoginStatus = 0;
    int m_nAllowAnonymousCalls = 1;
    int m_nCurrentStatus = 1;          // own presence: 0 Invisible, 1 Online, 2 Busy, 3 On Call
    int m_nCallAutoReconnect = 0;
    int m_nAutoCallMode = 0;
    int m_nCallStatus = 3;
    int m_nMuteRingtone = 2;
    QString m_strChatColor = "#000000";
    QString m_strChatFont = "0*0*0*MS Shell Dlg 2*8*50";
    QString m_strJitterTolerance2 = "Least";   // the first "Jitter Tolerance:" key
    QString m_strAudioDelay = "Off";
    int m_nAudioDelayIndex = 0;
    QString m_strJitterTolerance = "Least";    // the second "Jitter Tolerance:" key
    int m_nJitterToleranceIndex = 0;

    // Presence and call state.
    int SipPort = 9141;
    int m_nLocalSipPort = 9141;
    bool LocalLoginMode = false;
    bool m_bHostCall = false;

    // Owned records.
    AudioSettings *m_pAudioSettings = nullptr;        // guarded by m_csAudioSettings
    AudioSettings *m_pSavedAudioSettings = nullptr;   // guarded by m_csSavedAudioSettings; never created
    MulticastSettings *m_pInputMulticast = nullptr;
    MulticastSettings *m_pOutputMulticast = nullptr;

    // Locks, each held only for a short copy or update of what it guards and
    // never around an engine exchange.
    QRecursiveMutex m_csContacts;            // phonebook contacts and the presence map
    QRecursiveMutex m_csSavedAudioSettings;  // m_pSavedAudioSettings
    QRecursiveMutex m_csAudioSettings;       // m_pAudioSettings
    QRecursiveMutex m_csReconnect;           // m_nAutoReconnect, reconnect and auto-dial timers
    QRecursiveMutex m_csCallOptionA;         // m_nStlMode
    QRecursiveMutex m_csCallOptionB;         // m_nAutoAns
    QRecursiveMutex m_csCallOptionC;         // m_nStlTransmitter
    QRecursiveMutex m_csCallPages;           // the call pages and call lines
    QRecursiveMutex m_csPresenceStatus;      // m_nCurrentStatus and the own status character
    QRecursiveMutex m_csConference;          // the conference participants
    QRecursiveMutex &m_csCallCount = Calls.CallLineCountLock;   // the call-line counter
    QRecursiveMutex m_csRemoveParty;         // a participant while it is removed
    QRecursiveMutex m_csSettingsExtra1;      // m_nAdSender and m_nAdSenderPort
    QRecursiveMutex m_csSettingsExtra2;      // m_nAdReceiver and m_nAdReceiverPort

    // The small dialog whose frame and three labels the processing panel fills.
    QDialog *m_pProcessingInfoDialog = nullptr;
    QFrame *m_pProcessingInfoFrame = nullptr;
    QLabel *m_pProcessingInfoLabel[3] = {nullptr, nullptr, nullptr};

    // Stops the worker threads in the order logout needs (only those running).
    void StopWorkerThreadsForLogout();
    // Stops the worker threads in the order shutdown needs; the close-message
    // shutdown also waits for the presence thread.
    void StopWorkerThreadsForShutdown(bool throughCloseMessage);

    // ===================================================================
    // Main window: layout, styles, menus, tray, timers, small widgets
    // (console/shell: MainScreenLayout.cpp, MainScreenStyles.cpp,
    // MainScreenTray.cpp, MainScreenLoginPage.cpp, MainScreenStartup.cpp,
    // MainScreenWiring.cpp, MainScreenShellSlots.cpp)
    // ===================================================================
    void ApplyStyles();           // SetStyles()
    void SetStyles();             // application style sheet and styles, ServerLinkLabel
    // The application's style sheet and style alone (also part of SetStyles); the
    // start sets them before the window and its form exist.
    static void SetApplicationStyles();
    void SetUpLayout();
    void CreateLevelMeter();      // the main panel's CVUMeter (65, 10), set to 0
    void CreateStartupObjects();
    void CreateLoginMenuBar();
    void CreateTrayMenu();
    void CreateTrayIcon();
    void InitTrayIcon();          // tray image, window icon, tool tip
    void SetUpSearchBar();
    void CreateTimers();
    void SetUpLoginPage();
    void ResetViewState();
    void ConnectSignals();
    void InstallKeyFilters();     // CUserNameCBEnterEvent and CTalkbackCBEnterEvent
    // Gives the small widgets the window operations they call (ShellHooks).
    void InstallShellHooks();
    // The &ORVI, &Tools and &Help menus of the login screen on menuHelpBar; start-up
    // and logout both build them.
    void BuildLoginMenus(bool afterLogout = false);
    // The width the window is placed and restored at: the base width, twice that
    // while the chats list or a chat is open.
    int PlacedWidth() const;
    // Maximised or full screen: the window manager holds the window's size. A
    // resize then would clear Qt's maximised state while the manager keeps the
    // window maximised, and a later Restore would find nothing to undo; the
    // chats' room is given when the window is restored.
    bool SizedByWindowManager() const;
    // Gives the window its base size in the middle of the primary screen, in one
    // placement: a resize and a move would be two requests to the window manager,
    // and the window would show for a moment sized at its old corner (after a
    // maximise, the screen's top-left) before it reached the middle.
    void CentreWindow();
    // Top-left corner that centres a width x height rectangle on a screen of the
    // given size (integer halves, as the placement has always computed it).
    static QPoint CentredPosition(const QSize &screen, int width, int height);
    // Connects signal of sender to the window's slot of that name whose arguments
    // fit the signal, when the window has one. Connections are unique. False when
    // the sender, the signal or the slot is missing.
    bool ConnectToWindow(QObject *sender, const char *signal, const char *slotName, bool direct = false);
    // Whether the desktop shows a system tray; the window falls back to plain
    // minimising without one. Replaceable for tests.
    static bool (*SystemTrayAvailable)();

    CVUMeter *m_pLevelMeter = nullptr;
    QObject *m_pUserNameKeyFilter = nullptr;
    QObject *m_pTalkbackKeyFilter = nullptr;
    QSystemTrayIcon *m_pTrayIcon = nullptr;
    QMenu *m_pTrayMenu = nullptr;
    QAction *m_pMinimizeAction = nullptr;
    QAction *m_pMaximizeAction = nullptr;
    QAction *m_pRestoreAction = nullptr;
    QAction *m_pQuitAction = nullptr;
    QTimer *LoadingTimer = nullptr;
    QTimer *m_pSetPipTimer = nullptr;
    QTimer *m_pPhonebookUpdateTimer = nullptr;
    QTimer *m_pReportPreviewTimer = nullptr;
    QTimer *m_pOfflinePreviewTimer = nullptr;
    QTimer *m_pReportSendingTimer = nullptr;
    QTimer *m_pLocalIpTimer = nullptr;
    QTimer *m_pAutoDialTimer = nullptr;
    QTimer *m_pReconnectCallTimer = nullptr;
    QTimer *m_pReconnectParticipantTimer = nullptr;
    QTimer *m_pLoopLoginTimer = nullptr;
    QTimer *m_pDecodingTimer = nullptr;
    QTimer *m_pNetworkInterfaceTimer = nullptr;
    QTimer *m_pSwitchLoginModeTimer = nullptr;
    QPointer<QTimer> RecordingBarTimer;       // created and stored by a recording page, and gone with it
    QTimer *m_pTrayAnimationTimer = nullptr;  // created by the presence code, never started; drives AnimateTrayIcon
    QMenuBar StatusMenuBar;                   // never shown; owns the "Status" menu

    // Status bar, login menu bar and the presence button's menu.
    QLabel *ServerLinkLabel = nullptr;
    QMenuBar *menuHelpBar = nullptr;
    QMenu *qMenuORVI = nullptr;
    QMenu *qMenuTools = nullptr;
    QMenu *qMenuHelp = nullptr;
    QAction *CriticalLoggingAction = nullptr;
    QAction *VerboseLoggingAction = nullptr;
    QAction *StatusMenuOnlineAction = nullptr;
    QAction *StatusMenuBusyAction = nullptr;
    QAction *StatusMenuInvisibleAction = nullptr;
    QAction *StatusMenuOnCallAction = nullptr;
    QAction *StatusMenuLoginToServerAction = nullptr;
    QMenu *StatusMenu = nullptr;

    // The talkback panel's controls that the form does not hold.
    QGroupBox *TalkbackInputGroupBox = nullptr;
    QGroupBox *TalkbackOutputGroupBox = nullptr;
    QGroupBox *TalkGroupBox = nullptr;
    QCheckBox *TalkbackCheckBox = nullptr;
    QSlider *PanSlider = nullptr;
    QToolButton *PanLeftButton = nullptr;
    QToolButton *PanCenterButton = nullptr;
    QToolButton *PanRightButton = nullptr;

    // The contact popup and the playlist manager's two name prompts.
    UserDetailsFrame *UserDetailsPopup = nullptr;
    QDialog *SavePlaylistDialog = nullptr;
    QFrame *SavePlaylistFrame = nullptr;
    QLineEdit *SavePlaylistNameEdit = nullptr;
    QLabel *SavePlaylistMessageLabel = nullptr;
    QToolButton *SavePlaylistSaveButton = nullptr;
    QToolButton *SavePlaylistCancelButton = nullptr;
    QDialog *CreatePlaylistDialog = nullptr;
    QFrame *CreatePlaylistFrame = nullptr;
    QLineEdit *CreatePlaylistNameEdit = nullptr;
    QLabel *CreatePlaylistMessageLabel = nullptr;
    QToolButton *CreatePlaylistCreateButton = nullptr;
    QToolButton *CreatePlaylistCancelButton = nullptr;

    // Dragging the frameless window.
    bool m_bDragging = false;
    int m_nPressX = 0;
    int m_nPressY = 0;

public slots:
    void RestoreDefault();
    void IconActivated(QSystemTrayIcon::ActivationReason reason);
    void TrayIconMessageClosed();
    void showMinimized1();
    void MinToTray();
    void SaveChanges();
    void AdjustChatsGroupBoxMin();
    void SearchCancel();
    void SearchSave();
    void ShowLoading();
    // Present for the features that never call them.
    void ShowMessage(const QString &title, const QString &text);
    void RestoreToFront();
    void SetPresence();
    void NewIncomingCall();
    // With no call up (callUp false): codecCb usable again, no running call
    // counted, the page titled "Phone Book".
    void Disconnect(bool callUp);
    void AnimateTrayIcon();
    void ChangeUserPic(const QString &gender);
    void ChatButtonSelected();
    void SignalMessageReceived();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

public:
    // ===================================================================
    // Shell services: about box, peer messages, update check, trace log,
    // registry (console/shell: MainScreenServices.cpp)
    // ===================================================================
    void CloseLanMessageSocket();   // lets a waiting RecvIMThread return
    // Frees the process-wide service objects that exist. The peer channel goes
    // only once RecvIMThread has ended.
    static void ReleaseShellServices();

public slots:
    void OnAboutORVI();
    void OnAboutOrviOK();
    void OnCriticalLogging();
    void OnVerboseLogging();
    void OnORVIHelp();
    void CheckForUpdates();
    // The request-user-ID form's slots are the login page's (login section).

public:

    // ===================================================================
    // Login and accounts (console/login)
    // ===================================================================
    // Fetches the login data ("43") when the start status is "Online" or "On Call".
    void GetLoginData();
    void ProcessLoginData(QStringList parts);
    QStringList LoginDataParts;      // the parts of the last "43" reply
    QList<ServerHostEntry> ServerHostList;

    // Rebuilds FixedIpContacts from FixedIpItems; an empty FixedIpItems keeps them.
    void ParseLoginRecords();
    QStringList FixedIpItems;                 // "name,address,port,interface" records of the engine
    QList<FixedIpContact> FixedIpContacts;
    QStringList ContactItems;                 // four texts per server contact: id, first name, last name, a fourth
    int PhonebookRowCounter = 0;              // contacts already turned into rows by the post-login set-up

    // Shows or hides the Status menu's actions for a server or a local sign-in.
    void AdjustStatusMenu(bool localLogin);
    // Applies the engine's device and codec state of the login data.
    void ApplyDeviceState(const LoginData::DeviceState &state);
    // The steps both post-login roads share: settings, audio settings, identity labels.
    void CommonPostLoginSetUp();
    // The account forms' view of the window.
    AccountContext MakeAccountContext() const;
    // The SIP account of the login just made, from the login page and the SIP port setting.
    void PrepareSipAccount();
    // Makes the edit-profile form when start-up has not made it yet.
    EditProfileForm *EditProfileHolder();
    // Both shutdowns: the close-message one also stops the presence thread and
    // remembers the input device for the next automatic login.
    void Shutdown(bool throughCloseMessage);
    // The end the window system or the system itself asks for (the window's
    // close, SIGTERM, SIGINT, SIGHUP): the close-message shutdown, and the end of
    // the process also when a shutdown was already under way. `bySignal`: asked
    // by a termination signal, an end nobody is there to answer: a failure of
    // its hang-up goes to the trace, not into a message box.
    void EndAsAsked(bool bySignal = false);
    // Ends the process after an orderly shutdown; tests replace it. Unset: the
    // event loop ends with `code` and main() returns it.
    static std::function<void(int code)> EndProcess;
    bool ShutdownStarted = false;
    // An end asked for while one of the Playlist Manager's questions waited for
    // the operator, held back until it has been answered: 1 the quit's, 2 the
    // system's (the close-message shutdown); 0 none.
    int EndHeld = 0;
    // The system asked again while the end was held: it waits no longer.
    bool EndForced = false;
    // The end was asked for by a termination signal.
    bool EndBySignal = false;
    // The shutdown under way is the close-message one.
    bool EndThroughCloseMessage = false;
    // The window's part of the end at once, which a second request to end
    // brings about (the part that needs no window goes beside it, whatever this
    // thread does: EngineCommand::SendOwedWithoutWindow): what the shutdown does
    // that needs no answer, done at once: the hang-up for a call only the window
    // knows of sent without waiting for the engine, unless it has gone, the
    // files the shutdown writes written, the report being recorded completed.
    // It asks nothing; the process ends right after.
    void EndAtOnce();
    // Whether the engine may hold a call of this console that the shutdown
    // hangs up: one open, one under way or ringing, one it took and has not
    // answered yet, one its status poll told of that the window has not shown.
    bool CallMayBeUp() const;
    // "Would you like to quit ORVI?" waits for the operator.
    bool QuitAsked = false;

    // What an Options Save deals in: the list it sends to the engine, and the
    // playlist repeat and the chat font (whose text the list carries), which
    // stay in the console.
    struct OptionsSettings {
        SettingsList::Stored list;
        int playlistRepeat = 0;
        QFont chatFont;
    };
    // A command the engine took and left unanswered within the limit. It holds
    // back the commands of its kind until what the engine is read to hold
    // settles it: a press of its kind reads first, and sends nothing while the
    // engine answers nothing or its answer tells nothing (LateNotKnown).
    struct LateCommand {
        quint64 exchange = 0;      // its exchange's place; 0: none to settle
        quint64 readAfter = 0;     // the newest answer when a read of it last told nothing
        bool notKnownSaid = false; // the status display has said that it is not known
    };
    // Commands the engine took and left unanswered within the limit. An engine
    // that answers a later exchange has read them, and may or may not have
    // carried them out: the window then goes by what the engine's own answers
    // show (SettleLateCommands), without sending them again.
    struct LateEngineCommands {
        // "49": the sign-in may have gone. The engine reports it nowhere: its
        // outcome is never known, and from then on what the engine holds of
        // this sign-in tells nothing of the commands it read before it
        // (LateSignInKnown).
        LateCommand LogOut;
        LateCommand SettingsSave;    // "16$": the engine may hold the settings sent
        // "12$": the engine's call is the one to show, once a status read after it tells.
        quint64 Call = 0;
        bool CallHoldsLines = false; // the call asked the open lines to be held
        // The line START makes for its call, kept while that call is unanswered
        // and until the engine's status after it shows whether it was placed
        // and taken: through the callee's ringing.
        struct StartLine {
            quint64 exchange = 0;    // the Call's
            friendsProfile contact;
            int contactIndex = -1;
            bool autoDialRunning = false;
        };
        std::optional<StartLine> CallLine;
        // What the unanswered Save sent: the values, the auto-dial list and the
        // allowed callers, to be found again in the settings the engine holds.
        QStringList SettingsSent, AutoDialSent, AllowedCallersSent;
        // The settings in force before that Save and those it took, for the
        // window to take should the engine show it carried the Save out.
        OptionsSettings SettingsBefore, SettingsTaken;
        LateCommand AddFixedIp;      // "59$": the engine may hold a contact the phonebook lacks
        FixedIpContact FixedIpSent;
        LateCommand DeleteContact;   // "60$": the engine may have deleted a contact the phonebook shows
        friendsProfile ContactDeleted;
        LateCommand CallRecording;   // "58": the engine may have toggled the recording of that page's call
        QPointer<CallPage> RecordingPage;
    };
    LateEngineCommands LateAnswers;
    // "61$", sent from the login page: the engine may hold a server the server
    // box lacks. Not of a sign-in, as the server box is not: the sign-in's
    // beginning and end leave it.
    LateCommand LateServerAdd;
    QString LateServerName;
    QByteArray LateServerSent;   // the command as it went
    // Run by the status display (GetStatus): true when it has ended the sign-in.
    bool SettleLateCommands();
    // Whether the status display reads what the engine holds for `late` now:
    // the engine has read it, and answered since a read of it last told
    // nothing; no wait is open and the end has not begun.
    bool LateReadDue(const LateCommand &late) const;
    // A read of what the engine holds told nothing of `late`: the mark stays,
    // and the next read waits for a newer answer of the engine. True when the
    // console is to say that it is not known: at every press of its kind
    // (`pressed`), which sends nothing; from the status display, once.
    bool LateNotKnown(LateCommand &late, bool pressed);
    // False when a LogOut the engine read after `late` may have ended the
    // sign-in whose data would show what became of it.
    bool LateSignInKnown(const LateCommand &late) const;
    // Put the window in step with what the engine holds after an "61$", or a
    // "59$" and "60$", it left unanswered, read from its answer to a question
    // ("57", "43"): the server box gains the server, the phonebook gains the
    // contact or loses the one deleted; where the answer tells nothing, the
    // console says that it is not known. Asked for by a press of the same kind
    // (`pressed`, the name of its command), it reads first and returns false,
    // having said why, while the engine still answers nothing or its answer
    // tells nothing: the press then sends nothing.
    bool SettleLateServer(const QString &pressed = QString());
    bool SettleLateContacts(const QString &pressed = QString());
    // After a "58" it left unanswered, the record button of its page shows
    // whether the engine records the call, as its call record ("14", field 39)
    // tells; that state, or nothing when the engine's answer tells nothing,
    // which the console then says (or, to a press, that it still waits).
    std::optional<bool> SettleLateRecording(const QString &pressed = QString());
    // After an "16$" it left unanswered, the settings the engine holds (its
    // login data) tell whether it carried the Save out; the console takes them
    // if so, and says what it knows.
    void SettleLateSettings();
    // For a Call asked for while one the engine left unanswered is not settled
    // by a status read after it: the engine's status, read now, decides. True
    // when the call may be asked for: the engine has no call under way (the
    // late one not placed, or over). False, having said why, while the engine
    // answers nothing or its status cannot be read; false without a word while
    // it has a call, which the status display shows as the late Call's.
    bool LateCallSettled();
    // The line START makes for a late call while the engine is read to be
    // placing that call (its status after the Call shows a call neither ended
    // nor absent: the callee's set rings) and the line is not open yet; null
    // otherwise. A call asked for meanwhile meets it as the line START opens
    // for a call taken in time.
    const LateEngineCommands::StartLine *LateCallLineUnderWay() const;
    // "It is not known whether the ORVI Engine has <done>: it answers again, but
    // the <command> it did not answer in time may or may not have been carried out."
    static QString LateNotKnownText(const char *done, const char *command);
    // Whether the settings the engine holds now (its login data, "43") are those
    // of the unanswered Save: 1 they are, 0 they are not, -1 its answer tells
    // nothing.
    int EngineHoldsLateSettings(const LateEngineCommands &late);
    // True, once it has said so, while `exchange` (a command of `command`'s kind
    // the engine took) is unanswered and the engine has answered nothing since:
    // the command may still be carried out, so none of its kind is sent again.
    bool StillAwaitsEngine(quint64 exchange, const QString &command);
    // What an accepted logout does once the engine has signed out.
    void SignOut();
    // What an accepted Options save does once the engine has the settings:
    // the settings it took (`taken`) are put in force wherever they still hold
    // what they held before it (`before`; what other code changed meanwhile
    // stays), and the main window, the audio settings, the start-up entry and
    // the last-log data follow them.
    void TakeSavedSettings(const OptionsSettings &before, const OptionsSettings &taken);

    // Timers the sign-in makes (parent the window): the call level meters, the
    // 250 ms status display and the 2 s presence display.
    QTimer *CallVUMeterTimer = nullptr;
    QTimer *GetStatusTimer = nullptr;
    QTimer *GetPresenceShowTimer = nullptr;
    // Timers the sign-in makes and never starts: the chat header blink, the device
    // re-initialisation and the presence code's own presence timer. Logout and
    // shutdown stop them with the others.
    QTimer *SignalMessageTimer = nullptr;
    QTimer *ReinitDevicesTimer = nullptr;
    QTimer *SetPresenceTimer = nullptr;

    // The engine's device state as the window keeps it beside AudioSettings.
    QString CurrentInputDeviceName;
    QString CurrentOnAirDeviceText;
    int CurrentOnAirDeviceIndex = -1;

    // Profile: the operator's picture file and the edit-profile outcome.
    QString UserPicturePath;                  // the picture the logged-in screen shows
    QHash<QString, QString> TakenPictures;    // ID -> the picture its Update took over in this run
    QString ProfilePicturePath;               // the picture file of the current edit-profile run
    bool ProfileEdited = false;
    // Where the picture file dialog opens: the second of the last-used folders.
    QString &PictureDirectory = ImageFolder;
    QString EditedFirstName, EditedLastName, EditedEmail;   // what "Update" accepted last
    QString EditProfileOwner;   // the ID the edit-profile form holds what was typed for
    // What the edit-profile form held for an ID when another ID's opening took it
    // over: that ID's next opening shows it again.
    struct KeptProfile {
        QString firstName, lastName, email;
        QPixmap picture;
        QString editedFirstName, editedLastName, editedEmail;
    };
    QHash<QString, KeptProfile> KeptProfiles;   // ID -> what its last opening left

    // menuHelpBar, the login screen's &ORVI, &Tools and &Help and the two logging
    // actions are declared with the main window's login menu bar; the logged-in
    // screen replaces those menus, and logout deletes them all and has the login
    // menus built again.
    // Menus and actions of the logged-in screen.
    QMenu *qMenuContacts = nullptr;
    QMenu *qMenuActions = nullptr;
    QAction *StatusSubmenuOnlineAction = nullptr;
    QAction *StatusSubmenuBusyAction = nullptr;
    QAction *StatusSubmenuInvisibleAction = nullptr;
    QAction *StatusSubmenuOnCallAction = nullptr;
    QAction *StatusSubmenuLoginAction = nullptr;
    QAction *OfflineContactsAction = nullptr;
    // Marks a server-side login check would leave for LoginSuccess; nothing sets
    // them. The first says a local-login check ran, the second that the check has
    // already told the operator.
    bool LocalLoginCheckMark = false;
    bool LoginCheckMark = false;

    // The user's last-log data ("Last Log Data") rebuilt for this instance with the
    // login page's values and `autoLogin`; kept in LastLogData only, never stored.
    QString UpdateLastLogData(int autoLogin);
    QString LastLogData;

public slots:
    void ApplicationCustomShutdown();
    // Slots of the login and accounts that the main window's wiring, menus and
    // timers reach (definitions: console/login).
    void LogIn();
    void LogOut();
    void LoginSuccess();
    void LoginToServer();
    void SwitchLoginMode();
    void LoopLogin();
    void CreateQuitDialog();
    void ApplicationShutdown();
    void PhonebookUpdateSlot();
    void PhonebookUpdateLocalIPSlot();
    void AddServer();
    void LocalLoginSlot(const QString &text);
    void ServerManagement();
    void ForgotPasswordLink();
    void ChangePassword();
    void AddName();
    void OnUserNamePressed();
    void OnEditProfileDialogOK();
    void OnEditProfileDialogCheckValues();
    void OnEditProfileDialogCancel();
    void OnEditProfileDialogChooseFile();
    void OnManagePhonebook();
    void OnEditPhonebookAddList();
    void OnEditPhonebookRemoveList();
    void OnEditPhonebookSaveChanges();
    void OnEditPhonebookDialogCancel();
    void CleanUpGui();
    void OnForgotPasswordDialogOK();
    void OnForgotPasswordDialogCancel();
    void RequestUserID();
    void OnRequestUserDialogOK();
    void OnRequestUserDialogCancel();
    void OnRequestUserDialogNameEditCompleted();
    void SetStyleSheetOnButton();
    void OnAddUserOK();
    void OnAddUserCancel();
    void CreateUserID();
    void OnLoginDialogOK();
    void OnLoginDialogCancel();
    void ChangeStationID();
    void OnHostAddUser();
    void OnHostDeleteUser();
    void OnHostModifyUser();
    void OnAdminPanel();
    void OnHostInviteUser();
    void OnCloseInviteUserDialog();
    void InviteUsersViaEmail();
    void OnCreateUserHelp();
    void OnRecoverStationPswd();
    void OnAuthorizeUserDialogSubmitCode();
    void OnAuthorizeUserDialogResendCode();
    // The processing panel: opening and closing, profiles, value displays, band
    // limits and locks (console/audio). Each acts on the panel that holds the
    // control that sent its signal.
    void SetAudioParams();
    void SetPreProcessingAudioParams();
    void CloseProcessingPanel();
    void SavePreProcessingParams();
    void LoadPreProcessingProfile(int index);
    void LoadDefaultProfiles();
    void SetRelSlider();
    void SetAtkSlider();
    void SetTargetSlider();
    void SetGainSlider();
    void SetNoiseSlider();
    void SetEqualizerSlider1();
    void SetEqualizerSlider2();
    void SetEqualizerSlider3();
    void SetEqualizerSlider4();
    void SetEqualizerSlider5();
    void SetEqualizerSlider6();
    void SetEqualizerSlider7();
    void SetEqualizerSlider8();
    void SetEqualizerSlider9();
    void SetEqualizerSlider10();
    void SetEqualizerSlider11();
    void ResetEqualizerParams();
    void SetDrcSlider1();
    void SetDrcSlider2();
    void SetDrcSlider3();
    void SetDrcSlider4();
    void SetDrcSlider5();
    void SetDrcSlider6();
    void MoveAllDrcSlider(int value);
    void ExtendParamControl();
    void SetStereoSlider();
    void GetAttackSliderValues();
    void GetReleaseSliderValues();
    void GetOpSliderValues();
    void GetExpansionThresholdValues();
    void GetCompressionThresholdValues();
    void GetLimitThresholdValues();
    void GetNoiseThresholdValues();
    void ChangeMasterFloatingLockState();
    void ChangeMasterLockState();
    void ChangeFloatLockState();
    void ChangeCoupleLockState();

public:
    // ===================================================================
    // Contacts, presence and chat (console/contacts)
    // ===================================================================
    // The phonebook: entry i of PhonebookContacts and PhonebookRows is row i of
    // qPhonebookTable. Written on the GUI thread only; PhonebookContacts is also
    // written under GetPresenceLock(), because the presence thread copies its ids.
    QList<friendsProfile> PhonebookContacts;
    QList<PhonebookRowWidgets> PhonebookRows;
    int PhonebookRowCount = 0;
    QHash<QString, int> PresenceMap;          // bare id or fixed IPv4 address -> presence code; GetPresenceLock()
    QList<ChatSessionInfo> CallSelection;     // the contacts picked for the next call
    QList<ChatSessionInfo> ChatSelection;     // and for the next chat
    int HideOfflineContacts = 0;              // 1 while offline contacts are hidden
    QString LastEngineCallState;              // the engine's call state at the previous GetStatus

    QRecursiveMutex *GetPresenceLock() { return &m_csContacts; }
    // Builds the widgets of the table's last row for the contact. A duplicate adds
    // nothing and takes away the empty row its producer inserted; false then.
    bool AddPhonebookRow(const friendsProfile &profile);
    // What the engine's "59$" makes of the phonebook: the contact's row, last, online.
    void AddFixedIpRow(const FixedIpContact &contact);
    // What its "60$" makes of it: the row goes, and with it the contact's
    // fixed-IP record and the selections.
    void RemovePhonebookRow(int row);
    // Marks the row of (id, port) and makes it SelectedRow; ("", "") marks none.
    void HighlightPhonebookSelection(const QString &id, const QString &port);
    // Appends the ticked contacts to CallSelection and ChatSelection and unticks
    // them. The call code passes its pending call mode; with mode 2 the call
    // selection comes from `participantIds` instead and the boxes stay as they are.
    void BuildSelectedContactList(int pendingCallMode = 0, const QStringList &participantIds = QStringList());
    void EnableContactActions();
    void FilterPhonebookByAutoDialList();
    // Logout: the phonebook's lists and flags back to their start values (the
    // table itself is cleared by the caller).
    void ClearPhonebookSelections();
    void AddFixedIpFromPhonebook();           // "+" with "Fixed IP": the fixed-IP contact dialog
    void AddContactFromServer();              // "+" with "From Server": the search by ORVI ID
    static QString UserImagesFolder();        // the user pictures folder, ending with "/", created when missing
    void ShowContactPicturePopup(const QString &identity, QWidget *popupOwner);
    // Gives the row widgets the window's phonebook operations (ShellHooks).
    void InstallContactHooks();

    void CreateAvailabilityActions();
    void CreateAvailabilityMenus();
    QAction *ChatAvailableAction = nullptr;
    QAction *ChatNotAvailableAction = nullptr;
    QAction *CallAvailableAction = nullptr;
    QAction *CallNotAvailableAction = nullptr;

    // The open add-fixed-IP dialog, null when none is open.
    QPointer<CAddFixedIP> ActiveAddFixedIpDialog;
    // The rename editor and the row table it was opened on.
    QPointer<QLineEdit> RenameEditor;
    QPointer<QTableWidget> RenameRowTable;

public slots:
    void GetStatus();            // 250 ms: level meter, codec, call state
    void GetPresenceShow();      // 2 s: the rows' status icons from PresenceMap
    void OnlineStatus();
    void BusyStatus();
    void InvisibleStatus();
    void OnCallStatus();
    void ChatAvailable();
    void ChatNotAvailable();
    void CallAvailable();
    void CallNotAvailable();
    void ShowPhonebook();
    void ShowSearchTextField();
    void CloseSearchArea();
    void BoxTextChanged();
    void SearchName();
    void OnNameSelection();
    void OnRenameMenu();
    void OnRenamingDone();
    void ShowHideOfflineContact();
    void OnAddFixedIP();
    void OnCancelAddFixedIP();
    void AddFixedIPErrorResolve();
    void OnDeleteMenu();
    void DisplayProfileToolTip(int row, int column);

public:
    // ===================================================================
    // Chats and file offers (console/chat). Chats stay inside the console and a
    // file offer waits in its dialog until it is cancelled: nothing of either
    // leaves the console.
    // ===================================================================
    // Chat area (the counters are ChatArea's, console/chat/ChatArea.h).
    void AddChatTab(ChatInfo info);
    void UpdateChatUserInterface(QString qConfChatID, QString qNewParticipant, bool bUpdateStatus);
    // Conference chat.
    void StartConferenceChat();
    void AddUsersToConfChat();
    void NotifyChatParticipantLeft(QString chatId, QStringList members, QString participant);
    int GenerateChatId();
    // Gives the chat pages and the drop targets their window operations (ShellHooks).
    void InstallChatHooks();
    // Where the file dialog of "Send File" opens: the folder of the last file
    // chosen, the third of the last-used folders.
    QString &LastSendFileFolder = SendFileFolder;

public slots:
    void ManageChat();
    void OnChatSelection();
    void AdjustChatArea();
    void CloseAddToChatPhoneBookMode();
    void AddToChatFromPhonebook();
    void AddToChat();
    void AddUserToConferenceChat(QString qChatConfId, QStringList qConfChatMembers, QStringList qAddedUserSIPIDList);
    void DropConfChatParticipant();
    void StartConferenceChatViaConfCall(QString qPrivateMsgID);
    void SendPrivateMessage();
    void StartChatOnCallPage();
    void IM();
    void ChangeChatFormat();
    void ShowContextMenuForViewMessageTextBox(const QPoint &pos);
    void InvitationSendAndRecieve();
    bool SetPIP();
    void SendFileByDragDropOnPhonebook(QString path);
    void SendFileByDragDropOnChatWindow(QString path);
    void SendFileByDragDropOnCallWindow(QString path);
    void SendFile();
    void SendFileOnChatPage();

public:

    // ===================================================================
    // Calls and conference (console/calls)
    // ===================================================================
    // The call lines, counters, conference records and flags (CallState.h names
    // the settings and timers the call code shares with the window).
    CallState Calls;
    int &RunningCallCount = Calls.CallLineCount;

    // Dialing (MainScreenDialing.cpp). Selects exactly the contact `target` (an
    // identity, or "address:port") for a chat and presses connect.
    void ToggleContactSelection(const QString &target);
    // True when the running calls listed may be ended for the new call.
    bool ConfirmEndRunningCalls(const QList<RunningCallMatch> &matches);
    // Shows or skips the call-type question for a restriction (1 any, 2 reporter
    // only, 3 host only); returns CallAsHost. The caller goes on only while the
    // question's OK button stays checked.
    bool SelectCallType(int restriction);
    // The second ":"-field of a text; the whole text without ":".
    static QString TextAfterColon(const QString &text) { return CallRules::TextAfterColon(text); }
    // Selected contacts against presence and the running call lines (CallRules).
    int CheckSelectionAgainstCalls(QList<ChatSessionInfo> selection, bool hostCall, QList<RunningCallMatch> *matches);

    // Placing calls (MainScreenPlaceCall.cpp).
    void PlaceCall(const QString &target, bool menuCall);
    // The call selection against the running calls: the call-type restriction the
    // call goes on with, or -1 when it stops (running calls kept, a contact offline).
    int CallRestriction();
    // A fixed-IP target ("address:port:interface") is called in local login only:
    // under a server sign-in the operator is asked to switch (YES switches after
    // 10 ms) and false is returned.
    bool FixedIpCallAllowed(const QString &target);
    // "12$": true when the engine took the call (accepted, and its reply refuses
    // nothing); the refusals have been shown. `holdsLines`: the open lines are
    // held once the engine takes it, also when it takes it late.
    // `line`: START's line for the call, made later should the engine take
    // the call late.
    bool SendPlaceCall(bool hostCall, const QString &target, bool holdsLines = false,
                       const LateEngineCommands::StartLine *line = nullptr);
    // What START does once the engine has taken its call: the call line, its
    // page and the single call's set-up.
    void OpenSingleCallLine(const friendsProfile &contact, int contactIndex, bool autoDialRunning);
    // A START the engine took late gets its line once the engine's status
    // after it shows that call on call, also after it rang first
    // (`stateExchange`: the status's exchange).
    void SettleLateCallLine(const QString &callState, quint64 stateExchange);
    // Runs a console-to-console text on a thread of its own (mode "lan").
    void StartPeerText(const QString &peer, const QString &text);
    void PrepareLocalSipAccount(int port, const QString &identity);
    void RestoreSipAccount();

    // Call lines (MainScreenCallLines.cpp).
    void ResetCallAndChatState();             // call and chat flags, compact mode, the call lines and display
    void ResetCallDisplay();                  // call meters stopped, the mirrored page removed, the phonebook shown
    // While the engine reports its call: the mirrored page's tiles and codec label.
    void UpdateCallPageStatus(const QString &participantStatus, const QString &incomingCodec);
    // Removes the line of column `column` with its page; the current line moves to column 0.
    void ClearCallPage(int column);
    // A page whose line has ended leaves the phone area and retires now; it is
    // deleted once no wait is open (code that waits on it may still read it).
    void DiscardCallPage(CallPage *page);
    // ClearCallPage, and a conference line's record goes with its line; true
    // when a record went.
    bool RemoveLineAt(int column);
    // The phone area once no call line is left: the phonebook shown, the strip
    // hidden, no current line, the "Conf" captions counted from 1 again.
    void ShowNoCallLines();
    // Marks the line of the engine's index `backendIndex` for removal (FinishPendingLineRemoval).
    void RemoveCallLine(int backendIndex);
    // The line of an incoming conference offered again: its page, report work and
    // column go and it is counted off; the phonebook page is shown.
    void RemoveReplacedConferenceLine(int column);
    // The Playlist Manager and the offline preview, each closed when it is shown.
    void CloseShownReportWindows();
    // The page of the current line and its tab, null when none.
    CallPage *CurrentCallPage() const;
    // A new call line for `contact` (column appended, made current) with its page
    // inserted and shown; the caller has counted it in CallLineCount. With
    // `holdOthers` the lines already there are marked held; a conference start
    // marks them by its own hold decision and passes false.
    CallPage *AddCallLine(const friendsProfile &contact, const QList<int> &participants, bool hostMode,
                          int backendIndex, bool showMeters = true, bool holdOthers = true);
    // The column of the single call line with `identity`, -1 when none.
    int SingleCallLineWith(const QString &identity) const;
    // A call is open: a call line, or the engine's call shown on a page of its own.
    bool CallsOpen() const;
    // Every line marked held (ActivityStatus false): a new call takes the engine.
    void HoldCallLines();
    // Before a new call while one is open and the engine's call state is neither
    // "Alerting" nor "Hold": "Do you want to put current call on hold?". False
    // when the operator keeps the current call (NO); the trace lines of `method`.
    bool AskToHoldCurrentCall(const QString &engineState, const QString &method, int putLine, int refuseLine);
    // Restyles every tab: `current` with the current-line look, the others plain.
    void StyleCallTabs(QLabel *current);
    void PlainCurrentCallTab();
    // Starts the page's line watch when StlStudio or CallAutoReconnect asks for it.
    void StartLineWatch(CallPage *page);
    // Stops the report work bound to a line that goes (decoding always; the feed
    // into the line when it is the report's line).
    void StopReportWorkForLine(int backendIndex);

    // Hang-up (MainScreenHangUp.cpp). The end-of-call notice a peer console sent
    // from `senderAddress`; acted on only when it names that sender.
    void HandleCallEndNotice(const QString &text, const QString &senderAddress);
    // DropParticipant on the line of `column`.
    void DropParticipantFromLine(int column, const QString &identity, bool fromControl);

    // Line watch (MainScreenLineWatch.cpp).
    void RedialLastCall();
    // One pass of the line watch over the page's line (the current one).
    void WatchLine(CallPage *page);
    void ActOnUnreachable(CallPage *page, const QStringList &unreachable);
    // The watch rests while a redial or an auto-dial runs, with no line, and once
    // an outgoing call has suppressed it.
    bool LineWatchRests();
    // Answers the pending incoming single call (`automatic`: the auto-answer form).
    void AnswerIncomingSingleCall(bool automatic);
    // Sends the LAN probe to the peer's console; `delivered` tells whether it went out.
    static void SendLanStatusProbe(const QString &peer, bool *delivered);

    // Device and codec restore from the call-line copy; nothing calls it.
    void RestoreCallPageDevices();
    // The call-line copy taken from the current call page and the window, and the
    // main record put back onto them (MainScreenCallDevices.cpp); nothing calls them.
    void CaptureCallAudioSettings();
    void ApplyCallAudioSettings();
    // The TALK box set to `state` and applied as its own change would apply it.
    void ApplyTalkbackState(int state);
    // Call screening and the busy answer of an incoming call, the alerting texts
    // of a hosted conference and a conference's tile states (MainScreenCallScreening.cpp);
    // nothing calls them.
    bool IsCallerAllowed(const QString &caller);
    void RejectBusyCall(int lineIndex, const QString &caller);
    void ComposeConferenceAlertingStatus();
    void SetParticipantStatusText(const QString &conferenceName, const QString &state);
    // Space on the talkback selector: TALK toggled, or the talkback panel opened.
    void TalkbackShortcut();
    // Gives the small widgets and the call pages the window's call operations.
    void InstallCallHooks();

    // The engine's current call ("14") mirrored on the page of the line that made
    // it, or on a page of its own (MainScreenCallMirror.cpp): the 41 fields, or
    // `list` left as it was.
    void LoadCallPage(QStringList &list);
    void RestoreCallPage(QStringList record);
    // The description's values set on the page and the window's input group and codecs.
    void ApplyMirroredCall(CallPage *page, const ConferenceRules::CallStateRecord &call);
    // The mirrored page when it belongs to no line (a row's call), null otherwise.
    CallPage *OwnMirroredPage() const;
    // The mirrored page that belongs to no line, removed and deleted.
    void DropOwnMirroredPage();
    // The line of `column` made the current one and its page shown.
    void ShowMirroredLine(int column);
    // A line just built for the call shown on a page of its own takes the call over.
    void TakeOverMirroredCall(CallPage *linePage);
    // The line whose page is `linePage` stands for a call the engine took.
    void MarkEngineCallLine(const CallPage *linePage);
    // The engine holds no call any more: every line that stood for one of its
    // calls goes (the line its call was mirrored on and the lines put on hold).
    void EndEngineCallLines();

    // Conference membership (MainScreenMembership.cpp).
    // The wait that gives the engine time to join a conference's participant
    // (ConferenceJoinWait, on the GUI thread).
    void PauseForConferenceJoin();
    void FinishPendingLineRemoval(bool unused = true);
    void RemoveUserFromConferenceCall(const QString &conferenceName, const QStringList &participants,
                                      const QString &identity, int backendIndex, bool unused);
    void AddUsersToConfCall();
    void AddUserToConferenceCall(const QString &conferenceName, const QStringList &participants,
                                 const QString &identity, int backendIndex);
    // The column of conference line `name` whose page exists, -1 when none.
    int ConferenceLineColumn(const QString &name) const;
    // The first record named `name`, null when none.
    ConfCallParticipant *ConferenceRecord(const QString &name);
    // Composes the members' status texts after a state change; they stay here.
    void SendConferenceStatus(const QString &name, const QStringList &identities, const QStringList &newStates,
                              const QStringList &oldStates);

public slots:
    void OnConnectPressed();
    void OnCallMenu();
    void OnChatMenu();
    // The same wrapper with an argument it ignores; nothing calls it.
    void OnConnectMenu(int unused);
    void ManageCall();
    void ManageCallChatSelection(int state);
    void OnCallTypeSelectionOK();
    void OnCallTypeSelectionClose();
    void AutoDialSelectedList();
    void MenuItemSelected();
    void CallButtonClicked();
    void HideNonCallWidgets();
    void StartOutgoingSingleCall();
    void NewCall(friendsProfile contact);
    // Closes the line of conference `conferenceIndex` in `column` (-1: the first
    // such line from the left); true when a line was closed. Its callers count it off.
    bool CloseFlap(QString conferenceIndex, int column = -1);
    void StartIncomingSingleCall();
    void StartIncomingSingleCallForAuto();
    void OnDisconnectPressed(int reason = 0);
    void DropParticipant(QString identity = QString());
    void SelectCallLine(bool force, int column);
    void DisconnectCall();
    void DisconnectFromRemote();
    void EmitOnCallSelection(int row, int column);
    void CallStatusTimer();
    void ReconnectCall();
    void SetAutoReconnectMode(bool checked);
    void SetCallAutoReconnectMode(bool checked);
    void CheckInterfaceList();
    void ReconnectParticipant();
    void AddToCall();
    void ToggleMode();
    void StartOutgoingConferenceCall();
    void StartIncomingConferenceCall();
    // Reached by no signal (MainScreenTileControls.cpp, MainScreenMembership.cpp).
    void ArmForTalkback();
    void SetParticipantSpeaker();
    void SetParticipantVolume();
    void OnConfPictureSelection(int row, int column);
    void SaveCallSettings();
    void AddToCallFromPhonebook();

    // Conference lines (MainScreenConference*.cpp, MainScreenMembership.cpp).
    void UpdateCallUserInterface(QString qConfCallID, QString qNewParticipant, bool bAddedStatus, int iRemoveIndex);
    void UpdateCallUserInterface(QString qConfCallID, QString qNewParticipant, bool bAddedStatus);
    bool OnRemoveParty(int backendIndex);   // always false
    int NewConferenceCall(ConfCallUsers selectedConfCallUsers);
    void UpdateConferenceDisplay(int iBackendIndex, QString qConfID);
    void UpdateMembersConferenceCallStatus(QString qConfId, QStringList qUsersList, QStringList qStatusList);
    void CreateConferenceCall(QString conferenceName, QString identity);
    void RemoveConfCallParticipant(QString conferenceName, QString identity);
    void AddConfCallParticipant(QString conferenceName, QString identity);

    // Participant controls, talkback and recording (MainScreenParticipants.cpp).
    void ChangeIncomingCodec();
    void ToggleSendToMainSpkr();
    void OnTalkbackCB(int state);
    void CallRecord();
    void OnBufferStatistics();
    // The reporter's statistics window and its refresh; nothing connects the opener.
    void OnBufferStatisticsReporter();
    void BufferStatisticsValueUpdateReporter();

public:

    // ===================================================================
    // Audio routing and processing panel (console/audio)
    // ===================================================================
    // The processing panel (MainScreenProcessing.cpp) and the profiles it edits
    // (MainScreenProfiles.cpp). The band state and the profile table live for the
    // whole run and are shared by every panel; GUI thread only.
    ProcessingBandState BandState;
    ProfileTable Profiles;
    // Frees the audio objects that exist (MainScreenAudioObjects.cpp); a recording
    // still running is completed first.
    void ReleaseAudioObjects();
    // Creates the panel, wires it, loads the current call page's profile and runs it.
    void OpenProcessingPanel();
    // Fills the table from a profile file; a file that is not a whole profile
    // file is refused with a message and the table stays as it was.
    void ReadProfileFile(const QString &path);
    // Writes the table to "NewCustomProfiles.jux" in the Temp folder.
    void WriteNewProfileFile();
    void ResetCoupledBandThresholds(CPreProcessingPanel *panel, int band);

    // The station's audio settings of the login data into *m_pAudioSettings.
    void ParseAudioSettings();

    // Input source 2 of the current call line: "Off", "Report", "Playlist" or a
    // capture device. `restore` only shows the line's earlier choice again.
    void AudioCaptureDeviceSelection2(const QString &source, bool restore = false);
    // Selects the entry of that text in outputDeviceCb (none found: no entry).
    void SyncOutputSelector(const QString &device);
    // Operations that nothing in the console calls.
    void SelectInputDeviceByName(const QString &device);
    void RefreshInputDeviceLists(const QStringList &devices);
    void RefreshOutputDeviceLists(const QStringList &devices);
    void RestoreTalkbackPanDirection(int position);   // 1 left, 2 centre, 3 right
    void RestoreTalkbackPanLevel(int level);
    // Ends a report or playlist feed into the call while input source 2 is "Off".
    void CheckForByPassAudioDevice2();
    // The multicast stream panels; each returns when the operator closes it.
    void OpenMulticastInputSettingsPanel();
    void OpenMulticastOutputSettingsPanel();
    // The bleep button of the current call page; the engine has no bleep command.
    void ApplyBleepToCurrentCall(bool pressed);

public slots:
    // Device routing.
    void AudioCaptureDeviceSelection(const QString &device);
    void ChangeOutputSource();
    void SetOutputDeviceForMonitoring();       // the page's on-air selector
    void SetOutputDeviceForOnAir();            // the page's monitoring selector
    void AudioCaptureDeviceSelection3(const QString &source);
    void OnInputCBIndexChanged();
    void OnOutputCBIndexChanged();
    void OnInterfaceSelection();
    void ChangeOutputDevice();
    // Levels and mutes.
    void SetInputDevice1Volume();
    void SetOutputDeviceVolume();
    void SetInputDevice1Speaker();
    void SetOutputDeviceSpeaker();
    void SetInputDevice2Volume();
    void SetInputDevice2Speaker();
    void SetMonitoringVolume();                // the page's on-air group
    void SetMonitoringSpeaker();
    void SetOnAirVolume();                     // the page's monitoring group
    void SetOnAirSpeaker();
    // Safe to call from any thread: the change is made in the GUI thread.
    void ParticipantPacketDelaySlider(int count);
    // Codec, latency and automatic gain.
    void CodecSelectionChanged();
    void InCodecSelectionChanged();
    void SetNetworkLatency(const QString &text);
    void OnApplyInputAGC(int state);
    void OnApplyOutputAGC(int state);
    void OnApplyMonitoringAGC(int state);
    // Multicast panels.
    void GetMulticastInputSettings();
    void GetMulticastOutputSettings();
    // Talkback and on-air mixes.
    void SetTalkbackPANLeft();
    void SetTalkbackPANCenter();
    void SetTalkbackPANRight();
    void SetTalkbackPanSlider(int value);
    void SetTalkbackVolume(int value);
    void OnDelayOnAir(int state);
    void SetOnAirDelay();
    void SetMicWithMonitor(int state);
    void SetOnAirMicMixLevel();
    void ExpandCollapseOnAirDisplayPanel();
    void CallVUMeters();
    // Reached by nothing in the console.
    void SetMicWithOnAir(int state);
    void ExpandCollapseTalkbackDisplayPanel();
    void ExpandCollapseMonitoringDisplayPanel();
    void ToggleRTPSend(int state);

public:

    // ===================================================================
    // Reports and playlists (console/reports). GUI thread only, except where
    // a member says otherwise.
    // ===================================================================
    PlaylistThread m_PlaylistThread;
    DecodeAudioThread m_DecodeAudioThread;

    // Last-used folders, in the order of "ORVIFilePaths.orvi".
    QString ReportFolder;          // report file dialogs and the report played last
    QString ImageFolder;           // the profile picture dialog (PictureDirectory)
    QString SendFileFolder;        // the file-sending dialogs (LastSendFileFolder)
    QString RecordingFolder;       // the report recording dialog
    QString SpareFolder;           // no dialog uses it
    QString ReportManagerFolder;   // the folder the Report Manager lists
    // Writes the six folders at shutdown; a failed write is reported in the trace log.
    void SaveFilePaths();
    // The reader of that file, which the console does not call.
    void LoadFilePaths();

    // Decoding of compressed reports: DecodeResult is -1 while one is pending,
    // then 1 (WAV written) or a failure; written by the decode thread, read after
    // its finished().
    std::atomic<int> DecodeResult{-1};
    int DecodingDots = 0;
    int DecodeReportToWav(const char *source, const char *target);
    // Runs the decode thread on `source` into `target` and waits in a local
    // event loop; false when the result belongs to another request.
    bool RunDecode(const QString &source, const QString &target);
    // RunDecode with `window` disabled meanwhile; a failed conversion is shown as
    // "Unsupported Report Format.". True when `target` can be played.
    bool DecodeForPlay(const QString &source, const QString &target, QWidget *window);

    // Playlists (the manager and its preview).
    QList<Playlist> AllPlaylists;   // entry i is row i of m_pPlaylistTable
    int SelectedPlaylistRow = -1;
    int SelectedReportRow = -1;
    int CloseKeyPending = 0;        // set by the manager's key filter
    QPointer<QFileDialog> AddReportFileDialog;   // the manager's add-report dialog while it runs
    bool PreviewPaused = false;
    quint32 PreviewDataSize = 0;
    quint32 PreviewLengthSecs = 0;
    qint64 PreviewDataStart = 0;    // file offset of the previewed report's first sample
    quint32 PreviewByteRate = 0;    // its bytes per second, from its own header
    int PreviewFrameBytes = 4;      // its bytes per sample frame
    // Opens a report's playable WAV file (decoding compressed ones first) and
    // fills PreviewDataSize, PreviewDataStart, PreviewByteRate and `format`.
    // False, after telling the operator where it is worth telling, otherwise; a
    // file that cannot be opened is told only when `tellUnopened`.
    bool MeasurePreviewFile(const QString &playable, PCMWAVEFORMAT *format, bool tellUnopened = true);
    // The WAV file that plays for a report: the report or its converted file.
    QString PlayableFileFor(const QString &reportPath) const;
    void FillReportTable(const QString &playlistPath);
    void LoadPlaylists();
    QString PlaylistUnderEdit() const;        // the text of m_pPreviewReportName before its first ":"
    Playlist *MatchingPlaylist(const QString &name);
    void AddReportRow(const QString &path);
    void MarkPlaylistModified(const QString &text);
    void ClearPlaylistModified();
    bool AskToSaveModifiedPlaylist();
    // The manager's Yes_No questions ("Do you want to save modified Playlist",
    // the replace question of Save As): the box's result. Whatever would close
    // the manager meanwhile (an end, an incoming call) asks nothing over it and
    // is held until it has been answered; `aboutTheEdit`: the answer, whatever
    // it is, is then the one asked about the edit.
    int AskPlaylistQuestion(const QString &text, bool aboutTheEdit);
    // Runs what was held while one of those questions waited.
    void AfterPlaylistQuestion();
    int PlaylistQuestionsOpen = 0;     // the manager's questions now waiting
    bool ManagerCloseHeld = false;     // an incoming call's close of the manager
    bool EditAskedMeanwhile = false;   // the held close asks about the edit no more
    void ResetPlaylistManagerToPlaylistsPane();
    void PlaceThumbForPoint(quint32 point, quint32 length);
    void SetPointForReport(bool start);
    bool SeekPreviewByThumb(int x, int kind);

    // Offline preview.
    QString OfflineReportPath;
    QString OfflinePlayPath;
    QPointer<QFileDialog> ReportFileDialog;   // the preview's report dialog while it runs

    // Report playout into a call line. ReportPaused and ReportSentSamples are
    // shared with the send thread (one writer each).
    std::atomic<bool> ReportPaused{false};
    std::atomic<qint64> ReportSentSamples{0};
    qint32 ReportLengthSecs = 0;
    QString CurrentReportPath;      // m_csReportPath: written by the playlist thread while it runs
    QRecursiveMutex m_csReportPath;
    QString CurrentReportPathCopy();
    // The call line a playlist was chosen on (set by the GUI thread before the
    // playlist thread starts): its end stops the playlist.
    bool PlaylistLineBound = false;
    int PlaylistBackendIndex = 0;
    // Whether the current line has a connected participant; fills the binding.
    bool CurrentLineBinding(int *backendIndex, bool *hostConference);
    // The same asked from the playlist thread at each item (the GUI thread
    // answers); false also when the thread is asked to stop meanwhile.
    bool ConnectedLineForPlaylist(int *backendIndex, bool *hostConference);
    // Puts input source 2 of the shown line back to "Off" after a failed start.
    void ReportLineOff(CallPage *page);
    void RederiveSelector(CallPage *page);
    // Once the feed threads of a cleared line have stopped: the WAV source's
    // resume request cleared and, with `closeFile`, its open report file closed.
    void ReleaseReportFeed(bool closeFile);
    // With no call line left: the Report Manager's track and remaining times
    // "00:00", and its play controls, repeat choices and list disabled when it is
    // shown. Opening the manager again enables them.
    void DisableReportPlayback();
    void EnableReportPlayback();
    QString RequestedReportPath;    // the last report handed to PlayReportToCall; the source of a repeat
    QString CurrentPlaylistPath;
    QString RepeatPlaylistPath;     // the playlist to restart when the repeat option is on
    int ReportLabelBlink = 0;
    QStringList ReportManagerFiles;
    QStringList RepeatReportList;
    int RepeatReportIndex = 0;
    int RepeatCycleStart = -1;
    void PlayReportToCall(QString path);
    void PlayPlaylist();            // PlaylistThread's body
    QWidget *ReportManagerWindow();
    QWidget *PlaylistManagerWindow();         // the manager's window; null without it
    void ChoosePlaylistToPlay();
    // Stops the report recorder, the playout and the previews and closes
    // (logout) or deletes (shutdown) the report dialogs.
    void StopReports(bool shutdown);
    // Builds the report dialogs and wires their buttons; run once at start-up.
    void CreateReportDialogs();

public slots:
    void FileReport();
    void OpenPreviewOfflineReportDialog();
    void OpenReportToPreview();
    void StartPlayOfflineReport();
    void PauseOfflineReportInPreview();
    void StopPlayOfflineReport();
    void ShowOfflineReportPreviewProgress();
    void ClosePreviewDialog();
    void OpenPlaylistManagerDialog();
    void PreviewSelectedPlaylist(int row, int column);
    void OpenReportToAddInReportList();
    void RemoveReportFromReportList();
    void SaveModifiedPlaylist();
    void ClosePMDialog();
    void AddNewPlaylist();
    void CreateNewPlaylist();
    void CreatePlaylistCancel();
    void CreatePlaylistErrorResolve();
    void SaveReportsAsPlaylist();
    void SavePlaylist();
    void SavePlaylistCancel();
    void SavePlaylistErrorResolve();
    void DeleteSelectedPlaylist();
    void PreviewSelectedReport();
    void PlayReportInPreview();
    void PauseReportInPreview();
    void StopReportInPreview();
    void ShowReportPreviewProgress();
    void SetPlayPointForReport();
    void SetEndPointForReport();
    void ResetPlayPointsToPreviewReport();
    void OnShowDecodingProcess();
    QStringList OpenReportListDialog();
    void OpenReportFileDialog();
    void PlaySelectedReport();
    void CloseReportDialog();
    void ShowOrHidePlayMode(bool on);
    void PauseSelectedReport();
    void StopSelectedReport();
    void AnimateReportSending();

public:
    // Ends the recording and takes every recording page out of the phone area:
    // "Stop Recording", and logout and shutdown during a recording.
    void CloseRecorderPage();

    // ===================================================================
    // Settings (console/settings)
    // ===================================================================
    // Asks the engine ("57") for its network interfaces and server locations.
    void GetNetworkInterfaces();

    // The settings of the login data (sixth): the 64 positional values and the
    // two contact lists. Refused whole unless all of it can be applied.
    void LoadSettings();
    bool SettingsLoaded = false;
    // Identities of the STL auto-dial list and of the callers allowed when
    // anonymous calls are not (AllowAnonymousCalls 0).
    QStringList AutoDialList;
    QStringList AllowedCallerList;
    // The chat font in use, the one last picked in the Options font dialog, and
    // the playlist repeat choice (not sent to the engine).
    QFont ChatFont = QFont(QStringLiteral("MS Shell Dlg 2"), 8, 50);
    QFont ChatFontChoice = QFont(QStringLiteral("MS Shell Dlg 2"), 8, 50);
    int PlaylistRepeat = 0;
    // 1 writes the start-with-the-session entry, anything else removes it.
    void SetAutoStart(int on);
    // Fill `list` with the identities of the rows of the Options dialog's
    // auto-dial list or allowed-callers list, top to bottom.
    void CollectDialList(QStringList &list);
    void CollectAllowCallList(QStringList &list);
    // The STL end this console is, beside the status label (or the Save button).
    void ShowStlIndicator();
    // The settings an Options Save deals in, as they stand.
    OptionsSettings CurrentSettings() const;
    // The Options dialog's auto-login box; null without the dialog.
    QAbstractButton *AutoLoginCheckBox();

    // Locks of single settings: the STL mode, auto answer and STL transmitter
    // flags, and the PAD sender and receiver with their ports.
    QRecursiveMutex *GetCallPagesLock() { return &m_csCallPages; }
    QRecursiveMutex *GetStlModeLock() { return &m_csCallOptionA; }
    QRecursiveMutex *GetAutoAnswerLock() { return &m_csCallOptionB; }
    QRecursiveMutex *GetStlTransmitterLock() { return &m_csCallOptionC; }
    QRecursiveMutex *GetAdSenderLock() { return &m_csSettingsExtra1; }
    QRecursiveMutex *GetAdReceiverLock() { return &m_csSettingsExtra2; }

    // Present but not called: the allowed-callers file, the server-synchronised
    // clock, the SIP port of the sign-in and the texts of the two device boxes.
    void SaveAllowCallFile();
    QString GetServerTimeText();
    void ApplyLoginSipPort(int unused);
    int GetSipPort() const { return SipPort; }
    QString CurrentInputDeviceText() const;
    QString CurrentOutputDeviceText() const;
    // The clock's state: synchronised flag, last elapsed seconds, the server's
    // time of day and the local UTC time of day when it was taken (seconds).
    int ServerTimeSynced = 0;
    int ServerTimeElapsed = 0;
    int ServerTimeReference = 0;
    int ServerTimeLocalReference = 0;
    // Set until UpdateNetworkInterface first runs.
    int NetworkInterfaceFirstRun = 1;

public slots:
    // Options dialog.
    void OnSettings();
    void OnSettingsSave();
    void OnSettingsCancel();
    void OnSettingsShowSelected(QListWidgetItem *item);
    void OnOutputCbIndexChanged();
    void OnRingOutCBIndexChanged();
    void OnMonitoringOutputCbIndexChanged();
    void OnCallTypeDialogShowChecked(int state);
    void OnAutoLoginChecked(int state);
    void OnAutoLaunchChecked(int state);
    void OnEstimateDeviceSR(int state);
    void OnAudioStrechCBClicked(int state);
    void OnMuteRingtone(int state);
    void OnUseErrorConcealment(int state);   // nothing connects it
    void OnSTLAutoLoginChecked(int state);
    void OnSTLAutoLaunchChecked(int state);
    void OnSTLstudioChecked(int state);
    void OnSTLtransmitterChecked(int state);
    void OnADSendChecked(int state);
    void OnADReceiveChecked(int state);
    void OnPTSUpdateChecked(int state);
    void OnInsertIntoDialList();
    void OnRemoveFromDialList();
    void OnInsertIntoAllowCallList();
    void OnRemoveFromAllowCallList();
    void OnAllowCallFromChange();
    void OnSetAutoReconnectMode(bool fieldReporter);
    void SetDefaultNetworkSettings(bool manual);
    void OnChangeFontStyle();
    void OnChangeFontColor();
    void SetFixedRTCPPort();
    // Multicast stream dialogs and the add-own-server dialog: close without storing.
    void CloseMulticastInputSettingsPanel();
    void CloseMulticastOutputSettingsPanel();
    void OnManageServerDialogCancel();
    // Panels of the main window.
    void ExpandCollapseSettingsPanel();
    void ExpandCollapseTalkbackPanel();
    void ExpandCollapseCallsDisplayPanel();
    void CurrentDisplayPageChanged(int page);
    void CloseAddToCallPhoneBookMode();
    void ReinitDevices();             // its timer is never started
    void UpdateNetworkInterface();    // its timer is never started

public:

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainScreen();
    // Starts WaitForPhoneBookLoadThread and runs a local event loop until it ends.
    void WaitForPhonebookLoad();
};
