// Converting compressed reports and the last-used folders file.

#include "AfterWaits.h"
#include "CMsgBox.h"
#include "CallLines.h"
#include "CallPage.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "Timings.h"
#include "TraceLog.h"
#include "Paths.h"
#include "ReportDialogs.h"
#include "ReportFiles.h"


#include <QTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

const char *const FilePathsName = "ORVIFilePaths.orvi";
const char *const LoadingStyle =
    "border:1px solid #380202; background-color: qlineargradient(x1: 0, y1: 0, x2: 0.7, y2: 0.7,stop: 0 #eea588, "
    "stop: 1 #542715 );; font: bold 10px;color: white; border-radius: 4px; padding: 1px; "
    "qproperty-alignment: AlignCenter;";

}

// QSaveFile writes beside the target and replaces it only on commit(), so a failed open, write or
// commit leaves the previous file as it was. The order of the six folders is the file's format:
// LoadFilePaths takes them back by position, so both lists must change together.
void MainScreen::SaveFilePaths()
{
    QSaveFile file(GetTempFolderPath() + FilePathsName);
    const QByteArray bytes = ReportFiles::EncodeFolders(
        {ReportFolder, ImageFolder, SendFileFolder, RecordingFolder, SpareFolder, ReportManagerFolder});
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        TraceCritical(0, " -> in MainScreen::SaveFilePaths()", " last-used folders not written\n");
}

void MainScreen::LoadFilePaths()
{
    PlaylistFiles::Folder();
    QFile file(GetTempFolderPath() + FilePathsName);
    if (file.open(QIODevice::ReadOnly)) {
        // At most 64 KiB is read, however large the file is. The indexing below needs
        // DecodeFolders to return at least six entries for whatever bytes it gets.
        const QStringList f = ReportFiles::DecodeFolders(file.read(64 * 1024));
        ReportFolder = f[0];
        ImageFolder = f[1];
        SendFileFolder = f[2];
        RecordingFolder = f[3];
        SpareFolder = f[4];
        ReportManagerFolder = f[5];
        return;
    }
    // The desktop's own folders; Linux has no all-users pictures folder, so the
    // user's pictures stand in for it. Empty where the desktop names none.
    const QString documents = Paths::documents();
    ReportFolder = "./";
    ImageFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    SendFileFolder = documents;
    RecordingFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    SpareFolder = documents;
    ReportManagerFolder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

// The console carries no decoder for compressed reports: each kind is
// recognised and refused, and nothing is written.
int MainScreen::DecodeReportToWav(const char *source, const char *target)
{
    // Without a Converter the result is 0, and DecodeForPlay accepts nothing but 1.
    return ReportFiles::Converter ? ReportFiles::Converter(QByteArray(source), QByteArray(target)) : 0;
}

void DecodeAudioThread::run()
{
    MainScreen *w = MainScreen::existingInstance();
    if (!w)
        return;
    // Runs on the worker thread; the window's thread reads DecodeResult after its wait. The two
    // temporary byte arrays live until the call returns, which keeps the pointers valid.
    w->DecodeResult = w->DecodeReportToWav(SourcePath.toLocal8Bit().constData(), TargetPath.toLocal8Bit().constData());
}

// Starts the conversion thread and waits in a nested event loop, so timers and clicks are still
// served. Another call can therefore begin during the wait and replace SourcePath; the outer call
// then finds a foreign path and returns false.
bool MainScreen::RunDecode(const QString &source, const QString &target)
{
    if (m_pDecodingTimer)
        m_pDecodingTimer->start(Timings::ms(Timings::DecodingTick));
    // -1 means no result yet. It survives if the thread ends without a window, and the final test
    // then fails.
    DecodeResult = -1;
    m_DecodeAudioThread.SourcePath = source;
    m_DecodeAudioThread.TargetPath = target;
    QEventLoop loop;
    // Connected before the start so that the end cannot be missed. The signal is emitted by the
    // worker and queued to this thread, so a finish between the isRunning() test and exec() still
    // ends the loop.
    connect(&m_DecodeAudioThread, &QThread::finished, &loop, &QEventLoop::quit);
    m_DecodeAudioThread.start();
    if (m_DecodeAudioThread.isRunning()) {
        AfterWaits::Scope wait;
        loop.exec();
    }
    return DecodeResult != -1 && m_DecodeAudioThread.SourcePath == source;
}

bool MainScreen::DecodeForPlay(const QString &source, const QString &target, QWidget *window)
{
    // The QPointer turns null when the widget is destroyed. After the wait the raw pointer is only
    // compared with null, never followed.
    const QPointer<QWidget> shown = window;
    if (window)
        window->setEnabled(false);
    const bool ours = RunDecode(source, target);
    // The wait runs the event loop: a logout meanwhile takes the window, and the
    // dialog the caller reads on, with it.
    if (window && !shown)
        return false;
    if (shown)
        shown->setEnabled(true);
    // Another conversion has taken over or none gave a result, so the operator gets no message.
    if (!ours)
        return false;
    if (DecodeResult != 1) {
        CMsgBox box("Information", "Unsupported Report Format.");
        return false;
    }
    return true;
}

// One tick of the "Loading" text. It goes to the first place that applies: the visible offline
// preview, the visible playlist manager, else the current call page. The tick that finds the
// thread ended still writes its text, then stops the timer and hides or restores the control.
void MainScreen::OnShowDecodingProcess()
{
    // Runs 0, 1, 2, 0 and so on, which keeps it a valid index into the three texts.
    const int step = DecodingDots;
    const bool decoding = m_DecodeAudioThread.isRunning();
    auto advance = [this] { DecodingDots = (DecodingDots + 1) % 3; };
    auto finish = [this] {
        m_pDecodingTimer->stop();
        DecodingDots = 0;
    };
    MainForm &f = g_MainForm;

    if (f.pPreviewOfflineReportProgress && f.pPreviewOfflineReportProgress->Dialog->isVisible()) {
        QLabel *label = f.pPreviewOfflineReportProgress->m_pDecoderProcesslabel;
        label->show();
        label->setText(QStringList{"Loading...", "Loading......", "Loading........."}.at(step));
        advance();
        if (!decoding) {
            finish();
            label->hide();
        }
        return;
    }
    if (f.pPlayListManagerDialog && f.pPlayListManagerDialog->Window->isVisible()) {
        CPlayListManagerDialog *pm = f.pPlayListManagerDialog;
        // PreviewSelectedReport stores the row before it converts. With -1 no row's button can
        // show the progress, so the Browse button does.
        const int row = pm->m_pBrowseReportpushButton->property("SelectedRow").toInt();
        if (row == -1) {
            pm->m_pBrowseReportpushButton->setText(QStringList{"Loading.", "Loading..", "Loading..."}.at(step));
            advance();
            if (!decoding) {
                finish();
                pm->m_pBrowseReportpushButton->setText("Add New Report");
            }
            return;
        }
        auto *button = qobject_cast<QAbstractButton *>(pm->m_pReportsTable->cellWidget(row, 1));
        if (button)
            button->setText(QStringList{"Loading..", "Loading....", "Loading......"}.at(step));
        advance();
        if (!decoding) {
            finish();
            if (button)
                button->setText("Preview");
        }
        return;
    }
    if (CallLines::Count() <= 0) {
        m_pDecodingTimer->stop();
        return;
    }
    CallPage *page = CallLines::CurrentLinePage();
    QLabel *label = page ? page->m_pReportTimeLabel : nullptr;
    if (!label)
        return;
    // Only the tick that finds the label hidden shows and styles it; later ticks change just the
    // text.
    if (label->isHidden()) {
        label->show();
        label->setStyleSheet(LoadingStyle);
    }
    label->setText(QStringList{"Loading..", "Loading....", "Loading......"}.at(step));
    advance();
    if (!decoding) {
        finish();
        label->hide();
    }
}
