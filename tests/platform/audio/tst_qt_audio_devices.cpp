#include <QtTest>

#include "AlsaNullDevice.h"
#include "QtAudioBackend.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>

#include <cmath>

using namespace Audio;

// The Qt Multimedia back-end against a real device: ALSA's null device, named
// in a configuration of this test's own, which takes what is played at the
// device's pace and delivers captured frames (of no meaning).
class TstQtAudioDevices : public QObject
{
    Q_OBJECT
    AlsaHeldDevice held;
    AlsaNullDevice alsa;
    QtAudioBackend qt;

    int endpoint(Flow flow, const char *name = AlsaNullDevice::Name)
    {
        return AlsaNullDevice::IndexIn(qt.Endpoints(flow), name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(held.make());
        if (!alsa.install(held.definition()) || endpoint(Flow::Render) < 0)
            QSKIP("Qt's ALSA plug-in or ALSA's configuration is missing");
    }

    // A device that does not answer (held by another program; here ALSA's file
    // plug-in, whose pipe nobody reads, so that its open waits) is asked
    // nothing as its stream is made, and fails the stream's Initialize once the
    // device wait's bound has passed, saying so. Once the device answers, the
    // question left behind ends and the device takes a stream.
    void unansweredDeviceFailsAtTheBound_data()
    {
        QTest::addColumn<bool>("capture");
        QTest::newRow("input") << true;
        QTest::newRow("output") << false;
    }
    void unansweredDeviceFailsAtTheBound()
    {
        QFETCH(bool, capture);
        const Flow flow = capture ? Flow::Capture : Flow::Render;
        const int index = endpoint(flow, AlsaHeldDevice::Name);
        QVERIFY(index >= 0);
        SetDeviceWaitBound([] { return 500; });
        const auto unbound = qScopeGuard([] { SetDeviceWaitBound(nullptr); });
        // Reads only once told, or after a while beyond any bound, for a
        // console that would wait for the device without one.
        PipeReader reader(held.pipe(), 20000, PipeReader::OpenWhenRead);
        QElapsedTimer waited;
        waited.start();
        std::unique_ptr<AudioStream> s;
        if (capture)
            s = qt.OpenCapture(index);
        else
            s = qt.OpenRender(index);
        QVERIFY(s);
        QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        waited.restart();
        QVERIFY(!s->Initialize(10, 44100));
        QVERIFY(s->NoAnswer());
        QVERIFY2(waited.elapsed() >= 500 && waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));

        reader.readNow();
        QTRY_VERIFY(reader.ended());
        // A device that answers is waited for as long as it takes to check a
        // format (seconds in a sanitizer build).
        SetDeviceWaitBound([] { return 30000; });
        QVERIFY(s->Initialize(10, 44100));
        QVERIFY(!s->NoAnswer());
        QCOMPARE(s->Format().SampleRate, 44100);
    }

    void capturesAtTheWantedRate()
    {
        std::unique_ptr<CaptureStream> s = qt.OpenCapture(endpoint(Flow::Capture));
        QVERIFY(s);
        QVERIFY(s->Initialize(10, 44100));
        QCOMPARE(s->Format().SampleRate, 44100);
        QVERIFY(s->BufferFrames() > 0);
        QVERIFY(s->Start());
        quint64 frames = 0;
        QDeadlineTimer deadline(5000);
        while (frames < 4410 && !deadline.hasExpired()) {
            if (!s->WaitForPacket(10))
                continue;
            const float *data = nullptr;
            quint32 n = 0;
            while (s->NextPacketFrames() > 0 && s->GetBuffer(&data, &n)) {
                QVERIFY(data && n <= s->BufferFrames());
                frames += n;
                s->ReleaseBuffer(n);
            }
        }
        QVERIFY(frames >= 4410);
        s->Stop();
    }

    void rendersWhatTheDeviceTakes()
    {
        std::unique_ptr<RenderStream> s = qt.OpenRender(endpoint(Flow::Render));
        QVERIFY(s);
        QVERIFY(s->Initialize(10, 48000));
        QCOMPARE(s->Format().SampleRate, 48000);
        const quint32 buffer = s->BufferFrames();
        QVERIFY(s->Start());
        quint64 written = 0;
        QDeadlineTimer deadline(5000);
        while (written < 9600 && !deadline.hasExpired()) {
            quint32 padding = 0;
            QVERIFY(s->CurrentPadding(&padding));
            QVERIFY(padding <= buffer);
            const quint32 free = buffer - padding;
            if (free > 0) {
                float *data = s->GetBuffer(free);
                QVERIFY(data);
                for (quint32 i = 0; i < free * quint32(s->Format().Channels); ++i)
                    data[i] = 0.5f * float(std::sin(i * 0.1));
                s->ReleaseBuffer(free, false);
                written += free;
            }
            QTest::qWait(1);
        }
        QVERIFY(written >= 9600);
        QVERIFY(!s->GetBuffer(buffer + 1));
        s->Stop();
    }
};

QTEST_MAIN(TstQtAudioDevices)
#include "tst_qt_audio_devices.moc"
