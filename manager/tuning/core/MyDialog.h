#pragma once
#include <QDialog>

// The tuning screen: the large frameless editor of one channel's processing. One
// window per process, created hidden at start-up before the main window and kept
// for the whole run.
class MyDialog : public QDialog
{
    Q_OBJECT
public:
    // Frameless, mouse tracking on, not dragging; names the discovery thread
    // object "PlayThread". Shows nothing.
    MyDialog();

public slots:
    // The way back: shows the main window again.
    void ApplicationShutdown();
    // Keeps the second bass-enhancement box usable only with the first, then copies
    // the screen's boxes, selectors and knobs into the parameter block; while an
    // Auto profile is shown it refuses with a message and copies nothing.
    void ChangeNoiseParamsFromGUI();
    // The live genre slot: the genre presets by the selectors' item indexes.
    void OnGenreSelection();
    // The genre presets of the genre whose name the genre selector shows, for the
    // band layout chosen on the band-count selector; then every band is locked and
    // the screen copied. Connected to nothing: reached by name only.
    void OnGenreSelection0();

    // Dynamics: a threshold step carried to the linked bands, and the mappings of a
    // follower's value (linear magnitudes, dB values, a whole linear band).
    void UpdateSelectiveDRCBands(int id);
    float MapOPtoOtherBandThreshHold(float previous, float master, float current, int index);
    float MapOPtoOtherBandThreshHoldFloat(float previous, float master, float current, int index);
    float MapOPtoOtherThreshHolds(float oldOP, float newOP, float *lt, float *ct, float *et, float *nt, int band);
    // An operating point moved (code: band + 3): the layout is applied again and the
    // band's other thresholds follow it.
    void UpdateDRCUsingCurrentOP(int code);
    // Copies the screen's boxes, selectors and knobs into the parameter block.
    void ChangeNoiseParams();
    // Master level knobs (dial index 24 limiting, 25 expansion, 26 noise).
    void SetProcessingLevels(int dialIndex, int value);
    void SetLimitingProcessingLevels();
    void SetExpansionProcessingLevels();
    void SetNoiseProcessingLevels();
    void SetTransitionFrequency(int, int);
    void SetReleaseTimeRangeLabels();
    void SetAttackTimeRangeLabels();
    // Band layouts: the band count on the band-count selector applied to the screen.
    void EnableInputEqualiserNumber();
    void ChangeFrequenciesDisplay();
    void ChangeBandFrom10to24();
    void ApplyConvertedBandParameters(const float *block);

public:
    void UpdateBandFrequencyLabels();
};

// The one tuning screen, set by start-up.
extern MyDialog *g_pTuningScreen;

// The two steps of start-up that complete the hidden screen, run right after it
// is constructed: the form "Dialog" (TuningScreenUi::setupUi), then the layout
// builder (CreateTuningWidgets). Each is defined in the folder of its subsystem
// (manager/tuning/form, manager/tuning/builder) and does nothing until it is built.
void BuildTuningScreenForm(MyDialog *screen);
void BuildTuningScreenLayout(MyDialog *screen);

// Services start-up and the main window use.
void StartPlayThread();          // starts the discovery thread with inherited priority
void StartupHook();              // empty; called once after the screen is built
void CallApplicationShutdown();  // ApplicationShutdown on the screen
// Points the controls' dynamics calls (threshold steps, operating-point steps,
// master level dials) at the screen.
void InstallDynamicsServices(MyDialog *screen);
