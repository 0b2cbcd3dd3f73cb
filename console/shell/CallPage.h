#pragma once
#include <QList>
#include <QWidget>
#include <functional>

class CBleepButton;
class CVUMeter;
class MainScreen;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QSlider;
class QTableWidget;
class QTimer;
class QToolButton;

// A call line's page in the phone area: the participants as tiles and the line's
// audio controls (incoming codec, buttons row, loudness, Input Source 2, on air
// and monitoring). The page keeps no call logic: every control is wired to a slot
// of the main window, which reaches the page as the phone area's current page
// (its "CallPage" property reads "1"). The same class is the recording bar shown
// while a report is recorded.
class CallPage : public QWidget
{
    Q_OBJECT

public:
    // A bare page: drops accepted, nothing built.
    explicit CallPage(QWidget* parent = nullptr);
    // The page of a call line with one tile per entry of `contactIndices` (a
    // phonebook position, negative for a participant not in the phonebook), at
    // most eight shown. `hostMode`: the page of the console that controls the
    // call; `showMeters` false hides "Add participant to call" (and, on a
    // participant page, the tiles' meters). The line watch is created stopped.
    CallPage(MainScreen* mainWindow, QList<int> contactIndices, bool hostMode, bool showMeters);
    // A contact's page: name, picture and incoming codec. Nothing uses it.
    CallPage(QWidget* parent, int contactIndex);
    // The recording bar: the turning picture above "Stop Recording".
    explicit CallPage(MainScreen* mainWindow);
    ~CallPage() override;

    // What the main window does when a page goes (the talkback panel collapsed,
    // the participants' buffer-statistics windows closed). Installed by the window
    // and cleared before it goes itself.
    static std::function<void(CallPage* page)> WindowTeardown;

    // The main window's settings panel beside a call: input device and outgoing
    // codec only. A page built for a call leaves it so; the status display puts
    // the whole panel back once no call is on.
    static void CompactSettingsPanel();

    QMenu* m_pPopupMenu = nullptr;       // null on the recording page
    QLabel* m_pRecordingLabel = nullptr; // recording page only
    QCheckBox* m_pPreProcessCheck = nullptr;   // "Pre Process"; built with the call page's controls

    // The processing panel of this call, as it was last left.
    int DrcDialValue = 0;     // position of the DRC dial, a multiple of 5
    int EqMasterValue = 0;    // last accepted position of the equaliser's pre-gain
    int ProfileIndex = 0;     // the profile last chosen in the panel's selector

    // The phonebook rows of the participants, one per tile (negative for one
    // outside the phonebook), given when the page is built; a conference call's
    // chat is formed from them.
    QList<int> m_ParticipantIndices;
    int m_nParticipantCount = 0;
    int m_nInputSource2Collapsed = 1;
    int m_nOnAirCollapsed = 0;
    int m_nMonitoringCollapsed = 1;
    QLabel* m_pIncomingCodecCaption = nullptr;
    QLabel* m_pIncomingCodecLabel = nullptr;
    QLabel* m_pNetworkCompLabel = nullptr;
    QLabel* m_pReportTimeLabel = nullptr;
    QLabel* m_pInputSource2FaderLabel = nullptr;
    QLabel* m_pOnAirLevelLabel = nullptr;
    QLabel* m_pOnAirDelayLabel = nullptr;
    QLabel* m_pMonitoringLevelLabel = nullptr;
    QToolButton* m_pMonitoringSpeakerButton = nullptr;
    QToolButton* m_pOnAirSpeakerButton = nullptr;
    QToolButton* m_pAddParticipantButton = nullptr;
    QToolButton* m_pRecordButton = nullptr;
    QToolButton* m_pSaveButton = nullptr;  // recording bar only
    QToolButton* m_pInputSource2SpeakerButton = nullptr;
    QToolButton* m_pPreProcessingButton = nullptr;
    QToolButton* qOpenedTalkbackDisplayMinimizeTbfirst = nullptr;
    QToolButton* qOnAIrMinimizeTbfirst = nullptr;
    QToolButton* qMonitoringDisplayMinimizeTbfirst = nullptr;
    QTableWidget* m_pParticipantsTable = nullptr;
    QComboBox* m_pMonitoringDeviceCombo = nullptr;
    QComboBox* m_pOnAirDeviceCombo = nullptr;
    QComboBox* m_pInputSource2Combo = nullptr;
    QComboBox* m_pJitterToleranceCombo = nullptr;
    QSlider* m_pMonitoringVolumeSlider = nullptr;
    QSlider* m_pOnAirVolumeSlider = nullptr;
    QSlider* m_pOnAirDelaySlider = nullptr;
    QSlider* m_pMicMixSlider = nullptr;
    QSlider* m_pNetworkCompSlider = nullptr;
    QSlider* m_pInputSource2VolumeSlider = nullptr;
    QCheckBox* m_pDuplexCheck = nullptr;
    QCheckBox* m_pOnAirMixMicCheck = nullptr;
    QCheckBox* m_pMonitoringMixMicCheck = nullptr;
    QCheckBox* m_pOnAirDelayCheck = nullptr;
    QCheckBox* m_pInputAgcCheck = nullptr;
    QCheckBox* m_pOutputAgcCheck = nullptr;
    QCheckBox* m_pMonitoringAgcCheck = nullptr;
    CVUMeter* m_pMonitoringMeter = nullptr;
    CVUMeter* m_pOnAirMeter = nullptr;
    CVUMeter* m_pInputSource2Meter = nullptr;
    QGroupBox* m_pOnAirGroup = nullptr;
    QGroupBox* m_pMonitoringGroup = nullptr;
    QGroupBox* m_pInputSource2Group = nullptr;
    QGroupBox* m_pLoudnessGroup = nullptr;
    QGroupBox* m_pPreProcessGroup = nullptr;
    QGroupBox* m_pJitterToleranceGroup = nullptr;
    QDialog* m_pPlaylistDialog = nullptr;  // the report code's playlist dialog for this page
    CBleepButton* m_pBleepButton = nullptr;
    QTimer* LineWatchTimer = nullptr;      // the line watch; started by the call starts
    bool m_bHostMode = false;
    QLabel* m_pContactNameLabel = nullptr;
    QLabel* m_pContactPictureLabel = nullptr;
    MainScreen* m_pMainWindow = nullptr;

    // Set while the line watch's probe of this page is out.
    bool m_bProbeRunning = false;

    // A control this kind of page never shows (a participant page's delay row,
    // bleep button and monitoring group, and its microphone mix with an STL
    // transmitter): folding a group open shows it no more than building did.
    bool KeepsHidden(QWidget* control) const { return m_keptHidden.contains(control); }

    // The page's line has ended: the window does now what it does when a page
    // goes, the page is hidden and its line watch stopped. The page itself is
    // deleted later, once no wait that began on it (a question, a chooser, the
    // processing panel) is open any more: code returning from such a wait finds
    // it Retired() instead of deleted.
    void Retire();
    bool Retired() const { return m_retired; }

public slots:
    // The recording bar's "Stop Recording".
    void CloseCallPage();
    // Turns the recording picture a quarter turn clockwise; run every 80 ms while
    // a report is recorded.
    void ShowRecording();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QFrame* m_pFrame = nullptr;
    QList<QWidget*> m_keptHidden;
    bool m_retired = false;
};
