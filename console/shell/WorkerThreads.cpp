#include "WorkerThreads.h"

#include "BlockingWait.h"
#include "CallRules.h"
#include "EngineCommand.h"
#include "EngineStatusReply.h"
#include "LanMessageChannel.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ProcessEnd.h"
#include "TcpMessageChannel.h"
#include "Timings.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTimer>

std::atomic<bool> g_bStatusPollRunning{true};
std::atomic<int> g_nLocalInitStatus{0};

// The process-wide objects, defined in one place so that they are constructed
// in this order (and destroyed in the reverse order).
LibLANTransferThread g_LibLANTransferThread;
MainForm g_MainForm;
GetCurrentStatusThread g_GetCurrentStatusThread;
RecvIMThread g_RecvIMThread;
FindSIPServerThread g_FindSIPServerThread;
LocalInitThread g_LocalInitThread;
LoginStatusThread g_LoginStatusThread;
OrviManagerReceiverThread g_OrviManagerReceiverThread;
InstanceInitStatusThread g_InstanceInitStatusThread;
TCPMsgReceiverThread g_TCPMsgReceiverThread;
WaitForPhoneBookLoadThread g_WaitForPhoneBookLoadThread;
SipInitializeThread g_SipInitializeThread;
PresenceThread g_PresenceThread;
DbThread g_DbThread;
SendRecordedDataThread g_SendRecordedDataThread;

WorkerThread::WorkerThread()
{
    connect(this, &QThread::finished, this, [this] { m_stop = false; }, Qt::DirectConnection);
}

WorkerThread::~WorkerThread()
{
    // A thread still running at exit is asked to end. A class with members of
    // its own has stopped it already, before they went.
    StopBeforeDestruction();
}

void WorkerThread::StopBeforeDestruction()
{
    if (!Stop())
        ProcessEnd::ThreadOutlastedStop();
}

void WorkerThread::RequestStop()
{
    {
        QMutexLocker lock(&m_pauseLock);
        m_stop = true;
        m_wake.wakeAll();
    }
    quit();
}

bool WorkerThread::Pause(int ms)
{
    QDeadlineTimer deadline(qMax(0, ms));
    QMutexLocker lock(&m_pauseLock);
    while (!m_stop && !deadline.hasExpired())
        m_wake.wait(&m_pauseLock, deadline);
    return !m_stop;
}

bool WorkerThread::Stop()
{
    if (!isRunning()) {
        m_stop = false;
        return true;
    }
    RequestStop();
    const bool ended = BlockingWait::ThreadEnd(*this, Timings::ms(Timings::ThreadStop));
    if (ended)
        m_stop = false;
    return ended;
}

bool SendRecordedDataThread::Feed()
{
    QMutexLocker lock(&m_feedLock);
    if (m_looping)
        return false;
    // What is left of a run past its last look is its end: nothing in it waits.
    BlockingWait::ThreadEnd(*this, -1);
    m_looping = true;
    start();
    return true;
}

bool SendRecordedDataThread::GoesOn(bool (*handedOver)())
{
    QMutexLocker lock(&m_feedLock);
    m_looping = !StopRequested() && handedOver();
    return m_looping;
}

void GetCurrentStatusThread::Store(const EngineStatusReply &r, quint64 exchange)
{
    QMutexLocker lock(&m_csStatus);
    m_presence = r.presence;
    for (int i = 0; i < 5; ++i)
        m_nLevel[i] = r.levels[i];
    m_strCallState = r.callState;
    m_strCodec = r.codec;
    m_strStatus5 = r.status5;
    m_strStatus6 = r.status6;
    m_exchange = exchange;
}

bool GetCurrentStatusThread::PollOnce()
{
    // The reply is stored before the engine lock is released, so a command that
    // follows the poll sees the state the engine reported before it.
    QMutexLocker engine(&EngineCommandLock);
    // Told to end while it waited for the lock (the console's end, whose hang-up
    // held it): no exchange more with an engine that may not answer.
    if (!g_bStatusPollRunning || StopRequested())
        return false;
    const EngineCommand::Result result = EngineCommand::Send(EngineCommand::StatusPoll());
    EngineStatusReply reply;
    if (!result.accepted() || !ParseEngineStatusReply(result.reply, reply))
        return false;
    Store(reply, result.exchange);
    // For an end at once that cannot ask the window, which may be busy with
    // what this reply shows (a call page to build).
    EngineCommand::NoteEngineCall(result.exchange,
                                  !reply.callState.isEmpty() && !CallRules::EngineCallEnded(reply.callState));
    return true;
}

void GetCurrentStatusThread::run()
{
    while (g_bStatusPollRunning && !StopRequested()) {
        PollOnce();
        if (!Pause(Timings::ms(Timings::StatusPoll)))
            return;
    }
}

bool StopStatusPoll()
{
    g_bStatusPollRunning = false;
    // The poll ends its exchange first, which an engine that does not answer
    // draws out: the window shows that it waits.
    return g_GetCurrentStatusThread.Stop();
}

void WaitForPhoneBookLoadThread::run()
{
    while (!StopRequested() && m_loading)
        Pause(1);
}

void StopAllWorkerThreads()
{
    g_bStatusPollRunning = false;
    if (g_RecvIMThread.isRunning())
        CLanMessageChannel::instance()->CloseSocket();
    if (g_TCPMsgReceiverThread.isRunning())
        CTcpMessageChannel::instance()->CloseSocket();
    // The reverse of the order of construction.
    for (WorkerThread *t : std::initializer_list<WorkerThread *>{
             &g_SendRecordedDataThread, &g_DbThread, &g_PresenceThread, &g_SipInitializeThread,
             &g_WaitForPhoneBookLoadThread, &g_TCPMsgReceiverThread, &g_InstanceInitStatusThread,
             &g_OrviManagerReceiverThread, &g_LoginStatusThread, &g_LocalInitThread, &g_FindSIPServerThread,
             &g_RecvIMThread, &g_GetCurrentStatusThread, &g_LibLANTransferThread})
        if (t->isRunning() && !t->Stop())
            qWarning("A worker thread did not end within %d ms", Timings::ms(Timings::ThreadStop));
}

void LocalInitThread::run()
{
    while (g_nLocalInitStatus != 1 && !StopRequested())
        Pause(10);
}

void FileShareThread::run() {}
