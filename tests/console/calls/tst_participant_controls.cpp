#include <QtTest>

#include "AudioSettings.h"
#include "CBufferStatistics.h"
#include "CallKit.h"

#include <QMenu>

// The controls of a running conference: a participant's incoming codec ("48$"),
// the recording ("58"), the on-speaker choice, the TALK box and a participant's
// buffer-statistics window.
class TstParticipantControls : public CallTest
{
    Q_OBJECT

    CallPage *conference(const QStringList &names = {"Alice Archer", "Bob Baker"})
    {
        cb->connectTo(names);
        return cb->shownPage();
    }

    // Triggers the tile's menu entry `text` from its open menu.
    static void chooseFromMenu(ConferenceParticipantWidget *tile, const QString &text)
    {
        QMenu *menu = tile->GetMenu();
        menu->popup(tile->mapToGlobal(QPoint(5, 5)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            chosen = a->text() == text ? a : chosen;
        QVERIFY(chosen);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        QTRY_VERIFY(!menu->isVisible());
    }

private slots:
    void incomingCodec_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("accepted") << true << QStringList();
        QTest::newRow("refused") << false << QStringList{"Change Incoming Codec for Participant Command Failed!!!"};
    }
    void incomingCodec()
    {
        QFETCH(bool, accepted);
        QFETCH(QStringList, texts);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CallPage *page = conference();
        QVERIFY(page);
        QComboBox *codec = CallBench::tile(page, 1)->GetIncomingCodecCombo();
        codec->setCurrentIndex(2);
        codec->setProperty("IncomingCodecIndex", 2);
        const QString bob = codec->property("SIPID").toString();
        QCOMPARE(bob, cb->w->PhonebookContacts.at(cb->row("Bob Baker")).Identity);
        if (!accepted)
            cb->engine().script("48", EngineStandin::Response::refuse());

        QTest::keyClick(codec, Qt::Key_Down);
        QTRY_COMPARE(cb->sent("48"), QList<QByteArray>{"48$" + bob.toLatin1() + "$3$AAC64"});
        QCOMPARE(dialogs.texts(), texts);
        const int shown = accepted ? 3 : 2;
        QCOMPARE(codec->currentIndex(), shown);
        QCOMPARE(codec->property("IncomingCodecIndex").toInt(), shown);
        QVERIFY(codec->isEnabled());

        // The same choice again is sent again.
        cb->engine().script("48", EngineStandin::Response::accept());
        codec->setCurrentIndex(2);
        QTest::keyClick(codec, Qt::Key_Down);
        QTRY_COMPARE(cb->sent("48").size(), 2);
        QCOMPARE(cb->sent("48").last(), "48$" + bob.toLatin1() + "$3$AAC64");
    }

    void recording_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("accepted") << true << true << "Stop Recording";
        QTest::newRow("refused") << false << false << "Start Recording";
    }
    void recording()
    {
        QFETCH(bool, accepted);
        QFETCH(bool, checked);
        QFETCH(QString, toolTip);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CallPage *page = conference();
        if (!accepted)
            cb->engine().script("58", EngineStandin::Response::refuse());
        QTest::mouseClick(page->m_pRecordButton, Qt::LeftButton);
        QCOMPARE(cb->sent("58"), QList<QByteArray>{"58"});
        QCOMPARE(page->m_pRecordButton->isChecked(), checked);
        QCOMPARE(page->m_pRecordButton->toolTip(), toolTip);
        QCOMPARE(dialogs.texts().contains("Call Recording command Failed!!!"), !accepted);
        if (!accepted)
            return;
        // The same command stops it.
        QTest::mouseClick(page->m_pRecordButton, Qt::LeftButton);
        QCOMPARE(cb->sent("58").size(), 2);
        QVERIFY(!page->m_pRecordButton->isChecked());
        QCOMPARE(page->m_pRecordButton->toolTip(), QString("Start Recording"));
    }

    void onSpeakerChoice()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        cb->w->m_nStlMode = 1;
        cb->w->AutoDialList.clear();
        CallPage *page = conference({"Alice Archer", "Bob Baker", "Carol Cole"});
        page->LineWatchTimer->stop();
        QRadioButton *radios[3];
        for (int i = 0; i < 3; ++i)
            radios[i] = CallBench::tile(page, i)->GetOnSpeakerRadio();
        QVERIFY(radios[0]->isChecked());
        // The tiles build the radio disabled: its signal stands for the click.
        for (int pick : {2, 2, 1}) {
            radios[pick]->setChecked(true);
            emit radios[pick]->clicked();
            for (int i = 0; i < 3; ++i)
                QVERIFY2(radios[i]->isChecked() == (i == pick), qPrintable(QString("pick %1 radio %2").arg(pick).arg(i)));
        }
    }

    // TALK on a hosted conference line applies the talkback source and is kept
    // in the audio settings; off switches the source off.
    void talkback()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QCheckBox *talk = cb->w->TalkbackCheckBox;
        QVERIFY(talk);
        // No call line: the box follows the click and nothing else changes.
        talk->setChecked(true);
        QVERIFY(talk->isChecked());
        QVERIFY(!cb->w->m_pAudioSettings->Talkback.Status);
        talk->setChecked(false);

        conference();
        talk->setChecked(true);
        QVERIFY(cb->w->m_pAudioSettings->Talkback.Status);
        QCOMPARE(g_MainForm.TalkbackDeviceCb->toolTip(), g_MainForm.TalkbackDeviceCb->currentText());
        talk->setChecked(false);
        QVERIFY(!cb->w->m_pAudioSettings->Talkback.Status);
        QVERIFY(!talk->isChecked());
        QCOMPARE(g_MainForm.TalkbackDeviceCb->toolTip(), QString("Off"));
    }

    void bufferStatistics()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CallPage *first = conference();
        chooseFromMenu(CallBench::tile(first, 1), "Buffer Statistics");
        QPointer<CBufferStatistics> window = cb->w->Calls.BufferStatisticsDialogs[1].data();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->m_isCallLine);
        QCOMPARE(window->m_participant, cb->w->PhonebookContacts.at(cb->row("Bob Baker")).Identity);
        QVERIFY(window->m_callTimer && window->m_callTimer->isActive());

        // The same position of another page replaces it.
        g_MainForm.phoneAreaStackWidget->setCurrentIndex(0);
        dialogs.answer(1);
        CallPage *second = conference({"Carol Cole", "Dave Dunn"});
        QVERIFY(second && second != first);
        chooseFromMenu(CallBench::tile(second, 1), "Buffer Statistics");
        QTRY_VERIFY(!window);
        QCOMPARE(cb->w->Calls.BufferStatisticsDialogs[1]->m_participant,
                 cb->w->PhonebookContacts.at(cb->row("Dave Dunn")).Identity);
    }
};

QTEST_MAIN(TstParticipantControls)
#include "tst_participant_controls.moc"
