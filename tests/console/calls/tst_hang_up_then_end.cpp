#include <QtTest>

#include "CallKit.h"
#include "ConsoleStart.h"
#include "EndRequests.h"
#include "QuitSignals.h"

#include <QElapsedTimer>

#include <chrono>
#include <optional>
#include <csignal>
#include <thread>

// The operator hangs up and ends the console a moment later, before the status
// poll has shown the call over: the window still shows calls open, and the end
// hangs them up, although the engine ended every call at the operator's
// hang-up. A call may have come on air at the engine since (answered there, or
// ringing already), which only that second hang-up ends; it costs nothing
// when none has.
class TstHangUpThenEnd : public CallTest
{
    Q_OBJECT

private slots:
    void endRightAfterTheHangUp_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("since");   // what the engine has after the operator's hang-up
        QTest::addColumn<int>("hangUps");
        QTest::newRow("no call since, the close button") << "close" << "" << 2;
        QTest::newRow("a call on air since, the close button") << "close" << "On Call" << 2;
        QTest::newRow("a call on air since, a request of the system") << "signal" << "On Call" << 2;
        QTest::newRow("a call ringing since, the close button") << "close" << "Alerting" << 2;
        // A request of the system while the end waits for the status poll's
        // exchange ends the console at once: the hang-up the end owes goes from
        // beside the window.
        QTest::newRow("a call on air since, the close button, then a request of the system")
            << "at once" << "On Call" << 2;
        // Two requests while the window is busy, before it has taken the first,
        // the status poll held by an engine that does not answer it since before
        // the operator's hang-up: the end's hang-up goes from beside the window,
        // by the call the engine reported last.
        QTest::newRow("a call on air since, two requests while the window is busy") << "busy" << "On Call" << 2;
    }
    void endRightAfterTheHangUp()
    {
        QFETCH(QString, end);
        QFETCH(QString, since);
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
        // (The hang-up waits for the poll that does not come back, as long as
        // an answer may take.)
        std::optional<ShortReceiveLimit> shortLimit;
        const auto answering = qScopeGuard([this] {
            cb->engine().clearScripts();
            cb->engine().endSilence();
        });
        EngineStandin::Response silent;
        silent.silent = true;
        if (end == "busy") {
            shortLimit.emplace(500);
            cb->engine().script("42", silent);
            QTRY_VERIFY(!cb->sent("42").isEmpty());
        }
        QTest::mouseClick(g_MainForm.disconnectTb, Qt::LeftButton);
        QCOMPARE(cb->sent("31").size(), 1);
        // The moment: the window still shows the call the engine has ended.
        QCOMPARE(cb->w->LastEngineCallState, QStringLiteral("On Call"));
        QVERIFY(cb->w->CallsOpen());
        if (since == "On Call") {
            // Bob's call, answered at the engine before its next status.
            cb->demo().offerCall("bob");
            cb->demo().answerCall();
            // Ends that let the window take the status poll's news first find
            // it shown by then: a status asked for after the call came on air
            // has been answered once a second one is asked for.
            if (end == "signal" || end == "at once") {
                const int asked = cb->sent("42").size();
                QVERIFY(WaitForStep([this, asked] {
                    return cb->sent("42").size() >= asked + 2
                           && cb->w->LastEngineCallState == QLatin1String("On Call") && cb->w->CallsOpen();
                }));
            }
        } else if (since == "Alerting") {
            QByteArray ringing = cb->demo().statusReply();
            QVERIFY(ringing.contains("Idle"));
            ringing.replace("Idle", "Alerting");
            cb->engine().script("42", EngineStandin::Response::accept(ringing));
            QVERIFY(WaitForStep([this] { return cb->w->LastEngineCallState == QLatin1String("Alerting"); }));
        }
        if (end == "busy") {
            int hangUpsAtEnd = -1;
            bool callLeftUp = true;
            TwoEndRequests requests(SIGTERM, SIGTERM, TwoEndRequests::Apart, 0, {}, [&] {
                if (cb->engineTookWhatWasSent())
                    hangUpsAtEnd = cb->sent("31").size();
                callLeftUp = !cb->demo().statusReply().contains("Idle");
            }, true);
            // The window's thread busy meanwhile: it takes neither request.
            requests.join();
            QCOMPARE(requests.codeAfterSecond(), 0);
            QCOMPARE(hangUpsAtEnd, hangUps);
            QVERIFY2(!callLeftUp, "the call that came on air after the hang-up is up");
            return;
        }
        if (end == "at once") {
            // The status poll's next exchange the engine takes and does not answer.
            cb->engine().script("42", silent);
            const int polls = cb->sent("42").size();
            QTRY_VERIFY(cb->sent("42").size() > polls);
            TwoEndRequests request(SIGTERM, 0, 0, 10000, [this] { cb->engine().endSilence(); });
            QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
            QTRY_COMPARE(RecordedImmediateEnd::code().load(), 0);
        } else if (end == "close") {
            QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        } else {
            QCOMPARE(::raise(SIGTERM), 0);
            QTRY_COMPARE(exits.size(), 1);
        }
        if (end != "at once") {
            QCOMPARE(exits, QList<int>{0});
            QCOMPARE(RecordedImmediateEnd::code().load(), -1);
            QVERIFY(dialogs.texts().isEmpty());
        }
        QVERIFY(cb->engineTookWhatWasSent());
        QCOMPARE(cb->sent("31").size(), hangUps);
        if (since == "On Call")
            QVERIFY2(cb->demo().statusReply().contains("Idle"), "the call that came on air after the hang-up is up");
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
