/*
 * Converts between slider positions, the linear values kept per band and the texts shown for them.
 * A position becomes a fraction of one hundredth per step, and a band's scale turns that into its
 * value; the way back ends in StoredPosition, which absorbs float rounding. The functions keep no
 * state, so they can be called in any order.
 */
#include "ProcessingBands.h"

#include <cmath>

namespace {
// Rows are indexed by BandRow cast to int, so their order must follow the enum. In each band
// compression is 3 times, limit 4.8 times and noise a hundredth of the operating point.
constexpr float kScales[5][ProcessingBandCount] = {
    {24000, 18000, 12000, 8000, 5000, 3000},       // operating point
    {23762, 17821, 11881, 7920, 4950, 2970},       // expansion
    {72000, 54000, 36000, 24000, 15000, 9000},     // compression
    {115200, 86400, 57600, 38400, 24000, 14400},   // limit
    {240, 180, 120, 80, 50, 30},                   // noise
};

float X(int position)
{
    return float(position) / 100.0f;
}
}

float BandScale(BandRow row, int band)
{
    return kScales[int(row)][band];
}

float BandValue(BandRow row, int band, int position)
{
    return X(position) * BandScale(row, band);
}

int BandPosition(BandRow row, int band, float value)
{
    return StoredPosition(double(value) / double(BandScale(row, band)));
}

int StoredPosition(double value)
{
    const double scaled = value * 100.0;
    if (!std::isfinite(scaled))
        return 0;
    const double guarded = scaled + (scaled >= 0 ? 1e-3 : -1e-3);
    // The clamp comes before the cast because a double beyond int's range has no defined
    // conversion.
    return int(std::trunc(std::fmax(-1e6, std::fmin(1e6, guarded))));
}

QString ThresholdText(float value)
{
    const double v = value;
    // The second branch avoids the logarithm of zero: 0 shows 0.00 dB, while 12000 shows 81.58 dB.
    return QString::asprintf("%.2f dB", v > 0 ? 20 * std::log10(v) : 20 * std::log10(std::fabs(v) + 1));
}

QString ReleaseTimeText(int position)
{
    const float x = X(position);
    return QString::asprintf("%.2f sec", double(10 * x * x * x + 0.025f));
}

QString AttackTimeText(int position)
{
    const float x = X(position);
    return QString::asprintf("%.1f sec", double(10 * x * x * x + 0.025f));
}

QString TargetText(int position)
{
    return QString::asprintf("%.1f dBfs", double(-15.0f * X(position)));
}

QString GainText(int position)
{
    return QString::asprintf("%.2f", double(X(position)));
}

QString NoiseText(int position)
{
    return QString::asprintf("%.1f dB", double(60.0f * X(position) - 80.0f));
}

QString EqualizerText(double position)
{
    return QString::asprintf("%.1f dB", (position - 50) / 10);
}

QString DrcText(int position)
{
    // A fifth printed with two decimals and read back gives steps of 0.05.
    const float fifth = QString::asprintf("%.2f ", double(X(position) / 5)).trimmed().toFloat();
    // Position 53 gives 0.106, printed as 0.11 and shown as 0.55; position 52 gives 0.104 and
    // shows 0.50.
    return QString::asprintf("%.2f", double(fifth * 5));
}

QString StereoText(double x)
{
    return QString::asprintf("%.2f ", x);
}

QString AttackValueText(float a)
{
    return QString::asprintf("%.2f sec", double(a * a * a / 12));
}

QString ReleaseValueText(float r)
{
    return QString::asprintf("%.2f sec", double(r * r / 1000));
}
