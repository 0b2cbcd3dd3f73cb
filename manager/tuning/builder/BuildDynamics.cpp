// The multiband dynamics: the compact panel's band strip (band captions, speaker
// and line buttons, track bars, link boxes, time and level sliders, dials, level
// knobs), its captions and threshold legend, the input/output graph page, and the
// wide panel's captions and band meters; then the band thumbs.
#include "BuilderRows.h"

#include "CDial.h"
#include "CKnob.h"

#include <QPushButton>
#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"
#include "cVerticalLabel.h"

#include <qwt_plot.h>

namespace TuningBuild {

namespace {

constexpr Type ThresholdFont = {Arial, 8, 50, false, true};

void transparent(QWidget *w, const Row &row, int i)
{
    iconSized(w, row, i);
    w->setStyleSheet(QStringLiteral("background-color:transparent;border:0px;"));
}

void bandButton(QWidget *w, const Row &row, int i)
{
    transparent(w, row, i);
    indexProperty(w, row, i);
}

// Full bars behind the threshold thumbs, the scale on the right.
void trackBar(QWidget *w, const Row &row, int i)
{
    plainMeter(w, row, i);
    auto *t = static_cast<OrviThermo *>(w);
    t->setValue(100);
    t->setOrientation(Qt::Vertical);
    t->setScalePosition(QwtThermo::LeadingScale);
}

void operatingPointMeter(QWidget *w, const Row &row, int i)
{
    plainMeter(w, row, i);
    auto *t = static_cast<OrviThermo *>(w);
    t->setOrientation(Qt::Vertical);
    t->setScalePosition(QwtThermo::TrailingScale);
}

void timeSlider(QWidget *w, const Row &, int)
{
    auto *s = static_cast<QSlider *>(w);
    s->setRange(0, 64);
    s->setInvertedAppearance(false);
}

// The level rows' look; the handle takes the colour of the row's legend key.
QString levelLook(const char *handle, bool commented)
{
    QString look = QStringLiteral(
        "QSlider::groove:vertical {border: 1px solid #bbb;background: gray;width: 0px; position: absolute;left: 4px; "
        "right: 4px;} QSlider::handle:vertical {height: 5px;background: HANDLE; margin: 0 -4px; } "
        "QSlider::add-page:vertical {    background: #00FF00; }QSlider::sub-page:vertical { background: #7F8778;}"
        "QSlider::handle:vertical {background: HANDLE;border: 1px solid #777;height: 10px;margin-top: -2px;"
        "margin-bottom: -2px;border-radius: 4px;}QSlider::handle:vertical:hover {background: qlineargradient(x1:0, "
        "y1:0, x2:1, y2:1, stop:0 #fff, stop:1 #ddd);border: 1px solid #444;border-radius: 4px;}"
        "QSlider::sub-page:vertical:disabled {background: #bbb;border-color: #999;}"
        "QSlider::add-page:vertical:disabled {background: #eee;border-color: #999;}"
        "QSlider::handle:vertical:disabled {background: rgb(175,97,97);border: 1px solid #aaa;border-radius: 4px;}");
    if (commented)
        look.replace(QLatin1String("HANDLE;border"),
                     QLatin1String("HANDLE/*qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #eee, stop:1 #ccc)*/;border"));
    return look.replace(QLatin1String("HANDLE"), QLatin1String(handle));
}

void levelSlider(QWidget *w, const QString &look)
{
    auto *s = static_cast<QSlider *>(w);
    s->setStyleSheet(look);
    s->setRange(0, 20);
    s->setInvertedAppearance(false);
}

void limitingLevel(QWidget *w, const Row &, int)
{
    static const QString look = levelLook("#ff9966", false);
    levelSlider(w, look);
}

void expansionLevel(QWidget *w, const Row &, int)
{
    static const QString look = levelLook("#ffff66", true);
    levelSlider(w, look);
}

void noiseLevel(QWidget *w, const Row &, int)
{
    static const QString look = levelLook("#ff66cc", true);
    levelSlider(w, look);
}

void dial(QWidget *w, const Row &, int i)
{
    w->setStyleSheet(QStringLiteral("/*background-color: rgb(214, 151, 108);*/background-color: #522525; color: #FFFFFF;"));
    w->setProperty("DIAL_INDEX", i);
    static_cast<CDial *>(w)->setValue(50);
}

// Range 0 to 1 in steps of 0.025, ticks at the same step but no major ones; the
// dial index (24, 25, 26) tells the screen's level slot which row turned.
void levelKnob(QWidget *w, const Row &, int j)
{
    auto *k = static_cast<CKnob *>(w);
    k->setProperty("DIAL_INDEX", 24 + j);
    k->setAutoFillBackground(false);
    k->setKnobWidth(25);
    k->setBorderWidth(0);
    k->setMarkerStyle(QwtKnob::Dot);
    k->setScale(0.0, 1.0);
    k->setTotalSteps(40);
    k->setSingleSteps(1);
    k->setPageSteps(1);
    k->setScaleStepSize(0.025);
    k->setScaleMaxMajor(0);
}

void wordWrap(QWidget *w, const Row &, int)
{
    static_cast<QLabel *>(w)->setWordWrap(true);
}

// The first, eleventh and 21st attack and release thumbs carry other names.
void attackName(QWidget *w, const Row &, int i)
{
    w->setObjectName(QLatin1String(i % 10 ? "ATTACKSlider" : "opSlider"));
    w->move(39 + 40 * (i % 10), w->y());
}

void releaseName(QWidget *w, const Row &, int i)
{
    w->setObjectName(QLatin1String(i % 10 ? "RELEASESlider" : "RELEASE1_SLIDER"));
    w->move(39 + 40 * (i % 10), w->y());
}

const Row OperatingPointCaptionRows[] = {
    {make<&L::opPointLabel>, in<&F::drcframe>, "opPointLabel", {350, 0, 100, 20}, 0, ThresholdLabel, ThresholdFont,
     "Operating Point"},
    // The all-band speaker buttons share one place; the speaker-off one is hidden.
    {make<&L::speakerOffAllButton>, in<&F::drcframe2>, nullptr, {35, 95, 20, 20}, 0, NoLook, {}, nullptr, nullptr, 11, 0,
     transparent},
    {make<&L::speakerAllButton>, in<&F::drcframe2>, nullptr, {35, 95, 20, 20}, 0, NoLook, {}, nullptr, nullptr, 12,
     Shown, transparent},
};

// Band headers, 30 px apart; a band's two speaker buttons share one place.
const Row BandHeaderRows[] = {
    {loose<QLabel>, in<&F::drcframe2>, "LabelCoupling", {72, 70, 40, 20}, 30, RedOnWhite, {DefaultFamily, 8}, "B%d",
     nullptr, 0, 10},
    {loose<QLabel>, in<&F::drcframe2>, "LabelCoupling", {72, 485, 40, 10}, 30, RedOnWhite, {DefaultFamily, 7}, "B%d",
     nullptr, 0, 10},
    {make<&L::bandSpeakerOffButton>, in<&F::drcframe2>, nullptr, {67, 95, 20, 20}, 30, NoLook, {}, nullptr, nullptr, 11,
     0, bandButton},
    {make<&L::bandSpeakerButton>, in<&F::drcframe2>, nullptr, {67, 95, 20, 20}, 30, NoLook, {}, nullptr, nullptr, 12,
     10, bandButton},
    {make<&L::bandLineButton>, in<&F::drcframe2>, nullptr, {67, 85, 15, 15}, 30, NoLook, {}, nullptr, nullptr, 0, 10,
     bandButton, ":/images/line.png"},
};

// Nothing shows the page or fills its plot.
const Row GraphPageRows[] = {
    {make<&L::linearGraphDialog>, in<&F::drcframe2>, nullptr, {30, 80, 430, 430}, 0, NoLook, {}, nullptr, nullptr, 0, 0},
    {make<&L::qLinearGraphPlot>, own<&L::linearGraphDialog>, "qLinearGraphPlot", {10, 20, 380, 380}},
};

// A link box of index i sits between bands i + 1 and i + 2.
const Row TrackRows[] = {
    {make<&L::qDRCSlidersThermo>, in<&F::drcframe2>, "qDRCSlidersThermo", {75, 128, 4, 232}, 30, DrcMeter, {}, nullptr,
     nullptr, 100, 10, trackBar},
    {make<&L::qIBandChecks>, in<&F::drcframe2>, "qIBandChecks", {85, 314, 12, 10}, 30, NoLook, {}, nullptr, nullptr, 0,
     Shown, nullptr, nullptr, 0, 23},
    {make<&L::AttackChecks>, in<&F::drcframe2>, "AttackChecks", {85, 420, 12, 10}, 30, NoLook, {}, nullptr, nullptr, 0,
     Shown, nullptr, nullptr, 0, 23},
    {make<&L::ReleaseChecks>, in<&F::drcframe2>, "ReleaseChecks", {85, 520, 12, 10}, 30, NoLook, {}, nullptr, nullptr,
     0, Shown, nullptr, nullptr, 0, 23},
    {make<&L::LimitingChecks>, in<&F::drcframe2>, "LimitingChecks", {85, 625, 12, 10}, 30, NoLook, {}, nullptr,
     nullptr, 0, Shown, nullptr, nullptr, 0, 23},
    {make<&L::ExpansionChecks>, in<&F::drcframe2>, "ExpansionChecks", {85, 695, 12, 10}, 30, NoLook, {}, nullptr,
     nullptr, 0, Shown, nullptr, nullptr, 0, 23},
    {make<&L::NoiseChecks>, in<&F::drcframe2>, "NoiseChecks", {85, 765, 12, 10}, 30, NoLook, {}, nullptr, nullptr, 0,
     Shown, nullptr, nullptr, 0, 23},
};

// The wide panel's operating-point row, never visible with its panel.
const Row OperatingPointMeterRows[] = {
    {make<&L::operatingPoint1Thermo>, in<&F::drcframe>, "operatingPoint1Thermo", {27, 17, 6, 70}, 17, Meter, {},
     nullptr, nullptr, 100, 0, operatingPointMeter},
};

const Row RowCaptionRows[] = {
    {loose<QLabel>, in<&F::drcframe2>, "LabelCoupling", {22, 130, 43, 20}, 0, SectionLabel, {DefaultFamily, 8},
     "Coupling"},
    {loose<QLabel>, in<&F::drcframe2>, "LabelCoupling", {22, 648, 90, 25}, 0, SectionLabel, {Arial, 7},
     "Compression\n& Limiting", nullptr, 0, Shown, wordWrap},
    {loose<QLabel>, in<&F::drcframe2>, "LabelCoupling", {22, 720, 90, 15}, 0, SectionLabel, {DefaultFamily, 7},
     "Expansion"},
    {loose<QLabel>, in<&F::drcframe2>, "LabelCoupling", {22, 793, 90, 15}, 0, SectionLabel, {DefaultFamily, 7},
     "Noise"},
};

// Sliders of the five per-band rows; the dials between neighbouring bands.
const Row SliderRows[] = {
    {make<&L::releaseTimeSlider>, in<&F::drcframe2>, nullptr, {75, 500, 10, 70}, 30, NoLook, {}, nullptr, nullptr, 145,
     10, timeSlider},
    {make<&L::attackTimeSlider>, in<&F::drcframe2>, nullptr, {75, 400, 10, 70}, 30, NoLook, {}, nullptr, nullptr, 121,
     10, timeSlider},
    {make<&L::limitingLevelSlider>, in<&F::drcframe2>, nullptr, {75, 605, 10, 60}, 30, NoLook, {}, nullptr, nullptr,
     169, 10, limitingLevel},
    {make<&L::expansionLevelSlider>, in<&F::drcframe2>, nullptr, {75, 675, 10, 60}, 30, NoLook, {}, nullptr, nullptr,
     217, 10, expansionLevel},
    {make<&L::noiseLevelSlider>, in<&F::drcframe2>, nullptr, {75, 745, 10, 60}, 30, NoLook, {}, nullptr, nullptr, 241,
     10, noiseLevel},
    {make<&L::bandPairDial>, in<&F::drcframe2>, nullptr, {80, 25, 25, 25}, 30, NoLook, {}, nullptr, nullptr, 0, Shown,
     dial, nullptr, 0, 23},
};

// One knob and apply box per level row: limiting, expansion, noise, 75 px apart.
const Row LevelKnobRows[] = {
    {make<&L::levelKnob>, in<&F::drcframe2>, nullptr, {25, 605, 25, 25}, 0, Knob, {ShellDlg, 6}, nullptr, nullptr, 0,
     Shown, levelKnob, nullptr, 0, Shown, 75},
    {make<&L::levelApplyCheck>, in<&F::drcframe2>, "stereoProcb", {30, 625, 15, 30}, 0, NoLook, {}, nullptr, nullptr, 0,
     Shown, enable, nullptr, 0, Shown, 75},
};

const Row ThresholdCaptionRows[] = {
    {make<&L::expThresholdLabel>, in<&F::drcframe>, "opPointLabel", {350, 110, 150, 20}, 0, ThresholdLabel,
     ThresholdFont, "Expansion Threshold"},
    {make<&L::compThresholdLabel>, in<&F::drcframe>, "opPointLabel", {350, 210, 150, 20}, 0, ThresholdLabel,
     ThresholdFont, "Compression Threshold"},
    {make<&L::limThresholdLabel>, in<&F::drcframe>, "opPointLabel", {350, 310, 150, 20}, 0, ThresholdLabel,
     ThresholdFont, "Limiting Threshold"},
    {make<&L::noiseThresholdLabel>, in<&F::drcframe>, "opPointLabel", {350, 410, 150, 20}, 0, ThresholdLabel,
     ThresholdFont, "Noise Threshold"},
    {loose<cVerticalLabel>, in<&F::drcframe2>, nullptr, {25, 180, 15, 250}, 0, ThresholdLabel, ThresholdFont,
     "ThreshHolds dB"},
};

const Row TimeCaptionRows[] = {
    {make<&L::attackTimeLabel>, in<&F::drcframe2>, "opPointLabel", {35, 390, 10, 100}, 0, ThresholdLabel,
     ThresholdFont, "Attack Time(sec)"},
    {make<&L::processingLevelsLabel>, in<&F::drcframe2>, "opPointLabel", {150, 580, 150, 20}, 0, ThresholdLabel,
     ThresholdFont, "Processing Levels"},
    {make<&L::releaseTimeLabel>, in<&F::drcframe2>, "opPointLabel", {35, 490, 10, 100}, 0, ThresholdLabel,
     ThresholdFont, "Release Time(sec)"},
};

// The wide panel's band meters, 17 px apart, never visible; the attack and release
// rows follow their thumbs through the screen's meter service.
const Row BandMeterRows[] = {
    {make<&L::expThr1Thermo>, in<&F::drcframe>, "expThr1Thermo", {27, 130, 6, 80}, 17, Meter, {}, nullptr, nullptr, 100,
     0, plainMeter},
    {make<&L::compThr1Thermo>, in<&F::drcframe>, "compThr1Thermo", {27, 230, 6, 80}, 17, Meter, {}, nullptr, nullptr,
     100, 0, plainMeter},
    {make<&L::limThr1Thermo>, in<&F::drcframe>, "limThr1Thermo", {27, 330, 6, 80}, 17, Meter, {}, nullptr, nullptr, 100,
     0, plainMeter},
    {make<&L::noiseThr1Thermo>, in<&F::drcframe>, "noiseThr1Thermo", {27, 430, 6, 80}, 17, Meter, {}, nullptr, nullptr,
     100, 0, plainMeter},
    {make<&L::attackThr1Thermo>, in<&F::drcframe>, "attackThr1Thermo", {27, 580, 6, 80}, 17, Meter, {}, nullptr,
     nullptr, 100, 0, plainMeter},
    {make<&L::releaseThr1Thermo>, in<&F::drcframe>, "releaseThr1Thermo", {27, 680, 6, 80}, 17, Meter, {}, nullptr,
     nullptr, 100, 0, plainMeter},
};

// A band's five thresholds share its column, 15 px apart from LT at the top down to
// NT, created lowest first.
const Row ThresholdThumbRows[] = {
    {make<&L::noiseSlider>, in<&F::drcframe2>, "noiseSlider", {37, 180, 15, 7}, 30, NoLook, {}, nullptr, nullptr, 146,
     10, nullptr, ":/images/drcsliderThumbNT.png"},
    {make<&L::expSlider>, in<&F::drcframe2>, "expSlider", {37, 165, 15, 7}, 30, NoLook, {}, nullptr, nullptr, 74, 10,
     nullptr, ":/images/drcsliderThumbET.png"},
    {make<&L::opSlider>, in<&F::drcframe2>, "opSlider", {37, 150, 15, 7}, 30, NoLook, {}, nullptr, nullptr, 50, 10,
     nullptr, ":/images/drcsliderThumbOP.png"},
    {make<&L::compSlider>, in<&F::drcframe2>, "compSlider", {37, 135, 15, 7}, 30, NoLook, {}, nullptr, nullptr, 98, 10,
     nullptr, ":/images/drcsliderThumbCT.png"},
    {make<&L::limbSlider>, in<&F::drcframe2>, "limbSlider", {37, 120, 15, 7}, 30, NoLook, {}, nullptr, nullptr, 122,
     10, nullptr, ":/images/drcsliderThumbLT.png"},
};

// Ten columns 40 px apart on the wide panel: bands 11 to 20 and 21 to 24 reuse the
// columns of bands 1 to 10.
const Row AttackThumbRows[] = {
    {make<&L::ATTACKSlider>, in<&F::drcframe>, nullptr, {39, 622, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 170, 0,
     attackName},
};
const Row ReleaseThumbRows[] = {
    {make<&L::RELEASESlider>, in<&F::drcframe>, nullptr, {39, 722, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 194, 0,
     releaseName},
};

} // namespace

void buildBandStrip(Ui &ui)
{
    run(ui, OperatingPointCaptionRows);
    run(ui, BandHeaderRows, 24);
    run(ui, GraphPageRows);
    auto *bandLabel = new QLabel(ui.linearGraphDialog);
    ui.linearGraphBandLabel = bandLabel;
    bandLabel->setGeometry(165, 0, 100, 30);
    bandLabel->setText(QStringLiteral("Band"));
    bandLabel->setFont(font({DefaultFamily, 7}));
    bandLabel->setAlignment(Qt::AlignCenter);
    run(ui, TrackRows, 24);
    run(ui, OperatingPointMeterRows, 24);
    run(ui, RowCaptionRows);
    run(ui, SliderRows, 24);
    run(ui, LevelKnobRows, 3);
    run(ui, ThresholdCaptionRows);
    // The legend of the thresholds, created lowest (NT) first and stacked without
    // gaps from LT at the top down to NT; a key keeps the height a new widget has
    // (30 px). Its colour is also the handle colour of its level row.
    struct Key {
        const char *text;
        int y;
        const char *colour;
    };
    for (const Key &k : {Key{"NT", 280, "#ff66cc"}, Key{"ET", 250, "#ffff66"}, Key{"OP", 220, "#6666ff"},
                         Key{"CT", 190, "#66ffff"}, Key{"LT", 160, "#ff9966"}}) {
        auto *key = new cVerticalLabel(ui.form.drcframe2);
        key->setFont(font(ThresholdFont));
        key->setAlignment(Qt::AlignVCenter);
        key->setText(QLatin1String(k.text));
        key->setStyleSheet(QStringLiteral("background-color:%1;color:black;text-decoration:none;")
                               .arg(QLatin1String(k.colour)));
        key->setGeometry(45, k.y, 15, key->height());
    }
    run(ui, TimeCaptionRows);
}

void buildBandMetersAndThumbs(Ui &ui)
{
    for (const Row &row : BandMeterRows)
        run(ui, &row, 1, 24);
    run(ui, ThresholdThumbRows, 24);
    run(ui, AttackThumbRows, 24);
    run(ui, ReleaseThumbRows, 24);
}

} // namespace TuningBuild
