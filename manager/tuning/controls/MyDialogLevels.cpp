// Processing-level knobs and the time-range labels of the attack and release rows.

#include "MyDialog.h"

#include "BandLayouts.h"
#include "CKnob.h"
#include "DynamicsRows.h"
#include "ProcessingParameters.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QLabel>

#include <algorithm>
#include <array>

namespace {

using Shift = void (*)(float, float, float *, int);

// One level row: its knob, apply box, band sliders, first block index and the
// band coupling that moves it.
void ShiftLevelRow(int group, ZIVSlider *const *sliders, int firstIndex, Shift shift)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    CKnob *knob = ui.levelKnob[group];
    if (!knob)
        return;
    const float value = float(knob->value());
    // A knob value of 1.5 gives 60 and passes; 1.125 gives 45 and returns. The previous value is
    // untouched on a skipped step, so the next accepted shift covers the whole distance.
    if (int(value * 40) % 2 != 0)
        return;   // the row follows the knob on every second step only
    // The levels come from the block, not the sliders, whose whole-number positions have lost the
    // finer fraction.
    std::array<float, 24> levels;
    for (int b = 0; b < 24; ++b)
        levels[size_t(b)] = TuningServices::ProcessingParameter(firstIndex + b);
    float &previous = TuningState::PreviousLevelKnobValues[size_t(group)];
    shift(previous, value, levels.data(), 24);
    // Stored before the apply box is tested, so moves made with the box off are not caught up
    // later. After an unapplied move from 1.0 to 2.0, ticking the box and turning to 2.5 shifts
    // from 2.0 to 2.5.
    previous = value;
    if (!DynamicsRows::Checked(ui.levelApplyCheck[group]))
        return;
    for (int b = 0; b < 24; ++b) {
        sliders[b]->setByProgram = true;
        // Bands outside the layout are zeroed in the block as well, whereas ReducedLayout resets
        // only their slider handles.
        if (b >= TuningState::CurrentBandCount) {
            sliders[b]->setValue(0);
            levels[size_t(b)] = 0;
        } else {
            sliders[b]->setValue(int(levels[size_t(b)] * 20));
        }
        TuningServices::SetProcessingParameter(firstIndex + b, levels[size_t(b)]);
    }
    // Runs once, after all 24 entries are stored.
    DynamicsRows::RunParameterDerivation();
}

void SetRangeLabels(QLabel *const (*labels)[2], const QString &top, const QString &bottom)
{
    for (int b = 0; b < 24; ++b) {
        if (labels[b][0])
            labels[b][0]->setText(top);
        if (labels[b][1])
            labels[b][1]->setText(bottom);
    }
}

}

void MyDialog::SetProcessingLevels(int dialIndex, int)
{
    // Dials 24, 25 and 26 stand for level groups 0, 1 and 2; other indices do nothing.
    switch (dialIndex) {
    case 24: SetLimitingProcessingLevels(); break;
    case 25: SetExpansionProcessingLevels(); break;
    case 26: SetNoiseProcessingLevels(); break;
    default: break;
    }
}

void MyDialog::SetLimitingProcessingLevels()
{
    ShiftLevelRow(0, g_TuningScreenUi.limitingLevelSlider, 32, ShiftLinkedBands);
}

void MyDialog::SetExpansionProcessingLevels()
{
    ShiftLevelRow(1, g_TuningScreenUi.expansionLevelSlider, 401, ShiftLinkedBands2);
}

void MyDialog::SetNoiseProcessingLevels()
{
    // The noise row starts right after the expansion row, whose 24 entries end at 424.
    ShiftLevelRow(2, g_TuningScreenUi.noiseLevelSlider, 425, ShiftLinkedBands3);
}

void MyDialog::SetTransitionFrequency(int, int) {}

void MyDialog::SetReleaseTimeRangeLabels()
{
    SetRangeLabels(g_TuningScreenUi.releaseTimeRangeLabel, QStringLiteral("10.0"), QStringLiteral("0.10"));
}

void MyDialog::SetAttackTimeRangeLabels()
{
    SetRangeLabels(g_TuningScreenUi.attackTimeRangeLabel, QStringLiteral("2.25"), QStringLiteral("0.08"));
}
