#include "StationStandin.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtEndian>
#include <cmath>

namespace {

constexpr int HeaderSize = 22;
constexpr int AckSize = 24;
constexpr quint32 MaxPayload = 1 << 20;
constexpr int StatusProbe = 15;

QByteArray ack(bool accepted, int type, const QByteArray &stationId, quint16 code)
{
    QByteArray a(AckSize, '\0');
    a[0] = char(accepted ? 0x40 : 0x80);
    a[1] = char(type);
    a.replace(2, qMin(stationId.size(), 16), stationId.left(16));
    qToBigEndian<quint16>(code, a.data() + 22);
    return a;
}

}

StationStandin::StationStandin(const Options &options, QObject *parent)
    : QObject(parent), m_options(options),
      m_server("station-standin", [this](QTcpSocket *s, QObject *) {
          connect(s, &QTcpSocket::readyRead, s, [this, s] { onMessage(s); });
      })
{
    m_stationId = options.stationId;
    if (m_stationId.isEmpty())
        m_stationId = "orviStation" + QByteArray::number(options.address.toIPv4Address() & 0xff).rightJustified(3, '0');
    m_options.instances = qBound(0, options.instances, 16);
    connect(&m_timer, &QTimer::timeout, this, &StationStandin::announce);
}

StationStandin::~StationStandin()
{
    stop();
}

bool StationStandin::start()
{
    stop();
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    m_udp = new QUdpSocket(this);
    if (!m_udp->bind(m_options.address, 0))
        return false;
    if (m_options.messagePort && !m_server.start(m_options.messagePort, m_options.address))
        return false;
    setAnnouncing(true);
    return true;
}

void StationStandin::stop()
{
    m_timer.stop();
    m_server.stop();
    delete m_udp;
    m_udp = nullptr;
}

void StationStandin::setAnnouncing(bool announcing)
{
    if (!announcing) {
        m_timer.stop();
        return;
    }
    if (m_timer.isActive())
        return;
    announce();
    m_timer.start(m_options.intervalMs);
}

bool StationStandin::setListening(bool listening)
{
    return m_server.setListening(listening);
}

void StationStandin::setProbeAnswer(ProbeAnswer answer)
{
    QMutexLocker lock(&m_lock);
    m_probeAnswer = answer;
}

QList<StationStandin::LogEntry> StationStandin::log() const
{
    QMutexLocker lock(&m_lock);
    return m_log;
}

QByteArray StationStandin::InstanceStatus(int n, bool onCall, int level1, int level2)
{
    const QByteArray id = "orviHost" + QByteArray::number(n).rightJustified(2, '0');
    const QByteArray name = "Studio " + QByteArray::number(n);
    QList<QByteArray> f = {QByteArray::number(n), "", "", "2", id, name, "", "", "",
                           onCall ? "1" : "0", onCall ? "reporter01" : "", "",
                           QByteArray::number(level1), QByteArray::number(level2), "0", "0", name,
                           "0;0;0;0;0;0;0;0;0;0;0;0", "0"};
    return f.join(',');
}

QByteArray StationStandin::datagram() const
{
    QList<QByteArray> fields = {m_stationId};
    int onCall = 0;
    for (int n = 1; n <= 16; ++n) {
        if (n > m_options.instances) {
            fields.append("EmptyStatus");
            continue;
        }
        // In the demo the levels swing and instance 1 is on a call every other
        // ten announcements.
        const bool call = m_options.demo && n == 1 && (m_round / 10) % 2 == 1;
        const int level = m_options.demo ? int(50 + 45 * std::sin((m_round + n) * 0.7)) : 0;
        onCall += call;
        fields.append(InstanceStatus(n, call, level, m_options.demo ? 100 - level : 0));
    }
    fields.append(QByteArray::number(m_options.instances));
    fields.append(QByteArray::number(onCall));
    fields.append("1");
    return fields.join('$');
}

void StationStandin::announce()
{
    if (!m_udp)
        return;
    const QByteArray d = datagram();
    m_udp->writeDatagram(d, m_options.target, m_options.discoveryPort);
    ++m_round;
    emit announced(d);
}

void StationStandin::onMessage(QTcpSocket *s)
{
    QByteArray buffer = s->property("buffer").toByteArray() + s->readAll();
    while (buffer.size() >= HeaderSize) {
        const quint32 length = qFromBigEndian<quint32>(buffer.constData() + 18);
        if (length > MaxPayload) {
            s->abort();
            return;
        }
        if (quint32(buffer.size()) < HeaderSize + length)
            break;
        const int type = quint8(buffer.at(1));
        const QByteArray idField = buffer.mid(2, 16);
        const QByteArray id = idField.left(idField.indexOf('\0') < 0 ? 16 : idField.indexOf('\0'));
        buffer.remove(0, int(HeaderSize + length));
        ProbeAnswer answer;
        {
            QMutexLocker lock(&m_lock);
            m_log.append({QDateTime::currentMSecsSinceEpoch() - m_startMs, type, id});
            answer = m_probeAnswer;
        }
        emit messageReceived(type, id);
        if (type != StatusProbe) {
            s->write(ack(false, type, m_stationId, 1));
            continue;
        }
        switch (answer) {
        case ProbeAnswer::Accept:
            s->write(ack(true, type, m_stationId, 0));
            break;
        case ProbeAnswer::Refuse:
            s->write(ack(false, type, m_stationId, 1));
            break;
        case ProbeAnswer::Silent:
            break;
        case ProbeAnswer::ForeignThenAccept:
            s->write(ack(true, type, "otherStation", 0));
            s->write(ack(true, type, m_stationId, 0));
            break;
        case ProbeAnswer::Close:
            s->disconnectFromHost();
            return;
        }
    }
    s->setProperty("buffer", buffer);
}
