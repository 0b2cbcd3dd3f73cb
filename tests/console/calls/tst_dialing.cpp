#include <QtTest>

#include "CallKit.h"
#include "ChatArea.h"
#include "CMsgBox.h"
#include "ConsoleStart.h"
#include "MenuChoice.h"
#include "ShownText.h"
#include "WaitCursorWatch.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPointer>

#include <csignal>

// Dialing from the signed-in window: a row's call button and its place-call
// command with the engine's replies, the connect button's local call line, the
// call-type question, the selection boxes and their limits.
class TstDialing : public CallTest
{
    Q_OBJECT

private slots:

    void callButtonPlacesTheCall_data()
    {
        QTest::addColumn<int>("callType");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("field reporter") << 2 << QByteArray("12$2$alice");
        QTest::newRow("host station") << 1 << QByteArray("12$1$alice");
    }
    // The Part's setting without the question decides the call type; no page is
    // built here: the engine's call is shown by the status poll.
    void callButtonPlacesTheCall()
    {
        QFETCH(int, callType);
        QFETCH(QByteArray, command);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->w->m_nCallType = callType;
        cb->w->m_bHostCall = callType == 1;
        cb->engine().clearLog();
        cb->clickCall("Alice Archer");
        QCOMPARE(cb->sent("12"), QList<QByteArray>{command});
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(cb->calls()->columnCount(), 0);
        QCOMPARE(cb->w->Calls.CallLineCount, 0);
    }

    void engineReplies_data()
    {
        QTest::addColumn<QByteArray>("ack");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("offline") << QByteArray("01") << QByteArray("Participant Offline") << QStringList{"Participant Offline!!!"};
        QTest::newRow("server login") << QByteArray("01") << QByteArray("Participant in server login")
                                      << QStringList{"Participant is switching to local login. Please Retry."};
        QTest::newRow("success") << QByteArray("01") << QByteArray("Call Success") << QStringList();
        QTest::newRow("empty") << QByteArray("01") << QByteArray() << QStringList();
        QTest::newRow("unknown") << QByteArray("01") << QByteArray("Ringing") << QStringList();
        QTest::newRow("over the cap") << QByteArray("01") << QByteArray(1500, 'P') << QStringList();
        QTest::newRow("refused") << QByteArray("00") << QByteArray() << QStringList{"Call Command Failed!!!"};
    }
    void engineReplies()
    {
        QFETCH(QByteArray, ack);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, shown);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        EngineStandin::Response r = EngineStandin::Response::accept(reply);
        r.ack = ack;
        cb->engine().script("12", r);
        cb->engine().clearLog();
        cb->clickCall("Bob Baker");
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        QCOMPARE(dialogs.texts(), shown);
    }

    // Refusals before anything is sent, the same from a row's call button, from
    // the connect button and for a conference.
    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<int>("stlTransmitter");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("switchesLogin");
        const QString fixedIp = "Fix IP calls are possible only in local login. <br> Do you want to switch the login mode to local ?";
        for (const QString way : {"call button", "connect"}) {
            const QByteArray w = way.toLatin1();
            QTest::newRow(w + ", STL transmitter")
                << way << "Alice Archer" << 1 << 0 << "Cannot complete the call : STL Transmitter is ON" << false;
            QTest::newRow(w + ", offline contact")
                << way << "Carol Cole" << 0 << 0 << "Participant Offline : Call could not be completed." << false;
            QTest::newRow(w + ", fixed IP in server login, yes") << way << "Studio" << 0 << 1 << fixedIp << true;
            QTest::newRow(w + ", fixed IP in server login, no") << way << "Studio" << 0 << 2 << fixedIp << false;
        }
        // Connect with Alice ticked as well: a conference.
        QTest::newRow("conference, offline contact")
            << "conference" << "Carol Cole" << 0 << 0 << "Participant Offline : Call could not be completed." << false;
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, way);
        QFETCH(QString, contact);
        QFETCH(int, stlTransmitter);
        QFETCH(int, answer);
        QFETCH(QString, shown);
        QFETCH(bool, switchesLogin);
        cb->pb->bench->demo.respond("59$Studio$10.0.0.5$9141$Loopback");
        QVERIFY(cb->signIn("alice$1$0#bob$1$0#carol$0$0"));
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        cb->w->m_nStlTransmitter = stlTransmitter;
        cb->w->m_pSwitchLoginModeTimer->stop();
        cb->w->m_pSwitchLoginModeTimer->setInterval(60000);   // kept from firing: only its start is looked at
        cb->engine().clearLog();
        if (way == "connect")
            cb->connectTo({contact});
        else if (way == "conference")
            cb->connectTo({"Alice Archer", contact});
        else
            cb->clickCall(contact);
        QCOMPARE(dialogs.texts(), QStringList{shown});
        QVERIFY(cb->sent("12").isEmpty());
        QCOMPARE(cb->calls()->columnCount(), 0);
        QCOMPARE(cb->w->m_pSwitchLoginModeTimer->isActive(), switchesLogin);
        if (switchesLogin)
            QCOMPARE(cb->w->m_pSwitchLoginModeTimer->interval(), 10);
    }

    // A conference from the connect button asks nothing about a fixed-IP
    // participant in server login: the conference line is built with its tile,
    // nothing goes to the engine and the login mode stays.
    void conferenceWithAFixedIpContactInServerLogin()
    {
        cb->pb->bench->demo.respond("59$Studio$10.0.0.5$9141$Loopback");
        QVERIFY(cb->signIn("alice$1$0#bob$1$0#carol$0$0"));
        ScriptedDialogs dialogs;
        dialogs.answer(2);
        cb->w->m_pSwitchLoginModeTimer->stop();
        cb->w->m_pSwitchLoginModeTimer->setInterval(60000);   // kept from firing: only its start is looked at
        cb->engine().clearLog();
        cb->connectTo({"Alice Archer", "Studio"});
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->name(0)->text(), QString("Conf1"));
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        QCOMPARE(page->m_nParticipantCount, 2);
        QCOMPARE(page->toolTip(), QString("Alice Archer,Studio"));
        for (const QByteArray &command : cb->engine().commands())
            QCOMPARE(EngineStandin::codeOf(command), QByteArray("42"));
        QVERIFY(!cb->w->m_pSwitchLoginModeTimer->isActive());
        QVERIFY(!cb->w->LocalLoginMode);
    }

    // The call-type question, from a row's call button and from START: its
    // answer sets the call type; leaving it any other way than OK (its close
    // button, Escape, a close request from the window manager as Alt+F4 or the
    // title bar's X send) cancels the call and keeps the call type.
    void callTypeQuestion_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("callTypeAfter");
        QTest::addColumn<int>("lines");
        for (const QString way : {"call button", "START"}) {
            const QByteArray w = way.toLatin1();
            const bool start = way == "START";
            // A host call from START is a conference line of its own: nothing goes to the engine.
            QTest::newRow(w + ", station host") << way << "host" << (start ? QByteArray() : QByteArray("12$1$alice"))
                                                << 1 << (start ? 1 : 0);
            QTest::newRow(w + ", field reporter") << way << "reporter" << QByteArray("12$2$alice") << 2 << (start ? 1 : 0);
            for (const char *left : {"close button", "Escape", "close request"})
                QTest::newRow(w + ", " + left) << way << left << QByteArray() << 2 << 0;
        }
    }
    void callTypeQuestion()
    {
        QFETCH(QString, way);
        QFETCH(QString, press);
        QFETCH(QByteArray, command);
        QFETCH(int, callTypeAfter);
        QFETCH(int, lines);
        QVERIFY(cb->signIn());
        cb->w->m_nCallTypeDialog = 1;
        cb->w->m_nCallAutoReconnect = 1;   // the question opens on Station Host
        CallTypeSelectionForm *form = g_MainForm.pCallTypeSelectionForm;
        ScriptedDialogs dialogs;
        bool asked = false;
        dialogs.onExec([&](QDialog *d) {
            if (d != form->qCallTypeSelectionDialog)
                return;
            asked = true;
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            if (press == "close button") {
                QTest::mouseClick(form->qCloseCallTypeSelectionDialogTB, Qt::LeftButton);
            } else if (press == "Escape") {
                QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
            } else if (press == "close request") {
                QCloseEvent close;
                QSpontaneKeyEvent::setSpontaneous(&close);
                QApplication::sendEvent(d->windowHandle(), &close);
            } else {
                if (press == "reporter")
                    QTest::mouseClick(form->qFieldReporterRadio, Qt::LeftButton);
                QTest::mouseClick(form->qCallTypeSelectionOKButton, Qt::LeftButton);
            }
        });
        cb->engine().clearLog();
        if (way == "START")
            cb->connectTo({"Alice Archer"});
        else
            cb->clickCall("Alice Archer");
        QVERIFY(asked);
        QCOMPARE(cb->sent("12"), command.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{command});
        QCOMPARE(cb->w->m_nCallType, callTypeAfter);
        QCOMPARE(cb->calls()->columnCount(), lines);
        QCOMPARE(cb->w->Calls.CallLineCount, lines);
        QVERIFY(!form->qCallTypeSelectionDialog->isVisible());
    }

    // Connect with one contact ticked: the engine takes the call, then the line
    // and its page appear; a refused call builds nothing.
    void connectBuildsTheLine_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("built");
        QTest::newRow("taken") << QByteArray("Call Success") << true;
        QTest::newRow("offline") << QByteArray("Participant Offline") << false;
    }
    void connectBuildsTheLine()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, built);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->engine().script("12", EngineStandin::Response::accept(reply));
        cb->engine().clearLog();
        cb->connectTo({"Bob Baker"});
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        QVERIFY(!cb->rowOf("Bob Baker").callCheckBox->isChecked());
        QCOMPARE(cb->w->Calls.CallLineCount, built ? 1 : 0);
        QCOMPARE(cb->calls()->columnCount(), built ? 1 : 0);
        if (!built) {
            QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
            return;
        }
        QLabel *name = cb->name(0);
        QCOMPARE(name->text(), QString("Bob .."));
        QCOMPARE(name->property("ProfileID").toString(), QString("bob"));
        QCOMPARE(name->property("ActivityStatus").toBool(), true);
        QCOMPARE(cb->tab(0)->property("ConferenceTab").toInt(), 0);
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        QCOMPARE(page->property("CallPage").toString(), QString("1"));
        QCOMPARE(CallBench::tile(page, 0)->GetNameLabel()->text(), QString("Bob Ba.."));
        QCOMPARE(PhoneAreaView, 1);
        QVERIFY(cb->w->CallVUMeterTimer->isActive());
        QVERIFY(!page->LineWatchTimer->isActive());   // neither STL nor call auto-reconnect

        // A second line for another contact holds the first; its tab switches back.
        cb->connectTo({"Alice Archer"});
        QCOMPARE(cb->calls()->columnCount(), 2);
        QVERIFY(!cb->name(0)->property("ActivityStatus").toBool());
        QCOMPARE(dialogs.texts(), QStringList{"Do you want to put current call on hold?"});
        QTest::mouseClick(cb->tab(0), Qt::LeftButton);
        QCOMPARE(CurrentCallColumn, 0);
        QCOMPARE(cb->shownPage(), page);
        QVERIFY(cb->name(0)->property("ActivityStatus").toBool());
        QCOMPARE(cb->tab(0)->styleSheet(), QString::fromLatin1(CallRules::CurrentTabStyle));
        QCOMPARE(cb->tab(1)->styleSheet(), QString::fromLatin1(CallRules::OtherTabStyle));

        // The same contact again: its line has no engine index to end it by.
        cb->engine().clearLog();
        dialogs.clear();
        cb->connectTo({"Bob Baker"});
        QCOMPARE(dialogs.texts(), QStringList{"Call is already in progress with bob."});
        QVERIFY(cb->sent("12").isEmpty());
    }

    // Other users' names and ids come from the engine: a call line's caption,
    // its tool tips, the tile of its page and the question about a contact
    // already in a call show them as written, tags and all.
    void linesShowNamesAsWritten()
    {
        const QString name = "<b>Alice</b> Archer<!--";
        QByteArray data = cb->demo().loginData();
        QVERIFY(data.contains("alice$Alice$Archer$#bob$Bob$Baker$"));
        data.replace("alice$Alice$Archer$#bob$Bob$Baker$", "alice$<b>Alice</b>$Archer<!--$#<i>bob</i>$Bob$Baker$");
        cb->engine().script("43", EngineStandin::Response::accept(data));
        QVERIFY(cb->signIn("alice$1$0#<i>bob</i>$1$0#carol$1$0#dave$1$0"));
        ScriptedDialogs dialogs;
        QStringList shown;
        dialogs.onExec([&](QDialog *d) {
            if (auto *box = qobject_cast<CMsgBox *>(d))
                shown << ShownText(box->textLabel());
        });
        cb->connectTo({name});
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(ShownText(cb->name(0)), QString("<b>A.."));
        QCOMPARE(ShownText(cb->name(0)->toolTip()), name);
        QCOMPARE(ShownText(cb->tab(0)->toolTip()), name);
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        QCOMPARE(ShownText(CallBench::tile(page, 0)->GetNameLabel()), QString("<b>Ali.."));
        QCOMPARE(ShownText(CallBench::tile(page, 0)->toolTip()), name);

        dialogs.answer(1);
        cb->connectTo({"Bob Baker"});
        QCOMPARE(cb->calls()->columnCount(), 2);
        shown.clear();
        cb->connectTo({"Bob Baker"});
        QCOMPARE(shown, QStringList{"Call is already in progress with <i>bob</i>."});
    }

    // Both actions of the Actions menu press connect.
    void actionsMenuConnects_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("call") << "Call";
        QTest::newRow("chat") << "Chat";
    }
    void actionsMenuConnects()
    {
        QFETCH(QString, action);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->rowOf("Alice Archer").callCheckBox->setChecked(true);
        cb->engine().clearLog();
        QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, action));
        QTRY_COMPARE(cb->sent("12"), QList<QByteArray>{"12$2$alice"});
        QCOMPARE(cb->calls()->columnCount(), 1);
    }

    // START and the Actions menu with nothing ticked call nobody and say nothing.
    void nothingTickedCallsNobody_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("START") << "START";
        QTest::newRow("Actions > Call") << "Call";
        QTest::newRow("Actions > Chat") << "Chat";
    }
    void nothingTickedCallsNobody()
    {
        QFETCH(QString, control);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->engine().clearLog();
        if (control == "START") {
            QCOMPARE(g_MainForm.connectTb->text(), control);
            QTest::mouseClick(g_MainForm.connectTb, Qt::LeftButton);
        } else {
            QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, control));
        }
        QVERIFY(dialogs.texts().isEmpty());
        QVERIFY(cb->sent("12").isEmpty());
        QCOMPARE(cb->calls()->columnCount(), 0);
        QCOMPARE(g_MainForm.chatsTable->columnCount(), 0);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
    }

    void connectLimits()
    {
        QVERIFY(cb->signIn("alice$1$0#bob$1$0#carol$0$0#dave$1$0"));
        ScriptedDialogs dialogs;
        cb->engine().clearLog();
        // Two contacts, one offline: no call.
        cb->connectTo({"Alice Archer", "Carol Cole"});
        QCOMPARE(dialogs.texts(), QStringList{"Participant Offline : Call could not be completed."});
        QVERIFY(!cb->rowOf("Alice Archer").callCheckBox->isChecked());
        // Eight lines up: nothing else happens, the boxes keep their ticks.
        dialogs.clear();
        cb->w->Calls.CallLineCount = 8;
        cb->connectTo({"Alice Archer"});
        QCOMPARE(dialogs.texts(), QStringList{"Maximum number of calls reached."});
        QVERIFY(cb->rowOf("Alice Archer").callCheckBox->isChecked());
        QVERIFY(cb->sent("12").isEmpty());
        cb->w->Calls.CallLineCount = 0;
    }

    // The coupling of a row's two boxes with the other rows'.
    void selectionBoxes()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        const PhonebookRowWidgets &alice = cb->rowOf("Alice Archer");
        const PhonebookRowWidgets &bob = cb->rowOf("Bob Baker");
        const PhonebookRowWidgets &carol = cb->rowOf("Carol Cole");
        // Unticking either box of a row unticks the other.
        cb->tick(alice.callCheckBox);
        cb->tick(alice.chatCheckBox);
        QVERIFY(alice.callCheckBox->isChecked() && alice.chatCheckBox->isChecked());
        cb->tick(alice.chatCheckBox);
        QVERIFY(!alice.callCheckBox->isChecked() && !alice.chatCheckBox->isChecked());
        // A row with both boxes ticks the other box of a newly ticked row.
        cb->tick(alice.callCheckBox);
        cb->tick(alice.chatCheckBox);
        cb->tick(bob.callCheckBox);
        QVERIFY(bob.chatCheckBox->isChecked());
        // A chat box beside another row's call box ticks that row's chat box and its own call box.
        for (const PhonebookRowWidgets *r : {&alice, &bob}) {
            r->callCheckBox->setChecked(false);
            r->chatCheckBox->setChecked(false);
        }
        cb->tick(alice.callCheckBox);
        cb->tick(carol.chatCheckBox);
        QVERIFY(alice.chatCheckBox->isChecked() && carol.callCheckBox->isChecked());
        QCOMPARE(dialogs.count(), 0);
    }

    void participantLimits_data()
    {
        QTest::addColumn<bool>("call");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("call") << true << 12 << "Can not add more than 12 participants in a call.";
        QTest::newRow("chat") << false << 31 << "Can not add more than 31 participants in a chat.";
    }
    void participantLimits()
    {
        QFETCH(bool, call);
        QFETCH(int, limit);
        QFETCH(QString, shown);
        for (int i = 0; i <= limit; ++i)
            cb->pb->bench->demo.respond(QString("59$S%1$10.0.1.%2$9141$Loopback").arg(i).arg(i + 1).toLatin1());
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        auto box = [&](int row) {
            const PhonebookRowWidgets &r = cb->w->PhonebookRows.at(row);
            return call ? r.callCheckBox : r.chatCheckBox;
        };
        const int first = cb->row("S0");
        for (int i = 0; i < limit; ++i)
            box(first + i)->setChecked(true);
        QCOMPARE(dialogs.count(), 0);
        cb->tick(box(first + limit));
        QCOMPARE(dialogs.texts(), QStringList{shown});
        QVERIFY(!box(first + limit)->isChecked());
        QVERIFY(box(first)->isChecked());
    }

};

QTEST_MAIN(TstDialing)
#include "tst_dialing.moc"
