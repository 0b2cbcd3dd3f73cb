#include "DatabaseRelay.h"

#include "Config.h"

#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// One connection of the manager and its connection to the server, on the relay's
// thread. Looked at whenever either side sends and every few milliseconds, so a
// change of mode takes effect at once.
class Pipe : public QObject
{
public:
    Pipe(QTcpSocket *client, QObject *context, int serverPort, std::atomic<int> *mode, std::atomic<int> *trickleMs,
         std::atomic<int> *commitLoss)
        : QObject(context), m_client(client), m_server(new QTcpSocket(this)), m_mode(mode), m_trickleMs(trickleMs),
          m_commitLoss(commitLoss)
    {
        connect(client, &QTcpSocket::readyRead, this, [this] {
            m_toServer += m_client->readAll();
            pump();
        });
        connect(client, &QTcpSocket::disconnected, this, [this] {
            m_clientGone = true;
            pump();
        });
        connect(m_server, &QTcpSocket::readyRead, this, [this] {
            m_toClient += m_server->readAll();
            pump();
        });
        connect(m_server, &QTcpSocket::disconnected, this, [this] {
            m_serverGone = true;
            pump();
        });
        auto *look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [this] { pump(); });
        look->start(10);
        m_server->connectToHost(QStringLiteral("127.0.0.1"), quint16(serverPort));
    }

private:
    using Loss = DatabaseRelay::CommitLoss;

    // Where the manager's COMMIT starts in `bytes`, or -1. In the clear it is its
    // own query packet; over the TLS of the global server (1.2 with AES-128-GCM,
    // as the manager asks for) it is the one record of application data that
    // holds 11 bytes: the record's nonce (8) and tag (16) around the packet make
    // 35. No other packet the manager sends is 11 bytes long.
    static int commitAt(const QByteArray &bytes)
    {
        static const QByteArray plain("\x07\x00\x00\x00\x03"
                                      "COMMIT",
                                      11);
        static const QByteArray sealed("\x17\x03\x03\x00\x23", 5);
        const int at = bytes.indexOf(plain);
        return at >= 0 ? at : bytes.indexOf(sealed);
    }

    // Ends both connections; nothing more goes either way.
    void cut()
    {
        m_cut = true;
        if (m_client)
            m_client->abort();
        m_server->disconnectFromHost();
    }

    void pump()
    {
        const auto mode = DatabaseRelay::Mode(m_mode->load());
        if (mode == DatabaseRelay::Mode::Stopped || m_cut)
            return;
        // The server answered the COMMIT whose answer is to be lost.
        if (m_loss == Loss::Answer && !m_toClient.isEmpty()) {
            m_toClient.clear();
            cut();
            return;
        }
        const int commit = m_loss == Loss::None ? commitAt(m_toServer) : -1;
        if (commit >= 0)
            m_loss = Loss(m_commitLoss->exchange(int(Loss::None)));
        if (m_loss == Loss::Statement) {
            m_server->write(m_toServer.left(commit));
            cut();
            return;
        }
        if (m_server->state() == QAbstractSocket::ConnectedState && !m_toServer.isEmpty()) {
            m_server->write(m_toServer);
            m_toServer.clear();
        }
        if (m_client && m_client->state() == QAbstractSocket::ConnectedState && !m_toClient.isEmpty()
            && m_loss != Loss::HeldAnswer) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (mode == DatabaseRelay::Mode::Running) {
                m_client->write(m_toClient);
                m_toClient.clear();
            } else if (now - m_lastByte >= m_trickleMs->load()) {
                m_client->write(m_toClient.left(1));
                m_toClient.remove(0, 1);
                m_lastByte = now;
            }
        }
        // A manager that left has its last words delivered before the server
        // hears that it went.
        if (m_clientGone && m_toServer.isEmpty() && m_server->bytesToWrite() == 0) {
            m_server->disconnectFromHost();
            deleteLater();
            return;
        }
        if (m_serverGone && m_toClient.isEmpty() && m_client)
            m_client->disconnectFromHost();
    }

    QPointer<QTcpSocket> m_client;
    QTcpSocket *m_server;
    std::atomic<int> *m_mode;
    std::atomic<int> *m_trickleMs;
    std::atomic<int> *m_commitLoss;
    Loss m_loss = Loss::None;   // what this connection does to the COMMIT it met
    bool m_cut = false;
    QByteArray m_toServer;
    QByteArray m_toClient;
    qint64 m_lastByte = 0;
    bool m_clientGone = false;
    bool m_serverGone = false;
};

}

DatabaseRelay::DatabaseRelay(int serverPort)
    : m_serverPort(serverPort)
    , m_server("database-relay", [this](QTcpSocket *client, QObject *context) {
          new Pipe(client, context, m_serverPort, &m_mode, &m_trickleMs, &m_commitLoss);
      })
{
}

DatabaseRelay::~DatabaseRelay()
{
    m_server.stop();
}

bool DatabaseRelay::start()
{
    if (!m_server.start(0, QHostAddress::LocalHost))
        return false;
    Config::setOverride(QStringLiteral("Database/GlobalPort"), m_server.port());
    Config::setOverride(QStringLiteral("Database/NorthAmericaPort"), m_server.port());
    return true;
}

void DatabaseRelay::setMode(Mode mode)
{
    m_mode = int(mode);
}
