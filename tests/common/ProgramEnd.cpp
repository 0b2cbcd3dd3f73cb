#include "ProgramEnd.h"

#include <QProcess>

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
