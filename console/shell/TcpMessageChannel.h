#pragma once
#include <QString>

#include <atomic>

// A second message channel of the same shape as CLanMessageChannel, on a port
// (and for sends an address) the caller gives: one-shot TCP and UDP receives and
// sends, and a UDP broadcast pair. Texts are Latin-1, at most 1000 bytes, cut at
// their first NUL. Nothing in the console uses it: its one user,
// TCPMsgReceiverThread, is never started.
class CTcpMessageChannel
{
public:
    enum { MaxText = 1000 };

    static CTcpMessageChannel *instance();
    // The text of what a receive took in: Latin-1, at most MaxText bytes, cut at
    // the first NUL.
    static QString TextOf(const QByteArray &received);
    // Ends a receive in progress and deletes the singleton once it has returned;
    // only when no thread will call the channel again.
    static void ReleaseInstance();

    // Listens on `port` (all addresses), accepts one peer and sets `text` to what
    // it sent. Blocks until a peer has been served or CloseSocket is called; a stop
    // or a port that cannot be bound gives an empty text.
    void Receive(QString &text, int port);
    // One datagram on `port`, waited for like Receive.
    void ReceiveUdp(QString &text, int port);
    // One broadcast datagram on `port`, waited for like Receive; the text is also
    // printed as "Received Message is : <text>" on the program's output.
    void ReceiveBroadcast(QString &text, int port);

    // True when the whole text reached the peer (TCP: connected and written within
    // the connect time limit; UDP: one datagram sent).
    bool Send(const QString &address, int port, const QString &text);
    bool SendUdp(const QString &address, int port, const QString &text);
    // The text and its terminating NUL as one datagram to `address`, the limited
    // broadcast address unless another is given.
    bool SendBroadcast(int port, const QString &text, const QString &address = QStringLiteral("255.255.255.255"));

    // Ends the receive in progress, or the next one when none is waiting, with an
    // empty text. Safe from any thread.
    void CloseSocket();

private:
    CTcpMessageChannel() = default;
    QString receiveDatagram(int port);
    bool takeStop() { return m_stop.exchange(false); }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_inside{0};   // receives in progress
};
