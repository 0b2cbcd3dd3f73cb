// The single-band processing sections of the main panel: knobs, on/off boxes, the
// delay arrows and the section meters; the equaliser with its scale and thumbs and
// the section thumbs; the section captions, the advanced-dynamics toggle, the
// stereo and multiband switches and the colour choice.
#include "BuilderRows.h"

#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"
#include "cVerticalLabel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <qwt_knob.h>

namespace TuningBuild {

namespace {

// Range 0 to 1 in hundredths, a page of one step, at most ten major ticks; the
// value stays at the minimum. The knob width is the row's arg.
void knob(QWidget *w, const Row &row, int)
{
    // The cast is unchecked, so a row may name this function, or one of the three below that call
    // it, only if its factory creates a QwtKnob.
    auto *k = static_cast<QwtKnob *>(w);
    k->setAutoFillBackground(false);
    k->setKnobWidth(row.arg);
    k->setMarkerStyle(QwtKnob::Dot);
    k->setScale(0.0, 1.0);
    k->setTotalSteps(100);
    k->setSingleSteps(1);
    k->setPageSteps(1);
    k->setScaleMaxMajor(10);
}

// Runs the common setup first and then drops the border, so the knob's range and steps match the
// plain ones.
void borderlessKnob(QWidget *w, const Row &row, int i)
{
    knob(w, row, i);
    static_cast<QwtKnob *>(w)->setBorderWidth(0);
}

// The knob is fully set up before it is hidden, so its range is still 0 to 1 if other code reads
// it. Its rectangle, x 165 to 292 and y 247 to 357, is also where the delay arrows and the band
// and delay selectors stand; shown, it would overlap them.
void hiddenKnob(QWidget *w, const Row &row, int i)
{
    knob(w, row, i);
    w->hide();
}

// Ticks every 0.05 (at most twenty) and values in steps of 0.025.
void drcKnob(QWidget *w, const Row &row, int i)
{
    // The common setup has to come first: it sets 100 steps and ten major ticks, and the calls
    // below replace both. In the other order the knob would fall back to hundredths.
    knob(w, row, i);
    auto *k = static_cast<QwtKnob *>(w);
    // Qwt divides a scale by the step size when one is set and uses the maximum only when it is
    // zero. Here both agree: 1.0 / 0.05 = 20 intervals. The 40 steps give 1.0 / 40 = 0.025, so a
    // value can also rest midway between two ticks.
    k->setScaleMaxMajor(20);
    k->setScaleStepSize(0.05);
    k->setTotalSteps(40);
}

// Type for the knob scales; the drcKnob row takes size 4 instead, as its scale has twice as many
// ticks.
constexpr Type KnobFont = {ShellDlg, 6};

// The number before the visibility column is read by the row's setup function, so its meaning
// changes from row to row: 40 or 60 is a knob width, 10 the top of a meter. Row order matters as
// well, because in Qt a later sibling lies above an earlier one and takes the mouse where they
// overlap. Object names repeat (four meters are called agclevelThermo), so reach a widget through
// its member and not by name.
const Row KnobRows[] = {
    {make<&L::veKnob>, in<&F::frame_6>, "veKnob", {27, 463, 100, 100}, 0, Knob, KnobFont, nullptr, nullptr, 40, Shown,
     borderlessKnob},
    {make<&L::sfsknob>, in<&F::frame_6>, "sfsknob", {157, 612, 100, 100}, 0, Knob, KnobFont, nullptr, nullptr, 40,
     Shown, knob},
    {make<&L::zivKnob>, in<&F::frame_6>, "zivKnob", {165, 247, 127, 110}, 0, Knob, KnobFont, nullptr, nullptr, 60,
     Shown, hiddenKnob},
    {make<&L::drcKnob>, in<&F::frame_6>, "drcKnob", {375, 247, 100, 90}, 0, Knob, {ShellDlg, 4}, nullptr, nullptr, 40,
     Shown, drcKnob},
    {make<&L::icsKnob>, in<&F::frame_6>, "icsKnob", {151, 500, 100, 100}, 0, Knob, KnobFont, nullptr, nullptr, 40,
     Shown, knob},
    {make<&L::dlfrKnob>, in<&F::frame_6>, "dlfrKnob", {17, 247, 127, 110}, 0, Knob, KnobFont, nullptr, nullptr, 60,
     Shown, knob},
    {make<&L::clickcb>, in<&F::frame_6>, "clickcb", {72, 532, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0, Shown,
     enable},
    {make<&L::sfscb>, in<&F::frame_6>, "sfscb", {195, 679, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0, Shown, enable},
    {make<&L::ifscb>, in<&F::frame_6>, "ifscb", {195, 570, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0, Shown, enable},
    {make<&L::drccb>, in<&F::frame_6>, "drccb", {300, 320, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0, Shown, enable},
    // The down arrow overlaps the up arrow by 15 pixels and lies above it.
    {make<&L::delayuparrow>, in<&F::frame_6>, "delayuparrow", {240, 270, 20, 20}, 0, ArrowButton, {}, nullptr,
     nullptr, 3, Shown, pictureButton},
    {make<&L::delaydownarrow>, in<&F::frame_6>, "delaydownarrow", {240, 275, 20, 20}, 0, ArrowButton, {}, nullptr,
     nullptr, 4, Shown, pictureButton},
    {make<&L::envcb>, in<&F::frame_6>, "envcb", {75, 287, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0, Shown, enable},
    {make<&L::agccb>, in<&F::frame_6>, "agccb", {349, 640, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0, Shown, enable},
    {make<&L::equalisercb>, in<&F::frame_6>, "equalisercb", {380, 347, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0,
     Shown, enable},
    // Section meters, 0 to 10; they end with the level meters' palette.
    {make<&L::icsThermo>, in<&F::frame_6>, "icsThermo", {245, 510, 85, 4}, 0, Meter, {}, nullptr, nullptr, 10, Shown,
     horizontalMeter},
    {make<&L::sfsThermo>, in<&F::frame_6>, "sfsThermo", {245, 624, 85, 4}, 0, Meter, {}, nullptr, nullptr, 10, Shown,
     horizontalMeter},
    {make<&L::agctimeThermo>, in<&F::frame_6>, "agctimeThermo", {400, 665, 90, 4}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, horizontalMeter},
    {make<&L::agclevelThermo>, in<&F::frame_6>, "agclevelThermo", {400, 685, 90, 4}, 0, Meter, {}, nullptr, nullptr,
     10, Shown, horizontalMeter},
    {make<&L::agcProcessingLevelThermo>, in<&F::frame_6>, "agclevelThermo", {400, 695, 90, 4}, 0, Meter, {}, nullptr,
     nullptr, 10, Shown, horizontalMeter},
    {make<&L::agcNoiseLevelThermo>, in<&F::frame_6>, "agclevelThermo", {400, 705, 90, 4}, 0, Meter, {}, nullptr,
     nullptr, 10, Shown, horizontalMeter},
    {make<&L::agcFifthThermo>, in<&F::frame_6>, "agclevelThermo", {400, 675, 90, 4}, 0, Meter, {}, nullptr, nullptr,
     10, Shown, horizontalMeter},
    // The envelope controls start hidden and nothing shows them again.
    {make<&L::envThermo>, in<&F::frame_6>, "envThermo", {200, 620, 120, 4}, 0, Meter, {}, nullptr, nullptr, 10, 0,
     horizontalMeter},
    {make<&L::envThermo2>, in<&F::frame_6>, "envThermo", {220, 618, 105, 4}, 0, Meter, {}, nullptr, nullptr, 10, 0,
     horizontalMeter},
};

// The equaliser: 24 meters, then the dB scale, then 24 gain thumbs whose ids jump
// from 49 (band 10) to 239 (band 11), as do their steps.
const Row EqualiserMeterRows[] = {
    {make<&L::equaThermo>, in<&F::frame_6>, "equaThermo[0]", {335, 360, 6, 70}, 20, Meter, {}, nullptr, nullptr, 100,
     10, plainMeter},
};

// These two captions name a widget type instead of a member, so no pointer to them is kept in the
// table; they live as children of frame_6. They stand near the two ends of the meters, which run
// from y 360 to 430, and have to move with them.
const Row EqualiserScaleRows[] = {
    {loose<cVerticalLabel>, in<&F::frame_6>, nullptr, {310, 351, 8, 20}, 0, DbLabel, {Arial, 6}, "5dB"},
    {loose<cVerticalLabel>, in<&F::frame_6>, nullptr, {310, 425, 8, 20}, 0, DbLabel, {Arial, 6}, "-5dB"},
};

// Both rows fill the same array, the first for indexes 0 to 9 and the second from 10 on. The id is
// the row's number plus the band index, counted from 0 in both rows: 40 + 9 = 49, then 229 + 10 =
// 239. The second number is therefore 229 and not 239. The second row's thumbs start hidden.
const Row EqualiserThumbRows[] = {
    {make<&L::EQUA1_SLIDER>, in<&F::frame_6>, "EQUA1_SLIDER", {347, 374, 15, 15}, 25, NoLook, {}, nullptr, "0 dB", 40,
     Shown, nullptr, nullptr, 0, 10},
    {make<&L::EQUA1_SLIDER>, in<&F::frame_6>, "EQUA1_SLIDER", {327, 374, 15, 15}, 15, NoLook, {}, nullptr, "0 dB", 229,
     0, nullptr, nullptr, 10},
};

// The last number is the thumb's id. The ids are not row positions: 37 has no row here, so derive
// nothing from the order of the table. The two envelope thumbs start hidden like their meters.
const Row SectionThumbRows[] = {
    {make<&L::SFS_SLIDER>, in<&F::frame_6>, "SFS_SLIDER", {250, 577, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 30},
    {make<&L::ICS_SLIDER>, in<&F::frame_6>, "ICS_SLIDER", {250, 480, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 31},
    {make<&L::AGCTIME_SLIDER>, in<&F::frame_6>, "AGCTIME_SLIDER", {390, 657, 15, 15}, 0, NoLook, {}, nullptr, nullptr,
     32},
    {make<&L::AGCLEVEL_SLIDER>, in<&F::frame_6>, "AGCLEVEL_SLIDER", {390, 667, 15, 15}, 0, NoLook, {}, nullptr,
     nullptr, 33},
    {make<&L::AGCPROCESSINGLEVEL_SLIDER>, in<&F::frame_6>, "AGCPROCESSINGLEVEL_SLIDER", {390, 677, 15, 15}, 0, NoLook,
     {}, nullptr, nullptr, 34},
    {make<&L::AGCNOISELEVEL_SLIDER>, in<&F::frame_6>, "AGCNOISELEVEL_SLIDER", {390, 687, 15, 15}, 0, NoLook, {},
     nullptr, nullptr, 35},
    {make<&L::AGCFIFTH_SLIDER>, in<&F::frame_6>, "AGCFIFTH_SLIDER", {390, 797, 15, 15}, 0, NoLook, {}, nullptr,
     nullptr, 36},
    {make<&L::ENV_SLIDER>, in<&F::frame_6>, "ENV_SLIDER", {200, 617, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 38, 0},
    {make<&L::ENV_SLIDER2>, in<&F::frame_6>, "ENV_SLIDER2", {220, 614, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 39,
     0},
};

// Shared by the captions and by the two radio buttons of the colour choice, so a change of size
// affects both.
constexpr Type LabelFont = {Arial, 7};

// Captions and switches around the sections. The noise-reduction bar and its thumb
// stand among them; the toggle's hide button is the later sibling.
const Row SectionLabelRows[] = {
    {make<&L::sfsLabel>, in<&F::frame_6>, "sfsLabel", {199, 603, 35, 16}, 0, SectionLabel, LabelFont, "SFS"},
    {make<&L::veLabel>, in<&F::frame_6>, "sfsLabel", {72, 455, 35, 16}, 0, SectionLabel, LabelFont, "VE"},
    {make<&L::envLabel>, in<&F::frame_6>, "envLabel", {67, 235, 120, 16}, 0, SectionLabel, LabelFont, "DLFR"},
    {make<&L::equaLabel>, in<&F::frame_6>, "equaLabel", {400, 350, 100, 16}, 0, SectionLabel, LabelFont, "EQUALIZER"},
    {make<&L::agcLabel>, in<&F::frame_6>, "agcLabel", {380, 646, 100, 16}, 0, SectionLabel, LabelFont,
     "LOUDNESS CONTROL"},
};

// The expose and hide buttons share one rectangle and only the first starts visible. Code that
// switches between them has to hide one whenever it shows the other; if both are shown, the hide
// button covers its partner completely.
const Row ToggleRows[] = {
    {make<&L::extendedDRCButton>, in<&F::frame_6>, "extendedDRCButton", {510, 443, 20, 20}, 0, ArrowButton, {},
     nullptr, "Expose Parameter Controls", 6, Shown, pictureButton},
    {make<&L::extendedDRCHideButton>, in<&F::frame_6>, "extendedDRCButton", {510, 443, 20, 20}, 0, ArrowButton, {},
     nullptr, "Hide Parameter Controls", 5, 0, pictureButton},
    {make<&L::ShowDRClabel>, in<&F::frame_6>, "ShowDRClabel", {430, 443, 75, 16}, 0, SectionLabel, LabelFont,
     "ADVANCED DRC", nullptr, 0, 0},
    {make<&L::zivThermo>, in<&F::frame_6>, "zivThermo", {157, 250, 100, 4}, 0, SectionMeter, {}, nullptr, nullptr,
     100, Shown, horizontalMeter},
    {make<&L::zivThumb>, in<&F::frame_6>, "zivThumb", {157, 247, 15, 15}, 0, NoLook, {}, nullptr, nullptr, 233},
    {make<&L::bandlabel>, in<&F::frame_6>, "bandlabel", {165, 260, 40, 16}, 0, SectionLabel, LabelFont, "BAND"},
    {make<&L::delaylabel>, in<&F::frame_6>, "bandlabel", {255, 260, 40, 16}, 0, SectionLabel, LabelFont, "DELAY"},
    {make<&L::stereoLabel>, in<&F::frame_6>, "stereoLabel", {185, 325, 120, 13}, 0, SectionLabel, LabelFont,
     "STEREO PROCESSING"},
    {make<&L::stereoProcb>, in<&F::frame_6>, "stereoProcb", {158, 320, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0,
     Shown, enable},
    {make<&L::imageStabProcb>, in<&F::frame_6>, "stereoProcb", {158, 370, 120, 15}, 0, NoLook, {},
     "Image Stabalization", nullptr, 0, Shown, enable},
    {make<&L::Multibandcheckbox>, in<&F::frame_6>, "Multibandcheckbox", {158, 390, 150, 25}, 0, NoLook, {},
     "MultiBand Reduction", nullptr, 0, Shown, enable},
    // At the heights of the loudness-control tracks of ids 32, 33 and 34.
    {make<&L::timeLabel>, in<&F::frame_6>, "timeLabel", {355, 660, 40, 16}, 0, SectionLabel, LabelFont, "Rel.Time"},
    {make<&L::levelLabel>, in<&F::frame_6>, "levelLabel", {355, 680, 40, 16}, 0, SectionLabel, LabelFont, "Target"},
    {loose<QLabel>, in<&F::frame_6>, "gainLabel", {355, 690, 40, 16}, 0, SectionLabel, LabelFont, "Gain"},
};

} // namespace

// The form's own widgets are placed first, then the knob rows are added as children of frame_6.
// Row coordinates are relative to that frame and not to the window.
void buildSections(Ui &ui)
{
    F &f = ui.form;
    // The same 580 by 864 is given to BackgroundLabel in buildStartState; change the two together
    // or the background no longer fills the frame.
    f.frame_6->setGeometry(10, 40, 580, 864);
    // The two input meters touch: the first ends at 4 + 9 = 13, where the second begins.
    f.Thermo->setGeometry(4, 25, 9, 188);
    f.Thermo_2->setGeometry(13, 25, 9, 188);
    for (OrviThermo *t : {f.Thermo, f.Thermo_2}) {
        t->setValue(0.0);
        t->setToolTip(QStringLiteral("Input Audio Level"));
    }
    // This timeLabel belongs to the form. The "Rel.Time" caption in ToggleRows is a different
    // widget kept in a member of the same name, so check which object a line uses.
    f.timeLabel->setGeometry(360, 720, 150, 35);
    f.label_13->setGeometry(32, 430, 130, 8);
    run(ui, KnobRows);
}

// The order sets the stacking: thumbs are created after the meters and scale captions, lie above
// them and so get the mouse.
void buildEqualiserAndThumbs(Ui &ui)
{
    run(ui, EqualiserMeterRows, 24);
    run(ui, EqualiserScaleRows);
    // The count of 24 applies to both thumb rows, and their range columns keep each index to one
    // row. If the ranges overlapped, two thumbs would be made for one array slot.
    run(ui, EqualiserThumbRows, 24);
    run(ui, SectionThumbRows);
}

// Needs fillSharedLooks to have run, because the radio buttons copy sectionLabelPalette directly
// from the Ui.
void buildSectionLabels(Ui &ui)
{
    run(ui, SectionLabelRows);
    ui.form.label_3->setGeometry(400, 773, 160, 40);
    run(ui, ToggleRows);
    QRadioButton *mobile = radio("mobile", LabelFont);
    mobile->setText(QStringLiteral("Color"));
    QRadioButton *broadcast = radio("broadcast", LabelFont);
    broadcast->setText(QStringLiteral("White"));
    // "White" is the starting choice. The variable and member names do not match the captions:
    // mobile is "Color" and broadcast is "White".
    broadcast->setChecked(true);
    for (QRadioButton *b : {mobile, broadcast})
        b->setPalette(ui.sectionLabelPalette);
    ui.mobile = mobile;
    ui.broadcast = broadcast;
    // The buttons go into the group in list order, so "Color" comes before "White".
    QGroupBox *colours = radioGroup(ui.form.frame_6, {160, 290, 120, 34}, {mobile, broadcast});
    colours->setAlignment(Qt::AlignHCenter);
    // The cast relies on radioGroup installing a QHBoxLayout; with another layout type this call
    // would be undefined. The stretch takes the spare width, so the buttons keep together at the
    // start of the row.
    static_cast<QHBoxLayout *>(colours->layout())->addStretch(1);
}

} // namespace TuningBuild
