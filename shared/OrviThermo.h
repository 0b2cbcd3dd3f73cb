#pragma once
#include <QColor>
#include <qwt_thermo.h>

// Every thermometer of both programs. The fill and alarm colours are kept here,
// not in the palette (the screens set whole palettes on these widgets and would
// otherwise overwrite them), and the alarm part is drawn only when the alarm
// level lies inside the scale: a level below the scale leaves the whole liquid
// in the fill colour instead of turning the meter red.
class OrviThermo : public QwtThermo
{
    Q_OBJECT
public:
    explicit OrviThermo(QWidget *parent = nullptr);

    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    void setAlarmColor(const QColor &color);
    QColor alarmColor() const { return m_alarm; }

    // The value range the liquid covers [from, to] and the alarm part, in scale
    // values; empty intervals are invalid. Exposed so tests need no pixels.
    QwtInterval fillInterval() const;
    QwtInterval alarmInterval() const;

protected:
    void drawLiquid(QPainter *painter, const QRect &pipeRect) const override;

private:
    QColor m_fill = Qt::black;
    QColor m_alarm = Qt::white;
};
