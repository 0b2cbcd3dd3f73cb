/*
 * Calls settings functions directly and checks what they leave behind: a command at the engine, a
 * file, a global list, a returned text or filled selectors. Each slot ending in _data supplies
 * rows, and QtTest runs the slot of the same base name once per row. Every test except the finder
 * thread's starts its own bench before touching the window. Inputs and results pass through
 * globals, so a test puts its known values in place first, acts, and only then compares.
 */
#include <QtTest>

#include "OptionsKit.h"

#include "NetworkInterfaces.h"
#include "ServerFinder.h"
#include "SettingsExtras.h"
#include "TraceLog.h"

#include <QUdpSocket>

// The settings functions nothing in the console calls, and the interface list of
// "57" at start-up, against the stand-in engine.
class TstSettingsExtras : public QObject
{
    Q_OBJECT
    TestEnv env;

    // Contact rows as the Options dialog makes them: the identity in its role and tool tip.
    static void fill(QListWidget *list, const QStringList &ids)
    {
        // The visible label is upper-cased while role and tool tip keep the id, so code that read
        // the label would deliver "ALICE" and fail the comparisons with "alice". The list takes
        // ownership of each item in addItem.
        for (const QString &id : ids) {
            auto *item = new QListWidgetItem(id.toUpper());
            item->setToolTip(id);
            item->setData(CSettingsDialog::ContactIdRole, id);
            list->addItem(item);
        }
    }

private slots:
    void autoDialListOnItsOwn_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("sent");
        // The separator follows the command number even with no names, so an empty list is still
        // sent, as "28$".
        QTest::newRow("empty") << QStringList() << QByteArray("28$");
        QTest::newRow("two") << QStringList{"alice", "bob"} << QByteArray("28$alice$bob");
    }
    void autoDialListOnItsOwn()
    {
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, sent);
        OptionsBench o;
        QVERIFY(o.start());
        // A leftover entry shows that saving replaces the list: the "empty" row must end with no
        // names, not with "old".
        o.w->AutoDialList = QStringList{"old"};
        o.openOptions([&](CSettingsDialog &d) {
            fill(d.qDialList, rows);
            // The function gets no argument, so it has to reach the dialog's list by itself while
            // the dialog still exists. Cancel comes afterwards and must not undo what was saved.
            SaveAutoDialList();
            click(d.qCancelButton);
        });
        // The command reaches the engine asynchronously, so this polls until it has arrived. Only
        // then is last() sure to have an entry to return.
        QTRY_COMPARE(o.engine().count("28"), 1);
        QCOMPARE(o.engine().commands().last(), sent);
        QCOMPARE(o.w->AutoDialList, rows);
    }

    void allowedCallersFile()
    {
        OptionsBench o;
        QVERIFY(o.start());
        // The user id becomes part of the file name, so it must be set before the save.
        LoginIdentity.UserId = "demo-user";
        o.openOptions([&](CSettingsDialog &d) {
            fill(d.qSelectedContactList, {"alice", "bob", "carol"});
            o.w->SaveAllowCallFile();
            click(d.qCancelButton);
        });
        QFile file(GetTempFolderPath() + "demo-user_allowCall.orvi");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is opened without the Text flag, so line endings arrive as raw bytes. Every id
        // ends in CR LF, the last one included, and the lower case shows that the ids were written
        // and not the labels.
        QCOMPARE(file.readAll(), QByteArray("alice\r\nbob\r\ncarol\r\n"));
        QCOMPARE(o.w->AllowedCallerList, (QStringList{"alice", "bob", "carol"}));
    }

    void smallAccessors()
    {
        OptionsBench o;
        QVERIFY(o.start());
        // The device boxes' current texts; empty boxes give empty texts.
        for (QComboBox *box : {g_MainForm.audioDeviceCb, g_MainForm.outputDeviceCb}) {
            box->clear();
            box->addItems({"First (Demo)", "Second (Demo)"});
            // Filling an empty box selects its first item by itself. Choosing the second proves
            // that the current text is read and not simply the first.
            box->setCurrentIndex(1);
        }
        QCOMPARE(o.w->CurrentInputDeviceText(), QString("Second (Demo)"));
        QCOMPARE(o.w->CurrentOutputDeviceText(), QString("Second (Demo)"));
        g_MainForm.audioDeviceCb->clear();
        g_MainForm.outputDeviceCb->clear();
        QCOMPARE(o.w->CurrentInputDeviceText(), QString());
        QCOMPARE(o.w->CurrentOutputDeviceText(), QString());
        // The buffer starts with known text, because a failed lookup must leave the caller's
        // buffer as it was.
        char buffer[8] = "kept";
        LookUpHostName("not an address", buffer, sizeof buffer);
        QCOMPARE(QByteArray(buffer), QByteArray("kept"));
        // With 0 passed in, the port reported afterwards must be the 9150 held in LoginSipPort.
        LoginSipPort = 9150;
        o.w->ApplyLoginSipPort(0);
        QCOMPARE(o.w->GetSipPort(), 9150);
    }

    // The server time on a clock of the test's own, asked once or twice: counted
    // on from a reference text for under 20 s, the time of day itself at the
    // moment of synchronising; without a reference the clock's local reference is
    // the day's start, so only the first 20 s of a UTC day give a time.
    void serverTimeText_data()
    {
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<int>("firstAsked");   // UTC seconds of day at an earlier call; -1: none
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("text");
        const int noon = 12 * 3600;
        // The local reference is 0 here, so noon lies 43200 s past it, far over the 20 s limit,
        // and the text is empty.
        QTest::newRow("no reference, noon") << QStringList() << -1 << noon << "";
        // No time has passed since the reference, so the clock's own time is given without
        // padding. The counted-on rows below have two digits in each field, and the two formats
        // must stay distinct.
        QTest::newRow("no reference, midnight") << QStringList() << -1 << 0 << "0:0:0";
        QTest::newRow("no reference, 5 s into the day") << QStringList() << -1 << 5 << "00:00:05";
        QTest::newRow("no reference, 19 s into the day") << QStringList() << -1 << 19 << "00:00:19";
        QTest::newRow("no reference, 20 s into the day") << QStringList() << -1 << 20 << "";
        // At the moment of synchronising the text is the clock's noon, not the reference's
        // 10:20:30. The reference only shows in later calls.
        QTest::newRow("reference, just synchronised") << QStringList{"10:20:30"} << -1 << noon << "12:0:0";
        QTest::newRow("reference, 5 s on") << QStringList{"10:20:30"} << noon << noon + 5 << "10:20:35";
        QTest::newRow("reference, 19 s on") << QStringList{"10:20:30"} << noon << noon + 19 << "10:20:49";
        // 20 s is the first value outside the limit: 19 s still counts on to 10:20:49, while here
        // the clock's own 43220 s appear as 12:0:20.
        QTest::newRow("reference, 20 s on, synchronised again") << QStringList{"10:20:30"} << noon << noon + 20
                                                                 << "12:0:20";
        // Counting on wraps at the day's end: 23:59:58 is 86398 s, plus 5 is 86403, less 86400
        // leaves 3.
        QTest::newRow("reference before midnight, 5 s on") << QStringList{"23:59:58"} << noon << noon + 5
                                                           << "00:00:03";
        // One second before the earlier call the difference is negative. The answer is the clock's
        // own time, not 10:20:29 counted back from the reference.
        QTest::newRow("clock turned back") << QStringList{"10:20:30"} << noon << noon - 1 << "11:59:59";
        QTest::newRow("reference without seconds") << QStringList{"10:20"} << noon << noon + 5 << "";
    }
    void serverTimeText()
    {
        QFETCH(QStringList, replies);
        QFETCH(int, firstAsked);
        QFETCH(int, asked);
        QFETCH(QString, text);
        OptionsBench o;
        QVERIFY(o.start());
        int now = firstAsked;
        // The clock is a global, and the replacement refers to the local variable now. The guard
        // puts the old one back on every way out, including the early return of a failed QCOMPARE,
        // so no later test calls a lambda whose variable is gone.
        const std::function<int()> systemClock = ServerTimeClock;
        auto restore = qScopeGuard([systemClock] {
            ServerTimeClock = systemClock;
            ServerTimeReplies.clear();
        });
        ServerTimeClock = [&now] { return now; };
        ServerTimeReplies = replies;
        // This earlier call matters only for the reference it leaves behind, so its text is
        // ignored. Rows with -1 skip it and make the tested call the first one.
        if (firstAsked >= 0)
            o.w->GetServerTimeText();
        // The clock lambda holds now by reference, so this assignment moves the time without
        // installing a new clock.
        now = asked;
        QCOMPARE(o.w->GetServerTimeText(), text);
    }

    // The finder thread keeps each announcement once and stops on request.
    void serverFinderThread()
    {
        qputenv("ORVI_FINDER_PORT", QByteArray::number(TestEnv::freePort()));
        FindSIPServerThread thread;
        thread.start();
        QUdpSocket sender;
        const QByteArray beacon = "*#ORVI*#STUDIO-PC";
        // A datagram sent before the thread has bound its socket is lost, so the beacon is sent
        // again on each poll until an entry appears.
        QVERIFY(QTest::qWaitFor(
            [&] {
                sender.writeDatagram(beacon, QHostAddress::LocalHost, CServerFinder::Port());
                // The thread adds to the list while this side reads it, so the lock is held for
                // the check and released when the lambda returns.
                QMutexLocker lock(&FoundServerListLock);
                return !FoundServerList.isEmpty();
            },
            StepWaitMs));
        // The first beacon may already have been enough, so one more is sent to make sure that a
        // repeat occurs.
        sender.writeDatagram(beacon, QHostAddress::LocalHost, CServerFinder::Port());
        // Stopping comes before the comparison, which reads the list without the lock.
        QVERIFY(thread.Stop());
        // An entry is the sender's address, a star and the text after the "*#ORVI*#" prefix.
        QCOMPARE(FoundServerList, QStringList{"127.0.0.1*STUDIO-PC"});
        CServerFinder::ReleaseInstance();
    }

    // "57" at start-up fills the login page's two selectors, or leaves them empty
    // with the reason shown.
    void interfaceListAtStartup_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("interfaces");
        QTest::addColumn<bool>("choiceShown");
        QTest::addColumn<QStringList>("servers");
        const QStringList failed{NetworkInterfacesFailedText};
        // "#@" parts the interfaces from the server names, "$" parts the entries on both sides,
        // and ":" the fields of an interface, of which the first is the address shown.
        QTest::newRow("three interfaces")
            << true << QByteArray("10.0.0.2:b:LAN$10.0.0.3:b:WLAN$10.0.0.4:b:VPN#@Demo Server$Local Login")
            << QStringList() << QStringList{"10.0.0.2", "10.0.0.3", "10.0.0.4"} << true
            << QStringList{"Demo Server", "Local Login"};
        // With a single interface there is nothing to choose: the selector is filled but stays
        // hidden.
        QTest::newRow("one interface") << true << QByteArray("10.0.0.2:b:LAN#@Demo Server") << QStringList()
                                       << QStringList{"10.0.0.2"} << false << QStringList{"Demo Server"};
        // Empty entries are dropped among the interfaces but kept among the servers, so "A$$B"
        // gives three names with an empty one in the middle.
        QTest::newRow("empty entries") << true << QByteArray("$$10.0.0.2:b:LAN$#@A$$B") << QStringList()
                                       << QStringList{"10.0.0.2"} << false << QStringList{"A", "", "B"};
        // Without "#@" the whole reply is rejected, even though its first entry is a well-formed
        // interface.
        QTest::newRow("no #@") << true << QByteArray("10.0.0.2:b:LAN$Demo Server") << failed << QStringList()
                               << false << QStringList();
        QTest::newRow("refused") << false << QByteArray() << failed << QStringList() << false << QStringList();
        // An accepted request with an empty reply leaves the selectors empty without a message,
        // unlike a refusal.
        QTest::newRow("no reply") << true << QByteArray() << QStringList() << QStringList() << false << QStringList();
    }
    void interfaceListAtStartup()
    {
        QFETCH(bool, accepted);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, interfaces);
        QFETCH(bool, choiceShown);
        QFETCH(QStringList, servers);
        LoginBench bench;
        QVERIFY(bench.start());
        // The answer must be scripted before the window is shown, because the request goes out
        // during start-up.
        bench.engine.script("57", accepted ? EngineStandin::Response::accept(reply) : EngineStandin::Response::refuse());
        ScriptedDialogs dialogs;
        ShowMainWindow(bench.build());
        QCOMPARE(dialogs.texts(), messages);
        QCOMPARE(InterfaceIpList, interfaces);
        // The three interface lists must stay equally long, with one entry in each per interface.
        QCOMPARE(InterfaceBroadcastList.size(), interfaces.size());
        QCOMPARE(InterfaceNameList.size(), interfaces.size());
        QStringList shown, offered;
        for (int i = 0; i < g_MainForm.qInterfaceIpCB->count(); ++i)
            shown << g_MainForm.qInterfaceIpCB->itemText(i);
        for (int i = 0; i < g_MainForm.serverLocationCb->count(); ++i)
            offered << g_MainForm.serverLocationCb->itemText(i);
        QCOMPARE(shown, interfaces);
        QCOMPARE(g_MainForm.qInterfaceIpCB->isVisible(), choiceShown);
        QCOMPARE(g_MainForm.qInterfaceIPLabel->isVisible(), choiceShown);
        QCOMPARE(g_MainForm.qInterfaceIpCB->currentIndex(), interfaces.isEmpty() ? -1 : 0);
        QCOMPARE(offered, servers);
        LoginBench::reset();
    }
};

// The class sits in a .cpp file, so its generated meta-object code has to be included below for
// the slots to be found and linked.
QTEST_MAIN(TstSettingsExtras)
#include "tst_settings_extras.moc"
