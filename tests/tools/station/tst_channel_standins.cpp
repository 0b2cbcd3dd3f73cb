// The stand-in station's channel answers and the stand-in processing program,
// against bytes written by hand.

#include "ProcessingStandin.h"
#include "StationStandin.h"
#include "TestEnv.h"

#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

Q_DECLARE_METATYPE(ProcessingStandin::Answer)

class TestChannelStandins : public QObject
{
    Q_OBJECT
private slots:
    void deviceQueryAndStart();
    void processingRequests_data();
    void processingRequests();
};

namespace {
// The explicit 16 keeps the two NULs that pad the 14 characters; without a length the array would
// end at the first NUL.
const QByteArray kId("orviStation002\0\0", 16);

// Returns what has arrived: nothing when the connection fails, a short answer when a wait times
// out, so that the caller's comparison fails on it.
QByteArray exchange(const QHostAddress &address, quint16 port, const QByteArray &request, int answerSize)
{
    QTcpSocket s;
    s.connectToHost(address, port);
    if (!s.waitForConnected(StepWaitMs))
        return QByteArray();
    // In two pieces: the stand-ins read whole frames.
    s.write(request.left(7));
    s.flush();
    s.write(request.mid(7));
    QByteArray got;
    while (got.size() < answerSize && s.waitForReadyRead(StepWaitMs))
        got += s.readAll();
    return got;
}

// One device record of 108 bytes: the flag in byte 0, the name from byte 8, zeros elsewhere.
QByteArray entry(quint8 flag, const QByteArray &name)
{
    QByteArray e(108, '\0');
    e[0] = char(flag);
    e.replace(8, name.size(), name);
    return e;
}
}

void TestChannelStandins::deviceQueryAndStart()
{
    StationStandin::Options o;
    o.discoveryPort = TestEnv::freeUdpPort();
    o.messagePort = TestEnv::freePort();
    StationStandin station(o);
    station.setDevices({{0, "Mic"}}, {{1, "Digital"}, {0, "Speakers"}});
    QVERIFY2(station.start(), qPrintable(station.errorString()));
    QVERIFY(station.processing());

    // Each list opens with its count, least significant byte first: 4 + 108 bytes for one device,
    // 4 + 2 * 108 for two, 332 together.
    const QByteArray lists = QByteArray("\x01\x00\x00\x00", 4) + entry(0, "Mic") + QByteArray("\x02\x00\x00\x00", 4)
                             + entry(1, "Digital") + entry(0, "Speakers");
    QCOMPARE(lists.size(), 332);
    const QByteArray query = QByteArray("\x00\x02", 2) + kId + QByteArray(4, '\0');
    // Unlike the counts, the header's length has its most significant byte first: 0x14c is 332.
    QCOMPARE(exchange(o.address, o.messagePort, query, 24 + 332).toHex(),
             (QByteArray("\x40\x02", 2) + kId + QByteArray("\x00\x00\x01\x4c\x00\x00", 6) + lists).toHex());

    QByteArray start(444, '\0');
    start[1] = 4;
    start.replace(2, 16, kId);
    // 0x1a6 is 422, the 444 bytes of the frame less the 22 before the payload.
    start.replace(18, 4, QByteArray("\x00\x00\x01\xa6", 4));
    start.replace(22, 7, "Morning");
    start.replace(243, 5, "2.500");
    const QByteArray answer = exchange(o.address, o.messagePort, start, 36);
    QCOMPARE(answer.size(), 36);
    QCOMPARE(answer.left(24).toHex(), (QByteArray("\x40\x04", 2) + kId + QByteArray("\x00\x00\x00\x0c\x00\x00", 6)).toHex());
    // The port fills the low two of four bytes, most significant first: 9000 would read 00002328.
    QCOMPARE(answer.mid(24, 4).toHex(), QByteArray("0000") + QByteArray::number(station.processing()->port(), 16).rightJustified(4, '0'));
    QCOMPARE(station.channels().size(), 1);
    QCOMPARE(station.channels().at(0).name, QByteArray("Morning"));
    // The id least significant byte first.
    QByteArray id(8, '\0');
    qToLittleEndian(station.channels().at(0).id, id.data());
    QCOMPARE(answer.mid(28, 8).toHex(), id.toHex());
    // Entry 0 is the device query sent above, so the start is entry 1.
    QVERIFY(station.log().at(1).decoded.contains("name=\"Morning\"\ninput=\"\"\nrateIndex=0\n"));
    QVERIFY(station.log().at(1).decoded.contains("delay=\"2.500\"\n"));
}

void TestChannelStandins::processingRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<ProcessingStandin::Answer>("answer");
    QTest::addColumn<QByteArray>("acknowledgement");
    QTest::addColumn<QString>("decoded");
    const QByteArray channel("\x08\x07\x06\x05\x04\x03\x02\x01", 8);
    const QByteArray stop = QByteArray("\x00\x03", 2) + kId + channel;
    // The length 0x41 is 65: a 64-byte name field, here "Talk" and 60 zeros, and a last byte that
    // decodes as custom=1.
    QByteArray profile = QByteArray("\x00\x01", 2) + kId + channel + QByteArray("\x00\x00\x00\x41", 4) + "Talk";
    profile += QByteArray(60, '\0') + '\x01';
    using A = ProcessingStandin::Answer;
    QTest::newRow("stop accepted") << stop << A::Accept << QByteArray("\x40\x03", 2) + kId + channel + QByteArray(6, '\0')
                                   << "flags=0\ncode=3\nstation=\"orviStation002\"\nchannel=72623859790382856";
    QTest::newRow("profile refused")
        << profile << A::Refuse << QByteArray("\x80\x01", 2) + kId + channel + QByteArray("\x00\x00\x00\x00\x00\x06", 6)
        << "flags=0\ncode=1\nstation=\"orviStation002\"\nchannel=72623859790382856\nlength=65\nprofile=\"Talk\"\ncustom=1";
}

void TestChannelStandins::processingRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(ProcessingStandin::Answer, answer);
    QFETCH(QByteArray, acknowledgement);
    QFETCH(QString, decoded);
    ProcessingStandin p;
    QVERIFY(p.start(0, QHostAddress(QHostAddress::LocalHost)));
    // Both rows pass the 6, but it shows only in the refusal's last byte; an accepted request is
    // acknowledged with zeros there.
    p.setAnswer(quint8(request.at(1)), answer, 6);
    QCOMPARE(exchange(QHostAddress(QHostAddress::LocalHost), p.port(), request, 32).toHex(), acknowledgement.toHex());
    QCOMPARE(p.log().size(), 1);
    QCOMPARE(p.log().at(0).frame, request);
    QCOMPARE(p.log().at(0).channelId, 0x0102030405060708ULL);
    QCOMPARE(p.log().at(0).decoded, decoded);
}

QTEST_MAIN(TestChannelStandins)
#include "tst_channel_standins.moc"
