#include "ServiceClient.h"

#include "Server.h"
#include "StationLists.h"
#include "TcpConnect.h"
#include "TextReply.h"
#include "Timings.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QtDebug>
#include <QtEndian>

#include <cerrno>
#include <unistd.h>

namespace {
// Longest single wait, so a stop request is seen soon.
constexpr int Slice = 50;

int sliceOf(const QDeadlineTimer &deadline)
{
    return int(qBound<qint64>(1, deadline.remainingTime(), Slice));
}
}

ServiceClient::ServiceClient() = default;

ServiceClient::~ServiceClient()
{
    Close();
}

bool ServiceClient::Init(int port, const QString &address, const QByteArray &stationId)
{
    Close();
    m_port = port;
    m_address = address;
    m_stationId = stationId.left(StationMessage::IdSize);
    m_frame.clear();
    m_peerClosed = false;
    m_lastError = 0;
    if (port <= 0 || port > 65535 || !IsIPv4Text(address)) {
        qInfo("Station client: cannot use %s:%d", qPrintable(address), port);
        m_lastError = EINVAL;
        return false;
    }
    m_socket = std::make_unique<QTcpSocket>();
    return true;
}

bool ServiceClient::Connect(int attempts)
{
    if (!m_socket)
        return false;
    // The system's connect, so that a failure keeps its own error number.
    m_lastError = EINTR;   // stopped before the first attempt
    for (int attempt = 0; attempt < attempts && !stopped(); ++attempt) {
        m_socket->abort();
        int error = 0;
        const int descriptor = TcpConnect::Open(m_address, m_port, Timings::ms(Timings::ConnectAttempt), m_stop, &error);
        if (descriptor >= 0) {
            if (m_socket->setSocketDescriptor(descriptor)) {
                m_lastError = 0;
                return true;
            }
            ::close(descriptor);
            error = EBADF;
        }
        m_lastError = error;
    }
    m_socket->abort();
    return false;
}

bool ServiceClient::Send(const QByteArray &bytes)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (m_socket->write(bytes) != bytes.size())
        return false;
    QDeadlineTimer deadline(Timings::ms(Timings::StationReceive));
    while (m_socket->bytesToWrite() > 0 && !deadline.hasExpired() && !stopped())
        if (!m_socket->waitForBytesWritten(sliceOf(deadline)) && m_socket->state() != QAbstractSocket::ConnectedState)
            break;
    return m_socket->bytesToWrite() == 0;
}

QByteArray ServiceClient::readExactly(int size, int limitMs)
{
    QByteArray out;
    m_peerClosed = false;
    if (!m_socket || size <= 0)
        return out;
    QDeadlineTimer deadline(limitMs);
    while (out.size() < size) {
        if (m_socket->bytesAvailable() > 0) {
            out += m_socket->read(size - out.size());
            continue;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            m_peerClosed = true;
            break;
        }
        if (deadline.hasExpired() || stopped())
            break;
        m_socket->waitForReadyRead(sliceOf(deadline));
    }
    return out;
}

QByteArray ServiceClient::Receive(int size, const char *timing)
{
    return readExactly(size, Timings::ms(timing ? timing : Timings::StationReceive));
}

QByteArray ServiceClient::ReceiveText(int cap, bool nulEnds, const char *timing, bool *complete)
{
    m_peerClosed = false;
    if (complete)
        *complete = false;
    if (!m_socket || cap <= 0)
        return QByteArray();
    TextReply::Source source;
    source.wait = [this](int ms) {
        QDeadlineTimer deadline(ms);
        for (;;) {
            if (m_socket->bytesAvailable() > 0 || m_socket->state() != QAbstractSocket::ConnectedState)
                return true;
            if (deadline.hasExpired() || stopped())
                return false;
            m_socket->waitForReadyRead(sliceOf(deadline));
        }
    };
    source.read = [this](char *to, int max) {
        if (m_socket->bytesAvailable() == 0)
            return m_socket->state() == QAbstractSocket::ConnectedState ? -1 : 0;
        return int(m_socket->read(to, max));
    };
    source.stopped = [this] { return stopped(); };
    QByteArray buffer(cap, '\0');
    const TextReply::Outcome o = TextReply::Read(source, buffer.data(), cap, Timings::ms(timing), nulEnds);
    m_peerClosed = o.end == TextReply::End::Closed;
    if (complete)
        *complete = o.complete();
    if (!o.complete())
        qInfo("Station client: text reply from %s %s after %d bytes", qPrintable(m_address),
              TextReply::Describe(o.end), o.count);
    buffer.truncate(o.count);
    return buffer;
}

bool ServiceClient::recvStationAck(quint32 *value, const QByteArray &stationId, const char *timing, bool probe)
{
    const QByteArray wanted = stationId.left(StationMessage::IdSize);
    qInfo("Waiting for ack... (station \"%s\" at %s)", wanted.constData(), qPrintable(m_address));
    QDeadlineTimer deadline(Timings::ms(timing));
    for (;;) {
        const QByteArray frame = readExactly(AckFrame::StationSize, int(qMax<qint64>(0, deadline.remainingTime())));
        if (frame.size() != AckFrame::StationSize) {
            const QString why = frame.isEmpty() ? QStringLiteral("no acknowledgement from %1 in time").arg(m_address)
                                                : QStringLiteral("acknowledgement of %1 bytes from %2 refused")
                                                      .arg(frame.size())
                                                      .arg(m_address);
            // The probe's reader calls a missing answer of its station spurious data.
            if (probe)
                qInfo("spurious data (%s)", qPrintable(why));
            else
                qInfo("Station client: %s", qPrintable(why));
            *value = 99;
            return false;
        }
        m_frame = frame;
        const AckFrame ack = AckFrame::FromStation(frame);
        if (ack.stationId != wanted) {
            qInfo("Station client: acknowledgement of station \"%s\" dropped, waiting for \"%s\"",
                  ack.stationId.constData(), wanted.constData());
            continue;
        }
        switch (ack.kind) {
        case AckFrame::Accepted:
        case AckFrame::ShortAccepted:
            *value = ack.value;
            return true;
        case AckFrame::Refused:
            *value = ack.code;
            return false;
        case AckFrame::Invalid:
            qInfo("Invalid msg (acknowledgement of no kind from %s)", qPrintable(m_address));
            return true;
        }
    }
}

bool ServiceClient::RecvAck(quint32 *value)
{
    return recvStationAck(value, m_stationId, Timings::StationAck, false);
}

bool ServiceClient::RecvAckFor(quint32 *value, const QByteArray &stationId)
{
    return recvStationAck(value, stationId, Timings::ProbeAck, true);
}

bool ServiceClient::RecvChannelAck(quint32 *value)
{
    qInfo("Waiting for ack... (processing program at %s:%d)", qPrintable(m_address), m_port);
    const QByteArray frame = readExactly(AckFrame::ProcessingSize, Timings::ms(Timings::StationReceive));
    if (frame.size() != AckFrame::ProcessingSize) {
        qInfo("Client Error::RecvAck, recv (%d of %d bytes from %s)", frame.size(), int(AckFrame::ProcessingSize),
              qPrintable(m_address));
        return false;
    }
    const AckFrame ack = AckFrame::FromProcessing(frame);
    if (ack.kind == AckFrame::Accepted)
        *value = ack.value;
    else if (ack.kind == AckFrame::Refused)
        *value = ack.code;
    else
        qInfo("Invalid msg (processing acknowledgement of no kind from %s)", qPrintable(m_address));
    return ack.kind != AckFrame::Refused;
}

bool ServiceClient::SendAck(int code)
{
    m_frame = AckFrame::Reply(m_frame, m_stationId, quint16(code));
    return Send(m_frame);
}

bool ServiceClient::SendValueAck(quint32 value, quint16 code)
{
    return Send(AckFrame::ValueReply(m_frame, m_stationId, value, code));
}

qint64 ServiceClient::ReceiveHeader(int *word)
{
    const QByteArray header = readExactly(StationMessage::HeaderSize, Timings::ms(Timings::StationReceive));
    if (header.size() != StationMessage::HeaderSize)
        return -1;
    m_frame = header;
    const auto *b = reinterpret_cast<const uchar *>(header.constData());
    if (word)
        *word = qFromBigEndian<quint16>(b);
    return qFromBigEndian<quint32>(b + 18);
}

void ServiceClient::Close()
{
    if (!m_socket)
        return;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(Slice);
    }
    m_socket->abort();
    m_socket.reset();
}

bool ServiceClient::CloseSocket()
{
    if (m_socket)
        m_socket->abort();
    m_socket.reset();
    return true;
}

QByteArray ServiceClient::AddChunkDigests(const QByteArray &data, int headerSize)
{
    return Server::AddChunkDigests(data, headerSize);
}

bool ServiceClient::VerifyChunks(QByteArray &data, int headerSize)
{
    return Server::VerifyChunks(data, headerSize);
}
