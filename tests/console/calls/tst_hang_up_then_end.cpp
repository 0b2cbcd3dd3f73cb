#include <QtTest>

#include "CallKit.h"
#include "ConsoleStart.h"
#include "EndRequests.h"
#include "QuitSignals.h"

#include <csignal>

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
};

QTEST_MAIN(TstHangUpThenEnd)
#include "tst_hang_up_then_end.moc"
