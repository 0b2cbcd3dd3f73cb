/*
 * Exchanges short texts over loopback with two message channels and checks what arrives, when a
 * receive ends and how it is stopped. A receive blocks, so Receiver runs it on its own thread
 * while the test thread plays the other end with plain Qt sockets; the atomic done flag tells when
 * the text may be read. Tests wait until the port is listening before they connect. Both channels
 * are singletons: init picks a new port and short time limits before each test, and cleanup
 * releases both instances afterwards.
 */
#include <QtTest>

#include "KernelSockets.h"
#include "LanMessageChannel.h"
#include "TcpMessageChannel.h"
#include "TestEnv.h"
#include "WorkerThreads.h"
#include "Timings.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <thread>

namespace {
// One receive on a thread of its own, so the test thread can play the peer: the
// peer channel's by default, or one of the second channel's on a given port.
struct Receiver {
    // Starts with a text that is not sent by the tests, so a check for an empty result also proves
    // that the receive wrote to it.
    QString text = "untouched";
    QString sender;
    // Set after the receive has returned. Because it is atomic, a test thread that sees it true
    // can read text and sender without a lock.
    std::atomic<bool> done{false};
    std::thread thread;
    // Tells the destructor which channel to stop; it has to match the channel the thread is
    // receiving on.
    bool second = false;
    void start()
    {
        thread = std::thread([this] {
            CLanMessageChannel::instance()->Receive(text, &sender);
            done = true;
        });
    }
    // Takes a pointer to a member function, so the same helper runs the stream, datagram and
    // broadcast receives. The sender is not recorded on this path.
    void start(void (CTcpMessageChannel::*receive)(QString &, int), quint16 port)
    {
        second = true;
        thread = std::thread([this, receive, port] {
            (CTcpMessageChannel::instance()->*receive)(text, port);
            done = true;
        });
    }
    // A failed check leaves the test early while the receive may still be waiting. Closing the
    // socket first wakes it, otherwise join() would hang, and destroying a thread that is still
    // joinable would end the program. Since a stop with no receive waiting is kept for the next
    // one on the peer channel, let a Receiver go only when its test starts no further receive.
    ~Receiver()
    {
        if (thread.joinable()) {
            if (second)
                CTcpMessageChannel::instance()->CloseSocket();
            else
                CLanMessageChannel::instance()->CloseSocket();
            thread.join();
        }
    }
};

bool listening()
{
    return CLanMessageChannel::instance()->GetSocket() >= 0;
}

// Whether something listens on the port, read from the kernel's socket table.
bool someoneListensOn(quint16 port)
{
    return KernelSockets::Any(port, false, {KernelSockets::Listen});
}

// Plays a sending peer; port 0 means the port that init put in the environment. A failed QVERIFY
// here leaves only this helper, so the calling test still runs on to its next check.
void sendRaw(const QByteArray &bytes, bool close = true, quint16 port = 0)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port ? port : qEnvironmentVariable("ORVI_PEER_PORT").toUShort());
    QVERIFY(s.waitForConnected(StepWaitMs));
    s.write(bytes);
    // With nothing to write the wait returns false, which is why an empty text is let through.
    QVERIFY(s.waitForBytesWritten(StepWaitMs) || bytes.isEmpty());
    if (close) {
        s.disconnectFromHost();
        // disconnectFromHost() may have finished already when nothing is left to send, and waiting
        // is only valid on a socket that is still connected.
        if (s.state() != QAbstractSocket::UnconnectedState)
            s.waitForDisconnected(StepWaitMs);
    }
}
}

// Console-to-console texts over loopback, each test on a port of its own.
class TstPeerChannel : public QObject
{
    Q_OBJECT
    TestEnv env;

private slots:
    // Runs before each data row as well as each plain test. The port and the limits are set before
    // the test body first asks for a channel.
    void init()
    {
        qputenv("ORVI_PEER_PORT", QByteArray::number(TestEnv::freePort()));
        Timings::set(Timings::PeerRead, 1000);
        Timings::set(Timings::PeerBindRetryMax, 200);
    }
    // The test's local Receivers are gone by now and their threads joined, so no receive is still
    // using an instance when it is released.
    void cleanup()
    {
        CLanMessageChannel::ReleaseInstance();
        CTcpMessageChannel::ReleaseInstance();
    }

    void receivesOneText_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("text");
        QTest::newRow("call end") << QByteArray("CALL_END*alice") << "CALL_END*alice";
        QTest::newRow("latin-1") << QByteArray("FR*1*2*caf\xE9.wav*bob") << QString::fromLatin1("FR*1*2*caf\xE9.wav*bob");
        // The length is given because a plain literal would stop at the NUL: 9 characters, the NUL
        // and 4 more make 14 bytes on the wire, of which the first 9 are expected back.
        QTest::newRow("cut at NUL") << QByteArray("J?U?X?LSA\0tail", 14) << "J?U?X?LSA";
        // 1200 bytes go out and 1000 come back, so the surplus is dropped and the text is still
        // delivered.
        QTest::newRow("cut at 1000 bytes") << QByteArray(1200, 'x') << QString(1000, 'x');
        QTest::newRow("connects and closes") << QByteArray() << "";
    }
    void receivesOneText()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QString, text);
        Receiver r;
        r.start();
        QTRY_VERIFY(listening());
        sendRaw(sent);
        QTRY_VERIFY(r.done);
        QCOMPARE(r.text, text);
        QCOMPARE(r.sender, QString("127.0.0.1"));
        // One receive takes one text: the listening socket goes away afterwards, which is retried
        // because closing happens on the other thread's time.
        QTRY_VERIFY(!listening());

        // The second channel receives the same way on the port it is given.
        const quint16 port = TestEnv::freePort();
        // Named apart from the first Receiver, which stays alive with its thread finished until
        // the test returns.
        Receiver second;
        second.start(&CTcpMessageChannel::Receive, port);
        QTRY_VERIFY(someoneListensOn(port));
        sendRaw(sent, true, port);
        QTRY_VERIFY(second.done);
        QCOMPARE(second.text, text);
    }

    void textWrittenInPiecesArrivesWhole()
    {
        Receiver r;
        r.start();
        QTRY_VERIFY(listening());
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, qEnvironmentVariable("ORVI_PEER_PORT").toUShort());
        QVERIFY(s.waitForConnected(StepWaitMs));
        s.write("CALL_END*");
        QVERIFY(s.waitForBytesWritten(StepWaitMs));
        // The pause lets the first piece be read alone, so the receive has to keep reading until
        // the peer closes instead of returning "CALL_END*".
        QTest::qWait(50);
        s.write("alice*conf7");
        // Closes only after the pending bytes have gone out; the event processing inside the
        // QTRY_VERIFY below drives that.
        s.disconnectFromHost();
        QTRY_VERIFY(r.done);
        QCOMPARE(r.text, QString("CALL_END*alice*conf7"));
    }

    // The read ends at its limit, not long after it: the limit is long enough
    // that a busy machine's delays stay inside half of it.
    void silentPeerIsCutOffByTheReadLimit()
    {
        const int limit = 2000;
        Timings::set(Timings::PeerRead, limit);
        Receiver r;
        r.start();
        QTRY_VERIFY(listening());
        QElapsedTimer clock;
        // Started before connecting, so the measured time includes the whole read and cannot come
        // out shorter than the limit. With 2000 ms the accepted range is 2000 to 2999 ms.
        clock.start();
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, qEnvironmentVariable("ORVI_PEER_PORT").toUShort());
        QVERIFY(s.waitForConnected(StepWaitMs));
        // The connection is left open on purpose: without a close, only the read limit can end the
        // receive.
        s.write("partial");
        QVERIFY(s.waitForBytesWritten(StepWaitMs));
        QTRY_VERIFY(r.done);
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= limit && took < limit + limit / 2, qPrintable(QString::number(took)));
        QCOMPARE(r.text, QString("partial"));
    }

    void tricklingPeerIsCutOffByTheReadLimit_data()
    {
        QTest::addColumn<bool>("second");
        QTest::newRow("peer channel") << false;
        QTest::newRow("second channel") << true;
    }
    // A peer that sends a byte at a time, each well within the read limit of
    // the one before, for far longer than the limit: the limit bounds the whole
    // read, so the receive ends at it with what came so far, while the peer
    // still sends.
    void tricklingPeerIsCutOffByTheReadLimit()
    {
        QFETCH(bool, second);
        // At one byte every 50 ms about 20 bytes go out within the 1000 ms limit. The peer would
        // go on for 8000 ms, so a limit that restarted with each byte would show clearly.
        const int limit = 1000, pace = 50, longest = 8 * limit;
        Timings::set(Timings::PeerRead, limit);
        const quint16 port = second ? TestEnv::freePort() : qEnvironmentVariable("ORVI_PEER_PORT").toUShort();
        Receiver r;
        if (second) {
            r.start(&CTcpMessageChannel::Receive, port);
            QTRY_VERIFY(someoneListensOn(port));
        } else {
            r.start();
            QTRY_VERIFY(listening());
        }
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(s.waitForConnected(StepWaitMs));
        QElapsedTimer clock;
        clock.start();
        QByteArray sent;
        // Stops short of MaxText so that the receive cannot end because its text is full, which
        // would hide whether the time limit works.
        while (!r.done && clock.elapsed() < longest && sent.size() < CLanMessageChannel::MaxText) {
            // The letters run from a to z and start over, so a lost or swapped byte breaks the
            // prefix check at the end.
            const QByteArray byte(1, char('a' + sent.size() % 26));
            s.write(byte);
            if (!s.waitForBytesWritten(StepWaitMs)) {
                // The receive may end between the look at it and this byte, and
                // close the connection as it ends: only then may a byte not go.
                QVERIFY2(QTest::qWaitFor([&r] { return r.done.load(); }, StepWaitMs),
                         qPrintable(QStringLiteral("a byte could not be sent while the receive ran: %1")
                                        .arg(s.errorString())));
                break;
            }
            sent += byte;
            // A pause between bytes that ends early once the receive is over.
            const bool over = QTest::qWaitFor([&r] { return r.done.load(); }, pace);
            Q_UNUSED(over);
        }
        const qint64 took = clock.elapsed();
        QVERIFY2(r.done, qPrintable(QStringLiteral("still reading after %1 ms, %2 bytes").arg(took).arg(sent.size())));
        // Half of 8000 ms: the receive must have ended by its own limit, not because the peer gave
        // up sending.
        QVERIFY2(took < longest / 2, qPrintable(QString::number(took)));
        QVERIFY(!r.text.isEmpty());
        // Only a prefix is required, since bytes sent while the receive was ending count as sent
        // but need not have been read.
        QVERIFY(sent.startsWith(r.text.toLatin1()));
    }

    void logoutStopsAWaitingReceive()
    {
        Receiver r;
        r.start();
        QTRY_VERIFY(listening());
        QElapsedTimer clock;
        clock.start();
        // Called from the test thread while the other thread is blocked in Receive, the same way a
        // logout meets a waiting receive.
        CLanMessageChannel::instance()->CloseSocket();
        // At once: a receive that is not woken waits for a peer for ever, so half
        // a minute keeps a busy machine's delays far below the bound.
        QTRY_VERIFY_WITH_TIMEOUT(r.done, 30000);
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        // A stopped receive returns an empty text, not the "untouched" it was given.
        QCOMPARE(r.text, QString());
        QVERIFY(!listening());
        // The port is free again at once.
        QTcpServer other;
        // Listening on the port from another socket proves that nothing was left bound to it.
        QVERIFY(other.listen(QHostAddress::AnyIPv4, qEnvironmentVariable("ORVI_PEER_PORT").toUShort()));
    }

    void stopBeforeTheReceiveEndsTheNextOne()
    {
        // No receive is running yet. The stop has to be remembered, or a logout that comes just
        // before the receive thread gets going would be lost and that thread would wait for ever.
        CLanMessageChannel::instance()->CloseSocket();
        Receiver r;
        r.start();
        QTRY_VERIFY_WITH_TIMEOUT(r.done, 1000);
        QCOMPARE(r.text, QString());
        // Only that one: the following receive waits for a peer again.
        Receiver next;
        // The remembered stop is used up by the first receive, so this one must listen and take a
        // text as usual.
        next.start();
        QTRY_VERIFY(listening());
        sendRaw("J?U?X?LSA");
        QTRY_VERIFY(next.done);
        QCOMPARE(next.text, QString("J?U?X?LSA"));
    }

    void busyPortIsRetriedNotSpun()
    {
        // On the heap so that the port can be freed in the middle of the test.
        auto *holder = new QTcpServer;
        QVERIFY(holder->listen(QHostAddress::AnyIPv4, qEnvironmentVariable("ORVI_PEER_PORT").toUShort()));
        Receiver r;
        r.start();
        // Longer than the 200 ms retry setting from init, so the receive must outlast a failed
        // bind without returning.
        QTest::qWait(300);
        QVERIFY(!r.done);
        QVERIFY(!listening());
        delete holder;   // the other program lets go of the port
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 2000);
        sendRaw("CALL_END*bob");
        QTRY_VERIFY(r.done);
        QCOMPARE(r.text, QString("CALL_END*bob"));

        // Second half: the port is taken again, and this time the stop arrives while the receive
        // is between attempts, with no listening socket to wake it through.
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress::AnyIPv4, qEnvironmentVariable("ORVI_PEER_PORT").toUShort()));
        Receiver blocked;
        blocked.start();
        QTest::qWait(100);
        CLanMessageChannel::instance()->CloseSocket();   // logout during the back-off
        QTRY_VERIFY_WITH_TIMEOUT(blocked.done, 1000);
        QCOMPARE(blocked.text, QString());
    }

    void sendReportsWhetherThePeerTookTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("peerListens");
        QTest::addColumn<bool>("result");
        QTest::newRow("probe, listening") << "J?U?X?LSA" << true << true;
        QTest::newRow("probe, closed") << "J?U?X?LSA" << false << false;
        QTest::newRow("call end, closed") << "CALL_END*alice" << false << false;
        QTest::newRow("call end, listening") << "CALL_END*alice" << true << true;
    }
    void sendReportsWhetherThePeerTookTheText()
    {
        QFETCH(QString, text);
        QFETCH(bool, peerListens);
        QFETCH(bool, result);
        QTcpServer peer;
        if (peerListens)
            QVERIFY(peer.listen(QHostAddress::LocalHost, qEnvironmentVariable("ORVI_PEER_PORT").toUShort()));
        // The peer has not accepted yet, but the system completes connections for a listening
        // socket by itself, so Send can succeed before the test picks the connection up.
        QCOMPARE(CLanMessageChannel::instance()->Send("127.0.0.1", text), result);
        if (peerListens) {
            QVERIFY(peer.hasPendingConnections() || peer.waitForNewConnection(1000));
            QTcpSocket *s = peer.nextPendingConnection();
            // The text may arrive in parts; the loop ends once all of it is there or a wait times
            // out, and the comparison below then shows what is missing.
            while (s->bytesAvailable() < text.size() && s->waitForReadyRead(StepWaitMs)) {
            }
            QCOMPARE(s->readAll(), text.toLatin1());
        }
    }

    void sendRefusesWhatIsNotAnAddress()
    {
        QVERIFY(!CLanMessageChannel::instance()->Send("peer.example", "J?U?X?LSA"));
        QVERIFY(!CLanMessageChannel::instance()->Send("", "J?U?X?LSA"));
    }

    void senderThreadBody_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("sent");
        QTest::newRow("lan") << "lan" << true;
        QTest::newRow("wan") << "wan" << false;
        QTest::newRow("empty") << "" << false;
    }
    void senderThreadBody()
    {
        QFETCH(QString, mode);
        QFETCH(bool, sent);
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost, qEnvironmentVariable("ORVI_PEER_PORT").toUShort()));
        // The way the call code sends it: one thread per message.
        SendIMThread thread;
        // Everything is set before start(), because the thread reads these fields while it runs.
        thread.Mode = mode;
        thread.PeerAddress = "127.0.0.1";
        thread.Text = PeerMessage::CallEnd("alice");
        thread.start();
        QVERIFY(thread.wait(StepWaitMs));
        // The thread has finished, so a connection it made would already be queued. That is why
        // 100 ms is enough to show that none came, while an expected one gets 1000 ms.
        QCOMPARE(peer.waitForNewConnection(sent ? 1000 : 100), sent);
        if (sent) {
            QTcpSocket *in = peer.nextPendingConnection();
            // 14 is the length of "CALL_END*alice": 8 for the word, 1 for the star and 5 for the
            // name.
            QTRY_COMPARE(in->bytesAvailable(), qint64(14));
            QCOMPARE(in->readAll(), QByteArray("CALL_END*alice"));
        }
    }

    // The second channel: sends by TCP, UDP and UDP broadcast, receives of
    // datagrams, and a stop that ends a waiting receive.
    void tcpChannelStopEndsAWaitingReceive()
    {
        const quint16 port = TestEnv::freePort();
        Receiver r;
        r.start(&CTcpMessageChannel::Receive, port);
        QTRY_VERIFY(someoneListensOn(port));
        // Releasing the instance must also end the receive. The flag is read at once, without a
        // retry, so the receive is expected to be over when this returns.
        CTcpMessageChannel::ReleaseInstance();
        QVERIFY(r.done);
        QCOMPARE(r.text, QString());
    }

    void tcpChannelSends_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QByteArray>("arrives");
        QTest::newRow("TCP") << "tcp" << QByteArray("CALL_END*ann");
        QTest::newRow("UDP") << "udp" << QByteArray("CALL_END*ann");
        // 12 characters and the closing NUL make 13 bytes; the other two ways send the text
        // without it.
        QTest::newRow("broadcast, with its NUL") << "broadcast" << QByteArray("CALL_END*ann\0", 13);
    }
    void tcpChannelSends()
    {
        QFETCH(QString, way);
        QFETCH(QByteArray, arrives);
        const quint16 port = TestEnv::freePort();
        CTcpMessageChannel *channel = CTcpMessageChannel::instance();
        QByteArray got;
        if (way == "tcp") {
            QVERIFY(!channel->Send("127.0.0.1", port, "CALL_END*ann"));   // nobody listens yet
            QTcpServer peer;
            QVERIFY(peer.listen(QHostAddress::LocalHost, port));
            QVERIFY(channel->Send("127.0.0.1", port, "CALL_END*ann"));
            QVERIFY(peer.hasPendingConnections() || peer.waitForNewConnection(1000));
            QTcpSocket *in = peer.nextPendingConnection();
            QTRY_COMPARE(in->bytesAvailable(), qint64(arrives.size()));
            got = in->readAll();
        } else {
            QUdpSocket peer;
            // Bound before anything is sent, since a datagram to a port nobody has bound is lost.
            QVERIFY(peer.bind(QHostAddress::AnyIPv4, port));
            QVERIFY(way == "udp" ? channel->SendUdp("127.0.0.1", port, "CALL_END*ann")
                                 : channel->SendBroadcast(port, "CALL_END*ann", "127.0.0.1"));
            QTRY_VERIFY(peer.hasPendingDatagrams());
            // Sized from the waiting datagram, so a trailing NUL is kept and the comparison sees
            // it.
            got.resize(int(peer.pendingDatagramSize()));
            peer.readDatagram(got.data(), got.size());
        }
        QCOMPARE(got, arrives);
        QVERIFY(!channel->Send("peer.example", port, "x"));
    }

    void tcpChannelReceivesDatagrams_data()
    {
        QTest::addColumn<bool>("broadcast");
        QTest::newRow("UDP") << false;
        QTest::newRow("broadcast") << true;
    }
    void tcpChannelReceivesDatagrams()
    {
        QFETCH(bool, broadcast);
        const quint16 port = TestEnv::freePort();
        Receiver r;
        r.start(broadcast ? &CTcpMessageChannel::ReceiveBroadcast : &CTcpMessageChannel::ReceiveUdp, port);
        // QTRY_VERIFY evaluates its expression again on each try, so the comma expression below
        // sends another datagram and then looks at the flag.
        QUdpSocket sender;
        // Sent until the receiver is bound and has taken one.
        QTRY_VERIFY((sender.writeDatagram(QByteArray("LSA\0tail", 8), QHostAddress::LocalHost, port), r.done.load()));
        QCOMPARE(r.text, QString("LSA"));
    }

    void messageForms()
    {
        QCOMPARE(PeerMessage::CallEnd("alice"), QString("CALL_END*alice"));
        QCOMPARE(PeerMessage::ConferenceCallEnd("alice", "42"), QString("CALL_END*alice*42"));
        QCOMPARE(PeerMessage::Fields("CALL_END*alice*42").size(), 3);
        // A star inside a name would look like a field separator to the other side, so no message
        // is built at all.
        QVERIFY(PeerMessage::CallEnd("al*ice").isEmpty());
        QVERIFY(PeerMessage::ConferenceCallEnd("alice", "4*2").isEmpty());
        // The mark comes first, then the name, then each field behind its own "$*@"; with no
        // fields, as in the next check, only mark and name remain.
        QCOMPARE(PeerMessage::Marked("STATUS", {"1", "bob"}), QString("J?U?X?STATUS$*@1$*@bob"));
        QCOMPARE(PeerMessage::Marked("LSA"), QString(PeerMessage::StatusProbe));
    }
};

// No widgets are used, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TstPeerChannel)
#include "tst_peer_channel.moc"
