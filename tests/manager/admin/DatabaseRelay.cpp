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
         std::atomic<bool> *serverHearsCuts, DatabaseRelay::LossToCome *lossToCome,
         DatabaseRelay::Refusals *refusals, std::atomic<int> *downs)
        : QObject(context), m_client(client), m_server(new QTcpSocket(this)), m_mode(mode), m_trickleMs(trickleMs),
          m_serverHearsCuts(serverHearsCuts), m_lossToCome(lossToCome), m_refusals(refusals), m_downs(downs),
          m_downsAtStart(downs->load())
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
        // Each packet goes on as it comes, as over the direct connection.
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(m_server, &QTcpSocket::connected, this,
                [this] { m_server->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        auto *look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [this] { pump(); });
        look->start(10);
        m_server->connectToHost(QStringLiteral("127.0.0.1"), quint16(serverPort));
    }

private:
    using Loss = DatabaseRelay::CommitLoss;

    // Ends the manager's connection, and the server's where it hears of cuts;
    // nothing more goes either way.
    void cut()
    {
        m_cut = true;
        if (m_client)
            m_client->abort();
        if (m_serverHearsCuts->load())
            m_server->disconnectFromHost();
    }

    // What the manager sent, but for the statements the relay answers itself,
    // which go back as their refusals; a packet not yet whole waits for the rest.
    QByteArray passedOn()
    {
        // Without refusals the bytes go on as they come (over TLS they are no packets).
        if (!m_refusals->any()) {
            const QByteArray all = m_toServer;
            m_toServer.clear();
            return all;
        }
        int at = 0;
        QByteArray out;
        while (m_toServer.size() - at >= 4) {
            const int length = quint8(m_toServer[at]) | quint8(m_toServer[at + 1]) << 8
                               | quint8(m_toServer[at + 2]) << 16;
            if (m_toServer.size() - at < 4 + length)
                break;
            const QByteArray packet = m_toServer.mid(at, 4 + length);
            at += 4 + length;
            const QByteArray refusal = m_refusals->answer(packet.mid(4), quint8(packet[3]));
            if (refusal.isEmpty())
                out += packet;
            else
                m_toClient += refusal;
        }
        m_toServer.remove(0, at);
        return out;
    }

    void pump()
    {
        // The server went down after this connection was made.
        if (!m_cut && m_downs->load() != m_downsAtStart) {
            cut();
            return;
        }
        const auto mode = DatabaseRelay::Mode(m_mode->load());
        if (mode == DatabaseRelay::Mode::Stopped || m_cut)
            return;
        // The server answered the COMMIT whose answer is to be lost.
        if (m_loss == Loss::Answer && !m_toClient.isEmpty()) {
            m_toClient.clear();
            cut();
            return;
        }
        const int statement = m_loss == Loss::None ? m_lossToCome->take(m_toServer, &m_loss) : -1;
        if (m_loss == Loss::HeldThenStopped) {
            // The server can no longer be reached, over this connection or another.
            m_server->write(m_toServer);
            m_toServer.clear();
            m_loss = Loss::HeldAnswer;
            m_mode->store(int(DatabaseRelay::Mode::Stopped));
            return;
        }
        if (m_loss == Loss::Statement) {
            m_server->write(m_toServer.left(statement));
            cut();
            return;
        }
        if (m_server->state() == QAbstractSocket::ConnectedState && !m_toServer.isEmpty())
            m_server->write(passedOn());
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
            if (!m_serverHearsCuts->load()) {
                m_cut = true;
                return;
            }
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
    std::atomic<bool> *m_serverHearsCuts;
    DatabaseRelay::LossToCome *m_lossToCome;
    DatabaseRelay::Refusals *m_refusals;
    std::atomic<int> *m_downs;
    int m_downsAtStart;
    Loss m_loss = Loss::None;   // what this connection does to the statement it met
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
          new Pipe(client, context, m_serverPort, &m_mode, &m_trickleMs, &m_serverHearsCuts, &m_loss, &m_refusals,
                   &m_downs);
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

void DatabaseRelay::loseAnswer(CommitLoss loss, const QByteArray &marker)
{
    const QMutexLocker locker(&m_loss.lock);
    m_loss.loss = loss;
    m_loss.marker = marker;
}

bool DatabaseRelay::lossPending()
{
    const QMutexLocker locker(&m_loss.lock);
    return m_loss.loss != CommitLoss::None;
}

bool DatabaseRelay::setDown(bool down)
{
    if (!down)
        return m_server.setListening(true);
    m_server.setListening(false);
    ++m_downs;
    return true;
}

void DatabaseRelay::refuseStatements(const QByteArray &marker, quint16 code, const QByteArray &message)
{
    const QMutexLocker locker(&m_refusals.lock);
    m_refusals.list.append({marker, code, message});
}

bool DatabaseRelay::Refusals::any()
{
    const QMutexLocker locker(&lock);
    return !list.isEmpty();
}

QByteArray DatabaseRelay::Refusals::answer(const QByteArray &payload, quint8 sequence)
{
    // A command opens its exchange; a query and a statement's preparation carry
    // the statement's text after their first byte.
    constexpr char query = 0x03;
    constexpr char prepare = 0x16;
    if (sequence != 0 || payload.isEmpty() || (payload[0] != query && payload[0] != prepare))
        return QByteArray();
    const QMutexLocker locker(&lock);
    for (const Refusal &r : qAsConst(list)) {
        if (!payload.mid(1).toLower().contains(r.marker.toLower()))
            continue;
        QByteArray error("\xff", 1);
        error += char(r.code & 0xff);
        error += char(r.code >> 8);
        error += "#HY000";
        error += r.message;
        QByteArray packet;
        packet += char(error.size() & 0xff);
        packet += char((error.size() >> 8) & 0xff);
        packet += char((error.size() >> 16) & 0xff);
        packet += char(sequence + 1);
        return packet + error;
    }
    return QByteArray();
}

int DatabaseRelay::LossToCome::take(const QByteArray &bytes, CommitLoss *taken)
{
    const QMutexLocker locker(&lock);
    if (loss == CommitLoss::None)
        return -1;
    int at = -1;
    if (marker.isEmpty()) {
        // In the clear the COMMIT is its own query packet; over the TLS of the
        // global server (1.2 with AES-128-GCM, as the manager asks for) it is the
        // one record of application data that holds 11 bytes: the record's nonce
        // (8) and tag (16) around the packet make 35. No other packet the manager
        // sends is 11 bytes long.
        static const QByteArray plain("\x07\x00\x00\x00\x03"
                                      "COMMIT",
                                      11);
        static const QByteArray sealed("\x17\x03\x03\x00\x23", 5);
        at = bytes.indexOf(plain);
        if (at < 0)
            at = bytes.indexOf(sealed);
    } else if (const int found = bytes.indexOf(marker); found >= 0) {
        // The start of the packet that holds it: each begins with its length in
        // three bytes and a sequence number.
        at = 0;
        for (int next = 0; next + 4 <= found;) {
            const int length = quint8(bytes[next]) | quint8(bytes[next + 1]) << 8 | quint8(bytes[next + 2]) << 16;
            if (next + 4 + length > found)
                break;
            next += 4 + length;
            at = next;
        }
    }
    if (at >= 0) {
        *taken = loss;
        loss = CommitLoss::None;
    }
    return at;
}
