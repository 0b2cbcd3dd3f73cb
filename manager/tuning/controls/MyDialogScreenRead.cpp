// Reading the screen's switches, selectors, knobs and band boxes into the
// parameter block.

#include "MyDialog.h"

#include "BandLayouts.h"
#include "ChannelArea.h"
#include "DialogSeam.h"
#include "DynamicsRows.h"
#include "ThumbLabel.h"
#include "TuningScreenUi.h"
#include "TuningGuard.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <qwt_knob.h>

using DynamicsRows::Checked;

// Runs the checks that come before a full read. The second bass box depends on the first, and in
// Auto mode the notice ends the call before any parameter is written. With the notice suppressed,
// Auto mode does not stop the read.
void MyDialog::ChangeNoiseParamsFromGUI()
{
    TuningGuarded("ChangeNoiseParamsFromGUI", [&] {
        TuningScreenUi &ui = g_TuningScreenUi;
        if (ui.BassEnhancementcb1 && ui.BassEnhancementcb2) {
            if (Checked(ui.BassEnhancementcb1)) {
                ui.BassEnhancementcb2->setEnabled(true);
            } else {
                // The box is cleared as well as disabled, because the later read looks only at the
                // check mark: a box left checked would still write 1 to entry 473.
                DynamicsRows::SetChecked(ui.BassEnhancementcb2, false);
                ui.BassEnhancementcb2->setEnabled(false);
            }
        }
        if (TuningState::CurrentProfileType == TuningState::AutoProfileType &&
            !TuningState::AutoModeNoticeSuppressed) {
            DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                                   QStringLiteral("Can not fine-tune in Auto mode"), QMessageBox::Ok);
            return;
        }
        ChangeNoiseParams();
    });
}

namespace {

// A missing box writes nothing, so its entry keeps the value it had. The value for a checked box
// is 1 unless the caller gives another, as entries 24, 25 and 177 do with 170.
void Box(int index, const ZIVCheckBox *box, float on = 1.0f)
{
    if (box)
        TuningServices::SetProcessingParameter(index, Checked(box) ? on : 0.0f);
}

void Knob(int index, const QwtKnob *knob)
{
    if (knob)
        TuningServices::SetProcessingParameter(index, float(knob->value()));
}

void Radio(int index, const QRadioButton *button)
{
    if (button)
        TuningServices::SetProcessingParameter(index, button->isChecked() ? 1.0f : 0.0f);
}

// Writes the position in the list, not the text. A combo without a selection has index -1, and
// that is written too.
void Index(int index, const QComboBox *combo)
{
    if (combo)
        TuningServices::SetProcessingParameter(index, float(combo->currentIndex()));
}

// Text that is not a number converts to 0, and that 0 is written.
void Number(int index, const QString &text)
{
    TuningServices::SetProcessingParameter(index, text.toFloat());
}

// The cut-off (kHz) stays between 4 kHz and half the channel's sample rate; an
// entry outside goes back to the cut-off stored before.
void LowPassCutoff(QComboBox *combo)
{
    if (!combo)
        return;
    const double f = combo->currentText().toDouble();
    // A rate of 48000 gives 24000, so "15" (15000 Hz) passes and "30" (30000 Hz) falls back to the
    // stored entry 247.
    const int half = Channels().TuningSampleRate.toInt() / 2;
    if (f * 1000 > half || f * 1000 < 4000)
        combo->setEditText(QString::number(double(TuningServices::ProcessingParameter(247)) / 1000, 'g', 6));
    // The text is read again here because the line before may have replaced it; using f would
    // store the refused entry.
    TuningServices::SetProcessingParameter(247, float(combo->currentText().toDouble() * 1000));
}

}

namespace {

// Copies one control after another into its numbered entry. Most controls are tested for null on
// their own, so a missing one only leaves its entry as it was.
void ReadScreenIntoParameters()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    // This one pointer stands for the whole screen. Lines further down use bandCountCombo without
    // another test and rely on this return.
    if (!ui.bandCountCombo)
        return;   // the screen is not built
    Box(65, ui.sfscb);
    Box(177, ui.imageStabProcb, 170);
    Box(25, ui.Multibandcheckbox, 170);
    Box(24, ui.AutoStereoTargetcheckbox, 170);
    Knob(66, ui.sfsknob);
    Box(67, ui.twobandLimitercb);
    if (QComboBox *mix = ui.monoDownMixCombo) {
        Index(86, mix);
        // Entry 86 takes the index itself, while entry 87 only tells the first choice (0) from the
        // other three (1). An index outside 0 to 3 leaves entry 87 alone.
        const int i = mix->currentIndex();
        if (i >= 0 && i <= 3)
            TuningServices::SetProcessingParameter(87, i == 0 ? 0.0f : 1.0f);
    }
    Box(69, ui.LowPassFiltercb);
    Box(172, ui.opLock2);
    Index(175, ui.slowFastCombo);
    if (ui.preEmphasisCombo) {
        const int i = ui.preEmphasisCombo->currentIndex();
        // Without a selection the index is -1, and entry 248 then keeps its last value.
        if (i >= 0 && i <= 2)
            TuningServices::SetProcessingParameter(248, float(i));
    }
    LowPassCutoff(ui.lowPassFilterCombo);
    Box(56, ui.ifscb);
    Knob(1, ui.icsKnob);
    Box(59, ui.clickcb);
    Knob(60, ui.veKnob);
    Box(61, ui.anrcb);
    if (ui.bandCombo)
        Number(62, ui.bandCombo->currentText());
    if (ui.delayValueEdit)
        Number(63, ui.delayValueEdit->text());
    if (ui.zivThumb)
        TuningServices::SetProcessingParameter(3, ui.zivThumb->ThumbValue());
    if (ui.drccb) {
        Box(64, ui.drccb);
        // The band count can be chosen only while this box is checked, yet its text is written to
        // entry 90 either way.
        ui.bandCountCombo->setEnabled(Checked(ui.drccb));
    }
    Knob(2, ui.drcKnob);
    Box(178, ui.envcb);
    Knob(179, ui.dlfrKnob);
    Number(90, ui.bandCountCombo->currentText());
    Radio(91, ui.mobile);
    Radio(92, ui.broadcast);
    Index(93, ui.genreCombo);
    Box(94, ui.byPass);
    Box(96, ui.BassEnhancementcb1);
    Box(473, ui.BassEnhancementcb2);
    Box(173, ui.opLock);
    // The entries are not contiguous: bands 0 to 9 use 189 to 198, bands 10 to 23 use 346 to 359.
    // The loop after this one splits in the same way, into 201 to 210 and 361 to 374.
    for (int b = 0; b < 24; ++b)
        Box(b < 10 ? 189 + b : 336 + b, ui.bandCheck1[b]);
    for (int b = 0; b < 24; ++b)
        Box(b < 10 ? 201 + b : 351 + b, ui.floatCheck[b]);
    // A partly checked box stands for neither state, so entry 637 is left as it is.
    if (ui.clippingCheckBox && ui.clippingCheckBox->checkState() != Qt::PartiallyChecked)
        Box(637, ui.clippingCheckBox);
    // The slider counts in hundredths: position 50 is written as 0.5.
    if (ui.qLeftClippingSlider)
        TuningServices::SetProcessingParameter(638, float(ui.qLeftClippingSlider->value()) / 100);
    if (ui.qRightClippingSlider)
        TuningServices::SetProcessingParameter(639, float(ui.qRightClippingSlider->value()) / 100);
}

}

// The read without the Auto mode check. The low-pass methods call it directly, while
// ChangeNoiseParamsFromGUI puts its checks in front.
void MyDialog::ChangeNoiseParams()
{
    TuningGuarded("ChangeNoiseParams", [] { ReadScreenIntoParameters(); });
}
