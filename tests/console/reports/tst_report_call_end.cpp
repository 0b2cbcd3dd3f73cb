#include <QtTest>

#include "../calls/CallKit.h"
#include "CMsgBox.h"
#include "CWavFileSource.h"
#include "ReportFiles.h"
#include "ReportsKit.h"

#include <QElapsedTimer>
#include <QPointer>

#include <atomic>

// A report playing into a call against the stand-in engine when that call
// ends: the feed into the line stops and lets its file go, and with no call
// left the Report Manager's playback controls are disabled until the manager
// is opened again.
class TstReportCallEnd : public QObject
{
    Q_OBJECT

    TestEnv env;
    std::unique_ptr<CallBench> cb;

    static QList<QWidget *> playbackControls(CReportListDialog *rm)
    {
        return {rm->m_pPlayReportDialogBtn, rm->qPauseReportBtn, rm->m_pStopReportDialogBtn, rm->qRepeatReportGB,
                rm->m_pReportListTable};
    }

private slots:
    void init()
    {
        cb = std::make_unique<CallBench>();
    }
    void cleanup()
    {
        // A test that failed half-way may leave a question to ask: it is answered
        // by its close, never left waiting on the screen.
        ScriptedDialogs answeredByTheirClose;
        if (cb->w)
            cb->w->StopReports(true);
        cb.reset();
    }

    // A call answered while a report file dialog is open closes the window that
    // opened it, and the file dialog with it: the file chosen there is dropped.
    void incomingCallClosesAnOpenFileDialog_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("playlist manager") << "Playlist Manager";
        QTest::newRow("offline preview") << "Preview offline Report";
    }
    void incomingCallClosesAnOpenFileDialog()
    {
        QFETCH(QString, entry);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        ReportFolder reports{env.root() + "/reports"};
        const QString report = reports.write("news.wav", 2);
        QDir(PlaylistFiles::Folder()).removeRecursively();
        ReportFolder::playlist("news", {});
        CPlayListManagerDialog *pm = g_MainForm.pPlayListManagerDialog;
        CPreviewOfflineReportProgress *op = g_MainForm.pPreviewOfflineReportProgress;
        QPointer<QDialog> fileDialog;
        dialogs.whileFileDialogOpen([&](QDialog *dialog) {
            fileDialog = dialog;
            QVERIFY(dialog->parentWidget() == pm->Window || dialog->parentWidget() == op->Dialog);
            cb->answer("Bob Baker", false);
            QCOMPARE(cb->w->Calls.CallLineCount, 1);
            QVERIFY(fileDialog.isNull());   // closed and deleted
            dialogs.answer(report);          // what the dialog would still have answered
        });
        bool ran = false;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog == pm->Window) {
                pm->Window->show();
                ClickRow(pm->m_pPlaylistTable, 0);
                QTest::mouseClick(pm->m_pBrowseReportpushButton, Qt::LeftButton);
                QVERIFY(!pm->Window->isVisible());
                QCOMPARE(pm->m_pReportsTable->rowCount(), 0);
                QVERIFY(cb->w->AllPlaylists.at(0).Records.isEmpty());
                QVERIFY(pm->m_pPlaylistModifiedLabel->text().isEmpty());
            } else if (dialog == op->Dialog) {
                op->Dialog->show();
                QTest::mouseClick(op->m_pOpenReportButton, Qt::LeftButton);
                QVERIFY(!op->Dialog->isVisible());
                QVERIFY(cb->w->OfflineReportPath.isEmpty());
                QVERIFY(op->m_pOfflineReportNameLabel->text().isEmpty());
            } else {
                return;
            }
            ran = true;
        });
        QVERIFY(ChooseMenuEntry(cb->w->qMenuActions, entry));
        QTRY_VERIFY(ran);
        QCOMPARE(dialogs.requests().at(1).title, QString("Choose Report To Add To Report List"));
    }

    // A call answered while the Playlist Manager's save question waits (raised by
    // its Close button or by choosing another playlist) puts no second question
    // over it. The manager's code acts on the answer first; the call's close of
    // the manager follows, asking nothing more: a closed question keeps the
    // manager open with the edit, still marked and unwritten, during the call.
    void incomingCallWhileTheSaveQuestionWaits_data()
    {
        QTest::addColumn<QString>("raise");
        QTest::addColumn<int>("answer");   // 1 YES, 2 NO, 0 closed
        QTest::addColumn<bool>("open");    // the manager is open afterwards
        QTest::addColumn<int>("saved");    // records in news.pla afterwards
        QTest::newRow("Close, YES") << "Close" << 1 << false << 1;
        QTest::newRow("Close, closed") << "Close" << 0 << true << 0;
        QTest::newRow("another playlist, NO") << "another playlist" << 2 << false << 0;
        QTest::newRow("another playlist, closed") << "another playlist" << 0 << true << 0;
    }
    void incomingCallWhileTheSaveQuestionWaits()
    {
        QFETCH(QString, raise);
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(int, saved);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        ReportFolder reports{env.root() + "/reports"};
        const QString report = reports.write("news.wav", 2);
        QDir(PlaylistFiles::Folder()).removeRecursively();
        ReportFolder::playlist("empty", {});
        ReportFolder::playlist("news", {});
        CPlayListManagerDialog *pm = g_MainForm.pPlayListManagerDialog;
        const QString save = "Do you want to save modified Playlist";
        bool waited = false;
        bool ran = false;
        QStringList whileWaiting;
        bool openWhileWaiting = false;
        int answeredAt = 0;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog == pm->Window) {
                pm->Window->show();
                ClickRow(pm->m_pPlaylistTable, 1);
                dialogs.answer(report);
                QTest::mouseClick(pm->m_pBrowseReportpushButton, Qt::LeftButton);
                QCOMPARE(pm->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
                if (raise == "Close")
                    QTest::mouseClick(pm->m_pClosePMDialogButton2, Qt::LeftButton);
                else
                    ClickRow(pm->m_pPlaylistTable, 0);
                QVERIFY(waited);
                ran = true;
                return;
            }
            auto *box = qobject_cast<CMsgBox *>(dialog);
            if (!box || waited || box->textLabel()->text() != save)
                return;
            waited = true;
            const int asked = dialogs.count();
            cb->answer("Bob Baker", false);
            QCOMPARE(cb->w->Calls.CallLineCount, 1);
            whileWaiting = dialogs.texts().mid(asked);
            openWhileWaiting = pm->Window->isVisible();
            dialogs.answer(answer);   // the waiting question's
            answeredAt = dialogs.count();
        });
        QVERIFY(ChooseMenuEntry(cb->w->qMenuActions, "Playlist Manager"));
        QVERIFY(ran);
        QCOMPARE(whileWaiting, QStringList());
        QVERIFY(openWhileWaiting);
        // The call's close of the manager has run.
        QTRY_VERIFY(!cb->w->ManagerCloseHeld);
        QCOMPARE(pm->Window->isVisible(), open);
        QCOMPARE(dialogs.texts().mid(answeredAt), QStringList());
        QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), saved);
        if (open) {
            QCOMPARE(pm->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
            QCOMPARE(cb->w->MatchingPlaylist("news")->Records.size(), 1);
            pm->Window->CloseNow();
        }
    }

    void lastCallEnds()
    {
        cb->pb->bench->demo.respond("59$Studio$127.0.0.5$9141$Loopback");
        QVERIFY(cb->signIn());
        Timings::set(Timings::ReportTick, 40);   // the minute's report plays in ten seconds
        Timings::set(Timings::ReportDisplay, 10);
        ScriptedDialogs dialogs;
        ReportFolder reports{env.root() + "/reports"};
        reports.write("long.wav", 60);
        CWavFileSource *feed = CWavFileSource::instance();

        // A call from another console, answered as field reporter.
        cb->answer("Studio", false);
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        CallBench::tile(page, 0)->GetStatusLabel()->setText("Connected");   // the participant's state from the engine

        // Play in the Report Manager feeds the report into the line.
        QVERIFY(ChooseMenuEntry(cb->w->qMenuActions, "Open Report Manager"));
        CReportListDialog *rm = g_MainForm.pReportListDialog;
        QTRY_VERIFY(rm->isVisible());
        dialogs.answer(reports.folder);
        QTest::mouseClick(rm->m_pBrowseReportBtn, Qt::LeftButton);
        ClickRow(rm->m_pReportListTable, 0);
        QTest::mouseClick(rm->m_pPlayReportDialogBtn, Qt::LeftButton);
        QCOMPARE(page->m_pInputSource2Combo->currentText(), QString("Report"));
        QVERIFY(g_SendRecordedDataThread.isRunning());
        QTRY_VERIFY(cb->w->ReportSentSamples > 0);
        QCOMPARE(rm->qTrackTimeInfo->text(), QString("01:00"));
        QTRY_VERIFY(rm->qRemainingTimeInfo->text() < QString("01:00"));   // counting down
        QCOMPARE(g_SendRecordedDataThread.BackendIndex.load(), cb->name(0)->property("BackendIndex").toInt());

        // The other console hangs up: its end-of-call notice ends the line.
        cb->w->HandleCallEndNotice("CALL_END*127.0.0.5", "127.0.0.5");
        QTRY_COMPARE(cb->w->Calls.CallLineCount, 0);
        QVERIFY(!g_SendRecordedDataThread.isRunning());
        QVERIFY(!feed->File);
        QCOMPARE(feed->Resume.load(), 0);
        QCOMPARE(feed->Done.load(), 0);
        QVERIFY(rm->isVisible());
        for (QWidget *control : playbackControls(rm))
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(rm->qRemainingTimeInfo->text(), QString("00:00"));

        // Opened again, the manager plays again.
        QVERIFY(ChooseMenuEntry(cb->w->qMenuActions, "Open Report Manager"));
        for (QWidget *control : playbackControls(rm))
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    }

    // A playout cut short while the Report Manager is closed, by a logout or by
    // the end of the last call: opened again, the manager shows no times of it.
    void cutShortWhileClosed_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("logout") << "logout";
        QTest::newRow("last call ends") << "call ends";
    }
    void cutShortWhileClosed()
    {
        QFETCH(QString, end);
        cb->pb->bench->demo.respond("59$Studio$127.0.0.5$9141$Loopback");
        QVERIFY(cb->signIn());
        Timings::set(Timings::ReportTick, 40);
        Timings::set(Timings::ReportDisplay, 10);
        ScriptedDialogs dialogs;
        ReportFolder reports{env.root() + "/reports"};
        reports.write("long.wav", 60);
        cb->answer("Studio", false);
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        CallBench::tile(page, 0)->GetStatusLabel()->setText("Connected");

        QVERIFY(ChooseMenuEntry(cb->w->qMenuActions, "Open Report Manager"));
        CReportListDialog *rm = g_MainForm.pReportListDialog;
        QTRY_VERIFY(rm->isVisible());
        dialogs.answer(reports.folder);
        QTest::mouseClick(rm->m_pBrowseReportBtn, Qt::LeftButton);
        ClickRow(rm->m_pReportListTable, 0);
        QTest::mouseClick(rm->m_pPlayReportDialogBtn, Qt::LeftButton);
        QCOMPARE(rm->qTrackTimeInfo->text(), QString("01:00"));
        QTRY_VERIFY(rm->qRemainingTimeInfo->text() < QString("01:00"));   // counting down

        if (end == "logout") {
            QVERIFY(ChooseMenuEntry(cb->w->qMenuORVI, "LogOut"));
            QTRY_COMPARE(g_MainForm.startUpStackedWidget->currentIndex(), 0);
            QVERIFY(!rm->isVisible());
            LoginBench::logIn("demo-user", "secret");
            QTRY_VERIFY(LoginBench::setUpFinished(cb->w) && LoginDataLoaded);
        } else {
            QTest::mouseClick(rm->m_pCloseReportDialogBtn, Qt::LeftButton);
            QVERIFY(!rm->isVisible());
            cb->w->HandleCallEndNotice("CALL_END*127.0.0.5", "127.0.0.5");   // the other console hangs up
            QTRY_COMPARE(cb->w->Calls.CallLineCount, 0);
        }
        QVERIFY(!g_SendRecordedDataThread.isRunning());
        QVERIFY(ChooseMenuEntry(cb->w->qMenuActions, "Open Report Manager"));
        QTRY_VERIFY(rm->isVisible());
        QCOMPARE(rm->qTrackTimeInfo->text(), QString("00:00"));
        QCOMPARE(rm->qRemainingTimeInfo->text(), QString("00:00"));
    }

    // The call ends while a compressed report is being converted for it: the line
    // and its page are gone when the conversion ends, and nothing more happens.
    void callEndsWhileConverting()
    {
        cb->pb->bench->demo.respond("59$Studio$127.0.0.5$9141$Loopback");
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        ReportFolder reports{env.root() + "/reports"};
        reports.write("old.mp3", 1);
        cb->answer("Studio", false);
        QPointer<CallPage> page = cb->shownPage();
        QVERIFY(page);
        CallBench::tile(page, 0)->GetStatusLabel()->setText("Connected");

        // The conversion lasts until the line has ended.
        std::atomic<bool> release{false};
        ReportFiles::Converter = [&release](const QByteArray &, const QByteArray &) {
            QElapsedTimer limit;
            limit.start();
            while (!release && limit.elapsed() < 20000)
                QThread::msleep(1);
            return 0;
        };
        struct Restore {
            ~Restore() { ReportFiles::Converter = nullptr; }
        } restore;
        QTimer hangUp;
        hangUp.setInterval(20);
        connect(&hangUp, &QTimer::timeout, [&] {
            if (!cb->w->m_DecodeAudioThread.isRunning() || release)
                return;
            cb->w->HandleCallEndNotice("CALL_END*127.0.0.5", "127.0.0.5");   // the other console hangs up
            release = true;
        });

        QVERIFY(ChooseMenuEntry(cb->w->qMenuActions, "Open Report Manager"));
        CReportListDialog *rm = g_MainForm.pReportListDialog;
        QTRY_VERIFY(rm->isVisible());
        dialogs.answer(reports.folder);
        QTest::mouseClick(rm->m_pBrowseReportBtn, Qt::LeftButton);
        ClickRow(rm->m_pReportListTable, 0);
        hangUp.start();
        QTest::mouseClick(rm->m_pPlayReportDialogBtn, Qt::LeftButton);
        hangUp.stop();
        QVERIFY(release);
        QTRY_VERIFY(page.isNull());
        QCOMPARE(cb->w->Calls.CallLineCount, 0);
        QVERIFY(!g_SendRecordedDataThread.isRunning());
        QVERIFY(!dialogs.texts().contains("Unsupported Report Format."));
    }

    // The line a report is refused for ends while its message waits (the other
    // console hangs up, the line's participant is dropped): the line and its tab
    // go at once, its page leaves the phone area, and the code the message held
    // reads on through that page, which is deleted once the message has returned.
    void lineEndsDuringItsMessage_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("the other console hangs up") << "hang up";
        QTest::newRow("the line's participant dropped") << "dropped";
    }
    void lineEndsDuringItsMessage()
    {
        QFETCH(QString, end);
        cb->pb->bench->demo.respond("59$Studio$127.0.0.5$9141$Loopback");
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        ReportFolder reports{env.root() + "/reports"};
        reports.write("old.mp3", 1);   // no decoder: refused with a message
        cb->answer("Studio", false);
        QPointer<CallPage> page = cb->shownPage();
        QVERIFY(page);
        CallBench::tile(page, 0)->GetStatusLabel()->setText("Connected");
        // The engine's index of the line, as the engine would have numbered it.
        const int line = 3;
        cb->name(0)->setProperty("BackendIndex", line);
        bool ended = false;
        dialogs.onExec([&](QDialog *dialog) {
            auto *box = qobject_cast<CMsgBox *>(dialog);
            if (ended || !box || box->textLabel()->text() != "Unsupported Report Format.")
                return;
            ended = true;
            if (end == "hang up") {
                cb->w->HandleCallEndNotice("CALL_END*127.0.0.5", "127.0.0.5");
            } else {
                cb->w->RemoveCallLine(line);
                cb->w->DisconnectFromRemote();
            }
            QCOMPARE(cb->w->Calls.CallLineCount, 0);
            QCOMPARE(cb->calls()->columnCount(), 0);
            QVERIFY(page);
            QVERIFY(page->Retired());
            QCOMPARE(g_MainForm.phoneAreaStackWidget->indexOf(page), -1);
        });
        QVERIFY(ChooseMenuEntry(cb->w->qMenuActions, "Open Report Manager"));
        CReportListDialog *rm = g_MainForm.pReportListDialog;
        QTRY_VERIFY(rm->isVisible());
        dialogs.answer(reports.folder);
        QTest::mouseClick(rm->m_pBrowseReportBtn, Qt::LeftButton);
        ClickRow(rm->m_pReportListTable, 0);
        QTest::mouseClick(rm->m_pPlayReportDialogBtn, Qt::LeftButton);
        QVERIFY(ended);
        QTRY_VERIFY(page.isNull());
        QVERIFY(!g_SendRecordedDataThread.isRunning());
    }
};

QTEST_MAIN(TstReportCallEnd)
#include "tst_report_call_end.moc"
