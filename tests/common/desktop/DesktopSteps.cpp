/*
 * Gives desktop tests their clicks on a real X server and the proof that each click arrived. A
 * click first waits until its window stands where it should, then presses, then waits for a sign
 * of arrival, and is repeated only while that sign is absent. For the program's own widgets the
 * sign comes from two filters, one on the native events as they are read and one on the Qt events
 * as they are dispatched. For another program's window it is the time stamp that program leaves on
 * the window. The waits run through QTest::qWaitFor, which handles events meanwhile, so widgets
 * may be deleted during them. Steps that can fail in several ways return the reason as text, empty
 * on success.
 */
#include "DesktopSteps.h"

#include "XPointer.h"
#include "XWindows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// How long the program may take to hand a press it read to a widget.
constexpr int PressDispatchedMs = 10000;

QString Described(const QRect &r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Described(const QObject *o)
{
    QString name = QString::fromLatin1(o->metaObject()->className());
    if (!o->objectName().isEmpty())
        name += QLatin1Char(' ') + o->objectName();
    return name;
}

}

ServerPresses::ServerPresses(WId window) : m_window(unsigned(window))
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const char *name = "XInputExtension";
    xcb_query_extension_reply_t *r
        = xcb_query_extension_reply(c, xcb_query_extension(c, uint16_t(std::strlen(name)), name), nullptr);
    // Stays 0 when the server lacks the extension; the filter then skips generic events and counts
    // core presses only.
    m_inputOpcode = r && r->present ? r->major_opcode : 0;
    free(r);
    xcb_disconnect(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ServerPresses::~ServerPresses()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ServerPresses::nativeEventFilter(const QByteArray &type, void *message, long *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks an event sent by another client, so it is masked off: 0x84 and 0x04
    // are both a button press.
    const int kind = event->response_type & 0x7f;
    if (kind == XCB_BUTTON_PRESS) {
        const xcb_window_t to = reinterpret_cast<const xcb_button_press_event_t *>(event)->event;
        if (m_window == 0 || to == m_window)
            ++count;
    }
    if (kind == XCB_GE_GENERIC && m_inputOpcode != 0) {
        // An input extension event: extension (byte 1), its type (bytes 8-9;
        // 4 is a button press), the window it was reported to (bytes 24-27).
        const auto *bytes = static_cast<const uint8_t *>(message);
        // Copied out with memcpy, as the bytes are read at raw offsets rather than through a
        // struct of the input extension.
        uint16_t subtype;
        uint32_t to;
        std::memcpy(&subtype, bytes + 8, sizeof subtype);
        std::memcpy(&to, bytes + 24, sizeof to);
        if (bytes[1] == m_inputOpcode && subtype == 4 && (m_window == 0 || to == m_window))
            ++count;
    }
    // False lets the event go on to Qt: the filter counts and never swallows.
    return false;
}

WidgetPresses::WidgetPresses(QWidget *widget) : m_widget(widget)
{
    QCoreApplication::instance()->installEventFilter(this);
}

WidgetPresses::~WidgetPresses()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WidgetPresses::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // Mouse events also pass through objects that are no widgets, such as the native window; these
    // are skipped, so they are neither counted nor named as elsewhere.
    if ((!press && type != QEvent::MouseButtonRelease) || !watched->isWidgetType())
        return false;
    auto *to = static_cast<QWidget *>(watched);
    // Once the watched widget is deleted the pointer is null, and every later press counts as
    // elsewhere. A press that a child ignores is offered to its parent too, so one click can raise
    // the count by more than one; test it for being above zero.
    const bool ours = m_widget && (to == m_widget || m_widget->isAncestorOf(to));
    if (ours)
        ++(press ? count : releases);
    else if (press && elsewhere.isEmpty())
        elsewhere = Described(to);
    return false;
}

MappedPlaces::MappedPlaces()
{
    // A connection of its own, so the filter can wait for a reply without touching the one Qt is
    // reading from.
    m_connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(m_connection))
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

MappedPlaces::~MappedPlaces()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_disconnect(m_connection);
}

bool MappedPlaces::nativeEventFilter(const QByteArray &type, void *message, long *)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if (type != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_MAP_NOTIFY || m_root == 0)
        return false;
    const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t *>(event)->window;
    xcb_translate_coordinates_reply_t *r = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
    // Only the first place of a window is kept; mapping the same window again does not overwrite
    // it.
    if (r && !at.contains(WId(window)))
        at.insert(WId(window), QPoint(r->dst_x, r->dst_y));
    free(r);
    return false;
}

PlaceAtShow::PlaceAtShow(QWidget *popup)
{
    popup->installEventFilter(this);
}

bool PlaceAtShow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the popup handles its own show event; a later show replaces the
    // place.
    if (event->type() == QEvent::Show)
        place = static_cast<QWidget *>(watched)->geometry();
    return false;
}

QString ShownAsPlaced(const XWindows &x, const QWidget *window)
{
    // Guarded, because the wait below handles events and one of them may delete the window.
    const QPointer<const QWidget> w = window;
    XWindows::Placement shown;
    const auto placed = [&] {
        if (!w || !w->isVisible())
            return false;
        shown = x.placement(w);
        return shown.viewable && shown.onScreen == w->geometry();
    };
    if (QTest::qWaitFor(placed, DesktopStepMs))
        return QString();
    if (!w || !w->isVisible())
        return QStringLiteral("the window went before it was shown");
    return QStringLiteral("the X server shows %1 %2 at %3, the program has it at %4")
        .arg(Described(w), shown.viewable ? QString() : QStringLiteral("unmapped"), Described(shown.onScreen),
             Described(w->geometry()));
}

bool HasKeyboard(const XWindows &x, const QWidget *window)
{
    const QPointer<const QWidget> w = window;
    // Both sides must agree: the server's active window may change before the program has read its
    // focus event.
    return QTest::qWaitFor([&] { return w && x.active() == w->winId() && w->isActiveWindow(); }, DesktopStepMs);
}

QString ClickWidget(XPointer &pointer, const XWindows &x, QWidget *widget, QPoint at, Button button)
{
    const QPointer<QWidget> target = widget;
    const QString placed = ShownAsPlaced(x, widget->window());
    if (!placed.isEmpty())
        return placed;
    WidgetPresses onWidget(widget);
    // Counts presses on any window of the program, so a press that lands on the wrong one still
    // ends the repetition and is reported, not made twice.
    ServerPresses server;
    for (int click = 0; click < 3 && server.count == 0; ++click) {
        if (!target)
            return QStringLiteral("the widget went before it was clicked");
        // Worked out anew for each try, as the window may have moved since the last one.
        const QPoint screen = pointer.onScreen(target, at);
        if (button == Button::Right)
            pointer.rightClick(screen);
        else
            pointer.click(screen);
        (void)QTest::qWaitFor([&server] { return server.count > 0; }, PressArrivesMs);
    }
    if (server.count == 0)
        return QStringLiteral("the press never reached the program");
    (void)QTest::qWaitFor([&onWidget] { return onWidget.count > 0 || !onWidget.elsewhere.isEmpty(); },
                          PressDispatchedMs);
    // Looked at before elsewhere: a press ignored by the widget may travel on to a parent outside
    // it and fill both.
    if (onWidget.count > 0)
        return QString();
    if (!onWidget.elsewhere.isEmpty())
        return QStringLiteral("the press went to %1").arg(onWidget.elsewhere);
    return QStringLiteral("the program read the press, but no widget got it");
}

QString ClickWindow(XPointer &pointer, const XWindows &x, WId window, QPoint at, Button button)
{
    if (!QTest::qWaitFor([&] { return x.placement(window).viewable; }, DesktopStepMs))
        return QStringLiteral("the window is not on the screen");
    // The program stamps a time on a window it has just mapped, as it reads the
    // map, from the last event it has read; a press is stamped with its own
    // time. Only a stamp of the click's time or later is the press: the window
    // manager, through with the map, adds nothing older behind the time read
    // here.
    if (!x.windowManagerSettled(DesktopStepMs))
        return QStringLiteral("the window manager did not answer");
    // Must be read before the first click, since taken() accepts any stamp from this time on.
    const unsigned before = x.serverTime(DesktopStepMs);
    if (before == 0)
        return QStringLiteral("the X server did not tell its time");
    const auto taken = [&] {
        const unsigned stamp = x.userTime(window);
        // The signed difference survives the wrap of the server's 32-bit millisecond clock: with
        // before 4294967290 and stamp 10 it is 16, so taken; with before 100 and stamp 90 it is
        // -10, so an older stamp. A stamp of 0 counts as none.
        return stamp != 0 && qint32(stamp - before) >= 0;
    };
    // The stamp is checked again before each try, so a press that arrives late is not followed by
    // a second click.
    for (int click = 0; click < 3 && !taken(); ++click) {
        const QPoint screen = x.onScreen(window).topLeft() + at;
        if (button == Button::Right)
            pointer.rightClick(screen);
        else
            pointer.click(screen);
        (void)QTest::qWaitFor(taken, PressArrivesMs);
    }
    return taken() ? QString() : QStringLiteral("the press never reached the window's program");
}

bool WindowManagerSettled(const XWindows &x)
{
    // Has to come first: it sends the program's pending requests to the server, so the window
    // manager's answer comes after them.
    QGuiApplication::sync();
    return x.windowManagerSettled(DesktopStepMs);
}
