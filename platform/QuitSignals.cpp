#include "QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <system_error>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The requests and the end, in one word that the signal handler changes whole,
// so that no request falls between two of its parts. The count of the AtOnce
// sections that live takes the bits from Section on.
enum : unsigned {
    Asked = 1u << 0,         // a request came and the program has not declined it
    Unread = 1u << 1,        // a request waits for the GUI thread to take it
    Begun = 1u << 2,         // the program's end has begun its steps
    PastLoop = 1u << 3,      // the end has left the event loop
    AtOnceRuns = 1u << 4,    // an end at once is under way
    WindowTaken = 1u << 5,   // the GUI thread has taken its part of it
    WindowDone = 1u << 6,    // and carried that part out
    Recorded = 1u << 7,      // its end was recorded: the GUI thread lets the program go on where it looks
    Section = 1u << 8,
};
std::atomic<unsigned> g_state{0};
// When the moment of the last request began (monotonic milliseconds, -1: none yet).
std::atomic<long long> g_momentStartMs{-1};
std::atomic<void (*)(int)> g_immediateEnd{nullptr};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<long long>::is_always_lock_free,
              "used inside the signal handler");

int g_pipe[2] = {-1, -1};
// Wakes the at-once thread: 'e' an end at once began, 'q' the thread ends.
int g_atOncePipe[2] = {-1, -1};
// Made by Install and ended by Remove; a program that ends without Remove
// leaves it to the end of the process (no destructor of its own to run then).
std::thread *g_atOnceThread = nullptr;
QSocketNotifier *g_notifier = nullptr;
std::function<void()> g_handler;
// Set by Install before the at-once thread starts and cleared by Remove once it
// has ended; the GUI thread's part is dropped by Ending (GUI thread only).
QuitSignals::Owed g_owed;
// Whether Install was given a part for the GUI thread; as long as the thread.
bool g_windowPart = false;

long long monotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void endProcess()
{
    void (*end)(int) = g_immediateEnd.load();
    if (!end)
        ::_exit(0);
    end(0);
    // A recorded end: the program goes on once its GUI thread has looked (until
    // then it is under way, as an end carried out would be), and the next
    // request is one of its own.
    g_state.fetch_or(Recorded);
}

// What a recorded end leaves, cleared by the GUI thread as the program goes on.
constexpr unsigned kAtOnceBits = AtOnceRuns | WindowTaken | WindowDone | Recorded;

// Begins an end at once, unless one is under way: the at-once thread carries it
// out from here. Async-signal-safe: the signal handler calls it.
void beginAtOnce()
{
    if (g_state.fetch_or(AtOnceRuns) & AtOnceRuns)
        return;
    const char wake = 'e';
    // Nothing can carry out what the end owes: it ends here.
    if (g_atOncePipe[1] < 0 || ::write(g_atOncePipe[1], &wake, 1) != 1)
        endProcess();
}

// Only async-signal-safe calls here: atomics, one byte into a pipe, or the end itself.
void onSignal(int number)
{
    const int saved = errno;
    const long long now = monotonicMs();
    // Taken or not, a request within the moment of an earlier one adds nothing;
    // one after it begins a moment of its own (two signals may come at once on
    // two threads: one of them begins it).
    long long start = g_momentStartMs.load();
    do {
        if (start >= 0 && now - start < QuitSignals::SameRequestMs) {
            errno = saved;
            return;
        }
    } while (!g_momentStartMs.compare_exchange_weak(start, now));
    // A request of its own while an earlier one still waits to be read finds the
    // GUI thread held where no event loop runs (a peer's answer, a database
    // statement, a thread's end): the two would be taken only once that wait has
    // returned. So would one once the end has begun, or during an AtOnce.
    unsigned state = g_state.load();
    bool atOnce = false;
    do {
        atOnce = (state & (Unread | Begun | PastLoop)) != 0 || state >= Section;
    } while (!g_state.compare_exchange_weak(state, state | Asked | (atOnce ? 0u : unsigned(Unread))));
    if (atOnce) {
        beginAtOnce();
    } else {
        const char byte = char(number);
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Carries out an end at once: hands the GUI thread its part (its waits look every
// few milliseconds, its event loop at once), has the part that needs no window
// carried out meanwhile by a thread of its own, and ends the process once both
// are done, or once the bound has passed: neither part keeps the process (a GUI
// thread busy or held where nobody looks, a part without the window held in a
// call that does not return), nor does one keep back what the other does.
void atOnceThread(int fd)
{
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == 'q')
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(QuitSignals::AtOnceMs);
        // Past its event loop the program may be taking its application down:
        // its waits look for the end themselves, and its part is done.
        const bool pastLoop = g_state.load() & PastLoop;
        if (QCoreApplication *app = pastLoop ? nullptr : QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { QuitSignals::EndAtOnceIfAsked(); }, Qt::QueuedConnection);
        std::atomic<bool> withoutWindowDone{!g_owed.withoutWindow};
        std::thread withoutWindow;
        if (g_owed.withoutWindow) {
            try {
                withoutWindow = std::thread([&withoutWindowDone] {
                    g_owed.withoutWindow();
                    withoutWindowDone = true;
                });
            } catch (const std::system_error &) {
                // No thread to be had: carried out here, the bound then holding
                // only for the GUI thread's part.
                g_owed.withoutWindow();
                withoutWindowDone = true;
            }
        }
        const bool windowPart = g_windowPart && !pastLoop;
        while (!(withoutWindowDone && (!windowPart || (g_state.load() & WindowDone)))
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        endProcess();
        // Reached only when the end is recorded instead (tests): the program goes
        // on, and the next end at once finds this one's part over.
        if (withoutWindow.joinable())
            withoutWindow.join();
    }
}

void closePair(int (&fds)[2])
{
    for (int &fd : fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

}

namespace QuitSignals {

void Install(std::function<void()> handler, Owed owed)
{
    Remove();
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_atOncePipe) != 0)
        g_atOncePipe[0] = g_atOncePipe[1] = -1;
    for (int fd : {g_pipe[0], g_pipe[1], g_atOncePipe[0], g_atOncePipe[1]})
        if (fd >= 0)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    if (g_atOncePipe[1] >= 0)
        ::fcntl(g_atOncePipe[1], F_SETFL, O_NONBLOCK);
    g_handler = std::move(handler);
    g_owed = std::move(owed);
    g_windowPart = bool(g_owed.onWindow);
    g_momentStartMs = -1;
    g_state = 0;
    if (g_atOncePipe[0] >= 0)
        g_atOnceThread = new std::thread(atOnceThread, g_atOncePipe[0]);
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t got = ::read(g_pipe[0], bytes, sizeof bytes);
        g_state.fetch_and(~unsigned(Unread));
        if (g_handler)
            g_handler();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

void Remove()
{
    if (!g_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
    if (g_atOnceThread) {
        const char quit = 'q';
        // Blocking from here on: the byte must reach the thread.
        ::fcntl(g_atOncePipe[1], F_SETFL, 0);
        [[maybe_unused]] const ssize_t written = ::write(g_atOncePipe[1], &quit, 1);
        g_atOnceThread->join();
        delete g_atOnceThread;
        g_atOnceThread = nullptr;
    }
    delete g_notifier;
    g_notifier = nullptr;
    g_handler = nullptr;
    g_owed = Owed();
    g_windowPart = false;
    g_momentStartMs = -1;
    g_state = 0;
    closePair(g_pipe);
    closePair(g_atOncePipe);
}

void Ending()
{
    // Nothing installed: the system's own handling stands.
    if (!g_notifier)
        return;
    g_handler = nullptr;
    g_owed.onWindow = nullptr;
    g_state.fetch_or(PastLoop);
}

AtOnce::AtOnce() { g_state.fetch_add(Section); }

AtOnce::~AtOnce() { g_state.fetch_sub(Section); }

void EndAtOnceIfAsked()
{
    const unsigned state = g_state.load();
    // What the part itself waits for (a file's write) finds it taken and goes on.
    if (!(state & AtOnceRuns) || (state & WindowTaken) || !onGuiThread())
        return;
    if (state & Recorded) {
        g_state.fetch_and(~kAtOnceBits);
        return;
    }
    g_state.fetch_or(WindowTaken);
    if (g_owed.onWindow) {
        const std::function<void()> part = g_owed.onWindow;
        part();
    }
    g_state.fetch_or(WindowDone);
    // Nothing the program would do next is done: the at-once thread ends the
    // process within the bound.
    while (!(g_state.load() & Recorded))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    g_state.fetch_and(~kAtOnceBits);
}

void EndAtOnceNow()
{
    beginAtOnce();
    EndAtOnceIfAsked();
}

bool EndAsked() { return (g_state.load() & (Asked | Begun)) != 0; }

bool AtOnceUnderWay() { return (g_state.load() & AtOnceRuns) != 0; }

void EndDeclined() { g_state.fetch_and(~unsigned(Asked)); }

void BeginEnd()
{
    if (g_notifier)
        g_state.fetch_or(Begun);
}

bool EndBegun() { return (g_state.load() & Begun) != 0; }

void SetImmediateEnd(void (*end)(int code)) { g_immediateEnd = end; }

}
