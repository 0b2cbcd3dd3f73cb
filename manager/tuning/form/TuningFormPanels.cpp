// Splash screen, pages, demonstration frame, input frame, window background and
// the main and dynamics panels of the form "Dialog".
#include "TuningFormRows.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplashScreen>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <qwt_scale_widget.h>

namespace TuningForm {
namespace {

using F = Form;

// Created with an empty picture and no extra flags; a separate window owned by
// the tuning window.
QWidget *makeSplash(Form &form, QWidget *parent)
{
    auto *s = new QSplashScreen(QPixmap());
    // setParent with a parent alone would clear the window flags and turn the splash into a child
    // drawn inside the tuning window. Passing its own flags back keeps it a separate window, while
    // the parent still deletes it.
    s->setParent(parent, s->windowFlags());
    form.splashScreen = s;
    return s;
}

void splash(QWidget *w)
{
    auto *s = static_cast<QSplashScreen *>(w);
    s->showMessage(QString(), Qt::AlignLeft, Qt::black);
    // Setting the picture also resizes the splash to it. Setups run after the common settings, so
    // the picture decides the final size and not the 500 by 300 of the row.
    s->setPixmap(QPixmap(QStringLiteral(":/images/FlashScreen.png")));
}

void scrollAsNeeded(QWidget *w)
{
    // Casts to the common base of lists, text views and scroll areas, so the setup can serve any
    // of them; a widget outside that family must not be given it.
    static_cast<QAbstractScrollArea *>(w)->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void darkBackground(QWidget *w)
{
    // Names a palette role instead of a fixed colour, so the shade follows the palette in force.
    w->setBackgroundRole(QPalette::Dark);
}

void readOnly(QWidget *w)
{
    // A QTextBrowser already starts read-only; the call states that the about text is not for
    // editing.
    static_cast<QTextBrowser *>(w)->setReadOnly(true);
}

void winPanelSunken(QWidget *w)
{
    // Shape and shadow are separate parts of the frame style, so neither call undoes the other.
    static_cast<QFrame *>(w)->setFrameShape(QFrame::WinPanel);
    static_cast<QFrame *>(w)->setFrameShadow(QFrame::Sunken);
}

// The toolkit's defaults, set explicitly as the form does.
void adobeSelect(QWidget *w)
{
    w->setCursor(QCursor(Qt::ArrowCursor));
    w->setMouseTracking(false);
    w->setFocusPolicy(Qt::StrongFocus);
}

void enabled(QWidget *w)
{
    w->setEnabled(true);
}

void playPosition(QWidget *w)
{
    auto *s = static_cast<QSlider *>(w);
    // A click in the groove moves by the page step, so it shifts the position by 1 instead of the
    // default 10. The range is not set here and stays at the slider's default of 0 to 99 until
    // other code changes it.
    s->setPageStep(1);
    s->setOrientation(Qt::Horizontal);
}

// Maximum before value: the value 100 is not cut to the default maximum 99.
void volume(QWidget *w)
{
    auto *s = static_cast<QSlider *>(w);
    s->setOrientation(Qt::Horizontal);
    s->setMaximum(100);
    s->setValue(100);
    s->setSliderPosition(100);
    s->setInvertedAppearance(false);
    // Reverses the wheel and the keys only: page up now lowers the value. The picture is not
    // reversed, so the maximum stays at the right end, where the value 100 puts the handle.
    s->setInvertedControls(true);
}

void bankSlider(QWidget *w)
{
    auto *s = static_cast<QSlider *>(w);
    // A child widget is see-through wherever it paints nothing, so without this the parent would
    // show around the groove and handle. The range keeps the slider's default of 0 to 99.
    s->setAutoFillBackground(true);
    s->setOrientation(Qt::Horizontal);
    s->setInvertedAppearance(false);
}

void hiddenNoFramePlain(QWidget *w)
{
    // A row has room for one setup function, so combined settings need a function of their own
    // that calls the shared one.
    noFramePlain(w);
    // An explicit hide outlasts the showing of the parent: the frame stays hidden when the window
    // opens, until something calls show on it.
    w->hide();
}

void alignLeftCentre(QWidget *w)
{
    // AlignLeading and AlignLeft are the same flag, so this means left and vertically centred. In
    // a right-to-left layout the label mirrors it to the right.
    static_cast<QLabel *>(w)->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
}

// Scaled once, to exactly the label's size, without keeping the aspect ratio.
void drcPicture(QWidget *w)
{
    // If the picture cannot be loaded, the pixmap is null, scaling it gives another null one and
    // the label stays empty.
    const QPixmap p(QStringLiteral(":/images/GUIDesignFinal_Ext.png"));
    // 400 by 864 repeats the size in the drclabel row of panelRows. Change both together, or the
    // picture will be cut off or leave a margin.
    static_cast<QLabel *>(w)->setPixmap(p.scaled(400, 864, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void noAutoRaise(QWidget *w)
{
    // With auto-raise on, the button would show its raised edge only under the mouse; off, the
    // edge is there all the time.
    static_cast<QToolButton *>(w)->setAutoRaise(false);
}

// Fits the 100 by 23 buttons of the demonstration frame: the icon takes the full height and leaves
// 9 pixels of the width.
constexpr QSize Icon91 = {91, 23};

} // namespace

// Each page's row stands before the rows of its children, because in<> reads the parent from the
// form at the moment the child is built; a child moved above its page would get the member before
// make has filled it. helpTable is not inside helpScrollArea: both are children of helpDialog, and
// the table, made later, lies over the area from x 180 to 509, ending at the dialog's right edge.
FormTable pageRows()
{
    // Rows hold functions that fetch or create widgets, never widget pointers, so the table is
    // filled once and can build any number of forms.
    static const FormRow rows[] = {
        {makeSplash, window, nullptr, {550, 300, 500, 300}, Inherit, NoFont, splash},
        {make<&F::helpDialog>, window, nullptr, {475, 100, 510, 600}, Inherit, NoFont, nullptr, "Perceptual Tonemill Help"},
        {make<&F::helpCloseTb>, in<&F::helpDialog>, nullptr, {225, 570, 50, 20}},
        {make<&F::helpTopicsLst>, in<&F::helpDialog>, nullptr, {5, 5, 165, 550}, Inherit, TimesNewRoman10, scrollAsNeeded},
        {make<&F::helpScrollArea>, in<&F::helpDialog>, nullptr, {178, 5, 355, 550}, Inherit, NoFont, darkBackground},
        {make<&F::helpTable>, in<&F::helpDialog>, nullptr, {180, 5, 330, 550}},
        {make<&F::aboutDialog>, window, nullptr, {530, 200, 400, 200}, Inherit, NoFont, nullptr, "About Perceptual Tonemill"},
        {make<&F::aboutBrowser>, in<&F::aboutDialog>, nullptr, {10, 60, 380, 100}, Inherit, NoFont, readOnly},
        {make<&F::aboutCloseTb>, in<&F::aboutDialog>, nullptr, {180, 170, 40, 20}},
        {make<&F::aboutTitleLabel>, in<&F::aboutDialog>, nullptr, {50, 10, 300, 40}, Inherit, ShellDlg12Bold, nullptr, "Perceptual Tonemill"},
        {make<&F::aboutLogoLabel>, in<&F::aboutDialog>, nullptr, {10, 10, 40, 40}, Inherit, NoFont, nullptr, nullptr, ":/images/ZIV.png"},
        {make<&F::contactDialog>, window, nullptr, {530, 200, 400, 200}, Inherit, NoFont, nullptr, "Contact Us"},
        {make<&F::contactLogoLabel>, in<&F::contactDialog>, nullptr, {10, 10, 40, 40}, Inherit, NoFont, nullptr, nullptr, ":/images/ZIV.png"},
        {make<&F::contactTitleLabel>, in<&F::contactDialog>, nullptr, {50, 10, 300, 40}, Inherit, ShellDlg12Bold, nullptr, "Perceptual Tonemill"},
        {make<&F::sampleRateDialog>, window, nullptr, {675, 330, 100, 140}, Inherit, NoFont, nullptr, "Select sample rate"},
        {make<&F::sampleRateDialogLst>, in<&F::sampleRateDialog>, nullptr, {10, 10, 85, 90}},
        {make<&F::sampleRateDialogOkTb>, in<&F::sampleRateDialog>, nullptr, {35, 110, 40, 20}, Inherit, NoFont, nullptr, "OK"},
    };
    return table(rows);
}

// Pictures under "Photoshop/" are files beside the program; missing ones leave
// the widget without a picture.
FormTable demoRows()
{
    // Most buttons come in pairs that share one rectangle, such as zivButton and ZIVSelectButton
    // at {10, 128, 100, 23}. The Select buttons are made after all the plain ones and so cover
    // them; pause and play, and unmute and mute, overlap in the same way with the second on top.
    // Nothing in these rows hides either half, so showing the lower one means hiding the upper.
    // Rectangles add up through the parents: zivButton lies at x 10 + 50 + 10 = 70 and y 50 + 240
    // + 128 = 418 in the window.
    static const FormRow rows[] = {
        {make<&F::frame>, window, "frame", {10, 50, 361, 481}, Inherit, NoFont, noFramePlain},
        {make<&F::label_4>, in<&F::frame>, "label_4", {30, 240, 21, 160}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Technology1.png"},
        {make<&F::frame_2>, in<&F::frame>, "frame_2", {50, 240, 120, 160}, P2, NoFont, winPanelSunken},
        {make<&F::zivButton>, in<&F::frame_2>, "zivButton", {10, 128, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/ZIV.png", Icon91},
        {make<&F::dxpproButton>, in<&F::frame_2>, "dxpproButton", {10, 98, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/DXpPro.png", Icon91},
        {make<&F::originalButton>, in<&F::frame_2>, "originalButton", {10, 8, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Original.png", Icon91},
        {make<&F::goldwaveButton>, in<&F::frame_2>, "goldwaveButton", {10, 38, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/GoldWave.png", Icon91},
        {make<&F::adobeButton>, in<&F::frame_2>, "adobeButton", {10, 68, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Adobe.png", Icon91},
        {make<&F::goldwaveSelectButton>, in<&F::frame_2>, "goldwaveSelectButton", {10, 38, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/GoldwaveSelect.png", Icon91},
        {make<&F::dxpproSelectButton>, in<&F::frame_2>, "dxpproSelectButton", {10, 98, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/DxpProSelect.png", Icon91},
        {make<&F::ZIVSelectButton>, in<&F::frame_2>, "ZIVSelectButton", {10, 128, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/ZIVSelect.png", Icon91},
        {make<&F::adobeSelectButton>, in<&F::frame_2>, "adobeSelectButton", {10, 68, 100, 23}, P3, NoFont, adobeSelect, nullptr, "Photoshop/AdobeSelect.png", Icon91},
        {make<&F::originalSelectButton>, in<&F::frame_2>, "originalSelectButton", {10, 8, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/OriginalSelect.png", Icon91},
        {make<&F::label_5>, in<&F::frame>, "label_5", {180, 240, 21, 111}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Samples.png"},
        {make<&F::frame_3>, in<&F::frame>, "frame_3", {200, 240, 121, 111}, Inherit, NoFont, winPanelSunken},
        {make<&F::sample1Button>, in<&F::frame_3>, "sample1Button", {10, 10, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Sample1.png", Icon91},
        {make<&F::sample2Button>, in<&F::frame_3>, "sample2Button", {10, 43, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Sample2.png", Icon91},
        {make<&F::sample3Button>, in<&F::frame_3>, "sample3Button", {10, 75, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Sample3.png", Icon91},
        {make<&F::sample2SelectButton>, in<&F::frame_3>, "sample2SelectButton", {10, 43, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Sample2Select.png", Icon91},
        {make<&F::sample3SelectButton>, in<&F::frame_3>, "sample3SelectButton", {10, 75, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Sample3Select.png", Icon91},
        {make<&F::sample1SelectButton>, in<&F::frame_3>, "sample1SelectButton", {10, 10, 100, 23}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Sample1Select.png", Icon91},
        {make<&F::pauseButton>, in<&F::frame>, "pauseButton", {140, 430, 30, 30}, Inherit, NoFont, enabled, nullptr, "Photoshop/Pause.png", {35, 35}},
        {make<&F::playButton>, in<&F::frame>, "playButton", {140, 430, 30, 30}, Inherit, NoFont, noMouseTracking, nullptr, "Photoshop/PlayNew3.png", {35, 35}},
        {make<&F::unmuteButton>, in<&F::frame>, "unmuteButton", {240, 420, 30, 30}, Inherit, NoFont, nullptr, nullptr, "Photoshop/UnMute.png", {45, 45}},
        {make<&F::muteButton>, in<&F::frame>, "muteButton", {240, 420, 30, 30}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Mute.png", {45, 45}},
        {make<&F::stopButton>, in<&F::frame>, "stopButton", {190, 420, 30, 30}, Inherit, NoFont, nullptr, nullptr, "Photoshop/StopNew.png", {40, 40}},
        {make<&F::playPositionSlider>, in<&F::frame>, "playPositionSlider", {30, 210, 301, 20}, P4, NoFont, playPosition},
    };
    return table(rows);
}

// The combo boxes laid over label's picture come much later (device panels).
FormTable inputFrameRows()
{
    // The order decides what covers what inside frame_4. label, 180 high from y 0, comes after the
    // waveform labels and the scales and so lies over them. frame_5 starts at y 160 and comes
    // later still, so it covers the lowest 20 pixels of label where they overlap. In the bank of
    // sliders each row is 10 high and 10 above the one before, from y 190 up to 90. The names
    // leave that order near the top: 41 is at 110, 43 at 100 and 42 at 90.
    static const FormRow rows[] = {
        {make<&F::frame_4>, window, "frame_4", {20, 40, 411, 581}, Inherit, NoFont, noFramePlain},
        {make<&F::label_9>, in<&F::frame_4>, "label_9", {90, 20, 0, 50}, P5, NoFont, nullptr, nullptr, "Photoshop/WaveformNew1.png"},
        {make<&F::label_43>, in<&F::frame_4>, "label_43", {90, 30, 0, 50}, P5, NoFont, nullptr, nullptr, "Photoshop/WaveformNew1.png"},
        {make<&F::Scale>, in<&F::frame_4>, "Scale", {140, 100, 201, 16}},
        {make<&F::Scale_2>, in<&F::Scale>, "Scale_2", {20, -120, 16, 161}},
        {make<&F::label_42>, in<&F::frame_4>, "label_42", {240, 530, 150, 20}, P6, NoFont, hide, nullptr, "Photoshop/VolumeControllerHori.png"},
        {make<&F::volumeSlider>, in<&F::frame_4>, "volumeSlider", {240, 540, 151, 21}, P7, NoFont, volume},
        {make<&F::label>, in<&F::frame_4>, "label", {10, 0, 391, 180}, P8, NoFont, noFramePlain, nullptr, "Photoshop/RoundBorderLabelBig.png"},
        {make<&F::frame_5>, in<&F::frame_4>, "frame_5", {120, 160, 171, 221}, Inherit, NoFont, noFramePlain},
        // Touching rows, made from the bottom up.
        {make<&F::horizontalSlider_51>, in<&F::frame_5>, "horizontalSlider_51", {10, 190, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_50>, in<&F::frame_5>, "horizontalSlider_50", {10, 180, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_49>, in<&F::frame_5>, "horizontalSlider_49", {10, 170, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_48>, in<&F::frame_5>, "horizontalSlider_48", {10, 160, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_47>, in<&F::frame_5>, "horizontalSlider_47", {10, 150, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_46>, in<&F::frame_5>, "horizontalSlider_46", {10, 140, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_45>, in<&F::frame_5>, "horizontalSlider_45", {10, 130, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_44>, in<&F::frame_5>, "horizontalSlider_44", {10, 120, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_41>, in<&F::frame_5>, "horizontalSlider_41", {10, 110, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_43>, in<&F::frame_5>, "horizontalSlider_43", {10, 100, 150, 10}, P9, NoFont, bankSlider},
        {make<&F::horizontalSlider_42>, in<&F::frame_5>, "horizontalSlider_42", {10, 90, 150, 10}, P9, NoFont, bankSlider},
    };
    return table(rows);
}

// The two pictures are opaque and cover everything made on the window before them.
FormTable panelRows()
{
    // Whatever must stay visible on the two pictures has to come after them: toolButton_4 at x 700
    // lies on drclabel, which spans 577 to 976, and frame_6 lies on BackgroundLabel. frame_6 is
    // also the parent of the slider and control rows, so this table must run before those.
    // drcframe and drcframe2 share the corner (577, 40) and the object name, so tell them apart by
    // member; drcframe is 773 wide and starts hidden, drcframe2 is 400 wide and is not hidden
    // here. Rectangles in frame_6 are offset by 10, so label_17 at (79, 272) appears at (89, 282).
    static const FormRow rows[] = {
        {make<&F::label_2>, window, "label_2", {10, 0, 111, 31}, Inherit, NoFont, nullptr, nullptr, "Photoshop/Logo.png"},
        {make<&F::label_32>, window, "label_32", {370, 415, 10, 10}, P10, Arial6, alignLeftCentre},
        {make<&F::label_33>, window, "label_33", {370, 425, 10, 10}, P10, Arial6, alignLeftCentre},
        {make<&F::label_34>, window, "label_34", {370, 435, 10, 10}, P10, Arial6, alignLeftCentre},
        {make<&F::label_35>, window, "label_35", {370, 445, 10, 10}, P10, Arial6, alignLeftCentre},
        {make<&F::label_36>, window, "label_36", {370, 455, 10, 10}, P10, Arial6, alignLeftCentre},
        {make<&F::label_37>, window, "label_37", {590, 420, 20, 20}, P10, Arial6, alignLeftCentre},
        {make<&F::label_38>, window, "label_38", {590, 470, 10, 10}, P10, Arial6, alignLeftCentre},
        {make<&F::BackgroundLabel>, window, "BackgroundLabel", {0, 0, 550, 800}, Inherit, NoFont, nullptr, nullptr, ":/images/GUIDesignFinal.png"},
        {make<&F::drclabel>, window, "drclabel", {577, 0, 400, 864}, Inherit, NoFont, drcPicture},
        {make<&F::toolButton_4>, window, "toolButton_4", {700, 15, 15, 15}, P11, NoFont, noAutoRaise, nullptr, ":/images/CloseSilver.png", {20, 20}},
        {make<&F::frame_6>, window, "frame_6", {10, 10, 531, 780}, P12, NoFont, noFramePlain},
        {make<&F::drcframe>, window, "drcframe", {577, 40, 773, 864}, P12, NoFont, hiddenNoFramePlain},
        {make<&F::drcframe2>, window, "drcframe", {577, 40, 400, 864}, P12, NoFont, noFramePlain},
        {make<&F::label_17>, in<&F::frame_6>, "label_17", {79, 272, 35, 16}, P13, Arial7},
        {make<&F::label_18>, in<&F::frame_6>, "label_18", {255, 290, 35, 16}, P13, Arial7},
        {make<&F::label_19>, in<&F::frame_6>, "label_19", {420, 282, 35, 16}, P13, Arial7},
    };
    // Only the pointer and the count are handed out; the rows stay in the static array above.
    return table(rows);
}

} // namespace TuningForm
