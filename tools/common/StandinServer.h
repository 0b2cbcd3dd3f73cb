#pragma once
#include <QHostAddress>
#include <QSslConfiguration>
#include <QString>
#include <functional>

class QObject;
class QTcpSocket;
class QThread;
class StandinServerWorker;

// A TCP server on a thread of its own. The stand-in peers use it so that a
// program or test blocked in an exchange on its own thread is still answered.
class StandinServer
{
public:
    // Runs on the server thread for each new connection. The socket lives on that
    // thread and is deleted when it disconnects; `context` is an object of that
    // thread for timers and connections.
    using ConnectionHandler = std::function<void(QTcpSocket *socket, QObject *context)>;

    StandinServer(const QString &threadName, ConnectionHandler handler);
    ~StandinServer();
    StandinServer(const StandinServer &) = delete;
    StandinServer &operator=(const StandinServer &) = delete;

    // Port 0 picks a free port. Returns false when the port cannot be bound.
    bool start(quint16 port, const QHostAddress &address);
    // Connections after the next start speak TLS with this configuration (its
    // certificate and key); a null configuration (the default) means plain TCP.
    void setTls(const QSslConfiguration &tls) { m_tls = tls; }
    // Closes the server and aborts the open connections.
    void stop();
    // Stops or resumes listening on the same port ("peer down").
    bool setListening(bool listening);
    // Runs `step` on the server thread, after what is already queued there.
    void post(std::function<void()> step);
    quint16 port() const { return m_port; }
    // Why the last start failed: the server, port, address and the system's reason.
    QString errorString() const { return m_error; }
    QHostAddress address() const { return m_address; }

private:
    QString m_threadName;
    ConnectionHandler m_handler;
    QThread *m_thread = nullptr;
    StandinServerWorker *m_worker = nullptr;
    quint16 m_port = 0;
    QHostAddress m_address;
    QString m_error;
    QSslConfiguration m_tls;
};
