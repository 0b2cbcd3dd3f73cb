#pragma once
#include <QByteArray>
#include <netinet/in.h>

// One short request-reply exchange over a socket. The caller builds the object on
// its stack, opens it in one mode, connects, sends one request, reads the two-digit
// acknowledgement and, where the command has one, the reply, then closes it.
//
// Every blocking step has a time limit (Timings::ConnectAttempt per connect
// attempt, Timings::ReceiveLimit per read), so a silent peer is a failure, not a
// hung caller. Socket failures are formatted into LastError() and never shown.
class Server
{
public:
    enum Mode { TcpListener = 0, Udp = 1, UdpBroadcast = 2, BoundUdp = 3, TcpClient = 4 };
    enum { FrameBufferSize = 15000, MaxInterfaces = 10, InterfaceEntrySize = 76 };

    Server();
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    void Open(int port, const char *address, int mode, bool *ok = nullptr);
    bool Connect();
    bool Send(const char *data, int count);
    int ReceiveAck();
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
    int GetInterfaceList();
    int InterfaceCount() const { return m_interfaceCount; }
    int ReceiveHeader(quint16 *word);
    const unsigned char *FrameBuffer() const { return m_frame; }
    bool SendAck(bool accepted, quint32 value);
    bool SendAck(bool accepted, quint32 value, quint16 errorCode);
    bool RecvAck(quint32 *value);
    bool SendNumber(int number);
    int ReceiveByte(char *byte);
    int ReceiveFixed(char *buffer);   // up to 50,000 bytes
    void Unused(int, int) {}
    static QByteArray AddChunkDigests(const QByteArray &data, int headerSize);
    // Verifies and strips the digests in place; true when a block is damaged.
    static bool VerifyChunks(QByteArray &data, int headerSize);

private:
    void fail(const char *format, int code);
    bool connectOnce(int timeoutMs);
    // Waits until the socket is readable or the time limit passes.
    bool waitReadable(int socket, int timeoutMs) const;

    int m_port = 0;
    int m_listenSocket = -1;
    int m_dataSocket = -1;
    sockaddr_in m_peer{};
    sockaddr_in m_target{};
    unsigned char m_frame[FrameBufferSize];
    int m_mode = TcpClient;
    unsigned char m_interfaces[MaxInterfaces * InterfaceEntrySize];
    int m_interfaceCount = 0;
    QByteArray m_lastError;
};
