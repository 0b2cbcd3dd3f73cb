// Whatever a test starts ends with it, also when the test is killed outright
// (ctest's time limit stops and kills the test and every process below it),
// whichever way it was started: a program the test started itself, a server a
// script it ran left running in the background, a program started detached or
// in a session of its own (a console the manager under test started). Each of
// them carries the mark of the test's run in its environment (TestRun.h),
// inherited from the test. A watcher, a copy of the test forked before anything
// of the test has run and left by the copy between them, so that it is no
// process below the test, waits on the test's process descriptor for its end;
// then it kills every process that carries the mark, until none is left, and
// ends itself: it outlives nothing it watches. A test started from a test (a
// part of it run as a program of its own) carries its starter's mark on and
// starts no watcher. Where the system gives no process descriptors no watcher
// starts.
//
// Linked into every test program as an object of its own: its only use is the
// start below, which no other code names.

#include "TestRun.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// How long the watcher goes on finding processes of the run, at most: one that
// takes no kill at once (held by the system in a write) is tried again. It ends
// after two rounds apart that found none: a program in the middle of its start
// (its exec) shows no environment for a moment.
constexpr int Rounds = 500;
constexpr useconds_t RoundGap = 20000;
constexpr useconds_t QuietGap = 100000;

// Kills every process carrying `mark` but this one; returns what it ended, as
// "name (id)".
std::vector<std::string> endMarked(const std::string &mark)
{
    std::vector<std::string> ended;
    std::vector<long> endedIds;
    const pid_t self = ::getpid();
    int quietRounds = 0;
    for (int round = 0; round < Rounds; ++round) {
        bool found = false;
        DIR *proc = ::opendir("/proc");
        if (!proc)
            break;
        while (const dirent *entry = ::readdir(proc)) {
            char *end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || pid <= 0 || pid == self)
                continue;
            // Held first, read then: a process whose id was taken by another
            // after the read is not the one killed.
            const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0u));
            if (pidfd >= 0 && MarkOf(pid, mark) == 1) {
                found = true;
                ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0u);
                bool known = false;
                for (const long id : endedIds)
                    known = known || id == pid;
                if (!known) {
                    char name[64] = {};
                    const std::string comm = "/proc/" + std::to_string(pid) + "/comm";
                    if (const int fd = ::open(comm.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
                        const ssize_t got = ::read(fd, name, sizeof name - 1);
                        name[got > 0 ? got - 1 : 0] = '\0';
                        ::close(fd);
                    }
                    endedIds.push_back(pid);
                    ended.push_back(std::string(name) + " (" + std::to_string(pid) + ")");
                }
            }
            if (pidfd >= 0)
                ::close(pidfd);
        }
        ::closedir(proc);
        quietRounds = found ? 0 : quietRounds + 1;
        if (quietRounds == 2)
            break;
        ::usleep(found ? RoundGap : QuietGap);
    }
    return ended;
}

[[noreturn]] void watch(int test, const std::string &mark)
{
    // Deaf to every request (one sent to the process group it shares with the
    // test, a terminal's Ctrl+C): it ends once its work is done, never before.
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, nullptr);
    ::prctl(PR_SET_NAME, "orvi-test-watch");
    // Nothing of the test's but its error output, where it tells what it ended.
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(nothing, STDOUT_FILENO);
    }
    ::dup2(test, 3);
    ::syscall(SYS_close_range, 4u, ~0u, 0u);
    pollfd end{3, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&end, 1, -1);
        if (ready == 1)
            break;
        // The test's end cannot be told: nothing is ended.
        if (ready < 0 && errno != EINTR)
            ::_exit(0);
    }
    const std::vector<std::string> ended = endMarked(mark);
    if (!ended.empty()) {
        std::string said = "orvi-test-watch: the test's end ended what it had left running:";
        for (const std::string &one : ended)
            said += " " + one;
        said += "\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said.data(), said.size());
    }
    ::_exit(0);
}

struct Start {
    Start()
    {
        if (const char *starter = std::getenv(TestRunVariable); starter && *starter)
            return;
        unsigned char bytes[16] = {};
        if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes))
            return;
        char token[2 * sizeof bytes + 1] = {};
        for (size_t i = 0; i < sizeof bytes; ++i)
            std::snprintf(token + 2 * i, 3, "%02x", bytes[i]);
        ::setenv(TestRunVariable, token, 1);
        const int test = int(::syscall(SYS_pidfd_open, ::getpid(), 0u));
        if (test < 0)
            return;
        const pid_t between = ::fork();
        if (between == 0) {
            if (::fork() == 0)
                watch(test, std::string(TestRunVariable) + "=" + token);
            ::_exit(0);
        }
        ::close(test);
        if (between > 0)
            ::waitpid(between, nullptr, 0);
    }
};

const Start start;

}
