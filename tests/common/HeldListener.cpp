/*
 * Holds a TCP port whose queue is stuffed with the object's own unaccepted connections, and serves
 * it on demand. open() binds, listens and adds fillers until one stays unconnected; letGo() starts
 * the thread running serve(), which tells fillers from other peers by their source port. The
 * filler lists are written without a lock, so open() must return before letGo(). Finished requests
 * cross threads under m_lock, the order to stop through the atomic m_stop.
 */
#include "HeldListener.h"

#include <QMutexLocker>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

namespace {

quint16 localPort(int fd)
{
    sockaddr_in a{};
    socklen_t length = sizeof a;
    return ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length) == 0 ? ntohs(a.sin_port) : 0;
}

// A connect that has got through within `ms`.
bool connectedWithin(int fd, int ms)
{
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, ms) != 1)
        return false;
    // A failed connect also wakes the poll, so the socket's pending error decides whether it got
    // through.
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

}

HeldListener::~HeldListener()
{
    // The thread uses the listener and the filler ports, so it is joined before any of them is
    // closed.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : qAsConst(m_fillers))
        ::close(fd);
    if (m_listener >= 0)
        ::close(m_listener);
}

bool HeldListener::open(const QString &address, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &a.sin_addr) != 1) {
        m_error = QStringLiteral("no IPv4 address: ") + address;
        return false;
    }
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A queue of one: the first connection fills it.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
        || ::listen(m_listener, 0) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // With port 0 the system has just chosen one, and the fillers need the real number to connect
    // to.
    m_port = localPort(m_listener);
    a.sin_port = htons(m_port);
    // Connections until one does not get through: the queue is full then.
    for (int i = 0; i < 8; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a);
        m_fillers << fd;
        // A connect still under way already has its local port, so even the filler that does not
        // get through can be recognised later.
        m_fillerPorts << localPort(fd);
        if (!connectedWithin(fd, 300))
            return true;
    }
    m_error = QStringLiteral("the queue of connections did not fill");
    return false;
}

void HeldListener::letGo()
{
    // A second call finds the thread joinable and starts nothing.
    if (m_listener >= 0 && !m_thread.joinable())
        m_thread = std::thread([this] { serve(); });
}

QList<QByteArray> HeldListener::requests() const
{
    QMutexLocker lock(&m_lock);
    return m_requests;
}

void HeldListener::serve()
{
    std::map<int, QByteArray> open;   // connection -> what it sent so far
    while (!m_stop) {
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        for (const auto &c : open)
            watched.push_back({c.first, POLLIN, 0});
        // The 20 ms limit brings an idle loop back to m_stop, so the destructor's join does not
        // hang.
        if (::poll(watched.data(), nfds_t(watched.size()), 20) <= 0)
            continue;
        if (watched[0].revents & POLLIN) {
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            const int fd = ::accept4(m_listener, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
            if (fd >= 0) {
                if (m_fillerPorts.contains(ntohs(peer.sin_port)))
                    ::close(fd);
                else
                    open.emplace(fd, QByteArray());
            }
        }
        // The list was built before the accept, so a connection just taken is first read in the
        // next round, and erasing from the map does not disturb this loop.
        for (size_t i = 1; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char bytes[512];
            const ssize_t got = ::read(watched[i].fd, bytes, sizeof bytes);
            // End of file and a read error both finish the connection; what it sent is recorded,
            // even when empty.
            if (got > 0) {
                open[watched[i].fd].append(bytes, int(got));
                continue;
            }
            {
                QMutexLocker lock(&m_lock);
                m_requests << open[watched[i].fd];
            }
            ::close(watched[i].fd);
            open.erase(watched[i].fd);
        }
    }
    // Connections still open at the stop are closed without being recorded.
    for (const auto &c : open)
        ::close(c.first);
}
