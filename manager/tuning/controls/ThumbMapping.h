#pragma once
#include <QString>
#include <Qt>

#include <optional>
#include <vector>

// What a tuning-screen thumb's TuningParameterId (0 to 255) means: the track the
// thumb moves on, the value a position stands for and back, the meter value and
// the texts. One row per id group; pure functions, no widgets.
namespace ThumbMapping {

// The screen service a drag calls at once after the thumb moved.
enum class Hook { None, Label, Couple, Master };

// A printf-style text of one number: "%d" formats take the number truncated.
struct Text {
    const char *format = "%.2f";
    double (*number)(float v) = nullptr;   // null: v itself
    QString operator()(float v) const;
};

struct Rule {
    int first = 0, last = 0;      // ids of the group
    Qt::Orientation along = Qt::Horizontal;   // direction the thumb moves in
    std::vector<int> across;      // fixed coordinate of each id (one entry: all ids)
    int placeShift = 0;           // fixed coordinate of a placement minus that of a drag
    int lo = 0, hi = 0;           // drag range of the moving coordinate
    float (*value)(int c) = nullptr;          // drag: value at a coordinate; null: no drag
    double (*position)(float v) = nullptr;    // placement coordinate; null: not moved
    float clampLo = 0, clampHi = 0;           // placement clamps the value when clampLo < clampHi
    bool notifiesClamp = false;               // a placement clamp is reported to the screen
    double (*meter)(float v) = nullptr;       // null: the meter gets 0 (the id has none)
    Hook hook = Hook::None;
    float (*tipValue)(float v) = nullptr;     // the drag's tool-tip step stores this value
    Text dragText;
    bool labelsDragText = false;              // the drag's number also goes to the value label
    Text hoverText;
    const char *disabledText = nullptr;       // hover text of a disabled thumb

    bool drags() const { return value != nullptr; }
    int fixed(int id) const { return across.size() == 1 ? across[0] : across[size_t(id - first)]; }
};

// The rule of an id; null for the thresholds (50 to 169) and ids of no thumb.
const Rule *RuleFor(int id);

// Float to int toward zero; a value that is not a number gives fallback, one
// beyond the int range the nearest int.
int Trunc(double x, int fallback = 0);
// A widget coordinate toward zero, kept within Qt's widget size limit; none for a
// value that is not a number (the thumb then stays where it is).
std::optional<int> Pixel(double x);

// 20 log10 v for v > 0, else 20 log10 (|v| + 1), in single precision.
float DisplayDb(float v);
// A C printf text of one double, with a point whatever the desktop's language,
// as every number of the tuning screen.
QString Format(const char *format, double number);

// ---- Dynamics thresholds: ids 50 to 169, one vertical track per band.
enum class Threshold { OP, ET, CT, LT, NT };
constexpr int ThresholdTop = 130, ThresholdBottom = 350;
bool IsThreshold(int id);
Threshold KindOf(int id);          // id must be a threshold
int BandOf(int id);                // 0 to 23
int ThresholdId(Threshold kind, int band);
int ThresholdX(int band);          // the track's fixed x
const char *KindName(Threshold kind);   // "OP", "ET", ...
// The neighbours in the order NT < ET < OP < CT < LT; -1 when there is none.
int LowerNeighbour(int id);
int UpperNeighbour(int id);

float LinearValueAt(int y);        // 10^(d/20), d = (350 - y) / 2 dB
float FloatingValueAt(int y);      // d - 55 dB
std::optional<int> LinearPosition(float v);
std::optional<int> FloatingPosition(float v);
// Highest dB a limiting threshold may take for a band's full-scale value.
int LimitCeiling(int bandScale);

}
