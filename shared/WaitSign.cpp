#include "WaitSign.h"

#include "BlockingWait.h"
#include "HostResolver.h"
#include "ProcessEnd.h"
#include "Timings.h"
#include "WaitBacklog.h"
#include "WaitRedraw.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHash>
#include <QHostInfo>
#include <QMutex>
#include <QPointer>
#include <QRecursiveMutex>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <thread>

namespace {

// What a window showed before it was marked: its own cursor, or none (it took
// its parent's, or the default).
struct MarkedWindow {
    QPointer<QWidget> window;
    int count = 0;
    bool ownCursor = false;
    QCursor cursor;
};

QHash<const QWidget *, MarkedWindow> &marked()
{
    static QHash<const QWidget *, MarkedWindow> m;
    return m;
}

bool onGuiThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<QGuiApplication *>(app) && QThread::currentThread() == app->thread();
}

int g_blockingDepth = 0;   // GUI thread only

// The open stretch of blocking waits (GUI thread only): since when the windows
// are held, and its cursor once shown.
struct OpenSpan {
    int depth = 0;
    QElapsedTimer since;
    std::unique_ptr<WaitSign::BlockingCursor> cursor;
};
OpenSpan &openSpan()
{
    static OpenSpan s;
    return s;
}

// What is left of the moment for a wait that begins now on the GUI thread.
int momentLeft()
{
    const int moment = Timings::ms(Timings::WaitSignDelay);
    const OpenSpan &s = openSpan();
    if (s.depth == 0)
        return moment;
    return int(qMax<qint64>(0, moment - s.since.elapsed()));
}

// The cursor for a wait past its moment: the open stretch's, kept until it ends,
// or one of the wait's own.
std::unique_ptr<WaitSign::BlockingCursor> showCursor()
{
    OpenSpan &s = openSpan();
    if (s.depth == 0)
        return std::make_unique<WaitSign::BlockingCursor>();
    if (!s.cursor)
        s.cursor = std::make_unique<WaitSign::BlockingCursor>();
    return nullptr;
}

// How the GUI thread's blocking waits show themselves: the wait cursor once the
// moment has passed (the open stretch's, when one is open).
struct CursorShown : BlockingWait::Shown {
    std::unique_ptr<WaitSign::BlockingCursor> cursor;
};
std::unique_ptr<BlockingWait::Shown> showSign()
{
    auto shown = std::make_unique<CursorShown>();
    shown->cursor = showCursor();
    return shown;
}

template <typename Mutex>
void lockAsWait(Mutex &mutex)
{
    if (!onGuiThread()) {
        mutex.lock();
        return;
    }
    BlockingWait::Until([&mutex](int ms) { return mutex.tryLock(ms); }, -1);
}

}

// Named to the linker for every program that links this library (its
// CMakeLists), so that the sign is given wherever the GUI thread may wait,
// whatever else of this file the program uses.
extern "C" const bool orvi_wait_sign_given = [] {
    BlockingWait::SetSign({momentLeft, showSign, WaitRedraw::Uncovered, WaitRedraw::Over});
    return true;
}();

namespace WaitSign {

// The window system is told at once (the toolkit sends the cursor change
// straight away): nothing else reaches it until the wait has returned.
BlockingCursor::BlockingCursor()
{
    // A wait as the process ends (a thread object's stop) shows nothing: the
    // display may be gone already.
    if (!onGuiThread() || ProcessEnd::Ending())
        return;
    m_shown = true;
    if (g_blockingDepth++ > 0)
        return;
    {
        const QMutexLocker lock(&CursorLock());
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

BlockingCursor::~BlockingCursor()
{
    if (!m_shown || --g_blockingDepth > 0)
        return;
    // What the user did while the cursor said the windows wait is left behind
    // with the wait; from the moment the pointer is back, input acts again.
    WaitBacklog::WaitEnded();
    {
        const QMutexLocker lock(&CursorLock());
        QGuiApplication::restoreOverrideCursor();
    }
}

QMutex &CursorLock()
{
    static QMutex lock;
    return lock;
}

void runBlocking(const std::function<void()> &work)
{
    if (!work)
        return;
    if (!onGuiThread()) {
        work();
        return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&work, &done] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    BlockingWait::Until(
        [&finished](int ms) { return finished.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready; },
        -1);
    worker.join();
    finished.get();
}

Span::Span()
{
    if (!onGuiThread())
        return;
    m_active = true;
    OpenSpan &s = openSpan();
    if (s.depth++ == 0)
        s.since.start();
}

Span::~Span()
{
    if (!m_active)
        return;
    OpenSpan &s = openSpan();
    if (--s.depth == 0)
        s.cursor.reset();
}

void Lock(QMutex &mutex) { lockAsWait(mutex); }

void Lock(QRecursiveMutex &mutex) { lockAsWait(mutex); }

void Mark(QWidget *window)
{
    if (!window)
        return;
    // Windows deleted while marked leave their entries behind.
    for (auto it = marked().begin(); it != marked().end();)
        it = it->window.isNull() ? marked().erase(it) : std::next(it);
    MarkedWindow &m = marked()[window];
    if (m.window.isNull()) {
        m = MarkedWindow();
        m.window = window;
    }
    if (m.count++ > 0)
        return;
    m.ownCursor = window->testAttribute(Qt::WA_SetCursor);
    m.cursor = window->cursor();
    window->setCursor(Qt::WaitCursor);
}

void Unmark(QWidget *window)
{
    auto it = marked().find(window);
    if (it == marked().end())
        return;
    if (it->window.isNull() || it->window != window) {
        marked().erase(it);
        return;
    }
    if (--it->count > 0)
        return;
    if (it->ownCursor)
        window->setCursor(it->cursor);
    else
        window->unsetCursor();
    marked().erase(it);
}

QHostInfo lookUpHost(const QString &name)
{
    // The resolver asks on a thread of its own, which the wait leaves behind at
    // the bound: that thread keeps what it answers into, so a late answer is
    // simply dropped.
    const int bound = Timings::ms(Timings::HostLookup);
    const auto answer = std::make_shared<std::promise<QHostInfo>>();
    std::future<QHostInfo> answered = answer->get_future();
    std::thread([answer, name, resolve = HostResolver::current()] { answer->set_value(resolve(name)); }).detach();
    QHostInfo info;
    runBlocking([&info, &answered, &name, bound] {
        if (answered.wait_for(std::chrono::milliseconds(bound)) == std::future_status::ready) {
            info = answered.get();
            return;
        }
        // A name the name service has not found by then counts as unknown.
        info.setHostName(name);
        info.setError(QHostInfo::HostNotFound);
        info.setErrorString(QStringLiteral("Host not found within %1 ms").arg(bound));
    });
    return info;
}

}
