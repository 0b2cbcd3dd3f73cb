/*
 * Receives and sends short texts over TCP or UDP with sockets local to each call, so the singleton
 * holds only a stop flag and a count of receives under way. Blocked receives wait in slices of
 * kStopPollMs and test the flag between them. CloseSocket merely raises the flag, and the receive
 * that sees it clears it with takeStop. ReleaseInstance raises it too, then waits for the count to
 * reach zero before deleting the object those receives are using.
 */
#include "TcpMessageChannel.h"

#include "BlockingWait.h"
#include "LanMessageChannel.h"
#include "Timings.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <cstdio>

namespace {

CTcpMessageChannel *g_channel = nullptr;
QBasicMutex g_channelLock;
// How often a blocked receive looks at the stop request.
const int kStopPollMs = 50;

bool validPort(int port)
{
    return port > 0 && port <= 65535;
}

// Counts a receive for as long as its scope lasts, so each early return also lowers the count
// ReleaseInstance waits on.
struct Inside {
    std::atomic<int> &count;
    explicit Inside(std::atomic<int> &c) : count(c) { ++count; }
    ~Inside() { --count; }
};

}

QString CTcpMessageChannel::TextOf(const QByteArray &received)
{
    const QByteArray kept = received.left(MaxText);
    const int nul = kept.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? kept : kept.left(nul));
}

CTcpMessageChannel *CTcpMessageChannel::instance()
{
    QMutexLocker lock(&g_channelLock);
    if (!g_channel)
        g_channel = new CTcpMessageChannel;
    return g_channel;
}

void CTcpMessageChannel::ReleaseInstance()
{
    QMutexLocker lock(&g_channelLock);
    if (!g_channel)
        return;
    g_channel->CloseSocket();
    // A receive under way sees the closed socket within its poll and leaves.
    BlockingWait::Until(
        [](int ms) {
            if (g_channel->m_inside.load() > 0)
                QThread::msleep(ulong(qMin(ms, 1)));
            return g_channel->m_inside.load() == 0;
        },
        -1);
    delete g_channel;
    g_channel = nullptr;
}

void CTcpMessageChannel::CloseSocket()
{
    // No socket is touched here: the sockets belong to the receiving thread, which closes them
    // itself as it returns.
    m_stop = true;
}

void CTcpMessageChannel::Receive(QString &text, int port)
{
    Inside inside(m_inside);
    text.clear();
    // takeStop comes first, so a stop requested beforehand is used up even when the port is
    // invalid.
    if (takeStop() || !validPort(port))
        return;
    QTcpServer server;
    if (!server.listen(QHostAddress::AnyIPv4, quint16(port)))
        return;
    while (!server.hasPendingConnections() && !server.waitForNewConnection(kStopPollMs))
        if (takeStop())
            return;
    QTcpSocket *peer = server.nextPendingConnection();
    // Closing stops further peers from connecting; the accepted socket stays open. It is a child
    // of the server, so it must be deleted before the server goes out of scope.
    server.close();
    // The text ends where the peer closes or the read limit passes.
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    const int limit = Timings::ms(Timings::PeerRead);
    // The limit covers the whole read, not each wait, so a peer that trickles bytes cannot extend
    // it.
    while (received.size() < MaxText && clock.elapsed() < limit) {
        if (takeStop()) {
            delete peer;
            return;
        }
        if (peer->bytesAvailable() == 0 && !peer->waitForReadyRead(qMin<int>(kStopPollMs, limit - clock.elapsed()))) {
            // A wait that merely timed out leaves the peer connected and the loop goes on; a
            // closed connection ends the text with what has arrived.
            if (peer->state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        received += peer->read(MaxText - received.size());
    }
    delete peer;
    text = TextOf(received);
}

QString CTcpMessageChannel::receiveDatagram(int port)
{
    Inside inside(m_inside);
    if (takeStop() || !validPort(port))
        return QString();
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, quint16(port), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return QString();
    while (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(kStopPollMs))
        if (takeStop())
            return QString();
    // Qt reports -1 for a missing datagram or a failed read; both are raised to 0, giving an empty
    // text.
    QByteArray datagram(int(qMax<qint64>(0, socket.pendingDatagramSize())), '\0');
    const qint64 n = socket.readDatagram(datagram.data(), datagram.size());
    return TextOf(datagram.left(int(qMax<qint64>(0, n))));
}

void CTcpMessageChannel::ReceiveUdp(QString &text, int port)
{
    text = receiveDatagram(port);
}

void CTcpMessageChannel::ReceiveBroadcast(QString &text, int port)
{
    text = receiveDatagram(port);
    if (!text.isEmpty()) {
        std::printf("Received Message is : %s\n", text.toLatin1().constData());
        std::fflush(stdout);
    }
}

bool CTcpMessageChannel::Send(const QString &address, int port, const QString &text)
{
    // The range is checked before the cast, which would otherwise wrap 65616 to port 80.
    return validPort(port) && SendTextByTcp(address, quint16(port), text);
}

bool CTcpMessageChannel::SendUdp(const QString &address, int port, const QString &text)
{
    QHostAddress host;
    // setAddress parses numeric addresses only; a host name is not looked up and gives false.
    if (!host.setAddress(address) || !validPort(port))
        return false;
    const QByteArray bytes = text.toLatin1();
    QUdpSocket socket;
    return socket.writeDatagram(bytes, host, quint16(port)) == bytes.size();
}

bool CTcpMessageChannel::SendBroadcast(int port, const QString &text, const QString &address)
{
    // The receiver reads the text up to its NUL.
    return SendUdp(address, port, text + QChar(0));
}
