#include <QtTest>

#include "AudioSettings.h"
#include "CBufferStatistics.h"
#include "CallKit.h"
#include "TraceLog.h"

#include <QMenu>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

// A slider's own style option, as it paints itself.
struct ExposedSlider : QSlider {
    using QSlider::initStyleOption;
};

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

    static QByteArray log()
    {
        QFile f(FrontendLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    // The selector keeps the operator's choice whatever the engine makes of it;
    // the trace follows every choice the engine did not refuse.
    void incomingCodec_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("traced");
        QTest::newRow("accepted") << "accept" << QStringList() << true;
        QTest::newRow("refused") << "refuse" << QStringList{"Change Incoming Codec for Participant Command Failed!!!"}
                                 << false;
        QTest::newRow("no engine") << "down" << QStringList{"SendParameters: Unable to connect to the ORVI Engine!!!"}
                                   << true;
    }
    void incomingCodec()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, texts);
        QFETCH(bool, traced);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CallPage *page = conference();
        QVERIFY(page);
        QComboBox *codec = CallBench::tile(page, 1)->GetIncomingCodecCombo();
        codec->setCurrentIndex(2);
        codec->setProperty("IncomingCodecIndex", 2);
        const QString bob = codec->property("SIPID").toString();
        QCOMPARE(bob, cb->w->PhonebookContacts.at(cb->row("Bob Baker")).Identity);
        if (engine == "refuse")
            cb->engine().script("48", EngineStandin::Response::refuse());
        if (engine == "down")
            QVERIFY(cb->engine().setListening(false));
        const QByteArray trace = " incoming codec changed for participant with SIPID " + bob.toLatin1() + " to AAC64\n";
        const int before = log().count(trace);

        QTest::keyClick(codec, Qt::Key_Down);
        if (engine == "down")
            QVERIFY(cb->engine().setListening(true));
        else
            QTRY_COMPARE(cb->sent("48"), QList<QByteArray>{"48$" + bob.toLatin1() + "$3$AAC64"});
        QCOMPARE(dialogs.texts(), texts);
        QCOMPARE(codec->currentIndex(), 3);
        QCOMPARE(codec->property("IncomingCodecIndex").toInt(), 3);
        QVERIFY(codec->isEnabled());
        QCOMPARE(log().count(trace) - before, traced ? 1 : 0);

        // The same choice again is sent again.
        cb->engine().script("48", EngineStandin::Response::accept());
        codec->setCurrentIndex(2);
        QTest::keyClick(codec, Qt::Key_Down);
        QTRY_COMPARE(cb->sent("48").last(), "48$" + bob.toLatin1() + "$3$AAC64");
    }

    void recording_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("accepted") << true << true << "Stop Recording";
        // Refused: the button keeps the click's state with its old look.
        QTest::newRow("refused") << false << true << "Start Recording";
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

    // TALK on a hosted conference line is kept in the audio settings, also while
    // the phonebook is shown; with a call page shown it applies the talkback
    // source, and off switches the source off.
    void talkback_data()
    {
        QTest::addColumn<bool>("phonebookShown");
        QTest::newRow("call page shown") << false;
        QTest::newRow("phonebook shown") << true;
    }
    void talkback()
    {
        QFETCH(bool, phonebookShown);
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
        QComboBox *source = g_MainForm.TalkbackDeviceCb;
        QVERIFY(source->count() > 1);
        source->setCurrentIndex(source->count() - 1);
        const QString before = source->toolTip();
        // The choice alone applies nothing: what the box then says tells the rows apart.
        QVERIFY(before != source->currentText());
        if (phonebookShown) {
            QTest::mouseClick(g_MainForm.phonebookTb, Qt::LeftButton);
            QCOMPARE(g_MainForm.phoneAreaStackWidget->currentIndex(), 0);
        }
        talk->setChecked(true);
        QVERIFY(talk->isChecked());
        QVERIFY(cb->w->m_pAudioSettings->Talkback.Status);
        QCOMPARE(source->toolTip(), phonebookShown ? before : source->currentText());
        talk->setChecked(false);
        QVERIFY(!cb->w->m_pAudioSettings->Talkback.Status);
        QVERIFY(!talk->isChecked());
        QCOMPARE(source->toolTip(), phonebookShown ? before : QString("Off"));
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

    // A level moves one step per click on its track and per wheel notch, on the
    // settings panel and on a call page, and the engine hears that one step.
    // The talkback sliders take a click where it lands (their slots place the
    // handle under the pointer), so only the wheel is stepped there.
    void levelSliderSteps_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QByteArray>("code");   // the command the level goes out with, "" for none
        QTest::addColumn<bool>("click");
        QTest::newRow("input level") << "inputDev1VolSlider" << QByteArray("32") << true;
        QTest::newRow("output level") << "outputDevVolSlider" << QByteArray("33") << true;
        QTest::newRow("on-air level") << "on air" << QByteArray("37") << true;
        QTest::newRow("talkback level") << "m_pMixOutputTalkbackSlider" << QByteArray() << false;
        QTest::newRow("talkback pan") << "pan" << QByteArray() << false;
    }
    void levelSliderSteps()
    {
        QFETCH(QString, slider);
        QFETCH(QByteArray, code);
        QFETCH(bool, click);
        QVERIFY(cb->signIn());
        // The call page's sliders with the engine's call shown on a line's page
        // (its levels mirrored there), the settings panel's with the phonebook.
        CallPage *page = nullptr;
        if (slider == "on air") {
            QVERIFY(cb->followEngineCall());
            cb->connectTo({"Bob Baker"});
            QTRY_VERIFY(cb->w->Calls.MirroredPage);
            page = cb->w->Calls.MirroredPage;
            QCOMPARE(cb->shownPage(), page);
        }
        cb->w->show();
        QVERIFY(QTest::qWaitForWindowExposed(cb->w));
        QSlider *s = page              ? page->m_pOnAirVolumeSlider
                     : slider == "pan" ? cb->w->PanSlider
                                       : cb->w->findChild<QSlider *>(slider);
        QVERIFY(s);
        QVERIFY(s->isEnabled());
        auto sentLevels = [&] {
            QList<QByteArray> out;
            if (!code.isEmpty())
                out = cb->sent(code);
            return out;
        };
        const QList<QByteArray> before = sentLevels();
        QList<QByteArray> expected = before;

        if (click) {
            QVERIFY(s->isVisible());
            // On the groove, well away from the handle, on the side with the longer
            // way to go.
            QStyleOptionSlider opt;
            void (QSlider::*init)(QStyleOptionSlider *) const = &ExposedSlider::initStyleOption;
            (s->*init)(&opt);
            const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, s);
            const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
            const bool leftOfHandle = handle.center().x() > groove.center().x();
            const QPoint at(leftOfHandle ? groove.left() + 2 : groove.right() - 2, groove.center().y());
            const int from = s->value();
            const int to = from + ((leftOfHandle != opt.upsideDown) ? -1 : 1);
            QTest::mouseClick(s, Qt::LeftButton, {}, at);
            QCOMPARE(s->value(), to);
            if (!code.isEmpty()) {
                expected << code + '$' + QByteArray::number(to);
                QTRY_COMPARE(sentLevels(), expected);
            }
        }

        const int from = s->value();
        QWheelEvent notch(QPointF(s->width() / 2, s->height() / 2), s->mapToGlobal(QPoint(s->width() / 2, 0)),
                          QPoint(), QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(s, &notch);
        QCOMPARE(s->value(), from - 1);
        if (!code.isEmpty()) {
            expected << code + '$' + QByteArray::number(from - 1);
            QTRY_COMPARE(sentLevels(), expected);
        }
    }
};

QTEST_MAIN(TstParticipantControls)
#include "tst_participant_controls.moc"
