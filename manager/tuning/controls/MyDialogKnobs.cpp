// The two knobs that move a whole group of band values at once: the multiband
// level knob (the three level rows of every band) and the dynamic low-frequency
// knob (its six band values).

#include "MyDialog.h"
#include "TuningGuard.h"

#include "BandLayouts.h"
#include "DynamicsRows.h"
#include "ProcessingParameters.h"
#include "ThumbLabel.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVSlider.h"

#include <qwt_knob.h>

#include <array>

namespace S = TuningServices;

namespace {

const QString ModifiedMark = QStringLiteral(" <font color=red> (Modified)</font>");

// The knob goes back to the value the block holds for it.
std::function<void()> Restore(QwtKnob *knob, int entry)
{
    return [knob, entry] { knob->setValue(double(S::ProcessingParameter(entry))); };
}

}

void MyDialog::ChangeMSPParams()
{
    TuningGuarded("ChangeMSPParams", [&] {
        TuningScreenUi &ui = g_TuningScreenUi;
        QwtKnob *knob = ui.drcKnob;
        if (!knob || DynamicsRows::RefusedInAuto(this, Restore(knob, 2)))
            return;
        const float v = float(knob->value());
        if (int(knob->value() * 40) % 2 != 0)
            return;   // the rows follow the knob on every second step only
        DynamicsRows::MarkModified(ModifiedMark);
        // The limiting, expansion and noise levels of the 24 bands, in that order.
        constexpr int firstEntry[3] = {32, 401, 425};
        ZIVSlider *const *sliders[3] = {ui.limitingLevelSlider, ui.expansionLevelSlider, ui.noiseLevelSlider};
        std::array<float, 72> levels;
        for (int row = 0; row < 3; ++row)
            for (int b = 0; b < 24; ++b)
                levels[size_t(24 * row + b)] = S::ProcessingParameter(firstEntry[row] + b);
        ShiftLinkedBands4(S::ProcessingParameter(2), v, levels.data(), int(levels.size()));
        S::SetProcessingParameter(2, v);
        const int bands = TuningState::CurrentBandCount;
        for (int b = 0; b < 24; ++b)
            for (int row = 0; row < 3; ++row)
                if (ZIVSlider *slider = sliders[row][b]) {
                    slider->setByProgram = true;
                    slider->setValue(b < bands ? int(20 * levels[size_t(24 * row + b)]) : 0);
                }
        for (int row = 0; row < 3; ++row)
            for (int b = 0; b < 24; ++b)
                S::SetProcessingParameter(firstEntry[row] + b, levels[size_t(24 * row + b)]);
    });
}

void MyDialog::ChangeDLFRParams()
{
    TuningGuarded("ChangeDLFRParams", [&] {
        TuningScreenUi &ui = g_TuningScreenUi;
        QwtKnob *knob = ui.dlfrKnob;
        if (!knob || DynamicsRows::RefusedInAuto(this, Restore(knob, 179)))
            return;
        const float v = float(knob->value());
        DynamicsRows::MarkModified(ModifiedMark);
        std::array<float, 6> values;
        for (int k = 0; k < 6; ++k)
            values[size_t(k)] = S::ProcessingParameter(1 + k);
        ShiftLinkedBandsProportional2(S::ProcessingParameter(179), v, values.data(), int(values.size()));
        S::SetProcessingParameter(179, v);
        ThumbLabel *const thumbs[6] = {ui.dlfr1Thumb, ui.dlfr2Thumb, ui.dlfr3Thumb,
                                       ui.dlfr4Thumb, ui.dlfr5Thumb, ui.dlfr6Thumb};
        for (int k = 0; k < 6; ++k)
            if (thumbs[k] && thumbs[k]->isEnabled())
                thumbs[k]->SetThumbValue(values[size_t(k)]);
        for (int k = 0; k < 6; ++k)
            S::SetProcessingParameter(1 + k, values[size_t(k)]);
    });
}
