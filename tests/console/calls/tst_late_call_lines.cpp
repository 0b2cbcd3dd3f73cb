#include <QtTest>

#include "CallKit.h"
#include "CMsgBox.h"

#include <QPointer>

// Calls the engine takes but answers late: a reply that comes after the
// receive bound, a START it carries out once it goes on, and a call's
// recording toggled while it is stopped.
class TstLateCallLines : public CallTest
{
    Q_OBJECT

    static QString notAnswered()
    {
        return QStringLiteral("The ORVI Engine has not answered the Call command in time: it may still carry it out.");
    }

    // Bob called by his row's call button, or by his box and START.
    void callBob(const QString &way) const
    {
        if (way == "call button")
            cb->clickCall("Bob Baker");
        else
            cb->connectTo({"Bob Baker"});
    }

    // The status display past a few answers of the engine after now: the
    // poll has had them (it polls faster here than the display shows), and
    // the display's timer has come round since.
    bool pollsGoOn() const
    {
        const int polls = cb->engine().count("42");
        if (!QTest::qWaitFor([&] { return cb->engine().count("42") > polls + 4; }, StepWaitMs))
            return false;
        QTest::qWait(2 * cb->w->GetStatusTimer->interval());
        return true;
    }

private slots:
    // The engine takes the Call ("01") in time, but its reply comes after the
    // bound: what it made of the Call is not known, as with a Call it left
    // unanswered. No line nor page stands for a call the engine may not have,
    // and once it answers again and shows no call, Bob is called anew and its
    // reply in time ("Participant Offline") is told.
    void callReplyAfterTheBoundIsNotKnown_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("call button") << "call button";
        QTest::newRow("START") << "START";
    }
    void callReplyAfterTheBoundIsNotKnown()
    {
        QFETCH(QString, way);
        const int limit = 1500;
        const ShortReceiveLimit shortLimit(limit);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        EngineStandin::Response late = EngineStandin::Response::accept("Participant Offline");
        late.replyGapMs = 2 * limit;
        cb->engine().scriptOnce("12", late);
        cb->engine().clearLog();
        callBob(way);
        QCOMPARE(dialogs.texts(), QStringList{notAnswered()});
        QCOMPARE(cb->calls()->columnCount(), 0);
        QVERIFY(cb->callPages().isEmpty());

        QVERIFY(pollsGoOn());
        QCOMPARE(cb->w->LastEngineCallState, QString("Idle"));
        QCOMPARE(cb->calls()->columnCount(), 0);
        QVERIFY(cb->callPages().isEmpty());

        cb->engine().scriptOnce("12", EngineStandin::Response::accept("Participant Offline"));
        callBob(way);
        QCOMPARE(dialogs.texts(), QStringList({notAnswered(), "Participant Offline!!!"}));
        QCOMPARE(cb->sent("12"), QList<QByteArray>({"12$2$bob", "12$2$bob"}));
        QCOMPARE(cb->calls()->columnCount(), 0);
        QVERIFY(cb->callPages().isEmpty());
    }

    // START for Bob while the engine is stopped (kill -STOP): the Call goes
    // unanswered. Carried out once the engine goes on, the call gets the line
    // START makes for a call taken in time: its tab, and its page, which the
    // tab brings back once the phonebook is shown; also when Bob's set rings
    // first, however long, once he takes the call, and once a read of his
    // call that told nothing (its reply cut) is read again. Refused, or ringing and
    // then not taken, or another call taken meanwhile, no line is made, nor
    // later for a call of Bob's the engine takes.
    void lateStartGetsItsCallLine_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("carried out") << "taken";
        QTest::newRow("carried out, its call's first read cut") << "taken, read cut";
        QTest::newRow("refused") << "refused";
        QTest::newRow("rings, then taken") << "rings, taken";
        QTest::newRow("rings, not taken") << "rings, not taken";
        QTest::newRow("rings, another call taken") << "rings, another call";
    }
    void lateStartGetsItsCallLine()
    {
        QFETCH(QString, engine);
        const bool rings = engine.startsWith("rings");
        const ShortReceiveLimit shortLimit(1500);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        if (rings)
            cb->demo().setRing(-1);
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        cb->connectTo({"Bob Baker"});
        QCOMPARE(dialogs.texts(), QStringList{notAnswered()});
        QCOMPARE(cb->calls()->columnCount(), 0);

        if (engine == "refused")
            cb->engine().script("12", EngineStandin::Response::refuse());
        if (engine == "taken, read cut") {
            const QByteArray whole = cb->demo().callState();
            cb->engine().scriptOnce("14", EngineStandin::Response::accept(whole.left(whole.size() / 2)));
        }
        // The engine goes on: it carries out what it held, the Call first.
        cb->engine().setPaused(false);
        QVERIFY(QTest::qWaitFor([&] { return cb->engine().heldCommands().isEmpty(); }, StepWaitMs));
        if (rings) {
            // Nothing shows while Bob's set rings.
            QTRY_COMPARE(cb->w->LastEngineCallState, QString("Alerting"));
            QVERIFY(pollsGoOn());
            QCOMPARE(cb->calls()->columnCount(), 0);
            QVERIFY(cb->callPages().isEmpty());
            if (engine == "rings, not taken") {
                cb->demo().endCall();
            } else if (engine == "rings, another call") {
                cb->demo().offerCall("carol");
                cb->demo().answerCall();
            } else {
                cb->demo().answerCall();
            }
        }
        if (engine != "taken" && engine != "rings, taken" && engine != "taken, read cut") {
            if (engine == "rings, another call") {
                // Carol's call shows on a page of its own.
                QTRY_VERIFY(cb->w->Calls.MirroredPage);
                QCOMPARE(cb->w->Calls.MirroredPage->m_ParticipantIndices, QList<int>{cb->row("Carol Cole")});
            } else {
                QTRY_COMPARE(cb->w->LastEngineCallState, QString("Idle"));
                QVERIFY(pollsGoOn());
                QVERIFY(cb->callPages().isEmpty());
                // A call of Bob's the engine takes later is not START's.
                cb->demo().offerCall("bob");
                cb->demo().answerCall();
                QTRY_VERIFY(cb->w->Calls.MirroredPage);
                QCOMPARE(cb->w->Calls.MirroredPage->m_ParticipantIndices, QList<int>{cb->row("Bob Baker")});
            }
            QVERIFY(pollsGoOn());
            QCOMPARE(cb->calls()->columnCount(), 0);
            QCOMPARE(cb->callPages(), QList<CallPage *>{cb->w->Calls.MirroredPage.data()});
            QCOMPARE(dialogs.texts(), QStringList{notAnswered()});
            QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
            return;
        }
        QTRY_COMPARE(cb->calls()->columnCount(), 1);
        CallPage *bob = cb->w->Calls.Lines.PageAt(cb->calls(), 0);
        QVERIFY(bob);
        QCOMPARE(cb->tab(0)->toolTip(), QString("Bob Baker"));
        QCOMPARE(cb->w->Calls.MirroredPage.data(), bob);
        QCOMPARE(cb->shownPage(), bob);
        QTRY_COMPARE(CallBench::tile(bob, 0)->GetStatusLabel()->text(), QString("Connected"));
        QCOMPARE(cb->callPages(), QList<CallPage *>{bob});
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});

        QTest::mouseClick(g_MainForm.phonebookTb, Qt::LeftButton);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
        const QRect tab = cb->calls()->visualRect(cb->calls()->model()->index(0, 0));
        QTest::mouseClick(cb->calls()->viewport(), Qt::LeftButton, {}, tab.center());
        QCOMPARE(cb->shownPage(), bob);
        QCOMPARE(dialogs.texts(), QStringList{notAnswered()});
    }

    // START for Bob while the engine is stopped, carried out once it goes on,
    // and Bob's set rings: START would have made his line at once for a call
    // taken in time, so a second call to Bob meanwhile (START again, or his
    // row's call button) meets that line, says so and sends no second "12",
    // also while the engine's status cannot be read. Once Bob takes the call it
    // has its one line and page; once his set stops ringing untaken, a call to
    // him goes anew.
    void secondCallWhileALateStartRings_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("START again, taken") << "START" << "taken";
        QTest::newRow("call button, taken") << "call button" << "taken";
        QTest::newRow("START again, status refused, taken") << "START" << "status refused";
        QTest::newRow("START again, not taken") << "START" << "not taken";
        QTest::newRow("call button, not taken") << "call button" << "not taken";
    }
    void secondCallWhileALateStartRings()
    {
        QFETCH(QString, way);
        QFETCH(QString, outcome);
        const ShortReceiveLimit shortLimit(1500);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        cb->demo().setRing(-1);
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        cb->connectTo({"Bob Baker"});
        QStringList said{notAnswered()};
        QCOMPARE(dialogs.texts(), said);
        cb->engine().setPaused(false);
        QVERIFY(QTest::qWaitFor([&] { return cb->engine().heldCommands().isEmpty(); }, StepWaitMs));
        QTRY_COMPARE(cb->w->LastEngineCallState, QString("Alerting"));
        QVERIFY(pollsGoOn());
        if (outcome == "status refused") {
            cb->engine().script("42", EngineStandin::Response::refuse());
            const int polls = cb->engine().count("42");
            QTRY_VERIFY(cb->engine().count("42") > polls + 2);
        }

        callBob(way);
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        said << "Call is already in progress with bob.";
        QCOMPARE(dialogs.texts(), said);
        QCOMPARE(cb->calls()->columnCount(), 0);
        QVERIFY(cb->callPages().isEmpty());
        cb->engine().clearScripts();

        if (outcome == "not taken") {
            cb->demo().endCall();
            QTRY_COMPARE(cb->w->LastEngineCallState, QString("Idle"));
            QVERIFY(pollsGoOn());
            callBob(way);
            QCOMPARE(cb->sent("12"), QList<QByteArray>({"12$2$bob", "12$2$bob"}));
            QCOMPARE(dialogs.texts(), said);
            // Answered in time: START's line at once, the call button's none.
            QCOMPARE(cb->calls()->columnCount(), way == "START" ? 1 : 0);
            return;
        }
        cb->demo().answerCall();
        QTRY_COMPARE(cb->calls()->columnCount(), 1);
        CallPage *bob = cb->w->Calls.Lines.PageAt(cb->calls(), 0);
        QVERIFY(bob);
        QCOMPARE(cb->tab(0)->toolTip(), QString("Bob Baker"));
        QCOMPARE(cb->w->Calls.MirroredPage.data(), bob);
        QTRY_COMPARE(CallBench::tile(bob, 0)->GetStatusLabel()->text(), QString("Connected"));
        QVERIFY(pollsGoOn());
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->callPages(), QList<CallPage *>{bob});
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        QCOMPARE(dialogs.texts(), said);
    }

    // A Call left unanswered (the engine stopped) is settled by the engine's
    // status after it. While no status can be read (the poll refused, or its
    // reply cut short), a Call asked for again reads the status first, says
    // that it is not known, and sends nothing: a second "12" could place a
    // second call. Once a status tells, a call placed late shows as the
    // engine's, and one refused is asked for anew.
    void lateCallIsSettledByAStatusRead_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("refused");   // the Call, once the engine goes on
        QTest::addColumn<QString>("read");   // what the status polls meet: refused, cut
        QTest::newRow("carried out, status refused, START again") << "START" << false << "refused";
        QTest::newRow("carried out, status cut, call button again") << "call button" << false << "cut";
        QTest::newRow("refused, status refused, START again") << "START" << true << "refused";
        QTest::newRow("refused, status cut, call button again") << "call button" << true << "cut";
    }
    void lateCallIsSettledByAStatusRead()
    {
        QFETCH(QString, way);
        QFETCH(bool, refused);
        QFETCH(QString, read);
        const ShortReceiveLimit shortLimit(1500);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        callBob(way);
        QStringList said{notAnswered()};
        QCOMPARE(dialogs.texts(), said);
        QCOMPARE(cb->calls()->columnCount(), 0);

        if (refused)
            cb->engine().scriptOnce("12", EngineStandin::Response::refuse());
        if (read == "refused") {
            cb->engine().script("42", EngineStandin::Response::refuse());
        } else {
            const QByteArray whole = cb->demo().statusReply();
            cb->engine().script("42", EngineStandin::Response::accept(whole.left(whole.indexOf('+') + 3)));
        }
        cb->engine().setPaused(false);
        QTRY_COMPARE(cb->sent("12").size(), 1);
        const int polls = cb->engine().count("42");
        QTRY_VERIFY(cb->engine().count("42") > polls + 2);
        // And a status display since, which finds no status after the Call.
        QSignalSpy display(cb->w->GetStatusTimer, &QTimer::timeout);
        QVERIFY(display.wait(StepWaitMs));
        QVERIFY(!cb->w->Calls.MirroredPage);
        QCOMPARE(dialogs.texts(), said);

        callBob(way);
        said << "It is not known whether the ORVI Engine has placed the call: it answers again, but the Call it did "
                "not answer in time may or may not have been carried out.";
        QCOMPARE(dialogs.texts(), said);
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        QVERIFY(!cb->w->Calls.MirroredPage);

        cb->engine().clearScripts();
        QVERIFY(pollsGoOn());
        if (refused) {
            QVERIFY(!cb->w->Calls.MirroredPage);
            callBob(way);
        }
        // The engine's call on a page of its own; START's has its call line.
        QTRY_VERIFY(cb->w->Calls.MirroredPage);
        CallPage *bob = cb->w->Calls.MirroredPage.data();
        QTRY_COMPARE(CallBench::tile(bob, 0)->GetStatusLabel()->text(), QString("Connected"));
        QTRY_COMPARE(cb->calls()->columnCount(), way == "START" ? 1 : 0);
        QCOMPARE(cb->sent("12").size(), refused ? 2 : 1);
        QCOMPARE(dialogs.texts(), said);
    }

    // The record button while the engine is stopped: its "58" goes unanswered
    // and the button shows the state before the click; a second press sends
    // no second toggle, which would undo the first. Once the engine goes on it
    // records the call, or refuses the toggle, and the button says which, as
    // its call record tells. A call record that tells nothing (refused, cut
    // short) leaves it unknown: said once by the status display, and at every
    // press, which sends nothing, until a call record tells.
    void lateRecordingGoesByTheEngine_data()
    {
        QTest::addColumn<QString>("goesOn");   // carry out, refuse
        QTest::addColumn<QString>("read");     // its first "14" after: whole, refused once, cut once; refused until pressed
        QTest::addColumn<bool>("pressedWhileStopped");
        QTest::newRow("carried out, pressed again while stopped") << "carry out" << "whole" << true;
        QTest::newRow("refused, pressed again while stopped") << "refuse" << "whole" << true;
        QTest::newRow("carried out, read refused once") << "carry out" << "refused once" << false;
        QTest::newRow("refused, read cut once") << "refuse" << "cut once" << false;
        QTest::newRow("carried out, read refused, pressed again") << "carry out" << "refused" << false;
    }
    void lateRecordingGoesByTheEngine()
    {
        QFETCH(QString, goesOn);
        QFETCH(QString, read);
        QFETCH(bool, pressedWhileStopped);
        const bool records = goesOn == "carry out";
        const ShortReceiveLimit shortLimit(1500);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        cb->connectTo({"Bob Baker"});
        QTRY_VERIFY(cb->shownPage());
        CallPage *page = cb->shownPage();
        QTRY_COMPARE(CallBench::tile(page, 0)->GetStatusLabel()->text(), QString("Connected"));
        QToolButton *record = page->m_pRecordButton;
        QVERIFY(!record->isChecked());
        dialogs.clear();
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        QTest::mouseClick(record, Qt::LeftButton);
        const QString notAnswered =
            QStringLiteral("The ORVI Engine has not answered the Call Recording command in time: it may still carry it out.");
        const QString notKnown =
            QStringLiteral("It is not known whether the ORVI Engine has toggled the call recording: it answers again, "
                           "but the Call Recording it did not answer in time may or may not have been carried out.");
        QStringList said{notAnswered};
        QCOMPARE(dialogs.texts(), said);
        QVERIFY(!record->isChecked());
        QCOMPARE(record->toolTip(), QString("Start Recording"));
        if (pressedWhileStopped) {
            QTest::mouseClick(record, Qt::LeftButton);
            said << "The ORVI Engine has not answered the last Call Recording yet: no Call Recording is sent before "
                    "it answers.";
            QCOMPARE(dialogs.texts(), said);
            QVERIFY(!record->isChecked());
        }

        // What the engine makes of the toggle, and of the first question about its call after it.
        if (goesOn == "refuse")
            cb->engine().scriptOnce("58", EngineStandin::Response::refuse());
        if (read == "refused")
            cb->engine().script("14", EngineStandin::Response::refuse());
        if (read == "refused once")
            cb->engine().scriptOnce("14", EngineStandin::Response::refuse());
        if (read == "cut once") {
            const QByteArray whole = cb->demo().callState();
            cb->engine().scriptOnce("14", EngineStandin::Response::accept(whole.left(whole.size() / 2)));
        }
        cb->engine().setPaused(false);
        if (read != "whole") {
            said << notKnown;
            QTRY_COMPARE(dialogs.texts(), said);
        }
        if (read == "refused") {
            // Said once, however often the status display asks meanwhile; a
            // press asks too, says it, and sends nothing.
            const int asked = cb->engine().count("14");
            QTRY_VERIFY(cb->engine().count("14") > asked + 2);
            QCOMPARE(dialogs.texts(), said);
            QTest::mouseClick(record, Qt::LeftButton);
            said << notKnown;
            QCOMPARE(dialogs.texts(), said);
            QVERIFY(!record->isChecked());
            cb->engine().clearScripts();
        }
        QTRY_COMPARE(record->isChecked(), records);
        QCOMPARE(record->toolTip(), QString(records ? "Stop Recording" : "Start Recording"));
        QVERIFY(pollsGoOn());
        QCOMPARE(record->isChecked(), records);
        QCOMPARE(cb->sent("58"), QList<QByteArray>{"58"});
        QCOMPARE(dialogs.texts(), said);

        // Answered in time, a press toggles it.
        QTest::mouseClick(record, Qt::LeftButton);
        QCOMPARE(cb->sent("58").size(), 2);
        QCOMPARE(record->isChecked(), !records);
        QCOMPARE(record->toolTip(), QString(records ? "Start Recording" : "Stop Recording"));
        QCOMPARE(dialogs.texts(), said);
        // The engine records as the button shows.
        QVERIFY(cb->demo().callState().split('$').value(39) == (records ? "0" : "1"));
    }
};

QTEST_MAIN(TstLateCallLines)
#include "tst_late_call_lines.moc"
