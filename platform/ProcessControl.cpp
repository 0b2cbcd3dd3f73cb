#include "ProcessControl.h"

#include "BlockingWait.h"
#include "QuitSignals.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <QVariant>

namespace {

// Programs started and not yet seen to end, by process id.
QHash<qint64, QProcess *> &launched()
{
    static QHash<qint64, QProcess *> table;
    return table;
}

// How long a program asked to end has before it is killed, and how long its
// kill is waited for.
constexpr int EndWaitMs = 3000;
constexpr int KillWaitMs = 1000;
// An end at once asks its programs again after this long.
constexpr int AskAgainMs = 300;

const QElapsedTimer &sinceStart()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started;
}

// The complete lines the program printed (all of it once it has ended).
void passOn(QProcess *process, bool ended)
{
    while (process->canReadLine() || (ended && process->bytesAvailable() > 0))
        qInfo("Process %lld: %s", process->property("pid").toLongLong(), process->readLine().trimmed().constData());
}

}

namespace ProcessControl {

qint64 Launch(const QString &program, const QStringList &arguments, QString *error)
{
    auto *process = new QProcess;
    // What a started program prints goes to this program's messages (the
    // manager's trace), line by line with its process id, not to the terminal.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process] { passOn(process, false); });
    process->start(program, arguments);
    // As long as QProcess's own wait for a start.
    if (!BlockingWait::ProcessStart(*process, 30000)) {
        if (error)
            *error = process->errorString();
        delete process;
        return 0;
    }
    const qint64 pid = process->processId();
    process->setProperty("pid", pid);
    launched().insert(pid, process);
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process, [pid, process] {
        passOn(process, true);
        if (launched().value(pid) == process)
            launched().remove(pid);
        process->deleteLater();
    });
    return pid;
}

bool IsLaunchedAndRunning(qint64 pid)
{
    QProcess *process = launched().value(pid);
    return process && process->state() == QProcess::Running;
}

bool AskToEnd(qint64 pid)
{
    if (!IsLaunchedAndRunning(pid))
        return false;
    QProcess *process = launched().value(pid);
    if (!process->property("askedAt").isValid())
        process->setProperty("askedAt", sinceStart().elapsed());
    process->terminate();
    return true;
}

bool EndLaunched(qint64 pid)
{
    if (!IsLaunchedAndRunning(pid))
        return false;
    QProcess *process = launched().value(pid);
    if (!process->property("askedAt").isValid())
        AskToEnd(pid);
    const qint64 askedAt = process->property("askedAt").toLongLong();
    // Waits with no event loop: an end at once asked for meanwhile is carried
    // out between slices.
    const auto waitUntil = [process](qint64 until) {
        while (process->state() != QProcess::NotRunning && sinceStart().elapsed() < until && !process->waitForFinished(10))
            QuitSignals::EndAtOnceIfAsked();
    };
    waitUntil(askedAt + EndWaitMs);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        waitUntil(sinceStart().elapsed() + KillWaitMs);
    }
    return true;
}

void EndAllLaunched()
{
    QList<QProcess *> running;
    for (QProcess *process : launched()) {
        if (process->state() == QProcess::Running) {
            process->terminate();
            running << process;
        }
    }
    if (running.isEmpty())
        return;
    // Past the moment in which a console takes two requests for one.
    QThread::msleep(AskAgainMs);
    for (QProcess *process : running) {
        if (process->state() == QProcess::Running)
            process->terminate();
    }
}

}
