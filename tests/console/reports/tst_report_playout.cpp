#include <QtTest>

#include "ApplicationStart.h"
#include "CReportRecorder.h"
#include "CWavFileSource.h"
#include "CallLines.h"
#include "CallPage.h"
#include "ConsoleStart.h"
#include "EndRequests.h"
#include "ConferenceParticipantWidget.h"
#include "ReportsKit.h"
#include "TraceLog.h"
#include "ReportFiles.h"
#include "OperatorFilePermissions.h"
#include "OtherUsers.h"
#include "ProgramEnd.h"
#include "Timings.h"
#include "WaitCursorWatch.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QToolButton>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Audio::Flow;

// Takes a look every millisecond from a thread of the test's own until
// stopped: the window's display tick is too coarse to see what plays, as a busy
// window may let a short report start and end between two ticks.
class Watch
{
public:
    explicit Watch(std::function<void()> look)
        : m_thread([this, look] {
              while (m_watching) {
                  look();
                  QThread::msleep(1);
              }
          })
    {
    }
    ~Watch() { stop(); }
    // After stop, what the looks wrote may be read.
    void stop()
    {
        m_watching = false;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_watching{true};
    std::thread m_thread;
};

// What is wrong with the report on disk at `path` as a WAV file of `frames`
// 16-bit stereo frames at 44100 Hz: empty when its header's sizes count exactly
// the bytes the file holds, and both the console's own reader and sox read
// that many frames in it.
QString WholeReportOnDisk(const QString &path, qint64 frames)
{
    const QByteArray bytes = Wav::Read(path);
    const qint64 data = frames * 4;
    if (bytes.size() != 44 + data)
        return QStringLiteral("%1 bytes on disk, %2 expected").arg(bytes.size()).arg(44 + data);
    if (Wav::U32At(bytes, 4) != quint32(bytes.size() - 8) || Wav::U32At(bytes, 40) != quint32(data))
        return QStringLiteral("RIFF size %1, data size %2 in the header of %3 bytes")
            .arg(Wav::U32At(bytes, 4))
            .arg(Wav::U32At(bytes, 40))
            .arg(bytes.size());
    QFile file(path);
    PCMWAVEFORMAT format;
    if (!file.open(QIODevice::ReadOnly) || ReadWavDataSize(&file, &format) != quint32(data) || format.nChannels != 2
        || format.nSamplesPerSec != 44100)
        return QStringLiteral("the console reads no report of %1 data bytes").arg(data);
    const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
    if (soxi.isEmpty())
        return QStringLiteral("soxi (package sox) reads the reports");
    QProcess sox;
    sox.start(soxi, {QStringLiteral("-s"), path});
    sox.waitForFinished();
    const QString read = QString::fromLatin1(sox.readAllStandardOutput()).trimmed();
    if (read != QString::number(frames))
        return QStringLiteral("sox reads %1 frames (%2)").arg(read, QString::fromLocal8Bit(sox.readAllStandardError()));
    return QString();
}

const char *const kRecordingPart = "--recording-part";
const char *const kLimitedRecordingPart = "--recording-part-limited";
constexpr int kKilledFrames = 44100 + 441;

// The console's part of a recording, in a process of its own made as the
// program's start makes it: signed in, it files a report from Actions as the
// operator does, records what the fake back-end is fed, says where, and waits
// to be killed. Limited: after a second of audio the file may grow no further
// (a file-size limit, as "ulimit -f" sets it), then a second more is fed.
int RecordingPart(int argc, char **argv, bool limited)
{
    const std::unique_ptr<QApplication> app(StartApplication(argc, argv));
    TestEnv env;
    AudioBench bench;
    if (!bench.start() || !bench.signIn())
        return 2;
    FakeBackendScope fake;
    const int mic = fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
    g_MainForm.audioDeviceCb->setCurrentIndex(0);
    ScriptedDialogs dialogs;
    const QString file = env.root() + "/Killed.wav";
    dialogs.answer(file);
    if (!ChooseMenuEntry(bench.w->qMenuActions, "File a Report")
        || !QTest::qWaitFor([] { return CReportRecorder::existingInstance()
                                        && CReportRecorder::existingInstance()->IsRecording(); },
                            StepWaitMs))
        return 3;
    const int opened = dialogs.count();
    fake.backend.Feed(mic, QVector<float>((limited ? 44100 : kKilledFrames) * 2, 0.25f));
    if (!QTest::qWaitFor([&] { return fake.backend.PendingFrames(mic) == 0; }, StepWaitMs))
        return 4;
    if (limited) {
        if (!QTest::qWaitFor([&] { return QFileInfo(file).size() == 44 + 44100 * 4; }, StepWaitMs))
            return 5;
        rlimit limit = {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(QFileInfo(file).size());
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 6;
        fake.backend.Feed(mic, QVector<float>(44100 * 2, -0.25f));
        if (!QTest::qWaitFor([&] { return fake.backend.PendingFrames(mic) == 0 && dialogs.count() > opened; },
                             StepWaitMs))
            return 7;
        std::printf("told %s\n", qPrintable(dialogs.lastText().section(':', 0, 0)));
    }
    std::printf("root %s\nrecorded %s\n", qPrintable(env.root()), qPrintable(file));
    std::fflush(stdout);
    return app->exec();
}

// Reports on a call line: filing one through the fake back-end, listing it in
// the Report Manager, playing it out with pause, stop and repeat, and playing a
// playlist of two reports between their points. A tick reads a quarter second
// of audio; the tests shorten the tick.
class TstReportPlayout : public SignedInReportsTest
{
    Q_OBJECT

    void callLine()
    {
        line.build(w);
        line.tile->GetStatusLabel()->setText("Connected");
        line.page->m_pInputSource2Combo->setCurrentIndex(0);
    }
    void browseTo(ScriptedDialogs &dialogs, const QString &folder)
    {
        dialogs.answer(folder);
        QTest::mouseClick(rm()->m_pBrowseReportBtn, Qt::LeftButton);
    }
    void play(int row)
    {
        ClickRow(rm()->m_pReportListTable, row);
        QTest::mouseClick(rm()->m_pPlayReportDialogBtn, Qt::LeftButton);
    }
    int selector() const { return line.page->m_pInputSource2Combo->currentIndex(); }

private:
    // The turning picture of the recording page; null when no page shows.
    QLabel *recordingPicture() const
    {
        QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
        for (int i = 0; i < stack->count(); ++i)
            if (stack->widget(i)->property("Recorder").isValid())
                return static_cast<CallPage *>(stack->widget(i))->m_pRecordingLabel;
        return nullptr;
    }
    // Whether `picture` turns over the next few ticks of the page's timer:
    // 1 it turns, 0 it stands still, -1 the page's timer does not tick.
    int turns(QLabel *picture) const
    {
        if (!w->RecordingBarTimer)
            return -1;
        const QImage before = picture->grab().toImage();
        QSignalSpy ticks(w->RecordingBarTimer.data(), &QTimer::timeout);
        while (ticks.count() < 3)
            if (!ticks.wait(StepWaitMs))
                return -1;
        return picture->grab().toImage() != before ? 1 : 0;
    }
    // The fake back-end's microphone chosen in the main window, a report filed
    // into `file` and a second of audio recorded into it: the microphone's
    // place, -1 when the report did not record.
    int recordASecond(FakeBackendScope &fake, ScriptedDialogs &dialogs, const QString &file)
    {
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
        g_MainForm.audioDeviceCb->setCurrentIndex(0);
        if (!fileAReport(dialogs, file))
            return -1;
        fake.backend.Feed(mic, QVector<float>(44100 * 2, 0.25f));
        return QTest::qWaitFor([&] { return fake.backend.PendingFrames(mic) == 0; }, StepWaitMs) ? mic : -1;
    }
    // "File a Report" from the Actions menu, its save dialog answered with
    // `file`: true once the recording runs, false as soon as `fault` holds.
    bool fileAReport(ScriptedDialogs &dialogs, const QString &file,
                     const std::function<bool()> &fault = [] { return false; })
    {
        QDir().mkpath(QFileInfo(file).path());
        dialogs.answer(file);
        const auto recording = [] {
            return CReportRecorder::existingInstance() && CReportRecorder::existingInstance()->IsRecording();
        };
        return ChooseMenuEntry(w->qMenuActions, "File a Report")
               && QTest::qWaitFor([&] { return recording() || fault(); }, StepWaitMs) && !fault() && recording();
    }

private slots:
    void managerListsAFolder()
    {
        ScriptedDialogs dialogs;
        for (const char *name : {"b.wav", "a.mp3", "c.AAC", "notes.txt"})
            reports.write(name, 1);
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
        QTRY_VERIFY(rm()->isVisible());
        QCOMPARE(rm()->m_pReportListTable->horizontalHeaderItem(0)->text(), QString("Report Title"));
        QVERIFY(rm()->qRepeatOffRB->isChecked());
        QVERIFY(rm()->qPlayOptionsGB->isHidden());
        browseTo(dialogs, reports.folder);
        QCOMPARE(ColumnTexts(rm()->m_pReportListTable), (QStringList{"c.AAC", "a.mp3", "b.wav"}));
        QCOMPARE(rm()->m_pReportPathLabel->text(), reports.folder.left(30) + "....");
        QTest::mouseClick(rm()->qRepeatOnRB, Qt::LeftButton);
        QVERIFY(!rm()->qPlayOptionsGB->isHidden());
        QVERIFY(rm()->qCurrentRepeatRB->isChecked());

        // Off the call page, and a compressed report, and a folder that vanished.
        callLine();
        line.showPhonebook();
        play(2);
        QCOMPARE(dialogs.lastText(), QString("This functionality is available while you are on Call Page!"));
        g_MainForm.phoneAreaStackWidget->setCurrentWidget(line.page);
        PhoneAreaView = 1;
        play(1);
        QTRY_COMPARE(dialogs.lastText(), QString("Unsupported Report Format."));
        QCOMPARE(selector(), 0);
        QDir(reports.folder).removeRecursively();
        QTest::keyClick(rm(), Qt::Key_Escape);
        QVERIFY(rm()->isVisible());
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
        const int shown = dialogs.count();
        QTRY_COMPARE(rm()->m_pReportListTable->rowCount(), 0);
        QCOMPARE(dialogs.count(), shown);   // an empty list, nothing more
    }

    // The list's caption and its row numbers, two digits from the tenth report,
    // are shown whole: the window's thick border stays off the headers.
    void headersShowTheirTexts()
    {
        ScriptedDialogs dialogs;
        for (int i = 0; i < 11; ++i)
            reports.write(QString("r%1.wav").arg(i, 2, 10, QChar('0')), 1);
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
        QTRY_VERIFY(rm()->isVisible());
        browseTo(dialogs, reports.folder);
        QCOMPARE(rm()->m_pReportListTable->rowCount(), 11);
        QVERIFY(QTest::qWaitForWindowExposed(rm()));
        for (const QHeaderView *header :
             {rm()->m_pReportListTable->horizontalHeader(), rm()->m_pReportListTable->verticalHeader()}) {
            const QString cut = HeaderCut(header);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
    }

    // File a report, find it in the Report Manager, play it with pause and repeat.
    void recordedReportPlaysOut()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
        fake.backend.AddEndpoint(Flow::Render, "Speakers (Demo)", 44100, 2);
        g_MainForm.audioDeviceCb->setCurrentIndex(0);
        ScriptedDialogs dialogs;
        QDir().mkpath(reports.folder);
        const QString file = reports.folder + "/Interview.wav";
        dialogs.answer(file);
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
        QTRY_VERIFY2(CReportRecorder::existingInstance() && CReportRecorder::existingInstance()->IsRecording(), qPrintable(dialogs.texts().join("|")));
        QCOMPARE(w->RecordingFolder, reports.folder);
        fake.backend.Feed(mic, QVector<float>(44100 * 2 * 20, 0.25f));   // twenty seconds
        QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        auto *stop = g_MainForm.phoneAreaStackWidget->currentWidget()->findChild<QToolButton *>("m_pSaveButton");
        QVERIFY(stop);
        QCOMPARE(stop->text(), QString("Stop Recording"));
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(!CReportRecorder::existingInstance()->IsRecording());
        QCOMPARE(Wav::U32At(Wav::Read(file), 40), quint32(44100 * 4 * 20));

        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
        browseTo(dialogs, reports.folder);
        QCOMPARE(ColumnTexts(rm()->m_pReportListTable), QStringList{"Interview.wav"});

        // A quarter second of audio each 100 ms: once a second of it has
        // played, the pause comes more than seven seconds before the end, in
        // time however late a loaded machine lets the click come.
        Timings::set(Timings::ReportTick, 100);
        callLine();
        play(0);
        QCOMPARE(selector(), 1);
        QCOMPARE(rm()->qTrackTimeInfo->text(), QString("00:20"));
        QTRY_COMPARE(line.page->m_pReportTimeLabel->text(), QString("Interview.wav"));
        QCOMPARE(line.page->m_pReportTimeLabel->toolTip(), file);
        QTRY_VERIFY(w->ReportSentSamples >= 44100);

        QTest::mouseClick(rm()->qPauseReportBtn, Qt::LeftButton);
        QVERIFY(w->ReportPaused);
        QSignalSpy ticks(w->m_pReportSendingTimer, &QTimer::timeout);
        QVERIFY(ticks.wait(StepWaitMs));
        const qint64 heldAt = w->ReportSentSamples;
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 10, 60000);
        QCOMPARE(w->ReportSentSamples.load(), heldAt);
        // Held, the window shows what is left of the report.
        QCOMPARE(rm()->qRemainingTimeInfo->text(), QString("00:%1").arg(20 - heldAt / 44100, 2, 10, QChar('0')));
        // The same report resumes where it was held. Its run keeps its pace
        // to the end, so it is stopped; the runs that follow read a quarter
        // second each 10 ms.
        Timings::set(Timings::ReportTick, 10);
        play(0);
        QVERIFY(!w->ReportPaused);
        QTRY_VERIFY(w->ReportSentSamples > heldAt);
        QTest::mouseClick(rm()->m_pStopReportDialogBtn, Qt::LeftButton);
        QCOMPARE(selector(), 0);
        QTRY_VERIFY(!g_SendRecordedDataThread.isRunning());
        play(0);
        QCOMPARE(selector(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(selector(), 0, 60000);   // the end returns the line to "Off"
        QCOMPARE(rm()->qRemainingTimeInfo->text(), QString("00:00"));
        QCOMPARE(rm()->qTrackTimeInfo->text(), QString("00:00"));
        QVERIFY(!w->m_pReportSendingTimer->isActive());
        QVERIFY(line.page->m_pReportTimeLabel->isHidden());

        // "Current && Repeat" starts the report again after each end, until Stop.
        QTest::mouseClick(rm()->qRepeatOnRB, Qt::LeftButton);
        play(0);
        QTRY_VERIFY(w->ReportSentSamples > 44100);
        // Opened anew, the count of what was read falls back.
        std::atomic<bool> openedAnew{false};
        qint64 seen = -1;
        Watch watch([&] {
            const qint64 now = w->ReportSentSamples;
            if (now < seen)
                openedAnew = true;
            seen = now;
        });
        QTRY_VERIFY(openedAnew);
        watch.stop();
        QCOMPARE(selector(), 1);
        QTest::mouseClick(rm()->m_pStopReportDialogBtn, Qt::LeftButton);
        QCOMPARE(selector(), 0);
        QVERIFY(w->RequestedReportPath.isEmpty());
        QTRY_VERIFY(!g_SendRecordedDataThread.isRunning());
    }

    // Quitting while a report is recorded ends the recording as "Stop Recording"
    // does: the file's header counts what was recorded.
    void quitKeepsTheRecording()
    {
        FakeBackendScope fake;
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        ScriptedDialogs dialogs;
        const QString file = reports.folder + "/Interview.wav";
        QVERIFY(recordASecond(fake, dialogs, file) >= 0);
        QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        QCOMPARE(exits, QList<int>{0});
        const QByteArray written = Wav::Read(file);
        QCOMPARE(Wav::U32At(written, 40), quint32(44100 * 4));
        QCOMPARE(Wav::U32At(written, 4), quint32(written.size() - 8));
    }

    // A second request of the system while the window is held in a command's
    // wait (the engine took it and answers nothing) ends the console at once,
    // and waits for nothing: before it ends, the report being recorded is a
    // complete file, as Stop Recording leaves it, and the last-used folders are
    // written, as the end writes them.
    void endAtOnceCompletesTheRecording()
    {
        FakeBackendScope fake;
        ScriptedDialogs dialogs;
        const QString file = reports.folder + "/Interview.wav";
        QVERIFY(recordASecond(fake, dialogs, file) >= 0);
        const QString folders = GetTempFolderPath() + "ORVIFilePaths.orvi";
        QFile::remove(folders);

        QByteArray report, written;
        endAtOnceDuringACommand([&] {
            report = Wav::Read(file);
            written = Wav::Read(folders);
        });
        QCOMPARE(Wav::U32At(report, 40), quint32(44100 * 4));
        QCOMPARE(Wav::U32At(report, 4), quint32(report.size() - 8));
        QCOMPARE(ReportFiles::DecodeFolders(written).value(3), reports.folder);
    }

    // "File a Report" chosen again while a report is recorded starts the next
    // recording on a page of its own; "Stop Recording" then ends the recording
    // and takes every recording page out of the phone area, twice in a row.
    void stopRecordingTakesEveryRecordingPage()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
        g_MainForm.audioDeviceCb->setCurrentIndex(0);
        QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
        const int pagesBefore = stack->count();
        auto recordingPages = [stack] {
            QList<QPointer<QWidget>> pages;
            for (int i = 0; i < stack->count(); ++i)
                if (auto *stop = stack->widget(i)->findChild<QToolButton *>("m_pSaveButton"))
                    if (stop->text() == "Stop Recording")
                        pages << stack->widget(i);
            return pages;
        };
        ScriptedDialogs dialogs;
        QDir().mkpath(reports.folder);
        for (int round = 0; round < 2; ++round) {
            for (const char *name : {"/First.wav", "/Second.wav"}) {
                dialogs.answer(reports.folder + name);
                QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
                QTRY_VERIFY(CReportRecorder::existingInstance() && CReportRecorder::existingInstance()->IsRecording());
            }
            const QList<QPointer<QWidget>> pages = recordingPages();
            QCOMPARE(pages.size(), 2);
            QCOMPARE(stack->currentWidget(), pages.first().data());
            QTest::mouseClick(pages.first()->findChild<QToolButton *>("m_pSaveButton"), Qt::LeftButton);
            QVERIFY(!CReportRecorder::existingInstance()->IsRecording());
            QCOMPARE(recordingPages().size(), 0);
            QCOMPARE(stack->count(), pagesBefore);
            for (const QPointer<QWidget> &page : pages)
                QTRY_VERIFY2(!page, "a recording page was left behind");
            QCOMPARE(stack->currentIndex(), 0);
            for (QToolButton *button : {g_MainForm.connectTb, g_MainForm.phonebookTb, g_MainForm.disconnectTb})
                QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
        }
        QCOMPARE(dialogs.texts().size(), 4);   // the four save dialogs, and no message
    }

    // "File a Report" during a recording, answered with the file being
    // recorded by whatever name reaches it (the name it proposes again, a
    // linked folder, a hard link), records nothing over it and deletes nothing:
    // the operator is told, and the recording goes on whole.
    void fileAReportNeverRecordsOverTheRecording_data()
    {
        QTest::addColumn<QString>("folderLink");   // a symbolic link to the reports folder, in the test's root
        QTest::addColumn<QString>("hardLink");     // a hard link to the report, made once it holds audio
        QTest::addColumn<QString>("chosen");       // the second dialog's answer, in the test's root
        QTest::addColumn<bool>("audioFirst");      // audio recorded before the second "File a Report"
        QTest::newRow("the name it proposes again") << "" << "" << "reports/Report.wav" << true;
        QTest::newRow("through a linked folder") << "linked" << "" << "linked/Report.wav" << true;
        QTest::newRow("through a linked folder, before any audio") << "linked" << "" << "linked/Report.wav" << false;
        QTest::newRow("a hard link of it") << "" << "reports/Also.wav" << "reports/Also.wav" << true;
    }
    void fileAReportNeverRecordsOverTheRecording()
    {
        QFETCH(QString, folderLink);
        QFETCH(QString, hardLink);
        QFETCH(QString, chosen);
        QFETCH(bool, audioFirst);
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
        g_MainForm.audioDeviceCb->setCurrentIndex(0);
        ScriptedDialogs dialogs;
        const QString file = reports.folder + "/Report.wav";
        QVERIFY(fileAReport(dialogs, file));
        const QString root = env.root() + '/';
        if (!folderLink.isEmpty()) {
            QFile::remove(root + folderLink);
            QVERIFY(QFile::link(reports.folder, root + folderLink));
        }
        const int seconds = audioFirst ? 2 : 1;
        if (audioFirst) {
            fake.backend.Feed(mic, QVector<float>(44100 * 2, 0.25f));
            QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        }
        if (!hardLink.isEmpty())
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(root + hardLink).constData()), 0);

        dialogs.answer(root + chosen);
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
        QTRY_COMPARE(dialogs.count(), 3);
        QCOMPARE(dialogs.texts().value(2),
                 "The report " + root + chosen + " is being recorded: choose another file for the next one.");
        QVERIFY(CReportRecorder::existingInstance()->IsRecording());
        fake.backend.Feed(mic, QVector<float>(44100 * 2, 0.25f));
        QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        auto *stop = g_MainForm.phoneAreaStackWidget->currentWidget()->findChild<QToolButton *>("m_pSaveButton");
        QVERIFY(stop);
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(WholeReportOnDisk(file, seconds * 44100), QString());
        QCOMPARE(WholeReportOnDisk(root + chosen, seconds * 44100), QString());
    }

    // A report is a whole WAV file on disk all the time it is recorded: its
    // header counts what the file holds as it grows, so that a recording cut
    // off at any moment leaves what was recorded playable.
    void recordingOnDiskIsAWholeReport()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
        g_MainForm.audioDeviceCb->setCurrentIndex(0);
        ScriptedDialogs dialogs;
        const QString file = reports.folder + "/Growing.wav";
        QVERIFY(fileAReport(dialogs, file));
        qint64 frames = 0;
        for (int step : {22050, 441, 44100 + 7}) {
            fake.backend.Feed(mic, QVector<float>(step * 2, 0.25f));
            frames += step;
            QString wrong;
            QTRY_VERIFY2((wrong = WholeReportOnDisk(file, frames)).isEmpty(), qPrintable(wrong));
            QVERIFY(CReportRecorder::existingInstance()->IsRecording());
        }
        auto *stop = g_MainForm.phoneAreaStackWidget->currentWidget()->findChild<QToolButton *>("m_pSaveButton");
        QVERIFY(stop);
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(WholeReportOnDisk(file, frames), QString());
    }

    // A report that has reached the largest size of a WAV file ends there as
    // "Stop Recording" ends it: the phone buttons are back, the operator is told
    // why, and the file holds what was recorded, whole, with sizes that count it
    // exactly.
    void recordingEndsAtTheLargestReport()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
        g_MainForm.audioDeviceCb->setCurrentIndex(0);
        ScriptedDialogs dialogs;
        const QString file = reports.folder + "/Interview.wav";
        // Silence already in the file, counted as recorded (the recorder's test
        // seam; the file is sparse, so it takes no room): a second and a half
        // below the largest size, the first second fits, the next one fills the
        // file up to it.
        const qint64 silenceBefore = 4294967248 - 44100 * 4 - 44100 * 2, length = 44 + 4294967248;
        CReportRecorder::RecordedBeforeForTests = silenceBefore;
        QVERIFY(fileAReport(dialogs, file));
        fake.backend.Feed(mic, QVector<float>(44100 * 2, 0.25f));
        QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        QTRY_COMPARE(QFileInfo(file).size(), silenceBefore + 44 + 44100 * 4);

        fake.backend.Feed(mic, QVector<float>(44100 * 2, 0.25f));
        for (QToolButton *button : {g_MainForm.connectTb, g_MainForm.phonebookTb, g_MainForm.disconnectTb})
            QTRY_VERIFY2(button->isVisible(), qPrintable(button->objectName()));
        for (int i = 0; i < g_MainForm.phoneAreaStackWidget->count(); ++i)
            QVERIFY(!g_MainForm.phoneAreaStackWidget->widget(i)->findChild<QToolButton *>("m_pSaveButton"));
        QTRY_COMPARE(dialogs.lastText(), "The report recording stopped: the report " + file
                                             + " has reached 4 GB, the largest size of a WAV file. What was "
                                               "recorded is kept in it.");

        QFile report(file);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.size(), length);
        const QByteArray header = "RIFF" + Wav::U32(quint32(length - 8)) + "WAVE" + "fmt " + Wav::U32(16)
                                  + Wav::U16(1) + Wav::U16(2) + Wav::U32(44100) + Wav::U32(176400) + Wav::U16(4)
                                  + Wav::U16(16) + "data" + Wav::U32(quint32(length - 44));
        QCOMPARE(report.read(44), header);
        QVERIFY(report.seek(length - 8));
        QCOMPARE(report.read(8), Wav::Samples({8192, 8192, 8192, 8192}));   // the last frames recorded
        // The console's own reader, and sox, read it whole.
        PCMWAVEFORMAT format;
        QCOMPARE(ReadWavDataSize(&report, &format), quint32(length - 44));
        QProcess soxi;
        soxi.start(QStandardPaths::findExecutable("soxi"), {"-s", file});
        QVERIFY(soxi.waitForFinished(StepWaitMs));
        QCOMPARE(soxi.readAllStandardOutput().trimmed(), QByteArray::number((length - 44) / 4));
    }

    // While the disk refuses a report's audio (a full disk) the recording page
    // stays, but its picture stands still: the report is not growing, and the
    // operator is told so once. When the disk takes audio again the picture
    // turns again and the report grows on, what was recorded before kept.
    void refusedWritesHoldTheRecordingPicture()
    {
        FakeBackendScope fake;
        const int mic = fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
        g_MainForm.audioDeviceCb->setCurrentIndex(0);
        ScriptedDialogs dialogs;
        const QString file = reports.folder + "/Interview.wav";
        QVERIFY(fileAReport(dialogs, file));
        const int opened = dialogs.count();
        QLabel *picture = recordingPicture();
        QVERIFY(picture);
        const auto turns = [&] { return this->turns(picture); };
        fake.backend.Feed(mic, QVector<float>(44100 * 2, 0.25f));
        QTRY_COMPARE(QFileInfo(file).size(), qint64(44 + 44100 * 4));
        QCOMPARE(turns(), 1);

        // The file may grow no further: its writes fail (EFBIG) until the limit goes.
        rlimit old = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        const auto lift = [&] {
            ::setrlimit(RLIMIT_FSIZE, &old);
            ::signal(SIGXFSZ, oldSignal);
        };
        const auto lifted = qScopeGuard(lift);
        rlimit full = old;
        full.rlim_cur = rlim_t(QFileInfo(file).size());
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
        fake.backend.Feed(mic, QVector<float>(44100 * 2, -0.25f));
        QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        QTRY_COMPARE(dialogs.count(), opened + 1);
        QCOMPARE(dialogs.lastText(), "The report " + file + " is not growing: its file cannot be written ("
                                         + qt_error_string(EFBIG)
                                         + "). The audio from now on is missing from it until the file takes audio "
                                           "again; what was recorded is kept in it.");
        QCOMPARE(turns(), 0);
        fake.backend.Feed(mic, QVector<float>(44100 * 2, -0.25f));   // still refused: told once
        QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        QCOMPARE(turns(), 0);
        QCOMPARE(dialogs.count(), opened + 1);
        QVERIFY(g_MainForm.phoneAreaStackWidget->currentWidget()->findChild<QToolButton *>("m_pSaveButton")->isVisible());

        lift();
        fake.backend.Feed(mic, QVector<float>(44100 * 2, 0.5f));
        QTRY_COMPARE(QFileInfo(file).size(), qint64(44 + 44100 * 4 * 2));
        QCOMPARE(turns(), 1);
        QCOMPARE(dialogs.count(), opened + 1);
        QTest::mouseClick(g_MainForm.phoneAreaStackWidget->currentWidget()->findChild<QToolButton *>("m_pSaveButton"),
                          Qt::LeftButton);
        QTRY_VERIFY(!CReportRecorder::instance()->IsRecording());

        QFile report(file);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray bytes = report.readAll();
        QCOMPARE(bytes.size(), 44 + 44100 * 4 * 2);
        QCOMPARE(bytes.mid(4, 4), Wav::U32(quint32(bytes.size() - 8)));
        QCOMPARE(bytes.mid(40, 4), Wav::U32(quint32(bytes.size() - 44)));
        QCOMPARE(bytes.mid(44, 8), Wav::Samples({8192, 8192, 8192, 8192}));
        QCOMPARE(bytes.right(8), Wav::Samples({16384, 16384, 16384, 16384}));
    }

    // "File a Report" chosen during a recording, for a report that cannot be
    // recorded: what is known of it without opening its device (its file, a
    // format the back-end names) is found out while the report under way goes
    // on, which it then does, its picture turning, and grows on. A device that
    // fails only once it is opened, after that report had been stopped for it
    // (as a device that takes one stream at a time must be), leaves a complete
    // report, its picture stands still while the message says what became of
    // it, and its page ends as "Stop Recording" ends it; a device that does not
    // answer (another program holds it) is waited for no longer than a device's
    // bound, and the wait shows. An older file of the next report's name is
    // kept as it was.
    void secondReportThatCannotStart_data()
    {
        QTest::addColumn<QString>("chosen");      // the next report's file, in the test's root
        QTest::addColumn<QString>("device");      // what the device does for it
        QTest::addColumn<QString>("message");     // %1 the next report's file, %2 the first's
        QTest::addColumn<bool>("firstGoesOn");
        QTest::addColumn<bool>("danglingLink");   // the older entry of that name links to a file that is not there
        const QString stopped = " The report %2 was stopped for it; what was recorded is kept in it.";
        QTest::newRow("a folder that does not exist")
            << "missing/Second.wav" << "opens"
            << "The report cannot be recorded: the file %1 cannot be written (No such file or directory)." << true << false;
        QTest::newRow("a device named at 48 kHz")
            << "reports/Second.wav" << "48 kHz"
            << "The report cannot be recorded: the input device delivers 48000 Hz, reports are 44100 Hz." << true << false;
        QTest::newRow("a device that fails to open")
            << "reports/Second.wav" << "fails to open"
            << "This Input Device Cannot Be Used. As it failed to open !" + stopped << false << false;
        QTest::newRow("a dangling link, a device that fails to open")
            << "reports/Second.wav" << "fails to open"
            << "This Input Device Cannot Be Used. As it failed to open !" + stopped << false << true;
        QTest::newRow("a device another program holds")
            << "reports/Second.wav" << "held elsewhere"
            << "This Input Device Cannot Be Used. As it failed to open ! It did not answer within 1 s: another "
               "program may be holding it." + stopped
            << false << false;
        QTest::newRow("a device that will not start")
            << "reports/Second.wav" << "will not start"
            << "The report cannot be recorded: the input device could not be started." + stopped << false << false;
    }
    void secondReportThatCannotStart()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, device);
        QFETCH(QString, message);
        QFETCH(bool, firstGoesOn);
        QFETCH(bool, danglingLink);
        FakeBackendScope fake;
        ScriptedDialogs dialogs;
        const QString first = reports.folder + "/First.wav";
        const int mic = recordASecond(fake, dialogs, first);
        QVERIFY(mic >= 0);
        QLabel *picture = recordingPicture();
        QVERIFY(picture);

        const QString next = env.root() + '/' + chosen;
        const QByteArray older = "an older file of that name";
        const bool folderThere = QFileInfo(QFileInfo(next).path()).isDir();
        const QString linkTarget = env.root() + "/Elsewhere.wav";
        QFile::remove(linkTarget);
        if (danglingLink) {
            QFile::remove(next);
            QVERIFY(QFile::link(linkTarget, next));
        }
        else if (folderThere)
            QVERIFY(Wav::Write(next, older));
        if (device == "48 kHz") {
            fake.backend.AddEndpoint(Flow::Capture, "Line In (Demo)", 48000, 2);
            g_MainForm.audioDeviceCb->setCurrentIndex(1);
        }
        fake.backend.SetInitializeFails(Flow::Capture, mic, device == "fails to open");
        fake.backend.SetHeldElsewhere(Flow::Capture, mic, device == "held elsewhere");
        fake.backend.SetStartFails(Flow::Capture, mic, device == "will not start");
        // A device is waited for a second at most.
        const int deviceBound = Timings::ms(Timings::ThreadStop);
        Timings::set(Timings::ThreadStop, 1000);
        const auto unbound = qScopeGuard([deviceBound] { Timings::set(Timings::ThreadStop, deviceBound); });
        int turnedMeanwhile = -2;
        dialogs.whileMessageShown([&] { turnedMeanwhile = turns(picture); });
        const int shown = dialogs.count();
        dialogs.answer(next);
        WaitCursorWatch wait;
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
        QTRY_COMPARE(dialogs.count(), shown + 2);   // the save dialog and the message
        wait.stop();
        QCOMPARE(dialogs.lastText(), QString(message).replace("%1", next).replace("%2", first));
        if (device == "held elsewhere")
            QVERIFY(wait.seen());
        QCOMPARE(turnedMeanwhile, firstGoesOn ? 1 : 0);
        if (danglingLink) {
            QCOMPARE(QFileInfo(next).symLinkTarget(), linkTarget);
            QVERIFY2(!QFileInfo(linkTarget).exists() && !QFileInfo(linkTarget).isSymLink(), "a file was made where the link points");
        } else {
            QCOMPARE(Wav::Read(next), folderThere ? older : QByteArray());
        }
        QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;

        if (firstGoesOn) {
            fake.backend.Feed(mic, QVector<float>(44100 * 2, -0.25f));
            QTRY_COMPARE(QFileInfo(first).size(), qint64(44 + 44100 * 4 * 2));
            QCOMPARE(recordingPicture(), picture);
            QCOMPARE(turns(picture), 1);
            auto *stop = stack->currentWidget()->findChild<QToolButton *>("m_pSaveButton");
            QVERIFY(stop && stop->isVisible());
            QTest::mouseClick(stop, Qt::LeftButton);
            QCOMPARE(WholeReportOnDisk(first, 44100 * 2), QString());
        } else {
            QCOMPARE(WholeReportOnDisk(first, 44100), QString());
            QVERIFY(!recordingPicture());
            for (int i = 0; i < stack->count(); ++i)
                QVERIFY(!stack->widget(i)->findChild<QToolButton *>("m_pSaveButton"));
            for (QToolButton *button : {g_MainForm.connectTb, g_MainForm.phonebookTb, g_MainForm.disconnectTb})
                QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
        }
        QCOMPARE(dialogs.count(), shown + 2);
    }

    // "File a Report" chosen again for the device being recorded, a device
    // that takes one stream at a time and whose second open waits for the
    // first to end (as an ALSA hardware device does): the device is never
    // opened twice, so nothing waits for it, and the next report records on it
    // once the first is complete.
    void nextReportOnTheDeviceBeingRecorded()
    {
        FakeBackendScope fake;
        ScriptedDialogs dialogs;
        const QString first = reports.folder + "/First.wav", next = reports.folder + "/Next.wav";
        const int mic = recordASecond(fake, dialogs, first);
        QVERIFY(mic >= 0);
        fake.backend.SetTakesOneStream(Flow::Capture, mic, true);
        // A device is waited for a second at most.
        const int deviceBound = Timings::ms(Timings::ThreadStop);
        Timings::set(Timings::ThreadStop, 1000);
        const auto unbound = qScopeGuard([deviceBound] { Timings::set(Timings::ThreadStop, deviceBound); });
        const int shown = dialogs.count();
        // A second open of the device shows at once (and the report it would
        // record never runs): it is named before the wait for the next report.
        const bool recording = fileAReport(dialogs, next, [&] {
            return fake.backend.MostOpensAtOnce(Flow::Capture, mic) > 1;
        });
        QCOMPARE(fake.backend.MostOpensAtOnce(Flow::Capture, mic), 1);
        QVERIFY2(recording, qPrintable(dialogs.texts().join(" | ")));
        QCOMPARE(CReportRecorder::existingInstance()->RecordingPath(), next);
        QCOMPARE(dialogs.count(), shown + 1);   // the save dialog alone
        QCOMPARE(WholeReportOnDisk(first, 44100), QString());

        fake.backend.Feed(mic, QVector<float>(22050 * 2, 0.25f));
        QTRY_COMPARE(QFileInfo(next).size(), qint64(44 + 22050 * 4));
        QTest::mouseClick(g_MainForm.phoneAreaStackWidget->currentWidget()->findChild<QToolButton *>("m_pSaveButton"),
                          Qt::LeftButton);
        QCOMPARE(WholeReportOnDisk(next, 22050), QString());
        QCOMPARE(WholeReportOnDisk(first, 44100), QString());
    }

    // "File a Report" for the name of an older file replaces it, as the
    // operator chose: also one that is read-only, in a folder he may write,
    // and a symbolic link to a file that is not there, which leaves nothing
    // where it pointed.
    void fileAReportReplacesAnOlderFile_data()
    {
        QTest::addColumn<QString>("older");
        QTest::newRow("writable") << "writable";
        QTest::newRow("read-only, in a folder the operator may write") << "read-only";
        QTest::newRow("a link to a file that is not there") << "dangling link";
    }
    void fileAReportReplacesAnOlderFile()
    {
        QFETCH(QString, older);
        FakeBackendScope fake;
        ScriptedDialogs dialogs;
        const QString file = reports.folder + "/Interview.wav";
        const QString linkTarget = env.root() + "/Elsewhere.wav";
        QFile::remove(linkTarget);
        QDir().mkpath(reports.folder);
        if (older == "dangling link") {
            QFile::remove(file);
            QVERIFY(QFile::link(linkTarget, file));
        }
        else
            QVERIFY(Wav::Write(file, QByteArray(5000, 'o')));
        if (older == "read-only")
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        {
            const OperatorFilePermissions asTheOperator;
            QVERIFY2(recordASecond(fake, dialogs, file) >= 0, qPrintable(dialogs.texts().join(" | ")));
        }
        QCOMPARE(dialogs.count(), 1);   // the save dialog alone
        QTest::mouseClick(g_MainForm.phoneAreaStackWidget->currentWidget()->findChild<QToolButton *>("m_pSaveButton"),
                          Qt::LeftButton);
        QCOMPARE(WholeReportOnDisk(file, 44100), QString());
        QVERIFY(!QFileInfo(file).isSymLink());
        QVERIFY2(!QFileInfo(linkTarget).exists() && !QFileInfo(linkTarget).isSymLink(), "a file was made where the link pointed");
    }

    // "File a Report" during a recording, into a folder others may write (the
    // sticky bit set, as /tmp has it), by an operator who is not the
    // superuser: an entry of the chosen name he may not remove (another
    // user's) is refused before the recording under way is stopped, which goes
    // on, and nothing is written through another user's link, made where it
    // points, or written into another user's file. An entry he may remove (his
    // own, any in a folder of his own, any for the superuser) is replaced by
    // the new report, never written through.
    void fileAReportIntoAFolderOthersMayWrite_data()
    {
        QTest::addColumn<QString>("entry");   // at the chosen name: a link (to the operator's file, to nothing) or a file
        QTest::addColumn<uint>("entryOwner");
        QTest::addColumn<uint>("folderOwner");
        QTest::addColumn<bool>("superuser");   // the superuser files the report, not the operator
        QTest::addColumn<bool>("refused");
        const uint own = OtherUsers::Operator, other = OtherUsers::Other;
        QTest::newRow("another user's link to the operator's own file") << "link" << other << other << false << true;
        QTest::newRow("another user's link to nothing") << "link to nothing" << other << other << false << true;
        QTest::newRow("another user's file") << "file" << other << other << false << true;
        QTest::newRow("another user's file anyone may write")
            << "file anyone may write" << other << other << false << true;
        QTest::newRow("the operator's own link to his file") << "link" << own << other << false << false;
        QTest::newRow("another user's file in the operator's own such folder")
            << "file" << other << own << false << false;
        QTest::newRow("another user's file, the superuser filing") << "file" << other << other << true << false;
    }
    void fileAReportIntoAFolderOthersMayWrite()
    {
        if (const QString why = OtherUsers::Unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(QString, entry);
        QFETCH(uint, entryOwner);
        QFETCH(uint, folderOwner);
        QFETCH(bool, superuser);
        QFETCH(bool, refused);
        // The machine's folders: the operator's home, and one every user may write.
        QTemporaryDir machine;
        QVERIFY(machine.isValid());
        const QString home = machine.path() + "/home", shared = machine.path() + "/shared";
        const QString ownFile = home + "/Own.wav", nowhere = home + "/Nowhere.wav", chosen = shared + "/Report.wav";
        const auto mode = [](const QString &path, mode_t bits) {
            return ::chmod(QFile::encodeName(path).constData(), bits) == 0;
        };
        QVERIFY(mode(machine.path(), 0755) && QDir().mkdir(home) && QDir().mkdir(shared));
        const QByteArray ownBytes = "the operator's own file, which no report of another name may touch "
                                    + QByteArray(100, 'o');
        QVERIFY(Wav::Write(ownFile, ownBytes));
        QVERIFY(OtherUsers::Give(home, OtherUsers::Operator) && OtherUsers::Give(ownFile, OtherUsers::Operator));
        QVERIFY(mode(home, 0700));
        QVERIFY(OtherUsers::Give(shared, folderOwner) && mode(shared, 01777));
        const QByteArray otherBytes = "another user's file";
        if (entry.startsWith("link")) {
            QVERIFY(QFile::link(entry == "link" ? ownFile : nowhere, chosen));
        } else {
            QVERIFY(Wav::Write(chosen, otherBytes));
            QVERIFY(mode(chosen, entry == "file" ? 0644 : 0666));
        }
        QVERIFY(OtherUsers::Give(chosen, entryOwner));
        struct stat before;
        QCOMPARE(::lstat(QFile::encodeName(chosen).constData(), &before), 0);

        FakeBackendScope fake;
        ScriptedDialogs dialogs;
        const QString first = reports.folder + "/First.wav";
        const int mic = recordASecond(fake, dialogs, first);
        QVERIFY(mic >= 0);
        QLabel *picture = recordingPicture();
        QVERIFY(picture);
        const int shown = dialogs.count();
        dialogs.answer(chosen);
        {
            std::optional<ActingAsOperator> operatorFiling;
            if (!superuser) {
                operatorFiling.emplace();
                QVERIFY(operatorFiling->acting());
            }
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
            // The save dialog and a message, or the next report recording.
            const CReportRecorder *recorder = CReportRecorder::existingInstance();
            QTRY_VERIFY(dialogs.count() == shown + 2 || recorder->RecordingPath() == chosen);
            if (refused)
                QVERIFY2(recorder->RecordingPath() == first, "the report under way was stopped for the refused one");
            else
                QVERIFY2(recorder->IsRecording() && recorder->RecordingPath() == chosen, qPrintable(dialogs.lastText()));
        }
        fake.backend.Feed(mic, QVector<float>(44100 * 2, -0.25f));
        QTRY_COMPARE(fake.backend.PendingFrames(mic), 0);
        const auto stop = [] {
            QTest::mouseClick(
                g_MainForm.phoneAreaStackWidget->currentWidget()->findChild<QToolButton *>("m_pSaveButton"),
                Qt::LeftButton);
        };
        if (refused) {
            QCOMPARE(dialogs.lastText(), "The report cannot be recorded: the file " + chosen
                                             + " cannot be written (it is another user's, in a folder where only "
                                               "its owner may replace it).");
            QTRY_COMPARE(QFileInfo(first).size(), qint64(44 + 44100 * 4 * 2));
            QCOMPARE(recordingPicture(), picture);
            QCOMPARE(turns(picture), 1);
            stop();
            QCOMPARE(WholeReportOnDisk(first, 44100 * 2), QString());
            struct stat after;
            QCOMPARE(::lstat(QFile::encodeName(chosen).constData(), &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_uid, before.st_uid);
            if (entry.startsWith("link"))
                QCOMPARE(QFileInfo(chosen).symLinkTarget(), entry == "link" ? ownFile : nowhere);
            else
                QCOMPARE(Wav::Read(chosen), otherBytes);
        } else {
            QTRY_COMPARE(QFileInfo(chosen).size(), qint64(44 + 44100 * 4));
            stop();
            QCOMPARE(WholeReportOnDisk(chosen, 44100), QString());
            QVERIFY(!QFileInfo(chosen).isSymLink());
            QCOMPARE(QFileInfo(chosen).ownerId(), superuser ? 0u : OtherUsers::Operator);
            QCOMPARE(WholeReportOnDisk(first, 44100), QString());
            QCOMPARE(dialogs.count(), shown + 1);   // the save dialog alone
        }
        QCOMPARE(Wav::Read(ownFile), ownBytes);
        QVERIFY2(!QFileInfo(nowhere).exists() && !QFileInfo(nowhere).isSymLink(), "a file was made where the link points");
    }

    // A console killed while it records (SIGKILL: nothing of it runs any more)
    // leaves the report recorded so far, whole and playable; so does one whose
    // file reached a file-size limit before, which went on recording as on a
    // full disk and said so.
    void killedRecordingLeavesAPlayableReport_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("limited");
        QTest::newRow("recording") << QString::fromLatin1(kRecordingPart) << kKilledFrames << false;
        QTest::newRow("past a file-size limit") << QString::fromLatin1(kLimitedRecordingPart) << 44100 << true;
    }
    void killedRecordingLeavesAPlayableReport()
    {
        QFETCH(QString, part);
        QFETCH(int, frames);
        QFETCH(bool, limited);
        QProcess console;
        console.start(QCoreApplication::applicationFilePath(), {part});
        QVERIFY(console.waitForStarted(StepWaitMs));
        QString root, file, told;
        auto removeRoot = qScopeGuard([&] {
            if (console.state() != QProcess::NotRunning) {
                console.kill();
                console.waitForFinished(StepWaitMs);
            }
            if (!root.isEmpty())
                QDir(root).removeRecursively();
        });
        QByteArray out;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         out += console.readAllStandardOutput();
                         return (out.contains("recorded ") && out.endsWith('\n'))
                             || console.state() == QProcess::NotRunning;
                     },
                     StepWaitMs),
                 qPrintable(QString::fromLocal8Bit(out + console.readAllStandardError())));
        const HeldProgram recording(console);
        QVERIFY2(recording.isHeld(),
                 qPrintable(QStringLiteral("the console ended (status %1, %2) before it was killed: %3")
                                .arg(console.exitCode())
                                .arg(console.exitStatus() == QProcess::CrashExit ? "by a signal" : "by itself")
                                .arg(QString::fromLocal8Bit(out + console.readAllStandardError()))));
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("root "))
                root = QString::fromLocal8Bit(line.mid(5));
            if (line.startsWith("recorded "))
                file = QString::fromLocal8Bit(line.mid(9));
            if (line.startsWith("told "))
                told = QString::fromLocal8Bit(line.mid(5));
        }
        QVERIFY(!file.isEmpty());
        if (limited)
            QCOMPARE(told, "The report " + file + " is not growing");
        QCOMPARE(recording.signal(SIGKILL), QString());
        QVERIFY(console.waitForFinished(StepWaitMs));
        QCOMPARE(console.exitStatus(), QProcess::CrashExit);
        QCOMPARE(WholeReportOnDisk(file, frames), QString());
    }

    // Before any report was filed, "File a Report" proposes "Report.wav" in the
    // user's home; then in the folder of the report filed last.
    void fileAReportStartsInTheHome()
    {
        const QString home = env.root() + "/home";
        QVERIFY(QDir().mkpath(home));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.toLocal8Bit());
        auto restore = qScopeGuard([&oldHome] { qputenv("HOME", oldHome); });
        QVERIFY(w->RecordingFolder.isEmpty());
        ScriptedDialogs dialogs;   // the dialog cancelled
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
        QTRY_COMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.requests().at(0).kind, DialogSeam::Kind::SaveFile);
        QCOMPARE(dialogs.requests().at(0).title, QString("Save Recording File"));
        QCOMPARE(dialogs.requests().at(0).text, home + "/Report.wav");
        QVERIFY(w->RecordingFolder.isEmpty());
    }

    // During a call the engine placed for a row's call button, shown on a page
    // of its own with no call line, recording, the offline preview and the
    // Playlist Manager refuse as during a call line's call.
    void refusedDuringARowCall_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("File a Report") << "File a Report"
                                       << "File a Report Option is not available while your are on a call.";
        QTest::newRow("Preview offline Report") << "Preview offline Report"
                                                << "Report cann't be previewed while call is in progress.";
        QTest::newRow("Playlist Manager") << "Playlist Manager"
                                          << "Playlists cannot be managed while call is in progress.";
    }
    void refusedDuringARowCall()
    {
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        ScriptedDialogs dialogs;
        w->m_nCallTypeDialog = 0;
        w->m_nCallType = 2;
        int alice = -1;
        for (int i = 0; i < w->PhonebookContacts.size(); ++i)
            if (w->PhonebookContacts.at(i).Identity.startsWith("alice"))
                alice = i;
        QVERIFY(alice >= 0);
        QTest::mouseClick(w->PhonebookRows.at(alice).callButton, Qt::LeftButton);
        // The demo station outlives the test: its call ends with the test.
        auto hangUp = qScopeGuard([this] { bench.demo.respond("31"); });
        QTRY_VERIFY(w->Calls.MirroredPage);
        QCOMPARE(w->Calls.CallLineCount, 0);
        dialogs.clear();
        QVERIFY(ChooseMenuEntry(w->qMenuActions, entry));
        QTRY_COMPARE(dialogs.texts(), QStringList{refusal});
        QVERIFY(!CReportRecorder::existingInstance() || !CReportRecorder::existingInstance()->IsRecording());
    }

    // A recording that cannot start leaves the phone area as it was: START,
    // PHONEBOOK and END shown, no recording page with its turning picture and
    // "Stop Recording", and no file.
    void refusedRecordingKeepsTheScreen_data()
    {
        QTest::addColumn<QString>("refusal");   // how the recording is refused
        QTest::addColumn<QString>("message");   // what the operator is told, "" for nothing
        QTest::newRow("no input device") << "no device"
                                         << "The report cannot be recorded: the input device is not available.";
        QTest::newRow("device fails to open") << "fails"
                                              << "This Input Device Cannot Be Used. As it failed to open !";
        QTest::newRow("no device chosen") << "none chosen" << "";
    }
    void refusedRecordingKeepsTheScreen()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        FakeBackendScope fake;
        if (refusal != "no device") {
            fake.backend.AddEndpoint(Flow::Capture, "Microphone (Demo)", 44100, 2);
            fake.backend.SetInitializeFails(Flow::Capture, 0, refusal == "fails");
        }
        g_MainForm.audioDeviceCb->setCurrentIndex(refusal == "none chosen" ? -1 : 0);
        QWidget *before = g_MainForm.phoneAreaStackWidget->currentWidget();
        const int pages = g_MainForm.phoneAreaStackWidget->count();
        ScriptedDialogs dialogs;
        QDir().mkpath(reports.folder);
        const QString file = reports.folder + "/Refused.wav";
        dialogs.answer(file);
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
        QTRY_VERIFY(dialogs.count() >= 1);   // the save dialog: the slot has run
        // The save dialog, then the message if there is one, and nothing else.
        QCOMPARE(dialogs.count(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty())
            QCOMPARE(dialogs.lastText(), message);

        for (QToolButton *button : {g_MainForm.connectTb, g_MainForm.phonebookTb, g_MainForm.disconnectTb})
            QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
        QCOMPARE(g_MainForm.phoneAreaStackWidget->count(), pages);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentWidget(), before);
        for (int i = 0; i < g_MainForm.phoneAreaStackWidget->count(); ++i)
            QVERIFY(!g_MainForm.phoneAreaStackWidget->widget(i)->property("Recorder").isValid());
        for (QToolButton *button : w->findChildren<QToolButton *>("m_pSaveButton"))
            QVERIFY(!button->isVisible());
        QVERIFY(!w->RecordingBarTimer || !w->RecordingBarTimer->isActive());
        QVERIFY(!CReportRecorder::instance()->IsRecording());
        QVERIFY(!QFileInfo::exists(file));
    }

    // Play against the demo station: without a chosen report, without a call,
    // during a call the engine placed for a row's call button (shown, but no
    // call line): nothing happens. A call line made by START carries the report
    // once the engine's call shows on its page.
    void playDuringADemoCall_data()
    {
        QTest::addColumn<QString>("call");   // "", "call button", "START"
        QTest::newRow("no call") << "";
        QTest::newRow("row's call button") << "call button";
        QTest::newRow("START") << "START";
    }
    void playDuringADemoCall()
    {
        QFETCH(QString, call);
        Timings::set(Timings::ReportTick, 40);
        reports.write("sine.wav", 3, 44100);   // 16-bit stereo at 44.1 kHz, as sox makes it
        ScriptedDialogs dialogs;
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
        browseTo(dialogs, reports.folder);
        const int shown = dialogs.count();
        QTest::mouseClick(rm()->m_pPlayReportDialogBtn, Qt::LeftButton);
        QCOMPARE(dialogs.count(), shown);
        QVERIFY(!w->m_pReportSendingTimer->isActive());

        w->m_nCallTypeDialog = 0;
        w->m_nCallType = 2;
        int alice = -1;
        for (int i = 0; i < w->PhonebookContacts.size(); ++i)
            if (w->PhonebookContacts.at(i).Identity.startsWith("alice"))
                alice = i;
        QVERIFY(alice >= 0);
        if (call == "call button") {
            QTest::mouseClick(w->PhonebookRows.at(alice).callButton, Qt::LeftButton);
        } else if (call == "START") {
            w->PhonebookRows.at(alice).callCheckBox->setEnabled(true);
            w->PhonebookRows.at(alice).callCheckBox->setChecked(true);
            QTest::mouseClick(g_MainForm.connectTb, Qt::LeftButton);
        }
        // The demo station outlives the test: its call ends with the test.
        auto hangUp = qScopeGuard([this] { bench.demo.respond("31"); });
        if (!call.isEmpty())
            QTRY_VERIFY(w->Calls.MirroredPage);   // the engine's call, shown
        if (call != "START") {
            const int before = dialogs.count();
            play(0);
            QCOMPARE(dialogs.count(), before);
            QVERIFY(!w->m_pReportSendingTimer->isActive());
            QVERIFY(!g_SendRecordedDataThread.isRunning());
            QCOMPARE(rm()->qTrackTimeInfo->text(), QString("00:00"));
            return;
        }
        // The engine's call is mirrored on the START line's own page: its tile
        // shows the participant connected, and the report goes out on that line.
        CallPage *line = CallLines::CurrentLinePage();
        QVERIFY(line);
        QCOMPARE(w->Calls.MirroredPage, line);
        auto *tile = dynamic_cast<ConferenceParticipantWidget *>(line->m_pParticipantsTable->cellWidget(0, 0));
        QVERIFY(tile);
        QTRY_COMPARE(tile->GetStatusLabel()->text(), QString("Connected"));
        play(0);
        QVERIFY(w->m_pReportSendingTimer->isActive());
        QCOMPARE(line->m_pInputSource2Combo->currentIndex(), 1);
        QCOMPARE(rm()->qTrackTimeInfo->text(), QString("00:03"));
        QTest::mouseClick(rm()->m_pStopReportDialogBtn, Qt::LeftButton);
        QCOMPARE(line->m_pInputSource2Combo->currentIndex(), 0);
        QTRY_VERIFY(!g_SendRecordedDataThread.isRunning());
    }

    // " All" started on row 0 of three plays rows 0, 1, 2 and stops.
    void allPlaysEachRowOnce()
    {
        Timings::set(Timings::ReportTick, 40);   // each one-second report runs four ticks
        for (const char *name : {"r0.wav", "r1.wav", "r2.wav"})
            reports.write(name, 1);
        ScriptedDialogs dialogs;
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
        browseTo(dialogs, reports.folder);
        QTest::mouseClick(rm()->qRepeatOnRB, Qt::LeftButton);
        QTest::mouseClick(rm()->qAllPlayRB, Qt::LeftButton);
        callLine();
        // Each run of the send thread plays one row: a row played twice shows
        // twice. A row is named before its run starts and the next only after
        // it ends, so a name that stays the same around a look at the thread
        // is the name of the run seen.
        QStringList played;
        bool wasRunning = false;
        Watch watch([&] {
            const QString before = PlaylistFiles::LastComponent(w->CurrentReportPathCopy());
            const bool running = g_SendRecordedDataThread.isRunning();
            const QString name = PlaylistFiles::LastComponent(w->CurrentReportPathCopy());
            if (name != before)
                return;
            if (running && (!wasRunning || played.last() != name))
                played << name;
            wasRunning = running;
        });
        play(0);
        QTRY_VERIFY(w->RequestedReportPath.isEmpty() && !w->m_pReportSendingTimer->isActive());
        watch.stop();
        QCOMPARE(played, (QStringList{"r0.wav", "r1.wav", "r2.wav"}));
        QCOMPARE(selector(), 0);
    }

    // A playlist of two reports plays both, each between its points, then ends.
    void playlistPlaysBothItems()
    {
        Timings::set(Timings::ReportTick, 40);   // two-second items: 8 ticks each
        const QString a = reports.write("a.wav", 3);
        const QString b = reports.write("b.wav", 3);
        const QString list = ReportFolder::playlist("show", {ReportFolder::item(a, 1, 3), ReportFolder::item(b, 0, 2)});
        callLine();
        ScriptedDialogs dialogs;
        dialogs.answer(list);
        // The playlist thread names an item before it sets the item's range,
        // and the send thread takes both only once the file is handed over, so
        // a look between naming and range sees the new name with the old
        // range. The range is therefore read before the name, and an item keeps
        // what was last seen while it played, when name and range have long
        // been its own.
        struct Item {
            QString name;
            int start, end;
        };
        QList<Item> items;
        CWavFileSource *source = CWavFileSource::instance();
        Watch watch([&] {
            const int start = source->StartOffset;
            const int end = source->EndOffset;
            const QString name = PlaylistFiles::LastComponent(w->CurrentReportPathCopy());
            if (g_SendRecordedDataThread.isRunning()) {
                if (items.isEmpty() || items.last().name != name)
                    items.append({name, start, end});
                items.last().start = start;
                items.last().end = end;
            }
        });
        {
            const QSignalBlocker quiet(line.page->m_pNetworkCompSlider);
            line.page->m_pNetworkCompSlider->setValue(3);
        }
        line.page->m_pInputSource2Combo->setCurrentIndex(2);
        w->AudioCaptureDeviceSelection2("Playlist");
        QCOMPARE(dialogs.requests().first().title, QString("Choose playlist to play"));
        // Starting the feed shows the line's packet delay.
        QTRY_COMPARE(line.page->m_pNetworkCompSlider->toolTip(), QString("3 Packet"));
        QTRY_VERIFY(!w->m_pReportSendingTimer->isActive());
        watch.stop();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].name, QString("a.wav"));
        QCOMPARE(items[0].start, 44 + 32000);
        QCOMPARE(items[0].end, 44 + 96000);
        QCOMPARE(items[1].name, QString("b.wav"));
        QCOMPARE(items[1].start, 44);
        QCOMPARE(items[1].end, 44 + 64000);
        QCOMPARE(selector(), 0);
        QCOMPARE(CWavFileSource::instance()->Resume.load(), 0);
    }

    // Whether someone on the line takes an item is asked at each item: a
    // participant who connects while the first item is being converted is fed.
    void playlistFeedsAParticipantWhoConnectsLater()
    {
        Timings::set(Timings::ReportTick, 40);
        const QString report = reports.folder + "/late.mp3";
        const QString made = reports.write("made.wav", 2);
        const QString converted = ReportFiles::ConvertedWavPath(report, "mp3", GetTempFolderPath());
        QFile::remove(converted);
        std::atomic<bool> converting{false};
        std::atomic<bool> release{false};
        ReportFiles::Converter = [&](const QByteArray &, const QByteArray &target) {
            converting = true;
            QElapsedTimer limit;
            limit.start();
            while (!release && limit.elapsed() < 20000)
                QThread::msleep(1);
            return QFile::copy(made, QString::fromLocal8Bit(target)) ? 1 : 0;
        };
        auto restore = qScopeGuard([&] {
            release = true;
            ReportFiles::Converter = nullptr;
            QFile::remove(converted);
        });
        const QString list = ReportFolder::playlist("late", {ReportFolder::item(report, 0, 2)});
        callLine();
        line.tile->GetStatusLabel()->setText("Trying");
        ScriptedDialogs dialogs;
        dialogs.answer(list);
        std::atomic<bool> fed{false};
        Watch watch([&] {
            if (g_SendRecordedDataThread.isRunning())
                fed = true;
        });
        line.page->m_pInputSource2Combo->setCurrentIndex(2);
        w->AudioCaptureDeviceSelection2("Playlist");
        QTRY_VERIFY(converting);
        line.tile->GetStatusLabel()->setText("Connected");
        release = true;
        QTRY_VERIFY(fed);
        QCOMPARE(g_SendRecordedDataThread.BackendIndex.load(), 3);
        QTRY_VERIFY(!w->m_pReportSendingTimer->isActive());
        QCOMPARE(selector(), 0);
    }

    // Points that no byte offset of the file can stand for: an end past the data
    // plays to its end, a start past it is refused with a message, and no product
    // of a point and a byte rate near 2^32 overflows.
    void playlistPointsOutOfRange_data()
    {
        QTest::addColumn<quint32>("rate");   // samples per second of the stereo report
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("playedEnd");  // -1: refused
        QTest::newRow("end -1, byte rate near 2^32") << 0x3FFFFFFCu << 0 << -1 << 44 + 64000;
        QTest::newRow("start -1, byte rate near 2^32") << 0x3FFFFFFCu << -1 << 2 << -1;
        QTest::newRow("start past the data") << 8000u << 5 << 9 << -1;
        QTest::newRow("end past the data") << 8000u << 1 << 9 << 44 + 64000;
    }
    void playlistPointsOutOfRange()
    {
        QFETCH(quint32, rate);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, playedEnd);
        Timings::set(Timings::ReportTick, 40);
        QDir().mkpath(reports.folder);
        const QString report = reports.folder + "/odd.wav";
        // Two seconds of 8 kHz stereo audio under a "fmt " that may claim another rate.
        QVERIFY(Wav::Write(report, Wav::Riff(Wav::Fmt(1, 2, rate, 16) + Wav::Chunk("data", Wav::Samples(Wav::Ramp(32000)))) ));
        const QString list = ReportFolder::playlist("odd", {ReportFolder::item(report, start, end)});
        callLine();
        ScriptedDialogs dialogs;
        dialogs.answer(list);
        // The item's range is set before the send thread starts on it.
        std::atomic<int> playedTo{-1};
        CWavFileSource *source = CWavFileSource::instance();
        Watch watch([&] {
            if (g_SendRecordedDataThread.isRunning())
                playedTo = source->EndOffset.load();
        });
        line.page->m_pInputSource2Combo->setCurrentIndex(2);
        w->AudioCaptureDeviceSelection2("Playlist");
        QTRY_VERIFY(!w->m_pReportSendingTimer->isActive());
        watch.stop();
        QCOMPARE(playedTo.load(), playedEnd);
        if (playedEnd < 0)
            QTRY_VERIFY2(dialogs.lastText().contains("cannot be played from " + QString::number(quint32(start)) + " s"),
                         qPrintable(dialogs.texts().join('|')));
        QCOMPARE(selector(), 0);
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kRecordingPart) == 0)
        return RecordingPart(argc, argv, false);
    if (argc > 1 && qstrcmp(argv[1], kLimitedRecordingPart) == 0)
        return RecordingPart(argc, argv, true);
    QTEST_MAIN_IMPL(TstReportPlayout)
}
#include "tst_report_playout.moc"
