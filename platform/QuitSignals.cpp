#include "QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// An end at once: none asked; asked (by the signal); taken (its owed steps are
// under way, or the end itself).
enum AtOnceState : int { Idle = 0, Asked = 1, Taken = 2 };

int g_pipe[2] = {-1, -1};
// Wakes the at-once thread: 'e' an end at once was asked for, 'q' the thread ends.
int g_atOncePipe[2] = {-1, -1};
// Made by Install and ended by Remove; a program that ends without Remove
// leaves it to the end of the process (no destructor of its own to run then).
std::thread *g_atOnceThread = nullptr;
QSocketNotifier *g_notifier = nullptr;
std::function<void()> g_handler;
std::function<void()> g_owed;   // GUI thread only
std::atomic<int> g_atOnce{0};
std::atomic<bool> g_ending{false};
std::atomic<int> g_atOnceState{Idle};
// Set by the first request and kept: what the program does after it is done
// under an end asked for, taken or not.
std::atomic<bool> g_asked{false};
// Set once the program's end has begun its steps, and kept.
std::atomic<bool> g_begun{false};
std::atomic<void (*)(int)> g_immediateEnd{nullptr};
// Requests written into the pipe and not yet read by the GUI thread, and when
// the moment of the last request began (monotonic milliseconds, -1: none yet).
std::atomic<int> g_unread{0};
std::atomic<long long> g_momentStartMs{-1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long long>::is_always_lock_free
                  && std::atomic<bool>::is_always_lock_free,
              "used inside the signal handler");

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
    // A recorded end: the program goes on, and the next request is one of its own.
    g_atOnceState = Idle;
}

// Only async-signal-safe calls here: one byte into a pipe, or the end itself.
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
    g_asked = true;
    // A request of its own while an earlier one still waits to be read finds the
    // GUI thread held where no event loop runs (a peer's answer, a database
    // statement, a thread's end): the two would be taken only once that wait has
    // returned.
    if (g_ending.load() || g_begun.load() || g_atOnce.load() > 0 || g_unread.load() > 0) {
        int idle = Idle;
        if (g_atOnceState.compare_exchange_strong(idle, Asked)) {
            const char wake = 'e';
            if (g_atOncePipe[1] < 0 || ::write(g_atOncePipe[1], &wake, 1) != 1) {
                // Nothing can carry out what the end owes: it ends here.
                g_atOnceState = Taken;
                endProcess();
            }
        }
        errno = saved;
        return;
    }
    ++g_unread;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Hands an end at once to the GUI thread (its waits look every few
// milliseconds, its event loop at once) and ends the process itself once the
// bound has passed: a GUI thread held where nobody looks (or still busy with
// what the end owes) does not keep the process.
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
        // its waits look for the end themselves.
        if (QCoreApplication *app = g_ending ? nullptr : QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { QuitSignals::EndAtOnceIfAsked(); }, Qt::QueuedConnection);
        while (g_atOnceState.load() != Idle && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (g_atOnceState.load() != Idle) {
            g_atOnceState = Taken;
            endProcess();
        }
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

void Install(std::function<void()> handler, std::function<void()> owedAtOnce)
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
    g_owed = std::move(owedAtOnce);
    g_unread = 0;
    g_momentStartMs = -1;
    g_atOnceState = Idle;
    g_ending = false;
    g_asked = false;
    g_begun = false;
    if (g_atOncePipe[0] >= 0)
        g_atOnceThread = new std::thread(atOnceThread, g_atOncePipe[0]);
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t got = ::read(g_pipe[0], bytes, sizeof bytes);
        g_unread = 0;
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
    g_owed = nullptr;
    g_ending = false;
    g_unread = 0;
    g_momentStartMs = -1;
    g_atOnceState = Idle;
    g_asked = false;
    g_begun = false;
    closePair(g_pipe);
    closePair(g_atOncePipe);
}

void Ending()
{
    // Nothing installed: the system's own handling stands.
    if (!g_notifier)
        return;
    g_handler = nullptr;
    g_owed = nullptr;
    g_ending = true;
}

AtOnce::AtOnce() { ++g_atOnce; }

AtOnce::~AtOnce() { --g_atOnce; }

void EndAtOnceIfAsked()
{
    if (g_atOnceState.load() != Asked || !onGuiThread())
        return;
    int asked = Asked;
    if (!g_atOnceState.compare_exchange_strong(asked, Taken))
        return;
    // What the end owes may itself wait (a connect with its bound): its waits
    // find the end taken and go on.
    if (g_owed) {
        const std::function<void()> owed = g_owed;
        owed();
    }
    endProcess();
}

void EndAtOnceNow()
{
    int idle = Idle;
    if (g_atOnceState.compare_exchange_strong(idle, Asked))
        EndAtOnceIfAsked();
}

bool EndAsked() { return g_asked.load() || g_begun.load(); }

void EndDeclined() { g_asked = false; }

void BeginEnd()
{
    if (g_notifier)
        g_begun = true;
}

bool EndBegun() { return g_begun.load(); }

void SetImmediateEnd(void (*end)(int code)) { g_immediateEnd = end; }

}
