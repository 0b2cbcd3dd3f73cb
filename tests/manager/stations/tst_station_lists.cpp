// What discovery changes in the station lists, on the GUI thread.

#include "PlayController.h"
#include "ServerListFile.h"
#include "StationLists.h"
#include "TestEnv.h"

#include "Config.h"

#include <QFile>
#include <QTest>

// Calls PlayController::AddServer and ApplyAnnouncement directly, without a window or a socket,
// and checks what they do to the lists in Stations() and to the server list file. The lists belong
// together: an index into serverList also selects the address in addressList, and indexList holds
// those indices in tile order. Stations() is shared by the whole program, so it is emptied before
// each test and each data row.
class TestStationLists : public QObject
{
    Q_OBJECT
private slots:
    void init() { Stations().clear(); }
    void newStationTilePlace_data();
    void newStationTilePlace();
    void announcementOfKnownStation();
    void announcementOfNewStation();
};

namespace {
// A missing file reads as empty, so it fails any comparison with expected lines.
QByteArray readServersIni()
{
    QFile f(ServerListFile::path());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

ServerInfo station(const char *id, const char *address)
{
    ServerInfo s;
    s.stationId = id;
    s.address = QString::fromLatin1(address);
    s.alive = 1;
    return s;
}
}

void TestStationLists::newStationTilePlace_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QList<int>>("tiles");
    // The tiles column holds server list indices. The added station gets index 1 and, as 9 is
    // below 10, stands first: {1, 0}.
    QTest::newRow("first octet smaller") << QStringList{"10.0.0.5"} << "9.9.9.9" << QList<int>{1, 0};
    QTest::newRow("octets compared on their own") << QStringList{"9.9.9.9"} << "10.0.0.5" << QList<int>{1, 0};
    QTest::newRow("larger goes last") << QStringList{"10.0.0.5"} << "10.0.0.6" << QList<int>{0, 1};
    QTest::newRow("between two") << QStringList{"10.0.0.1", "10.0.0.9"} << "10.0.0.5" << QList<int>{0, 2, 1};
}

// A new station goes to the end of the server list and into the tile order
// before the first tile with a larger octet; "Servers.ini" follows the tiles.
void TestStationLists::newStationTilePlace()
{
    QFETCH(QStringList, present);
    QFETCH(QString, added);
    QFETCH(QList<int>, tiles);
    TestEnv env;
    for (const QString &address : present)
        PlayController::AddServer(station("P", address.toLatin1()));
    PlayController::AddServer(station("N", added.toLatin1()));
    QCOMPARE(Stations().indexList, tiles);
    QCOMPARE(Stations().addressList.last(), added);
    QByteArray expected;
    for (int index : tiles)
        expected += Stations().serverList.at(index).stationId + ' ' + Stations().addressList.at(index).toLatin1() + '\n';
    QCOMPARE(readServersIni(), expected);
}

// Every station with the sender's address takes the announcement; instance
// texts only when instances run.
void TestStationLists::announcementOfKnownStation()
{
    TestEnv env;
    // Set apart from 34852, the port that announcementOfNewStation() expects without an override.
    Config::setOverride(QStringLiteral("Station/MessagePort"), 4444);
    StationLists &s = Stations();
    s.serverList = {station("old", "127.0.0.2"), station("other", "127.0.0.3"), station("twin", "127.0.0.2")};
    s.addressList = QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.2"};
    s.indexList = {0, 1, 2};
    // Starting as not alive and with a text of its own, this entry shows both what an announcement
    // changes and what it must leave.
    s.serverList[0].alive = 0;
    s.serverList[0].instanceStatus[0] = "1,kept";

    StationAnnouncement a;
    a.sender = QStringLiteral("127.0.0.2");
    a.stationId = "new";
    a.firstCount = 0;
    a.secondCount = 0;
    // A thirdCount of 1 alone does not let the instance text through; the second announcement
    // below changes firstCount to 1, and then it is taken.
    a.thirdCount = 1;
    a.instanceStatus[0] = "1,ignored";
    PlayController::ApplyAnnouncement(a);
    for (int i : {0, 2}) {
        const ServerInfo &r = s.serverList.at(i);
        QCOMPARE(r.stationId, QByteArray("new"));
        QCOMPARE(r.alive, 1);
        QCOMPARE(r.stationType, 1);
        QCOMPARE(r.thirdCount, 1);
        QCOMPARE(r.messagePort, 4444);
    }
    QCOMPARE(s.serverList.at(0).instanceStatus[0], QByteArray("1,kept"));
    QCOMPARE(s.serverList.at(1).stationId, QByteArray("other"));
    QVERIFY(s.lastSeen.contains(QStringLiteral("127.0.0.2")));

    a.firstCount = 1;
    a.instanceStatus[0] = "1,new";
    PlayController::ApplyAnnouncement(a);
    QCOMPARE(s.serverList.at(0).instanceStatus[0], QByteArray("1,new"));
    QCOMPARE(s.serverList.at(2).instanceStatus[0], QByteArray("1,new"));
    // A known address updates its entries and adds none.
    QCOMPARE(s.serverList.size(), 3);
}

void TestStationLists::announcementOfNewStation()
{
    TestEnv env;
    StationAnnouncement a;
    a.sender = QStringLiteral("127.0.0.7");
    a.stationId = "fresh";
    a.firstCount = 2;
    a.secondCount = 1;
    a.thirdCount = 1;
    a.instanceStatus[0] = "1,x";
    PlayController::ApplyAnnouncement(a);
    const StationLists &s = Stations();
    QCOMPARE(s.serverList.size(), 1);
    const ServerInfo &r = s.serverList.at(0);
    QCOMPARE(r.stationId, QByteArray("fresh"));
    QCOMPARE(r.alive, 1);
    QCOMPARE((QList<int>{r.firstCount, r.secondCount, r.thirdCount}), (QList<int>{2, 1, 1}));
    QCOMPARE(r.messagePort, 34852);
    // Although firstCount is 2, the announcement that adds a station does not bring its instance
    // text along.
    QVERIFY(r.instanceStatus[0].isEmpty());
    QCOMPARE(readServersIni(), QByteArray("fresh 127.0.0.7\n"));
}

QTEST_MAIN(TestStationLists)
#include "tst_station_lists.moc"
