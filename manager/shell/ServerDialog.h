#pragma once
#include "ChannelInfo.h"
#include "VUMeter.h"

#include <QHash>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QPointer>
#include <QPoint>
#include <QString>
#include <QVector>
#include <array>
#include <memory>
#include <tuple>

class CBufferStatistics;
class CLoadConfigDetails;
class CPhoneBookDetails;
class CSettings;
class DiscoverSettingDialog;
class ProfileMgmtController;
class StationAdmin;
class QProgressBar;
class QTimer;
class QLineEdit;
class QListWidgetItem;
class QTableWidget;
class QToolButton;
struct ChannelRowValues;
struct DeviceEntry;
struct ServerInfo;

// The controls of one instance row of the instance table.
struct InstanceRowWidgets {
    QPointer<QPushButton> config, remove, refresh, call, statistics, tone, message;
    QPointer<QLabel> status;
    QPointer<VUMeter> meters;
};

// The manager's main window: the station tiles on the left, the open station's
// instances on the right. It owns the selection, the window's timers and the
// dialogs that live as long as it does; the stations themselves are in
// Stations() and the widgets in g_StartScreenUi. Members are grouped by the part
// of the manager that uses them; their definitions live beside that part.
class ServerDialog : public QDialog
{
    // The tuning screen reads the selected station and the channel rows.
    friend struct TuningScreenLink;
    Q_OBJECT
public:
    enum { InstanceSlots = 16 };

    ServerDialog();
    ~ServerDialog() override;

    // The start-up wiring: connections, timers, dialogs (once, after the form).
    void WireStartScreen();

    // Ends a console this manager started and that still runs, at once and
    // without waiting for it (killed: its calls stay with its engine as they
    // are); false for any other process id.
    bool KillConsoleProcess(qint64 pid);
    // The console slots of `station`: each slot of the form "<text>$<id>" ends
    // that console and is emptied, also when ending it fails; other slots stay.
    // The consoles of the station's instances that managers now gone left
    // running end as well (EndConsoleLeftBehind).
    void EndStationConsoles(ServerInfo &station);
    // The console of the station's instance n that serves the instance's socket
    // and that no running manager holds (its manager has gone without ending
    // it) is this manager's wherever it ends the instance's console: it is
    // ended as this manager's own are. One that a running manager holds stays
    // that manager's.
    void EndConsoleLeftBehind(const QString &address, int n);

    // Hooks without effect for the channel code.
    void OnRunningChannelRenamed(int row);
    void OnRunningStreamChanged(int row);
    void OnRunningStreamChanged2(int row);
    void OnChannelRowUpdated(int row);
    // Called by the channel table when it moved a row's profile selection; true.
    bool NotifyChannelProfileChanged(int row, const QByteArray &profileName, int profileIndex);
    // Called once after a channel started and its row was updated.
    void OnChannelStarted(const QByteArray &stationId, int stationIndex);

    // --- Station record -----------------------------------------------------------
    // Append to the selected station's device lists (the caller cleared them first).
    void AddInputDevice(DeviceEntry entry);
    void AddOutputDevice(DeviceEntry entry);

    // The station administration the window made at start-up.
    StationAdmin *StationAdministration() const { return m_pStationAdmin; }

    // --- Engine commands and consoles ------------------------------------------------
    // Engine command "52" to instance n; the answer is not looked at.
    void ResetBufferStatistics(int n);
    // True while the console of `pid` runs (only consoles this manager started).
    bool IsProcessRunning(qint64 pid);
    // Two level thermometers in a small table for instance row `row`; nothing calls it.
    QTableWidget *CreateLevelsDisplay(int row);
    // The phone book of instance n from its "53" reply, or the message that nobody
    // is online; runs while the reply's connection is open.
    void ShowPhoneBook(int n, const QByteArray &reply);

    // --- Channel table (manager/channels) ------------------------------------------
    // Columns of a channel row.
    enum ChannelColumn { PlayColumn, NameColumn, InputColumn, OutputColumn, StreamColumn, DelayColumn,
                         PrescaleColumn, ProfileColumn, FineTuneColumn, MeterColumn, DeleteColumn, ChannelColumns };
    // Refills every row's device selectors with all of the station's devices.
    void FillDeviceCombos();
    // Station message 27; the count and the two records go to the channel area.
    void QueryNetworkInterfaces();
    // The first IPv4 address of `host`, `host` itself when ValidateIP holds, else "".
    QString ResolveStreamHost(const QString &host);
    QString LookupHostName(const QString &address);
    static bool ValidateIP(const QString &text);
    // Services of the row profiles to the tuning screen.
    void ApplyProfileToRunningChannels(const char *matchName, const char *newName);
    void ApplyProfileNameChanges();
    void RefreshProfileCombo(const char *name);
    void ShiftProfileCombos(int k);
    bool CheckProfileInUse(int k);
    // Rows from the window's channel-id list; nothing calls them. The detailed one
    // makes its rows without asking the station for its devices and names the
    // devices by the station's type and model.
    void ShowStationChannels();
    void ShowStationChannelsDetailed();
    // A channel record shown in channel row `row`.
    void ShowChannelRecord(int row, quint64 id, const ChannelInfo &record);
    quint32 GetRandomNumber();

    // --- HLS stream settings and station IP settings (manager/streaming) --------------
    // Type 29 / code 26 with the two HLS settings blocks for the channel of `row`.
    void SendHlsSettingsToService(int row);
    void SendHlsSettingsToPreproc(int row);
    // Type 28 from the IP settings panel.
    void SendIPSettings();
    // Code 19 to the processing program of `channelId`.
    void SendPreprocSettings19(qint64 channelId);

    // Connects `signal` of `sender` to the window's slot `slotName` when the
    // window has that slot; false otherwise (see ServerDialogWiring.h).
    bool ConnectToWindow(QObject *sender, const char *signal, const char *slotName);

    // --- Start-up and window -----------------------------------------------------
    std::unique_ptr<QTimer> m_pStatusTimer;      // liveness: first StatusFirst, then StatusInterval
    QTimer *m_pCpuTimer = nullptr;               // tile rebuild after a new station
    std::unique_ptr<QTimer> m_pHideEmptyTimer;   // made, never started
    QTimer *m_pFirstScreenTimer = nullptr;       // tile counts
    QDialog *m_pNoticeDialog = nullptr;          // "Other Manager is trying to control this station!"
    QDialog *m_pLoadingDialog = nullptr;         // channel loading progress
    QLabel *m_pLoadingLabel = nullptr;
    QToolButton *m_pLoadingCancel = nullptr;
    QToolButton *m_pLoadingClose = nullptr;
    QProgressBar *m_pProgressBar = nullptr;      // of the controls row; stays at 0
    QDialog *m_pHttpInfoDialog = nullptr;        // HTTP-push holders, never made
    QDialog *m_pMp3HttpInfoDialog = nullptr;
    QPoint m_dragStart;
    bool m_dragging = false;
    bool m_closing = false;                      // the close steps have begun
    bool m_endHeld = false;                      // an end waits for a wait of the tuning screen
    bool m_endAsking = false;                    // an end asks the tuning screen's question

    // After the event loop: what the close steps held back until every wait had
    // returned (the station lists), and, when the loop ended some other way than
    // through the close button, what the close steps end (discovery, consoles,
    // station lists), once.
    void EndOfRun();
    // The close button's steps up to closing the window, once. The station lists
    // go once no wait (a question, chooser or form the end came during) is open.
    void RunCloseSteps();
    // Whether the end may go on now: true unless the tuning screen is shown with
    // edits not saved and its question keeps it, or a wait is open meanwhile (the
    // end is then taken again once it has returned).
    bool TuningScreenLetsEnd();
    // The system's request to end the manager: the close button's steps, or an
    // end at once when an end is under way already.
    void EndAsAsked();

    // --- Selected station ---------------------------------------------------------
    QString m_selectedAddress;
    QString m_selectedStationId;
    int m_selectedPort = 0;
    int m_selectedIndex = -1;                    // server index; -1: none
    QString m_localComputerName;
    bool m_serverListChanged = false;            // discovery added a station

    // --- Instance table -----------------------------------------------------------
    QTimer *m_pInstanceTableTimer = nullptr;     // made anew by every tile click
    int m_instanceCount = 0;
    std::array<InstanceRowWidgets, InstanceSlots> m_instanceRows;
    // What the instance rows and the tile counts were last filled from: a
    // refresh whose sources did not change since leaves the widgets as they are.
    struct InstanceFill {
        bool valid = false;
        int station = -1;
        QString address;
        std::array<QByteArray, InstanceSlots> status;
        int rows = 0;
        quint32 openStatistics = 0;
    } m_instanceFill;
    bool m_instanceFillWatched = false;          // the table's model resets the fill when changed
    // The open station is shown dead (its alive flag 0), and whether its tool and
    // row buttons were enabled before, to give them back when it is heard again.
    struct DeadView {
        bool shown = false;
        bool toolsOn = true;
        bool rowsOn = true;
    } m_deadView;
    struct TileCountsShown {
        bool valid = false;
        quint64 rowsMade = 0;
        int rows = 0;
        QVector<std::tuple<QString, int, int>> counts;   // address, first and second count
    } m_tileCounts;
    // The rows of serversTable by the address their tile carries, in row order,
    // as the rows were when last looked at.
    struct TileRowsFound {
        bool valid = false;
        quint64 rowsMade = 0;
        int rows = 0;
        QHash<QString, QVector<int>> byAddress;
    } m_tileRows;
    const QHash<QString, QVector<int>> &TileRows();
    std::array<CBufferStatistics *, InstanceSlots> m_bufferStatistics{};   // instance n at n - 1

    // --- Dialogs made anew at each opening ------------------------------------------
    DiscoverSettingDialog *m_pDiscoverSettingDialog = nullptr;   // the one made last
    CSettings *m_pFtpSettings = nullptr;                         // the one made last
    QPointer<CLoadConfigDetails> m_pLoadConfigDetails;          // deletes itself when closed
    QPointer<CPhoneBookDetails> m_pPhoneBook;                   // deletes itself when closed

    // --- Profile management (manager/tuning/profiles) ------------------------------
    ProfileMgmtController *m_pProfileMgmtController = nullptr;  // nothing sets it

public slots:
    // Profile export: one custom profile packed as "<name>.zip"; the import is empty.
    void ExportProfile();
    void ImportProfile();
    // Start-up and window
    void CloseStartScreen();
    void StartChannelLoading();
    void ChangeChannelName();
    void OpenHTTPInfoDialog();
    void OpenMp3HTTPInfoDialog();
    // Station selection
    void ShowChannelDialog();
    void UpdateCpuPower();
    // Tiles, liveness and the server-list refresh
    void UpdateFirstScreen();
    void GetStatusofServers();
    void HideChannelsArea();
    void CopyServerConfig();
    void PasteServerConfig();
    void HideEmptyChannelArea();
    void ViewDeadChannels();
    void ViewActiveChannels();
    void ViewUnconfiguredChannels();
    void ViewAllServers();
    void RefreshServerList();
    void OpenRefreshServerListDialog();
    // Station administration (manager/admin): the sign-in that opens the panel,
    // and the station's e-mail alerts.
    void OnAdminPanel();
    void OnStationChangeEmailPanel();
    // Discovery settings
    void OpenDiscoverSettingsDialog();
    void DiscoverSettings(int index);
    void CloseDiscoverSettingsPanel();
    // Instance table
    void UpdateSecondScreen();
    // Service commands and instance configurations
    void LaunchNewORVI();
    void LoadInstanceConfigurations();
    void SaveInstanceConfigurations();
    void DeleteALLInstancesPopup();
    void DeleteALLInstances();
    void RestoreORVIEngine();
    void DeleteThisORVI();
    void ChangeDisableBtn(int row, int column);
    void LoadSelectedProfile();
    void DeleteSelectedConfig();
    void ShowdirPath();
    void ShowProperties();
    // Engine commands and console launch
    // Asks the console of the open station's instance n whose process is `pid`
    // to come to the front through its local socket; false when no such console
    // answers, with `silent` set when a console took the connection and gave no
    // answer in time.
    bool GetProcessMainWindows(qint64 pid, int n, bool *silent = nullptr);
    // Tells the operator that the console of instance n did not answer.
    void ConsoleNotAnswering(int n);
    void LaunchORVIReplica();
    void QuickCallStartStop();
    void StartCallImm();
    void GenerateStatistics();
    void GenerateTone();
    void GenerateMsg();
    // Engine command "31" (disconnect) or "49" (logout) to instance n of the
    // selected station; true when it connected and the engine accepted.
    bool DisconnectCall(int n);
    bool LogoutORVI(int n);
    // FTP log-upload settings
    void OptionsInsideTools();
    void SaveSettings();
    void CloseSettings();
    // Manager version and updates
    void ShowORVIVersion();
    // The version text of a program file ("" when it has none).
    QString GetORVIVersionNumber(const QString &path);
    void CheckForUpdates();
    // False when the whole check is to stop there (the user aborted its download,
    // or the manager's end came).
    bool CheckForServiceUpdates();
    // Channel table and device query
    void AddNewRowInChannelsTable();
    void GetStatusOnInputDeviceSelection();
    void GetStatusOnOutputDeviceSelection();
    void GetVuMeter();
    void GetCurrentServerChannelsInfo();
    void OpenGPIOSettingsPanel();
    // Starting, updating and stopping a channel
    void Play();
    void SetChannelStopped();
    void Stop();
    void SendParametersToService();
    // Stream settings of a channel
    void OpenStreamingSettingsPanel();
    void CloseStreamingPanel();
    void ValidatePort();
    void BackupStream(int state);
    void SetServerIP(int index);
    void ValidateHttpPort();
    // Streaming slots of the per-codec settings, the HTTP push form and the HLS
    // stream settings (manager/streaming)
    void OpenStreamingSettingsPanelHLS();
    void SaveChangesForStreamingParams();
    void CancelChangesForStreamingParams();
    bool CheckChangesForStreamingParams();
    void OnSettingsShowSelected(QListWidgetItem *item);
    void UpdateActiveStreamParams(ChannelInfo info);
    void UpdateHTTPInfoParams(ChannelInfo info);
    void ShowMP3Settings(int index, bool on);
    void ShowAACSettings(int index, bool on);
    void ShowCommonSettings(int index, bool on);
    void ShowOtherDistributionSettings(int index, bool on);
    void SetBitRateList(int index);
    void SaveCommonSettings();
    void SaveAACSettings();
    void SaveMP3Settings();
    void SaveOtherDistSettings();
    void SetCodec();
    void AACLocalDistStatus(int state);
    void MP3LocalDistStatus(int state);
    int GetAACEncodings();
    void SetAACEncodingSettings(int index);
    void ChangeAACEncodings(bool on);
    void SetStreamSettings(bool on);
    void SetAACSettings(bool on);
    void SetStreamSettingsMP3(bool on);
    void SetMP3EncodingSettings(int index);
    void SetMP3Settings(bool on);
    void CloseStreamingPanelHLS();
    int UpdateStreamingInfoHLS(int rownum);
    void UpdateStreamingInfoAtRTPPHLS(int rownum);
    // Station IP settings (manager/streaming)
    void OpenIPSettingsPanel();
    void UpdateIPSettingsPanel(int index);
    void EnableIPLineEdit();
    void CancelIPSettingsPanel();
    void CloseIPSettingsPanel();
    void CancelGPIOSettings();
    void CloseGPIOPanel();
    // Profiles of the channel rows
    void OnProfileSelection();
    void ChangeProfileForTheChannel();
    // Channel configuration files and the tuning screen
    void OpenTonemillScreen();
    void DeleteOneChannelDialog();
    void DeleteOneChannel();
    void DeleteAllChannels();
    void SetSampleRate();
    void LoadChannelsConfig();
    void SaveChannelsConfig();
    void DeleteCurrentlyConfiguredChannels();
    void DeleteAllConfiguredChannels();
    void DeleteChannels();
    void ShowLoadChannelStatusDialog();
    void CancelLoading();
    // Without effect: nothing connects them, or the channel rows reach them.
    void SetLevelsFlag();
    void CheckDelayValue();
    void CheckPrescaleValue();
    void SetNewPrescaleValue();
    void OpenAdminPasswordDialog();
    void GetAdminPassword();
    void OpenStreamingPasswordDialog();
    void SetStreamingPassword();
    void ChangeStreamingPassword();
    void PasteServerConfigFromMenu();
    void CopyServerConfigFromMenu();
    void MenuClose();
    void MenuExit();
    void CloseLoadOptionDialog();

protected:
    // Escape leaves the manager running; a close request of the window system
    // takes the close button's steps.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Station administration: its dialogs and the administrator record, made at
    // start-up and released with the window, with both database connections.
    void CreateAdministrationObjects();
    void ReleaseAdministrationObjects();
    StationAdmin *m_pStationAdmin = nullptr;

    void BuildInstanceRows();
    // Deletes the discovery and FTP settings dialogs made last.
    void ReleaseStationDialogs();
    // The instance row of a row button (the sender) and its instance number
    // (column 0, 1..16; 0 when the row shows none) and state text (column 3).
    int RowOfSender() const;
    int InstanceOfRow(int row) const;
    QString StateOfRow(int row) const;
    void FillInstanceRow(int row, const QByteArray &statusText);
    // The open view of a station that went dead: every row offline without
    // levels, every row button but "Config" and every tool button disabled; and
    // back when it is heard again.
    void ShowInstancesDead();
    void EndDeadView();
    // Closes the visible statistics dialogs: all, or the one of instance n.
    void CloseStatisticsDialogs();
    void CloseStatisticsDialog(int n);
    // Closes the statistics dialog of instance n and ends its console, if any,
    // also one a manager now gone left running.
    void EndInstanceConsole(ServerInfo &station, int n);
    // The selected station's record, or null.
    ServerInfo *SelectedStation();
    void ConnectTiles();
    // Rebuilds the tiles from the stations that `pass`, each with `look`
    // (0 healthy, 1 dead), connected; the timers pause meanwhile.
    void RebuildFilteredTiles(bool (*pass)(const ServerInfo &), bool dead);
    void ApplyProbeResult(const QString &address, const QByteArray &stationId, bool acknowledged);

    // Channel rows: the widget of a column, the name field, the channel id.
    QWidget *ChannelCell(int row, int column) const;
    QLineEdit *ChannelNameField(int row) const;
    quint64 ChannelIdOfRow(int row) const;
    // Builds one row's widgets in `row` (device selectors empty).
    void BuildChannelRow(int row, const ServerInfo &station);
    // A new channel row below the others, its profile selector filled and its
    // devices not yet asked for; returns its index.
    int AppendChannelRow(const ServerInfo &station);
    void FillProfileSelector(int row);
    // The sample-rate question for `row`: true when OK stored a rate.
    bool AskSampleRate(int row, const char *listStyle);
    void ShowChannelMessage(const QString &text, int width);
    void SetChannelRowLook(int row, const QList<int> &disabled);
    void StartChannel(int row, ChannelRowValues &values);
    void UpdateConfiguredChannel(int row, ChannelRowValues &values);
    void OpenTonemillScreenForRow(int row);
};

// The one main window, set by start-up.
extern ServerDialog *g_pServerDialog;
// The window's top-left at the last mouse move over it; the tuning screen opens there.
extern QPoint g_LastMainWindowPos;
