// Frequency texts of the main panel: the DLFR axis, the band axis under the output
// spectrum and the equaliser, the band names, the fifteen ready-made axis texts (one
// per sample rate and band layout, all hidden), and the small captions beside them.
// The texts are the screen's own, every run of blanks included.
#include "BuilderRows.h"

#include "cVerticalLabel.h"

namespace TuningBuild {

namespace {

// Every row in this file except the "B%d" labels uses this font, and label_13 gets it too. The
// axis values are spaced by blanks alone, so another family or size moves them off the bands they
// stand for.
constexpr Type Axis = {Arial, 6, 60};

// One label carries the values of all six DLFR meters, which stand 15 px apart from x 25 to x 100.
// The blanks in the text bring each value near its meter: 0.25 belongs to the meter at 25, 9.25 to
// the one at 100.
const Row DlfrAxisRows[] = {
    {loose<QLabel>, in<&F::frame_6>, "frequencylabel", {10, 425, 120, 10}, 0, WhiteText, Axis,
     "  0.25  0.75  1.25  2.25 4.5  9.25"},
};

// Band i's axis label stands under spectrum column i (39 px apart), its vertical
// label under equaliser meter i (20 px apart).
const Row BandAxisRows[] = {
    {make<&L::bandAxisLabel>, in<&F::frame_6>, "label10Spectrum_32", {56, 200, 500, 10}, 39, SectionLabel, Axis,
     nullptr, nullptr, 0, 10},
    {make<&L::bandAxisVerticalLabel>, in<&F::frame_6>, "label10Spectrum_32", {332, 425, 10, 25}, 20, WhiteText, Axis,
     nullptr, nullptr, 0, 10},
    {loose<cVerticalLabel>, in<&F::frame_6>, "LabelCoupling", {332, 443, 10, 22}, 20, RedOnWhite, {DefaultFamily, 6},
     "B%d", nullptr, 0, 10},
};

// All fifteen share one rectangle, so no more than one may be visible at a time or the texts
// overprint. Places without a frequency are filled with 0.0: the first text has ten frequencies,
// then fourteen zeros. Object names repeat, with label_44_10 and label_48_10 both named
// "label_32_10", so a lookup by object name cannot tell them apart; go through the members.
const Row AxisTextRows[] = {
    {make<&L::label10Spectrum_32>, in<&F::frame_6>, "label10Spectrum_32", {40, 200, 500, 10}, 0, SectionLabel, Axis,
     "0.1    0.5    0.9    1.1    1.5    2.1    3.25    4.9    7.5    12.8    0.0    0.0    0.0    0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0  KHz", nullptr, 0, 0},
    {make<&L::label_32_10>, in<&F::frame_6>, "label_32_10", {40, 200, 500, 10}, 0, SectionLabel, Axis,
     "0.2    0.7    1.4    2.6     5.0    11.4    0.0    0.0    0.0     0.0    0.0    0.0    0.0    0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0  KHz", nullptr, 0, 0},
    {make<&L::label_32_6>, in<&F::frame_6>, "label_32_6", {40, 200, 500, 10}, 0, SectionLabel, Axis,
     "0.4    1.2    3.1   10.4     0.0     0.0    0.0    0.0    0.0     0.0    0.0    0.0    0.0    0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0  KHz", nullptr, 0, 0},
    {make<&L::label_32_4>, in<&F::frame_6>, "label_32_4", {40, 200, 500, 10}, 0, SectionLabel, Axis,
     "0.9    9.0    0.0    0.0     0.0     0.0    0.0    0.0     0.0    0.0    0.0    0.0    0.0    0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0  KHz", nullptr, 0, 0},
    {make<&L::frequencylabel>, in<&F::frame_6>, "frequencylabel", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.1   0.4    0.6    0.9    1.1     1.9    1.6    1.9     2.1    2.4    2.7    3.2    3.8    4.2     4.7     5.4     6.1    6.9    7.7    8.7    9.9   11.3    13.5   15.5 KHz", nullptr, 0, 0},
    {make<&L::label24Spectrum_44>, in<&F::frame_6>, "label24Spectrum_44", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.2   0.5    0.9    1.2    1.6     1.9    2.2    2.6     2.9    3.3    3.6    4.1    4.8    5.5     6.2     6.9     7.6    8.4    9.8    10.7   12.2   14.3   17.6   21.0  KHz", nullptr, 0, 0},
    {make<&L::label10Spectrum_44>, in<&F::frame_6>, "label10Spectrum_44", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.2   0.5    0.9    1.2    1.7     2.4    3.6     5.5    8.3     16.2    0.0    0.0    0.0    0.0    0.0    0.0    0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0   KHz", nullptr, 0, 0},
    {make<&L::label_44_10>, in<&F::frame_6>, "label_32_10", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.3   0.9    1.6    3.0     5.5    14.8    0.0     0.0    0.0     0.0    0.0    0.0    0.0    0.0    0.0     0.0    0.0    0.0     0.0    0.0    0.0    0.0    0.0    0.0  KHz", nullptr, 0, 0},
    {make<&L::label_44_6>, in<&F::frame_6>, "label_32_6", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.5   1.4    3.6   13.8    0.0     0.0     0.0     0.0    0.0     0.0    0.0    0.0    0.0    0.0    0.0     0.0    0.0    0.0     0.0     0.0     0.0    0.0    0.0   0.0  KHz", nullptr, 0, 0},
    {make<&L::label_44_4>, in<&F::frame_6>, "label_32_4", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "1.0   12.2   0.0   0.0    0.0      0.0     0.0     0.0     0.0    0.0    0.0    0.0     0.0    0.0    0.0    0.0     0.0    0.0     0.0    0.0     0.0    0.0    0.0    0.0  KHz", nullptr, 0, 0},
    {make<&L::label24Spectrum_48>, in<&F::frame_6>, "label24Spectrum_48", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.2   0.6   0.9   1.3    1.7     2.1     2.4     2.8      3.1    3.6    3.9    4.3     4.9     5.6    6.4    7.2     7.9    8.8     9.9   11.2    12.9   15.2   18.8   22.7 KHz", nullptr, 0, 0},
    {make<&L::label10Spectrum_48>, in<&F::frame_6>, "label10Spectrum_48", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.2   0.6   0.9   1.3    1.7    2.4    3.6     5.4     8.6    17.4    0.0    0.0     0.0    0.0     0.0    0.0     0.0     0.0    0.0    0.0    0.0     0.0    0.0   0.0  KHz", nullptr, 0, 0},
    {make<&L::label_48_10>, in<&F::frame_6>, "label_32_10", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.4   0.9    1.5   2.8    5.6    15.9   0.0     0.0     0.0    0.0     0.0    0.0     0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0     0.0    0.0   0.0  KHz", nullptr, 0, 0},
    {make<&L::label_48_6>, in<&F::frame_6>, "label_32_6", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.4   1.3    .6    14.8   0.0    0.0     0.0    0.0     0.0    0.0     0.0    0.0     0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0     0.0    0.0   0.0   0.0   KHz", nullptr, 0, 0},
    {make<&L::label_48_4>, in<&F::frame_6>, "label_32_4", {40, 200, 500, 10}, 0, WhiteText, Axis,
     "0.9  13.1    0.0     0.0   0.0   0.0    0.0     0.0    0.0     0.0     0.0     0.0    0.0     0.0     0.0     0.0    0.0    0.0    0.0     0.0     0.0   0.0   0.0   0.0  KHz", nullptr, 0, 0},
};

// These stand at the foot of the refine meter (x 125) and the tonal meter (x 140). Their boxes
// overlap from x 137 to x 150, so a longer first text would run into the second.
const Row CaptionRows[] = {
    {loose<QLabel>, in<&F::frame_6>, "refinelabel", {120, 425, 30, 10}, 0, WhiteText, Axis, "Ref."},
    {loose<QLabel>, in<&F::frame_6>, "tonallabel", {137, 425, 25, 10}, 0, WhiteText, Axis, "Ton."},
};

// Both print a fixed range of 4 to 8 kHz, one 113 px below the other; blanks inside a single label
// place the two ends and the word between them.
const Row StartFrequencyRows[] = {
    {loose<QLabel>, in<&F::frame_6>, "startfreq", {240, 495, 120, 13}, 0, SectionLabel, Axis,
     "4KHz       FREQ.      8KHz"},
    {loose<QLabel>, in<&F::frame_6>, "startfreq1", {240, 608, 120, 13}, 0, SectionLabel, Axis,
     "4KHz      FREQ.      8KHz"},
};

// The closing 0 is the number of copies shown, so this caption is built hidden, like the axis
// texts.
const Row BaseProfileRows[] = {
    {loose<QLabel>, in<&F::frame_6>, "baseprofile", {400, 433, 120, 13}, 0, SectionLabel, Axis, "DRC Base Profile",
     nullptr, 0, 0},
};

} // namespace

// The form must be set up first: the rows take frame_6 from it as their parent, and label_13 is
// one of its widgets. Qt puts a later sibling above an earlier one, so the order of the runs
// decides what lies on top where labels overlap.
void buildAxisTexts(Ui &ui)
{
    run(ui, DlfrAxisRows);
    // Makes 24 copies of each row, one per band, of which ten start visible. The axis label of
    // band i is at x = 56 + 39 i, so band 0 is at 56 and band 9 at 407; the vertical labels are at
    // 332 + 20 i, which gives 512 for band 9.
    run(ui, BandAxisRows, 24);
    run(ui, AxisTextRows);
    run(ui, CaptionRows);
    // This label comes with the form and not from a row, so its font and hidden state are set by
    // hand.
    ui.form.label_13->setFont(font(Axis));
    ui.form.label_13->hide();
}

// A call of its own, so the caller chooses where these captions fall in the stacking order of the
// frame's children.
void buildStartFrequencies(Ui &ui)
{
    run(ui, StartFrequencyRows);
}

void buildBaseProfileCaption(Ui &ui)
{
    run(ui, BaseProfileRows);
}

} // namespace TuningBuild
