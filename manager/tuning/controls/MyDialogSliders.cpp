// Dynamics driven from sliders: thresholds, attack and release times and the
// per-band processing levels, each with its row's link boxes.

#include "BlockingWait.h"
#include "MyDialog.h"

#include "DynamicsRows.h"
#include "ThumbLabel.h"
#include "ThumbMapping.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QLabel>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace DynamicsRows;
using ThumbMapping::Threshold;

namespace {

void ShowBeside(ZIVSlider *s, const QString &text)
{
    // The point lies 7 pixels right of the slider's right edge, level with its top, and is turned
    // into screen coordinates because QToolTip expects those.
    QToolTip::showText(s->mapToGlobal(QPoint(s->width() + 7, 0)), text);
}

// Full scale of a threshold slider of a band.
double FullScale(Threshold kind, int band)
{
    // The results are cut to whole numbers. A scale of 1000 gives 1000 for OP, 990 for ET, 3000
    // for CT, 4800 for LT and 10 for NT.
    const int s = Scale(band);
    switch (kind) {
    case Threshold::OP: return s;
    case Threshold::ET: return int(s * 100.0 / 101.0);
    case Threshold::CT: return int(3.0 * s);
    case Threshold::LT: return int(4.8 * s);
    case Threshold::NT: return int(0.01 * s);
    }
    return s;
}

// False when there is nothing to follow up: no band slider sent it, or the change
// was the program's own.
bool ThresholdSlider(ZIVSlider *s, Threshold kind, int firstIndex)
{
    // The band is the slider's distance from the first index of its row: index 27 with first index
    // 25 is band 2. A null slider gives -1 and is turned away with the other out-of-range bands.
    const int b = s ? s->ParameterIndex() - firstIndex : -1;
    if (b < 0 || b >= 24)
        return false;
    // The flag is used up here, so it covers one change only and the next drag by the user is
    // handled.
    if (s->setByProgram) {
        s->setByProgram = false;
        return false;
    }
    const TuningScreenUi &ui = g_TuningScreenUi;
    const int id = ThumbMapping::ThresholdId(kind, b);
    // A negative id means that there is no neighbour on that side, and the tests below then skip
    // that side.
    const int lower = ThumbMapping::LowerNeighbour(id), upper = ThumbMapping::UpperNeighbour(id);
    const float below = lower >= 0 ? TuningServices::GetParameterValue(lower) : 0.0f;
    const float above = upper >= 0 ? TuningServices::GetParameterValue(upper) : 0.0f;
    const float own = ThresholdRow(ui, kind)[b]->ThumbValue();
    const double full = FullScale(kind, b);
    // Turns a value back into one of 64 steps. A band with a full scale of 0 gets position 0
    // instead of a division by zero.
    auto positionOf = [&](float v) { return full > 0 ? int(double(v) * 64 / full) : 0; };
    bool limit = false;
    if (!TuningState::BandLockFlags[size_t(b)]) {
        // When the stored thresholds are already out of order, nothing is moved and only the limit
        // is reported.
        if ((lower >= 0 && below > own) || (upper >= 0 && own > above)) {
            limit = true;
        } else {
            float v = float(s->value() / (kind == Threshold::OP ? 57.0 : 64.0) * full);
            // The value stops at the neighbouring threshold. For a CT slider with full scale 3000,
            // position 32 means 1500; if the upper neighbour is at 1200, the value becomes 1200
            // and the slider goes back to 25 (25.6 cut down).
            if (upper >= 0 && v >= above) {
                v = above;
                limit = true;
            } else if (lower >= 0 && v <= below) {
                v = below;
                limit = true;
            }
            s->parameterValue = v;
            // Setting the position can bring the call back into this function, and the flag makes
            // that inner call return at once. It is cleared again afterwards because setValue
            // emits no signal when the position stays the same.
            s->setByProgram = true;
            s->setValue(positionOf(v));
            s->setByProgram = false;
        }
    } else {
        // A locked band keeps its value, so the slider goes back to the position of the stored
        // one.
        s->setByProgram = true;
        s->setValue(positionOf(s->parameterValue));
        s->setByProgram = false;
    }
    const QString tip = limit ? QStringLiteral("Limit Reached")
                              : QString::asprintf("%.2f dB", double(ThumbMapping::DisplayDb(s->parameterValue)));
    s->setToolTip(tip);
    ShowBeside(s, tip);
    // True also for a locked band or a reached limit, so the caller still goes on to read the
    // parameters.
    return true;
}

// Walks the links from band b upward, then downward, moving each linked
// neighbour by d positions within 0..top.
template <typename Apply>
void LinkWalk(ZIVSlider *const *row, ZIVCheckBox *const *links, int b, int d, int top, Apply apply)
{
    // Signals are blocked so that moving a neighbour does not run its own slot and start another
    // walk. The former blocking state is put back, not simply switched off.
    auto step = [&](ZIVSlider *n) {
        const bool blocked = n->blockSignals(true);
        const int at = std::clamp(n->value() + d, 0, top);
        n->setValue(at);
        // Recorded here because Delta does not run for a neighbour; without it, that slider's next
        // drag would count this move a second time.
        n->lastPosition = at;
        apply(n, at);
        n->blockSignals(blocked);
    };
    // Link j joins bands j and j + 1, and the first unchecked link ends the walk. From band 5,
    // with links 5 and 6 checked and 7 not, bands 6 and 7 move. The limit of 23 keeps j + 1 inside
    // the 24 bands.
    for (int j = b; j < 23 && Checked(links[j]); ++j)
        step(row[j + 1]);
    for (int j = b; j > 0 && Checked(links[j - 1]); --j)
        step(row[j - 1]);
}

int Delta(ZIVSlider *s)
{
    // A negative position means none has been recorded yet. The first change then counts as 0, and
    // linked bands do not jump.
    if (s->lastPosition < 0)
        s->lastPosition = s->value();
    const int d = s->value() - s->lastPosition;
    s->lastPosition = s->value();
    return d;
}

// Attack: v = p / 64 x 2 + 1, time v^3 / 12 s; release: v = p / 64 x 90 + 10, time v^2 / 1000 s.
float TimeValue(bool attack, int p)
{
    // Position 32 gives 2 for attack and 55 for release, which Seconds turns into 0.67 s and 3.025
    // s.
    return attack ? float(p / 64.0 * 2 + 1) : float(p / 64.0 * 90 + 10);
}

// Used for the tips only; parameterValue keeps v itself. The range is about 0.08 to 2.25 s for
// attack and 0.1 to 10 s for release.
double Seconds(bool attack, float v)
{
    return attack ? std::pow(double(v), 3) / 12 : double(v) * v / 1000;
}

// Serves both time rows. The dragged slider gets its value and tip first, then its linked
// neighbours move by the same number of positions.
void TimeSlider(ZIVSlider *s, bool attack)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    ZIVSlider *const *row = attack ? ui.attackTimeSlider : ui.releaseTimeSlider;
    const int b = s ? s->ParameterIndex() - (attack ? 121 : 145) : -1;
    if (b < 0 || b >= 24)
        return;
    const int d = Delta(s);
    s->parameterValue = TimeValue(attack, s->value());
    const QString tip = s->isEnabled() ? QString::asprintf("%.2f sec", Seconds(attack, s->parameterValue))
                                       : QStringLiteral("Disabled");
    s->setToolTip(tip);
    ShowBeside(s, tip);
    LinkWalk(row, attack ? ui.AttackChecks : ui.ReleaseChecks, b, d, 64, [attack](ZIVSlider *n, int at) {
        n->parameterValue = TimeValue(attack, at);
        n->setToolTip(QString::asprintf("%.2f", Seconds(attack, n->parameterValue)));
    });
    // Called after the walk, when the linked sliders have their new values too.
    TuningServices::ReadParametersFromGui();
}

QString LevelText(float level)
{
    return QString::asprintf("%.2f", double(level));
}

// A level row: sliders, link boxes, first slider index and first block index. A
// row without sliders (the compression levels) carries no band along and leaves
// the profile's mark alone.
void LevelSlider(ZIVSlider *s, ZIVSlider *const *row, ZIVCheckBox *const *links, int firstIndex, int firstBlock)
{
    const int b = s ? s->ParameterIndex() - firstIndex : -1;
    if (b < 0 || b >= 24)
        return;
    // Taken before any branch, so lastPosition stays current for changes made by the program as
    // well.
    const int d = Delta(s);
    // Twenty positions make up 1.0: position 15 is level 0.75. The walk below uses the same 20 as
    // its top.
    const float level = float(s->value()) / 20;
    s->parameterValue = level;
    TuningServices::SetProcessingParameter(firstBlock + b, level);
    // The derivation follows each write to the block, here and again for each linked band.
    RunParameterDerivation();
    const QString tip = LevelText(level);
    s->setToolTip(tip);
    // A change made by the program is written and derived like any other, but shows no tip and
    // moves no linked band.
    if (!s->setByProgram) {
        if (QToolTip::isVisible()) {
            QToolTip::hideText();
            BlockingWait::Pause(10);
        }
        ShowBeside(s, tip);
        if (row)
            LinkWalk(row, links, b, d, 20, [&](ZIVSlider *n, int at) {
                n->parameterValue = float(at) / 20;
                n->setToolTip(LevelText(n->parameterValue));
                // The neighbour's own index gives its band: expansion slider 220 is band 3 and
                // writes entry 404.
                TuningServices::SetProcessingParameter(firstBlock + n->ParameterIndex() - firstIndex,
                                                       n->parameterValue);
                RunParameterDerivation();
            });
    } else {
        s->setByProgram = false;
    }
    if (row)
        DynamicsRows::MarkModified(QStringLiteral(" <font color=red> (Modified)</font>"));
}

}

// Index plus 2 is the code UpdateDRCUsingCurrentOP expects, which is band plus 3: slider 1 gives
// code 3, band 0. The parameters are read last, after the other thresholds have followed the
// operating point.
void MyDialog::SetDRCOPSlidersValue()
{
    auto *s = qobject_cast<ZIVSlider *>(sender());
    if (ThresholdSlider(s, Threshold::OP, 1)) {
        UpdateDRCUsingCurrentOP(s->ParameterIndex() + 2);
        TuningServices::ReadParametersFromGui();
    }
}

// The slider is taken from sender(), so a direct call finds none and does nothing. Each row takes
// 24 indices in a block: OP from 1, ET from 25, CT from 49, LT from 73 and NT from 97.
void MyDialog::SetDRCExpansionThresholdSlidersValue()
{
    if (ThresholdSlider(qobject_cast<ZIVSlider *>(sender()), Threshold::ET, 25))
        TuningServices::ReadParametersFromGui();
}

void MyDialog::SetDRCCompressionThresholdSlidersValue()
{
    if (ThresholdSlider(qobject_cast<ZIVSlider *>(sender()), Threshold::CT, 49))
        TuningServices::ReadParametersFromGui();
}

void MyDialog::SetDRCLimitingThresholdSlidersValue()
{
    if (ThresholdSlider(qobject_cast<ZIVSlider *>(sender()), Threshold::LT, 73))
        TuningServices::ReadParametersFromGui();
}

void MyDialog::SetDRCNoiseThresholdSlidersValue()
{
    if (ThresholdSlider(qobject_cast<ZIVSlider *>(sender()), Threshold::NT, 97))
        TuningServices::ReadParametersFromGui();
}

void MyDialog::SetDRCReleaseTimeSlidersValue()
{
    TimeSlider(qobject_cast<ZIVSlider *>(sender()), false);
}

void MyDialog::SetDRCAttackTimeSlidersValue()
{
    TimeSlider(qobject_cast<ZIVSlider *>(sender()), true);
}

// Sliders 169 to 192 write entries 32 to 55, one for each band.
void MyDialog::SetProcessingLimitingSlidersValue()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    LevelSlider(qobject_cast<ZIVSlider *>(sender()), ui.limitingLevelSlider, ui.LimitingChecks, 169, 32);
}

// A compression level goes to the block entry 232 above its slider's index.
void MyDialog::SetProcessingCompressionSlidersValue()
{
    LevelSlider(qobject_cast<ZIVSlider *>(sender()), nullptr, nullptr, 193, 193 + 232);
}

// Sliders 217 to 240 write entries 401 to 424, one for each band.
void MyDialog::SetProcessingExpansionSlidersValue()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    LevelSlider(qobject_cast<ZIVSlider *>(sender()), ui.expansionLevelSlider, ui.ExpansionChecks, 217, 401);
}

void MyDialog::SetProcessingNoiseSlidersValue()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    LevelSlider(qobject_cast<ZIVSlider *>(sender()), ui.noiseLevelSlider, ui.NoiseChecks, 241, 425);
}

// The coupling amount is the change of band 1's equaliser since the last call.
void MyDialog::EqualiserCoupling()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (!ui.EQUA1_SLIDER[0])
        return;
    // Set once, at the first call that finds the slider, so that call has a change of 0. Later
    // calls measure from the value stored two lines below.
    static float previous = ui.EQUA1_SLIDER[0]->ThumbValue();
    const float d = ui.EQUA1_SLIDER[0]->ThumbValue() - previous;
    previous = ui.EQUA1_SLIDER[0]->ThumbValue();
    // The pull weakens with distance: a change of 2 in the first band adds 1.6 to the next one and
    // 0.1 to index 9. Entry 0 only keeps the weights in step with the band index.
    constexpr float w[10] = {0, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f};
    ThumbLabel *const *eq = ui.EQUA1_SLIDER;
    for (int k = 1; k <= 9; ++k)
        eq[k]->SetThumbValue(eq[k]->ThumbValue() + w[k] * d);
    // The remaining bands build on the values just set by the loop above, so the order of these
    // loops matters. Index 10 starts from 9, 11 to 19 from 1 to 9, and 20 to 23 from 5 to 8; their
    // own earlier values are not used.
    eq[10]->SetThumbValue(eq[9]->ThumbValue() + 0.05f * d);
    for (int k = 11; k <= 19; ++k)
        eq[k]->SetThumbValue(eq[k - 10]->ThumbValue() + w[k - 10] * d);
    for (int k = 20; k <= 23; ++k)
        eq[k]->SetThumbValue(eq[k - 15]->ThumbValue() + w[k - 15] * d);
    TuningServices::ReadParametersFromGui();
}
