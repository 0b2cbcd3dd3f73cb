/*
 * Swallows mouse presses, releases and moves so that neither the knob nor its parent acts on them.
 */
#include "CKnob.h"

#include <QMouseEvent>

CKnob::CKnob(QWidget *parent) : QwtKnob(nullptr)
{
    setParent(parent);
}

CKnob::~CKnob() = default;

void CKnob::mousePressEvent(QMouseEvent *event) { event->accept(); }
void CKnob::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
void CKnob::mouseMoveEvent(QMouseEvent *event) { event->accept(); }
