#include "BlockingWait.h"

#include "QuitSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <atomic>

namespace {

constexpr int kSliceMs = 10;

std::atomic<int (*)()> g_moment{nullptr};
std::atomic<std::unique_ptr<BlockingWait::Shown> (*)()> g_show{nullptr};
std::atomic<void (*)()> g_redraw{nullptr};
std::atomic<void (*)()> g_redrawOver{nullptr};

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}

namespace BlockingWait {

void SetSign(Sign sign)
{
    g_moment = sign.moment;
    g_show = sign.show;
    g_redraw = sign.redraw;
    g_redrawOver = sign.redrawOver;
}

bool Until(const std::function<bool(int ms)> &tryFor, int boundMs)
{
    QElapsedTimer since;
    since.start();
    const bool gui = onGuiThread();
    int (*const momentOf)() = gui ? g_moment.load() : nullptr;
    std::unique_ptr<Shown> (*const show)() = gui ? g_show.load() : nullptr;
    void (*const redraw)() = gui ? g_redraw.load() : nullptr;
    void (*const redrawOver)() = gui ? g_redrawOver.load() : nullptr;
    // Until the sign shows, a slice ends no later than the moment does.
    const int moment = show ? (momentOf ? momentOf() : 0) : -1;
    std::unique_ptr<Shown> shown;
    bool signShown = moment < 0;
    bool came = false;
    // As the wait ends, however it ends; one ended at once ends with the
    // process, which takes everything of it from the window system.
    const auto over = qScopeGuard([redrawOver] {
        if (redrawOver)
            redrawOver();
    });
    for (;;) {
        qint64 sliceMs = kSliceMs;
        if (!signShown)
            sliceMs = qBound<qint64>(0, moment - since.elapsed(), sliceMs);
        if (boundMs >= 0)
            sliceMs = qBound<qint64>(0, boundMs - since.elapsed(), sliceMs);
        if ((came = tryFor(int(sliceMs))))
            break;
        if (boundMs >= 0 && since.elapsed() >= boundMs)
            break;
        QuitSignals::EndAtOnceIfAsked();
        // A wait over within its first slice is too short to be seen.
        if (redraw && since.elapsed() >= kSliceMs)
            redraw();
        if (!signShown && since.elapsed() >= moment) {
            shown = show();
            signShown = true;
        }
    }
    // A request that came as the wait returned is carried out before the code
    // after it acts on what the wait brought.
    QuitSignals::EndAtOnceIfAsked();
    return came;
}

void Pause(int ms)
{
    Until(
        [](int slice) {
            QThread::msleep(ulong(slice));
            return false;
        },
        qMax(0, ms));
}

bool ThreadEnd(QThread &thread, int boundMs)
{
    return Until([&thread](int ms) { return thread.wait(QDeadlineTimer(ms)); }, boundMs);
}

bool ProcessStart(QProcess &process, int boundMs)
{
    Until(
        [&process](int ms) {
            // A program that cannot start has its failure read here too.
            return process.waitForStarted(ms) || process.state() == QProcess::NotRunning;
        },
        boundMs);
    return process.state() == QProcess::Running;
}

}
