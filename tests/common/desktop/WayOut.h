#pragma once
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>

class QProgressDialog;
class QWidget;
class XPointer;
class XWindows;

// Runs `steps` from a timer once `ready()` holds: inside whatever wait the
// program is in by then, as the program's own timers run (an update check runs
// whole within the choice of its menu entry, so a test's steps during it run
// from here).
class InsideWait
{
public:
    InsideWait(std::function<bool()> ready, std::function<void()> steps);
    InsideWait(const InsideWait &) = delete;
    InsideWait &operator=(const InsideWait &) = delete;

    bool started() const { return m_started; }
    // The steps ran to their end without a failed check.
    bool finished() const { return m_finished; }

private:
    QTimer m_poll;
    bool m_started = false;
    bool m_finished = false;
};

// The user's click on a window a wait holds, at a corner that `shown` (the
// window the wait shows) leaves free, clicked again when the press does not reach
// the program (a window manager still settling an activation may take it).
// Empty when the X server's press reached the program, no widget of the held
// window got it and the keyboard focus stayed where it was; otherwise what went
// wrong.
QString ClickHeldWindow(XPointer &pointer, QWidget *held, const QWidget *shown);
// The same click on a widget of a held window, at `at` (its own coordinates).
QString ClickHeldWidget(XPointer &pointer, QWidget *widget, QPoint at);
// ClickHeldWindow, then, once the window manager has done what the click asks
// of it, the shown window still in front of the held one with the keyboard.
// Empty when it is; otherwise what went wrong.
QString ClickHeldWindowKeepsShownInFront(const XWindows &x, XPointer &pointer, QWidget *held, QWidget *shown);

// The download's progress dialog a wait shows, once it is visible.
QProgressDialog *ShownProgressDialog();
