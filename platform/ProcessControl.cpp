#include "ProcessControl.h"

#include <QHash>
#include <QProcess>

namespace {

// Programs started and not yet seen to end, by process id.
QHash<qint64, QProcess *> &launched()
{
    static QHash<qint64, QProcess *> table;
    return table;
}

constexpr int EndWaitMs = 3000;

}

namespace ProcessControl {

qint64 Launch(const QString &program, const QStringList &arguments, QString *error)
{
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->start(program, arguments);
    if (!process->waitForStarted()) {
        if (error)
            *error = process->errorString();
        delete process;
        return 0;
    }
    const qint64 pid = process->processId();
    launched().insert(pid, process);
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process, [pid, process] {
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

bool EndLaunched(qint64 pid)
{
    if (!IsLaunchedAndRunning(pid))
        return false;
    QProcess *process = launched().value(pid);
    process->kill();
    process->waitForFinished(EndWaitMs);
    return true;
}

}
