// Channel configuration files byte for byte, and the files a reader refuses.

#include "ChannelConfigFile.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Fixes the file layout by building the expected bytes by hand and comparing them with what
// ChannelConfigFile writes and reads. The first test takes two records through Write() and Read()
// and back through Encode(), so a change in either direction shows. The table test hands Decode()
// whole files and expects a record count or a refusal. Both lean on header() and record(), which
// hold the 50-byte and 3104-byte sizes.
class TestChannelConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void twoChannelsWrittenAndReadBack();
    void readableFiles_data();
    void readableFiles();
};

namespace {
QByteArray header(const char *text)
{
    // The text may be at most 50 bytes long, as the zeros only fill what is left: 33 bytes of text
    // take 17 zeros.
    QByteArray h(text);
    return h + QByteArray(50 - h.size(), '\0');
}
QByteArray record(const char *name, quint8 idByte)
{
    QByteArray r(3104, '\0');
    r.replace(0, int(qstrlen(name)), name);
    r[20] = 1;
    r[328] = char(idByte);
    r[3101] = 'x';          // reserved bytes travel as they are
    return r;
}
}

void TestChannelConfigFile::twoChannelsWrittenAndReadBack()
{
    TestEnv env;
    const QString path = env.documents() + "/studioA_ChannelConfig.tmc";
    QVERIFY(QDir().mkpath(env.documents()));
    const QByteArray a = record("Morning", 7), b = record("Evening", 9);
    QVERIFY(ChannelConfigFile::Write(path, {a, b}));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // 33 text bytes and 1 + 16 + 24 zeros make the 74 bytes before the first record.
    QByteArray expected("Tonemill Configuration Version5.7", 33);
    expected += QByteArray(1 + 16 + 24, '\0');
    expected += a + b;
    QCOMPARE(bytes.size(), 74 + 2 * 3104);
    QCOMPARE(bytes.toHex(), expected.toHex());

    const auto records = ChannelConfigFile::Read(path);
    QVERIFY(records);
    QCOMPARE(records->size(), 2);
    QCOMPARE(records->at(0).name, QByteArray("Morning"));
    QCOMPARE(records->at(1).channelId, 9ULL);
    QCOMPARE(records->at(0).Encode().toHex(), a.toHex());
    QCOMPARE(records->at(1).Encode().toHex(), b.toHex());
}

void TestChannelConfigFile::readableFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("records");     // -1: refused
    const QByteArray good = header("Tonemill Configuration Version5.7") + QByteArray(24, '\0');
    QTest::newRow("no records") << good << 0;
    QTest::newRow("other version digits") << header("Tonemill Configuration Version9.9") + QByteArray(24, '\0')
                                                 + record("A", 1)
                                          << 1;
    // 3103 bytes are one short of a record, so the count stays 1.
    QTest::newRow("trailing part of a record ignored") << good + record("A", 1) + QByteArray(3103, 'z') << 1;
    QTest::newRow("reserved bytes skipped") << good.left(50) + QByteArray(24, 'r') + record("A", 1) << 1;
    // One byte less than the 74 that precede the records.
    QTest::newRow("truncated header") << good.left(73) << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("wrong header") << header("Channel Configuration Version5.7") + QByteArray(24, '\0') + record("A", 1)
                                  << -1;
    // 40 + 22 + 12 bytes are a full 74, so only the text's position can cause the refusal.
    QTest::newRow("header text after byte 50")
        << QByteArray(40, '\0') + "Tonemill Configuration" + QByteArray(12, '\0') + record("A", 1) << -1;
}

void TestChannelConfigFile::readableFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, records);
    QString error;
    const auto read = ChannelConfigFile::Decode(file, &error);
    // A refusal has no list to count and is mapped to -1; the next check wants an error text
    // exactly then.
    QCOMPARE(read ? int(read->size()) : -1, records);
    QCOMPARE(error.isEmpty(), records >= 0);
}

QTEST_GUILESS_MAIN(TestChannelConfigFile)
#include "tst_channel_config_file.moc"
