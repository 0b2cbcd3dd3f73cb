#pragma once
#include "StandinServer.h"

#include <QtGlobal>
#include <atomic>

// Stands between the manager and the private database server, on a thread of its
// own, and takes the server's port in the manager's settings. Running, it passes
// every byte both ways. Stopped, it is a server stopped by a signal: connections
// are taken and what is sent is kept, but nothing goes either way; once it runs
// again what was kept goes on, what the manager sent before it gave up included.
// Trickling, the server's answers come a byte at a time.
class DatabaseRelay
{
public:
    enum class Mode { Running, Stopped, Trickling };

    explicit DatabaseRelay(int serverPort);
    ~DatabaseRelay();

    // Listens on a free loopback port and points both servers' ports of the
    // manager's settings at it.
    bool start();
    quint16 port() const { return m_server.port(); }
    void setMode(Mode mode);
    // The pause before each byte of the server's answers while trickling.
    void setTrickleInterval(int ms) { m_trickleMs = ms; }

private:
    int m_serverPort;
    std::atomic<int> m_mode{int(Mode::Running)};
    std::atomic<int> m_trickleMs{400};
    StandinServer m_server;
};
