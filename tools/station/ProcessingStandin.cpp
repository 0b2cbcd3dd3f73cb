/*
 * Cuts the byte stream of each connection into processing requests, logs them and answers each as
 * set for its code. onData() does this on the server thread: it collects bytes until a request is
 * complete, decodes it, emits the signal and writes the acknowledgement with any reply data. The
 * settings and the log are shared with other threads under m_lock, which is held only to copy
 * values in or out.
 */
#include "ProcessingStandin.h"

#include "StandinFrameText.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QtEndian>

namespace {

// Numbers go into a frame through replace(), which knows the frame's length: a
// store through data() at an offset makes the compiler doubt it lies inside.
template <typename T>
void putLittle(QByteArray &frame, int at, T value)
{
    char field[sizeof(T)];
    qToLittleEndian<T>(value, field);
    frame.replace(at, int(sizeof field), field, int(sizeof field));
}
// Writes the most significant byte first and leaves the frame's length unchanged: 300 as a quint32
// becomes the bytes 0, 0, 1, 44.
template <typename T>
void putBig(QByteArray &frame, int at, T value)
{
    char field[sizeof(T)];
    qToBigEndian<T>(value, field);
    frame.replace(at, int(sizeof field), field, int(sizeof field));
}
constexpr int StopSize = 26;
// The 26 bytes every request has, plus the four of the payload length that a stop request lacks.
constexpr int HeaderSize = 30;
constexpr int AckSize = 32;
// Bounds what one connection can make the buffer collect for a request, and keeps header plus
// length within an int.
constexpr quint32 MaxPayload = 1 << 20;
constexpr int StopCode = 3;
}

ProcessingStandin::ProcessingStandin(QObject *parent)
    : QObject(parent),
      m_server("processing-standin", [this](QTcpSocket *s, QObject *) {
          connect(s, &QTcpSocket::readyRead, s, [this, s] { onData(s); });
      })
{
}

ProcessingStandin::~ProcessingStandin()
{
    stop();
}

bool ProcessingStandin::start(quint16 port, const QHostAddress &address)
{
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    return m_server.start(port, address);
}

void ProcessingStandin::stop()
{
    m_server.stop();
}

void ProcessingStandin::setAnswer(int code, Answer answer, quint16 refusalCode)
{
    QMutexLocker lock(&m_lock);
    m_answers.insert(code, {answer, refusalCode});
}

void ProcessingStandin::setReply(int code, const QByteArray &reply, qint64 announced)
{
    QMutexLocker lock(&m_lock);
    // The announced length may differ from the real one: a reply of 10 bytes announced as 50 is
    // sent as 10 bytes behind a value of 50.
    m_replies.insert(code, {reply, announced < 0 ? reply.size() : announced});
}

void ProcessingStandin::setAcknowledgement(int code, const QByteArray &bytes)
{
    QMutexLocker lock(&m_lock);
    if (bytes.isEmpty())
        m_acknowledgements.remove(code);
    else
        m_acknowledgements.insert(code, bytes);
}

QList<ProcessingStandin::LogEntry> ProcessingStandin::log() const
{
    QMutexLocker lock(&m_lock);
    return m_log;
}

QList<ProcessingStandin::LogEntry> ProcessingStandin::requestsOfCode(int code) const
{
    QList<LogEntry> out;
    // Works on the copy log() returns. Taking m_lock here as well would deadlock, as the mutex is
    // not recursive.
    for (const LogEntry &e : log())
        if (e.code == code)
            out << e;
    return out;
}

void ProcessingStandin::clearLog()
{
    QMutexLocker lock(&m_lock);
    m_log.clear();
}

QString ProcessingStandin::Describe(const QByteArray &frame)
{
    return StandinFrameText::DescribeProcessingRequest(frame);
}

void ProcessingStandin::onData(QTcpSocket *s)
{
    // A read may end inside a request or bring several, so the unfinished rest of the last read is
    // put in front of the new bytes.
    QByteArray buffer = s->property("buffer").toByteArray() + s->readAll();
    for (;;) {
        if (buffer.size() < StopSize)
            break;
        const int code = quint8(buffer.at(1));
        int size = StopSize;
        if (code != StopCode) {
            if (buffer.size() < HeaderSize)
                break;
            const quint32 length = qFromBigEndian<quint32>(buffer.constData() + 26);
            // Checked as soon as the header is there, before any wait for the payload. The
            // connection is dropped at once, and the request is neither logged nor answered.
            if (length > MaxPayload) {
                s->abort();
                return;
            }
            // A length of 10 makes a request of 40 bytes; until all of them are there, the loop
            // ends and the bytes wait in the buffer.
            size = int(HeaderSize + length);
            if (buffer.size() < size)
                break;
        }
        const QByteArray frame = buffer.left(size);
        buffer.remove(0, size);
        LogEntry e;
        e.ms = QDateTime::currentMSecsSinceEpoch() - m_startMs;
        e.code = code;
        QByteArray id = frame.mid(2, 16);
        // A shorter identifier ends at its first zero byte; one that fills all 16 bytes has none
        // and is kept whole.
        if (id.indexOf('\0') >= 0)
            id.truncate(id.indexOf('\0'));
        e.stationId = id;
        e.channelId = qFromLittleEndian<quint64>(frame.constData() + 18);
        e.frame = frame;
        e.decoded = Describe(frame);
        // Stays in force for a code without an answer of its own: accepted, with an empty reply
        // and value 0.
        std::pair<Answer, quint16> answer{Answer::Accept, 0};
        std::pair<QByteArray, qint64> reply;
        QByteArray written;
        {
            QMutexLocker lock(&m_lock);
            m_log.append(e);
            answer = m_answers.value(code, answer);
            reply = m_replies.value(code);
            written = m_acknowledgements.value(code);
        }
        emit requestReceived(code, e.decoded);
        // Bytes set by setAcknowledgement() win over every kind of answer, Silent and Close
        // included.
        if (!written.isEmpty()) {
            s->write(written + reply.first);
            continue;
        }
        // The six added bytes start as zero, so an accepted request keeps code 0 in bytes 30-31
        // and a refused one keeps value 0 in bytes 26-29.
        QByteArray ack = frame.left(StopSize);
        ack.append(QByteArray(AckSize - StopSize, '\0'));
        switch (answer.first) {
        case Answer::Accept:
            ack[0] = char(0x40);
            putBig<quint32>(ack, 26, quint32(reply.second));
            s->write(ack + reply.first);
            break;
        case Answer::Refuse:
            ack[0] = char(0x80);
            putBig<quint16>(ack, 30, answer.second);
            s->write(ack);
            break;
        // Leaves only the switch: the request stays logged, and the next one in the buffer is
        // handled as usual.
        case Answer::Silent:
            break;
        case Answer::Close:
            s->disconnectFromHost();
            return;
        }
    }
    // Keeps the incomplete rest with the socket, so each connection has its own and the next read
    // goes on from there.
    s->setProperty("buffer", buffer);
}
