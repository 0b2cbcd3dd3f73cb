#include "QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
QSocketNotifier *g_notifier = nullptr;
std::function<void()> g_handler;
std::atomic<int> g_atOnce{0};
std::atomic<void (*)(int)> g_immediateEnd{nullptr};
// Requests written into the pipe and not yet read by the GUI thread, and when
// the last request came (monotonic milliseconds, -1: none yet).
std::atomic<int> g_unread{0};
std::atomic<long long> g_lastRequestMs{-1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long long>::is_always_lock_free,
              "used inside the signal handler");

long long monotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Only async-signal-safe calls here: one byte into the pipe, or the end itself.
void onSignal(int number)
{
    const int saved = errno;
    const long long now = monotonicMs();
    const long long last = g_lastRequestMs.exchange(now);
    const bool sameRequest = last >= 0 && now - last < QuitSignals::SameRequestMs;
    // A request of its own while an earlier one still waits to be read finds the
    // GUI thread held where no event loop runs (a peer's answer, a database
    // statement, a thread's end): the two would be taken only once that wait has
    // returned.
    if (!sameRequest && (g_atOnce.load() > 0 || g_unread.load() > 0)) {
        void (*end)(int) = g_immediateEnd.load();
        if (!end)
            ::_exit(0);
        end(0);
        errno = saved;
        return;
    }
    ++g_unread;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}

namespace QuitSignals {

void Install(std::function<void()> handler)
{
    Remove();
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    for (int fd : g_pipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    g_handler = std::move(handler);
    g_unread = 0;
    g_lastRequestMs = -1;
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
    delete g_notifier;
    g_notifier = nullptr;
    g_handler = nullptr;
    g_unread = 0;
    g_lastRequestMs = -1;
    for (int &fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
}

AtOnce::AtOnce() { ++g_atOnce; }

AtOnce::~AtOnce() { --g_atOnce; }

void SetImmediateEnd(void (*end)(int code)) { g_immediateEnd = end; }

}
