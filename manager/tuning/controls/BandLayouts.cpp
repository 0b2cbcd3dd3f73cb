/*
 * Supplies the full-scale values of the band layouts and the arithmetic around them: selector
 * index, threshold limits, band frequencies and a comparable version number. Nothing here keeps
 * state, so the functions can be called in any order.
 */
#include "BandLayouts.h"

#include <QStringList>

#include <cmath>

namespace BandLayouts {

const std::array<std::array<int, 24>, LayoutCount> BandLayoutScaleTables = {{
    {48000, 44000, 40000, 40000, 36000, 36000, 32000, 32000, 32000, 28000, 28000, 24000,
     24000, 20000, 20000, 16000, 16000, 16000, 12000, 12000, 8000, 6000, 4000, 3000},
    {30000, 25000, 25000, 20000, 16000, 13500, 10500, 6400, 5200, 3000},
    {24000, 18000, 12000, 8000, 5000, 3000},
    {20000, 12000, 8000, 5000},
    {18000, 10000},
}};

int LayoutIndexOf(int bandCount)
{
    for (int i = 0; i < LayoutCount; ++i)
        if (LayoutBandCounts[i] == bandCount)
            return i;
    return -1;
}

DerivedLimits DeriveLimits(int scale)
{
    const double s = scale;
    const double full = 4.8 * s;
    DerivedLimits l;
    // A scale of 0 takes the second logarithm, log10(1), and gives 0 instead of minus infinity.
    // For 8000 the limits are 91, 24000, 80 and 7920.
    l.l1 = int(20.0 * (full > 0 ? std::log10(full) : std::log10(std::fabs(full) + 1.0)));
    l.l2 = int(3.0 * s);
    l.l3 = int(0.01 * s);
    l.l4 = int(0.9900990099009901 * s);
    return l;
}

BandFrequencies FrequenciesOf(int bandCount, int sampleRate)
{
    BandFrequencies f;
    const int n = std::min(std::max(bandCount, 0), 24);
    if (n == 0 || sampleRate <= 40)
        return f;
    const double lo = 20.0, hi = sampleRate / 2.0;
    auto edge = [&](int k) { return lo * std::pow(hi / lo, double(k) / n); };
    for (int b = 0; b < n; ++b) {
        // The geometric mean is the middle on a logarithmic scale: 2 bands at 48000 Hz meet at
        // 692.8 Hz and centre on 117.7 and 4077.7 Hz.
        f.band[size_t(b)] = std::sqrt(edge(b) * edge(b + 1));
        if (b < n - 1)
            f.crossover[size_t(b)] = edge(b + 1);
    }
    return f;
}

int VersionNumber(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 4)
        return -1;
    return 1000 * parts[0].toInt() + 100 * parts[1].toInt() + 10 * parts[2].toInt() + parts[3].toInt();
}

}
