// The stand-in station's datagrams and acknowledgements, against bytes written
// by hand.

#include "DiscoveryDatagram.h"
#include "StationStandin.h"
#include "TestEnv.h"

#include <QNetworkDatagram>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

class TestStationStandin : public QObject
{
    Q_OBJECT
private slots:
    void announces();
    void demoMoves();
    void enginesServeAConsoleInTheDemo_data();
    void enginesServeAConsoleInTheDemo();
    void demoConsoleCallEndsWithItsHangUp();
    void answersMessages_data();
    void answersMessages();
    void portTakenSaysWhich();
};

namespace {
struct Receiver {
    QUdpSocket socket;
    // Port 0 lets the system pick a free port, which the tests read back with localPort().
    Receiver() { socket.bind(QHostAddress(QHostAddress::LocalHost), 0); }
    // Waits for one datagram and takes it off the socket, so that successive calls return
    // successive announcements. On a timeout the datagram is invalid and its data empty, which
    // fails the caller's check.
    QNetworkDatagram next()
    {
        // The stand-in announces from this thread's event loop.
        if (!QTest::qWaitFor([this] { return socket.hasPendingDatagrams(); }, StepWaitMs))
            return QNetworkDatagram();
        return socket.receiveDatagram();
    }
};

// Options for a quick test: free ports and an announcement every 20 ms, so that a dozen rounds
// take about a quarter of a second. Address and engine ports keep their defaults; a test that
// needs known engine ports sets engineBase on the result.
StationStandin::Options options(quint16 discoveryPort, int instances, bool demo = false)
{
    StationStandin::Options o;
    o.instances = instances;
    o.demo = demo;
    o.discoveryPort = discoveryPort;
    o.messagePort = TestEnv::freePort();
    o.intervalMs = 20;
    return o;
}
}

void TestStationStandin::announces()
{
    Receiver r;
    StationStandin station(options(r.socket.localPort(), 1));
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    const QNetworkDatagram d = r.next();
    QCOMPARE(d.senderAddress(), QHostAddress(QStringLiteral("127.0.0.2")));
    // Sixteen instance slots: the one configured instance, then 15 empty ones.
    const QByteArray expected = "orviStation002$1,,,2,orviHost01,Studio 1,,,,0,,,0,0,0,0,Studio 1,0;0;0;0;0;0;0;0;0;0;0;0,0$"
                                + QByteArray("EmptyStatus$").repeated(15) + "1$0$1";
    QCOMPARE(d.data(), expected);
    QVERIFY(DiscoveryDatagram::Parse(d.data()).has_value());
    // And again on its interval.
    QCOMPARE(r.next().data(), expected);
}

// In the demo the levels move and instance 1 goes on a call after ten rounds.
void TestStationStandin::demoMoves()
{
    Receiver r;
    StationStandin station(options(r.socket.localPort(), 2, true));
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    QSet<QByteArray> levels;
    bool onCall = false;
    for (int round = 0; round < 12; ++round) {
        const std::optional<StationAnnouncement> a = DiscoveryDatagram::Parse(r.next().data());
        QVERIFY(a);
        // Counted from 0 within the instance's slot, field 9 is the call flag and field 12 the
        // levels; in the plain announcement checked above both are "0".
        const QList<QByteArray> fields = a->instanceStatus[0].split(',');
        levels.insert(fields.at(12));
        // The flag and the count must agree in the same datagram; one such round is enough.
        onCall |= fields.at(9) == "1" && a->secondCount == 1;
    }
    QVERIFY(levels.size() > 1);
    QVERIFY(onCall);
}

void TestStationStandin::enginesServeAConsoleInTheDemo_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QByteArray>("ack");
    QTest::newRow("demo: the console's commands answered") << true << QByteArray("01");
    QTest::newRow("no demo: refused") << false << QByteArray("00");
}

// A console started for an instance of the demo station finds an engine that
// answers it (here its network-interface query, "57").
void TestStationStandin::enginesServeAConsoleInTheDemo()
{
    QFETCH(bool, demo);
    QFETCH(QByteArray, ack);
    Receiver r;
    StationStandin::Options o = options(r.socket.localPort(), 1, demo);
    // Instance n has its engine at engineBase + n, so a base of 20000 puts instance 1 at 20001.
    // The block of 17 covers the base and the 16 ports after it.
    o.engineBase = TestEnv::freePortBlock(17);
    QVERIFY2(o.engineBase, "no 17 consecutive free ports for the engines");
    StationStandin station(o);
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    QTcpSocket engine;
    engine.connectToHost(o.address, quint16(o.engineBase + 1));
    QVERIFY(engine.waitForConnected(StepWaitMs));
    engine.write("57");
    // qWaitFor keeps this thread's event loop running while it waits, which a blocking
    // waitForReadyRead would not do. Only the two acknowledgement bytes are compared; a reply
    // after them stays unread.
    QVERIFY(QTest::qWaitFor([&engine] { return engine.bytesAvailable() >= 2; }, StepWaitMs));
    QCOMPARE(engine.read(2), ack);
}

// The console of a demo instance ends its call with "31" and signs out with
// "49" as on the demo engine: its engine's status shows it.
void TestStationStandin::demoConsoleCallEndsWithItsHangUp()
{
    Receiver r;
    StationStandin::Options o = options(r.socket.localPort(), 1, true);
    o.engineBase = TestEnv::freePortBlock(17);
    QVERIFY2(o.engineBase, "no 17 consecutive free ports for the engines");
    StationStandin station(o);
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    // One command, one connection: the acknowledgement and the reply until the engine closes.
    const auto exchange = [&](const QByteArray &command) {
        QTcpSocket engine;
        engine.connectToHost(o.address, quint16(o.engineBase + 1));
        if (!engine.waitForConnected(StepWaitMs))
            return QByteArray("(no connection)");
        engine.write(command);
        QByteArray got;
        // The engine's close marks the end of a reply, as no length is sent ahead of it. Each pass
        // collects what has come so far before it looks at the state.
        const bool closed = QTest::qWaitFor(
            [&] {
                got += engine.readAll();
                return engine.state() == QAbstractSocket::UnconnectedState;
            },
            StepWaitMs);
        got += engine.readAll();
        // An engine that keeps the connection open has not answered as it should.
        return closed ? got : "(still open) " + got;
    };
    // Splitting at '+' makes "On Call" match a whole field of the status reply and not a part of
    // some longer text.
    const auto state = [&] { return exchange("42").split('+').contains("On Call"); };
    QVERIFY(exchange("0$walker$secret").startsWith("01"));
    QCOMPARE(exchange("12$2$alice"), QByteArray("01Call Success"));
    QVERIFY(state());
    QVERIFY(exchange("31").startsWith("01"));
    QVERIFY(!state());
    // A second call, so that the sign-out below has one to end; the first was ended by "31".
    QCOMPARE(exchange("12$2$alice"), QByteArray("01Call Success"));
    QVERIFY(state());
    QVERIFY(exchange("49").startsWith("01"));
    QVERIFY(!state());
}

void TestStationStandin::answersMessages_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    const QByteArray id("orviStation002\0\0", 16);
    QTest::newRow("status probe") << QByteArray("\x00\x0f", 2) + id + QByteArray(4, '\0')
                                  << QByteArray("\x40\x0f", 2) + id + QByteArray(6, '\0');
    // The payload literal is split after \x03 because a, b and c are hex digits and would
    // otherwise be read as part of the escape.
    QTest::newRow("type not served, with payload")
        << QByteArray("\x00\x07", 2) + id + QByteArray("\x00\x00\x00\x03" "abc", 7)
        << QByteArray("\x80\x07", 2) + id + QByteArray("\x00\x00\x00\x00\x00\x01", 6);
}

void TestStationStandin::answersMessages()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    StationStandin::Options o = options(TestEnv::freeUdpPort(), 0);
    StationStandin station(o);
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    QTcpSocket s;
    s.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), o.messagePort);
    QVERIFY(s.waitForConnected(StepWaitMs));
    // Written in two pieces: the stand-in reads whole frames.
    s.write(request.left(5));
    // Pushes out the first 5 bytes, which end inside the id, before the rest is queued. The single
    // log entry checked below shows that both pieces were taken as one request.
    s.flush();
    s.write(request.mid(5));
    QByteArray got;
    while (got.size() < 24 && s.waitForReadyRead(StepWaitMs))
        got += s.readAll();
    QCOMPARE(got, answer);
    QCOMPARE(station.log().size(), 1);
    // The type is the frame's second byte; going through quint8 keeps a value above 0x7f from
    // turning negative.
    QCOMPARE(station.log().at(0).type, int(quint8(request.at(1))));
}

// A start that finds an engine's port taken says which, and leaves none of the
// listeners it had opened before it listening.
void TestStationStandin::portTakenSaysWhich()
{
    StationStandin::Options o = options(TestEnv::freeUdpPort(), 1);
    o.servicePort = TestEnv::freePort();
    o.engineBase = TestEnv::freePortBlock(17);
    QVERIFY2(o.engineBase, "no 17 consecutive free ports for the engines");
    QTcpServer taken;
    // Held until the test ends. The options ask for one instance, yet the port of instance 3
    // matters, since start() opens engines beyond the configured count.
    QVERIFY(taken.listen(o.address, quint16(o.engineBase + 3)));
    StationStandin station(o);
    QVERIFY(!station.start());
    QVERIFY2(station.errorString().startsWith(QStringLiteral("instance 3: engine-standin port %1 on 127.0.0.2: ")
                                                  .arg(o.engineBase + 3)),
             qPrintable(station.errorString()));
    QVERIFY(!station.engine(1));
    // Listening again succeeds only if the failed start has let go of the port. Each probe closes
    // at the end of its pass.
    for (const int port : {int(o.messagePort), int(o.servicePort), o.engineBase + 1}) {
        QTcpServer again;
        QVERIFY2(again.listen(o.address, quint16(port)), qPrintable(QString::number(port)));
    }
}

QTEST_MAIN(TestStationStandin)
#include "tst_station_standin.moc"
