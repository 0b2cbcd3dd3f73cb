#pragma once
#include <QPoint>
#include <QVector>

class QWidget;
struct xcb_connection_t;

// The X server's own pointer, moved, pressed and turned through its test
// extension as a user's mouse is: the events reach the program from the server
// at screen positions, to the window the server has under the pointer. It also
// tells where the server shows a point of a widget, whatever Qt believes.
class XPointer
{
public:
    XPointer();
    ~XPointer();
    XPointer(const XPointer &) = delete;
    XPointer &operator=(const XPointer &) = delete;

    bool ok() const;
    // Where the X server shows the point `at` of the widget (its own coordinates).
    QPoint onScreen(const QWidget *widget, QPoint at = QPoint()) const;
    void moveTo(QPoint screen);
    void press();
    void release();
    void click(QPoint screen);
    // The right button pressed and released at the point (a context menu).
    void rightClick(QPoint screen);
    // Pressed at the first point, moved along the others, released at the last.
    void drag(const QVector<QPoint> &path);
    // Wheel notches at the point, away from the user (up) for positive counts.
    void wheel(QPoint screen, int notches);
    // Returns once the X server has carried out everything asked of it so far.
    void sync();

private:
    void button(int number, bool down);
    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
};
