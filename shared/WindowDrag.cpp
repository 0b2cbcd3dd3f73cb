/*
 * Judges a press by the child widget beneath it.
 */
#include "WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>

bool PressStartsWindowDrag(const QWidget *window, const QMouseEvent *event)
{
    // Expects event positions relative to window; bare surface gives null.
    const QWidget *under = window->childAt(event->pos());
    return !under || under->isEnabled();
}
