// The Playlist Manager's preview pane: one report of the playlist under edit
// played on the output device between its points, and its points set and reset.

#include "AudioObjects.h"
#include "CMsgBox.h"
#include "CWavFilePlayer.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "PlainText.h"
#include "ReportDialogs.h"
#include "ReportFiles.h"
#include "ThumbLabel.h"
#include "TraceLog.h"
#include "WavFormat.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace {

CPlayListManagerDialog *Pm()
{
    return g_MainForm.pPlayListManagerDialog;
}

void Inform(const QString &text)
{
    CMsgBox box("Information", text);
}

// The button sits in column 1 of the report table. The result is null when that cell holds no
// button, so callers test it. The playlist dialog itself must exist.
QAbstractButton *PreviewButton(int row)
{
    return qobject_cast<QAbstractButton *>(Pm()->m_pReportsTable->cellWidget(row, 1));
}

// Text that is not a whole non-negative number, an empty box included, counts as 0.
quint32 Seconds(const QLineEdit *edit)
{
    return edit->text().toUInt();
}

}

// Names the file to open: the report itself, or for a compressed one its converted copy in the
// temp folder. It neither converts nor checks that the copy exists; PreviewSelectedReport has the
// conversion done before it measures the file.
QString MainScreen::PlayableFileFor(const QString &reportPath) const
{
    const QString suffix = ReportFiles::CompressedSuffix(reportPath);
    return suffix.isEmpty() ? reportPath : ReportFiles::ConvertedWavPath(reportPath, suffix, GetTempFolderPath());
}

// Walks the WAV chunks and fills the Preview fields that playing, seeking and both progress
// displays share. They are written only on success, so after a false return they still describe
// the file measured before.
bool MainScreen::MeasurePreviewFile(const QString &playable, PCMWAVEFORMAT *format, bool tellUnopened)
{
    QFile file(playable);
    if (!file.open(QIODevice::ReadOnly)) {
        if (tellUnopened)
            CMsgBox box("Information", "The report " + playable + " cannot be opened.", CMsgBox::AsWritten{});
        return false;
    }
    WavWalk walk;
    const int result = WalkWavChunks(&file, &walk, true);
    if (result != WavOk) {
        Inform(WavResultText(result));
        return false;
    }
    *format = walk.Format;
    PreviewDataSize = walk.DataSize;
    PreviewDataStart = walk.DataStart;
    PreviewFrameBytes = qMax(1, int(walk.Format.nBlockAlign));
    // PreviewSelectedReport divides by this rate, so a header that gives 0 is replaced by
    // SampleRate * 4; a SampleRate of 8000 gives 32000 bytes a second.
    PreviewByteRate = walk.Format.nAvgBytesPerSec ? walk.Format.nAvgBytesPerSec : quint32(SampleRate) * 4u;
    return true;
}

// Puts bar and thumb at a point given in seconds. Point 30 of 120 sets the bar to 250 and moves
// the thumb 50 pixels, to 660. The products are made in 64 bits so that long reports do not wrap.
// A length of 0 puts both at the left edge.
void MainScreen::PlaceThumbForPoint(quint32 point, quint32 length)
{
    CPlayListManagerDialog *pm = Pm();
    if (length > 0) {
        pm->m_pReportFileProgressBar->setValue(int(quint64(point) * 1000 / length));
        pm->Thumb->setToolTip(QString::number(point) + " secs");
        const int x = int(quint64(point) * 200 / length);
        pm->Thumb->move(610 + x, pm->Thumb->y());
        // Integer division makes x 0 for small points too: second 1 of 300 gives 200 / 300 = 0.
        if (x == 0) {
            pm->Thumb->setGeometry(610, 180, 16, 16);
            pm->Thumb->setText("n");
        }
    } else {
        pm->m_pReportFileProgressBar->setValue(0);
        pm->Thumb->setToolTip("0 secs");
        pm->Thumb->move(610, pm->Thumb->y());
        pm->Thumb->setText("n");
    }
}

// Ends a running preview, resets the pane, finds the chosen report, converts it if compressed,
// measures it and loads its points. Playing starts later, in PlayReportInPreview. An early return
// leaves the pane open, without newly loaded points.
void MainScreen::PreviewSelectedReport()
{
    CPlayListManagerDialog *pm = Pm();
    // Done before the new file is measured, because stopping places the thumb with the old
    // report's PreviewLengthSecs.
    if (pm->m_pStopReportButton->isEnabled())
        StopReportInPreview();
    pm->m_pPlaylistModifiedLabel->show();
    pm->m_pBackgroundFame3->show();
    pm->Thumb->show();
    pm->m_pClosePMDialogButton->hide();
    pm->m_pClosePlaylistManagerDialogButton2->hide();
    pm->m_pClosePlaylistManagerDialogButton3->show();
    pm->m_pBackgroundFame2->setStyleSheet("border-right: 0px; border-left:0px solid #380202; "
                                          "border-top:5px solid #380202; border-bottom:5px solid #380202;");
    pm->m_pBackgroundFame3->setStyleSheet("border-left: 0px; border-right:5px solid #380202; "
                                          "border-top:5px solid #380202; border-bottom:5px solid #380202;");
    pm->Window->setFixedWidth(839);
    pm->m_pReportPreviewGB->setTitle("Report Preview");
    pm->m_pReportStartPointEdit->setEnabled(true);
    pm->m_pReportEndPointEdit->setEnabled(true);
    pm->m_pStartReportButton->setEnabled(true);
    pm->m_pStartReportButton->show();
    pm->m_pPauseReportButton->setEnabled(false);
    pm->m_pPauseReportButton->hide();
    pm->m_pStopReportButton->setEnabled(false);
    pm->m_pResetButton->setEnabled(true);
    pm->qDefaultRB->setChecked(true);

    const QString name = PlaylistUnderEdit();
    Playlist *playlist = MatchingPlaylist(name);
    QString path;
    int row = -1;
    // With no selected row the report is the one whose button was clicked. sender() is null unless
    // a signal led here, and then there is nothing to preview.
    if (SelectedReportRow == -1) {
        auto *button = qobject_cast<QAbstractButton *>(sender());
        if (!button)
            return;
        button->setEnabled(false);
        path = button->property("Path").toString();
        if (playlist) {
            const QByteArray raw = path.toLocal8Bit();
            // Records keep the path as local 8-bit bytes, so it is compared in that form. The
            // first match wins; without one row stays -1.
            for (int j = 0; j < playlist->Records.size() && row < 0; ++j) {
                if (playlist->Records.at(j).ReportPath == raw)
                    row = j;
            }
        }
    } else {
        row = SelectedReportRow;
        QAbstractButton *button = PreviewButton(row);
        if (!button)
            return;
        button->setEnabled(false);
        path = button->property("Path").toString();
    }
    // Must be set before DecodeForPlay: its wait runs the timer tick that reads this row to choose
    // the button showing "Loading".
    pm->m_pBrowseReportpushButton->setProperty("SelectedRow", row);
    // The colon matters beyond display: SetPointForReport and ResetPlayPointsToPreviewReport do
    // nothing while the name has none.
    pm->ShowPreviewName(name + ':' + PlaylistFiles::LastComponent(path), path);

    const QString playable = PlayableFileFor(path);
    // A plain WAV file is its own playable file and skips the conversion. After a false return the
    // dialog may be gone, so pm is not used again.
    if (playable != path && !DecodeForPlay(path, playable, pm->Window))
        return;
    PCMWAVEFORMAT format;
    if (!MeasurePreviewFile(playable, &format))
        return;
    if (PreviewDataSize == 0) {
        Inform("Report doesn't contain any data.");
        return;
    }
    // Whole seconds, rounded down: 100000 bytes at 32000 a second make 3, and a report shorter
    // than a second has length 0.
    PreviewLengthSecs = PreviewDataSize / PreviewByteRate;
    pm->m_pReportStartPointEdit->setEnabled(false);
    pm->m_pReportEndPointEdit->setEnabled(false);

    if (playlist) {
        // The "previous" choice is enabled again below only if the playlist's file on disk holds
        // this report, since the reset takes its points from there.
        pm->qPreviousRB->setEnabled(false);
        const QByteArray raw = path.toLocal8Bit();
        for (int j = 0; j < playlist->Records.size(); ++j) {
            PlaylistRecord &record = playlist->Records[j];
            QTableWidgetItem *item = pm->m_pReportsTable->item(j, 0);
            // Other rows get their Preview button back and lose the selection; the row under
            // preview keeps its button disabled. A path listed more than once passes through the
            // steps below each time, so the boxes end up with the last entry's points.
            if (record.ReportPath != raw) {
                if (QAbstractButton *b = PreviewButton(j))
                    b->setEnabled(true);
                if (item)
                    item->setSelected(false);
                continue;
            }
            for (const PlaylistRecord &saved : PlaylistFiles::ReadRecords(playlist->FilePath)) {
                if (saved.ReportPath == raw) {
                    pm->qPreviousRB->setEnabled(true);
                    break;
                }
            }
            if (item) {
                pm->m_pReportsTable->setCurrentItem(item);
                item->setSelected(true);
            }
            // The cast makes a negative point very large (-1 becomes 4294967295), so it is reset
            // to 0 like one beyond the end.
            if (quint32(record.StartPoint) > PreviewLengthSecs) {
                record.StartPoint = 0;
                pm->m_pReportStartPointEdit->setText("0");
            } else {
                pm->m_pReportStartPointEdit->setText(QString::number(quint32(record.StartPoint)));
                PlaceThumbForPoint(quint32(record.StartPoint), PreviewLengthSecs);
            }
            // An end point of 0 stands for the end of the report. With a length of 120, both 0 and
            // 150 become 120.
            if (record.EndPoint == 0 || quint32(record.EndPoint) > PreviewLengthSecs)
                record.EndPoint = qint32(PreviewLengthSecs);
            pm->m_pReportEndPointEdit->setText(QString::number(quint32(record.EndPoint)));
            pm->m_pEndPointDisplayLabel->setText(QString::number(PreviewLengthSecs) + 's');
        }
    }
    PreviewPaused = false;
}

// Resumes after a pause; otherwise it measures the file again, turns the two points from seconds
// into file offsets and starts the player.
void MainScreen::PlayReportInPreview()
{
    CPlayListManagerDialog *pm = Pm();
    pm->m_pSetStartButton->setEnabled(true);
    pm->m_pSetStopButton->setEnabled(true);
    CWavFilePlayer *player = CWavFilePlayer::instance();
    // Resuming keeps the player's offsets, so the points are not read again.
    if (PreviewPaused) {
        player->Resume();
        pm->m_pStartReportButton->setEnabled(false);
        pm->m_pStartReportButton->hide();
        pm->m_pPauseReportButton->setEnabled(true);
        pm->m_pPauseReportButton->show();
        PreviewPaused = false;
        return;
    }
    pm->m_pDeletePlaylistButton->setEnabled(false);
    pm->m_pRemoveReportFromListButton->setEnabled(false);
    const QString path = pm->PreviewPath();
    if (path.isEmpty())
        return;
    const int dot = path.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    if (suffix != QLatin1String("wav") && ReportFiles::CompressedSuffix(path).isEmpty())
        return;
    const QString playable = PlayableFileFor(path);
    PCMWAVEFORMAT format;
    // Measured at each fresh start, because the offline preview writes the same Preview fields.
    if (!MeasurePreviewFile(playable, &format))
        return;
    const quint32 start = Seconds(pm->m_pReportStartPointEdit), end = Seconds(pm->m_pReportEndPointEdit);
    player->SetFileName(playable);
    player->SeekPending = 1;
    // With data at 44 and 32000 bytes a second, start point 5 becomes 44 + 160000 = 160044.
    // Widening before the multiplication keeps large offsets from wrapping at 32 bits.
    player->StartOffset = PreviewDataStart + qint64(start) * PreviewByteRate;
    player->EndOffset = PreviewDataStart + qint64(end) * PreviewByteRate;
    player->PlayPosition = player->StartOffset.load();
    const int device = g_MainForm.outputDeviceCb->currentIndex();
    if (device == -1)
        return;   // no output device chosen: nothing plays, silently
    // A device that cannot play has been named; nothing plays, so the list stays editable.
    if (!player->Play(device, playable, int(format.nSamplesPerSec), format.nChannels == 1)) {
        pm->m_pDeletePlaylistButton->setEnabled(true);
        pm->m_pRemoveReportFromListButton->setEnabled(true);
        return;
    }
    // Enabled only once the player has started. From here on this button's state tells stopping,
    // seeking, setting and resetting points that a preview is open.
    pm->m_pStopReportButton->setEnabled(true);
    pm->m_pStartReportButton->setEnabled(false);
    pm->m_pStartReportButton->hide();
    pm->m_pPauseReportButton->setEnabled(true);
    pm->m_pPauseReportButton->show();
    pm->m_pBrowseReportpushButton->setEnabled(false);
    m_pReportPreviewTimer->start(10);
    PreviewPaused = false;
}

// Stop stays enabled, so the preview still counts as open: a point set now takes the paused
// position, and a reset is refused.
void MainScreen::PauseReportInPreview()
{
    CPlayListManagerDialog *pm = Pm();
    CWavFilePlayer::instance()->Pause();
    pm->m_pStartReportButton->setEnabled(true);
    pm->m_pStartReportButton->show();
    pm->m_pPauseReportButton->setEnabled(false);
    pm->m_pPauseReportButton->hide();
    PreviewPaused = true;
}

// Undoes what PlayReportInPreview changed if a preview is open. The row buttons and the pause flag
// are restored in either case, and without a dialog nothing happens.
void MainScreen::StopReportInPreview()
{
    CPlayListManagerDialog *pm = Pm();
    if (!pm)
        return;
    if (pm->m_pStopReportButton->isEnabled()) {
        pm->m_pSetStartButton->setEnabled(false);
        pm->m_pSetStopButton->setEnabled(false);
        CWavFilePlayer *player = CWavFilePlayer::instance();
        player->Stop();
        m_pReportPreviewTimer->stop();
        pm->m_pStartReportButton->setEnabled(true);
        pm->m_pStartReportButton->show();
        pm->m_pPauseReportButton->setEnabled(false);
        pm->m_pPauseReportButton->hide();
        pm->m_pStopReportButton->setEnabled(false);
        pm->m_pDeletePlaylistButton->setEnabled(true);
        pm->m_pRemoveReportFromListButton->setEnabled(true);
        pm->m_pBrowseReportpushButton->setEnabled(true);
        player->PlayPosition = 0;
        player->StartOffset = 0;
        player->EndOffset = 0;
        // The thumb returns to the start point, not the left edge. It needs PreviewLengthSecs of
        // the report just stopped.
        PlaceThumbForPoint(Seconds(pm->m_pReportStartPointEdit), PreviewLengthSecs);
    }
    for (int r = 0; r < pm->m_pReportsTable->rowCount(); ++r) {
        if (QAbstractButton *b = PreviewButton(r))
            b->setEnabled(true);
    }
    PreviewPaused = false;
}

void MainScreen::ShowReportPreviewProgress()
{
    CPlayListManagerDialog *pm = Pm();
    CWavFilePlayer *player = CWavFilePlayer::instance();
    // Read once, so that the bar, the tooltip and the end test agree even if the player moves on
    // meanwhile.
    const qint64 position = player->PlayPosition;
    const quint64 played = quint64(qMax<qint64>(0, position - PreviewDataStart));
    const int maximum = pm->m_pReportFileProgressBar->maximum();
    // Limited to the bar's maximum before the cast to int. With a maximum of 1000 and 100000 of
    // 400000 bytes played it is 250, which puts the thumb at 610 + 50 = 660.
    const int value = PreviewDataSize ? int(qMin<quint64>(played * quint64(maximum) / PreviewDataSize, quint64(maximum))) : 0;
    pm->m_pReportFileProgressBar->setValue(value);
    pm->Thumb->move(610 + value * 200 / qMax(1, maximum), pm->Thumb->y());
    pm->Thumb->setToolTip(QString::number(played / qMax<quint32>(1, PreviewByteRate)) + " secs");
    // Stops at the end point or the end of the file, whichever comes first.
    if (player->IsPlaying() && (position >= player->EndOffset || player->EndOfFile))
        StopReportInPreview();
}

// Sets the start (or end) point of the first record of the report under preview
// to the preview's position in whole seconds; marks the playlist modified.
void MainScreen::SetPointForReport(bool start)
{
    CPlayListManagerDialog *pm = Pm();
    if (!pm->m_pPreviewReportName->text().contains(':'))
        return;
    const QString name = PlaylistUnderEdit();
    if (Playlist *playlist = MatchingPlaylist(name)) {
        const QByteArray raw = pm->PreviewPath().toLocal8Bit();
        for (PlaylistRecord &record : playlist->Records) {
            if (record.ReportPath != raw)
                continue;
            const qint64 played = qMax<qint64>(0, CWavFilePlayer::instance()->PlayPosition - PreviewDataStart);
            const bool active = pm->m_pStopReportButton->isEnabled();
            // While a preview is open the position counts, in whole seconds: 112000 bytes at 32000
            // a second give 3. Otherwise the start becomes 0 and the end the full length.
            const quint32 t = active ? quint32(played / qMax<quint32>(1, PreviewByteRate)) : (start ? 0 : PreviewLengthSecs);
            // A refused point returns here, before the record, the box or the modified mark
            // changes.
            if (start && Seconds(pm->m_pReportEndPointEdit) < t) {
                Inform("Start point should be less than stop point");
                return;
            }
            if (!start && Seconds(pm->m_pReportStartPointEdit) > t) {
                Inform("Stop point should be greater than start point");
                return;
            }
            (start ? record.StartPoint : record.EndPoint) = qint32(t);
            (start ? pm->m_pReportStartPointEdit : pm->m_pReportEndPointEdit)->setText(QString::number(t));
            break;
        }
    }
    MarkPlaylistModified(name);
}

void MainScreen::SetPlayPointForReport()
{
    SetPointForReport(true);
}

void MainScreen::SetEndPointForReport()
{
    SetPointForReport(false);
}

// Gives the report its full length or its saved points back, depending on the radio button. It
// walks the file with its own variables, so the shared Preview fields stay untouched, and a file
// that cannot be read ends the reset without a message.
void MainScreen::ResetPlayPointsToPreviewReport()
{
    CPlayListManagerDialog *pm = Pm();
    if (!pm->m_pPreviewReportName->text().contains(':'))
        return;
    // PlayReportInPreview has already turned the points into offsets, so new ones would not reach
    // a preview that is open.
    if (pm->m_pStopReportButton->isEnabled()) {
        Inform("Stop preview and reset playpoints");
        return;
    }
    const QString path = pm->PreviewPath();
    if (path.isEmpty())
        return;
    QFile file(PlayableFileFor(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    WavWalk walk;
    if (WalkWavChunks(&file, &walk, true) != WavOk)
        return;
    // The same fallback as in MeasurePreviewFile, so that both arrive at the same length for a
    // file.
    const quint32 rate = walk.Format.nAvgBytesPerSec ? walk.Format.nAvgBytesPerSec : quint32(SampleRate) * 4u;
    const quint32 length = walk.DataSize / rate;
    const QString name = PlaylistUnderEdit();
    if (Playlist *playlist = MatchingPlaylist(name)) {
        const QByteArray raw = path.toLocal8Bit();
        // The points as the playlist's file holds them; changes made only in memory are not among
        // them.
        const QList<PlaylistRecord> saved = PlaylistFiles::ReadRecords(playlist->FilePath);
        for (PlaylistRecord &record : playlist->Records) {
            if (record.ReportPath != raw)
                continue;
            // The default covers the whole report, from 0 to its length, and applies to each
            // record with this path.
            if (pm->qDefaultRB->isChecked()) {
                record.StartPoint = 0;
                record.EndPoint = qint32(length);
                pm->m_pReportEndPointEdit->setText(QString::number(length));
                pm->m_pReportStartPointEdit->setText("0");
                pm->m_pReportFileProgressBar->setValue(0);
                pm->Thumb->move(610, pm->Thumb->y());
                pm->Thumb->setToolTip("0 secs");
                continue;
            }
            // The first saved entry with this path supplies the points. If there is none, the
            // record keeps what it has.
            for (const PlaylistRecord &s : saved) {
                if (s.ReportPath != raw)
                    continue;
                record.StartPoint = s.StartPoint;
                record.EndPoint = s.EndPoint;
                pm->m_pReportStartPointEdit->setText(QString::number(quint32(s.StartPoint)));
                pm->m_pReportEndPointEdit->setText(QString::number(quint32(s.EndPoint)));
                PlaceThumbForPoint(quint32(s.StartPoint), length);
                break;
            }
        }
    }
    MarkPlaylistModified(name);
}
