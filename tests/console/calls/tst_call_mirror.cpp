#include <QtTest>

#include "CallKit.h"
#include "ShownText.h"
#include "TraceLog.h"

#include <QBoxLayout>
#include <QSlider>

// The engine's current call ("14") mirrored on a call page: the page, the input
// group, the codecs and the tiles set from the 41 fields; one page per engine
// call, the line's when a line made the call; a description without its 41
// fields builds nothing.
class TstCallMirror : public CallTest
{
    Q_OBJECT

    // The fields the console applies, the others "0" or empty.
    static QStringList description()
    {
        QStringList f;
        for (int i = 0; i < 41; ++i)
            f << "0";
        f[0] = "Save Call";
        f[1] = "1";
        f[3] = "1*0*9";   // 9: past the phonebook's end
        f[4] = "Line In (Demo)";
        f[5] = "1";
        f[7] = "7";
        f[8] = "1";
        f[14] = "Headphones (Demo)";
        f[15] = "1";
        f[17] = "12";
        f[18] = "0";
        f[28] = "3";
        f[29] = "2";
        f[30] = "High";
        f[31] = "1";
        f[32] = "0";
        f[39] = "1";
        f[40] = "a+65+b+Connected+c+d*JUX*x+AAC64+Hold";
        return f;
    }

    // What the status poll does when the engine reports "On Call".
    void mirror(const QByteArray &reply)
    {
        cb->engine().script("14", EngineStandin::Response::accept(reply));
        QStringList fields;
        cb->w->LoadCallPage(fields);
        cb->w->RestoreCallPage(fields);
    }

    // The engine reports "On Call" with this description, as the status poll sees it.
    void mirrorByPoll(const QByteArray &reply)
    {
        cb->engine().script("14", EngineStandin::Response::accept(reply));
        cb->engine().script("42", EngineStandin::Response::accept(QByteArray(CallBench::Everyone)
                                                                   + "+0$0$0$0$0+On Call+Connected+AAC64+AAC128"));
        QVERIFY(WaitForStep([this] { return cb->w->LastEngineCallState == QLatin1String("On Call"); }));
    }

    static QByteArray log()
    {
        QFile f(FrontendLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void pageFollowsTheDescription()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        mirror(description().join('$').toLatin1());

        CallPage *page = cb->w->Calls.MirroredPage;
        QVERIFY(page);
        QCOMPARE(cb->shownPage(), page);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->indexOf(page), 2);
        QVERIFY(page->m_bHostMode);
        QCOMPARE(page->m_nParticipantCount, 3);
        QCOMPARE(CallBench::tile(page, 0)->toolTip(), QString("Bob Baker"));
        QCOMPARE(CallBench::tile(page, 1)->toolTip(), QString("Alice Archer"));
        QCOMPARE(CallBench::tile(page, 2)->toolTip(), QString("Anonymous"));
        QCOMPARE(CallBench::tile(page, 0)->GetStatusLabel()->text(), QString("Connected"));
        QCOMPARE(CallBench::tile(page, 1)->GetStatusLabel()->text(), QString("Hold"));
        QCOMPARE(page->m_pIncomingCodecLabel->text(), QString("AAC64"));

        MainForm &f = g_MainForm;
        QCOMPARE(f.audioDeviceCb->currentIndex(), 1);
        QCOMPARE(f.audioDeviceCb->property("Current_Device").toInt(), 1);
        QCOMPARE(f.audioDeviceCb->toolTip(), QString("Line In (Demo)"));
        QCOMPARE(f.inputDev1VolSlider->value(), 7);
        QCOMPARE(f.inputDev1VolSlider->toolTip(), QString("70%"));
        QCOMPARE(f.inputDev1SpeakerTb->property("Mute").toInt(), 1);
        QCOMPARE(f.inputDev1SpeakerTb->toolTip(), QString("Unmute"));
        QCOMPARE(page->m_pOnAirDeviceCombo->currentIndex(), 1);
        QCOMPARE(page->m_pOnAirDeviceCombo->toolTip(), QString("Headphones (Demo)"));
        QCOMPARE(page->m_pOnAirVolumeSlider->value(), 10);   // 12 held at the slider's end
        QCOMPARE(page->m_pOnAirVolumeSlider->toolTip(), QString("100%"));
        QCOMPARE(page->m_pOnAirSpeakerButton->property("Mute").toInt(), 0);
        QCOMPARE(page->m_pOnAirSpeakerButton->toolTip(), QString("Mute"));
        QCOMPARE(f.codecCb->currentIndex(), 3);
        QCOMPARE(f.incomingCodecCb->currentIndex(), 2);
        QCOMPARE(page->m_pJitterToleranceCombo->currentText(), QString("High"));
        QVERIFY(page->m_pInputAgcCheck->isChecked());
        QVERIFY(!page->m_pOutputAgcCheck->isChecked());
        QVERIFY(page->m_pRecordButton->isChecked());
        QCOMPARE(page->m_pRecordButton->toolTip(), QString("Stop Recording"));
        QCOMPARE(f.qSaveChangesTb->text(), QString("Save Call"));
        QCOMPARE(PhoneAreaView, 1);
        QVERIFY(cb->w->CallVUMeterTimer->isActive());
        // The volume the engine reported went through its own slot.
        QVERIFY(cb->sent("32").contains("32$7"));
        QVERIFY(dialogs.texts().isEmpty());

        // A second description replaces the page; it does not pile up.
        QPointer<CallPage> first(page);
        QStringList participant = description();
        participant[1] = "2";
        mirror(participant.join('$').toLatin1());
        QVERIFY(!first);
        QVERIFY(!cb->w->Calls.MirroredPage->m_bHostMode);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->indexOf(cb->w->Calls.MirroredPage), 2);
    }

    // The engine's texts and other users' names on the mirrored page show as
    // written, tags and all: the tiles' names, tool tips and states, the
    // incoming codec, the devices' tool tips and the Save button's caption.
    void engineTextsShownAsWritten()
    {
        const QString name = "<b>Alice</b> Archer<!--";
        QByteArray data = cb->demo().loginData();
        QVERIFY(data.contains("alice$Alice$Archer$"));
        data.replace("alice$Alice$Archer$", "alice$<b>Alice</b>$Archer<!--$");
        cb->engine().script("43", EngineStandin::Response::accept(data));
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QStringList f = description();
        f[4] = "<b>Line</b> In";
        f[0] = "Save & Go";   // an "&" marks no shortcut of the Save button
        f[14] = "<i>Phones</i>";
        f[40] = "a+65+b+<b>Connected</b>+c+d*JUX*x+<i>AAC64</i>+Hold<!--";
        mirror(f.join('$').toLatin1());
        CallPage *page = cb->w->Calls.MirroredPage;
        QVERIFY(page);
        ConferenceParticipantWidget *alice = CallBench::tile(page, 1);
        QCOMPARE(ShownText(alice->toolTip()), name);
        QCOMPARE(ShownText(alice->GetNameLabel()), QString("<b>Ali.."));
        QCOMPARE(ShownText(alice->GetStatusLabel()), QString("Hold<!--"));
        QCOMPARE(ShownText(CallBench::tile(page, 0)->GetStatusLabel()), QString("<b>Connected</b>"));
        QCOMPARE(ShownText(page->m_pIncomingCodecLabel), QString("<i>AAC64</i>"));
        QCOMPARE(ShownText(g_MainForm.audioDeviceCb->toolTip()), QString("<b>Line</b> In"));
        QCOMPARE(ShownText(page->m_pOnAirDeviceCombo->toolTip()), QString("<i>Phones</i>"));
        QCOMPARE(ShownWithShortcuts(g_MainForm.qSaveChangesTb->text()), QString("Save & Go"));
    }

    void descriptionsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("trace");
        const QByteArray whole = description().join('$').toLatin1();
        QTest::newRow("42 fields") << whole + "$" << QByteArray(" call description refused: 42 fields, not 41\n");
        QTest::newRow("40 fields") << whole.left(whole.lastIndexOf('$'))
                                   << QByteArray(" call description refused: 40 fields, not 41\n");
    }
    void descriptionsRefusedWhole()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, trace);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        const int pages = g_MainForm.phoneAreaStackWidget->count();
        const int volume = g_MainForm.inputDev1VolSlider->value();
        auto sentBesidesPolls = [this] {
            QList<QByteArray> out = cb->engine().commands();
            out.erase(std::remove_if(out.begin(), out.end(), [](const QByteArray &c) { return c == "42"; }), out.end());
            return out;
        };
        const int commands = sentBesidesPolls().size();
        mirror(reply);
        QVERIFY(!cb->w->Calls.MirroredPage);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->count(), pages);
        QCOMPARE(g_MainForm.inputDev1VolSlider->value(), volume);
        QCOMPARE(sentBesidesPolls().mid(commands), QList<QByteArray>{"14"});
        QVERIFY(dialogs.texts().isEmpty());
        QVERIFY2(log().contains(trace), log().right(300).constData());
    }

    // A numeric field that is not a number counts as 0; the rest of the
    // description still applies.
    void nonNumbersCountAsZero_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hostPage");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<int>("volume");   // the page's on-air volume
        const QStringList three{"Bob Baker", "Alice Archer", "Anonymous"};
        QTest::newRow("word for a volume") << 17 << "loud" << true << three << 0;
        QTest::newRow("empty volume") << 17 << "" << true << three << 0;
        QTest::newRow("volume too large for a number") << 17 << "99999999999" << true << three << 0;
        QTest::newRow("word among the participants") << 3 << "1*x" << true << QStringList{"Bob Baker", "Alice Archer"}
                                                     << 10;
        QTest::newRow("word for the page mode") << 1 << "host" << false << three << 10;
    }
    void nonNumbersCountAsZero()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, hostPage);
        QFETCH(QStringList, tiles);
        QFETCH(int, volume);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QStringList f = description();
        f[field] = text;
        mirrorByPoll(f.join('$').toLatin1());
        QTRY_VERIFY(cb->w->Calls.MirroredPage);
        CallPage *page = cb->w->Calls.MirroredPage;
        QCOMPARE(cb->shownPage(), page);
        QCOMPARE(page->m_bHostMode, hostPage);
        QStringList shown;
        for (int i = 0; i < page->m_nParticipantCount; ++i)
            shown << CallBench::tile(page, i)->toolTip();
        QCOMPARE(shown, tiles);
        QCOMPARE(page->m_pOnAirVolumeSlider->value(), volume);
        QCOMPARE(page->m_pOnAirVolumeSlider->toolTip(), QString::number(volume * 10) + "%");
        QCOMPARE(g_MainForm.inputDev1VolSlider->value(), 7);
        QCOMPARE(page->m_pJitterToleranceCombo->currentText(), QString("High"));
        QVERIFY(dialogs.texts().isEmpty());
    }

    // Whichever way the engine's call came about, it is shown on one page: the
    // line's when the console built one for it, updated by the status poll;
    // hanging up leaves no call page.
    void onePagePerEngineCall_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("firstTile");
        QTest::newRow("connect") << "connect" << true << "Bob Baker";
        QTest::newRow("row call button") << "call button" << false << "Bob Baker";
        QTest::newRow("incoming call") << "incoming" << true << "Bob Baker";
        // The conference line is built here; the engine then reports the
        // conference it runs with the two.
        QTest::newRow("conference") << "conference" << true << "Alice Archer";
    }
    void onePagePerEngineCall()
    {
        QFETCH(QString, way);
        QFETCH(bool, line);
        QFETCH(QString, firstTile);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        if (way == "connect") {
            cb->connectTo({"Bob Baker"});
        } else if (way == "call button") {
            cb->clickCall("Bob Baker");
        } else if (way == "conference") {
            cb->connectTo({"Alice Archer", "Bob Baker"});
            QCOMPARE(cb->calls()->columnCount(), 1);
            cb->demo().offerCall("bob", true);
            cb->demo().answerCall();
        } else {
            cb->demo().offerCall("bob");
            QTRY_COMPARE(cb->w->LastEngineCallState, QString("Alerting"));
            cb->answer("Bob Baker", false);
            cb->demo().answerCall();
        }
        QCOMPARE(cb->sent("12").size(), way == "incoming" || way == "conference" ? 0 : 1);
        QTRY_COMPARE(cb->w->LastEngineCallState, QString("On Call"));
        QTRY_VERIFY(cb->w->Calls.MirroredPage);
        CallPage *page = cb->w->Calls.MirroredPage;
        QCOMPARE(cb->callPages(), QList<CallPage *>{page});
        QCOMPARE(cb->shownPage(), page);
        QCOMPARE(cb->calls()->columnCount(), line ? 1 : 0);
        QCOMPARE(cb->w->Calls.Lines.PageAt(cb->calls(), 0) == page, line);
        QCOMPARE(CallBench::tile(page, 0)->toolTip(), firstTile);

        // The status poll's participant state and codec reach that page.
        CallBench::tile(page, 0)->GetStatusLabel()->setText("Trying");
        cb->demo().respond("23$3");
        QTRY_COMPARE(page->m_pIncomingCodecLabel->text(), QString("AAC64"));
        QTRY_COMPARE(CallBench::tile(page, 0)->GetStatusLabel()->text(), QString("Connected"));
        QCOMPARE(cb->callPages().size(), 1);

        QTest::mouseClick(g_MainForm.disconnectTb, Qt::LeftButton);
        QCOMPARE(cb->sent("31"), QList<QByteArray>{"31"});
        QTRY_VERIFY(cb->callPages().isEmpty());
        QCOMPARE(cb->w->Calls.CallLineCount, 0);
        QCOMPARE(cb->calls()->columnCount(), 0);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
        QCOMPARE(PhoneAreaView, 2);
        QVERIFY(dialogs.texts().isEmpty());
    }

    // The engine's call is read once it reports "On Call"; a read that tells
    // nothing (refused, its reply cut short) is read again by a later status,
    // quietly after the first refusal was said, until the call shows: on the
    // line START built, or on a page of its own for a row's call.
    void callShownAfterAFailedRead_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("read");   // the reads that fail: refused once, cut once, refused for a while
        QTest::newRow("call button, read refused once") << "call button" << "refused once";
        QTest::newRow("call button, read cut once") << "call button" << "cut once";
        QTest::newRow("START, read cut once") << "connect" << "cut once";
        QTest::newRow("START, read refused for a while") << "connect" << "refused";
    }
    void callShownAfterAFailedRead()
    {
        QFETCH(QString, way);
        QFETCH(QString, read);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        cb->engine().clearLog();
        const QByteArray whole = cb->demo().callState();
        if (read == "cut once")
            cb->engine().scriptOnce("14", EngineStandin::Response::accept(whole.left(whole.size() / 2)));
        else if (read == "refused once")
            cb->engine().scriptOnce("14", EngineStandin::Response::refuse());
        else
            cb->engine().script("14", EngineStandin::Response::refuse());
        if (way == "connect")
            cb->connectTo({"Bob Baker"});
        else
            cb->clickCall("Bob Baker");
        QTRY_COMPARE(cb->w->LastEngineCallState, QString("On Call"));
        const QStringList said =
            read == "cut once" ? QStringList() : QStringList{"Load Call Page Command Failed."};
        if (read == "refused") {
            QTRY_VERIFY(cb->engine().count("14") > 3);
            QVERIFY(!cb->w->Calls.MirroredPage);
            QCOMPARE(dialogs.texts(), said);
            cb->engine().clearScripts();
        }
        QTRY_VERIFY(cb->w->Calls.MirroredPage);
        CallPage *page = cb->w->Calls.MirroredPage;
        QCOMPARE(cb->shownPage(), page);
        QCOMPARE(CallBench::tile(page, 0)->toolTip(), QString("Bob Baker"));
        QTRY_COMPARE(CallBench::tile(page, 0)->GetStatusLabel()->text(), QString("Connected"));
        QCOMPARE(cb->callPages(), QList<CallPage *>{page});
        QCOMPARE(cb->calls()->columnCount(), way == "connect" ? 1 : 0);
        QCOMPARE(cb->w->Calls.Lines.PageAt(cb->calls(), 0) == page, way == "connect");
        // Read until it told, and no more.
        const int reads = cb->engine().count("14");
        QVERIFY(reads >= 2);
        const int polls = cb->engine().count("42");
        QTRY_VERIFY(cb->engine().count("42") > polls + 4);
        QCOMPARE(cb->engine().count("14"), reads);
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        QCOMPARE(dialogs.texts(), said);
    }

    // The settings panel beside a call shows the input device and the outgoing
    // codec only, whether the call rang first or not; while it rings, no call
    // is on and the whole panel is back.
    void settingsPanelCompactOnceTheCallIsOn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("rings");
        QTest::newRow("START") << "connect" << false;
        QTest::newRow("START, rings first") << "connect" << true;
        QTest::newRow("call button, rings first") << "call button" << true;
    }
    void settingsPanelCompactOnceTheCallIsOn()
    {
        QFETCH(QString, way);
        QFETCH(bool, rings);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        MainForm &f = g_MainForm;
        QWidget *panel = f.radioStationSettingsGb;
        // Which of the four frames the panel shows.
        auto shown = [&] {
            QStringList out;
            for (QWidget *frame : {f.incomingCodecFrame, f.outgoingCodecFrame, f.inputDevice1Frame, f.outputDeviceFrame}) {
                if (frame->isVisibleTo(panel))
                    out << frame->objectName();
            }
            return out;
        };
        const QStringList whole{"incomingCodecFrame", "outgoingCodecFrame", "inputDevice1Frame", "outputDeviceFrame"};
        QCOMPARE(shown(), whole);
        if (rings)
            cb->demo().setRing(-1);
        if (way == "connect")
            cb->connectTo({"Bob Baker"});
        else
            cb->clickCall("Bob Baker");
        if (rings) {
            QTRY_COMPARE(cb->w->LastEngineCallState, QString("Alerting"));
            QTRY_COMPARE(shown(), whole);
            QCOMPARE(panel->maximumHeight(), 100);
            cb->demo().answerCall();
        }
        QTRY_COMPARE(cb->w->LastEngineCallState, QString("On Call"));
        QTRY_VERIFY(cb->w->Calls.MirroredPage);
        QCOMPARE(cb->shownPage(), cb->w->Calls.MirroredPage.data());
        QCOMPARE(cb->calls()->columnCount(), way == "connect" ? 1 : 0);
        QCOMPARE(shown(), QStringList({"outgoingCodecFrame", "inputDevice1Frame"}));
        QCOMPARE(panel->maximumHeight(), 60);
        // Side by side in the panel's first row.
        auto *row = qobject_cast<QBoxLayout *>(panel->layout()->itemAt(0)->layout());
        QVERIFY(row);
        QVERIFY(row->indexOf(f.inputDevice1Frame) >= 0 && row->indexOf(f.outgoingCodecFrame) >= 0);
        QVERIFY(dialogs.texts().isEmpty());
    }

    // START's call rings, and meanwhile the engine takes another call: the
    // engine's call shows on a page of its own and START's line, whose call
    // did not come, goes; END leaves nothing.
    void placedLineGoesWhenAnotherCallIsTaken()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        cb->demo().setRing(-1);
        cb->connectTo({"Alice Archer"});
        QTRY_COMPARE(cb->w->LastEngineCallState, QString("Alerting"));
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->tab(0)->toolTip(), QString("Alice Archer"));
        cb->demo().offerCall("dave");
        cb->demo().answerCall();
        QTRY_VERIFY(cb->w->Calls.MirroredPage);
        CallPage *dave = cb->w->Calls.MirroredPage;
        QCOMPARE(CallBench::tile(dave, 0)->toolTip(), QString("Dave Dunn"));
        QCOMPARE(cb->shownPage(), dave);
        QCOMPARE(cb->calls()->columnCount(), 0);
        QCOMPARE(cb->callPages(), QList<CallPage *>{dave});
        QCOMPARE(cb->w->Calls.CallLineCount, 0);

        QTest::mouseClick(g_MainForm.disconnectTb, Qt::LeftButton);
        QCOMPARE(cb->sent("31"), QList<QByteArray>{"31"});
        QTRY_VERIFY(cb->callPages().isEmpty());
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$alice"});
        QVERIFY(dialogs.texts().isEmpty());
    }

    // A call the engine took before its line was built (an answer the engine
    // had already taken): the line takes the call over from its own page.
    void lineBuiltAfterTheMirrorTakesTheCall()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        cb->demo().offerCall("bob");
        cb->demo().answerCall();
        QTRY_VERIFY(cb->w->Calls.MirroredPage);
        QPointer<CallPage> own = cb->w->Calls.MirroredPage.data();
        QCOMPARE(cb->calls()->columnCount(), 0);
        cb->answer("Bob Baker", false);
        QVERIFY(!own);
        CallPage *page = cb->w->Calls.Lines.PageAt(cb->calls(), 0);
        QVERIFY(page);
        QCOMPARE(cb->w->Calls.MirroredPage.data(), page);
        QCOMPARE(cb->callPages(), QList<CallPage *>{page});
        QCOMPARE(cb->shownPage(), page);
        QCOMPARE(CallBench::tile(page, 0)->GetStatusLabel()->text(), QString("Connected"));
        QCOMPARE(page->m_pIncomingCodecLabel->text(), QString("AAC128"));
    }

    void moreThanEightParticipantsShowEight()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QStringList f = description();
        f[3] = "0*1*2*3*0*1*2*3*0*1";
        mirror(f.join('$').toLatin1());
        QVERIFY(cb->w->Calls.MirroredPage);
        QCOMPARE(cb->w->Calls.MirroredPage->m_nParticipantCount, 8);
        QVERIFY(log().contains(" 10 participants, the first 8 shown\n"));
    }

    void refusedOrSilentEngineBuildsNothing()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->engine().script("14", EngineStandin::Response::refuse());
        QStringList fields{"untouched"};
        cb->w->LoadCallPage(fields);
        QCOMPARE(fields, QStringList{"untouched"});
        QCOMPARE(dialogs.texts(), QStringList{"Load Call Page Command Failed."});
        cb->w->RestoreCallPage(QStringList());
        QVERIFY(!cb->w->Calls.MirroredPage);
    }

    // Under "Local Login" the phonebook holds the fixed-IP contacts alone: the
    // demo station's call names its callee by that phonebook, so the tile of a
    // fixed-IP call carries the contact's name.
    void fixedIpCallUnderLocalLogin()
    {
        PhonebookBench &pb = *cb->pb;
        pb.bench->demo.respond("59$Studio$10.0.0.5$9141$Loopback");
        pb.bench->demo.respond("59$Truck$10.0.0.6$9150$Loopback");
        QVERIFY(pb.signIn("Local Login"));
        MainScreen *w = pb.w;
        QVERIFY(w->LocalLoginMode);
        QCOMPARE(w->PhonebookContacts.size(), 2);
        w->m_nCallTypeDialog = 0;
        w->m_nCallType = 2;
        ScriptedDialogs dialogs;
        QTest::mouseClick(w->PhonebookRows.at(pb.row("Truck")).callButton, Qt::LeftButton);
        QTRY_VERIFY(w->Calls.MirroredPage);
        CallPage *page = w->Calls.MirroredPage;
        QCOMPARE(CallBench::tile(page, 0)->toolTip(), QString("Truck"));
        QCOMPARE(CallBench::tile(page, 0)->GetNameLabel()->text(), QString("Truck"));
        QCOMPARE(dialogs.texts(), QStringList());
    }
};

QTEST_MAIN(TstCallMirror)
#include "tst_call_mirror.moc"
