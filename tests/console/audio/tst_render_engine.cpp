/*
 * Plays the stored sound through the renderer onto a fake backend, and checks device selection and
 * endpoint lookup against the same kind of fake. The renderer is a single shared instance, so
 * cleanup destroys it after each test. Nothing is played until the test asks the backend for
 * frames, which makes the test the clock of the device.
 */
#include <QtTest>

#include "AudioObjects.h"
#include "AudioTestKit.h"
#include "CWasapiRenderer.h"

#include <QDeadlineTimer>
#include <QSet>

using Audio::Flow;

// The shared-mode render engine: the stored sound through its feeder and render
// threads onto a fake output device, and threads that end when asked.
class TstRenderEngine : public QObject
{
    Q_OBJECT

    static bool playUntil(Audio::FakeAudioBackend &backend, qint64 frames)
    {
        // Gives up after 10 seconds, so a stalled thread fails the test instead of hanging it.
        // Each round takes 441 frames, then waits briefly to let the feeder and render threads
        // catch up.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            backend.Play(0, 441);
            if (backend.PlayedFrames(0) >= frames)
                return true;
            QTest::qWait(1);
        }
        return false;
    }

private slots:
    void cleanup() { CWasapiRenderer::DestroyInstance(); }

    void rendersTheStoredSound_data()
    {
        QTest::addColumn<int>("channels");
        QTest::newRow("stereo device") << 2;
        QTest::newRow("mono device: the mean of each pair") << 1;
    }
    void rendersTheStoredSound()
    {
        QFETCH(int, channels);
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers", 44100, channels);
        CWasapiRenderer *renderer = CWasapiRenderer::instance();
        QCOMPARE(renderer->SelectDevice(0), 0);
        QCOMPARE(renderer->ChannelMismatch(), channels != 2);
        renderer->StartFeeder();
        // The feeder fills the queue from its own thread, so this waits for the first bytes before
        // any frame is requested.
        QTRY_VERIFY(renderer->QueuedBytes() > 0);
        QVERIFY(playUntil(fake.backend, 441 * 20));

        QSet<float> tone;
        const std::vector<qint16> &sound = CWasapiRenderer::StoredSound();
        // Dividing by 32768, a power of two, is exact in a float, so played samples can be looked
        // up by equality.
        for (qint16 s : sound)
            tone.insert(float(s) * (1.0f / 32768.0f));
        const QVector<float> played = fake.backend.Played(0);
        int loud = 0;
        // Steps one frame at a time. Both channels carry the same sample, so the mono mean of a
        // pair is that sample again and is found in the set too.
        for (int i = 0; i < played.size(); i += channels) {
            QVERIFY(tone.contains(played[i]));
            if (channels == 2)
                QCOMPARE(played[i + 1], played[i]);
            loud += played[i] != 0.0f;
        }
        // Guards against a silent run: of the 8820 frames or more played, over 441 must be
        // non-zero.
        QVERIFY(loud > 441);

        // Both threads end when asked; the endpoint is released with the engine.
        CWasapiRenderer::DestroyInstance();
        QCOMPARE(fake.backend.OpenStreams(Flow::Render, 0), 0);
    }

    void devicesThatCannotRender()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers", 44100, 2);
        CWasapiRenderer *renderer = CWasapiRenderer::instance();
        QCOMPARE(renderer->SelectDevice(-1), -1);
        QVERIFY(renderer->SelectDevice(4) != 0);
        QCOMPARE(CWasapiRenderer::EndpointCount(Flow::Render), 1);
        QCOMPARE(CWasapiRenderer::EndpointNames(Flow::Render), QStringList{"Speakers"});
        QCOMPARE(CWasapiRenderer::DefaultDevicePeriodFrames(), 441);
        renderer->StartFeeder();
        // Stopping straight after the start must leave nothing queued, whether or not the feeder
        // had begun.
        renderer->StopFeeder();
        QCOMPARE(renderer->QueuedBytes(), 0);
    }

    void endpointLookupByName()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Capture, "USB Microphone", 44100, 1);
        fake.backend.AddEndpoint(Flow::Capture, "Line In (hw:0,0)", 44100, 2);
        // The name is matched without regard to case but in full, so "USB" does not find "USB
        // Microphone". The result is the position among the capture endpoints.
        QCOMPARE(CWasapiRenderer::CaptureEndpointByName("line in (HW:0,0)"), 1);
        QCOMPARE(CWasapiRenderer::CaptureEndpointByName("USB"), -1);
        QCOMPARE(CWasapiRenderer::CaptureEndpointByName("Speakers"), -1);
    }
};

QTEST_MAIN(TstRenderEngine)
#include "tst_render_engine.moc"
