#pragma once
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

#include "WorkerThread.h"
#include "ManagerLinkThreads.h"

struct EngineStatusReply;

// The status poll: sends "42" every Timings::StatusPoll ms while
// g_bStatusPollRunning is set and keeps the last good reply, guarded by
// m_csStatus. Lock order: EngineCommandLock first, then m_csStatus; readers take
// m_csStatus alone, copy and release it.
class GetCurrentStatusThread : public WorkerThread
{
public:
    ~GetCurrentStatusThread() override { StopBeforeDestruction(); }

    QString m_strCallState;
    QString m_strCodec;
    QString m_strStatus5;
    QString m_strStatus6;
    int m_nLevel[5] = {0, 0, 0, 0, 0};
    QStringList m_presence;
    // The place of the exchange whose reply is stored (EngineCommand::Result::exchange).
    quint64 m_exchange = 0;
    QRecursiveMutex m_csStatus;

    // Stores a parsed reply under m_csStatus.
    void Store(const EngineStatusReply &reply, quint64 exchange = 0);
    // One exchange: true when a reply was stored.
    bool PollOnce();

protected:
    void run() override;
};

extern std::atomic<bool> g_bStatusPollRunning;   // the poll loops while it is set (initially true)

// Clears g_bStatusPollRunning and waits for the poll to end its current cycle.
bool StopStatusPoll();

// Threads whose bodies belong to other parts of the console; see each run().
class PresenceThread : public WorkerThread { protected: void run() override; };
class RecvIMThread : public WorkerThread { protected: void run() override; };
// Reads the report or playlist item of CWavFileSource at its own pace while it
// plays into a call line; the GUI thread binds it to a line before starting it.
class SendRecordedDataThread : public WorkerThread
{
public:
    ~SendRecordedDataThread() override { StopBeforeDestruction(); }

    std::atomic<int> BackendIndex{0};        // the engine backend index of the line it serves
    std::atomic<bool> HostConference{false};

    // Has the file just handed to the source read: starts the thread unless its
    // loop is still going. A loop that has not yet taken its last look at the
    // source reads the new file itself; one past that look is waited for and
    // the thread started anew. (A thread seen running at the very moment its
    // loop ended would otherwise be left alone, and the file never read.)
    // True when it started the thread.
    bool Feed();

protected:
    void run() override;

private:
    // The last look of a run, under the lock Feed takes: true when `handedOver`
    // finds a file handed over since the loop ended, so that the run goes on
    // with it; false ends the run.
    bool GoesOn(bool (*handedOver)());

    QMutex m_feedLock;
    bool m_looping = false;                  // guarded by m_feedLock
};
class LibLANTransferThread : public WorkerThread { protected: void run() override; };
class PlaylistThread : public WorkerThread { protected: void run() override; };
class DecodeAudioThread : public WorkerThread
{
public:
    ~DecodeAudioThread() override { StopBeforeDestruction(); }

    QString SourcePath;   // set by the starter before each start
    QString TargetPath;
protected:
    void run() override;
};
// One console-to-console message; the starter fills the three texts first.
class SendIMThread : public WorkerThread
{
public:
    ~SendIMThread() override { StopBeforeDestruction(); }

    QString Mode;          // "lan" sends over the peer channel; "wan" sends nothing
    QString PeerAddress;   // dotted IPv4 address of the peer console
    QString Text;
protected:
    void run() override;
};
class FileShareProcThread : public WorkerThread { protected: void run() override; };
class DbThread : public WorkerThread { protected: void run() override; };
// SipInitializeThread, LoginStatusThread, OrviManagerReceiverThread and
// InstanceInitStatusThread: ManagerLinkThreads.h.
class TCPMsgReceiverThread : public WorkerThread { protected: void run() override; };
class FindSIPServerThread : public WorkerThread { protected: void run() override; };

// Returns once neither post-login timer of the main window is active. The
// timers live on the GUI thread, which hands their state over through
// SetLoading; callers run a local event loop until finished().
class WaitForPhoneBookLoadThread : public WorkerThread
{
public:
    ~WaitForPhoneBookLoadThread() override { StopBeforeDestruction(); }
    void SetLoading(bool loading) { m_loading = loading; }
protected:
    void run() override;
private:
    std::atomic<bool> m_loading{false};
};

// Sleeps 10 ms at a time until g_nLocalInitStatus becomes 1.
class LocalInitThread : public WorkerThread { protected: void run() override; };
extern std::atomic<int> g_nLocalInitStatus;

// SendFileThread, the worker of one file offer: console/chat/TransferWorkers.h.
// An offered file: the thread ends at once.
class FileShareThread : public WorkerThread { protected: void run() override; };

// Stops every process-wide thread that still runs, the message receiver after
// its socket has been closed. main() calls it before it returns, so no thread
// runs into the destruction of the objects below or of what they use.
void StopAllWorkerThreads();

// The process-wide thread objects, constructed before main in this order and
// destroyed in the reverse order at exit.
extern LibLANTransferThread g_LibLANTransferThread;
extern GetCurrentStatusThread g_GetCurrentStatusThread;
extern RecvIMThread g_RecvIMThread;
extern FindSIPServerThread g_FindSIPServerThread;
extern LocalInitThread g_LocalInitThread;
extern LoginStatusThread g_LoginStatusThread;
extern OrviManagerReceiverThread g_OrviManagerReceiverThread;
extern InstanceInitStatusThread g_InstanceInitStatusThread;
extern TCPMsgReceiverThread g_TCPMsgReceiverThread;
extern WaitForPhoneBookLoadThread g_WaitForPhoneBookLoadThread;
extern SipInitializeThread g_SipInitializeThread;
extern PresenceThread g_PresenceThread;
extern DbThread g_DbThread;
extern SendRecordedDataThread g_SendRecordedDataThread;
