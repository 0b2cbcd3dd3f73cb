#include <QtTest>

#include "CallKit.h"
#include "CVUMeter.h"

#include <QPointer>

// Answering an incoming single call through the incoming-call frame: as field
// reporter, by the automatic answer, or as host station turning the line into a
// hosted conference; the hold prompt and the refusals.
class TstIncoming : public CallTest
{
    Q_OBJECT

private slots:

    void answers_data()
    {
        QTest::addColumn<QString>("caller");      // empty: not in the phonebook
        QTest::addColumn<int>("autoAnswer");
        QTest::addColumn<bool>("asHost");
        QTest::addColumn<int>("hostedBefore");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("conference");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("pendingAfter");
        QTest::newRow("field reporter") << "Bob Baker" << 0 << false << 0 << "Bob .." << false << QStringList() << 0;
        QTest::newRow("anonymous") << "" << 0 << false << 0 << "Anon.." << false << QStringList() << 0;
        QTest::newRow("automatic, host chosen") << "Bob Baker" << 1 << true << 0 << "Bob .." << false << QStringList() << 0;
        QTest::newRow("host station") << "Bob Baker" << 0 << true << 0 << "Conf1" << true << QStringList() << 0;
        QTest::newRow("host station, two conferences up")
            << "Bob Baker" << 0 << true << 2 << "Conf1" << true << QStringList{"Maximum Number of Conference in Progress"} << 1;
    }
    void answers()
    {
        QFETCH(QString, caller);
        QFETCH(int, autoAnswer);
        QFETCH(bool, asHost);
        QFETCH(int, hostedBefore);
        QFETCH(QString, caption);
        QFETCH(bool, conference);
        QFETCH(QStringList, shown);
        QFETCH(int, pendingAfter);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        MainScreen *w = cb->w;
        w->m_nAutoAns = autoAnswer;
        w->m_nCallAutoReconnect = 0;
        w->Calls.HostConferenceCount = hostedBefore;
        cb->answer(caller.isEmpty() ? QString("nobody") : caller, asHost);

        QVERIFY(g_MainForm.pAcceptanceFrame->isHidden());
        QCOMPARE(w->Calls.CallLineCount, 1);
        QCOMPARE(cb->name(0)->text(), caption);
        QCOMPARE(cb->name(0)->property("ProfileID").toString(), caller.isEmpty() ? QString("Anonymous") : QString("bob"));
        QCOMPARE(cb->tab(0)->property("ConferenceTab").toInt(), conference ? 1 : 0);
        QCOMPARE(cb->tab(0)->property("IsHost").toBool(), conference);
        CallPage *page = cb->shownPage();
        QCOMPARE(page->m_bHostMode, conference);
        QCOMPARE(CallBench::tile(page, 0)->GetStatusLabel()->property("SIPID").toString(),
                 caller.isEmpty() ? QString("Anonymous") : QString("bob"));
        QCOMPARE(dialogs.texts(), shown);
        QCOMPARE(w->Calls.PendingIncomingKind, pendingAfter);
        const bool kept = conference && shown.isEmpty();
        QCOMPARE(w->Calls.ConferenceRecords.size(), kept ? 1 : 0);
        QCOMPARE(w->m_nCallAutoReconnect, conference ? 1 : 0);
        QCOMPARE(page->LineWatchTimer->isActive(), conference);
        if (kept) {
            const ConfCallParticipant &r = w->Calls.ConferenceRecords.first();
            QVERIFY(r.Hosted);
            QCOMPARE(r.Name, QString("0"));
            QCOMPARE(r.Identities, QStringList{"bob"});
            QCOMPARE(r.BackendIndexes, QStringList{"-1"});
            QCOMPARE(r.States, QStringList{"Trying"});
            QCOMPARE(w->Calls.HostConferenceCount, 1);
        }
    }

    // NO at the hold prompt leaves everything as it was; a caller already in a
    // single line is refused; the frame stays up for another answer.
    void refusedAnswers()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->connectTo({"Bob Baker"});
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        dialogs.clear();
        dialogs.answer(2);
        cb->answer("Alice Archer", false);
        QCOMPARE(dialogs.texts(), QStringList{"Do you want to put current call on hold?"});
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        QCOMPARE(cb->w->Calls.PendingIncomingKind, 1);
        QVERIFY(!g_MainForm.pAcceptanceFrame->isHidden());

        dialogs.clear();
        dialogs.answer(1);
        cb->answer("Bob Baker", false);
        QCOMPARE(dialogs.texts(), (QStringList{"Do you want to put current call on hold?", "Call is already on with this contact."}));
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        QVERIFY(!g_MainForm.pAcceptanceFrame->isHidden());
    }

    // A conference another station hosts: its line and the participant page
    // without meters, a caller outside the phonebook shown as "Anonymous".
    void incomingConference()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        MainScreen *w = cb->w;
        AcceptanceFrame *frame = g_MainForm.pAcceptanceFrame;
        w->Calls.PendingIncomingKind = 2;
        w->Calls.PendingConferenceParticipants = QStringList{"bob", "stranger"};
        w->Calls.PendingConferenceName = "7";
        frame->show();
        QTest::mouseClick(frame->AcceptButton(), Qt::LeftButton);

        QCOMPARE(dialogs.texts(), QStringList());
        QVERIFY(frame->isHidden());
        QCOMPARE(w->Calls.CallLineCount, 1);
        QCOMPARE(w->Calls.PendingIncomingKind, 0);
        QCOMPARE(cb->tab(0)->property("ConferenceTab").toInt(), 1);
        QCOMPARE(cb->tab(0)->property("IsHost").toBool(), false);
        QCOMPARE(cb->tab(0)->property("ConferenceIndex").toString(), QString("7"));
        QVERIFY(!g_MainForm.codecCb->isEnabled());
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        QVERIFY(!page->m_bHostMode);
        QVERIFY(page->m_pAddParticipantButton->isHidden());
        QCOMPARE(page->m_nParticipantCount, 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY(CallBench::tile(page, i)->GetVUMeter()->isHidden());
        QCOMPARE(CallBench::tile(page, 1)->GetStatusLabel()->property("SIPID").toString(), QString("Anonymous"));
        QCOMPARE(CallBench::tile(page, 1)->toolTip(), QString("Anonymous"));
    }

    // Accepting a conference another station hosts while a line runs: the running
    // line is marked held only on YES; a box closed unanswered marks nothing, and
    // an STL transmitter is asked nothing and marks nothing.
    void incomingConferenceHoldsOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");   // 1 YES, 2 NO, 0 closed
        QTest::addColumn<int>("transmitter");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("firstActive");
        QTest::newRow("yes") << 1 << 0 << true << 2 << false;
        QTest::newRow("no") << 2 << 0 << true << 1 << true;
        QTest::newRow("closed") << 0 << 0 << true << 2 << true;
        QTest::newRow("STL transmitter") << 1 << 1 << false << 2 << true;
    }
    void incomingConferenceHoldsOnlyOnYes()
    {
        QFETCH(int, answer);
        QFETCH(int, transmitter);
        QFETCH(bool, asked);
        QFETCH(int, lines);
        QFETCH(bool, firstActive);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        MainScreen *w = cb->w;
        cb->answer("Alice Archer", false);
        QVERIFY(cb->name(0)->property("ActivityStatus").toBool());
        w->m_nStlTransmitter = transmitter;
        dialogs.clear();
        dialogs.answer(answer);
        w->Calls.PendingIncomingKind = 2;
        w->Calls.PendingConferenceParticipants = QStringList{"bob", "carol"};
        g_MainForm.pAcceptanceFrame->show();
        QTest::mouseClick(g_MainForm.pAcceptanceFrame->AcceptButton(), Qt::LeftButton);
        QCOMPARE(dialogs.texts().contains("Do you want to put current call on hold?"), asked);
        QCOMPARE(cb->calls()->columnCount(), lines);
        QCOMPARE(cb->name(0)->property("ActivityStatus").toBool(), firstActive);
        if (lines == 2)
            QVERIFY(cb->name(1)->property("ActivityStatus").toBool());
        w->m_nStlTransmitter = 0;
    }

    // The same conference offered again replaces its earlier line: that line's
    // page and column go and it is counted off; the other lines keep their marks,
    // so a held line stays held and no hold question follows.
    void conferenceOfferedAgainReplacesItsLine()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        MainScreen *w = cb->w;
        cb->answer("Bob Baker", true);   // a conference hosted here, with its record
        QTRY_COMPARE(w->Calls.ConferenceRecords.size(), 1);
        dialogs.answer(1);
        cb->answer("Bob Baker", false);  // a line of its own with the same station
        QCOMPARE(cb->calls()->columnCount(), 2);
        QPointer<CallPage> replaced = w->Calls.Lines.PageAt(cb->calls(), 0);
        QPointer<QLabel> keptName = cb->name(1);
        // The other station's invitation makes that line its conference: the
        // same people as the first one.
        w->CreateConferenceCall("9", "bob");
        QCOMPARE(w->Calls.ConferenceRecords.size(), 2);
        // The operator goes back to the first conference: the second line is held.
        QTest::mouseClick(cb->calls()->viewport(), Qt::LeftButton, {},
                          cb->calls()->visualRect(cb->calls()->model()->index(0, 0)).center());
        QCOMPARE(CurrentCallColumn, 0);
        QVERIFY(!keptName->property("ActivityStatus").toBool());
        const int commands = cb->engine().commands().size();
        dialogs.clear();

        w->Calls.PendingConferenceParticipants = QStringList{"bob"};
        g_MainForm.pAcceptanceFrame->show();
        QTest::mouseClick(g_MainForm.pAcceptanceFrame->AcceptButton(), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList());
        QVERIFY(!replaced);
        QCOMPARE(w->Calls.ConferenceRecords.size(), 1);
        QCOMPARE(w->Calls.ConferenceRecords.first().Name, QString("9"));
        QCOMPARE(cb->calls()->columnCount(), 2);
        QCOMPARE(w->Calls.CallLineCount, 2);
        QCOMPARE(cb->name(0), keptName.data());
        QVERIFY(!keptName->property("ActivityStatus").toBool());
        QCOMPARE(CurrentCallColumn, 1);
        QCOMPARE(w->Calls.PendingIncomingKind, 0);
        for (const QByteArray &sent : cb->engine().commands().mid(commands))
            QCOMPARE(EngineStandin::codeOf(sent), QByteArray("42"));
    }

    // Answering closes the Playlist Manager and the offline preview only when
    // they are shown: a manager left with unsaved changes is not asked about.
    void answeringClosesOnlyShownReportWindows_data()
    {
        QTest::addColumn<bool>("conference");
        QTest::addColumn<bool>("shown");
        QTest::newRow("single, windows shown") << false << true;
        QTest::newRow("single, windows not shown") << false << false;
        QTest::newRow("conference, windows shown") << true << true;
        QTest::newRow("conference, windows not shown") << true << false;
    }
    void answeringClosesOnlyShownReportWindows()
    {
        QFETCH(bool, conference);
        QFETCH(bool, shown);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        MainScreen *w = cb->w;
        QWidget *manager = w->PlaylistManagerWindow();
        QVERIFY(manager);
        QLabel *modified = manager->findChild<QLabel *>("m_pPlaylistModifiedLabel");
        QVERIFY(modified);
        // Left with changes not saved.
        modified->setText("news.pla : Modified");
        QDialog *preview = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->findChild<QWidget *>("m_pClosePreviewDailogButton"))
                preview = qobject_cast<QDialog *>(top);
        }
        QVERIFY(preview);
        if (shown) {
            manager->show();
            preview->show();
        }
        dialogs.answer(2);   // NO to saving, when asked: the changes are dropped
        if (conference) {
            w->Calls.PendingIncomingKind = 2;
            w->Calls.PendingConferenceParticipants = QStringList{"bob", "carol"};
            g_MainForm.pAcceptanceFrame->show();
            QTest::mouseClick(g_MainForm.pAcceptanceFrame->AcceptButton(), Qt::LeftButton);
        } else {
            cb->answer("Bob Baker", false);
        }
        QCOMPARE(w->Calls.CallLineCount, 1);
        QVERIFY(!manager->isVisible());
        QVERIFY(!preview->isVisible());
        QCOMPARE(dialogs.texts().contains("Do you want to save modified Playlist"), shown);
    }

    // Choosing Field Reporter takes the frame's Auto Reconnect away.
    void fieldReporterClearsAutoReconnect()
    {
        QVERIFY(cb->signIn());
        AcceptanceFrame *frame = g_MainForm.pAcceptanceFrame;
        frame->show();
        QTest::mouseClick(frame->HostStationChoice(), Qt::LeftButton);
        QVERIFY(frame->AutoReconnectBox()->isEnabled());
        QTest::mouseClick(frame->AutoReconnectBox(), Qt::LeftButton);
        QVERIFY(frame->AutoReconnectBox()->isChecked());
        QTest::mouseClick(frame->FieldReporterChoice(), Qt::LeftButton);
        QVERIFY(!frame->AutoReconnectBox()->isEnabled());
        QVERIFY(!frame->AutoReconnectBox()->isChecked());
    }
};

QTEST_MAIN(TstIncoming)
#include "tst_incoming.moc"
