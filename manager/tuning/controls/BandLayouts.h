#pragma once
#include <QString>

#include <array>

// The band layouts of the multiband dynamics: 24, 10, 6, 4 or 2 bands, listed on
// the band-count selector in that order. A layout gives each band a full-scale
// value; a band's threshold limits are derived from it.
namespace BandLayouts {

constexpr int LayoutCount = 5;
constexpr int LayoutBandCounts[LayoutCount] = {24, 10, 6, 4, 2};

// Full-scale value of each band, by selector index; 0 beyond the layout's bands.
extern const std::array<std::array<int, 24>, LayoutCount> BandLayoutScaleTables;

// Selector index of a band count, or -1.
int LayoutIndexOf(int bandCount);

// Limits of one band, from its full-scale value s, each truncated toward zero:
// l1 the top of the linear threshold scale in dB (20 log10 4.8 s), l2 = 3 s,
// l3 = 0.01 s, l4 = s x 100/101.
struct DerivedLimits {
    int l1 = 0, l2 = 0, l3 = 0, l4 = 0;
    bool operator==(const DerivedLimits &o) const { return l1 == o.l1 && l2 == o.l2 && l3 == o.l3 && l4 == o.l4; }
};
DerivedLimits DeriveLimits(int scale);

// Band and crossover frequencies (Hz) of a layout at a sample rate: n bands
// spread evenly on a logarithmic scale from 20 Hz to half the sample rate.
// Entries beyond the layout are 0.
struct BandFrequencies {
    std::array<double, 24> band{};
    std::array<double, 23> crossover{};
};
BandFrequencies FrequenciesOf(int bandCount, int sampleRate);

// A dotted version ("7.7.5.6") as one number: 1000 a + 100 b + 10 c + d; -1
// when the text has fewer than four parts (no version to compare).
int VersionNumber(const QString &text);

}
