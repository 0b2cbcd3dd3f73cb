#include <QtTest>

#include "FakeAudioBackend.h"
#include "QtAudioBackend.h"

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
};

QTEST_MAIN(TstAudioBackends)
#include "tst_audio_backends.moc"
