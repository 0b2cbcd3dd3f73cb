/*
 * Turns a parameter's value into a handle position and a tool tip, both by rules chosen from the
 * parameter index. SetParameterValue stores the value, asks PositionFor for a place on the 0 to
 * 100 scale and then ToolTipFor for the text. Indexes 169 to 264 have a tip but no position, so
 * their handle stays where it is. Painting draws the ticks by hand and leaves just the handle to
 * the style.
 */
#include "ZIVSlider.h"

#include "ThumbMapping.h"
#include "TuningState.h"

#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The second plain handle block wins over the first where both set a property, so the height is
// 10px, not 5px; the side margins of -4px still come from the first.
const char *const SliderLook =
    "QSlider::groove:vertical {border: 1px solid #bbb;background: gray;width: 0px; position: absolute;left: 4px; "
    "right: 4px;} QSlider::handle:vertical {height: 5px;background: gray; margin: 0 -4px; } "
    "QSlider::add-page:vertical {    background: #00FF00; }QSlider::sub-page:vertical { background: #7F8778;}"
    "QSlider::handle:vertical {background: #ddd0c2/*qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #eee, stop:1 "
    "#ccc)*/;border: 1px solid #777;height: 10px;margin-top: -2px;margin-bottom: -2px;border-radius: 4px;}"
    "QSlider::handle:vertical:hover {background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #fff, stop:1 "
    "#ddd);border: 1px solid #444;border-radius: 4px;}QSlider::sub-page:vertical:disabled {background: "
    "#bbb;border-color: #999;}QSlider::add-page:vertical:disabled {background: #eee;border-color: "
    "#999;}QSlider::handle:vertical:disabled {background: rgb(175,97,97);border: 1px solid #aaa;border-radius: 4px;}";

}

ZIVSlider::ZIVSlider(QWidget *parent, int index) : QSlider(parent), parameterIndex(index)
{
    setRange(0, 100);
    setMouseTracking(true);
    setOrientation(Qt::Vertical);
    setMaximumWidth(10);
    setTickPosition(QSlider::TicksLeft);
    setStyleSheet(QLatin1String(SliderLook));
}

ZIVSlider::~ZIVSlider() = default;

std::optional<double> ZIVSlider::PositionFor(int index, float value)
{
    const double v = value;
    // The per-band rows: band b's full-scale value times the row's factor.
    struct BandRow {
        int first;
        double factor, span;
    };
    // Each row covers 24 consecutive indexes, one per band. With a full-scale value of 10, index
    // 73 (band 1, factor 4.8) and value 24 give 24 / 48 * 64 = 32.
    static const BandRow rows[] = {{1, 1.0, 57.0}, {25, 0.9900990099009901, 64.0}, {49, 3.0, 64.0},
                                   {73, 4.8, 64.0}, {97, 0.01, 64.0}};
    for (const BandRow &row : rows) {
        if (index >= row.first && index < row.first + 24) {
            const int band = index - row.first + 1;
            return v / (TuningState::BandScale(band) * row.factor) * row.span;
        }
    }
    if (index >= 121 && index <= 144)
        return (v - 1.0) / 2.0 * 64.0;
    // Values 9 to 99 spread over 0 to 64: 54 gives 45 / 90 * 64 = 32.
    if (index >= 145 && index <= 168)
        return (v - 9.0) / 90.0 * 64.0;
    return std::nullopt;
}

QString ZIVSlider::ToolTipFor(int index, float v, bool enabled)
{
    using ThumbMapping::Format;
    if (index >= 1 && index <= 120)
        return Format("%.2f dB", double(ThumbMapping::DisplayDb(v)));
    // Tested before the two time rules, which would otherwise answer for a disabled slider.
    if (index >= 121 && index <= 168 && !enabled)
        return QStringLiteral("Disabled");
    // The time grows with the cube of the value: 3 gives 27 / 12, shown as "2.25 sec".
    if (index >= 121 && index <= 144)
        return Format("%.2f sec", double(v * v * v / 12));
    if (index >= 145 && index <= 168)
        return Format("%.2f sec", double(v * v / 1000));
    if (index >= 169 && index <= 216)
        return Format("%.1f", double(v));
    if (index >= 217 && index <= 264)
        return Format("%.2f", double(v));
    return QString();
}

void ZIVSlider::SetParameterValue(float value)
{
    // Stored before the handle moves, so a slot run by the move already reads the new value.
    parameterValue = value;
    if (const std::optional<double> position = PositionFor(parameterIndex, value)) {
        // A band whose full-scale value is still 0 gives no number: the handle goes to the minimum.
        setByProgram = true;
        // valueChanged is emitted inside this call, so the flag must be set before it.
        setValue(ThumbMapping::Trunc(*position, minimum()));
    }
    const QString tip = ToolTipFor(parameterIndex, value, isEnabled());
    // A null tip means the index has no rule; the tip already on the widget is kept.
    if (!tip.isNull())
        setToolTip(tip);
}

void ZIVSlider::wheelEvent(QWheelEvent *event)
{
    // One step per event, whatever the size of the turn.
    const qint64 next = qint64(value()) + (event->angleDelta().y() < 0 ? -1 : 1);
    // The sum is made in 64 bits, so a step at the end of the int range cannot overflow before it
    // is clamped.
    setValue(int(std::clamp<qint64>(next, minimum(), maximum())));
    event->accept();
}

void ZIVSlider::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // A tick every 20 values, drawn at the value itself as a y coordinate; only the
    // ticks that can land on the widget are drawn.
    if (tickPosition() == QSlider::TicksBothSides || tickPosition() == QSlider::TicksLeft) {
        painter.setPen(QColor(QStringLiteral("#a5a294")));
        qint64 t = minimum();
        // A negative minimum is raised by whole steps of 20, which keeps the ticks' phase: -50
        // becomes -10.
        if (t < 0)
            t += (-t / 20) * 20;
        for (; t <= maximum() && t <= height(); t += 20)
            painter.drawLine(0, int(t), 4, int(t));
    }
    option.subControls = QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, option);
}
