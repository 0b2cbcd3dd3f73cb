#include <QtTest>
#include <QtWidgets>

#include "BandLayouts.h"
#include "ManagerStart.h"
#include "MyDialog.h"
#include "ScriptedDialogs.h"
#include "ThumbLabel.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

namespace {
TuningScreenUi &ui = g_TuningScreenUi;

void check(ZIVCheckBox *box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
}

// Slots acting on whole rows of band controls, the slider-driven dynamics and the
// view and step slots, each reached from the control that sends it.
class TstBandSwitches : public QObject
{
    Q_OBJECT

    MyDialog *m_screen = nullptr;
    QMap<int, float> m_block;

    // The control sends the slot the way a connection from it would.
    void sendFrom(QObject *sender, const char *signal, const char *slot)
    {
        const QByteArray sig = QByteArray("2") + signal, sl = QByteArray("1") + slot;
        QVERIFY(QObject::connect(sender, sig.constData(), m_screen, sl.constData()));
    }

private slots:
    void initTestCase()
    {
        m_screen = BuildTuningScreen();
        TuningServices::Table &t = TuningServices::table();
        t.ProcessingParameter = [this](int i) { return m_block.value(i); };
        t.SetProcessingParameter = [this](int i, float v) { m_block[i] = v; };
    }
    void cleanupTestCase()
    {
        TuningServices::table() = TuningServices::Table();
        g_pTuningScreen = nullptr;
        delete m_screen;
    }
    void init()
    {
        m_block.clear();
        TuningState::CurrentProfileType = 0;
        TuningState::CurrentBandCount = 24;
    }

    // A band's floating box puts the band in dB mode with the fixed thresholds of a
    // fresh band; another box number or none changes no band.
    void floatingSwitch_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("changes");
        QTest::newRow("band 3") << "3" << true;
        QTest::newRow("not a band number") << "x" << false;
        QTest::newRow("band 25") << "25" << false;
    }
    void floatingSwitch()
    {
        QFETCH(QString, tip);
        QFETCH(bool, changes);
        ZIVCheckBox *box = ui.floatCheck[2];
        const QString saved = box->toolTip();
        box->setToolTip(tip);
        check(box, false);
        TuningState::BandFloatingFlags[2] = false;
        sendFrom(box, "stateChanged(int)", "DisableOPBands()");
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QObject::disconnect(box, nullptr, m_screen, nullptr);
        box->setToolTip(saved);
        QCOMPARE(box->checkState(), Qt::Checked);
        if (!changes) {
            QVERIFY(!m_block.contains(567));
            QVERIFY(!TuningState::BandFloatingFlags[2]);
            QVERIFY(m_block.contains(90));   // the screen is still read
            return;
        }
        QCOMPARE(m_block.value(519), 22.0f);
        QCOMPARE(m_block.value(543), 11.0f);
        QCOMPARE(m_block.value(591), -11.0f);
        QCOMPARE(m_block.value(615), -22.0f);
        QCOMPARE(m_block.value(567), 0.0f);
        QVERIFY(m_block.contains(567));
        QCOMPARE(m_block.value(642), 1.0f);
        QVERIFY(TuningState::BandFloatingFlags[2]);
        QVERIFY(!ui.opSlider[2]->isEnabled());
        QCOMPARE(ui.limbSlider[2]->ThumbValue(), 22.0f);
        QCOMPARE(ui.bandScaleLabel[0][2]->text(), QString("-55-"));
        TuningState::BandFloatingFlags[2] = false;
        check(box, false);
    }

    // The crossover steps stay within their ranges.
    void crossoverSteps_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("before");
        QTest::addColumn<float>("after");
        QTest::newRow("band 1 up to its top") << "IncreaseBand1Value()" << 27 << 2450.0f << 2500.0f;
        QTest::newRow("band 1 stays at its top") << "IncreaseBand1Value()" << 27 << 2500.0f << 2500.0f;
        QTest::newRow("band 1 from 0") << "DecreaseBand1Value()" << 27 << 0.0f << 500.0f;
        QTest::newRow("band 2 down to its bottom") << "DecreaseBand2Value()" << 29 << 3550.0f << 3500.0f;
        QTest::newRow("band 2 outside kept") << "IncreaseBand2Value()" << 29 << 9000.0f << 9000.0f;
    }
    void crossoverSteps()
    {
        QFETCH(QString, slot);
        QFETCH(int, index);
        QFETCH(float, before);
        QFETCH(float, after);
        m_block[index] = before;
        sendFrom(ui.band2uparrow, "clicked()", qPrintable(slot));
        QTest::mouseClick(ui.band2uparrow, Qt::LeftButton);
        QObject::disconnect(ui.band2uparrow, nullptr, m_screen, nullptr);
        QCOMPARE(m_block.value(index), after);
        QCOMPARE((index == 27 ? ui.band1ValueEdit : ui.band2ValueEdit)->text(), QString::number(int(after)));
    }

    // Master Lock and the all-bands boxes set their rows.
    void locksAndRows()
    {
        sendFrom(ui.opLock, "stateChanged(int)", "LockBands()");
        sendFrom(ui.ReleaseLock, "stateChanged(int)", "EnableAllReleaseBands()");
        check(ui.opLock, false);
        for (int b = 0; b < 24; ++b) {
            QVERIFY(!TuningState::BandLockFlags[size_t(b)]);
            QCOMPARE(ui.bandCheck1[b]->checkState(), Qt::Unchecked);
        }
        check(ui.ReleaseLock, true);
        QVERIFY(ui.ReleaseChecks[7]->checkState() == Qt::Checked && !ui.ReleaseChecks[7]->isEnabled());
        check(ui.opLock, true);
        check(ui.ReleaseLock, false);
        QObject::disconnect(ui.opLock, nullptr, m_screen, nullptr);
        QObject::disconnect(ui.ReleaseLock, nullptr, m_screen, nullptr);
        QVERIFY(TuningState::BandLockFlags[5]);
        QVERIFY(ui.ReleaseChecks[7]->checkState() == Qt::Unchecked && ui.ReleaseChecks[7]->isEnabled());
    }

    // A release slider carries its step to the linked bands, up to the first
    // unlinked box, within the track.
    void releaseLinkWalk()
    {
        for (ZIVCheckBox *link : ui.ReleaseChecks)
            check(link, false);
        check(ui.ReleaseChecks[3], true);
        check(ui.ReleaseChecks[4], true);
        for (int b = 0; b < 24; ++b) {
            ui.releaseTimeSlider[b]->setValue(b == 5 ? 60 : 10);
            ui.releaseTimeSlider[b]->lastPosition = -1;
        }
        ZIVSlider *s = ui.releaseTimeSlider[3];
        s->setValue(10);
        sendFrom(s, "valueChanged(int)", "SetDRCReleaseTimeSlidersValue()");
        s->lastPosition = 10;
        QTest::keyClick(s, Qt::Key_PageUp);   // one page up
        QObject::disconnect(s, nullptr, m_screen, nullptr);
        const int d = s->value() - 10;
        QVERIFY(d != 0);
        QCOMPARE(ui.releaseTimeSlider[4]->value(), 10 + d);
        QCOMPARE(ui.releaseTimeSlider[5]->value(), std::min(60 + d, 64));
        QCOMPARE(ui.releaseTimeSlider[6]->value(), 10);
        QCOMPARE(ui.releaseTimeSlider[2]->value(), 10);
        QCOMPARE(s->ParameterValue(), float(s->value() / 64.0 * 90 + 10));
    }

    // The analysis views show their frame and write their view entries.
    void views_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("entry");
        QTest::newRow("input spectrum") << "DisplayInputSpectrum()" << 2 << "InputSpectrumFrame" << 4;
        QTest::newRow("input spectrogram") << "DisplayInputSpectogram()" << 4 << "InputSpectrogramFrame" << 8;
        QTest::newRow("output waveform") << "DisplayOutputWaveform()" << 1 << "OutputWaveformFrame" << -1;
        QTest::newRow("no plot") << "DisplayNoWaveform()" << -1 << "noPlotFrame" << -1;
    }
    void views()
    {
        QFETCH(QString, slot);
        QFETCH(int, mode);
        QFETCH(QString, frame);
        QFETCH(int, entry);
        QVERIFY(QMetaObject::invokeMethod(m_screen, qPrintable(slot.left(slot.indexOf('(')))));
        QCOMPARE(TuningState::PlotViewMode, mode);
        const TuningScreenForm &f = ui.form;
        for (QWidget *w : {static_cast<QWidget *>(f.InputWaveformFrame), static_cast<QWidget *>(f.OutputWaveformFrame),
                           static_cast<QWidget *>(f.InputSpectrumFrame),
                           static_cast<QWidget *>(f.InputSpectrogramFrame), static_cast<QWidget *>(f.noPlotFrame)})
            QCOMPARE(!w->isHidden(), w->objectName() == frame);
        for (int i = 4; i <= 9; ++i)
            QCOMPARE(m_block.value(i, -1), entry < 0 ? -1.0f : i == entry ? 1.0f : 0.0f);
    }

    void timeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "000:00:00";
        QTest::newRow("59999 ms") << qint64(59999) << "000:00:59";
        QTest::newRow("1 h 2 min 5 s") << qint64(3725000) << "001:02:05";
    }
    void timeText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(MyDialog::CalculateTimetoDisplay(ms), text);
    }

    // The output file always ends in ".wav".
    void outputFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("label");
        QTest::newRow("no extension") << "/data/take" << "Output Device : take.wav";
        QTest::newRow("already .wav") << "/data/take.wav" << "Output Device : take.wav";
        QTest::newRow("another extension") << "/data/take.mp3" << "Output Device : take.mp3.wav";
    }
    void outputFile()
    {
        QFETCH(QString, answer);
        QFETCH(QString, label);
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        bool chosen = false;
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OutputFileSelect", Q_RETURN_ARG(bool, chosen)));
        QVERIFY(chosen);
        QCOMPARE(dialogs.requests().last().title, QString("Choose a file to save"));
        QCOMPARE(ui.outputDeviceLabel->text(), label);
        dialogs.answer(QString());
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OutputFileSelect", Q_RETURN_ARG(bool, chosen)));
        QVERIFY(!chosen);
    }

    // The dial steps by 45 within 0..180 and is refused in Auto mode.
    void dialSteps()
    {
        for (int i = 0; i < 6; ++i)
            QVERIFY(QMetaObject::invokeMethod(m_screen, "IncreaseDialValue"));
        QVERIFY(QMetaObject::invokeMethod(m_screen, "DecreaseDialValue"));
        QVERIFY(QMetaObject::invokeMethod(m_screen, "DecreaseDialValue"));
        QCOMPARE(m_block.value(3), 2.0f);   // 90 / 45
        ScriptedDialogs dialogs;
        TuningState::CurrentProfileType = TuningState::AutoProfileType;
        QVERIFY(QMetaObject::invokeMethod(m_screen, "DecreaseDialValue"));
        QCOMPARE(dialogs.lastText(), QString("Can not fine-tune in Auto mode"));
        QCOMPARE(m_block.value(3), 2.0f);
    }
};

QTEST_MAIN(TstBandSwitches)
#include "tst_band_switches.moc"
