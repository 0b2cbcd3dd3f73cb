/*
 * Paints the liquid of a thermometer as one or two flat bands. The intervals are worked out afresh
 * from the value, the bounds and the alarm settings at each paint, so the colour setters only
 * store and ask for a repaint.
 */
#include "OrviThermo.h"

#include <QPainter>
#include <qwt_scale_map.h>

#include <algorithm>

OrviThermo::OrviThermo(QWidget *parent) : QwtThermo(parent) {}

void OrviThermo::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void OrviThermo::setAlarmColor(const QColor &color)
{
    m_alarm = color;
    update();
}

QwtInterval OrviThermo::fillInterval() const
{
    const double lo = std::min(lowerBound(), upperBound());
    const double hi = std::max(lowerBound(), upperBound());
    const double v = std::clamp(value(), lo, hi);
    // Written as a negation so that a NaN value gives no liquid either.
    if (!(value() > lo))
        return QwtInterval();
    return QwtInterval(lo, v);
}

QwtInterval OrviThermo::alarmInterval() const
{
    const QwtInterval fill = fillInterval();
    const double lo = std::min(lowerBound(), upperBound());
    const double hi = std::max(lowerBound(), upperBound());
    const double level = alarmLevel();
    // On a scale of 0 to 100 with the alarm level at 80, a value of 90 gives 80 to 90; a value of
    // 80 gives none.
    if (!alarmEnabled() || !fill.isValid() || level < lo || level > hi || !(fill.maxValue() > level))
        return QwtInterval();
    return QwtInterval(level, fill.maxValue());
}

void OrviThermo::drawLiquid(QPainter *painter, const QRect &pipeRect) const
{
    const QwtInterval fill = fillInterval();
    if (!fill.isValid())
        return;
    const QwtScaleMap map = scaleMap();
    auto band = [&](const QwtInterval &iv) {
        // Pixel positions may fall as values rise, so the ends are ordered before they become
        // edges.
        const int a = qRound(map.transform(iv.minValue()));
        const int b = qRound(map.transform(iv.maxValue()));
        QRect r = pipeRect;
        if (orientation() == Qt::Horizontal) {
            r.setLeft(std::min(a, b));
            r.setRight(std::max(a, b));
        } else {
            r.setTop(std::min(a, b));
            r.setBottom(std::max(a, b));
        }
        return r.intersected(pipeRect);
    };
    painter->save();
    painter->setClipRect(pipeRect, Qt::IntersectClip);
    const QwtInterval alarm = alarmInterval();
    if (alarm.isValid()) {
        painter->fillRect(band(QwtInterval(fill.minValue(), alarm.minValue())), m_fill);
        // QRect edges are inclusive, so both bands cover the pixel line at the alarm level;
        // painted second, the alarm colour keeps it.
        painter->fillRect(band(alarm), m_alarm);
    } else {
        painter->fillRect(band(fill), m_fill);
    }
    painter->restore();
}
