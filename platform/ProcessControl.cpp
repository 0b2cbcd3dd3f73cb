#include "ProcessControl.h"

#include "BlockingWait.h"

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QVariant>

#include <unistd.h>

namespace {

// Programs started and not yet ended or seen to end, by process id. Made once
// and kept to the end of the process: a program still running or not yet
// collected then stays one of this program's objects.
QHash<qint64, QProcess *> &launched()
{
    static auto *table = new QHash<qint64, QProcess *>;
    return *table;
}

// Programs ended (killed) and not yet collected: their objects go once the event
// loop has seen them end.
QSet<QProcess *> &ending()
{
    static auto *set = new QSet<QProcess *>;
    return *set;
}

// A program of a session of its own: it has no terminal, and what is sent to
// this program's process group (Ctrl+C in its terminal, the terminal's hang-up)
// does not reach it.
class OwnSessionProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::setsid(); }
};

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
    auto *process = new OwnSessionProcess;
    // What a started program prints goes to this program's messages (the
    // manager's trace), line by line with its process id, not to the terminal.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Outside the terminal's session nothing would stop it reading the keys
    // typed for the shell; it reads nothing of ours either.
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process] { passOn(process, false); });
    process->start(program, arguments);
    // Ours from its fork on: an end at once that the wait for its start carries
    // out ends it with the others, whatever moment of its start it meets.
    const qint64 pid = process->processId();
    if (pid > 0) {
        process->setProperty("pid", pid);
        launched().insert(pid, process);
    }
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process, [pid, process] {
        passOn(process, true);
        if (launched().value(pid) == process)
            launched().remove(pid);
        ending().remove(process);
        process->deleteLater();
    });
    // As long as QProcess's own wait for a start.
    const bool started = BlockingWait::ProcessStart(*process, 30000);
    if (started && launched().value(pid) == process)
        return pid;
    if (error)
        *error = started ? QStringLiteral("ended as it started")
                         : process->state() == QProcess::NotRunning ? process->errorString()
                                                                    : QStringLiteral("not started in time");
    if (process->state() == QProcess::NotRunning) {
        if (launched().value(pid) == process)
            launched().remove(pid);
        ending().remove(process);
        delete process;
    } else {
        // Killed and not waited for (deleting it would wait): the event loop
        // collects it once it has gone.
        EndLaunched(pid);
    }
    return 0;
}

bool IsLaunchedAndRunning(qint64 pid)
{
    QProcess *process = launched().value(pid);
    return process && process->state() == QProcess::Running;
}

bool EndLaunched(qint64 pid)
{
    // Also one still starting: it is ours from its fork on.
    QProcess *process = launched().value(pid);
    if (!process || process->state() == QProcess::NotRunning)
        return false;
    // Killed, not asked: a program asked to end would end its own way (a console
    // hangs up its calls), or not at all while it is stopped. Nothing waits for
    // it; the event loop collects it, and its id is not ours to end any more.
    launched().remove(pid);
    ending().insert(process);
    process->kill();
    return true;
}

void EndAllLaunched()
{
    const QList<qint64> running = launched().keys();
    for (qint64 pid : running)
        EndLaunched(pid);
}

}
