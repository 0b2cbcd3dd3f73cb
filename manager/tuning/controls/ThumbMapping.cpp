/*
 * Holds the arithmetic that links track pixels, parameter values, shown texts and meter readings.
 * Track parameters are described by rules, built once on first use and indexed by id, and RuleFor
 * hands out pointers into that table. Threshold ids need no rules: kind, band and neighbours
 * follow from the id's offset from 50, and two scales, one logarithmic and one plain dB, convert
 * between pixel and value. Results pass through Trunc or Pixel before they become integers, which
 * settles NaN and out-of-range numbers in one place.
 */
#include "ThumbMapping.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ThumbMapping {

// Converting NaN or an out-of-range double to int is undefined in C++, so these cases are settled
// before the cast. In range, the fraction is cut toward zero: -6.6 gives -6.
int Trunc(double x, int fallback)
{
    if (std::isnan(x))
        return fallback;
    if (x >= double(INT_MAX))
        return INT_MAX;
    if (x <= double(INT_MIN))
        return INT_MIN;
    return int(x);
}

std::optional<int> Pixel(double x)
{
    if (std::isnan(x))
        return std::nullopt;
    constexpr double limit = 16777215;   // QWIDGETSIZE_MAX
    // The cast cuts the fraction instead of rounding, so 746.3 and 746.9 both land on 746.
    return int(std::clamp(x, -limit, limit));
}

float DisplayDb(float v)
{
    // Zero and negative values use |v| + 1, which keeps the logarithm finite: 10 gives 20 dB, 0
    // gives 0 dB and -9 gives 20 dB.
    const float db = v > 0 ? 20.0f * std::log10(v) : 20.0f * std::log10(std::fabs(v) + 1.0f);
    return db;
}

// The format must take exactly one double. Text beyond 511 characters is cut off by snprintf.
QString Format(const char *format, double number)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, number);
    return QString::fromLatin1(buffer);
}

QString Text::operator()(float v) const
{
    const double n = number ? number(v) : double(v);
    // "%d" needs an int argument, and passing it a double would be undefined, so the number is
    // truncated and formatted here.
    if (std::strstr(format, "%d")) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, Trunc(n));
        return QString::fromLatin1(buffer);
    }
    return Format(format, n);
}

namespace {

// Gives the fixed coordinate for each id of a range: steps(332, 20, 10) runs from 332 to 512.
std::vector<int> steps(int base, int step, int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        v.push_back(base + step * i);
    return v;
}

double cube(float v) { return double(v) * v * v; }
// Volume texts show 0 for a zero of either sign, never "-0.0".
double negatedOrZero(float v) { return v == 0 ? 0.0 : -double(v); }

std::vector<Rule> makeRules()
{
    std::vector<Rule> rules;
    // Past 64 rules the vector could reallocate, and a reference held across another add() would
    // dangle. Raise the number when adding rules beyond it.
    rules.reserve(64);   // add() hands out references into the vector
    auto add = [&rules](int first, int last, Qt::Orientation along, std::vector<int> across, int lo, int hi) -> Rule & {
        Rule r;
        r.first = first;
        r.last = last;
        r.along = along;
        r.across = std::move(across);
        r.lo = lo;
        r.hi = hi;
        rules.push_back(r);
        return rules.back();
    };
    const Text plain;   // "%.2f" of v

    // Equaliser bands 1 to 10 and 11 to 24: 0 to 1 over 54 px.
    auto equaliser = [&](Rule &r) {
        // Value and position are inverses and must be changed together: y = 392 gives 27 / 54 =
        // 0.5, and 0.5 is placed at 392 again. The texts show 0.5 as 0 dB and the ends 0 and 1 as
        // -5 and +5 dB.
        r.value = [](int y) { return float(419 - y) / 54.0f; };
        r.position = [](float v) { return 419.0 - 54.0 * v; };
        r.clampLo = 0;
        r.clampHi = 1;
        r.notifiesClamp = true;
        r.meter = [](float v) { return 100.0 * v; };
        r.hook = Hook::Couple;
        r.dragText = {"%.1f dB", [](float v) { return 5.0 - (1.0 - v) * 10.0; }};
        r.hoverText = {"%.2f dB", [](float v) { return double(5.0f - 10.0f * (1.0f - v)); }};
    };
    equaliser(add(40, 49, Qt::Vertical, steps(332, 20, 10), 365, 419));
    equaliser(add(239, 252, Qt::Vertical, steps(412, 10, 14), 365, 419));

    {   // Master equaliser: an offset of -0.5 to +0.5 over all bands.
        Rule &r = add(230, 230, Qt::Vertical, {312}, 365, 419);
        // The same track as a band but shifted by half: y = 392 gives 0, and the ends give -0.5
        // and +0.5, shown as -5 and +5 dB.
        r.value = [](int y) { return float(419 - y) / 54.0f - 0.5f; };
        r.position = [](float v) { return 419.0 - (v + 0.5) * 54.0; };
        r.clampLo = -0.5f;
        r.clampHi = 0.5f;
        r.meter = [](float v) { return 100.0 * v; };
        r.hook = Hook::Master;
        r.dragText = {"%.1f dB", [](float v) { return 10.0 * v; }};
        r.hoverText = {"%.2f dB", [](float v) { return double(10.0f * v); }};
    }
    {   // Attack times: 1 to 3.
        Rule &r = add(170, 193, Qt::Vertical, steps(24, 17, 24), 583, 647);
        r.value = [](int y) { return float(647 - y) / 64.0f * 2.0f + 1.0f; };
        // A value of 0 lies below the scale and is put at the bottom; the formula would place it
        // at 679, outside the track.
        r.position = [](float v) { return v == 0 ? 647.0 : 647.0 - (v - 1.0) / 2.0 * 64.0; };
        r.meter = [](float v) { return (v - 1.0) / 2.0 * 100.0; };
        // The time grows with the cube of the value: the middle of the track, y = 615, gives 2 and
        // shows 8 / 12 = 0.67 sec.
        r.dragText = {"%.2f sec", [](float v) { return cube(v) / 12.0; }};
        r.hoverText = r.dragText;
        r.disabledText = "Disabled";
    }
    {   // Release times: 10 to 100 dragged; placed and metered from 9.
        Rule &r = add(194, 217, Qt::Vertical, steps(24, 17, 24), 683, 747);
        r.value = [](int y) { return float(747 - y) / 64.0f * 90.0f + 10.0f; };
        // As with the attack times, 0 goes to the bottom of the track, where the formula would
        // give about 753.
        r.position = [](float v) { return v == 0 ? 747.0 : 747.0 - (v - 9.0) / 90.0 * 64.0; };
        r.meter = [](float v) { return (v - 9.0) / 90.0 * 100.0; };
        // The time grows with the square of the value, so 10 shows 0.10 sec and 100 shows 10.00
        // sec.
        r.dragText = {"%.2f sec", [](float v) { return double(v) * v / 1000.0; }};
        r.hoverText = r.dragText;
        r.disabledText = "Disabled";
    }
    {   // DLFR bands 1 to 6, refine and tonal.
        Rule &r = add(219, 226, Qt::Vertical, {22, 37, 52, 67, 82, 97, 122, 137}, 350, 415);
        r.value = [](int y) { return float(415 - y) / 65.0f; };
        r.position = [](float v) { return 415.0 - 65.0 * v; };
        r.meter = [](float v) { return 10.0 * v; };
        r.dragText = r.hoverText = plain;
    }
    {   // Tonal and refine: placed only.
        // With no value function there is no way from a pixel back to a value; the position
        // function serves SetThumbValue alone.
        Rule &r = add(1, 2, Qt::Vertical, {302, 322}, 0, 0);
        r.position = [](float v) { return 509.0 - 100.0 * v; };
        r.meter = [](float v) { return 10.0 * v; };
        r.dragText = r.hoverText = plain;
    }
    {   // Volume: 0 to 100, shown as -0.2 dBFS per step.
        Rule &r = add(27, 27, Qt::Horizontal, {745}, 385, 485);
        r.value = [](int x) { return float(x - 385); };
        r.position = [](float v) { return v + 385.0; };
        r.meter = [](float v) { return double(v); };
        r.hook = Hook::Label;
        // Without the test for zero, -0.2 * 0 would be a negative zero and print as "-0.0". A
        // value of 50 shows -10.0 dBFS.
        r.dragText = {"%.1f dBFS", [](float v) { return v == 0 ? 0.0 : -0.2 * v; }};
        r.hoverText = {"%.1f dBfs", [](float v) { return v == 0 ? 0.0 : -0.2 * v; }};
    }
    auto sfs = [&](Rule &r) {
        // The same as (x - 240) / 80: x = 280 gives 0.5, which the text shows as 6000 Hz.
        r.value = [](int x) { return 1.0f - float(320 - x) / 80.0f; };
        r.position = [](float v) { return 80.0 * v + 240.0; };
        r.meter = [](float v) { return 10.0 * v; };
        r.dragText = {"%.0f Hz", [](float v) { return 4000.0 * v + 4000.0; }};
        r.hoverText = r.dragText;
    };
    sfs(add(30, 31, Qt::Horizontal, {620, 507}, 240, 320));
    // AGC time, level, processing level, noise level and fifth setting.
    const std::array<Text, 5> agcDrag = {Text{"%.2f sec", [](float v) { return 10.0 * cube(v) + 0.025; }},
                                         Text{"%.1f dBfs", [](float v) { return -15.0 * v; }},
                                         Text{"%.2f dB", nullptr},
                                         Text{"%.1f dB", [](float v) { return 60.0 * v - 80.0; }},
                                         Text{"%.1f ms", [](float v) { return 10.0 * cube(v) + 0.025; }}};
    const std::array<int, 5> agcY = {660, 680, 690, 700, 670};
    for (int i = 0; i < 5; ++i) {
        Rule &r = add(32 + i, 32 + i, Qt::Horizontal, {agcY[size_t(i)]}, 395, 485);
        r.value = [](int x) { return 1.0f - float(485 - x) / 90.0f; };
        r.position = [](float v) { return 90.0 * v + 395.0; };
        r.meter = [](float v) { return 10.0 * v; };
        r.hook = Hook::Label;
        r.dragText = agcDrag[size_t(i)];
        r.hoverText = i == 2 ? plain : agcDrag[size_t(i)];   // the processing level hovers without its unit
    }
    {   // Two-band filter: placed 5 px left of where it drags from.
        Rule &r = add(37, 37, Qt::Horizontal, {608}, 35, 130);
        r.value = [](int x) { return float(x - 35) / 95.0f; };
        r.position = [](float v) { return 95.0 * v + 30.0; };
        r.meter = [](float v) { return 10.0 * v; };
        r.dragText = {"%d dB", [](float v) { return -20.0 * v; }};
        r.hoverText = r.dragText;
    }
    {   // Envelope thumbs (hidden).
        Rule &r = add(38, 38, Qt::Horizontal, {617}, 197, 317);
        // Only SetThumbValue adds this shift; a drag puts the thumb at 617 itself.
        r.placeShift = 2;
        r.value = [](int x) { return 1.0f - float(317 - x) / 120.0f; };
        r.position = [](float v) { return 120.0 * v + 197.0; };
        r.meter = [](float v) { return 10.0 * v; };
        r.dragText = r.hoverText = plain;
        // This rule has no position function, so SetThumbValue stores the value and sets the meter
        // but does not move the thumb.
        Rule &r2 = add(39, 39, Qt::Horizontal, {615}, 217, 322);
        r2.value = [](int x) { return 1.0f - float(322 - x) / 105.0f; };
        r2.meter = [](float v) { return 10.0 * v; };
        r2.dragText = r2.hoverText = plain;
    }
    {   // Teep (hidden): placed only, no meter.
        Rule &r = add(28, 28, Qt::Horizontal, {585}, 0, 0);
        r.position = [](float v) { return 145.0 * v + 20.0; };
        r.dragText = r.hoverText = plain;
    }
    // Bass enhancement 1 and 2: frequency, gain, processing. The second set drags
    // with plain numbers but hovers with the units of the first.
    auto bass = [&](Rule &r) {
        r.value = [](int x) { return float(x - 400) / 85.0f; };
        r.position = [](float v) { return 85.0 * v + 400.0; };
        r.meter = [](float v) { return 10.0 * v; };
        r.hook = Hook::Label;
        // A default that the first set overwrites below; the second set keeps it and changes only
        // its hover text.
        r.dragText = plain;
    };
    // The frequency runs from 0.1 * 300 = 30 Hz at value 0 to 1.1 * 300 = 330 Hz at value 1.
    const Text bassText[3] = {Text{"%d Hz", [](float v) { return (v + 0.1) * 300.0; }},
                              Text{"%.1f dB", [](float v) { return 15.0 * v; }}, plain};
    for (int i = 0; i < 3; ++i) {
        Rule &first = add(227 + i, 227 + i, Qt::Horizontal, {512 + 10 * i}, 400, 485);
        bass(first);
        first.dragText = first.hoverText = bassText[i];
        Rule &second = add(253 + i, 253 + i, Qt::Horizontal, {602 + 10 * i}, 400, 485);
        bass(second);
        second.hoverText = bassText[i];
    }
    {   // Second volume: 0 to 90, shown negated.
        Rule &r = add(231, 231, Qt::Horizontal, {747}, 20, 200);
        r.placeShift = 1;
        r.value = [](int x) { return float(x - 20) / 2.0f; };
        r.position = [](float v) { return 2.0 * v + 20.0; };
        r.meter = [](float v) { return 4.0 * v; };
        r.dragText = {"%.1f dB", negatedOrZero};
        // Makes ToolTipStep send the label the negated number, so label and tool tip agree on the
        // sign.
        r.labelsDragText = true;
        r.hoverText = r.dragText;
    }
    {   // Prescale: 0 to 30 on the track, -10 to +20 dB once the tool tip has run.
        Rule &r = add(232, 232, Qt::Horizontal, {716}, 20, 200);
        r.placeShift = 1;
        r.value = [](int x) { return float(x - 20) / 6.0f; };
        // Works on the value after tipValue has taken off 10: a drag to x = 80 gives 10, then 0,
        // and 0 is placed at 10 * 6 + 20 = 80 again. The meter expects the shifted value too and
        // reads 120 there.
        r.position = [](float v) { return (v + 10.0) * 6.0 + 20.0; };
        r.meter = [](float v) { return (v + 10.0) * 12.0; };
        r.tipValue = [](float v) { return v - 10.0f; };
        r.dragText = {"%.3f dB", nullptr};
        r.labelsDragText = true;
        r.hoverText = r.dragText;
    }
    {   // ZIV.
        Rule &r = add(233, 233, Qt::Horizontal, {247}, 157, 257);
        r.value = [](int x) { return float(x - 157) / 100.0f; };
        r.position = [](float v) { return 100.0 * v + 157.0; };
        r.meter = [](float v) { return 100.0 * v; };
        r.dragText = plain;
        r.hoverText = {"%.1f", nullptr};
    }
    {   // Stereo target: 0 to -30 dBfs; a disabled thumb is the automatic target.
        Rule &r = add(234, 234, Qt::Horizontal, {355}, 185, 260);
        r.value = [](int x) { return -float(x - 185) / 2.5f; };
        // The inverse of the drag at 2.5 pixels per dB: x = 260 gives -30, and -30 is placed at 75
        // + 185 = 260.
        r.position = [](float v) { return -75.0 * v / 30.0 + 185.0; };
        r.meter = [](float v) { return -double(v); };
        r.dragText = r.hoverText = {"%.1f dBfs", nullptr};
        r.disabledText = "Dynamic";
    }
    {   // Stereo level.
        Rule &r = add(235, 235, Qt::Horizontal, {340}, 185, 260);
        r.value = [](int x) { return float(x - 185) / 75.0f; };
        r.position = [](float v) { return 75.0 * v + 185.0; };
        r.meter = [](float v) { return 10.0 * v; };
        r.dragText = r.hoverText = plain;
    }
    {   // Multiband settings 1 to 3: 0 to -30.
        Rule &r = add(236, 238, Qt::Horizontal, {412, 427, 442}, 167, 242);
        r.value = [](int x) { return -float(x - 167) / 2.5f; };
        r.position = [](float v) { return -75.0 * v / 30.0 + 167.0; };
        r.meter = [](float v) { return -double(v); };
        r.dragText = r.hoverText = {"%.1f dB", nullptr};
        // Id 238 differs only in showing no unit, so it gets a copy of the finished rule. Both id
        // ranges are then cut so that they do not overlap, and the copy keeps just its own row.
        Rule last = r;
        r.last = 237;
        last.first = last.last = 238;
        last.across = {442};
        last.dragText = last.hoverText = {"%.1f", nullptr};
        rules.push_back(last);
    }
    return rules;
}

const std::array<const Rule *, 256> &table()
{
    // The table below stores pointers into this vector, so it must stay alive and unchanged after
    // it is built.
    static const std::vector<Rule> rules = makeRules();
    static const std::array<const Rule *, 256> byId = [] {
        std::array<const Rule *, 256> t{};
        // Ids without a rule stay null. If two rules covered one id, the later one would win. An
        // id above 255 would write past the array.
        for (const Rule &r : rules)
            for (int id = r.first; id <= r.last; ++id)
                t[size_t(id)] = &r;
        return t;
    }();
    return byId;
}

}

// Null means either an id outside the table or one without a rule, such as the thresholds, so
// callers must check the result.
const Rule *RuleFor(int id)
{
    return id >= 0 && id < 256 ? table()[size_t(id)] : nullptr;
}

bool IsThreshold(int id) { return id >= 50 && id <= 169; }

// Each kind takes 24 consecutive ids, one per band. Id 100 gives 50 / 24 = 2, which is CT, and
// BandOf gives 50 % 24 = 2. Call it only for ids that pass IsThreshold, since others also yield
// some kind.
Threshold KindOf(int id)
{
    switch ((id - 50) / 24) {
    case 0: return Threshold::OP;
    case 1: return Threshold::ET;
    case 2: return Threshold::CT;
    case 3: return Threshold::LT;
    default: return Threshold::NT;
    }
}

int BandOf(int id) { return (id - 50) % 24; }

// The inverse of KindOf and BandOf: CT with band 2 gives 98 + 2 = 100. The band must be 0 to 23,
// or the id falls into another kind's range.
int ThresholdId(Threshold kind, int band)
{
    switch (kind) {
    case Threshold::OP: return 50 + band;
    case Threshold::ET: return 74 + band;
    case Threshold::CT: return 98 + band;
    case Threshold::LT: return 122 + band;
    case Threshold::NT: break;
    }
    return 146 + band;
}

int ThresholdX(int band) { return 73 + 30 * band; }

const char *KindName(Threshold kind)
{
    // Indexed by the enumerator's number, so the order here must follow that of Threshold.
    static const char *const names[] = {"OP", "ET", "CT", "LT", "NT"};
    return names[int(kind)];
}

// Within one band the order from low to high is NT, ET, OP, CT, LT, which is not the order of the
// ids. NT has nothing below it and gives -1, which callers must test before using it as an id.
int LowerNeighbour(int id)
{
    const int b = BandOf(id);
    switch (KindOf(id)) {
    case Threshold::NT: return -1;
    case Threshold::ET: return ThresholdId(Threshold::NT, b);
    case Threshold::OP: return ThresholdId(Threshold::ET, b);
    case Threshold::CT: return ThresholdId(Threshold::OP, b);
    case Threshold::LT: break;
    }
    return ThresholdId(Threshold::CT, b);
}

// The mirror of LowerNeighbour, with -1 for LT at the top; a change of the order must be made in
// both.
int UpperNeighbour(int id)
{
    const int b = BandOf(id);
    switch (KindOf(id)) {
    case Threshold::NT: return ThresholdId(Threshold::ET, b);
    case Threshold::ET: return ThresholdId(Threshold::OP, b);
    case Threshold::OP: return ThresholdId(Threshold::CT, b);
    case Threshold::CT: return ThresholdId(Threshold::LT, b);
    case Threshold::LT: break;
    }
    return -1;
}

// Half a dB per pixel with 0 dB at y = 350, returned as an amplitude: y = 310 is 20 dB and gives
// 10.
float LinearValueAt(int y)
{
    const double db = (350 - y) * 110.0 / 220.0;
    return float(std::pow(10.0, db / 20.0));
}

// The same half dB per pixel, but the result stays in dB and starts at -55: y = 350 gives -55 and
// y = 240 gives 0.
float FloatingValueAt(int y)
{
    return float((350 - y) * 110.0 / 220.0 - 55.0);
}

std::optional<int> LinearPosition(float v)
{
    // For positive values this inverts LinearValueAt: 10 goes back to 310. Zero and negative
    // values use |v| + 1, as in DisplayDb, so zero lands on 350.
    const double l = v > 0 ? std::log10(double(v)) : std::log10(std::fabs(double(v)) + 1.0);
    return Pixel(350.0 - 20.0 * l * 220.0 / 110.0);
}

std::optional<int> FloatingPosition(float v)
{
    // Inverts FloatingValueAt: -3 gives 350 - 52 * 2 = 246. NaN gives no position.
    return Pixel(350.0 - (double(v) + 55.0) * 220.0 / 110.0);
}

// Whole dB, cut toward zero: a scale of 10 gives 48, about 33.6 dB, and so a ceiling of 33. A
// scale of 0 gives 0 because of the |x| + 1 branch.
int LimitCeiling(int bandScale)
{
    const double full = 4.8 * bandScale;
    return Trunc(20.0 * (full > 0 ? std::log10(full) : std::log10(std::fabs(full) + 1.0)));
}

}
