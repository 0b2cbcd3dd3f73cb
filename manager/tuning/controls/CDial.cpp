/*
 * Keeps the mouse from turning the dial by accepting its events unused, which also stops them from
 * reaching the parent, and gives the wheel a behaviour of its own.
 */
#include "CDial.h"

#include "TuningServices.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

CDial::CDial(QWidget *parent) : QDial(nullptr)
{
    setParent(parent);
}

CDial::~CDial() = default;

void CDial::mousePressEvent(QMouseEvent *event) { event->accept(); }
void CDial::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
void CDial::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void CDial::wheelEvent(QWheelEvent *event)
{
    const int index = property("DIAL_INDEX").toInt();
    const int delta = event->angleDelta().y();
    if (index >= 24) {
        const int before = value();
        // Stepped in 64 bits so that a value at the int limit cannot overflow before the clamp.
        const qint64 next = qint64(before) + (delta < 0 ? -1 : 1);
        setValue(int(std::clamp<qint64>(next, minimum(), maximum())));
        TuningServices::SetProcessingLevels(index, before);
    } else {
        setValue(delta >= 120 ? 70 : 30);
    }
    event->accept();
}
