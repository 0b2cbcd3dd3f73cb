#pragma once
#include <QtGlobal>
#include <initializer_list>

// Reads the kernel's table of this machine's IPv4 TCP sockets (/proc/net/tcp),
// so a test can look at a connection without touching it: probing by binding
// would take a port for a moment, probing by connecting would be served.
namespace KernelSockets {

// States as the table writes them.
enum State { Established = 0x01, CloseWait = 0x08, Listen = 0x0A };

// True when some socket whose local port (or, with `remote`, whose peer's port)
// is `port` is in one of `states`.
bool Any(quint16 port, bool remote, std::initializer_list<State> states);

// True when some IPv4 UDP socket is bound to the local port `port` (/proc/net/udp).
bool UdpBound(quint16 port);

}
