// The second and third builders: the lower main panel (level rows, pre-emphasis,
// two-band limiter, low-pass filter, mono down-mix, value labels, two bass-
// enhancement units, the master equaliser), the equaliser and dynamics band-
// frequency captions, then the stereo, multiband and clipping controls.
#include "BuilderRows.h"

#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace TuningBuild {

namespace {

// The Caption types leave the third value at its default, where the Strong ones set it to 60.
// Caption8 also dresses the form's own timeLabel, so a change here reaches beyond the row tables.
constexpr Type Caption7 = {DefaultFamily, 7};
constexpr Type Caption8 = {DefaultFamily, 8};
// Holds the same three values as Small further down, but the two are separate: a change to one
// leaves the other's labels as they were.
constexpr Type Strong6 = {DefaultFamily, 6, 60};
constexpr Type Strong7 = {DefaultFamily, 7, 60};
constexpr Type Strong8 = {DefaultFamily, 8, 60};
constexpr Type ComboFont = {Arial, 7};

// Appends in the order given, so an item's index is its place in the list, and adding an entry in
// the middle shifts the ones after it. The first item added to an empty combo box becomes the
// current one. The texts are read as UTF-8 because "µ" takes two bytes there and would otherwise
// come out as two characters.
void items(QWidget *w, std::initializer_list<const char *> texts)
{
    auto *combo = static_cast<QComboBox *>(w);
    for (const char *t : texts)
        combo->addItem(QString::fromUtf8(t));
}

// Index 0 is OFF, 1 is 50 µs and 2 is 75 µs. OFF is current at the start because it is the first
// item to go in.
void preEmphasis(QWidget *w, const Row &, int)
{
    w->setEnabled(true);
    items(w, {"OFF", "50 µs", "75 µs"});
}

// Cut-off choices in kHz, replaced per sample rate by the screen; a typed value
// never becomes an item.
void lowPassFilter(QWidget *w, const Row &, int)
{
    auto *combo = static_cast<QComboBox *>(w);
    combo->setEnabled(true);
    // Must come before the lineEdit() call below: a combo box that is not editable has no line
    // edit and returns null.
    combo->setEditable(true);
    // Bare numbers without a unit; the "KHz" beside the box is a separate label in LevelRows.
    items(w, {"4", "8", "10", "12", "15", "16"});
    combo->setCurrentIndex(0);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Four characters leave room for "15.5" but not for "15.25". The limit counts characters only
    // and does not check that the text is a number.
    combo->lineEdit()->setMaxLength(4);
}

// Index 0 is OFF, 1 is Sum, 2 is Left and 3 is Right; OFF is the starting choice, as the first
// item added.
void monoDownMix(QWidget *w, const Row &, int)
{
    items(w, {"OFF", "Sum", "Left", "Right"});
}

// Index 0 is Slow, the starting choice, and 1 is Fast.
void slowFast(QWidget *w, const Row &, int)
{
    items(w, {"Slow", "Fast"});
}

// The master equaliser's bar: vertical, half full at start.
void masterMeter(QWidget *w, const Row &row, int i)
{
    // The common meter setup runs first and the calls below then adjust it for this one bar. The
    // 50 is half of the 100 in this meter's row, so the two have to change together to keep the
    // bar half full.
    plainMeter(w, row, i);
    auto *t = static_cast<OrviThermo *>(w);
    t->setOrientation(Qt::Vertical);
    t->setScalePosition(QwtThermo::NoScale);
    t->setValue(50);
}

// Setting a sheet replaces the one the widget had, so a widget gets its whole look in one call; a
// second call would drop the first. What the sheet sets wins over the widget's palette and font.
// The text is read as Latin-1, so keep it to plain ASCII.
void styled(QWidget *w, const char *sheet)
{
    w->setStyleSheet(QLatin1String(sheet));
}

// The colour is the same as the background in dynamicsCaption. The two strings are separate, so a
// new panel colour has to be entered in both.
void patch(QWidget *w, const Row &, int)
{
    styled(w, "background-color:#692b2b;");
}

// Font and text colour come from the sheet, which is why the rows using this hook carry NoLook and
// an empty type. The size is in pixels, so it does not grow with the screen's resolution as a
// point size would.
void dynamicsCaption(QWidget *w, const Row &, int)
{
    styled(w, "background-color:#692b2b;font: 8px ;color: #FFFFFF");
}

// Widgets with the same parent stack in the order they are made, so each thumb comes after its
// meter and lies on top of it. The number near the end of a row has two uses: for a meter it is
// the top of the range, such as 100 or 360, and for a thumb it is an id, such as 27 or 231. The
// volume meters and thumbs share object names, so a search by name can't tell them apart; go
// through the members.
const Row LevelRows[] = {
    {make<&L::anrcb>, in<&F::frame_6>, "anrcb", {158, 227, 25, 25}, 0, NoLook, {}, nullptr, nullptr, 0, Shown, enable},
    {make<&L::volumeThermo>, in<&F::frame_6>, "volumeThermo", {385, 747, 100, 4}, 0, Meter, {}, nullptr, nullptr, 100,
     Shown, horizontalMeter},
    {make<&L::volumeThumb>, in<&F::frame_6>, "volumeThumb", {385, 750, 10, 10}, 0, NoLook, {}, nullptr, nullptr, 27},
    {make<&L::volumeThermo2>, in<&F::frame_6>, "volumeThermo", {20, 750, 180, 4}, 0, Meter, {}, nullptr, nullptr, 360,
     Shown, horizontalMeter},
    {make<&L::volumeThumb2>, in<&F::frame_6>, "volumeThumb", {20, 748, 10, 10}, 0, NoLook, {}, nullptr, nullptr, 231},
    {make<&L::prescaleThermo>, in<&F::frame_6>, "prescaleThermo", {20, 719, 180, 4}, 0, Meter, {}, nullptr, nullptr,
     360, Shown, horizontalMeter},
    {make<&L::prescaleThumb>, in<&F::frame_6>, "prescaleThumb", {20, 717, 10, 10}, 0, NoLook, {}, nullptr, nullptr,
     232},
    {loose<QLabel>, in<&F::frame_6>, "NoiseLevelLabel", {355, 700, 40, 16}, 0, SectionLabel, Caption7, "NoiseThr."},
    {loose<QLabel>, in<&F::frame_6>, "AttackTimeLabel", {355, 670, 40, 16}, 0, SectionLabel, Caption7, "Atk.Time"},
    // Shown by the spectrogram views.
    {make<&L::DbLevel>, in<&F::frame_6>, "DbLevel", {13, 35, 25, 170}, 0, NoLook, {}, nullptr, nullptr, 0, 0, nullptr,
     ":/images/dblevel.png"},
    {loose<QLabel>, in<&F::frame_6>, "PremphasisLabel", {15, 570, 100, 16}, 0, SectionLabel, Caption7,
     "PRE-EMPHASIS "},
    {make<&L::preEmphasisCombo>, in<&F::frame_6>, nullptr, {93, 572, 50, 15}, 0, NoLook, ComboFont, nullptr, nullptr,
     0, Shown, preEmphasis},
    {make<&L::twobandLimitercb>, in<&F::frame_6>, "twobandLimitercb", {15, 585, 25, 25}, 0, NoLook, {}, nullptr,
     nullptr, 0, Shown, enable},
    {loose<QLabel>, in<&F::frame_6>, "PremphasisLabel", {35, 591, 100, 16}, 0, SectionLabel, Caption7,
     "TWO BAND LIMITER"},
    {make<&L::twoBandLimiterThermo>, in<&F::frame_6>, "twoBandLimiterThermo", {35, 612, 100, 4}, 0, Meter, {}, nullptr,
     nullptr, 10, Shown, horizontalMeter},
    {make<&L::TWOBANDFILTER_SLIDER>, in<&F::frame_6>, "TWOBANDFILTER_SLIDER", {35, 610, 15, 15}, 0, NoLook, {},
     nullptr, nullptr, 37},
    {make<&L::LowPassFiltercb>, in<&F::frame_6>, "LowPassFiltercb", {15, 622, 25, 25}, 0, NoLook, {}, nullptr, nullptr,
     0, Shown, enable},
    {loose<QLabel>, in<&F::frame_6>, "LowPassFilterLabel", {35, 625, 100, 16}, 0, SectionLabel, Caption7,
     "LOW PASS FILTERING"},
    {make<&L::lowPassFilterCombo>, in<&F::frame_6>, nullptr, {20, 645, 60, 15}, 0, NoLook, ComboFont, nullptr, nullptr,
     0, Shown, lowPassFilter},
    {loose<QLabel>, in<&F::frame_6>, "LowPassFilterLabel", {85, 645, 40, 15}, 0, SectionLabel, Caption7, "KHz"},
};

// One per band layout and sample rate; the band-layout slot shows the right one.
const Row EqualiserCaptionRows[] = {
    {make<&L::equalabel10Slider_32>, in<&F::frame_6>, "equalabel10Slider_32", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  .13   0.5  0.9  1.1   1.5   2.1  3.25  4.9  7.5  12.8 KHz", nullptr, 0, 0},
    {make<&L::equalabel24Slider_32>, in<&F::frame_6>, "equalabel24Slider_32", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  .12  .88  1.9  3.2  4.2   5.4   6.9   8.7   11.3  15.5 KHz", nullptr, 0, 0},
    {make<&L::equalabel6Slider_32>, in<&F::frame_6>, "equalabel6Slider_32", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "   .25  .75  1.4  2.6  5.0  11.4   0.0   0.0   0.0  0.0  KHz", nullptr, 0, 0},
    {make<&L::equalabel4Slider_32>, in<&F::frame_6>, "equalabel4Slider_32", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "   .36  1.25  3.1  10.4  0.0  0.0   0.0   0.0   0.0  0.0 KHz", nullptr, 0, 0},
    {make<&L::equalabel2Slider_32>, in<&F::frame_6>, "equalabel2Slider_32", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  0.88  9.0   0.0   0.0  0.0  0.0   0.0   0.0   0.0  0.0 KHz", nullptr, 0, 0},
    {make<&L::equalabel24Slider_44>, in<&F::frame_6>, "equalabel24Slider_44", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  .2   1.2  2.6  4.1  5.5  6.9   8.4  10.7  14.3  21  KHz", nullptr, 0, 0},
    {make<&L::equalabel10Slider_44>, in<&F::frame_6>, "equalabel10Slider_44", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     " 0.17 0.52 0.86  1.2  1.72  2.4   3.6  5.5  8.3  16.2 KHz", nullptr, 0, 0},
    {make<&L::equalabel6Slider_44>, in<&F::frame_6>, "equalabel6Slider_44", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  0.35  0.86  1.6  3.0  5.5  14.8  0.0  0.0  0.0  0.0 KHz", nullptr, 0, 0},
    {make<&L::equalabel4Slider_44>, in<&F::frame_6>, "equalabel4Slider_44", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     " 0.5  1.4  3.62  13.8  0.0  0.0  0.0  0.0  0.0  0.0 KHz", nullptr, 0, 0},
    {make<&L::equalabel2Slider_44>, in<&F::frame_6>, "equalabel2Slider_44", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  1.0  12.2  0.0   0.0   0.0   0.0   0.0  0.0  0.0  0.0 KHz", nullptr, 0, 0},
    {make<&L::equalabel24Slider_48>, in<&F::frame_6>, "equalabel24Slider_48", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "   .2   1.3  2.8  4.3  5.6  7.2  8.8  11.2  15.2  22.7 KHz", nullptr, 0, 0},
    {make<&L::equalabel10Slider_48>, in<&F::frame_6>, "equalabel10Slider_48", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "   0.2  0.6  0.94   1.3  1.7   2.4   3.6  5.4  8.6  17.4 KHz", nullptr, 0, 0},
    {make<&L::equalabel6Slider_48>, in<&F::frame_6>, "equalabel6Slider_48", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  0.38  0.94  1.5  2.81  5.63  15.9  0.0  0.0  0.0  0.0 KHz", nullptr, 0, 0},
    {make<&L::equalabel4Slider_48>, in<&F::frame_6>, "equalabel4Slider_48", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  0.38 1.3  3.56  14.8  0.0   0.0   0.0   0.0   0.0  0.0 KHz", nullptr, 0, 0},
    {make<&L::equalabel2Slider_48>, in<&F::frame_6>, "equalabel2Slider_48", {300, 440, 180, 12}, 0, WhiteText, {DefaultFamily, 5},
     "  0.94  13.1  0.0   0.0  0.0   0.0  0.0   0.0   0.0  0.0 KHz", nullptr, 0, 0},
};

// The caption runs from x 165 to 285 while the combo box starts at 240, so they overlap by 45
// pixels. The combo box comes second and so lies on top, where it is fully visible and takes the
// clicks.
const Row MonoRows[] = {
    {loose<QLabel>, in<&F::frame_6>, "mono", {165, 465, 120, 12}, 0, SectionLabel, Caption8, "MonoDownMix"},
    {make<&L::monoDownMixCombo>, in<&F::frame_6>, nullptr, {240, 465, 46, 15}, 0, NoLook, ComboFont, nullptr, nullptr,
     0, Shown, monoDownMix},
};

// The parent is drcframe, as for the dynamics captions, so the position counts from that frame's
// corner and not from frame_6. The combo box shows and hides with drcframe.
const Row SlowFastRows[] = {
    {make<&L::slowFastCombo>, in<&F::drcframe>, nullptr, {500, 5, 40, 15}, 0, NoLook, ComboFont, nullptr, nullptr, 0,
     Shown, slowFast},
};

// Placeholders until a profile is shown; the screen then writes each value in its
// id's format.
const Row ValueLabelRows[] = {
    {make<&L::digitalVolumeValue>, in<&F::frame_6>, "digitalVolumeValue", {215, 745, 40, 16}, 0, WhiteText, Strong7,
     "0.0"},
    {make<&L::preScaleValue>, in<&F::frame_6>, "preScaleValue", {215, 714, 40, 16}, 0, WhiteText, Strong7, "-10.00"},
    {make<&L::agctimevalue>, in<&F::frame_6>, "agctimevalue", {495, 662, 40, 16}, 0, WhiteText, Strong7, "1.2"},
    {make<&L::agctargetvalue>, in<&F::frame_6>, "agctargetvalue", {495, 682, 40, 16}, 0, WhiteText, Strong7, "3.5"},
    {make<&L::agcgaincvalue>, in<&F::frame_6>, "agcgaincvalue", {495, 692, 40, 16}, 0, WhiteText, Strong7, "4.7"},
    {make<&L::agcnoisevalue>, in<&F::frame_6>, "agcnoisevalue", {495, 702, 40, 16}, 0, WhiteText, Strong7, "5.9"},
    {make<&L::agcfifthvalue>, in<&F::frame_6>, "agcfifthvalue", {495, 672, 40, 16}, 0, WhiteText, Strong7, "5.9"},
    {make<&L::finalLimitervalue>, in<&F::frame_6>, "finalLimitervalue", {493, 742, 50, 16}, 0, WhiteText, Strong7,
     "5.9"},
    {make<&L::befreqcvalue1>, in<&F::frame_6>, "befreqcvalue", {505, 512, 40, 16}, 0, WhiteText, Strong7, "5.9"},
    {make<&L::befreqcvalue2>, in<&F::frame_6>, "befreqcvalue", {505, 602, 40, 16}, 0, WhiteText, Strong7, "5.9"},
    {make<&L::begainvalue2>, in<&F::frame_6>, "begainvalue", {505, 613, 40, 16}, 0, WhiteText, Strong7, "5.9"},
    {make<&L::begainvalue1>, in<&F::frame_6>, "begainvalue", {505, 523, 40, 16}, 0, WhiteText, Strong7, "5.9"},
    {make<&L::beprocessingvalue1>, in<&F::frame_6>, "beprocessingvalue", {505, 534, 40, 16}, 0, WhiteText, Strong7,
     "5.9"},
    {make<&L::beprocessingvalue2>, in<&F::frame_6>, "beprocessingvalue", {505, 624, 40, 16}, 0, WhiteText, Strong7,
     "5.9"},
};

// The two bass-enhancement units share their object names; unit 1 (ids 227 to 229)
// is the upper one. Every thumb lies above every meter.
const Row BassRows[] = {
    {make<&L::BassEnhancementcb1>, in<&F::frame_6>, "BassEnhancementcb", {349, 490, 25, 25}, 0, NoLook, {}, nullptr,
     nullptr, 0, Shown, enable},
    {make<&L::BassEnhancementcb2>, in<&F::frame_6>, "BassEnhancementcb", {349, 573, 25, 25}, 0, NoLook, {}, nullptr,
     nullptr, 0, Shown, enable},
    {loose<QLabel>, in<&F::frame_6>, "BassEnhancementLabel", {380, 578, 110, 16}, 0, SectionLabel, Strong7,
     "BASS ENHANCEMENT2"},
    {loose<QLabel>, in<&F::frame_6>, "BassEnhancementLabel", {380, 495, 110, 16}, 0, SectionLabel, Strong7,
     "BASS ENHANCEMENT1"},
    {make<&L::BEFreqThermo2>, in<&F::frame_6>, "BEFreqThermo", {400, 607, 90, 4}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, horizontalMeter},
    {make<&L::BEFreqThermo1>, in<&F::frame_6>, "BEFreqThermo", {400, 517, 90, 4}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, horizontalMeter},
    {make<&L::BEGainThermo2>, in<&F::frame_6>, "BEGainThermo", {400, 617, 90, 4}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, horizontalMeter},
    {make<&L::BEGainThermo1>, in<&F::frame_6>, "BEGainThermo", {400, 527, 90, 4}, 0, Meter, {}, nullptr, nullptr, 10,
     Shown, horizontalMeter},
    {make<&L::BEProcessingThermo2>, in<&F::frame_6>, "BEProcessingThermo", {400, 627, 90, 4}, 0, Meter, {}, nullptr,
     nullptr, 10, Shown, horizontalMeter},
    {make<&L::BEProcessingThermo1>, in<&F::frame_6>, "BEProcessingThermo", {400, 537, 90, 4}, 0, Meter, {}, nullptr,
     nullptr, 10, Shown, horizontalMeter},
    {make<&L::BE_FREQ_SLIDER1>, in<&F::frame_6>, "BE_FREQ_SLIDER", {400, 499, 15, 15}, 0, NoLook, {}, nullptr, nullptr,
     227},
    {make<&L::BE_FREQ_SLIDER2>, in<&F::frame_6>, "BE_FREQ_SLIDER", {400, 599, 15, 15}, 0, NoLook, {}, nullptr, nullptr,
     253},
    {make<&L::BE_GAIN_SLIDER1>, in<&F::frame_6>, "BE_GAIN_SLIDER", {400, 514, 15, 15}, 0, NoLook, {}, nullptr, nullptr,
     228},
    {make<&L::BE_GAIN_SLIDER2>, in<&F::frame_6>, "BE_GAIN_SLIDER", {400, 614, 15, 15}, 0, NoLook, {}, nullptr, nullptr,
     254},
    {make<&L::BE_PROCESSING_SLIDER1>, in<&F::frame_6>, "BE_PROCESSING_SLIDER", {400, 524, 15, 15}, 0, NoLook, {},
     nullptr, nullptr, 229},
    {make<&L::BE_PROCESSING_SLIDER2>, in<&F::frame_6>, "BE_PROCESSING_SLIDER", {400, 624, 15, 15}, 0, NoLook, {},
     nullptr, nullptr, 255},
    {loose<QLabel>, in<&F::frame_6>, "qpreScalelabel", {20, 705, 100, 16}, 0, SectionLabel, Strong7,
     "INPUT PRE-SCALE"},
    {loose<QLabel>, in<&F::frame_6>, "qvolumelabel", {20, 734, 170, 16}, 0, SectionLabel, Strong7,
     "FINAL LIMIT WITH SMOOTH CLIP"},
    {loose<QLabel>, in<&F::frame_6>, "qvolumelabel", {180, 730, 30, 16}, 0, SectionLabel, Strong6, "TM"},
    {loose<QLabel>, in<&F::frame_6>, "gainLabel", {355, 601, 30, 16}, 0, SectionLabel, Strong8, "CFreq.",
     "Central Frequency"},
    {loose<QLabel>, in<&F::frame_6>, "gainLabel", {355, 510, 30, 16}, 0, SectionLabel, Strong8, "CFreq.",
     "Central Frequency"},
    {loose<QLabel>, in<&F::frame_6>, "gainLabel", {355, 612, 30, 16}, 0, SectionLabel, Strong8, "Gain", "Gain"},
    {loose<QLabel>, in<&F::frame_6>, "gainLabel", {355, 521, 30, 16}, 0, SectionLabel, Strong8, "Gain", "Gain"},
    {loose<QLabel>, in<&F::frame_6>, "processingLabel", {355, 623, 35, 16}, 0, SectionLabel, Strong8, "p.Level",
     "p.Level"},
    {loose<QLabel>, in<&F::frame_6>, "processingLabel", {355, 532, 35, 16}, 0, SectionLabel, Strong8, "p.Level",
     "p.Level"},
    {make<&L::master_equaliser_Thermo>, in<&F::frame_6>, "master_equaliser_Thermo", {315, 365, 6, 60}, 0, Meter, {},
     nullptr, nullptr, 100, Shown, masterMeter},
    {make<&L::MASTEREQUALISER_SLIDER>, in<&F::frame_6>, "MASTEREQUALISER_SLIDER", {312, 367, 15, 15}, 0, NoLook, {},
     nullptr, nullptr, 230},
};

// A plain patch over that part of the background picture, then the dynamics
// band-frequency captions of the wide panel, one per sample rate and band layout.
const Row DynamicsCaptionRows[] = {
    {loose<QLabel>, in<&F::frame_6>, nullptr, {260, 560, 70, 40}, 0, NoLook, {}, nullptr, nullptr, 0, Shown, patch},
    {make<&L::qLabelDRC_48000_24>, in<&F::drcframe>, "qLabelDRC_48000_24", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.2   0.6  0.9  1.3  1.7  2.1  2.4   2.6   3.2   3.6  3.9  4.3  4.9  5.5   6.4   7.2  7.9  8.8  9.9  11.2 12.9 15.2 16.6 22.7 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_48000_10>, in<&F::drcframe>, "qLabelDRC_48000_10", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.2   0.6  0.9  1.3  1.7  2.4  3.6   5.4   6.6   17.4  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0  0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_48000_6>, in<&F::drcframe>, "qLabelDRC_48000_6", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.4  0.9  1.6  2.6  5.5  15.9  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_48000_4>, in<&F::drcframe>, "qLabelDRC_48000_4", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.4  1.3  3.6   14.8  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_48000_2>, in<&F::drcframe>, "qLabelDRC_48000_2", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.9  13.1  0.0  0.0  0.0  0.0  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_44100_24>, in<&F::drcframe>, "qLabelDRC_44100_24", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.2  0.5  0.9  1.2  1.6  1.9  2.2   2.6   2.9   3.3  3.6  4.1  4.8  5.5   6.2   6.9  7.6  8.4  9.8  10.7  12.2 14.3 17.6 21.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_44100_10>, in<&F::drcframe>, "qLabelDRC_44100_10", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.2  0.5  0.9  1.2  1.7  2.4  3.6   5.5   8.3   16.2  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_44100_6>, in<&F::drcframe>, "qLabelDRC_44100_6", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.3  0.9  1.6  3.0  5.5  14.8  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_44100_4>, in<&F::drcframe>, "qLabelDRC_44100_4", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.5  1.4  3.6  13.8  0.0  0.0  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_44100_2>, in<&F::drcframe>, "qLabelDRC_44100_2", {12, 765, 427, 20}, 0, NoLook, {},
     "   1.0  12.2  0.0  0.0  0.0  0.0  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_32000_24>, in<&F::drcframe>, "qLabelDRC_32000_24", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.1  0.4  0.6  0.9  1.1  1.9  1.6   1.9   2.1   2.4  2.7  3.2  3.8  4.2   4.7   5.4  6.1  6.9  7.7   8.7  9.9 11.3 13.5 15.5 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_32000_10>, in<&F::drcframe>, "qLabelDRC_32000_10", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.1  0.5  0.9  1.1  1.5  2.1  3.25   4.9   7.5   12.8  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_32000_6>, in<&F::drcframe>, "qLabelDRC_32000_6", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.2  0.7  1.4  2.6  5.0  11.4  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_32000_4>, in<&F::drcframe>, "qLabelDRC_32000_4", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.4  1.2  3.1  10.4  0.0  0.0  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
    {make<&L::qLabelDRC_32000_2>, in<&F::drcframe>, "qLabelDRC_32000_2", {12, 765, 427, 20}, 0, NoLook, {},
     "   0.9  9.0  0.0  0.0  0.0  0.0  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz", nullptr, 0, 0, dynamicsCaption},
};

// The type of the stereo and multiband captions and of the two clipping percent labels. Its values
// match Strong6 but are not tied to it.
constexpr Type Small = {DefaultFamily, 6, 60};

// The rows using this hook give no text, so they show as empty black boxes until something writes
// a figure into them.
void percentLabel(QWidget *w, const Row &, int)
{
    styled(w, "background-color:black;color:white;");
}

// setAlignment replaces both directions at once. Since only the horizontal one is given, the label
// loses its default vertical centring and the text sits at the top of its 16 pixel box.
void centred(QWidget *w, const Row &, int)
{
    static_cast<QLabel *>(w)->setAlignment(Qt::AlignHCenter);
}

// Enabled and read-only together: the text is drawn as live and can be selected and copied, but
// not typed over. New values have to be set by code; the "3.0" in the rows is just the starting
// text.
void valueBox(QWidget *w, const Row &row, int i)
{
    enable(w, row, i);
    readOnly(w, row, i);
}

// Adjacent literals join into one string with nothing between them, so each piece has to end with
// a complete declaration or rule. sub-page is the part left of the handle, filled with the brown
// gradient, and add-page the white part to its right. The negative margins let the handle stand
// out 1 pixel above and below the groove. The disabled rules come last, so they win over the hover
// rule, which is equally specific.
const char *const ClippingLook =
    "QSlider{background:none;border:none;}"
    "QSlider::groove:horizontal{border:1px solid #bbb;background:white;height:8px;border-radius:4px;}"
    "QSlider::sub-page:horizontal{background:qlineargradient(x1:0,y1:0.2,x2:1,y2:1,stop:0 #501d11,stop:1 #b9874e);"
    "border:1px solid #777;height:8px;border-radius:4px;}"
    "QSlider::add-page:horizontal{background:#fff;border:1px solid #777;height:8px;border-radius:4px;}"
    "QSlider::handle:horizontal{background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #eee,stop:1 #ccc);"
    "border:1px solid #777;width:13px;margin-top:-1px;margin-bottom:-1px;border-radius:4px;}"
    "QSlider::handle:horizontal:hover{background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #fff,stop:1 #ddd);"
    "border:1px solid #444;border-radius:4px;}"
    "QSlider::sub-page:horizontal:disabled{background:#bbb;border-color:#999;}"
    "QSlider::add-page:horizontal:disabled{background:#eee;border-color:#999;}"
    "QSlider::handle:horizontal:disabled{background:#eee;border:1px solid #aaa;border-radius:4px;}";

// 60 to 90 in single steps, horizontal, no ticks.
void clippingSlider(QWidget *w, const Row &, int)
{
    auto *s = static_cast<QSlider *>(w);
    // A new slider runs from 0 to 99 and stands at 0. Raising the minimum moves the value up with
    // it, and the maximum of 90 leaves it there, so the slider starts at 60 without a setValue
    // call.
    s->setMinimum(60);
    s->setMaximum(90);
    // This is the step for the arrow keys. The page step keeps Qt's default of 10, so a page key
    // crosses the range of 30 in three moves.
    s->setSingleStep(1);
    // QSlider is vertical by default. Without this call the rules in ClippingLook marked
    // :horizontal would not match, and the groove and handle would lose their look.
    s->setOrientation(Qt::Horizontal);
    s->setTickPosition(QSlider::NoTicks);
    // One sheet serves both sliders. It is set on the slider itself, so the QSlider rules reach no
    // other slider in the window.
    styled(s, ClippingLook);
}

// Meters 0 to the row's arg (horizontal, no scale), each thumb right after its meter.
const Row StereoRows[] = {
    {make<&L::AutoStereoTargetcheckbox>, in<&F::frame_6>, "AutoStereoTargetcheckbox", {275, 355, 15, 15}, 0, NoLook,
     {}, nullptr, "Auto", 0, Shown, enable},
    {make<&L::stereoThermo>, in<&F::frame_6>, "stereoThermo", {185, 360, 80, 4}, 0, SectionMeter, {}, nullptr, nullptr,
     30, Shown, horizontalMeter},
    {make<&L::stereoTargetThumb>, in<&F::frame_6>, "stereoTargetThumb", {157, 357, 15, 15}, 0, NoLook, {}, nullptr,
     nullptr, 234},
    {make<&L::stereoTargetLabel>, in<&F::frame_6>, "stereoTargetLabel", {157, 355, 25, 16}, 0, SectionLabel, Small,
     "Target"},
    {make<&L::stereoLevelThermo>, in<&F::frame_6>, "stereoLevelThermo", {185, 345, 80, 4}, 0, SectionMeter, {},
     nullptr, nullptr, 10, Shown, horizontalMeter},
    {make<&L::stereoLevelLabel>, in<&F::frame_6>, "stereoTargetLabel", {157, 340, 30, 16}, 0, SectionLabel, Small,
     "Level"},
    {make<&L::stereoTargetSetLabel>, in<&F::frame_6>, "stereoTargetSetLabel", {257, 370, 50, 16}, 0, SectionLabel,
     Small, "(Set)", nullptr, 0, Shown, centred},
    {make<&L::stereoLevelThumb>, in<&F::frame_6>, "stereoLevelThumb", {157, 342, 15, 15}, 0, NoLook, {}, nullptr,
     nullptr, 235},
    {make<&L::Multiband1Thermo>, in<&F::frame_6>, "Multiband1Thermo", {170, 415, 75, 4}, 0, SectionMeter, {}, nullptr,
     nullptr, 30, Shown, horizontalMeter},
    {make<&L::Multiband1Thumb>, in<&F::frame_6>, "Multiband1Thumb", {170, 412, 15, 15}, 0, NoLook, {}, nullptr,
     nullptr, 236},
    {loose<QLabel>, in<&F::frame_6>, "MultiBand1Label", {157, 410, 15, 16}, 0, SectionLabel, Small, "B1"},
    {loose<QLabel>, in<&F::frame_6>, "MultiBand1Label", {157, 425, 15, 16}, 0, SectionLabel, Small, "B2"},
    {loose<QLabel>, in<&F::frame_6>, "MultiBand1Label", {157, 440, 15, 16}, 0, SectionLabel, Small, "B3"},
    {make<&L::Multiband2Thermo>, in<&F::frame_6>, "Multiband2Thermo", {170, 430, 75, 4}, 0, SectionMeter, {}, nullptr,
     nullptr, 30, Shown, horizontalMeter},
    {make<&L::Multiband2Thumb>, in<&F::frame_6>, "Multiband2Thumb", {170, 427, 15, 15}, 0, NoLook, {}, nullptr,
     nullptr, 237},
    {make<&L::Multiband3Thermo>, in<&F::frame_6>, "Multiband3Thermo", {170, 445, 75, 4}, 0, SectionMeter, {}, nullptr,
     nullptr, 30, Shown, horizontalMeter},
    {make<&L::Multiband3Thumb>, in<&F::frame_6>, "Multiband3Thumb", {170, 442, 15, 15}, 0, NoLook, {}, nullptr,
     nullptr, 238},
    // Each pair overlaps, the down arrow 1 px right and 3 px lower; each button is
    // outlined by its own picture.
    {make<&L::delayuparrow2>, in<&F::frame_6>, "delayuparrow", {245, 405, 17, 17}, 0, NoLook, {}, nullptr, nullptr, 3,
     Shown, pictureButton},
    {make<&L::delaydownarrow2>, in<&F::frame_6>, "delaydownarrow", {246, 408, 17, 17}, 0, NoLook, {}, nullptr, nullptr,
     4, Shown, pictureButton},
    {make<&L::band2uparrow>, in<&F::frame_6>, "band2uparrow", {245, 420, 17, 17}, 0, NoLook, {}, nullptr, nullptr, 3,
     Shown, pictureButton},
    {make<&L::band2downarrow>, in<&F::frame_6>, "band2downarrow", {246, 423, 17, 17}, 0, NoLook, {}, nullptr, nullptr,
     4, Shown, pictureButton},
    {make<&L::band1ValueEdit>, in<&F::frame_6>, nullptr, {260, 409, 30, 13}, 0, NoLook, {}, "3.0", nullptr, 0, Shown,
     valueBox},
    {make<&L::band2ValueEdit>, in<&F::frame_6>, nullptr, {260, 423, 30, 13}, 0, NoLook, {}, "3.0", nullptr, 0, Shown,
     valueBox},
    {loose<QLabel>, in<&F::frame_6>, nullptr, {270, 435, 20, 13}, 0, SectionLabel, Small, "(Hz)"},
    // The check box overlaps the top of the slider holder and lies above it.
    {make<&L::qClippingLabel>, in<&F::frame_6>, "qClippingLabel", {480, 30, 60, 50}},
    {make<&L::clippingCheckBox>, in<&F::frame_6>, nullptr, {480, 25, 80, 20}, 0, NoLook, {}, "Clipping"},
    {make<&L::qLeftClippingSlider>, own<&L::qClippingLabel>, "qLeftClippingSlider", {0, 15, 55, 10}, 0, NoLook, {},
     nullptr, nullptr, 0, Shown, clippingSlider},
    {make<&L::qRightClippingSlider>, own<&L::qClippingLabel>, "qRightCliipingSlider", {0, 30, 55, 10}, 0, NoLook, {},
     nullptr, nullptr, 0, Shown, clippingSlider},
    {make<&L::qClippingLeftLabel>, in<&F::frame_6>, "qClippingLabel", {480, 70, 25, 10}, 0, NoLook, Small, nullptr,
     nullptr, 0, Shown, percentLabel},
    {make<&L::qClippingRightLabel>, in<&F::frame_6>, "qClippingLabel", {510, 70, 25, 10}, 0, NoLook, Small, nullptr,
     nullptr, 0, Shown, percentLabel},
};

} // namespace
} // namespace TuningBuild

// Runs the tables in order and ends by calling the third builder, so a caller needs this one call
// only. The form must be set up first, because the rows hang their widgets on its frames. Call it
// once: a second run would build another set of widgets on top of the first.
void TuningScreenUi::CreateTuningWidgets2()
{
    using namespace TuningBuild;
    // Order matters from here on: within one parent, what a later table makes lies above what an
    // earlier one made. Moving a run call can therefore cover a control that overlaps another, and
    // the covered one would no longer get the mouse.
    run(*this, LevelRows);
    // All fifteen captions, five band layouts for each of three sample rates, are made hidden on
    // the same rectangle, 180 by 12 at (300, 440). At most one should be shown at a time, or they
    // draw over each other. Only the spaces in the text put each figure in its place, so a wider
    // figure pushes those after it to the right. Unused places read 0.0: the two-band caption for
    // 32 kHz has 0.88 and 9.0, then eight zeros.
    run(*this, EqualiserCaptionRows);
    run(*this, MonoRows);
    // timeLabel belongs to the form and is not made by a row, so its look is set by hand here. The
    // palette is the screen's shared one for section captions and must be filled in before this
    // builder runs.
    form.timeLabel->setPalette(sectionLabelPalette);
    form.timeLabel->setFont(font(Caption8));
    form.timeLabel->setText(QStringLiteral("INITIAL LIMITER ATTENUATION"));
    run(*this, SlowFastRows);
    // The labels for the two bass units share object names in pairs, so reach them through the
    // members: befreqcvalue1 is the upper one at y 512, befreqcvalue2 the lower one at y 602. The
    // texts are samples and not read from any control, so they say nothing of the meters beside
    // them.
    run(*this, ValueLabelRows);
    // Has to run before the SetThumbValue call below, which uses the master equaliser's thumb made
    // here. The thumbs of the lower bass unit carry ids 26 above those of the upper one: 227 and
    // 253 for frequency, 228 and 254 for gain, 229 and 255 for processing. The ids do not follow
    // on from each other, so 230 is already the master equaliser.
    run(*this, BassRows);
    // The builder's one placement of a thumb; every other thumb waits for a profile.
    MASTEREQUALISER_SLIDER->SetThumbValue(0.0f);
    // The patch comes first in this table and covers x 260 to 330, y 560 to 600 of frame_6,
    // including anything made there earlier. A control meant for that area has to be built after
    // it. The fifteen captions sit on drcframe, hidden, all on one rectangle, so show just the one
    // for the current sample rate and band layout and hide the one before it. As in the equaliser
    // captions, places beyond the layout's bands read 0.0.
    run(*this, DynamicsCaptionRows);
    // Called last, so that the stereo, multiband and clipping controls lie above whatever has been
    // built on frame_6 so far, the patch included.
    CreateTuningWidgets3();
}

// Expects frame_6 to be in place and is already called at the end of CreateTuningWidgets2. Calling
// it separately as well would make a second set of these controls.
void TuningScreenUi::CreateTuningWidgets3()
{
    // The two clipping sliders are children of qClippingLabel, so its row must come before theirs,
    // and hiding that label hides them too. Their positions count from the label's corner at (480,
    // 30): the left slider at (0, 15) lands at (480, 45) on frame_6, just where the check box
    // above it ends, 25 + 20. The right one lands at y 60 and ends at 70, where the percent labels
    // start. Those overlap the holder's last 10 pixels and stay visible because they are made
    // after it.
    TuningBuild::run(*this, TuningBuild::StereoRows);
}
