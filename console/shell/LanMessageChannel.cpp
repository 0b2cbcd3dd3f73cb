/*
 * Receives and sends short Latin-1 texts over TCP, one connection per text, with the sender's
 * close marking the end. Receive opens a listener, takes one connection, reads it and closes both,
 * so it must be called again for the next text. CloseSocket ends a waiting Receive from another
 * thread through a flag and a pipe. Sending works with blocking waits on a socket of its own, and
 * the remaining functions build and split the texts.
 */
#include "LanMessageChannel.h"

#include "Ports.h"
#include "Timings.h"
#include "TraceLog.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

CLanMessageChannel *g_channel = nullptr;
QBasicMutex g_channelLock;
const int kFirstBindPause = 100;
// Without a wake-up pipe the waits look at the stop flag this often instead.
const int kStopPollMs = 100;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A listening socket on the peer port, or -1 with errno set.
int openListener()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(Ports::peerMessage());
    // Receive opens the port anew for each text, and without SO_REUSEADDR the bind could fail
    // while an earlier connection lingers in TIME_WAIT.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 10) != 0) {
        // The close may overwrite errno, which Receive reads for its warning.
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

}

CLanMessageChannel *CLanMessageChannel::instance()
{
    QMutexLocker lock(&g_channelLock);
    if (!g_channel)
        g_channel = new CLanMessageChannel;
    return g_channel;
}

// The lock covers the pointer, not the use of the object, so Receive must have returned before
// this runs.
void CLanMessageChannel::ReleaseInstance()
{
    QMutexLocker lock(&g_channelLock);
    delete g_channel;
    g_channel = nullptr;
}

CLanMessageChannel::CLanMessageChannel()
{
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

CLanMessageChannel::~CLanMessageChannel()
{
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
}

void CLanMessageChannel::CloseSocket()
{
    // The flag goes first, so that a wait woken by the byte finds it set. If the pipe is full the
    // write fails, but the bytes already in it wake the poll.
    m_stop.store(true);
    if (m_wake[1] >= 0) {
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
    }
}

bool CLanMessageChannel::takeStop()
{
    // The exchange consumes the request, so one stop ends one Receive; a stop set while none is
    // running ends the next one at its start.
    if (!m_stop.exchange(false))
        return false;
    char buffer[64];
    // The read end is non-blocking, so the loop ends once the pipe is empty instead of hanging.
    while (m_wake[0] >= 0 && ::read(m_wake[0], buffer, sizeof buffer) > 0) {
    }
    return true;
}

bool CLanMessageChannel::waitForStop(int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (int left = ms; left > 0 && !m_stop.load(); left = ms - int(clock.elapsed())) {
        // poll ignores a negative descriptor and merely sleeps, so without the pipe a 250 ms wait
        // runs as about 100, 100 and 50 ms with a look at the flag after each.
        pollfd p{m_wake[0], POLLIN, 0};
        ::poll(&p, 1, m_wake[0] >= 0 ? left : qMin(left, kStopPollMs));
    }
    return takeStop();
}

void CLanMessageChannel::Receive(QString &text, QString *senderAddress)
{
    if (takeStop()) {
        text.clear();
        return;
    }

    int listener = -1;
    int pause = kFirstBindPause;
    bool reported = false;
    while ((listener = openListener()) < 0) {
        if (!reported) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            qWarning("Peer message port %d unavailable (%s); retrying", Ports::peerMessage(), qPrintable(why));
            TraceCritical(29170, " -> in CLanMessageChannel::Receive()",
                          QStringLiteral(" port %1 unavailable: %2, retrying\n").arg(Ports::peerMessage()).arg(why));
            reported = true;
        }
        if (waitForStop(pause)) {
            text.clear();
            return;
        }
        // The pause doubles from 100 to 200 to 400 ms up to the configured maximum, which counts
        // as at least 100.
        pause = qMin(pause * 2, qMax(kFirstBindPause, Timings::ms(Timings::PeerBindRetryMax)));
    }
    m_socket.store(listener);

    int connection = -1;
    sockaddr_in peer{};
    while (connection < 0) {
        pollfd p[2] = {{listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(p, 2, m_wake[0] >= 0 ? -1 : kStopPollMs) < 0 && errno != EINTR)
            break;
        // Checked before the accept, so a stop wins over a connection that arrives with it.
        if (takeStop())
            break;
        if (p[0].revents & POLLIN) {
            socklen_t len = sizeof peer;
            // The peer may have gone since the poll; the non-blocking accept then returns -1 and
            // the loop waits again.
            connection = ::accept4(listener, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
        }
    }

    QByteArray received;
    bool stopped = connection < 0;
    if (connection >= 0) {
        // The text ends where the peer closes; a peer that keeps the connection
        // open gets what it sent within the read time limit.
        QElapsedTimer clock;
        clock.start();
        // The limit covers the whole read, so a peer sending a byte at a time cannot extend it.
        const int limit = Timings::ms(Timings::PeerRead);
        char buffer[MaxText];
        while (received.size() < MaxText) {
            const int left = limit - int(clock.elapsed());
            if (left <= 0)
                break;
            pollfd p[2] = {{connection, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(p, 2, m_wake[0] >= 0 ? left : qMin(left, kStopPollMs)) < 0 && errno != EINTR)
                break;
            if (takeStop()) {
                stopped = true;
                break;
            }
            // revents starts at 0, so an interrupted poll counts as nothing ready. Hang-up and
            // error go on to recv, whose result ends the loop.
            if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // The size asked for shrinks with what has arrived, so the text never exceeds MaxText;
            // anything beyond is dropped with the connection.
            const ssize_t n = ::recv(connection, buffer, size_t(MaxText - received.size()), 0);
            if (n > 0)
                received.append(buffer, int(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                break;
        }
        char address[INET_ADDRSTRLEN] = {0};
        ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
        if (senderAddress && !stopped)
            *senderAddress = QString::fromLatin1(address);
    }
    closeFd(connection);
    m_socket.store(-1);
    closeFd(listener);

    // A stop during the read discards the part already received. A peer that sends nothing also
    // gives an empty text, but its address is filled in.
    if (stopped) {
        text.clear();
        return;
    }
    const int nul = received.indexOf('\0');
    text = QString::fromLatin1(nul < 0 ? received : received.left(nul));
}

bool CLanMessageChannel::Send(QString peerAddress, QString text)
{
    return SendTextByTcp(peerAddress, Ports::peerMessage(), text);
}

bool SendTextByTcp(const QString &address, quint16 port, const QString &text)
{
    QHostAddress host;
    // Only a literal IPv4 address passes, as setAddress does no name lookup.
    if (!host.setAddress(address) || host.protocol() != QAbstractSocket::IPv4Protocol || port == 0)
        return false;
    // The limit applies to each wait below separately, so the whole call can take several times as
    // long.
    const int limit = Timings::ms(Timings::PeerConnect);
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(limit))
        return false;
    const QByteArray bytes = text.toLatin1();
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(limit))
            return false;
    // The close tells a reading peer that the text is complete. True means the bytes were handed
    // to the system, not that the peer read them.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(limit);
    return true;
}

namespace PeerMessage {

const char *const StatusProbe = "J?U?X?LSA";
const char *const Marker = "J?U?X?";
const char *const MarkerFieldSeparator = "$*@";
const char *const FieldSeparator = "*";
const char *const CallEndKind = "CALL_END";
const char *const FileTransferKind = "FR";

QString CallEnd(const QString &ownIdentity)
{
    // A "*" inside the identity would shift the fields for the reader, so the result is empty,
    // which SendIMThreadRun does not send.
    if (ownIdentity.contains(FieldSeparator))
        return QString();
    return QLatin1String(CallEndKind) + FieldSeparator + ownIdentity;
}

QString ConferenceCallEnd(const QString &ownIdentity, const QString &conferenceId)
{
    if (ownIdentity.contains(FieldSeparator) || conferenceId.contains(FieldSeparator))
        return QString();
    // With identity "7" and conference "12" this gives "CALL_END*7*12", which Fields splits into
    // three.
    return CallEnd(ownIdentity) + FieldSeparator + conferenceId;
}

// Kind "FR" with fields "a" and "b" gives "J?U?X?FR$*@a$*@b"; the fields are not checked for
// separators.
QString Marked(const QString &kind, const QStringList &fields)
{
    QString text = QLatin1String(Marker) + kind;
    for (const QString &f : fields)
        text += QLatin1String(MarkerFieldSeparator) + f;
    return text;
}

QStringList Fields(const QString &text)
{
    return text.split(FieldSeparator);
}

}

void SendIMThreadRun(const QString &mode, const QString &peerAddress, const QString &text)
{
    // Blocks the calling thread for as long as the waits in SendTextByTcp last.
    if (mode == QLatin1String("lan") && !text.isEmpty())
        CLanMessageChannel::instance()->Send(peerAddress, text);
}
