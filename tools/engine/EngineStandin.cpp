/*
 * Answers one request per TCP connection, with the timing and form its response asks for. A
 * request goes from onRequest(), which holds it while the engine is paused, to answer(), which
 * gets the response from responseFor(), applies the engine-wide settings and hands it to
 * writeAnswer(). Sockets and the silenced list are used on the server thread alone, so resume()
 * and endSilence() do their work there through post(). Scripts, settings, log and held requests
 * are shared with the callers' threads under m_lock, which is released before a responder, a
 * signal or answer() runs.
 */
#include "EngineStandin.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

EngineStandin::EngineStandin(QObject *parent)
    : QObject(parent), m_server("engine-standin", [this](QTcpSocket *s, QObject *) {
          // The socket is also the context object, so the handler goes away with it.
          connect(s, &QTcpSocket::readyRead, s, [this, s] { onRequest(s); });
      })
{
}

namespace {

// Writes an answer: the acknowledgement, then the reply (after its pause, in its
// two pieces), then the close unless the connection is to stay open.
void writeAnswer(const QPointer<QTcpSocket> &sock, EngineStandin::Response r)
{
    if (!sock)
        return;
    sock->write(r.ack);
    if (r.replyGapMs >= 0) {
        // The acknowledgement leaves on its own before the reply is written.
        sock->flush();
        // The gap is saved before it is reset to -1, since the timer passes the changed copy
        // through this function again. With "01" and a gap of 50, "01" leaves now; 50 ms later the
        // cleared acknowledgement writes nothing and the reply follows.
        const int gap = r.replyGapMs;
        r.ack.clear();
        r.replyGapMs = -1;
        QTimer::singleShot(gap, sock, [sock, r] { writeAnswer(sock, r); });
        return;
    }
    // An offset at or past the end of the reply means no split. A reply of 10 bytes with splitAt 4
    // goes as 4 bytes, then 6 after splitGapMs.
    if (r.splitAt >= 0 && r.splitAt < r.reply.size()) {
        sock->write(r.reply.left(r.splitAt));
        sock->flush();
        const QByteArray rest = r.reply.mid(r.splitAt);
        QTimer::singleShot(r.splitGapMs, sock, [sock, rest, keepOpen = r.keepOpen] {
            if (!sock)
                return;
            sock->write(rest);
            if (!keepOpen)
                sock->disconnectFromHost();
        });
        return;
    }
    sock->write(r.reply);
    if (!r.keepOpen)
        sock->disconnectFromHost();
}

}

void EngineStandin::onRequest(QTcpSocket *s)
{
    // A request has no terminator, so what the first read delivers is taken as the whole command.
    // Bytes that come later on the same connection are read and dropped.
    if (s->property("answered").toBool()) {
        s->readAll();
        return;
    }
    s->setProperty("answered", true);
    const QByteArray command = s->readAll();
    {
        // The lock covers only the pause check and the append: answer() takes m_lock itself, and
        // the mutex is not recursive.
        QMutexLocker l(&m_lock);
        if (m_paused) {
            m_held.append({QPointer<QTcpSocket>(s), command});
            return;
        }
    }
    answer(s, command);
}

void EngineStandin::answer(QTcpSocket *s, const QByteArray &command)
{
    // Looked up before the socket is checked, so a held request whose caller has gone is still
    // logged and still uses up a one-time script.
    EngineStandin::Response r = responseFor(command);
    {
        QMutexLocker l(&m_lock);
        r.keepOpen = r.keepOpen || m_keepOpen;
        // "01" becomes "1" and "00" becomes "0"; an acknowledgement of another length or with
        // another first digit goes out as scripted.
        if (m_ackOne && r.ack.size() == 2 && r.ack.startsWith('0'))
            r.ack = r.ack.mid(1);
        if (r.replyGapMs < 0)
            r.replyGapMs = m_replyGapMs;
    }
    if (!s)
        return;
    // The request is logged by now. endSilence() sends it through answer() again, which logs it a
    // second time and may find a different response.
    if (r.silent) {
        m_silenced.append({QPointer<QTcpSocket>(s), command});
        return;
    }
    QPointer<QTcpSocket> sock(s);
    auto send = [sock, r] {
        if (!sock)
            return;
        if (r.closeWithoutAnswer) {
            sock->disconnectFromHost();
            return;
        }
        writeAnswer(sock, r);
    };
    // With the socket as the timer's context, a delayed answer is dropped when the socket is
    // destroyed first.
    if (r.delayMs > 0)
        QTimer::singleShot(r.delayMs, s, send);
    else
        send();
}


EngineStandin::~EngineStandin()
{
    stop();
}

bool EngineStandin::start(quint16 port, const QHostAddress &address)
{
    // Set before the server listens, because the first request already takes its log time from it.
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    return m_server.start(port, address);
}

void EngineStandin::stop()
{
    m_server.stop();
}

quint16 EngineStandin::port() const
{
    return m_server.port();
}

void EngineStandin::setPaused(bool paused)
{
    {
        QMutexLocker l(&m_lock);
        // Setting the same state again does nothing, so a repeated setPaused(false) posts no
        // second resume().
        if (m_paused == paused)
            return;
        m_paused = paused;
    }
    if (!paused)
        m_server.post([this] { resume(); });
}

bool EngineStandin::isPaused() const
{
    QMutexLocker l(&m_lock);
    return m_paused;
}

QList<QByteArray> EngineStandin::heldCommands() const
{
    QMutexLocker l(&m_lock);
    QList<QByteArray> commands;
    for (const Held &h : m_held)
        commands << h.command;
    return commands;
}

void EngineStandin::resume()
{
    // Takes one request per round and checks the pause again each time, so a new pause in the
    // middle leaves the rest held in their order.
    for (;;) {
        Held held;
        {
            QMutexLocker l(&m_lock);
            if (m_paused || m_held.isEmpty())
                return;
            held = m_held.takeFirst();
        }
        // A caller that gave up closed its end: the request is carried out all the same.
        answer(held.socket.data(), held.command);
    }
}

void EngineStandin::endSilence()
{
    m_server.post([this] {
        // The list is emptied before anything is answered: a request whose script is still silent
        // is appended to m_silenced again, and must wait there for the next call instead of
        // changing the list being walked.
        const QList<Held> silenced = std::exchange(m_silenced, {});
        for (const Held &h : silenced)
            if (h.socket)
                answer(h.socket, h.command);
    });
}

bool EngineStandin::setListening(bool listening)
{
    return m_server.setListening(listening);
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
    // One-time responses queue up per key and are used in the order they were added, whereas
    // script() replaces the earlier response for its key.
    m_once[key].append(response);
}

void EngineStandin::clearScripts()
{
    QMutexLocker l(&m_lock);
    m_scripts.clear();
    m_once.clear();
}

void EngineStandin::setKeepOpen(bool keepOpen)
{
    QMutexLocker l(&m_lock);
    m_keepOpen = keepOpen;
}

void EngineStandin::setAckOne(bool ackOne)
{
    QMutexLocker l(&m_lock);
    m_ackOne = ackOne;
}

void EngineStandin::setReplyGap(int ms)
{
    QMutexLocker l(&m_lock);
    m_replyGapMs = ms;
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
        // The command in an array of its own size: what the socket's read handed
        // over has room for a whole read buffer, kept as long as the entry.
        m_log.append({QDateTime::currentMSecsSinceEpoch() - m_startMs,
                      QByteArray(command.constData(), command.size())});
        // A long run (a console polling four times a second for hours) keeps only
        // the newest commands.
        while (m_log.size() > m_logLimit)
            m_log.removeFirst();
        const QByteArray code = codeOf(command);
        bool found = false;
        // For "24$2" the order is: one-time then lasting script of "24$2", then one-time then
        // lasting script of "24". A lasting script for the whole command therefore wins over a
        // one-time script for its code.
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
        // The responder is copied and called without the lock, so it may call this object's
        // locking methods, and setResponder() may replace it meanwhile. With neither script nor
        // responder, the default response "01" stands.
        if (!found && m_responder) {
            Responder responder = m_responder;
            l.unlock();
            r = responder(command);
        }
    }
    // Emitted after the lock is released, so a directly connected slot can read the log or set
    // scripts without a deadlock.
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
    // Compares codes, not whole commands: count("24") includes "24$2", while count("24$2") finds
    // nothing.
    for (const LogEntry &e : m_log)
        n += codeOf(e.command) == code;
    return n;
}

void EngineStandin::setLogLimit(int entries)
{
    QMutexLocker l(&m_lock);
    // At least one entry is kept, so the newest request stays in the log even with a limit of 0 or
    // less.
    m_logLimit = qMax(1, entries);
    while (m_log.size() > m_logLimit)
        m_log.removeFirst();
}

void EngineStandin::clearLog()
{
    QMutexLocker l(&m_lock);
    m_log.clear();
}

