// "Servers.ini" becomes the server panel at start-up: one dead-looking tile per
// station until discovery hears it.

#include "ManagerWindow.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QToolButton>

// Starts a manager window on varied station file contents and checks that the station lists, the
// server table and the tiles agree with them. Qt Test calls the data function first and then runs
// the test once per row, so the rows hold the input bytes with the expected identifiers, addresses
// and table height. The test compares the lists before it looks at single tiles, then lets the
// status timer fire and looks at the tiles again.
class TestServerList : public QObject
{
    Q_OBJECT
private slots:
    void tilesFromFile_data();
    void tilesFromFile();
};

void TestServerList::tilesFromFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("addresses");
    // A negative height marks a row without stations, where the table's maximum height is checked
    // instead of its actual one.
    QTest::addColumn<int>("height");
    const QStringList ab = {"A", "B"}, xy = {"10.0.0.1", "10.0.0.2"};
    QTest::newRow("two lines") << QByteArray("A 10.0.0.1\nB 10.0.0.2\n") << ab << xy << 140;
    // Records are split at white space, not at line ends, so this gives the same two stations as
    // the row above.
    QTest::newRow("one line") << QByteArray("A 10.0.0.1 B 10.0.0.2") << ab << xy << 140;
    QTest::newRow("blank lines") << QByteArray("\n\nA 10.0.0.1\r\n\n\n\tB   10.0.0.2\n\n") << ab << xy << 140;
    QStringList ten, tenAddresses;
    QByteArray tenFile;
    for (int i = 1; i <= 10; ++i) {
        ten << QStringLiteral("S%1").arg(i);
        tenAddresses << QStringLiteral("10.0.1.%1").arg(i);
        tenFile += ten.last().toLatin1() + ' ' + tenAddresses.last().toLatin1() + '\n';
    }
    // Ten rows of 70 would need 700 pixels; the limit of 630 is reached at nine.
    QTest::newRow("ten stations") << tenFile << ten << tenAddresses << 630;
    QTest::newRow("empty") << QByteArray("") << QStringList() << QStringList() << -1;
    QTest::newRow("missing") << QByteArray() << QStringList() << QStringList() << -1;
    QTest::newRow("identifier without address") << QByteArray("A 10.0.0.1 B") << QStringList{"A"}
                                                << QStringList{"10.0.0.1"} << 70;
    // Only B has four parts within 0 to 255. Each skipped identifier takes its address with it, so
    // the pairs after it stay aligned.
    QTest::newRow("address not IPv4") << QByteArray("A host.example B 10.0.0.2 C 10.0.0.256 D 10.0.0")
                                      << QStringList{"B"} << QStringList{"10.0.0.2"} << 70;
    // The first identifier has 16 characters and is dropped; the second has 15 and is the longest
    // accepted.
    QTest::newRow("identifier of 16") << QByteArray("ABCDEFGHIJKLMNOP 10.0.0.1 ABCDEFGHIJKLMNO 10.0.0.2")
                                      << QStringList{"ABCDEFGHIJKLMNO"} << QStringList{"10.0.0.2"} << 70;
}

// The station lists in file order, one tile row per station (the table grows
// by 70 pixels a row up to 630, then scrolls), every tile dead until heard.
// Odd records are skipped; a missing file is created empty.
void TestServerList::tilesFromFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, addresses);
    QFETCH(int, height);
    ManagerWindow m(file);
    const StationLists &s = Stations();
    QStringList listedIds;
    QList<int> expectedIndexes;
    for (int i = 0; i < s.serverList.size(); ++i) {
        listedIds << QString::fromLatin1(s.serverList.at(i).stationId);
        QCOMPARE(s.serverList.at(i).alive, 0);
        expectedIndexes << i;
    }
    QCOMPARE(listedIds, ids);
    QCOMPARE(s.addressList, addresses);
    QCOMPARE(s.indexList, expectedIndexes);
    // A failed comparison leaves the test here, so the loop below asks only for tiles that exist.
    QCOMPARE(m.tileCount(), ids.size());
    QTableWidget *table = m.ui().serversTable;
    if (height < 0) {
        QCOMPARE(table->maximumHeight(), 70);   // as the form made it
    } else {
        QCOMPARE(table->height(), height);
    }
    for (int row = 0; row < ids.size(); ++row) {
        QToolButton *tile = m.tile(row);
        QCOMPARE(tile->property("IPADDR").toString(), addresses.at(row));
        QVERIFY(ManagerWindow::shows(tile, TileLook::Dead));
        QCOMPARE(tile->toolTip(), QStringLiteral("Connection Error"));
        QCOMPARE(qobject_cast<QLabel *>(table->cellWidget(row, 0))->text(), ids.at(row) + '\n' + addresses.at(row));
        // The counts may be filled in after the window is built, so this polls instead of
        // comparing once.
        QTRY_COMPARE(m.counts(row), QStringLiteral("0\nRunning Instances\n0\n On Call"));
        QCOMPARE(m.ui().tileThermometers.at(row)->objectName(), QStringLiteral("thermo5"));
    }
    QVERIFY(QFile::exists(ManagerWindow::serversIniPath()));
    // Stations nobody hears stay dead through the liveness checks.
    QSignalSpy checks(m.window()->m_pStatusTimer.get(), &QTimer::timeout);
    // The spy counts only timeouts from here on; the second shows that the timer repeats.
    QTRY_VERIFY(checks.count() >= 2);
    for (int row = 0; row < ids.size(); ++row)
        QVERIFY(ManagerWindow::shows(m.tile(row), TileLook::Dead));
}

QTEST_MAIN(TestServerList)
#include "tst_server_list.moc"
