#pragma once
#include <QDialog>
#include <QPoint>
#include <string>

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

    int CustomProfileCount = 0;   // valid records of the custom-profile store
    int FactoryPresetCount = 0;   // no factory presets: every profile number is custom

public slots:
    // --- Profiles (custom profiles on disk, their menu entries, the display) ---
    // Reads "CustomProfiles.jux" into the store and appends its entries to the
    // profile menu, then "Save Profile".
    void LoadCustomProfiles();
    // Saves the parameters as "Custom-24-"/"Custom-10-" + name: in place when the
    // name exists and the operator confirms, else as a new profile.
    void SaveProfileDetails(std::string profileName);
    // The yes answer of the modification question.
    void SetProfileUpdateFlag();
    // Removes custom profile deleteIndex from file, store and menu.
    void ShuffleProfileMenuItems(int deleteIndex);
    void ShowCustomProfile(int profileNumber);
    void ShowDefaultProfile(int profileNumber);
    void SetProfileChecked(int profileNumber);
    // A custom profile's menu entry: select it on the processing program and show it.
    void ShowSelectedCustomProfile();
    // The channel's input settings from its processing program.
    void GetHardwareNewParams();
    // The leaving step: the channel's prescale into the parameters, back to the main window.
    void CloseThirdScreen();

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
    void EqualiserCoupling();
    // Whole rows of band controls.
    void ResetEqualiser();
    void LockBands();
    void LockChildBands();
    void EnableAllAttackBands();
    void EnableAllReleaseBands();
    void EnableAllLimitingBands();
    void EnableAllExpansionBands();
    void EnableAllNoiseBands();
    void EnableAllBands();
    void DisableAllOPBands();
    void DisableOPBands();
    void SetClippingParameters();
    void MuteSlider();
    void UnMuteSlider();
    void MuteDRCSliders();
    void UnMuteDRCSliders();
    void ShowSlidersValue();
    void SetDialDefaultValue();
    void ShowSetDefaultfrequencyDialog();
    void SetDefaultfrequencies();
    void CancelSettingfrequencies();
    void IncreaseBand1Value();
    void DecreaseBand1Value();
    void IncreaseBand2Value();
    void DecreaseBand2Value();
    void SetStereoTargetDisabled();
    // Analysis views, steps and panels.
    void DisplayNoWaveform();
    void DisplayInputWaveform();
    void DisplayOutputWaveform();
    void DisplayInputSpectrum();
    void DisplayOutputSpectrum();
    void DisplayInputSpectogram();
    void DisplayOutputSpectogram();
    void ShowSelectedWaveformDown();
    void ShowSelectedWaveformUp();
    void UpdateTime();
    void IncreaseDialValue();
    void DecreaseDialValue();
    void IncreaseDelayValue();
    void DecreaseDelayValue();
    void ApplyClickRemoval(int applyFlag);
    void ChangeSpeakerStatus();
    void MonitorTechnology();
    void ByPassTechnology();
    void DisplayWaitCondition();
    void ShowAdvancedDRC();
    void HideAdvancedDRC();
    void DismissErrorScreen();
    void CloseHelp();
    void CloseAboutUs();
    void DismissSampleRatesScreen();
    void ChangeLowpassFilteringOptions();
    void CheckPrempahsisBandWidthVaildity();
    void DisplayRecording();
    void Pause();
    void ResetAfterPlay();
    bool OutputFileSelect();
    void SetChannelChecked(int index);
    void LoadChannelProfile();
    void ShowDefaultMailClient();
    void ShowWebPage();
    void ExitApplication();
    void ChangeVolume();
    // Knobs that move whole band groups, the level meters, the input file, the
    // cut-off check that tells why it refused, the profile lock page and the
    // quit connection.
    void ChangeMSPParams();
    void ChangeDLFRParams();
    void DisplayVUMeter();
    void DisplayOutputSpectrumFromBackend();
    bool FileSelect();
    bool ValidateFileName();
    void CheckPrempahsisBandWidth();
    void OnProfileLock(int lockState);
    void OnAutoPlaySelection(int autoPlaySelected);
    // Steps of the screen's player layout that have nothing to act on.
    void BlockSignalsForWidgets(bool block);
    void InitializeBuffers();
    void InitializeSpectrogramParams();
    void ShowContactUs();
    void PlaySound();
    void NoSound();
    void EnableMonitoring(bool monitorStatus);
    void DigitalInput(bool val);
    void LineInput(bool val);

    // --- Profile screens and device slots (manager/tuning/profiles) ---
    // The save frame, the remove page, the preset choice and the save question.
    bool CheckProfileExists(const char *profile);
    bool ValidateProfileName(std::string profile);
    void SaveProfile();
    void SaveNewProfile();
    void CancelProfile();
    void RemoveProfile();
    void RemoveSelectedProfiles();
    void CloseRemoveProfilesScreen();
    void ShowSelectedProfile();
    void SaveModifiedProfile();
    void RejectProfileSave();
    // Device menus, the sample-rate page and the low-pass cut-off list.
    void InputDevicesDisplay();
    void OutputDevicesDisplay();
    void SetInputDeviceChecked(int index);
    void SetOutputDeviceChecked(int index);
    void ApplyInputDeviceSettings(int index);
    void ApplyOutputDeviceSettings(int index);
    void DeviceSelection(int index);
    void ApplySelectedSampleRate();
    void ChangeBandWidthListOnSampleRateSelection();

    // --- Profile display and the opening's menus (tuning core) ---
    // Entry i of the custom-profile store from record i.
    void MapParametersToProfileStructure(int index);
    // Places the threshold thumbs of bands 1..bandCount from the parameters; a
    // floating band's missing offsets are filled in the parameters and in the
    // shown entry (`index` of the custom table when `custom` is 1, else of the
    // factory table).
    void PopulateThresholdsDbSliders(int bandCount, int index, int custom);
    // The input settings in the older 8-byte reply (no volume); reached by nothing.
    void GetHardwareParams();
    // Entries of the channel menu and of the View menu: nothing to do.
    void OnChannelSelection();
    void TestFunction();
    // Slots the screen keeps with nothing to do: the password frame, help and about
    // pages, the demonstration player's play, stop and position, the restart record,
    // the band steps and the input/output graph.
    void DisplayChannels();
    void CancelProfilePasswordFrame();
    void CloseProfilePasswordFrame();
    void SetCompressionProcessingLevels();
    void DisplayAudioLevel();
    void ShowSelectedItemHelp();
    void ShowHelp();
    void ShowAboutUs();
    void PlayZIV();
    void Stop();
    void SetAudioPosition();
    void ReadRestartInformation();
    void SaveRestartInformation();
    void RestartApplication();
    void IncreaseBandValue();
    void DecreaseBandValue();
    void IncreaseEnvBandValue();
    void DecreaseEnvBandValue();
    void ShowInputOutputLinearGraph();
    void InitializeIOGraph();
    void ShowIOGraph();

public:
    // "HHH:MM:SS" of a time in milliseconds.
    static QString CalculateTimetoDisplay(qint64 timeInMS);

public:
    void UpdateBandFrequencyLabels();
protected:
    // Escape leaves the screen as it is; a close request of the window system
    // leaves it the way its close button does.
    void reject() override;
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
// Leaves the screen as its close button does: hidden, no longer open for a
// channel (a later start of a channel does not bring it back), the main window
// shown again.
void LeaveTuningScreen();
