/*
 * A press that PressStartsWindowDrag accepts stores the grab point, and moves then shift the
 * window until a release.
 */
#pragma once
#include "WindowDrag.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPoint>

// The frameless window of the profile management form, dragged by any point.
class CPMDialog : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!PressStartsWindowDrag(this, event))
            return;
        m_origin = event->pos();
        m_dragging = true;
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_dragging = false; }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // With the window grabbed at 20,10 and the pointer at 500,300 on the screen, the corner
        // goes to 480,290.
        if (m_dragging)
            move(event->globalPos() - m_origin);
    }

private:
    QPoint m_origin;
    bool m_dragging = false;
};
