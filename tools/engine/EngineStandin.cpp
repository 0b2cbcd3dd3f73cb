#include "EngineStandin.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

class EngineStandinWorker : public QObject
{
    Q_OBJECT
public:
    explicit EngineStandinWorker(EngineStandin *owner) : m_owner(owner) {}

public slots:
    bool listen(quint16 port, const QHostAddress &address)
    {
        if (!m_server) {
            m_server = new QTcpServer(this);
            connect(m_server, &QTcpServer::newConnection, this, &EngineStandinWorker::onConnection);
        }
        if (m_server->isListening())
            return true;
        return m_server->listen(address, port);
    }
    quint16 serverPort() const { return m_server ? m_server->serverPort() : 0; }
    void close()
    {
        if (m_server)
            m_server->close();
    }
    void shutdown()
    {
        close();
        for (QTcpSocket *s : findChildren<QTcpSocket *>())
            s->abort();
    }

private slots:
    void onConnection()
    {
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { onRequest(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

private:
    void onRequest(QTcpSocket *s)
    {
        if (s->property("answered").toBool()) {
            s->readAll();
            return;
        }
        s->setProperty("answered", true);
        const QByteArray command = s->readAll();
        const EngineStandin::Response r = m_owner->responseFor(command);
        if (r.silent)
            return;
        QPointer<QTcpSocket> sock(s);
        auto answer = [sock, r] {
            if (!sock)
                return;
            if (r.closeWithoutAnswer) {
                sock->disconnectFromHost();
                return;
            }
            sock->write(r.ack);
            if (r.splitAt >= 0 && r.splitAt < r.reply.size()) {
                sock->write(r.reply.left(r.splitAt));
                sock->flush();
                const QByteArray rest = r.reply.mid(r.splitAt);
                QTimer::singleShot(r.splitGapMs, sock, [sock, rest] {
                    if (!sock)
                        return;
                    sock->write(rest);
                    sock->disconnectFromHost();
                });
                return;
            }
            sock->write(r.reply);
            sock->disconnectFromHost();
        };
        if (r.delayMs > 0)
            QTimer::singleShot(r.delayMs, s, answer);
        else
            answer();
    }

    EngineStandin *m_owner;
    QTcpServer *m_server = nullptr;
};

EngineStandin::EngineStandin(QObject *parent) : QObject(parent) {}

EngineStandin::~EngineStandin()
{
    stop();
}

bool EngineStandin::start(quint16 port, const QHostAddress &address)
{
    stop();
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    m_thread = new QThread;
    m_thread->setObjectName("engine-standin");
    m_worker = new EngineStandinWorker(this);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    m_address = address;
    bool ok = false;
    QMetaObject::invokeMethod(m_worker, "listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(quint16, port), Q_ARG(QHostAddress, address));
    quint16 bound = 0;
    QMetaObject::invokeMethod(m_worker, [this, &bound] { bound = m_worker->serverPort(); },
                              Qt::BlockingQueuedConnection);
    m_port = bound;
    if (!ok)
        stop();
    return ok;
}

void EngineStandin::stop()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_worker, "shutdown", Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
}

quint16 EngineStandin::port() const
{
    return m_port;
}

bool EngineStandin::setListening(bool listening)
{
    if (!m_worker)
        return false;
    if (!listening) {
        QMetaObject::invokeMethod(m_worker, "close", Qt::BlockingQueuedConnection);
        return true;
    }
    bool ok = false;
    QMetaObject::invokeMethod(m_worker, "listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(quint16, m_port), Q_ARG(QHostAddress, m_address));
    return ok;
}

QByteArray EngineStandin::codeOf(const QByteArray &command)
{
    const int dollar = command.indexOf('$');
    return dollar < 0 ? command : command.left(dollar);
}

void EngineStandin::script(const QByteArray &key, const Response &response)
{
    QMutexLocker l(&m_lock);
    m_scripts.insert(key, response);
}

void EngineStandin::scriptOnce(const QByteArray &key, const Response &response)
{
    QMutexLocker l(&m_lock);
    m_once[key].append(response);
}

void EngineStandin::clearScripts()
{
    QMutexLocker l(&m_lock);
    m_scripts.clear();
    m_once.clear();
}

void EngineStandin::setResponder(Responder responder)
{
    QMutexLocker l(&m_lock);
    m_responder = std::move(responder);
}

EngineStandin::Response EngineStandin::responseFor(const QByteArray &command)
{
    Response r;
    {
        QMutexLocker l(&m_lock);
        m_log.append({QDateTime::currentMSecsSinceEpoch() - m_startMs, command});
        const QByteArray code = codeOf(command);
        bool found = false;
        for (const QByteArray &key : {command, code}) {
            auto once = m_once.find(key);
            if (once != m_once.end() && !once->isEmpty()) {
                r = once->takeFirst();
                found = true;
                break;
            }
            auto it = m_scripts.constFind(key);
            if (it != m_scripts.constEnd()) {
                r = *it;
                found = true;
                break;
            }
        }
        if (!found && m_responder) {
            Responder responder = m_responder;
            l.unlock();
            r = responder(command);
        }
    }
    emit received(command);
    return r;
}

QList<EngineStandin::LogEntry> EngineStandin::log() const
{
    QMutexLocker l(&m_lock);
    return m_log;
}

QList<QByteArray> EngineStandin::commands() const
{
    QMutexLocker l(&m_lock);
    QList<QByteArray> out;
    for (const LogEntry &e : m_log)
        out << e.command;
    return out;
}

int EngineStandin::count(const QByteArray &code) const
{
    QMutexLocker l(&m_lock);
    int n = 0;
    for (const LogEntry &e : m_log)
        n += codeOf(e.command) == code;
    return n;
}

void EngineStandin::clearLog()
{
    QMutexLocker l(&m_lock);
    m_log.clear();
}

#include "EngineStandin.moc"
