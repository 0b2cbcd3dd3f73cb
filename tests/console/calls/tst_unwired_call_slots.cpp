#include <QtTest>

#include "AudioSettings.h"
#include "CBufferStatistics.h"
#include "CallKit.h"
#include "ConferenceRecords.h"
#include "ShownPictures.h"
#include "TcpMessageChannel.h"
#include "TraceLog.h"
#include "WorkerThreads.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QPointer>
#include <QSlider>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

// The call operations of the main window that no control, signal or timer of
// the console reaches: each is run here the way its missing caller would, on
// the window and the lines the operator sees.
class TstUnwiredCallSlots : public CallTest
{
    Q_OBJECT

    static QByteArray log()
    {
        QFile f(FrontendLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString sipIdOf(ConferenceParticipantWidget *tile)
    {
        return tile->GetIncomingCodecCombo()->property("SIPID").toString();
    }
    static ConfCallParticipant record(const QString &name, const QStringList &identities)
    {
        ConfCallParticipant r;
        r.Name = name;
        r.Identities = identities;
        for (int i = 0; i < identities.size(); ++i) {
            r.BackendIndexes << "0";
            r.States << "Trying";
        }
        return r;
    }

    // A conference of Alice and Bob made by START, its page shown.
    CallPage *conferenceOfTwo()
    {
        cb->connectTo({"Alice Archer", "Bob Baker"});
        return cb->shownPage();
    }

private slots:
    // The add-to-call mode offers each row's call box alone: the line's own
    // contact ticked and locked, an absent contact locked; its apply button then
    // turns the single call into a hosted conference with the ticked contacts.
    void addToCallModeFromASingleLine()
    {
        QVERIFY(cb->signIn("alice$1$0#bob$1$0#carol$1$0#dave$0$0"));
        ScriptedDialogs dialogs;
        cb->connectTo({"Alice Archer"});
        QTRY_COMPARE(cb->calls()->columnCount(), 1);
        const QString alice = cb->w->PhonebookContacts.at(cb->row("Alice Archer")).Identity;
        const int traces = log().count(" add to call button pressed\n");

        cb->w->AddToCallFromPhonebook();
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
        QVERIFY(!g_MainForm.addToCallApplyTb->isHidden());
        QVERIFY(!g_MainForm.addToCallCancelTb->isHidden());
        QVERIFY(g_MainForm.addToChatApplyTb->isHidden());
        for (const PhonebookRowWidgets &row : cb->w->PhonebookRows) {
            QVERIFY(row.callButton->isHidden());
            QVERIFY(row.chatButton->isHidden());
            QVERIFY(row.chatCheckBox->isHidden());
            QVERIFY(!row.callCheckBox->isHidden());
        }
        QVERIFY(cb->rowOf("Alice Archer").callCheckBox->isChecked());
        QVERIFY(!cb->rowOf("Alice Archer").callCheckBox->isEnabled());
        QVERIFY(!cb->rowOf("Bob Baker").callCheckBox->isChecked());
        QVERIFY(cb->rowOf("Bob Baker").callCheckBox->isEnabled());
        QVERIFY(!cb->rowOf("Dave Dunn").callCheckBox->isEnabled());
        QCOMPARE(log().count(" add to call button pressed\n") - traces, 1);

        cb->tick(cb->rowOf("Bob Baker").callCheckBox);
        QVERIFY(!cb->rowOf("Bob Baker").chatCheckBox->isChecked());
        QTest::mouseClick(g_MainForm.addToCallApplyTb, Qt::LeftButton);
        QTRY_COMPARE(cb->w->Calls.ConferenceRecords.size(), 1);
        const ConfCallParticipant &r = cb->w->Calls.ConferenceRecords.first();
        QCOMPARE(r.Name, QString("0"));
        QCOMPARE(r.Identities.size(), 2);
        QCOMPARE(CallRules::UserPart(r.Identities.at(0)), CallRules::UserPart(alice));
        QCOMPARE(CallRules::UserPart(r.Identities.at(1)), QString("bob"));
        QCOMPARE(cb->tab(0)->property("ConferenceTab").toInt(), 1);
        QVERIFY(g_MainForm.addToCallApplyTb->isHidden());
    }

    // The third menu wrapper presses connect as the other two do.
    void connectMenuWithAnArgument()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->rowOf("Carol Cole").callCheckBox->setChecked(true);
        cb->w->OnConnectMenu(7);
        QTRY_COMPARE(cb->sent("12").size(), 1);
        QVERIFY(cb->sent("12").first().startsWith("12$2$carol"));
        QTRY_COMPARE(cb->calls()->columnCount(), 1);
    }

    void callerScreening_data()
    {
        QTest::addColumn<int>("anonymous");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("result");
        QTest::newRow("anonymous calls allowed") << 1 << QStringList() << "<sip:zed>" << true;
        QTest::newRow("listed caller") << 0 << QStringList{"bob", "carol"} << "<sip:carol>" << true;
        QTest::newRow("listed with the server's suffix") << 0 << QStringList{"carol@SUFFIX"} << "sip:carol" << true;
        QTest::newRow("unlisted caller") << 0 << QStringList{"bob"} << "<sip:zed>" << false;
        // Only the server's suffix at the end goes: an address that begins like
        // the server's is compared whole.
        QTest::newRow("listed at a longer address") << 0 << QStringList{"carol@10.0.0.15"} << "<sip:carol@10.0.0.15>"
                                                    << true;
    }
    // An unlisted caller also takes the pending conference's records with it.
    void callerScreening()
    {
        QFETCH(int, anonymous);
        QFETCH(QStringList, allowed);
        QFETCH(QString, caller);
        QFETCH(bool, result);
        ServerAddress = "@10.0.0.1";
        QVERIFY(cb->signIn());
        MainScreen *w = cb->w;
        w->m_nAllowAnonymousCalls = anonymous;
        for (QString &a : allowed)
            a.replace("@SUFFIX", ServerAddress);
        w->AllowedCallerList = allowed;
        w->Calls.PendingConferenceName = "conf-7";
        w->Calls.ConferenceRecords = {record("conf-7", {"zed"}), record("conf-8", {"yan"}), record("conf-7", {"xi"})};
        QCOMPARE(w->IsCallerAllowed(caller), result);
        QCOMPARE(w->Calls.ConferenceRecords.size(), result ? 3 : 1);
    }

    // The busy answer drops the newest incoming conference; once none is left
    // the pending call counts as a single one.
    void busyRejection()
    {
        QVERIFY(cb->signIn());
        MainScreen *w = cb->w;
        w->Calls.PendingIncomingKind = 0;
        w->Calls.ConferenceRecords = {record("c1", {"bob"}), record("c2", {"carol", "dave"})};
        w->RejectBusyCall(0, "carol");
        QCOMPARE(w->Calls.ConferenceRecords.size(), 2);
        QCOMPARE(w->Calls.PendingIncomingKind, 0);

        w->Calls.PendingIncomingKind = 2;
        w->RejectBusyCall(0, "carol");
        QCOMPARE(w->Calls.ConferenceRecords.size(), 1);
        QCOMPARE(w->Calls.PendingIncomingKind, 2);
        QCOMPARE(w->Calls.PendingConferenceName, QString("c1"));
        QCOMPARE(w->Calls.PendingConferenceParticipants, QStringList{"bob"});
        w->RejectBusyCall(0, "bob");
        QVERIFY(w->Calls.ConferenceRecords.isEmpty());
        QCOMPARE(w->Calls.PendingIncomingKind, 1);
    }

    // A conference started from a ConfCallUsers value: a fixed-IP participant
    // whose port is the console's own SIP port (the SIP Port setting, not the
    // login's) needs no local account in local login; another port does, which
    // takes the fixed-IP call's empty interface address as the LAN address.
    void newConferenceCallWithAFixedIpContact_data()
    {
        QTest::addColumn<int>("sipPort");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("the console's SIP port") << 9141 << false;
        QTest::newRow("another port") << 9150 << true;
    }
    void newConferenceCallWithAFixedIpContact()
    {
        QFETCH(int, sipPort);
        QFETCH(bool, prepared);
        cb->pb->bench->demo.respond("59$Studio$10.0.0.5$9141$Loopback");
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        MainScreen *w = cb->w;
        w->LocalLoginMode = true;
        w->SipPort = sipPort;
        LoginIdentity.SipPort = 5060;
        w->Calls.OwnLanAddress = "10.9.9.9";
        ConfCallUsers users;
        ChatSessionInfo studio;
        studio.ContactIndex = cb->row("Studio");
        studio.Call = true;
        users.Contacts << studio;
        QCOMPARE(w->NewConferenceCall(users), -1);
        QCOMPARE(w->Calls.PendingConferenceName, QString("0"));
        QCOMPARE(w->Calls.OwnLanAddress, prepared ? QString() : QString("10.9.9.9"));
        QCOMPARE(dialogs.count(), 0);
        w->LocalLoginMode = false;
    }

    // Ending a line without a conference record only records it as pending;
    // the answer is always false.
    void removePartyWithoutARecord()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->connectTo({"Bob Baker"});
        cb->name(0)->setProperty("BackendIndex", 5);
        QCOMPARE(cb->w->OnRemoveParty(5), false);
        QCOMPARE(cb->w->Calls.PendingRemovedLine, 5);
        QCOMPARE(cb->calls()->columnCount(), 1);
        cb->w->Calls.PendingRemovedLine = -1;
    }

    // A conference's state reaches the tiles of its members only, also a member
    // whose address begins like the server's; the line the conference closes last
    // leaves the value its tab carried.
    void conferenceTilesAndClosing_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QByteArray>("engineId");   // the member's id in the engine's contact list
        QTest::newRow("server contact") << "Bob Baker" << QByteArray("bob");
        QTest::newRow("address beginning like the server's") << "Bob Baker" << QByteArray("bob@10.0.0.15");
    }
    void conferenceTilesAndClosing()
    {
        QFETCH(QString, member);
        QFETCH(QByteArray, engineId);
        ServerAddress = "@10.0.0.1";
        QByteArray data = cb->demo().loginData();
        QVERIFY(data.contains("#bob$Bob$Baker$"));
        data.replace("#bob$Bob$Baker$", "#" + engineId + "$Bob$Baker$");
        cb->engine().script("43", EngineStandin::Response::accept(data));
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->answer(member, true);
        QCOMPARE(cb->w->Calls.ConferenceRecords.size(), 1);
        const QString name = cb->tab(0)->property("ConferenceIndex").toString();
        CallPage *page = cb->shownPage();
        ConferenceParticipantWidget *tile = CallBench::tile(page, 0);
        QCOMPARE(tile->GetStatusLabel()->text(), QString("Trying"));
        cb->w->SetParticipantStatusText("no such conference", "Hold");
        QCOMPARE(tile->GetStatusLabel()->text(), QString("Trying"));
        cb->w->SetParticipantStatusText(name, "Alerting");
        QCOMPARE(tile->GetStatusLabel()->text(), QString("Alerting"));
        cb->w->ComposeConferenceAlertingStatus();   // composes texts only

        cb->w->Calls.ClosedFlapConferenceTab = 0;
        QVERIFY(cb->w->CloseFlap(name));
        QCOMPARE(cb->w->Calls.ClosedFlapConferenceTab, 1);
        QCOMPARE(cb->calls()->columnCount(), 0);
    }

    // A tile's speaker, volume and talkback arm, reached here by the signals the
    // call page does not connect.
    void tileControls()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CallPage *page = conferenceOfTwo();
        QVERIFY(page);
        ConferenceParticipantWidget *tile = CallBench::tile(page, 1);
        MainScreen *w = cb->w;
        QToolButton *speaker = tile->GetSpeakerButton();
        speaker->setEnabled(true);
        connect(speaker, &QToolButton::clicked, w, &MainScreen::SetParticipantSpeaker);
        QSlider *volume = tile->GetVolumeSlider();
        volume->setEnabled(true);
        connect(volume, &QSlider::valueChanged, w, &MainScreen::SetParticipantVolume);
        const int offAir = log().count(" The Current Volume is : 0\n");

        volume->setValue(7);
        QCOMPARE(volume->toolTip(), QString("70%"));
        QCOMPARE(log().count(" The Current Volume is : 0.7\n"), 1);
        QTest::mouseClick(speaker, Qt::LeftButton);
        QCOMPARE(speaker->toolTip(), QString("Unmute"));
        QCOMPARE(log().count(" The Current Volume is : 0\n") - offAir, 1);
        volume->setValue(5);   // off air: no trace
        QCOMPARE(volume->toolTip(), QString("50%"));
        QCOMPARE(log().count(" The Current Volume is : 0.5\n"), 0);
        QTest::mouseClick(speaker, Qt::LeftButton);
        QCOMPARE(speaker->toolTip(), QString("Mute"));
        QCOMPARE(log().count(" The Current Volume is : 5\n"), 1);

        QToolButton *arm = tile->GetTalkbackButton();
        arm->setEnabled(true);
        connect(arm, &QToolButton::clicked, w, &MainScreen::ArmForTalkback);
        QTest::mouseClick(arm, Qt::LeftButton);
        QVERIFY(arm->isEnabled());
        QCOMPARE(arm->property("TalkbackStatus").toInt(), 1);
    }

    // A picture table's row-2 buttons: the pressed column's button shows the
    // end-call picture on a line this console hosts, the others are hidden.
    void pictureTableSelection()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->answer("Alice Archer", true);
        QTableWidget pictures(3, 3);
        QList<QToolButton *> buttons;
        for (int c = 0; c < 3; ++c) {
            buttons << new QToolButton;
            pictures.setCellWidget(2, c, buttons.last());
        }
        pictures.show();
        connect(&pictures, &QTableWidget::cellClicked, cb->w, &MainScreen::OnConfPictureSelection);
        QTest::mouseClick(pictures.viewport(), Qt::LeftButton, {}, pictures.visualRect(pictures.model()->index(0, 1)).center());
        QCOMPARE(pictures.styleSheet(), QString("background-color:white; border:0px; border-radius:0px;"));
        QVERIFY(buttons[0]->isHidden());
        QVERIFY(!buttons[1]->isHidden());
        QVERIFY(buttons[2]->isHidden());
        QVERIFY(IconShows(buttons[1]->icon(), ":/ORVI/Images/endCall.png"));
    }

    void saveCallSettings_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void saveCallSettings()
    {
        QFETCH(bool, accepted);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        if (!accepted)
            cb->engine().script("18", EngineStandin::Response::refuse());
        cb->w->SaveCallSettings();
        QCOMPARE(cb->sent("18"), QList<QByteArray>{"18"});
        QCOMPARE(dialogs.texts(), accepted ? QStringList() : QStringList{"Save Call Settings Command Failed."});
    }

    // The call line's settings taken as a copy, changed on the screen, and put back.
    void callLineCopyRoundTrip()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CallPage *page = conferenceOfTwo();
        QVERIFY(page);
        MainScreen *w = cb->w;
        ConferenceParticipantWidget *bob = CallBench::tile(page, 1);
        page->m_pOnAirVolumeSlider->setValue(4);
        bob->GetVolumeSlider()->setValue(6);
        bob->GetIncomingCodecCombo()->setCurrentIndex(3);
        bob->GetStatusLabel()->setText("Hold");
        g_MainForm.codecCb->setCurrentIndex(2);

        w->CaptureCallAudioSettings();
        QVERIFY(w->m_pSavedAudioSettings);
        const AudioSettings copy = *w->m_pSavedAudioSettings;
        QCOMPARE(copy.OutgoingCodecIndex, 2);
        QCOMPARE(copy.OnAir.Volume, 4);
        QCOMPARE(copy.ParticipantIds, (QStringList{sipIdOf(CallBench::tile(page, 0)), sipIdOf(bob)}));
        QCOMPARE(copy.Participants.at(1).Volume, 6);
        QCOMPARE(copy.Participants.at(1).IncomingCodec, 3);
        QCOMPARE(copy.Participants.at(1).Status, QString("Hold"));

        page->m_pOnAirVolumeSlider->setValue(9);
        bob->GetVolumeSlider()->setValue(1);
        bob->GetIncomingCodecCombo()->setCurrentIndex(0);
        w->RestoreCallPageDevices();
        QVERIFY(!w->m_pSavedAudioSettings);
        QCOMPARE(page->m_pOnAirVolumeSlider->value(), 4);
        QCOMPARE(bob->GetVolumeSlider()->value(), 6);
        QCOMPARE(bob->GetIncomingCodecCombo()->currentIndex(), 3);
        QVERIFY(cb->sent("23").contains("23$2"));
    }

    // The single statistics window goes when an ended line is removed, not when
    // only one participant's leg of a conference ends.
    void endedLineTakesTheSingleStatisticsWindow_data()
    {
        QTest::addColumn<int>("ended");   // the engine's index that ends
        QTest::addColumn<bool>("windowGoes");
        QTest::addColumn<int>("linesLeft");
        QTest::newRow("a line") << 3 << true << 1;
        QTest::newRow("a participant's leg") << 6 << false << 2;
    }
    void endedLineTakesTheSingleStatisticsWindow()
    {
        QFETCH(int, ended);
        QFETCH(bool, windowGoes);
        QFETCH(int, linesLeft);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        MainScreen *w = cb->w;
        cb->answer("Alice Archer", false);
        dialogs.answer(1);
        cb->answer("Bob Baker", true);
        QTRY_COMPARE(w->Calls.ConferenceRecords.size(), 1);
        QCOMPARE(cb->calls()->columnCount(), 2);
        // The engine's indexes of the lines and of a second leg of the conference,
        // as the engine and the membership would have numbered them.
        cb->name(0)->setProperty("BackendIndex", 3);
        cb->name(1)->setProperty("BackendIndex", 4);
        ConfCallParticipant &r = w->Calls.ConferenceRecords[0];
        r.Identities << "carol";
        r.BackendIndexes << "6";
        r.States << "Connected";
        w->OnBufferStatisticsReporter();
        QPointer<CBufferStatistics> single = w->Calls.ReporterStatisticsDialog;
        QVERIFY(single && single->isVisible());

        w->RemoveCallLine(ended);
        w->DisconnectFromRemote();
        QCOMPARE(cb->calls()->columnCount(), linesLeft);
        QCOMPARE(single.isNull(), windowGoes);
        delete single.data();
    }

    // Putting the on-air level and mute back writes the lines their slots write,
    // and like them only when the Verbose set is chosen.
    void restoreTracesAsTheOnAirSlots_data()
    {
        QTest::addColumn<bool>("verbose");
        QTest::addColumn<bool>("muted");
        QTest::newRow("Critical") << false << true;
        QTest::newRow("Verbose, sounding") << true << false;
        QTest::newRow("Verbose, muted") << true << true;
    }
    void restoreTracesAsTheOnAirSlots()
    {
        QFETCH(bool, verbose);
        QFETCH(bool, muted);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CallPage *page = conferenceOfTwo();
        QVERIFY(page);
        MainScreen *w = cb->w;
        page->m_pOnAirVolumeSlider->setValue(4);
        if (muted)
            QTest::mouseClick(page->m_pOnAirSpeakerButton, Qt::LeftButton);
        w->CaptureCallAudioSettings();
        QVERIFY(w->m_pSavedAudioSettings);
        const auto choose = [](QAction *set) {
            if (!set->isChecked())
                set->trigger();
        };
        choose(verbose ? w->VerboseLoggingAction : w->CriticalLoggingAction);
        QCOMPARE(CriticalLogging, !verbose);
        QFile::remove(FrontendLogPath());

        w->RestoreCallPageDevices();
        const QByteArray trace = log();
        QCOMPARE(trace.contains(" -> in MainScreen::SetMonitoringVolume(void* pVoid) monitoring speaker set to volume 4\n"),
                 verbose);
        const QByteArray speaker = muted ? " -> in MainScreen::SetMonitoringSpeaker(void* pVoid) monitoring speaker set to mute\n"
                                         : " -> in MainScreen::SetMonitoringSpeaker() monitoring speaker set on\n";
        QCOMPARE(trace.contains(speaker), verbose);
        if (!verbose)
            QVERIFY(!trace.contains("monitoring speaker"));
        choose(w->CriticalLoggingAction);
    }

    // The main record applied to the window and the current line: the codec
    // and the talkback state follow it through their own slots.
    void mainRecordApplied()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CallPage *page = conferenceOfTwo();
        QVERIFY(page);
        MainScreen *w = cb->w;
        {
            QMutexLocker lock(&w->m_csAudioSettings);
            w->m_pAudioSettings->OutgoingCodecIndex = 4;
            w->m_pAudioSettings->Talkback.Status = true;
            w->m_pAudioSettings->Talkback.PanLevel = 3;
            w->m_pAudioSettings->NetworkLatencyText = "Higher";
        }
        w->ApplyCallAudioSettings();
        QCOMPARE(g_MainForm.codecCb->currentIndex(), 4);
        QVERIFY(cb->sent("23").contains("23$4"));
        QVERIFY(cb->sent("45").contains("45$3"));
        QCOMPARE(page->m_pJitterToleranceCombo->currentText(), QString("Higher"));
        QCOMPARE(g_MainForm.m_pMixOutputTalkbackSlider->value(), 3);
        QVERIFY(w->TalkbackCheckBox->isChecked());
    }

    // The broadcast receiver takes one text from a peer on the sender port at a
    // time and keeps listening until it is stopped.
    void broadcastReceiver()
    {
        QVERIFY(cb->signIn());
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        cb->w->m_nAdSenderPort = port;
        g_TCPMsgReceiverThread.start();
        auto stop = [] {
            g_TCPMsgReceiverThread.RequestStop();
            CTcpMessageChannel::instance()->CloseSocket();
            return g_TCPMsgReceiverThread.Stop();
        };
        auto guard = qScopeGuard(stop);
        for (const char *text : {"sip:alice@demo>", "hello"}) {
            // Refused until the receiver listens again; tried by hand because a
            // QTRY condition is evaluated again after it holds, and each attempt
            // would take the receiver's one peer.
            QTcpSocket peer;
            QDeadlineTimer deadline(StepWaitMs);
            for (;;) {
                peer.connectToHost(QHostAddress::LocalHost, port);
                if (peer.waitForConnected(200))
                    break;
                peer.abort();
                QVERIFY2(!deadline.hasExpired(), text);
                QTest::qWait(20);
            }
            peer.write(text);
            peer.disconnectFromHost();
            QVERIFY(peer.state() == QAbstractSocket::UnconnectedState || peer.waitForDisconnected(StepWaitMs));
        }
        QVERIFY(g_TCPMsgReceiverThread.isRunning());
        QVERIFY(stop());
    }
};

QTEST_MAIN(TstUnwiredCallSlots)
#include "tst_unwired_call_slots.moc"
