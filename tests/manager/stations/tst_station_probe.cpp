// The status probe of a quiet station.

#include "StationProbe.h"
#include "StationStandin.h"
#include "TestEnv.h"
#include "Timings.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <thread>

// Runs the status probe over loopback connections and checks both its result and what reached the
// station. The first test plays the station itself, on a plain server socket, while ProbeStation
// blocks on a second thread; the others use StationStandin with a scripted answer. The last two
// drive the thread that ProbeThread() returns, which they share, so each leaves it idle. The waits
// in Timings are shared too: they are set before each run and reset after it.
Q_DECLARE_METATYPE(ProbeResult)

class TestStationProbe : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Qt Test calls this after every data row as well, so the short wait of the silent row does
    // not reach the next one.
    void cleanup() { Timings::reset(); }
    void frameBytes();
    void answers_data();
    void answers();
    void oneProbeAtATime();
    void deadStationNotAsked();
};

// A station that answers is waited for a minute, however busy the machine; a
// silent one runs out the short wait.
void TestStationProbe::init()
{
    Timings::set(Timings::ProbeAck, 60000);
    Timings::set(Timings::ConnectAttempt, 300);
}

// The request and the acknowledgement against bytes written by hand.
void TestStationProbe::frameBytes()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which the probe's target then reads from the
    // server.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    ProbeResult result = ProbeResult::Stopped;
    // The thread writes result through a reference; the test reads it only after join(), so the
    // two never touch it at once.
    std::thread probe([&] { result = ProbeStation({QStringLiteral("127.0.0.1"), server.serverPort(), "studioA"}); });
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket *s = server.nextPendingConnection();
    QByteArray request;
    // TCP may deliver the 22 bytes in pieces, so they are gathered. A wait that runs out ends the
    // loop, and the comparison then shows what did arrive.
    while (request.size() < 22 && s->waitForReadyRead(StepWaitMs))
        request += s->readAll();
    const QByteArray expected("\x00\x0f" "studioA\0\0\0\0\0\0\0\0\0" "\x00\x00\x00\x00", 22);
    QCOMPARE(request, expected);
    s->write(QByteArray("\x40\x0f" "studioA\0\0\0\0\0\0\0\0\0" "\x00\x00\x00\x00" "\x00\x00", 24));
    // No event loop runs here to send what write() buffered. Without this wait the acknowledgement
    // could stay in the socket while join() waits for the probe.
    s->waitForBytesWritten(StepWaitMs);
    probe.join();
    QCOMPARE(result, ProbeResult::Acknowledged);
}

void TestStationProbe::answers_data()
{
    QTest::addColumn<StationStandin::ProbeAnswer>("answer");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<ProbeResult>("result");
    using A = StationStandin::ProbeAnswer;
    // A station that stays silent and one that closes the connection both count as no answer; only
    // a connection that never came about is reported as NoConnection.
    QTest::newRow("accepted") << A::Accept << true << ProbeResult::Acknowledged;
    QTest::newRow("another station first") << A::ForeignThenAccept << true << ProbeResult::Acknowledged;
    QTest::newRow("refused") << A::Refuse << true << ProbeResult::Refused;
    QTest::newRow("silent") << A::Silent << true << ProbeResult::NoAnswer;
    QTest::newRow("closed") << A::Close << true << ProbeResult::NoAnswer;
    QTest::newRow("not listening") << A::Accept << false << ProbeResult::NoConnection;
}

void TestStationProbe::answers()
{
    QFETCH(StationStandin::ProbeAnswer, answer);
    QFETCH(bool, listening);
    QFETCH(ProbeResult, result);
    StationStandin::Options o;
    o.messagePort = TestEnv::freePort();
    o.discoveryPort = TestEnv::freeUdpPort();
    StationStandin station(o);
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    station.setAnnouncing(false);
    station.setProbeAnswer(answer);
    station.setListening(listening);
    // Only this row has to sit its wait out, so only here is it cut to 300 ms, and before the
    // probe starts.
    if (answer == StationStandin::ProbeAnswer::Silent)
        Timings::set(Timings::ProbeAck, 300);
    QCOMPARE(ProbeStation({QStringLiteral("127.0.0.2"), o.messagePort, station.stationId()}), result);
    if (listening)
        QTRY_COMPARE(station.log().size(), 1);
}

// The probe thread probes one station at a time and can be stopped while it
// waits for an answer.
void TestStationProbe::oneProbeAtATime()
{
    // Far above the 5 s allowed to Stop() below: a stop that merely let the wait run out would
    // fail the test.
    Timings::set(Timings::ProbeAck, 20000);
    StationStandin::Options o;
    o.messagePort = TestEnv::freePort();
    o.discoveryPort = TestEnv::freeUdpPort();
    StationStandin station(o);
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    station.setProbeAnswer(StationStandin::ProbeAnswer::Silent);
    ServerStatusDetectionThread &thread = ProbeThread();
    QSignalSpy probed(&thread, &ServerStatusDetectionThread::Probed);
    const ProbeTarget target{QStringLiteral("127.0.0.2"), o.messagePort, station.stationId()};
    QVERIFY(thread.StartProbe(target));
    // The logged request shows that the thread has sent its question and now waits, which is the
    // state the second StartProbe and Stop() are to meet.
    QTRY_COMPARE(station.log().size(), 1);
    QVERIFY(!thread.StartProbe(target));
    QElapsedTimer clock;
    clock.start();
    thread.Stop();
    QVERIFY(!thread.isRunning());
    QVERIFY(clock.elapsed() < 5000);
    // A probe that was stopped reports no result at all.
    QCOMPARE(probed.count(), 0);

    // The stopped thread can be started again, and this time a refusal is reported, with false as
    // the third argument of Probed.
    station.setProbeAnswer(StationStandin::ProbeAnswer::Refuse);
    QVERIFY(thread.StartProbe(target));
    QTRY_COMPARE(probed.count(), 1);
    QCOMPARE(probed.at(0).at(0).toString(), QStringLiteral("127.0.0.2"));
    QCOMPARE(probed.at(0).at(2).toBool(), false);
}

// The probe of a station already marked dead sends it nothing and reports
// nothing: the station stays dead.
void TestStationProbe::deadStationNotAsked()
{
    StationStandin::Options o;
    o.messagePort = TestEnv::freePort();
    o.discoveryPort = TestEnv::freeUdpPort();
    StationStandin station(o);
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    ServerStatusDetectionThread &thread = ProbeThread();
    // The spies are in place before the start, since a run this short could be over before a later
    // one was connected.
    QSignalSpy started(&thread, &QThread::started);
    QSignalSpy finished(&thread, &QThread::finished);
    QSignalSpy probed(&thread, &ServerStatusDetectionThread::Probed);
    // The last value, false, marks the station as dead; the other targets leave it out and are
    // probed. StartProbe still accepts the target and the thread runs once.
    QVERIFY(thread.StartProbe({QStringLiteral("127.0.0.2"), o.messagePort, station.stationId(), false}));
    // Only after the thread has finished do the zero counts below mean that nothing was sent or
    // reported.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(probed.count(), 0);
    QVERIFY(station.log().isEmpty());
}

QTEST_MAIN(TestStationProbe)
#include "tst_station_probe.moc"
