/*
 * Drives the offline preview from its menu entry to its Close button while a fake back-end stands
 * in for the sound device. Most tests hand a callback to the scripted dialogs before choosing the
 * menu entry; the callback runs when the preview opens, clicks its buttons and closes it, while
 * the code after the menu choice waits for a flag or a dialog count. The combo's output device,
 * the player singleton and the main screen's preview fields are shared state, so a test sets its
 * device before the preview opens. Positions are checked as file bytes, bar value and thumb x.
 */
#include <QtTest>

#include "CWavFilePlayer.h"
#include "Paths.h"
#include "ReportsKit.h"
#include "ThumbLabel.h"

using Audio::Flow;

// The offline preview on the main output device through the fake back-end:
// open, play, pause, seek by the thumb, stop; and the last-used folders that a
// shutdown writes.
class TstOfflinePreview : public SignedInReportsTest
{
    Q_OBJECT

private slots:
    void refusedDuringCall()
    {
        ScriptedDialogs dialogs;
        // Setting the count is enough to stand for a call: no call line has to be built for the
        // refusal.
        w->RunningCallCount = 1;
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
        QTRY_COMPARE(dialogs.texts(), QStringList{"Report cann't be previewed while call is in progress."});
        // Put back by hand, since no real call will end and lower the count.
        w->RunningCallCount = 0;
    }

    // Without a sound device the preview keeps its Play button: a device this
    // machine lacks is said so; with no output device chosen (index -1) nothing
    // starts and nothing is said.
    void noSoundDevice_data()
    {
        QTest::addColumn<int>("outputDevice");
        QTest::addColumn<QString>("shown");
        QTest::newRow("device not on this machine")
            << 0 << "The report cannot be played: the output device is not available.";
        QTest::newRow("no output device chosen") << -1 << QString();
    }
    void noSoundDevice()
    {
        QFETCH(int, outputDevice);
        QFETCH(QString, shown);
        // No endpoint is added to this back-end, so even a chosen output device has nothing on
        // this machine to match.
        FakeBackendScope noDevices;
        {
            // Index 0 is the engine's device, not this machine's; -1 is none at all.
            const QSignalBlocker quiet(g_MainForm.outputDeviceCb);
            // Signals are blocked for this one change, so slots connected to the combo do not
            // react to the index. The block ends before the preview opens, which then finds the
            // index already set.
            g_MainForm.outputDeviceCb->setCurrentIndex(outputDevice);
        }
        const QString report = reports.write("news.wav", 2);
        ScriptedDialogs dialogs;
        bool played = false;
        // A failed check returns from this callback only, not from the test. The flag then stays
        // false and the wait after the menu choice fails as well.
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog != op()->Dialog)
                return;
            dialogs.answer(report);
            QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
            const QStringList before = dialogs.texts();
            QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
            // Only texts added by the Start click count, so whatever opening the report recorded
            // is cut off. With index -1 the remainder must be an empty list, not a list holding
            // one empty string.
            QCOMPARE(dialogs.texts().mid(before.size()), shown.isEmpty() ? QStringList() : QStringList{shown});
            // isVisibleTo asks whether the button would show if the dialog did, so the check holds
            // even when the dialog itself is not on screen.
            QVERIFY(op()->m_pStartPreviewButton->isVisibleTo(dialog) && op()->m_pStartPreviewButton->isEnabled());
            QVERIFY(!op()->m_pPausePreviewButton->isVisibleTo(dialog));
            QVERIFY(!op()->m_pStopPreviewButton->isEnabled());
            QVERIFY(op()->m_pOpenReportButton->isEnabled());
            played = true;
            QTest::mouseClick(op()->m_pClosePreviewDailogButton, Qt::LeftButton);
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
        QTRY_VERIFY(played);
    }

    // A report gone between Open Report and Start does not start, silently.
    void reportGoneBeforeStart()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers (Demo)", 8000, 2);
        g_MainForm.outputDeviceCb->setCurrentIndex(0);
        const QString report = reports.write("news.wav", 2);
        ScriptedDialogs dialogs;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog != op()->Dialog)
                return;
            dialogs.answer(report);
            QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
            QCOMPARE(op()->m_pOfflineReportNameLabel->text(), report);
            // Removed only after the label has shown the path, so the preview already holds a
            // report that no longer exists when Start is clicked.
            QVERIFY(QFile::remove(report));
            const int asked = dialogs.count();
            QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
            // An unchanged dialog count is what proves the silence: a message box would have
            // raised it.
            QCOMPARE(dialogs.count(), asked);
            QVERIFY(!CWavFilePlayer::instance()->IsPlaying());
            QVERIFY(op()->m_pStartPreviewButton->isVisibleTo(dialog) && op()->m_pStartPreviewButton->isEnabled());
            QVERIFY(!op()->m_pStopPreviewButton->isEnabled());
            QVERIFY(op()->m_pOpenReportButton->isEnabled());
            QTest::mouseClick(op()->m_pClosePreviewDailogButton, Qt::LeftButton);
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
        QTRY_VERIFY(dialogs.count() >= 2);
    }

    void playPauseSeekStop()
    {
        FakeBackendScope fake;
        const int speakers = fake.backend.AddEndpoint(Flow::Render, "Speakers (Demo)", 8000, 2);
        g_MainForm.outputDeviceCb->setCurrentIndex(0);
        const QString report = reports.write("news.wav", 10);
        const QString compressed = reports.write("old.mp3", 1);
        ScriptedDialogs dialogs;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog != op()->Dialog)
                return;
            QVERIFY(op()->m_pStartPreviewButton->isVisibleTo(dialog));
            QVERIFY(!op()->m_pPausePreviewButton->isVisibleTo(dialog));
            QVERIFY(!op()->m_pStopPreviewButton->isEnabled());

            // The file that cannot be played goes first, so the good report opened next also shows
            // that a failed start leaves the preview usable.
            dialogs.answer(compressed);
            QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
            QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
            QTRY_COMPARE(dialogs.lastText(), QString("Unsupported Report Format."));
            QVERIFY(!op()->m_pStopPreviewButton->isEnabled());

            dialogs.answer(report);
            QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
            QCOMPARE(op()->m_pOfflineReportNameLabel->text(), report);
            // Opening a report also moves the main screen's report folder to the folder of that
            // file.
            QCOMPARE(w->ReportFolder, reports.folder);
            QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
            QVERIFY(op()->m_pStopPreviewButton->isEnabled());
            QVERIFY(!op()->m_pOpenReportButton->isEnabled());
            QVERIFY(op()->m_pPausePreviewButton->isVisibleTo(dialog));
            // The device plays one second, a buffer at a time as the player refills it.
            CWavFilePlayer *player = CWavFilePlayer::instance();
            QElapsedTimer limit;
            limit.start();
            // The position counts bytes from the start of the file: 44 for the header, then 32000
            // for each second. The loop therefore ends at byte 32044 or a little later, or after
            // ten seconds if the player stalls.
            while (player->PlayPosition < 44 + 32000 && limit.elapsed() < 10000) {
                // 80 frames at 8000 Hz are 10 ms, so a second takes about a hundred rounds.
                fake.backend.Play(speakers, 80);
                QThread::usleep(200);
            }
            // The loop above handles no events, so the window catches up only here, where the
            // waiting check runs the event loop.
            QTRY_COMPARE(op()->Thumb->toolTip(), QString("1 secs"));
            // One second of ten is 100 on a bar of 1000. The two steps of slack are 20 ms, for a
            // position slightly past the second.
            QVERIFY(op()->m_pPreviewprogressBar->value() >= 100 && op()->m_pPreviewprogressBar->value() <= 102);
            // The track starts at x 90 and is 300 wide, so a tenth of the report gives 90 + 30 =
            // 120.
            QCOMPARE(op()->Thumb->x(), 120);

            QTest::mouseClick(op()->m_pPausePreviewButton, Qt::LeftButton);
            QVERIFY(op()->m_pStartPreviewButton->isVisibleTo(dialog));
            QVERIFY(w->PreviewPaused);
            // A drag while paused is refused.
            QTest::mousePress(op()->Thumb, Qt::LeftButton);
            // x 150 would be two seconds into the report; the thumb must stay at 120 instead.
            QTest::mouseMove(op()->Thumb, QPoint(150 - op()->Thumb->x(), 5));
            QTest::mouseRelease(op()->Thumb, Qt::LeftButton);
            QCOMPARE(op()->Thumb->x(), 120);
            QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
            QVERIFY(!w->PreviewPaused);

            // x 240 is half the track: five seconds, on a whole frame.
            QTest::mousePress(op()->Thumb, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            // Built by hand so that the move carries the left button as held. The position is
            // relative to the thumb: from x 120 it is 120, which leads to x 240.
            QMouseEvent move(QEvent::MouseMove, QPoint(240 - op()->Thumb->x(), 2), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(op()->Thumb, &move);
            QTest::mouseRelease(op()->Thumb, Qt::LeftButton);
            // (240 - 90) / 300 is one half, and half of the 320000 data bytes is 160000, counted
            // after the 44 byte header.
            QCOMPARE(player->StartOffset.load(), qint64(44 + 5 * 32000));
            QCOMPARE(op()->Thumb->x(), 240);
            QTRY_COMPARE(op()->Thumb->toolTip(), QString("5 secs"));

            QTest::mouseClick(op()->m_pStopPreviewButton, Qt::LeftButton);
            QCOMPARE(op()->m_pPreviewprogressBar->value(), 0);
            // Stop takes the thumb back to x 90, the left end of the track.
            QCOMPARE(op()->Thumb->x(), 90);
            QVERIFY(op()->m_pOpenReportButton->isEnabled());
            QTest::mouseClick(op()->m_pClosePreviewDailogButton, Qt::LeftButton);
            QVERIFY(w->OfflineReportPath.isEmpty());
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
        QTRY_VERIFY(dialogs.count() >= 1);
    }

    // A report past 2 GiB (3 GB here, four and a half hours at the report
    // rate) plays whole: the thumb reaches its far part, which is heard as the
    // file holds it. The file is sparse: its silence takes no room.
    void longReportPlaysWhole()
    {
        // The device has the report's own rate and channel count, so the marker can be compared
        // sample by sample.
        FakeBackendScope fake;
        const int speakers = fake.backend.AddEndpoint(Flow::Render, "Speakers (Demo)", 44100, 2);
        g_MainForm.outputDeviceCb->setCurrentIndex(0);
        // Above 2147483647, the largest signed 32-bit value, yet below 4294967296, so the size
        // still fits the unsigned field of a WAV header.
        const qint64 data = 3000000000;
        const QVector<qint16> marker = Wav::Ramp(8820, 1);   // a tenth of a second, four fifths into the report
        QDir().mkpath(reports.folder);
        const QString report = reports.folder + "/long.wav";
        {
            // The inner block closes the file, and so writes it out, before the preview opens it.
            QFile file(report);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The header states the full length before the data exists. Its outer size is 36 +
            // data because it leaves out the first 8 of the 44 header bytes.
            file.write(Wav::Riff(Wav::Fmt(1, 2, 44100, 16) + "data" + Wav::U32(quint32(data)), "WAVE", 36 + data));
            // 2400000000 bytes are 600000000 whole frames of 4 bytes, so the marker begins on a
            // left sample.
            QVERIFY(file.seek(44 + 2400000000));
            file.write(Wav::Samples(marker));
            // Growing the file fills the rest with zeros, which play as silence.
            QVERIFY(file.resize(44 + data));
        }
        const auto removeReport = qScopeGuard([&] { QFile::remove(report); });
        ScriptedDialogs dialogs;
        QVector<float> heard;
        bool closed = false;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog != op()->Dialog)
                return;
            // Closed however the checks end, so that a failure waits for nothing.
            const auto close = qScopeGuard([&] {
                QTest::mouseClick(op()->m_pStopPreviewButton, Qt::LeftButton);
                QTest::mouseClick(op()->m_pClosePreviewDailogButton, Qt::LeftButton);
                // Set even when a check fails. The test then goes on with nothing heard, and the
                // comparison at the end reports it.
                closed = true;
            });
            dialogs.answer(report);
            QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
            const int asked = dialogs.count();
            QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
            QCOMPARE(dialogs.texts().mid(asked), QStringList());
            QVERIFY(op()->m_pStopPreviewButton->isEnabled());

            // x 330 is four fifths of the track.
            QTest::mousePress(op()->Thumb, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            // (330 - 90) / 300 is 0.8, which lands on byte 2400000000 of the data, where the
            // marker begins.
            QMouseEvent move(QEvent::MouseMove, QPoint(330 - op()->Thumb->x(), 2), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(op()->Thumb, &move);
            QTest::mouseRelease(op()->Thumb, Qt::LeftButton);
            // 44100 frames of 4 bytes are 176400 bytes a second, and 2400000000 / 176400 is
            // 13605.4, shown without its fraction.
            QTRY_COMPARE(op()->Thumb->toolTip(), QString("13605 secs"));
            QCOMPARE(op()->m_pPreviewprogressBar->value(), 800);

            // The device plays until the marker has gone through it: before it,
            // the silence of the track.
            QElapsedTimer limit;
            limit.start();
            while (limit.elapsed() < 10000) {
                fake.backend.Play(speakers, 441);
                const QVector<float> played = fake.backend.Played(speakers);
                // Finds where the silence ends. While all is silent this is the size itself, so
                // the difference below is 0 and the loop goes on; the marker must therefore begin
                // with a sample other than zero.
                const int first = int(std::find_if(played.begin(), played.end(), [](float v) { return v != 0.0f; })
                                      - played.begin());
                // The marker's 8820 samples are 4410 stereo frames, so it takes at least ten
                // rounds of 441 frames to pass.
                if (played.size() - first >= marker.size()) {
                    heard = played.mid(first, marker.size());
                    break;
                }
                QThread::usleep(200);
            }
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
        QTRY_VERIFY(closed);
        // The device hears floats, so the 16-bit samples are scaled the same way: 16384 becomes
        // 0.5.
        QVector<float> expected;
        for (qint16 sample : marker)
            expected << float(sample) / 32768.0f;
        QCOMPARE(heard, expected);
    }

    // Escape and a close request of the window system (the title bar's X,
    // Alt+F4) leave the preview as its Close buttons do: the report stops
    // playing, paused or not, and is let go.
    void everyWayOutStopsThePreview_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("paused");
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("Escape while paused") << "Escape" << true;
        QTest::newRow("close request") << "close request" << false;
    }
    void everyWayOutStopsThePreview()
    {
        QFETCH(QString, way);
        QFETCH(bool, paused);
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Flow::Render, "Speakers (Demo)", 8000, 2);
        g_MainForm.outputDeviceCb->setCurrentIndex(0);
        const QString report = reports.write("news.wav", 10);
        ScriptedDialogs dialogs;
        bool left = false;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog != op()->Dialog)
                return;
            // Shown for real, since the later check that it is no longer visible would otherwise
            // prove nothing.
            dialog->show();
            dialogs.answer(report);
            QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
            QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
            QVERIFY(CWavFilePlayer::instance()->IsPlaying());
            if (paused)
                QTest::mouseClick(op()->m_pPausePreviewButton, Qt::LeftButton);
            // Qt sends Escape to the dialog's reject and a close request to its close event, so
            // the two ways out are tried separately.
            if (way == "Escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
            QVERIFY(!dialog->isVisible());
            QVERIFY(!CWavFilePlayer::instance()->IsPlaying());
            QVERIFY(!w->m_pOfflinePreviewTimer->isActive());
            QVERIFY(!op()->m_pStopPreviewButton->isEnabled());
            // Matters for the paused row: a pause left set would carry over to the next preview.
            QVERIFY(!w->PreviewPaused);
            QVERIFY(w->OfflineReportPath.isEmpty());
            left = true;
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
        QTRY_VERIFY(left);
    }

    // Shutdown writes the six folders, each ended by a line feed.
    void shutdownWritesTheLastUsedFolders()
    {
        QList<int> exits;
        // Replaces the real end of the process, so the test outlives the shutdown and can read the
        // exit code.
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        w->ReportManagerFolder = "/home/op/Music";
        w->RecordingFolder = "/home/op/Reports in progress";
        QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        QCOMPARE(exits, QList<int>{0});
        // A folder is known by its line alone, so an unset one still writes an empty line. Here
        // the recording folder is the fourth line and the Report Manager's the sixth.
        QCOMPARE(Wav::Read(Paths::tempFolder() + "ORVIFilePaths.orvi"),
                 QByteArray("\n\n\n/home/op/Reports in progress\n\n/home/op/Music\n"));
        QVERIFY(!g_MainForm.pPlayListManagerDialog);
        QVERIFY(!g_MainForm.pReportListDialog);
    }
};

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstOfflinePreview)
#include "tst_offline_preview.moc"
