// The output level meters and the output spectrum, from the tuned channel's
// record in the station's channel list.

#include "MyDialog.h"
#include "TuningGuard.h"

#include "BandLayouts.h"
#include "ChannelInfo.h"
#include "OrviThermo.h"
#include "TuningCore.h"
#include "TuningScreenUi.h"
#include "TuningState.h"

#include <QLabel>

#include <array>

namespace TuningState {
// Two levels per band from the processing program's analysis and the output's
// clipping share (left, right). Nothing measures them yet: they read 0.
inline std::array<std::array<qint8, 24>, 2> BackendBandLevels{};
inline std::array<float, 2> BackendClipping{};
}

namespace {

// Input left and right, output left and right.
void SetOutputMeters(const std::array<float, 4> &levels)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    OrviThermo *const meters[4] = {ui.form.Thermo, ui.form.Thermo_2, ui.ThermoLeftOutput, ui.ThermoRightOutput};
    for (int k = 0; k < 4; ++k)
        if (meters[k])
            meters[k]->setValue(double(levels[size_t(k)]));
}

void SetBar(OrviThermo *bar, double value, const QColor &fill)
{
    if (!bar)
        return;
    bar->setFillColor(fill);
    bar->setValue(value);
}

}

void MyDialog::DisplayVUMeter()
{
    const ChannelInfo *channel = TunedChannel();
    if (!channel)
        return;
    SetOutputMeters(channel->state == ChannelInfo::Stopped ? std::array<float, 4>{} : channel->levels);
}

void MyDialog::DisplayOutputSpectrumFromBackend()
{
    TuningGuarded("DisplayOutputSpectrumFromBackend", [&] {
        TuningScreenUi &ui = g_TuningScreenUi;
        if (const ChannelInfo *channel = TunedChannel())
            SetOutputMeters(channel->levels);
        const auto &levels = TuningState::BackendBandLevels;
        const int bands = TuningState::CurrentBandCount;
        for (int b = 0; b < 24; ++b) {
            const double first = levels[0][size_t(b)], second = levels[1][size_t(b)];
            SetBar(ui.spectrumBars[b], first, Qt::gray);
            SetBar(ui.spectrumBars2[b], second, Qt::yellow);
            if (bands == 24) {
                SetBar(ui.spectrumBars[b], first, Qt::darkRed);
                SetBar(ui.spectrumBars2[b], second, Qt::yellow);
            } else if (BandLayouts::LayoutIndexOf(bands) >= 0 && b >= bands) {
                // A band outside the layout shows a blank bar that does not move.
                for (OrviThermo *bar : {ui.spectrumBars[b], ui.spectrumBars2[b]}) {
                    SetBar(bar, 30.0, Qt::white);
                    if (bar)
                        bar->setEnabled(false);
                }
            }
        }
        if (ui.qClippingLeftLabel)
            ui.qClippingLeftLabel->setText(QString::asprintf("L%.1f", double(TuningState::BackendClipping[0]))
                                           + QLatin1Char('%'));
        if (ui.qClippingRightLabel)
            ui.qClippingRightLabel->setText(QString::asprintf("R%.1f", double(TuningState::BackendClipping[1]))
                                            + QLatin1Char('%'));
    });
}
