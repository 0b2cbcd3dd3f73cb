#include <QtTest>

#include "CMsgBox.h"
#include "CallKit.h"
#include "ConsoleStart.h"
#include "EndRequests.h"
#include "MenuChoice.h"
#include "Ports.h"
#include "QuitSignals.h"
#include "WaitCursorWatch.h"
#include "WaitSign.h"

#include <QTcpSocket>

#include <atomic>
#include <csignal>
#include <thread>

namespace {
// The code of the end a signal brought about at once (-1: none); written inside
// the signal handler.
std::atomic<int> g_endedAtOnce{-1};
void recordEndAtOnce(int code) { g_endedAtOnce = code; }

// Ends the system asks for, recorded instead of carried out, with every
// answer's limit set from before the sign-in (a status poll begun before would
// wait as long as the limit it began with); all undone with the object.
struct SystemEnds {
    QList<int> exits;
    const int receiveLimit = Timings::ms(Timings::ReceiveLimit);
    const int threadStop = Timings::ms(Timings::ThreadStop);
    explicit SystemEnds(int limit) { Timings::set(Timings::ReceiveLimit, limit); }
    // Once the window is made (a sign-in makes it anew).
    void watch(MainScreen *w)
    {
        MainScreen::EndProcess = [this](int code) { exits << code; };
        g_endedAtOnce = -1;
        QuitSignals::SetImmediateEnd(recordEndAtOnce);
        EndOnSystemRequests(w);
    }
    ~SystemEnds()
    {
        StopEndingOnSystemRequests();
        QuitSignals::SetImmediateEnd(nullptr);
        MainScreen::EndProcess = nullptr;
        Timings::set(Timings::ReceiveLimit, receiveLimit);
        Timings::set(Timings::ThreadStop, threadStop);
    }
};
}

// Ending calls: the hang-up command from the disconnect and Reject buttons, a
// participant dropped from a hosted conference with the notices to the others,
// and the notices that peer consoles send.
class TstHangUp : public CallTest
{
    Q_OBJECT

private slots:

    void hangUp_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("disconnect, accepted") << "disconnect" << "accept" << QStringList();
        QTest::newRow("disconnect, refused") << "disconnect" << "refuse" << QStringList{"Disconnect Failed."};
        QTest::newRow("disconnect, no engine")
            << "disconnect" << "down" << QStringList{"SendParameters: Unable to connect to the ORVI Engine!!!"};
        // The incoming-call frame's Reject ends every running call too.
        QTest::newRow("reject") << "reject" << "accept" << QStringList();
    }
    void hangUp()
    {
        QFETCH(QString, button);
        QFETCH(QString, engine);
        QFETCH(QStringList, shown);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->engine().clearLog();
        if (engine == "refuse")
            cb->engine().script("31", EngineStandin::Response::refuse());
        if (engine == "down")
            QVERIFY(cb->engine().setListening(false));
        AcceptanceFrame *frame = g_MainForm.pAcceptanceFrame;
        if (button == "reject")
            frame->show();
        QTest::mouseClick(button == "reject" ? frame->RejectButton() : static_cast<QAbstractButton *>(g_MainForm.disconnectTb),
                          Qt::LeftButton);
        if (engine == "down")
            QVERIFY(cb->engine().setListening(true));
        else
            QCOMPARE(cb->sent("31"), QList<QByteArray>{"31"});
        QCOMPARE(dialogs.texts(), shown);
    }

    // An engine stopped during a call (kill -STOP): the disconnect button waits,
    // with the wait cursor over the window, and says that the engine may still
    // carry it out; the engine ends
    // its calls once it goes on, and the window shows that then: the call's page
    // goes. It was asked once.
    void lateHangUpIsShownOnceTheEngineAnswers()
    {
        const int limit = 1000;
        const ShortReceiveLimit shortLimit(limit);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        const QPointer<CallPage> alice = cb->callAliceConnected();
        QVERIFY(alice);
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        WaitCursorWatch watch;
        QElapsedTimer held;
        held.start();
        QTest::mouseClick(g_MainForm.disconnectTb, Qt::LeftButton);
        const qint64 ms = held.elapsed();
        watch.stop();
        const QStringList notAnswered{
            "The ORVI Engine has not answered the Disconnect command in time: it may still carry it out."};
        QCOMPARE(dialogs.texts(), notAnswered);
        QVERIFY2(ms >= limit - 20 && ms < 2 * limit + 2000, qPrintable(QString::number(ms)));
        QVERIFY(watch.seen());
        QVERIFY(!alice.isNull());

        cb->engine().setPaused(false);
        QTRY_VERIFY(cb->callPages().isEmpty());
        QVERIFY(alice.isNull());
        QCOMPARE(cb->w->Calls.CallLineCount, 0);
        QCOMPARE(cb->sent("31"), QList<QByteArray>{"31"});
        QCOMPARE(dialogs.texts(), notAnswered);
    }

    // A hosted conference of three LAN consoles: the watch finds the first one
    // gone (server login reaches no console) and drops it; the two others each
    // get one end-of-call notice, the dropped one none.
    void dropSendsNoticesToTheOthers()
    {
        const quint16 port = TestEnv::freePort();
        qputenv("ORVI_PEER_PORT", QByteArray::number(port));
        PeerConsole dropped, second, third;
        QVERIFY(dropped.listen("127.0.0.2", port));
        QVERIFY(second.listen("127.0.0.3", port));
        QVERIFY(third.listen("127.0.0.4", port));
        for (const char *peer : {"59$One$127.0.0.2$9141$Loopback", "59$Two$127.0.0.3$9141$Loopback",
                                 "59$Three$127.0.0.4$9141$Loopback"})
            cb->pb->bench->demo.respond(peer);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->w->Calls.OwnLanAddress = "127.0.0.1";
        Timings::set(Timings::LineWatch, 300);   // one pass is looked at before the next

        cb->answer("One", true);
        QCOMPARE(cb->w->Calls.ConferenceRecords.size(), 1);
        // The conference's other members, as its membership would have added them.
        ConfCallParticipant &record = cb->w->Calls.ConferenceRecords[0];
        record.Identities << "127.0.0.3" << "127.0.0.4";
        record.BackendIndexes << "5" << "6";
        record.States << "Trying" << "Trying";

        CallPage *page = cb->shownPage();
        QVERIFY(page && page->LineWatchTimer->isActive());
        CallBench::tile(page, 0)->GetStatusLabel()->setText("Connected");
        QTRY_COMPARE(cb->w->Calls.ConferenceRecords.value(0).Identities, (QStringList{"127.0.0.3", "127.0.0.4"}));
        page->LineWatchTimer->stop();
        QTRY_COMPARE(second.texts, QStringList{"CALL_END*127.0.0.1*"});
        QTRY_COMPARE(third.texts, QStringList{"CALL_END*127.0.0.1*"});
        QCOMPARE(cb->w->Calls.ReconnectParticipantIds, (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
        QVERIFY(dropped.texts.isEmpty());
        QCOMPARE(second.texts.size(), 1);
        QCOMPARE(dialogs.count(), 0);
    }

    // A peer's end-of-call notice ends the single line of the console it names,
    // and only when it comes from that console.
    void noticeFromPeer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("ends");
        QTest::newRow("from the participant") << "CALL_END*127.0.0.5" << "127.0.0.5" << true;
        QTest::newRow("from another console") << "CALL_END*127.0.0.5" << "127.0.0.9" << false;
        QTest::newRow("naming another participant") << "CALL_END*127.0.0.9" << "127.0.0.9" << false;
        QTest::newRow("malformed") << "CALL_END" << "127.0.0.5" << false;
    }
    void noticeFromPeer()
    {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(bool, ends);
        cb->pb->bench->demo.respond("59$Studio$127.0.0.5$9141$Loopback");
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->answer("Studio", false);
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        cb->w->HandleCallEndNotice(text, from);
        QCOMPARE(cb->w->Calls.CallLineCount, ends ? 0 : 1);
        QCOMPARE(cb->calls()->columnCount(), ends ? 0 : 1);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex() == 0, ends);
        QCOMPARE(PhoneAreaView, ends ? 2 : 1);
    }

    // The console ended during a call while the engine is stopped (kill -STOP):
    // the hang-up waits for the engine within its bound, after the status poll's
    // exchange that holds the engine lock, the poll starts none more, and the
    // console ends with 0. At the system's request (SIGTERM, as it reaches the
    // program) nobody is there to answer a message: the silence shows no box;
    // the tray's Quit shows it. A second request during the wait ends the
    // console at once.
    void endDuringACallWithTheEngineStopped_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("SIGTERM") << "SIGTERM" << QStringList();
        QTest::newRow("SIGTERM, then SIGINT during the wait") << "SIGTERM twice" << QStringList();
        QTest::newRow("tray Quit") << "tray Quit"
                                   << QStringList{"Would you like to quit ORVI?",
                                                  "The ORVI Engine has not answered the Disconnect command in time: it "
                                                  "may still carry it out."};
    }
    void endDuringACallWithTheEngineStopped()
    {
        QFETCH(QString, end);
        QFETCH(QStringList, shown);
        const bool second = end == "SIGTERM twice";
        const int limit = second ? 20000 : 1200;
        SystemEnds ends(limit);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        ends.watch(cb->w);
        const QList<int> &exits = ends.exits;
        QVERIFY(openCall("call button"));
        // A poll left in an exchange of its own outlasts the wait for it.
        Timings::set(Timings::ThreadStop, limit / 4);
        dialogs.clear();
        QElapsedTimer since;
        if (end == "tray Quit") {
            // Stopped once the quit is confirmed: the tray menu's own wait lets the
            // call page's timers send their commands before.
            dialogs.onExec([&](QDialog *dialog) {
                auto *box = qobject_cast<CMsgBox *>(dialog);
                if (box && box->textLabel()->text() == "Would you like to quit ORVI?") {
                    cb->engine().setPaused(true);
                    since.start();
                }
            });
        } else {
            cb->engine().setPaused(true);
            since.start();
        }
        std::atomic<qint64> secondAt{-1};
        std::thread asker;
        if (second) {
            // The window's thread waits for the engine: the second request comes
            // from beside it, once the wait shows.
            asker = std::thread([&] {
                while (!WaitCursorWatch::waitCursorShown() && since.elapsed() < limit)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ::raise(SIGINT);
                secondAt = since.elapsed();
                // The process goes on here: the end's waits return.
                cb->engine().setPaused(false);
            });
        }
        const auto joined = qScopeGuard([&asker] {
            if (asker.joinable())
                asker.join();
        });
        if (end == "tray Quit") {
            dialogs.answer(1);   // "Would you like to quit ORVI?"
            QVERIFY(ChooseMenuEntry(cb->w->m_pTrayMenu, "&Quit"));
        } else {
            ::raise(SIGTERM);
        }
        QTRY_VERIFY(!exits.isEmpty());
        const qint64 ms = since.elapsed();
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(!g_GetCurrentStatusThread.isRunning());
        QCOMPARE(dialogs.texts(), shown);
        if (second) {
            asker.join();
            QCOMPARE(g_endedAtOnce.load(), 0);
            // Taken in the hang-up's wait, long before its exchange could return.
            QVERIFY2(secondAt >= 0 && secondAt < limit / 2, qPrintable(QString::number(secondAt)));
        } else {
            QCOMPARE(g_endedAtOnce.load(), -1);
            // The poll's exchange, then the hang-up's: nothing waits longer.
            QVERIFY2(ms >= limit - 20 && ms < 2 * limit + 2000, qPrintable(QString::number(ms)));
            cb->engine().setPaused(false);
        }
    }

    // Requests of the system to end the console while the window is held in a
    // command's wait for a stopped engine (here the call's wait for the engine's
    // turn, which the status poll holds through its own exchange), where no
    // event loop runs; the engine goes on once they have come. A second request
    // of its own, while the first still waits to be taken, ends the console at
    // once with 0, long before the wait could return. The first alone (and the
    // two signals a session's end sends together are one request) ends it in
    // order once the wait has returned: the call, not sent by then, never goes,
    // and no hang-up goes for it.
    void endRequestsDuringACommandsWait_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("atOnce");
        const int apart = TwoEndRequests::Apart;
        QTest::newRow("SIGTERM alone") << int(SIGTERM) << 0 << 0 << false;
        QTest::newRow("SIGTERM and SIGHUP together (a session's end)") << int(SIGTERM) << int(SIGHUP) << 0 << false;
        QTest::newRow("SIGTERM, then SIGTERM") << int(SIGTERM) << int(SIGTERM) << apart << true;
        QTest::newRow("SIGTERM, then SIGINT") << int(SIGTERM) << int(SIGINT) << apart << true;
    }
    void endRequestsDuringACommandsWait()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, gap);
        QFETCH(bool, atOnce);
        const int limit = 20000;
        SystemEnds ends(limit);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        ends.watch(cb->w);
        RecordedImmediateEnd recorded;
        QVERIFY(cb->followEngineCall());
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        // The poll's exchange, held: it keeps the engine's turn.
        QTRY_VERIFY(cb->engine().heldCommands().contains("42"));
        {
            // Once both have gone the engine goes on, and with it the process
            // an immediate end would have ended.
            TwoEndRequests requests(first, second, gap, limit, [this] { cb->engine().setPaused(false); });
            cb->clickCall("Alice Archer");
            requests.join();
            QVERIFY2(requests.secondAt() >= 0, "the call's wait did not show");
            QCOMPARE(requests.codeAfterSecond(), atOnce ? 0 : -1);
            QVERIFY2(requests.secondAt() < limit / 2, qPrintable(QString::number(requests.secondAt())));
        }
        QVERIFY(dialogs.texts().isEmpty());
        QTRY_COMPARE(ends.exits, QList<int>{0});
        if (!atOnce)
            QCOMPARE(RecordedImmediateEnd::code().load(), -1);
        QVERIFY(cb->engineTookWhatWasSent());
        QCOMPARE(cb->sent("12").size(), 0);
        QCOMPARE(cb->sent("31").size(), 0);
    }

    // A second request of the system while the window is held in a command's
    // wait (the engine took the command and answers nothing) or in one of the
    // console's own pauses ends the console at once, within about a second, and
    // waits for nothing: the hang-up the end owes goes all the same, before the
    // end, to an engine that may still place or hold a call: a Call it took, a
    // call on air. Without a call nothing goes.
    void endAtOnceSendsTheHangUpItOwes_data()
    {
        QTest::addColumn<QString>("call");   // before the wait
        QTest::addColumn<QByteArray>("held");   // the command the engine leaves unanswered; none: a pause holds
        QTest::addColumn<int>("hangUps");
        QTest::newRow("a Call under way") << "none" << QByteArray("12") << 1;
        QTest::newRow("a row's call on air, a mute's wait") << "call button" << QByteArray("35") << 1;
        QTest::newRow("a call line on air, a mute's wait") << "connect" << QByteArray("35") << 1;
        QTest::newRow("no call, a mute's wait") << "none" << QByteArray("35") << 0;
        QTest::newRow("a call line answered as host, the conference-join pause") << "none" << QByteArray() << 1;
        QTest::newRow("two call lines, the other one's tab: the pause between call lines")
            << "two lines" << QByteArray() << 1;
    }
    void endAtOnceSendsTheHangUpItOwes()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, held);
        QFETCH(int, hangUps);
        // The requests come once the wait shows, at half the limit from here at
        // the latest: that half also holds what comes before the wait (the
        // Accept's exchanges with the engine before the conference-join pause),
        // which a loaded machine stretches past a second.
        const int limit = 4000;
        SystemEnds ends(limit);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        ends.watch(cb->w);
        RecordedImmediateEnd recorded;
        QVERIFY(cb->followEngineCall());
        QVERIFY(openCall(call, &dialogs));
        // The pauses outlast the requests and the end at once they bring, which
        // come halfway through them at the latest.
        Timings::set(Timings::ConferenceJoinWait, limit);
        Timings::set(Timings::CallLineSwitchPause, limit);
        cb->engine().clearLog();
        EngineStandin::Response silent;
        silent.silent = true;
        if (!held.isEmpty())
            cb->engine().script(held, silent);
        int hangUpsAtEnd = -1;
        {
            // Once the end at once has gone, the engine closes the command's
            // connection, as the bound would have ended its wait, only sooner.
            const auto closeHeld = [this, held] {
                EngineStandin::Response closed;
                closed.closeWithoutAnswer = true;
                cb->engine().clearScripts();
                cb->engine().scriptOnce(held, closed);
                cb->engine().endSilence();
            };
            // They come once the wait shows, or halfway through it all the same:
            // the hang-up is what they must bring, from inside the wait.
            TwoEndRequests requests(
                SIGTERM, SIGTERM, TwoEndRequests::Apart, limit / 2, closeHeld,
                [&] {
                    // What the end sent before it ended.
                    if (cb->engineTookWhatWasSent())
                        hangUpsAtEnd = cb->sent("31").size();
                },
                true);
            if (held == "12")
                cb->clickCall("Alice Archer");
            else if (held == "35")
                QTest::mouseClick(g_MainForm.outputDevSpeakerTb, Qt::LeftButton);
            else if (call == "two lines")
                QTest::mouseClick(cb->tab(0), Qt::LeftButton);
            else
                cb->answer("Bob Baker", true);
            requests.join();
            QCOMPARE(requests.codeAfterSecond(), 0);
            QCOMPARE(hangUpsAtEnd, hangUps);
            QVERIFY2(requests.waitShown(), "the wait did not show");
        }
        QVERIFY(cb->engine().commands().contains("marker"));
        // The end recorded instead, the first request's end goes on once the wait is over.
        QTRY_COMPARE(ends.exits, QList<int>{0});
    }

    // A call the stopped engine took and left unanswered may be placed once it
    // goes on: an end meanwhile hangs it up as well, so that no call is left on
    // air after the console has gone. The end may come after the message that
    // the engine has not answered, or while it is on screen (its answerer waits
    // as the box does, in an event loop of its own).
    void endWithAnUnansweredCall_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("duringMessage");
        QTest::newRow("row's call button, end after the message") << "call button" << false;
        QTest::newRow("row's call button, end during the message") << "call button" << true;
        QTest::newRow("connect, end during the message") << "connect" << true;
    }
    void endWithAnUnansweredCall()
    {
        const QString notAnswered =
            "The ORVI Engine has not answered the Call command in time: it may still carry it out.";
        QFETCH(QString, way);
        QFETCH(bool, duringMessage);
        SystemEnds ends(1500);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        ends.watch(cb->w);
        const QList<int> &exits = ends.exits;
        QVERIFY(cb->followEngineCall());
        // The exchanges with the stopped engine run out sooner than the sign-in's
        // could (still longer than the wait sign's moment).
        Timings::set(Timings::ReceiveLimit, 400);
        // The poll waits for the engine lock the message holds: its end is not
        // waited for long.
        Timings::set(Timings::ThreadStop, 300);
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        bool endedInMessage = false;
        if (duringMessage) {
            dialogs.onExec([&](QDialog *dialog) {
                auto *box = qobject_cast<CMsgBox *>(dialog);
                if (!box || box->textLabel()->text() != notAnswered)
                    return;
                ::raise(SIGTERM);
                endedInMessage = QTest::qWaitFor([&] { return !exits.isEmpty(); }, 30000);
            });
        }
        if (way == "connect")
            cb->connectTo({"Alice Archer"});
        else
            cb->clickCall("Alice Archer");
        QCOMPARE(dialogs.texts(), QStringList{notAnswered});
        if (duringMessage) {
            QVERIFY2(endedInMessage, "the end did not come while the message was on screen");
        } else {
            ::raise(SIGTERM);
            QTRY_VERIFY(!exits.isEmpty());
        }
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(g_endedAtOnce.load(), -1);
        cb->engine().setPaused(false);
        QTRY_COMPARE(cb->sent("31").size(), 1);
        QList<QByteArray> order;
        for (const QByteArray &c : cb->engine().commands()) {
            const QByteArray code = EngineStandin::codeOf(c);
            if (code == "12" || code == "31")
                order << code;
        }
        QCOMPARE(order, (QList<QByteArray>{"12", "31"}));
    }

    // A row's call the engine placed and reports ringing has no page yet; quitting
    // hangs it up all the same, or it would come on air once answered.
    void quitHangsUpARingingCall()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        QVERIFY(cb->followEngineCall());
        QByteArray ringing = cb->demo().statusReply();
        QVERIFY(ringing.contains("Idle"));
        ringing.replace("Idle", "Alerting");
        cb->engine().script("42", EngineStandin::Response::accept(ringing));
        cb->engine().clearLog();
        cb->clickCall("Alice Archer");
        QVERIFY(WaitForStep([this] { return cb->w->LastEngineCallState == QLatin1String("Alerting"); }));
        QVERIFY(!cb->w->CallsOpen());
        QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(cb->sent("31").size(), 1);
        QVERIFY(dialogs.texts().isEmpty());
    }

    // Quitting while a call is open hangs it up ("31") before the console goes,
    // whichever way the call was made; with no call nothing reaches the engine.
    void quitHangsUpTheOpenCall_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("hangUps");
        QTest::newRow("row's call button") << "call button" << 1;
        QTest::newRow("connect") << "connect" << 1;
        QTest::newRow("no call") << "none" << 0;
    }
    void quitHangsUpTheOpenCall()
    {
        QFETCH(QString, way);
        QFETCH(int, hangUps);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        QVERIFY(openCall(way));
        cb->engine().clearLog();
        QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(cb->sent("31").size(), hangUps);
        QVERIFY(dialogs.texts().isEmpty());
    }

    // The window closed as the operator closes it (its X) during a row's call:
    // the engine's call is hung up. Last: the close also ends the event loop.
    void windowCloseHangsUpTheRowsCall()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        QVERIFY(openCall("call button"));
        cb->engine().clearLog();
        QVERIFY(cb->w->close());
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(cb->sent("31"), QList<QByteArray>{"31"});
    }

private:
    // A call the engine has taken, shown as the operator made it: a row's call
    // button (a page of its own), connect (a call line), or "two lines" (Alice's
    // line held by Bob's, `dialogs` answering the hold question); "none" makes
    // none.
    bool openCall(const QString &way, ScriptedDialogs *dialogs = nullptr)
    {
        if (way == "none")
            return cb->w->Calls.CallLineCount == 0 && !cb->w->Calls.MirroredPage;
        if (!cb->followEngineCall())
            return false;
        if (way == "call button")
            cb->clickCall("Alice Archer");
        else
            cb->connectTo({"Alice Archer"});
        if (!WaitForStep([this] { return cb->w->LastEngineCallState == QLatin1String("On Call")
                                         && cb->w->Calls.MirroredPage; }))
            return false;
        if (way != "two lines")
            return cb->w->Calls.CallLineCount == (way == "connect" ? 1 : 0);
        // A second line, Bob's, holds Alice's and is the one shown.
        if (!dialogs)
            return false;
        QTest::mouseClick(g_MainForm.phonebookTb, Qt::LeftButton);
        dialogs->answer(1);
        QPointer<CallPage> alice = cb->w->Calls.MirroredPage;
        cb->connectTo({"Bob Baker"});
        return WaitForStep([this, alice] { return cb->w->Calls.MirroredPage && cb->w->Calls.MirroredPage != alice; })
               && cb->w->Calls.CallLineCount == 2 && !cb->name(0)->property("ActivityStatus").toBool();
    }
};

QTEST_MAIN(TstHangUp)
#include "tst_hang_up.moc"
