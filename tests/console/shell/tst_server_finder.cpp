#include <QtTest>

#include "ServerFinder.h"
#include "TestEnv.h"

#include <QUdpSocket>
#include <thread>

// The LAN server beacon and its listener over loopback.
class TstServerFinder : public QObject
{
    Q_OBJECT

private slots:
    void init() { qputenv("ORVI_FINDER_PORT", QByteArray::number(TestEnv::freePort())); }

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
        QUdpSocket sender;
        // Sent until the listener has taken one: it may not be bound yet.
        for (int i = 0; i < 200 && !done; ++i) {
            sender.writeDatagram(datagram, QHostAddress::LocalHost, CServerFinder::Port());
            QTest::qWait(10);
        }
        t.join();
        QVERIFY(done);
        QCOMPARE(out, result);
    }

    void beaconCarriesTheComputerName()
    {
        const QByteArray beacon = CServerFinder::Beacon();
        QVERIFY(beacon.startsWith("*#ORVI*#"));
        QCOMPARE(beacon.mid(8), QSysInfo::machineHostName().toLocal8Bit().left(127));
    }

    void announceStopsOnRequest()
    {
        std::thread t([] { CServerFinder::instance()->Announce(); });
        QTest::qWait(30);
        CServerFinder::instance()->StopAnnounce();
        t.join();
    }
};

QTEST_GUILESS_MAIN(TstServerFinder)
#include "tst_server_finder.moc"
