#include <QtTest>

#include "AlsaNullDevice.h"
#include "AudioTestKit.h"
#include "CAudioCaptureMonitor.h"
#include "CReportRecorder.h"
#include "CWavFilePlayer.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

using Audio::Flow;
using namespace Wav;

// The audio objects on the Qt Multimedia back-end with a real device (ALSA's
// null device), as they run for the operator.
class TstAudioOnAlsa : public QObject
{
    Q_OBJECT
    TestEnv env;
    AlsaHeldDevice heldDevice;
    AlsaNullDevice alsa;
    int capture = -1, render = -1, held = -1;

    static int find(Flow flow) { return AlsaNullDevice::IndexIn(Audio::Backend()->Endpoints(flow)); }

private slots:
    void initTestCase()
    {
        QVERIFY(heldDevice.make());
        if (!alsa.install(heldDevice.definition()) || (capture = find(Flow::Capture)) < 0 || (render = find(Flow::Render)) < 0)
            QSKIP("Qt's ALSA plug-in or ALSA's configuration is missing");
        held = AlsaNullDevice::IndexIn(Audio::Backend()->Endpoints(Flow::Render), AlsaHeldDevice::Name);
        QVERIFY(held >= 0);
    }

    void recordsAReport()
    {
        ScriptedDialogs dialogs;
        const QString path = env.root() + "/report.wav";
        QVERIFY(CReportRecorder::instance()->Record(capture, path, false));
        QTRY_VERIFY(QFileInfo(path).size() >= 44 + 4410 * 4);
        CReportRecorder::DestroyInstance();
        QCOMPARE(dialogs.count(), 0);
        const QByteArray file = Read(path);
        QCOMPARE(U32At(file, 4), quint32(file.size() - 8));
        QCOMPARE(U32At(file, 24), 44100u);
        QCOMPARE(U32At(file, 40), quint32(file.size() - 44));
        QCOMPARE((file.size() - 44) % 4, 0);
        for (const auto &[option, value] : {std::pair{"-r", "44100"}, {"-c", "2"}, {"-b", "16"}}) {
            QProcess soxi;
            soxi.start(QStandardPaths::findExecutable("soxi"), {option, path});
            soxi.waitForFinished();
            QCOMPARE(soxi.readAllStandardOutput().trimmed(), QByteArray(value));
        }
    }

    void playsAReport()
    {
        const QString path = env.root() + "/play.wav";
        QVERIFY(Write(path, Pcm16(Ramp(4410 * 2))));
        CWavFilePlayer *player = CWavFilePlayer::instance();
        // Set before Play, as the previews set it: the render thread moves it
        // from the moment Play starts it.
        player->PlayPosition = 0;
        player->Play(render, path, 44100, false);
        QVERIFY(player->IsPlaying());
        QTRY_VERIFY(player->EndOfFile);
        QVERIFY(player->PlayPosition >= 4410 * 4);
        QCOMPARE(player->DataSize.load(), 4410u * 4);
        CWavFilePlayer::DestroyInstance();
    }

    // A device whose stop the sound system holds (here a minute, far beyond
    // the bound: it plays into a pipe that takes nothing more) holds the
    // console no longer than a worker thread's end: the preview stops. Once
    // the sound system lets go, the device's thread releases the device on its
    // own, and the next preview plays.
    void heldDeviceStopEndsAtTheBound()
    {
        // The same bound holds the device's format check: a sanitizer build takes
        // seconds for it, so the short bound is set once the preview plays.
        Timings::set(Timings::ThreadStop, 30000);
        const auto reset = qScopeGuard([] { Timings::reset(); });
        const QString path = env.root() + "/held.wav";
        QVERIFY(Write(path, Pcm16(Ramp(44100 * 2 * 10))));
        PipeReader reader(heldDevice.pipe(), 60000);
        ScriptedDialogs dialogs;
        CWavFilePlayer *player = CWavFilePlayer::instance();
        player->PlayPosition = 0;
        QVERIFY(player->Play(held, path, 44100, false));
        Timings::set(Timings::ThreadStop, 2000);
        // Gone on the way out, before the pipe's reader, which reads to its end.
        const auto released = qScopeGuard([] { CWavFilePlayer::DestroyInstance(); });
        QTRY_VERIFY_WITH_TIMEOUT(reader.writerWaits(), 30000);
        QElapsedTimer waited;
        waited.start();
        player->Stop();
        QVERIFY2(waited.elapsed() >= 2000 && waited.elapsed() < 30000, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(!player->IsPlaying());
        Timings::set(Timings::ThreadStop, 30000);

        reader.readNow();
        QTRY_VERIFY_WITH_TIMEOUT(reader.ended(), 30000);
        player->PlayPosition = 0;
        QVERIFY(player->Play(render, path, 44100, false));
        QTRY_VERIFY(player->PlayPosition > 0);
        QCOMPARE(dialogs.count(), 0);
    }

    // A report's preview and a call line's capture device, on a device that
    // does not answer (another program holds it; here its pipe is not read
    // yet, so that its open waits), say so once a device's bound has passed,
    // and hold the console no longer.
    void devicesThatDoNotAnswerAreTold_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("message");
        const QString why = " It did not answer within 0.5 s: another program may be holding it.";
        QTest::newRow("a report's preview") << true << "This Output Device Cannot Be Used. As it failed to open !" + why;
        QTest::newRow("a call line's capture device") << false << "This Input Device Cannot Be Used!!" + why;
    }
    void devicesThatDoNotAnswerAreTold()
    {
        QFETCH(bool, preview);
        QFETCH(QString, message);
        Timings::set(Timings::ThreadStop, 500);
        const auto reset = qScopeGuard([] { Timings::reset(); });
        const QString path = env.root() + "/held.wav";
        QVERIFY(Write(path, Pcm16(Ramp(4410 * 2))));
        const int device = AlsaNullDevice::IndexIn(Audio::Backend()->Endpoints(preview ? Flow::Render : Flow::Capture),
                                                   AlsaHeldDevice::Name);
        QVERIFY(device >= 0);
        // Read once told, or after a while beyond the bound, for a console that
        // would wait for the device without one.
        PipeReader reader(heldDevice.pipe(), 20000, PipeReader::OpenWhenRead);
        ScriptedDialogs dialogs;
        QElapsedTimer waited;
        waited.start();
        if (preview) {
            QVERIFY(!CWavFilePlayer::instance()->Play(device, path, 44100, false));
        } else {
            CAudioCaptureMonitor::instance()->Start(device, 0, false);
            QVERIFY(!CAudioCaptureMonitor::instance()->IsMonitoring());
        }
        QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(dialogs.texts(), QStringList{message});
        reader.readNow();
        QTRY_VERIFY(reader.ended());
    }

    void monitorsACaptureDevice()
    {
        CAudioCaptureMonitor *monitor = CAudioCaptureMonitor::instance();
        monitor->Start(capture, 0, false);
        QVERIFY(monitor->IsMonitoring());
        QVERIFY(!monitor->RateDiffers());
        QTRY_VERIFY(monitor->Queued() > 0);
        QVERIFY(monitor->Queued() < 3 * CAudioCaptureMonitor::BlockSamples);
        CAudioCaptureMonitor::DestroyInstance();
    }
};

QTEST_MAIN(TstAudioOnAlsa)
#include "tst_audio_on_alsa.moc"
