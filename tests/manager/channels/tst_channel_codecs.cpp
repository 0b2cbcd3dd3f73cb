// The channel record, the channel requests and the device lists against bytes
// written by hand.

#include "ChannelFrames.h"
#include "ChannelInfo.h"
#include "StationMessage.h"

#include <QTest>
#include <QtEndian>

// Checks the channel codecs byte for byte: what they encode is compared with arrays laid out by
// hand, and what they decode with the values put into those arrays. One hand-written record serves
// the record tests, and one set of settings feeds both the start and the restart request, whose
// layouts differ. Expected frames begin zero-filled and get their fields at literal offsets, so a
// moved field, a changed width or a swapped byte order shows up as a hex difference. No test
// leaves state for another, so they can run in any order.
class TestChannelCodecs : public QObject
{
    Q_OBJECT
private slots:
    void recordFieldsAtTheirOffsets();
    void recordKeepsWhatItDoesNotKnow();
    // Qt Test pairs a slot with the one of the same name plus `_data` and runs it once per row
    // added there; renaming only one of the two breaks the pairing.
    void recordNames_data();
    void recordNames();
    void startRequest();
    void restartRequest();
    void stopAndProfileRequests();
    void delayTexts_data();
    void delayTexts();
    void deviceLists_data();
    void deviceLists();
    void startReply();
};

namespace {
// The size is passed explicitly because a QByteArray made from a bare literal ends at the first
// NUL, which would drop the zero bytes most of these fields contain.
QByteArray b(const char *data, int size)
{
    return QByteArray(data, size);
}
// Overwrites as many bytes as it is given, so the array keeps its length as long as the piece ends
// inside it. A plain text literal arrives without its NUL; the terminator in the field is the zero
// already there.
void put(QByteArray &into, int offset, const QByteArray &bytes)
{
    into.replace(offset, bytes.size(), bytes);
}
QByteArray le32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}
// The station field is 16 bytes in every request: 7 characters and 9 zeros.
const QByteArray kStation = b("studioA\0\0\0\0\0\0\0\0\0", 16);

// A record written field by field at the offsets of the layout.
QByteArray handRecord()
{
    // Whatever is not put below stays zero, including the reserved bytes.
    QByteArray r(ChannelInfo::Size, '\0');
    put(r, 0, "Morning");
    put(r, 20, b("\x01\x00\x00\x00", 4));                 // running
    put(r, 24, b("\x39\x30\x00\x00", 4));                 // port 12345
    put(r, 32, "Mic 1");
    put(r, 132, "Speakers");
    put(r, 232, b("\x02\x00\x00\x00", 4));                // 48000
    put(r, 240, b("\x01\x00\x00\x00", 4));
    put(r, 244, "Talk");
    // Levels are 4-byte floats from offset 308, so the third, `levels[2]`, is at 308 + 2 * 4 =
    // 316.
    put(r, 316, b("\x00\x00\x7f\x42", 4));                // level 3 = 63.75
    put(r, 328, b("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    put(r, 336, b("\x00\x00\x20\x40", 4));                // delay 2.5
    put(r, 340, b("\x01\x00\x00\x00", 4));
    put(r, 348, b("\x04\x00\x00\x00", 4));                // 128 kbit/s
    put(r, 352, b("\x40\x1f\x00\x00", 4));                // 8000
    put(r, 356, b("\x02\x00\x00\x00", 4));                // IceCast
    put(r, 360, "10.0.0.7");
    put(r, 376, "stream");
    put(r, 428, b("\x01\x00\x00\x00", 4));
    put(r, 436, "JUX Labs Radio");
    put(r, 516, b("\x00\x00\x40\xc0", 4));                // prescale -3.0
    put(r, 548, b("\x05\x00\x00\x00", 4));
    put(r, 584 + 24, b("\x06\x00\x00\x00", 4));           // last MP3 rate
    put(r, 628, "first block text 1");
    // A text block holds four long texts of 256 bytes, two short ones of 100 and three 4-byte
    // numbers: 1024 + 200 + 12 = 1236 bytes. The second short text is therefore at 1024 + 100, the
    // second number at 1224 + 4, and the next block at 628 + 1236 = 1864.
    put(r, 628 + 1024 + 100, "short 2");
    put(r, 628 + 1228, b("\x34\x12\x00\x00", 4));         // number 2 of block 1
    put(r, 1864 + 768, "second block text 4");
    put(r, 1864 + 1232, b("\xff\xff\x00\x00", 4));        // number 3 of block 2
    return r;
}
}

void TestChannelCodecs::recordFieldsAtTheirOffsets()
{
    const QByteArray r = handRecord();
    const auto c = ChannelInfo::Decode(r);
    // QVERIFY leaves the test here when decoding fails, before the result is dereferenced below.
    QVERIFY(c);
    QCOMPARE(c->name, QByteArray("Morning"));
    QCOMPARE(c->state, 1);
    QCOMPARE(c->processingPort, 12345);
    QCOMPARE(c->inputDevice, QByteArray("Mic 1"));
    QCOMPARE(c->outputDevice, QByteArray("Speakers"));
    QCOMPARE(c->sampleRateIndex, 2);
    QCOMPARE(c->customProfile, 1);
    QCOMPARE(c->profile, QByteArray("Talk"));
    QCOMPARE(c->levels[2], 63.75f);
    QCOMPARE(c->channelId, 0x0102030405060708ULL);
    QCOMPARE(c->delay, 2.5f);
    QCOMPARE(c->streamingOn, 1);
    QCOMPARE(c->bitRate, 4);
    QCOMPARE(c->streamPort, 8000);
    QCOMPARE(c->protocol, 2);
    QCOMPARE(c->streamHost, QByteArray("10.0.0.7"));
    QCOMPARE(c->streamName, QByteArray("stream"));
    QCOMPARE(c->backupStream, 1);
    QCOMPARE(c->organisationTag, QByteArray("JUX Labs Radio"));
    QCOMPARE(c->prescale, -3.0f);
    QCOMPARE(c->aacBitRates[0], 5);
    QCOMPARE(c->mp3BitRates[6], 6);
    QCOMPARE(c->hls[0].longTexts[0], QByteArray("first block text 1"));
    QCOMPARE(c->hls[0].shortTexts[1], QByteArray("short 2"));
    QCOMPARE(c->hls[0].numbers[1], 0x1234);
    QCOMPARE(c->hls[1].longTexts[3], QByteArray("second block text 4"));
    // The number is four bytes wide, so ff ff 00 00 reads as 65535 and not as -1.
    QCOMPARE(c->hls[1].numbers[2], 0xffff);
    QCOMPARE(c->Encode().toHex(), r.toHex());

    // The same record built from scratch gives the same bytes.
    ChannelInfo n = *c;
    // Without the kept source bytes, Encode has only the fields to write from. The result can
    // still match because every non-zero byte of the hand-written record belongs to a decoded
    // field.
    n.source.clear();
    QCOMPARE(n.Encode().toHex(), r.toHex());
    // The size must be exactly 3104: one byte less and one byte more are both refused.
    QVERIFY(!ChannelInfo::Decode(r.left(3103)));
    QVERIFY(!ChannelInfo::Decode(r + '\0'));
}

void TestChannelCodecs::recordKeepsWhatItDoesNotKnow()
{
    QByteArray r = handRecord();
    put(r, 28, "RSVD");                 // reserved
    put(r, 3100, "tail");               // reserved end
    // The seven bytes replace "Morning" completely. Decoding stops at the NUL and gives "Ab", yet
    // encoding the untouched name must bring back "junk" as well.
    put(r, 0, b("Ab\0junk", 7));        // bytes behind the name's terminator
    auto c = ChannelInfo::Decode(r);
    QCOMPARE(c->name, QByteArray("Ab"));
    QCOMPARE(c->Encode().toHex(), r.toHex());
    // A changed text is written afresh; the reserved bytes stay.
    c->name = "Evening";
    QByteArray expected = r;
    // The whole 20-byte field is expected anew: 7 characters and 13 zeros.
    put(expected, 0, b("Evening\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
    c->state = ChannelInfo::Stopped;
    put(expected, 20, b("\x02\x00\x00\x00", 4));
    QCOMPARE(c->Encode().toHex(), expected.toHex());
}

void TestChannelCodecs::recordNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("20 characters, no terminator") << QByteArray("ABCDEFGHIJKLMNOPQRST") << QByteArray("ABCDEFGHIJKLMNOPQRST");
    QTest::newRow("19 characters, NUL") << QByteArray("ABCDEFGHIJKLMNOPQRS") << b("ABCDEFGHIJKLMNOPQRS\0", 20);
    // 22 characters go in and the first 20 remain. They fill the field, so no terminator is
    // written.
    QTest::newRow("longer, cut") << QByteArray("ABCDEFGHIJKLMNOPQRSTUV") << QByteArray("ABCDEFGHIJKLMNOPQRST");
}

void TestChannelCodecs::recordNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, field);
    ChannelInfo c;
    c.name = name;
    const QByteArray r = c.Encode();
    QCOMPARE(r.size(), 3104);
    QCOMPARE(r.left(20), field);
    // A default record encodes to zeros in everything but the name: 3104 - 20 = 3084 bytes.
    QCOMPARE(r.mid(20), QByteArray(3084, '\0'));
    // A name of 20 characters has no NUL to stop at, so decoding must end at the field's edge and
    // not run into the state behind it.
    QCOMPARE(ChannelInfo::Decode(r)->name, name.left(20));
}

namespace {
// Delay and prescale are given both as numbers and as typed texts, because the start request
// formats the numbers ("2.500") while the restart request sends the texts ("2.5").
ChannelFrames::ChannelSettings settings()
{
    ChannelFrames::ChannelSettings s;
    s.name = "Morning";
    s.inputDevice = "Mic 1";
    s.outputDevice = "Speakers";
    s.sampleRateIndex = 1;
    s.delay = 2.5f;
    s.prescale = -10.0f;
    s.delayText = "2.5";
    s.prescaleText = "-10";
    s.profile = "Talk";
    s.customProfile = 1;
    s.streamingOn = 1;
    s.codec = 1;
    s.bitRate = 0x104;          // only the low byte travels
    // Four different bytes, so that a wrong byte order in the frame cannot go unnoticed.
    s.streamPort = 0x01020304;
    s.protocol = 2;
    s.backup = 1;
    s.streamHost = "192.168.100.200";
    s.streamName = "a stream name longer than twenty";
    s.organisationTag = "JUX Labs Radio";
    return s;
}
}

void TestChannelCodecs::startRequest()
{
    const QByteArray frame = StationMessage::Build(StationMessage::StartChannel, "studioA",
                                                   ChannelFrames::StartPayload(settings()));
    // 444 bytes are a 22-byte header (type 2, station 16, payload length 4) and 422 bytes of
    // payload. The length is big-endian and does not count the header.
    QByteArray e(444, '\0');
    put(e, 0, b("\x00\x04", 2));
    put(e, 2, kStation);
    put(e, 18, b("\x00\x00\x01\xa6", 4));               // 422
    put(e, 22, "Morning");
    put(e, 42, "Mic 1");
    put(e, 142, b("\x01", 1));
    put(e, 143, "Speakers");
    // The delay has 5 bytes and the prescale 6, and these texts fill both without a terminator.
    put(e, 243, "2.500");
    put(e, 248, "-10.00");
    put(e, 254, "Talk");
    put(e, 318, b("\x01\x01\x01\x04", 4));               // custom, streaming, codec, bit rate
    put(e, 322, b("\x01\x02\x03\x04", 4));
    put(e, 326, b("\x02\x01", 2));                       // protocol, backup
    put(e, 328, "192.168.100.200");
    // The stream name has 20 bytes here, from 344 to 364, so the 32-character name is cut and
    // loses its terminator, unlike the host.
    put(e, 344, "a stream name longer");
    put(e, 364, "JUX Labs Radio");
    QCOMPARE(frame.size(), int(ChannelFrames::StartRequestSize));
    QCOMPARE(frame.toHex(), e.toHex());

    // A host as long as its field keeps the field's terminating zero.
    ChannelFrames::ChannelSettings s = settings();
    s.streamHost = "streams1.invalid";
    // Payload offsets are frame offsets less the 22 header bytes: the host at 328 is at 306 here.
    QCOMPARE(ChannelFrames::StartPayload(s).mid(306, 16).toHex(), b("streams1.invali\0", 16).toHex());
}

void TestChannelCodecs::restartRequest()
{
    const QByteArray frame = PreprocRequest::Build(PreprocRequest::UpdateChannel, "studioA", 0xA1B2ULL,
                                                   ChannelFrames::RestartPayload(settings()));
    QByteArray e(461, '\0');
    put(e, 0, b("\x00\x00", 2));
    put(e, 2, kStation);
    // The channel id travels little-endian, while the type before it and the length after it are
    // big-endian.
    put(e, 18, b("\xb2\xa1\x00\x00\x00\x00\x00\x00", 8));
    put(e, 26, b("\x00\x00\x01\xaf", 4));               // 431
    put(e, 30, "Mic 1");
    put(e, 130, b("\x01", 1));
    put(e, 131, "Speakers");
    put(e, 231, "2.5");
    put(e, 235, "-10");
    put(e, 241, "Talk");
    put(e, 305, b("\x01\x01\x01\x04", 4));
    put(e, 309, b("\x01\x02\x03\x04", 4));
    put(e, 313, b("\x02\x01", 2));
    put(e, 315, "192.168.100.200");
    // This request gives the stream name 50 bytes, from 331 to 381, so the name that the start
    // request cuts goes through whole.
    put(e, 331, "a stream name longer than twenty");
    put(e, 381, "JUX Labs Radio");
    QCOMPARE(frame.size(), int(ChannelFrames::RestartRequestSize));
    QCOMPARE(frame.toHex(), e.toHex());

    // Typed texts that fill their fields: a 4-character delay, a 5-character prescale.
    ChannelFrames::ChannelSettings s = settings();
    s.delayText = "12.55";
    s.prescaleText = "-10.05";
    const QByteArray p = ChannelFrames::RestartPayload(s);
    // The delay may use all 4 bytes of its field, but the prescale keeps its sixth byte as a
    // terminator: "-10.05" becomes "-10.0" and a NUL. The offsets are the frame's less its 30
    // header bytes.
    QCOMPARE(p.mid(201, 4), QByteArray("12.5"));
    QCOMPARE(p.mid(205, 6), b("-10.0\0", 6));
    // A host as long as its field keeps the field's terminating zero.
    s.streamHost = "streams1.invalid";
    QCOMPARE(ChannelFrames::RestartPayload(s).mid(285, 16).toHex(), b("streams1.invali\0", 16).toHex());
}

void TestChannelCodecs::stopAndProfileRequests()
{
    const QByteArray stop = PreprocRequest::BuildStop("studioA", 0x0102030405060708ULL);
    // A stop request ends after the channel id, at 26 bytes, with no length field and no payload.
    QCOMPARE(stop.toHex(), (b("\x00\x03", 2) + kStation + b("\x08\x07\x06\x05\x04\x03\x02\x01", 8)).toHex());

    const QByteArray name(70, 'p');
    const QByteArray profile = PreprocRequest::Build(PreprocRequest::SelectProfile, "studioA", 0x42ULL,
                                                     ChannelFrames::ProfilePayload(name, 1));
    QByteArray e(95, '\0');
    put(e, 1, b("\x01", 1));
    put(e, 2, kStation);
    put(e, 18, b("\x42", 1));
    // The payload is a 64-byte name field and one flag byte, 65 in all, whatever the length of the
    // name.
    put(e, 26, b("\x00\x00\x00\x41", 4));               // 65
    put(e, 30, QByteArray(63, 'p'));                    // cut to 63, NUL at 93
    put(e, 94, b("\x01", 1));
    QCOMPARE(profile.toHex(), e.toHex());
}

void TestChannelCodecs::delayTexts_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("2.5 in 5") << 2.5f << 5 << QByteArray("2.500");
    QTest::newRow("15.0 in 5") << 15.0f << 5 << QByteArray("15.00");
    QTest::newRow("0 in 5") << 0.0f << 5 << QByteArray("0.000");
    QTest::newRow("-10.0 in 6") << -10.0f << 6 << QByteArray("-10.00");
    QTest::newRow("3.0 in 6") << 3.0f << 6 << QByteArray("3.0000");
    // The width limits characters, not value: only the leading digits of a long number remain, so
    // the text no longer tells its size.
    QTest::newRow("1e30 cut to 5") << 1e30f << 5 << QByteArray("10000");
    QTest::newRow("largest float cut to 6") << 3.4028235e38f << 6 << QByteArray("340282");
}

void TestChannelCodecs::delayTexts()
{
    QFETCH(float, value);
    QFETCH(int, width);
    QFETCH(QByteArray, text);
    QCOMPARE(ChannelFrames::FormatCut(value, width), text);
}

void TestChannelCodecs::deviceLists_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArrayList>("inputs");
    QTest::addColumn<QByteArrayList>("outputs");

    // A device entry takes 108 bytes: a flag byte at 0, a 4-byte number at 4 and a name of 100
    // bytes at 8. A reply is a little-endian count with its entries, first for inputs and then for
    // outputs.
    QByteArray in1(108, '\0');
    put(in1, 8, "Mic 1");
    QByteArray out1(108, '\0');
    put(out1, 0, b("\x01", 1));
    put(out1, 4, b("\x07\x00\x00\x00", 4));
    put(out1, 8, "Digital Out");
    QByteArray full(108, '\0');
    put(full, 8, QByteArray(100, 'N'));                 // name without terminator
    QTest::newRow("one and one") << le32(1) + in1 + le32(1) + out1 << true << QByteArrayList{"Mic 1"}
                                 << QByteArrayList{"Digital Out"};
    QTest::newRow("none") << le32(0) + le32(0) << true << QByteArrayList{} << QByteArrayList{};
    QTest::newRow("trailing bytes ignored") << le32(0) + le32(1) + in1 + "xyz" << true << QByteArrayList{}
                                            << QByteArrayList{"Mic 1"};
    QTest::newRow("name filling its field") << le32(1) + full + le32(0) << true
                                            << QByteArrayList{QByteArray(100, 'N')} << QByteArrayList{};
    // Two entries need 216 bytes, but only 112 follow the count, so the whole reply is refused,
    // including the entry that is complete.
    QTest::newRow("input count beyond the bytes") << le32(2) + in1 + le32(0) << false << QByteArrayList{}
                                                  << QByteArrayList{};
    // Read as a signed number this count is -1, and multiplied by 108 it exceeds 32 bits; the
    // reply must be refused all the same.
    QTest::newRow("huge output count") << le32(0) + le32(0xffffffffu) + out1 << false << QByteArrayList{}
                                       << QByteArrayList{};
    // Counts the reply ends before read as zero-filled, as in the station's buffer.
    QTest::newRow("output count cut short") << le32(1) + in1 + b("\x00\x00", 2) << true << QByteArrayList{"Mic 1"}
                                            << QByteArrayList{};
    QTest::newRow("output count missing") << le32(1) + in1 << true << QByteArrayList{"Mic 1"} << QByteArrayList{};
    QTest::newRow("input count only") << le32(0) << true << QByteArrayList{} << QByteArrayList{};
    QTest::newRow("empty") << QByteArray() << true << QByteArrayList{} << QByteArrayList{};
    // The lone byte 01 is filled up with zeros to a count of 1, and no entry follows it.
    QTest::newRow("cut output count beyond the bytes") << le32(0) + b("\x01", 1) << false << QByteArrayList{}
                                                       << QByteArrayList{};
    QTest::newRow("input count cut, beyond the bytes") << b("\x02\x00", 2) << false << QByteArrayList{}
                                                       << QByteArrayList{};
}

void TestChannelCodecs::deviceLists()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QByteArrayList, inputs);
    QFETCH(QByteArrayList, outputs);
    QString error;
    const auto lists = ChannelFrames::DecodeDeviceLists(reply, &error);
    QCOMPARE(bool(lists), ok);
    // A refused reply must come with an error text. The return keeps the empty result from being
    // dereferenced below.
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QByteArrayList in, out;
    for (const DeviceEntry &e : lists->inputs)
        in << e.name;
    for (const DeviceEntry &e : lists->outputs)
        out << e.name;
    QCOMPARE(in, inputs);
    QCOMPARE(out, outputs);
    // Comparing through QByteArray compares the tag's text; two plain char pointers would compare
    // addresses. This row's output has a non-zero flag and number, so encoding it again shows that
    // both survive.
    if (QTest::currentDataTag() == QByteArray("one and one")) {
        QCOMPARE(lists->outputs.at(0).flag, quint8(1));
        QCOMPARE(lists->outputs.at(0).unused, 7);
        QCOMPARE(ChannelFrames::EncodeDeviceLists(*lists).toHex(), reply.toHex());
    }
}

void TestChannelCodecs::startReply()
{
    // The port is big-endian here (00 00 30 39 is 12345), though the record stores it
    // little-endian; the channel id after it is little-endian in both.
    const auto r = ChannelFrames::DecodeStartReply(b("\x00\x00\x30\x39\x08\x07\x06\x05\x04\x03\x02\x01", 12));
    QVERIFY(r);
    QCOMPARE(r->processingPort, 12345);
    QCOMPARE(r->channelId, 0x0102030405060708ULL);
    // The reply needs all 12 bytes, 4 for the port and 8 for the id.
    QVERIFY(!ChannelFrames::DecodeStartReply(QByteArray(11, '\0')));
}

// The guiless main creates only a QCoreApplication, so these tests run without a display; a test
// using widgets would need another main.
QTEST_GUILESS_MAIN(TestChannelCodecs)
#include "tst_channel_codecs.moc"
