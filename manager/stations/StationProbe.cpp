#include "StationProbe.h"

#include "Timings.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QtDebug>

namespace {

constexpr int HeaderSize = 22;
constexpr int AckSize = 24;
constexpr int StatusProbeType = 15;
constexpr int Slice = 50;   // longest single wait, so a stop is seen soon

bool stopped(const std::function<bool()> &stop)
{
    return stop && stop();
}

bool connectTo(QTcpSocket &socket, const ProbeTarget &t, const std::function<bool()> &stop)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        socket.abort();
        socket.connectToHost(t.address, quint16(t.port));
        QDeadlineTimer deadline(Timings::ms(Timings::ConnectAttempt));
        while (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState
               && !deadline.hasExpired() && !stopped(stop))
            socket.waitForConnected(int(qMin<qint64>(Slice, qMax<qint64>(1, deadline.remainingTime()))));
        if (socket.state() == QAbstractSocket::ConnectedState)
            return true;
        if (stopped(stop))
            return false;
    }
    return false;
}

}

ProbeResult ProbeStation(const ProbeTarget &t, const std::function<bool()> &stop)
{
    QTcpSocket socket;
    if (!connectTo(socket, t, stop))
        return stopped(stop) ? ProbeResult::Stopped : ProbeResult::NoConnection;

    QByteArray header(HeaderSize, '\0');
    header[1] = char(StatusProbeType);
    header.replace(2, qMin(t.stationId.size(), 16), t.stationId.left(16));
    socket.write(header);

    const QByteArray wanted = t.stationId.left(16);
    QByteArray frame;
    QDeadlineTimer deadline(Timings::ms(Timings::ProbeAck));
    while (!deadline.hasExpired() && !stopped(stop)) {
        if (socket.bytesAvailable() < AckSize - frame.size()
            && !socket.waitForReadyRead(int(qMin<qint64>(Slice, qMax<qint64>(1, deadline.remainingTime()))))) {
            if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
                break;
            continue;
        }
        frame += socket.read(AckSize - frame.size());
        if (frame.size() < AckSize)
            continue;
        const QByteArray id = frame.mid(2, 16);
        const QByteArray text = id.left(id.indexOf('\0') < 0 ? 16 : id.indexOf('\0'));
        if (text == wanted) {
            const int kind = (quint8(frame.at(0)) >> 6) & 3;
            return kind == 2 ? ProbeResult::Refused : ProbeResult::Acknowledged;
        }
        frame.clear();   // another station's acknowledgement
    }
    if (stopped(stop))
        return ProbeResult::Stopped;
    qInfo("spurious data");
    return ProbeResult::NoAnswer;
}

ServerStatusDetectionThread::~ServerStatusDetectionThread()
{
    Stop();
}

ServerStatusDetectionThread &ProbeThread()
{
    static ServerStatusDetectionThread thread;
    return thread;
}

bool ServerStatusDetectionThread::StartProbe(const ProbeTarget &target)
{
    if (isRunning())
        return false;
    m_target = target;
    start(QThread::InheritPriority);
    return true;
}

void ServerStatusDetectionThread::Stop()
{
    if (!isRunning())
        return;
    requestInterruption();
    if (!wait(Timings::ms(Timings::ThreadStop)))
        qWarning("Probe: the probe thread did not stop in time");
}

void ServerStatusDetectionThread::run()
{
    const ProbeTarget target = m_target;
    const ProbeResult result = ProbeStation(target, [this] { return isInterruptionRequested(); });
    if (result != ProbeResult::Stopped)
        emit Probed(target.address, target.stationId, result == ProbeResult::Acknowledged);
}
