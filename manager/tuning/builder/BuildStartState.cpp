// The main panel as the screen starts: the form's widgets that the screen does not
// use are hidden, a few are moved or restyled; then the single thumbs, the bypass
// box, the status lines and the selectors.
#include "BuilderRows.h"

#include "GenrePresets.h"
#include "OrviThermo.h"
#include "PlainText.h"
#include "ThumbLabel.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"

#include <QBitmap>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <qwt_plot.h>

namespace TuningBuild {

namespace {

// A button showing a picture outlined by the picture's own mask.
void maskedPicture(QToolButton *button, const QPixmap &picture)
{
    // The mask is in button coordinates and is not scaled with the icon, so the picture's size and
    // the button's size have to fit each other. Qt also limits mouse input to the masked part.
    button->setIcon(QIcon(picture));
    button->setMask(picture.mask());
    button->setBackgroundRole(QPalette::NoRole);
}

void noBackground(QWidget *w, const Row &, int)
{
    // With no fill of its own the widget lets its parent's background show through.
    w->setAutoFillBackground(false);
}

// A status line that shows the station's texts (device names) as written.
void stationText(QWidget *w, const Row &row, int i)
{
    // A QLabel guesses by default whether its text is rich text, so a device name such as
    // "<b>Line</b>" could be drawn as markup. That is why the two device lines use this function,
    // while the other status lines use noBackground alone.
    noBackground(w, row, i);
    PlainText::AsWritten(static_cast<QLabel *>(w));
}


constexpr Type StatusFont = {Arial, 7};

// Rows that overlap depend on their order. The teep thumb covers y 585 to 600 and the cover frame,
// created after it, starts at 590, so only the thumb's top 5 pixels are clear of it. The profile
// caption ends at 10 + 35 = 45, exactly where the profile name begins; move or widen the two
// together.
const Row ThumbRows[] = {
    {make<&L::tonalThumb>, in<&F::frame_6>, "tonalThumb", {302, 509, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 1},
    {make<&L::refineThumb>, in<&F::frame_6>, "refineThumb", {322, 509, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 2},
    {make<&L::teepThumb>, in<&F::frame_6>, "teepThumb", {25, 585, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 28},
    // Above the lower part of the teep thumb and its track.
    {make<&L::teepCoverFrame>, in<&F::frame_6>, nullptr, {25, 590, 150, 15}, 0, NoLook, {}, nullptr, nullptr, 0,
     Shown, noBackground},
    {make<&L::byPass>, in<&F::frame_6>, "byPass", {20, 670, 130, 25}, 0, NoLook, {}, "Bypass Processing", nullptr, 0,
     Shown, enable},
    {make<&L::inputDeviceLabel>, in<&F::frame_6>, "inputDeviceLabel", {10, 770, 500, 10}, 0, StatusLine, StatusFont,
     nullptr, nullptr, 0, Shown, stationText},
    {make<&L::outputDeviceLabel>, in<&F::frame_6>, "outputDeviceLabel", {10, 780, 700, 10}, 0, StatusLine,
     StatusFont, nullptr, nullptr, 0, Shown, stationText},
    {make<&L::sampleRateLabel>, in<&F::frame_6>, "outputDeviceLabel", {10, 790, 400, 10}, 0, StatusLine, StatusFont,
     nullptr, nullptr, 0, Shown, noBackground},
    {make<&L::currentProfileLabelLeft>, in<&F::frame_6>, "currentProfileLabelLeft", {10, 800, 35, 10}, 0, StatusLine,
     StatusFont, "Profile :", nullptr, 0, Shown, noBackground},
    {make<&L::currentProfileLabel>, in<&F::frame_6>, "currentProfileLabel", {45, 800, 400, 12}, 0, StatusLine,
     StatusFont, nullptr, nullptr, 0, Shown, noBackground},
    {make<&L::upArrowTb>, in<&F::frame_6>, "upArrowTb", {500, 24, 20, 20}, 0, Arrow, {}, nullptr, nullptr, 3, 0,
     iconSized},
    {make<&L::downArrowTb>, in<&F::frame_6>, "downArrowTb", {500, 180, 20, 20}, 0, Arrow, {}, nullptr, nullptr, 4, 0,
     iconSized},
    {make<&L::spareFrame>, in<&F::frame_6>, nullptr, {200, 400, 300, 130}, 0, NoLook, {}, nullptr, nullptr, 0, 0,
     noBackground},
};

// The profile-password panel: a boxed frame holding a caption, an edit and an OK
// button laid out top to bottom. Nothing shows it.
void buildPasswordPanel(Ui &ui)
{
    // The frame belongs to frame_6 and the label, edit and button to the frame, so Qt deletes them
    // with their parents; the Ui only keeps pointers.
    auto *frame = new QFrame(ui.form.frame_6);
    ui.profilePasswordFrame = frame;
    frame->setGeometry(48, 620, 100, 80);
    frame->setAutoFillBackground(true);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    ui.profilePasswordLabel = new QLabel(frame);
    ui.profilePasswordLabel->setText(QStringLiteral("Enter Password"));
    ui.profilePasswordLabel->setPalette(palette(ui, Password));
    ui.profilePasswordEdit = new QLineEdit(frame);
    ui.profilePasswordEdit->setPalette(palette(ui, PasswordEdit));
    ui.profilePasswordOkTb = new QToolButton(frame);
    // Equal minimum and maximum sizes fix the button at 20 by 20, whatever room the layout has.
    ui.profilePasswordOkTb->setMinimumSize(20, 20);
    ui.profilePasswordOkTb->setMaximumSize(20, 20);
    ui.profilePasswordOkTb->setText(QStringLiteral("OK"));
    // A child hidden by its own hide() stays hidden when its parent is shown. Showing the frame
    // alone would bring up the caption and the edit but not this button.
    ui.profilePasswordOkTb->hide();
    // Created without a parent; setLayout below hands it to the frame, which then owns it and
    // places the children.
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(ui.profilePasswordLabel, 0);
    layout->addWidget(ui.profilePasswordEdit, 0);
    layout->addWidget(ui.profilePasswordOkTb, 0, Qt::AlignHCenter);
    frame->setLayout(layout);
    frame->hide();
}

} // namespace

// Later steps override earlier ones, so the order is part of the result: horizontalThermo is
// hidden in a list and shown again near the end. Several widgets also get text, position or
// palette although they stay hidden, so they look right if other code shows them.
void buildStartState(Ui &ui)
{
    F &f = ui.form;
    f.label_18->setText(QStringLiteral("ICS"));
    f.label_18->setGeometry(193, 492, 120, 16);
    f.label_17->setGeometry(190, 230, 120, 16);
    // The casts are needed because a braced list in a range-for has to deduce a single element
    // type, and these pointers have different classes.
    for (QWidget *w : {static_cast<QWidget *>(f.frame_7), static_cast<QWidget *>(f.frame_8),
                       static_cast<QWidget *>(f.label_27Logo), static_cast<QWidget *>(f.label_27)})
        w->hide();
    f.sampleRatesLst->setPalette(palette(ui, SampleList));
    // Neither picture is among the program's images: the buttons keep no icon and
    // no outline, and stay hidden.
    maskedPicture(f.byPassZIV, QPixmap(QStringLiteral(":/images/ByPassTechnology.png")));
    f.byPassZIV->hide();
    // Disabled but not hidden, unlike the buttons around it.
    f.monitorButtonZIV->setEnabled(false);
    const QPixmap viewPicture(QStringLiteral(":/images/View1ButtonRound.png"));
    for (QToolButton *b : {f.View1Tb, f.View2Tb, f.View3Tb, f.View4Tb, f.View5Tb, f.View6Tb})
        maskedPicture(b, viewPicture);
    f.label_27Strip->hide();
    for (QToolButton *b : {f.View1Tb, f.View2Tb, f.View3Tb, f.View4Tb, f.View5Tb, f.View6Tb})
        b->hide();
    f.waveformLabel->setGeometry(502, 78, 20, 130);
    f.waveformLabel->setPalette(palette(ui, WaveformLabel));

    // With the plot frames hidden, noPlotFrame is what the plot area shows at the start.
    for (QWidget *w : {f.OutputSpectrumFrame, f.InputSpectrumFrame, f.OutputWaveformFrame,
                       f.InputWaveformFrameSpare, f.InputWaveformFrame, f.InputSpectrogramFrame,
                       f.OutputSpectrogramFrame})
        w->hide();
    f.noPlotFrame->show();
    f.movingLogoLabel->hide();
    // These four frames share one rectangle, so if two are shown the one higher in the stacking
    // order covers the other. The three waveform frames are not in the list and keep the position
    // the form gave them.
    for (QWidget *w : {f.OutputSpectrumFrame, f.InputSpectrogramFrame, f.OutputSpectrogramFrame,
                       f.InputSpectrumFrame})
        w->setGeometry(20, 20, 465, 180);

    f.label_27->setFont(font({Arial, 6}));
    f.label_27->setText(QStringLiteral("customised for"));
    for (QWidget *w : {static_cast<QWidget *>(f.saveProfileHintLabel), static_cast<QWidget *>(f.errorFrame),
                       static_cast<QWidget *>(f.unitYAxisInSpectrum)})
        w->hide();
    // The plots are hidden one by one as well as the frames. Showing a parent does not bring back
    // a child that was hidden explicitly, so code that wants a plot has to show the plot itself
    // too.
    for (QwtPlot *p : {f.outWaveformPlot, f.outWaveformPlotRight, f.inWaveformPlot, f.inWaveformPlotRight,
                       f.inSpectrogramPlot, f.outSpectrogramPlot, f.outSpectrogramPlotRight,
                       f.inSpectrogramPlotRight, f.inSpectrumPlotLeft, f.outSpectrumPlotLeft})
        p->hide();
    for (QWidget *w : {static_cast<QWidget *>(f.yaxisLabel), static_cast<QWidget *>(f.waveformLabel),
                       static_cast<QWidget *>(f.horizontalThermo), static_cast<QWidget *>(f.teepSlider),
                       static_cast<QWidget *>(f.verticalSlider_16), static_cast<QWidget *>(f.verticalSlider_17)})
        w->hide();
    for (QSlider *s : {f.verticalSlider_12, f.verticalSlider_15, f.verticalSlider_13, f.verticalSlider_14,
                       f.verticalSlider_11, f.verticalSlider_10, f.verticalSlider_9, f.verticalSlider_8,
                       f.verticalSlider_5, f.verticalSlider_3})
        s->hide();
    // "windows" is one of the toolkit's own styles; one instance for the process.
    static QStyle *const windowsStyle = QStyleFactory::create(QStringLiteral("windows"));
    // create() returns null for a style it does not know; the slider then keeps the style it has.
    // QWidget::setStyle does not take ownership, which is why the instance is held in a static: it
    // has to outlive the slider, and building the screen again reuses it.
    if (windowsStyle)
        f.verticalSlider_12->setStyle(windowsStyle);

    // Ten lines of text in a label 110 pixels high leave 11 pixels a line; a larger font or fewer
    // pixels would move the marks away from their scale.
    const QString tenLines = QStringLiteral("1.0\n-\n-\n-\n-\n-\n-\n-\n-\n0.0");
    f.label_23->setText(tenLines);
    f.label_23->setGeometry(380, 328, 10, 110);
    f.label_7->setText(tenLines);
    f.label_7->setGeometry(520, 328, 10, 110);
    f.label_23->hide();
    f.label_7->hide();
    f.label_25->setText(QStringLiteral("8.0\n   -\n   -\n   -\n   -\n   -\n   -\n   -\n   -\n4.0"));
    f.label_24->hide();
    f.label_25->hide();
    f.label_16->setFont(font({Arial, 6}));
    // Of these thirteen labels, label_13 is the one that neither this function nor
    // hideUnusedSingles hides.
    for (QLabel *l : {f.label_24, f.label_25, f.label_15, f.label_16, f.label_12, f.label_14, f.label_10,
                      f.label_11, f.label_21, f.label_20, f.label_13, f.label_23, f.label_7})
        l->setPalette(palette(ui, ScaleLabel));

    f.BackgroundLabel->setGeometry(0, 0, 580, 864);
    // The meter and the progress bar start at the same point with the same height and differ only
    // in width, 510 against 550, so they lie over each other.
    f.horizontalThermo->setGeometry(19, 213, 510, 5);
    f.progressBar->setGeometry(19, 213, 550, 5);
    // Undoes the hide() from the list above. Moved before that list, this call would have no
    // effect.
    f.horizontalThermo->show();
    f.label_19->setGeometry(410, 234, 35, 16);
    f.teepThermo->hide();
}

// The rows have to run first: they create teepThumb, whose pointer is used at the end.
void buildStatusAndThumbs(Ui &ui)
{
    run(ui, ThumbRows);
    buildPasswordPanel(ui);
    ui.teepThumb->hide();
}

// Creates the combo boxes and the delay box as children of frame_6, which owns them. An empty
// QComboBox selects the first item it receives, so bandCombo starts at "2" and bandCountCombo at
// "24".
void buildSelectors(Ui &ui)
{
    F &f = ui.form;
    ui.bandCombo = new QComboBox(f.frame_6);
    ui.bandCombo->setGeometry(162, 275, 40, 15);
    ui.bandCombo->setEnabled(true);
    // The index is not the number of bands: index 0 reads "2" and index 1 reads "1".
    ui.bandCombo->insertItems(0, {QStringLiteral("2"), QStringLiteral("1")});

    ui.delayValueEdit = new QLineEdit(f.frame_6);
    ui.delayValueEdit->setGeometry(260, 275, 25, 15);
    ui.delayValueEdit->setEnabled(true);
    // Read-only stops typing but not setText, so the value changes only through code.
    ui.delayValueEdit->setReadOnly(true);
    ui.delayValueEdit->setText(QStringLiteral("3.0"));

    ui.bandCountCombo = new QComboBox(f.frame_6);
    ui.bandCountCombo->setGeometry(320, 325, 35, 15);
    ui.bandCountCombo->setEnabled(true);
    ui.bandCountCombo->setToolTip(QStringLiteral("Number of Bands"));
    // The position stands for the count: 0 is 24 bands, 1 is 10, 2 is 6, 3 is 4 and 4 is 2. The
    // item data is 0 for each entry and cannot tell them apart, so use the index or the text.
    int index = 0;
    for (const char *count : {"24", "10", "6", "4", "2"})
        ui.bandCountCombo->insertItem(index++, QString::fromLatin1(count), 0);
    for (QWidget *w : {static_cast<QWidget *>(ui.bandCombo), static_cast<QWidget *>(ui.delayValueEdit),
                       static_cast<QWidget *>(ui.bandCountCombo)})
        selectorFont(w);

    ui.genreCombo = new QComboBox(f.frame_6);
    ui.genreCombo->setGeometry(360, 325, 150, 15);
    ui.genreCombo->setEnabled(true);
    ui.genreCombo->setToolTip(QStringLiteral("Genres:Target Statistics"));
    // The item index is the genre index of the presets.
    for (int g = 0; g < GenreCount; ++g)
        ui.genreCombo->insertItem(g, QString::fromLatin1(GenreNames[g]));
    selectorFont(ui.genreCombo);
}

// Call this after buildStatusAndThumbs, which creates tonalThumb and refineThumb; before that
// their pointers do not refer to widgets. The labels hidden here already have their scale palette
// from buildStartState.
void hideUnusedSingles(Ui &ui)
{
    F &f = ui.form;
    for (QWidget *w : {static_cast<QWidget *>(f.label_11), static_cast<QWidget *>(f.label_10),
                       static_cast<QWidget *>(f.label_15), static_cast<QWidget *>(f.tonalThermo),
                       static_cast<QWidget *>(ui.tonalThumb), static_cast<QWidget *>(f.refineThermo),
                       static_cast<QWidget *>(ui.refineThumb), static_cast<QWidget *>(f.label_20),
                       static_cast<QWidget *>(f.label_14), static_cast<QWidget *>(f.label_21),
                       static_cast<QWidget *>(f.label_12), static_cast<QWidget *>(f.label_16)})
        w->hide();
}

} // namespace TuningBuild
