#include <QtTest>

#include "AudioObjects.h"
#include "AudioTestKit.h"
#include "CPcmRingBuffer.h"
#include "CReportRecorder.h"
#include "OperatorFilePermissions.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "WavFormat.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using Audio::Flow;
using namespace Wav;

namespace {
// A capture signal that differs per frame and channel and stays within ±1.
QVector<float> Signal(int frames, int channels)
{
    QVector<float> v(frames * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[f * channels + c] = float((f * 7 + c * 13) % 2001 - 1000) / 1000.0f;
    return v;
}

// The 16-bit stereo samples a recording of that signal holds.
QVector<qint16> Expected(const QVector<float> &signal, int channels)
{
    const int frames = signal.size() / channels;
    QVector<qint16> out(frames * 2);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < 2; ++c) {
            const float x = signal[f * channels + std::min(c, channels - 1)];
            FloatToPcm16(&x, 1, &out[f * 2 + c]);
        }
    return out;
}

// The files the program made durable (fdatasync), in order, each with the
// moments its sync began and ended: every fdatasync of this test program passes
// here before it goes to the system.
struct Sync {
    QString file;
    qint64 beganMs;
    qint64 endedMs;
};
QMutex syncedLock;
QVector<Sync> synced;   // guarded by syncedLock

qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QVector<Sync> Synced(const QString &file)
{
    QMutexLocker lock(&syncedLock);
    QVector<Sync> of;
    for (const Sync &sync : synced)
        if (sync.file == file)
            of << sync;
    return of;
}

QString Soxi(const QString &option, const QString &path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable("soxi"), {option, path});
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}
}

// While set, a sync holds until it is cleared, as a disk that takes long to
// confirm the writes.
std::atomic<bool> syncHeld{false};
std::atomic<int> syncsHeld{0};

extern "C" int fdatasync(int descriptor)
{
    if (syncHeld) {
        ++syncsHeld;
        while (syncHeld)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t size = ::readlink(link.constData(), target, sizeof target - 1);
    const qint64 began = NowMs();
    const int result = int(::syscall(SYS_fdatasync, descriptor));
    QMutexLocker lock(&syncedLock);
    synced << Sync{QString::fromLocal8Bit(target, size < 0 ? 0 : int(size)), began, NowMs()};
    return result;
}

// Recording a report through the fake back-end: the file's bytes, its sizes, what
// sox reads in it, and every way a recording can fail to start or to write.
class TstReportRecorder : public QObject
{
    Q_OBJECT
    TestEnv env;

    QString path(const QString &name = "report.wav") const { return env.root() + "/" + name; }

    // Records `signal` from a fresh endpoint of `channels` channels to the end.
    void recordAll(FakeBackendScope &fake, int endpoint, const QVector<float> &signal, const QString &file,
                   bool mp3 = false)
    {
        QVERIFY(CReportRecorder::instance()->Record(endpoint, file, mp3));
        fake.backend.Feed(endpoint, signal);
        QTRY_COMPARE(fake.backend.PendingFrames(endpoint), 0);
    }

private slots:
    void init()
    {
        // Every test records the same file: the syncs of one are not another's.
        QMutexLocker lock(&syncedLock);
        synced.clear();
    }
    void cleanup()
    {
        CReportRecorder::DestroyInstance();
        QFile::remove(path());
    }

    void recordsWholeFrames_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("frames");
        QTest::newRow("stereo, one second and a part packet") << 2 << 44100 + 123;
        QTest::newRow("mono, duplicated into both channels") << 1 << 20000;
        QTest::newRow("six channels, the first two kept") << 6 << 4410;
    }
    void recordsWholeFrames()
    {
        QFETCH(int, channels);
        QFETCH(int, frames);
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, channels);
        const QVector<float> signal = Signal(frames, channels);
        recordAll(fake, mic, signal, path());
        CReportRecorder::instance()->Stop();
        QVERIFY(!fake.backend.IsStarted(Flow::Capture, mic));
        QCOMPARE(fake.backend.OpenStreams(Flow::Capture, mic), 0);

        const QByteArray file = Read(path());
        QCOMPARE(file.size(), 44 + frames * 4);
        unsigned char header[44];
        FillWavHeader(header, 44100);
        QCOMPARE(file.left(4), QByteArray("RIFF"));
        QCOMPARE(U32At(file, 4), quint32(file.size() - 8));
        QCOMPARE(file.mid(8, 32), QByteArray(reinterpret_cast<char *>(header) + 8, 32));
        QCOMPARE(U32At(file, 40), quint32(file.size() - 44));
        QCOMPARE(file.mid(44), Samples(Expected(signal, channels)));

        QVERIFY2(!QStandardPaths::findExecutable("soxi").isEmpty(), "soxi (package sox) reads the recordings");
        QCOMPARE(Soxi("-t", path()), QString("wav"));
        QCOMPARE(Soxi("-r", path()), QString("44100"));
        QCOMPARE(Soxi("-c", path()), QString("2"));
        QCOMPARE(Soxi("-b", path()), QString("16"));
        QCOMPARE(Soxi("-s", path()), QString::number(frames));
    }

    // What was recorded is made durable (synced to the disk) about once a
    // second while the recording runs, so that a power cut loses at most about a
    // second of it, and once more as it stops, for what was written last and the
    // sizes patched then; nothing of the file is synced once it has stopped.
    // Each wait between syncs is timed without the syncs themselves, which a
    // busy disk may make long.
    void recordingIsMadeDurableEverySecond()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        recordAll(fake, mic, Signal(4410, 2), path());
        const QString file = QFileInfo(path()).canonicalFilePath();   // as the system names it
        // Four syncs at about a second apart; a loaded machine gets room beyond them.
        QTRY_VERIFY_WITH_TIMEOUT(Synced(file).size() >= 4, 15000);
        const QVector<Sync> syncs = Synced(file);
        QStringList waits;
        bool eachASecond = true;
        for (int i = 1; i < 4; ++i) {
            const qint64 waited = syncs[i].beganMs - syncs[i - 1].endedMs;
            waits << QString::number(waited);
            // Not at every packet, and not every other second.
            eachASecond = eachASecond && waited >= 900 && waited < 1500;
        }
        QVERIFY2(eachASecond, qPrintable(waits.join(" ms, ") + " ms between syncs"));

        // Just after a sync, the next one is a second away: one while Stop runs
        // is Stop's own.
        const int periodic = Synced(file).size();
        QTRY_VERIFY_WITH_TIMEOUT(Synced(file).size() > periodic, 5000);
        fake.backend.Feed(mic, Signal(441, 2));
        QTRY_COMPARE(QFileInfo(file).size(), qint64(44 + (4410 + 441) * 4));
        const int before = Synced(file).size();
        const qint64 stopping = NowMs();
        CReportRecorder::instance()->Stop();
        const qint64 stopped = NowMs();
        const QVector<Sync> atStop = Synced(file).mid(before);
        QCOMPARE(atStop.size(), 1);
        QVERIFY(atStop.first().beganMs >= stopping && atStop.first().endedMs <= stopped);
        QVERIFY(!QTest::qWaitFor([&] { return Synced(file).size() > before + 1; }, 2500));
    }

    // A sync the disk holds does not hold Stop beyond a worker thread's bound:
    // the recording ends, its file complete, and the sync finishes on its own.
    void stopDoesNotWaitOutAHeldSync()
    {
        Timings::set(Timings::ThreadStop, 300);
        const auto reset = qScopeGuard([] {
            syncHeld = false;
            Timings::reset();
        });
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        recordAll(fake, mic, Signal(4410, 2), path());
        const QString file = QFileInfo(path()).canonicalFilePath();
        syncsHeld = 0;
        syncHeld = true;
        QTRY_VERIFY(syncsHeld > 0);
        // A stop that waited for the sync would wait five seconds here.
        std::thread disk([] {
            for (int i = 0; i < 1000 && syncHeld; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            syncHeld = false;
        });
        const auto joined = qScopeGuard([&] { disk.join(); });
        QElapsedTimer stopping;
        stopping.start();
        CReportRecorder::instance()->Stop();
        QVERIFY2(stopping.elapsed() < 3000, qPrintable(QString::number(stopping.elapsed())));
        QCOMPARE(Read(path()).size(), 44 + 4410 * 4);
        QCOMPARE(U32At(Read(path()), 40), quint32(4410 * 4));
        syncHeld = false;
    }

    // Each refusal is told; what is known without opening the device (the
    // file, the endpoint, a format the back-end names) is refused without it.
    void refusedStarts_data()
    {
        QTest::addColumn<int>("endpointRate");
        QTest::addColumn<bool>("initializeFails");
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("deviceOpened");
        const QString report = "report.wav";
        QTest::newRow("no such endpoint") << 44100 << false << false << 3 << report
                                          << "the input device is not available" << false;
        QTest::newRow("device refuses to open") << 44100 << true << false << 0 << report
                                                << "This Input Device Cannot Be Used. As it failed to open !" << true;
        QTest::newRow("48 kHz device for 44.1 kHz reports")
            << 48000 << false << false << 0 << report << "delivers 48000 Hz" << false;
        QTest::newRow("device will not start")
            << 44100 << false << true << 0 << report
            << "The report cannot be recorded: the input device could not be started." << true;
        QTest::newRow("folder missing") << 44100 << false << false << 0 << "missing/report.wav" << "cannot be written"
                                        << false;
    }
    void refusedStarts()
    {
        QFETCH(int, endpointRate);
        QFETCH(bool, initializeFails);
        QFETCH(bool, startFails);
        QFETCH(int, index);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(bool, deviceOpened);
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Capture, "Mic", endpointRate, 2);
        fake.backend.SetInitializeFails(Flow::Capture, 0, initializeFails);
        fake.backend.SetStartFails(Flow::Capture, 0, startFails);
        ScriptedDialogs dialogs;
        QVERIFY(!CReportRecorder::instance()->Record(index, path(file), false));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.requests().first().title, QString("ORVIProfessional"));
        QVERIFY2(dialogs.lastText().contains(message), qPrintable(dialogs.lastText()));
        QCOMPARE(CReportRecorder::instance()->LastFailure(), dialogs.lastText());
        QVERIFY(!CReportRecorder::instance()->IsRecording());
        QVERIFY(!QFile::exists(path(file)));
        QCOMPARE(fake.backend.OpenStreams(Flow::Capture, 0), 0);
        QCOMPARE(fake.backend.MostOpensAtOnce(Flow::Capture, 0), deviceOpened ? 1 : 0);
    }

    void realBackendWithoutCaptureDevicesRefusesCleanly()
    {
        if (!Audio::Backend()->Endpoints(Flow::Capture).isEmpty())
            QSKIP("this machine has capture devices");
        ScriptedDialogs dialogs;
        QVERIFY(!CReportRecorder::instance()->Record(0, path(), false));
        QVERIFY(dialogs.lastText().contains("not available"));
        QVERIFY(!QFile::exists(path()));
    }

    void noDeviceChosenChangesNothing()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        ScriptedDialogs dialogs;
        QVERIFY(!CReportRecorder::instance()->Record(-1, path(), false));
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(!fake.backend.IsStarted(Flow::Capture, 0));
    }

    // A file that cannot be written from the first packet on leaves nothing
    // behind; the operator is told once, and the recording begins once the file
    // takes audio. So for every report of a run: what an earlier one recorded
    // counts for nothing in the next.
    void writeFailureFromTheStartLeavesNoFileUntilItTakesAudio_data()
    {
        QTest::addColumn<bool>("earlierReport");
        QTest::newRow("the first report") << false;
        QTest::newRow("a report after an earlier one") << true;
    }
    void writeFailureFromTheStartLeavesNoFileUntilItTakesAudio()
    {
        QFETCH(bool, earlierReport);
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        if (earlierReport) {
            recordAll(fake, mic, Signal(4410, 2), path("earlier.wav"));
            CReportRecorder::instance()->Stop();
            QCOMPARE(QFileInfo(path("earlier.wav")).size(), qint64(44 + 4410 * 4));
        }
        ScriptedDialogs dialogs;
        QDir(env.root()).mkdir("gone");
        const QString file = path("gone/report.wav");
        QVERIFY(CReportRecorder::instance()->Record(mic, file, false));
        QVERIFY(QDir(env.root() + "/gone").removeRecursively());
        for (int packet = 0; packet < 2; ++packet) {
            fake.backend.Feed(mic, Signal(4410, 2));
            QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        }
        QTRY_COMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.lastText(), "The report " + file + " is not being recorded: its file cannot be written ("
                                         + qt_error_string(ENOENT)
                                         + "). The recording begins as soon as the file takes audio.");
        QVERIFY(!QFile::exists(file));
        QVERIFY(!CReportRecorder::instance()->HasEnded());

        QVERIFY(QDir(env.root()).mkdir("gone"));
        const QVector<float> taken = Signal(8820, 2);
        fake.backend.Feed(mic, taken);
        QTRY_COMPARE(QFileInfo(file).size(), qint64(44 + 8820 * 4));
        CReportRecorder::instance()->Stop();
        const QByteArray bytes = Read(file);
        QCOMPARE(U32At(bytes, 40), quint32(8820 * 4));
        QCOMPARE(bytes.mid(44), Samples(Expected(taken, 2)));
        QCOMPARE(dialogs.count(), 1);
        QFile::remove(path("earlier.wav"));
    }

    // The report's file is made by the recording: a link put at its name after
    // the older file went and before the first packet (in a folder others may
    // write) is neither written through nor made a file where it points, and
    // the report waits, as for a file that cannot be written, until the name is
    // free. Stopped before any audio, nothing is patched through it either.
    void nothingIsWrittenThroughALinkPutAtTheName_data()
    {
        QTest::addColumn<bool>("targetThere");   // the link leads to an existing file of the operator's
        QTest::addColumn<bool>("audio");         // audio comes before the recording is stopped
        QTest::newRow("a link to a file, audio comes") << true << true;
        QTest::newRow("a link to no file, audio comes") << false << true;
        QTest::newRow("a link to a file, stopped before any audio") << true << false;
    }
    void nothingIsWrittenThroughALinkPutAtTheName()
    {
        QFETCH(bool, targetThere);
        QFETCH(bool, audio);
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        ScriptedDialogs dialogs;
        const QString target = path("operators-own.wav");
        const QByteArray own(100, 'o');   // longer than a header: sizes patched through the link would show
        QFile::remove(target);
        if (targetThere)
            QVERIFY(Write(target, own));
        const auto removeTarget = qScopeGuard([&] { QFile::remove(target); });
        QVERIFY(Write(path(), QByteArray(5000, 'x')));   // the older report of that name
        QVERIFY(CReportRecorder::instance()->Record(mic, path(), false));
        QVERIFY(!QFileInfo::exists(path()));
        QVERIFY(QFile::link(target, path()));

        const auto targetAsItWas = [&] {
            return Read(target) == (targetThere ? own : QByteArray()) && QFileInfo::exists(target) == targetThere;
        };
        if (audio) {
            fake.backend.Feed(mic, Signal(4410, 2));
            QTRY_VERIFY(dialogs.count() == 1 || !targetAsItWas());
            QVERIFY2(targetAsItWas(), "the report was written where the link points");
            QCOMPARE(dialogs.lastText(), "The report " + path() + " is not being recorded: its file cannot be written ("
                                             + qt_error_string(EEXIST)
                                             + "). The recording begins as soon as the file takes audio.");
            QCOMPARE(QFileInfo(path()).symLinkTarget(), target);
            // The link goes: the report is made in its place.
            QVERIFY(QFile::remove(path()));
            const QVector<float> taken = Signal(8820, 2);
            fake.backend.Feed(mic, taken);
            QTRY_COMPARE(QFileInfo(path()).size(), qint64(44 + 8820 * 4));
            CReportRecorder::instance()->Stop();
            QVERIFY(!QFileInfo(path()).isSymLink());
            QCOMPARE(Read(path()).mid(44), Samples(Expected(taken, 2)));
        } else {
            CReportRecorder::instance()->Stop();
            QCOMPARE(QFileInfo(path()).symLinkTarget(), target);
        }
        QVERIFY2(targetAsItWas(), "the report was written where the link points");
        QCOMPARE(dialogs.count(), audio ? 1 : 0);
    }

    // An older file the check found removable that cannot be removed once the
    // device has started (its folder closed meanwhile) is not written over: the
    // report does not record, the operator is told why, and the file is as it was.
    void olderFileThatCannotGoAfterAllIsKept()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        ScriptedDialogs dialogs;
        const QString folder = path("closing");
        QVERIFY(QDir(env.root()).mkdir("closing"));
        const QString file = folder + "/report.wav";
        const QByteArray older(5000, 'o');
        QVERIFY(Write(file, older));
        const QFile::Permissions open = QFile::permissions(folder);
        const auto reopen = qScopeGuard([&] {
            QFile::setPermissions(folder, open);
            QDir(folder).removeRecursively();
        });
        fake.backend.SetOnStart(Flow::Capture, mic, [&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther);
        });
        {
            const OperatorFilePermissions asTheOperator;
            QVERIFY(!CReportRecorder::instance()->Record(mic, file, false));
        }
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.lastText(), "The report cannot be recorded: the file " + file + " cannot be written ("
                                         + qt_error_string(EACCES) + ").");
        QVERIFY(!CReportRecorder::instance()->IsRecording());
        QVERIFY(!fake.backend.IsStarted(Flow::Capture, mic));
        QCOMPARE(Read(file), older);
    }

    // Once audio is recorded, a packet the file does not take (a full disk, a
    // size limit) is lost and the next one tries again: what was recorded stays,
    // the report is whole, and the operator is told once for each stretch in
    // which the file refuses the audio.
    void writeFailureMidRecordingKeepsWhatWasRecorded()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        ScriptedDialogs dialogs;
        const QVector<float> before = Signal(22050, 2), refused = Signal(4410, 2), after = Signal(8820, 2);
        recordAll(fake, mic, before, path());
        const qint64 recorded = QFileInfo(path()).size();
        QCOMPARE(recorded, 44 + 22050 * 4);

        // The file may grow no further: its writes fail (EFBIG) until the limit goes.
        rlimit old = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        const auto lift = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &old);
            ::signal(SIGXFSZ, oldSignal);
        });
        const auto refuseFrom = [&](qint64 size) {
            rlimit full = old;
            full.rlim_cur = rlim_t(size);
            return ::setrlimit(RLIMIT_FSIZE, &full) == 0;
        };
        const QString stalled = "The report " + path() + " is not growing: its file cannot be written ("
                                + qt_error_string(EFBIG)
                                + "). The audio from now on is missing from it until the file takes audio again; "
                                  "what was recorded is kept in it.";
        QVERIFY(refuseFrom(recorded));
        for (int stretch = 0; stretch < 2; ++stretch) {
            fake.backend.Feed(mic, refused);
            QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
            QTRY_VERIFY(CReportRecorder::instance()->IsStalled());
        }
        QTRY_COMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.lastText(), stalled);

        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
        fake.backend.Feed(mic, after);
        QTRY_COMPARE(QFileInfo(path()).size(), recorded + 8820 * 4);
        QTRY_VERIFY(!CReportRecorder::instance()->IsStalled());
        // A later stretch is told again.
        QVERIFY(refuseFrom(recorded + 8820 * 4));
        fake.backend.Feed(mic, refused);
        QTRY_COMPARE(dialogs.count(), 2);
        QCOMPARE(dialogs.lastText(), stalled);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);

        CReportRecorder::instance()->Stop();
        const QByteArray file = Read(path());
        QCOMPARE(U32At(file, 4), quint32(file.size() - 8));
        QCOMPARE(U32At(file, 40), quint32(file.size() - 44));
        QCOMPARE(file.mid(44), Samples(Expected(before, 2)) + Samples(Expected(after, 2)));
        QCOMPARE(dialogs.count(), 2);
    }

    void stoppedBeforeTheFirstPacketLeavesNoFile()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        QVERIFY(CReportRecorder::instance()->Record(mic, path(), false));
        QVERIFY(fake.backend.IsStarted(Flow::Capture, mic));
        CReportRecorder::instance()->Stop();
        QVERIFY(!QFile::exists(path()));
    }

    // A recording ended by the next one, or by the console's shutdown, is as
    // complete as one ended by Stop.
    void recordingsEndedOtherwiseAreComplete_data()
    {
        QTest::addColumn<bool>("byShutdown");
        QTest::newRow("a second recording starts") << false;
        QTest::newRow("the recorder is released") << true;
    }
    void recordingsEndedOtherwiseAreComplete()
    {
        QFETCH(bool, byShutdown);
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        recordAll(fake, mic, Signal(441 * 3, 2), path());
        if (byShutdown) {
            CReportRecorder::DestroyInstance();
        } else {
            QVERIFY(CReportRecorder::instance()->Record(mic, path("second.wav"), false));
            CReportRecorder::instance()->Stop();
        }
        const QByteArray file = Read(path());
        QCOMPARE(file.size(), 44 + 441 * 3 * 4);
        QCOMPARE(U32At(file, 4), quint32(file.size() - 8));
        QCOMPARE(U32At(file, 40), quint32(file.size() - 44));
    }

    void recordingOverAnOlderFileReplacesIt()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 2);
        QVERIFY(Write(path(), QByteArray(5000, 'o')));
        recordAll(fake, mic, Signal(441, 2), path());
        CReportRecorder::instance()->Stop();
        QCOMPARE(Read(path()).size(), 44 + 441 * 4);
    }

    void mp3ModeLeavesAnEmptyFile()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Mic", 44100, 1);
        recordAll(fake, mic, Signal(44100, 1), path("report.mp3"), true);
        CReportRecorder::instance()->Stop();
        QVERIFY(QFile::exists(path("report.mp3")));
        QCOMPARE(QFileInfo(path("report.mp3")).size(), 0);
    }

    void pcmRing()
    {
        CPcmRingBuffer ring;
        QVector<qint16> in = Ramp(18000);
        QCOMPARE(ring.Write(in.constData(), 18000 * 2), 0);
        QCOMPARE(ring.Write(Ramp(1000, 18000).constData(), 1000 * 2), 1);   // 432 taken
        QCOMPARE(ring.Queued(), CPcmRingBuffer::Capacity);
        QVector<qint16> out(18432);
        QVERIFY(ring.Read(out.data(), 18432));
        QCOMPARE(out, Ramp(18432));
        QCOMPARE(ring.Queued(), 0);

        // A read of more than is queued takes nothing; a write past the end wraps.
        QCOMPARE(ring.Write(Ramp(2000).constData(), 2000 * 2), 0);
        QVERIFY(!ring.Read(out.data(), 2304));
        QCOMPARE(ring.Queued(), 2000);
        ring.Reset(0);
        QCOMPARE(ring.Queued(), 0);
        ring.Reset(4608);
        QCOMPARE(ring.Queued(), 2304);
        QVERIFY(ring.Read(out.data(), 2304));
        QCOMPARE(out.mid(0, 2304), QVector<qint16>(2304, 0));
        ring.Reset(2 * 18000);
        QCOMPARE(ring.Write(Ramp(432).constData(), 432 * 2), 0);
        QCOMPARE(ring.WriteIndex(), 0);
        QCOMPARE(ring.Write(Ramp(10).constData(), 10 * 2), 1);   // full: nothing more fits
    }
};

QTEST_MAIN(TstReportRecorder)
#include "tst_report_recorder.moc"
