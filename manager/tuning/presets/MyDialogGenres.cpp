#include "MyDialog.h"

#include "GenrePresets.h"
#include "ThumbLabel.h"
#include "TuningMappingHooks.h"
#include "TuningScreenUi.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QComboBox>

#include <utility>

namespace {

// Writes the rows of one genre and table layout into the band controls, each of
// them once: attack and release sliders, the OP thumbs, then the ET, CT, LT and NT
// thumbs, one kind at a time. Bands from n up get the rows' filler on the sliders
// and 0 on the thumbs.
void ApplyGenreRows(TuningScreenUi &ui, int genre, int layout)
{
    const int n = PresetLayoutBandCount(layout);
    const GenrePresetRowData &attack = GenrePresetRow(GenreAttackPresets, genre, layout);
    const GenrePresetRowData &release = GenrePresetRow(GenreReleasePresets, genre, layout);
    const GenrePresetRowData &target = GenrePresetRow(GenreTargetTable, genre, layout);
    for (int b = 0; b < PresetBandCount; ++b)
        ui.attackTimeSlider[b]->SetParameterValue(attack[size_t(b)]);
    for (int b = 0; b < PresetBandCount; ++b)
        ui.releaseTimeSlider[b]->SetParameterValue(release[size_t(b)]);
    for (int b = 0; b < PresetBandCount; ++b)
        ui.opSlider[b]->SetThumbValue(b < n ? target[size_t(b)] : 0.0f);
    using namespace TuningHooks;
    const std::pair<ThumbLabel *const *, ThresholdSlot> kinds[] = {
        {ui.expSlider, ExpansionSlot}, {ui.compSlider, CompressionSlot},
        {ui.limbSlider, LimitingSlot}, {ui.noiseSlider, NoiseSlot}};
    for (const auto &[thumbs, slot] : kinds)
        for (int b = 0; b < PresetBandCount; ++b)
            thumbs[b]->SetThumbValue(b < n ? ConvertThreshold(slot, b, MapPresetValue(b + 3), target[size_t(b)])
                                           : 0.0f);
}

// Sliders of the bands switched off by the layout last applied read 0.
void ZeroDisabledSliders(TuningScreenUi &ui)
{
    for (ZIVSlider *const *row : {ui.releaseTimeSlider, ui.attackTimeSlider})
        for (int b = 0; b < PresetBandCount; ++b)
            if (!row[b]->isEnabled())
                row[b]->SetParameterValue(0);
}

}

void MyDialog::OnGenreSelection0()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (!ui.genreCombo || !ui.bandCountCombo)
        return;   // the screen is not built
    const int genre = GenreIndexFromName(ui.genreCombo->currentText());
    if (genre >= 0) {
        // No band count selected: nothing to apply, but the switched-off bands still clear.
        const int layout = PresetLayoutIndex(ui.bandCountCombo->currentIndex());
        if (layout >= 0)
            ApplyGenreRows(ui, genre, layout);
        ZeroDisabledSliders(ui);
    }
    if (ui.opLock->checkState() == Qt::Unchecked)
        ui.opLock->setCheckState(Qt::Checked);
    for (ZIVCheckBox *lock : ui.bandCheck1)
        lock->setCheckState(Qt::Checked);
    ChangeNoiseParamsFromGUI();
    TuningState::ModifiedMarkEnabled = false;
}
