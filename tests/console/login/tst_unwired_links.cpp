/*
 * Checks the wire formats, thread behaviour and slot file that console instances share with an
 * outside manager. Pure functions are tested with data rows; the threads are started for real
 * against a window built by the bench and observed through local UDP sockets, the window's state,
 * global values and the log file. Ports and registry values are set before a thread starts, so
 * that it finds them. The globals and environment variables outlive a test, so cleanup() stops the
 * threads first and then puts the shared state back. The slot file tests use invented process ids
 * and need no running console.
 */
#include <QtTest>

#include "LoginTestKit.h"
#include "AudioObjects.h"
#include "InstanceCountFile.h"
#include "LocalFiles.h"
#include "ManagerLinkThreads.h"
#include "Registry.h"
#include "RegistryAccess.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TraceLog.h"
#include "WorkerThreads.h"

#include <QScreen>
#include <QUdpSocket>

// The manager link threads and the instance slot file, which the console does not
// wire: the console's own thread objects, started here as a start call would,
// working on the window the operator sees.
class TstUnwiredLinks : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;
    int instanceBefore = 0;

    // Gives an empty array when the log cannot be opened, so a search for a line that must be
    // absent also passes when no log was written.
    static QByteArray log()
    {
        QFile f(FrontendLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bench.start());
        instanceBefore = InstanceNumber;
    }
    void cleanup()
    {
        // The threads work on the window, so they are stopped before the bench is reset. Stop()
        // has to succeed for a thread the test never started too.
        for (WorkerThread *t : std::initializer_list<WorkerThread *>{
                 &g_OrviManagerReceiverThread, &g_InstanceInitStatusThread, &g_SipInitializeThread, &g_LoginStatusThread})
            QVERIFY(t->Stop());
        LoginBench::reset();
        qunsetenv("ORVI_INSTANCE_STATUS_PORT");
        qunsetenv("ORVI_RESTORE_BASE_PORT");
        InstanceNumber = instanceBefore;
        AutoLoginDone = false;
        CriticalLogging = true;
    }

    void statusPayload_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QByteArray>("payload");
        // The port is 9140 plus the instance number: instance 3 gives 9143.
        QTest::newRow("logged in") << true << 0 << QByteArray("3,ann,10.0.0.5:9143,Logged In");
        QTest::newRow("on one call") << true << 1 << QByteArray("3,ann,10.0.0.5:9143,On Call");
        QTest::newRow("on two calls") << true << 2 << QByteArray("3,ann,10.0.0.5:9143,On Call");
        // Not being logged in outranks the call count: the two calls, the user and the address
        // passed in do not show.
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
        // The length is given because the constructor would otherwise stop at the NUL: 14 letters,
        // the NUL and "xyz" make 18 bytes.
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

    // "RestoreToFront" brings the minimised window back at its smallest size;
    // "RestoreToCenter" puts it in the middle of the screen.
    void receiverBringsTheWindowBack()
    {
        InstanceNumber = 2;
        const quint16 port = TestEnv::freePort();
        // The receiver listens on the base port plus the instance number. With instance 2 and a
        // free port of 40002 the base is 40000, which leads back to 40002.
        qputenv("ORVI_RESTORE_BASE_PORT", QByteArray::number(port - 2));
        MainScreen *w = bench.build();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        g_OrviManagerReceiverThread.start();
        // A datagram sent before the socket is bound would be lost, and UDP does not send it
        // again.
        QTRY_VERIFY(g_OrviManagerReceiverThread.Listening());
        QCOMPARE(g_OrviManagerReceiverThread.Port(), int(port));
        QUdpSocket manager;

        // Made larger than the minimum first, so that the size check after the restore cannot pass
        // by itself.
        w->resize(w->minimumSize() + QSize(40, 30));
        w->showMinimized();
        QVERIFY(w->isMinimized());
        manager.writeDatagram("RestoreToFront,1", QHostAddress::LocalHost, port);
        QTRY_VERIFY(!w->isMinimized());
        // Compared without a retry: the size has to be right by the time the window is seen as no
        // longer minimised.
        QCOMPARE(w->size(), w->minimumSize());

        // Moved off centre so that the next request has something to change.
        w->move(7, 9);
        manager.writeDatagram(QByteArray("RestoreToCenter\0junk", 20), QHostAddress::LocalHost, port);
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        // CentredPosition() works from a size alone, so the screen's top left corner is added for
        // a screen that does not begin at 0,0.
        QTRY_COMPARE(w->pos(), area.topLeft() + MainScreen::CentredPosition(area.size(), w->width(), w->height()));
        QVERIFY(w->pos() != QPoint(7, 9));

        QVERIFY(g_OrviManagerReceiverThread.Stop());
        QVERIFY(!g_OrviManagerReceiverThread.Listening());
    }

    // Every 10 ms the instance's status as the window shows it: not logged in,
    // logged in with the login page's user and interface, on a call.
    void statusSenderReportsTheWindow()
    {
        QUdpSocket manager;
        // Port 0 lets the system pick a free one; the sender learns it from the environment
        // variable, which is set before the thread starts.
        QVERIFY(manager.bind(QHostAddress(QHostAddress::LocalHost), 0));
        qputenv("ORVI_INSTANCE_STATUS_PORT", QByteArray::number(manager.localPort()));
        InstanceNumber = 4;
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        QByteArray last;
        // Empties the socket's queue on each poll and compares only the newest datagram, so older
        // statuses still queued do not count. `last` lives outside the lambda and keeps its value
        // when a poll finds nothing waiting.
        auto reports = [&](const QByteArray &status) {
            return WaitForStep([&] {
                while (manager.hasPendingDatagrams()) {
                    QByteArray datagram(512, '\0');
                    // Cut to the bytes received, since the comparison covers the length as well.
                    datagram.truncate(int(manager.readDatagram(datagram.data(), datagram.size())));
                    last = datagram;
                }
                return last == status;
            });
        };
        g_InstanceInitStatusThread.start();
        QVERIFY2(reports("4,--,--,Not Logged In"), last.constData());

        LoginBench::logIn("demo-user", "secret");
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        const QByteArray where = g_MainForm.qInterfaceIpCB->currentText().toLatin1() + ":9144";
        QVERIFY2(reports("4,demo-user," + where + ",Logged In"), last.constData());
        // Set by hand in place of a real call, and set back to 0 before the window is torn down.
        w->Calls.CallLineCount = 1;
        QVERIFY2(reports("4,demo-user," + where + ",On Call"), last.constData());
        w->Calls.CallLineCount = 0;
        QVERIFY(g_InstanceInitStatusThread.Stop());
    }

    // Without an automatic re-login the SIP start takes the sample rate from the
    // console value "SR" and gives the window the login's SIP port. A rate that
    // is no positive number leaves the rate as it was.
    void sipStartTakesRateAndPort_data()
    {
        QTest::addColumn<QString>("sr");   // empty: no such value
        QTest::addColumn<int>("rate");
        QTest::newRow("rate given") << "48000" << 48000;
        QTest::newRow("no rate") << "" << 44100;
        QTest::newRow("rate that is no number") << "fast" << 44100;
        QTest::newRow("rate of 0") << "0" << 44100;
    }
    void sipStartTakesRateAndPort()
    {
        QFETCH(QString, sr);
        QFETCH(int, rate);
        const QString key = QString::fromLatin1(ConsoleRegistryKey);
        // The value of the row before would otherwise still be there; an empty `sr` leaves it
        // absent.
        Registry::removeValue(Registry::Hive::CurrentUser, key, "SR");
        if (!sr.isEmpty())
            QVERIFY(Registry::writeText(Registry::Hive::CurrentUser, key, "SR", sr));
        // The three ports differ on purpose: 5070 in the registry, 9150 in the login, 9141 in the
        // window. Only the login's can give the expected 9150.
        QVERIFY(Registry::writeText(Registry::Hive::CurrentUser, key, "SP", "5070"));
        MainScreen *w = bench.build();
        SampleRate = 44100;
        LoginIdentity.SipPort = 9150;
        w->SipPort = 9141;
        g_SipInitializeThread.start();
        // wait() blocks this thread without running its event loop, so run() must finish without
        // an answer from the window's thread. The retrying check below lets queued events through.
        QVERIFY(g_SipInitializeThread.wait(StepWaitMs));
        QTRY_COMPARE(w->SipPort, 9150);
        QCOMPARE(SampleRate.load(), rate);
    }

    // After an automatic re-login it traces the start (critical set only) and
    // empties the device boxes, the talkback box set to 170 x 15 without focus.
    void sipStartAfterAutoLogin_data()
    {
        QTest::addColumn<bool>("critical");
        QTest::newRow("critical logging") << true;
        QTest::newRow("verbose logging") << false;
    }
    void sipStartAfterAutoLogin()
    {
        QFETCH(bool, critical);
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        LoginBench::logIn("demo-user", "secret");
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        // Boxes that were empty from the start would prove nothing about being emptied.
        QVERIFY(g_MainForm.audioDeviceCb->count() > 0 && g_MainForm.outputDeviceCb->count() > 0);
        // Removed so that a matching line can only come from the start below.
        QFile::remove(FrontendLogPath());
        // Stands in for an automatic re-login; the login above was an ordinary one.
        AutoLoginDone = true;
        CriticalLogging = critical;
        g_SipInitializeThread.start();
        QVERIFY(g_SipInitializeThread.wait(StepWaitMs));
        QTRY_COMPARE(g_MainForm.audioDeviceCb->count(), 0);
        // No retry here or below: once the first box is seen empty, the rest of the change must be
        // done too.
        QCOMPARE(g_MainForm.outputDeviceCb->count(), 0);
        QCOMPARE(g_MainForm.TalkbackDeviceCb->count(), 0);
        QCOMPARE(g_MainForm.TalkbackDeviceCb->size(), QSize(170, 15));
        QCOMPARE(g_MainForm.TalkbackDeviceCb->focusPolicy(), Qt::NoFocus);
        QCOMPARE(log().contains("-> in SipInitializeThread::run() SIP Registration is initiated at port: 0\n"),
                 critical);
    }

    // The login status thread waits as long as the window's phonebook update
    // timer is active.
    void loginStatusWaitsForThePhonebookTimer()
    {
        MainScreen *w = bench.build();
        // A minute is far longer than the test takes, so the timer ends by stop() and not by
        // running out.
        w->m_pPhonebookUpdateTimer->start(60000);
        g_LoginStatusThread.start();
        QTest::qWait(100);   // time for answers that keep it waiting
        QVERIFY(g_LoginStatusThread.isRunning());
        w->m_pPhonebookUpdateTimer->stop();
        QTRY_VERIFY(g_LoginStatusThread.isFinished());
    }

    // Walks one slot file through its states in order, each step building on the slots left by the
    // one before. Allocate() takes the wanted instance as its second argument, 0 meaning whichever
    // is free, and asks `running` whether a slot's recorded process still lives.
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
        // Centred on the screen: (1920 - 1000) / 2 = 460 and (1080 - 770) / 2 = 155.
        QCOMPARE(taken.window, QRect(460, 155, 1000, 770));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The fields are instance, taken flag, SIP port, process id, then x, y, width and height.
        // A free slot has process id -1, and lines end in CR LF.
        QVERIFY(file.readAll().startsWith("1:1:9141:100:460:155:1000:770\r\n2:0:9142:-1:460:155:1000:770\r\n"));
        file.close();

        QCOMPARE(Allocate(path, 0, 200, screen, 1000, running, &taken), Outcome::Taken);
        QCOMPARE(taken.instance, 2);
        // A wanted slot held by a living process is refused, not exchanged for another free one.
        QCOMPARE(Allocate(path, 2, 300, screen, 1000, running, &taken), Outcome::AlreadyRunning);

        alive.remove(200);   // the second console has gone: its slot is free again
        QCOMPARE(Allocate(path, 2, 300, screen, 1000, running, &taken), Outcome::Taken);
        QCOMPARE(taken.pid, 300);

        alive.insert(300);
        // Fourteen more beside processes 100 and 300 fill all 16 slots.
        for (qint64 pid = 400; pid < 400 + 14; ++pid) {
            alive.insert(pid);
            QCOMPARE(Allocate(path, 0, pid, screen, 1000, running, &taken), Outcome::Taken);
        }
        QCOMPARE(Allocate(path, 0, 999, screen, 1000, running, &taken), Outcome::LimitReached);
        // Asked for a slot of its own, a seventeenth console meets the limit too.
        QCOMPARE(Allocate(path, 5, 999, screen, 1000, running, &taken), Outcome::LimitReached);

        // Releasing clears the flag and the process id but stores the window's last rectangle in
        // the slot.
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
        // The width itself still fits an int; it is the right edge, 7 + 2147483647, that does not.
        QTest::newRow("width beyond int") << QByteArray("7:0:9147:-1:7:155:2147483647:770") << false;
        // Here x fits, but x plus the width of 1000 goes past the int limit.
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
        // Index 6 is the line of instance 7, the one the allocation below asks for.
        lines[6] = line;
        QVERIFY(LocalFiles::WriteLines(Path(), lines, false));
        QList<Slot> slotList;
        QCOMPARE(Read(Path(), &slotList), readable);
        Slot taken;
        // No process counts as running, so slot 7 can be taken whether the file was read or
        // replaced.
        QCOMPARE(Allocate(Path(), 7, 100, QSize(1920, 1080), 1000, [](qint64) { return false; }, &taken),
                 Outcome::Taken);
        // The same rectangle is expected in both cases; one carried over from a broken line would
        // differ in x, width or height.
        QCOMPARE(taken.window, QRect(460, 155, 1000, 770));
    }
};

QTEST_MAIN(TstUnwiredLinks)
#include "tst_unwired_links.moc"
