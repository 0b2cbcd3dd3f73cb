// The custom-profiles file and its level words against bytes written out by hand.

#include "ProfileFile.h"

#include <QtTest>

namespace {

// The lowest byte goes first whatever the host's byte order, so le32(3) is 03 00 00 00. Starting
// from a one-byte array makes each + append a byte instead of adding numbers.
QByteArray le32(quint32 v)
{
    return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff) + char((v >> 16) & 0xff) + char(v >> 24);
}

// A record by hand: 1024 words of zero but the ones given, then the name field.
QByteArray record(const QMap<int, QByteArray> &words, const QByteArray &nameField)
{
    // 1024 words of 4 bytes take 4096, which leaves 52 for the name field.
    QByteArray r(4148, '\0');
    for (auto it = words.begin(); it != words.end(); ++it)
        r.replace(4 * it.key(), 4, it.value());
    // As many bytes are removed as are put in, so the record stays 4148 long as long as the field
    // has at most 52 bytes and each word exactly 4.
    r.replace(4096, nameField.size(), nameField);
    return r;
}

const QByteArray One = QByteArray::fromHex("0000803f");      // 1.0f
const QByteArray Half = QByteArray::fromHex("0000003f");     // 0.5f
// The first byte holds the tenths (5), the second the whole part (3), and two bytes of 0x64
// follow.
const QByteArray Level35 = QByteArray::fromHex("05036464");  // 3.5 as a level word

// The explicit length 19 (14 letters, the NUL, 4 more) keeps the bytes after the NUL, where a
// plain literal would stop. Words 13 and 14 of that record are the low and high halves of one
// 64-bit number, 0x12345678 and 1.
QByteArray threeRecords()
{
    // The third name field carries bytes after its NUL, which must survive.
    return le32(3) + record({{0, One}, {16, Level35}}, "Custom-10-Talk")
           + record({{75, One}, {76, Half}, {1023, One}}, "Custom-24-Music")
           + record({{13, QByteArray::fromHex("78563412")}, {14, QByteArray::fromHex("01000000")}},
                    QByteArray("Custom-10-News\0junk", 19));
}

}

// Expected bytes come from the helpers above and not from Encode, so a mistake shared by Encode
// and Decode still shows.
class TstProfileFile : public QObject
{
    Q_OBJECT
private slots:
    void threeRecordsRoundTrip()
    {
        const QByteArray file = threeRecords();
        const ProfileFile::Contents c = ProfileFile::Decode(file);
        QVERIFY(!c.cut);
        QCOMPARE(c.records.size(), 3);
        QCOMPARE(c.records[0].Name(), QByteArray("Custom-10-Talk"));
        QCOMPARE(c.records[1].Name(), QByteArray("Custom-24-Music"));
        QCOMPARE(c.records[2].Name(), QByteArray("Custom-10-News"));
        QCOMPARE(c.records[0].values[0], 1.0f);
        QCOMPARE(c.records[1].values[76], 0.5f);
        QCOMPARE(c.records[1].values[1023], 1.0f);
        QCOMPARE(ProfileFile::LevelOf(c.records[0].Word(16)), std::optional<float>(3.5f));
        // Word 14 supplies the upper 32 bits: 1 followed by 12345678.
        QCOMPARE(ProfileFile::SaveTime(c.records[2].values.data()), qint64(0x112345678));
        // Byte equality also covers the bytes after the third name's NUL and the words that are
        // not ordinary floats.
        QCOMPARE(ProfileFile::Encode(c.records), file);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("cut");
        // Without its own count, so that each row can put a different one in front of the same
        // records.
        const QByteArray three = threeRecords().mid(4);
        QTest::newRow("empty") << QByteArray() << 0 << false;
        QTest::newRow("count cut short") << QByteArray::fromHex("0300") << 0 << false;
        QTest::newRow("zero") << le32(0) << 0 << false;
        QTest::newRow("200 claimed, 3 held") << le32(200) + three << 3 << true;
        QTest::newRow("3 claimed, 2 and a half held") << le32(3) + three.left(2 * 4148 + 2000) << 2 << true;
        QTest::newRow("negative") << le32(0xffffffffu) + three << 0 << true;
        QTest::newRow("trailing bytes") << le32(2) + three << 2 << false;
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, loaded);
        QFETCH(bool, cut);
        const ProfileFile::Contents c = ProfileFile::Decode(file);
        QCOMPARE(c.records.size(), loaded);
        QCOMPARE(c.cut, cut);
        // A problem text is present exactly when something was cut; an empty file or surplus bytes
        // after the claimed records give none.
        QCOMPARE(c.problem.isEmpty(), !cut);
    }

    void moreThan150AreCut()
    {
        // All 151 records are really there, so only the limit of 150 can cause the cut.
        QByteArray file = le32(151);
        for (int i = 0; i < 151; ++i)
            file += record({}, "Custom-10-" + QByteArray::number(i));
        const ProfileFile::Contents c = ProfileFile::Decode(file);
        QCOMPARE(c.records.size(), 150);
        QVERIFY(c.cut);
    }

    void levelWords_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QByteArray>("word");   // empty: none formed
        QTest::newRow("3.5") << 3.5f << QByteArray::fromHex("05036464");
        QTest::newRow("12.04") << 12.04f << QByteArray::fromHex("000c6464");
        QTest::newRow("zero") << 0.0f << QByteArray::fromHex("00006464");
        QTest::newRow("negative zero") << -0.0f << QByteArray::fromHex("00006464");
        QTest::newRow("255.9") << 255.9f << QByteArray::fromHex("09ff6464");
        QTest::newRow("256 not wrapped") << 256.0f << QByteArray();
        QTest::newRow("-2.5") << -2.5f << QByteArray();
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << QByteArray();
    }
    void levelWords()
    {
        QFETCH(float, value);
        QFETCH(QByteArray, word);
        const auto formed = ProfileFile::LevelWord(value);
        QCOMPARE(formed.has_value(), !word.isEmpty());
        // A refused value has no word to read back, and dereferencing the empty optional would be
        // undefined.
        if (!formed)
            return;
        QCOMPARE(le32(*formed), word);
        // Reading back gives the input rounded to one decimal: 12.04 becomes "12.0", then 12.
        // Adding 0.0f turns a negative zero into plain zero.
        QCOMPARE(ProfileFile::LevelOf(*formed).value(), QByteArray::number(double(value), 'f', 1).toFloat() + 0.0f);
    }

    void levelOfOtherWordsIsNothing()
    {
        // In file order its bytes are 00 00 80 3f, without the closing 64 64.
        QVERIFY(!ProfileFile::LevelOf(0x3f800000u));   // 1.0f
        // Bytes 05 03 64 00: one closing 0x64 is not enough.
        QVERIFY(!ProfileFile::LevelOf(0x00640305u));
    }

    void namesThatDoNotFitAreRefused()
    {
        ProfileFile::Record r;
        // 51 bytes still leave room for a NUL in the 52-byte field; a refused name leaves the
        // earlier one in place.
        QVERIFY(r.SetName(QByteArray(51, 'a')));
        QVERIFY(!r.SetName(QByteArray(52, 'b')));
        QCOMPARE(r.Name(), QByteArray(51, 'a'));
    }
};

QTEST_GUILESS_MAIN(TstProfileFile)
#include "tst_profile_file.moc"
