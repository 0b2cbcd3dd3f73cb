#pragma once
#include <QEvent>
#include <QPoint>

class QAbstractItemView;
class QWidget;

// The pointer on the manager's tuning window, as a user's mouse moves it: presses,
// moves, releases and wheel turns go through the window to the widget under the
// pointer (or to the one that took the press), with enter and leave, and a wheel
// turn a widget leaves unused goes on to its parents, as the window system's
// would. A hidden control, which no pointer reaches, gets the same actions as its
// own events. Points are in the coordinates of the control's parent.
class ScreenPointer
{
public:
    // Where the pointer takes hold of the control: its centre, or the nearest
    // point of it that no neighbour covers.
    static QPoint Grip(QWidget *control);
    // Whether the pointer can take hold of the control anywhere.
    static bool Reaches(QWidget *control);
    void moveTo(QWidget *control, QPoint at);
    void press(QWidget *control, QPoint at);
    void release(QWidget *control, QPoint at);
    // Press at the control's grip, move to the point, release there.
    void drag(QWidget *control, QPoint to);
    // Press and release at the control's grip.
    void click(QWidget *control);
    // The pointer onto the control's grip, and off the controls again.
    void hover(QWidget *control);
    void leave();
    // One wheel turn (120 a notch) with the pointer at the point; the widget that
    // took it, or null.
    QWidget *wheel(QWidget *control, QPoint at, int delta);
    // The entry at `row` of a selector's open list, chosen as the operator does:
    // the pointer goes over the list onto the entry, then one click there.
    void choose(QAbstractItemView *list, int row);

private:
    void send(QWidget *control, QEvent::Type type, QPoint at);
    Qt::MouseButtons m_buttons;
};
