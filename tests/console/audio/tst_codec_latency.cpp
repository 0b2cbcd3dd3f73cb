#include <QtTest>

#include "AudioBench.h"
#include "AudioTestKit.h"
#include "CWavFileSource.h"

// The outgoing and incoming codecs, the call page's jitter tolerance and
// automatic gain, and the end of a report feed when input source 2 is "Off".
class TstCodecLatency : public SignedInAudioTest
{
    Q_OBJECT

private slots:
    void outgoingCodec()
    {
        line.build(w);
        QComboBox *codec = g_MainForm.codecCb;
        QVERIFY(Choose(codec, "AAC64"));
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{"23$3"});
        QVERIFY(codec->isEnabled());
        QCOMPARE(bench.settings().OutgoingCodecIndex, 3);
        QCOMPARE(bench.settings().OutgoingCodecText, QString("AAC64"));
        QCOMPARE(w->GetOutgoingCodecIndex(), 3);
        QCOMPARE(w->GetOutgoingCodec(), QString("AAC64"));
        QCOMPARE(line.tab->property("Outgoing Codec").toInt(), 3);
        // The same codec again is sent again.
        QVERIFY(Choose(codec, "AAC64"));
        QTRY_COMPARE(bench.sent(), (QList<QByteArray>{"23$3", "23$3"}));
    }

    // A refused codec stores nothing; the selector shows the new entry and stays usable.
    void refusedCodec()
    {
        ScriptedDialogs dialogs;
        bench.engine.script("23", EngineStandin::Response::refuse());
        const int stored = bench.settings().OutgoingCodecIndex;
        QVERIFY(Choose(g_MainForm.codecCb, "ACC64"));
        QCOMPARE(dialogs.texts(), QStringList{"Set Codec Command Failed."});
        QCOMPARE(g_MainForm.codecCb->currentText(), QString("ACC64"));
        QVERIFY(g_MainForm.codecCb->isEnabled());
        QCOMPARE(bench.settings().OutgoingCodecIndex, stored);
        QVERIFY(w->GetOutgoingCodec() != QString("ACC64"));
    }

    // The incoming codec is only kept: the settings save tells the engine.
    void incomingCodec()
    {
        QVERIFY(Choose(g_MainForm.incomingCodecCb, "AAC96"));
        const AudioSettings &s = bench.settings();
        QCOMPARE(s.IncomingCodecIndex, 2);
        QCOMPARE(s.IncomingCodecText, QString("AAC96"));
        QCOMPARE(s.IncomingCodecLabel, QString("AAC96"));
        QCOMPARE(w->GetIncomingCodecIndex(), 2);
        QCOMPARE(w->GetIncomingCodec(), QString("AAC96"));
        QCOMPARE(bench.sent(), QList<QByteArray>());
    }

    void latency_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Higher is level 3") << "Higher" << QByteArray("45$3") << QStringList();
        QTest::newRow("Least is level 0") << "Least" << QByteArray("45$0") << QStringList();
        QTest::newRow("an unknown level is sent as 0")
            << "Fastest" << QByteArray("45$0") << QStringList{"Please select from valid options!!!"};
    }
    void latency()
    {
        QFETCH(QString, choice);
        QFETCH(QByteArray, command);
        QFETCH(QStringList, texts);
        ScriptedDialogs dialogs;
        line.build(w);
        line.page->m_pJitterToleranceCombo->addItem("Fastest");
        QVERIFY(Choose(line.page->m_pJitterToleranceCombo, choice));
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{command});
        QCOMPARE(dialogs.texts(), texts);
        QCOMPARE(bench.settings().NetworkLatencyText, choice);
    }

    // The check state goes to the engine as it is: 2 checked, 0 unchecked.
    void automaticGain()
    {
        line.build(w);
        QTest::mouseClick(line.page->m_pInputAgcCheck, Qt::LeftButton);
        QVERIFY(bench.settings().InputAgc);
        QTest::mouseClick(line.page->m_pInputAgcCheck, Qt::LeftButton);
        QVERIFY(!bench.settings().InputAgc);
        QTest::mouseClick(line.page->m_pOutputAgcCheck, Qt::LeftButton);
        QVERIFY(bench.settings().OnAirAgc);
        QTRY_COMPARE(bench.sent(), (QList<QByteArray>{"46$2", "46$0", "47$2"}));
        // A refusal leaves box and flag on the new choice.
        ScriptedDialogs dialogs;
        bench.engine.script("47", EngineStandin::Response::refuse());
        QTest::mouseClick(line.page->m_pOutputAgcCheck, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{"Output AGC Command Failed!!!"});
        QVERIFY(!line.page->m_pOutputAgcCheck->isChecked());
        QVERIFY(!bench.settings().OnAirAgc);
    }

    // Switching input source 2 off ends a report feed and locks its level controls.
    void input2OffEndsTheFeed()
    {
        // The line's own capture device is opened through the fake back-end, as
        // on a machine without sound devices, whatever devices this one has.
        FakeBackendScope fake;
        line.build(w);
        CWavFileSource::instance()->Done = 0;
        line.page->m_pInputSource2Combo->setCurrentIndex(1);
        w->AudioCaptureDeviceSelection2("Report", true);
        QCOMPARE(CWavFileSource::instance()->Done.load(), 0);
        w->AudioCaptureDeviceSelection2("Off");
        QCOMPARE(CWavFileSource::instance()->Done.load(), 1);
        QVERIFY(!line.page->m_pInputSource2SpeakerButton->isEnabled());
        QVERIFY(!line.page->m_pInputSource2VolumeSlider->isEnabled());
        // A capture device lets the feeds run again.
        line.page->m_pInputSource2Combo->setCurrentText("Line In (Demo)");
        w->AudioCaptureDeviceSelection2("Line In (Demo)");
        QCOMPARE(CWavFileSource::instance()->Done.load(), 0);
    }
};

QTEST_MAIN(TstCodecLatency)
#include "tst_codec_latency.moc"
