#include <QtTest>

#include "AudioBench.h"

#include <QCursor>
#include <QGroupBox>
#include <QStyleOptionSlider>

// The talkback pan and level of the main window, the call page's on-air delay,
// microphone mix and folding, and the call page's level meters.
class TstTalkbackMixes : public SignedInAudioTest
{
    Q_OBJECT

    // Presses and releases the left button on the groove at a fraction of the
    // slider's width (rounded up to the next pixel).
    static void clickAt(QSlider *slider, double fraction)
    {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = slider->value();
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        option.subControls = QStyle::SC_All;
        const int x = qCeil(fraction * slider->width());
        QList<int> rows;   // where the groove lies under x
        for (int y = 0; y < slider->height(); ++y) {
            if (slider->style()->hitTestComplexControl(QStyle::CC_Slider, &option, QPoint(x, y), slider)
                == QStyle::SC_SliderGroove)
                rows << y;
        }
        QVERIFY(!rows.isEmpty());
        const QPoint at(x, rows.at(rows.size() / 2));
        QCursor::setPos(slider->mapToGlobal(at));
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    }
    // The window shown with its talkback panel open, as during a call.
    void showWindow()
    {
        g_MainForm.TalkbackmainHeader->setFixedHeight(140);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (QWidget *panel : std::initializer_list<QWidget *>{w->PanSlider, g_MainForm.m_pMixOutputTalkbackSlider}) {
            for (QWidget *p = panel; p && p != w; p = p->parentWidget())
                p->show();
        }
        QTRY_VERIFY(w->PanSlider->width() > 20 && w->PanSlider->height() > 4
                    && g_MainForm.m_pMixOutputTalkbackSlider->width() > 20);
    }

private slots:
    // The pan buttons act only while a call line is open.
    void panButtons()
    {
        QTest::mouseClick(w->PanLeftButton, Qt::LeftButton);
        QCOMPARE(w->PanSlider->value(), 2);
        QCOMPARE(bench.settings().Talkback.PanDirection, 1);
        line.build(w);
        const struct {
            QToolButton *button;
            int position;
            const char *tooltip;
        } rows[] = {{w->PanLeftButton, 1, "Left"}, {w->PanRightButton, 3, "Right"}, {w->PanCenterButton, 2, "Center"}};
        for (const auto &row : rows) {
            QTest::mouseClick(row.button, Qt::LeftButton);
            QCOMPARE(w->PanSlider->value(), row.position);
            QCOMPARE(w->PanSlider->toolTip(), QString(row.tooltip));
            QCOMPARE(bench.settings().Talkback.PanDirection, row.position - 1);
        }
        QCOMPARE(bench.sent(), QList<QByteArray>());
    }

    // A click anywhere on the two sliders jumps to the position under the pointer.
    void clickPositioning_data()
    {
        QTest::addColumn<bool>("pan");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("pan, left tenth") << true << 0.10 << 1 << "Left";
        QTest::newRow("pan, exactly a quarter") << true << 0.25 << 2 << "Center";
        QTest::newRow("pan, middle") << true << 0.55 << 2 << "Center";
        QTest::newRow("pan, right quarter") << true << 0.85 << 3 << "Right";
        QTest::newRow("level, 96 percent") << false << 0.96 << 10 << "100%";
        QTest::newRow("level, middle") << false << 0.55 << 5 << "50%";
        QTest::newRow("level, left end") << false << 0.02 << 0 << "0%";
    }
    void clickPositioning()
    {
        QFETCH(bool, pan);
        QFETCH(double, fraction);
        QFETCH(int, value);
        QFETCH(QString, tooltip);
        line.build(w);
        showWindow();
        QSlider *slider = pan ? w->PanSlider : g_MainForm.m_pMixOutputTalkbackSlider;
        // From the far end, so that the click moves the slider.
        QTest::keyClick(slider, fraction < 0.5 ? Qt::Key_End : Qt::Key_Home);
        clickAt(slider, fraction);
        QCOMPARE(slider->value(), value);
        QCOMPARE(slider->toolTip(), tooltip);
        if (pan)
            QCOMPARE(bench.settings().Talkback.PanDirection, value - 1);
        else
            QCOMPARE(bench.settings().Talkback.PanLevel, value);
    }

    // Without a call line the pan slider stores nothing; the level slider still does.
    void slidersWithoutACallLine()
    {
        QTest::keyClick(w->PanSlider, Qt::Key_Left);
        QCOMPARE(bench.settings().Talkback.PanDirection, 1);
        QTest::keyClick(g_MainForm.m_pMixOutputTalkbackSlider, Qt::Key_Left);
        QCOMPARE(bench.settings().Talkback.PanLevel, 9);
        QCOMPARE(g_MainForm.m_pMixOutputTalkbackSlider->toolTip(), QString("90%"));
    }

    // The delay box unlocks the delay and the bleep; the delay is kept in seconds.
    void onAirDelay()
    {
        line.build(w);
        CallPage *p = line.page;
        line.reach({p->m_pOnAirDelayCheck});
        QTest::mouseClick(p->m_pOnAirDelayCheck, Qt::LeftButton);
        QVERIFY(p->m_pOnAirDelaySlider->isEnabled());
        QVERIFY(p->m_pBleepButton->isEnabled());
        QVERIFY(bench.settings().OnAir.DelayOn);
        QTest::keyClick(p->m_pOnAirDelaySlider, Qt::Key_Right);
        QTest::keyClick(p->m_pOnAirDelaySlider, Qt::Key_Right);
        QCOMPARE(p->m_pOnAirDelaySlider->toolTip(), QString("2 secs"));
        QCOMPARE(bench.settings().OnAir.DelayValue, 2);
        QTest::mouseClick(p->m_pBleepButton, Qt::LeftButton);
        QTest::mouseClick(p->m_pOnAirDelayCheck, Qt::LeftButton);
        QVERIFY(!p->m_pBleepButton->isEnabled());
        QVERIFY(!p->m_pOnAirDelaySlider->isEnabled());
        QVERIFY(!bench.settings().OnAir.DelayOn);
        QCOMPARE(bench.sent(), QList<QByteArray>());
    }

    // On a participant page the mix switch makes room for the mix level.
    void micMix_data()
    {
        QTest::addColumn<bool>("hostPage");
        QTest::newRow("participant page") << false;
        QTest::newRow("host page") << true;
    }
    void micMix()
    {
        QFETCH(bool, hostPage);
        line.build(w, hostPage);
        CallPage *p = line.page;
        const int width = p->m_pOnAirVolumeSlider->width();
        line.reach({p->m_pOnAirMixMicCheck, p->m_pMicMixSlider});
        QTest::mouseClick(p->m_pOnAirMixMicCheck, Qt::LeftButton);
        QVERIFY(bench.settings().Monitoring.MicMix);
        QCOMPARE(!p->m_pMicMixSlider->isHidden(), !hostPage);
        QCOMPARE(p->m_pOnAirVolumeSlider->width(), hostPage ? width : 80);
        QTest::keyClick(p->m_pMicMixSlider, Qt::Key_Left);
        QCOMPARE(p->m_pMicMixSlider->toolTip(), QString("90 %"));
        QTest::mouseClick(p->m_pOnAirMixMicCheck, Qt::LeftButton);
        QVERIFY(!bench.settings().Monitoring.MicMix);
        QVERIFY(p->m_pMicMixSlider->isHidden());
        QCOMPARE(p->m_pOnAirVolumeSlider->width(), hostPage ? width : 130);
    }

    // The page's device groups fold to their title and open again, as often as
    // the operator likes: the on-air group by its button, the two groups no
    // control reaches by their slots. The heights are those the page gives them.
    void groupFolds_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("openHeight");   // 0: not fixed when open
        QTest::newRow("on air") << "on air" << 85;
        QTest::newRow("monitoring") << "monitoring" << 70;
        QTest::newRow("input source 2") << "input source 2" << 0;
    }
    void groupFolds()
    {
        QFETCH(QString, group);
        QFETCH(int, openHeight);
        line.build(w);
        CallPage *p = line.page;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QGroupBox *box = nullptr;
        int *collapsed = nullptr;
        std::function<void()> fold;
        QList<QWidget *> contents;
        if (group == "on air") {
            box = p->m_pOnAirGroup;
            collapsed = &p->m_nOnAirCollapsed;
            fold = [p] { QTest::mouseClick(p->qOnAIrMinimizeTbfirst, Qt::LeftButton); };
            contents = {p->m_pOnAirMeter, p->m_pOnAirDeviceCombo, p->m_pOnAirVolumeSlider, p->m_pBleepButton};
        } else if (group == "monitoring") {
            box = p->m_pMonitoringGroup;
            collapsed = &p->m_nMonitoringCollapsed;
            fold = [this] { w->ExpandCollapseMonitoringDisplayPanel(); };
            contents = {p->m_pMonitoringMeter, p->m_pMonitoringDeviceCombo, p->m_pMonitoringVolumeSlider};
            fold();   // built folded
        } else {
            box = p->m_pInputSource2Group;
            collapsed = &p->m_nInputSource2Collapsed;
            fold = [this] { w->ExpandCollapseTalkbackDisplayPanel(); };
            contents = {p->m_pInputSource2Meter, p->m_pInputSource2Combo, p->m_pInputSource2VolumeSlider};
            fold();   // built folded
        }
        QCOMPARE(*collapsed, 0);
        for (int round = 0; round < 2; ++round) {
            fold();
            QCOMPARE(*collapsed, 1);
            QCOMPARE(box->maximumHeight(), 13);
            QTRY_VERIFY2(box->height() <= 13, qPrintable(QString("folded %1 high").arg(box->height())));
            for (QWidget *c : contents)
                QVERIFY(c->isHidden());
            fold();
            QCOMPARE(*collapsed, 0);
            if (openHeight)
                QTRY_COMPARE(box->height(), openHeight);
            else
                QTRY_VERIFY2(box->height() > 13, qPrintable(QString("open %1 high").arg(box->height())));
            for (QWidget *c : contents)
                QVERIFY(!c->isHidden());
        }
    }

    // A participant's page ("Output Device") hides the delay row and the bleep
    // button, and with an STL transmitter the microphone mix too; its on-air group
    // folded and opened again by its button shows them no more than before.
    void participantPageFoldKeepsItsHiddenControls_data()
    {
        QTest::addColumn<int>("stlTransmitter");
        QTest::newRow("participant page") << 0;
        QTest::newRow("participant page, STL transmitter") << 1;
    }
    void participantPageFoldKeepsItsHiddenControls()
    {
        QFETCH(int, stlTransmitter);
        w->m_nStlTransmitter = stlTransmitter;
        line.build(w, false);
        w->m_nStlTransmitter = 0;
        CallPage *p = line.page;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(p->m_pOnAirGroup->title(), QString("Output Device"));
        using Named = QPair<QWidget *, QString>;
        QList<Named> kept = {{p->m_pOnAirDelayLabel, "Delay"}, {p->m_pOnAirDelayCheck, "delay switch"},
                             {p->m_pOnAirDelaySlider, "delay slider"}, {p->m_pBleepButton, "BLEEP"}};
        QList<Named> shown = {{p->m_pOnAirMeter, "meter"}, {p->m_pOnAirDeviceCombo, "device"},
                              {p->m_pOnAirLevelLabel, "Level"}, {p->m_pOnAirSpeakerButton, "speaker"},
                              {p->m_pOnAirVolumeSlider, "volume"}};
        (stlTransmitter ? kept : shown) << Named{p->m_pOnAirMixMicCheck, "MixMic"};
        auto showing = [](const QList<Named> &controls, bool visible) {
            QStringList wrong;
            for (const Named &c : controls) {
                if (c.first->isVisible() != visible)
                    wrong << c.second;
            }
            return wrong.join(", ");
        };
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(showing(shown, true), QString());
            QCOMPARE(showing(kept, false), QString());
            QTest::mouseClick(p->qOnAIrMinimizeTbfirst, Qt::LeftButton);
            QCOMPARE(p->m_nOnAirCollapsed, 1);
            QCOMPARE(showing(shown + kept, false), QString());
            QTest::mouseClick(p->qOnAIrMinimizeTbfirst, Qt::LeftButton);
            QCOMPARE(p->m_nOnAirCollapsed, 0);
        }
        QCOMPARE(showing(kept, false), QString());
        QVERIFY(p->m_pMicMixSlider->isHidden());
    }

    // The meters show the status poll's levels 1 to 4; the tile's only while connected.
    void callMeters()
    {
        bench.engine.script("42", EngineStandin::Response::accept("-1+5$11$22$33$44+On Call+Connected+AAC128+AAC128"));
        line.build(w);
        CallPage *p = line.page;
        p->m_pInputSource2Combo->setCurrentIndex(3);
        p->m_pMonitoringDeviceCombo->setCurrentIndex(1);
        line.tile->GetStatusLabel()->setText("Connected");
        w->CallVUMeterTimer->start(10);
        QTRY_COMPARE(MeterLevel(p->m_pOnAirMeter), 22);
        QTRY_COMPARE(MeterLevel(line.tile->GetVUMeter()), 44);
        QCOMPARE(MeterLevel(p->m_pInputSource2Meter), 11);
        QCOMPARE(MeterLevel(p->m_pMonitoringMeter), 33);

        // Sources switched off read 0; a tile no longer connected keeps its last level.
        p->m_pInputSource2Combo->setCurrentIndex(0);
        p->m_pMonitoringDeviceCombo->setCurrentIndex(0);
        line.tile->GetStatusLabel()->setText("Hold");
        bench.engine.script("42", EngineStandin::Response::accept("-1+5$12$23$34$45+On Call+Hold+AAC128+AAC128"));
        QTRY_COMPARE(MeterLevel(p->m_pOnAirMeter), 23);
        QCOMPARE(MeterLevel(p->m_pInputSource2Meter), 0);
        QCOMPARE(MeterLevel(p->m_pMonitoringMeter), 0);
        QCOMPARE(MeterLevel(line.tile->GetVUMeter()), 44);
        w->CallVUMeterTimer->stop();
    }
};

QTEST_MAIN(TstTalkbackMixes)
#include "tst_talkback_mixes.moc"
