// Profile archives: the archive reader, the save-time comparison and the merge
// against hand-written records; the export's ZIP read back with minizip.

#include "ProfileArchive.h"
#include "ProfileBytes.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ProfileBytes;

namespace {

// Wraps the records in a file whose count matches them and passes it through the archive reader,
// so the merge tests start from lists the reader itself made. Only the records are handed on; a
// reported problem is dropped.
QVector<ProfileFile::Record> decode(const QList<QByteArray> &records)
{
    return ProfileArchive::Decode(file(records)).records;
}

// Decodes a single record without a file around it. The temporary bytes live until the end of the
// full expression, long enough for the raw pointer given to Decode.
ProfileFile::Record one(const QByteArray &name, qint64 saveTime = 0, float first = 0)
{
    return ProfileFile::Record::Decode(record(name, saveTime, first).constData());
}

// Writes each record as its name, "@" and its first parameter, so that copies of one name can be
// told apart: record("A", 200, 3) gives "A@3". List order is kept, which lets one comparison check
// both order and content.
QStringList names(const QVector<ProfileFile::Record> &list)
{
    QStringList out;
    for (const ProfileFile::Record &r : list)
        out << QString::fromLatin1(r.Name()) + QLatin1Char('@') + QString::number(r.values[0]);
    return out;
}

}

// Qt Test runs each slot that has a matching _data slot once per row of it; the merge limit and
// the packing of one profile have a fixed case each.
class TestProfileArchive : public QObject
{
    Q_OBJECT
private slots:
    void decodeBounds_data();
    void decodeBounds();
    void compareTimes_data();
    void compareTimes();
    void merge_data();
    void merge();
    void mergeKeepsTheLimit();
    void exportPacksOneProfile();
    void exportRefusesUnsafeNames_data();
    void exportRefusesUnsafeNames();
    void exportTakesLinuxFileNames_data();
    void exportTakesLinuxFileNames();
};

void TestProfileArchive::decodeBounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("problem");
    const QByteArray two = record("Custom-10-A") + record("Custom-10-B");
    QTest::newRow("empty file") << QByteArray() << 0 << false;
    QTest::newRow("count cut short") << QByteArray("\x02\x00", 2) << 0 << true;
    QTest::newRow("count 0") << le32(0) << 0 << false;
    QTest::newRow("two whole") << le32(2) + two << 2 << false;
    // The count is signed: 0xffffffff reads as -1, so no record is taken although two follow.
    QTest::newRow("negative count") << le32(0xffffffff) + two << 0 << true;
    QTest::newRow("claims more than present") << le32(5) + two << 2 << true;
    // 4248 bytes follow the count: one whole record and 100 bytes of the second. The whole one is
    // kept, and the cut is reported.
    QTest::newRow("record cut in half") << le32(2) + two.left(4148 + 100) << 1 << true;
    // 400 records are claimed and 310 are present, so a result of 300 can come only from the
    // reader's own limit, not from the count or the data's length.
    QByteArray many = le32(400);
    for (int i = 0; i < 310; ++i)
        many += record("Custom-10-P" + QByteArray::number(i));
    QTest::newRow("beyond 300") << many << 300 << true;
}

void TestProfileArchive::decodeBounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    QFETCH(bool, problem);
    const ProfileArchive::Contents c = ProfileArchive::Decode(bytes);
    QCOMPARE(c.records.size(), records);
    QCOMPARE(!c.problem.isEmpty(), problem);
    // The second name comes out right only if the reader steps over the 4-byte count and exactly
    // 4148 bytes of the first record.
    if (records == 2)
        QCOMPARE(c.records.at(1).Name(), QByteArray("Custom-10-B"));
}

void TestProfileArchive::compareTimes_data()
{
    QTest::addColumn<qint64>("local");
    QTest::addColumn<qint64>("archive");
    // 0 means neither is later, 1 that the local profile is later, 2 that the archive's is.
    QTest::addColumn<int>("result");
    QTest::newRow("equal") << qint64(1700000000) << qint64(1700000000) << 0;
    QTest::newRow("local later") << qint64(1700000001) << qint64(1700000000) << 1;
    QTest::newRow("archive later") << qint64(1700000000) << qint64(1700000001) << 2;
    QTest::newRow("negative local loses") << qint64(-5) << qint64(1) << 2;
    // 32503680000 is the start of the year 3000 in Unix seconds. One second more is taken as 0 and
    // so ties with an archive time of 0; the next row shows that the limit itself is still a valid
    // time.
    QTest::newRow("beyond 3000 counts as 0") << qint64(32503680001LL) << qint64(0) << 0;
    QTest::newRow("year 3000 itself counts") << qint64(32503680000LL) << qint64(1) << 1;
}

void TestProfileArchive::compareTimes()
{
    QFETCH(qint64, local);
    QFETCH(qint64, archive);
    QFETCH(int, result);
    QCOMPARE(ProfileArchive::CompareProfileTimes(one("A", local), one("A", archive)), result);
}

void TestProfileArchive::merge_data()
{
    QTest::addColumn<QList<QByteArray>>("listed");
    QTest::addColumn<QList<QByteArray>>("archive");
    QTest::addColumn<QStringList>("merged");
    // Positions in the list as it was before the merge; records the merge itself appended are
    // never reported here.
    QTest::addColumn<QVector<int>>("replaced");
    QTest::addColumn<int>("appended");
    // The third argument differs in every record and marks which copy survived a merge: "A@3" can
    // only be a200.
    const QByteArray a100 = record("A", 100, 1), a100b = record("A", 100, 2), a200 = record("A", 200, 3);
    const QByteArray b100 = record("B", 100, 4), c100 = record("C", 100, 5), c200 = record("C", 200, 6);
    const QByteArray a300 = record("A", 300, 7);
    QTest::newRow("same save time keeps the listed one")
        << QList<QByteArray>{a100, b100} << QList<QByteArray>{a100b} << QStringList{"A@1", "B@4"} << QVector<int>{}
        << 0;
    QTest::newRow("later save time replaces in place")
        << QList<QByteArray>{a100, b100} << QList<QByteArray>{a200} << QStringList{"A@3", "B@4"} << QVector<int>{0}
        << 0;
    QTest::newRow("earlier save time changes nothing")
        << QList<QByteArray>{a200} << QList<QByteArray>{a100} << QStringList{"A@3"} << QVector<int>{} << 0;
    QTest::newRow("new names are appended in archive order")
        << QList<QByteArray>{a100} << QList<QByteArray>{c100, b100} << QStringList{"A@1", "C@5", "B@4"}
        << QVector<int>{} << 2;
    // The later copy takes the appended record's place: nothing listed before
    // the merge was replaced.
    QTest::newRow("a new name twice in the archive is appended once, the later copy kept")
        << QList<QByteArray>{a100} << QList<QByteArray>{c100, c200} << QStringList{"A@1", "C@6"} << QVector<int>{}
        << 1;
    // c200 is appended first; c100 is then compared with that fresh record, not just with the
    // profiles listed at the start, and loses.
    QTest::newRow("a new name twice, the later copy older")
        << QList<QByteArray>{a100} << QList<QByteArray>{c200, c100} << QStringList{"A@1", "C@6"} << QVector<int>{}
        << 1;
    // a200 takes the place of a100, then a300 that of a200. Both hit position 0, which must appear
    // in the result once.
    QTest::newRow("a listed name twice is reported replaced once")
        << QList<QByteArray>{a100, b100} << QList<QByteArray>{a200, a300} << QStringList{"A@7", "B@4"}
        << QVector<int>{0} << 0;
    QTest::newRow("existing profiles are not listed again")
        << QList<QByteArray>{a100, b100} << QList<QByteArray>{a100, b100} << QStringList{"A@1", "B@4"}
        << QVector<int>{} << 0;
    QTest::newRow("empty archive") << QList<QByteArray>{a100} << QList<QByteArray>{} << QStringList{"A@1"}
                                   << QVector<int>{} << 0;
}

void TestProfileArchive::merge()
{
    QFETCH(QList<QByteArray>, listed);
    QFETCH(QList<QByteArray>, archive);
    QFETCH(QStringList, merged);
    QFETCH(QVector<int>, replaced);
    QVector<ProfileFile::Record> list = decode(listed);
    // Merge changes the list in place and returns only what it did, so both the list and the
    // result are checked.
    const ProfileArchive::MergeResult r = ProfileArchive::Merge(list, decode(archive));
    QCOMPARE(names(list), merged);
    QCOMPARE(r.replaced, replaced);
    // QTEST reads the expected value from the row's "appended" column itself, which is why it
    // isn't fetched above.
    QTEST(r.appended, "appended");
    QCOMPARE(r.refused, 0);
}

void TestProfileArchive::mergeKeepsTheLimit()
{
    QList<QByteArray> listed;
    for (int i = 0; i < 149; ++i)
        listed << record("Custom-10-L" + QByteArray::number(i));
    QVector<ProfileFile::Record> list = decode(listed);
    // The merged list holds at most 150 profiles, fewer than the 300 the reader accepts. With 149
    // listed, the first new name fills the last place and the other two are counted as refused.
    const ProfileArchive::MergeResult r =
        ProfileArchive::Merge(list, decode({record("New1"), record("New2"), record("New3")}));
    QCOMPARE(list.size(), 150);
    QCOMPARE(list.last().Name(), QByteArray("New1"));
    QCOMPARE(r.appended, 1);
    QCOMPARE(r.refused, 2);
}

void TestProfileArchive::exportPacksOneProfile()
{
    TestEnv env;
    const QString folder = ProfileArchive::ExportFolder();
    QCOMPARE(folder, env.documents() + "/ORVIManager");
    // Nothing has been exported yet, so the folder must exist as soon as ExportFolder has
    // returned.
    QVERIFY(QDir(folder).exists());
    const QByteArray rec = record("Custom-10-Morning Show", 1700000000, 0.5f);
    QString error;
    QVERIFY2(ProfileArchive::Export(folder, "Custom-10-Morning Show", one("Custom-10-Morning Show", 1700000000, 0.5f),
                                    &error),
             qPrintable(error));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Custom-10-Morning Show.zip"});
    QVector<ZipEntry> entries;
    QVERIFY(readZip(folder + "/Custom-10-Morning Show.zip", &entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).name, QString("Custom-10-Morning Show.jux"));
    // The entry is a complete profile file of its own: a count of 1 and the unchanged record, 4 +
    // 4148 = 4152 bytes.
    QCOMPARE(entries.at(0).bytes, le32(1) + rec);
    QCOMPARE(entries.at(0).bytes.size(), 4152);

    // A second export of the name replaces the archive.
    QVERIFY(ProfileArchive::Export(folder, "Custom-10-Morning Show", one("Custom-10-Morning Show", 1, 2), &error));
    // readZip appends to the list, so the first archive's entry has to go before the second is
    // read.
    entries.clear();
    QVERIFY(readZip(folder + "/Custom-10-Morning Show.zip", &entries));
    QCOMPARE(entries.size(), 1);
    // The second record has the earlier save time, 1 against 1700000000, and still replaces the
    // first: unlike a merge, an export doesn't compare times.
    QCOMPARE(entries.at(0).bytes, le32(1) + record("Custom-10-Morning Show", 1, 2));
}

void TestProfileArchive::exportRefusesUnsafeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../x";
    QTest::newRow("folder") << "a/b";
    QTest::newRow("empty") << "";
    QTest::newRow("the parent folder itself") << "..";
    // The NUL is added as a QChar because a plain string literal would end at it when converted.
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b";
}

void TestProfileArchive::exportTakesLinuxFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("colon") << "Talk: News";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("marks other systems refuse") << "Why? <Drive> *|\"";
    QTest::newRow("blank") << "   ";
    // Two dots are refused as the whole name or as a step in a path, not as part of a longer name.
    QTest::newRow("two dots inside") << "v1..2";
    QTest::newRow("control character") << "a\tb";
}

// Any name Linux takes for a file gives its archive.
void TestProfileArchive::exportTakesLinuxFileNames()
{
    QFETCH(QString, name);
    TestEnv env;
    const QString folder = ProfileArchive::ExportFolder();
    QString error;
    QVERIFY2(ProfileArchive::Export(folder, name, one(name.toLatin1()), &error), qPrintable(error));
    // The name must reach the disk unchanged; for the row of blanks that means three spaces before
    // ".zip", not trimmed.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{name + ".zip"});
    QVector<ZipEntry> entries;
    QVERIFY(readZip(folder + "/" + name + ".zip", &entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).name, name + ".jux");
}

void TestProfileArchive::exportRefusesUnsafeNames()
{
    QFETCH(QString, name);
    TestEnv env;
    const QString folder = ProfileArchive::ExportFolder();
    QString error;
    // The record has the acceptable name "x", so the refusal must come from the name passed for
    // the file.
    QVERIFY(!ProfileArchive::Export(folder, name, one("x"), &error));
    QVERIFY(!error.isEmpty());
    // "../x" would land here, one level above the export folder. Only files are listed, so the
    // export folder itself doesn't count.
    QVERIFY(QDir(env.documents()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

// No widgets are used, so the test runs with a core application and needs no display.
QTEST_GUILESS_MAIN(TestProfileArchive)
#include "tst_profile_archive.moc"
