#include <QtTest>

#include "AudioTestKit.h"
#include "CAudioCaptureMonitor.h"
#include "ScriptedDialogs.h"

using Audio::Flow;

// A call line's local capture device kept open and drained by the monitor.
class TstCaptureMonitor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CAudioCaptureMonitor::DestroyInstance(); }

    // The monitor asks for the report rate; what it queues depends on the rate
    // the back-end grants, not on the device's own.
    void queuesAndDrainsPackets_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("converts");   // the back-end grants the rate asked for
        QTest::addColumn<int>("perPacket");   // samples queued per 10 ms packet
        QTest::newRow("mono at 44.1 kHz, duplicated") << 44100 << 1 << false << 882;
        QTest::newRow("stereo at 44.1 kHz") << 44100 << 2 << false << 882;
        QTest::newRow("48 kHz converted to 44.1 kHz") << 48000 << 2 << true << 882;
        QTest::newRow("48 kHz kept: drained, nothing queued") << 48000 << 2 << false << 0;
        QTest::newRow("six channels: drained, nothing queued") << 44100 << 6 << false << 0;
    }
    void queuesAndDrainsPackets()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(bool, converts);
        QFETCH(int, perPacket);
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Line in", rate, channels);
        fake.backend.SetGrantsWantedRate(Flow::Capture, mic, converts);
        CAudioCaptureMonitor *monitor = CAudioCaptureMonitor::instance();
        monitor->Start(mic, 7, true);
        QVERIFY(monitor->IsMonitoring());
        QCOMPARE(monitor->BackendIndex(), 7);
        QVERIFY(monitor->Hosting());
        const int granted = converts ? 44100 : rate;
        QCOMPARE(monitor->RateDiffers(), granted != 44100);

        const int packets = 100, frames = granted / 100;
        fake.backend.Feed(mic, QVector<float>(packets * frames * channels, 0.25f));
        QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        // Each packet adds its samples and, from 2048 queued on, takes one block out.
        int level = 0;
        for (int p = 0; p < packets; ++p) {
            level += perPacket;
            if (level >= 2 * CAudioCaptureMonitor::BlockSamples)
                level -= CAudioCaptureMonitor::BlockSamples;
        }
        QTRY_COMPARE(monitor->Queued(), level);
        QVERIFY(level < 3 * CAudioCaptureMonitor::BlockSamples);
        monitor->Stop();
        QVERIFY(!monitor->IsMonitoring());
        QCOMPARE(fake.backend.OpenStreams(Flow::Capture, mic), 0);
    }

    void startsAndStopsThatChangeLittle()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Capture, "Line in", 44100, 2);
        fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 1);
        ScriptedDialogs dialogs;
        CAudioCaptureMonitor *monitor = CAudioCaptureMonitor::instance();
        monitor->Stop();                 // nothing held: nothing to do
        monitor->Start(-1, 0, false);
        QCOMPARE(monitor->DeviceIndex(), -1);
        QVERIFY(!monitor->IsMonitoring());
        monitor->Start(0, 0, false);
        QVERIFY(fake.backend.IsStarted(Flow::Capture, 0));
        // Another device: the first is released before the second opens.
        monitor->Start(1, 0, false);
        QCOMPARE(fake.backend.OpenStreams(Flow::Capture, 0), 0);
        QVERIFY(fake.backend.IsStarted(Flow::Capture, 1));
        fake.backend.SetInitializeFails(Flow::Capture, 0, true);
        monitor->Start(0, 0, false);
        QVERIFY(!monitor->IsMonitoring());
        QCOMPARE(dialogs.lastText(), QString("This Input Device Cannot Be Used!!"));
        QCOMPARE(fake.backend.OpenStreams(Flow::Capture, 1), 0);
        CAudioCaptureMonitor::DestroyInstance();
        QVERIFY(!CAudioCaptureMonitor::existingInstance());
    }
};

QTEST_MAIN(TstCaptureMonitor)
#include "tst_capture_monitor.moc"
