/*
 * Checks both ends of server discovery over real UDP sockets: a blocking listener that turns a
 * received beacon into "address*name", and an announcer that repeats the beacon until told to
 * stop. Both calls block, so the tests run one of them on a second thread and pass results back
 * through atomics or after a join. The order matters throughout: the receiving socket is bound
 * before the sending starts, and the thread is joined before the locals it captured go away.
 */
#include <QtTest>

#include "KernelSockets.h"
#include "ServerFinder.h"
#include "TestEnv.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QScopeGuard>
#include <QUdpSocket>
#include <thread>

// The LAN server beacon and its listener over loopback.
class TstServerFinder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test and data row, so a row gets a port of its own and stray
    // datagrams from an earlier one cannot reach it.
    void init() { qputenv("ORVI_FINDER_PORT", QByteArray::number(TestEnv::freeUdpPort())); }

    // The name ends at the next '#' after the marker, so "STU#DIO" yields "STU". Without the
    // marker the caller's string must stay as it was.
    void listener_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("result");
        QTest::newRow("beacon") << QByteArray("*#ORVI*#STUDIO-A") << "127.0.0.1*STUDIO-A";
        QTest::newRow("name cut at #") << QByteArray("*#ORVI*#STU#DIO") << "127.0.0.1*STU";
        QTest::newRow("no marker") << QByteArray("STUDIO-A") << "unchanged";
    }
    void listener()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, result);
        QString out = "unchanged";
        std::atomic<bool> done{false};
        std::thread t([&] {
            CServerFinder::instance()->ListenForServer(out, 5000);
            done = true;
        });
        // Sent once, when the listener is bound.
        QTRY_VERIFY(KernelSockets::UdpBound(CServerFinder::Port()));
        QUdpSocket sender;
        QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, CServerFinder::Port()), qint64(datagram.size()));
        // After the join the listener no longer writes to out, so it can be read here without a
        // lock.
        t.join();
        QVERIFY(done);
        QCOMPARE(out, result);
    }

    void beaconCarriesTheComputerName()
    {
        const QByteArray beacon = CServerFinder::Beacon();
        QVERIFY(beacon.startsWith("*#ORVI*#"));
        // The marker takes 8 bytes. The limit of 127 applies after the conversion to the local
        // encoding, so it counts bytes, not characters.
        QCOMPARE(beacon.mid(8), QSysInfo::machineHostName().toLocal8Bit().left(127));
    }

    // The beacon goes out as broadcasts, which the finder's own listener takes,
    // until the stop request ends the announcing.
    void announceStopsOnRequest()
    {
        const auto interfaces = QNetworkInterface::allInterfaces();
        // An interface must have the three flags together; comparing with the whole mask rejects
        // one that is up but cannot broadcast.
        const bool canBroadcast = std::any_of(interfaces.cbegin(), interfaces.cend(), [](const QNetworkInterface &i) {
            const auto up = QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast;
            return (i.flags() & up) == up && !(i.flags() & QNetworkInterface::IsLoopBack);
        });
        if (!canBroadcast)
            QSKIP("no network interface that broadcasts");
        // Shares the port with the finder's listener, so both can receive the same broadcasts. It
        // is bound before the announcing starts.
        QUdpSocket heard;
        QVERIFY(heard.bind(QHostAddress::AnyIPv4, CServerFinder::Port(),
                           QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        std::atomic<bool> announced{false};
        std::atomic<bool> ended{false};
        std::thread t([&] {
            announced = CServerFinder::instance()->Announce();
            ended = true;
        });
        // A failed check returns early, and destroying a joinable std::thread would terminate the
        // program. The guard also runs after the explicit stop below, so StopAnnounce must bear a
        // second call.
        auto stop = qScopeGuard([&] {
            CServerFinder::instance()->StopAnnounce();
            t.join();
        });
        // The finder's own listener recognises it as this computer's beacon.
        QString found = "unchanged";
        CServerFinder::instance()->ListenForServer(found, 5000);
        QVERIFY(found.endsWith('*' + *CServerFinder::AnnouncedName(CServerFinder::Beacon())));
        QVERIFY(!QHostAddress(found.section('*', 0, 0)).isNull());
        // One every 10 ms: several arrive while it runs.
        int beacons = 0;
        // The expression is evaluated again on each poll: it drains the socket, adds the matching
        // beacons to the running total and then tests it. Polls that find 1, 0 and 2 beacons reach
        // 3.
        QTRY_VERIFY_WITH_TIMEOUT((beacons += [&heard] {
                                      int n = 0;
                                      while (heard.hasPendingDatagrams())
                                          n += heard.receiveDatagram().data() == CServerFinder::Beacon() ? 1 : 0;
                                      return n;
                                  }(),
                                  beacons >= 3),
                                 5000);
        QVERIFY(!ended);
        CServerFinder::instance()->StopAnnounce();
        QTRY_VERIFY(ended);
        // The thread stores announced before ended, so once ended is seen true this holds what
        // Announce returned.
        QVERIFY(announced);
    }
};

QTEST_GUILESS_MAIN(TstServerFinder)
#include "tst_server_finder.moc"
