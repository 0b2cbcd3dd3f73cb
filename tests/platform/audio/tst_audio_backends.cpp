#include <QtTest>

#include "FakeAudioBackend.h"
#include "QtAudioBackend.h"

#include <QElapsedTimer>
#include <QScopeGuard>

using namespace Audio;

// The two back-ends behind the console's audio objects.
class TstAudioBackends : public QObject
{
    Q_OBJECT

private slots:
    // On a machine without a sound server or card (CI) the Qt back-end lists no
    // endpoint and every open fails cleanly; where devices exist, each is named.
    void qtBackendWithoutDevicesFailsCleanly()
    {
        QtAudioBackend qt;
        for (Flow flow : {Flow::Capture, Flow::Render}) {
            const QVector<Endpoint> endpoints = qt.Endpoints(flow);
            for (const Endpoint &e : endpoints)
                QVERIFY(!e.FriendlyName.isEmpty());
            QCOMPARE(qt.Endpoints(flow).size(), endpoints.size());
            QVERIFY(!qt.OpenCapture(flow == Flow::Capture ? endpoints.size() : -1));
            QVERIFY(!qt.OpenRender(flow == Flow::Render ? endpoints.size() : -1));
        }
        QVERIFY(dynamic_cast<QtAudioBackend *>(Backend()));
    }

    void fakeCaptureDeliversWhatWasFedInPackets()
    {
        FakeAudioBackend fake;
        QCOMPARE(fake.AddEndpoint(Flow::Capture, "Mic", 44100, 2), 0);
        QCOMPARE(fake.Endpoints(Flow::Capture).first().FriendlyName, QString("Mic"));
        QVERIFY(!fake.OpenCapture(1));
        std::unique_ptr<CaptureStream> s = fake.OpenCapture(0);
        QVERIFY(s->Initialize(10, 48000));
        QCOMPARE(s->Format().SampleRate, 44100);   // the fake converts nothing
        QCOMPARE(s->BufferFrames(), 441u);
        QVector<float> fed(2 * 500);
        for (int i = 0; i < fed.size(); ++i)
            fed[i] = float(i);
        fake.Feed(0, fed);
        QCOMPARE(s->NextPacketFrames(), 0u);   // not started
        QVERIFY(s->Start());
        QVERIFY(s->WaitForPacket(0));
        QCOMPARE(s->NextPacketFrames(), 441u);
        const float *data = nullptr;
        quint32 frames = 0;
        QVERIFY(s->GetBuffer(&data, &frames));
        QCOMPARE(data[881], 881.0f);
        s->ReleaseBuffer(frames);
        QCOMPARE(s->NextPacketFrames(), 59u);
        QVERIFY(s->GetBuffer(&data, &frames));
        QCOMPARE(data[0], 882.0f);
        s->ReleaseBuffer(frames);
        QVERIFY(!s->WaitForPacket(5));
        QCOMPARE(fake.PendingFrames(0), 0);
        s.reset();
        QCOMPARE(fake.OpenStreams(Flow::Capture, 0), 0);
    }

    void fakeRenderPlaysOnlyWhatItIsLetToPlay()
    {
        FakeAudioBackend fake;
        fake.AddEndpoint(Flow::Render, "Speakers", 48000, 1);
        std::unique_ptr<RenderStream> s = fake.OpenRender(0);
        QVERIFY(s->Initialize(10, 0));
        QCOMPARE(s->BufferFrames(), 480u);
        float *buffer = s->GetBuffer(480);
        QVERIFY(buffer);
        buffer[0] = 0.5f;
        s->ReleaseBuffer(480, false);
        quint32 padding = 0;
        QVERIFY(s->CurrentPadding(&padding));
        QCOMPARE(padding, 480u);
        QVERIFY(!s->GetBuffer(1));   // no room left
        fake.Play(0, 100);
        QVERIFY(s->CurrentPadding(&padding));
        QCOMPARE(padding, 380u);
        QVERIFY(s->GetBuffer(100));
        s->ReleaseBuffer(100, true);
        fake.Play(0, 1000);
        QCOMPARE(fake.PlayedFrames(0), 580);
        QCOMPARE(fake.Played(0).first(), 0.5f);
    }

    // A fake device that takes one stream at a time, as an ALSA hardware
    // device does: a second stream's open (its Initialize, its Start) waits
    // while the first is started on it, and fails once the device wait's bound
    // has passed, as a device that does not answer; so does every open while
    // another program holds it. The format is known without opening it.
    void fakeDeviceThatTakesOneStream()
    {
        SetDeviceWaitBound([] { return 200; });
        const auto unbound = qScopeGuard([] { SetDeviceWaitBound(nullptr); });
        FakeAudioBackend fake;
        fake.AddEndpoint(Flow::Capture, "Mic", 48000, 2);
        fake.SetTakesOneStream(Flow::Capture, 0, true);
        std::unique_ptr<CaptureStream> first = fake.OpenCapture(0), second = fake.OpenCapture(0);
        MixFormat known;
        QVERIFY(second->KnownFormat(44100, &known));
        QCOMPARE(known.SampleRate, 48000);
        QCOMPARE(fake.MostOpensAtOnce(Flow::Capture, 0), 0);
        QVERIFY(first->Initialize(10, 44100) && second->Initialize(10, 44100));
        QCOMPARE(fake.MostOpensAtOnce(Flow::Capture, 0), 1);
        QVERIFY(first->Start());
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!second->Initialize(10, 44100));
        QVERIFY(second->NoAnswer());
        QVERIFY(waited.elapsed() >= 200);
        QVERIFY(!second->Start());
        QVERIFY(second->NoAnswer());
        QCOMPARE(fake.MostOpensAtOnce(Flow::Capture, 0), 2);
        first->Stop();
        QVERIFY(second->Initialize(10, 44100) && second->Start());
        QVERIFY(!second->NoAnswer());
        second->Stop();

        fake.SetHeldElsewhere(Flow::Capture, 0, true);
        QVERIFY(!first->Initialize(10, 44100));
        QVERIFY(first->NoAnswer());
    }
};

QTEST_MAIN(TstAudioBackends)
#include "tst_audio_backends.moc"
