/*
 * Stops and waits for the profile dialog's workers and implements the station version probe, the
 * one worker here whose run does anything. SetStationIndex copies the station's connection data on
 * the GUI thread, the probe works on that copy, and report queues each status back to the thread
 * of m_context. Stopping the probe raises a flag that its client polls, then waits a bounded time.
 */
#include "ProfileWorkers.h"

#include "BlockingWait.h"
#include "ProfileMgmtController.h"
#include "ServiceClient.h"
#include "StationLists.h"
#include "Timings.h"

#include <QMetaObject>
#include <QtEndian>

namespace {

void waitFor(QThread *thread)
{
    if (!BlockingWait::ThreadEnd(*thread, Timings::ms(Timings::ThreadStop)))
        qWarning("Profile management: a worker did not end in time");
}

}

void CSynchProfilesonAllStationsThread::StopThread()
{
    if (m_owner) {
        if (m_owner->VersionProbe().isRunning())
            m_owner->VersionProbe().StopThread();
        if (m_owner->ServerInfoWorker().isRunning())
            m_owner->ServerInfoWorker().StopThread();
    }
    waitStopped();
}

// The destructor calls this instead of StopThread, so destruction does not reach through m_owner
// to the other workers.
void CSynchProfilesonAllStationsThread::waitStopped()
{
    waitFor(this);
}

void CDeleteProfilesonAllStationsThread::StopThread()
{
    {
        QMutexLocker lock(&m_lock);
        requestInterruption();
    }
    waitFor(this);
}

CShowProfiles::~CShowProfiles()
{
    // The thread has to be over before its buffer is freed.
    waitFor(this);
    delete[] m_buffer;
}

void CShowProfiles::StopThread()
{
    if (m_owner && m_owner->VersionProbe().isRunning())
        m_owner->VersionProbe().StopThread();
    waitFor(this);
}

void CServerVersionThread::SetStationIndex(int index)
{
    m_stationIndex = index;
    // A flag left by an earlier StopThread would make the next run's stop check answer true from
    // the start.
    m_stop = false;
    const QList<ServerInfo> &list = Stations().serverList;
    if (index >= 0 && index < list.size()) {
        m_port = list.at(index).messagePort;
        m_address = list.at(index).address;
        m_stationId = list.at(index).stationId;
    } else {
        m_port = 0;
        m_address.clear();
        m_stationId.clear();
    }
}

void CServerVersionThread::StopThread()
{
    m_stop = true;
    m_connected = false;
    waitFor(this);
}

std::optional<int> CServerVersionThread::MajorVersion(const QByteArray &reply)
{
    if (reply.size() < 8)
        return std::nullopt;
    // The major number is the upper half of the first word: 0x000B0002 gives 11, the required one.
    return int(qFromBigEndian<quint32>(reply.constData()) >> 16);
}

void CServerVersionThread::report(const QString &status)
{
    // The statuses belong to the controller's thread.
    const int index = m_stationIndex;
    auto sink = m_report;
    // Index and text are captured by value, since m_stationIndex may already name another station
    // when the event is delivered.
    if (m_context && sink)
        QMetaObject::invokeMethod(m_context, [sink, index, status] { sink(index, status); }, Qt::QueuedConnection);
}

void CServerVersionThread::run()
{
    m_connected = false;
    ServiceClient client;
    client.SetStopCheck([this] { return m_stop.load(); });
    report(QStringLiteral("Connecting...."));
    if (!client.Init(m_port, m_address, m_stationId) || !client.Connect()) {
        report(QStringLiteral("Connection Error"));
        client.Close();
        return;
    }
    m_connected = true;
    if (!client.Send(StationMessage::Build(VersionMessage, m_stationId))) {
        report(QStringLiteral("Connection Error"));
        client.Close();
        m_connected = false;
        return;
    }
    quint32 size = 0;
    QByteArray reply;
    // Without an acknowledgement the reply stays empty, MajorVersion yields nothing, and the
    // station is reported as incompatible, not as a connection error.
    if (client.RecvAckFor(&size, m_stationId))
        reply = client.Receive(int(qMin<quint32>(size, MaxReply)), Timings::StationReceive);
    const std::optional<int> major = MajorVersion(reply);
    // A station that passes keeps the status it had while the probe ran.
    if (major != RequiredMajor)
        report(QStringLiteral("Version Incompatible"));
    client.Close();
    m_connected = false;
}
