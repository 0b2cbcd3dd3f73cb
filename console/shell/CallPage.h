#pragma once
#include <QWidget>

class CBleepButton;
class CVUMeter;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSlider;
class QTableWidget;
class QToolButton;

// A call line's page in the phone area, also used as the recording page while a
// report is recorded. This part of the class is the page's reaction to
// window-system events and the turning recording picture.
class CallPage : public QWidget
{
    Q_OBJECT

public:
    explicit CallPage(QWidget* parent = nullptr);

    QMenu* m_pPopupMenu = nullptr;       // null on the recording page
    QLabel* m_pRecordingLabel = nullptr; // recording page only
    QCheckBox* m_pPreProcessCheck = nullptr;   // "Pre Process"; built with the call page's controls

    // The processing panel of this call, as it was last left.
    int DrcDialValue = 0;     // position of the DRC dial, a multiple of 5
    int EqMasterValue = 0;    // last accepted position of the equaliser's pre-gain
    int ProfileIndex = 0;     // the profile last chosen in the panel's selector

    // The line's audio controls, made by the call page's constructor and reached
    // by the main window's audio slots while the page is shown; null until made.
    // The on-air group's controls drive the engine; the monitoring group's are only kept.
    bool m_bHostMode = false;                   // the page of the console that controls the call
    int m_nInputSource2Collapsed = 1;           // 1 while the group shows only its title
    int m_nOnAirCollapsed = 0;
    int m_nMonitoringCollapsed = 1;
    QLabel* m_pReportTimeLabel = nullptr;
    QLabel* m_pInputSource2FaderLabel = nullptr;
    QLabel* m_pOnAirLevelLabel = nullptr;
    QLabel* m_pOnAirDelayLabel = nullptr;
    QLabel* m_pMonitoringLevelLabel = nullptr;
    QToolButton* m_pMonitoringSpeakerButton = nullptr;   // "Mute" 1 while muted
    QToolButton* m_pOnAirSpeakerButton = nullptr;
    QToolButton* m_pInputSource2SpeakerButton = nullptr;
    QToolButton* qOpenedTalkbackDisplayMinimizeTbfirst = nullptr;
    QToolButton* qOnAIrMinimizeTbfirst = nullptr;
    QToolButton* qMonitoringDisplayMinimizeTbfirst = nullptr;
    QTableWidget* m_pParticipantsTable = nullptr;       // participant tiles as cell widgets
    QComboBox* m_pMonitoringDeviceCombo = nullptr;       // "Off", then the output devices; "Index"
    QComboBox* m_pOnAirDeviceCombo = nullptr;            // the output devices; "Index"
    QComboBox* m_pInputSource2Combo = nullptr;           // "Off", "Report", "Playlist", the input devices
    QComboBox* m_pJitterToleranceCombo = nullptr;
    QSlider* m_pMonitoringVolumeSlider = nullptr;
    QSlider* m_pOnAirVolumeSlider = nullptr;
    QSlider* m_pOnAirDelaySlider = nullptr;
    QSlider* m_pMicMixSlider = nullptr;
    QSlider* m_pNetworkCompSlider = nullptr;
    QSlider* m_pInputSource2VolumeSlider = nullptr;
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
    CBleepButton* m_pBleepButton = nullptr;

public slots:
    // Turns the recording picture a quarter turn clockwise; run every 80 ms while
    // a report is recorded.
    void ShowRecording();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
