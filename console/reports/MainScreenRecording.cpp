// Filing a report: the main input recorded into a WAV file while the recorder
// page shows, until "Stop Recording".

#include "CAudioCaptureMonitor.h"
#include "CMsgBox.h"
#include "CReportRecorder.h"
#include "CallPage.h"
#include "DialogSeam.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ReportFiles.h"
#include "TraceLog.h"

#include <QDir>
#include <QTimer>

namespace {
// A recording page of the phone area; null when none shows.
CallPage *RecordingPage()
{
    QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
    for (int i = 0; i < stack->count(); ++i)
        if (stack->widget(i)->property("Recorder").toInt() == 1)
            return static_cast<CallPage *>(stack->widget(i));
    return nullptr;
}
}

void MainScreen::FileReport()
{
    // The engine's call shown on a page of its own (a row's call) is a call in
    // progress as much as a call line.
    if (CallsOpen()) {
        CMsgBox box("Information", "File a Report Option is not available while your are on a call.");
        return;
    }
    // Before any recording was filed the dialog opens in the user's home, not
    // at the root of the file system.
    const QString folder = RecordingFolder.isEmpty() ? QDir::homePath() : RecordingFolder;
    const QString proposed = folder + "/Report.wav";
    const QString name =
        DialogSeam::saveFileName(this, "Save Recording File", proposed, "Wave Files (*.wav);;MP3 files (*.mp3)");
    if (name.isEmpty())
        return;
    // The report being recorded is not recorded over, by whatever name the
    // chosen file is reached: what it holds would go.
    if (CReportRecorder *recorder = CReportRecorder::existingInstance();
        recorder && recorder->IsRecording() && ReportFiles::SameFile(recorder->RecordingPath(), name)) {
        CMsgBox box("Information",
                    QStringLiteral("The report %1 is being recorded: choose another file for the next one.").arg(name),
                    CMsgBox::AsWritten{});
        return;
    }
    RecordingFolder = ReportFiles::FolderOf(name);
    const int device = g_MainForm.audioDeviceCb->currentIndex();
    TraceVerbose(32173, " -> in MainScreen::FileReport()", " file recording of file " + name + "requested\n");
    const int dot = name.lastIndexOf('.');
    const bool mp3 = dot >= 0 && name.mid(dot + 1) == QLatin1String("mp3");
    // A recording that did not start (no device chosen, a device or file the
    // recorder refused and named) leaves the phone buttons and the phonebook as
    // they were: a recording page would claim a recording that is not running.
    // The recording under way goes on, but where its device would not start
    // the next report once it had been stopped for it: its page then ends as
    // "Stop Recording" ends it.
    CReportRecorder *recorder = CReportRecorder::instance();
    if (!recorder->Record(device, name, mp3)) {
        if (CallPage *page = RecordingPage(); page && !recorder->IsRecording())
            page->CloseCallPage();
        return;
    }

    // The recording page brings the turning picture, "Stop Recording" (which ends
    // the recording and removes the page) and the picture's timer.
    auto *page = new CallPage(this);
    page->setProperty("Recorder", 1);
    QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
    stack->insertWidget(1, page);
    stack->setCurrentWidget(page);
    g_MainForm.phoneButtonsFrame->hide();
    if (RecordingBarTimer) {
        // A recording the recorder ended itself (the report reached its largest
        // size, or its file could not be set back after a refused write) ends as
        // "Stop Recording" ends it: a page left turning would claim a report
        // that no longer grows.
        connect(RecordingBarTimer, &QTimer::timeout, page, [page] {
            const CReportRecorder *recorder = CReportRecorder::existingInstance();
            if (recorder && recorder->IsRecording() && recorder->HasEnded())
                page->CloseCallPage();
        });
        RecordingBarTimer->start(80);
    }
}

void MainScreen::CloseRecorderPage()
{
    g_MainForm.phoneButtonsFrame->show();
    if (RecordingBarTimer)
        RecordingBarTimer->stop();
    if (CReportRecorder *recorder = CReportRecorder::existingInstance())
        recorder->Stop();
    if (CAudioCaptureMonitor *monitor = CAudioCaptureMonitor::existingInstance())
        monitor->Stop();
    // A "File a Report" chosen during a recording added a page of its own, whose
    // picture's timer the window no longer holds: every recording page goes,
    // and its timer with it. Walked from the end, so a removal moves no page
    // still to be looked at. Deleted later: "Stop Recording" is still being
    // handled on one of them.
    QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
    for (int i = stack->count() - 1; i >= 0; --i) {
        QWidget *page = stack->widget(i);
        if (page->property("Recorder").toInt() == 1) {
            stack->removeWidget(page);
            page->deleteLater();
        }
    }
}
