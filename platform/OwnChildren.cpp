#include "OwnChildren.h"

#include "BlockingWait.h"
#include "HeldMarks.h"
#include "QuitSignals.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Children started here and not yet collected: their ids are theirs until they
// are. Guarded by lock(), which is held only to read or change the set, to
// signal one of them or to collect one, never across a wait: an end at once
// takes it from its own thread.
std::mutex &lock()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}
QSet<qint64> &uncollected()
{
    static auto *set = new QSet<qint64>;
    return *set;
}

// What the GUI thread keeps of each child until it is collected: its output,
// line by line, and whether it has been ended here (it is no longer this
// process's to end then).
struct Child {
    int output = -1;
    QSocketNotifier *notifier = nullptr;
    QByteArray pending;
    bool ended = false;
};
QHash<qint64, Child> &children()
{
    static auto *table = new QHash<qint64, Child>;
    return *table;
}

bool collect(qint64 pid);

// Collects ended children now and then while there are any. GUI thread.
QTimer &collector()
{
    static QTimer *timer = [] {
        auto *t = new QTimer;
        t->setInterval(100);
        QObject::connect(t, &QTimer::timeout, [] {
            for (const qint64 pid : children().keys())
                collect(pid);
        });
        return t;
    }();
    return *timer;
}

// Whether the child has ended (it waits to be collected). Under lock().
bool hasEnded(qint64 pid)
{
    siginfo_t info = {};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// What the child printed, in complete lines (all of it once it has ended), as
// info messages of this program.
void passOn(qint64 pid, Child &child, bool ended)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(child.output, buffer, sizeof buffer);
        if (got > 0) {
            child.pending.append(buffer, int(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Its end: nothing more comes.
        if (got == 0 && child.notifier)
            child.notifier->setEnabled(false);
        break;
    }
    for (int at = child.pending.indexOf('\n'); at >= 0; at = child.pending.indexOf('\n')) {
        qInfo("Process %lld: %s", pid, child.pending.left(at).trimmed().constData());
        child.pending.remove(0, at + 1);
    }
    if (ended && !child.pending.isEmpty()) {
        qInfo("Process %lld: %s", pid, child.pending.trimmed().constData());
        child.pending.clear();
    }
}

// Collects the child once it has ended: true when it has been (now or before).
bool collect(qint64 pid)
{
    {
        const std::lock_guard<std::mutex> guard(lock());
        if (uncollected().contains(pid)) {
            siginfo_t info = {};
            if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG) == 0 && info.si_pid == 0)
                return false;
            uncollected().remove(pid);
        }
    }
    // Its id may be another program's from here on.
    const auto it = children().find(pid);
    if (it != children().end()) {
        passOn(pid, *it, true);
        delete it->notifier;
        ::close(it->output);
        children().erase(it);
        HeldMarks::Drop(pid);
    }
    if (children().isEmpty())
        collector().stop();
    return true;
}

// In the child, from its fork to the program: only what a forked copy of a
// process with threads may do. It is tied to this process until it runs the
// program, takes the system's requests to end as a program does, runs in a
// session of its own, and waits at the gate for this process to hold it.
[[noreturn]] void becomeProgram(pid_t starter, int gate, int ours, int input, int output, int status,
                                char *const argv[])
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != starter)
        ::_exit(127);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now = {};
        // One this process ignores (started under nohup) stays ignored.
        if (::sigaction(number, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            ::sigaction(number, &standard, nullptr);
    }
    // As Qt starts its programs: a pipe nobody reads is the system's concern.
    ::sigaction(SIGPIPE, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setsid();
    ::close(ours);
    char go = 0;
    ssize_t got = 0;
    do {
        got = ::read(gate, &go, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1)
        ::_exit(127);
    // Held now: the program lives on when this process is killed.
    ::prctl(PR_SET_PDEATHSIG, 0);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    ::execve(argv[0], argv, environ);
    const int failure = errno;
    [[maybe_unused]] const ssize_t told = ::write(status, &failure, sizeof failure);
    ::_exit(127);
}

}

namespace OwnChildren {

qint64 Start(const QString &program, const QStringList &arguments, QString *error, void (*afterFork)())
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return qint64(0);
    };
    // A process whose children the system collects by itself (it ignores their
    // ends) gives a child's id away as it ends: such a child cannot be held.
    struct sigaction onChild = {};
    if (::sigaction(SIGCHLD, nullptr, &onChild) != 0 || onChild.sa_handler == SIG_IGN
        || (onChild.sa_flags & SA_NOCLDWAIT))
        return fail(QStringLiteral("could not be held"));
    // Found on the PATH as Qt finds a program, and named so to it.
    QString path = program;
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            path = found;
    }
    QList<QByteArray> words{QFile::encodeName(path)};
    for (const QString &argument : arguments)
        words << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Its output, the answer of its start (the system's error number when the
    // program could not run; nothing once it runs) and its gate.
    int output[2] = {-1, -1}, status[2] = {-1, -1}, gate[2] = {-1, -1};
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const bool made = input >= 0 && ::pipe2(output, O_CLOEXEC) == 0 && ::pipe2(status, O_CLOEXEC) == 0
                      && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gate) == 0;
    const int madeError = errno;
    const pid_t starter = ::getpid();
    const pid_t pid = made ? ::fork() : -1;
    if (pid == 0)
        becomeProgram(starter, gate[0], gate[1], input, output[1], status[1], argv.data());
    const int forkError = errno;
    for (const int own : {input, output[1], status[1], gate[0]})
        if (own >= 0)
            ::close(own);
    if (pid < 0) {
        for (const int own : {output[0], status[0], gate[1]})
            if (own >= 0)
                ::close(own);
        return fail(QString::fromLocal8Bit(::strerror(made ? forkError : madeError)));
    }
    if (afterFork)
        afterFork();
    {
        const std::lock_guard<std::mutex> guard(lock());
        uncollected().insert(pid);
    }
    Child &child = children()[pid];
    child.output = output[0];
    ::fcntl(child.output, F_SETFL, ::fcntl(child.output, F_GETFL) | O_NONBLOCK);
    child.notifier = new QSocketNotifier(child.output, QSocketNotifier::Read);
    QObject::connect(child.notifier, &QSocketNotifier::activated, [pid] {
        if (children().contains(pid))
            passOn(pid, children()[pid], false);
    });
    collector().start();
    HeldMarks::Take(pid, -1);
    // Ours from its fork on. An end at once under way already may have ended the
    // programs held before this one was: this one is ended rather than let run.
    if (QuitSignals::AtOnceUnderWay()) {
        End(pid);
    } else {
        const char go = 'g';
        // Not let go: it ends at its gate once the gate closes.
        if (::send(gate[1], &go, 1, MSG_NOSIGNAL) != 1)
            End(pid);
    }
    ::close(gate[1]);

    // As long as a start is waited for elsewhere. The answer closes without a
    // word as the program runs.
    int failure = 0;
    ssize_t got = -1;
    const bool answered = BlockingWait::Until(
        [&](int ms) {
            pollfd answer{status[0], POLLIN, 0};
            if (::poll(&answer, 1, ms) <= 0)
                return false;
            do {
                got = ::read(status[0], &failure, sizeof failure);
            } while (got < 0 && errno == EINTR);
            return true;
        },
        30000);
    ::close(status[0]);
    // Started: it runs the program now (or ran it, and ended by itself).
    const bool endedHere = !children().contains(pid) || children().value(pid).ended;
    if (answered && got == 0 && !endedHere)
        return pid;
    const QString why = !answered                        ? QStringLiteral("not started in time")
                        : got == ssize_t(sizeof failure) ? QString::fromLocal8Bit(::strerror(failure))
                                                         : QStringLiteral("ended as it started");
    // Killed when it still runs or waits; collected a moment later.
    End(pid);
    return fail(why);
}

bool IsRunning(qint64 pid)
{
    const auto it = children().constFind(pid);
    if (it == children().constEnd() || it->ended)
        return false;
    {
        const std::lock_guard<std::mutex> guard(lock());
        if (uncollected().contains(pid) && !hasEnded(pid))
            return true;
    }
    collect(pid);
    return false;
}

bool End(qint64 pid)
{
    const auto it = children().find(pid);
    if (it == children().end() || it->ended)
        return false;
    {
        const std::lock_guard<std::mutex> guard(lock());
        // Killed, not asked, as a started program is; not collected yet, so the
        // id is still this child's.
        if (uncollected().contains(pid) && !hasEnded(pid)) {
            ::kill(pid_t(pid), SIGKILL);
            it->ended = true;
        }
    }
    if (!it->ended) {
        collect(pid);
        return false;
    }
    HeldMarks::Drop(pid);
    return true;
}

void EndAll()
{
    const std::lock_guard<std::mutex> guard(lock());
    for (const qint64 pid : std::as_const(uncollected()))
        ::kill(pid_t(pid), SIGKILL);
}

}
