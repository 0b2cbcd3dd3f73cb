#include <QtTest>

#include "AudioBench.h"
#include "ShownPictures.h"

#include <QScreen>
#include <QThread>
#include <QWindow>

// Levels and mutes on the signed-in main window and a call page, against the
// stand-in engine.
class TstLevelsMutes : public SignedInAudioTest
{
    Q_OBJECT

    static bool showsIcon(const QToolButton *b, const char *resource)
    {
        return IconShows(b->icon(), resource, QSize(16, 16));
    }

private slots:
    // The main sliders send their level; the tooltip shows ten times it.
    void mainLevels_data()
    {
        QTest::addColumn<bool>("output");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("input one step down") << false << QByteArray("32$7") << "70%";
        QTest::newRow("output one step down") << true << QByteArray("33$6") << "60%";
    }
    void mainLevels()
    {
        QFETCH(bool, output);
        QFETCH(QByteArray, command);
        QFETCH(QString, tooltip);
        QSlider *slider = output ? g_MainForm.outputDevVolSlider : g_MainForm.inputDev1VolSlider;
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Left);
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{command});
        QCOMPARE(slider->toolTip(), tooltip);
        QCOMPARE(output ? bench.settings().OnAir.Volume : bench.settings().Input.Volume, slider->value());
    }

    // A muted path keeps its level: only the tooltip follows the slider. The
    // unmute then brings the engine to the level the slider shows.
    void mutedLevelFollowsOnUnmute_data()
    {
        QTest::addColumn<bool>("output");
        QTest::addColumn<QByteArray>("mute");
        QTest::addColumn<QByteArray>("level");
        QTest::newRow("output") << true << QByteArray("35") << QByteArray("33$3");
        QTest::newRow("input") << false << QByteArray("34") << QByteArray("32$3");
    }
    void mutedLevelFollowsOnUnmute()
    {
        QFETCH(bool, output);
        QFETCH(QByteArray, mute);
        QFETCH(QByteArray, level);
        QToolButton *speaker = output ? g_MainForm.outputDevSpeakerTb : g_MainForm.inputDev1SpeakerTb;
        QSlider *slider = output ? g_MainForm.outputDevVolSlider : g_MainForm.inputDev1VolSlider;
        auto stored = [&] { return output ? bench.settings().OnAir.Volume : bench.settings().Input.Volume; };
        const int before = stored();
        QCOMPARE(slider->value(), before);
        QTest::mouseClick(speaker, Qt::LeftButton);
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{mute});
        bench.quietLog();
        while (slider->value() > 3)
            QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(slider->toolTip(), QString("30%"));
        QCOMPARE(stored(), before);
        QCOMPARE(bench.sent(), QList<QByteArray>());

        QTest::mouseClick(speaker, Qt::LeftButton);
        QTRY_COMPARE(bench.sent(), (QList<QByteArray>{mute, level}));
        QCOMPARE(stored(), 3);
        // Unmuting again without a move sends the toggle alone.
        QTest::mouseClick(speaker, Qt::LeftButton);
        bench.quietLog();
        QTest::mouseClick(speaker, Qt::LeftButton);
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{mute});
    }

    // Each click flips the button and sends the bare toggle.
    void inputMuteClickedTwice()
    {
        QToolButton *button = g_MainForm.inputDev1SpeakerTb;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->property("Mute").toInt(), 1);
        QCOMPARE(button->toolTip(), QString("Unmute"));
        QVERIFY(showsIcon(button, ":/ORVI/Images/speakerMuteIcon.png"));
        QCOMPARE(bench.settings().Input.Mute, 1);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->property("Mute").toInt(), 0);
        QCOMPARE(button->toolTip(), QString("Mute"));
        QVERIFY(showsIcon(button, ":/ORVI/Images/speakerIcon.png"));
        QCOMPARE(bench.settings().Input.Mute, 0);
        QTRY_COMPARE(bench.sent(), (QList<QByteArray>{"34", "34"}));
    }

    // A refusal is named; the control and the record keep the operator's choice.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("input level") << QByteArray("32") << "inputDev1VolSlider" << "Input Device Volume Command Failed.";
        QTest::newRow("output level") << QByteArray("33") << "outputDevVolSlider"
                                      << "Output Device Volume Command Failed.";
        QTest::newRow("input mute") << QByteArray("34") << "inputDev1SpeakerTb" << "Input Device Mute Command Failed.";
        QTest::newRow("output mute") << QByteArray("35") << "outputDevSpeakerTb" << "Output Device Mute Command Failed.";
        QTest::newRow("on-air level") << QByteArray("37") << "onAirVolume" << "On Air Volume Command Failed!!!";
        QTest::newRow("on-air mute") << QByteArray("39") << "onAirSpeaker" << "On Air Mute Command Failed!!!";
    }
    void refusals()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, control);
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        bench.engine.script(code, EngineStandin::Response::refuse());
        line.build(w);
        QWidget *target = control == "onAirVolume"    ? line.page->m_pOnAirVolumeSlider
                          : control == "onAirSpeaker" ? line.page->m_pOnAirSpeakerButton
                                                      : w->findChild<QWidget *>(control);
        QVERIFY(target);
        if (auto *button = qobject_cast<QToolButton *>(target)) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(button->property("Mute").toInt(), 1);
        } else {
            auto *slider = qobject_cast<QSlider *>(target);
            QTest::keyClick(slider, Qt::Key_Left);
            QCOMPARE(slider->toolTip(), QString::number(slider->value() * 10) + '%');
        }
        QCOMPARE(dialogs.texts(), QStringList{text});
        const AudioSettings &s = bench.settings();
        if (code == "34")
            QCOMPARE(s.Input.Mute, 1);
        if (code == "35" || code == "39")
            QCOMPARE(s.OnAir.Mute, 1);
        if (code == "37")
            QCOMPARE(s.OnAir.Volume, 9);
    }

    // The page's on-air group drives the engine, also while it is muted.
    void onAirGroup()
    {
        line.build(w);
        QToolButton *mute = line.page->m_pOnAirSpeakerButton;
        QTest::mouseClick(mute, Qt::LeftButton);
        QCOMPARE(mute->toolTip(), QString("Unmute"));
        QTest::keyClick(line.page->m_pOnAirVolumeSlider, Qt::Key_Left);
        QCOMPARE(line.page->m_pOnAirVolumeSlider->toolTip(), QString("90%"));
        QTest::mouseClick(mute, Qt::LeftButton);
        QTRY_COMPARE(bench.sent(), (QList<QByteArray>{"39$0", "37$9", "39$1"}));
        QCOMPARE(bench.settings().OnAir.Volume, 9);
        QCOMPARE(bench.settings().OnAir.Mute, 0);
    }

    // The monitoring group and input source 2 are only kept.
    void keptOnlyGroups()
    {
        line.build(w);
        CallPage *p = line.page;
        line.reach({p->m_pMonitoringVolumeSlider, p->m_pMonitoringSpeakerButton, p->m_pInputSource2VolumeSlider,
                    p->m_pInputSource2SpeakerButton});
        QTest::keyClick(p->m_pMonitoringVolumeSlider, Qt::Key_Left);
        QTest::mouseClick(p->m_pMonitoringSpeakerButton, Qt::LeftButton);
        QTest::keyClick(p->m_pInputSource2VolumeSlider, Qt::Key_End);
        QTest::keyClick(p->m_pInputSource2VolumeSlider, Qt::Key_Left);
        QTest::mouseClick(p->m_pInputSource2SpeakerButton, Qt::LeftButton);
        const AudioSettings &s = bench.settings();
        QCOMPARE(s.Monitoring.Volume, 9);
        QCOMPARE(s.Monitoring.Mute, 1);
        QCOMPARE(p->m_pMonitoringVolumeSlider->toolTip(), QString("90%"));
        QCOMPARE(p->m_pMonitoringSpeakerButton->toolTip(), QString("Unmute"));
        QCOMPARE(s.MixInput.Volume, 9);
        QCOMPARE(s.MixInput.Mute, 1);
        QCOMPARE(bench.sent(), QList<QByteArray>());

        // Without a call line input source 2's mute does nothing.
        w->RunningCallCount = 0;
        QTest::mouseClick(p->m_pInputSource2SpeakerButton, Qt::LeftButton);
        QCOMPARE(p->m_pInputSource2SpeakerButton->property("Mute").toInt(), 1);
    }

    // The settings panel's input meter follows the status poll by repainting its
    // bars alone: the panel and the widgets under it are not painted again, the
    // screen after a series of levels is what a full render of the window shows,
    // and the meter looks as it does drawn transparent over the panel.
    void inputMeterRepaintsAlone()
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        CVUMeter *meter = w->m_pLevelMeter;
        QWidget *panel = g_MainForm.inputDevice1Frame;
        QVERIFY(meter->isVisible());
        QCOMPARE(meter->parentWidget(), panel);

        struct PaintCount : QObject {
            int n = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } panelPaints, barPaints;
        QCoreApplication::processEvents();
        panel->installEventFilter(&panelPaints);
        const QList<QProgressBar *> bars = meter->findChildren<QProgressBar *>();
        for (QProgressBar *bar : bars)
            bar->installEventFilter(&barPaints);
        // The demo station's levels move: a few polls bring several readings.
        QSet<int> levels;
        QTRY_VERIFY((levels.insert(MeterLevel(meter)), levels.size() >= 4));
        w->GetStatusTimer->stop();
        // Then down to silence, over the three bars and back, as a reading may jump.
        for (int level : {90, 0, 81, 64, 63, 5, 90, 3})
            meter->SetLevel(level);
        QTRY_VERIFY(barPaints.n > 0);
        // (A full render below paints every widget: counted before it.)
        QCOMPARE(panelPaints.n, 0);
        auto screen = [this] { return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32); };
        auto rendered = [this] { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        QTRY_COMPARE(screen(), rendered());

        const QRect place(meter->mapTo(w, QPoint()), meter->size());
        const QImage opaque = w->grab(place).toImage();
        meter->SetBackdrop(QColor());
        const QImage transparent = w->grab(place).toImage();
        meter->SetBackdrop(Qt::white);
        QCOMPARE(opaque, transparent);
        QCOMPARE(opaque.pixelColor(2, meter->height() / 2), QColor("#55ff00"));
    }

    // The playlist player reports the packet count from its own thread.
    void packetCountFromAnotherThread()
    {
        line.build(w);
        QThread *player = QThread::create([this] { w->ParticipantPacketDelaySlider(3); });
        player->start();
        QVERIFY(player->wait(5000));
        delete player;
        QTRY_COMPARE(line.page->m_pNetworkCompSlider->toolTip(), QString("3 Packet"));
        line.showPhonebook();
        w->ParticipantPacketDelaySlider(4);
        QCoreApplication::processEvents();
        QCOMPARE(line.page->m_pNetworkCompSlider->toolTip(), QString("3 Packet"));
    }
};

QTEST_MAIN(TstLevelsMutes)
#include "tst_levels_mutes.moc"
