// The HLS requests, the network interface records and the network settings
// request against bytes written by hand, and the streaming password file byte
// for byte.

#include "HlsFrames.h"
#include "NetworkSettings.h"
#include "StreamingPasswordFile.h"
#include "TestEnv.h"

#include <QFile>
#include <QTest>

// Checks the codecs behind the streaming and network settings in both directions: frames and
// records built from values, replies and a file read back. Small helpers assemble the expected
// bytes without using the codecs, and sample makers supply the input; handBlockA() and the
// hand-written bodies mirror those samples, so a change to one side needs the same change on the
// other. Byte order and text cutting differ from field to field, which is why most tests pin
// offsets and single bytes. The password file tests each work in a TestEnv of their own.
class TestStreamingCodecs : public QObject
{
    Q_OBJECT
private slots:
    void settingsBlockOnTheWire();
    void settingsRequests();
    void blockChecks_data();
    void blockChecks();
    void streamValuesRequests();
    void streamValuesLists_data();
    void streamValuesLists();
    void storedIntoTheRecord();
    void interfaceRecord();
    void interfaceReplies_data();
    void interfaceReplies();
    void networkSettingsRequest();
    void addressParts_data();
    void addressParts();
    void request19();
    void passwordFileRead_data();
    void passwordFileRead();
    void passwordFileWrite();
};

namespace {
// The explicit size keeps zero bytes, at which a QByteArray built from the pointer alone would
// end.
QByteArray b(const char *data, int size)
{
    return QByteArray(data, size);
}
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}
// Pads with zeros up to the field's width but does not cut: a text longer than width would shift
// every field after it, so callers keep t within it.
QByteArray text(const QByteArray &t, int width)
{
    return t + zeros(width - t.size());
}
const QByteArray kStation = b("studioA\0\0\0\0\0\0\0\0\0", 16);

// Each text names its block and place, such as "a-long1" or "b-short2", so swapped fields or
// blocks would show in a comparison.
HlsSettingsBlock block(const char *tag, qint32 n1, qint32 n2, qint32 n3)
{
    HlsSettingsBlock h;
    for (int i = 0; i < 4; ++i)
        h.longTexts[size_t(i)] = QByteArray(tag) + "-long" + QByteArray::number(i + 1);
    for (int i = 0; i < 2; ++i)
        h.shortTexts[size_t(i)] = QByteArray(tag) + "-short" + QByteArray::number(i + 1);
    h.numbers = {n1, n2, n3};
    return h;
}

// The wire form of block("a", 258, 258, 0x12345), written out.
QByteArray handBlockA()
{
    QByteArray w;
    for (int i = 1; i <= 4; ++i)
        w += text("a-long" + QByteArray::number(i), 256);
    for (int i = 1; i <= 2; ++i)
        w += text("a-short" + QByteArray::number(i), 100);
    w += b("\x00\x00\x01\x02", 4);   // number 1 = 258, big-endian
    w += b("\x02\x01", 2);           // number 2 = 258, low byte first
    w += b("\x45\x23", 2);           // number 3 = 0x12345: only 0x2345 travels
    return w;
}
}

void TestStreamingCodecs::settingsBlockOnTheWire()
{
    // Numbers 1 and 2 are both 258, so the same value shows the two byte orders side by side: 00
    // 00 01 02 and 02 01.
    const QByteArray wire = HlsFrames::EncodeBlock(block("a", 258, 258, 0x12345));
    QCOMPARE(wire.size(), 1232);
    QCOMPARE(wire.toHex(), handBlockA().toHex());

    // A text that fills its field goes out cut, without a terminator.
    HlsSettingsBlock full;
    full.longTexts[0] = QByteArray(300, 'x');
    full.shortTexts[1] = QByteArray(100, 'y');
    // Encoding does not refuse texts that are too long; CheckBlock is the one that does.
    const QByteArray w = HlsFrames::EncodeBlock(full);
    QCOMPARE(w.mid(0, 256), QByteArray(256, 'x'));
    // The 44 surplus letters do not run on into the second long text, which starts at 256 and is
    // empty.
    QCOMPARE(w.at(256), '\0');
    // The second short text starts after four long ones and one short one: 1024 + 100 = 1124. The
    // numbers follow it at 1224.
    QCOMPARE(w.mid(1124, 100), QByteArray(100, 'y'));
    QCOMPARE(w.mid(1224, 8), zeros(8));
}

void TestStreamingCodecs::settingsRequests()
{
    const std::array<HlsSettingsBlock, 2> blocks{block("a", 258, 258, 0x12345), block("b", -1, 7, 65535)};
    QByteArray handB;
    for (int i = 1; i <= 4; ++i)
        handB += text("b-long" + QByteArray::number(i), 256);
    for (int i = 1; i <= 2; ++i)
        handB += text("b-short" + QByteArray::number(i), 100);
    // Block b holds the edges: -1 as four ff bytes, 7 as 07 00, and 65535, the largest number 3
    // that fits its two bytes.
    handB += b("\xff\xff\xff\xff\x07\x00\xff\xff", 8);

    // The service frame counts the 8 bytes of channel id in its length: 8 + 2 * 1232 = 2472, and
    // 22 bytes of header make 2494.
    const QByteArray service = HlsFrames::ServiceSettings("studioA", 1, blocks);
    const QByteArray serviceHand = b("\x00\x1d", 2) + kStation + b("\x00\x00\x09\xa8", 4)   // 2472
                                   + b("\x01\x00\x00\x00\x00\x00\x00\x00", 8) + handBlockA() + handB;
    QCOMPARE(service.size(), 2494);
    QCOMPARE(service.toHex(), serviceHand.toHex());

    // Here the channel id stands before the length and is not counted in it, so the length is 8
    // less, 2464, though the frame is just as long: 30 + 2464 = 2494.
    const QByteArray preproc = HlsFrames::PreprocSettings("studioA", 0x0102030405060708ULL, blocks);
    const QByteArray preprocHand = b("\x00\x1a", 2) + kStation + b("\x08\x07\x06\x05\x04\x03\x02\x01", 8)
                                   + b("\x00\x00\x09\xa0", 4)   // 2464
                                   + handBlockA() + handB;
    QCOMPARE(preproc.size(), 2494);
    QCOMPARE(preproc.toHex(), preprocHand.toHex());
}

void TestStreamingCodecs::blockChecks_data()
{
    QTest::addColumn<int>("longText");
    QTest::addColumn<int>("shortText");
    QTest::addColumn<int>("number2");
    QTest::addColumn<int>("number3");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    // The largest texts that pass leave one byte for the terminator: 255 in a field of 256 and 99
    // in one of 100.
    QTest::newRow("texts with room for their terminator") << 255 << 99 << 0 << 65535 << true << QString();
    QTest::newRow("long text without terminator") << 256 << 0 << 0 << 0 << false << "text 1";
    // The error numbers the texts across both groups: long ones 1 to 4, so the first short one is
    // text 5.
    QTest::newRow("short text without terminator") << 0 << 100 << 0 << 0 << false << "text 5";
    QTest::newRow("number 2 negative") << 0 << 0 << -1 << 0 << false << "number 2 of an HLS settings block is -1";
    // 65536 is the first value that two bytes cannot hold; EncodeBlock would send its low 16 bits,
    // which are 0.
    QTest::newRow("number 3 above 16 bits") << 0 << 0 << 0 << 65536 << false << "number 3 of an HLS settings block is 65536";
}

void TestStreamingCodecs::blockChecks()
{
    QFETCH(int, longText);
    QFETCH(int, shortText);
    QFETCH(int, number2);
    QFETCH(int, number3);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    HlsSettingsBlock h;
    h.longTexts[0] = QByteArray(longText, 'l');
    h.shortTexts[0] = QByteArray(shortText, 's');
    // Number 1 has four bytes on the wire, so a value far beyond 16 bits has to pass.
    h.numbers = {123456789, number2, number3};
    QString why;
    QCOMPARE(HlsFrames::CheckBlock(h, &why), ok);
    QVERIFY2(why.contains(error), qPrintable(why));
}

namespace {
HlsStreamValues sampleValues()
{
    HlsStreamValues v;
    v.valueA = 0x101;   // low byte 01
    v.valueB = 2;
    v.aacCodecType = 1;
    // The 5 stands for any flag other than 0: the frame lists the positions of the flags that are
    // set, here 0 and 2, and not their values.
    v.aacBitrateFlags[1] = {1, 0, 5};   // AAC-HE 32 and 96
    v.aacBitrateFlags[0] = {1, 1, 1};   // the other row: ignored
    v.valuesC = {11, 12, 13, 14, 15, 16};
    // Positions 3 and 6 are set, so the frame carries the bytes 03 06.
    v.mp3BitrateFlags = {0, 0, 0, 1, 0, 0, 1};   // 128 and 320
    v.valuesD = {21, 22, 23, 24};
    v.streamingOn = 1;
    v.codec = 2;
    v.bitRate = 3;
    v.streamPort = 8000;
    v.protocol = 4;
    v.backupStream = 5;
    v.furtherStreamValue = 6;
    v.streamHost = "icecast.example";
    v.streamName = "JUXRadio1";
    v.organisationTag = "JUXLabsRadio";
    v.streamingInterface = "Ethernet";
    return v;
}
}

void TestStreamingCodecs::streamValuesRequests()
{
    // The two rate lists have no length field of their own, so what follows each one moves with
    // the number of rates chosen. Here 27 bytes of numbers and lists come before 192 bytes of
    // texts, 219 in all.
    const QByteArray body = b("\x01\x01\x02", 3)                  // A, codec type, B
                            + b("\x00\x02", 2)                    // AAC-HE columns 0 and 2
                            + b("\x0b\x0c\x0d\x0e\x0f\x10", 6)    // C1-C6
                            + b("\x03\x06", 2)                    // MP3 128 and 320
                            + b("\x15\x16\x17\x18", 4)            // D1-D4
                            + b("\x01\x02\x03", 3)                // on, codec, bit rate
                            + b("\x00\x00\x1f\x40", 4)            // port 8000
                            + b("\x04\x05\x06", 3)                // protocol, backup, further
                            + text("icecast.example", 16) + text("JUXRadio1", 50) + text("s3cret", 30)
                            + text("JUXLabsRadio", 80) + text("Ethernet", 16);
    QCOMPARE(body.size(), 219);
    const HlsStreamValues v = sampleValues();
    // The password is an argument of its own and goes between the stream name and the organisation
    // tag.
    QCOMPARE(HlsFrames::StreamValuesBody(v, "s3cret").toHex(), body.toHex());

    // Both frames wrap the same body; only the place of the channel id and its part in the length
    // differ, as with the settings requests.
    const QByteArray service = HlsFrames::ServiceStreamValues("studioA", 1, v, "s3cret");
    QCOMPARE(service.toHex(), (b("\x00\x0c", 2) + kStation + b("\x00\x00\x00\xe3", 4)   // 249 - 22 = 227
                               + b("\x01\x00\x00\x00\x00\x00\x00\x00", 8) + body)
                                  .toHex());
    const QByteArray preproc = HlsFrames::PreprocStreamValues("studioA", 1, v, "s3cret");
    QCOMPARE(preproc.toHex(), (b("\x00\x0a", 2) + kStation + b("\x01\x00\x00\x00\x00\x00\x00\x00", 8)
                               + b("\x00\x00\x00\xdb", 4)   // 249 - 30 = 219
                               + body)
                                  .toHex());
}

void TestStreamingCodecs::streamValuesLists_data()
{
    QTest::addColumn<int>("codecType");
    QTest::addColumn<QList<int>>("heFlags");
    QTest::addColumn<QList<int>>("lcFlags");
    QTest::addColumn<QList<int>>("mp3Flags");
    QTest::addColumn<QByteArray>("aacList");
    QTest::addColumn<QByteArray>("mp3List");
    const QList<int> none{0, 0, 0};
    // The fixed part is 30 bytes of header, 19 of single values and 192 of texts, plus the 4 bytes
    // of the port: 245. Each chosen rate adds one byte.
    QTest::newRow("nothing chosen: 245 bytes") << 0 << none << none << QList<int>{0, 0, 0, 0, 0, 0, 0} << QByteArray()
                                               << QByteArray();
    QTest::newRow("everything chosen: 255 bytes")
        << 1 << QList<int>{1, 1, 1} << none << QList<int>{1, 1, 1, 1, 1, 1, 1} << b("\x00\x01\x02", 3)
        << b("\x00\x01\x02\x03\x04\x05\x06", 7);
    // The codec type picks the row of flags. The AAC-LC flags are all set here and still add
    // nothing.
    QTest::newRow("AAC-HE first and third") << 1 << QList<int>{1, 0, 1} << QList<int>{1, 1, 1}
                                            << QList<int>{0, 0, 0, 0, 0, 0, 0} << b("\x00\x02", 2) << QByteArray();
    // AAC-LC rates are numbered on from the three of AAC-HE, so its first and third are 3 + 0 and
    // 3 + 2.
    QTest::newRow("AAC-LC first and third") << 0 << QList<int>{1, 1, 1} << QList<int>{1, 0, 1}
                                            << QList<int>{0, 0, 0, 0, 0, 0, 0} << b("\x03\x05", 2) << QByteArray();
    // Only codec type 0 selects AAC-LC in these rows; 1 and 7 both read the AAC-HE flags.
    QTest::newRow("codec type 7 reads as AAC-HE") << 7 << QList<int>{0, 1, 0} << QList<int>{1, 1, 1}
                                                  << QList<int>{0, 0, 0, 0, 0, 0, 0} << b("\x01", 1) << QByteArray();
}

void TestStreamingCodecs::streamValuesLists()
{
    QFETCH(int, codecType);
    QFETCH(QList<int>, heFlags);
    QFETCH(QList<int>, lcFlags);
    QFETCH(QList<int>, mp3Flags);
    QFETCH(QByteArray, aacList);
    QFETCH(QByteArray, mp3List);
    HlsStreamValues v;
    v.aacCodecType = codecType;
    for (int i = 0; i < 3; ++i) {
        // Row 1 of the flags belongs to AAC-HE and row 0 to AAC-LC.
        v.aacBitrateFlags[1][size_t(i)] = heFlags.at(i);
        v.aacBitrateFlags[0][size_t(i)] = lcFlags.at(i);
    }
    for (int j = 0; j < 7; ++j)
        v.mp3BitrateFlags[size_t(j)] = mp3Flags.at(j);
    // These six bytes are the digits 1 to 6, a marker that shows where the AAC list ends and the
    // MP3 list begins.
    v.valuesC = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36};
    const QByteArray frame = HlsFrames::ServiceStreamValues("studioA", 9, v, QByteArray(40, 'p'));
    const int total = 245 + aacList.size() + mp3List.size();
    QCOMPARE(frame.size(), total);
    // The length at offset 18 covers all that follows it. With no rates chosen it is 245 - 22 =
    // 223, written 000000df.
    QCOMPARE(frame.mid(18, 4).toHex(), QByteArray::number(total - 22, 16).rightJustified(8, '0'));
    // The AAC list starts behind the 30 header bytes and three single values, at 33. The six
    // marker bytes after it put the MP3 list at 39 plus the AAC list's size.
    QCOMPARE(frame.mid(33, aacList.size()).toHex(), aacList.toHex());
    QCOMPARE(frame.mid(33 + aacList.size(), 6), QByteArray("123456"));
    QCOMPARE(frame.mid(39 + aacList.size(), mp3List.size()).toHex(), mp3List.toHex());
    // A password longer than its field is cut to 30 bytes, no terminator.
    QCOMPARE(frame.mid(total - 192 + 66, 30), QByteArray(30, 'p'));
    // The lists shift everything after them, so the texts are found from the end, where they take
    // 192 bytes. The password starts 16 + 50 = 66 into them; at 66 + 30 = 96 the organisation tag
    // begins, empty here.
    QCOMPARE(frame.mid(total - 192 + 96, 1), QByteArray(1, '\0'));
    const QByteArray preproc = HlsFrames::PreprocStreamValues("studioA", 9, v, "pw");
    QCOMPARE(preproc.size(), total);
    // In this frame the length sits at 26, behind the channel id, and leaves out the 30 header
    // bytes: 245 gives 215.
    QCOMPARE(preproc.mid(26, 4).toHex(), QByteArray::number(total - 30, 16).rightJustified(8, '0'));
    QCOMPARE(preproc.mid(total - 192 + 66, 30), text("pw", 30));
}

void TestStreamingCodecs::storedIntoTheRecord()
{
    ChannelInfo record;
    record.name = "Morning";
    // The nines mark the rate entries beforehand, so an entry that Store leaves alone can be told
    // from one it sets to 0.
    record.aacBitRates = {9, 9, 9};
    record.mp3BitRates = {9, 9, 9, 9, 9, 9, 9};
    HlsStreamValues v = sampleValues();
    v.streamHost = "abcdefghijklmnopqrst";   // 20 characters
    v.streamName = QByteArray(60, 'n');
    v.organisationTag = QByteArray(90, 't');
    v.streamingInterface = QByteArray(20, 'i');
    const std::array<HlsSettingsBlock, 2> blocks{block("a", 258, 258, 7), block("b", 1, 2, 3)};
    HlsFrames::Store(record, v, blocks);
    const QByteArray r = record.Encode();
    // The record keeps its numbers as four bytes, lowest first: port 8000 = 0x1f40 is stored as 40
    // 1f 00 00, while the request sends it the other way round.
    QCOMPARE(r.mid(340, 20).toHex(), b("\x01\0\0\0\x02\0\0\0\x03\0\0\0\x40\x1f\0\0\x04\0\0\0", 20).toHex());
    // Unlike in the request, a text that is too long leaves room for its terminator here: 15 of
    // the 20 characters and a zero.
    QCOMPARE(r.mid(360, 16), QByteArray("abcdefghijklmno") + '\0');
    QCOMPARE(r.mid(376, 50), QByteArray(49, 'n') + '\0');
    // The name field ends at 376 + 50 = 426, but the next number starts at 428, on a multiple of
    // four.
    QCOMPARE(r.mid(428, 8).toHex(), b("\x05\0\0\0\x06\0\0\0", 8).toHex());
    QCOMPARE(r.mid(436, 80), QByteArray(79, 't') + '\0');
    QCOMPARE(r.mid(520, 16), QByteArray(15, 'i') + '\0');
    // Value A is stored whole, 0x101 as 01 01 00 00, although the request carries only its low
    // byte.
    QCOMPARE(r.mid(536, 12).toHex(), b("\x01\x01\0\0\x01\0\0\0\x02\0\0\0", 12).toHex());
    // Two AAC rates chosen: the third entry keeps its value; the same for MP3.
    QCOMPARE(r.mid(548, 12).toHex(), b("\0\0\0\0\x02\0\0\0\x09\0\0\0", 12).toHex());
    QCOMPARE(r.mid(560, 4).toHex(), b("\x0b\0\0\0", 4).toHex());
    // The MP3 entries begin after the six C values, at 560 + 6 * 4 = 584, and hold rate numbers 3
    // and 6 rather than flags.
    QCOMPARE(r.mid(584, 12).toHex(), b("\x03\0\0\0\x06\0\0\0\x09\0\0\0", 12).toHex());
    QCOMPARE(r.mid(612, 4).toHex(), b("\x15\0\0\0", 4).toHex());
    QCOMPARE(r.mid(628, 256), text("a-long1", 256));
    // In the record all three numbers of a block take four bytes, so a block is 1224 + 12 = 1236
    // long and the second one starts at 628 + 1236 = 1864.
    QCOMPARE(r.mid(628 + 1224, 12).toHex(), b("\x02\x01\0\0\x02\x01\0\0\x07\0\0\0", 12).toHex());
    QCOMPARE(r.mid(1864 + 1024, 100), text("b-short1", 100));
    // Store leaves the name that was set before it.
    QCOMPARE(r.left(7), QByteArray("Morning"));
}

namespace {
// An interface record written field by field.
QByteArray handInterface(const QByteArray &name, const QList<QByteArray> &addresses, const QByteArray &dhcp)
{
    // The filler of 0x55 here and 0x66 below is not zero, so a decoder that reads into these
    // stretches returns visible rubbish. With five addresses the record is 260 + 260 + 5 * 16 + 12
    // + 4 = 616 bytes.
    QByteArray r = QByteArray(260, '\x55') + text(name, 260);
    for (const QByteArray &a : addresses)
        r += text(a, 16);
    r += QByteArray(12, '\x66') + dhcp;
    return r;
}
}

void TestStreamingCodecs::interfaceRecord()
{
    const QByteArray bytes = handInterface("Ethernet 2", {"192.168.1.20", "255.255.255.0", "192.168.1.1", "8.8.8.8",
                                                          "8.8.4.4"},
                                           b("\x01\0\0\0", 4));
    QCOMPARE(bytes.size(), 616);
    const auto r = NetworkInterfaceRecord::Decode(bytes);
    QVERIFY(r);
    QCOMPARE(r->name, QByteArray("Ethernet 2"));
    QCOMPARE(r->addresses[0], QByteArray("192.168.1.20"));
    QCOMPARE(r->addresses[1], QByteArray("255.255.255.0"));
    QCOMPARE(r->addresses[2], QByteArray("192.168.1.1"));
    QCOMPARE(r->addresses[3], QByteArray("8.8.8.8"));
    QCOMPARE(r->addresses[4], QByteArray("8.8.4.4"));
    // The DHCP number is read lowest byte first; the other order would give 0x01000000.
    QCOMPARE(r->dhcp, 1);
    // One byte short of a full record gives no result, not a partly filled one.
    QVERIFY(!NetworkInterfaceRecord::Decode(bytes.left(615)));
}

void TestStreamingCodecs::interfaceReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    // A count of -1 in the rows below stands for a reply that must be refused.
    const QByteArray one = handInterface("A", {"1.2.3.4", "", "", "", ""}, b("\0\0\0\0", 4));
    // A reply is one count byte and then the records, so two records need 1 + 2 * 616 = 1233
    // bytes.
    QTest::newRow("two records") << (b("\x02", 1) + one + one) << 2 << QString();
    QTest::newRow("one record, room for one") << (b("\x01", 1) + one) << 1 << QString();
    QTest::newRow("none") << b("\x00", 1) << 0 << QString();
    QTest::newRow("empty") << QByteArray() << -1 << "empty";
    QTest::newRow("short of the second record") << (b("\x02", 1) + one + one.left(600)) << -1
                                                << "holds 1217 bytes, 2 interfaces need 1233";
    // Counts are clamped to the two records of the table.
    QTest::newRow("three announced") << (b("\x03", 1) + one + one + one) << 2 << QString();
    QTest::newRow("three announced, two sent") << (b("\x03", 1) + one + one) << 2 << QString();
    // 127 is first clamped to 2, and the size check then asks for two records: the 617 bytes sent
    // are too few.
    QTest::newRow("largest count, one sent") << (b("\x7f", 1) + one) << -1 << "2 interfaces need 1233";
    // The count byte is signed: ff reads as -1 and is clamped to 0, so the records sent after it
    // do not count.
    QTest::newRow("negative count") << (b("\xff", 1) + one + one) << 0 << QString();
}

void TestStreamingCodecs::interfaceReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, count);
    QFETCH(QString, error);
    QString why;
    const auto r = NetworkInterfaceReply::Decode(reply, &why);
    QCOMPARE(bool(r), count >= 0);
    if (r) {
        QCOMPARE(r->count, count);
        // The loop runs over all of records and not just the first count, so an entry the reply
        // did not fill must have the full size too.
        for (const QByteArray &rec : r->records)
            QCOMPARE(rec.size(), 616);
        // With a count of 0 the first record holds nothing that was sent, so its address is not
        // looked at.
        if (count > 0)
            QCOMPARE(NetworkInterfaceRecord::Decode(r->records[0])->addresses[0], QByteArray("1.2.3.4"));
    } else {
        QVERIFY2(why.contains(error), qPrintable(why));
    }
}

void TestStreamingCodecs::networkSettingsRequest()
{
    const QByteArray frame = NetworkSettings::Request(
        "studioA", false, 1, {"192.168.1.20", "255.255.255.0", "192.168.1.1", "8.8.8.8", "255.255.255.255"});
    // The length is one DHCP byte, one index byte and five address fields of 16: 2 + 80 = 82, and
    // 22 more for the header make 104.
    const QByteArray hand = b("\x00\x1c", 2) + kStation + b("\x00\x00\x00\x52", 4)   // 82
                            + b("\x00\x01", 2) + text("192.168.1.20", 16) + text("255.255.255.0", 16)
                            + text("192.168.1.1", 16) + text("8.8.8.8", 16) + text("255.255.255.255", 16);
    QCOMPARE(frame.size(), 104);
    QCOMPARE(frame.toHex(), hand.toHex());
    // DHCP with empty fields, and no interface chosen (index -1).
    const QByteArray dhcp = NetworkSettings::Request("studioA", true, -1, {"...", "...", "...", "...", "..."});
    // The index is a single signed byte, so -1 travels as ff. Address texts are sent as given,
    // even when they hold nothing but dots.
    QCOMPARE(dhcp.mid(22, 2).toHex(), QByteArray("01ff"));
    QCOMPARE(dhcp.mid(24, 16), text("...", 16));
    QCOMPARE(dhcp.size(), 104);
}

void TestStreamingCodecs::addressParts_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("ok");
    QTest::newRow("0") << "0" << true;
    QTest::newRow("255") << "255" << true;
    // Zeros in front are allowed as long as the part has no more than three digits; 0001 below is
    // refused although its value is 1.
    QTest::newRow("leading zero") << "010" << true;
    QTest::newRow("256") << "256" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digits then a letter") << "12a" << false;
    QTest::newRow("one letter") << "a" << false;
    QTest::newRow("minus") << "-1" << false;
    // Checking the value alone would not do: a number conversion such as QString::toInt skips a
    // leading space.
    QTest::newRow("space") << " 1" << false;
    QTest::newRow("four digits") << "0001" << false;
    // Unicode counts this character as a digit, yet only 0 to 9 are accepted.
    QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0661)) << false;
}

void TestStreamingCodecs::addressParts()
{
    QFETCH(QString, part);
    QFETCH(bool, ok);
    QCOMPARE(NetworkSettings::IsAddressPart(part), ok);
    // An empty part between two dots is kept, and a missing fourth part comes back empty, so an
    // index from 0 to 3 can be used even for an unfinished address.
    const auto parts = NetworkSettings::Parts("10..3");
    QCOMPARE(parts[0], QString("10"));
    QCOMPARE(parts[1], QString(""));
    QCOMPARE(parts[2], QString("3"));
    QCOMPARE(parts[3], QString(""));
}

void TestStreamingCodecs::request19()
{
    QCOMPARE(NetworkSettings::Request19("studioA", 1).toHex(),
             (b("\x00\x13", 2) + kStation + b("\x01\0\0\0\0\0\0\0", 8) + zeros(4)).toHex());
    // The reply holds two numbers of four bytes, lowest byte first; the ninth byte is ignored.
    QCOMPARE(NetworkSettings::Reply19Numbers(b("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9)),
             std::make_pair(qint32(0x04030201), qint32(0x08070605)));
    // A short reply is read as if zeros followed it: the lone 05 gives 5 as the second number.
    QCOMPARE(NetworkSettings::Reply19Numbers(b("\x01\x02\x03\x04\x05", 5)), std::make_pair(qint32(0x04030201), qint32(5)));
}

void TestStreamingCodecs::passwordFileRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("one word") << QByteArray("s3cret") << QByteArray("s3cret");
    // Only the first word counts: blanks and line ends before it are skipped, and the first one
    // after it ends it.
    QTest::newRow("spaces and a line end around it") << QByteArray(" \t\r\ns3cret\r\nsecond") << QByteArray("s3cret");
    QTest::newRow("longer than 35 is cut") << QByteArray(40, 'w') << QByteArray(35, 'w');
    QTest::newRow("no word") << QByteArray(" \r\n ") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestStreamingCodecs::passwordFileRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, word);
    TestEnv env;
    QByteArray password = "previous";
    // No file exists yet in the new environment. Read then returns false and leaves the caller's
    // password as it was.
    QVERIFY(!StreamingPasswordFile::Read(&password));
    QCOMPARE(password, QByteArray("previous"));
    QCOMPARE(StreamingPasswordFile::Path(), env.commonData() + "/JUXLabs/ORVIManager/serverpwd.jux");
    QFile f(StreamingPasswordFile::Path());
    // Opening for writing creates the file but no folder, so the folder must be there by now.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    // Closing writes out the buffered bytes before Read opens the same file.
    f.close();
    // True means that the file could be read and not that it held a word: the two rows without one
    // also return true, with an empty password.
    QVERIFY(StreamingPasswordFile::Read(&password));
    QCOMPARE(password, word);
}

void TestStreamingCodecs::passwordFileWrite()
{
    TestEnv env;
    QString error;
    QVERIFY(StreamingPasswordFile::Write("Str3am!pw", &error));
    QFile f(StreamingPasswordFile::Path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the bare password, with no line end after it.
    QCOMPARE(f.readAll(), QByteArray("Str3am!pw"));
    // Owner-only: nothing for the group or others.
    QCOMPARE(int(f.permissions() & 0x00ff), 0);
    QVERIFY(f.permissions().testFlag(QFileDevice::ReadOwner) && f.permissions().testFlag(QFileDevice::WriteOwner));
    f.close();
    QByteArray read;
    QVERIFY(StreamingPasswordFile::Read(&read));
    QCOMPARE(read, QByteArray("Str3am!pw"));
    // These are the values Read could not give back unchanged: it finds no word in an empty file,
    // stops at the space, and cuts 36 characters to 35.
    for (const QByteArray &bad : {QByteArray(), QByteArray("two words"), QByteArray(36, 'x')}) {
        QVERIFY(!StreamingPasswordFile::Write(bad, &error));
        QVERIFY(!error.isEmpty());
        // The refused password must not be quoted in the message. The check looks for a single x,
        // so the message's own wording has to do without that letter.
        QVERIFY(!error.contains("x"));
    }
    // A refused password leaves the stored one as it was.
    QVERIFY(StreamingPasswordFile::Read(&read));
    QCOMPARE(read, QByteArray("Str3am!pw"));
}

// Nothing here needs a window or a display, so the tests run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestStreamingCodecs)
#include "tst_streaming_codecs.moc"
