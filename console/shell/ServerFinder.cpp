/*
 * Lets one side broadcast a marker plus its computer name over UDP and the other turn such a
 * datagram into "address*name". Announce and ListenForServer block their calling thread, each on
 * its own local socket. StopAnnounce, called from another thread, ends the sending loop through
 * the shared flag, mutex and wait condition.
 */
#include "ServerFinder.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QSysInfo>
#include <QUdpSocket>

namespace {
CServerFinder *g_finder = nullptr;
const char *const kBeaconMarker = "*#ORVI*#";
}

CServerFinder *CServerFinder::instance()
{
    if (!g_finder)
        g_finder = new CServerFinder;
    return g_finder;
}

void CServerFinder::ReleaseInstance()
{
    delete g_finder;
    g_finder = nullptr;
}

quint16 CServerFinder::Port()
{
    bool ok = false;
    const int v = qEnvironmentVariable("ORVI_FINDER_PORT").toInt(&ok);
    // Unset, non-numeric or out-of-range values fall back: "70000" gives 8000.
    return quint16(ok && v > 0 && v <= 65535 ? v : 8000);
}

QByteArray CServerFinder::Beacon()
{
    return QByteArray(kBeaconMarker) + QSysInfo::machineHostName().toLocal8Bit().left(127);
}

bool CServerFinder::Announce()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return false;
    m_stop.store(false);
    QMutexLocker lock(&m_stopLock);
    while (!m_stop.load()) {
        socket.writeDatagram(Beacon(), QHostAddress::Broadcast, Port());
        // The wait releases the lock while it sleeps, which is what lets StopAnnounce in; holding
        // it otherwise means no wake-up falls between the flag test and the wait.
        m_stopped.wait(&m_stopLock, 10);
    }
    return true;
}

void CServerFinder::StopAnnounce()
{
    QMutexLocker lock(&m_stopLock);
    m_stop.store(true);
    m_stopped.wakeAll();
}

void CServerFinder::ListenForServer(QString &result, int timeoutMs)
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, Port(), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return;
    if (!socket.waitForReadyRead(timeoutMs))
        return;
    const QString server = ServerOf(socket.receiveDatagram(256));
    if (!server.isEmpty())
        result = server;
}

std::optional<QString> CServerFinder::AnnouncedName(const QByteArray &datagram)
{
    const QString text = QString::fromLocal8Bit(datagram);
    if (!text.contains(QLatin1String(kBeaconMarker)))
        return std::nullopt;
    // "*#ORVI*#desk#2" splits into "*", "ORVI*", "desk" and "2", so index 2 is "desk".
    return text.split('#').value(2);
}

QString CServerFinder::ServerOf(const QNetworkDatagram &datagram)
{
    const std::optional<QString> name = AnnouncedName(datagram.data());
    return name ? datagram.senderAddress().toString() + '*' + *name : QString();
}
