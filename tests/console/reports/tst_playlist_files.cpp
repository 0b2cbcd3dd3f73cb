/*
 * Checks the playlist and report-file helpers one static function at a time, without opening a
 * window. Reading is tested on bytes that `record` lays out and `file` puts into the test folder;
 * writing is tested by comparing the file with those same bytes, so the product's encoder is never
 * its own judge. Slots ending in `_data` fill a table, and Qt Test runs the slot of the same name
 * once per row. The slots share `env` and therefore its folder, so names such as "none.pla" and
 * "gone" must stay unused by the others.
 */
#include <QtTest>

#include "../audio/AudioTestKit.h"
#include "PlaylistFile.h"
#include "ReportFiles.h"
#include "TestEnv.h"

// Playlist records and files, report file names, the last-used folders file:
// against bytes written out by hand.
class TstPlaylistFiles : public QObject
{
    Q_OBJECT

    TestEnv env;

    // One record is 408 bytes: two four-byte points, then a path field of 400 bytes filled up with
    // NULs. For "/r/a.wav" the points and path take 16 bytes and 392 NULs follow. A path over 400
    // bytes gets no padding and makes the record too long.
    static QByteArray record(qint32 start, qint32 end, const QByteArray &path)
    {
        QByteArray r = Wav::U32(quint32(start)) + Wav::U32(quint32(end)) + path;
        r.append(QByteArray(408 - r.size(), '\0'));
        return r;
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = env.root() + '/' + name;
        Wav::Write(path, bytes);
        return path;
    }

private slots:
    // Two records written by hand: the points and a path of 399 bytes, the longest that fits.
    void handMadeFileReadsBack()
    {
        // 3 + 392 + 4 = 399 bytes, which leaves exactly one NUL in the 400-byte field.
        const QByteArray longPath = "/r/" + QByteArray(392, 'x') + ".wav";
        QCOMPARE(longPath.size(), 399);
        const QString path = file("two.pla", record(10, 20, "/r/a.wav") + record(0, 65, longPath));
        const PlaylistFiles::ReadResult read = PlaylistFiles::Read(path);
        QCOMPARE(read.fragment, 0);
        QCOMPARE(read.records.size(), 2);
        QCOMPARE(read.records[0].StartPoint, 10);
        QCOMPARE(read.records[0].EndPoint, 20);
        QCOMPARE(read.records[0].ReportPath, QByteArray("/r/a.wav"));
        QCOMPARE(read.records[1].EndPoint, 65);
        QCOMPARE(read.records[1].ReportPath, longPath);
        QVERIFY(PlaylistFiles::PathFits(QString::fromLatin1(longPath)));
        // One more byte would fill the field and leave no room for the closing NUL, so it is
        // refused for writing, although `Read` copes with such a path.
        QVERIFY(!PlaylistFiles::PathFits(QString::fromLatin1(longPath + 'y')));
    }

    void writtenFileIsByteForByte()
    {
        const QString path = env.root() + "/written.pla";
        PlaylistRecord a;
        a.StartPoint = 3;
        a.EndPoint = 61;
        a.ReportPath = "/home/op/Reports/Interview.wav";
        PlaylistRecord b;
        // Four different bytes, so a swapped byte order cannot pass unnoticed. The start point is
        // left unset and expected as 0, which checks the default too.
        b.EndPoint = 0x01020304;
        b.ReportPath = "C:\\Reports\\x.wav";
        QVERIFY(PlaylistFiles::Write(path, {a, b}));
        const QByteArray expected = record(3, 61, "/home/op/Reports/Interview.wav") + record(0, 0x01020304, "C:\\Reports\\x.wav");
        QCOMPARE(Wav::Read(path), expected);
        QCOMPARE(PlaylistFiles::Read(path).records.size(), 2);

        // Writing no records over the 816 bytes already there must leave an empty file. `opened`
        // is what tells this empty playlist from a missing one.
        QVERIFY(PlaylistFiles::Write(path, {}));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(PlaylistFiles::Read(path).opened);
        QVERIFY(PlaylistFiles::Read(path).records.isEmpty());
    }

    // `fragment` counts the bytes after the last whole record: 409 bytes give one record and 1
    // left over, 916 give two and 100, and 407 give none and 407.
    void damagedFilesKeepTheirWholeRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("fragment");
        QTest::addColumn<QByteArray>("firstPath");
        QTest::newRow("409 bytes") << record(1, 2, "/a.wav") + QByteArray(1, 'z') << 1 << 1 << QByteArray("/a.wav");
        QTest::newRow("two records and 100 bytes")
            << record(1, 2, "/a.wav") + record(0, 5, "/b.wav") + QByteArray(100, 'q') << 2 << 100 << QByteArray("/a.wav");
        QTest::newRow("a path without NUL stops at 400 bytes")
            << QByteArray(8, '\0') + QByteArray(400, 'p') << 1 << 0 << QByteArray(400, 'p');
        QTest::newRow("shorter than a record") << QByteArray(407, 'x') << 0 << 407 << QByteArray();
    }
    void damagedFilesKeepTheirWholeRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, records);
        QFETCH(int, fragment);
        QFETCH(QByteArray, firstPath);
        const PlaylistFiles::ReadResult read = PlaylistFiles::Read(file("damaged.pla", bytes));
        QCOMPARE(read.records.size(), records);
        QCOMPARE(read.fragment, fragment);
        // With no records there is no first element to index, so the path is compared only when
        // one is expected.
        if (records)
            QCOMPARE(read.records[0].ReportPath, firstPath);
    }

    void missingFileHasNoRecords()
    {
        const PlaylistFiles::ReadResult read = PlaylistFiles::Read(env.root() + "/none.pla");
        QVERIFY(!read.opened);
        QVERIFY(read.records.isEmpty());
    }

    // A name becomes a file name in the playlist folder, so separators are refused. A dot is
    // refused as well: `BaseName` cuts at the first one, and "a.b" would come back as "a".
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters digits") << "News2" << true;
        QTest::newRow("comma") << "a,b" << true;
        QTest::newRow("hyphen underscore") << "x-y_1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("space") << "a b" << false;
        QTest::newRow("dot") << "a.b" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("umlaut") << QString::fromUtf8("Gr\u00fc\u00dfe") << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(PlaylistFiles::IsValidName(name), valid);
    }

    // The end point is the data size divided by bytes per second, in whole seconds rounded down:
    // 1800000 / 176400 is 10.2 and gives 10.
    void endPointOfAnAddedReport_data()
    {
        QTest::addColumn<quint32>("dataSize");
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<int>("end");
        QTest::newRow("10 s at 44.1 kHz") << 1764000u << 176400u << 10;
        QTest::newRow("10.2 s drops the rest") << 1800000u << 176400u << 10;
        QTest::newRow("9.19 s at 48 kHz") << 1764000u << 192000u << 9;
        QTest::newRow("10 s mono at 44.1 kHz") << 882000u << 88200u << 10;
        QTest::newRow("empty") << 0u << 176400u << 0;
    }
    void endPointOfAnAddedReport()
    {
        QFETCH(quint32, dataSize);
        QFETCH(quint32, rate);
        QFETCH(int, end);
        const PlaylistRecord r = PlaylistFiles::NewRecord("/r/a.wav", dataSize, rate);
        QCOMPARE(r.StartPoint, 0);
        QCOMPARE(r.EndPoint, end);
        QCOMPARE(r.ReportPath, QByteArray("/r/a.wav"));
    }

    void playlistFolderUnderDocuments()
    {
        QCOMPARE(PlaylistFiles::FileFor("news"), env.documents() + "/ORVI Files/Playlists/news.pla");
        QVERIFY(QFileInfo(env.documents() + "/ORVI Files/Playlists").isDir());
        QCOMPARE(PlaylistFiles::BaseName("news.pla"), QString("news"));
        QCOMPARE(PlaylistFiles::BaseName("a.b.pla"), QString("a"));
        // When the path holds a backslash, the cut comes after the last one and a later slash
        // stays in the name; otherwise the slash separates.
        QCOMPARE(PlaylistFiles::LastComponent("C:\\R\\a/b.wav"), QString("a/b.wav"));
        QCOMPARE(PlaylistFiles::LastComponent("/r/a.wav"), QString("a.wav"));
    }

    void compressedReports_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("converted");
        QTest::newRow("mp3") << "/r/news.mp3" << "mp3" << "/tmp/x/news.wav";
        QTest::newRow("every .aac goes") << "/r/a.aac.b.aac" << "aac" << "/tmp/x/a.b.wav";
        // The suffix is matched case-sensitively, so this path counts as not compressed and
        // `ConvertedWavPath` is not called for it.
        QTest::newRow("capitals are WAV") << "/r/news.MP3" << "" << "";
        QTest::newRow("wav") << "/r/news.wav" << "" << "";
    }
    void compressedReports()
    {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QFETCH(QString, converted);
        QCOMPARE(ReportFiles::CompressedSuffix(path), suffix);
        if (!suffix.isEmpty())
            QCOMPARE(ReportFiles::ConvertedWavPath(path, suffix, "/tmp/x/"), converted);
    }

    void lastUsedFolders()
    {
        // Position is what identifies a folder: each entry ends in a newline, and an empty one
        // still takes its line.
        const QByteArray bytes = ReportFiles::EncodeFolders({"", "", "", "", "", "/home/op/Music"});
        QCOMPARE(bytes, QByteArray("\n\n\n\n\n/home/op/Music\n"));
        const QStringList back = ReportFiles::DecodeFolders("/r a\n/img\n\n\n\n/m\n");
        QCOMPARE(back, (QStringList{"/r a", "/img", "", "", "", "/m"}));
        // A short file is filled up to six entries, so every position can be indexed.
        QCOMPARE(ReportFiles::DecodeFolders("/only\n").size(), 6);
    }

    void times()
    {
        QCOMPARE(ReportFiles::MinutesSeconds(65), QString("01:05"));
        QCOMPARE(ReportFiles::MinutesSeconds(0), QString("00:00"));
        // Minutes do not roll over into hours; they grow past two digits instead.
        QCOMPARE(ReportFiles::MinutesSeconds(6000), QString("100:00"));
    }

    void reportFolderListing()
    {
        const QString folder = env.root() + "/reports";
        QDir().mkpath(folder);
        // The expected list runs by extension, then name, which puts "c.AAC" before "a.mp3".
        // Capitals in the extension count here, unlike in `CompressedSuffix`, and "notes.txt" is
        // left out.
        for (const char *name : {"b.wav", "a.mp3", "c.AAC", "notes.txt", "A.wav"})
            Wav::Write(folder + '/' + name, "x");
        // A folder whose name ends like a report must not be listed.
        QDir().mkpath(folder + "/sub.wav");
        QCOMPARE(ReportFiles::ListReports(folder), (QStringList{"c.AAC", "a.mp3", "A.wav", "b.wav"}));
        QVERIFY(ReportFiles::ListReports(env.root() + "/gone").isEmpty());
    }
};

// Runs under a QCoreApplication, so no slot here may create a widget.
QTEST_GUILESS_MAIN(TstPlaylistFiles)
#include "tst_playlist_files.moc"
