#include <QtTest>

#include "InstanceCountFile.h"
#include "LocalFiles.h"
#include "ManagerLinkThreads.h"
#include "TestEnv.h"

#include <QUdpSocket>

// The manager link threads and the instance slot file, which the console does not wire.
class TstUnwiredLinks : public QObject
{
    Q_OBJECT
    TestEnv env;

private slots:
    void statusPayload_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("logged in") << true << 0 << QByteArray("3,ann,10.0.0.5:9143,Logged In");
        QTest::newRow("on call") << true << 2 << QByteArray("3,ann,10.0.0.5:9143,On Call");
        QTest::newRow("not logged in") << false << 2 << QByteArray("3,--,--,Not Logged In");
    }
    void statusPayload()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, calls);
        QFETCH(QByteArray, payload);
        QCOMPARE(InstanceStatusPayload(3, loggedIn, "ann", "10.0.0.5", calls), payload);
    }

    void restoreRequests_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("request");
        QTest::newRow("centre") << QByteArray("RestoreToCenter") << int(RestoreRequest::ToCenter);
        QTest::newRow("front with more fields") << QByteArray("RestoreToFront,1,2") << int(RestoreRequest::ToFront);
        QTest::newRow("ends at NUL") << QByteArray("RestoreToFront\0xyz", 18) << int(RestoreRequest::ToFront);
        QTest::newRow("case matters") << QByteArray("restoretofront") << int(RestoreRequest::None);
        QTest::newRow("other text") << QByteArray("Hello") << int(RestoreRequest::None);
    }
    void restoreRequests()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, request);
        QCOMPARE(int(ParseRestoreRequest(datagram)), request);
    }

    void receiverSignalsTheWindow()
    {
        OrviManagerReceiverThread receiver(2, TestEnv::freePort());
        QSignalSpy listening(&receiver, &OrviManagerReceiverThread::listening);
        QSignalSpy front(&receiver, &OrviManagerReceiverThread::restoreToFront);
        QSignalSpy centre(&receiver, &OrviManagerReceiverThread::restoreToCenter);
        receiver.start();
        QVERIFY(listening.wait());
        QUdpSocket sender;
        sender.writeDatagram("restoretofront", QHostAddress::LocalHost, receiver.Port());
        sender.writeDatagram("RestoreToFront,x", QHostAddress::LocalHost, receiver.Port());
        sender.writeDatagram("RestoreToCenter", QHostAddress::LocalHost, receiver.Port());
        QTRY_COMPARE(centre.count(), 1);
        QCOMPARE(front.count(), 1);
        receiver.Stop();
        QVERIFY(receiver.wait(5000));
    }

    void statusSenderUsesHandedOverTexts()
    {
        QUdpSocket manager;
        QVERIFY(manager.bind(QHostAddress(QHostAddress::LocalHost), 0));
        InstanceInitStatusThread sender(manager.localPort());
        sender.SetStatus(4, true, "bob", "10.0.0.9", 0);
        sender.start();
        QTRY_VERIFY(manager.hasPendingDatagrams());
        QByteArray datagram(512, '\0');
        datagram.truncate(int(manager.readDatagram(datagram.data(), datagram.size())));
        QCOMPARE(datagram, QByteArray("4,bob,10.0.0.9:9144,Logged In"));
        sender.Stop();
        QVERIFY(sender.wait(5000));
    }

    void instanceSlots()
    {
        using namespace InstanceCountFile;
        const QString path = Path();
        const QSize screen(1920, 1080);
        QSet<qint64> alive{100, 200};
        auto running = [&](qint64 pid) { return alive.contains(pid); };
        Slot taken;

        QCOMPARE(Allocate(path, 0, 100, screen, 1000, running, &taken), Outcome::Taken);
        QCOMPARE(taken.instance, 1);
        QCOMPARE(taken.sipPort, 9141);
        QCOMPARE(taken.window, QRect(460, 155, 1000, 770));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("1:1:9141:100:460:155:1000:770\r\n2:0:9142:-1:460:155:1000:770\r\n"));
        file.close();

        QCOMPARE(Allocate(path, 0, 200, screen, 1000, running, &taken), Outcome::Taken);
        QCOMPARE(taken.instance, 2);
        QCOMPARE(Allocate(path, 2, 300, screen, 1000, running, &taken), Outcome::AlreadyRunning);

        alive.remove(200);   // the second console has gone: its slot is free again
        QCOMPARE(Allocate(path, 2, 300, screen, 1000, running, &taken), Outcome::Taken);
        QCOMPARE(taken.pid, 300);

        alive.insert(300);
        for (qint64 pid = 400; pid < 400 + 14; ++pid) {
            alive.insert(pid);
            QCOMPARE(Allocate(path, 0, pid, screen, 1000, running, &taken), Outcome::Taken);
        }
        QCOMPARE(Allocate(path, 0, 999, screen, 1000, running, &taken), Outcome::LimitReached);
        // Asked for a slot of its own, a seventeenth console meets the limit too.
        QCOMPARE(Allocate(path, 5, 999, screen, 1000, running, &taken), Outcome::LimitReached);

        QVERIFY(Release(path, 2, QRect(1, 2, 3, 4)));
        QList<Slot> slotList;
        QVERIFY(Read(path, &slotList));
        QVERIFY(!slotList[1].taken);
        QCOMPARE(slotList[1].pid, -1);
        QCOMPARE(slotList[1].window, QRect(1, 2, 3, 4));

        // A small screen gives the shorter window.
        QCOMPARE(FreshSlots(QSize(1024, 768), 1000).first().window.height(), 730);
    }

    // A slot line no console could have written leaves the file unreadable, so
    // the allocation starts from fresh slots.
    void instanceFileWithBrokenLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("readable");
        QTest::newRow("as written") << QByteArray("7:0:9147:-1:460:155:1000:770") << true;
        QTest::newRow("width beyond int") << QByteArray("7:0:9147:-1:7:155:2147483647:770") << false;
        QTest::newRow("x at the int limit") << QByteArray("7:0:9147:-1:2147483647:155:1000:770") << false;
        QTest::newRow("negative height") << QByteArray("7:0:9147:-1:460:155:1000:-2") << false;
        QTest::newRow("port beyond 16 bits") << QByteArray("7:0:70000:-1:460:155:1000:770") << false;
        QTest::newRow("flag other than 0 or 1") << QByteArray("7:2:9147:-1:460:155:1000:770") << false;
        QTest::newRow("number beyond 64 bits") << QByteArray("7:0:9147:-1:99999999999999999999:155:1000:770")
                                               << false;
    }
    void instanceFileWithBrokenLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, readable);
        using namespace InstanceCountFile;
        QList<QByteArray> lines;
        for (const Slot &s : FreshSlots(QSize(1920, 1080), 1000))
            lines << QStringLiteral("%1:0:%2:-1:460:155:1000:770").arg(s.instance).arg(s.sipPort).toLatin1();
        lines[6] = line;
        QVERIFY(LocalFiles::WriteLines(Path(), lines, false));
        QList<Slot> slotList;
        QCOMPARE(Read(Path(), &slotList), readable);
        Slot taken;
        QCOMPARE(Allocate(Path(), 7, 100, QSize(1920, 1080), 1000, [](qint64) { return false; }, &taken),
                 Outcome::Taken);
        QCOMPARE(taken.window, QRect(460, 155, 1000, 770));
    }
};

QTEST_MAIN(TstUnwiredLinks)
#include "tst_unwired_links.moc"
