#pragma once
// The controls that the layout builders add to the tuning screen, beside the form's
// widgets, and the palettes and fonts they share. Per-band rows have 24 elements,
// element i for band i + 1; rows between neighbouring bands have 23, element i
// between bands i + 1 and i + 2. Object names repeat all over the screen (a whole
// row shares one, other controls reuse it), so every reader goes through these
// members and never looks a control up by name. No control is owned here: each one
// belongs to its toolkit parent and dies with the tuning window.

#include <QFont>
#include <QPalette>
#include <QStringList>

class CDial;
class CKnob;
class CWaveFormDisplay;
class LinkLabel;
class OrviThermo;
class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class QwtKnob;
class QwtPlot;
class ThumbLabel;
class ZIVBrowser;
class ZIVButton;
class ZIVCheckBox;
class ZIVLabel;
class ZIVSlider;
class cVerticalLabel;

struct TuningScreenLayout {
    // Shared looks, filled by the first builder; a control keeps the copy it was
    // given, so a later change reaches no control that already has one.
    QPalette whiteTextPalette;
    QFont bandLabelFont;
    QPalette sectionLabelPalette;
    QStringList bandWidthList;      // the sample rate's cut-off choices, filled by the screen
    QPalette meterPalette;
    QPalette sectionMeterPalette;
    QPalette dbLabelPalette;
    QFont dbLabelFont;

    // Replaced each time the screen opens for a channel; null until then.
    CWaveFormDisplay *waveFormDisplays[2] = {};
    QAction *plotMenuCoherenceAction = nullptr;
    QAction *plotMenuBitConsumptionAction = nullptr;

    // Dynamics band strip (on drcframe2 unless said otherwise).
    ZIVButton *bandSpeakerOffButton[24] = {};
    ZIVButton *bandSpeakerButton[24] = {};
    QPushButton *bandLineButton[24] = {};
    OrviThermo *qDRCSlidersThermo[24] = {};
    ZIVCheckBox *qIBandChecks[23] = {};
    ZIVCheckBox *AttackChecks[23] = {};
    ZIVCheckBox *ReleaseChecks[23] = {};
    ZIVCheckBox *LimitingChecks[23] = {};
    ZIVCheckBox *ExpansionChecks[23] = {};
    ZIVCheckBox *NoiseChecks[23] = {};
    OrviThermo *operatingPoint1Thermo[24] = {};   // on drcframe
    ZIVSlider *releaseTimeSlider[24] = {};
    ZIVSlider *attackTimeSlider[24] = {};
    ZIVSlider *limitingLevelSlider[24] = {};
    ZIVSlider *expansionLevelSlider[24] = {};
    ZIVSlider *noiseLevelSlider[24] = {};
    CDial *bandPairDial[23] = {};
    CKnob *levelKnob[3] = {};                     // limiting, expansion, noise
    ZIVCheckBox *levelApplyCheck[3] = {};
    // Band meters of the wide dynamics panel drcframe (never visible).
    OrviThermo *expThr1Thermo[24] = {};
    OrviThermo *compThr1Thermo[24] = {};
    OrviThermo *limThr1Thermo[24] = {};
    OrviThermo *noiseThr1Thermo[24] = {};
    OrviThermo *attackThr1Thermo[24] = {};
    OrviThermo *releaseThr1Thermo[24] = {};
    // Band thumbs: thresholds on drcframe2, attack and release on drcframe.
    ThumbLabel *noiseSlider[24] = {};
    ThumbLabel *expSlider[24] = {};
    ThumbLabel *opSlider[24] = {};
    ThumbLabel *compSlider[24] = {};
    ThumbLabel *limbSlider[24] = {};
    ThumbLabel *ATTACKSlider[24] = {};
    ThumbLabel *RELEASESlider[24] = {};
    // Equaliser (frame_6).
    OrviThermo *equaThermo[24] = {};
    ThumbLabel *EQUA1_SLIDER[24] = {};
    // Band boxes and labels (drcframe2).
    ZIVCheckBox *bandCheck1[24] = {};
    QLabel *bandEdgeLabel[23] = {};
    QLabel *bandFrequencyLabelTop[24] = {};
    QLabel *bandFrequencyLabelBottom[24] = {};
    QLabel *bandFrequencyLabelMiddle[24] = {};
    // One pair per band. Attack, release and limiting: [0] top, [1] bottom;
    // expansion and noise: [1] top, [0] bottom.
    QLabel *releaseTimeRangeLabel[24][2] = {};
    QLabel *attackTimeRangeLabel[24][2] = {};
    QLabel *limitingLevelRangeLabel[24][2] = {};
    QLabel *expansionLevelRangeLabel[24][2] = {};
    QLabel *noiseLevelRangeLabel[24][2] = {};
    // Axis labels (frame_6) and the output spectrum display (OutputSpectrogramFrame).
    QLabel *bandAxisLabel[24] = {};
    cVerticalLabel *bandAxisVerticalLabel[24] = {};
    OrviThermo *spectrumBars[24] = {};
    OrviThermo *spectrumBars2[24] = {};
    OrviThermo *spectrumBars3[24] = {};
    QLabel *levelMarkerBlue[24] = {};
    QLabel *levelMarkerYellow[24] = {};
    QLabel *levelMarkerPink[24] = {};
    QLabel *levelMarkerOrange[24] = {};
    QLabel *levelMarkerCyan[24] = {};
    ZIVCheckBox *floatCheck[24] = {};
    QLabel *bandScaleLabel[11][24] = {};          // [row][band column]

    // Level, filter and bass-enhancement controls (second builder, frame_6).
    ZIVCheckBox *anrcb = nullptr;
    OrviThermo *volumeThermo = nullptr;
    ThumbLabel *volumeThumb = nullptr;
    OrviThermo *volumeThermo2 = nullptr;
    ThumbLabel *volumeThumb2 = nullptr;
    OrviThermo *prescaleThermo = nullptr;
    ThumbLabel *prescaleThumb = nullptr;
    QLabel *DbLevel = nullptr;
    QComboBox *preEmphasisCombo = nullptr;
    ZIVCheckBox *twobandLimitercb = nullptr;
    OrviThermo *twoBandLimiterThermo = nullptr;
    ThumbLabel *TWOBANDFILTER_SLIDER = nullptr;
    ZIVCheckBox *LowPassFiltercb = nullptr;
    QComboBox *lowPassFilterCombo = nullptr;
    QLabel *equalabel10Slider_32 = nullptr;
    QLabel *equalabel24Slider_32 = nullptr;
    QLabel *equalabel6Slider_32 = nullptr;
    QLabel *equalabel4Slider_32 = nullptr;
    QLabel *equalabel2Slider_32 = nullptr;
    QLabel *equalabel24Slider_44 = nullptr;
    QLabel *equalabel10Slider_44 = nullptr;
    QLabel *equalabel6Slider_44 = nullptr;
    QLabel *equalabel4Slider_44 = nullptr;
    QLabel *equalabel2Slider_44 = nullptr;
    QLabel *equalabel24Slider_48 = nullptr;
    QLabel *equalabel10Slider_48 = nullptr;
    QLabel *equalabel6Slider_48 = nullptr;
    QLabel *equalabel4Slider_48 = nullptr;
    QLabel *equalabel2Slider_48 = nullptr;
    QComboBox *monoDownMixCombo = nullptr;
    QComboBox *slowFastCombo = nullptr;           // on drcframe
    QLabel *digitalVolumeValue = nullptr;
    QLabel *preScaleValue = nullptr;
    QLabel *agctimevalue = nullptr;
    QLabel *agctargetvalue = nullptr;
    QLabel *agcgaincvalue = nullptr;
    QLabel *agcnoisevalue = nullptr;
    QLabel *agcfifthvalue = nullptr;
    QLabel *finalLimitervalue = nullptr;
    QLabel *befreqcvalue1 = nullptr;
    QLabel *befreqcvalue2 = nullptr;
    QLabel *begainvalue2 = nullptr;
    QLabel *begainvalue1 = nullptr;
    QLabel *beprocessingvalue1 = nullptr;
    QLabel *beprocessingvalue2 = nullptr;
    ZIVCheckBox *BassEnhancementcb1 = nullptr;
    ZIVCheckBox *BassEnhancementcb2 = nullptr;
    OrviThermo *BEFreqThermo2 = nullptr;
    OrviThermo *BEFreqThermo1 = nullptr;
    OrviThermo *BEGainThermo2 = nullptr;
    OrviThermo *BEGainThermo1 = nullptr;
    OrviThermo *BEProcessingThermo2 = nullptr;
    OrviThermo *BEProcessingThermo1 = nullptr;
    ThumbLabel *BE_FREQ_SLIDER1 = nullptr;
    ThumbLabel *BE_FREQ_SLIDER2 = nullptr;
    ThumbLabel *BE_GAIN_SLIDER1 = nullptr;
    ThumbLabel *BE_GAIN_SLIDER2 = nullptr;
    ThumbLabel *BE_PROCESSING_SLIDER1 = nullptr;
    ThumbLabel *BE_PROCESSING_SLIDER2 = nullptr;
    OrviThermo *master_equaliser_Thermo = nullptr;
    ThumbLabel *MASTEREQUALISER_SLIDER = nullptr;
    // Dynamics band-frequency captions (drcframe).
    QLabel *qLabelDRC_48000_24 = nullptr;
    QLabel *qLabelDRC_48000_10 = nullptr;
    QLabel *qLabelDRC_48000_6 = nullptr;
    QLabel *qLabelDRC_48000_4 = nullptr;
    QLabel *qLabelDRC_48000_2 = nullptr;
    QLabel *qLabelDRC_44100_24 = nullptr;
    QLabel *qLabelDRC_44100_10 = nullptr;
    QLabel *qLabelDRC_44100_6 = nullptr;
    QLabel *qLabelDRC_44100_4 = nullptr;
    QLabel *qLabelDRC_44100_2 = nullptr;
    QLabel *qLabelDRC_32000_24 = nullptr;
    QLabel *qLabelDRC_32000_10 = nullptr;
    QLabel *qLabelDRC_32000_6 = nullptr;
    QLabel *qLabelDRC_32000_4 = nullptr;
    QLabel *qLabelDRC_32000_2 = nullptr;

    // Stereo, multiband and clipping controls (third builder, frame_6).
    ZIVCheckBox *AutoStereoTargetcheckbox = nullptr;
    OrviThermo *stereoThermo = nullptr;
    ThumbLabel *stereoTargetThumb = nullptr;
    QLabel *stereoTargetLabel = nullptr;
    OrviThermo *stereoLevelThermo = nullptr;
    QLabel *stereoLevelLabel = nullptr;
    QLabel *stereoTargetSetLabel = nullptr;
    ThumbLabel *stereoLevelThumb = nullptr;
    OrviThermo *Multiband1Thermo = nullptr;
    ThumbLabel *Multiband1Thumb = nullptr;
    OrviThermo *Multiband2Thermo = nullptr;
    ThumbLabel *Multiband2Thumb = nullptr;
    OrviThermo *Multiband3Thermo = nullptr;
    ThumbLabel *Multiband3Thumb = nullptr;
    ZIVButton *delayuparrow2 = nullptr;
    ZIVButton *delaydownarrow2 = nullptr;
    ZIVButton *band2uparrow = nullptr;
    ZIVButton *band2downarrow = nullptr;
    QLineEdit *band1ValueEdit = nullptr;
    QLineEdit *band2ValueEdit = nullptr;
    QLabel *qClippingLabel = nullptr;             // holds the two clipping sliders
    ZIVCheckBox *clippingCheckBox = nullptr;
    QSlider *qLeftClippingSlider = nullptr;
    QSlider *qRightClippingSlider = nullptr;
    QLabel *qClippingLeftLabel = nullptr;
    QLabel *qClippingRightLabel = nullptr;

    // Header, menu bar and the help and contact pages.
    QLabel *HeaderLabel = nullptr;
    ZIVLabel *zivLogoLabel = nullptr;
    QMenuBar *menubar = nullptr;
    QMenu *menuProfiles = nullptr;
    QMenu *menuChannels = nullptr;
    QMenu *menuLog = nullptr;
    QMenu *menuView = nullptr;
    ZIVBrowser *helpBrowser = nullptr;
    LinkLabel *contactMailLink = nullptr;
    QLabel *contactInfoLabel = nullptr;
    LinkLabel *contactWebLink = nullptr;

    // Status lines, bypass box and single thumbs (frame_6).
    ThumbLabel *tonalThumb = nullptr;
    ThumbLabel *refineThumb = nullptr;
    ThumbLabel *teepThumb = nullptr;
    QFrame *teepCoverFrame = nullptr;
    ZIVCheckBox *byPass = nullptr;
    QLabel *inputDeviceLabel = nullptr;
    QLabel *outputDeviceLabel = nullptr;
    QLabel *sampleRateLabel = nullptr;
    QLabel *currentProfileLabelLeft = nullptr;
    QLabel *currentProfileLabel = nullptr;
    ZIVButton *upArrowTb = nullptr;
    ZIVButton *downArrowTb = nullptr;
    QFrame *spareFrame = nullptr;
    QFrame *profilePasswordFrame = nullptr;
    QLabel *profilePasswordLabel = nullptr;
    QLineEdit *profilePasswordEdit = nullptr;
    QToolButton *profilePasswordOkTb = nullptr;

    // Selectors (frame_6).
    QComboBox *bandCombo = nullptr;
    QLineEdit *delayValueEdit = nullptr;
    QComboBox *bandCountCombo = nullptr;
    QComboBox *genreCombo = nullptr;

    // Processing section knobs, switches and meters (frame_6).
    QwtKnob *veKnob = nullptr;
    QwtKnob *sfsknob = nullptr;
    QwtKnob *zivKnob = nullptr;
    QwtKnob *drcKnob = nullptr;
    QwtKnob *icsKnob = nullptr;
    QwtKnob *dlfrKnob = nullptr;
    ZIVCheckBox *clickcb = nullptr;
    ZIVCheckBox *sfscb = nullptr;
    ZIVCheckBox *ifscb = nullptr;
    ZIVCheckBox *drccb = nullptr;
    ZIVButton *delayuparrow = nullptr;
    ZIVButton *delaydownarrow = nullptr;
    ZIVCheckBox *envcb = nullptr;
    ZIVCheckBox *agccb = nullptr;
    ZIVCheckBox *equalisercb = nullptr;
    OrviThermo *icsThermo = nullptr;
    OrviThermo *sfsThermo = nullptr;
    OrviThermo *agctimeThermo = nullptr;
    OrviThermo *agclevelThermo = nullptr;
    OrviThermo *agcProcessingLevelThermo = nullptr;
    OrviThermo *agcNoiseLevelThermo = nullptr;
    OrviThermo *agcFifthThermo = nullptr;
    OrviThermo *envThermo = nullptr;
    OrviThermo *envThermo2 = nullptr;

    // All-band speaker buttons (drcframe2).
    ZIVButton *speakerOffAllButton = nullptr;
    ZIVButton *speakerAllButton = nullptr;

    // Dynamics captions and the input/output graph page.
    QLabel *opPointLabel = nullptr;               // on drcframe
    QDialog *linearGraphDialog = nullptr;
    QwtPlot *qLinearGraphPlot = nullptr;
    QLabel *linearGraphBandLabel = nullptr;
    QLabel *expThresholdLabel = nullptr;          // on drcframe
    QLabel *compThresholdLabel = nullptr;
    QLabel *limThresholdLabel = nullptr;
    QLabel *noiseThresholdLabel = nullptr;
    cVerticalLabel *attackTimeLabel = nullptr;    // on drcframe2
    QLabel *processingLevelsLabel = nullptr;
    cVerticalLabel *releaseTimeLabel = nullptr;

    // Section thumbs (frame_6).
    ThumbLabel *SFS_SLIDER = nullptr;
    ThumbLabel *ICS_SLIDER = nullptr;
    ThumbLabel *AGCTIME_SLIDER = nullptr;
    ThumbLabel *AGCLEVEL_SLIDER = nullptr;
    ThumbLabel *AGCPROCESSINGLEVEL_SLIDER = nullptr;
    ThumbLabel *AGCNOISELEVEL_SLIDER = nullptr;
    ThumbLabel *AGCFIFTH_SLIDER = nullptr;
    OrviThermo *zivThermo = nullptr;
    ThumbLabel *zivThumb = nullptr;
    ThumbLabel *ENV_SLIDER = nullptr;
    ThumbLabel *ENV_SLIDER2 = nullptr;

    // Section labels, the advanced-dynamics toggle and the switches (frame_6).
    QLabel *sfsLabel = nullptr;
    QLabel *veLabel = nullptr;
    QLabel *envLabel = nullptr;
    QLabel *equaLabel = nullptr;
    QLabel *agcLabel = nullptr;
    ZIVButton *extendedDRCButton = nullptr;
    ZIVButton *extendedDRCHideButton = nullptr;
    QLabel *ShowDRClabel = nullptr;
    QLabel *bandlabel = nullptr;
    QLabel *delaylabel = nullptr;
    QLabel *stereoLabel = nullptr;
    ZIVCheckBox *stereoProcb = nullptr;
    ZIVCheckBox *imageStabProcb = nullptr;
    ZIVCheckBox *Multibandcheckbox = nullptr;
    QLabel *timeLabel = nullptr;                  // "Rel.Time"; the form has its own
    QLabel *levelLabel = nullptr;
    QRadioButton *mobile = nullptr;
    QRadioButton *broadcast = nullptr;

    // Band strip controls (drcframe2) and the reset buttons (frame_6).
    ZIVButton *resetButton = nullptr;
    ZIVButton *resetButton2 = nullptr;
    ZIVCheckBox *opLock = nullptr;                // "Master Lock"
    ZIVCheckBox *opLock2 = nullptr;
    ZIVCheckBox *ThresholdLock = nullptr;
    ZIVCheckBox *AttackLock = nullptr;
    ZIVCheckBox *ReleaseLock = nullptr;
    ZIVCheckBox *ProcessingLock = nullptr;
    ZIVCheckBox *ExpansionLock = nullptr;
    ZIVCheckBox *NoiseLock = nullptr;
    QRadioButton *looseCoupling = nullptr;
    QRadioButton *tightCoupling = nullptr;
    QRadioButton *noCoupling = nullptr;
    ZIVCheckBox *bandCheck10 = nullptr;

    // The default-frequency question (a separate window, never shown).
    QToolButton *setDefaultButton = nullptr;
    QDialog *defaultFrequencyDialog = nullptr;
    QToolButton *defaultFrequencyYesButton = nullptr;
    QToolButton *defaultFrequencyNoButton = nullptr;

    // Axis texts of every sample rate and band layout (frame_6, hidden).
    QLabel *label10Spectrum_32 = nullptr;
    QLabel *label_32_10 = nullptr;
    QLabel *label_32_6 = nullptr;
    QLabel *label_32_4 = nullptr;
    QLabel *frequencylabel = nullptr;
    QLabel *label24Spectrum_44 = nullptr;
    QLabel *label10Spectrum_44 = nullptr;
    QLabel *label_44_10 = nullptr;
    QLabel *label_44_6 = nullptr;
    QLabel *label_44_4 = nullptr;
    QLabel *label24Spectrum_48 = nullptr;
    QLabel *label10Spectrum_48 = nullptr;
    QLabel *label_48_10 = nullptr;
    QLabel *label_48_6 = nullptr;
    QLabel *label_48_4 = nullptr;

    // DLFR and output meters (frame_6).
    OrviThermo *dlfr1Thermo = nullptr;
    OrviThermo *dlfr2Thermo = nullptr;
    OrviThermo *dlfr3Thermo = nullptr;
    OrviThermo *dlfr4Thermo = nullptr;
    OrviThermo *dlfr5Thermo = nullptr;
    OrviThermo *dlfr6Thermo = nullptr;
    OrviThermo *dlfrRefineThermo = nullptr;
    OrviThermo *dlfrTonalThermo = nullptr;
    ThumbLabel *dlfr1Thumb = nullptr;
    ThumbLabel *dlfr2Thumb = nullptr;
    ThumbLabel *dlfr3Thumb = nullptr;
    ThumbLabel *dlfr4Thumb = nullptr;
    ThumbLabel *dlfr5Thumb = nullptr;
    ThumbLabel *dlfr6Thumb = nullptr;
    ThumbLabel *dlfrRefineThumb = nullptr;
    ThumbLabel *dlfrTonalThumb = nullptr;
    OrviThermo *ThermoLeftOutput = nullptr;
    OrviThermo *ThermoRightOutput = nullptr;
};
