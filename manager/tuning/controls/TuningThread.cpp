/*
 * Gives a worker loop a stop flag and a pause that the flag cuts short, so that Stop() can end the
 * thread within a bounded wait.
 */
#include "TuningThread.h"

#include "BlockingWait.h"
#include "ProcessEnd.h"
#include "Timings.h"

#include <QDeadlineTimer>

TuningThread::TuningThread()
{
    // The direct connection clears the flag without needing an event loop, so a later start does
    // not see the old request.
    connect(this, &QThread::finished, this, [this] { stopRequested = false; }, Qt::DirectConnection);
}

TuningThread::~TuningThread()
{
    // Destroying a running QThread aborts the process.
    StopBeforeDestruction();
}

void TuningThread::StopBeforeDestruction()
{
    if (!Stop())
        ProcessEnd::ThreadOutlastedStop();
}

void TuningThread::RequestStop()
{
    // Without the lock, the wake-up could fall between Pause's test of the flag and its wait, and
    // be lost.
    QMutexLocker lock(&pauseLock);
    stopRequested = true;
    wake.wakeAll();
}

bool TuningThread::Stop()
{
    if (!isRunning())
        return true;
    RequestStop();
    quit();
    return BlockingWait::ThreadEnd(*this, Timings::ms(Timings::ThreadStop));
}

bool TuningThread::Pause(int ms)
{
    if (ms <= 0) {
        yieldCurrentThread();
        return !stopRequested;
    }
    QDeadlineTimer deadline(ms);
    QMutexLocker lock(&pauseLock);
    while (!stopRequested && !deadline.hasExpired())
        wake.wait(&pauseLock, deadline);
    return !stopRequested;
}
