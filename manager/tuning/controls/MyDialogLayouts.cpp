// Band layouts, genre selection and the change from 10 to 24 bands.

#include "MyDialog.h"
#include "TuningGuard.h"

#include "BandLayouts.h"
#include "DynamicsRows.h"
#include "GenrePresets.h"
#include "ProcessingParameters.h"
#include "ThumbLabel.h"
#include "ThumbMapping.h"
#include "TuningMappingHooks.h"
#include "TuningCore.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"
#include "cVerticalLabel.h"

#include <QComboBox>
#include <QLabel>

#include <cmath>
#include <utility>
#include <vector>

using namespace DynamicsRows;

namespace {

// Reads the scale through Scale(b), so the layout's scale row must be loaded first; both layout
// functions start with LoadScaleRow for that reason.
void DeriveAllLimits()
{
    for (int b = 0; b < 24; ++b)
        TuningState::BandDerivedLimits[size_t(b)] = BandLayouts::DeriveLimits(Scale(b));
}

// Replaces the whole scale table. The index is used unchecked, so it must not be negative:
// FullLayout passes 0, and EnableInputEqualiserNumber calls ReducedLayout only after
// LayoutIndexOf(n) has come back as 0 or more.
void LoadScaleRow(int layoutIndex)
{
    TuningState::BandScaleTable = BandLayouts::BandLayoutScaleTables[size_t(layoutIndex)];
}

void Captions(TuningScreenUi &ui, int n)
{
    const int rate = TuningState::TuningSampleRate;
    HideFrequencyRows(ui);
    // At these three rates every caption row is hidden, for all rates and band counts, so n makes
    // no difference here.
    if (rate == 32000 || rate == 44100 || rate == 48000) {
        for (int r : {32000, 44100, 48000})
            for (int count : BandLayouts::LayoutBandCounts)
                if (QLabel *row = DrcCaptionRow(ui, r, count))
                    row->hide();
        return;
    }
    // At other rates a reduced layout leaves the captions as they were; only the 24-band layout
    // swaps them for the single row shown at the end.
    if (n != 24)
        return;
    for (QLabel *l : {ui.equalabel24Slider_32, ui.equalabel6Slider_32, ui.equalabel4Slider_32,
                      ui.equalabel2Slider_32, ui.equalabel10Slider_44, ui.equalabel6Slider_44, ui.equalabel4Slider_44,
                      ui.equalabel2Slider_44, ui.equalabel10Slider_48, ui.equalabel6Slider_48, ui.equalabel4Slider_48,
                      ui.equalabel2Slider_48})
        if (l)
            l->hide();
    if (ui.equalabel10Slider_32)
        ui.equalabel10Slider_32->show();
}

// The order of the rows is a contract. ReducedLayout treats row 0 as the operating thumbs, and the
// preset values and block offsets in the functions below are listed in the same order. The array
// is static, so the returned pointer stays valid after the call, and each call fills it again.
ThumbLabel *const *const *AllThresholdRows(TuningScreenUi &ui)
{
    static ThumbLabel *const *rows[5];
    rows[0] = ui.opSlider;
    rows[1] = ui.expSlider;
    rows[2] = ui.compSlider;
    rows[3] = ui.limbSlider;
    rows[4] = ui.noiseSlider;
    return rows;
}

void FullLayout(TuningScreenUi &ui)
{
    LoadScaleRow(0);
    for (ZIVCheckBox *box : ui.bandCheck1)
        box->setEnabled(true);
    DeriveAllLimits();
    WriteScaleLabels(ui);
    for (ThumbLabel *t : ui.EQUA1_SLIDER)
        t->setEnabled(true);
    for (ZIVSlider *const *row : {ui.limitingLevelSlider, ui.expansionLevelSlider, ui.noiseLevelSlider})
        for (int b = 0; b < 24; ++b)
            row[b]->setEnabled(true);
    PlaceThresholdMarkersFromThumbs();
    for (ThumbLabel *const *row : {ui.expSlider, ui.compSlider, ui.limbSlider, ui.noiseSlider})
        for (int b = 0; b < 24; ++b)
            row[b]->setEnabled(true);
    for (ZIVSlider *const *row : {ui.attackTimeSlider, ui.releaseTimeSlider})
        for (int b = 0; b < 24; ++b)
            row[b]->setEnabled(true);
    for (ZIVCheckBox *box : ui.floatCheck)
        box->setEnabled(true);
    // A floating band's operating thumb is not switched on here; it keeps whatever state it had.
    for (int b = 0; b < 24; ++b)
        if (!Checked(ui.floatCheck[b]))
            ui.opSlider[b]->setEnabled(true);
    Captions(ui, 24);
}

// Expects n to be a band count with a layout. Bands from n up are disabled rather than removed,
// since the widgets for 24 bands exist in every layout.
void ReducedLayout(TuningScreenUi &ui, int n)
{
    LoadScaleRow(BandLayouts::LayoutIndexOf(n));
    // Only l1 is refreshed at this point. The other limits still belong to the previous layout
    // until EnableInputEqualiserNumber runs DeriveAllLimits, after this function returns.
    for (int b = 0; b < 24; ++b)
        TuningState::BandDerivedLimits[size_t(b)].l1 = BandLayouts::DeriveLimits(Scale(b)).l1;
    WriteScaleLabels(ui);
    // Only the 10-band layout cuts the equaliser thumbs off, at band 10. With n = 4, for example,
    // all 24 of them stay enabled.
    for (int b = 0; b < 24; ++b)
        ui.EQUA1_SLIDER[b]->setEnabled(n != 10 || b < 10);
    for (int b = 0; b < 24; ++b) {
        const bool active = b < n;
        ui.bandCheck1[b]->setEnabled(active);
        for (ZIVSlider *const *row : {ui.limitingLevelSlider, ui.expansionLevelSlider, ui.noiseLevelSlider}) {
            row[b]->setEnabled(active);
            if (!active) {
                // The handle only: the slider's parameter value stays.
                row[b]->setByProgram = true;
                row[b]->setValue(0);
            }
        }
    }
    for (int b = 0; b < 24; ++b) {
        // The 2-band layout keeps its floating boxes as they are. The other reduced layouts clear
        // them, and the 10-band one also clears the stored flags directly.
        if (n != 2)
            SetChecked(ui.floatCheck[b], false);
        if (n == 10)
            TuningState::BandFloatingFlags[size_t(b)] = false;
        ui.floatCheck[b]->setEnabled(b < n);
    }
    ThumbLabel *const *const *thresholds = AllThresholdRows(ui);
    for (int k = 0; k < 5; ++k)
        for (int b = 0; b < 24; ++b) {
            // Row 0 holds the operating thumbs. A band whose floating box is still ticked, which
            // the loop above leaves possible for n = 2, does not get its operating thumb enabled;
            // its other four thumbs are.
            if (b >= n)
                EnableBand(thresholds[k][b], false);
            else if (k != 0 || !Checked(ui.floatCheck[b]))
                thresholds[k][b]->setEnabled(true);
        }
    for (ZIVSlider *const *row : {ui.attackTimeSlider, ui.releaseTimeSlider})
        for (int b = 0; b < 24; ++b)
            EnableBand(row[b], b < n);
    Captions(ui, n);
}

}

// Applies the band count chosen in the combo box: layout first, then block entry 90, then for
// fewer than 24 bands the genre presets, and the labels last. Text that is not a number gives n =
// 0, which matches neither the 24-band branch nor a reduced layout but still passes through the
// steps for n < 24.
void MyDialog::EnableInputEqualiserNumber()
{
    TuningGuarded("EnableInputEqualiserNumber", [&] {
        TuningScreenUi &ui = g_TuningScreenUi;
        if (!ui.bandCountCombo)
            return;
        const int previous = TuningState::CurrentBandCount;
        const QString text = ui.bandCountCombo->currentText();
        const int n = text.toInt();
        TuningState::CurrentBandCount = n;
        if (n == 24) {
            FullLayout(ui);
            ChangeNoiseParamsFromGUI();
        } else if (BandLayouts::LayoutIndexOf(n) >= 0) {
            // Stations whose processing program predates the 4- and 2-band layouts
            // refuse them after a 24-band layout; an unknown version is no refusal.
            const int version = BandLayouts::VersionNumber(TuningState::VersionText);
            if ((n == 4 || n == 2) && version >= 0 && version <= 7756 && previous == 24)
                return;
            ReducedLayout(ui, n);
        }
        const int view = TuningState::PlotViewMode;
        if (view == -1 || view == 2 || view == 3)
            HideFrequencyRows(ui);
        TuningServices::SetProcessingParameter(90, text.toFloat());
        // The order matters. The full limits are derived from the scale row just loaded,
        // OnGenreSelection then overwrites the thumbs, and the markers are placed last so that
        // they follow the new thumb values. The 24-band path keeps its thumbs and has already
        // placed its markers in FullLayout.
        if (n < 24) {
            DeriveAllLimits();
            OnGenreSelection();
            PlaceThresholdMarkersFromThumbs();
        }
        UpdateBandFrequencyLabels();
        SetReleaseTimeRangeLabels();
        SetAttackTimeRangeLabels();
    });
}

void MyDialog::ChangeFrequenciesDisplay()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (!ui.bandCountCombo)
        return;
    const int rate = TuningState::TuningSampleRate;
    // Both conditions must hold, a known band count and one of the three rates; otherwise the rows
    // stay as they are. Unlike Captions, this leaves the caption rows alone.
    if (BandLayouts::LayoutIndexOf(ui.bandCountCombo->currentText().toInt()) >= 0 &&
        (rate == 32000 || rate == 44100 || rate == 48000))
        HideFrequencyRows(ui);
}

void MyDialog::UpdateBandFrequencyLabels()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    // The clamp keeps n within the 24 labels and the frequency arrays, whatever count is stored.
    const int n = std::min(std::max(TuningState::CurrentBandCount, 0), 24);
    // The channel's own rate: the screen's rate follows the demonstration player
    // and the sample-rate page, not the channel being tuned.
    const BandLayouts::BandFrequencies f = BandLayouts::FrequenciesOf(n, TunedChannelSampleRate());
    auto setBand = [&](int b, const QString &text) {
        for (QLabel *l : {ui.bandFrequencyLabelTop[b], ui.bandFrequencyLabelBottom[b], ui.bandFrequencyLabelMiddle[b],
                          ui.bandAxisLabel[b], static_cast<QLabel *>(ui.bandAxisVerticalLabel[b])})
            if (l)
                l->setText(text);
    };
    // Frequencies come in hertz and are shown in kilohertz with two decimals, so 1250 becomes
    // "1.25".
    auto kHz = [](double hz) { return QString::asprintf("%.2f", hz / 1000); };
    for (int b = 0; b < n; ++b) {
        setBand(b, kHz(f.band[size_t(b)]));
        // There is one crossover fewer than there are bands: 10 bands fill edges 0 to 8.
        if (b < n - 1 && ui.bandEdgeLabel[b])
            ui.bandEdgeLabel[b]->setText(kHz(f.crossover[size_t(b)]));
    }
    for (int b = n; b < 24; ++b) {
        setBand(b, QStringLiteral("0.0"));
        if (b < 23 && ui.bandEdgeLabel[b])
            ui.bandEdgeLabel[b]->setText(QStringLiteral("0.0"));
    }
}

// Loads the attack, release and target presets of the chosen genre into the bands of the layout
// and zeroes the bands above it. This overwrites thumbs and time sliders set by hand. The level
// sliders are only read, because the thresholds are calculated from them.
void MyDialog::OnGenreSelection()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (!ui.bandCountCombo || !ui.genreCombo)
        return;
    const int selector = ui.bandCountCombo->currentIndex();
    const int layout = PresetLayoutIndex(selector);
    // Without a preset layout n is 0, so the preset block is skipped and the loop further down
    // zeroes all 24 bands. With a valid layout but no valid genre, bands below n keep their
    // values.
    const int n = layout >= 0 ? PresetLayoutBandCount(layout) : 0;
    const int genre = ui.genreCombo->currentIndex();
    if (n > 0 && genre >= 0 && genre < GenreCount) {
        const GenrePresetRowData &attack = GenrePresetRow(GenreAttackPresets, genre, layout);
        const GenrePresetRowData &release = GenrePresetRow(GenreReleasePresets, genre, layout);
        const GenrePresetRowData &target = GenrePresetRow(GenreTargetTable, genre, layout);
        using namespace TuningHooks;
        for (int b = 0; b < n; ++b) {
            ui.attackTimeSlider[b]->SetParameterValue(attack[size_t(b)]);
            ui.releaseTimeSlider[b]->SetParameterValue(release[size_t(b)]);
            // A floating band ignores the genre's target and takes these fixed values, in the row
            // order of AllThresholdRows: operating 0, expansion -11, compression 11, limiting 22,
            // noise -22.
            const float dbValues[] = {0, -11, 11, 22, -22};
            if (Checked(ui.floatCheck[b])) {
                ThumbLabel *const *const *rows = AllThresholdRows(ui);
                for (int k = 0; k < 5; ++k)
                    rows[k][b]->SetThumbValue(dbValues[k]);
                continue;
            }
            const float t = target[size_t(b)];
            const float noise = ui.noiseLevelSlider[b]->ParameterValue();
            const float limiting = ui.limitingLevelSlider[b]->ParameterValue();
            const float p = ConvertThreshold(NoiseSlot, b, noise, t);
            // When the converted noise threshold falls below 1, all five thresholds rise by 1,
            // which keeps the distances between them. With t = 3 and p = 0.4 the operating thumb
            // is set to 4 and the noise thumb to 1.4; with p = 1 nothing moves.
            const float offset = p < 1 ? 1.0f : 0.0f;
            ui.opSlider[b]->SetThumbValue(t + offset);
            ui.expSlider[b]->SetThumbValue(
                ConvertThreshold(ExpansionSlot, b, ui.expansionLevelSlider[b]->ParameterValue(), t) + offset);
            // Compression and limiting both start from the limiting level; only the slot passed to
            // the conversion differs.
            ui.compSlider[b]->SetThumbValue(ConvertThreshold(CompressionSlot, b, limiting, t) + offset);
            ui.limbSlider[b]->SetThumbValue(ConvertThreshold(LimitingSlot, b, limiting, t) + offset);
            ui.noiseSlider[b]->SetThumbValue(ConvertThreshold(NoiseSlot, b, noise, t) + offset);
        }
    }
    ThumbLabel *const *const *rows = AllThresholdRows(ui);
    for (int b = 23; b >= n; --b) {
        ui.attackTimeSlider[b]->SetParameterValue(0);
        ui.releaseTimeSlider[b]->SetParameterValue(0);
        for (int k = 0; k < 5; ++k)
            rows[k][b]->SetThumbValue(0);
    }
    if (!Checked(ui.opLock))
        SetChecked(ui.opLock, true);
    for (ZIVCheckBox *box : ui.bandCheck1)
        SetChecked(box, true);
    // Runs after the thumbs, sliders and boxes have received their values. The modified mark is
    // switched off after it, as the last step.
    ChangeNoiseParamsFromGUI();
    TuningState::ModifiedMarkEnabled = false;
}

// Converts the block's values only for a change from 10 to 24 bands with a conversion installed.
// In every case it ends by applying the layout through EnableInputEqualiserNumber.
void MyDialog::ChangeBandFrom10to24()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (!ui.bandCountCombo)
        return;
    const int previous = TuningState::CurrentBandCount;
    TuningState::CurrentBandCount = ui.bandCountCombo->currentText().toInt();
    SetChecked(ui.opLock2, false);
    // No conversion installed: the 10-band values stay and the layout is applied.
    if (previous == 10 && TuningState::CurrentBandCount == 24 && TuningHooks::BandConversion) {
        // Both buffers start as copies of the block's 1024 entries, so an entry the conversion
        // leaves alone in working is written back unchanged.
        std::vector<float> current(1024), working(1024);
        for (int i = 0; i < 1024; ++i)
            current[size_t(i)] = working[size_t(i)] = TuningServices::ProcessingParameter(i);
        TuningHooks::BandConversion(working.data(), current.data());
        // The widgets are set first and the whole block is written afterwards, so the block ends
        // up with the converted values even if setting a widget stored something in it.
        ApplyConvertedBandParameters(working.data());
        for (int i = 0; i < 1024; ++i)
            TuningServices::SetProcessingParameter(i, working[size_t(i)]);
        ChangeNoiseParams();
    }
    EnableInputEqualiserNumber();
}

// Reads p up to index 622 (613 + 9), so the buffer must hold at least 623 values. Bands 0 to 9 and
// bands 10 to 23 lie in separate ranges of the block, hence the two loops.
void MyDialog::ApplyConvertedBandParameters(const float *p)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    for (ZIVCheckBox *box : ui.floatCheck) {
        // Slots connected to the box do not run during this reset. The earlier blocking state is
        // put back, not simply switched off, so a block set by a caller survives.
        const bool blocked = box->blockSignals(true);
        SetChecked(box, false);
        box->blockSignals(blocked);
    }
    for (int b = 0; b < 10; ++b) {
        ui.attackTimeSlider[b]->SetParameterValue(p[151 + b]);
        ui.releaseTimeSlider[b]->SetParameterValue(p[161 + b]);
        const float floating = p[201 + b];
        // With any value other than exactly 0 or 1, the band's flag and thresholds stay as they
        // are; its times and equaliser value are still taken over.
        if (floating == 1.0f || floating == 0.0f) {
            const bool on = floating == 1.0f;
            SetChecked(ui.floatCheck[b], on);
            TuningState::BandFloatingFlags[size_t(b)] = on;
            // Floating and linear thresholds have separate ranges. For band 3 the operating
            // threshold comes from entry 568 when floating and from 104 when not. The flag is
            // stored before the thumbs are set, so it already matches the chosen range.
            const int base[5] = {on ? 565 : 101, on ? 589 : 111, on ? 541 : 121, on ? 517 : 131, on ? 613 : 141};
            ThumbLabel *const *const *rows = AllThresholdRows(ui);
            for (int k = 0; k < 5; ++k)
                rows[k][b]->SetThumbValue(p[base[k] + b]);
        }
        ui.EQUA1_SLIDER[b]->SetThumbValue(p[76 + b]);
    }
    for (int b = 10; b < 24; ++b) {
        // The upper ranges count from band 10: band 12 has j = 2 and takes its operating threshold
        // from entry 214 and its attack time from 313.
        const int j = b - 10;
        ThumbLabel *const *const *rows = AllThresholdRows(ui);
        const int base[5] = {212, 231, 251, 271, 291};
        // The block holds these bands' thresholds in the linear form only, whatever
        // the band's floating flag says; the flag itself stays as it is.
        bool &floating = TuningState::BandFloatingFlags[size_t(b)];
        const bool wasFloating = std::exchange(floating, false);
        for (int k = 0; k < 5; ++k)
            rows[k][b]->SetThumbValue(p[base[k] + j]);
        floating = wasFloating;
        ui.attackTimeSlider[b]->SetParameterValue(p[311 + j]);
        ui.releaseTimeSlider[b]->SetParameterValue(p[331 + j]);
        if (p[361 + j] == 1.0f || p[361 + j] == 0.0f)
            SetChecked(ui.floatCheck[b], p[361 + j] == 1.0f);
        ui.EQUA1_SLIDER[b]->SetThumbValue(p[477 + j]);
    }
    for (int b = 0; b < 24; ++b) {
        // Slider positions are 20 times the level with the fraction cut off, so 1.5 gives 30 and
        // 2.57 gives 51.
        ui.limitingLevelSlider[b]->setValue(int(20 * p[32 + b]));
        ui.expansionLevelSlider[b]->setValue(int(20 * p[401 + b]));
        ui.noiseLevelSlider[b]->setValue(int(20 * p[425 + b]));
    }
}
