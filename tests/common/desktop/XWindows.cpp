/*
 * Asks the X server directly about windows, their state and their pixels, mostly by one request
 * and one reply per question, with failed replies turned into empty or false results. A small
 * unmapped probe window serves the exchanges that need a window of the test's own: the window
 * manager's answers, the server's clock and the tray's ownership. The calls that wait poll this
 * connection or a native event filter while Qt's event loop keeps turning. ActivationRequests
 * listens on a separate connection, so its events are not drained by the polling in XWindows.
 */
#include "XWindows.h"

#include "DesktopSteps.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTest>
#include <QVector>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

XWindows::XWindows()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // The probe is never mapped, so it does not show on the desktop. Property changes on it are
    // the only events this connection selects, and both windowManagerAnswered() and serverTime()
    // depend on them.
    m_probe = xcb_generate_id(m_connection);
    const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_probe, m_root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &watch);
    xcb_flush(m_connection);
}

XWindows::~XWindows()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XWindows::ok() const
{
    return m_connection && !xcb_connection_has_error(m_connection) && m_root != 0;
}

// The 0 asks the server to create the atom when it does not exist yet, so XCB_ATOM_NONE comes back
// only when the request fails. Each call costs a round trip.
unsigned XWindows::atom(const char *name) const
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const unsigned a = r ? r->atom : unsigned(XCB_ATOM_NONE);
    free(r);
    return a;
}

QList<unsigned> XWindows::property(unsigned window, const char *name) const
{
    QList<unsigned> values;
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_ANY, 0, 1024), nullptr);
    // A property that does not exist has format 0, so absent, failed and differently sized
    // properties all give an empty list. The request reads at most 1024 values of 32 bits.
    if (r && r->format == 32) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n; ++i)
            values << v[i];
    }
    free(r);
    return values;
}

QSize XWindows::size(const QWidget *window) const
{
    xcb_get_geometry_reply_t *r = xcb_get_geometry_reply(
        m_connection, xcb_get_geometry(m_connection, xcb_drawable_t(window->window()->winId())), nullptr);
    const QSize s = r ? QSize(r->width, r->height) : QSize();
    free(r);
    return s;
}

// Both atoms must be present: a window maximised in one direction only does not count.
bool XWindows::maximised(const QWidget *window) const
{
    const QList<unsigned> state = property(unsigned(window->window()->winId()), "_NET_WM_STATE");
    return state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) && state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// Replaces the state property itself instead of asking the window manager, and keeps the other
// states in their order. The checked request waits for the server's verdict, so true means that
// the property has been written.
bool XWindows::dropMaximised(const QWidget *window) const
{
    const xcb_window_t w = xcb_window_t(window->window()->winId());
    QVector<uint32_t> kept;
    for (unsigned state : property(w, "_NET_WM_STATE")) {
        if (state != atom("_NET_WM_STATE_MAXIMIZED_VERT") && state != atom("_NET_WM_STATE_MAXIMIZED_HORZ"))
            kept << state;
    }
    xcb_generic_error_t *error = xcb_request_check(
        m_connection, xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STATE"),
                                                  XCB_ATOM_ATOM, 32, uint32_t(kept.size()), kept.constData()));
    const bool refused = error != nullptr;
    free(error);
    return !refused;
}

XWindows::Placement XWindows::placement(const QWidget *window) const
{
    return placement(window->window()->winId());
}

XWindows::Placement XWindows::placement(WId window) const
{
    const xcb_window_t w = xcb_window_t(window);
    // The atoms are looked up before the grab, since each lookup is a round trip that would keep
    // other clients shut out for longer.
    const unsigned state = atom("_NET_WM_STATE");
    const unsigned vert = atom("_NET_WM_STATE_MAXIMIZED_VERT"), horz = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    // While the server is grabbed it handles no other client's requests, so the four answers
    // describe one moment: the window manager cannot resize the window between the reading of its
    // state and that of its size. No reply is awaited until the ungrab has been sent, which keeps
    // the grab short.
    xcb_grab_server(m_connection);
    const auto stateCookie = xcb_get_property(m_connection, 0, w, state, XCB_ATOM_ANY, 0, 1024);
    const auto sizeCookie = xcb_get_geometry(m_connection, w);
    const auto originCookie = xcb_translate_coordinates(m_connection, w, m_root, 0, 0);
    const auto attributesCookie = xcb_get_window_attributes(m_connection, w);
    xcb_ungrab_server(m_connection);
    xcb_flush(m_connection);

    Placement p;
    xcb_get_property_reply_t *s = xcb_get_property_reply(m_connection, stateCookie, nullptr);
    if (s && s->format == 32) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(s));
        const int n = xcb_get_property_value_length(s) / 4;
        bool byHeight = false, byWidth = false;
        for (int i = 0; i < n; ++i) {
            byHeight = byHeight || v[i] == vert;
            byWidth = byWidth || v[i] == horz;
        }
        p.maximised = byHeight && byWidth;
    }
    free(s);
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_connection, sizeCookie, nullptr);
    xcb_translate_coordinates_reply_t *o = xcb_translate_coordinates_reply(m_connection, originCookie, nullptr);
    // Both replies are needed; if either is missing, the rectangle stays as Placement sets it up.
    if (g && o)
        p.onScreen = QRect(o->dst_x, o->dst_y, g->width, g->height);
    free(g);
    free(o);
    xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(m_connection, attributesCookie, nullptr);
    // Viewable asks for more than being mapped: the window's ancestors, such as a window manager's
    // frame, must be mapped as well.
    p.viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return p;
}

QPoint XWindows::askedPosition(WId window) const
{
    // WM_NORMAL_HINTS: flags, then x and y; USPosition (1) or PPosition (4) set
    // when the program gave a place.
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, xcb_window_t(window), XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_ANY, 0, 18),
        nullptr);
    QPoint asked;
    // Twelve bytes are the flags, x and y, the three values used here. They are read as signed
    // because a window may be placed left of or above the screen's origin.
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 12) {
        const auto *v = static_cast<const int32_t *>(xcb_get_property_value(r));
        // 1 | 4 is 5, so flags of 8, a size without a place, give 8 & 5 = 0 and the result stays
        // at the default (0, 0).
        if (v[0] & (1 | 4))
            asked = QPoint(v[1], v[2]);
    }
    free(r);
    return asked;
}

// Takes a window as drawn once one pixel's colour differs from the first one's, so a window filled
// with a single flat colour counts as not drawn. The server refuses the image of a window that is
// not viewable or reaches off the screen, which gives false as well.
bool XWindows::drawn(WId window) const
{
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(
        m_connection, xcb_get_geometry(m_connection, xcb_drawable_t(window)), nullptr);
    if (!g)
        return false;
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(window), 0, 0, g->width, g->height,
                      ~0u),
        nullptr);
    free(g);
    bool varied = false;
    // The pixels are read as four bytes each, which low depths do not use. The mask below drops
    // the top byte, which holds no colour at depth 24.
    if (image && image->depth >= 24) {
        const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
        const int n = xcb_get_image_data_length(image) / 4;
        for (int i = 1; i < n && !varied; ++i)
            varied = (pixels[i] & 0xffffff) != (pixels[0] & 0xffffff);
    }
    free(image);
    return varied;
}

WId XWindows::active() const
{
    const QList<unsigned> a = property(m_root, "_NET_ACTIVE_WINDOW");
    // 0 when the window manager names no active window or has not set the property.
    return a.isEmpty() ? 0 : WId(a.first());
}

QList<WId> XWindows::stacking() const
{
    // The property lists the windows from the bottom up, so a higher index is nearer the front.
    QList<WId> order;
    for (unsigned w : property(m_root, "_NET_CLIENT_LIST_STACKING"))
        order << WId(w);
    return order;
}

bool XWindows::above(const QWidget *upper, const QWidget *lower) const
{
    return above(upper->window()->winId(), lower->window()->winId());
}

bool XWindows::above(WId upper, WId lower) const
{
    const QList<WId> order = stacking();
    const int u = order.indexOf(upper), l = order.indexOf(lower);
    // indexOf() gives -1 for a window that is not in the list. Without the first two checks a
    // listed window at 0 would pass as above an unlisted one at -1.
    return u >= 0 && l >= 0 && u > l;
}

QList<WId> XWindows::windowsOf(qint64 pid) const
{
    QList<WId> out;
    // A window without the property yields 0 here, which is no ordinary program's process id, so
    // it is left out.
    for (WId w : stacking())
        if (property(unsigned(w), "_NET_WM_PID").value(0) == unsigned(pid))
            out << w;
    return out;
}

bool XWindows::windowManagerSettled(int ms) const
{
    // Asked twice: what the window manager did about the first batch (it sets
    // the focus, and learns that the focus moved only from the server's events
    // that follow) reaches it before the second question, so the window it
    // calls active is the one it gave the focus to.
    return windowManagerAnswered(ms) && windowManagerAnswered(ms);
}

// Uses the request for frame extents as a question with a visible answer: the window manager
// replies by setting _NET_FRAME_EXTENTS on the probe, which works for a window that is not mapped.
// False means that no such change was read within `ms`.
bool XWindows::windowManagerAnswered(int ms) const
{
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = m_probe;
    request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    // Requests to the window manager go to the root window with these two masks, since it is the
    // client that selects substructure redirection there.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(m_connection);
    bool answered = false;
    (void)QTest::qWaitFor(
        [&] {
            // Each pass empties the queue and discards what does not match. serverTime() reads the
            // same queue, so one of the two running inside the other's wait would swallow the
            // event the other waits for.
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_connection)) {
                if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                    const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                    answered = answered || (p->window == m_probe && p->atom == extents);
                }
                free(e);
            }
            return answered;
        },
        ms);
    return answered;
}

// Takes or gives up the selection that marks the system tray of screen 0. Turning it on returns
// true only after the program has read the announcement; turning it off announces nothing, and
// true then means that the selection has no owner left.
bool XWindows::serveSystemTray(bool on) const
{
    const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
    const xcb_window_t wanted = on ? m_probe : xcb_window_t(XCB_WINDOW_NONE);
    xcb_set_selection_owner(m_connection, wanted, selection, XCB_CURRENT_TIME);
    // Setting an owner has no reply of its own, so the owner is read back to learn whether the
    // change took effect.
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
    const bool served = owner && owner->owner == wanted;
    free(owner);
    if (!served || !on) {
        xcb_flush(m_connection);
        return served;
    }
    // The program reads the announcement in turn with its other events, and
    // makes a tray icon's window anew on it.
    struct Announcement : QAbstractNativeEventFilter {
        xcb_atom_t type;
        xcb_window_t tray;
        bool read = false;
        Announcement(xcb_atom_t type, xcb_window_t tray) : type(type), tray(tray)
        {
            // Installed before the announcement is sent, so that it cannot be missed. The
            // destructor takes the filter out again, also when the wait below times out.
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        ~Announcement() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
        bool nativeEventFilter(const QByteArray &kind, void *message, long *) override
        {
            const auto *event = static_cast<const xcb_client_message_event_t *>(message);
            // Comparing the tray's window as well tells this announcement from a MANAGER message
            // about another selection's owner.
            if (kind == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
                && event->type == type && event->data.data32[2] == tray)
                read = true;
            // False leaves the event to Qt, whose own handling of the announcement is what the
            // caller needs to happen.
            return false;
        }
    } announcement(atom("MANAGER"), m_probe);
    {
        xcb_client_message_event_t manager = {};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = m_root;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = m_probe;
        // Clients that want to hear of a new selection manager select structure changes on the
        // root, so the message is sent there with that mask.
        xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&manager));
    }
    xcb_flush(m_connection);
    return QTest::qWaitFor([&announcement] { return announcement.read; }, DesktopStepMs);
}

// Sends the embedding notice alone; the icon's window is neither reparented nor mapped here. False
// means that the server refused the message, for example because the window is gone. True does not
// tell that the icon's program has read it yet.
bool XWindows::embedTrayIcon(WId icon) const
{
    xcb_client_message_event_t embedded = {};
    embedded.response_type = XCB_CLIENT_MESSAGE;
    embedded.format = 32;
    embedded.window = xcb_window_t(icon);
    embedded.type = atom("_XEMBED");
    embedded.data.data32[0] = XCB_CURRENT_TIME;
    embedded.data.data32[1] = 0;   // XEMBED_EMBEDDED_NOTIFY
    embedded.data.data32[3] = m_probe;   // the embedder
    embedded.data.data32[4] = 0;   // the protocol's version
    const xcb_void_cookie_t sent = xcb_send_event_checked(m_connection, 0, xcb_window_t(icon), XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char *>(&embedded));
    xcb_generic_error_t *error = xcb_request_check(m_connection, sent);
    const bool ok = !error;
    free(error);
    return ok;
}

unsigned XWindows::serverTime(int ms) const
{
    const xcb_atom_t clock = atom("ORVI_TEST_CLOCK");
    // Appending no elements leaves the property's contents alone but still raises a
    // PropertyNotify, and that event carries the server's current time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_probe, clock, XCB_ATOM_CARDINAL, 32, 0, nullptr);
    xcb_flush(m_connection);
    // 0 stands for "no answer yet" and is also what the caller gets when the wait runs out.
    unsigned now = 0;
    (void)QTest::qWaitFor(
        [&] {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_connection)) {
                if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                    const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                    if (p->window == m_probe && p->atom == clock)
                        now = p->time;
                }
                free(e);
            }
            return now != 0;
        },
        ms);
    return now;
}

unsigned XWindows::userTime(WId window) const
{
    // A program may keep its user time on a separate window so that changes to it do not wake
    // those watching the main one. Without such a window the time is read from `window` itself,
    // and 0 comes back when it has none.
    const unsigned timeWindow = property(unsigned(window), "_NET_WM_USER_TIME_WINDOW").value(0);
    return property(timeWindow != 0 ? timeWindow : unsigned(window), "_NET_WM_USER_TIME").value(0);
}

QList<WId> XWindows::popupsOf(qint64 pid) const
{
    QList<WId> out;
    // Windows that bypass the window manager are missing from the stacking list windowsOf() uses,
    // so the root's children are walked instead.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return out;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
        // A window destroyed since the tree was read gives no attributes and is passed over.
        const bool popup = a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (popup && property(children[i], "_NET_WM_PID").value(0) == unsigned(pid))
            out << WId(children[i]);
    }
    free(tree);
    return out;
}

QRect XWindows::onScreen(WId window) const
{
    const xcb_window_t w = xcb_window_t(window);
    // Both requests go out before a reply is awaited, which saves a round trip. No grab ties the
    // two answers to the same moment, as placement() does.
    const auto sizeCookie = xcb_get_geometry(m_connection, w);
    const auto originCookie = xcb_translate_coordinates(m_connection, w, m_root, 0, 0);
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_connection, sizeCookie, nullptr);
    xcb_translate_coordinates_reply_t *o = xcb_translate_coordinates_reply(m_connection, originCookie, nullptr);
    QRect r;
    if (g && o)
        r = QRect(o->dst_x, o->dst_y, g->width, g->height);
    free(g);
    free(o);
    return r;
}

QRect XWindows::withFrame(WId window) const
{
    const QRect client = onScreen(window);
    const QList<unsigned> e = property(unsigned(window), "_NET_FRAME_EXTENTS");   // left, right, top, bottom
    if (client.isNull() || e.size() != 4)
        return client;
    // A client of 400x300 at (105,130) with extents 5, 5, 30, 5 becomes 410x335 at (100,100).
    // Without four extents the client's rectangle is returned unchanged.
    return client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

QImage XWindows::picture(const QRect &area) const
{
    // Read from the root window, so the picture holds whatever is visible there, other programs'
    // windows included. An area reaching beyond the screen is refused by the server and gives a
    // null image.
    xcb_get_image_reply_t *r = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr);
    QImage image;
    // Depth 24 in 32-bit pixels, as the desktop's server is started.
    if (r && r->depth == 24 && xcb_get_image_data_length(r) == area.width() * area.height() * 4) {
        // The QImage built here only points into the reply's buffer; copy() gives it pixels of its
        // own before the reply is freed below.
        image = QImage(xcb_get_image_data(r), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32)
                    .copy();
    }
    free(r);
    return image;
}

// Must exist before the request it is to notice is made, since the server delivers events only to
// clients that have already selected them.
ActivationRequests::ActivationRequests()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const char *name = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    m_request = r ? r->atom : unsigned(XCB_ATOM_NONE);
    free(r);
    // A program sends its request to the root window for every client that
    // selects the root's own or its children's structure changes there, not to
    // the window manager alone; the select is in place once the server has
    // answered a request made after it.
    const uint32_t watch = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &watch);
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

ActivationRequests::~ActivationRequests()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool ActivationRequests::ok() const
{
    return m_connection && !xcb_connection_has_error(m_connection) && m_request != XCB_ATOM_NONE;
}

// Moves the requests that have arrived into m_seen before looking there, so one window can be
// asked about without losing another's request. Entries are never removed: once true for a window,
// the answer stays true.
bool ActivationRequests::seen(WId window)
{
    while (xcb_generic_event_t *e = xcb_poll_for_event(m_connection)) {
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(e);
            if (m->type == m_request)
                m_seen << WId(m->window);
        }
        free(e);
    }
    return m_seen.contains(window);
}
