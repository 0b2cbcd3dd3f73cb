/*
 * Plays the source side of an XDND drag over an X connection of its own, with an input-only window
 * that is never mapped standing for the source. dragInto() sends the entering and the position,
 * drop() sends the drop and resets the stored answer, and finished() drains the event queue in
 * search of the target's reply. The target's status messages are not waited for; finished()
 * discards them as it reads.
 */
#include "XDragSource.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

XDragSource::XDragSource()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(m_connection);
}

XDragSource::~XDragSource()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XDragSource::ok() const
{
    return m_connection && !xcb_connection_has_error(m_connection) && m_window != 0;
}

unsigned XDragSource::atom(const char *name) const
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const unsigned a = reply ? reply->atom : unsigned(XCB_ATOM_NONE);
    free(reply);
    return a;
}

void XDragSource::send(WId target, unsigned type, unsigned d1, unsigned d2, unsigned d3, unsigned d4)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(target);
    message.type = type;
    message.data.data32[0] = m_window;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    message.data.data32[4] = d4;
    xcb_send_event(m_connection, 0, xcb_window_t(target), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
}

// The server handles the requests of one connection in order, so the reply to this otherwise
// unneeded question shows that the messages sent before it have been processed.
void XDragSource::sync()
{
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void XDragSource::dragInto(WId target, QPoint at)
{
    constexpr unsigned version = 5;
    // The version goes in the top byte: 5 << 24 is 0x05000000. Bit 0 stays clear because the
    // single type fits in the message itself.
    send(target, atom("XdndEnter"), version << 24, atom("text/uri-list"), 0, 0);
    // x fills the high 16 bits and y the low ones: (300, 200) becomes 0x012C00C8. The mask keeps
    // the sign bits of a negative y out of x.
    send(target, atom("XdndPosition"), 0, unsigned(at.x()) << 16 | unsigned(at.y() & 0xffff), XCB_CURRENT_TIME,
         atom("XdndActionCopy"));
    sync();
}

void XDragSource::drop(WId target)
{
    m_finished = -1;
    send(target, atom("XdndDrop"), 0, XCB_CURRENT_TIME, 0, 0);
    sync();
}

int XDragSource::finished()
{
    const unsigned finishedAtom = atom("XdndFinished");
    while (xcb_generic_event_t *e = xcb_poll_for_event(m_connection)) {
        // The top bit marks events another client sent, as this answer is; unmasked, the
        // comparison would miss it.
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(e);
            if (m->window == m_window && m->type == finishedAtom)
                m_finished = int(m->data.data32[1] & 1);
        }
        free(e);
    }
    return m_finished;
}
