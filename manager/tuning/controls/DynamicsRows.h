#pragma once
#include "ThumbMapping.h"

#include <QString>
#include <Qt>

#include <functional>

class QLabel;
class QWidget;
class ThumbLabel;
class TuningScreenUi;
class ZIVCheckBox;

// Small readers of the tuning screen's band rows, shared by the dynamics slots.
namespace DynamicsRows {

// The thumb row of a threshold kind.
ThumbLabel *const *ThresholdRow(const TuningScreenUi &ui, ThumbMapping::Threshold kind);
// Checked (state 2); a missing box reads unchecked.
bool Checked(const ZIVCheckBox *box);
void SetChecked(ZIVCheckBox *box, bool checked);
// Enables a band control; a disabled one gets the tool tip "Disabled".
void EnableBand(QWidget *w, bool enabled);
// The band's full-scale value in the current layout (band 0 to 23).
int Scale(int band);
// The spectrum's frequency caption row of a sample rate (32000, 44100, 48000) and
// band count; null for any other pair.
QLabel *FrequencyRow(const TuningScreenUi &ui, int sampleRate, int bandCount);
void HideFrequencyRows(const TuningScreenUi &ui);
// dB ticks beside each threshold column: 0..110, or -55..55 for a band in dB mode.
void WriteScaleLabels(const TuningScreenUi &ui);
// Hands the parameter block to the installed derivation hook and keeps what it
// leaves there; nothing happens without a hook.
void RunParameterDerivation();
// Shows a profile's name (a preset's, the profile file's or the station's) as
// written in the current-profile label, which is rich text: the mark below is
// red.
void ShowProfileName(const QString &name);
// The profile name gets the mark at the first change after a profile was shown.
void MarkModified(const QString &mark);
// While an Auto profile is shown nothing is fine-tuned: puts the control back
// (`restore`, run as a profile load so the screen read refuses nothing), tells
// the operator and returns true. A control that can be put back is not refused
// while a profile is being loaded.
bool RefusedInAuto(QWidget *parent, const std::function<void()> &restore = {});
// The dynamics panel's caption row of a sample rate and band count; null likewise.
QLabel *DrcCaptionRow(const TuningScreenUi &ui, int sampleRate, int bandCount);

}
