#pragma once
#include <QString>

// The processing panel's numbers: the six-band dynamics state, the scales of the
// band sliders and the texts the panel shows. No widgets here.

constexpr int ProcessingBandCount = 6;

// One value per band for each row; all 0.0 at start, kept for the whole run.
struct ProcessingBandState {
    float OpValues[ProcessingBandCount] = {};           // operating point, linear magnitude
    float ExpansionValues[ProcessingBandCount] = {};
    float CompressionValues[ProcessingBandCount] = {};
    float LimitValues[ProcessingBandCount] = {};
    float NoiseValues[ProcessingBandCount] = {};
    float AttackValues[ProcessingBandCount] = {};       // a = 1 + 2x; shown as a³ / 12 s
    float ReleaseValues[ProcessingBandCount] = {};      // r = 10 + 90x; shown as r² / 1000 s
    float CoupleLockValues[ProcessingBandCount] = {};   // the operator's own coupling choice, 1.0 or 0.0
};

enum class BandRow { Op, Expansion, Compression, Limit, Noise };

// value = x × scale (x = position / 100); position = value × 100 / scale.
float BandScale(BandRow row, int band);   // band 0 to 5
float BandValue(BandRow row, int band, int position);
int BandPosition(BandRow row, int band, float value);
// "%.2f dB" of 20 log10(v) for v > 0, else of 20 log10(|v| + 1).
QString ThresholdText(float value);

// A stored fraction as a slider position: × 100, truncated towards zero after a
// guard of a thousandth of a step, so that a position stored as p / 100 loads
// back as p (0.53 in float32 is 52.99999 × 100).
int StoredPosition(double value);

// Tool tips and value labels of the panel's sliders, by position.
QString ReleaseTimeText(int position);    // "%.2f sec" of 10x³ + 0.025
QString AttackTimeText(int position);     // "%.1f sec" of 10x³ + 0.025
QString TargetText(int position);         // "%.1f dBfs" of −15x
QString GainText(int position);           // "%.2f" of x
QString NoiseText(int position);          // "%.1f dB" of 60x − 80
QString EqualizerText(double position);   // "%.1f dB" of (p − 50) / 10
QString DrcText(int position);            // "%.2f" of x in steps of 0.05
QString StereoText(double x);             // "%.2f " of x
QString AttackValueText(float a);         // "%.2f sec" of a³ / 12
QString ReleaseValueText(float r);        // "%.2f sec" of r² / 1000
