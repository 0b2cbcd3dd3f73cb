// Stations heard on the network become tiles that follow their liveness.

#include "ManagerTrace.h"
#include "ManagerWindow.h"
#include "ServerDialog.h"
#include "ServerListFile.h"
#include "StartScreenUi.h"
#include "StationLists.h"

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>
#include <memory>
#include <vector>

class TestDiscovery : public QObject
{
    Q_OBJECT
private slots:
    void tileFollowsStation();
    void quietStationProbed_data();
    void quietStationProbed();
    void newStationsInTileOrder();
    void datagramsIgnored_data();
    void datagramsIgnored();
    void namesTheFileHolds_data();
    void namesTheFileHolds();
    void refusalsTracedOncePerSenderAndReason();
    void burstKeepsEveryText();
    void heardWhenWindowStopsRefreshing();
    void simultaneousStationsAllHeard();
};

// Announcing makes the tile appear and look healthy; silent beyond the liveness
// time with nobody answering the probe it looks dead; announcing again brings it
// back.
void TestDiscovery::tileFollowsStation()
{
    ManagerWindow m;
    auto station = m.station("127.0.0.2", 2);
    QVERIFY(station);
    station->setListening(false);
    QTRY_COMPARE(m.tileCount(), 1);
    QToolButton *tile = m.tile(0);
    QCOMPARE(tile->property("IPADDR").toString(), QStringLiteral("127.0.0.2"));
    QTRY_VERIFY(ManagerWindow::shows(tile, TileLook::Healthy));
    QCOMPARE(tile->toolTip(), QString());
    QTRY_COMPARE(m.counts(0), QStringLiteral("2\nRunning Instances\n0\n On Call"));

    station->setAnnouncing(false);
    QTRY_VERIFY(ManagerWindow::shows(tile, TileLook::Dead));
    QCOMPARE(tile->toolTip(), QStringLiteral("Connection Error"));
    QCOMPARE(Stations().serverList.at(0).alive, 0);

    station->setAnnouncing(true);
    QTRY_VERIFY(ManagerWindow::shows(tile, TileLook::Healthy));
    QCOMPARE(tile->toolTip(), QString());
}

void TestDiscovery::quietStationProbed_data()
{
    QTest::addColumn<StationStandin::ProbeAnswer>("answer");
    QTest::addColumn<bool>("alive");
    QTest::newRow("acknowledged") << StationStandin::ProbeAnswer::Accept << true;
    QTest::newRow("another station first") << StationStandin::ProbeAnswer::ForeignThenAccept << true;
    QTest::newRow("refused") << StationStandin::ProbeAnswer::Refuse << false;
    QTest::newRow("no answer") << StationStandin::ProbeAnswer::Silent << false;
    QTest::newRow("connection closed") << StationStandin::ProbeAnswer::Close << false;
}

// A station that stops announcing is probed; only an acknowledgement keeps it
// alive, and then it is probed again at every liveness check.
void TestDiscovery::quietStationProbed()
{
    QFETCH(StationStandin::ProbeAnswer, answer);
    QFETCH(bool, alive);
    ManagerWindow m;
    auto station = m.station("127.0.0.2");
    QVERIFY(station);
    station->setProbeAnswer(answer);
    QTRY_COMPARE(m.tileCount(), 1);
    QTRY_VERIFY(ManagerWindow::shows(m.tile(0), TileLook::Healthy));
    station->setAnnouncing(false);
    auto probes = [&] {
        int n = 0;
        for (const StationStandin::LogEntry &e : station->log())
            n += e.type == 15 && e.stationId == station->stationId();
        return n;
    };
    if (alive) {
        QTRY_VERIFY(probes() >= 3);
        QVERIFY(ManagerWindow::shows(m.tile(0), TileLook::Healthy));
        QCOMPARE(Stations().serverList.at(0).alive, 1);
    } else {
        QTRY_VERIFY(ManagerWindow::shows(m.tile(0), TileLook::Dead));
        QCOMPARE(probes(), 1);
    }
}

// A station heard for the first time gets its tile before the first tile whose
// address is larger, and "Servers.ini" lists the stations in tile order.
void TestDiscovery::newStationsInTileOrder()
{
    ManagerWindow m;
    auto later = m.station("127.0.0.3");
    QVERIFY(later);
    QTRY_COMPARE(m.tileCount(), 1);
    auto earlier = m.station("127.0.0.2");
    QVERIFY(earlier);
    QTRY_COMPARE(m.tileCount(), 2);
    QCOMPARE(m.tile(0)->property("IPADDR").toString(), QStringLiteral("127.0.0.2"));
    QCOMPARE(m.tile(1)->property("IPADDR").toString(), QStringLiteral("127.0.0.3"));
    QCOMPARE(Stations().addressList, QStringList({"127.0.0.3", "127.0.0.2"}));
    QCOMPARE(Stations().indexList, QList<int>({1, 0}));
    QCOMPARE(ManagerWindow::serversIni(), QByteArray("orviStation002 127.0.0.2\norviStation003 127.0.0.3\n"));
}

void TestDiscovery::datagramsIgnored_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QByteArray>("datagram");
    const QByteArray empty16 = QByteArray("EmptyStatus$").repeated(16);
    QTest::newRow("from 127.0.0.1") << "127.0.0.1" << "local$" + empty16 + "0$0$1";
    QTest::newRow("field missing") << "127.0.0.5" << "short$" + empty16 + "0$0";
    QTest::newRow("seventeen instances") << "127.0.0.5" << "many$" + empty16 + "EmptyStatus$0$0$1";
    QTest::newRow("identifier too long") << "127.0.0.5" << "identifier16char$" + empty16 + "0$0$1";
    QTest::newRow("instance number not a number") << "127.0.0.5" << "bad$x,,,2$" + QByteArray("EmptyStatus$").repeated(15) + "1$0$1";
    // Identifiers "Servers.ini" would read as other tokens, and ones the
    // channel configuration's default file would leave its folder by.
    QTest::newRow("identifier with a blank") << "127.0.0.5" << "bad id$" + empty16 + "0$0$1";
    QTest::newRow("identifier with a tab") << "127.0.0.5" << "tab\tid$" + empty16 + "0$0$1";
    QTest::newRow("identifier with a line feed") << "127.0.0.5" << "line\nid$" + empty16 + "0$0$1";
    QTest::newRow("identifier with a path separator") << "127.0.0.5" << "a/b$" + empty16 + "0$0$1";
    QTest::newRow("identifier leaving its folder") << "127.0.0.5" << "../../../tmp/x$" + empty16 + "0$0$1";
}

// Datagrams from this machine's loopback address and malformed ones add no
// station and leave "Servers.ini" as it was; the next good datagram is heard as
// usual and joins the stations the file held.
void TestDiscovery::datagramsIgnored()
{
    QFETCH(QString, from);
    QFETCH(QByteArray, datagram);
    ManagerWindow m(QByteArray("A 10.0.0.1\nB 10.0.0.2\n"));
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress(from), 0));
    sender.writeDatagram(datagram, QHostAddress::LocalHost, m.discoveryPort());
    auto marker = m.station("127.0.0.4");
    QVERIFY(marker);
    QTRY_COMPARE(m.tileCount(), 3);
    QCOMPARE(Stations().addressList, QStringList({"10.0.0.1", "10.0.0.2", "127.0.0.4"}));
    QCOMPARE(ManagerWindow::serversIni(), QByteArray("A 10.0.0.1\nB 10.0.0.2\norviStation004 127.0.0.4\n"));
}

void TestDiscovery::namesTheFileHolds_data()
{
    QTest::addColumn<QByteArray>("id");
    for (const QByteArray &id : {QByteArray("st..1"), QByteArray(".."), QByteArray("."), QByteArray("a\\b"),
                                 QByteArray("nbsp\xa0id"), QByteArray("nel\x85id")})
        QTest::newRow(id.toPercentEncoding().constData()) << id;
}

// A station listed in "Servers.ini" under a name the file holds as it is comes
// alive when it announces itself under that name; a station first heard under
// such a name joins the file, which reads back as written.
void TestDiscovery::namesTheFileHolds()
{
    QFETCH(QByteArray, id);
    ManagerWindow m(id + " 127.0.0.5\n");
    QCOMPARE(m.tileCount(), 1);
    const QString listed = QString::fromLatin1(id) + "\n127.0.0.5";
    QCOMPARE(qobject_cast<QLabel *>(m.ui().serversTable->cellWidget(0, 0))->text(), listed);
    QVERIFY(ManagerWindow::shows(m.tile(0), TileLook::Dead));
    auto station = m.station("127.0.0.5", 1, id);
    QVERIFY(station);
    QTRY_VERIFY(ManagerWindow::shows(m.tile(0), TileLook::Healthy));
    QCOMPARE(m.tile(0)->toolTip(), QString());
    QTRY_COMPARE(m.counts(0), QStringLiteral("1\nRunning Instances\n0\n On Call"));

    auto heard = m.station("127.0.0.6", 0, id);
    QVERIFY(heard);
    QTRY_COMPARE(m.tileCount(), 2);
    QCOMPARE(ManagerWindow::serversIni(), id + " 127.0.0.5\n" + id + " 127.0.0.6\n");
    QList<ServerListFile::Entry> back;
    QVERIFY(ServerListFile::Read(&back));
    QCOMPARE(back, (QList<ServerListFile::Entry>{{id, "127.0.0.5"}, {id, "127.0.0.6"}}));
}

// A sender whose datagrams are refused is traced once for each reason, however
// many it sends: another reason, or another sender, is traced once more.
void TestDiscovery::refusalsTracedOncePerSenderAndReason()
{
    ManagerWindow m;
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    const auto restore = qScopeGuard([testHandler] { qInstallMessageHandler(testHandler); });
    ManagerTrace::Install();
    QFile trace(ManagerTrace::Path());
    const qint64 before = trace.exists() ? trace.size() : 0;

    const QByteArray empty16 = QByteArray("EmptyStatus$").repeated(16);
    const QByteArray spaced = "bad id$" + empty16 + "0$0$1";
    const QByteArray shortOne = "short$" + empty16 + "0$0";
    QUdpSocket five, six;
    QVERIFY(five.bind(QHostAddress("127.0.0.5"), 0));
    QVERIFY(six.bind(QHostAddress("127.0.0.6"), 0));
    for (int i = 0; i < 30; ++i) {
        five.writeDatagram(spaced, QHostAddress::LocalHost, m.discoveryPort());
        five.writeDatagram(shortOne, QHostAddress::LocalHost, m.discoveryPort());
        six.writeDatagram(spaced, QHostAddress::LocalHost, m.discoveryPort());
    }
    // A station heard after them: by then they have all been read.
    auto marker = m.station("127.0.0.4");
    QVERIFY(marker);
    QTRY_COMPARE(m.tileCount(), 1);

    QVERIFY(trace.open(QIODevice::ReadOnly));
    trace.seek(before);
    QStringList told;
    for (const QByteArray &line : trace.readAll().split('\n')) {
        const int at = line.indexOf("Discovery: datagram from");
        if (at >= 0)
            told << QString::fromLatin1(line.mid(at));
    }
    const QString rest = QStringLiteral(" dropped for this reason are not traced)");
    QCOMPARE(told, (QStringList{
                       "Discovery: datagram from 127.0.0.5 dropped: station identifier holds white space (further "
                       "ones from 127.0.0.5" + rest,
                       "Discovery: datagram from 127.0.0.5 dropped: 19 fields instead of 20 (further ones from "
                       "127.0.0.5" + rest,
                       "Discovery: datagram from 127.0.0.6 dropped: station identifier holds white space (further "
                       "ones from 127.0.0.6" + rest}));
}

// Forty stations announcing at one instant (more than one receive takes) are all
// heard, and each record holds exactly the texts its station sent last, whether
// they grew, shrank or went empty since the announcement before.
void TestDiscovery::burstKeepsEveryText()
{
    ManagerWindow m;
    const int stations = 40;
    std::vector<std::unique_ptr<QUdpSocket>> senders;
    for (int i = 0; i < stations; ++i) {
        senders.push_back(std::make_unique<QUdpSocket>());
        QVERIFY(senders.back()->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i)), 0));
    }
    auto status = [](int position, int length) {
        QByteArray text = QByteArray::number(position) + ",,,2,id,name,,,,0,,,50,50,0,0,";
        return text + QByteArray(qMax(0, length - text.size()), 'n');
    };
    auto datagram = [&](int station, int round) {
        QList<QByteArray> fields = {"st" + QByteArray::number(station)};
        for (int position = 1; position <= 16; ++position) {
            // Rounds 1 and 2: every text 60 long. Round 3: shorter, longer or empty.
            const int kind = round < 3 ? -1 : (station + position) % 3;
            fields << (kind == 2 ? QByteArray("EmptyStatus") : status(position, kind == -1 ? 60 : kind == 0 ? 30 : 400));
        }
        fields << "16" << "0" << "1";
        return fields.join('$');
    };
    auto sendRound = [&](int round) {
        for (int i = 0; i < stations; ++i)
            QCOMPARE(senders[size_t(i)]->writeDatagram(datagram(i, round), QHostAddress::LocalHost, m.discoveryPort()),
                     qint64(datagram(i, round).size()));
    };
    auto texts = [](const ServerInfo &record) {
        QList<QByteArray> t;
        for (const QByteArray &text : record.instanceStatus)
            t << (text.isEmpty() ? QByteArray("EmptyStatus") : text);
        return t;
    };
    auto expected = [&](int station, int round) { return datagram(station, round).split('$').mid(1, 16); };

    // The first announcement adds the station, the second gives its record
    // texts, the third changes them.
    sendRound(1);
    QTRY_COMPARE(Stations().serverList.size(), stations);
    sendRound(2);
    QTRY_COMPARE(texts(Stations().serverList.at(Stations().addressList.indexOf("127.0.0.49"))), expected(39, 2));
    sendRound(3);
    for (int i = 0; i < stations; ++i) {
        const QString address = QStringLiteral("127.0.0.%1").arg(10 + i);
        const int index = Stations().addressList.indexOf(address);
        QVERIFY2(index >= 0, qPrintable(address));
        QTRY_COMPARE(texts(Stations().serverList.at(index)), expected(i, 3));
        QCOMPARE(Stations().serverList.at(index).stationId, "st" + QByteArray::number(i));
    }
}

// The window takes what discovery heard when it refreshes; a window that stopped
// refreshing leaves nothing unheard: the listener hands it over itself.
void TestDiscovery::heardWhenWindowStopsRefreshing()
{
    ManagerWindow m;
    auto first = m.station("127.0.0.2");
    QVERIFY(first);
    QTRY_COMPARE(m.tileCount(), 1);
    first->setAnnouncing(false);
    ServerDialog *w = m.window();
    for (QTimer *timer : {w->m_pFirstScreenTimer, w->m_pInstanceTableTimer, w->m_pStatusTimer.get()})
        if (timer)
            timer->stop();
    // One datagram, right after the window's last refresh took what was heard.
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    const QByteArray datagram = "late$" + QByteArray("EmptyStatus$").repeated(16) + "0$0$1";
    QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, m.discoveryPort()), qint64(datagram.size()));
    QTRY_VERIFY(Stations().addressList.contains(QStringLiteral("127.0.0.3")));
    QCOMPARE(Stations().serverList.last().stationId, QByteArray("late"));
}

// A hundred and fifty stations with sixteen instances each announcing at one
// instant, more than a socket holds with the system's default room, are all heard.
void TestDiscovery::simultaneousStationsAllHeard()
{
    ManagerWindow m;
    const int stations = 150;
    std::vector<std::unique_ptr<QUdpSocket>> senders;
    for (int i = 0; i < stations; ++i) {
        senders.push_back(std::make_unique<QUdpSocket>());
        const QString address = QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(10 + i % 200);
        QVERIFY2(senders.back()->bind(QHostAddress(address), 0), qPrintable(address));
    }
    // Each station's own texts, of lengths of their own: the datagrams taken
    // together must each keep its texts.
    const auto datagram = [](int i) {
        QList<QByteArray> fields = {"st" + QByteArray::number(i)};
        for (int position = 1; position <= 16; ++position)
            fields << QByteArray::number(position) + ",,,2,instance,Morning Studio " + QByteArray(i % 7, 'x')
                          + QByteArray::number(i * 100 + position) + ",,,,0,,,50,50,0,0,";
        fields << "16" << "0" << "1";
        return fields.join('$');
    };
    QVERIFY(datagram(0).size() > 700);
    // The first one opens the listener's gathering interval; the others arrive
    // while it gathers.
    for (size_t i = 0; i < senders.size(); ++i) {
        const QByteArray d = datagram(int(i));
        QCOMPARE(senders[i]->writeDatagram(d, QHostAddress::LocalHost, m.discoveryPort()), qint64(d.size()));
        if (i == 0)
            QThread::msleep(20);
    }
    QTRY_COMPARE(Stations().serverList.size(), stations);
    // A listed station keeps the status texts of its next announcement.
    for (size_t i = 0; i < senders.size(); ++i)
        senders[i]->writeDatagram(datagram(int(i)), QHostAddress::LocalHost, m.discoveryPort());
    const auto filled = [] {
        for (const ServerInfo &station : qAsConst(Stations().serverList))
            if (station.instanceStatus[15].isEmpty())
                return false;
        return true;
    };
    QTRY_VERIFY(filled());
    for (const ServerInfo &station : qAsConst(Stations().serverList)) {
        const int i = station.stationId.mid(2).toInt();
        QCOMPARE(station.address, QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(10 + i % 200));
        QCOMPARE(station.instanceStatus[15].split(',').value(5),
                 "Morning Studio " + QByteArray(i % 7, 'x') + QByteArray::number(i * 100 + 16));
    }
}

QTEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"
