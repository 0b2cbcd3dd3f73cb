/*
 * Turns mouse drags on a thumb into a parameter value, a position, a tool tip and a meter reading.
 * A press arms the drag; each move then takes the threshold path or the track path, where one step
 * sets position and value and a tool tip step shows the value and may still change it. The
 * screen's service calls come after both, so they run with the thumb's final value. Release ends
 * the drag and, for thresholds, reports a limit through a flag in TuningState that the thumbs
 * share. SetThumbValue is the way in for values set from code and uses the inverse mapping.
 */
#include "ThumbLabel.h"

#include "DialogSeam.h"
#include "ThumbMapping.h"
#include "TuningServices.h"
#include "TuningState.h"

#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

using namespace ThumbMapping;
namespace S = TuningServices;

namespace {

QString ThresholdPicture(Threshold kind)
{
    // The kind's name becomes part of the resource path, so the names in KindName and the image
    // files must agree.
    return QStringLiteral(":/images/drcsliderThumb%1.png").arg(QLatin1String(KindName(kind)));
}

}

ThumbLabel::ThumbLabel(QWidget *parent, int id) : QLabel(parent), parameterId(id) {}

ThumbLabel::~ThumbLabel() = default;

void ThumbLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepted here, so the press never starts the frameless window's drag.
    pressPoint = mapToParent(event->pos());
    pressed = true;
    event->accept();
}

void ThumbLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Taken before the pressed check and before this step changes anything, so it is also
    // refreshed by moves that drag nothing.
    TuningState::PreviousThumbValue = S::GetParameterValue(parameterId);
    if (!pressed)
        return;
    if (TuningState::CurrentProfileType == TuningState::AutoProfileType) {
        // The press stays: every move that reaches the thumb refuses again until a
        // release reaches it.
        DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                               QStringLiteral("Can not fine-tune in Auto mode"), QMessageBox::Ok);
        return;
    }
    const QPoint inParent = mapToParent(event->pos());
    const QPoint global = event->globalPos();
    if (IsThreshold(parameterId)) {
        // The pointer's y is turned into the thumb's top edge, so that the thumb is centred on the
        // pointer.
        ThresholdStep(inParent.y() - height() / 2);
        ThresholdToolTipStep(global);
    } else {
        TrackStep(inParent, global);
        ToolTipStep(global);
    }
    S::LayoutBandControls();
    S::CallUpdateSelectiveDRCBands(parameterId);
    S::ReadParametersFromGui();
    // Comes last because the tool tip step may have changed the value the meter is computed from.
    S::SetMeterValue(parameterId, MeterValue());
}

void ThumbLabel::TrackStep(const QPoint &inParent, const QPoint &global)
{
    const Rule *rule = RuleFor(parameterId);
    if (!rule || !rule->drags())
        return;
    const bool vertical = rule->along == Qt::Vertical;
    // Clamping the pixel, not the value, keeps both on the track. For parameter 27, whose track
    // runs from 385 to 485, a pointer at x = 500 gives c = 485 and a value of 100.
    const int c = std::clamp(vertical ? inParent.y() - height() / 2 : inParent.x(), rule->lo, rule->hi);
    if (rule->hook == Hook::Master) {
        MasterEqualiserStep(c, global);
        return;
    }
    const int fixed = rule->fixed(parameterId);
    move(vertical ? QPoint(fixed, c) : QPoint(c, fixed));
    // The value is computed from the clamped pixel on every move, so nothing accumulates from one
    // move to the next.
    value = rule->value(c);
    if (rule->hook == Hook::Label)
        S::FormatParameterLabel(parameterId, value);
    else if (rule->hook == Hook::Couple)
        S::CoupleEqualiserBands(parameterId, value);
}

// The master equaliser shifts every band; the screen's limit check may hold it back.
void ThumbLabel::MasterEqualiserStep(int y, const QPoint &global)
{
    const Rule *rule = RuleFor(parameterId);
    move(rule->fixed(parameterId), y);
    value = rule->value(y);
    // Read before CheckParameterLimit runs; ToolTipStep later compares the new value with this
    // reading.
    masterCommitted = S::ProcessingParameter(95);
    masterText = rule->dragText(value);
    QToolTip::showText(global, masterText);
    if (S::CheckParameterLimit(value))
        QToolTip::showText(global, QStringLiteral("Limit Reached(%1)").arg(masterText));
}

void ThumbLabel::ToolTipStep(const QPoint &global)
{
    const Rule *rule = RuleFor(parameterId);
    if (rule && rule->hook == Hook::Master) {
        QToolTip::showText(global, masterText);
        // An unchanged setting means the drag is pushing past a band's limit.
        if (value == masterCommitted) {
            QToolTip::showText(global, QStringLiteral("Limit Reached(%1)").arg(masterText));
            setToolTip(masterText);
        }
        return;
    }
    // This rewrites the stored value, so it must run exactly once after each TrackStep. For
    // parameter 232, x = 80 gives 10 in TrackStep and 0 here, and it is the 0 that the label and
    // meter then use.
    if (rule && rule->tipValue)
        value = rule->tipValue(value);
    const Text text = rule ? rule->dragText : Text();
    const QString shown = text(value);
    QToolTip::showText(global, shown);
    setToolTip(shown);
    // The label gets the number as shown, not the raw value: parameter 231 at 45 passes -45. A
    // text without a number function passes the value itself.
    if (rule && rule->labelsDragText)
        S::FormatParameterLabel(parameterId, float(text.number ? text.number(value) : value));
}

// An empty y, which Pixel gives for NaN, leaves the thumb where it is.
void ThumbLabel::MoveTo(int x, std::optional<int> y)
{
    if (y)
        move(x, *y);
}

// Drags one threshold while keeping NT <= ET <= OP <= CT <= LT within its band. The order is
// tested twice: before the move, where a thumb already out of order is not dragged, and after it,
// where a thumb that passed a neighbour is put on that neighbour's value. OP has its own branch,
// since it is the one threshold that still drags in a locked band that is not floating.
void ThumbLabel::ThresholdStep(int candidate)
{
    using namespace TuningState;
    const int y = std::clamp(candidate, ThresholdTop, ThresholdBottom);
    const Threshold kind = KindOf(parameterId);
    const int band = BandOf(parameterId);
    const int x = ThresholdX(band);
    const bool floating = BandFloatingFlags[size_t(band)];
    const bool locked = BandLockFlags[size_t(band)];
    auto current = [band](Threshold k) { return S::GetParameterValue(ThresholdId(k, band)); };
    auto positionOf = [floating](float v) { return floating ? FloatingPosition(v) : LinearPosition(v); };
    // Holds the thumb at a neighbour's value, read now.
    auto holdAt = [&](int neighbour) {
        value = S::GetParameterValue(neighbour);
        MoveTo(x, positionOf(value));
        ThresholdLimitHit = true;
    };

    if (kind == Threshold::OP) {
        // Must be filled before value changes, so that it holds the band's five thresholds as they
        // were before this step.
        OpDragSnapshot = {value, current(Threshold::ET), current(Threshold::CT), current(Threshold::LT),
                          current(Threshold::NT)};
        // In a locked band OP moves without being held at ET or CT.
        if (locked) {
            move(x, y);
            value = LinearValueAt(y);
        } else if (value > current(Threshold::CT) || current(Threshold::ET) > value) {
            ThresholdLimitHit = true;
        } else {
            move(x, y);
            value = LinearValueAt(y);
            if (value > current(Threshold::CT))
                holdAt(ThresholdId(Threshold::CT, band));
            else if (value < current(Threshold::ET))
                holdAt(ThresholdId(Threshold::ET, band));
        }
        S::CallUpdateDRCUsingCurrentOP(band + 3);
        return;
    }

    const int lower = LowerNeighbour(parameterId);
    const int upper = UpperNeighbour(parameterId);
    const bool outOfOrder = (lower >= 0 && value < S::GetParameterValue(lower))
                            || (upper >= 0 && value > S::GetParameterValue(upper));
    // Locked bands that are not floating change only through OP, so the other four kinds stop
    // here.
    if (locked && !floating)
        return;
    if (floating) {
        if (outOfOrder)
            return;
        float v = FloatingValueAt(y);
        int at = y;
        const float cap = kind == Threshold::ET ? -2.0f : -3.0f;
        // ET stops at -2 and NT at -3 in floating mode. For ET the thumb then goes to 350 - (-2 +
        // 55) * 2 = 244, so position and value still match.
        if ((kind == Threshold::ET || kind == Threshold::NT) && v > cap) {
            v = cap;
            at = FloatingPosition(cap).value_or(y);
        }
        move(x, at);
        value = v;
    } else {
        if (outOfOrder) {
            // An ET above OP is placed back on OP's value; the other out-of-order cases leave the
            // thumb alone.
            if (kind == Threshold::ET && value > current(Threshold::OP))
                SetThumbValue(current(Threshold::OP));
            ThresholdLimitHit = true;
            return;
        }
        const int ceiling = kind == Threshold::LT ? LimitCeiling(BandScale(band + 1)) : 0;
        // The linear scale has 2 pixels per dB, so a ceiling of 33 dB lets LT rise 66 pixels above
        // ThresholdBottom. Above that the thumb keeps its place and value, and the neighbour
        // checks below still run.
        if (kind != Threshold::LT || y >= ThresholdBottom - 2 * ceiling) {
            move(x, y);
            value = LinearValueAt(y);
        }
    }
    // Equality is allowed, so a thumb may rest exactly on its neighbour's value.
    if (upper >= 0 && value > S::GetParameterValue(upper))
        holdAt(upper);
    else if (lower >= 0 && value < S::GetParameterValue(lower))
        holdAt(lower);
}

void ThumbLabel::ThresholdToolTipStep(const QPoint &global)
{
    const Threshold kind = KindOf(parameterId);
    float shown;
    if (TuningState::BandFloatingFlags[size_t(BandOf(parameterId))]) {
        // This changes the stored value and not just the text, so the calls that follow in
        // mouseMoveEvent run with OP at 0.
        if (kind == Threshold::OP)
            value = 0;
        shown = value;
    } else {
        shown = DisplayDb(value);
    }
    const QString text = Format("%.2f dB", double(shown));
    QToolTip::showText(global, text);
    // For the four other kinds a hit noted during the move is dropped here, so the release decides
    // from the neighbours' values. For OP the hit lasts until the release.
    if (kind != Threshold::OP)
        TuningState::ThresholdLimitHit = false;
    setToolTip(text);
}

void ThumbLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    pressed = false;
    if (!IsThreshold(parameterId))
        return;
    const Threshold kind = KindOf(parameterId);
    const int band = BandOf(parameterId);
    auto at = [band](Threshold k) { return S::GetParameterValue(ThresholdId(k, band)); };
    // The comparisons below only ever add to the flag: "|| hit" keeps a hit that was noted during
    // the drag.
    const float v = value;
    bool &hit = TuningState::ThresholdLimitHit;
    // Equal to a neighbour counts as out of order here.
    switch (kind) {
    case Threshold::OP:
        hit = v >= at(Threshold::CT) || hit;
        hit = v <= at(Threshold::ET) || hit;
        break;
    case Threshold::ET:
        hit = v >= at(Threshold::OP) || hit;
        hit = v <= at(Threshold::NT) || hit;
        break;
    case Threshold::CT:
        hit = v >= at(Threshold::LT) || hit;
        hit = v <= at(Threshold::OP) || hit;
        break;
    case Threshold::LT:
        hit = v <= at(Threshold::CT) || hit;
        break;
    case Threshold::NT:
        hit = v >= at(Threshold::ET) || hit;
        break;
    }
    if (hit) {
        setToolTip(QStringLiteral("Limit Reached"));
        S::PlayLimitSound();
    }
    // The flag is shared, so it is cleared here to keep this hit from counting for the next thumb
    // released.
    hit = false;
    if (kind == Threshold::OP)
        setToolTip(Format("%.2f dB", double(DisplayDb(v))));
}

QString ThumbLabel::HoverText()
{
    if (IsThreshold(parameterId)) {
        const Threshold kind = KindOf(parameterId);
        const bool floating = TuningState::BandFloatingFlags[size_t(BandOf(parameterId))];
        // Unlike the tool tip step of a drag, hovering shows OP as 0 in a floating band without
        // changing its value.
        const float shown = floating ? (kind == Threshold::OP ? 0.0f : value) : DisplayDb(value);
        return Format("%.2f dB ", double(shown)) + QLatin1String(KindName(kind));
    }
    // The volumes show a zero of either sign as 0 and keep it as +0.
    if ((parameterId == 27 || parameterId == 231) && value == 0)
        value = 0.0f;
    const Rule *rule = RuleFor(parameterId);
    if (!rule)
        return Text()(value);
    if (rule->disabledText && !isEnabled())
        return QLatin1String(rule->disabledText);
    return rule->hoverText(value);
}

void ThumbLabel::enterEvent(QEvent *)
{
    setToolTip(HoverText());
    // Thresholds keep the same picture on enter and leave; only track thumbs get a focus picture.
    setPixmap(QPixmap(IsThreshold(parameterId) ? ThresholdPicture(KindOf(parameterId))
                                                : QStringLiteral(":/images/sliderThumbFocus.png")));
}

void ThumbLabel::leaveEvent(QEvent *)
{
    setPixmap(QPixmap(IsThreshold(parameterId) ? ThresholdPicture(KindOf(parameterId))
                                                : QStringLiteral(":/images/sliderThumb.png")));
}

int ThumbLabel::MeterValue() const
{
    // Thresholds have no rule in the table, so their meter value is 0.
    const Rule *rule = RuleFor(parameterId);
    return rule && rule->meter ? Trunc(rule->meter(value)) : 0;
}

void ThumbLabel::SetThumbValue(float v)
{
    if (IsThreshold(parameterId)) {
        const Threshold kind = KindOf(parameterId);
        const int band = BandOf(parameterId);
        std::optional<int> y;
        // Zero has no logarithm, so on the linear scale it is sent straight to ThresholdBottom.
        if (!TuningState::BandFloatingFlags[size_t(band)])
            y = v == 0 ? ThresholdBottom : LinearPosition(v);
        else if (v == 0 && kind != Threshold::OP && S::ProcessingParameter(640 + band) == 0)
            y = 262;
        else
            y = FloatingPosition(v);
        MoveTo(ThresholdX(band), y);
        value = v;
        S::SetMeterValue(parameterId, MeterValue());
        return;
    }
    const Rule *rule = RuleFor(parameterId);
    // Equal bounds mean that the rule has no clamp. The notification carries the correction: an
    // equaliser band given 1.25 is set to 1 and reports -0.25, one given -0.25 is set to 0 and
    // reports +0.25.
    if (rule && rule->clampLo < rule->clampHi) {
        const float given = v;
        if (v < rule->clampLo) {
            v = rule->clampLo;
            if (rule->notifiesClamp)
                S::NotifyThumbPlaced(v - given, parameterId);
        }
        if (v > rule->clampHi) {
            v = rule->clampHi;
            if (rule->notifiesClamp)
                S::NotifyThumbPlaced(v - given, parameterId);
        }
    }
    if (rule && rule->position) {
        // The shift applies only when a value is placed; a drag in TrackStep uses the fixed
        // coordinate without it.
        const int fixed = rule->fixed(parameterId) + rule->placeShift;
        if (const std::optional<int> c = Pixel(rule->position(v)))
            move(rule->along == Qt::Vertical ? QPoint(fixed, *c) : QPoint(*c, fixed));
    }
    // The value is stored even when the rule has no position function or Pixel gives no result;
    // only the move is skipped.
    value = v;
    S::SetMeterValue(parameterId, MeterValue());
}
