#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <functional>

#include "StandinServer.h"

class QTcpSocket;

// A stand-in for the engine process. It speaks the engine's command channel: one
// TCP connection per command, the request text without terminator, then two ASCII
// digits of acknowledgement (or, as some engines send it, the one digit), the reply
// where the command has one, and a close (or, in keep-open mode, nothing more until
// the caller closes).
//
// Each command can be scripted (acknowledgement, reply, delay, pause before the
// reply, split reply, close without answer, silence); unscripted commands go to
// the responder (accept with no reply by default). Every request is logged with a
// time stamp; the log keeps only the newest ones, so a long run does not grow
// without bound.
// The server runs on a thread of its own, so a caller blocked in an exchange on
// the GUI thread is still answered.
class EngineStandin : public QObject
{
    Q_OBJECT
public:
    struct Response {
        QByteArray ack = "01";      // sent first; empty sends nothing
        QByteArray reply;           // sent after the acknowledgement
        int delayMs = 0;            // wait before the acknowledgement
        int splitAt = -1;           // reply written in two pieces at this offset
        int splitGapMs = 20;        // pause between the two pieces
        int replyGapMs = -1;        // pause between acknowledgement and reply; -1: written together
        bool closeWithoutAnswer = false;
        bool silent = false;        // keep the connection open and answer nothing
        bool keepOpen = false;      // answer, then leave the connection open for the caller to close
        static Response accept(const QByteArray &reply = QByteArray()) { Response r; r.reply = reply; return r; }
        static Response refuse() { Response r; r.ack = "00"; return r; }
    };
    struct LogEntry {
        qint64 ms = 0;              // milliseconds since start()
        QByteArray command;
    };
    using Responder = std::function<Response(const QByteArray &command)>;

    explicit EngineStandin(QObject *parent = nullptr);
    ~EngineStandin() override;

    // Port 0 picks a free port. Returns false when the port cannot be bound.
    bool start(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    void stop();
    quint16 port() const;
    // Why the last start failed.
    QString errorString() const { return m_server.errorString(); }
    // Stops or resumes listening without forgetting scripts or log ("engine down").
    bool setListening(bool listening);
    // A stopped process (kill -STOP): connections are still taken (the system
    // does that) and their requests wait unread, unlogged and unanswered, also
    // once the caller has closed; resumed, it carries them out in the order they
    // came and answers those whose caller still listens, as a process that wakes
    // up does. Each is answered as the scripts say when it is resumed: a script
    // set while it is stopped (a refusal, say) decides for the requests held.
    void setPaused(bool paused);
    bool isPaused() const;
    // The requests held while stopped, in the order they came.
    QList<QByteArray> heldCommands() const;
    // The requests a silent script left unanswered are answered now, in the
    // order they came, as the scripts now say (an engine that answers at last),
    // those whose caller still listens.
    void endSilence();

    // The command code is the text before the first "$" ("24$2" -> "24").
    static QByteArray codeOf(const QByteArray &command);

    // Scripts are looked up by the whole command text first, then by its code.
    void script(const QByteArray &codeOrCommand, const Response &response);
    void scriptOnce(const QByteArray &codeOrCommand, const Response &response);
    void clearScripts();
    void setResponder(Responder responder);
    // Every answer leaves its connection open for the caller to close, as an engine
    // may that does not close first.
    void setKeepOpen(bool keepOpen);
    // Every two-digit acknowledgement goes as its last digit alone ("01" as "1",
    // "00" as "0"), as an engine may send it.
    void setAckOne(bool ackOne);
    // Every reply that has no pause of its own follows its acknowledgement after
    // `ms` (-1: written together with it).
    void setReplyGap(int ms);

    // The newest requests, oldest first: at most the log limit of them
    // (DefaultLogLimit unless set).
    enum { DefaultLogLimit = 20000 };
    void setLogLimit(int entries);
    QList<LogEntry> log() const;
    QList<QByteArray> commands() const;
    int count(const QByteArray &code) const;
    void clearLog();

    // Used by the server thread.
    Response responseFor(const QByteArray &command);

signals:
    void received(const QByteArray &command);

private:
    mutable QMutex m_lock;
    QHash<QByteArray, Response> m_scripts;
    QHash<QByteArray, QList<Response>> m_once;
    Responder m_responder;
    bool m_keepOpen = false;
    bool m_ackOne = false;
    int m_replyGapMs = -1;
    QList<LogEntry> m_log;
    int m_logLimit = DefaultLogLimit;
    qint64 m_startMs = 0;
    bool m_paused = false;
    struct Held {
        QPointer<QTcpSocket> socket;
        QByteArray command;
    };
    QList<Held> m_held;   // guarded by m_lock
    QList<Held> m_silenced;   // on the server thread
    // Run on the server thread.
    void onRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &command);
    void resume();
    StandinServer m_server;
};
