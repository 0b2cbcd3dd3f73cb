#pragma once
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// The console's worker threads. None is ever terminated: the owner asks a thread
// to stop, its body sees StopRequested() at its next check and returns, and the
// owner waits a bounded time (Timings::ThreadStop). Bodies that loop must check
// StopRequested() (or their own flag) at least once per pass, and wait between
// passes with Pause(), which a stop request ends at once: a thread sleeps its
// whole period in one wait instead of waking up to look at the flag.
//
// A class whose run() uses members of its own stops the thread in its own
// destructor (StopBeforeDestruction()): this base's destructor runs only after
// those members are gone, too late for a thread that still reads or writes them.
class WorkerThread : public QThread
{
public:
    WorkerThread();
    ~WorkerThread() override;

    // Also ends a wait in Pause() and the thread's event loop, if it runs one.
    void RequestStop();
    bool StopRequested() const { return m_stop; }
    // Asks the thread to stop and waits for it; true when it is not running
    // afterwards. A thread that has ended can be started again: the request is
    // forgotten when its run ends.
    bool Stop();

    // Stop() for a destructor: a thread that outlasts it as the process ends
    // ends the process with it (ProcessEnd).
    void StopBeforeDestruction();

protected:
    // Waits ms milliseconds; returns at once, false, when a stop is asked
    // meanwhile (or was before).
    bool Pause(int ms);

private:
    QMutex m_pauseLock;
    QWaitCondition m_wake;
    std::atomic<bool> m_stop{false};
};
