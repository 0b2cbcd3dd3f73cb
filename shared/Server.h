#pragma once
#include "TextReply.h"

#include <QByteArray>
#include <netinet/in.h>
#include <sys/types.h>

// One short request-reply exchange over a socket. The caller builds the object on
// its stack, opens it in one mode, connects, sends one request, reads the two-digit
// acknowledgement and, where the command has one, the reply, then closes it.
//
// Every blocking step has a time limit (Timings::ConnectAttempt per connect
// attempt, Timings::ReceiveLimit per read unless the caller names another), so a
// silent peer is a failure, not a hung caller. Socket failures are formatted into
// LastError() and never shown.
class Server
{
public:
    enum Mode { TcpListener = 0, Udp = 1, UdpBroadcast = 2, BoundUdp = 3, TcpClient = 4 };
    enum {
        FrameBufferSize = 15000,
        FrameHeaderSize = 22,
        SentAckSize = 24,
        ReceivedAckSize = 32,
        FixedReceiveSize = 50000,
        ChunkSize = 15000,
        DigestSize = 16,
        MaxInterfaces = 10,
        InterfaceEntrySize = 76
    };

    // One entry of the interface table, laid out as the Windows interface list
    // reports it: flags, then address, broadcast address and netmask, each an IPv4
    // socket address in a 24-byte slot.
    struct InterfaceAddress {
        sockaddr_in in;
        unsigned char unused[8];
    };
    struct InterfaceInfo {
        quint32 flags;
        InterfaceAddress address;
        InterfaceAddress broadcast;
        InterfaceAddress netmask;
    };
    // Interface flags with the values the Windows list uses.
    enum InterfaceFlag { IfUp = 0x01, IfBroadcast = 0x02, IfLoopback = 0x04, IfPointToPoint = 0x08, IfMulticast = 0x10 };

    Server();
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    void Open(int port, const char *address, int mode, bool *ok = nullptr);
    // The Timings entry that bounds each read from now on (Timings::ReceiveLimit
    // until set): a caller whose peer answers at once gives up on a silent one sooner.
    void SetReceiveLimit(const char *timing);
    bool Connect();
    bool Send(const char *data, int count);
    // The acknowledgement: what one receive of at most two characters brings, read
    // by ParseAck (1 = accepted); 0 when nothing arrives within the receive limit.
    int ReceiveAck();
    // Whether the last ReceiveAck found nothing at all within the receive limit:
    // neither a byte nor the peer's close (a peer that took the request and has
    // not answered yet, as opposed to one that refused it).
    bool AckTimedOut() const { return m_ackTimedOut; }
    // Whether the last ReceiveAck brought at least one byte: the peer answered.
    // A connection closed or cut without one (a peer that ended meanwhile)
    // tells nothing of the peer.
    bool AckArrived() const { return m_ackArrived; }
    // TCP: one text reply of at most `size` bytes, read by the rule of TextReply
    // within the receive limit; its byte count (0 when the peer closed without
    // one), -1 when none arrived in time or it was still arriving at the limit.
    // UDP: one datagram.
    int Receive(char *buffer, int size);
    void Close();

    // Parses an acknowledgement as the engine sends it: at most two characters,
    // ending at the first NUL, read as a decimal number; anything else reads 0.
    static int ParseAck(const char *bytes, int count);

    const QByteArray &LastError() const { return m_lastError; }
    const sockaddr_in &PeerAddress() const { return m_peer; }
    int Mode() const { return m_mode; }

    // Members of the framed protocol with MD5-guarded chunks. No exchange of
    // either program uses them; they are kept complete and tested.

    // Fills the interface table with the IPv4 interfaces (at most MaxInterfaces)
    // and returns their count; -1 when the system cannot list them.
    int GetInterfaceList();
    int InterfaceCount() const { return m_interfaceCount; }
    const InterfaceInfo *Interfaces() const { return m_interfaces; }

    // Reads one 22-byte frame header into the frame buffer: the big-endian word of
    // bytes 0-1 goes to `word`, bytes 2-17 are the identifier, and the big-endian
    // payload length of bytes 18-21 is the result; -1 unless exactly 22 bytes
    // arrive in time or when the length does not fit an int.
    int ReceiveHeader(quint16 *word);
    const unsigned char *FrameBuffer() const { return m_frame; }
    // Answers the header in the frame buffer with 24 bytes: the header with the
    // status bits of byte 0 set to accepted (0x40) or refused (0x80), the value at
    // bytes 18-21 and the error code at bytes 22-23, both big-endian.
    bool SendAck(bool accepted, quint32 value);
    bool SendAck(bool accepted, quint32 value, quint16 errorCode);
    // Reads a 32-byte acknowledgement. Accepted: true, the value of bytes 26-29.
    // Refused: false, the code of bytes 30-31. Any other kind: true, `value`
    // untouched. Fewer than 32 bytes in time: false, `value` untouched.
    bool RecvAck(quint32 *value);
    bool SendNumber(int number);
    // One byte, within the receive time limit: 1, 0 when the peer closed, -1 otherwise.
    int ReceiveByte(char *byte);
    // One read of at most FixedReceiveSize bytes into a buffer that holds as many.
    int ReceiveFixed(char *buffer);
    void Unused(int, int) {}
    // Keeps the first `headerSize` bytes and puts the 16-byte MD5 digest of each
    // block of the rest (ChunkSize bytes, the last one shorter) before the block.
    static QByteArray AddChunkDigests(const QByteArray &data, int headerSize);
    // The inverse: true (damaged, `data` unchanged) when a block's digest differs
    // or the data ends inside a digest; otherwise removes the digests and false.
    static bool VerifyChunks(QByteArray &data, int headerSize);

private:
    void fail(const char *format, int code);
    bool connectOnce(int timeoutMs);
    // Waits until the socket is readable or the time limit passes.
    bool waitReadable(int socket, int timeoutMs) const;
    // One read of at most count bytes on the data socket within timeoutMs: the
    // byte count, 0 when the peer closed, -1 with errno (ETIMEDOUT when nothing
    // arrived in time).
    ssize_t receiveWithin(char *buffer, int count, int timeoutMs, int flags = 0);
    bool receiveTimeoutNear(int ms) const;
    int receiveOnce(char *buffer, int count);
    // The acknowledgement's bytes (at most two) into `ack`; 0 when none arrived.
    int receiveAck(char *ack);
    // Reads until `count` bytes, the peer's close, an error or the time limit;
    // returns the bytes read and leaves the reason in `error` (0 = closed).
    int readExactly(char *buffer, int count, int *error);
    bool sendAll(const char *data, int count);
    // The data socket as a text reply's source.
    TextReply::Source replySource();

    int m_port = 0;
    int m_listenSocket = -1;
    int m_dataSocket = -1;
    sockaddr_in m_peer{};
    sockaddr_in m_target{};
    int m_receiveTimeoutMs = -1;   // the data socket's receive time-out; -1 none set yet
    const char *m_receiveLimit;    // the Timings entry of each read's limit
    int receiveLimitMs() const;
    bool m_peerClosed = false;     // a read on the data socket found the peer's close
    bool m_ackTimedOut = false;    // the last acknowledgement read found nothing in time
    bool m_ackArrived = false;     // the last acknowledgement read brought a byte
    unsigned char m_frame[FrameBufferSize];
    int m_mode = TcpClient;
    InterfaceInfo m_interfaces[MaxInterfaces];
    int m_interfaceCount = 0;
    QByteArray m_lastError;
    int m_readError = 0;   // errno of the last failed reply read
};

static_assert(sizeof(Server::InterfaceInfo) == Server::InterfaceEntrySize, "interface entry layout");
