#pragma once
#include <QString>
#include <functional>

// A TCP connect that keeps the system's own error number of a failed attempt
// (errno: 111 refused, 110 timed out, 113 no route to the host, ...), which
// QTcpSocket reports only as its own enumeration. The connected descriptor is
// handed to the caller, who reads and writes it itself.
namespace TcpConnect {

// Connects to the dotted IPv4 `address` and `port` within `limitMs`; `stop`, when
// given, is asked between short waits and ends the attempt. Returns the
// connected, non-blocking, close-on-exec descriptor, or -1 with `*error` set to
// the errno of the call that failed: ETIMEDOUT when the time ran out, EINTR when
// stopped, EINVAL for an address or port that cannot be used.
int Open(const QString &address, int port, int limitMs, const std::function<bool()> &stop, int *error);

}
