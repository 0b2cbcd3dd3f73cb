#include <QtTest>

#include "CallKit.h"
#include "ChatArea.h"
#include "CMsgBox.h"
#include "ConsoleStart.h"
#include "MenuChoice.h"
#include "WaitCursorWatch.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPointer>

#include <csignal>
#include <thread>

namespace {
// The system's requests end the window as they end the program, each end
// recorded instead of carried out; undone with the object.
struct RecordedEnds {
    QList<int> exits;
    explicit RecordedEnds(MainScreen *w)
    {
        MainScreen::EndProcess = [this](int code) { exits << code; };
        EndOnSystemRequests(w);
    }
    ~RecordedEnds()
    {
        StopEndingOnSystemRequests();
        MainScreen::EndProcess = nullptr;
    }
    RecordedEnds(const RecordedEnds &) = delete;
    RecordedEnds &operator=(const RecordedEnds &) = delete;
};
}

// Dialing while a call runs and while the engine waits: a second call beside a
// row's call, a call the engine took and answered late (or refused late), an
// end on a held line, and the logout and the end during the hold question that
// leave no call behind.
class TstDialingWaits : public CallTest
{
    Q_OBJECT

private slots:
    // A second call while a row's call runs follows the rules of a second call
    // by START: the hold question first (NO calls nobody), a contact already in
    // the call is not called again; once the engine has taken the new call it is
    // the one shown, END ends it with nothing left behind, and the next START
    // finds no call to hold.
    void secondCallWhileARowsCallRuns_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("shown");
        const QStringList hold{"Do you want to put current call on hold?"};
        const QStringList already{"Call is already in progress with alice."};
        for (const QString way : {"call button", "connect"}) {
            const QByteArray w = way.toLatin1();
            QTest::newRow(w + ", hold: yes") << way << "Bob Baker" << 1 << hold;
            QTest::newRow(w + ", hold: closed") << way << "Bob Baker" << 0 << hold;
            QTest::newRow(w + ", hold: no") << way << "Bob Baker" << 2 << hold;
            QTest::newRow(w + ", same contact") << way << "Alice Archer" << 0 << already;
        }
    }
    void secondCallWhileARowsCallRuns()
    {
        QFETCH(QString, way);
        QFETCH(QString, contact);
        QFETCH(int, answer);
        QFETCH(QStringList, shown);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        const QPointer<CallPage> alice = cb->callAliceConnected();
        QVERIFY(alice);
        QCOMPARE(cb->calls()->columnCount(), 0);

        cb->engine().clearLog();
        dialogs.answer(answer);
        if (way == "connect")
            cb->connectTo({contact});
        else
            cb->clickCall(contact);
        QCOMPARE(dialogs.texts(), shown);
        const bool placed = contact == "Bob Baker" && answer != 2;
        QCOMPARE(cb->sent("12"), placed ? QList<QByteArray>{"12$2$bob"} : QList<QByteArray>());
        if (!placed) {
            QCOMPARE(cb->w->Calls.MirroredPage.data(), alice.data());
            QCOMPARE(cb->shownPage(), alice.data());
            QCOMPARE(cb->callPages(), QList<CallPage *>{alice});
            QCOMPARE(cb->calls()->columnCount(), 0);
            return;
        }
        // The engine's call is Bob's now: his page shows it, Alice's went with it.
        const bool line = way == "connect";
        QTRY_VERIFY(cb->w->Calls.MirroredPage && alice.isNull());
        CallPage *bob = cb->w->Calls.MirroredPage;
        QCOMPARE(CallBench::tile(bob, 0)->toolTip(), QString("Bob Baker"));
        QTRY_COMPARE(CallBench::tile(bob, 0)->GetStatusLabel()->text(), QString("Connected"));
        QCOMPARE(cb->shownPage(), bob);
        QCOMPARE(cb->callPages(), QList<CallPage *>{bob});
        QCOMPARE(cb->calls()->columnCount(), line ? 1 : 0);
        QCOMPARE(cb->w->Calls.Lines.PageAt(cb->calls(), 0) == bob, line);

        QTest::mouseClick(g_MainForm.disconnectTb, Qt::LeftButton);
        QCOMPARE(cb->sent("31"), QList<QByteArray>{"31"});
        QTRY_VERIFY(cb->callPages().isEmpty());
        QCOMPARE(cb->calls()->columnCount(), 0);
        QCOMPARE(cb->w->Calls.CallLineCount, 0);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);

        dialogs.clear();
        cb->engine().clearLog();
        cb->connectTo({"Carol Cole"});
        QVERIFY(dialogs.texts().isEmpty());
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$carol"});
        QCOMPARE(cb->calls()->columnCount(), 1);
    }

    void lateCallIsShownOnceTheEngineAnswers_data()
    {
        QTest::addColumn<bool>("callOpen");
        QTest::addColumn<QString>("pressedAgain");   // how Bob is called again before the engine goes on
        QTest::newRow("first call") << false << "";
        QTest::newRow("second call, hold: yes") << true << "";
        QTest::newRow("first call, call button again") << false << "call button";
        QTest::newRow("second call, hold: yes, call button again") << true << "call button";
        QTest::newRow("first call, connect again") << false << "connect";
        QTest::newRow("second call, hold: yes, connect again") << true << "connect";
    }
    // An engine stopped while signed in (kill -STOP): a row's call button waits,
    // with the wait cursor over the window, and says that the engine has not
    // answered and may still place the call. Bob called
    // again (his call button, or his box and connect) while the engine still
    // answers nothing is not asked for again, nor the open call held for it: the
    // console says why. The engine places the call once it goes on, and the
    // window shows it then: the new call's page, "Connected", in place of the
    // call it replaced. It was asked for once.
    void lateCallIsShownOnceTheEngineAnswers()
    {
        QFETCH(bool, callOpen);
        QFETCH(QString, pressedAgain);
        // Long beside the wait sign's moment, short beside every other bound
        // the console knows (the worker threads' 5 s among them): the wait
        // measured below tells this bound from any other.
        const int limit = 1000;
        const ShortReceiveLimit shortLimit(limit);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        QPointer<CallPage> alice;
        if (callOpen) {
            alice = cb->callAliceConnected();
            QVERIFY(alice);
            dialogs.answer(1);
        }
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        WaitCursorWatch watch;
        QElapsedTimer held;
        held.start();
        cb->clickCall("Bob Baker");
        const qint64 ms = held.elapsed();
        watch.stop();
        const QString notAnswered =
            "The ORVI Engine has not answered the Call command in time: it may still carry it out.";
        QCOMPARE(dialogs.texts(), callOpen ? QStringList({"Do you want to put current call on hold?", notAnswered})
                                           : QStringList{notAnswered});
        QVERIFY2(ms >= limit - 20 && ms < 2 * limit + 2000, qPrintable(QString::number(ms)));
        QVERIFY(watch.seen());
        QCOMPARE(cb->w->Calls.MirroredPage.data(), alice.data());
        const int asked = dialogs.count();
        if (!pressedAgain.isEmpty()) {
            if (pressedAgain == "call button")
                cb->clickCall("Bob Baker");
            else
                cb->connectTo({"Bob Baker"});
            QCOMPARE(dialogs.texts().mid(asked),
                     QStringList{"The ORVI Engine has not answered the last Call yet: no Call is sent before it answers."});
            QCOMPARE(cb->calls()->columnCount(), 0);
            QCOMPARE(cb->w->Calls.MirroredPage.data(), alice.data());
        }

        cb->engine().setPaused(false);
        QTRY_VERIFY(cb->w->Calls.MirroredPage && cb->w->Calls.MirroredPage != alice);
        CallPage *bob = cb->w->Calls.MirroredPage;
        QCOMPARE(CallBench::tile(bob, 0)->toolTip(), QString("Bob Baker"));
        QTRY_COMPARE(CallBench::tile(bob, 0)->GetStatusLabel()->text(), QString("Connected"));
        QTRY_VERIFY(alice.isNull());
        QCOMPARE(cb->callPages(), QList<CallPage *>{bob});
        QCOMPARE(cb->shownPage(), bob);
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        QCOMPARE(dialogs.count(), asked + (pressedAgain.isEmpty() ? 0 : 1));
    }

    // The same stopped engine refuses the call once it goes on, answering a
    // connection the console has closed: the window shows the calls as the
    // engine reports them, none for Bob, and an open line is not held for a call
    // that did not come: it stays the engine's call, as its status shows it.
    void lateCallRefusedLeavesTheCallsAsTheEngineHasThem_data()
    {
        QTest::addColumn<bool>("lineOpen");   // Alice's call on a line of its own
        QTest::newRow("no call open") << false;
        QTest::newRow("a line open, hold: yes") << true;
    }
    void lateCallRefusedLeavesTheCallsAsTheEngineHasThem()
    {
        QFETCH(bool, lineOpen);
        const int limit = 1000;
        const ShortReceiveLimit shortLimit(limit);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        QPointer<CallPage> alice;
        if (lineOpen) {
            cb->connectTo({"Alice Archer"});
            QTRY_VERIFY(cb->w->Calls.MirroredPage);
            alice = cb->w->Calls.MirroredPage;
            QTRY_COMPARE(CallBench::tile(alice, 0)->GetStatusLabel()->text(), QString("Connected"));
            QVERIFY(cb->name(0)->property("ActivityStatus").toBool());
            dialogs.answer(1);
        }
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        cb->clickCall("Bob Baker");
        const QString notAnswered =
            "The ORVI Engine has not answered the Call command in time: it may still carry it out.";
        const QStringList shown =
            lineOpen ? QStringList({"Do you want to put current call on hold?", notAnswered}) : QStringList{notAnswered};
        QCOMPARE(dialogs.texts(), shown);

        // Read when the engine goes on, as a stopped process reads what waited.
        cb->engine().script("12", EngineStandin::Response::refuse());
        cb->engine().setPaused(false);
        QTRY_COMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        // Past the answer that settles the call, and the mirror of the engine's
        // call that follows it.
        const int polls = cb->engine().count("42");
        QTRY_VERIFY2(cb->engine().count("42") > polls + 4, "the status poll went no further");
        if (lineOpen)
            QTRY_VERIFY2(cb->engine().count("14") > 0, "the engine's call was not mirrored anew");
        QCOMPARE(cb->calls()->columnCount(), lineOpen ? 1 : 0);
        if (lineOpen) {
            QCOMPARE(cb->callPages(), QList<CallPage *>{alice.data()});
            QCOMPARE(cb->w->Calls.MirroredPage.data(), alice.data());
            QCOMPARE(CallBench::tile(alice, 0)->toolTip(), QString("Alice Archer"));
            QCOMPARE(CallBench::tile(alice, 0)->GetStatusLabel()->text(), QString("Connected"));
            QVERIFY2(cb->name(0)->property("ActivityStatus").toBool(), "Alice's line is held for a call refused");
        } else {
            QVERIFY(cb->callPages().isEmpty());
        }
        QCOMPARE(dialogs.texts(), shown);
    }

    // A line the engine took a call for, put on hold by a second call (START,
    // Actions > Call, or a row's call button, whose call the engine shows on a
    // page of its own): END pressed on the held line's tab hangs up the engine's
    // calls ("31"), and every line that stood for one goes with them, the held
    // line shown included: none is left "Connected" with no call behind it, and
    // its contact can be called again.
    void endOnAHeldLine_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("answer");   // to the hold question
        QTest::newRow("START, hold: yes") << "START" << 1;
        QTest::newRow("START, hold: closed") << "START" << 0;
        QTest::newRow("Actions > Call") << "Call" << 1;
        QTest::newRow("row's call button") << "call button" << 1;
    }
    void endOnAHeldLine()
    {
        QFETCH(QString, second);
        QFETCH(int, answer);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        MainScreen *w = cb->w;
        cb->connectTo({"Alice Archer"});
        QTRY_VERIFY(w->Calls.MirroredPage);
        CallPage *alice = w->Calls.MirroredPage;
        QCOMPARE(w->Calls.Lines.PageAt(cb->calls(), 0), alice);
        QTRY_COMPARE(CallBench::tile(alice, 0)->GetStatusLabel()->text(), QString("Connected"));

        QTest::mouseClick(g_MainForm.phonebookTb, Qt::LeftButton);
        cb->engine().clearLog();
        dialogs.answer(answer);
        if (second == "START") {
            cb->connectTo({"Carol Cole"});
        } else if (second == "Call") {
            cb->rowOf("Carol Cole").callCheckBox->setChecked(true);
            QVERIFY(PhonebookBench::choose(w->qMenuActions, "Call"));
        } else {
            cb->clickCall("Carol Cole");
        }
        QCOMPARE(dialogs.texts(), QStringList{"Do you want to put current call on hold?"});
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$carol"});
        // The engine's call is Carol's now; Alice's line waits on hold.
        QTRY_VERIFY(w->Calls.MirroredPage && w->Calls.MirroredPage != alice);
        CallPage *carol = w->Calls.MirroredPage;
        QTRY_COMPARE(CallBench::tile(carol, 0)->GetStatusLabel()->text(), QString("Connected"));
        QCOMPARE(cb->calls()->columnCount(), second == "call button" ? 1 : 2);
        QVERIFY(!cb->name(0)->property("ActivityStatus").toBool());

        QTest::mouseClick(cb->tab(0), Qt::LeftButton);
        QCOMPARE(cb->shownPage(), alice);
        dialogs.clear();
        cb->engine().clearLog();
        QTest::mouseClick(g_MainForm.disconnectTb, Qt::LeftButton);
        QCOMPARE(cb->sent("31"), QList<QByteArray>{"31"});
        QTRY_COMPARE(cb->calls()->columnCount(), 0);
        QVERIFY(cb->callPages().isEmpty());
        QCOMPARE(w->Calls.CallLineCount, 0);
        QVERIFY(!w->CallsOpen());
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
        QVERIFY(dialogs.texts().isEmpty());

        cb->engine().clearLog();
        cb->connectTo({"Alice Archer"});
        QVERIFY(dialogs.texts().isEmpty());
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$alice"});
        QCOMPARE(cb->calls()->columnCount(), 1);
    }

    // Signing out through the menu leaves no call of that sign-in behind, whatever
    // the phone area showed: the phonebook is the page, and after the next sign-in
    // a row's call to the same contact is a new call, which END ends.
    void logoutLeavesNoCallBehind_data()
    {
        QTest::addColumn<bool>("call");   // a row's call to Alice runs
        QTest::addColumn<bool>("chat");   // a chat with Bob is on show
        QTest::newRow("on a row's call") << true << false;
        QTest::newRow("on a chat") << false << true;
        QTest::newRow("on a chat during a row's call") << true << true;
    }
    void logoutLeavesNoCallBehind()
    {
        QFETCH(bool, call);
        QFETCH(bool, chat);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        MainScreen *w = cb->w;
        if (call) {
            QVERIFY(cb->callAliceConnected());
        }
        if (chat) {
            QTest::mouseClick(cb->rowOf("Bob Baker").chatButton, Qt::LeftButton);
            QTest::mouseClick(ChatArea::TabAt(0), Qt::LeftButton);
            QCOMPARE(PhoneAreaView, 0);
        }
        QVERIFY(PhonebookBench::choose(w->qMenuORVI, "LogOut"));
        QTRY_COMPARE(LoginState.load(), 0);
        QCOMPARE(PhoneAreaView, 2);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
        QVERIFY(cb->callPages().isEmpty());
        QVERIFY(!w->Calls.MirroredPage);
        QVERIFY(!w->CallsOpen());

        cb->engine().clearLog();
        LoginBench::logIn("demo-user", "secret");
        QTRY_VERIFY(LoginBench::setUpFinished(w) && LoginDataLoaded);
        QTRY_VERIFY(LoginBench::presenceOf(w, "alice") == 1 && w->LastEngineCallState == QLatin1String("Idle"));
        // The sign-in brought the station's call settings back: reporter calls, no question.
        w->m_nCallTypeDialog = 0;
        w->m_nCallType = 2;
        for (int round = 0; round < 2; ++round) {
            dialogs.clear();
            cb->engine().clearLog();
            cb->clickCall("Alice Archer");
            QCOMPARE(dialogs.texts().join(" | "), QString());
            QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$alice"});
            QTRY_VERIFY(w->Calls.MirroredPage);
            QTRY_COMPARE(CallBench::tile(w->Calls.MirroredPage, 0)->GetStatusLabel()->text(), QString("Connected"));
            QCOMPARE(cb->callPages().size(), 1);
            QTest::mouseClick(g_MainForm.disconnectTb, Qt::LeftButton);
            QCOMPARE(cb->sent("31"), QList<QByteArray>{"31"});
            QTRY_VERIFY(cb->callPages().isEmpty());
            QVERIFY(!w->CallsOpen());
        }
    }

    // The console ended while "Do you want to put current call on hold?" waits
    // (START for a second contact, a call answered from the incoming-call frame):
    // the end hangs up the open call and closes the question, and a console that
    // is gone places or takes no call.
    void endDuringTheHoldQuestion_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("end");
        for (const char *way : {"START", "answer"}) {
            for (const char *end : {"tray Quit", "SIGTERM"})
                QTest::addRow("%s, %s", way, end) << way << end;
        }
    }
    void endDuringTheHoldQuestion()
    {
        QFETCH(QString, way);
        QFETCH(QString, end);
        QVERIFY(cb->signIn());
        RecordedEnds ends(cb->w);
        const QList<int> &exits = ends.exits;
        ScriptedDialogs dialogs;
        cb->connectTo({"Bob Baker"});
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        cb->engine().clearLog();
        dialogs.clear();
        bool ended = false;
        dialogs.onExec([&](QDialog *dialog) {
            auto *box = qobject_cast<CMsgBox *>(dialog);
            if (ended || !box || box->textLabel()->text() != "Do you want to put current call on hold?")
                return;
            ended = true;
            if (end == "tray Quit") {
                dialogs.answer(1);   // "Would you like to quit ORVI?"
                dialogs.answer(0);   // the hold question, closed by the end as real boxes are
                QVERIFY(ChooseMenuEntry(cb->w->m_pTrayMenu, "&Quit"));
            } else {
                dialogs.answer(0);
                ::raise(SIGTERM);
                QTRY_VERIFY(!exits.isEmpty());
            }
            QCOMPARE(exits, QList<int>{0});
        });
        if (way == "START")
            cb->connectTo({"Alice Archer"});
        else
            cb->answer("Alice Archer", false);
        QVERIFY(ended);
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->sent("31").size(), 1);   // the open call, hung up by the end
        QVERIFY(cb->sent("12").isEmpty());
    }

    // The engine stopped (kill -STOP), so the status poll holds the engine's turn
    // through its own exchange: a Call pressed then waits for that turn, with the
    // wait cursor over the window, and the system asks the console to end
    // meanwhile. Once the engine goes on, the Call is not sent, nor anything
    // after it: no phone rings for a console that is gone, and the end has no
    // call to hang up.
    void callAfterTheEndWasAskedIsNotSent_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("signal");
        QTest::newRow("START, the call type answered, SIGTERM") << "START" << int(SIGTERM);
        QTest::newRow("START, the call type answered, SIGHUP") << "START" << int(SIGHUP);
        QTest::newRow("row's call button, SIGINT") << "call button" << int(SIGINT);
    }
    void callAfterTheEndWasAskedIsNotSent()
    {
        QFETCH(QString, way);
        QFETCH(int, signal);
        QVERIFY(cb->signIn());
        RecordedEnds ends(cb->w);
        const QList<int> &exits = ends.exits;
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        CallTypeSelectionForm *form = g_MainForm.pCallTypeSelectionForm;
        if (way == "START") {
            cb->w->m_nCallTypeDialog = 1;
            dialogs.onExec([form](QDialog *d) {
                QCOMPARE(d, form->qCallTypeSelectionDialog);
                QTest::mouseClick(form->qFieldReporterRadio, Qt::LeftButton);
                QTest::mouseClick(form->qCallTypeSelectionOKButton, Qt::LeftButton);
            });
        }
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        QTRY_VERIFY(cb->engine().heldCommands().contains("42"));
        bool waitShown = false;
        std::thread system([&] {
            waitShown = WaitCursorWatch::waitUntilShown();
            ::raise(signal);
            cb->engine().setPaused(false);
        });
        if (way == "START")
            cb->connectTo({"Alice Archer"});
        else
            cb->clickCall("Alice Archer");
        system.join();
        QVERIFY(waitShown);
        QTRY_COMPARE(exits, QList<int>{0});
        QVERIFY(cb->engineTookWhatWasSent());
        QCOMPARE(cb->sent("12"), QList<QByteArray>());
        QCOMPARE(cb->sent("31"), QList<QByteArray>());
        // No message: the call type asked, and nothing after it.
        QCOMPARE(dialogs.count(), way == "START" ? 1 : 0);
        QCOMPARE(cb->calls()->columnCount(), 0);
    }
};

QTEST_MAIN(TstDialingWaits)
#include "tst_dialing_waits.moc"
