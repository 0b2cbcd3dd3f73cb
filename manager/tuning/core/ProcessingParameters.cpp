/*
 * Moves values between the tuning screen's controls and ProcessingParameters, the flat block of
 * floats that holds the channel's settings. Control positions flow into the block through
 * ReadParametersFromGui, while the threshold markers, meters and value labels are driven the other
 * way, from values to widgets. Thumbs are found by parameter id through a map filled on first use,
 * which has to be cleared when the screen is rebuilt. Helpers shift groups of bands together, and
 * the equaliser functions move thumbs first and then reread the whole screen, so the block follows
 * the widgets. InstallTuningServices hands these functions to the controls through a table.
 */
#include "ProcessingParameters.h"

#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "TuningScreenUi.h"
#include "TuningGuard.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ThumbMapping.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <cmath>
#include <exception>

float ProcessingParameters[1024] = {};
bool g_ModifiedMarkShown = false;

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

// The map holds plain pointers to thumbs owned by the screen. It is filled by ThumbOfId and
// emptied by ResetThumbIds.
QHash<int, ThumbLabel *> &thumbIds()
{
    static QHash<int, ThumbLabel *> ids;
    return ids;
}

// The 24 equaliser bands have split ids: 40..49 are the first ten, 239..252 the other fourteen.
bool isEqualiserId(int id) { return (id >= 40 && id <= 49) || (id >= 239 && id <= 252); }

// A missing box counts as unchecked, just as a missing thumb reads 0 below, so a partly built
// screen yields zeros instead of a crash.
float box(const ZIVCheckBox *b) { return b && b->isChecked() ? 1.0f : 0.0f; }

float thumb(ThumbLabel *t) { return t ? t->ThumbValue() : 0.0f; }

// Entry of a band threshold kind (0 OP, 1 ET, 2 CT, 3 LT, 4 NT) for band b (1..24).
int linearEntry(int kind, int b)
{
    // Bands above 10 live in a second range whose bases already allow for b starting at 11. OP of
    // band 10 is entry 110, and OP of band 11 is entry 212.
    static const int low[5] = {100, 110, 120, 130, 140};
    static const int high[5] = {201, 220, 240, 260, 280};
    return b <= 10 ? low[kind] + b : high[kind] + b;
}

int dbEntry(int kind, int b)
{
    // Each kind fills 24 consecutive entries and the kinds adjoin: CT takes 541..564 and OP starts
    // at 565. A band number outside 1..24 would therefore land in another kind's entries.
    static const int base[5] = {564, 588, 540, 516, 612};
    return base[kind] + b;
}

// The band counts from 0 here, while linearEntry and dbEntry count from 1. Neither index is
// checked, so callers must stay within 0..4 and 0..23.
ThumbLabel *bandThumb(int kind, int band)
{
    ThumbLabel *const *rows[5] = {ui.opSlider, ui.expSlider, ui.compSlider, ui.limbSlider, ui.noiseSlider};
    return rows[kind][band];
}

template <typename F>
void guarded(const char *where, F &&f)
{
    TuningGuarded(where, std::forward<F>(f));
}

// Finds the meter of an id: ranges map to array slots, single ids go through the switch. The
// second equaliser range subtracts 229, so id 239 follows id 49 as slot 10. An id without a meter
// gives null, which SetMeterValue ignores.
OrviThermo *meterOf(int id)
{
    if (id >= 40 && id <= 49)
        return ui.equaThermo[id - 40];
    if (id >= 239 && id <= 252)
        return ui.equaThermo[id - 229];
    if (id >= 170 && id <= 193)
        return ui.attackThr1Thermo[id - 170];
    if (id >= 194 && id <= 217)
        return ui.releaseThr1Thermo[id - 194];
    switch (id) {
    case 1: return ui.form.tonalThermo;
    case 2: return ui.form.refineThermo;
    case 27: return ui.volumeThermo;
    case 30: return ui.sfsThermo;
    case 31: return ui.icsThermo;
    case 32: return ui.agctimeThermo;
    case 33: return ui.agclevelThermo;
    case 34: return ui.agcProcessingLevelThermo;
    case 35: return ui.agcNoiseLevelThermo;
    case 36: return ui.agcFifthThermo;
    case 37: return ui.twoBandLimiterThermo;
    case 38: return ui.envThermo;
    case 39: return ui.envThermo2;
    case 219: return ui.dlfr1Thermo;
    case 220: return ui.dlfr2Thermo;
    case 221: return ui.dlfr3Thermo;
    case 222: return ui.dlfr4Thermo;
    case 223: return ui.dlfr5Thermo;
    case 224: return ui.dlfr6Thermo;
    case 225: return ui.dlfrRefineThermo;
    case 226: return ui.dlfrTonalThermo;
    case 227: return ui.BEFreqThermo1;
    case 228: return ui.BEGainThermo1;
    case 229: return ui.BEProcessingThermo1;
    case 230: return ui.master_equaliser_Thermo;
    case 231: return ui.volumeThermo2;
    case 232: return ui.prescaleThermo;
    case 233: return ui.zivThermo;
    case 234: return ui.stereoThermo;
    case 235: return ui.stereoLevelThermo;
    case 236: return ui.Multiband1Thermo;
    case 237: return ui.Multiband2Thermo;
    case 238: return ui.Multiband3Thermo;
    case 253: return ui.BEFreqThermo2;
    case 254: return ui.BEGainThermo2;
    case 255: return ui.BEProcessingThermo2;
    default: return nullptr;
    }
}

// The label is a pointer to member, so the static table can be built once while the widget itself
// is looked up on the current screen at each call.
struct LabelFormat {
    QLabel *TuningScreenLayout::*label;
    QString (*text)(float v);
};

QString fixed(const char *format, double v) { return QString::asprintf(format, v); }

const QHash<int, LabelFormat> &labelFormats()
{
    using L = TuningScreenLayout;
    // Most formulas stretch a thumb position into the shown unit. For id 36 a value of 0.5 gives
    // 10 x 0.125 + 0.025, shown as 1.3 ms; the frequency ids turn 0..1 into 30..330 Hz, cut to a
    // whole number.
    static const QHash<int, LabelFormat> formats = {
        {27, {&L::finalLimitervalue, [](float v) {
              // Zero has its own text because -0.2 times 0 is negative zero, which would print as
              // "-0.0". A value of 25 shows -5.0 dBfs.
              return v == 0 ? QStringLiteral("0.0 dBfs") : fixed("%.1f dBfs", -0.2 * double(v)); }}},
        {32, {&L::agctimevalue, [](float v) { return fixed("%.2f sec", 10 * std::pow(double(v), 3) + 0.025); }}},
        {33, {&L::agctargetvalue, [](float v) { return fixed("%.1f dBfs", -15 * double(v)); }}},
        {34, {&L::agcgaincvalue, [](float v) { return fixed("%.2f", double(v)); }}},
        {35, {&L::agcnoisevalue, [](float v) { return fixed("%.1f dB", 60 * double(v) - 80); }}},
        {36, {&L::agcfifthvalue, [](float v) { return fixed("%.1f ms", 10 * std::pow(double(v), 3) + 0.025); }}},
        {227, {&L::befreqcvalue1, [](float v) { return QStringLiteral("%1 Hz").arg(int((double(v) + 0.1) * 300)); }}},
        {228, {&L::begainvalue1, [](float v) { return fixed("%.1f dB", 15 * double(v)); }}},
        {229, {&L::beprocessingvalue1, [](float v) { return fixed("%.2f", double(v)); }}},
        {231, {&L::digitalVolumeValue, [](float v) { return fixed("%.1f dB", double(v)); }}},
        {232, {&L::preScaleValue, [](float v) { return fixed("%.2f dB", double(v)); }}},
        {253, {&L::befreqcvalue2, [](float v) { return QStringLiteral("%1 Hz").arg(int((double(v) + 0.1) * 300)); }}},
        {254, {&L::begainvalue2, [](float v) { return fixed("%.1f dB", 15 * double(v)); }}},
        {255, {&L::beprocessingvalue2, [](float v) { return fixed("%.2f", double(v)); }}},
    };
    return formats;
}

void plainShift(float oldValue, float newValue, float *values, int count)
{
    const float d = newValue - oldValue;
    // NaN compares unequal to 0, so it passes the first test and needs its own check.
    if (!(d != 0) || std::isnan(d) || !values)
        return;
    for (int i = 0; i < count; ++i) {
        values[i] += d;
        // Only the limit in the direction of travel is enforced; a value already above 1 is not
        // pulled back by a downward move.
        if (d > 0 && values[i] > 1)
            values[i] = 1;
        if (d < 0 && values[i] < 0)
            values[i] = 0;
    }
}

// The proportional step, or nothing when the master sits where the division
// would be by zero, or the result is not a number.
bool proportionalStep(float oldValue, float newValue, const float *values, int count, float *step)
{
    // Scales the change so that the group and the master reach the end of the range together. With
    // the master going from 0.5 to 0.6 and the lowest value at 0.2, the step is 0.1 x 0.8 / 0.5 =
    // 0.16. Downwards the highest value and the distance to 0 are used instead.
    const float d = newValue - oldValue;
    if (!(d != 0) || std::isnan(d) || !values)
        return false;
    float s;
    if (d > 0) {
        // Starting from 1 means that a group with no value below 1 gets a step of 0.
        float m = 1;
        for (int i = 0; i < count; ++i)
            m = std::min(m, values[i]);
        const float room = 1 - oldValue;
        if (room == 0)
            return false;
        s = d * (1 - m) / room;
    } else {
        float M = 0;
        for (int i = 0; i < count; ++i)
            M = std::max(M, values[i]);
        if (oldValue == 0)
            return false;
        s = d * M / oldValue;
    }
    // The output is written only on success, so callers must not use their step after a false
    // return.
    if (!std::isfinite(s))
        return false;
    *step = s;
    return true;
}

}

// The map is built by searching the whole window that holds frame_6, and only while it is empty.
// Before the screen exists nothing is stored, so a later call tries again. An unknown id gives
// null.
ThumbLabel *ThumbOfId(int id)
{
    QHash<int, ThumbLabel *> &ids = thumbIds();
    if (ids.isEmpty() && ui.form.frame_6) {
        QWidget *top = ui.form.frame_6->window();
        const auto thumbs = top->findChildren<ThumbLabel *>();
        // Several thumbs may carry the same id; the first one found keeps it.
        for (ThumbLabel *t : thumbs)
            if (!ids.contains(t->ParameterId()))
                ids.insert(t->ParameterId(), t);
    }
    return ids.value(id);
}

// ThumbOfId searches again only when the map is empty, so after a rebuild this must run first or
// the map would return pointers to the old screen's thumbs.
void ResetThumbIds()
{
    thumbIds().clear();
}

// Covers only the thresholds (50..169), attack (170..193) and release (194..217) ids. Other ids
// return 0 even when a thumb with that id exists.
float GetParameterValue(int id)
{
    if (id >= 50 && id <= 169)
        return thumb(ThumbOfId(id));
    if (id >= 170 && id <= 193 && ui.attackTimeSlider[id - 170])
        return ui.attackTimeSlider[id - 170]->ParameterValue();
    if (id >= 194 && id <= 217 && ui.releaseTimeSlider[id - 194])
        return ui.releaseTimeSlider[id - 194]->ParameterValue();
    return 0;
}

void SetMeterValue(int id, int value)
{
    guarded("SetMeterValue", [&] {
        if (OrviThermo *meter = meterOf(id))
            meter->setValue(value);
    });
}

void FormatParameterLabel(int id, float value)
{
    const auto it = labelFormats().constFind(id);
    if (it == labelFormats().constEnd())
        return;
    // The member pointer is resolved on the current screen. Ids without a format and labels not
    // yet created are passed over silently.
    if (QLabel *label = ui.*(it->label))
        label->setText(it->text(value));
}

// Rewrites the entries that have a control on the screen; the rest of the block keeps its values.
// A missing thumb or check box stores 0, so this should run only once the controls are filled.
void ReadParametersFromGui()
{
    guarded("ReadParametersFromGui", [] {
        float *p = ProcessingParameters;
        // The volume thumb counts upwards but the block holds its negative: a thumb at 3 stores
        // -3.
        p[16] = -thumb(ThumbOfId(231));
        p[21] = thumb(ui.prescaleThumb);
        p[26] = thumb(ui.Multiband1Thumb);
        // Text that is not a whole number converts to 0.
        p[27] = ui.band1ValueEdit ? float(ui.band1ValueEdit->text().toInt()) : 0;
        p[28] = thumb(ui.Multiband2Thumb);
        p[29] = ui.band2ValueEdit ? float(ui.band2ValueEdit->text().toInt()) : 0;
        p[30] = thumb(ui.Multiband3Thumb);
        p[58] = thumb(ui.SFS_SLIDER);
        p[57] = thumb(ui.ICS_SLIDER);
        p[68] = thumb(ui.TWOBANDFILTER_SLIDER);
        p[70] = box(ui.agccb);
        p[71] = thumb(ui.AGCTIME_SLIDER);
        p[72] = thumb(ui.AGCLEVEL_SLIDER);
        p[73] = thumb(ui.AGCPROCESSINGLEVEL_SLIDER);
        p[74] = thumb(ui.AGCNOISELEVEL_SLIDER);
        if (box(ui.equalisercb) != 0) {
            // Bands 0..9 go to entries 76..85 and bands 10..23 to 477..490, because the second
            // range starts at 467 + 10.
            p[75] = 1;
            for (int b = 0; b < 10; ++b)
                p[76 + b] = thumb(ui.EQUA1_SLIDER[b]);
            for (int b = 10; b < 24; ++b)
                p[467 + b] = thumb(ui.EQUA1_SLIDER[b]);
        } else {
            // With the equaliser off the thumbs are not read and the first ten entries take the
            // middle value 0.5. The thumbs keep their positions, so the next read after ticking
            // the box stores them again.
            p[75] = 0;
            for (int b = 0; b < 10; ++b)
                p[76 + b] = 0.5f;
        }
        p[95] = thumb(ui.MASTEREQUALISER_SLIDER);
        p[88] = box(ui.stereoProcb);
        p[23] = thumb(ui.stereoTargetThumb);
        p[89] = thumb(ui.stereoLevelThumb);
        p[100] = thumb(ui.AGCFIFTH_SLIDER);
        p[97] = thumb(ui.BE_FREQ_SLIDER1);
        p[98] = thumb(ui.BE_GAIN_SLIDER1);
        p[99] = thumb(ui.BE_PROCESSING_SLIDER1);
        p[474] = thumb(ui.BE_FREQ_SLIDER2);
        p[475] = thumb(ui.BE_GAIN_SLIDER2);
        p[476] = thumb(ui.BE_PROCESSING_SLIDER2);
        // The layout last applied decides, not the selector: a count chosen but not
        // applied would read bands whose thumbs the layout has not set.
        const int bands = TuningState::CurrentBandCount;
        for (int b = 1; b <= 24; ++b) {
            // The first ten bands are read even when the layout has fewer. Bands 11..24 are read
            // together, and otherwise keep what the block already holds.
            if (b > 10 && bands <= 10)
                break;
            // One thumb serves both forms of a threshold, and the band's dB box decides where its
            // value goes. For CT of band 12 that is entry 552 in dB mode and 252 otherwise; the
            // entry of the other form stays as it was.
            const bool dbMode = box(ui.floatCheck[b - 1]) != 0;
            for (int kind = 0; kind < 5; ++kind)
                p[dbMode ? dbEntry(kind, b) : linearEntry(kind, b)] = thumb(bandThumb(kind, b - 1));
            // Attack times sit in 151..160 and 311..324, release times in 161..170 and 331..344.
            if (ui.attackTimeSlider[b - 1])
                p[b <= 10 ? 150 + b : 300 + b] = ui.attackTimeSlider[b - 1]->ParameterValue();
            if (ui.releaseTimeSlider[b - 1])
                p[b <= 10 ? 160 + b : 320 + b] = ui.releaseTimeSlider[b - 1]->ParameterValue();
        }
        // The final limiter thumb runs in hundredths and is stored inverted: 25 becomes 0.75. The
        // profile display undoes this with 100 - value x 100.
        p[171] = 1 - thumb(ThumbOfId(27)) / 100;
        ThumbLabel *dlfr[6] = {ui.dlfr1Thumb, ui.dlfr2Thumb, ui.dlfr3Thumb, ui.dlfr4Thumb, ui.dlfr5Thumb, ui.dlfr6Thumb};
        for (int k = 0; k < 6; ++k)
            p[1 + k] = thumb(dlfr[k]);
        p[187] = thumb(ui.dlfrRefineThumb);
        p[188] = thumb(ui.dlfrTonalThumb);
        // The flag keeps repeated reads from appending the mark again and again, and
        // ModifiedMarkEnabled stays off while a profile is being shown so that loading does not
        // count as an edit.
        if (!g_ModifiedMarkShown && TuningState::ModifiedMarkEnabled && ui.currentProfileLabel) {
            ui.currentProfileLabel->setText(ui.currentProfileLabel->text()
                                            + QStringLiteral(" <font color=red> (Modified)</font>"));
            g_ModifiedMarkShown = true;
        }
    });
}

// The kinds are ordered differently from bandThumb: 0 is NT here but OP there, so a kind number
// must not be passed between the two. Out-of-range arguments give null.
ThumbLabel *MarkerThumb(int kind, int band)
{
    ThumbLabel *const *rows[5] = {ui.noiseSlider, ui.expSlider, ui.opSlider, ui.compSlider, ui.limbSlider};
    return kind >= 0 && kind < 5 && band >= 0 && band < 24 ? rows[kind][band] : nullptr;
}

void PlaceThresholdMarkers(int baseline, const std::function<float(int band, int kind)> &height)
{
    QLabel *const *rows[5] = {ui.levelMarkerPink, ui.levelMarkerYellow, ui.levelMarkerBlue, ui.levelMarkerCyan,
                              ui.levelMarkerOrange};
    for (int i = 0; i < 24; ++i)
        for (int kind = 0; kind < 5; ++kind)
            if (QLabel *marker = rows[kind][i]) {
                // A height of 110 dB lifts the marker by the full 155 pixels, to y = 25 from
                // baseline 180. Columns are 39 pixels apart, so band 23 starts at x = 938.
                const int t = ThumbMapping::Trunc(double(height(i, kind)) / 110 * 155);
                marker->setGeometry(41 + 39 * i, baseline - t, 10, 3);
            }
}

void PlaceThresholdMarkersFromThumbs()
{
    PlaceThresholdMarkers(180, [](int band, int kind) {
        ThumbLabel *thumb = MarkerThumb(kind, band);
        return ThumbMapping::DisplayDb(thumb ? thumb->ThumbValue() : 0);
    });
}

void LayoutBandControls()
{
    using ThumbMapping::DisplayDb;
    PlaceThresholdMarkers(179, [](int i, int kind) {
        const int b = i + 1;
        // Outside dB mode the thumb itself holds the threshold, so it can be placed directly.
        if (box(ui.floatCheck[i]) == 0)
            return DisplayDb(thumb(MarkerThumb(kind, i)));
        // A band in dB mode: its thresholds are offsets from the operating point.
        const float *p = ProcessingParameters;
        // The operating point comes from the linear entry, because in dB mode the OP thumb is
        // written to 564 + b and leaves this one untouched.
        const float op = DisplayDb(p[linearEntry(0, b)]);
        // The kind numbers follow MarkerThumb. NT and ET are kept from falling below 0, CT and LT
        // from rising above 110, so the markers stay on the scale.
        switch (kind) {
        case 0: return std::max(0.0f, op - DisplayDb(p[612 + b]));
        case 1: return std::max(0.0f, op - DisplayDb(p[588 + b]));
        case 3: return std::min(110.0f, op + DisplayDb(p[540 + b]));
        case 4: return std::min(110.0f, op + DisplayDb(p[516 + b]));
        default: return op;
        }
    });
}

// The four names share one behaviour, so a change to plainShift affects all of them.
void ShiftLinkedBands(float o, float n, float *v, int c) { plainShift(o, n, v, c); }
void ShiftLinkedBands2(float o, float n, float *v, int c) { plainShift(o, n, v, c); }
void ShiftLinkedBands3(float o, float n, float *v, int c) { plainShift(o, n, v, c); }
void ShiftLinkedBands4(float o, float n, float *v, int c) { plainShift(o, n, v, c); }

void ShiftLinkedBandsProportional(float oldValue, float newValue, float *values, int count)
{
    float s;
    if (!proportionalStep(oldValue, newValue, values, count, &s))
        return;
    // Each value gets the same step, not one in proportion to itself: with a step of 0.16, values
    // 0.2 and 0.5 become 0.36 and 0.66.
    for (int i = 0; i < count; ++i)
        values[i] = s > 0 ? std::min(1.0f, values[i] + s) : std::max(0.0f, values[i] + s);
}

void ShiftLinkedBandsProportional2(float oldValue, float newValue, float *values, int count)
{
    ShiftLinkedBandsProportional(oldValue, newValue, values, count);
}

// Values 0 and 3 follow the master while 1 and 2 move against it. A step of 0.16 turns 0.2, 0.5,
// 0.5, 0.2 into 0.36, 0.34, 0.34, 0.36. Fewer than four values are left alone, and values past the
// fourth count only towards the step.
void ShiftOpposedBands(float oldValue, float newValue, float *values, int count)
{
    float s;
    if (count < 4 || !proportionalStep(oldValue, newValue, values, count, &s))
        return;
    for (int i : {0, 3})
        values[i] = s > 0 ? std::min(1.0f, values[i] + s) : std::max(0.0f, values[i] + s);
    for (int i : {1, 2})
        values[i] = s > 0 ? std::max(0.0f, values[i] - s) : std::min(1.0f, values[i] - s);
}

void CoupleEqualiserBands(int id, float)
{
    // Index: the distance in bands; 0 is never used.
    static const float decay[24] = {0.9718042f, 0.9234351f, 0.8618617f, 0.7940531f, 0.7269341f, 0.65806377f,
                                    0.5641049f, 0.42649865f, 0.28289908f, 0.19492757f, 0.17661197f, 0.18f,
                                    0.16493663f, 0.1390248f, 0.12078971f, 0.1135357f, 0.10886474f, 0.10118879f,
                                    0.09186174f, 0.082941964f, 0.07475234f, 0.06683789f, 0.058739994f, 0.05f};
    if (!isEqualiserId(id))
        return;
    guarded("CoupleEqualiserBands", [&] {
        float w[24];
        for (int k = 0; k < 24; ++k)
            w[k] = decay[k];
        auto checked = [](QRadioButton *r) { return r && r->isChecked(); };
        // With none of the three buttons checked the full weights apply. Tight divides them by 10,
        // loose by 50.
        for (float &x : w) {
            if (checked(ui.tightCoupling))
                x /= 10;
            else if (checked(ui.looseCoupling))
                x /= 50;
            else if (checked(ui.noCoupling))
                x = 0;
        }
        // Positions are taken before any neighbour moves, and the moved band's own position comes
        // from its thumb, not from the unused argument.
        float v[24];
        for (int k = 0; k < 24; ++k)
            v[k] = thumb(ui.EQUA1_SLIDER[k]);
        const int j = id <= 49 ? id - 40 : id - 229;
        for (int k = 0; k < 24; ++k) {
            ThumbLabel *t = ui.EQUA1_SLIDER[k];
            // Disabled bands stay where they are, as does the band the user moved.
            if (k == j || !t || !t->isEnabled())
                continue;
            const float weight = w[std::abs(j - k)];
            // A weighted mean, so the neighbour lands between its old place and the moved band.
            // With tight coupling at distance 1 the weight is about 0.092: a band at 0.5 next to
            // one moved to 0.9 goes to about 0.537.
            const float target = v[j] * weight + v[k] * (1 - weight);
            if (std::isfinite(target))
                t->SetThumbValue(target);
        }
    });
    ReadParametersFromGui();
}

bool CheckParameterLimit(float newValue)
{
    // The master's previous position is the one last read into the block, not the thumb's current
    // one.
    const float old = ProcessingParameters[95];
    if (newValue == old || std::isnan(newValue))
        return false;
    float m = 1, M = 0;
    for (ThumbLabel *t : ui.EQUA1_SLIDER) {
        m = std::min(m, thumb(t));
        M = std::max(M, thumb(t));
    }
    const bool stopped = newValue < old ? m == 0 : M == 1;
    // Resetting newValue to the old value makes the shift below zero, so the whole curve keeps its
    // shape instead of being flattened against the limit.
    if (stopped) {
        newValue = old;
        if (ui.MASTEREQUALISER_SLIDER)
            ui.MASTEREQUALISER_SLIDER->setToolTip(QStringLiteral("Limit Reached"));
    }
    for (ThumbLabel *t : ui.EQUA1_SLIDER)
        if (t)
            t->SetThumbValue(t->ThumbValue() - (old - newValue));
    if (stopped && ui.MASTEREQUALISER_SLIDER) {
        ui.MASTEREQUALISER_SLIDER->SetThumbValue(old);
        ui.MASTEREQUALISER_SLIDER->setToolTip(QStringLiteral("Limit Reached"));
    }
    // Also stores the master in entry 95, which is the starting point for the next move.
    ReadParametersFromGui();
    return stopped;
}

void InstallTuningServices()
{
    ResetThumbIds();
    TuningServices::Table &t = TuningServices::table();
    t.GetParameterValue = GetParameterValue;
    t.FormatParameterLabel = FormatParameterLabel;
    t.SetMeterValue = SetMeterValue;
    t.ReadParametersFromGui = ReadParametersFromGui;
    t.LayoutBandControls = LayoutBandControls;
    t.CoupleEqualiserBands = CoupleEqualiserBands;
    t.CheckParameterLimit = CheckParameterLimit;
    // Access by index is bounds-checked: outside 0..1023 a read gives 0 and a write is dropped.
    t.ProcessingParameter = [](int index) {
        return index >= 0 && index < 1024 ? ProcessingParameters[index] : 0.0f;
    };
    t.SetProcessingParameter = [](int index, float value) {
        if (index >= 0 && index < 1024)
            ProcessingParameters[index] = value;
    };
}
