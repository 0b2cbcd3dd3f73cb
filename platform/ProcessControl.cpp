#include "ProcessControl.h"

#include "BlockingWait.h"
#include "HeldMarks.h"
#include "OwnChildren.h"
#include "QuitSignals.h"

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Programs started and not yet ended or seen to end, by process id. Made once
// and kept to the end of the process: a program still running or not yet
// collected then stays one of this program's objects. GUI thread.
QHash<qint64, QProcess *> &launched()
{
    static auto *table = new QHash<qint64, QProcess *>;
    return *table;
}

// Programs ended (killed) and not yet collected: their objects go once the event
// loop has seen them end. GUI thread.
QSet<QProcess *> &ending()
{
    static auto *set = new QSet<QProcess *>;
    return *set;
}

// The process descriptor of each program started and not yet seen to end, by
// its object (only a key here: no other thread touches the object). Guarded by
// heldLock(), which is held only to read or change the table, never across a
// wait: an end at once takes it from its own thread.
std::mutex &heldLock()
{
    static auto *lock = new std::mutex;
    return *lock;
}
QHash<const QProcess *, int> &held()
{
    static auto *table = new QHash<const QProcess *, int>;
    return *table;
}

// Programs taken over, not started here, and not yet seen to end: their process
// descriptors by process id. Guarded by heldLock() as held() is. Nothing
// collects them here (their parent does), so a descriptor goes once its program
// is seen to have ended, or once it has been ended.
QHash<qint64, int> &adopted()
{
    static auto *table = new QHash<qint64, int>;
    return *table;
}

// Whether the program of a process descriptor has ended.
bool hasEnded(int pidfd)
{
    pollfd ended{pidfd, POLLIN, 0};
    return ::poll(&ended, 1, 0) != 0;
}

// Through the system calls themselves: the C library's declarations of them
// are not C++-ready everywhere.
int pidfdOpen(qint64 pid) { return int(::syscall(SYS_pidfd_open, pid_t(pid), 0u)); }

// Whether the system gives process descriptors (an older kernel, or a sandbox,
// may not): without them a start is held as a child that only this process
// collects (OwnChildren).
bool descriptorsGiven()
{
    static const bool given = [] {
        const int own = pidfdOpen(::getpid());
        if (own >= 0)
            ::close(own);
        return own >= 0;
    }();
    return given;
}

void kill(int pidfd)
{
    // A program that has ended meanwhile is no longer there to take it (ESRCH).
    [[maybe_unused]] const long sent = ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0u);
}

// Set by the thread whose fork starts a program, for as long as the fork
// lasts: the fork's handlers below act for that fork alone (no other thread's
// child, no program started another way, inherits what they do).
thread_local bool t_starting = false;
// This process, as the copy a start forks checks that it still has it.
pid_t g_starter = 0;
std::atomic<void (*)()> g_afterFork{nullptr};

// In the copy a start forks, before it runs anything of Qt's: until it runs
// the program it waits (for Qt's own hand-over, then at the gate), and it holds
// copies of all of this process's descriptors. Should this process end
// meanwhile (an end at once carried out by another thread), the wait would
// have no end, as Qt's hand-over is not one that reads a parent gone: the
// copy is killed with it instead, and takes the system's requests to end as a
// program does, not through this process's handlers.
void inStartingCopy()
{
    if (!t_starting)
        return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Gone already, before the line above could tie the copy to it.
    if (::getppid() != g_starter)
        ::_exit(127);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now = {};
        // One this process ignores (started under nohup) stays ignored, as the
        // program would inherit it.
        if (::sigaction(number, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            ::sigaction(number, &standard, nullptr);
    }
}

void afterStartFork()
{
    if (void (*hold)() = g_afterFork.load(); t_starting && hold)
        hold();
}

// A program of a session of its own: it has no terminal, and what is sent to
// this program's process group (Ctrl+C in its terminal, the terminal's hang-up)
// does not reach it. It runs none of its own code before this process holds
// its descriptor: it waits for one byte on `gate`, its end of a socket pair,
// and ends without running when this process closes the other end instead
// (or ends).
class OwnSessionProcess : public QProcess
{
public:
    OwnSessionProcess(int gate, int ours) : m_gate(gate), m_ours(ours) {}

protected:
    void setupChildProcess() override
    {
        ::setsid();
        ::close(m_ours);
        char go = 0;
        ssize_t got = 0;
        do {
            got = ::read(m_gate, &go, 1);
        } while (got < 0 && errno == EINTR);
        if (got != 1)
            ::_exit(127);
        // Held now: the program lives on when this process is killed.
        ::prctl(PR_SET_PDEATHSIG, 0);
    }

private:
    const int m_gate;
    const int m_ours;
};

// The complete lines the program printed (all of it once it has ended).
void passOn(QProcess *process, bool ended)
{
    while (process->canReadLine() || (ended && process->bytesAvailable() > 0))
        qInfo("Process %lld: %s", process->property("pid").toLongLong(), process->readLine().trimmed().constData());
}

// Opens the descriptor of the program of `pid`, which waits at its gate, and
// lets it run: -1 when it could not be held (it has then ended, or ends at the
// gate once `ours` is closed). The program still held its end of the gate after
// the descriptor was opened, so it lived then, and the descriptor names it and
// no program that took its id afterwards.
int holdAndRelease(qint64 pid, const QProcess *process, int ours)
{
    const int pidfd = pidfdOpen(pid);
    if (pidfd < 0)
        return -1;
    {
        // Held before it runs: an end at once that comes from here on ends it.
        const std::lock_guard<std::mutex> lock(heldLock());
        held().insert(process, pidfd);
    }
    // Marked held by this process before it runs: another manager leaves it to
    // this one.
    HeldMarks::Take(pid, pidfd);
    // One under way already may have ended the programs held before this one
    // was: this one is ended rather than let run.
    if (QuitSignals::AtOnceUnderWay()) {
        kill(pidfd);
        return pidfd;
    }
    const char go = 'g';
    if (::send(ours, &go, 1, MSG_NOSIGNAL) == 1)
        return pidfd;
    HeldMarks::Drop(pid);
    const std::lock_guard<std::mutex> lock(heldLock());
    held().remove(process);
    ::close(pidfd);
    return -1;
}

// Whether the program has ended (and may have been collected, its id free for
// another), whether or not the event loop has told yet: its descriptor reads
// as ready then.
bool seenToEnd(const QProcess *process)
{
    const std::lock_guard<std::mutex> lock(heldLock());
    pollfd ended{held().value(process, -1), POLLIN, 0};
    return ended.fd < 0 || ::poll(&ended, 1, 0) != 0;
}

void releaseHold(const QProcess *process)
{
    const std::lock_guard<std::mutex> lock(heldLock());
    if (held().contains(process))
        ::close(held().take(process));
}

}

namespace ProcessControl {

qint64 Launch(const QString &program, const QStringList &arguments, QString *error)
{
    if (!descriptorsGiven())
        return OwnChildren::Start(program, arguments, error, g_afterFork.load());
    int gate[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gate) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(::strerror(errno));
        return 0;
    }
    auto *process = new OwnSessionProcess(gate[0], gate[1]);
    // What a started program prints goes to this program's messages (the
    // manager's trace), line by line with its process id, not to the terminal.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Outside the terminal's session nothing would stop it reading the keys
    // typed for the shell; it reads nothing of ours either.
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process] { passOn(process, false); });
    [[maybe_unused]] static const int forkHandlers = ::pthread_atfork(nullptr, afterStartFork, inStartingCopy);
    g_starter = ::getpid();
    t_starting = true;
    process->start(program, arguments);
    t_starting = false;
    // The program has its own end of the gate now; with ours closed, its end is
    // the only one.
    ::close(gate[0]);
    const qint64 pid = process->processId();
    // Ours from its fork on: an end at once that the wait for its start carries
    // out ends it with the others, whatever moment of its start it meets.
    const bool held = pid > 0 && holdAndRelease(pid, process, gate[1]) >= 0;
    ::close(gate[1]);
    if (held) {
        process->setProperty("pid", pid);
        launched().insert(pid, process);
    }
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process, [pid, process] {
        passOn(process, true);
        // Ended here, its mark went with it; else it goes now.
        if (launched().value(pid) == process) {
            launched().remove(pid);
            HeldMarks::Drop(pid);
        }
        ending().remove(process);
        releaseHold(process);
        process->deleteLater();
    });
    // As long as QProcess's own wait for a start.
    const bool started = held && BlockingWait::ProcessStart(*process, 30000);
    if (started && launched().value(pid) == process)
        return pid;
    if (error)
        *error = !held && process->state() != QProcess::NotRunning ? QStringLiteral("could not be held")
                 : started                                        ? QStringLiteral("ended as it started")
                 : process->state() == QProcess::NotRunning       ? process->errorString()
                                                                  : QStringLiteral("not started in time");
    if (process->state() == QProcess::NotRunning) {
        if (launched().value(pid) == process) {
            launched().remove(pid);
            HeldMarks::Drop(pid);
        }
        ending().remove(process);
        releaseHold(process);
        delete process;
    } else if (held) {
        // Killed and not waited for (deleting it would wait): the event loop
        // collects it once it has gone.
        EndLaunched(pid);
    }
    // (Not held: it ends at its gate by itself, and the event loop collects it.)
    return 0;
}

void SetAfterForkForTests(void (*hold)()) { g_afterFork = hold; }

Adoption Adopt(qint64 pid, int pidfd)
{
    if (pid <= 0 || pidfd < 0) {
        if (pidfd >= 0)
            ::close(pidfd);
        return Adoption::Ended;
    }
    // Already this process's (started here, or taken over before).
    if (IsLaunchedAndRunning(pid)) {
        ::close(pidfd);
        return Adoption::Adopted;
    }
    // Its mark first: once it is this process's, a holder that let it go as it
    // ended the program leaves nothing running to take over.
    const HeldMarks::Taking mark = HeldMarks::Take(pid, pidfd);
    if (mark != HeldMarks::Taking::Taken || hasEnded(pidfd)) {
        if (mark == HeldMarks::Taking::Taken)
            HeldMarks::Drop(pid);
        ::close(pidfd);
        return mark == HeldMarks::Taking::HeldElsewhere ? Adoption::HeldElsewhere : Adoption::Ended;
    }
    {
        const std::lock_guard<std::mutex> lock(heldLock());
        if (adopted().contains(pid))
            ::close(adopted().take(pid));
        adopted().insert(pid, pidfd);
    }
    // One under way already may have ended the programs held before this one
    // was: this one ends with them.
    if (QuitSignals::AtOnceUnderWay())
        kill(pidfd);
    return Adoption::Adopted;
}

bool IsLaunchedAndRunning(qint64 pid)
{
    if (QProcess *process = launched().value(pid))
        return process->state() == QProcess::Running && !seenToEnd(process);
    if (OwnChildren::IsRunning(pid))
        return true;
    {
        const std::lock_guard<std::mutex> lock(heldLock());
        const int pidfd = adopted().value(pid, -1);
        if (pidfd < 0)
            return false;
        if (!hasEnded(pidfd))
            return true;
        ::close(adopted().take(pid));
    }
    HeldMarks::Drop(pid);
    return false;
}

bool EndLaunched(qint64 pid)
{
    // Also one still starting: it is ours from its fork on.
    QProcess *process = launched().value(pid);
    if (!process) {
        if (OwnChildren::End(pid))
            return true;
        bool running = false;
        {
            const std::lock_guard<std::mutex> lock(heldLock());
            const int pidfd = adopted().value(pid, -1);
            if (pidfd < 0)
                return false;
            // Its parent collects it; its descriptor is no longer needed.
            running = !hasEnded(pidfd);
            if (running)
                kill(pidfd);
            ::close(adopted().take(pid));
        }
        HeldMarks::Drop(pid);
        return running;
    }
    if (process->state() == QProcess::NotRunning || seenToEnd(process))
        return false;
    // Killed, not asked: a program asked to end would end its own way (a console
    // hangs up its calls), or not at all while it is stopped. Nothing waits for
    // it; the event loop collects it, and its id is not ours to end any more.
    launched().remove(pid);
    ending().insert(process);
    HeldMarks::Drop(pid);
    const std::lock_guard<std::mutex> lock(heldLock());
    if (const int pidfd = held().value(process, -1); pidfd >= 0)
        kill(pidfd);
    return true;
}

void EndAllLaunched()
{
    OwnChildren::EndAll();
    const std::lock_guard<std::mutex> lock(heldLock());
    for (const int pidfd : std::as_const(held()))
        kill(pidfd);
    for (const int pidfd : std::as_const(adopted()))
        kill(pidfd);
}

}
