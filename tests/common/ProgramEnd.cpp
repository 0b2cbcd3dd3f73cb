#include "ProgramEnd.h"

#include "TestRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

void EndProgram(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(StepWaitMs)) {
        process.kill();
        process.waitForFinished(StepWaitMs);
    }
}

char ProcessState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

qint64 MainThreadCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    // After the name: the state, then from the 12th field on the user and the
    // system time, in clock ticks.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (close < 0 || fields.size() < 13)
        return -1;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / (ticks > 0 ? ticks : 100);
}

bool CatchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (signal < 1 || signal > 64 || !status.open(QIODevice::ReadOnly))
        return false;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("SigCgt:"))
            continue;
        bool ok = false;
        const quint64 caught = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (caught >> (signal - 1)) & 1;
    }
    return false;
}

namespace {

int pidfdOpen(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0u));
}

bool ended(int pidfd)
{
    pollfd end{pidfd, POLLIN, 0};
    return ::poll(&end, 1, 0) != 0;
}

// The parent's id of the process `pid`, from its stat line; 0 when there is none.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    // ") S <ppid> ..."
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return close > 0 && fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(::strerror(error));
}

// A child of this process that runs: its id is its own until this process
// collects it, which a signal sent right after this holds does not meet but in
// a moment too short to matter. Held so only where the system gives no process
// descriptors.
bool runningChild(qint64 pid)
{
    const char state = ProcessState(pid);
    return state != 0 && state != 'Z' && parentOf(pid) == qint64(::getpid());
}

}

HeldProgram::HeldProgram(const QProcess &process)
{
    if (process.state() != QProcess::Running) {
        m_why = QStringLiteral("the program does not run (it has not started, or it has ended)");
        return;
    }
    m_pid = process.processId();
    if (m_pid <= 0) {
        m_why = QStringLiteral("the program has no process id");
        return;
    }
    m_pidfd = pidfdOpen(m_pid);
    if (m_pidfd < 0) {
        m_childById = errno == ENOSYS && runningChild(m_pid);
        if (!m_childById)
            m_why = QStringLiteral("process %1 could not be held: %2").arg(m_pid).arg(systemError(errno));
        return;
    }
    // Read while the descriptor says its process still runs: what was read is
    // that process's own, a child of this one (Qt may have collected the
    // program already, and its id gone to another).
    const bool child = parentOf(m_pid) == qint64(::getpid());
    if (!child || ended(m_pidfd)) {
        ::close(m_pidfd);
        m_pidfd = -1;
        m_why = QStringLiteral("process %1 has ended").arg(m_pid);
    }
}

HeldProgram::HeldProgram(qint64 pid, const QByteArray &mark) : m_pid(pid)
{
    if (pid <= 0) {
        m_why = QStringLiteral("%1 is not the id of a program").arg(pid);
        return;
    }
    if (mark.isEmpty()) {
        m_why = QStringLiteral("no mark to know the program by");
        return;
    }
    m_pidfd = pidfdOpen(pid);
    if (m_pidfd < 0) {
        m_childById = errno == ENOSYS && runningChild(pid) && MarkOf(long(pid), mark.toStdString()) == 1;
        if (!m_childById)
            m_why = QStringLiteral("process %1 could not be held: %2").arg(pid).arg(systemError(errno));
        return;
    }
    // A program in the middle of its start (its exec) shows no environment for
    // a moment.
    int carries = MarkOf(long(pid), mark.toStdString());
    QElapsedTimer starting;
    starting.start();
    while (carries == -1 && !ended(m_pidfd) && starting.elapsed() < 2000) {
        QThread::msleep(1);
        carries = MarkOf(long(pid), mark.toStdString());
    }
    if (carries != 1 || ended(m_pidfd)) {
        ::close(m_pidfd);
        m_pidfd = -1;
        m_why = QStringLiteral("process %1 is not one this test started: it has ended, or its id is another "
                               "program's")
                    .arg(pid);
    }
}

HeldProgram::~HeldProgram()
{
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

HeldProgram::HeldProgram(HeldProgram &&other) noexcept
    : m_pidfd(std::exchange(other.m_pidfd, -1)), m_childById(std::exchange(other.m_childById, false)),
      m_pid(std::exchange(other.m_pid, 0)), m_why(std::move(other.m_why))
{
}

HeldProgram &HeldProgram::operator=(HeldProgram &&other) noexcept
{
    if (this != &other) {
        if (m_pidfd >= 0)
            ::close(m_pidfd);
        m_pidfd = std::exchange(other.m_pidfd, -1);
        m_childById = std::exchange(other.m_childById, false);
        m_pid = std::exchange(other.m_pid, 0);
        m_why = std::move(other.m_why);
    }
    return *this;
}

bool HeldProgram::hasEnded() const
{
    if (m_childById)
        return !runningChild(m_pid);
    return m_pidfd < 0 || ended(m_pidfd);
}

QString HeldProgram::signal(int number) const
{
    if (m_childById) {
        if (!runningChild(m_pid))
            return QStringLiteral("process %1 has ended").arg(m_pid);
        return ::kill(pid_t(m_pid), number) == 0
                   ? QString()
                   : QStringLiteral("process %1 took no signal: %2").arg(m_pid).arg(systemError(errno));
    }
    if (m_pidfd < 0)
        return QStringLiteral("no program held: ") + m_why;
    if (::syscall(SYS_pidfd_send_signal, m_pidfd, number, nullptr, 0u) == 0)
        return QString();
    // A system that gives descriptors but takes no signal through them: a
    // running child's id is still its own, the descriptor held showing it runs.
    if (errno == ENOSYS && !ended(m_pidfd) && runningChild(m_pid))
        return ::kill(pid_t(m_pid), number) == 0
                   ? QString()
                   : QStringLiteral("process %1 took no signal: %2").arg(m_pid).arg(systemError(errno));
    return errno == ESRCH ? QStringLiteral("process %1 has ended").arg(m_pid)
                          : QStringLiteral("process %1 took no signal: %2").arg(m_pid).arg(systemError(errno));
}

QByteArray HeldProgram::RunMark()
{
    const QByteArray token = qgetenv(TestRunVariable);
    return token.isEmpty() ? QByteArray() : QByteArray(TestRunVariable) + '=' + token;
}

QString SignalProgram(const QProcess &process, int signal)
{
    const HeldProgram held(process);
    return held.signal(signal);
}
