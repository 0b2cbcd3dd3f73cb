/*
 * Clicks on a window that a wait holds and checks that the click has no effect there. The helpers
 * build on each other: ClickHeldWindowKeepsShownInFront adds checks of stacking and keyboard to
 * ClickHeldWindow, which picks a free corner for ClickHeldWidget, where the click is sent and its
 * effects are counted. InsideWait runs steps such as these from a timer while the wait turns the
 * event loop. The click helpers return an empty text for success, otherwise the first failure.
 */
#include "WayOut.h"

#include "DesktopSteps.h"
#include "XPointer.h"
#include "XWindows.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QWidget>

InsideWait::InsideWait(std::function<bool()> ready, std::function<void()> steps)
{
    m_poll.setInterval(20);
    QObject::connect(&m_poll, &QTimer::timeout, [this, ready, steps] {
        if (m_started || !ready())
            return;
        // Set before the steps run, since they may turn the event loop themselves and must not be
        // started a second time from there.
        m_started = true;
        m_poll.stop();
        steps();
        // currentTestFailed() covers the whole test function, so a check that failed before the
        // steps leaves this false too.
        m_finished = !QTest::currentTestFailed();
    });
    m_poll.start();
}

QString ClickHeldWindow(XPointer &pointer, QWidget *held, const QWidget *shown)
{
    const QRect covered = shown->frameGeometry().adjusted(-8, -8, 8, 8);
    const int w = held->width(), h = held->height();
    QPoint at(-1, -1);
    // Corners are tried 6 pixels inside the edges: a window of 400 by 300 gives (6,6), (393,6),
    // (6,293) and (393,293), and the first one free is used.
    for (const QPoint &p : {QPoint(6, 6), QPoint(w - 7, 6), QPoint(6, h - 7), QPoint(w - 7, h - 7)}) {
        if (!covered.contains(pointer.onScreen(held, p))) {
            at = p;
            break;
        }
    }
    if (at.x() < 0)
        return QStringLiteral("the shown window covers every corner of the held one");
    return ClickHeldWidget(pointer, held, at);
}

QString ClickHeldWidget(XPointer &pointer, QWidget *widget, QPoint at)
{
    QWidget *held = widget->window();
    // A QPointer, so a focus widget destroyed during the click reads as null instead of dangling.
    const QPointer<QWidget> focus = held->focusWidget();
    // Two levels are counted: the server's presses for the held window, which must come, and
    // presses its widgets get, which must not.
    WidgetPresses onHeld(held);
    ServerPresses server(held->winId()), anyWindow;
    for (int click = 0; click < 3 && server.count == 0; ++click) {
        pointer.click(pointer.onScreen(widget, at));
        (void)QTest::qWaitFor([&server] { return server.count > 0; }, PressArrivesMs);
    }
    // The press read from the server is dispatched in the passes that follow.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    if (server.count == 0)
        return QStringLiteral("the click never reached the held window (%1 presses reached other windows of the "
                              "program)")
            .arg(anyWindow.count);
    if (onHeld.count > 0)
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

QString ClickHeldWindowKeepsShownInFront(const XWindows &x, XPointer &pointer, QWidget *held, QWidget *shown)
{
    const QString click = ClickHeldWindow(pointer, held, shown);
    if (!click.isEmpty())
        return click;
    // What follows is the program's answer, which the window shown before the
    // click would pass at once.
    if (!WindowManagerSettled(x))
        return QStringLiteral("the window manager did not answer");
    // Guarded because the window may be deleted while events are processed below; a null pointer
    // then counts as having fallen behind.
    const QPointer<QWidget> front = shown;
    if (!QTest::qWaitFor([&] { return front && x.above(front, held); }, DesktopStepMs))
        return QStringLiteral("the shown window fell behind the held one");
    if (!HasKeyboard(x, front))
        return QStringLiteral("the shown window did not get the keyboard back");
    // The order is checked again after this second settling, so a restacking that came later than
    // the first check is noticed too.
    if (!WindowManagerSettled(x))
        return QStringLiteral("the window manager did not answer");
    if (!front || !x.above(front, held))
        return QStringLiteral("the shown window fell behind the held one");
    return QString();
}
