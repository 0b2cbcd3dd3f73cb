/*
 * Runs a TCP or TLS server on a thread of its own and hands each connection to a handler there.
 * StandinServer is the caller's side: start() creates the thread and a worker, and the other calls
 * reach that worker through queued invocations, most of them blocking until it has answered. The
 * server and its sockets are therefore touched on the server thread alone. Calling start(), stop()
 * or setListening() from the handler or a posted step would deadlock, since the thread would wait
 * for itself.
 */
#include "StandinServer.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Hands out its connections as TLS sockets that have begun their handshake
// when a configuration is set; what the handler reads and writes is the plain
// text.
class TlsCapableServer : public QTcpServer
{
public:
    TlsCapableServer(const QSslConfiguration &tls, QObject *parent) : QTcpServer(parent), m_tls(tls) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (m_tls.isNull()) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(m_tls);
        socket->startServerEncryption();
        // The socket is handed out before its handshake is done; QSslSocket holds back what is
        // written until encryption is up. Without this call nextPendingConnection() would not
        // return it.
        addPendingConnection(socket);
    }

private:
    QSslConfiguration m_tls;
};

}

class StandinServerWorker : public QObject
{
    Q_OBJECT
public:
    StandinServerWorker(StandinServer::ConnectionHandler handler, const QSslConfiguration &tls)
        : m_handler(std::move(handler)), m_tls(tls)
    {
    }

public slots:
    bool listen(quint16 port, const QHostAddress &address)
    {
        // Created on the first listen, which already runs on the server thread, and kept through
        // close() so that listening can resume with the same signal connection.
        if (!m_server) {
            m_server = new TlsCapableServer(m_tls, this);
            connect(m_server, &QTcpServer::newConnection, this, &StandinServerWorker::onConnection);
        }
        return m_server->isListening() || m_server->listen(address, port);
    }
    quint16 serverPort() const { return m_server ? m_server->serverPort() : 0; }
    QString errorString() const { return m_server ? m_server->errorString() : QString(); }
    void close()
    {
        if (m_server)
            m_server->close();
    }
    void shutdown()
    {
        close();
        // The search is recursive, so it also finds sockets still waiting as children of the
        // server.
        for (QTcpSocket *s : findChildren<QTcpSocket *>())
            s->abort();
    }

private slots:
    void onConnection()
    {
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            s->setParent(this);
            // Connected before the handler runs, so a handler that drops the connection at once
            // still gets the socket deleted.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            m_handler(s, this);
        }
    }

private:
    StandinServer::ConnectionHandler m_handler;
    QSslConfiguration m_tls;
    QTcpServer *m_server = nullptr;
};

StandinServer::StandinServer(const QString &threadName, ConnectionHandler handler)
    : m_threadName(threadName), m_handler(std::move(handler))
{
}

StandinServer::~StandinServer()
{
    stop();
}

bool StandinServer::start(quint16 port, const QHostAddress &address)
{
    stop();
    m_thread = new QThread;
    m_thread->setObjectName(m_threadName);
    // The worker takes a copy of the TLS configuration, which is why setTls() has no effect until
    // the next start.
    m_worker = new StandinServerWorker(m_handler, m_tls);
    m_worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    m_address = address;
    bool ok = false;
    QMetaObject::invokeMethod(m_worker, "listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(quint16, port), Q_ARG(QHostAddress, address));
    quint16 bound = 0;
    QString error;
    // Asked for after listening, because with port 0 the system chooses the port at that moment.
    QMetaObject::invokeMethod(m_worker, [this, &bound, &error] {
        bound = m_worker->serverPort();
        error = m_worker->errorString();
    }, Qt::BlockingQueuedConnection);
    m_port = bound;
    m_error = ok ? QString() : QStringLiteral("%1 port %2 on %3: %4").arg(m_threadName).arg(port).arg(address.toString(), error);
    if (!ok)
        stop();
    return ok;
}

void StandinServer::stop()
{
    if (!m_thread)
        return;
    // The sockets must be aborted on their own thread, so this has to finish before the event loop
    // is told to quit.
    QMetaObject::invokeMethod(m_worker, "shutdown", Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    // Destroying a QThread that still runs is fatal, hence the wait. The worker is deleted through
    // the finished signal, so its pointer is merely cleared.
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
}

bool StandinServer::setListening(bool listening)
{
    if (!m_worker)
        return false;
    if (!listening) {
        QMetaObject::invokeMethod(m_worker, "close", Qt::BlockingQueuedConnection);
        return true;
    }
    bool ok = false;
    // Uses the port that was bound, not the one requested, so a server started with port 0 comes
    // back where its peers know it.
    QMetaObject::invokeMethod(m_worker, "listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(quint16, m_port), Q_ARG(QHostAddress, m_address));
    return ok;
}

void StandinServer::post(std::function<void()> step)
{
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, std::move(step), Qt::QueuedConnection);
}

#include "StandinServer.moc"
