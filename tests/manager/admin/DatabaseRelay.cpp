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
    Pipe(QTcpSocket *client, QObject *context, int serverPort, std::atomic<int> *mode, std::atomic<int> *trickleMs)
        : QObject(context), m_client(client), m_server(new QTcpSocket(this)), m_mode(mode), m_trickleMs(trickleMs)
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
    void pump()
    {
        const auto mode = DatabaseRelay::Mode(m_mode->load());
        if (mode == DatabaseRelay::Mode::Stopped)
            return;
        if (m_server->state() == QAbstractSocket::ConnectedState && !m_toServer.isEmpty()) {
            m_server->write(m_toServer);
            m_toServer.clear();
        }
        if (m_client && m_client->state() == QAbstractSocket::ConnectedState && !m_toClient.isEmpty()) {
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
          new Pipe(client, context, m_serverPort, &m_mode, &m_trickleMs);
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
