#pragma once
#include "StandinServer.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class QTcpSocket;

// A stand-in for the processing program of a station's channels. It reads
// processing requests: byte 0 flags, byte 1 code, bytes 2-17 the station
// identifier, bytes 18-25 the channel id (least significant byte first), bytes
// 26-29 the payload length (big-endian) and the payload; the stop request (code
// 3) is bytes 0-25 alone. Each request is answered with a 32-byte
// acknowledgement: the request's first 26 bytes with the kind in byte 0 (0x40
// accepted, 0x80 refused), the value in 26-29 and the code in 30-31. How it
// answers is scriptable per code; every request is logged decoded field by field.
// It never closes a connection after answering: the caller does.
// One stand-in serves every channel of a station (the channel id tells them apart).
class ProcessingStandin : public QObject
{
    Q_OBJECT
public:
    enum class Answer { Accept, Refuse, Silent, Close };
    Q_ENUM(Answer)
    struct LogEntry {
        qint64 ms = 0;               // since start()
        int code = 0;
        QByteArray stationId;
        quint64 channelId = 0;
        QByteArray frame;            // the request as it came
        QString decoded;             // "field=value" lines
    };

    explicit ProcessingStandin(QObject *parent = nullptr);
    ~ProcessingStandin() override;

    // Port 0 picks a free port.
    bool start(quint16 port, const QHostAddress &address);
    // Why the last start failed.
    QString errorString() const { return m_server.errorString(); }
    void stop();
    quint16 port() const { return m_server.port(); }
    bool setListening(bool listening) { return m_server.setListening(listening); }

    // How requests of `code` are answered (default: accepted with value 0).
    void setAnswer(int code, Answer answer, quint16 refusalCode = 1);
    // Reply data sent after an accepted acknowledgement of `code`, whose value
    // announces `announced` bytes (-1: the reply's length).
    void setReply(int code, const QByteArray &reply, qint64 announced = -1);
    // Requests of `code` are answered with `bytes` as they are, then the reply
    // data of the code, in place of the answer set by setAnswer (empty: that
    // answer again).
    void setAcknowledgement(int code, const QByteArray &bytes);
    QList<LogEntry> log() const;
    // The logged requests of one code, in order.
    QList<LogEntry> requestsOfCode(int code) const;
    void clearLog();

    // The request's fields, one "name=value" line each.
    static QString Describe(const QByteArray &frame);

signals:
    // Emitted on the server's thread for every request.
    void requestReceived(int code, const QString &decoded);

private:
    void onData(QTcpSocket *socket);   // server thread

    StandinServer m_server;
    qint64 m_startMs = 0;
    mutable QMutex m_lock;
    // Guarded by m_lock:
    QHash<int, std::pair<Answer, quint16>> m_answers;
    QList<LogEntry> m_log;
    QHash<int, std::pair<QByteArray, qint64>> m_replies;
    QHash<int, QByteArray> m_acknowledgements;
};
