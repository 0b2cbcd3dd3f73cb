#include <QtTest>

#include "CallKit.h"
#include "TraceLog.h"

#include <QSlider>

// The engine's current call ("14") mirrored on a page of its own: the page, the
// input group, the codecs and the tiles set from the 41 fields; a description
// that cannot be applied whole builds nothing.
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

    void descriptionsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("trace");
        const QByteArray whole = description().join('$').toLatin1();
        QStringList level = description();
        level[17] = "loud";
        QTest::newRow("42 fields") << whole + "$" << QByteArray(" call description refused: 42 fields, not 41\n");
        QTest::newRow("40 fields") << whole.left(whole.lastIndexOf('$'))
                                   << QByteArray(" call description refused: 40 fields, not 41\n");
        QTest::newRow("level not a number")
            << level.join('$').toLatin1()
            << QByteArray(" call description refused: field 17 (output volume) is not a number: \"loud\"\n");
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
