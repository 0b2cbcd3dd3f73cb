#include "Server.h"
#include "Program.h"
#include "Timings.h"

#include <QDebug>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
}

Server::Server()
{
    std::memset(m_frame, 0, sizeof m_frame);
    std::memset(m_interfaces, 0, sizeof m_interfaces);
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

void Server::Open(int port, const char *address, int mode, bool *ok)
{
    m_port = port;
    m_mode = mode;
    closeSocket(m_dataSocket, false);
    if (ok)
        *ok = false;

    const bool udp = (mode == Udp || mode == UdpBroadcast || mode == BoundUdp);
    const int s = udp ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP)
                      : ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) {
        fail(udp ? "Server::Error in creating UDP socket: %d" : "Server::Error in creating TCP socket: %d", errno);
        return;
    }

    std::memset(&m_target, 0, sizeof m_target);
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
        if (m_dataSocket < 0) {
            fail("Server::Error in creating TCP socket: %d", errno);
            return false;
        }
    }
    const int flags = ::fcntl(m_dataSocket, F_GETFL, 0);
    ::fcntl(m_dataSocket, F_SETFL, flags | O_NONBLOCK);
    int r = ::connect(m_dataSocket, reinterpret_cast<sockaddr *>(&m_target), sizeof m_target);
    if (r < 0 && errno == EINPROGRESS) {
        pollfd p{m_dataSocket, POLLOUT, 0};
        do {
            r = ::poll(&p, 1, timeoutMs);
        } while (r < 0 && errno == EINTR);
        int err = ETIMEDOUT;
        if (r > 0) {
            socklen_t len = sizeof err;
            ::getsockopt(m_dataSocket, SOL_SOCKET, SO_ERROR, &err, &len);
        }
        r = err == 0 ? 0 : -1;
        errno = err;
    }
    if (r == 0) {
        ::fcntl(m_dataSocket, F_SETFL, flags);
        return true;
    }
    fail("Server::Error in connecting TCP socket: %d", errno);
    // A socket whose connect failed cannot be reused; the next attempt takes a fresh one.
    closeSocket(m_dataSocket, false);
    return false;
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
        return m_dataSocket >= 0;
    }
    return false;
}

bool Server::Send(const char *data, int count)
{
    if (m_mode == UdpBroadcast) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (::sendto(m_dataSocket, data, size_t(count), 0, reinterpret_cast<sockaddr *>(&m_target),
                         sizeof m_target) >= 0)
                return true;
        }
        fail("Server::Error in Sending UDP: %d", errno);
        return false;
    }
    ssize_t r;
    if (m_mode == Udp || m_mode == BoundUdp)
        r = ::sendto(m_dataSocket, data, size_t(count), 0, reinterpret_cast<sockaddr *>(&m_target), sizeof m_target);
    else
        r = ::send(m_dataSocket, data, size_t(count), MSG_NOSIGNAL);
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

int Server::ReceiveAck()
{
    // Exactly two bytes, or fewer when the peer closes first; a silent peer is a refusal.
    char ack[2] = {0, 0};
    int got = 0;
    QElapsedTimer t;
    t.start();
    const int limit = Timings::ms(Timings::ReceiveLimit);
    while (got < 2 && m_dataSocket >= 0) {
        if (!waitReadable(m_dataSocket, remaining(t, limit)))
            break;
        const ssize_t r = ::recv(m_dataSocket, ack + got, size_t(2 - got), 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += int(r);
    }
    const int value = ParseAck(ack, got);
    if (Program::isManager())
        qDebug("Ack Recv : %d", value);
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
    // A reply may arrive in several segments: read until the peer closes, the buffer
    // is full, or the time limit passes.
    int got = 0;
    QElapsedTimer t;
    t.start();
    const int limit = Timings::ms(Timings::ReceiveLimit);
    while (got < size) {
        if (!waitReadable(m_dataSocket, remaining(t, limit))) {
            if (got == 0) {
                fail("Server::Error in receiving TCP: %d", ETIMEDOUT);
                return -1;
            }
            break;
        }
        const ssize_t r = ::recv(m_dataSocket, buffer + got, size_t(size - got), 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            fail("Server::Error in receiving TCP: %d", errno);
            return got > 0 ? got : -1;
        }
        if (r == 0)
            break;
        got += int(r);
    }
    return got;
}

void Server::Close()
{
    closeSocket(m_dataSocket, true);
    closeSocket(m_listenSocket, true);
}
