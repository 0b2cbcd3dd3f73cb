// Switches that act on whole rows of band controls: locks, link rows, floating
// (dB) mode, mutes, the equaliser reset, crossover steps and the stereo target.

#include "MyDialog.h"

#include "BandLayouts.h"
#include "CDial.h"
#include "DialogSeam.h"
#include "DynamicsRows.h"
#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "TuningCore.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolTip>

#include <cmath>

using namespace DynamicsRows;
namespace S = TuningServices;

namespace {

// Copies the master box to its 23 link boxes, one for each gap between 24 bands, and disables them
// while the master is checked. Unchecking clears the links as well: the state they had before is
// not restored.
void SetLinkRow(ZIVCheckBox *all, ZIVCheckBox *const *links)
{
    const bool on = Checked(all);
    for (int j = 0; j < 23; ++j) {
        SetChecked(links[j], on);
        if (links[j])
            links[j]->setEnabled(!on);
    }
}

int Bands()
{
    return std::min(std::max(TuningState::CurrentBandCount, 0), 24);
}

// Shows one of the band's two speaker buttons, hides the other, and writes the mute as 1 or 0 to
// parameter 491 + b, so 491 to 514 for the 24 bands.
void SetMute(int b, bool muted)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (ui.bandSpeakerButton[b])
        ui.bandSpeakerButton[b]->setVisible(!muted);
    if (ui.bandSpeakerOffButton[b])
        ui.bandSpeakerOffButton[b]->setVisible(muted);
    S::SetProcessingParameter(491 + b, muted ? 1.0f : 0.0f);
}

// One crossover field: parameter, field, value when 0, range, step direction.
void StepCrossover(int index, QLineEdit *field, int atZero, int lo, int hi, int step)
{
    // An unset value of 0 becomes the starting value without a step. Inside the range the step is
    // cut off at the end, so 2450 + 100 gives 2500 when the top is 2500. A value outside the
    // range, or already at the end it would move towards, stays as it is.
    int v = int(S::ProcessingParameter(index));
    if (v == 0)
        v = atZero;
    else if (step > 0 && v >= lo && v <= hi - 1)
        v = std::min(v + step, hi);
    else if (step < 0 && v >= lo + 1 && v <= hi)
        v = std::max(v + step, lo);
    S::SetProcessingParameter(index, float(v));
    if (field)
        field->setText(QString::number(v));
}

}

void MyDialog::ResetEqualiser()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    for (ThumbLabel *t : ui.EQUA1_SLIDER)
        if (t)
            t->SetThumbValue(0.5f);
    if (ui.MASTEREQUALISER_SLIDER)
        ui.MASTEREQUALISER_SLIDER->SetThumbValue(0);
    // Called after the thumbs have moved, so that it finds the reset positions.
    S::ReadParametersFromGui();
}

void MyDialog::LockBands()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    const bool on = Checked(ui.opLock);
    // Flags and boxes change together, and ChangeNoiseParams waits until all 24 bands agree, so it
    // does not see a half-changed row.
    TuningState::MasterLockFlag = on;
    for (int b = 0; b < 24; ++b) {
        SetChecked(ui.bandCheck1[b], on);
        TuningState::BandLockFlags[size_t(b)] = on;
    }
    ChangeNoiseParams();
}

void MyDialog::LockChildBands()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    // Here the boxes are the source and the flags follow, the reverse of LockBands; the master
    // flag is left alone.
    for (int b = 0; b < 24; ++b)
        TuningState::BandLockFlags[size_t(b)] = Checked(ui.bandCheck1[b]);
    ChangeNoiseParams();
}

void MyDialog::EnableAllAttackBands() { SetLinkRow(g_TuningScreenUi.AttackLock, g_TuningScreenUi.AttackChecks); }
void MyDialog::EnableAllReleaseBands() { SetLinkRow(g_TuningScreenUi.ReleaseLock, g_TuningScreenUi.ReleaseChecks); }
void MyDialog::EnableAllLimitingBands()
{
    SetLinkRow(g_TuningScreenUi.ProcessingLock, g_TuningScreenUi.LimitingChecks);
}
void MyDialog::EnableAllExpansionBands()
{
    SetLinkRow(g_TuningScreenUi.ExpansionLock, g_TuningScreenUi.ExpansionChecks);
}
void MyDialog::EnableAllNoiseBands() { SetLinkRow(g_TuningScreenUi.NoiseLock, g_TuningScreenUi.NoiseChecks); }
void MyDialog::EnableAllBands() { SetLinkRow(g_TuningScreenUi.ThresholdLock, g_TuningScreenUi.qIBandChecks); }

void MyDialog::DisableAllOPBands()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    const bool on = Checked(ui.opLock2);
    // Only switching on takes the copy, so switching off cannot overwrite it with later flags.
    if (on)
        TuningState::SavedBandLockFlags = TuningState::BandLockFlags;
    for (int b = 0; b < Bands(); ++b) {
        SetChecked(ui.floatCheck[b], on);
        ui.floatCheck[b]->setEnabled(!on);
        TuningState::BandFloatingFlags[size_t(b)] = on;
    }
    if (ui.opLock)
        ui.opLock->setEnabled(!on);
    // Written whichever way the switch goes. A 1 in parameter 639 + n also tells DisableOPBands
    // that band n is no longer new to dB mode, so it will not fill in the starting thresholds.
    for (int n = 1; n <= Bands(); ++n)
        S::SetProcessingParameter(639 + n, 1.0f);
    ChangeNoiseParams();
}

void MyDialog::DisableOPBands()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    bool numbered = false;
    // The sender's tool tip holds the band number counted from 1: "5" means index 4. With any text
    // that is no number, the band part below is skipped.
    const int b = sender() ? sender()->property("toolTip").toString().toInt(&numbered) - 1 : -1;
    if (numbered && b >= 0 && b < 24 && ui.opSlider[b]) {
        const int n = b + 1;
        auto P = [](int k) { return S::ProcessingParameter(k); };
        auto set = [](int k, float v) { S::SetProcessingParameter(k, v); };
        TuningState::SavedBandLockFlags[size_t(b)] = TuningState::BandLockFlags[size_t(b)];
        ui.bandCheck1[b]->setEnabled(false);
        TuningState::BandFloatingFlags[size_t(b)] = true;
        if (Checked(ui.floatCheck[b])) {
            // The floating flag must be set by now, since the labels take their range from it.
            WriteScaleLabels(ui);
            ui.opSlider[b]->setEnabled(false);
            ui.opSlider[b]->setToolTip(QStringLiteral("0.00 dB"));
            // The shown profile and the live parameters are kept in step. Without a shown profile,
            // entry reads 0 and the parameter alone is written.
            float *shown = ShownProfileParameters();
            auto entry = [shown](int k) { return shown ? shown[k] : 0.0f; };
            auto both = [&](int k, float v) {
                if (shown)
                    shown[k] = v;
                set(k, v);
            };
            // Must be read before parameter 639 + n is set to 1 at the end of this branch; 0 marks
            // a band whose dB thresholds are not set up yet.
            const bool fresh = P(639 + n) == 0;
            set(564 + n, 0);
            ui.opSlider[b]->SetThumbValue(0);
            // A new band gets 22, 11, -11 and -22 for limbSlider, compSlider, expSlider and
            // noiseSlider wherever the profile entry is 0; for band 1 these are parameters 517,
            // 541, 589 and 613. A band set up before keeps a 0 in the first two, but a 0 in the
            // third becomes -2, and a 0 in the fourth becomes -3.5 while the third lies above
            // that, which puts noise below expansion.
            if (entry(516 + n) == 0 && fresh)
                both(516 + n, 22);
            if (entry(540 + n) == 0 && fresh)
                both(540 + n, 11);
            if (entry(588 + n) == 0 && fresh)
                both(588 + n, -11);
            else if (P(588 + n) == 0 && !fresh)
                both(588 + n, -2);
            if (entry(612 + n) == 0 && fresh)
                both(612 + n, -22);
            else if (P(612 + n) == 0 && !fresh && P(588 + n) > -3.5f)
                both(612 + n, -3.5f);
            ui.limbSlider[b]->SetThumbValue(P(516 + n));
            ui.compSlider[b]->SetThumbValue(P(540 + n));
            ui.expSlider[b]->SetThumbValue(P(588 + n));
            ui.noiseSlider[b]->SetThumbValue(P(612 + n));
            set(639 + n, 1.0f);
        } else {
            ui.bandCheck1[b]->setEnabled(true);
            TuningState::BandFloatingFlags[size_t(b)] = false;
            WriteScaleLabels(ui);
            ui.opSlider[b]->setEnabled(true);
            // The linear thresholds lie in two blocks with different offsets, for bands up to 10
            // and from 11 on: opSlider reads parameter 110 for band 10 and 212 for band 11. The dB
            // branch writes none of them, so the earlier linear settings are still there to show.
            const bool low = n <= 10;
            ui.opSlider[b]->SetThumbValue(P(low ? 100 + n : 201 + n));
            ui.limbSlider[b]->SetThumbValue(P(low ? 130 + n : 260 + n));
            ui.compSlider[b]->SetThumbValue(P(low ? 120 + n : 240 + n));
            ui.expSlider[b]->SetThumbValue(P(low ? 110 + n : 220 + n));
            ui.noiseSlider[b]->SetThumbValue(P(low ? 140 + n : 280 + n));
        }
    }
    S::LayoutBandControls();
    ChangeNoiseParams();
}

void MyDialog::SetClippingParameters()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (auto *s = qobject_cast<QSlider *>(sender())) {
        // The slider counts hundredths: 250 shows as 2.5 % and is stored as 2.5. Both channels are
        // written below, whichever slider moved.
        const QString text = QString::asprintf("%.1f ", s->value() / 100.0) + QLatin1Char('%');
        QToolTip::showText(s->mapToGlobal(QPoint(0, 0)), text);
        s->setToolTip(text);
    }
    if (ui.qLeftClippingSlider)
        S::SetProcessingParameter(638, float(ui.qLeftClippingSlider->value()) / 100);
    if (ui.qRightClippingSlider)
        S::SetProcessingParameter(639, float(ui.qRightClippingSlider->value()) / 100);
}

// One band's mute, by the sender's "INDEX" property; none for a sender without one.
static void MuteSender(QObject *sender, bool muted)
{
    // A missing property converts to 0, so ok is what tells it apart from band 0.
    bool ok = false;
    const int b = sender ? sender->property("INDEX").toInt(&ok) : -1;
    if (ok && b >= 0 && b < 24)
        SetMute(b, muted);
}

void MyDialog::MuteSlider()
{
    MuteSender(sender(), true);
}

void MyDialog::UnMuteSlider()
{
    MuteSender(sender(), false);
}

// All bands, and the row's own speaker buttons swap the same way.
static void MuteAll(bool muted)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    // Covers 24 bands rather than those of the current layout, so bands that a larger layout
    // brings in get the same mute.
    for (int b = 0; b < 24; ++b)
        SetMute(b, muted);
    if (ui.speakerAllButton)
        ui.speakerAllButton->setVisible(!muted);
    if (ui.speakerOffAllButton)
        ui.speakerOffAllButton->setVisible(muted);
}

void MyDialog::MuteDRCSliders()
{
    MuteAll(true);
}

void MyDialog::UnMuteDRCSliders()
{
    MuteAll(false);
}

void MyDialog::ShowSlidersValue()
{
    auto *s = qobject_cast<ZIVSlider *>(sender());
    if (!s || s->ParameterIndex() < 1 || s->ParameterIndex() > 120)
        return;
    const float v = s->ParameterValue();
    // A level of 10 shows 20.00 dB; 0 takes the second form and shows 0.00 dB, since its logarithm
    // is not finite.
    const double db = v > 0 ? 20 * std::log10(double(v)) : 20 * std::log10(std::fabs(double(v)) + 1);
    QToolTip::showText(s->mapToGlobal(QPoint(7, 0)), QString::asprintf("%.2f dB", db));
}

void MyDialog::SetDialDefaultValue()
{
    if (CDial *dial = g_TuningScreenUi.bandPairDial[0])
        dial->setValue(50);
}

void MyDialog::ShowSetDefaultfrequencyDialog()
{
    if (QDialog *d = g_TuningScreenUi.defaultFrequencyDialog)
        DialogSeam::exec(d, QStringLiteral("Do you want to set default frequencies?"));
}

void MyDialog::SetDefaultfrequencies()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    // Rewrites captions, not parameters. 2 bands at 48000 Hz give the centres 0.12 and 4.08 and
    // the single edge 0.69, in kHz.
    const BandLayouts::BandFrequencies f = BandLayouts::FrequenciesOf(Bands(), TunedChannelSampleRate());
    auto kHz = [](double hz) { return QString::asprintf("%.2f", hz / 1000); };
    for (int b = 0; b < Bands(); ++b) {
        for (QLabel *l : {ui.bandFrequencyLabelTop[b], ui.bandFrequencyLabelBottom[b], ui.bandFrequencyLabelMiddle[b]})
            if (l)
                l->setText(kHz(f.band[size_t(b)]));
        if (b < Bands() - 1 && ui.bandEdgeLabel[b])
            ui.bandEdgeLabel[b]->setText(kHz(f.crossover[size_t(b)]));
    }
    // The cancel slot also serves to close the dialog once the captions are written.
    CancelSettingfrequencies();
}

void MyDialog::CancelSettingfrequencies()
{
    if (QDialog *d = g_TuningScreenUi.defaultFrequencyDialog)
        d->close();
}

// The ranges keep the two crossovers apart: the first stops at 2500 and the second starts at 3500,
// so stepping one needs no look at the other.
void MyDialog::IncreaseBand1Value() { StepCrossover(27, g_TuningScreenUi.band1ValueEdit, 500, 500, 2500, 100); }
void MyDialog::DecreaseBand1Value() { StepCrossover(27, g_TuningScreenUi.band1ValueEdit, 500, 500, 2500, -100); }
void MyDialog::IncreaseBand2Value() { StepCrossover(29, g_TuningScreenUi.band2ValueEdit, 3500, 3500, 8000, 100); }
void MyDialog::DecreaseBand2Value() { StepCrossover(29, g_TuningScreenUi.band2ValueEdit, 3500, 3500, 8000, -100); }

void MyDialog::SetStereoTargetDisabled()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    // A checked box enables the target thumb and its meter, an unchecked one disables them.
    const bool on = Checked(ui.AutoStereoTargetcheckbox);
    if (ui.stereoTargetThumb)
        ui.stereoTargetThumb->setEnabled(on);
    if (ui.stereoThermo)
        ui.stereoThermo->setEnabled(on);
    if (ui.stereoTargetSetLabel)
        ui.stereoTargetSetLabel->setText(QStringLiteral("Set"));
    ChangeNoiseParamsFromGUI();
}
