#include <QtTest>

#include "CallKit.h"

// The line watch of a call page with the watch and reconnect intervals
// shortened: which participants it examines, what it drops, when it hangs up and
// arms the reconnect timer, and the LAN probe in local login.
class TstLineWatch : public CallTest
{
    Q_OBJECT

    // Waits until the page's watch has run `passes` more times.
    static bool watchRuns(CallPage *page, int passes)
    {
        QSignalSpy ticks(page->LineWatchTimer, &QTimer::timeout);
        return WaitForStep([&] { return ticks.count() >= passes; });
    }

private slots:

    // STL studio in server login: a participant shown "Connected" counts as gone
    // at the next pass; as the link's only transmitter it is not dropped.
    void stlStudioDropsConnectedParticipants_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("connected") << "Connected" << true;
        QTest::newRow("trying") << "Trying" << false;
        QTest::newRow("alerting") << "Alerting" << false;
        QTest::newRow("hold") << "Hold" << false;
    }
    void stlStudioDropsConnectedParticipants()
    {
        QFETCH(QString, status);
        QFETCH(bool, dropped);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->w->m_nStlMode = 1;
        cb->w->AutoDialList.clear();   // with an auto-dial list the studio calls as host
        cb->connectTo({"Bob Baker"});
        CallPage *page = cb->shownPage();
        QVERIFY(page && page->LineWatchTimer->isActive());
        QCOMPARE(page->LineWatchTimer->interval(), 40);
        CallBench::tile(page, 0)->GetStatusLabel()->setText(status);
        QVERIFY(watchRuns(page, 3));
        page->LineWatchTimer->stop();
        QCOMPARE(dialogs.count() > 0, dropped);
        for (const QString &text : dialogs.texts())
            QCOMPARE(text, QString("This is the last transmitter. Dedicated link cannot be broken from this option."));
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
    }

    // With two lines up every page's watch examines the current line: the held
    // line's "Connected" participant is left alone until its line is current.
    void watchExaminesTheCurrentLine()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->w->m_nStlMode = 1;
        cb->w->AutoDialList.clear();
        cb->connectTo({"Bob Baker"});
        dialogs.answer(1);
        cb->connectTo({"Alice Archer"});
        CallPage *held = cb->w->Calls.Lines.PageAt(cb->calls(), 0);
        CallPage *current = cb->w->Calls.Lines.PageAt(cb->calls(), 1);
        QVERIFY(held && current && held->LineWatchTimer->isActive() && current->LineWatchTimer->isActive());
        CallBench::tile(held, 0)->GetStatusLabel()->setText("Connected");
        CallBench::tile(current, 0)->GetStatusLabel()->setText("Trying");
        QVERIFY(watchRuns(held, 3));
        QCOMPARE(dialogs.texts(), QStringList{"Do you want to put current call on hold?"});

        CallBench::tile(current, 0)->GetStatusLabel()->setText("Connected");
        QTRY_VERIFY(dialogs.texts().contains("This is the last transmitter. Dedicated link cannot be broken from this option."));
        held->LineWatchTimer->stop();
        current->LineWatchTimer->stop();
    }

    void watchNeedsItsSettings()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->connectTo({"Bob Baker"});
        QVERIFY(!cb->shownPage()->LineWatchTimer->isActive());
    }

    // A hosted conference of one participant: the watch hangs the call up and
    // arms the reconnect timer, which keeps running only with both reconnect
    // switches on; while it runs the watch rests.
    void hostedConferenceOfOneHangsUp_data()
    {
        QTest::addColumn<int>("autoReconnect");
        QTest::addColumn<bool>("keepsRunning");
        QTest::newRow("auto reconnect off") << 0 << false;
        QTest::newRow("both switches on") << 1 << true;
    }
    void hostedConferenceOfOneHangsUp()
    {
        QFETCH(int, autoReconnect);
        QFETCH(bool, keepsRunning);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->w->m_nAutoReconnect = autoReconnect;
        Timings::set(Timings::LineWatch, 250);   // well apart from the reconnect timer's 60 ms
        cb->answer("Alice Archer", true);
        QTRY_COMPARE(cb->w->Calls.ConferenceRecords.size(), 1);
        QCOMPARE(cb->w->m_nCallAutoReconnect, 1);
        CallPage *page = cb->shownPage();
        QVERIFY(page->LineWatchTimer->isActive());
        // Whether the reconnect timer still runs once its own timeout is through,
        // read right then: a pass of the watch that comes before the test looks
        // (on a loaded machine, in the same turn of the event loop) hangs up
        // again and arms the timer anew.
        QTimer *reconnect = cb->w->m_pReconnectCallTimer;
        QList<bool> runningAfterTimeout;
        QObject look;
        connect(reconnect, &QTimer::timeout, &look, [&] { runningAfterTimeout << reconnect->isActive(); });
        cb->engine().clearLog();
        CallBench::tile(page, 0)->GetStatusLabel()->setText("Connected");
        QTRY_COMPARE(cb->sent("31"), QList<QByteArray>{"31"});
        QCOMPARE(reconnect->interval(), 60);
        QVERIFY2(WaitForStep([&] { return !runningAfterTimeout.isEmpty(); }), "the reconnect timer did not run out");
        QCOMPARE(runningAfterTimeout.first(), keepsRunning);
        QVERIFY(watchRuns(page, 2));
        // While the reconnect timer runs the watch rests; without it the call is hung up again.
        if (keepsRunning)
            QCOMPARE(cb->sent("31").size(), 1);
        else
            QVERIFY(cb->sent("31").size() >= 2);
        QCOMPARE(dialogs.count(), 0);
        cb->w->m_pReconnectCallTimer->stop();
    }

    // Local login: the participant's console is probed on its peer port; one
    // that takes the probe stays, one that does not counts as gone.
    void localLoginProbes_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("console answers") << true;
        QTest::newRow("console gone") << false;
    }
    void localLoginProbes()
    {
        QFETCH(bool, listening);
        const quint16 port = TestEnv::freePort();
        qputenv("ORVI_PEER_PORT", QByteArray::number(port));
        PeerConsole peer;
        if (listening)
            QVERIFY(peer.listen("127.0.0.2", port));
        cb->pb->bench->demo.respond("59$Peer$127.0.0.2$9141$Loopback");
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->w->LocalLoginMode = true;
        cb->w->m_nStlMode = 1;
        cb->answer("Peer", false);
        CallPage *page = cb->shownPage();
        QVERIFY(page && page->LineWatchTimer->isActive());
        CallBench::tile(page, 0)->GetStatusLabel()->setText("Connected");
        if (listening) {
            QTRY_VERIFY(peer.texts.size() >= 2);
            QVERIFY(watchRuns(page, 2));
            QCOMPARE(peer.texts.first(), QString("J?U?X?LSA"));
            QCOMPARE(dialogs.count(), 0);
        } else {
            QTRY_VERIFY(dialogs.count() > 0);
            QCOMPARE(dialogs.texts().first(),
                     QString("This is the last transmitter. Dedicated link cannot be broken from this option."));
        }
        page->LineWatchTimer->stop();
        cb->w->LocalLoginMode = false;
    }
};

QTEST_MAIN(TstLineWatch)
#include "tst_line_watch.moc"
