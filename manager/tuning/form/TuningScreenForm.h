/*
 * Holds one pointer for each widget that code has to reach later. The members start out null; the
 * row tables name them as pointers to members, both to store a new widget and to find the parent
 * of the next one. A parent's member therefore has to be filled before the rows of its children
 * are run. The pointers do not own anything, and none is reset when Qt deletes a widget together
 * with its parent.
 */
#pragma once
// The widgets of the tuning screen's form "Dialog", one member each. Object names
// repeat ("label_25", "drcframe", "View4Tb", "qwtPlot", "Thermo", "label_39", ...),
// so a widget whose object name is shared or missing has a member name of its own;
// all code reaches the widgets through these members, never by object name.
// The widgets belong to their parents; nothing here deletes them.

class QComboBox;
// Declarations are enough because the struct holds only pointers. Code that calls a widget or
// casts to its type has to include the full Qt or Qwt header itself.
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplashScreen;
class QTableWidget;
class QTextBrowser;
class QToolButton;
class QWidget;
class QwtPlot;
class QwtScaleWidget;
class OrviThermo;

// A copy of this struct would point to the same widgets and would miss any member filled later, so
// pass it by reference. Renaming or retyping a member also touches the table row that names it.
struct TuningScreenForm {
    // Splash screen and the pages: separate windows owned by the tuning window.
    QSplashScreen *splashScreen = nullptr;
    QDialog *helpDialog = nullptr;
    QToolButton *helpCloseTb = nullptr;
    QListWidget *helpTopicsLst = nullptr;
    QScrollArea *helpScrollArea = nullptr;
    QTableWidget *helpTable = nullptr;
    QDialog *aboutDialog = nullptr;
    QTextBrowser *aboutBrowser = nullptr;
    QToolButton *aboutCloseTb = nullptr;
    QLabel *aboutTitleLabel = nullptr;
    QLabel *aboutLogoLabel = nullptr;
    QDialog *contactDialog = nullptr;
    QLabel *contactLogoLabel = nullptr;
    QLabel *contactTitleLabel = nullptr;
    QDialog *sampleRateDialog = nullptr;
    QListWidget *sampleRateDialogLst = nullptr;
    QToolButton *sampleRateDialogOkTb = nullptr;

    // Demonstration frame (covered by the background picture; inert).
    QFrame *frame = nullptr;
    QLabel *label_4 = nullptr;
    QFrame *frame_2 = nullptr;
    QPushButton *zivButton = nullptr;
    QPushButton *dxpproButton = nullptr;
    QPushButton *originalButton = nullptr;
    QPushButton *goldwaveButton = nullptr;
    QPushButton *adobeButton = nullptr;
    QPushButton *goldwaveSelectButton = nullptr;
    QPushButton *dxpproSelectButton = nullptr;
    QPushButton *ZIVSelectButton = nullptr;
    QPushButton *adobeSelectButton = nullptr;
    QPushButton *originalSelectButton = nullptr;
    QLabel *label_5 = nullptr;
    QFrame *frame_3 = nullptr;
    QPushButton *sample1Button = nullptr;
    QPushButton *sample2Button = nullptr;
    QPushButton *sample3Button = nullptr;
    QPushButton *sample2SelectButton = nullptr;
    QPushButton *sample3SelectButton = nullptr;
    QPushButton *sample1SelectButton = nullptr;
    QToolButton *pauseButton = nullptr;
    QToolButton *playButton = nullptr;
    QToolButton *unmuteButton = nullptr;
    QToolButton *muteButton = nullptr;
    QToolButton *stopButton = nullptr;
    QSlider *playPositionSlider = nullptr;

    // Input frame (covered by the background picture; inert).
    QFrame *frame_4 = nullptr;
    QLabel *label_9 = nullptr;
    QLabel *label_43 = nullptr;
    QwtScaleWidget *Scale = nullptr;
    QwtScaleWidget *Scale_2 = nullptr;
    QLabel *label_42 = nullptr;
    QSlider *volumeSlider = nullptr;
    QLabel *label = nullptr;
    QFrame *frame_5 = nullptr;
    QSlider *horizontalSlider_41 = nullptr;
    QSlider *horizontalSlider_42 = nullptr;
    QSlider *horizontalSlider_43 = nullptr;
    QSlider *horizontalSlider_44 = nullptr;
    QSlider *horizontalSlider_45 = nullptr;
    QSlider *horizontalSlider_46 = nullptr;
    QSlider *horizontalSlider_47 = nullptr;
    QSlider *horizontalSlider_48 = nullptr;
    QSlider *horizontalSlider_49 = nullptr;
    QSlider *horizontalSlider_50 = nullptr;
    QSlider *horizontalSlider_51 = nullptr;

    // Window background, the main panel and the two dynamics panels.
    QLabel *label_2 = nullptr;
    QLabel *label_32 = nullptr;
    QLabel *label_33 = nullptr;
    QLabel *label_34 = nullptr;
    QLabel *label_35 = nullptr;
    QLabel *label_36 = nullptr;
    QLabel *label_37 = nullptr;
    QLabel *label_38 = nullptr;
    QLabel *BackgroundLabel = nullptr;
    QLabel *drclabel = nullptr;
    QToolButton *toolButton_4 = nullptr;
    // Parent of the plot frames, the device panels, the meters and several dialogs. Positions of
    // its plain child widgets are relative to it, so moving it moves them too, while the dialogs
    // keep their place on the screen.
    QFrame *frame_6 = nullptr;
    QFrame *drcframe = nullptr;  // "drcframe", 773 wide, hidden
    QFrame *drcframe2 = nullptr; // "drcframe", 400 wide, over drclabel
    QLabel *label_17 = nullptr;
    QLabel *label_18 = nullptr;
    QLabel *label_19 = nullptr;

    // Tonal, refine and fine-tune sliders.
    QSlider *verticalSlider_16 = nullptr;
    QSlider *verticalSlider_17 = nullptr;
    // Not the same widget as the member label_25 further down, although they share an object name.
    QLabel *timeLabel = nullptr; // "label_25"
    QLabel *label_10 = nullptr;
    QLabel *label_11 = nullptr;
    QLabel *label_21 = nullptr;
    QLabel *label_20 = nullptr;
    QLabel *label_31 = nullptr;
    QLabel *label_13 = nullptr;
    QSlider *verticalSlider_12 = nullptr;
    QSlider *verticalSlider_15 = nullptr;
    QSlider *verticalSlider_13 = nullptr;
    QSlider *verticalSlider_14 = nullptr;
    QSlider *verticalSlider_11 = nullptr;
    QSlider *verticalSlider_10 = nullptr;
    QSlider *verticalSlider_9 = nullptr;
    QSlider *verticalSlider_8 = nullptr;

    // Thermometers, teep slider, logo and view buttons.
    QSlider *verticalSlider_5 = nullptr;
    QSlider *verticalSlider_3 = nullptr;
    QLabel *label_22 = nullptr;
    QLabel *label_23 = nullptr;
    QLabel *label_7 = nullptr;
    QLabel *label_8 = nullptr;
    QLabel *label_14 = nullptr;
    QLabel *label_12 = nullptr;
    QLabel *label_16 = nullptr;
    QLabel *label_15 = nullptr;
    QLabel *label_25 = nullptr;
    QSlider *teepSlider = nullptr;
    // A lookup by object name could return this or the slider; only the member tells them apart.
    OrviThermo *teepThermo = nullptr; // "teepSlider"
    OrviThermo *tonalThermo = nullptr;
    OrviThermo *refineThermo = nullptr;
    QLabel *label_24 = nullptr;
    QLabel *label_3 = nullptr;
    QToolButton *monitorButtonZIV = nullptr;
    QToolButton *byPassZIV = nullptr;
    QToolButton *playButtonZIV = nullptr;
    QToolButton *playButtonZIV2 = nullptr; // "playButtonZIV"
    QToolButton *View1Tb = nullptr;
    QToolButton *View2Tb = nullptr;
    QToolButton *View3Tb = nullptr;
    QToolButton *View4Tb = nullptr;
    QToolButton *View5Tb = nullptr; // "View4Tb"
    QToolButton *View6Tb = nullptr; // "View4Tb"

    // Plot frames and plots.
    QLabel *waveformLabel = nullptr;
    QFrame *OutputSpectrogramFrame = nullptr;
    QFrame *InputSpectrogramFrame = nullptr;
    QFrame *OutputWaveformFrame = nullptr;
    QFrame *InputWaveformFrameSpare = nullptr; // "InputWaveformFrame", holds nothing
    // The one that receives the input waveform plots and their unit labels. The spare frame lies
    // directly beneath it on the same rectangle.
    QFrame *InputWaveformFrame = nullptr;
    QFrame *InputSpectrumFrame = nullptr;
    QFrame *OutputSpectrumFrame = nullptr;
    // Made after the other frames on the plot rectangle, so it covers them until it is hidden or
    // another frame is raised.
    QFrame *noPlotFrame = nullptr;
    QwtPlot *outWaveformPlot = nullptr;         // "qwtPlot"
    QwtPlot *outWaveformPlotRight = nullptr;    // "qwtPlotRight"
    QwtPlot *inWaveformPlot = nullptr;          // "qwtPlot"
    QwtPlot *inWaveformPlotRight = nullptr;     // "qwtPlotRight"
    QwtPlot *inSpectrogramPlot = nullptr;       // "qwtPlot"
    QwtPlot *outSpectrogramPlot = nullptr;      // "qwtPlot"
    QwtPlot *outSpectrogramPlotRight = nullptr; // "qwtPlotRight"
    QwtPlot *inSpectrogramPlotRight = nullptr;  // "qwtPlotRight"
    // The spectrum frames hold one plot each, whereas the waveform and spectrogram frames hold a
    // pair, the second of them named Right.
    QwtPlot *inSpectrumPlotLeft = nullptr;
    QwtPlot *outSpectrumPlotLeft = nullptr;
    QLabel *unitXAxisInSpectrum = nullptr;
    QLabel *unitYAxisInSpectrum = nullptr;
    QLabel *unitXAxisOutSpectrum = nullptr;  // "unitXAxisInSpectrum"
    QLabel *unitYAxisOutSpectrum = nullptr;
    QLabel *unitXAxisInWaveform = nullptr;   // "unitXAxisInSpectrum"
    QLabel *unitYAxisInWaveform = nullptr;   // "unitYAxisInSpectrum"
    QLabel *unitXAxisOutWaveform = nullptr;  // "unitXAxisInSpectrum"
    QLabel *unitYAxisOutWaveform = nullptr;  // "unitYAxisOutSpectrum"

    // Embedded dialogs and device frames.
    QFrame *errorFrame = nullptr;
    QLabel *errorPictureLabel = nullptr; // "label_39"
    QToolButton *errorOKTb = nullptr;
    // A QDialog in spite of its name, and so a separate window; errorFrame above is a real frame
    // inside frame_6.
    QDialog *saveProfileFrame = nullptr;
    QDialog *tenBandGUIOpenDialog = nullptr; // "10BandGUIOpenDialog"
    // Its rectangle reaches beneath the Save and Cancel buttons. They are made after it, lie above
    // it and so get the mouse clicks.
    QLabel *saveProfileHintLabel = nullptr;  // "label_39"
    QLineEdit *saveProfileName = nullptr;
    QToolButton *saveProfileTb = nullptr;
    QToolButton *cancelProfileTb = nullptr;
    QToolButton *OpenNewGUITb = nullptr;
    QToolButton *cancelOpenNewGUITb = nullptr;
    QDialog *updateProfileScreen = nullptr;
    QLabel *updateProfileLabel = nullptr;
    QToolButton *yesBtn1 = nullptr;
    QToolButton *noBtn1 = nullptr;
    // This dialog and its two buttons have no object name, so these members are the only handle on
    // them.
    QDialog *saveConfirmDialog = nullptr;
    QToolButton *saveConfirmYesTb = nullptr;
    QToolButton *saveConfirmNoTb = nullptr;
    QFrame *frame_7 = nullptr;
    // "label_39": frame_7's picture label first, then frame_8's, which it keeps.
    QLabel *devicePictureLabel = nullptr;
    // A child of frame_4, like sampleRatesComboBox, although both are created along with the
    // device panels; hiding frame_7 leaves them as they are.
    QComboBox *inputDevicesComboBox = nullptr;
    QListWidget *sampleRatesLst = nullptr;
    // Its parent is the tuning window itself, so it does not depend on a panel being there.
    QDialog *removeProfilesDialog = nullptr;
    QListWidget *removeProfilesLst = nullptr;
    QToolButton *removeProfilesApplyTb = nullptr;
    QToolButton *removeProfilesCancelTb = nullptr;
    QComboBox *sampleRatesComboBox = nullptr;
    QToolButton *inputDeviceApplyTb = nullptr;
    QFrame *frame_8 = nullptr;
    QComboBox *outputDevicesComboBox = nullptr;
    QToolButton *outputDeviceApplyTb = nullptr;
    // Deleted together with frame_7, its parent, though it shows as a window of its own.
    QDialog *frame7Dialog = nullptr;

    // Axes, level meters and logo.
    QLabel *yaxisLabel = nullptr;
    // Continues yaxisLabel downwards; the two have the same size and form one column.
    QLabel *yaxisLabelLower = nullptr; // "yaxisLabel"
    QwtScaleWidget *dbAxisScale = nullptr;
    // A plain widget, not a layout; the layout object is the next member.
    QWidget *horizontalLayout = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QLabel *label_27 = nullptr;
    // The three label_27 members are separate labels at different places, and this one carries the
    // logo picture.
    QLabel *label_27Logo = nullptr;  // "label_27"
    QLabel *label_27Strip = nullptr; // "label_27"
    OrviThermo *Thermo = nullptr;
    OrviThermo *Thermo_2 = nullptr;
    OrviThermo *horizontalThermo = nullptr; // "Thermo"
    // Lies exactly over horizontalThermo, so whichever of the two is wanted has to be shown and
    // the other hidden.
    QProgressBar *progressBar = nullptr;    // "Thermo"
    QLabel *movingLogoLabel = nullptr;
};
