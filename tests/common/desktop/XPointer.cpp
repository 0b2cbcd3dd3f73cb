/*
 * Drives the mouse through the XTEST extension. The gestures are built from moveTo() and button(),
 * which flush each event at once, so the server gets them in call order. None of them waits for
 * the program, and sync() waits for the server alone. onScreen() turns widget coordinates into the
 * root coordinates that the gestures take.
 */
#include "XPointer.h"

#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

XPointer::XPointer()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    m_root = xcb_setup_roots_iterator(setup).data->root;
}

XPointer::~XPointer()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XPointer::ok() const
{
    return m_connection && !xcb_connection_has_error(m_connection) && m_root != 0;
}

QPoint XPointer::onScreen(const QWidget *widget, QPoint at) const
{
    const QWidget *window = widget->window();
    // The server is asked for the window's origin, and only the offset within the window comes
    // from Qt. Without a reply the origin counts as (0, 0).
    xcb_translate_coordinates_reply_t *r = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, xcb_window_t(window->winId()), m_root, 0, 0), nullptr);
    const QPoint origin = r ? QPoint(r->dst_x, r->dst_y) : QPoint();
    free(r);
    return origin + widget->mapTo(window, at);
}

void XPointer::moveTo(QPoint screen)
{
    // Detail 0 makes the motion absolute, so the coordinates are positions on the root window and
    // not offsets from the pointer.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(screen.x()),
                        int16_t(screen.y()), 0);
    xcb_flush(m_connection);
}

void XPointer::button(int number, bool down)
{
    xcb_test_fake_input(m_connection, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, uint8_t(number),
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

void XPointer::sync()
{
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void XPointer::press() { button(1, true); }
void XPointer::release() { button(1, false); }

void XPointer::click(QPoint screen)
{
    moveTo(screen);
    press();
    release();
}

void XPointer::rightClick(QPoint screen)
{
    moveTo(screen);
    button(3, true);
    button(3, false);
}

void XPointer::drag(const QVector<QPoint> &path)
{
    if (path.isEmpty())
        return;
    moveTo(path.first());
    press();
    // The loop begins with the first point again, so a path of one point is a press, a motion on
    // the spot and a release.
    for (const QPoint &p : path)
        moveTo(p);
    release();
}

// A count of -2 sends button 5 down and up twice; with 0 the pointer moves but nothing turns.
void XPointer::wheel(QPoint screen, int notches)
{
    moveTo(screen);
    // Buttons 4 and 5 are the wheel's notches up and down.
    for (int i = 0; i < qAbs(notches); ++i) {
        button(notches > 0 ? 4 : 5, true);
        button(notches > 0 ? 4 : 5, false);
    }
}
