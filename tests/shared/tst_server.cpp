#include <QLoggingCategory>
#include <QtTest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "EngineStandin.h"
#include "Program.h"
#include "Server.h"
#include "TerminalCapture.h"
#include "TestEnv.h"
#include "Timings.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A Server connected as a TCP client to a peer socket the test drives directly.
struct Pair {
    QTcpServer listener;
    Server server;
    // Owned by the listener, whose child it is as a socket from nextPendingConnection. Null until
    // open has accepted the connection.
    QTcpSocket *peer = nullptr;

    // Needs no second thread although Connect blocks: the system completes the handshake for a
    // listening socket before anyone accepts it. Port 0 lets the system choose a free port. The
    // result must be checked, since write and read use peer without looking at it.
    bool open()
    {
        if (!listener.listen(QHostAddress::LocalHost, 0))
            return false;
        server.Open(listener.serverPort(), "127.0.0.1", Server::TcpClient);
        if (!server.Connect() || !listener.waitForNewConnection(5000))
            return false;
        peer = listener.nextPendingConnection();
        return peer != nullptr;
    }
    // Returns when the bytes have been handed to the system, as no event loop runs in the test
    // body to send them later. A wait that fails or runs out ends the loop without telling the
    // caller.
    void write(const QByteArray &bytes)
    {
        peer->write(bytes);
        while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(StepWaitMs)) {
        }
    }
    // Collects at least count bytes over as many receives as they take. The result is shorter when
    // a wait runs out or the connection closes, and longer when more has arrived, so comparing it
    // also catches surplus bytes.
    QByteArray read(int count)
    {
        // Takes what is already buffered first; waitForReadyRead waits for new data and would not
        // report these bytes.
        QByteArray out = peer->readAll();
        while (out.size() < count && peer->waitForReadyRead(StepWaitMs))
            out += peer->readAll();
        return out;
    }
};

// The blanks in the literals just group the fields. kHeader comes to 2 + 16 + 4 = 22 bytes, its
// last field 0x00000102 being the length 258 with the high byte first.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Header of a framed message: word 0x1234, identifier 01..10, payload length 258.
const char *const kHeader = "1234 0102030405060708090a0b0c0d0e0f10 00000102";

}

class TstServer : public QObject
{
    Q_OBJECT
    TestEnv env;
    EngineStandin engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.start());
    }
    // Runs before each data row as well, so a row that failed halfway does not hand its limits or
    // scripts to the next.
    void init()
    {
        engine.clearScripts();
        engine.clearLog();
        Timings::reset();
        Program::set(OrviProgram::Console);
    }
    void cleanup()
    {
        Program::set(OrviProgram::Console);
    }

    void acknowledgement_data()
    {
        QTest::addColumn<QByteArray>("ack");
        QTest::addColumn<QByteArray>("reply");
        // Cuts the reply after this many bytes; -1 writes it whole.
        QTest::addColumn<int>("splitAt");
        QTest::addColumn<bool>("closeWithoutAnswer");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<int>("expected");
        // Both "1" and "01" count as accepted and give 1; "00", letters and a leading NUL give 0.
        QTest::newRow("single 1 then close") << QByteArray("1") << QByteArray() << -1 << false << false << false << 1;
        QTest::newRow("01") << QByteArray("01") << QByteArray() << -1 << false << false << false << 1;
        QTest::newRow("00") << QByteArray("00") << QByteArray() << -1 << false << false << false << 0;
        QTest::newRow("two letters") << QByteArray("ab") << QByteArray() << -1 << false << false << false << 0;
        // The explicit length keeps the NUL. The literal is in two parts because "\01" would be
        // read as one octal escape.
        QTest::newRow("NUL first") << QByteArray("\0" "1", 2) << QByteArray() << -1 << false << false << false << 0;
        // One receive is the acknowledgement: a second piece is not waited for.
        QTest::newRow("01 in two pieces") << QByteArray() << QByteArray("01") << 1 << false << false << false << 0;
        QTest::newRow("reply follows at once") << QByteArray("01") << QByteArray("Call Success") << -1 << false
                                               << false << false << 1;
        // Silence and a closed connection both give 0, the same value as a refusal.
        QTest::newRow("empty read, engine silent") << QByteArray() << QByteArray() << -1 << false << true << false << 0;
        QTest::newRow("closed connection") << QByteArray() << QByteArray() << -1 << true << false << false << 0;
        QTest::newRow("manager logs the value") << QByteArray("01") << QByteArray() << -1 << false << false << true << 1;
    }
    void acknowledgement()
    {
        QFETCH(QByteArray, ack);
        QFETCH(QByteArray, reply);
        QFETCH(int, splitAt);
        QFETCH(bool, closeWithoutAnswer);
        QFETCH(bool, silent);
        QFETCH(bool, manager);
        QFETCH(int, expected);
        // Only the silent engine runs out the receive limit; an engine that answers
        // is waited for a minute, however busy the machine. The acknowledgement in
        // two pieces: the pause between them is long enough that the one receive
        // comes first, and lies well inside the quiet interval of a reply and the
        // receive limit, which would hold a reader that waited for the second piece.
        Timings::set(Timings::ReceiveLimit, silent ? 300 : 60000);
        Timings::set(Timings::ReplyQuiet, 60000);
        EngineStandin::Response r;
        r.ack = ack;
        r.reply = reply;
        r.splitAt = splitAt;
        r.splitGapMs = 5000;
        r.closeWithoutAnswer = closeWithoutAnswer;
        r.silent = silent;
        // Keyed by the number that starts the command: the "7$x" sent below draws this response.
        engine.script("7", r);
        if (manager) {
            Program::set(OrviProgram::Manager);
            // The acknowledgement trace, switched on as an engineer does.
            QLoggingCategory::setFilterRules(QStringLiteral("orvi.ack.debug=true"));
            // Has to be announced before the call that prints it; the test fails if the message
            // does not come.
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Ack Recv : %1").arg(expected)));
        }
        Server s;
        bool ok = false;
        s.Open(engine.port(), "127.0.0.1", Server::TcpClient, &ok);
        QVERIFY(ok);
        QVERIFY(s.Connect());
        // The length leaves out the terminating NUL, and the log checked at the end holds just
        // these three characters.
        QVERIFY(s.Send("7$x", 3));
        QCOMPARE(s.ReceiveAck(), expected);
        s.Close();
        QTRY_COMPARE(engine.commands(), QList<QByteArray>{"7$x"});
    }

    void reply_data()
    {
        QTest::addColumn<QByteArray>("ack");
        QTest::addColumn<int>("gapMs");   // pause between acknowledgement and reply; -1: written together
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("splitAt");
        QTest::addColumn<bool>("keepOpen");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("expected");   // null: no reply (-1)
        const QByteArray text("Call Success");
        const QByteArray ack("01");
        QTest::newRow("whole reply") << ack << -1 << text << -1 << false << 100 << text;
        QTest::newRow("reply in two pieces") << ack << -1 << text << 4 << false << 100 << text;
        // A full buffer ends the read as well: of "Call Success" the first four bytes come back.
        QTest::newRow("buffer smaller than reply") << ack << -1 << text << -1 << false << 4 << QByteArray("Call");
        // An empty but non-null array stands for a reply of zero bytes, ended by the close. The
        // null array of the kept-open row below stands for -1, so the two must not be swapped.
        QTest::newRow("no reply before close") << ack << -1 << QByteArray() << -1 << false << 100 << QByteArray("");
        QTest::newRow("kept open after the reply") << ack << -1 << text << -1 << true << 100 << text;
        QTest::newRow("kept open, reply in two pieces") << ack << -1 << text << 4 << true << 100 << text;
        QTest::newRow("kept open, nothing after the acknowledgement")
            << ack << -1 << QByteArray() << -1 << true << 100 << QByteArray();
        // The explicit length keeps the NUL and the character behind it, and all three bytes are
        // expected back.
        QTest::newRow("a NUL ends no engine reply")
            << ack << -1 << QByteArray("a\0b", 3) << -1 << true << 100 << QByteArray("a\0b", 3);
        // The acknowledgement takes nothing of the reply behind it, however soon
        // that follows an acknowledgement of one character.
        const QByteArray offline("Participant Offline");
        for (const char *form : {"1", "01"}) {
            // Crossed with the two forms this gives eight rows. The gap of -1 is the hardest on
            // the reader: acknowledgement and reply lie in the buffer together, and ReceiveAck
            // must stop between them.
            for (int gap : {-1, 0, 5, 20})
                QTest::addRow("acknowledged %s, reply %s", form,
                              gap < 0 ? "in the same write" : qPrintable(QString("%1 ms after").arg(gap)))
                    << QByteArray(form) << gap << offline << -1 << false << 100 << offline;
        }
        // After two digits the reply may begin with one.
        const QByteArray digits("127.0.0.1");
        QTest::newRow("acknowledged 01, reply of digits in the same write")
            << QByteArray("01") << -1 << digits << -1 << false << 100 << digits;
        // After "1", a reply of digits is kept apart from it only by the one receive
        // coming first, which a busy machine puts off: it follows after a pause
        // that keeps them apart on any machine.
        QTest::newRow("acknowledged 1, reply of digits 2000 ms after")
            << QByteArray("1") << 2000 << digits << -1 << false << 100 << digits;
        // The NUL counts as part of the acknowledgement, so the reply read afterwards starts with
        // its own first letter.
        QTest::newRow("acknowledged 1 and a NUL") << QByteArray("1\0", 2) << -1 << offline << -1 << false << 100
                                                  << offline;
    }
    // An engine's reply ends at its close, the buffer's end or, once it has begun,
    // a quiet interval; one that keeps the connection open costs no receive limit.
    void reply()
    {
        QFETCH(QByteArray, ack);
        QFETCH(int, gapMs);
        QFETCH(QByteArray, reply);
        QFETCH(int, splitAt);
        QFETCH(bool, keepOpen);
        QFETCH(int, size);
        QFETCH(QByteArray, expected);
        // The receive limit is a minute, so only the quiet interval can end a
        // kept-open reply in half of it, however busy the machine; the stand-in's
        // pause between two pieces, which a busy machine stretches, lies well
        // inside that interval.
        Timings::set(Timings::ReceiveLimit, expected.isNull() ? 400 : 60000);
        Timings::set(Timings::ReplyQuiet, 2000);
        EngineStandin::Response r = EngineStandin::Response::accept(reply);
        r.ack = ack;
        r.replyGapMs = gapMs;
        r.splitAt = splitAt;
        r.splitGapMs = 10;
        r.keepOpen = keepOpen;
        engine.script("12", r);
        Server s;
        s.Open(engine.port(), "127.0.0.1", Server::TcpClient);
        QVERIFY(s.Connect());
        QVERIFY(s.Send("12", 2));
        // Must come before Receive, which would otherwise read the acknowledgement as the start of
        // the reply.
        QCOMPARE(s.ReceiveAck(), 1);
        // Filled with x, so bytes that Receive did not write show up in the comparison.
        QByteArray buffer(size, 'x');
        QElapsedTimer clock;
        clock.start();
        const int n = s.Receive(buffer.data(), size);
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(n, expected.isNull() ? -1 : expected.size());
        if (n >= 0)
            QCOMPARE(buffer.left(n), expected);
    }

    void receiveOfSizeZeroReadsNothing()
    {
        engine.script("12", EngineStandin::Response::accept("hello"));
        Server s;
        s.Open(engine.port(), "127.0.0.1", Server::TcpClient);
        QVERIFY(s.Connect());
        QVERIFY(s.Send("12", 2));
        QCOMPARE(s.ReceiveAck(), 1);
        char none = 'x';
        // A size of zero gives 0 and takes nothing off the connection: the next call still gets
        // all five bytes.
        QCOMPARE(s.Receive(&none, 0), 0);
        QByteArray buffer(100, '\0');
        QCOMPARE(s.Receive(buffer.data(), buffer.size()), 5);
        QCOMPARE(buffer.left(5), QByteArray("hello"));
    }

    void udpReceive_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing arrives") << false << -1;
        QTest::newRow("one datagram") << true << 5;
    }
    void udpReceive()
    {
        QFETCH(bool, send);
        QFETCH(int, expected);
        // Long enough that a busy machine's delays stay inside half of it.
        const int limit = 1000;
        Timings::set(Timings::UdpReceive, limit);
        // Bound and closed again just to learn a free port, as Open is given the number.
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 port = probe.localPort();
        probe.close();

        Server s;
        bool ok = false;
        s.Open(port, "127.0.0.1", Server::BoundUdp, &ok);
        QVERIFY(ok);
        QUdpSocket sender;
        // Bound explicitly, so the port the datagram comes from is known when PeerAddress is
        // checked.
        QVERIFY(sender.bind(QHostAddress(QHostAddress::LocalHost), 0));
        // Sent before Receive is called. Open has already bound the port, so the system holds the
        // datagram until it is read.
        if (send)
            QCOMPARE(sender.writeDatagram("hello", QHostAddress::LocalHost, port), qint64(5));
        QElapsedTimer t;
        t.start();
        char buffer[64] = {};
        QCOMPARE(s.Receive(buffer, sizeof buffer), expected);
        const qint64 took = t.elapsed();
        if (send) {
            QCOMPARE(QByteArray(buffer, 5), QByteArray("hello"));
            // The receive has filled in the sender's address; its port is in network byte order,
            // hence ntohs.
            QCOMPARE(ntohs(s.PeerAddress().sin_port), sender.localPort());
            QVERIFY2(took < limit / 2, qPrintable(QString::number(took)));   // at once
        } else {
            // With a limit of 1000 this lets 990 to 1499 milliseconds pass, so a wait that ends a
            // little early still counts.
            QVERIFY2(took >= limit - 10 && took < limit + limit / 2, qPrintable(QString::number(took)));
        }
    }

    // Each of the four attempts waits its own time limit when the peer never
    // answers (its accept queue is full, so the handshakes are dropped): four
    // limits, not a fifth. The limit is long enough that a busy machine's delays
    // stay well inside one of them.
    void connectMakesFourTimedAttempts()
    {
        const int limit = 1000;
        Timings::set(Timings::ConnectAttempt, limit);
        const int l = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(l >= 0);
        // The port stays zero, so bind picks a free one, which getsockname reads back below.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(l, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0);
        // A backlog of 0 asks for the shortest queue the system offers, and nothing here accepts
        // from it, so it stays full once filled.
        QVERIFY(::listen(l, 0) == 0);
        socklen_t len = sizeof a;
        ::getsockname(l, reinterpret_cast<sockaddr *>(&a), &len);
        const quint16 port = ntohs(a.sin_port);
        QList<QTcpSocket *> fillers;
        bool full = false;
        // How many connections fit depends on the system, so they are opened until one does not
        // complete within 300 milliseconds, eight at most.
        for (int i = 0; i < 8 && !full; ++i) {
            auto *f = new QTcpSocket(this);
            f->connectToHost(QHostAddress::LocalHost, port);
            full = !f->waitForConnected(300);
            fillers << f;
        }
        // With room left in the queue, Connect would succeed at once and the time taken would say
        // nothing about the attempts.
        QVERIFY(full);

        Server s;
        s.Open(port, "127.0.0.1", Server::TcpClient);
        QElapsedTimer t;
        t.start();
        QVERIFY(!s.Connect());
        const qint64 took = t.elapsed();
        // For a limit of 1000 this passes 3980 to 4999 milliseconds; three attempts or five would
        // fall outside.
        QVERIFY2(took >= 4 * limit - 20 && took < 5 * limit, qPrintable(QString::number(took)));
        // The test object is their parent and deletes them later if a check above returned early.
        qDeleteAll(fillers);
        ::close(l);
    }

    void connectFailures_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<int>("mode");
        QTest::newRow("nothing listens") << QByteArray("127.0.0.1") << int(Server::TcpClient);
        QTest::newRow("no address") << QByteArray() << int(Server::TcpClient);
        QTest::newRow("unparsable address") << QByteArray("999.1.1.1") << int(Server::TcpClient);
        QTest::newRow("unknown mode") << QByteArray("127.0.0.1") << 7;
    }
    void connectFailures()
    {
        QFETCH(QByteArray, address);
        QFETCH(int, mode);
        Timings::set(Timings::ConnectAttempt, 300);
        Server s;
        // Tests for null, not for empty: the row without an address has to reach Open as a null
        // pointer.
        s.Open(TestEnv::freePort(), address.isNull() ? nullptr : address.constData(), mode);
        QElapsedTimer t;
        t.start();
        QVERIFY(!s.Connect());
        // Four attempts of 300 milliseconds and a second to spare, so under 2200.
        QVERIFY(t.elapsed() < 4 * 300 + 1000);
        // Without a connection each call returns its own failure value: Send false, Receive -1,
        // ReceiveAck 0. Close may still be called afterwards.
        QVERIFY(!s.Send("1", 1));
        char b[4];
        QCOMPARE(s.Receive(b, 4), -1);
        QCOMPARE(s.ReceiveAck(), 0);
        s.Close();
    }

    void listener_data()
    {
        QTest::addColumn<QByteArray>("bindAddress");
        QTest::addColumn<QString>("connectTo");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("no address: every interface") << QByteArray() << "127.0.0.2" << true;
        QTest::newRow("loopback given, loopback used") << QByteArray("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("loopback given, other address") << QByteArray("127.0.0.1") << "127.0.0.2" << false;
    }
    void listener()
    {
        QFETCH(QByteArray, bindAddress);
        QFETCH(QString, connectTo);
        QFETCH(bool, reachable);
        const quint16 port = TestEnv::freePort();
        Server s;
        bool ok = false;
        s.Open(port, bindAddress.isEmpty() ? nullptr : bindAddress.constData(), Server::TcpListener, &ok);
        QVERIFY(ok);
        QTcpSocket client;
        client.connectToHost(QHostAddress(connectTo), port);
        // The system completes the handshake although the server has not accepted yet. Connect
        // below then finds this client waiting and does not block.
        QCOMPARE(client.waitForConnected(StepWaitMs), reachable);
        if (!reachable)
            return;   // Connect would wait for a peer without limit
        QVERIFY(s.Connect());
        QCOMPARE(ntohs(s.PeerAddress().sin_port), client.localPort());
        client.write("ping");
        QVERIFY(client.waitForBytesWritten(StepWaitMs));
        char b[8] = {};
        // Asks for exactly the four bytes sent, so the full buffer ends the read.
        QCOMPARE(s.Receive(b, 4), 4);
        QCOMPARE(QByteArray(b, 4), QByteArray("ping"));
    }

    // A descriptor freed by Close and handed out again must survive the destructor.
    void closeThenDestructorClosesNothingTwice()
    {
        int reused = -1;
        {
            Server s;
            s.Open(0, "127.0.0.1", Server::Udp);
            s.Close();
            // The system hands out the lowest free descriptor number, so this socket normally gets
            // the one just freed. A destructor that closed its old number again would close this
            // socket instead.
            reused = ::socket(AF_INET, SOCK_DGRAM, 0);
            QVERIFY(reused >= 0);
        }
        // F_GETFD fails on a closed descriptor, so this shows that the socket outlived the Server.
        QVERIFY(::fcntl(reused, F_GETFD) != -1);
        ::close(reused);
    }

    void receiveHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("word");
        QTest::newRow("header") << hex(kHeader) << false << 258 << 0x1234;
        // The length is the header's own field, 258, whatever number of bytes has followed so far.
        QTest::newRow("header with payload behind") << hex(kHeader) + "payload" << false << 258 << 0x1234;
        // Ten of the 22 header bytes and then a close, which gives -1.
        QTest::newRow("short header") << hex(kHeader).left(10) << true << -1 << 0;
        // 0x80000000 is 2147483648, one more than an int holds, so it is reported as -1 rather
        // than as a negative length, and the word stays 0.
        QTest::newRow("length beyond int") << hex("ffff 0102030405060708090a0b0c0d0e0f10 80000000") << false << -1
                                           << 0;
    }
    void receiveHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closeAfter);
        QFETCH(int, length);
        QFETCH(int, word);
        Timings::set(Timings::ReceiveLimit, 500);
        Pair p;
        QVERIFY(p.open());
        p.write(bytes);
        if (closeAfter)
            p.peer->disconnectFromHost();
        // Starts at 0, the value the failing rows expect to find afterwards.
        quint16 w = 0;
        QCOMPARE(p.server.ReceiveHeader(&w), length);
        QCOMPARE(int(w), word);
        // After a successful call the buffer still holds the raw header, with the identifier at
        // byte 2, behind the two-byte word.
        if (length >= 0)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.server.FrameBuffer()) + 2, 16),
                     hex("0102030405060708090a0b0c0d0e0f10"));
    }

    void sendAck_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("withCode");
        QTest::addColumn<QByteArray>("expected");
        // The answer repeats the request's word with its top two bits replaced: 0x1234 becomes
        // 0x5234 when accepted (0x4000) and 0x9234 when refused (0x8000). The request's identifier
        // follows, then the 32-bit value and a 16-bit code, which is 0 if none is given: 2 + 16 +
        // 4 + 2 = 24 bytes.
        QTest::newRow("accepted with value") << hex(kHeader) << true << false
                                             << hex("5234 0102030405060708090a0b0c0d0e0f10 0a0b0c0d 0000");
        QTest::newRow("refused with code") << hex(kHeader) << false << true
                                           << hex("9234 0102030405060708090a0b0c0d0e0f10 0a0b0c0d 0102");
        // Both top bits are set in 0xc034. They are cleared before the answer's bit goes in, which
        // gives 0x4034; setting the bit alone would leave 0xc034.
        QTest::newRow("request bits replaced") << hex("c034 0102030405060708090a0b0c0d0e0f10 00000000") << true
                                               << true
                                               << hex("4034 0102030405060708090a0b0c0d0e0f10 0a0b0c0d 0102");
    }
    void sendAck()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, accepted);
        QFETCH(bool, withCode);
        QFETCH(QByteArray, expected);
        Pair p;
        QVERIFY(p.open());
        p.write(header);
        quint16 w;
        // Has to come first: SendAck takes the word and the identifier from the header received
        // last.
        QVERIFY(p.server.ReceiveHeader(&w) >= 0);
        QVERIFY(withCode ? p.server.SendAck(accepted, 0x0a0b0c0d, 0x0102) : p.server.SendAck(accepted, 0x0a0b0c0d));
        QCOMPARE(p.read(24), expected);
    }

    void recvAck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("result");
        QTest::addColumn<uint>("value");
        QTest::addColumn<QStringList>("said");   // the diagnostics, as messages
        // Fills bytes 1 to 25. The whole acknowledgement has 32 bytes: the verdict in the top two
        // bits of byte 0, the value in bytes 26 to 29 and the code in bytes 30 and 31.
        const QByteArray middle = QByteArray(25, '\0');
        const QString waiting("Waiting for ack...");
        // An accepted one hands out the value, 0x00010203; a refused one hands out the code
        // instead, 0x0102 in the next row.
        QTest::newRow("accepted") << hex("40") + middle + hex("00010203 0000") << true << 0x00010203u
                                  << QStringList{waiting};
        QTest::newRow("refused") << hex("80") + middle + hex("00010203 0102") << false << 0x0102u
                                 << QStringList{waiting};
        // Neither kind counts as accepted, with the caller's value left as it was.
        QTest::newRow("both bits") << hex("c0") + middle + hex("00010203 0102") << true << 0xdeadu
                                   << QStringList{waiting, "Invalid msg"};
        QTest::newRow("neither bit") << hex("3f") + middle + hex("00010203 0102") << true << 0xdeadu
                                     << QStringList{waiting, "Invalid msg"};
        // 21 of 32 bytes before the close: the call fails and the caller's value stays untouched.
        QTest::newRow("short") << hex("40") + QByteArray(20, '\0') << false << 0xdeadu << QStringList{waiting};
    }
    // The diagnostics are the program's messages (its trace), one line each, and
    // never reach the terminal.
    void recvAck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, result);
        QFETCH(uint, value);
        QFETCH(QStringList, said);
        Timings::set(Timings::ReceiveLimit, 500);
        Pair p;
        QVERIFY(p.open());
        p.write(bytes);
        // Closing lets the short row end without more data; what was written before it still
        // arrives.
        p.peer->disconnectFromHost();
        for (const QString &line : said)
            QTest::ignoreMessage(QtInfoMsg, qPrintable(line));
        // A marker that the rows without a usable acknowledgement expect to find again.
        quint32 v = 0xdead;
        // Started right before the call, so the capture holds the output of RecvAck and not that
        // of the setup.
        TerminalCapture terminal;
        const bool got = p.server.RecvAck(&v);
        QCOMPARE(terminal.take(), QByteArray());
        QCOMPARE(got, result);
        QCOMPARE(uint(v), value);
    }

    void numberAndSingleReads()
    {
        Timings::set(Timings::ReceiveLimit, 500);
        Pair p;
        QVERIFY(p.open());
        // The number travels as decimal text, so -42 takes three bytes.
        QVERIFY(p.server.SendNumber(-42));
        QCOMPARE(p.read(3), QByteArray("-42"));

        const QByteArray bulk(60000, 'b');
        // Written as one piece, so ReceiveByte must take a single byte and leave all 60000 behind
        // it for the loop.
        p.write("x" + bulk);
        char c = 0;
        QCOMPARE(p.server.ReceiveByte(&c), 1);
        QCOMPARE(c, 'x');
        QByteArray buffer(Server::FixedReceiveSize, '\0');
        int total = 0;
        // One call may return less than FixedReceiveSize, so the pieces are added up. A result of
        // 0 or less fails the check inside, which keeps the loop from running on.
        while (total < bulk.size()) {
            const int n = p.server.ReceiveFixed(buffer.data());
            QVERIFY(n > 0 && n <= Server::FixedReceiveSize);
            total += n;
        }
        QCOMPARE(total, bulk.size());
        QCOMPARE(p.server.ReceiveByte(&c), -1);   // nothing within the limit
        p.peer->disconnectFromHost();
        // A connection closed by the peer gives 0, as distinct from the -1 for silence above.
        QCOMPARE(p.server.ReceiveByte(&c), 0);
    }

    void chunkDigests_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("headerSize");
        QTest::addColumn<QByteArray>("framed");
        const QByteArray a15000(15000, 'a');
        // The header stays in front without a digest. Behind it each block of the payload is
        // preceded by its own 16-byte digest, so "HDabc" grows from 5 to 21 bytes.
        QTest::newRow("one short block") << QByteArray("HDabc") << 2
                                         << QByteArray("HD") + hex("900150983cd24fb0d6963f7d28e17f72") + "abc";
        QTest::newRow("block with NULs") << QByteArray("a\0b", 3) << 0
                                         << hex("70350f6027bce3713f6b76473084309b") + QByteArray("a\0b", 3);
        // Without payload there is no block and hence no digest.
        QTest::newRow("no payload") << QByteArray("HD") << 2 << QByteArray("HD");
        QTest::newRow("exactly one full block") << QByteArray("H") + a15000 << 1
                                                << QByteArray("H") + hex("5d55e3434d40428d55b530955ed47792") + a15000;
        // A block holds 15000 bytes, so 15001 make two, the second a single byte with a digest of
        // its own: 1 + 16 + 15000 + 16 + 1 = 15034 bytes.
        QTest::newRow("full block and one byte")
            << QByteArray("H") + a15000 + "a" << 1
            << QByteArray("H") + hex("5d55e3434d40428d55b530955ed47792") + a15000
                   + hex("0cc175b9c0f1b6a831c399e269772661") + "a";
    }
    void chunkDigests()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, headerSize);
        QFETCH(QByteArray, framed);
        QCOMPARE(Server::AddChunkDigests(plain, headerSize), framed);
        // A copy, because VerifyChunks takes the digests out in place.
        QByteArray data = framed;
        // The result is true for damage, so false is the good outcome here.
        QVERIFY(!Server::VerifyChunks(data, headerSize));
        QCOMPARE(data, plain);
    }

    void damagedChunks_data()
    {
        QTest::addColumn<QByteArray>("framed");
        QTest::addColumn<int>("headerSize");
        // True where the lengths fit and the comparison of digests fails. The other rows fail by
        // their length, and no message is expected of them.
        QTest::addColumn<bool>("digestDiffers");
        const QByteArray good = QByteArray("HD") + hex("900150983cd24fb0d6963f7d28e17f72") + "abc";
        QByteArray flipped = good;
        flipped[good.size() - 1] = 'd';
        QByteArray badDigest = good;
        // The first byte of the digest, right behind the two header bytes; it was 0x90.
        badDigest[2] = char(0x91);
        QTest::newRow("changed data") << flipped << 2 << true;
        QTest::newRow("changed digest") << badDigest << 2 << true;
        // Two header bytes and eight of the sixteen digest bytes.
        QTest::newRow("ends inside a digest") << good.left(10) << 2 << false;
        // 2 + 16 = 18 bytes: a complete digest with no data behind it, which counts as damage.
        QTest::newRow("digest without block") << good.left(18) << 2 << false;
        QTest::newRow("header longer than data") << good << good.size() + 1 << false;
    }
    void damagedChunks()
    {
        QFETCH(QByteArray, framed);
        QFETCH(int, headerSize);
        QFETCH(bool, digestDiffers);
        QByteArray data = framed;
        if (digestDiffers)
            QTest::ignoreMessage(QtInfoMsg, "Checksums are different");
        TerminalCapture terminal;
        const bool damaged = Server::VerifyChunks(data, headerSize);
        QCOMPARE(terminal.take(), QByteArray());
        QVERIFY(damaged);
        // Damaged data keeps its digests and stays as it came, whereas intact data is stripped of
        // them.
        QCOMPARE(data, framed);
    }

    void interfaceList()
    {
        Server s;
        // Fills the table that InterfaceCount and Interfaces read, so it has to be called first.
        const int n = s.GetInterfaceList();
        QVERIFY(n >= 1 && n <= Server::MaxInterfaces);
        QCOMPARE(s.InterfaceCount(), n);
        // The loopback is the interface whose address, flags and netmask are known beforehand, so
        // the details are checked on it.
        bool loopback = false;
        for (int i = 0; i < n; ++i) {
            const Server::InterfaceInfo &e = s.Interfaces()[i];
            QCOMPARE(int(e.address.in.sin_family), AF_INET);
            if (e.address.in.sin_addr.s_addr == htonl(INADDR_LOOPBACK)) {
                loopback = true;
                // Masked to the two flags of interest, since others may be set as well.
                QCOMPARE(e.flags & (Server::IfUp | Server::IfLoopback), quint32(Server::IfUp | Server::IfLoopback));
                QCOMPARE(e.netmask.in.sin_addr.s_addr, htonl(0xff000000));
            }
        }
        QVERIFY(loopback);
    }
};

QTEST_MAIN(TstServer)
#include "tst_server.moc"
