#pragma once
#include "LoginData.h"
#include "PhonebookRowWidgets.h"
#include "ProcessingBands.h"
#include "ProcessingProfiles.h"
#include "ValueRecords.h"
#include "WorkerThreads.h"

#include <QHash>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>
#include <functional>

class QAbstractButton;
class CAddFixedIP;
class QTableWidget;
struct AccountContext;
class EditProfileForm;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMouseEvent;
class QSlider;
class QToolButton;
class QWidget;
class UserDetailsFrame;
class QApplication;
class QCloseEvent;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class CVUMeter;
struct AudioSettings;
class CPreProcessingPanel;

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
// its own folder (console/login/MainScreenLogin.cpp, ...). Members whose owner is
// not built yet are defined, empty, in console/shell/MainScreenPending.cpp.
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
    QRecursiveMutex m_csCallOptionA;         // single call options while settings are saved or loaded
    QRecursiveMutex m_csCallOptionB;
    QRecursiveMutex m_csCallOptionC;
    QRecursiveMutex m_csCallPages;           // the call pages and call lines
    QRecursiveMutex m_csPresenceStatus;      // m_nCurrentStatus and the own status character
    QRecursiveMutex m_csConference;          // the conference participants
    QRecursiveMutex m_csCallCount;           // the running-call counter
    QRecursiveMutex m_csRemoveParty;         // a participant while it is removed
    QRecursiveMutex m_csSettingsExtra1;      // settings values while the login settings load
    QRecursiveMutex m_csSettingsExtra2;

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
    void BuildLoginMenus();
    // Moves the window so that its base size stands in the middle of the primary screen.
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
    QTimer *m_pRecordingTimer = nullptr;      // created and stored by a recording page
    QTimer *m_pTrayAnimationTimer = nullptr;  // created by the presence code; drives AnimateTrayIcon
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
    // Makes the edit-profile form when start-up has not made it yet.
    EditProfileForm *EditProfileHolder();
    // Both shutdowns: the close-message one also stops the presence thread and
    // remembers the input device for the next automatic login.
    void Shutdown(bool throughCloseMessage);
    // Ends the process after an orderly shutdown; tests replace it. Unset: the
    // event loop ends with `code` and main() returns it.
    static std::function<void(int code)> EndProcess;
    bool ShutdownStarted = false;

    // Timers the sign-in makes (parent the window): the call level meters, the
    // 250 ms status display and the 2 s presence display.
    QTimer *CallVUMeterTimer = nullptr;
    QTimer *GetStatusTimer = nullptr;
    QTimer *GetPresenceShowTimer = nullptr;

    // The engine's device state as the window keeps it beside AudioSettings.
    QString CurrentInputDeviceText;
    QString CurrentOnAirDeviceText;
    int CurrentOnAirDeviceIndex = -1;

    // Profile: the operator's picture file and the edit-profile outcome.
    QString UserPicturePath;                  // the picture the logged-in screen shows
    QString ProfilePicturePath;               // the picture file of the current edit-profile run
    bool ProfileAccepted = false;
    QString PictureDirectory;                 // where the picture file dialog opens
    QString EditedFirstName, EditedLastName, EditedEmail;   // what "Update" accepted last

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

    // -------------------------------------------------------------------
    // What the sign-in needs of the parts not built yet. Each is defined in
    // console/shell/MainScreenPending.cpp, empty or in the least form the sign-in
    // needs, and moves to its owner when that part is built.
    // -------------------------------------------------------------------
    // Calls
    int RunningCallCount = 0;
    void ResetCallAndChatState();             // call and chat flags and counters, compact mode, call display,
                                              // the window narrowed by an open chat area
    void ResetCallDisplay();                  // call meters stopped, the call page removed, the phonebook shown
    // While a call page is shown: its tiles' status and its incoming codec label
    // from the status poll.
    void UpdateCallPageStatus(const QString &participantStatus, const QString &incomingCodec);
    // Reports
    void SaveFilePaths();
    QString RequestedReportPath;              // the report being sent into a call
    QString RepeatPlaylistPath;               // the playlist being played into a call
    int ReportLabelBlink = 0;                 // report-sending display state, 0 idle
    QStringList OpenReportListDialog();       // fills and shows the Report Manager
    QWidget *ReportManagerWindow();           // the Report Manager's window; null without it
    void ChoosePlaylistToPlay();              // lets the operator choose a playlist and plays it
    // Stops the report recorder, closes the report file and closes (logout) or
    // deletes (shutdown) the report dialogs.
    void StopReports(bool shutdown);
    // Settings
    void LoadSettings();                      // the settings of the login data
    bool SettingsLoaded = false;
    QStringList AutoDialList;
    QAbstractButton *AutoLoginCheckBox();     // the Options dialog's auto-login box; null without the dialog
    void ExpandCollapseSettingsPanel();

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
    void OnAuthorizeUserDialogSubmitCode();
    void OnAuthorizeUserDialogResendCode();
    // Seams of the parts not built yet (MainScreenPending.cpp).
    void OnDisconnectPressed(int reason = 0);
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
    // Calls and conference (console/calls)
    // ===================================================================
    void LoadCallPage(QStringList &list);
    void RestoreCallPage(QStringList record);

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
    void CloseMulticastInputSettingsPanel();
    void CloseMulticastOutputSettingsPanel();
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
    // Reports and playlists (console/reports)
    // ===================================================================
    PlaylistThread m_PlaylistThread;
    DecodeAudioThread m_DecodeAudioThread;

    // ===================================================================
    // Settings (console/settings)
    // ===================================================================
    // Asks the engine ("57") for its network interfaces and server locations.
    void GetNetworkInterfaces();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainScreen();
    // Starts WaitForPhoneBookLoadThread and runs a local event loop until it ends.
    void WaitForPhonebookLoad();
};
