/*
 * Helps the dynamics slots with rows of band controls: it finds the row for a threshold kind or
 * for a rate and band count, labels the scales, and maintains the profile name with its modified
 * mark. Widgets may be missing, so the helpers that touch one test it for null first. Shared flags
 * in TuningState decide which scale a band shows and whether an edit is refused.
 */
#include "DynamicsRows.h"

#include "TuningScreenUi.h"
#include "TuningState.h"
#include "BandLayouts.h"
#include "ProcessingParameters.h"
#include "TuningMappingHooks.h"
#include "TuningServices.h"
#include "ZIVCheckBox.h"

#include "DialogSeam.h"

#include <QLabel>

#include <vector>

namespace DynamicsRows {

ThumbLabel *const *ThresholdRow(const TuningScreenUi &ui, ThumbMapping::Threshold kind)
{
    using ThumbMapping::Threshold;
    switch (kind) {
    case Threshold::OP: return ui.opSlider;
    case Threshold::ET: return ui.expSlider;
    case Threshold::CT: return ui.compSlider;
    case Threshold::LT: return ui.limbSlider;
    case Threshold::NT: return ui.noiseSlider;
    }
    return ui.opSlider;
}

bool Checked(const ZIVCheckBox *box)
{
    return box && box->checkState() == Qt::Checked;
}

void SetChecked(ZIVCheckBox *box, bool checked)
{
    if (box)
        box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void EnableBand(QWidget *w, bool enabled)
{
    if (!w)
        return;
    w->setEnabled(enabled);
    if (!enabled)
        w->setToolTip(QStringLiteral("Disabled"));
}

int Scale(int band)
{
    // Bands count from 0 here and from 1 in TuningState, so band 0 asks for 1.
    return TuningState::BandScale(band + 1);
}

}

namespace DynamicsRows {

namespace {
int RateIndex(int sampleRate)
{
    return sampleRate == 32000 ? 0 : sampleRate == 44100 ? 1 : sampleRate == 48000 ? 2 : -1;
}
}

QLabel *FrequencyRow(const TuningScreenUi &ui, int sampleRate, int bandCount)
{
    // Per sample rate, in the selector's order 24, 10, 6, 4, 2 bands.
    QLabel *const rows[3][BandLayouts::LayoutCount] = {
        {ui.frequencylabel, ui.label10Spectrum_32, ui.label_32_10, ui.label_32_6, ui.label_32_4},
        {ui.label24Spectrum_44, ui.label10Spectrum_44, ui.label_44_10, ui.label_44_6, ui.label_44_4},
        {ui.label24Spectrum_48, ui.label10Spectrum_48, ui.label_48_10, ui.label_48_6, ui.label_48_4}};
    const int rate = RateIndex(sampleRate), layout = BandLayouts::LayoutIndexOf(bandCount);
    // Both indices are tested before the table is read, since either may be -1. 48000 Hz with 6
    // bands picks row 2, column 2, which is label_48_10.
    return rate < 0 || layout < 0 ? nullptr : rows[rate][layout];
}

void HideFrequencyRows(const TuningScreenUi &ui)
{
    for (int rate : {32000, 44100, 48000})
        for (int n : BandLayouts::LayoutBandCounts)
            if (QLabel *row = FrequencyRow(ui, rate, n))
                row->hide();
}

QLabel *DrcCaptionRow(const TuningScreenUi &ui, int sampleRate, int bandCount)
{
    QLabel *const rows[3][BandLayouts::LayoutCount] = {
        {ui.qLabelDRC_32000_24, ui.qLabelDRC_32000_10, ui.qLabelDRC_32000_6, ui.qLabelDRC_32000_4,
         ui.qLabelDRC_32000_2},
        {ui.qLabelDRC_44100_24, ui.qLabelDRC_44100_10, ui.qLabelDRC_44100_6, ui.qLabelDRC_44100_4,
         ui.qLabelDRC_44100_2},
        {ui.qLabelDRC_48000_24, ui.qLabelDRC_48000_10, ui.qLabelDRC_48000_6, ui.qLabelDRC_48000_4,
         ui.qLabelDRC_48000_2}};
    const int rate = RateIndex(sampleRate), layout = BandLayouts::LayoutIndexOf(bandCount);
    return rate < 0 || layout < 0 ? nullptr : rows[rate][layout];
}

}

void DynamicsRows::WriteScaleLabels(const TuningScreenUi &ui)
{
    for (int r = 0; r <= 10; ++r)
        for (int b = 0; b < 24; ++b) {
            QLabel *label = ui.bandScaleLabel[r][b];
            if (!label)
                continue;
            // Ticks lie 11 dB and 22 pixels apart, from y 350 upwards: tick 5 stands at y 240 and
            // reads 55, or 0 for a band in dB mode.
            const int v = 11 * r - (TuningState::BandFloatingFlags[size_t(b)] ? 55 : 0);
            // The end ticks of the first band carry the unit, so their label is wider and starts
            // further left.
            if (b == 0 && (r == 0 || r == 10)) {
                label->setText(QString::asprintf("%d dB", v) + QLatin1Char('-'));
                label->setGeometry(50, 350 - 22 * r, 20, 6);
            } else {
                label->setText(QString::asprintf("%d", v) + QLatin1Char('-'));
                label->setGeometry(30 * b + 62, 350 - 22 * r, 13, 6);
            }
        }
}

void DynamicsRows::RunParameterDerivation()
{
    const TuningHooks::ParameterDerivationHook hook = TuningHooks::ParameterDerivation;
    if (!hook)
        return;
    std::vector<float> block(1024), workingA(1024), workingB(1024);
    for (int i = 0; i < 1024; ++i)
        block[size_t(i)] = TuningServices::ProcessingParameter(i);
    // The hook may overwrite the block; comparing it with this copy means that only entries it
    // changed are written back.
    const std::vector<float> before = block;
    hook(block.data(), workingA.data(), workingB.data());
    for (int i = 0; i < 1024; ++i)
        if (block[size_t(i)] != before[size_t(i)])
            TuningServices::SetProcessingParameter(i, block[size_t(i)]);
}

void DynamicsRows::ShowProfileName(const QString &name)
{
    QLabel *label = g_TuningScreenUi.currentProfileLabel;
    if (!label)
        return;
    // Rich text would drop a blank at either end and fold a run of them.
    QString markup;
    for (int i = 0; i < name.size(); ++i) {
        const bool blank = name.at(i) == QLatin1Char(' ');
        const bool alone = i > 0 && i + 1 < name.size() && name.at(i - 1) != QLatin1Char(' ')
                           && name.at(i + 1) != QLatin1Char(' ');
        // A single blank between two other characters stays ordinary, and the rest become
        // non-breaking: "A B" is left as it is, while "A  B" has both blanks replaced. Escaping
        // keeps the other characters from being read as markup.
        markup += blank && !alone ? QStringLiteral("&nbsp;") : QString(name.at(i)).toHtmlEscaped();
    }
    label->setTextFormat(Qt::RichText);
    label->setText(markup);
}

void DynamicsRows::MarkModified(const QString &mark)
{
    QLabel *label = g_TuningScreenUi.currentProfileLabel;
    if (g_ModifiedMarkShown || !TuningState::ModifiedMarkEnabled || !label)
        return;
    // The label holds markup from ShowProfileName, so the mark can be markup too. The flag keeps a
    // second edit from adding another mark.
    label->setText(label->text() + mark);
    g_ModifiedMarkShown = true;
}

bool DynamicsRows::RefusedInAuto(QWidget *parent, const std::function<void()> &restore)
{
    if (TuningState::CurrentProfileType != TuningState::AutoProfileType)
        return false;
    // A control put back while a profile is written into the screen is no edit.
    if (restore && TuningState::AutoModeNoticeSuppressed)
        return false;
    if (restore) {
        // Putting a control back can fire its slot, which may come here again; with the flag set,
        // an inner call that has a restore returns false instead of opening another message. The
        // flag was false on entry, as the test above ensures, so false is the right value to leave
        // behind.
        TuningState::AutoModeNoticeSuppressed = true;
        restore();
        TuningState::AutoModeNoticeSuppressed = false;
    }
    // By now the control is back in place, so the operator sees the old setting behind the
    // message.
    DialogSeam::messageBox(QMessageBox::Information, parent, QStringLiteral("ORVI Manager"),
                           QStringLiteral("Can not fine-tune in Auto mode"), QMessageBox::Ok);
    return true;
}
