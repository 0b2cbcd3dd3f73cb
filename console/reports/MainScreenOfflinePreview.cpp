// Listening to a report outside calls on the main output device, and seeking
// by the preview thumbs.

#include "AudioObjects.h"
#include "CMsgBox.h"
#include "CWavFilePlayer.h"
#include "DialogSeam.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "PlainText.h"
#include "TraceLog.h"
#include "ReportDialogs.h"
#include "ReportFiles.h"
#include "ThumbLabel.h"
#include "WavFormat.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <limits>

namespace {

CPreviewOfflineReportProgress *Op()
{
    return g_MainForm.pPreviewOfflineReportProgress;
}

void Inform(const QString &text)
{
    CMsgBox box("Information", text);
}

// Start and Pause swap places, so one of them is shown at a time. SeekPreviewByThumb reads an
// enabled Start button as "not playing now".
void ShowPlaying(CPreviewOfflineReportProgress *op, bool playing)
{
    op->m_pStartPreviewButton->setVisible(!playing);
    op->m_pStartPreviewButton->setEnabled(!playing);
    op->m_pPausePreviewButton->setVisible(playing);
    op->m_pPausePreviewButton->setEnabled(playing);
}

}

void MainScreen::OpenPreviewOfflineReportDialog()
{
    if (CallsOpen()) {
        Inform("Report cann't be previewed while call is in progress.");
        return;
    }
    CPreviewOfflineReportProgress *op = Op();
    if (!op)
        return;
    op->m_pOfflineReportNameLabel->clear();
    op->m_pOfflineReportNameLabel->setToolTip(QString());
    op->m_pDecoderProcesslabel->hide();
    OfflinePlayPath.clear();
    PreviewPaused = false;
    DialogSeam::exec(op->Dialog);
}

void MainScreen::OpenReportToPreview()
{
    CPreviewOfflineReportProgress *op = Op();
    // Kept in a member because ClosePreviewDialog must be able to discard it while openFile() is
    // still waiting; the null test below notices that.
    ReportFileDialog = NewReportFileDialog(op->Dialog, ReportFolder);
    ReportFileDialog->setStyleSheet("border:0px");
    const QString chosen = DialogSeam::openFile(ReportFileDialog);
    // Closed with the preview meanwhile (an incoming call): its choice is dropped.
    if (!ReportFileDialog)
        return;
    DiscardFileDialog(ReportFileDialog);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    OfflineReportPath = chosen;
    // A file without a report suffix also drops the earlier choice: StartPlayOfflineReport then
    // finds an empty path and returns.
    if (!ReportFiles::HasReportSuffix(OfflineReportPath)) {
        OfflineReportPath.clear();
        return;
    }
    op->m_pOfflineReportNameLabel->setText(OfflineReportPath);
    op->m_pOfflineReportNameLabel->setToolTip(PlainText::Shown(OfflineReportPath));
    OfflinePlayPath = OfflineReportPath;
    ReportFolder = ReportFiles::FolderOf(OfflineReportPath);
    PreviewPaused = false;
}

// Resumes a paused report or starts the chosen one from its beginning. A compressed report is
// first converted to a WAV file in the temp folder, then the file is measured, and only then does
// the player get its offsets.
void MainScreen::StartPlayOfflineReport()
{
    CPreviewOfflineReportProgress *op = Op();
    if (OfflineReportPath.isEmpty())
        return;
    CWavFilePlayer *player = CWavFilePlayer::instance();
    // Must come before the test of the Stop button: that button stays enabled during a pause, so
    // the other order would return without resuming.
    if (PreviewPaused) {
        player->Resume();
        ShowPlaying(op, true);
        PreviewPaused = false;
        return;
    }
    if (op->m_pStopPreviewButton->isEnabled())
        return;
    // Both previews share one conversion thread, so a conversion still running is ended before a
    // new one can start.
    if (m_DecodeAudioThread.isRunning())
        m_DecodeAudioThread.Stop();
    if (m_pDecodingTimer->isActive()) {
        m_pDecodingTimer->stop();
        op->m_pDecoderProcesslabel->hide();
    }
    QString playable = OfflineReportPath;
    const QString suffix = ReportFiles::CompressedSuffix(OfflineReportPath);
    if (!suffix.isEmpty()) {
        playable = ReportFiles::ConvertedWavPath(OfflineReportPath, suffix, GetTempFolderPath());
        OfflinePlayPath = playable;
        // On false the dialog may already be destroyed, so op must not be used on this path.
        if (!DecodeForPlay(OfflineReportPath, playable, op->Dialog))
            return;
    }
    // A report that cannot be opened does not start, silently.
    PCMWAVEFORMAT format;
    // Fills PreviewDataStart, PreviewDataSize and PreviewByteRate, which the offsets below and the
    // progress display depend on. The false silences only the message for a file that cannot be
    // opened; a malformed one is still reported.
    if (!MeasurePreviewFile(playable, &format, false))
        return;
    const int device = g_MainForm.outputDeviceCb->currentIndex();
    if (device == -1)
        return;   // no output device chosen: nothing starts, silently
    player->SetFileName(playable);
    player->StartOffset = 0;
    // Offsets count from the start of the file, header included. With data at 44 and 176400 bytes
    // of it, playing runs from 44 to 176444.
    player->EndOffset = PreviewDataStart + PreviewDataSize;
    player->PlayPosition = PreviewDataStart;
    // A device that cannot play has been named; the window stays as it was.
    if (!player->Play(device, playable, int(format.nSamplesPerSec), format.nChannels == 1))
        return;
    ShowPlaying(op, true);
    op->m_pStopPreviewButton->setEnabled(true);
    m_pOfflinePreviewTimer->start(10);
    op->m_pOpenReportButton->setEnabled(false);
}

// The Stop button stays enabled, which marks the preview as still open, and PreviewPaused makes
// the next Start resume it.
void MainScreen::PauseOfflineReportInPreview()
{
    CWavFilePlayer::instance()->Pause();
    ShowPlaying(Op(), false);
    PreviewPaused = true;
}

void MainScreen::StopPlayOfflineReport()
{
    CPreviewOfflineReportProgress *op = Op();
    // An enabled Stop button means a preview is open. Without one only the pause flag is cleared,
    // so a repeated call does not touch the player.
    if (!op || !op->m_pStopPreviewButton->isEnabled()) {
        PreviewPaused = false;
        return;
    }
    CWavFilePlayer *player = CWavFilePlayer::instance();
    player->Stop();
    ShowPlaying(op, false);
    op->m_pStopPreviewButton->setEnabled(false);
    op->m_pOpenReportButton->setEnabled(true);
    player->PlayPosition = 0;
    m_pOfflinePreviewTimer->stop();
    op->m_pPreviewprogressBar->setValue(0);
    op->Thumb->move(90, op->Thumb->y());
    PreviewPaused = false;
}

// Shows the position in thousandths of the data. With 100000 of 400000 bytes played the bar gets
// 250 and the thumb goes to 250 * 300 / 1000 + 90 = 165.
void MainScreen::ShowOfflineReportPreviewProgress()
{
    CPreviewOfflineReportProgress *op = Op();
    CWavFilePlayer *player = CWavFilePlayer::instance();
    // PlayPosition includes the header, so the data start is taken off; a position before the
    // data, such as the 0 set on stopping, counts as nothing played.
    const quint64 played = quint64(qMax<qint64>(0, player->PlayPosition - PreviewDataStart));
    const quint64 value = PreviewDataSize ? played * 1000 / PreviewDataSize : 0;
    if (value <= 1000)
        op->m_pPreviewprogressBar->setValue(int(value));
    op->Thumb->move(int(qMin<quint64>(value, 1000)) * 300 / 1000 + 90, op->Thumb->y());
    op->Thumb->setToolTip(QString::number(played / qMax<quint32>(1, PreviewByteRate)) + " secs");
    if (player->IsPlaying() && player->EndOfFile)
        StopPlayOfflineReport();
}

// Ends conversion and playback before the dialog closes. Discarding the file dialog makes a
// waiting OpenReportToPreview drop its choice.
void MainScreen::ClosePreviewDialog()
{
    if (m_DecodeAudioThread.isRunning())
        m_DecodeAudioThread.Stop();
    if (m_pDecodingTimer && m_pDecodingTimer->isActive())
        m_pDecodingTimer->stop();
    OfflineReportPath.clear();
    PreviewDataSize = 0;
    StopPlayOfflineReport();
    DiscardFileDialog(ReportFileDialog);
    if (Op())
        Op()->Dialog->CloseNow();
}

// A drag of a preview thumb to x in its window. The position lands on a whole
// sample frame of the report's data; a drag outside the track ends the preview.
bool MainScreen::SeekPreviewByThumb(int x, int kind)
{
    CWavFilePlayer *player = CWavFilePlayer::instance();
    // At least 1, since the frame size is a divisor below.
    const qint64 frame = qMax(1, PreviewFrameBytes);
    // Maps d pixels on a track of the given width to a file offset. With 100000 data bytes at 44,
    // 4-byte frames and d = 100 of 300, p is 33333, cut to 33332, giving 33376. Left of the track
    // it returns the largest value, which both callers treat as past the end.
    auto position = [&](int d, int width) -> qint64 {
        if (d < 0)
            return std::numeric_limits<qint64>::max();
        const qint64 p = qint64(PreviewDataSize) * d / width;
        return PreviewDataStart + p / frame * frame;
    };
    if (kind == ThumbLabel::OfflinePreview) {
        CPreviewOfflineReportProgress *op = Op();
        // A paused preview cannot be dragged either, because pausing enables the Start button.
        if (!op || !op->m_pStopPreviewButton->isEnabled() || op->m_pStartPreviewButton->isEnabled())
            return false;
        m_pOfflinePreviewTimer->stop();
        const int d = x - 90;
        op->m_pPreviewprogressBar->setValue(qBound(0, d * 1000 / 300, 1000));
        const qint64 p = position(d, 300);
        player->StartOffset = p;
        player->PlayPosition = p;
        player->SeekPending = 1;
        // Restarted before the end test, because StopPlayOfflineReport stops this timer; in the
        // other order it would tick on after the stop.
        m_pOfflinePreviewTimer->start(10);
        if (p >= PreviewDataStart + qint64(PreviewDataSize))
            StopPlayOfflineReport();
        return true;
    }
    if (kind == ThumbLabel::PlaylistPreview) {
        CPlayListManagerDialog *pm = g_MainForm.pPlayListManagerDialog;
        if (!pm || !pm->m_pStopReportButton->isEnabled())
            return false;
        m_pReportPreviewTimer->stop();
        const int d = x - 610;
        pm->m_pReportFileProgressBar->setValue(qBound(0, d * 1000 / 200, 1000));
        const qint64 p = position(d, 200);
        player->StartOffset = p;
        player->PlayPosition = p;
        player->SeekPending = 1;
        m_pReportPreviewTimer->start(10);
        // The limit here is the report's end point, not the end of its data: dragging beyond the
        // chosen end stops the preview.
        if (p >= player->EndOffset) {
            pm->m_pStartReportButton->hide();
            pm->m_pStartReportButton->setEnabled(false);
            pm->m_pPauseReportButton->show();
            pm->m_pPauseReportButton->setEnabled(true);
            StopReportInPreview();
        }
        return true;
    }
    return true;
}
