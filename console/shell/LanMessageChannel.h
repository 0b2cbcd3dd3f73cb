#pragma once
#include <QString>
#include <QStringList>

#include <atomic>

// Texts between consoles on one network, one TCP connection per text to port
// Ports::peerMessage() (16510): the sender connects, writes the Latin-1 text and
// closes; the receiver accepts one connection, reads at most 1000 bytes and closes.
class CLanMessageChannel
{
public:
    enum { MaxText = 1000 };

    static CLanMessageChannel *instance();
    // Only once no thread is inside Receive (stop it with CloseSocket and wait first).
    static void ReleaseInstance();

    // Listens on the port (all addresses, address reuse, backlog 10), accepts one
    // peer and sets `text` to what it sent (up to its first NUL, at most 1000
    // bytes) and `senderAddress`, when given, to the peer's dotted IPv4 address.
    // Blocks until a peer has been served or CloseSocket is called; a stop gives an
    // empty text. While another program holds the port, binding is retried with a
    // growing pause (logged once per streak); the stop still ends the wait at once.
    void Receive(QString &text, QString *senderAddress = nullptr);

    // Sends one text to the peer (a dotted IPv4 address) within the connect time
    // limit. True only when the connection was made and the whole text written.
    bool Send(QString peerAddress, QString text);

    // The listening socket of the receive in progress, -1 when none. For looking
    // only: never close it; CloseSocket is the way to release a waiting receive.
    int GetSocket() const { return m_socket.load(); }

    // Ends the receive in progress, or the next one when none is waiting, with an
    // empty text. Safe from any thread; the receiving thread closes its own sockets.
    void CloseSocket();

private:
    CLanMessageChannel();
    ~CLanMessageChannel();
    // Waits up to ms for the stop; true (and the stop consumed) when it came.
    bool waitForStop(int ms);
    bool takeStop();

    std::atomic<int> m_socket{-1};
    std::atomic<bool> m_stop{false};
    int m_wake[2] = {-1, -1};
};

// One text over its own TCP connection: connects to `address` (dotted IPv4) at
// `port` within the connect time limit, writes the text's Latin-1 bytes, closes.
// True only when the connection was made and the whole text written.
bool SendTextByTcp(const QString &address, quint16 port, const QString &text);

// The text forms of console-to-console messages.
namespace PeerMessage {
extern const char *const StatusProbe;           // "J?U?X?LSA"
extern const char *const Marker;                // "J?U?X?"
extern const char *const MarkerFieldSeparator;  // "$*@"
extern const char *const FieldSeparator;        // "*"
extern const char *const CallEndKind;           // "CALL_END"
extern const char *const FileTransferKind;      // "FR"

// "CALL_END*" + own identity; empty when the identity holds "*".
QString CallEnd(const QString &ownIdentity);
// "CALL_END*" + own identity + "*" + conference ID; empty when a field holds "*".
QString ConferenceCallEnd(const QString &ownIdentity, const QString &conferenceId);
// Marker form: "J?U?X?" + kind, then each field introduced by "$*@".
QString Marked(const QString &kind, const QStringList &fields = QStringList());
// Field form split at "*", empty fields kept.
QStringList Fields(const QString &text);
}

// The body of SendIMThread::run: mode "lan" sends the text to the peer; any other
// mode ("wan") sends nothing. The result is not reported.
void SendIMThreadRun(const QString &mode, const QString &peerAddress, const QString &text);
