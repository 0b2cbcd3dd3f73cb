/*
 * Carries one exchange with a station over a single socket: Init stores the target, Connect opens
 * the descriptor, and the send and receive methods work on it until Close. The framed readers all
 * go through readExactly, which repeats readSome and waits in short slices, so the deadline and
 * the stop check are looked at between polls. Station acknowledgements and headers are kept in
 * m_frame, from which SendAck and SendValueAck build their answers, so the frame to be answered
 * must have been read first.
 */
#include "ServiceClient.h"

#include "QuitSignals.h"
#include "Server.h"
#include "StationLists.h"
#include "TcpConnect.h"
#include "TextReply.h"
#include "Timings.h"

#include <QDeadlineTimer>
#include <QtDebug>
#include <QtEndian>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Longest single wait, so a stop request is seen soon.
constexpr int Slice = 50;

int sliceOf(const QDeadlineTimer &deadline)
{
    // With 120 ms left this gives 50, with 20 ms left 20, and with nothing left 1, so poll is not
    // handed a negative time, which would wait without end.
    return int(qBound<qint64>(1, deadline.remainingTime(), Slice));
}

// Waits at most `ms` for `events` on the descriptor; true when they (or the
// connection's end or failure) came.
bool waitFor(int descriptor, short events, int ms)
{
    pollfd p{descriptor, events, 0};
    int r;
    // A signal that interrupts poll is no answer, so the poll is repeated; a timeout or another
    // error comes out as false.
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}
}

ServiceClient::ServiceClient() = default;

ServiceClient::~ServiceClient()
{
    Close();
}

bool ServiceClient::Init(int port, const QString &address, const QByteArray &stationId)
{
    // Drops the connection of an earlier exchange, so that a reused object does not leak its
    // descriptor.
    Close();
    m_port = port;
    m_address = address;
    // Cut to the width of the identifier field, as recvStationAck cuts the identifier it compares
    // with.
    m_stationId = stationId.left(StationMessage::IdSize);
    m_frame.clear();
    m_peerClosed = false;
    m_lastError = 0;
    // Stays false unless the checks below pass, which makes Connect refuse after a failed Init and
    // leave its EINVAL in place.
    m_usable = false;
    if (port <= 0 || port > 65535 || !IsIPv4Text(address)) {
        qInfo("Station client: cannot use %s:%d", qPrintable(address), port);
        m_lastError = EINVAL;
        return false;
    }
    m_usable = true;
    return true;
}

bool ServiceClient::Connect(int attempts)
{
    if (!m_usable)
        return false;
    // The system's connect, so that a failure keeps its own error number.
    m_lastError = EINTR;   // stopped before the first attempt
    // The error of the latest failed attempt is the one kept; EINTR remains when the loop ends
    // before any attempt has failed.
    for (int attempt = 0; attempt < attempts && !stopped() && !QuitSignals::EndBegun(); ++attempt) {
        CloseSocket();
        int error = 0;
        const int descriptor = TcpConnect::Open(m_address, m_port, Timings::ms(Timings::ConnectAttempt), m_stop, &error);
        // The manager's end may have begun while the attempts lasted: nothing
        // goes that had not gone, and the station reads a connection closed
        // without a word.
        if (descriptor >= 0 && QuitSignals::EndBegun()) {
            ::close(descriptor);
            qInfo("Station client: nothing sent to %s:%d, the manager ends", qPrintable(m_address), m_port);
            break;
        }
        if (descriptor >= 0) {
            // From here the object owns the descriptor, and CloseSocket releases it.
            m_socket = descriptor;
            m_lastError = 0;
            return true;
        }
        m_lastError = error;
    }
    return false;
}

bool ServiceClient::Send(const QByteArray &bytes)
{
    if (m_socket < 0)
        return false;
    // One deadline covers the whole message, not each partial send.
    QDeadlineTimer deadline(Timings::ms(Timings::StationReceive));
    qint64 sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the whole process.
        const ssize_t r = ::send(m_socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (r > 0) {
            sent += r;
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        // A full send buffer is the one failure worth waiting for. The zero result is tested first
        // because errno has a meaning only after -1.
        if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break;
        if (deadline.hasExpired() || stopped())
            break;
        waitFor(m_socket, POLLOUT, sliceOf(deadline));
    }
    // False may also mean that part of the message has already gone out. Empty input on an open
    // socket gives true with nothing sent.
    return sent == bytes.size();
}

int ServiceClient::readSome(char *to, int max)
{
    for (;;) {
        // `max` must be above zero: a read of zero bytes returns 0, which the callers take for the
        // end of the connection.
        const ssize_t r = ::recv(m_socket, to, size_t(max), MSG_DONTWAIT);
        if (r >= 0)
            return int(r);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return -1;
        // A failed connection has ended as a closed one has.
        return 0;
    }
}

QByteArray ServiceClient::readExactly(int size, int limitMs)
{
    QByteArray out;
    m_peerClosed = false;
    if (m_socket < 0 || size <= 0)
        return out;
    out.resize(size);
    int got = 0;
    QDeadlineTimer deadline(limitMs);
    while (got < size) {
        // Reading comes before the deadline check, so bytes that have already arrived are taken
        // even with a limit of 0.
        const int r = readSome(out.data() + got, size - got);
        if (r > 0) {
            got += r;
            continue;
        }
        if (r == 0) {
            m_peerClosed = true;
            break;
        }
        if (deadline.hasExpired() || stopped())
            break;
        waitFor(m_socket, POLLIN, sliceOf(deadline));
    }
    // Cuts off the unfilled rest, so callers recognise a short read by comparing the size.
    out.truncate(got);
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
    if (m_socket < 0 || cap <= 0)
        return QByteArray();
    TextReply::Source source;
    // Polls once without waiting first, so data already there counts even when `ms` is 0; after
    // that it waits in slices to notice a stop.
    source.wait = [this](int ms) {
        QDeadlineTimer deadline(ms);
        for (;;) {
            if (waitFor(m_socket, POLLIN, 0))
                return true;
            if (deadline.hasExpired() || stopped())
                return false;
            waitFor(m_socket, POLLIN, sliceOf(deadline));
        }
    };
    source.read = [this](char *to, int max) { return readSome(to, max); };
    source.stopped = [this] { return stopped(); };
    QByteArray buffer(cap, '\0');
    const TextReply::Outcome o = TextReply::Read(source, buffer.data(), cap, Timings::ms(timing), nulEnds);
    m_peerClosed = o.end == TextReply::End::Closed;
    if (complete)
        *complete = o.complete();
    if (!o.complete())
        qInfo("Station client: text reply from %s %s after %d bytes", qPrintable(m_address),
              TextReply::Describe(o.end), o.count);
    // The bytes received are returned for an unfinished reply too; `complete` is what tells the
    // two apart.
    buffer.truncate(o.count);
    return buffer;
}

bool ServiceClient::recvStationAck(quint32 *value, const QByteArray &stationId, const char *timing, bool probe)
{
    const QByteArray wanted = stationId.left(StationMessage::IdSize);
    qInfo("Waiting for ack... (station \"%s\" at %s)", wanted.constData(), qPrintable(m_address));
    // Shared by all frames read below, so acknowledgements of other stations do not extend the
    // wait: if one is dropped with 3 seconds left, the next read gets those 3 seconds.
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
        // Stored before the identifier is compared, so LastFrame shows a dropped frame as well
        // until the next one arrives.
        m_frame = frame;
        const AckFrame ack = AckFrame::FromStation(frame);
        if (ack.stationId != wanted) {
            qInfo("Station client: acknowledgement of station \"%s\" dropped, waiting for \"%s\"",
                  ack.stationId.constData(), wanted.constData());
            continue;
        }
        // A new kind needs a case that returns; without one, control would go back to the loop and
        // wait for another frame.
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
    // Compares with the given identifier instead of the one from Init, which stays unchanged.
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
    // The frame's own rule decides the result; the branches above merely choose what goes into
    // `value`.
    return ack.TakenByProcessing();
}

bool ServiceClient::SendAck(int code)
{
    // The reply takes the place of the frame it answers, so a later answer would build on this
    // reply. The code is cut to 16 bits: -1 goes out as 65535.
    m_frame = AckFrame::Reply(m_frame, m_stationId, quint16(code));
    return Send(m_frame);
}

bool ServiceClient::SendValueAck(quint32 value, quint16 code)
{
    // Unlike SendAck, this leaves m_frame as it was read.
    return Send(AckFrame::ValueReply(m_frame, m_stationId, value, code));
}

qint64 ServiceClient::ReceiveHeader(int *word)
{
    const QByteArray header = readExactly(StationMessage::HeaderSize, Timings::ms(Timings::StationReceive));
    // `word` is left untouched on this path, so check the result before using it.
    if (header.size() != StationMessage::HeaderSize)
        return -1;
    m_frame = header;
    const auto *b = reinterpret_cast<const uchar *>(header.constData());
    if (word)
        *word = qFromBigEndian<quint16>(b);
    // The length fills the last four of the 22 bytes, 18 to 21, high byte first: 00 00 01 2C gives
    // 300. The 64-bit result holds every 32-bit length and still leaves -1 free for failure. The
    // payload itself is still to be read with Receive.
    return qFromBigEndian<quint32>(b + 18);
}

void ServiceClient::Close()
{
    // Everything was sent before the close (Send waits until it has gone).
    CloseSocket();
}

bool ServiceClient::CloseSocket()
{
    if (m_socket >= 0)
        ::close(m_socket);
    // Marks the descriptor as gone, so a second close does nothing and cannot hit a number the
    // system has since given to another file.
    m_socket = -1;
    return true;
}

QByteArray ServiceClient::AddChunkDigests(const QByteArray &data, int headerSize)
{
    // Forwards to Server, as VerifyChunks does, so a change of the block layout there applies to
    // both directions here.
    return Server::AddChunkDigests(data, headerSize);
}

bool ServiceClient::VerifyChunks(QByteArray &data, int headerSize)
{
    // True means damaged, so callers must not read it as success; `data` is changed in place when
    // the digests match.
    return Server::VerifyChunks(data, headerSize);
}
