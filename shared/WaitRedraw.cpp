#include "WaitRedraw.h"

#include "ProcessEnd.h"
#include "QuitSignals.h"

#include <QApplication>
#include <QBackingStore>
#include <QHash>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>

namespace {

class Redraw
{
public:
    void uncovered()
    {
        // Nothing while the program ends: its display may be gone, or the
        // process is about to.
        if (ProcessEnd::Ending() || QuitSignals::AtOnceUnderWay()
            || !qobject_cast<QApplication *>(QCoreApplication::instance())
            || QGuiApplication::platformName() != QLatin1String("xcb") || !connected())
            return;
        const QList<QPointer<QWidget>> fresh = watch();
        QHash<xcb_window_t, QRegion> exposed;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_EXPOSE) {
                const auto *e = reinterpret_cast<const xcb_expose_event_t *>(event);
                exposed[e->window] += QRect(e->x, e->y, e->width, e->height);
            }
            free(event);
        }
        for (const QPointer<QWidget> &window : fresh) {
            if (window) {
                exposed.remove(xcb_window_t(window->internalWinId()));
                show(window, window->rect());
            }
        }
        for (auto it = exposed.cbegin(); it != exposed.cend(); ++it) {
            QWidget *window = QWidget::find(WId(it.key()));
            if (window && window->isWindow())
                show(window, inPixels(window, it.value()));
        }
    }

    // The connection goes with what the server sent it: between waits the
    // server has no connection of the program's to send anything but the
    // toolkit's own (which reads what comes), not even what it sends every
    // client unasked (a new keyboard map).
    void over()
    {
        if (!m_connection)
            return;
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_watched.clear();
    }

private:
    // Puts what the window last drew there back on the screen: its picture as
    // the toolkit keeps it, whatever covered the window meanwhile. Nothing of
    // the program runs for it (no paint of a widget in a state the wait left
    // half-changed, or of a window being deleted around the wait), and nothing
    // new shows: what changed since waits for the wait's end, as before. A
    // window the toolkit has not drawn yet is left as it is.
    static void show(QWidget *window, const QRegion &region)
    {
        QWindow *handle = window->windowHandle();
        QBackingStore *picture = window->backingStore();
        if (!handle || !handle->isExposed() || !window->isVisible() || !picture || picture->size().isEmpty())
            return;
        picture->flush(region & window->rect(), handle);
    }

    // Watches the exposures of the program's windows this wait does not watch
    // yet (all of them as it begins), and gives those windows: what the X
    // server exposed of them before it watched is not known.
    QList<QPointer<QWidget>> watch()
    {
        QList<QPointer<QWidget>> fresh;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (!w->handle())
                continue;
            const auto id = xcb_window_t(w->winId());
            if (m_watched.contains(id))
                continue;
            // Each client chooses the events it gets of a window for itself: the
            // program's own choice stays as it is.
            const uint32_t mask = XCB_EVENT_MASK_EXPOSURE;
            xcb_change_window_attributes(m_connection, id, XCB_CW_EVENT_MASK, &mask);
            m_watched.insert(id);
            if (QWidget *widget = QWidget::find(WId(id)))
                fresh << widget;
        }
        if (!fresh.isEmpty()) {
            // Once the server watches for this client, what it uncovers comes
            // here; what it uncovered before is covered by the whole window put
            // back after this answer.
            free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        }
        return fresh;
    }

    // An exposure in the X server's pixels as the toolkit's coordinates of the window.
    static QRegion inPixels(const QWidget *window, const QRegion &exposed)
    {
        const qreal ratio = window->devicePixelRatioF();
        if (ratio == 1.0)
            return exposed;
        QRegion region;
        for (const QRect &r : exposed) {
            const int left = int(std::floor(r.left() / ratio));
            const int top = int(std::floor(r.top() / ratio));
            const int right = int(std::ceil((r.right() + 1) / ratio));
            const int bottom = int(std::ceil((r.bottom() + 1) / ratio));
            region += QRect(left, top, right - left, bottom - top);
        }
        return region;
    }

    // A connection of its own to the X server the toolkit uses, for the wait
    // under way: made as the wait begins watching. One that could not be made
    // is not tried again.
    bool connected()
    {
        if (m_connection)
            return !xcb_connection_has_error(m_connection);
        if (m_failed)
            return false;
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (!c || xcb_connection_has_error(c)) {
            if (c)
                xcb_disconnect(c);
            m_failed = true;
            return false;
        }
        m_connection = c;
        return true;
    }

    xcb_connection_t *m_connection = nullptr;
    bool m_failed = false;
    // The windows whose exposures the server sends on the connection.
    QSet<xcb_window_t> m_watched;
};

Redraw *redraw()
{
    // Kept to the end: a wait may still run while the program ends.
    static Redraw *r = new Redraw;
    return r;
}

}

namespace WaitRedraw {

void Uncovered() { redraw()->uncovered(); }

void Over() { redraw()->over(); }

}
