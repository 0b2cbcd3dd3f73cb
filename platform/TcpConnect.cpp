/*
 * Starts a non-blocking IPv4 connect and waits for its outcome in short slices, checking the stop
 * function and the time limit between them. Failures go through one helper that closes the
 * descriptor and stores the error number; on success the open descriptor passes to the caller.
 */
#include "TcpConnect.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TcpConnect {

namespace {
// Longest single wait, so a stop request is seen soon.
constexpr int Slice = 50;

// The code comes in by value, so a close that changes errno cannot alter the number reported.
int failed(int descriptor, int code, int *error)
{
    if (descriptor >= 0)
        ::close(descriptor);
    if (error)
        *error = code;
    return -1;
}
}

int Open(const QString &address, int port, int limitMs, const std::function<bool()> &stop, int *error)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, address.toLatin1().constData(), &target.sin_addr) != 1)
        return failed(-1, EINVAL, error);
    target.sin_port = htons(quint16(port));
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (descriptor < 0)
        return failed(-1, errno, error);
    // An interrupted connect goes on in the background, like one in progress.
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&target), sizeof target) == 0)
        return descriptor;
    if (errno != EINPROGRESS && errno != EINTR)
        return failed(descriptor, errno, error);
    const QDeadlineTimer deadline(limitMs);
    for (;;) {
        if (stop && stop())
            return failed(descriptor, EINTR, error);
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return failed(descriptor, ETIMEDOUT, error);
        pollfd p{descriptor, POLLOUT, 0};
        // With 120 ms left the waits are about 50, 50 and 20 ms. A negative limit never expires
        // and polls in full slices.
        const int ready = ::poll(&p, 1, int(left < 0 ? Slice : qBound<qint64>(1, left, Slice)));
        if (ready < 0 && errno != EINTR)
            return failed(descriptor, errno, error);
        if (ready <= 0)
            continue;
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
        int code = 0;
        socklen_t length = sizeof code;
        if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &code, &length) < 0)
            code = errno;
        if (code == 0)
            return descriptor;
        return failed(descriptor, code, error);
    }
}

}
