#pragma once
#include "StationMessage.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The manager's TCP client towards a station: framed station messages to the
// station's service (its message port), processing requests to a channel's
// processing program, and the text commands of the service port. One object per
// exchange, used by one thread at a time (any thread: it is the system's socket
// alone, tied to no thread), so that a window can hand its exchange to a thread
// of its own and show that it waits; it may be set up again after Close.
//
// An exchange runs: Init, Connect, Send (header and payload at once), RecvAck for
// a station message or RecvChannelAck for a processing request, Receive of exactly
// the announced reply length when the acknowledgement announced one, SendAck
// where the message type asks for it, Close.
//
// Every framed read reads exactly its size, looping over partial reads, and ends
// at a deadline from Timings, when the peer closes, or when the stop check says
// so; a short read is a failure, never a frozen caller. Text replies, whose length
// nothing announces, end by the rule of TextReply. Diagnostics are messages (the
// manager's trace), never the terminal: the acknowledgement readers say "Waiting
// for ack...", "Invalid msg", "spurious data" (the probe's reader, no answer of
// its station) and "Client Error::RecvAck, recv" (no whole processing
// acknowledgement), each with where it came from.
class ServiceClient
{
public:
    ServiceClient();
    ~ServiceClient();
    ServiceClient(const ServiceClient &) = delete;
    ServiceClient &operator=(const ServiceClient &) = delete;

    // A client towards address:port (dotted IPv4 text). Acknowledgements count only
    // when they carry `stationId`, the identifier of the station the messages go
    // to. False when the address or port cannot be used.
    bool Init(int port, const QString &address, const QByteArray &stationId = QByteArray());
    // Up to `attempts` connects, each within Timings::ConnectAttempt.
    bool Connect(int attempts = 4);
    // All bytes, within Timings::StationReceive; false when they cannot go out.
    bool Send(const QByteArray &bytes);

    // Reads until `size` bytes arrived, the peer closed or the deadline of
    // `timing` passed; returns what arrived. Size 0 returns nothing at once.
    QByteArray Receive(int size, const char *timing = nullptr);
    // True when the peer closed the connection during the last read.
    bool PeerClosed() const { return m_peerClosed; }
    // A text reply of at most `cap` bytes, read by the rule of TextReply within the
    // deadline of `timing`; with `nulEnds` it ends at its NUL, which is not kept.
    // `complete` tells whether it ended as a reply ends (unfinished and silent
    // replies do not).
    QByteArray ReceiveText(int cap, bool nulEnds, const char *timing, bool *complete = nullptr);

    // The station's 24-byte acknowledgement within Timings::StationAck; frames of
    // another station are dropped and the next one read. Accepted or short
    // accepted: true with the value. Invalid kind: true, value unchanged. Refused:
    // false with the code. None in time, a short frame or a closed connection:
    // false with 99.
    bool RecvAck(quint32 *value);
    // The same within Timings::ProbeAck, for the acknowledgement of `stationId`.
    bool RecvAckFor(quint32 *value, const QByteArray &stationId);
    // A processing program's 32-byte acknowledgement within Timings::StationReceive.
    // Accepted: true with the value. Refused: false with the code. Other kinds:
    // true, value unchanged. No whole frame: false, value unchanged.
    bool RecvChannelAck(quint32 *value);
    // The manager's acknowledgement (AckFrame::Reply) on top of the frame last read.
    bool SendAck(int code);
    bool SendValueAck(quint32 value, quint16 code);
    // One 22-byte header into the frame buffer: bytes 0-1 (big-endian) into `word`,
    // the payload length as the result; -1 unless a whole header arrived.
    qint64 ReceiveHeader(int *word);
    // The last frame read (acknowledgement or header).
    const QByteArray &LastFrame() const { return m_frame; }

    // The system's error number (errno) of the last failed Init or Connect:
    // ECONNREFUSED (111) refused, ETIMEDOUT (110) no answer in time, EINVAL (22)
    // an address or port that cannot be used; 0 after a success.
    int LastError() const { return m_lastError; }

    void Close();
    // Drops the connection without shutting it down; true.
    bool CloseSocket();

    // Asked between waits: true ends a wait at once (a thread being stopped).
    void SetStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }

    // Chunked payloads guarded by MD5 digests: every block of at most 15,000 bytes
    // after the header is preceded by its 16-byte digest.
    static QByteArray AddChunkDigests(const QByteArray &data, int headerSize);
    // The inverse: true (damaged, data unchanged) on a digest that differs or data
    // ending inside a digest; otherwise the digests are removed and false.
    static bool VerifyChunks(QByteArray &data, int headerSize);

private:
    bool stopped() const { return m_stop && m_stop(); }
    // One read of what has arrived: the count, 0 when the connection has ended
    // (closed or failed), -1 when nothing is there yet.
    int readSome(char *to, int max);
    QByteArray readExactly(int size, int limitMs);
    bool recvStationAck(quint32 *value, const QByteArray &stationId, const char *timing, bool probe);

    int m_socket = -1;      // the connected descriptor (non-blocking), -1 none
    bool m_usable = false;  // Init took the address and port
    QString m_address;
    int m_port = 0;
    QByteArray m_stationId;
    QByteArray m_frame;
    bool m_peerClosed = false;
    int m_lastError = 0;
    std::function<bool()> m_stop;
};
