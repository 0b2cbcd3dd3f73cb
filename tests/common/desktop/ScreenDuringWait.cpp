/*
 * Compares screen pixels with a reference picture on a second thread. The constructor starts the
 * thread, look() polls until the picture matches or the step's time runs out, and release() is
 * called after that whatever came of it. The outcome travels through m_result alone: the thread
 * writes it and result() reads it only after joining, so it needs no lock. An empty text means a
 * match.
 */
#include "ScreenDuringWait.h"

#include "DesktopSteps.h"
#include "WaitCursorWatch.h"
#include "XWindows.h"

#include <QElapsedTimer>

#include <chrono>

ScreenDuringWait::ScreenDuringWait(const QRect &area, const QImage &expected, std::function<bool()> waiting,
                                   std::function<void()> release)
{
    // The area, the picture and both callbacks are captured by value, since the caller's arguments
    // may be gone while the thread still runs; `this` stays valid because the destructor joins.
    m_thread = std::thread([this, area, expected, waiting, release] {
        m_result = look(area, expected, waiting);
        // Ended all the same when the look failed, so the test is not held.
        if (release)
            release();
    });
}

ScreenDuringWait::~ScreenDuringWait()
{
    if (m_thread.joinable())
        m_thread.join();
}

QString ScreenDuringWait::result()
{
    // A later call finds the thread already joined and returns the same text.
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

QString ScreenDuringWait::look(const QRect &area, const QImage &expected, const std::function<bool()> &waiting)
{
    auto waitShown = [&waiting] { return WaitCursorWatch::waitCursorShown() && (!waiting || waiting()); };
    XWindows x;
    if (!x.ok())
        return QStringLiteral("the X server's windows");
    if (area.isEmpty() || expected.size() != area.size())
        return QStringLiteral("a picture of %1x%2 to look for in %3x%4 at %5,%6")
            .arg(expected.width())
            .arg(expected.height())
            .arg(area.width())
            .arg(area.height())
            .arg(area.x())
            .arg(area.y());
    // A known 32-bit layout lets the loop below read the rows as QRgb.
    const QImage wanted = expected.convertToFormat(QImage::Format_RGB32);
    QElapsedTimer clock;
    clock.start();
    bool cursorSeen = false;
    // Holds the count from the last picture compared, -1 while there was none.
    int differing = -1;
    while (clock.elapsed() < DesktopStepMs) {
        // The picture counts as taken during the wait when the cursor and the
        // test said so before and after it.
        const bool before = waitShown();
        const QImage shown = x.picture(area);
        const bool during = before && waitShown();
        cursorSeen = cursorSeen || during;
        if (during && !shown.isNull()) {
            differing = 0;
            for (int y = 0; y < area.height(); ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(wanted.constScanLine(y));
                // The top byte carries no colour in RGB32, so it is masked off: 0xff102030 and
                // 0x00102030 count as equal.
                for (int i = 0; i < area.width(); ++i)
                    differing += (a[i] & 0xffffff) != (b[i] & 0xffffff);
            }
            if (differing == 0)
                return QString();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!cursorSeen)
        return QStringLiteral("no wait (the wait cursor, and the test's sign of the wait meant) within %1 ms")
            .arg(DesktopStepMs);
    return QStringLiteral("%1 ms into the wait, %2 of the %3 pixels at %4,%5 (%6x%7) still showed something other "
                          "than the window beneath")
        .arg(clock.elapsed())
        .arg(differing)
        .arg(area.width() * area.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}
