/*
 * Works on one shared State, reached through Levels(), and on the widgets of the tuning screen. A
 * stereo block is either split into a buffer pair for the plots or scaled in place while its
 * smoothed power is followed. The meters take their values from the station's record of the tuned
 * channel, not from that power. Gain, powers and animation phase last from call to call, so each
 * block continues where the previous one ended.
 */
#include "LevelRoutines.h"

#include "TuningState.h"
#include "BandLayouts.h"
#include "ChannelInfo.h"
#include "OrviThermo.h"
#include "ServerInfo.h"
#include "TuningCore.h"
#include "TuningGuard.h"
#include "TuningScreenUi.h"

#include <QLabel>
#include <QSysInfo>
#include <qwt_knob.h>
#include <qwt_plot.h>

#include <algorithm>
#include <cmath>

namespace LevelRoutines {

namespace {

// Widget pointers in here may be null, so each use below tests them first.
TuningScreenUi &ui = g_TuningScreenUi;

// The block must hold 2 x Frames floats and pair must be 0 or 1; neither is checked. Frame 3 is
// read from samples 6 and 7.
void split(const float *samples, int pair)
{
    State &s = Levels();
    for (int i = 0; i < Frames; ++i) {
        s.left[pair][i] = double(samples[2 * i]);
        s.right[pair][i] = double(samples[2 * i + 1]);
    }
}

// Scaled in place; a product beyond 16 bits is held at the limit, never wrapped.
qint16 scaled(qint16 sample, float gain)
{
    // The fraction is cut toward zero: -3 at gain 0.5 gives -1. At gain 2 a sample of 30000 would
    // be 60000 and is held at 32767.
    const double v = std::trunc(double(sample) * double(gain));
    return qint16(std::clamp(std::isnan(v) ? 0.0 : v, -32768.0, 32767.0));
}

// The tuned channel's first two level values on the meters.
void showChannelLevels()
{
    const ServerInfo *station = TuningScreenLink::Station();
    if (!station)
        return;
    // A channel missing from the record leaves the meters at their last values.
    const auto it = station->channels.constFind(quint64(Tuning().selectedChannelId));
    if (it == station->channels.constEnd())
        return;
    const bool input = Levels().meterChoice;
    OrviThermo *left = input ? ui.form.Thermo : ui.ThermoLeftOutput;
    OrviThermo *right = input ? ui.form.Thermo_2 : ui.ThermoRightOutput;
    if (left)
        left->setValue(double(it->levels[0]));
    if (right)
        right->setValue(double(it->levels[1]));
}

int updateLevels(qint16 *samples, bool weighted)
{
    TuningGuarded("UpdateStereoLevels", [&] {
        State &s = Levels();
        const double a = 1 - 0.95;
        int n = 1;
        for (int f = 0; f < Frames; ++f) {
            qint16 &l = samples[2 * f];
            qint16 &r = samples[2 * f + 1];
            l = scaled(l, s.displayGain);
            r = scaled(r, s.displayGain);
            const double right = double(r) * double(r) * (weighted ? double(s.displayGain) : 1.0);
            // Exponential smoothing: each frame adds 5% of its squared sample to 95% of the old
            // power. The sample is already scaled, so the gain enters squared.
            s.leftPower = float(a * double(l) * double(l) + 0.95 * double(s.leftPower));
            s.rightPower = float(a * right + 0.95 * double(s.rightPower));
            // The powers' dB values (e = P / 2^30 within 2^-30..1) show nowhere.
            if (n == 96) {
                showChannelLevels();
                // The increment below makes this 2, so the next showing comes 95 frames later. A
                // block has ten showings, at frame indexes 95, 190 and so on up to 950.
                n = 1;
            }
            ++n;
        }
    });
    return 0;
}

}

State &Levels()
{
    // Made with its default values at the first call and then kept for the whole process.
    static State state;
    return state;
}

float GetDrcKnobValue()
{
    return ui.drcKnob ? float(ui.drcKnob->value()) : 0.0f;
}

int GetWindowsMajorVersion()
{
    // The text before the first dot is the number: "10.0.19045" gives 10. Text that is no number
    // gives 0.
    return QSysInfo::kernelVersion().section(QLatin1Char('.'), 0, 0).toInt();
}

void AnimateLogoStep()
{
    TuningGuarded("AnimateLogoStep", [] {
        State &s = Levels();
        if (QLabel *logo = ui.form.movingLogoLabel) {
            if (s.animationPhase % 2 == 0)
                logo->setGeometry(25, 60, 500, 97);
            else
                logo->setGeometry(180, 25, 500, 97);
        }
        // The phase runs 0, 1, 2, 3 and back to 0, and advances even when there is no logo label.
        s.animationPhase = s.animationPhase >= 3 ? 0 : s.animationPhase + 1;
    });
}

QString FormatLevelRow(const float *values)
{
    QString text;
    TuningGuarded("FormatLevelRow", [&] {
        double v[10];
        // Exactly ten floats are read, so the caller's array must hold at least that many.
        for (int i = 0; i < 10; ++i)
            v[i] = double(values[i]);
        text = QString::asprintf("   %.1f  %.1f  %.1f %.1f  %.1f %.1f %.1f  %.1f  %.1f  %.1f", v[0], v[1], v[2], v[3],
                                 v[4], v[5], v[6], v[7], v[8], v[9]);
    });
    return text;
}

void SplitStereoBlock(const float *samples)
{
    TuningGuarded("SplitStereoBlock", [&] { split(samples, 0); });
}

void SplitStereoBlockForSpectrum(const float *samples)
{
    TuningGuarded("SplitStereoBlockForSpectrum", [&] {
        split(samples, 1);
        State &s = Levels();
        s.accumulators[0] += s.accumulatorStep;
        s.accumulators[1] += s.accumulatorStep;
        if (TuningState::PlotViewMode == 2 && ui.form.inSpectrumPlotLeft)
            ui.form.inSpectrumPlotLeft->replot();
    });
}

int UpdateStereoLevels(qint16 *samples)
{
    return updateLevels(samples, false);
}

int UpdateStereoLevelsWeighted(qint16 *samples)
{
    return updateLevels(samples, true);
}

void SetDisplayGain(int percent)
{
    // 50 becomes 0.5. The gain starts at 0, so until this is called the level routines turn every
    // sample into 0.
    Levels().displayGain = float(percent) / 100;
}

void ResetLevelDisplay()
{
    // The gain and the smoothed powers are left alone; the next block goes on from them.
    for (OrviThermo *meter : {ui.form.Thermo, ui.form.Thermo_2, ui.ThermoLeftOutput, ui.ThermoRightOutput})
        if (meter)
            meter->setValue(0);
    // The screen runs no timer of its own for this display: the meters and the
    // tick count are all there is to reset.
    Levels().ticks[0] = 0;
}

void ShowOperatingPointBar(int id, int value)
{
    const int band = id - 49;
    if (band < 1 || band > 24)
        return;
    // A negative index means no layout has the current band count, so there is no scale table to
    // read.
    const int layout = BandLayouts::LayoutIndexOf(TuningState::CurrentBandCount);
    if (layout < 0)
        return;
    // A band outside the layout has no full scale to divide by.
    const int scale = BandLayouts::BandLayoutScaleTables[size_t(layout)][size_t(band - 1)];
    if (scale == 0 || !ui.spectrumBars[band - 1])
        return;
    // Widened to 64 bits because value * 100 can exceed an int. The quotient is cut to a whole
    // number before it becomes a double: value 50 on scale 80 gives 5000 / 80 = 62.
    ui.spectrumBars[band - 1]->setValue(double(qint64(value) * 100 / scale));
}

}
