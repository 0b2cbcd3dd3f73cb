/*
 * Builds small byte images around a version block and checks which version text VersionInfo reads
 * from them, then checks how version texts are parsed and ordered. Parsing signals a bad text by
 * an empty list, and the last case relies on that to show that the compiled-in version is well
 * formed.
 */
#include <QtTest>

#include "VersionInfo.h"

namespace {
// A minimal PE image: "MZ", filler, then a fixed file information block.
QByteArray peWithVersion(quint16 a, quint16 b, quint16 c, quint16 d, int fillerBefore = 300, int cut = 0)
{
    QByteArray bytes = "MZ" + QByteArray(fillerBefore, '\x11');
    QByteArray info(52, '\0');
    auto put = [&info](int at, quint32 v) { qToLittleEndian(v, reinterpret_cast<uchar *>(info.data() + at)); };
    // Stored little-endian, so the signature lies in the file as BD 04 EF FE, the bytes the decoy
    // row below imitates in part.
    put(0, 0xFEEF04BD);
    put(4, 0x00010000);
    // Each 32-bit field holds two parts, the earlier one in the high half: 18 and 1 give
    // 0x00120001.
    put(8, (quint32(a) << 16) | b);
    put(12, (quint32(c) << 16) | d);
    put(16, 0x00050000);   // product version, not read
    bytes += info;
    // A cut shortens the block itself, so no filler may follow to make up the missing bytes.
    return cut ? bytes.left(bytes.size() - cut) : bytes + QByteArray(100, '\x22');
}
}

class TstVersionInfo : public QObject
{
    Q_OBJECT
private slots:
    void ofBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("version");
        QTest::newRow("setup") << peWithVersion(18, 1, 1, 3) << "18.1.1.3";
        // The parts are unsigned 16-bit words; read as signed, 65535 would come out as -1.
        QTest::newRow("large words") << peWithVersion(65535, 0, 7, 65534) << "65535.0.7.65534";
        QByteArray decoy = peWithVersion(2, 0, 0, 1);
        // The search has to go on after three matching bytes. The insertion also moves the real
        // block from offset 302 to 305, so it can't be expected at an aligned place.
        decoy.insert(10, "\xBD\x04\xEF");   // a partial signature before the real one
        QTest::newRow("partial signature first") << decoy << "2.0.0.1";
        // Of the 52 bytes 12 remain: the signature and the first two parts are there, the last two
        // are missing, and no partial version may be returned.
        QTest::newRow("truncated block") << peWithVersion(1, 2, 3, 4, 300, 40) << "";
        QByteArray notPe = peWithVersion(1, 2, 3, 4);
        // The block stays intact, so the start of the file alone decides the empty result.
        notPe[0] = 'X';
        QTest::newRow("not a PE file") << notPe << "";
        QByteArray script = peWithVersion(4, 3, 2, 1);
        // A file that begins as a shell script is accepted like one that begins with "MZ"; the
        // longer start shifts the block by 15 bytes.
        script.replace(0, 2, "#!/bin/sh\nexit 0\n");
        QTest::newRow("setup script") << script << "4.3.2.1";
        QTest::newRow("no resource") << QByteArray("MZ" + QByteArray(4000, '\0')) << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void ofBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, version);
        QCOMPARE(VersionInfo::ofBytes(bytes), version);
    }

    void parseAndCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");   // 2: a is not a version
        QTest::newRow("equal") << "18.1.1.3" << "18.1.1.3" << 0;
        QTest::newRow("missing parts are 0") << "5.7.0" << "5.7.0.0" << 0;
        // As text "10" would sort before "9".
        QTest::newRow("numeric, not textual") << "18.1.1.10" << "18.1.1.9" << 1;
        QTest::newRow("older") << "5.6.9.9" << "5.7" << -1;
        QTest::newRow("line end") << "18.1.1.3\n" << "18.1.1.3" << 2;
        QTest::newRow("five parts") << "1.2.3.4.5" << "1" << 2;
        // One above 65535, the largest value a part can hold.
        QTest::newRow("word too large") << "65536.0.0.0" << "1" << 2;
        QTest::newRow("empty part") << "18..1.3" << "1" << 2;
        QTest::newRow("sign") << "-1.0" << "1" << 2;
        QTest::newRow("empty") << "" << "1" << 2;
    }
    void parseAndCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        const QVector<int> pa = VersionInfo::parse(a);
        if (order == 2) {
            QVERIFY(pa.isEmpty());
            return;
        }
        QCOMPARE(VersionInfo::compare(pa, VersionInfo::parse(b)), order);
        // Swapping the sides must flip the sign, and equal versions stay at 0 both ways.
        QCOMPARE(VersionInfo::compare(VersionInfo::parse(b), pa), -order);
    }

    void installedVersionIsCompiledIn()
    {
        QCOMPARE(VersionInfo::installed(), QStringLiteral(ORVI_VERSION));
        QVERIFY(!VersionInfo::parse(VersionInfo::installed()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstVersionInfo)
#include "tst_version_info.moc"
