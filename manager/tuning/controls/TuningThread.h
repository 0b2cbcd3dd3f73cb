#pragma once
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// Worker threads of the tuning screen. None is ever terminated: Stop() asks the
// body to return (it sees StopRequested() or wakes from Pause early) and waits a
// bounded time (Timings::ThreadStop).
class TuningThread : public QThread
{
public:
    TuningThread();
    ~TuningThread() override;

    void RequestStop();
    bool StopRequested() const { return stopRequested; }
    // True when the thread is not running afterwards; a thread that ended can be
    // started again.
    bool Stop();
    // Stop() for a destructor: a thread that outlasts it as the process ends
    // ends the process with it (ProcessEnd). A class whose run() uses members of
    // its own calls it in its own destructor, before those members go.
    void StopBeforeDestruction();

protected:
    // Sleeps up to ms milliseconds; false when a stop was asked meanwhile.
    bool Pause(int ms);

private:
    QMutex pauseLock;
    QWaitCondition wake;
    std::atomic<bool> stopRequested{false};
};
