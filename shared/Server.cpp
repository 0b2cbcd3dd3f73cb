#include "Server.h"
#include "Program.h"
#include "Timings.h"
#include "TextReply.h"

#include "CMD5.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QtEndian>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
void closeSocket(int &s, bool shut)
{
    if (s < 0)
        return;
    if (shut)
        ::shutdown(s, SHUT_RDWR);
    ::close(s);
    s = -1;
}

int remaining(const QElapsedTimer &t, int limitMs)
{
    const qint64 left = limitMs - t.elapsed();
    return left > 0 ? int(left) : 0;
}

// How many of `count` received bytes (at most two) are the acknowledgement: both,
// unless a digit is followed by a byte that is neither a digit nor a NUL, where
// the reply begins.
int ackLength(const char *bytes, int count)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (count >= 2 && digit(bytes[0]) && !digit(bytes[1]) && bytes[1] != '\0')
        return 1;
    return qBound(0, count, 2);
}

// Diagnostic lines of the framed protocol go where the program's messages go (its
// trace), one line each, never to the terminal.
void printLine(const char *text)
{
    qInfo("%s", qPrintable(QString::fromLatin1(text).trimmed()));
}
}

Server::Server()
    : m_receiveLimit(Timings::ReceiveLimit)
{
    // One object per exchange: only the part of the frame buffer an
    // acknowledgement can send before a header was read is cleared, not all of it;
    // the interface table is filled by its query.
    std::memset(m_frame, 0, SentAckSize);
}

Server::~Server()
{
    closeSocket(m_dataSocket, false);
    closeSocket(m_listenSocket, false);
}

void Server::fail(const char *format, int code)
{
    m_lastError = QByteArray(format).replace("%d", QByteArray::number(code));
}

void Server::SetReceiveLimit(const char *timing)
{
    m_receiveLimit = timing ? timing : Timings::ReceiveLimit;
}

int Server::receiveLimitMs() const
{
    return Timings::ms(m_receiveLimit);
}

void Server::Open(int port, const char *address, int mode, bool *ok)
{
    m_port = port;
    m_mode = mode;
    closeSocket(m_dataSocket, false);
    // Cleared first, so that a failed Open leaves nothing Connect could reach.
    std::memset(&m_target, 0, sizeof m_target);
    if (ok)
        *ok = false;
    if (mode < TcpListener || mode > TcpClient) {
        fail("Server::Error in creating TCP socket: %d", EINVAL);
        return;
    }

    m_receiveTimeoutMs = -1;
    m_peerClosed = false;
    const bool udp = (mode == Udp || mode == UdpBroadcast || mode == BoundUdp);
    const int s = udp ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP)
                      : ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) {
        fail(udp ? "Server::Error in creating UDP socket: %d" : "Server::Error in creating TCP socket: %d", errno);
        return;
    }

    m_target.sin_family = AF_INET;
    m_target.sin_port = htons(quint16(port));
    const bool haveAddress = address && *address;
    if (haveAddress && ::inet_pton(AF_INET, address, &m_target.sin_addr) != 1)
        m_target.sin_addr.s_addr = INADDR_NONE;   // an unparsable address never connects

    switch (mode) {
    case TcpListener: {
        closeSocket(m_listenSocket, false);
        m_listenSocket = s;
        if (!haveAddress)
            m_target.sin_addr.s_addr = htonl(INADDR_ANY);
        const int one = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(s, reinterpret_cast<sockaddr *>(&m_target), sizeof m_target) < 0) {
            fail("Server::Error in binding TCP socket: %d", errno);
            return;
        }
        if (::listen(s, 5) < 0) {
            fail("Server::Error in listening TCP socket: %d", errno);
            return;
        }
        break;
    }
    case UdpBroadcast: {
        m_dataSocket = s;
        const int one = 1;
        ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        ::bind(s, reinterpret_cast<sockaddr *>(&m_target), sizeof m_target);
        break;
    }
    case BoundUdp:
        m_dataSocket = s;
        ::bind(s, reinterpret_cast<sockaddr *>(&m_target), sizeof m_target);
        break;
    case TcpClient:
        if (!haveAddress)
            m_target.sin_addr.s_addr = htonl(INADDR_ANY);
        m_dataSocket = s;
        break;
    default: // Udp
        m_dataSocket = s;
        break;
    }
    if (ok)
        *ok = true;
}

bool Server::waitReadable(int socket, int timeoutMs) const
{
    pollfd p{socket, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

bool Server::connectOnce(int timeoutMs)
{
    if (m_dataSocket < 0) {
        m_dataSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        m_receiveTimeoutMs = -1;
        m_peerClosed = false;
        if (m_dataSocket < 0) {
            fail("Server::Error in creating TCP socket: %d", errno);
            return false;
        }
    }
    // A blocking connect bounded by the socket's send time-out: fewer system calls
    // than a non-blocking connect and a wait, and the socket stays blocking for
    // the reads, which carry their own time-out.
    QElapsedTimer t;
    t.start();
    const int limit = qMax(1, timeoutMs);
    const timeval tv{limit / 1000, (limit % 1000) * 1000};
    ::setsockopt(m_dataSocket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int r = ::connect(m_dataSocket, reinterpret_cast<sockaddr *>(&m_target), sizeof m_target);
    if (r < 0 && errno == EINTR) {
        // The attempt goes on in the background: wait for its end.
        pollfd p{m_dataSocket, POLLOUT, 0};
        do {
            r = ::poll(&p, 1, remaining(t, limit));
        } while (r < 0 && errno == EINTR);
        int err = ETIMEDOUT;
        if (r > 0) {
            socklen_t len = sizeof err;
            ::getsockopt(m_dataSocket, SOL_SOCKET, SO_ERROR, &err, &len);
        }
        r = err == 0 ? 0 : -1;
        errno = err;
    } else if (r < 0 && (errno == EINPROGRESS || errno == EAGAIN)) {
        errno = ETIMEDOUT;   // the send time-out ended the attempt
    }
    if (r == 0)
        return true;
    fail("Server::Error in connecting TCP socket: %d", errno);
    // A socket whose connect failed cannot be reused; the next attempt takes a fresh one.
    closeSocket(m_dataSocket, false);
    return false;
}

bool Server::receiveTimeoutNear(int ms) const
{
    // The reads of one exchange ask for nearly the same time one after the other.
    return m_receiveTimeoutMs >= 0 && qAbs(m_receiveTimeoutMs - ms) <= qBound(0, ms / 20, 10);
}

ssize_t Server::receiveWithin(char *buffer, int count, int timeoutMs, int flags)
{
    ssize_t r;
    if (timeoutMs <= 0 || (m_receiveTimeoutMs >= 0 && !receiveTimeoutNear(timeoutMs))) {
        // What has arrived needs no wait, and then the socket's time-out need not change.
        r = ::recv(m_dataSocket, buffer, size_t(count), MSG_DONTWAIT | flags);
        if (r >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            m_peerClosed = m_peerClosed || r == 0;
            return r;
        }
        if (timeoutMs <= 0) {
            errno = ETIMEDOUT;
            return -1;
        }
    }
    const timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (receiveTimeoutNear(timeoutMs) || ::setsockopt(m_dataSocket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0) {
        if (!receiveTimeoutNear(timeoutMs))
            m_receiveTimeoutMs = timeoutMs;
        // One blocking read, bounded by the socket's receive time-out (never 0,
        // which would mean no limit).
        r = ::recv(m_dataSocket, buffer, size_t(count), flags);
    } else {
        if (!waitReadable(m_dataSocket, timeoutMs)) {
            errno = ETIMEDOUT;
            return -1;
        }
        r = ::recv(m_dataSocket, buffer, size_t(count), MSG_DONTWAIT | flags);
    }
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        errno = ETIMEDOUT;
    m_peerClosed = m_peerClosed || r == 0;
    return r;
}

bool Server::Connect()
{
    if (m_mode == TcpClient) {
        // A failed Open leaves no socket and no port: nothing can succeed.
        if (m_target.sin_family != AF_INET)
            return false;
        // Linux takes a connect to 0.0.0.0 as one to this machine; an engine
        // address that was never given must not reach whatever listens locally.
        if (m_target.sin_addr.s_addr == htonl(INADDR_ANY))
            return false;
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (connectOnce(Timings::ms(Timings::ConnectAttempt)))
                return true;
        }
        return false;
    }
    if (m_mode == TcpListener) {
        if (m_listenSocket < 0)
            return false;
        for (;;) {
            pollfd p{m_listenSocket, POLLIN, 0};
            const int r = ::poll(&p, 1, 1000);
            if (r < 0 && errno != EINTR)
                return false;
            if (r > 0)
                break;
            ::usleep(1000);
        }
        socklen_t len = sizeof m_peer;
        closeSocket(m_dataSocket, false);
        m_dataSocket = ::accept4(m_listenSocket, reinterpret_cast<sockaddr *>(&m_peer), &len, SOCK_CLOEXEC);
        m_receiveTimeoutMs = -1;
        m_peerClosed = false;
        return m_dataSocket >= 0;
    }
    return false;
}

bool Server::Send(const char *data, int count)
{
    if (m_mode == UdpBroadcast) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (::sendto(m_dataSocket, data, size_t(count < 0 ? 0 : count), 0, reinterpret_cast<sockaddr *>(&m_target),
                         sizeof m_target) >= 0)
                return true;
        }
        fail("Server::Error in Sending UDP: %d", errno);
        return false;
    }
    // One send call; a partial send counts as sent. The UDP modes other than the
    // broadcast sender have no peer, so this fails on them as it always has.
    const ssize_t r = ::send(m_dataSocket, data, size_t(count < 0 ? 0 : count), MSG_NOSIGNAL);
    if (r < 0) {
        fail("Server::Error in Sending TCP: %d", errno);
        return false;
    }
    return true;
}

int Server::ParseAck(const char *bytes, int count)
{
    int value = 0;
    bool digits = false;
    for (int i = 0; i < count && i < 2 && bytes[i] != '\0'; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9')
            break;
        value = value * 10 + (bytes[i] - '0');
        digits = true;
    }
    return digits ? value : 0;
}

// Every acknowledgement the manager reads, traced only when asked for
// (QT_LOGGING_RULES="orvi.ack.debug=true").
Q_LOGGING_CATEGORY(ackTrace, "orvi.ack", QtInfoMsg)

int Server::receiveAck(char *ack)
{
    // One receive, as soon as anything has arrived: a second character is never
    // waited for. The bytes are looked at before they are taken, so that a reply
    // written right behind an acknowledgement of one character stays whole.
    QElapsedTimer t;
    t.start();
    const int limit = receiveLimitMs();
    ssize_t r;
    do {
        r = receiveWithin(ack, 2, remaining(t, limit), MSG_PEEK);
    } while (r < 0 && errno == EINTR);
    m_ackTimedOut = r < 0 && errno == ETIMEDOUT;
    m_ackArrived = r > 0;
    if (r <= 0)
        return 0;
    const int length = ackLength(ack, int(r));
    do {
        r = ::recv(m_dataSocket, ack, size_t(length), MSG_DONTWAIT);
    } while (r < 0 && errno == EINTR);
    return r < 0 ? 0 : int(r);
}

int Server::ReceiveAck()
{
    // What one receive of at most two characters brings; a silent peer is a refusal.
    char ack[2] = {0, 0};
    int value = 0;
    m_ackTimedOut = false;
    m_ackArrived = false;
    if (m_dataSocket >= 0) {
        const int count = receiveAck(ack);
        value = ParseAck(ack, count);
    }
    if (Program::isManager())
        qCDebug(ackTrace, "Ack Recv : %d", value);
    return value;
}

int Server::Receive(char *buffer, int size)
{
    if (size <= 0)
        return 0;
    if (m_dataSocket < 0)
        return -1;
    if (m_mode == Udp || m_mode == UdpBroadcast || m_mode == BoundUdp) {
        if (!waitReadable(m_dataSocket, Timings::ms(Timings::UdpReceive)))
            return -1;
        socklen_t len = sizeof m_peer;
        const ssize_t r = ::recvfrom(m_dataSocket, buffer, size_t(size), 0, reinterpret_cast<sockaddr *>(&m_peer), &len);
        return int(r);
    }
    const TextReply::Outcome o = TextReply::Read(replySource(), buffer, size, receiveLimitMs());
    if (!o.complete()) {
        fail(o.end == TextReply::End::Unfinished ? "Server::Reply unfinished at the time limit: %d"
                                                 : "Server::Error in receiving TCP: %d",
             o.end == TextReply::End::Silent || o.end == TextReply::End::Unfinished ? ETIMEDOUT : m_readError);
        return -1;
    }
    return o.count;
}

TextReply::Source Server::replySource()
{
    TextReply::Source s;
    s.wait = [this](int ms) { return waitReadable(m_dataSocket, ms); };
    s.read = [this](char *to, int max) {
        ssize_t r;
        do {
            r = ::recv(m_dataSocket, to, size_t(max), 0);
        } while (r < 0 && errno == EINTR);
        m_readError = r < 0 ? errno : 0;
        // A reply ended by the peer's close needs no shutdown of ours.
        m_peerClosed = m_peerClosed || r == 0;
        return int(r);
    };
    return s;
}

void Server::Close()
{
    // Once the peer has closed, the close below ends the connection as a shutdown would.
    closeSocket(m_dataSocket, !m_peerClosed);
    closeSocket(m_listenSocket, true);
}

int Server::readExactly(char *buffer, int count, int *error)
{
    *error = 0;
    if (m_dataSocket < 0) {
        *error = EBADF;
        return 0;
    }
    int got = 0;
    QElapsedTimer t;
    t.start();
    const int limit = receiveLimitMs();
    while (got < count) {
        const ssize_t r = receiveWithin(buffer + got, count - got, remaining(t, limit));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            *error = errno;
            break;
        }
        if (r == 0)
            break;
        got += int(r);
    }
    return got;
}

bool Server::sendAll(const char *data, int count)
{
    int sent = 0;
    while (sent < count) {
        const ssize_t r = ::send(m_dataSocket, data + sent, size_t(count - sent), MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        sent += int(r);
    }
    return true;
}

int Server::GetInterfaceList()
{
    std::memset(m_interfaces, 0, sizeof m_interfaces);
    m_interfaceCount = 0;
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "WSAIoctl fails with error %d\n", errno);
        printLine(text);
        return -1;
    }
    auto copy = [](InterfaceAddress &to, const sockaddr *from) {
        if (from && from->sa_family == AF_INET)
            std::memcpy(&to.in, from, sizeof to.in);
    };
    for (ifaddrs *i = list; i && m_interfaceCount < MaxInterfaces; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        InterfaceInfo &e = m_interfaces[m_interfaceCount++];
        const unsigned f = i->ifa_flags;
        e.flags = ((f & IFF_UP) ? IfUp : 0) | ((f & IFF_BROADCAST) ? IfBroadcast : 0)
                  | ((f & IFF_LOOPBACK) ? IfLoopback : 0) | ((f & IFF_POINTOPOINT) ? IfPointToPoint : 0)
                  | ((f & IFF_MULTICAST) ? IfMulticast : 0);
        copy(e.address, i->ifa_addr);
        copy(e.netmask, i->ifa_netmask);
        if (f & IFF_BROADCAST)
            copy(e.broadcast, i->ifa_broadaddr);
    }
    ::freeifaddrs(list);
    return m_interfaceCount;
}

int Server::ReceiveHeader(quint16 *word)
{
    int error = 0;
    const int got = readExactly(reinterpret_cast<char *>(m_frame), FrameHeaderSize, &error);
    if (got != FrameHeaderSize) {
        fail("Server::Error in receiving frame header: %d", error);
        return -1;
    }
    const quint32 length = qFromBigEndian<quint32>(m_frame + 18);
    if (length > quint32(INT_MAX)) {
        fail("Server::Frame length out of range: %d", -1);
        return -1;
    }
    if (word)
        *word = qFromBigEndian<quint16>(m_frame);
    return int(length);
}

bool Server::SendAck(bool accepted, quint32 value)
{
    return SendAck(accepted, value, 0);
}

bool Server::SendAck(bool accepted, quint32 value, quint16 errorCode)
{
    // The two top bits of byte 0 carry the answer; a request's own bits there
    // must not turn an acceptance into a refusal or into neither.
    m_frame[0] = quint8((m_frame[0] & 0x3F) | (accepted ? 0x40 : 0x80));
    qToBigEndian<quint32>(value, m_frame + 18);
    qToBigEndian<quint16>(errorCode, m_frame + 22);
    if (!sendAll(reinterpret_cast<const char *>(m_frame), SentAckSize)) {
        fail("\nError in sending Ack %d", errno);
        return false;
    }
    return true;
}

bool Server::RecvAck(quint32 *value)
{
    printLine("\nWaiting for ack...\n");
    unsigned char ack[ReceivedAckSize] = {};
    int error = 0;
    const int got = readExactly(reinterpret_cast<char *>(ack), ReceivedAckSize, &error);
    if (got != ReceivedAckSize) {
        fail("Client Error::RecvAck, recv %d", error);
        return false;
    }
    switch (ack[0] & 0xC0) {
    case 0x40:
        if (value)
            *value = qFromBigEndian<quint32>(ack + 26);
        return true;
    case 0x80:
        if (value)
            *value = qFromBigEndian<quint16>(ack + 30);
        return false;
    default:
        // Neither accepted nor refused counts as accepted, with no value of its own.
        printLine("\n Invalid msg");
        return true;
    }
}

bool Server::SendNumber(int number)
{
    const QByteArray text = QByteArray::number(number);
    return Send(text.constData(), text.size());
}

int Server::ReceiveByte(char *byte)
{
    return receiveOnce(byte, 1);
}

int Server::ReceiveFixed(char *buffer)
{
    return receiveOnce(buffer, FixedReceiveSize);
}

int Server::receiveOnce(char *buffer, int count)
{
    if (m_dataSocket < 0)
        return -1;
    QElapsedTimer t;
    t.start();
    const int limit = receiveLimitMs();
    ssize_t r;
    do {
        r = receiveWithin(buffer, count, remaining(t, limit));
    } while (r < 0 && errno == EINTR);
    return r < 0 ? -1 : int(r);
}

QByteArray Server::AddChunkDigests(const QByteArray &data, int headerSize)
{
    headerSize = qBound(0, headerSize, data.size());
    const int payload = data.size() - headerSize;
    QByteArray out;
    out.reserve(data.size() + (payload / ChunkSize + 1) * DigestSize);
    out.append(data.constData(), headerSize);
    for (int at = headerSize; at < data.size(); at += ChunkSize) {
        const int len = qMin(int(ChunkSize), data.size() - at);
        CMD5 md5;
        md5.ComputeBuffer(data.constData() + at, len);
        out.append(reinterpret_cast<const char *>(md5.GetDigest()), DigestSize);
        out.append(data.constData() + at, len);
    }
    return out;
}

bool Server::VerifyChunks(QByteArray &data, int headerSize)
{
    if (headerSize < 0 || headerSize > data.size())
        return true;
    QByteArray out;
    out.reserve(data.size());
    out.append(data.constData(), headerSize);
    for (int at = headerSize; at < data.size();) {
        const int left = data.size() - at;
        // A digest needs a block behind it; data that ends inside one is damaged.
        if (left <= DigestSize)
            return true;
        const int len = qMin(int(ChunkSize), left - DigestSize);
        const char *block = data.constData() + at + DigestSize;
        CMD5 md5;
        md5.ComputeBuffer(block, len);
        if (std::memcmp(md5.GetDigest(), data.constData() + at, DigestSize) != 0) {
            printLine("Checksums are different");
            return true;
        }
        out.append(block, len);
        at += DigestSize + len;
    }
    data = out;
    return false;
}
