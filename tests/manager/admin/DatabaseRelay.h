#pragma once
#include "StandinServer.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QtGlobal>
#include <atomic>

// Stands between the manager and the private database server, on a thread of its
// own, and takes the server's port in the manager's settings. Running, it passes
// every byte both ways. Stopped, it is a server stopped by a signal: connections
// are taken and what is sent is kept, but nothing goes either way; once it runs
// again what was kept goes on, what the manager sent before it gave up included.
// Trickling, the server's answers come a byte at a time. The first COMMIT the
// manager sends once a loss is set may lose its answer (see CommitLoss), or the
// first statement whose packet holds given bytes: only in the clear, where a
// statement's values travel as they are (the North America server).
class DatabaseRelay
{
public:
    enum class Mode { Running, Stopped, Trickling };
    enum class CommitLoss {
        None,
        Answer,        // the server gets it; the connection is cut both ways as it answers
        Statement,     // the connection is cut both ways before the server gets it
        HeldAnswer,    // the server gets it; its answer, and all that follows, is kept back
        HeldThenStopped  // the server gets it, and the relay stops before its answer (Mode::Stopped)
    };

    explicit DatabaseRelay(int serverPort);
    ~DatabaseRelay();

    // Listens on a free loopback port and points both servers' ports of the
    // manager's settings at it.
    bool start();
    quint16 port() const { return m_server.port(); }
    void setMode(Mode mode);
    // The pause before each byte of the server's answers while trickling.
    void setTrickleInterval(int ms) { m_trickleMs = ms; }
    // Whether the server hears that a connection was cut or that the manager left
    // it. When it does not (a network that dropped the connection), nothing more
    // goes either way on it, and the server keeps its session until the relay ends.
    void setServerHearsCuts(bool hears) { m_serverHearsCuts = hears; }
    void loseCommit(CommitLoss loss) { loseAnswer(loss, QByteArray()); }
    // The loss for the first packet the manager sends that holds `marker` (empty:
    // its COMMIT).
    void loseAnswer(CommitLoss loss, const QByteArray &marker);
    // Whether the loss set has not met its statement yet.
    bool lossPending();
    // The server gone and back: down, its port refuses connects and every
    // connection is cut (the server hearing of the cuts as set); up, it takes
    // connects again on the same port.
    bool setDown(bool down);
    // Statements whose text holds `marker` are answered with this error, as a
    // server that does not know what they name answers them, and never reach the
    // server. Only in the clear.
    void refuseStatements(const QByteArray &marker, quint16 code, const QByteArray &message);

    // The refusals set, read by the connections.
    struct Refusals {
        QMutex lock;
        struct Refusal {
            QByteArray marker;
            quint16 code = 0;
            QByteArray message;
        };
        QList<Refusal> list;
        bool any();
        // The error packet (sequence number `sequence`) that answers a command
        // packet's `payload`; empty when it goes on to the server.
        QByteArray answer(const QByteArray &payload, quint8 sequence);
    };

    // The loss to come, taken by the connection that meets its statement.
    struct LossToCome {
        QMutex lock;
        CommitLoss loss = CommitLoss::None;
        QByteArray marker;
        // Where the statement of the loss to come starts in `bytes`, the loss then
        // taken into `taken`; -1 when they hold none.
        int take(const QByteArray &bytes, CommitLoss *taken);
    };

private:
    int m_serverPort;
    std::atomic<int> m_mode{int(Mode::Running)};
    std::atomic<int> m_trickleMs{400};
    std::atomic<bool> m_serverHearsCuts{true};
    LossToCome m_loss;
    Refusals m_refusals;
    std::atomic<int> m_downs{0};   // how often it went down; a connection older than the last is cut
    StandinServer m_server;
};
