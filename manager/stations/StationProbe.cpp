/*
 * Asks one station for its status through a client that lives for one probe, and reports the
 * outcome from a background thread. StartProbe stores the target and starts run, which passes it
 * to ProbeStation with the thread's interruption flag as the stop check. Stop sets that flag and
 * waits, and a probe that ends as Stopped emits nothing.
 */
#include "StationProbe.h"

#include "BlockingWait.h"
#include "ProcessEnd.h"
#include "ServiceClient.h"
#include "StationMessage.h"
#include "Timings.h"

ProbeResult ProbeStation(const ProbeTarget &t, const std::function<bool()> &stop)
{
    auto stopped = [&stop] { return stop && stop(); };
    ServiceClient client;
    client.SetStopCheck(stop);
    // A failure during a stop says nothing about the station, so the stop is asked about before
    // the station is blamed.
    if (!client.Init(t.port, t.address, t.stationId) || !client.Connect())
        return stopped() ? ProbeResult::Stopped : ProbeResult::NoConnection;
    if (!client.Send(StationMessage::Build(StationMessage::StatusProbe, t.stationId)))
        return stopped() ? ProbeResult::Stopped : ProbeResult::NoAnswer;
    quint32 value = 0;
    const bool accepted = client.RecvAckFor(&value, t.stationId);
    // Asked before accepted, so even an acknowledgement that did arrive counts as Stopped.
    if (stopped())
        return ProbeResult::Stopped;
    if (accepted)
        return ProbeResult::Acknowledged;
    return value == 99 ? ProbeResult::NoAnswer : ProbeResult::Refused;
}

ServerStatusDetectionThread::~ServerStatusDetectionThread()
{
    // Destroying a QThread that still runs aborts the program, so the thread has to end first.
    Stop();
    if (isRunning())
        ProcessEnd::ThreadOutlastedStop();
}

ServerStatusDetectionThread &ProbeThread()
{
    return ProcessEnd::Kept<ServerStatusDetectionThread>();
}

bool ServerStatusDetectionThread::StartProbe(const ProbeTarget &target)
{
    if (isRunning())
        return false;
    // The running check above keeps this write from racing the copy run takes.
    m_target = target;
    start(QThread::InheritPriority);
    return true;
}

void ServerStatusDetectionThread::Stop()
{
    if (!isRunning())
        return;
    requestInterruption();
    if (!BlockingWait::ThreadEnd(*this, Timings::ms(Timings::ThreadStop)))
        qWarning("Probe: the probe thread did not stop in time");
}

void ServerStatusDetectionThread::run()
{
    const ProbeTarget target = m_target;
    // The probe of a station already marked dead only sets its client up and
    // closes it again; the station stays dead.
    if (!target.alive) {
        ServiceClient client;
        client.Init(target.port, target.address, target.stationId);
        return;
    }
    const ProbeResult result = ProbeStation(target, [this] { return isInterruptionRequested(); });
    if (result != ProbeResult::Stopped)
        emit Probed(target.address, target.stationId, result == ProbeResult::Acknowledged);
}
