// The frames of the station client against bytes written by hand.

#include "StationMessage.h"

#include <QTest>

// Compares the frames that StationMessage, PreprocRequest and AckFrame build, and the fields
// AckFrame reads back, with bytes spelled out by hand. Each test is a pair: the _data slot fills a
// table of named rows, and Qt Test runs its partner once per row, which fetches the columns by
// name. The builders are called while the table is filled, so the request and reply tests only
// compare, while the two reading tests decode in the test body. The pairs share nothing but the
// constant identifier field.
class TestStationMessage : public QObject
{
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void stationAcks_data();
    void stationAcks();
    void processingAcks_data();
    void processingAcks();
    void managerAcks_data();
    void managerAcks();
};

namespace {
// The size is passed along because frames hold zero bytes: built from the pointer alone, a
// QByteArray ends at the first zero, and 00 0f would come out empty.
QByteArray bytes(const char *data, int size)
{
    return QByteArray(data, size);
}
// The identifier field is 16 bytes wide: 7 letters and 9 zeros.
const QByteArray kIdA = bytes("studioA\0\0\0\0\0\0\0\0\0", 16);
}

void TestStationMessage::requests_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("probe, header only") << StationMessage::Build(15, "studioA")
                                        << bytes("\x00\x0f", 2) + kIdA + bytes("\x00\x00\x00\x00", 4);
    // 0x0102 = 258 bytes of payload give two length bytes that differ, so a swapped byte order
    // would show.
    QTest::newRow("payload length big-endian")
        << StationMessage::Build(6, "studioA", QByteArray(0x0102, 'p'))
        << bytes("\x00\x06", 2) + kIdA + bytes("\x00\x00\x01\x02", 4) + QByteArray(0x0102, 'p');
    // Of these 17 letters the first 16 fill the field; the Q is dropped and the length follows at
    // once.
    QTest::newRow("identifier filling its field, no terminator")
        << StationMessage::Build(2, "ABCDEFGHIJKLMNOPQ") << bytes("\x00\x02", 2) + "ABCDEFGHIJKLMNOP" + QByteArray(4, '\0');
    // Two byte orders meet in one frame: the channel id, between identifier and length, goes
    // lowest byte first, the length highest byte first.
    QTest::newRow("processing request, channel id least significant first")
        << PreprocRequest::Build(1, "studioA", 0x0102030405060708ULL, "xy")
        << bytes("\x00\x01", 2) + kIdA + bytes("\x08\x07\x06\x05\x04\x03\x02\x01", 8) + bytes("\x00\x00\x00\x02", 4)
               + "xy";
    // A stop request ends after the channel id, with no length field: 2 + 16 + 8 = 26.
    QTest::newRow("stop request, 26 bytes")
        << PreprocRequest::BuildStop("studioA", 0xA1ULL)
        << bytes("\x00\x03", 2) + kIdA + bytes("\xA1\x00\x00\x00\x00\x00\x00\x00", 8);
}

void TestStationMessage::requests()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QCOMPARE(frame.toHex(), expected.toHex());
}

void TestStationMessage::stationAcks_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint16>("code");
    // Six different bytes, so a result tells which of them were read: the value from the first
    // four, the code from the last two.
    const QByteArray tail = bytes("\x01\x02\x03\x04\x05\x06", 6);
    QTest::newRow("accepted") << bytes("\x40\x0f", 2) + kIdA + tail << int(AckFrame::Accepted) << QByteArray("studioA")
                              << quint32(0x01020304) << quint16(0);
    QTest::newRow("refused") << bytes("\x80\x0f", 2) + kIdA + tail << int(AckFrame::Refused) << QByteArray("studioA")
                             << quint32(0) << quint16(0x0506);
    // The top two bits of byte 0 choose the kind: 01 accepted, 10 refused, 11 short accepted. The
    // short kind takes its value from two bytes only, 01 02, and not from four.
    QTest::newRow("short accepted") << bytes("\xC0\x00", 2) + kIdA + tail << int(AckFrame::ShortAccepted)
                                    << QByteArray("studioA") << quint32(0x0102) << quint16(0);
    // 0x3f has both top bits clear and all others set, so the kind must come from the top two
    // alone.
    QTest::newRow("invalid, low bits ignored") << bytes("\x3f\x0f", 2) + kIdA + tail << int(AckFrame::Invalid)
                                               << QByteArray("studioA") << quint32(0) << quint16(0);
    QTest::newRow("identifier of 16 without terminator")
        << bytes("\x40\x0f", 2) + "ABCDEFGHIJKLMNOP" + tail << int(AckFrame::Accepted)
        << QByteArray("ABCDEFGHIJKLMNOP") << quint32(0x01020304) << quint16(0);
    // One byte under the full 24 the identifier stays empty too, although its 16 bytes did arrive.
    QTest::newRow("23 bytes: nothing") << bytes("\x40\x0f", 2) + kIdA + tail.left(5) << int(AckFrame::Invalid)
                                       << QByteArray() << quint32(0) << quint16(0);
}

void TestStationMessage::stationAcks()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, kind);
    QFETCH(QByteArray, id);
    QFETCH(quint32, value);
    QFETCH(quint16, code);
    const AckFrame a = AckFrame::FromStation(frame);
    // The kind travels through the table as an int, so the enum needs no metatype declaration.
    QCOMPARE(int(a.kind), kind);
    QCOMPARE(a.stationId, id);
    QCOMPARE(a.value, value);
    QCOMPARE(a.code, code);
}

void TestStationMessage::processingAcks_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint16>("code");
    // Here 8 more bytes follow the identifier, which moves the value to offset 26 and the code to
    // 30. Read at the station's offset 18, the value would be 0x11111111.
    const QByteArray middle = kIdA + QByteArray(8, '\x11');
    const QByteArray tail = bytes("\x00\x00\x01\x00\x00\x06", 6);
    QTest::newRow("accepted") << bytes("\x40\x01", 2) + middle + tail << int(AckFrame::Accepted) << quint32(256)
                              << quint16(0);
    QTest::newRow("refused: profile not found") << bytes("\x80\x01", 2) + middle + tail << int(AckFrame::Refused)
                                                << quint32(0) << quint16(6);
    // The same top bits that mean short accepted from a station are refused as a kind here.
    QTest::newRow("kind 11 is invalid") << bytes("\xC0\x01", 2) + middle + tail << int(AckFrame::Invalid)
                                        << quint32(0) << quint16(0);
}

void TestStationMessage::processingAcks()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, kind);
    QFETCH(quint32, value);
    QFETCH(quint16, code);
    const AckFrame a = AckFrame::FromProcessing(frame);
    QCOMPARE(int(a.kind), kind);
    QCOMPARE(a.value, value);
    QCOMPARE(a.code, code);
}

void TestStationMessage::managerAcks_data()
{
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<QByteArray>("expected");
    // The frame being answered carries another identifier and a value of its own; neither may turn
    // up in the reply.
    const QByteArray last = bytes("\x40\x10", 2) + bytes("otherStation\0\0\0\0", 16) + bytes("\x00\x00\x0c\x00\x00\x00", 6);
    const QByteArray lowBits = bytes("\x05\x10", 2) + last.mid(2);
    QTest::newRow("code 0 after an accepted frame")
        << AckFrame::Reply(last, "studioA", 0) << bytes("\x40\x10", 2) + kIdA + QByteArray(6, '\0');
    // A code other than 0 sets both top bits, C0, and goes into the last two bytes.
    QTest::newRow("code 1") << AckFrame::Reply(last, "studioA", 1)
                            << bytes("\xC0\x10", 2) + kIdA + bytes("\x00\x00\x00\x00\x00\x01", 6);
    // Only the top two bits are replaced: 0x05 becomes 0x45, and byte 1 stays 0x10.
    QTest::newRow("low bits and byte 1 echoed") << AckFrame::Reply(lowBits, "studioA", 0)
                                                << bytes("\x45\x10", 2) + kIdA + QByteArray(6, '\0');
    QTest::newRow("nothing received before") << AckFrame::Reply(QByteArray(), "studioA", 0)
                                             << bytes("\x40\x00", 2) + kIdA + QByteArray(6, '\0');
    QTest::newRow("value, no code") << AckFrame::ValueReply(QByteArray(), "studioA", 0x0102, 0)
                                    << bytes("\x40\x00", 2) + kIdA + bytes("\x00\x00\x01\x02\x00\x00", 6);
    // With ValueReply a code alone still goes out as accepted, 40; only a value together with a
    // code turns the kind into 80, as the next row shows.
    QTest::newRow("code, no value") << AckFrame::ValueReply(QByteArray(), "studioA", 0, 3)
                                    << bytes("\x40\x00", 2) + kIdA + bytes("\x00\x00\x00\x00\x00\x03", 6);
    QTest::newRow("value and code") << AckFrame::ValueReply(QByteArray(), "studioA", 7, 3)
                                    << bytes("\x80\x00", 2) + kIdA + bytes("\x00\x00\x00\x07\x00\x03", 6);
}

void TestStationMessage::managerAcks()
{
    QFETCH(QByteArray, ack);
    QFETCH(QByteArray, expected);
    QCOMPARE(ack.toHex(), expected.toHex());
}

QTEST_MAIN(TestStationMessage)
#include "tst_station_message.moc"
