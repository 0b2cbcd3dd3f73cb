#include <QtTest>

#include "CallKit.h"

#include "ChatArea.h"
#include "ChatPage.h"

#include <QSlider>
#include <QTextEdit>

// Conference lines: the outgoing conference built from the ticked contacts, its
// refusals, and the page rebuilt when a participant leaves with every other
// control's and tile's state kept.
class TstConference : public CallTest
{
    Q_OBJECT

    static QString sipIdOf(ConferenceParticipantWidget *tile)
    {
        return tile->GetIncomingCodecCombo()->property("SIPID").toString();
    }

    // The engine's call state of the status poll; settled once the window has it.
    bool engineReports(const QByteArray &state)
    {
        cb->engine().script("42", EngineStandin::Response::accept(QByteArray(CallBench::Everyone) + "+0$0$0$0$0+" + state
                                                                   + "+++AAC128"));
        return WaitForStep([&] { return cb->w->LastEngineCallState == QLatin1String(state); });
    }

private slots:
    void outgoingConference()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->connectTo({"Alice Archer", "Bob Baker"});

        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        QCOMPARE(cb->name(0)->text(), QString("Conf1"));
        QCOMPARE(cb->tab(0)->toolTip(), QString("Conf1"));
        QCOMPARE(cb->tab(0)->property("ConferenceTab").toInt(), 1);
        QCOMPARE(cb->tab(0)->property("IsHost").toBool(), true);
        QCOMPARE(cb->tab(0)->property("ConferenceIndex").toString(), QString());
        QCOMPARE(cb->name(0)->property("BackendIndex").toInt(), -1);
        QCOMPARE(cb->name(0)->property("ActivityStatus").toBool(), true);
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        QCOMPARE(cb->w->Calls.Lines.PageAt(cb->calls(), 0), page);
        QVERIFY(page->m_bHostMode);
        QCOMPARE(page->m_nParticipantCount, 2);
        QCOMPARE(page->toolTip(), QString("Alice Archer,Bob Baker"));
        QVERIFY(!page->LineWatchTimer->isActive());
        QVERIFY(cb->w->Calls.ConferenceRecords.isEmpty());
        QVERIFY(cb->sent("12").isEmpty());   // the conference is the console's display only
        QVERIFY(dialogs.texts().isEmpty());
        QCOMPARE(PhoneAreaView, 1);
    }

    // The outgoing conference's variant for a pending offered conference, which
    // no path of the console takes: the participant page without meters and
    // the codec box disabled, yet the line is still one this console hosts.
    void outgoingConferenceWithAnOfferPendingIsHosted()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        MainScreen *w = cb->w;
        w->Calls.PendingIncomingKind = 2;
        for (const QString name : {"Alice Archer", "Bob Baker"}) {
            ChatSessionInfo entry;
            for (int i = 0; i < w->PhonebookContacts.size(); ++i) {
                if (w->PhonebookContacts.at(i).Name == name)
                    entry.ContactIndex = i;
            }
            QVERIFY(entry.ContactIndex >= 0);
            entry.Call = true;
            entry.Identity = w->PhonebookContacts.at(entry.ContactIndex).Identity;
            w->CallSelection << entry;
        }
        w->StartOutgoingConferenceCall();
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->tab(0)->property("ConferenceTab").toInt(), 1);
        QCOMPARE(cb->tab(0)->property("IsHost").toBool(), true);
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        QVERIFY(!page->m_bHostMode);
        QCOMPARE(page->m_nParticipantCount, 2);
        QVERIFY(!g_MainForm.codecCb->isEnabled());
        QCOMPARE(w->Calls.PendingIncomingKind, 0);
        QCOMPARE(dialogs.count(), 0);
    }

    void refusedConferences_data()
    {
        QTest::addColumn<int>("stlTransmitter");
        QTest::addColumn<QByteArray>("engineState");
        QTest::addColumn<QString>("text");
        QTest::newRow("STL transmitter") << 1 << QByteArray("Idle") << "Cannot complete the call : STL Transmitter is ON";
        QTest::newRow("engine alerting") << 0 << QByteArray("Alerting")
                                         << "Call is already in progress. Cannot start a new call.";
    }
    void refusedConferences()
    {
        QFETCH(int, stlTransmitter);
        QFETCH(QByteArray, engineState);
        QFETCH(QString, text);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(engineReports(engineState));
        cb->w->m_nStlTransmitter = stlTransmitter;
        cb->connectTo({"Alice Archer", "Bob Baker"});
        QVERIFY(dialogs.texts().contains(text));
        QCOMPARE(cb->calls()->columnCount(), 0);
        QCOMPARE(cb->w->Calls.CallLineCount, 0);
    }

    // The hold question before a conference joins a running line: YES, or a
    // box closed without an answer, marks the running line held, also when the
    // phonebook is not shown and no new line is built; NO keeps it all. An engine
    // already holding asks nothing.
    void holdQuestion_data()
    {
        QTest::addColumn<QByteArray>("engineState");
        QTest::addColumn<bool>("phonebookShown");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("firstActive");
        QTest::newRow("yes") << QByteArray("Idle") << true << 1 << true << 2 << false;
        QTest::newRow("no") << QByteArray("Idle") << true << 2 << true << 1 << true;
        QTest::newRow("closed") << QByteArray("Idle") << true << 0 << true << 2 << false;
        QTest::newRow("yes, call page shown") << QByteArray("Idle") << false << 1 << true << 1 << false;
        QTest::newRow("no, call page shown") << QByteArray("Idle") << false << 2 << true << 1 << true;
        QTest::newRow("closed, call page shown") << QByteArray("Idle") << false << 0 << true << 1 << false;
        QTest::newRow("engine holds, call page shown") << QByteArray("Hold") << false << 2 << false << 1 << false;
    }
    void holdQuestion()
    {
        QFETCH(QByteArray, engineState);
        QFETCH(bool, phonebookShown);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, columns);
        QFETCH(bool, firstActive);
        QVERIFY(cb->signIn());
        QVERIFY(QTest::qWaitForWindowExposed(cb->w));
        ScriptedDialogs dialogs;
        cb->connectTo({"Alice Archer", "Bob Baker"});
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        QVERIFY(cb->name(0)->property("ActivityStatus").toBool());
        QVERIFY(engineReports(engineState));
        // The phonebook, then the running line's tab as the operator picks it.
        QTest::mouseClick(g_MainForm.phonebookTb, Qt::LeftButton);
        if (!phonebookShown) {
            const QRect tab = cb->calls()->visualRect(cb->calls()->model()->index(0, 0));
            QTest::mouseClick(cb->calls()->viewport(), Qt::LeftButton, {}, tab.center());
        }
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex() == 0, phonebookShown);
        dialogs.answer(answer);
        cb->connectTo({"Carol Cole", "Dave Dunn"});
        QCOMPARE(dialogs.texts().contains("Do you want to put current call on hold?"), asked);
        QCOMPARE(cb->calls()->columnCount(), columns);
        QCOMPARE(cb->w->Calls.CallLineCount, columns);
        QCOMPARE(cb->name(0)->property("ActivityStatus").toBool(), firstActive);
        if (columns == 2)
            QCOMPARE(cb->name(1)->text(), QString("Conf2"));
    }

    // A call answered as host station is a conference with a record of its
    // people. When the connect action opens the chat of the current conference
    // line (another conference refused at the hold question), it learns the line's
    // people from that record and finds the chat already open with them: marked,
    // not opened twice. The chat of the ticked contacts is opened beside it.
    void chatOfAHostedCallFindsItsPeople()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->answer("Alice Archer", true);
        QTRY_COMPARE(cb->w->Calls.ConferenceRecords.size(), 1);
        QCOMPARE(cb->tab(0)->property("ConferenceIndex").toString(), cb->w->Calls.ConferenceRecords[0].Name);
        QTest::mouseClick(cb->rowOf("Alice Archer").chatButton, Qt::LeftButton);
        QCOMPARE(ChatArea::OpenChatCount, 1);
        QCOMPARE(ChatArea::InfoOf(ChatArea::TabAt(0)).Participants, (QStringList{"demo-user", "alice"}));

        dialogs.answer(2);
        // Bob and Carol for call and chat: Carol's chat box follows Bob's pair.
        cb->tick(cb->rowOf("Bob Baker").callCheckBox);
        cb->tick(cb->rowOf("Bob Baker").chatCheckBox);
        cb->tick(cb->rowOf("Carol Cole").callCheckBox);
        QVERIFY(cb->rowOf("Carol Cole").chatCheckBox->isChecked());
        QTest::mouseClick(g_MainForm.connectTb, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{"Do you want to put current call on hold?"});
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(ChatArea::OpenChatCount, 2);
        QCOMPARE(ChatArea::TabAt(0)->styleSheet(), QString::fromLatin1(ChatArea::MarkedTabLook));
        QCOMPARE(ChatArea::InfoOf(ChatArea::TabAt(1)).Participants, (QStringList{"demo-user", "bob", "carol"}));
    }

    // The chat of a conference started with its contacts ticked for call and chat
    // is tied to the conference's own page and holds its people, also with a
    // row's call running on a page of its own, whichever way the operator starts
    // it. A chat of the same people already open is found: no second chat, the
    // open one marked and left where the operator had it, the page tied to none.
    void conferenceChatTiedToItsOwnPage_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("rowCall");
        QTest::addColumn<bool>("chatOpen");
        QTest::newRow("connect beside a row call") << "connect" << true << false;
        QTest::newRow("Actions > Chat beside a row call") << "Chat" << true << false;
        QTest::newRow("Actions > Call beside a row call") << "Call" << true << false;
        QTest::newRow("connect, chat of the same people open") << "connect" << false << true;
        QTest::newRow("Actions > Chat beside a row call, chat open") << "Chat" << true << true;
    }
    void conferenceChatTiedToItsOwnPage()
    {
        QFETCH(QString, way);
        QFETCH(bool, rowCall);
        QFETCH(bool, chatOpen);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        const auto tileNames = [](const ChatPage *page) {
            QStringList names;
            for (int r = 0; page && r < page->ParticipantsTable->rowCount(); ++r) {
                if (const QWidget *tile = page->ParticipantsTable->cellWidget(r, 0))
                    names << tile->property("ParticipantName").toString();
            }
            return names;
        };
        const QStringList people{"demo-user", "alice", "bob"};
        if (chatOpen) {
            // Alice and Bob ticked for chat and connect pressed; then Dave's chat
            // from his row, which becomes the current one.
            cb->tick(cb->rowOf("Alice Archer").chatCheckBox);
            cb->tick(cb->rowOf("Bob Baker").chatCheckBox);
            QTest::mouseClick(g_MainForm.connectTb, Qt::LeftButton);
            QTest::mouseClick(cb->rowOf("Dave Dunn").chatButton, Qt::LeftButton);
            QCOMPARE(ChatArea::OpenChatCount, 2);
            QCOMPARE(ChatArea::InfoOf(ChatArea::TabAt(0)).Participants, people);
            QCOMPARE(ChatArea::TabAt(0)->styleSheet(), QString::fromLatin1(ChatArea::NormalTabLook));
        }
        QPointer<CallPage> rowPage;
        if (rowCall) {
            cb->clickCall("Carol Cole");
            QTRY_VERIFY(cb->w->OwnMirroredPage());
            rowPage = cb->w->OwnMirroredPage();
            QCOMPARE(cb->shownPage(), rowPage.data());
            // Back to the phonebook to tick the conference's people.
            QTest::mouseClick(g_MainForm.phonebookTb, Qt::LeftButton);
            QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
            dialogs.answer(1);   // the row call goes on hold
        }
        for (const char *name : {"Alice Archer", "Bob Baker"}) {
            for (QCheckBox *box : {cb->rowOf(name).callCheckBox, cb->rowOf(name).chatCheckBox}) {
                if (!box->isChecked())
                    cb->tick(box);
            }
        }
        if (way == "connect")
            QTest::mouseClick(g_MainForm.connectTb, Qt::LeftButton);
        else
            QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, way));

        QCOMPARE(dialogs.texts(), rowCall ? QStringList{"Do you want to put current call on hold?"} : QStringList());
        QCOMPARE(cb->calls()->columnCount(), 1);
        CallPage *conference = cb->w->Calls.Lines.PageAt(cb->calls(), 0);
        QVERIFY(conference);
        QCOMPARE(conference->m_nParticipantCount, 2);
        if (rowCall) {
            QVERIFY(rowPage && rowPage != conference);
            QCOMPARE(rowPage->property("ChatConferenceID").toInt(), -1);
        }
        if (chatOpen) {
            QCOMPARE(ChatArea::OpenChatCount, 2);
            QCOMPARE(ChatArea::TabAt(0)->styleSheet(), QString::fromLatin1(ChatArea::SelectedTabLook));
            QCOMPARE(ChatArea::CurrentChatIndex, 1);
            QCOMPARE(conference->property("ChatConferenceID").toInt(), -1);
        } else {
            QCOMPARE(ChatArea::OpenChatCount, 1);
            QCOMPARE(conference->property("ChatConferenceID").toString(), QString("0"));
        }
        QCOMPARE(ChatArea::InfoOf(ChatArea::TabAt(0)).Participants, people);
        QCOMPARE(tileNames(ChatArea::PageAt(0)), (QStringList{"alice", "bob"}));
        QCOMPARE(ChatArea::PageAt(0)->InputBox->property("SIPID").toString(), QString("-1"));
        for (const char *name : {"Alice Archer", "Bob Baker"})
            QVERIFY(!cb->rowOf(name).chatCheckBox->isChecked() && !cb->rowOf(name).callCheckBox->isChecked());
    }

    // A participant whose line drops (the studio's line watch) leaves the page:
    // the page is rebuilt without its tile, and every other tile and control
    // keeps what the operator had set.
    void participantLeavingKeepsTheOtherStates()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->w->m_nStlMode = 1;
        cb->w->AutoDialList.clear();
        cb->connectTo({"Alice Archer", "Bob Baker", "Carol Cole"});
        QPointer<CallPage> before = cb->shownPage();
        QVERIFY(before && before->LineWatchTimer->isActive());
        before->LineWatchTimer->stop();
        QCOMPARE(before->m_nParticipantCount, 3);
        ConferenceParticipantWidget *alice = CallBench::tile(before, 0);
        ConferenceParticipantWidget *carol = CallBench::tile(before, 2);
        const QString aliceId = sipIdOf(alice);
        const QString carolId = sipIdOf(carol);
        // The line's record, as the membership operations keep it.
        ConfCallParticipant record;
        record.Hosted = true;
        record.Identities = QStringList{aliceId, sipIdOf(CallBench::tile(before, 1)), carolId};
        record.BackendIndexes = QStringList{"3", "4", "5"};
        record.States = QStringList{"Connected", "Connected", "Connected"};
        cb->w->Calls.ConferenceRecords.append(record);

        // What the operator has set: a tile's codec and volume, the states the
        // tiles show, the on-air level and the recording.
        QTest::keyClick(alice->GetIncomingCodecCombo(), Qt::Key_Down);
        const int aliceCodec = alice->GetIncomingCodecCombo()->currentIndex();
        QTRY_COMPARE(cb->sent("48").size(), 1);
        alice->GetVolumeSlider()->setValue(3);
        alice->GetStatusLabel()->setText("Hold");
        carol->GetStatusLabel()->setText("Trying");
        before->m_pOnAirVolumeSlider->setValue(4);
        QTest::mouseClick(before->m_pRecordButton, Qt::LeftButton);
        QVERIFY(before->m_pRecordButton->isChecked());
        const int commands = cb->engine().commands().size();

        CallBench::tile(before, 1)->GetStatusLabel()->setText("Connected");
        before->LineWatchTimer->start();
        QTRY_VERIFY(!before);

        CallPage *after = cb->shownPage();
        QVERIFY(after);
        QCOMPARE(cb->w->Calls.Lines.PageAt(cb->calls(), 0), after);
        QCOMPARE(after->m_nParticipantCount, 2);
        ConferenceParticipantWidget *a = CallBench::tile(after, 0);
        ConferenceParticipantWidget *c = CallBench::tile(after, 1);
        QCOMPARE(sipIdOf(a), aliceId);
        QCOMPARE(sipIdOf(c), carolId);
        QCOMPARE(a->GetIncomingCodecCombo()->currentIndex(), aliceCodec);
        QCOMPARE(a->GetVolumeSlider()->value(), 3);
        QCOMPARE(a->GetStatusLabel()->text(), QString("Hold"));
        QCOMPARE(c->GetStatusLabel()->text(), QString("Trying"));
        QCOMPARE(after->m_pOnAirVolumeSlider->value(), 4);
        QCOMPARE(after->m_pOnAirVolumeSlider->toolTip(), QString("40%"));
        QVERIFY(after->m_pRecordButton->isChecked());
        QCOMPARE(after->m_pRecordButton->toolTip(), QString("Stop Recording"));
        QVERIFY(after->LineWatchTimer->isActive());
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->w->Calls.ConferenceRecords.value(0).Identities, (QStringList{aliceId, carolId}));
        QCOMPARE(cb->w->Calls.ConferenceRecords.value(0).BackendIndexes, (QStringList{"3", "5"}));
        // Carried states are not sent to the engine again.
        for (const QByteArray &sent : cb->engine().commands().mid(commands))
            QCOMPARE(EngineStandin::codeOf(sent), QByteArray("42"));
    }

    // Two hosted conferences carry the same name. When the current one's last
    // participant is dropped (an STL transmitter's line watch), only its line
    // closes; the other stays and the line count follows the columns.
    void emptiedConferenceClosesItsOwnLine()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->answer("Alice Archer", true);
        dialogs.answer(1);
        cb->answer("Bob Baker", true);
        QCOMPARE(cb->calls()->columnCount(), 2);
        QList<ConfCallParticipant> &records = cb->w->Calls.ConferenceRecords;
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].Name, records[1].Name);
        // The first conference was also joined by Bob, as its membership would
        // record; the lines carry the engine's indexes of their calls.
        records[0].Identities << records[1].Identities.first();
        records[0].BackendIndexes << "6";
        records[0].States << "Trying";
        cb->name(0)->setProperty("BackendIndex", 3);
        cb->name(1)->setProperty("BackendIndex", 7);
        cb->w->m_nStlTransmitter = 1;

        CallPage *bobs = cb->shownPage();
        QCOMPARE(bobs, cb->w->Calls.Lines.PageAt(cb->calls(), 1));
        QVERIFY(bobs->LineWatchTimer->isActive());
        CallBench::tile(bobs, 0)->GetStatusLabel()->setText("Connected");
        QTRY_COMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        QCOMPARE(cb->name(0)->text(), QString("Conf1"));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].Identities.size(), 1);
        QVERIFY(cb->w->Calls.Lines.PageAt(cb->calls(), 0));
    }

    // A conference line whose last participant goes clears its own line once,
    // however many of the records under its name are over: a second clear of
    // its column would take whichever line has moved into it (here Bob's
    // conference) off the screen.
    void endedConferenceClearsOnlyItsOwnLine()
    {
        QVERIFY(cb->signIn());
        QVERIFY(QTest::qWaitForWindowExposed(cb->w));
        ScriptedDialogs dialogs;
        cb->answer("Alice Archer", true);
        dialogs.answer(1);
        cb->answer("Bob Baker", true);
        QCOMPARE(cb->calls()->columnCount(), 2);
        QList<ConfCallParticipant> &records = cb->w->Calls.ConferenceRecords;
        QCOMPARE(records.size(), 2);
        const QString name = records[0].Name;
        QCOMPARE(records[1].Name, name);
        // Both conferences are over, as their records say; another conference's
        // record lies between them. Alice's record lists a second line, so the
        // watch drops her rather than hanging up.
        ConfCallParticipant other;
        other.Name = "9";
        other.Identities = QStringList{"dave"};
        other.BackendIndexes = QStringList{"8"};
        other.States = QStringList{"Connected"};
        records.insert(1, other);
        records[0].BackendIndexes << "6";
        records[0].Identities << "carol";
        records[0].States << "Trying";
        records[0].States[0] = "Alerting";
        records[2].States[0] = "Alerting";
        cb->name(0)->setProperty("BackendIndex", 3);
        cb->name(1)->setProperty("BackendIndex", 7);
        cb->w->m_nStlTransmitter = 1;

        // Alice's line made current as the operator picks it; her tile goes "Connected".
        CallPage *bobs = cb->w->Calls.Lines.PageAt(cb->calls(), 1);
        bobs->LineWatchTimer->stop();
        const QRect tab = cb->calls()->visualRect(cb->calls()->model()->index(0, 0));
        QTest::mouseClick(cb->calls()->viewport(), Qt::LeftButton, {}, tab.center());
        CallPage *alices = cb->shownPage();
        QCOMPARE(alices, cb->w->Calls.Lines.PageAt(cb->calls(), 0));
        QVERIFY(alices->LineWatchTimer->isActive());
        CallBench::tile(alices, 0)->GetStatusLabel()->setText("Connected");
        // Both clears would come in the one pass of the watch that ends the line.
        QTRY_VERIFY(cb->calls()->columnCount() < 2);
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->w->Calls.Lines.PageAt(cb->calls(), 0), bobs);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].Name, QString("9"));
    }
};


QTEST_MAIN(TstConference)
#include "tst_conference.moc"
