// The band strip's boxes and labels (selection, master lock, frequency, edge, scale
// and range labels, the "Set Default" question, the lock row, floating row), the
// reset buttons and the coupling choice, the DLFR, output and spectrum meters, and
// the closing step that leaves the screen in its 10-band layout.
#include "BuilderRows.h"

#include "CDial.h"
#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

namespace TuningBuild {

namespace {

void tallIcon(QWidget *w, const Row &, int)
{
    static_cast<QAbstractButton *>(w)->setIconSize(QSize(100, 20));
}

void enabledTicked(QWidget *w, const Row &row, int i)
{
    enable(w, row, i);
    tick(w, row, i);
}

void noFocus(QWidget *w, const Row &, int)
{
    w->setFocusPolicy(Qt::NoFocus);
}

void styled(QWidget *w, const char *sheet)
{
    w->setStyleSheet(QLatin1String(sheet));
}

void setDefaultLook(QWidget *w, const Row &, int)
{
    styled(w, "QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,                           "
              "            stop: 0  #753c38, stop: 1 #540808);border:1px solid  #ddd2c5;border-radius:8;"
              "color: #ddd2c5;}");
}

void questionDialogLook(QWidget *w, const Row &, int)
{
    styled(w, "background-color:#540808;");
}

void questionLook(QWidget *w, const Row &, int)
{
    styled(w, "border:0px;color:#ddd2c5;");
}

void answerLook(QWidget *w, const Row &, int)
{
    styled(w, "QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0  #753c38, stop: 1 "
              "#540808);border:1px solid  #ddd2c5;border-radius:10;color: #ddd2c5;}");
}

// Level meters of the output: vertical, 0 to the row's arg, red from -3 (below the
// range, so the liquid stays in its fill colour).
void levelMeter(QWidget *w, const Row &row, int i)
{
    plainMeter(w, row, i);
    auto *t = static_cast<OrviThermo *>(w);
    t->setLayoutDirection(Qt::LeftToRight);
    t->setOrientation(Qt::Vertical);
    t->setScalePosition(QwtThermo::NoScale);
    t->setAlarmColor(Qt::red);
    t->setAlarmLevel(-3.0);
    t->setAlarmEnabled(true);
    t->setValue(0);
}

template <unsigned Rgb, int Pipe = 20>
void spectrumBar(QWidget *w, const Row &row, int i)
{
    levelMeter(w, row, i);
    auto *t = static_cast<OrviThermo *>(w);
    t->setFillColor(QColor(QRgb(Rgb)));
    t->setBorderWidth(0);
    t->setPipeWidth(Pipe);
}

// The thin grey line left of a band's bars: always full.
void spectrumLine(QWidget *w, const Row &row, int i)
{
    spectrumBar<0xa0a0a4, 1>(w, row, i);
    static_cast<OrviThermo *>(w)->setValue(110);
}

// Row r shows 110 - 10 r; the 155 px from y 25 down hold 0 to 110.
void levelScale(QWidget *w, const Row &, int r)
{
    w->setGeometry(1, 22 + r * 155 / 11, 15, 6);
    static_cast<QLabel *>(w)->setText(QString::number(110 - 10 * r) + QLatin1String("----"));
}

// Level markers are plain bars coloured by their style sheet alone.
template <unsigned Rgb>
void marker(QWidget *w, const Row &, int)
{
    static const QString sheet = QStringLiteral("background-color:%1;").arg(QColor(QRgb(Rgb)).name());
    w->setStyleSheet(sheet);
}

void floating(QWidget *w, const Row &, int i)
{
    w->setProperty("Index", i);
    w->setEnabled(true);
    w->setToolTip(QString::number(i + 1));
}

const Row ResetRows[] = {
    {make<&L::resetButton>, in<&F::frame_6>, nullptr, {310, 465, 45, 15}, 0, ResetButton, {}, nullptr, nullptr, 8,
     Shown, iconSized},
    {make<&L::resetButton2>, in<&F::frame_6>, nullptr, {4, 700, 75, 20}, 0, ResetButton, {}, nullptr, nullptr, 9, 0,
     tallIcon},
};

constexpr Type Arial7 = {Arial, 7};

// Column of band i: x = 70 + 30 i; the edge label of edge i stands between bands
// i + 1 and i + 2.
const Row BandRows[] = {
    {make<&L::bandCheck1>, in<&F::drcframe2>, "bandCheck1", {70, 109, 25, 23}, 30, NoLook, {}, nullptr, nullptr, 0,
     Shown, enabledTicked},
    {make<&L::bandEdgeLabel>, in<&F::drcframe2>, nullptr, {85, 45, 25, 20}, 30, SectionLabel, Arial7, "0.0", nullptr,
     0, Shown, nullptr, nullptr, 0, 23},
    {make<&L::bandFrequencyLabelTop>, in<&F::drcframe2>, nullptr, {72, 55, 25, 25}, 30, RedOnWhite, Arial7, "0.0"},
    {make<&L::bandFrequencyLabelBottom>, in<&F::drcframe2>, nullptr, {72, 470, 25, 15}, 30, RedOnWhite, Arial7, "0.0"},
    {make<&L::bandFrequencyLabelMiddle>, in<&F::drcframe2>, nullptr, {70, 370, 25, 25}, 30, WhiteText,
     {Arial, 7, 50, true}, "0.0"},
};

const Row MasterLockRows[] = {
    {make<&L::bandCheck10>, in<&F::drcframe2>, "bandCheck10", {300, 65, 90, 20}, 0, NoLook, {}, "Master Lock", nullptr,
     0, 0, enabledTicked},
};

// Placed and numbered by the screen for the band layout.
const Row ScaleGridRows[] = {
    {grid<&L::bandScaleLabel>, in<&F::drcframe2>, nullptr, {}, 0, SectionLabel, {Arial, 6}, nullptr, nullptr, 0,
     Shown, noFocus},
};

// Nothing connects "Set Default" or the answers: the question is built and never shown.
const Row DefaultFrequencyRows[] = {
    {loose<QLabel>, in<&F::drcframe2>, "qBandFrequencyLabel", {25, 0, 115, 20}, 0, SectionLabel, {Arial, 8},
     "Bands(kHz)"},
    {make<&L::setDefaultButton>, in<&F::drcframe2>, nullptr, {22, 30, 60, 15}, 0, NoLook, {}, "Set Default", nullptr, 0,
     Shown, setDefaultLook},
    {make<&L::defaultFrequencyDialog>, in<&F::drcframe2>, nullptr, {555, 555, 300, 100}, 0, NoLook, {}, "ORVI Manager",
     nullptr, 0, Shown, questionDialogLook},
    {loose<QLabel>, own<&L::defaultFrequencyDialog>, nullptr, {30, 10, 300, 30}, 0, NoLook, {},
     "Do you want to set default frequencies?", nullptr, 0, Shown, questionLook},
    {make<&L::defaultFrequencyYesButton>, own<&L::defaultFrequencyDialog>, nullptr, {70, 60, 50, 20}, 0, NoLook, {},
     "Yes", nullptr, 0, Shown, answerLook},
    {make<&L::defaultFrequencyNoButton>, own<&L::defaultFrequencyDialog>, nullptr, {180, 60, 50, 20}, 0, NoLook, {},
     "No", nullptr, 0, Shown, answerLook},
};

// Top and bottom of each band's slider in the five rows: attack, release and
// limiting keep the top label in element 0, expansion and noise in element 1.
constexpr Type Arial6 = {Arial, 6};
const Row RangeRows[] = {
    {side<&L::releaseTimeRangeLabel, 0>, in<&F::drcframe2>, "qBandFrequencyLabel", {60, 500, 15, 10}, 30,
     SectionLabel, Arial6, "0.0"},
    {side<&L::releaseTimeRangeLabel, 1>, in<&F::drcframe2>, "qBandFrequencyLabel", {60, 560, 15, 10}, 30,
     SectionLabel, Arial6, "0.0"},
    {side<&L::attackTimeRangeLabel, 0>, in<&F::drcframe2>, "qBandFrequencyLabel", {60, 400, 15, 10}, 30,
     SectionLabel, Arial6, "0.0"},
    {side<&L::attackTimeRangeLabel, 1>, in<&F::drcframe2>, "qBandFrequencyLabel", {60, 460, 15, 10}, 30,
     SectionLabel, Arial6, "0.0"},
    {side<&L::limitingLevelRangeLabel, 0>, in<&F::drcframe2>, "qBandFrequencyLabel", {63, 605, 15, 10}, 30,
     SectionLabel, Arial6, "1.0"},
    {side<&L::limitingLevelRangeLabel, 1>, in<&F::drcframe2>, "qBandFrequencyLabel", {63, 660, 15, 10}, 30,
     SectionLabel, Arial6, "0.0"},
    {side<&L::expansionLevelRangeLabel, 1>, in<&F::drcframe2>, "qBandFrequencyLabel", {63, 675, 15, 10}, 30,
     SectionLabel, Arial6, "1.0"},
    {side<&L::expansionLevelRangeLabel, 0>, in<&F::drcframe2>, "qBandFrequencyLabel", {63, 730, 15, 10}, 30,
     SectionLabel, Arial6, "0.0"},
    {side<&L::noiseLevelRangeLabel, 1>, in<&F::drcframe2>, "qBandFrequencyLabel", {63, 745, 15, 10}, 30,
     SectionLabel, Arial6, "1.0"},
    {side<&L::noiseLevelRangeLabel, 0>, in<&F::drcframe2>, "qBandFrequencyLabel", {63, 800, 15, 10}, 30,
     SectionLabel, Arial6, "0.0"},
};

// Ten empty marks beside the DLFR meters, 9 px apart but the last (7).
constexpr Type Mark = {Arial, 5};
const Row MarkRows[] = {
    {loose<QLabel>, in<&F::frame_6>, "LabelMark1", {515, 349, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark7", {515, 358, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark8", {515, 367, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark9", {515, 376, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark10", {515, 385, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark2", {515, 394, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark3", {515, 403, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark4", {515, 412, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark5", {515, 421, 10, 10}, 0, SectionLabel, Mark},
    {loose<QLabel>, in<&F::frame_6>, "LabelMark6", {515, 428, 10, 10}, 0, SectionLabel, Mark},
};

// The DLFR section: six bands, refine and tonal; each thumb at the foot of its
// meter, 3 px to the left. The sixth meter carries the first one's name.
const Row DlfrRows[] = {
    {make<&L::dlfr1Thermo>, in<&F::frame_6>, "dlfr1Thermo", {25, 350, 6, 80}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, plainMeter},
    {make<&L::dlfr2Thermo>, in<&F::frame_6>, "dlfr2Thermo", {40, 350, 6, 80}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, plainMeter},
    {make<&L::dlfr3Thermo>, in<&F::frame_6>, "dlfr3Thermo", {55, 350, 6, 80}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, plainMeter},
    {make<&L::dlfr4Thermo>, in<&F::frame_6>, "dlfr4Thermo", {70, 350, 6, 80}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, plainMeter},
    {make<&L::dlfr5Thermo>, in<&F::frame_6>, "dlfr5Thermo", {85, 350, 6, 80}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, plainMeter},
    {make<&L::dlfr6Thermo>, in<&F::frame_6>, "dlfr1Thermo", {100, 350, 6, 80}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, plainMeter},
    {make<&L::dlfrRefineThermo>, in<&F::frame_6>, "dlfrRefineThermo", {125, 350, 6, 80}, 0, Meter, {}, nullptr,
     nullptr, 10, Shown, plainMeter},
    {make<&L::dlfrTonalThermo>, in<&F::frame_6>, "dlfrTonalThermo", {140, 350, 6, 80}, 0, Meter, {}, nullptr, nullptr,
     10, Shown, plainMeter},
    {make<&L::dlfr1Thumb>, in<&F::frame_6>, "dlfr1Thumb", {22, 415, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 219},
    {make<&L::dlfr2Thumb>, in<&F::frame_6>, "dlfr2Thumb", {37, 415, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 220},
    {make<&L::dlfr3Thumb>, in<&F::frame_6>, "dlfr3Thumb", {52, 415, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 221},
    {make<&L::dlfr4Thumb>, in<&F::frame_6>, "dlfr4Thumb", {67, 415, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 222},
    {make<&L::dlfr5Thumb>, in<&F::frame_6>, "dlfr5Thumb", {82, 415, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 223},
    {make<&L::dlfr6Thumb>, in<&F::frame_6>, "dlfr6Thumb", {97, 415, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 224},
    {make<&L::dlfrRefineThumb>, in<&F::frame_6>, "dlfrRefineThumb", {122, 415, 15, 15}, 0, NoLook, {}, nullptr, nullptr,
     225},
    {make<&L::dlfrTonalThumb>, in<&F::frame_6>, "dlfrTonalThumb", {137, 415, 15, 15}, 0, NoLook, {}, nullptr, nullptr,
     226},
    {make<&L::ThermoLeftOutput>, in<&F::frame_6>, "ThermoLeftOutput", {540, 25, 9, 188}, 0, Meter, {}, nullptr,
     "Output Audio Level", 90, Shown, levelMeter},
    {make<&L::ThermoRightOutput>, in<&F::frame_6>, "ThermoRightOutput", {549, 25, 9, 188}, 0, Meter, {}, nullptr,
     "Output Audio Level", 90, Shown, levelMeter},
};

// The lock at the head of each row of link boxes stands on the row's y; opLock2
// heads the floating row, opLock the threshold thumbs.
const Row LockRows[] = {
    {make<&L::opLock>, in<&F::drcframe2>, "opLock", {35, 112, 20, 20}, 0, NoLook, {}, "Master Lock", nullptr, 0, Shown,
     enabledTicked},
    {make<&L::opLock2>, in<&F::drcframe2>, "opLock", {30, 355, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0, Shown,
     enable},
    {make<&L::ThresholdLock>, in<&F::drcframe2>, "ThresholdLock", {30, 314, 12, 10}, 0, NoLook, {}, nullptr, nullptr,
     0, Shown, enable},
    {make<&L::AttackLock>, in<&F::drcframe2>, "AttackLock", {55, 420, 12, 10}, 0, NoLook, {}, nullptr, nullptr, 0,
     Shown, enable},
    {make<&L::ReleaseLock>, in<&F::drcframe2>, "ReleaseLock", {55, 520, 12, 10}, 0, NoLook, {}, nullptr, nullptr, 0,
     Shown, enable},
    {make<&L::ProcessingLock>, in<&F::drcframe2>, "ProcessingLock", {55, 625, 12, 10}, 0, NoLook, {}, nullptr, nullptr,
     0, Shown, enable},
    {make<&L::ExpansionLock>, in<&F::drcframe2>, "ExpansionLock", {55, 695, 12, 10}, 0, NoLook, {}, nullptr, nullptr,
     0, Shown, enable},
    {make<&L::NoiseLock>, in<&F::drcframe2>, "NoiseLock", {55, 765, 12, 10}, 0, NoLook, {}, nullptr, nullptr, 0, Shown,
     enable},
};

// Three bars per band, 39 px apart: blue and yellow levels beside a thin full grey
// line; their own black palette.
const Row SpectrumBarRows[] = {
    {make<&L::spectrumBars>, in<&F::OutputSpectrogramFrame>, "spectrumBars", {46, 25, 6, 155}, 39, Spectrum, {},
     nullptr, "Output Audio Level", 110, 10, spectrumBar<0x0000ff>},
};
const Row SpectrumPairRows[] = {
    {make<&L::spectrumBars2>, in<&F::OutputSpectrogramFrame>, "spectrumBars", {52, 25, 6, 155}, 39, Spectrum, {},
     nullptr, "Output Audio Level", 110, 10, spectrumBar<0xffff00>},
    {make<&L::spectrumBars3>, in<&F::OutputSpectrogramFrame>, "spectrumBars", {44, 25, 4, 155}, 39, Spectrum, {},
     nullptr, "Output Audio Level", 110, 10, spectrumLine},
};
const Row LevelScaleRows[] = {
    {loose<QLabel>, in<&F::OutputSpectrogramFrame>, nullptr, {}, 0, SectionLabel, {Arial, 6, 60}, nullptr, nullptr, 0,
     Shown, levelScale},
};
// Moved onto the band's levels by the screen.
const Row MarkerRows[] = {
    {make<&L::levelMarkerBlue>, in<&F::OutputSpectrogramFrame>, nullptr, {41, 25, 7, 10}, 39, NoLook, {}, nullptr,
     nullptr, 0, 10, marker<0x6666ff>},
    {make<&L::levelMarkerYellow>, in<&F::OutputSpectrogramFrame>, nullptr, {41, 25, 15, 7}, 39, NoLook, {}, nullptr,
     nullptr, 0, 10, marker<0xffff66>},
    {make<&L::levelMarkerPink>, in<&F::OutputSpectrogramFrame>, nullptr, {41, 25, 15, 7}, 39, NoLook, {}, nullptr,
     nullptr, 0, 10, marker<0xff66cc>},
    {make<&L::levelMarkerOrange>, in<&F::OutputSpectrogramFrame>, nullptr, {41, 25, 15, 7}, 39, NoLook, {}, nullptr,
     nullptr, 0, 10, marker<0xff9966>},
    {make<&L::levelMarkerCyan>, in<&F::OutputSpectrogramFrame>, nullptr, {41, 25, 15, 7}, 39, NoLook, {}, nullptr,
     nullptr, 0, 10, marker<0x66ffff>},
};

const Row FloatingRows[] = {
    {loose<QLabel>, in<&F::drcframe2>, "Labelfloating", {20, 375, 90, 15}, 0, SectionLabel, {Arial, 8, 60},
     "Floating"},
    {loose<QLabel>, in<&F::drcframe2>, "Labelfloating", {20, 326, 50, 15}, 0, SectionLabel, {Arial, 7, 60},
     "Ganging"},
};
const Row FloatChecks[] = {
    {make<&L::floatCheck>, in<&F::drcframe2>, "floatCheck", {70, 355, 25, 25}, 30, NoLook, {}, nullptr, nullptr, 0,
     Shown, floating},
};

} // namespace

void buildResetButtons(Ui &ui)
{
    run(ui, ResetRows);
}

void buildBandLabels(Ui &ui)
{
    run(ui, BandRows, 24);
    // The window is not shown yet: this only makes the genre box its first focus.
    ui.genreCombo->setFocus(Qt::OtherFocusReason);
    run(ui, MasterLockRows);
    run(ui, ScaleGridRows, 11 * 24);
    run(ui, DefaultFrequencyRows);
    run(ui, RangeRows, 24);
}

void buildLevelMeters(Ui &ui)
{
    run(ui, MarkRows);
    run(ui, DlfrRows);
}

void buildLocks(Ui &ui)
{
    run(ui, LockRows);
    const Type radioFont = {Arial, 6, 60};
    QRadioButton *loose = radio("looseCoupling", radioFont);
    loose->setToolTip(QStringLiteral("Loose Coupling"));
    QRadioButton *tight = radio("broadcast", radioFont);
    tight->setToolTip(QStringLiteral("Tight Coupling"));
    QRadioButton *none = radio("noCoupling", radioFont);
    none->setToolTip(QStringLiteral("No Coupling"));
    for (QRadioButton *b : {tight, loose, none})
        b->setPalette(ui.sectionLabelPalette);
    none->setChecked(true);
    ui.looseCoupling = loose;
    ui.tightCoupling = tight;
    ui.noCoupling = none;
    // Told apart by their tool tips only: tight, loose, none from left to right.
    QGroupBox *coupling = radioGroup(ui.form.frame_6, {380, 455, 120, 34}, {tight, loose, none});
    for (QGroupBox *box : {coupling, static_cast<QGroupBox *>(ui.mobile->parentWidget())}) {
        box->setPalette(palette(ui, GroupBox));
        box->setFlat(true);
    }
}

void buildSpectrum(Ui &ui)
{
    run(ui, SpectrumBarRows, 24);
    run(ui, SpectrumPairRows, 24);
    run(ui, LevelScaleRows, 12);
    run(ui, MarkerRows, 24);
}

void buildFloatingRow(Ui &ui)
{
    run(ui, FloatingRows);
    run(ui, FloatChecks, 24);
}

// The link rows from the link between bands 10 and 11 on, the band rows from band
// 11 on. Nothing shows them again whatever band count is applied.
void hideBandsAboveTen(Ui &ui)
{
    for (int i = 9; i <= 22; ++i) {
        for (QWidget *w : {static_cast<QWidget *>(ui.qIBandChecks[i]), static_cast<QWidget *>(ui.AttackChecks[i]),
                           static_cast<QWidget *>(ui.ReleaseChecks[i]), static_cast<QWidget *>(ui.LimitingChecks[i]),
                           static_cast<QWidget *>(ui.ExpansionChecks[i]), static_cast<QWidget *>(ui.bandPairDial[i]),
                           static_cast<QWidget *>(ui.NoiseChecks[i])})
            w->hide();
        ui.bandEdgeLabel[i]->hide();
    }
    for (int i = 10; i <= 23; ++i) {
        for (QWidget *w : {ui.bandFrequencyLabelTop[i], ui.bandFrequencyLabelBottom[i], ui.bandFrequencyLabelMiddle[i],
                           ui.levelMarkerYellow[i], ui.levelMarkerPink[i], ui.levelMarkerOrange[i],
                           ui.levelMarkerCyan[i]})
            w->hide();
        for (ThumbLabel *t : {ui.opSlider[i], ui.expSlider[i], ui.RELEASESlider[i], ui.ATTACKSlider[i],
                              ui.noiseSlider[i], ui.limbSlider[i], ui.compSlider[i]})
            t->hide();
        for (QLabel *(*pair)[2] : {ui.attackTimeRangeLabel, ui.expansionLevelRangeLabel, ui.limitingLevelRangeLabel,
                                   ui.noiseLevelRangeLabel, ui.releaseTimeRangeLabel}) {
            pair[i][1]->hide();
            pair[i][0]->hide();
        }
        ui.floatCheck[i]->hide();
        ui.bandCheck1[i]->hide();
        for (auto &row : ui.bandScaleLabel)
            row[i]->hide();
    }
}

} // namespace TuningBuild
