#include <QtTest>

#include "AudioObjects.h"
#include "AudioTestKit.h"
#include "CWavFilePlayer.h"
#include "CWavFileSource.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QScopeGuard>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Audio::Flow;
using namespace Wav;

namespace {
constexpr int kPrimed = 441;   // frames of silence the player queues before its first pass

float F(int sample)
{
    return float(qint16(sample)) / 32768.0f;
}
}

// The previews' player on a fake output device and the playout's file source.
class TstWavPlayback : public QObject
{
    Q_OBJECT
    TestEnv env;

    QString path(const QString &name = "report.wav") const { return env.root() + "/" + name; }

    // Lets the device play until it has played `frames` frames in all.
    static bool playUntil(Audio::FakeAudioBackend &backend, qint64 frames)
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            backend.Play(0, quint32(std::min<qint64>(441, frames - backend.PlayedFrames(0))));
            if (backend.PlayedFrames(0) >= frames)
                return true;
            QTest::qWait(1);
        }
        return false;
    }

    // The stereo frames the device played after the primed silence.
    static QVector<float> afterPrimer(const Audio::FakeAudioBackend &backend)
    {
        return backend.Played(0).mid(kPrimed * 2);
    }

private slots:
    void cleanup()
    {
        CWavFilePlayer::DestroyInstance();
        CWavFileSource::DestroyInstance();
    }

    void playsTheFileInOrder()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers", 44100, 2);
        QVERIFY(Write(path(), Pcm16(Ramp(2000 * 2))));
        CWavFilePlayer *player = CWavFilePlayer::instance();
        player->PlayPosition = 0;
        player->Play(0, path(), 44100, false);
        QVERIFY(playUntil(fake.backend, kPrimed + 2000));
        QCOMPARE(afterPrimer(fake.backend).mid(0, 8), QVector<float>({F(0), F(1), F(2), F(3), F(4), F(5), F(6), F(7)}));
        QCOMPARE(afterPrimer(fake.backend).at(3999), F(3999));
        QCOMPARE(player->DataSize.load(), 8000u);
        // Four bytes per frame rendered; a full buffer stands behind what was played.
        QTRY_COMPARE(player->PlayPosition.load(), 4 * fake.backend.PlayedFrames(0));
        QTRY_VERIFY(player->EndOfFile);
        player->Stop();
        QCOMPARE(fake.backend.OpenStreams(Flow::Render, 0), 0);
    }

    // Whoever sees the end of the file reads the position the end came at: the
    // pass that came up short is counted before the end shows. The device plays
    // whatever the player gives it, and the end is watched without a pause, so
    // that a position still one pass short of the end would be seen; the file is
    // played to its end ten times, as one look may come too late.
    void endOfFileShowsThePositionItCameAt()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers", 44100, 2);
        QVERIFY(Write(path(), Pcm16(Ramp(1000 * 2))));
        CWavFilePlayer *player = CWavFilePlayer::instance();
        for (int play = 0; play < 10; ++play) {
            player->PlayPosition = 0;
            QVERIFY(player->Play(0, path(), 44100, false));
            qint64 seen = -1;
            QDeadlineTimer deadline(StepWaitMs);
            while (seen < 0 && !deadline.hasExpired()) {
                fake.backend.Play(0, kPrimed);
                if (player->EndOfFile)
                    seen = player->PlayPosition;
            }
            QVERIFY2(seen >= 4000, qPrintable(QStringLiteral("play %1: %2").arg(play).arg(seen)));
        }
    }

    void seekLandsOnAFrame_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<int>("frame");   // the file frame heard first
        QTest::newRow("stereo, on a frame") << 2 << qint64(44 + 4 * 10) << 10;
        QTest::newRow("stereo, inside a frame") << 2 << qint64(44 + 1001) << 250;
        QTest::newRow("stereo, between the channels") << 2 << qint64(44 + 4 * 7 + 2) << 7;
        QTest::newRow("into the header") << 2 << qint64(0) << 0;
        QTest::newRow("mono, inside a frame") << 1 << qint64(44 + 3) << 1;
    }
    void seekLandsOnAFrame()
    {
        QFETCH(int, channels);
        QFETCH(qint64, target);
        QFETCH(int, frame);
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers", 44100, 2);
        QVERIFY(Write(path(), Pcm16(Ramp(2000 * channels), quint16(channels))));
        CWavFilePlayer *player = CWavFilePlayer::instance();
        player->Play(0, path(), 44100, channels == 1);
        player->StartOffset = target;
        player->PlayPosition = target;
        player->SeekPending = 1;
        QVERIFY(playUntil(fake.backend, kPrimed + 10));
        const QVector<float> heard = afterPrimer(fake.backend);
        const int left = frame * channels, right = left + channels - 1;
        QCOMPARE(heard.mid(0, 2), QVector<float>({F(left), F(right)}));
        QCOMPARE(heard.at(2), F(left + channels));
        QTRY_VERIFY(player->PlayPosition >= 44 + qint64(frame) * 2 * channels);
        QCOMPARE((player->PlayPosition - 44) % (2 * channels), 0);
    }

    void pauseAndResumeContinueWhereItStopped()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers", 44100, 2);
        QVERIFY(Write(path(), Pcm16(Ramp(3000 * 2))));
        CWavFilePlayer *player = CWavFilePlayer::instance();
        player->Play(0, path(), 44100, false);
        QVERIFY(playUntil(fake.backend, kPrimed + 1000));
        player->Pause();
        // The device drains what was written before the pause, then gets nothing.
        QTRY_VERIFY([&] {
            const qint64 before = fake.backend.PlayedFrames(0);
            fake.backend.Play(0, 441);
            return fake.backend.PlayedFrames(0) == before;
        }());
        const qint64 position = player->PlayPosition;
        fake.backend.Play(0, 441);
        QCOMPARE(player->PlayPosition.load(), position);
        player->Resume();
        QVERIFY(playUntil(fake.backend, kPrimed + 3000));
        QVector<float> expected;
        for (int i = 0; i < 6000; ++i)
            expected << F(i);
        QCOMPARE(afterPrimer(fake.backend).mid(0, 6000), expected);
        player->Stop();
    }

    void monoFilePlaysOnBothChannels()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers", 44100, 2);
        QVERIFY(Write(path(), Pcm16(Ramp(500), 1)));
        CWavFilePlayer *player = CWavFilePlayer::instance();
        player->PlayPosition = 0;
        player->Play(0, path(), 44100, true);
        QVERIFY(playUntil(fake.backend, kPrimed + 3));
        QCOMPARE(afterPrimer(fake.backend).mid(0, 6), QVector<float>({F(0), F(0), F(1), F(1), F(2), F(2)}));
        QTRY_COMPARE(player->PlayPosition.load(), 2 * fake.backend.PlayedFrames(0));
    }

    void anotherRatePlaysSilenceAtTheDeviceRate()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers 48k", 48000, 2);
        QVERIFY(Write(path(), Pcm16(Ramp(4000 * 2))));
        CWavFilePlayer *player = CWavFilePlayer::instance();
        player->PlayPosition = 0;
        player->Play(0, path(), 44100, false);
        QVERIFY(playUntil(fake.backend, 480 * 3));
        for (float x : fake.backend.Played(0))
            QCOMPARE(x, 0.0f);
        QTRY_COMPARE(player->PlayPosition.load(), 4 * fake.backend.PlayedFrames(0));
    }

    void startsAndStopsThatChangeNothing()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers", 44100, 2);
        ScriptedDialogs dialogs;
        CWavFilePlayer *player = CWavFilePlayer::instance();
        // No device chosen (-1): nothing plays and nothing is said.
        QVERIFY(!player->Play(-1, path(), 44100, false));
        QVERIFY(!player->IsPlaying());
        QCOMPARE(dialogs.count(), 0);
        // None at that position: said as the recorder says it.
        const QString unavailable = "The report cannot be played: the output device is not available.";
        QVERIFY(!player->Play(5, path(), 44100, false));
        QVERIFY(!player->IsPlaying());
        QCOMPARE(dialogs.texts(), QStringList{unavailable});
        QCOMPARE(dialogs.requests().last().title, QString("ORVIProfessional"));

        fake.backend.SetInitializeFails(Flow::Render, 0, true);
        QVERIFY(!player->Play(0, path(), 44100, false));
        QVERIFY(!player->IsPlaying());
        QCOMPARE(dialogs.lastText(), QString("This Output Device Cannot Be Used. As it failed to open !"));
        QCOMPARE(dialogs.requests().last().title, QString("ORVIProfessional"));

        // A missing file plays silence; -1 leaves it playing; pause then stop ends
        // it without waiting forever.
        fake.backend.SetInitializeFails(Flow::Render, 0, false);
        player->Play(0, path("missing.wav"), 44100, false);
        QVERIFY(playUntil(fake.backend, 441 * 3));
        QVERIFY(!player->Play(-1, path(), 44100, false));
        QVERIFY(player->IsPlaying());
        player->Pause();
        player->Stop();
        QVERIFY(!player->IsPlaying());
        QCOMPARE(fake.backend.OpenStreams(Flow::Render, 0), 0);
    }

    void sourceOpensWholeFilesAndPlaylistEntries_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("resume");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("mono");
        QTest::addColumn<qint64>("position");   // where File stands afterwards
        QTest::addColumn<qint64>("end");        // EndPosition; -1: the file's length
        QTest::addColumn<int>("rate");
        QTest::newRow("whole stereo file") << Pcm16(Ramp(400)) << 0 << 0 << false << qint64(0) << qint64(-1) << 44100;
        QTest::newRow("playlist entry") << Pcm16(Ramp(400)) << 1 << 0 << false << qint64(100) << qint64(200) << 44100;
        QTest::newRow("mono file") << Pcm16(Ramp(40), 1, 48000) << 0 << 0 << true << qint64(0) << qint64(-1) << 48000;
        QTest::newRow("no channels counts as mono")
            << Riff(Fmt(1, 0, 22050, 16) + Chunk("data", Samples(Ramp(4)))) << 0 << 0 << true << qint64(0)
            << qint64(-1) << 22050;
        QTest::newRow("not a WAV file") << QByteArray("plain text") << 0 << 1 << false << qint64(-1) << qint64(-1)
                                        << 0;
        QTest::newRow("ADPCM") << Riff(Fmt(2, 2, 44100, 4) + Chunk("data", "xxxx")) << 0 << 1 << false << qint64(-1)
                               << qint64(-1) << 0;
    }
    void sourceOpensWholeFilesAndPlaylistEntries()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, resume);
        QFETCH(int, result);
        QFETCH(bool, mono);
        QFETCH(qint64, position);
        QFETCH(qint64, end);
        QFETCH(int, rate);
        QVERIFY(Write(path(), file));
        CWavFileSource *source = CWavFileSource::instance();
        source->SetFileName(path());
        source->SetResume(resume);
        source->StartOffset = 100;
        source->EndOffset = 200;
        source->Done = 1;
        bool isMono = !mono;
        QCOMPARE(source->Open(&isMono), result);
        QCOMPARE(source->Done.load(), 0);
        if (result != 0) {
            QVERIFY(!source->File);
            return;
        }
        QCOMPARE(isMono, mono);
        QCOMPARE(source->File.load()->pos(), position);
        QCOMPARE(source->EndPosition.load(), end < 0 ? qint64(file.size()) : end);
        QCOMPARE(source->FileRate.load(), rate);
        // Open again without a new name: nothing moves.
        source->File.load()->seek(60);
        QCOMPARE(source->Open(&isMono), 0);
        QCOMPARE(source->File.load()->pos(), qint64(60));
    }

    void sourceLetsGoOfAFileOnlyWhenItIsNoLongerRead()
    {
        QVERIFY(Write(path(), Pcm16(Ramp(40))));
        QVERIFY(Write(path("next.wav"), Pcm16(Ramp(40))));
        CWavFileSource *source = CWavFileSource::instance();
        bool mono = false;
        source->SetFileName(path());
        QCOMPARE(source->Open(&mono), 0);
        QFile *first = source->File;
        source->SetFileName(path("next.wav"));
        QVERIFY(!source->File);
        QVERIFY(first->isOpen());   // the send thread may still be reading it
        QCOMPARE(source->Open(&mono), 0);
        QCOMPARE(source->File.load()->fileName(), path("next.wav"));
        source->SetFileName(path("missing.wav"));
        QCOMPARE(source->Open(&mono), 1);
    }

    // A playlist item named while the send thread is still opening the item
    // before it (held here in the open of a pipe that has no writer yet) is the
    // one the send thread is left with, at its own range: the earlier file is
    // let go, not kept with the new item's name pending or read at its range.
    void sourceNamedAgainWhileOpeningTakesTheNewest()
    {
        QVERIFY(Write(path("next.wav"), Pcm16(Ramp(4000))));
        const QString pipe = path("slow.wav");
        const QByteArray fifo = QFile::encodeName(pipe);
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        CWavFileSource *source = CWavFileSource::instance();
        source->SetResume(1);
        source->SetFileName(pipe, 44, 1044);
        int opened = -1;
        std::atomic<bool> returned{false};
        std::thread sender([&] {
            bool mono = false;
            opened = source->Open(&mono);
            returned = true;
        });
        bool joined = false;
        const auto letThrough = [&] {
            // A reader waiting in the pipe's open goes on once a writer came;
            // the writer leaves at once, so that the reader finds the pipe's end.
            while (!joined && !returned) {
                const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    ::close(writer);
                    break;
                }
                QThread::msleep(1);
            }
            if (!joined)
                sender.join();
            joined = true;
        };
        auto atExit = qScopeGuard(letThrough);
        QTRY_COMPARE(source->NewFile.load(), 0);   // the pipe's name is taken
        source->SetFileName(path("next.wav"), 1044, 2044);
        letThrough();
        QCOMPARE(opened, 0);
        QVERIFY(source->File);
        QCOMPARE(source->File.load()->fileName(), path("next.wav"));
        QCOMPARE(source->File.load()->pos(), qint64(1044));
        QCOMPARE(source->EndPosition.load(), qint64(2044));
        QCOMPARE(source->NewFile.load(), 0);
    }

    void sourceRingTakesOrDropsWholeBlocks_data()
    {
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("expected");
        QTest::newRow("fits") << CWavFileSource::RingSamples - 44033 << CWavFileSource::RingSamples - 1;
        QTest::newRow("would fill the ring: dropped") << CWavFileSource::RingSamples - 44032
                                                      << CWavFileSource::RingSamples - 44032;
    }
    void sourceRingTakesOrDropsWholeBlocks()
    {
        QFETCH(int, queued);
        QFETCH(int, expected);
        CWavFileSource *source = CWavFileSource::instance();
        const QVector<qint16> block = Ramp(CWavFileSource::BlockSamples);
        QVector<qint16> out(CWavFileSource::BlockSamples);
        int count = 0;
        QMutexLocker lock(&source->Lock);
        // One block in and out first, so that the writes below wrap.
        source->WriteSamples(block.constData(), CWavFileSource::BlockSamples);
        QCOMPARE(source->ReadBlock(out.data(), &count), 1);
        QCOMPARE(source->Queued(), 0);
        while (source->Queued() + CWavFileSource::BlockSamples <= queued)
            source->WriteSamples(block.constData(), CWavFileSource::BlockSamples);
        source->WriteSamples(block.constData(), queued - source->Queued());
        QCOMPARE(source->Queued(), queued);
        source->WriteSamples(block.constData(), CWavFileSource::BlockSamples);
        QCOMPARE(source->Queued(), expected);
        // The blocks come out whole and in order, across the end of the ring.
        QCOMPARE(source->ReadBlock(out.data(), &count), 1);
        QCOMPARE(count, CWavFileSource::BlockSamples);
        QCOMPARE(out, block);
        while (source->Queued() >= CWavFileSource::BlockSamples)
            source->ReadBlock(out.data(), &count);
        QCOMPARE(source->ReadBlock(out.data(), &count), 0);
    }
};

QTEST_MAIN(TstWavPlayback)
#include "tst_wav_playback.moc"
