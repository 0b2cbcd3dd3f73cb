/*
 * Exchanges the sides of QLabel's hints so that a layout reserves a tall, narrow place, then
 * paints the text up along it.
 */
#include "cVerticalLabel.h"

#include <QPainter>

cVerticalLabel::cVerticalLabel(QWidget *parent) : QLabel(parent) {}

cVerticalLabel::cVerticalLabel(const QString &text) : QLabel(text)
{
    blockSignals(true);
}

cVerticalLabel::~cVerticalLabel() = default;

QSize cVerticalLabel::sizeHint() const
{
    return QLabel::sizeHint().transposed();
}

QSize cVerticalLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().transposed();
}

void cVerticalLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSize hint = sizeHint();
    painter.translate(hint.width(), hint.height());
    painter.rotate(270);
    // After the turn x runs up and y runs right: the text starts 6 below and 5 left of the moved
    // origin.
    painter.drawText(-6, -5, text());
}
