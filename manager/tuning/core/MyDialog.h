#pragma once
#include <QMainWindow>
#include <QPoint>
#include <string>

struct ProfilesFromFile;

// The tuning screen: the large frameless editor of one channel's processing. One
// window per process, created hidden at start-up before the main window and kept
// for the whole run.
class MyDialog : public QMainWindow
{
    Q_OBJECT
public:
    // Frameless, mouse tracking on, not dragging; names the discovery thread
    // object "PlayThread". Shows nothing.
    MyDialog();

    int CustomProfileCount = 0;   // valid records of the custom-profile store
    int FactoryPresetCount = 0;   // no factory presets: every profile number is custom

    // The slots keep the order of the window's meta-object; most are reached by
    // nothing and are there to be invoked by name.
public slots:
    // Entries of the channel menu and the password frame: nothing to do.
    void DisplayChannels();
    // The device menus this would rebuild are never created.
    void LoadChannelProfile();
    void ApplyClickRemoval(int applyFlag);
    void CancelProfilePasswordFrame();
    void CloseProfilePasswordFrame();
    // Autoplay: the application's ending signals lead to the restart step instead
    // of the exit, or back.
    void OnAutoPlaySelection(int autoPlaySelected);
    void OnProfileLock(int lockState);
    // Master level knobs (dial index 24 limiting, 25 expansion, 26 noise).
    void SetLimitingProcessingLevels();
    void SetCompressionProcessingLevels();
    void SetExpansionProcessingLevels();
    void SetNoiseProcessingLevels();
    // The knob that moves the three level rows of every band at once.
    void ChangeMSPParams();
    // "HHH:MM:SS" of a time in milliseconds.
    static QString CalculateTimetoDisplay(qint64 timeInMS);
    void UpdateTime();
    void DisplayAudioLevel();
    void ChangeSpeakerStatus();
    // Steps of the screen's player layout that have nothing to act on.
    void InitializeBuffers();
    void InitializeSpectrogramParams();
    // Help, about and contact pages, the sample-rate page, the error frame.
    void CloseHelp();
    void CloseAboutUs();
    void ShowSelectedItemHelp();
    void ShowHelp();
    void ShowDefaultMailClient();
    void ShowWebPage();
    void ShowContactUs();
    void ShowAboutUs();
    void DismissSampleRatesScreen();
    void DismissErrorScreen();
    // The leaving step: the channel's prescale into the parameters, back to the main window.
    void CloseThirdScreen();
    // The way back: shows the main window again.
    void ApplicationShutdown();
    void IncreaseDialValue();
    void DecreaseDialValue();
    // Analysis views.
    void DisplayNoWaveform();
    void DisplayInputWaveform();
    void DisplayOutputWaveform();
    void DisplayInputSpectrum();
    void DisplayOutputSpectrum();
    void DisplayInputSpectogram();
    void DisplayOutputSpectogram();
    // The output level meters and spectrum from the tuned channel's record.
    void DisplayOutputSpectrumFromBackend();
    void DisplayVUMeter();
    void ShowSelectedWaveformDown();
    void ShowSelectedWaveformUp();
    void DisplayWaitCondition();
    void MonitorTechnology();
    void ByPassTechnology();
    void ChangeVolume();
    void BlockSignalsForWidgets(bool block);
    // The low-pass cut-off typed into its selector, checked on mouse activity
    // and, with the reasons told, on request.
    void CheckPrempahsisBandWidthVaildity();
    void CheckPrempahsisBandWidth();
    // Keeps the second bass-enhancement box usable only with the first, then copies
    // the screen's boxes, selectors and knobs into the parameter block; while an
    // Auto profile is shown it refuses with a message and copies nothing.
    void ChangeNoiseParamsFromGUI();
    // Copies the screen's boxes, selectors and knobs into the parameter block.
    void ChangeNoiseParams();
    void ChangeLowpassFilteringOptions();

    // --- Profiles (custom profiles on disk, their menu entries, the display) ---
    // Saves the parameters as "Custom-24-"/"Custom-10-" + name: in place when the
    // name exists and the operator confirms, else as a new profile.
    void SaveProfileDetails(std::string profileName);
    // The yes answer of the modification question.
    void SetProfileUpdateFlag();
    void ShowDefaultProfile(int profileNumber);
    // Removes custom profile deleteIndex from file, store and menu.
    void ShuffleProfileMenuItems(int deleteIndex);
    // Reads "CustomProfiles.jux" into the store and appends its entries to the
    // profile menu, then "Save Profile".
    void LoadCustomProfiles();
    // Entry i of the store from record i.
    void MapParametersToProfileStructure(ProfilesFromFile *profilesFromFile1, int i);
    void ShowCustomProfile(int profileNumber);
    // Places the threshold thumbs of bands 1..bandCount from the parameters; a
    // floating band's missing offsets are filled in the parameters and in the
    // shown entry (`index` of the custom table when `custom` is 1, else of the
    // factory table).
    void PopulateThresholdsDbSliders(int iNumSliders, int iCurrentProfileNumber, int iTypeofProfile);
    // Device menus, the sample-rate page and the low-pass cut-off list.
    void ApplyInputDeviceSettings(int index);
    void ApplyOutputDeviceSettings(int index);
    // The save frame, the remove page, the preset choice and the save question.
    bool CheckProfileExists(const char *profile);
    bool ValidateProfileName(std::string profile);
    void CancelProfile();
    void SaveNewProfile();
    void SaveProfile();
    void RemoveSelectedProfiles();
    void CloseRemoveProfilesScreen();
    void RemoveProfile();
    void ShowSelectedProfile();
    // A custom profile's menu entry: select it on the processing program and show it.
    void ShowSelectedCustomProfile();
    void SetProfileChecked(int profileNumber);
    void SetInputDeviceChecked(int index);
    void SetOutputDeviceChecked(int index);
    void InputDevicesDisplay();
    void EnableMonitoring(bool monitorStatus);
    void OutputDevicesDisplay();
    void ApplySelectedSampleRate();
    void DeviceSelection(int index);
    void ChangeBandWidthListOnSampleRateSelection();
    // The channel's input settings from its processing program: the older 8-byte
    // reply (no volume; reached by nothing) and the 12-byte one.
    void GetHardwareParams();
    void GetHardwareNewParams();

    // --- The demonstration player, input and output files, the program's end ---
    void PlayZIV();
    void Pause();
    void Stop();
    void ResetAfterPlay();
    bool OutputFileSelect();
    bool ValidateFileName();
    bool FileSelect();
    void PlaySound();
    void NoSound();
    void SetAudioPosition();
    void DigitalInput(bool val);
    void LineInput(bool val);
    void ExitApplication();
    void ReadRestartInformation();
    void SaveRestartInformation();
    void RestartApplication();
    void ShowAdvancedDRC();
    void HideAdvancedDRC();
    void IncreaseBandValue();
    void DecreaseBandValue();
    void IncreaseDelayValue();
    void DecreaseDelayValue();
    void IncreaseEnvBandValue();
    void DecreaseEnvBandValue();

    // --- Band layouts, genres and the dynamics ---
    void ChangeFrequenciesDisplay();
    void ChangeBandFrom10to24();
    // Band layouts: the band count on the band-count selector applied to the screen.
    void EnableInputEqualiserNumber();
    // The live genre slot: the genre presets by the selectors' item indexes.
    void OnGenreSelection();
    // The genre presets of the genre whose name the genre selector shows, for the
    // band layout chosen on the band-count selector; then every band is locked and
    // the screen copied. Connected to nothing: reached by name only.
    void OnGenreSelection0();
    // The mappings of a follower's value (linear magnitudes, dB values, a whole
    // linear band).
    float MapOPtoOtherBandThreshHold(float OPOld, float OPNew, float OPOldNext, int iSlider);
    float MapOPtoOtherBandThreshHoldFloat(float OPOld, float OPNew, float OPOldNext, int iSlider);
    float MapOPtoOtherThreshHolds(float OPOld, float OPNew, float *LT, float *CT, float *ET, float *NT, int slider);
    // A threshold step carried to the linked bands.
    void UpdateSelectiveDRCBands(int slider);
    // An operating point moved (code: band + 3): the layout is applied again and the
    // band's other thresholds follow it.
    void UpdateDRCUsingCurrentOP(int slider);
    // Whole rows of band controls.
    void ResetEqualiser();
    void EqualiserCoupling();
    void LockBands();
    void LockChildBands();
    void DisableOPBands();
    void EnableAllAttackBands();
    void EnableAllReleaseBands();
    void EnableAllLimitingBands();
    void EnableAllExpansionBands();
    void EnableAllNoiseBands();
    void EnableAllBands();
    void DisableAllOPBands();
    // The knob that moves the six dynamic low-frequency values.
    void ChangeDLFRParams();
    void SaveModifiedProfile();
    void RejectProfileSave();
    void SetChannelChecked(int index);
    void DisplayRecording();
    // Entries of the View menu and of the channel menu: nothing to do.
    void TestFunction();
    void OnChannelSelection();
    // Dynamics driven from sliders: each acts on the sending slider.
    void SetDRCOPSlidersValue();
    void SetDRCExpansionThresholdSlidersValue();
    void SetDRCCompressionThresholdSlidersValue();
    void SetDRCLimitingThresholdSlidersValue();
    void SetDRCNoiseThresholdSlidersValue();
    void SetDRCReleaseTimeSlidersValue();
    void SetDRCAttackTimeSlidersValue();
    void SetProcessingLimitingSlidersValue();
    void SetProcessingCompressionSlidersValue();
    void SetProcessingExpansionSlidersValue();
    void SetProcessingNoiseSlidersValue();
    void SetClippingParameters();
    void UnMuteSlider();
    void MuteDRCSliders();
    void UnMuteDRCSliders();
    void MuteSlider();
    // The input/output graph: nothing to do.
    void ShowInputOutputLinearGraph();
    void InitializeIOGraph();
    void ShowIOGraph();
    void ShowSlidersValue();
    void SetProcessingLevels(int Dialindex, int value);
    void SetTransitionFrequency(int DialIndex, int value);
    void SetDialDefaultValue();
    void ShowSetDefaultfrequencyDialog();
    void SetDefaultfrequencies();
    void CancelSettingfrequencies();
    void IncreaseBand1Value();
    void DecreaseBand1Value();
    void IncreaseBand2Value();
    void DecreaseBand2Value();
    void SetStereoTargetDisabled();

public:
    // The range labels of the per-band time sliders.
    void SetReleaseTimeRangeLabels();
    void SetAttackTimeRangeLabels();
    // Bands 11 to 24 of a block converted from 10 to 24 bands onto the screen.
    void ApplyConvertedBandParameters(const float *block);

public:
    void UpdateBandFrequencyLabels();
protected:
    // A close request of the window system leaves the screen the way its close
    // button does, asking first about edits not saved (Escape means nothing to a
    // main window).
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_pressPoint;
    bool m_dragging = false;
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
// The parameter block of the profile shown (the factory preset or the custom
// profile); null while none is shown.
float *ShownProfileParameters();
// A floating band's (1..24) missing limiting, compression, expansion and noise
// offsets get their defaults, in the parameters and in `entry` (the shown
// profile's block; may be null).
void FillDefaultFloatingOffsets(int band, float *entry);
// Opens the screen for the channel row the main window stored (ChannelArea).
void OpenTuningScreen();
// Leaves the screen: hidden, no longer open for a channel (a later start of a
// channel does not bring it back), the main window shown again.
void LeaveTuningScreen();
// The screen's close button, the window system's close and the manager's end
// while the screen is shown: with edits not saved it asks "Do you want to save
// this profile?", whose "Yes" and "No" leave; otherwise it leaves at once.
void CloseTuningScreen();
// True while the screen is shown with edits not saved: leaving it asks first.
bool TuningScreenHoldsEdits();
