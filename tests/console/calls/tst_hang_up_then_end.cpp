#include <QtTest>

#include "CallKit.h"
#include "ConsoleStart.h"
#include "EndRequests.h"
#include "QuitSignals.h"

#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <thread>

// The operator hangs up and ends the console a moment later, before the status
// poll has shown the call over: the engine, which ended every call at the
// hang-up, is not told to hang up again (it could meet a call that began
// ringing meanwhile), unless it has reported a call since.
class TstHangUpThenEnd : public CallTest
{
    Q_OBJECT

private slots:
    void endRightAfterTheHangUp_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("ringsMeanwhile");
        QTest::addColumn<int>("hangUps");
        QTest::newRow("the close button") << "close" << false << 1;
        QTest::newRow("a request of the system") << "signal" << false << 1;
        QTest::newRow("a call ringing since, the close button") << "close" << true << 2;
        // A request of the system while the end waits for the status poll's
        // exchange ends the console at once: what it owes the engine goes from
        // beside the window, by the engine's own answers.
        QTest::newRow("the close button, then a request of the system") << "at once" << false << 1;
    }
    void endRightAfterTheHangUp()
    {
        QFETCH(QString, end);
        QFETCH(bool, ringsMeanwhile);
        QFETCH(int, hangUps);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        RecordedImmediateEnd recorded;
        EndOnSystemRequests(cb->w);
        const auto undone = qScopeGuard([] {
            StopEndingOnSystemRequests();
            MainScreen::EndProcess = nullptr;
        });
        QVERIFY(cb->followEngineCall());
        cb->clickCall("Alice Archer");
        QVERIFY(WaitForStep([this] {
            return cb->w->LastEngineCallState == QLatin1String("On Call") && cb->w->Calls.MirroredPage;
        }));
        cb->engine().clearLog();
        QTest::mouseClick(g_MainForm.disconnectTb, Qt::LeftButton);
        QCOMPARE(cb->sent("31").size(), 1);
        if (ringsMeanwhile) {
            QByteArray ringing = cb->demo().statusReply();
            QVERIFY(ringing.contains("Idle"));
            ringing.replace("Idle", "Alerting");
            cb->engine().script("42", EngineStandin::Response::accept(ringing));
            QVERIFY(WaitForStep([this] { return cb->w->LastEngineCallState == QLatin1String("Alerting"); }));
        } else {
            // The moment: the window still shows the call the engine has ended.
            QCOMPARE(cb->w->LastEngineCallState, QStringLiteral("On Call"));
        }
        if (end == "at once") {
            EngineStandin::Response silent;
            silent.silent = true;
            cb->engine().script("42", silent);
            const int polls = cb->sent("42").size();
            QTRY_VERIFY(cb->sent("42").size() > polls);
            const auto answering = qScopeGuard([this] {
                cb->engine().clearScripts();
                cb->engine().endSilence();
            });
            TwoEndRequests request(SIGTERM, 0, 0, 10000, [this] { cb->engine().endSilence(); });
            QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
            QTRY_COMPARE(RecordedImmediateEnd::code().load(), 0);
            QCOMPARE(cb->sent("31").size(), hangUps);
            return;
        }
        if (end == "close") {
            QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        } else {
            QCOMPARE(::raise(SIGTERM), 0);
            QTRY_COMPARE(exits.size(), 1);
        }
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(cb->sent("31").size(), hangUps);
        QCOMPARE(RecordedImmediateEnd::code().load(), -1);
        QVERIFY(dialogs.texts().isEmpty());
    }

    // The engine's status poll reports a call (ringing, or on air) and the
    // operator ends the console before the window has shown it: the window's
    // thread is held meanwhile, as a window busy building something holds it,
    // so the window's status display never takes the poll's news before the
    // end. The engine, which told of the call, is told to hang up, once. So it
    // is when the poll's exchange is still under way as the end looks (the
    // engine slow to answer) and reports the call only while the end stops it.
    void endBeforeTheWindowShowsTheCall_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("pollUnderWay");
        QTest::addColumn<int>("hangUps");
        QTest::newRow("ringing, the close button") << "Alerting" << "close" << false << 1;
        QTest::newRow("on air, the window's close message") << "On Call" << "closeEvent" << false << 1;
        QTest::newRow("ringing told by the poll under way, the close button") << "Alerting" << "close" << true << 1;
        QTest::newRow("on air told by the poll under way, the window's close message")
            << "On Call" << "closeEvent" << true << 1;
        QTest::newRow("no call, the close button") << "Idle" << "close" << false << 0;
        QTest::newRow("no call told by the poll under way, the close button") << "Idle" << "close" << true << 0;
    }
    void endBeforeTheWindowShowsTheCall()
    {
        QFETCH(QString, state);
        QFETCH(QString, end);
        QFETCH(bool, pollUnderWay);
        QFETCH(int, hangUps);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        RecordedImmediateEnd recorded;
        QVERIFY(cb->followEngineCall());

        QByteArray reply = cb->demo().statusReply();
        QVERIFY(reply.contains("Idle"));
        reply.replace("Idle", state.toLatin1());
        EngineStandin::Response report = EngineStandin::Response::accept(reply);
        // An engine slow to answer: the end comes while the poll waits.
        if (pollUnderWay)
            report.delayMs = 800;
        cb->engine().script("42", report);
        cb->engine().clearLog();
        // Every status request logged from here on is answered with the new
        // state. Held until the poll has stored one answer (it asks again only
        // then), or, with a slow engine, until its request is being answered.
        const int requests = pollUnderWay ? 1 : 2;
        QElapsedTimer held;
        held.start();
        while (cb->engine().count("42") < requests && held.elapsed() < StepWaitMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QVERIFY(cb->engine().count("42") >= requests);
        // The moment: the window still shows no call.
        QCOMPARE(cb->w->LastEngineCallState, QStringLiteral("Idle"));
        QVERIFY(!cb->w->CallsOpen());
        if (end == "close")
            QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        else
            QVERIFY(cb->w->close());
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(cb->engineTookWhatWasSent());
        QCOMPARE(cb->sent("31").size(), hangUps);
        QCOMPARE(RecordedImmediateEnd::code().load(), -1);
        QVERIFY(dialogs.texts().isEmpty());
    }
};

QTEST_MAIN(TstHangUpThenEnd)
#include "tst_hang_up_then_end.moc"
