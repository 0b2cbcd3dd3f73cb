#include "WaitBacklog.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Event numbers of the input extension (version 2), as the X server sends them.
enum InputEvent : uint16_t {
    KeyPress = 2,
    ButtonPress = 4,
    ButtonRelease = 5,
    Motion = 6,
    TouchBegin = 18,
    TouchUpdate = 19,
};

// Should the mark ever not come back (a window system that drops it), the
// windows take input again this long after the wait's end, rather than never.
constexpr qint64 MarkLostMs = 5000;

class Backlog : public QAbstractNativeEventFilter
{
public:
    void waitEnded()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !connected())
            return;
        // The mark goes to a window of the program; one the program made (of
        // the toolkit's connection to the X server) gets it in the stream it
        // reads the user's input from, behind all the input the server had taken
        // by then.
        xcb_window_t window = XCB_WINDOW_NONE;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->handle()) {
                window = xcb_window_t(w->winId());
                break;
            }
        }
        if (window == XCB_WINDOW_NONE)
            return;
        const xcb_client_message_event_t mark = clientMessage(window, m_markAtom, ++m_lastMark);
        // Checked, so the server has placed the mark before the program goes on:
        // what the user does from now on comes after it.
        const xcb_void_cookie_t sent = xcb_send_event_checked(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                              reinterpret_cast<const char *>(&mark));
        xcb_generic_error_t *error = xcb_request_check(m_connection, sent);
        dropUnasked();
        if (error) {
            free(error);
            return;
        }
        install();
        m_dropping = true;
        m_sinceMark.start();
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int kind = event->response_type & 0x7f;
        if (kind == XCB_CLIENT_MESSAGE) {
            const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (client->type == m_markAtom && m_markAtom != XCB_ATOM_NONE) {
                if (client->data.data32[0] == m_lastMark)
                    m_dropping = false;
                return true;
            }
            if (!dropping() || client->format != 32)
                return false;
            if (client->type == m_protocolsAtom)
                return client->data.data32[0] == m_deleteWindowAtom;
            return dropDragged(static_cast<xcb_client_message_event_t *>(message));
        }
        if (!dropping())
            return false;
        switch (kind) {
        case XCB_KEY_PRESS:
        case XCB_BUTTON_PRESS:
        case XCB_MOTION_NOTIFY:
            return true;
        case XCB_BUTTON_RELEASE:
            return isWheel(reinterpret_cast<const xcb_button_release_event_t *>(event)->detail);
        case XCB_GE_GENERIC: {
            // An input extension event: its extension (byte 1), its type (bytes
            // 8-9) and, for a device's key or button, which one (bytes 16-19).
            const auto *bytes = static_cast<const uint8_t *>(message);
            uint16_t type;
            uint32_t detail;
            std::memcpy(&type, bytes + 8, sizeof type);
            std::memcpy(&detail, bytes + 16, sizeof detail);
            if (m_inputOpcode == 0 || bytes[1] != m_inputOpcode)
                return false;
            return type == KeyPress || type == ButtonPress || type == Motion || type == TouchBegin
                   || type == TouchUpdate || (type == ButtonRelease && isWheel(detail));
        }
        default:
            return false;
        }
    }

private:
    // What another program drags over a window and drops there (the X protocol
    // for it, XDND), as the pointer's moves and the press before the mark: the
    // drag's entry and moves do nothing, and the dragging program, which waits
    // for an answer to each move and to the drop, is told the window refuses
    // them, as the toolkit tells it when no widget takes them. A drop becomes
    // the drag's leave: a window that took the drag in before the wait forgets it
    // again. Its leave passes, as a release does.
    bool dropDragged(xcb_client_message_event_t *client)
    {
        const xcb_atom_t type = client->type;
        if (type == XCB_ATOM_NONE)
            return false;
        const xcb_window_t source = client->data.data32[0];
        if (type == m_dndEnterAtom)
            return true;
        if (type == m_dndPositionAtom) {
            answerDrag(source, m_dndStatusAtom, client->window);
            return true;
        }
        if (type == m_dndDropAtom) {
            answerDrag(source, m_dndFinishedAtom, client->window);
            client->type = m_dndLeaveAtom;
            for (int i = 1; i < 5; ++i)
                client->data.data32[i] = 0;
        }
        return false;
    }

    // A message of 32-bit data for `window`, its first word `first`, the rest 0.
    static xcb_client_message_event_t clientMessage(xcb_window_t window, xcb_atom_t type, uint32_t first)
    {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = type;
        message.data.data32[0] = first;
        return message;
    }

    // The answer that refuses: nothing accepted, no action.
    void answerDrag(xcb_window_t source, xcb_atom_t type, xcb_window_t target)
    {
        if (source == XCB_WINDOW_NONE || type == XCB_ATOM_NONE)
            return;
        const xcb_client_message_event_t answer = clientMessage(source, type, target);
        xcb_send_event(m_connection, 0, source, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&answer));
        xcb_flush(m_connection);
    }

    // What the server sends the connection unasked: what it sends every client
    // (a new keyboard map), an error for an answer to a dragging window gone
    // meanwhile. Read and dropped as it comes, from the event loop, and after
    // each answer awaited (which reads it off the socket into the connection's
    // own queue): kept, it would pile up however long the program runs.
    void dropUnasked()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
        // A connection the server has closed stays readable: nothing more comes.
        if (m_unasked && xcb_connection_has_error(m_connection))
            m_unasked->setEnabled(false);
    }

    // Made with the connection, and again with a program's next application
    // object (it goes with the one it was made for).
    void watchUnasked()
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (m_unasked || !app || xcb_connection_has_error(m_connection))
            return;
        m_unasked = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, app);
        QObject::connect(m_unasked, &QSocketNotifier::activated, m_unasked, [this] { dropUnasked(); });
    }

    // The buttons a wheel turns; the toolkit takes a turn from the button's
    // release, and a turn leaves no button held.
    static bool isWheel(uint32_t button) { return button >= 4 && button <= 7; }

    bool dropping()
    {
        if (m_dropping && m_sinceMark.elapsed() > MarkLostMs)
            m_dropping = false;
        return m_dropping;
    }

    // A connection of its own to the X server the toolkit uses, opened once.
    bool connected()
    {
        if (m_connection) {
            watchUnasked();
            return true;
        }
        if (m_failed)
            return false;
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (!c || xcb_connection_has_error(c)) {
            if (c)
                xcb_disconnect(c);
            m_failed = true;
            return false;
        }
        m_markAtom = atom(c, "_ORVI_WAIT_ENDED");
        m_protocolsAtom = atom(c, "WM_PROTOCOLS");
        m_deleteWindowAtom = atom(c, "WM_DELETE_WINDOW");
        m_dndEnterAtom = atom(c, "XdndEnter");
        m_dndPositionAtom = atom(c, "XdndPosition");
        m_dndDropAtom = atom(c, "XdndDrop");
        m_dndLeaveAtom = atom(c, "XdndLeave");
        m_dndStatusAtom = atom(c, "XdndStatus");
        m_dndFinishedAtom = atom(c, "XdndFinished");
        const char *name = "XInputExtension";
        xcb_query_extension_reply_t *input
            = xcb_query_extension_reply(c, xcb_query_extension(c, uint16_t(std::strlen(name)), name), nullptr);
        m_inputOpcode = input && input->present ? input->major_opcode : 0;
        free(input);
        if (m_markAtom == XCB_ATOM_NONE) {
            xcb_disconnect(c);
            m_failed = true;
            return false;
        }
        m_connection = c;
        watchUnasked();
        return true;
    }

    static xcb_atom_t atom(xcb_connection_t *c, const char *name)
    {
        xcb_intern_atom_reply_t *reply
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    void install()
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || m_installedOn == app)
            return;
        app->installNativeEventFilter(this);
        m_installedOn = app;
    }

    xcb_connection_t *m_connection = nullptr;
    bool m_failed = false;
    xcb_atom_t m_markAtom = XCB_ATOM_NONE;
    xcb_atom_t m_protocolsAtom = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindowAtom = XCB_ATOM_NONE;
    xcb_atom_t m_dndEnterAtom = XCB_ATOM_NONE;
    xcb_atom_t m_dndPositionAtom = XCB_ATOM_NONE;
    xcb_atom_t m_dndDropAtom = XCB_ATOM_NONE;
    xcb_atom_t m_dndLeaveAtom = XCB_ATOM_NONE;
    xcb_atom_t m_dndStatusAtom = XCB_ATOM_NONE;
    xcb_atom_t m_dndFinishedAtom = XCB_ATOM_NONE;
    uint8_t m_inputOpcode = 0;
    quint32 m_lastMark = 0;
    bool m_dropping = false;
    QElapsedTimer m_sinceMark;
    QPointer<QCoreApplication> m_installedOn;
    QPointer<QSocketNotifier> m_unasked;
};

Backlog *backlog()
{
    // Kept to the end: the toolkit may still hand it events while the program ends.
    static Backlog *b = new Backlog;
    return b;
}

}

namespace WaitBacklog {

void WaitEnded() { backlog()->waitEnded(); }

}
