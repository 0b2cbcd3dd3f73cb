// The station client against a peer that answers with bytes written by hand,
// and against the stand-in station.

#include "EngineStandin.h"
#include "ManagerTrace.h"
#include "ServiceClient.h"
#include "StationStandin.h"
#include "TerminalCapture.h"
#include "TestEnv.h"
#include "Timings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <thread>

class TestServiceClient : public QObject
{
    Q_OBJECT
    TestEnv env;
private slots:
    void init();
    void cleanup() { Timings::reset(); }
    void acknowledgements_data();
    void acknowledgements();
    void replyAndOwnAcknowledgement();
    void processingAcknowledgement_data();
    void processingAcknowledgement();
    void standinAnswers_data();
    void standinAnswers();
    void textReplies_data();
    void textReplies();
    void connectFailureNumbers_data();
    void connectFailureNumbers();
    void diagnosticsGoToTheTrace_data();
    void diagnosticsGoToTheTrace();
};

namespace {

QByteArray frame(char kind, const QByteArray &id, const QByteArray &tail = QByteArray(6, '\0'))
{
    return QByteArray(1, kind) + '\x0f' + id.leftJustified(16, '\0') + tail;
}

// Runs `client` on a thread of its own while this thread plays the peer: it
// accepts the connection, reads `requestSize` bytes, writes each piece of
// `answer` separately and closes unless `keepOpen`. Returns the request.
QByteArray exchange(const std::function<void(quint16 port)> &client, int requestSize, const QList<QByteArray> &answer,
                    bool keepOpen = false)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    std::thread t([&] { client(server.serverPort()); });
    QByteArray request;
    if (server.waitForNewConnection(5000)) {
        QTcpSocket *s = server.nextPendingConnection();
        while (request.size() < requestSize && s->waitForReadyRead(StepWaitMs))
            request += s->readAll();
        for (const QByteArray &piece : answer) {
            s->write(piece);
            s->waitForBytesWritten(StepWaitMs);
        }
        if (!keepOpen) {
            s->disconnectFromHost();
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->waitForDisconnected(StepWaitMs);
        }
        t.join();
        delete s;
    } else {
        t.join();
    }
    return request;
}

}

// A peer that answers is waited for a minute, however busy the machine; the
// tests of a missing answer shorten the wait they run out.
void TestServiceClient::init()
{
    Timings::set(Timings::StationAck, 60000);
    Timings::set(Timings::StationReceive, 60000);
    Timings::set(Timings::ConnectAttempt, 400);
}

void TestServiceClient::acknowledgements_data()
{
    QTest::addColumn<QList<QByteArray>>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint32>("value");
    const QByteArray value5("\x00\x00\x00\x05\x00\x00", 6);
    const QByteArray own = frame('\x40', "studioA", value5);
    QTest::newRow("accepted") << QList<QByteArray>{own} << true << quint32(5);
    QTest::newRow("another station's first") << QList<QByteArray>{frame('\x40', "studioB"), own} << true << quint32(5);
    QTest::newRow("only another station's") << QList<QByteArray>{frame('\x40', "studioB")} << false << quint32(99);
    QTest::newRow("identifier that only begins alike") << QList<QByteArray>{frame('\x40', "studioAB")} << false
                                                       << quint32(99);
    QTest::newRow("refused") << QList<QByteArray>{frame('\x80', "studioA", QByteArray("\0\0\0\0\0\x03", 6))} << false
                             << quint32(3);
    QTest::newRow("short accepted") << QList<QByteArray>{frame('\xC0', "studioA", QByteArray("\x01\x02\0\0\0\0", 6))}
                                    << true << quint32(0x0102);
    QTest::newRow("invalid kind keeps the value") << QList<QByteArray>{frame('\x00', "studioA", value5)} << true
                                                  << quint32(77);
    QTest::newRow("in three pieces") << QList<QByteArray>{own.left(1), own.mid(1, 10), own.mid(11)} << true
                                     << quint32(5);
    QTest::newRow("short, then closed") << QList<QByteArray>{own.left(20)} << false << quint32(99);
    QTest::newRow("closed without answer") << QList<QByteArray>{} << false << quint32(99);
}

// Exactly 24 bytes are read per acknowledgement, only the addressed station's
// counts, and a closed connection ends the wait at once.
void TestServiceClient::acknowledgements()
{
    QFETCH(QList<QByteArray>, answer);
    QFETCH(bool, accepted);
    QFETCH(quint32, value);
    Timings::set(Timings::StationAck, 20000);
    bool result = !accepted;
    quint32 got = 77;
    QElapsedTimer clock;
    clock.start();
    const QByteArray request = exchange(
        [&](quint16 port) {
            ServiceClient c;
            if (c.Init(port, QStringLiteral("127.0.0.1"), "studioA") && c.Connect()
                && c.Send(StationMessage::Build(15, "studioA")))
                result = c.RecvAck(&got);
        },
        22, answer);
    QCOMPARE(request.size(), 22);
    QCOMPARE(result, accepted);
    QCOMPARE(got, value);
    QVERIFY(clock.elapsed() < 10000);
}

// An accepted acknowledgement announces the reply, which is read whole though it
// comes in pieces; the manager's own acknowledgement echoes the station's frame.
void TestServiceClient::replyAndOwnAcknowledgement()
{
    const QByteArray ack = frame('\x40', "studioA", QByteArray("\x00\x00\x00\x0a\x00\x00", 6));
    QByteArray reply;
    bool sent = false;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    std::thread t([&] {
        ServiceClient c;
        quint32 value = 0;
        if (c.Init(server.serverPort(), QStringLiteral("127.0.0.1"), "studioA") && c.Connect()
            && c.Send(StationMessage::Build(16, "studioA")) && c.RecvAck(&value)) {
            reply = c.Receive(int(value));
            sent = c.SendAck(0);
        }
    });
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket *s = server.nextPendingConnection();
    QByteArray request;
    while (request.size() < 22 && s->waitForReadyRead(StepWaitMs))
        request += s->readAll();
    for (const QByteArray &piece : {ack + "01234", QByteArray("56789")}) {
        s->write(piece);
        s->waitForBytesWritten(StepWaitMs);
    }
    QByteArray own;
    while (own.size() < 24 && s->waitForReadyRead(StepWaitMs))
        own += s->readAll();
    t.join();
    delete s;
    QCOMPARE(reply, QByteArray("0123456789"));
    QVERIFY(sent);
    QCOMPARE(own.toHex(), frame('\x40', "studioA").toHex());
}

void TestServiceClient::processingAcknowledgement_data()
{
    QTest::addColumn<QList<QByteArray>>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint32>("value");
    const QByteArray head = QByteArray(1, '\0') + '\x01' + QByteArray(16 + 8, '\0');
    auto ack = [&head](char kind, const QByteArray &tail) { return QByteArray(1, kind) + head.mid(1) + tail; };
    QTest::newRow("accepted") << QList<QByteArray>{ack('\x40', QByteArray("\0\0\0\x09\0\0", 6))} << true << quint32(9);
    QTest::newRow("profile not found") << QList<QByteArray>{ack('\x80', QByteArray("\0\0\0\0\0\x06", 6))} << false
                                       << quint32(6);
    // Kinds 00 and 11 (whatever the six low bits hold) are taken as accepted
    // with no value: neither their value bytes nor their code count.
    QTest::newRow("kind 00") << QList<QByteArray>{ack('\x3f', QByteArray("\0\0\0\x09\0\x06", 6))} << true
                             << quint32(77);
    QTest::newRow("kind 11") << QList<QByteArray>{ack('\xc0', QByteArray("\0\0\0\x09\0\x06", 6))} << true
                             << quint32(77);
    QTest::newRow("31 bytes") << QList<QByteArray>{ack('\x40', QByteArray("\0\0\0\x09\0", 5))} << false << quint32(77);
}

void TestServiceClient::processingAcknowledgement()
{
    QFETCH(QList<QByteArray>, answer);
    QFETCH(bool, accepted);
    QFETCH(quint32, value);
    bool result = !accepted;
    quint32 got = 77;
    const QByteArray request = exchange(
        [&](quint16 port) {
            ServiceClient c;
            if (c.Init(port, QStringLiteral("127.0.0.1"), "studioA") && c.Connect()
                && c.Send(PreprocRequest::BuildStop("studioA", 42)))
                result = c.RecvChannelAck(&got);
        },
        26, answer);
    QCOMPARE(request.size(), 26);
    QCOMPARE(result, accepted);
    QCOMPARE(got, value);
}

void TestServiceClient::standinAnswers_data()
{
    QTest::addColumn<StationStandin::AckAnswer>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<bool>("waitsForDeadline");
    using A = StationStandin::AckAnswer;
    QTest::newRow("accepted") << A::Accept << true << quint32(0) << false;
    QTest::newRow("late") << A::Late << false << quint32(99) << true;
    QTest::newRow("silent") << A::Silent << false << quint32(99) << true;
    QTest::newRow("short, then closed") << A::Short << false << quint32(99) << false;
    QTest::newRow("refused") << A::Refuse << false << quint32(1) << false;
}

// A late or missing acknowledgement fails at the injected deadline, one cut short
// at once; neither holds the caller longer.
void TestServiceClient::standinAnswers()
{
    QFETCH(StationStandin::AckAnswer, answer);
    QFETCH(bool, accepted);
    QFETCH(quint32, value);
    QFETCH(bool, waitsForDeadline);
    StationStandin::Options o;
    o.messagePort = TestEnv::freePort();
    o.discoveryPort = TestEnv::freeUdpPort();
    // The deadline long enough that a busy machine's delays stay inside half of
    // it; the late acknowledgement comes well after it.
    const int deadline = 2000;
    Timings::set(Timings::StationAck, deadline);
    StationStandin station(o);
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    station.setAnnouncing(false);
    station.setAckAnswer(18, answer, 3 * deadline);
    ServiceClient c;
    QVERIFY(c.Init(o.messagePort, QStringLiteral("127.0.0.2"), station.stationId()));
    QVERIFY(c.Connect());
    QVERIFY(c.Send(StationMessage::Build(18, station.stationId())));
    QElapsedTimer clock;
    clock.start();
    quint32 got = 77;
    QCOMPARE(c.RecvAck(&got), accepted);
    const qint64 took = clock.elapsed();
    QCOMPARE(got, value);
    if (waitsForDeadline)
        QVERIFY2(took >= deadline && took < deadline + deadline / 2, qPrintable(QString::number(took)));
    else
        QVERIFY2(took < deadline / 2, qPrintable(QString::number(took)));
    QTRY_COMPARE(station.log().size(), 1);
    QCOMPARE(station.log().at(0).type, 18);
}

void TestServiceClient::textReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("splitAt");       // -1: one piece
    QTest::addColumn<int>("gapMs");         // between the two pieces
    QTest::addColumn<bool>("keepOpen");
    QTest::addColumn<int>("cap");
    QTest::addColumn<bool>("nulEnds");
    QTest::addColumn<int>("quietMs");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<int>("atMostMs");
    const QByteArray list("Morning$Evening$");
    // A reply that ends at once must come in half a minute, with the waits it
    // must not sit out (the limit, and the quiet interval where the reply has
    // another end) a minute long, so that a busy machine's delays stay far below.
    // An end the quiet interval or the limit makes is checked close to it, with
    // values long enough that a busy machine's delays stay inside half of them.
    const int once = 60000, quiet = 2000, limit = 2000;
    QTest::newRow("closed after the reply") << list << -1 << 0 << false << 50000 << false << once << once << list
                                            << true << 0 << once / 2;
    QTest::newRow("kept open after the reply") << list << -1 << 0 << true << 50000 << false << quiet << once << list
                                               << true << quiet << quiet + quiet / 2;
    QTest::newRow("kept open, two pieces inside the quiet interval")
        << list << 4 << 20 << true << 50000 << false << quiet << once << list << true << quiet << quiet + quiet / 2;
    QTest::newRow("kept open, NUL ends it") << QByteArray("C:\\ProgramData\0junk", 19) << -1 << 0 << true << 260
                                            << true << once << once << QByteArray("C:\\ProgramData") << true << 0
                                            << once / 2;
    QTest::newRow("NUL is text where it ends nothing") << QByteArray("a\0b", 3) << -1 << 0 << false << 50 << false
                                                       << once << once << QByteArray("a\0b", 3) << true << 0
                                                       << once / 2;
    QTest::newRow("kept open, cap reached") << list << -1 << 0 << true << 7 << false << once << once
                                            << QByteArray("Morning") << true << 0 << once / 2;
    QTest::newRow("kept open, nothing sent") << QByteArray() << -1 << 0 << true << 50 << false << quiet << limit
                                             << QByteArray() << false << limit - 20 << limit + limit / 2;
    // The rest comes long after the limit; the quiet interval is longer still.
    QTest::newRow("still arriving at the limit") << list << 4 << 3 * limit << true << 50000 << false << 5 * limit
                                                 << limit << QByteArray("Morn") << false << limit - 20
                                                 << limit + limit / 2;
}

// A text reply ends at the close, the cap, its NUL or a quiet interval once it has
// begun; a silent peer or one still sending at the limit gives no reply.
void TestServiceClient::textReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, splitAt);
    QFETCH(int, gapMs);
    QFETCH(bool, keepOpen);
    QFETCH(int, cap);
    QFETCH(bool, nulEnds);
    QFETCH(int, quietMs);
    QFETCH(int, limitMs);
    QFETCH(QByteArray, expected);
    QFETCH(bool, complete);
    QFETCH(int, atLeastMs);
    QFETCH(int, atMostMs);
    Timings::set(Timings::ReplyQuiet, quietMs);
    Timings::set(Timings::ReceiveLimit, limitMs);
    EngineStandin peer;
    QVERIFY(peer.start(TestEnv::freePort()));
    EngineStandin::Response r;
    r.ack.clear();
    r.reply = reply;
    r.splitAt = splitAt;
    r.splitGapMs = gapMs;
    r.keepOpen = keepOpen;
    r.silent = reply.isEmpty();
    peer.script("SERVICE_LOAD_ORVI_CONFIG", r);
    ServiceClient c;
    QVERIFY(c.Init(peer.port(), QStringLiteral("127.0.0.1")));
    QVERIFY(c.Connect());
    QVERIFY(c.Send("SERVICE_LOAD_ORVI_CONFIG"));
    QElapsedTimer clock;
    clock.start();
    bool ended = !complete;
    const QByteArray got = c.ReceiveText(cap, nulEnds, Timings::ReceiveLimit, &ended);
    const qint64 took = clock.elapsed();
    QCOMPARE(ended, complete);
    if (complete)
        QCOMPARE(got, expected);
    QVERIFY2(took >= atLeastMs && took < atMostMs, qPrintable(QString::number(took)));
}

void TestServiceClient::connectFailureNumbers_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<int>("error");
    QTest::newRow("nothing listening") << "none" << 111;      // ECONNREFUSED
    QTest::newRow("listener that takes no more") << "full" << 110;   // ETIMEDOUT
    QTest::newRow("unusable address") << "bad address" << 22;   // EINVAL
}

// A failed connect keeps the system's own error number of the failed call.
void TestServiceClient::connectFailureNumbers()
{
    QFETCH(QString, peer);
    QFETCH(int, error);
    Timings::set(Timings::ConnectAttempt, 300);
    quint16 port = TestEnv::freePort();
    QString address = QStringLiteral("127.0.0.1");
    // A listener whose queue is full: the system drops further connection
    // requests, so a connect is never answered.
    int listener = -1;
    QList<int> waiting;
    if (peer == "full") {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0);
        QVERIFY(::listen(listener, 0) == 0);
        socklen_t length = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &length);
        port = ntohs(a.sin_port);
        for (int i = 0; i < 4; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
            waiting << s;
        }
    } else if (peer == "bad address") {
        address = QStringLiteral("999.1.1.1");
    }
    ServiceClient c;
    const bool connected = c.Init(port, address, "studioA") && c.Connect();
    QVERIFY(!connected);
    QCOMPARE(c.LastError(), error);
    for (int s : waiting)
        ::close(s);
    if (listener >= 0)
        ::close(listener);
}

void TestServiceClient::diagnosticsGoToTheTrace_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QList<QByteArray>>("answer");
    QTest::addColumn<QStringList>("words");
    const QByteArray processing = QByteArray(1, '\x40') + '\x01' + QByteArray(24, '\0') + QByteArray("\0\0\0\x09\0\0", 6);
    QTest::newRow("acknowledgement awaited") << "station" << QList<QByteArray>{frame('\x40', "studioA")}
                                             << QStringList{"Waiting for ack..."};
    QTest::newRow("acknowledgement of no kind") << "station" << QList<QByteArray>{frame('\x00', "studioA")}
                                                << QStringList{"Waiting for ack...", "Invalid msg"};
    QTest::newRow("probe answered by another station only")
        << "probe" << QList<QByteArray>{frame('\x40', "studioB")} << QStringList{"Waiting for ack...", "spurious data"};
    // A station's text stays on the line of its message, its line feed written as "\n".
    QTest::newRow("another station's ID holding a line feed")
        << "station" << QList<QByteArray>{frame('\x40', "studio\nB")}
        << QStringList{"Station client: acknowledgement of station \"studio\\nB\" dropped"};
    // Nor can it steer the terminal that shows the trace: ESC, a vertical tab and
    // a next line (as UTF-8) are written as escapes.
    QTest::newRow("another station's ID holding terminal controls")
        << "station" << QList<QByteArray>{frame('\x40', "st\x1b[1A\x0b\xc2\x85" "B")}
        << QStringList{"Station client: acknowledgement of station \"st\\x1b[1A\\v\\x85B\" dropped"};
    QTest::newRow("processing acknowledgement cut short")
        << "processing" << QList<QByteArray>{processing.left(31)}
        << QStringList{"Waiting for ack...", "Client Error::RecvAck, recv"};
    QTest::newRow("processing acknowledgement of no kind")
        << "processing" << QList<QByteArray>{'\xC0' + processing.mid(1)} << QStringList{"Waiting for ack...", "Invalid msg"};
    QTest::newRow("chunks whose digest differs") << "chunks" << QList<QByteArray>{} << QStringList{"Checksums are different"};
}

// The station client's diagnostics reach the manager's trace in their own words,
// where its other messages go, and the terminal stays quiet.
void TestServiceClient::diagnosticsGoToTheTrace()
{
    QFETCH(QString, reader);
    QFETCH(QList<QByteArray>, answer);
    QFETCH(QStringList, words);
    Timings::set(Timings::ProbeAck, 400);
    QFile trace(ManagerTrace::Path());
    const qint64 before = trace.exists() ? trace.size() : 0;
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    ManagerTrace::Install();
    QByteArray terminal;
    {
        TerminalCapture capture;
        if (reader == "chunks") {
            QByteArray damaged = ServiceClient::AddChunkDigests("HDabc", 2);
            damaged[damaged.size() - 1] = 'd';
            ServiceClient::VerifyChunks(damaged, 2);
        } else {
            exchange(
                [&](quint16 port) {
                    ServiceClient c;
                    quint32 value = 0;
                    if (!c.Init(port, QStringLiteral("127.0.0.1"), "studioA") || !c.Connect())
                        return;
                    if (reader == "processing") {
                        c.Send(PreprocRequest::BuildStop("studioA", 42));
                        c.RecvChannelAck(&value);
                    } else {
                        c.Send(StationMessage::Build(15, "studioA"));
                        if (reader == "probe")
                            c.RecvAckFor(&value, "studioA");
                        else
                            c.RecvAck(&value);
                    }
                },
                reader == "processing" ? 26 : 22, answer);
        }
        terminal = capture.take();
    }
    qInstallMessageHandler(testHandler);
    QCOMPARE(terminal, QByteArray());
    QVERIFY(trace.open(QIODevice::ReadOnly));
    trace.seek(before);
    const QByteArray written = trace.readAll();
    for (const QString &word : words)
        QVERIFY2(written.contains(" info: " + word.toLatin1()), written.constData());
    // Each message is one line, stamped with its date and time.
    static const QRegularExpression stamped(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
    for (const QByteArray &line : written.split('\n'))
        QVERIFY2(line.isEmpty() || stamped.match(QString::fromLatin1(line)).hasMatch(), line.constData());
}

QTEST_MAIN(TestServiceClient)
#include "tst_service_client.moc"
