#include "BackdropBar.h"

#include <QPaintEvent>
#include <QPainter>

BackdropBar::BackdropBar(QWidget *parent) : QProgressBar(parent)
{
}

void BackdropBar::SetBackdrop(const QColor &colour)
{
    m_backdrop = colour;
    m_opaque = colour.isValid() && colour.alpha() == 255;
    setAttribute(Qt::WA_OpaquePaintEvent, m_opaque);
    update();
}

bool BackdropBar::event(QEvent *event)
{
    const bool handled = QProgressBar::event(event);
    // A style sheet with a transparent background or a margin takes the
    // attribute away whenever the bar is polished again.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent, m_opaque);
    return handled;
}

void BackdropBar::paintEvent(QPaintEvent *event)
{
    if (m_opaque) {
        QPainter painter(this);
        painter.fillRect(event->rect(), m_backdrop);
    }
    QProgressBar::paintEvent(event);
}
