#include "WayOut.h"

#include "XPointer.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The X server's button presses on one window, as they reach the program and
// before it dispatches them (a window that a modal one blocks gets none). The
// program reads the pointer through the input extension where the server has
// it, else through the core protocol.
class ServerPresses : public QAbstractNativeEventFilter
{
public:
    explicit ServerPresses(WId window) : m_window(xcb_window_t(window))
    {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        const char *name = "XInputExtension";
        xcb_query_extension_reply_t *r = xcb_query_extension_reply(
            c, xcb_query_extension(c, uint16_t(std::strlen(name)), name), nullptr);
        m_inputOpcode = r && r->present ? r->major_opcode : 0;
        free(r);
        xcb_disconnect(c);
        qApp->installNativeEventFilter(this);
    }
    ~ServerPresses() override { qApp->removeNativeEventFilter(this); }
    int count = 0;

    bool nativeEventFilter(const QByteArray &type, void *message, long *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int kind = event->response_type & 0x7f;
        if (kind == XCB_BUTTON_PRESS && reinterpret_cast<const xcb_button_press_event_t *>(event)->event == m_window)
            ++count;
        if (kind == XCB_GE_GENERIC && m_inputOpcode != 0) {
            // An input extension event: extension (byte 1), its type (bytes 8-9;
            // 4 is a button press), the window it was reported to (bytes 24-27).
            const auto *bytes = static_cast<const uint8_t *>(message);
            uint16_t subtype;
            uint32_t window;
            std::memcpy(&subtype, bytes + 8, sizeof subtype);
            std::memcpy(&window, bytes + 24, sizeof window);
            if (bytes[1] == m_inputOpcode && subtype == 4 && window == m_window)
                ++count;
        }
        return false;
    }

private:
    xcb_window_t m_window;
    uint8_t m_inputOpcode = 0;
};

// The presses a widget itself receives, after the program's filters.
class WidgetPresses : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            ++count;
        return false;
    }
};

}

InsideWait::InsideWait(std::function<bool()> ready, std::function<void()> steps)
{
    m_poll.setInterval(20);
    QObject::connect(&m_poll, &QTimer::timeout, [this, ready, steps] {
        if (m_started || !ready())
            return;
        m_started = true;
        m_poll.stop();
        steps();
        m_finished = !QTest::currentTestFailed();
    });
    m_poll.start();
}

QString ClickHeldWindow(XPointer &pointer, QWidget *held, const QWidget *shown)
{
    const QRect covered = shown->frameGeometry().adjusted(-8, -8, 8, 8);
    const int w = held->width(), h = held->height();
    QPoint at(-1, -1);
    for (const QPoint &p : {QPoint(6, 6), QPoint(w - 7, 6), QPoint(6, h - 7), QPoint(w - 7, h - 7)}) {
        if (!covered.contains(pointer.onScreen(held, p))) {
            at = p;
            break;
        }
    }
    if (at.x() < 0)
        return QStringLiteral("the shown window covers every corner of the held one");
    QWidget *target = held->childAt(at) ? held->childAt(at) : held;
    const QPointer<QWidget> focus = held->focusWidget();
    WidgetPresses widget;
    target->installEventFilter(&widget);
    ServerPresses server(held->winId());
    for (int click = 0; click < 3 && server.count == 0; ++click) {
        pointer.click(pointer.onScreen(held, at));
        (void)QTest::qWaitFor([&server] { return server.count > 0; }, 1500);
    }
    // The press read from the server is dispatched in the passes that follow.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    target->removeEventFilter(&widget);
    if (server.count == 0)
        return QStringLiteral("the click never reached the program");
    if (widget.count > 0)
        return QStringLiteral("the held window took the click");
    if (held->focusWidget() != focus)
        return QStringLiteral("the click moved the keyboard focus in the held window");
    return QString();
}

QProgressDialog *ShownProgressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}
