#pragma once
#include <QThread>

#include <atomic>

// The console's worker threads. None is ever terminated: the owner asks a thread
// to stop, its body sees StopRequested() at its next check and returns, and the
// owner waits a bounded time (Timings::ThreadStop). Bodies that loop must check
// StopRequested() (or their own flag) at least once per pass.
class WorkerThread : public QThread
{
public:
    WorkerThread();
    ~WorkerThread() override;

    void RequestStop() { m_stop = true; }
    bool StopRequested() const { return m_stop; }
    // Asks the thread to stop and waits for it; true when it is not running
    // afterwards. A thread that has ended can be started again: the request is
    // forgotten when its run ends.
    bool Stop();

private:
    std::atomic<bool> m_stop{false};
};
