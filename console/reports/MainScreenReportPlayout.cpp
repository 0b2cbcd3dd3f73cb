// A report or a playlist played into a call line as its input source 2: the
// console reads the file at its own pace and shows track and remaining time;
// no audio and no command go to the engine.

#include "AudioObjects.h"
#include "CAudioCaptureMonitor.h"
#include "CMsgBox.h"
#include "CWavFileSource.h"
#include "CallLines.h"
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "DialogSeam.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "Paths.h"
#include "PlainText.h"
#include "ReportDialogs.h"
#include "ReportFiles.h"
#include "Timings.h"
#include "TraceLog.h"
#include "ViewState.h"
#include "WavFormat.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QSemaphore>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// Plays a report in appearance: a worker thread reads the WAV file tick by tick and counts frames,
// while the periodic AnimateReportSending turns that count into a label and a remaining time. Both
// sides meet in the shared CWavFileSource, whose Done flag says that a file has ended and whose
// Resume tells a playlist item (1) from a single report (0). PlayReportToCall hands over one
// report; PlayPlaylist, on a thread of its own, hands over item after item and waits for Done in
// between. Once both threads have ended, the next display tick clears the line or starts the
// repeat that is chosen.
const char *const BlinkOn =
    "border:1px solid #380202; background-color: qlineargradient(x1: 0, y1: 0, x2: 0.7, y2: 0.7,stop: 0 #eea588, "
    "stop: 1 #542715 );; font: bold 10px;color: white; border-radius: 4px; padding: 1px;";
// Differs from BlinkOn in the text colour alone, red for white, so alternating the two makes the
// text flash.
const char *const BlinkOff =
    "border:1px solid #380202; background-color: qlineargradient(x1: 0, y1: 0, x2: 0.7, y2: 0.7,stop: 0 #eea588, "
    "stop: 1 #542715 );; font: bold 10px;color: red; border-radius: 4px; padding: 1px;";

CReportListDialog *Rm()
{
    return g_MainForm.pReportListDialog;
}

void EnableInput2(CallPage *page, bool on)
{
    if (page->m_pInputSource2VolumeSlider)
        page->m_pInputSource2VolumeSlider->setEnabled(on);
    if (page->m_pInputSource2SpeakerButton)
        page->m_pInputSource2SpeakerButton->setEnabled(on);
}

// Keeps three places in step: the selector, its Current_Device property and, while a call line
// exists, InputSource2 of the current tab. The selector must exist; the callers here test it
// first.
void SetSelector(CallPage *page, int index)
{
    page->m_pInputSource2Combo->setCurrentIndex(index);
    page->m_pInputSource2Combo->setProperty("Current_Device", index);
    if (CallLines::Count() > 0) {
        if (QWidget *tab = CallLines::CurrentTab())
            tab->setProperty("InputSource2", index);
    }
}

// A null track time leaves the one shown as it is, which the display tick uses to change the
// remaining time alone. The remaining time is written on every call.
void SetTimes(const QString &track, const QString &remaining)
{
    if (!Rm())
        return;
    if (!track.isNull())
        Rm()->qTrackTimeInfo->setText(track);
    Rm()->qRemainingTimeInfo->setText(remaining);
}

// The byte range of a playlist item, or why it cannot be played (`start` and
// `end` are set only when the text is empty).
QString ItemRange(const QString &path, const PlaylistRecord &record, int *start, int *end)
{
    QFile file(path);
    WavWalk walk;
    if (!file.open(QIODevice::ReadOnly) || WalkWavChunks(&file, &walk, false) != WavOk)
        return "The report " + path + " is missing or not a WAV file.";
    const std::optional<PlaylistFiles::ItemBytes> bytes =
        PlaylistFiles::ItemRange(walk, record, quint32(SampleRate) * 4u);
    if (!bytes)
        return "The report " + path + " cannot be played from " + QString::number(quint32(record.StartPoint))
               + " s:\nits audio ends before that point or is too long for a playlist.";
    *start = int(bytes->start);
    *end = int(bytes->end);
    return QString();
}

}

// The playlist thread writes CurrentReportPath while the display reads it. The copy is made under
// the lock, and the caller works on its own string afterwards.
QString MainScreen::CurrentReportPathCopy()
{
    QMutexLocker lock(&m_csReportPath);
    return CurrentReportPath;
}

// Reads from the participant tiles whether anyone on the current line is connected; the first tile
// whose status says so settles it. The two outputs describe the line and not the tile, so it makes
// no difference which one matched, and they are written only when the result is true. It reads
// widgets, so it has to run on the GUI thread.
bool MainScreen::CurrentLineBinding(int *backendIndex, bool *hostConference)
{
    CallPage *page = CallLines::CurrentLinePage();
    if (!page || !page->m_pParticipantsTable)
        return false;
    QTableWidget *tiles = page->m_pParticipantsTable;
    for (int r = 0; r < tiles->rowCount(); ++r) {
        for (int c = 0; c < tiles->columnCount(); ++c) {
            // An empty cell, or a widget of another kind, casts to null and is passed over.
            auto *tile = dynamic_cast<ConferenceParticipantWidget *>(tiles->cellWidget(r, c));
            if (!tile || !tile->GetStatusLabel() || tile->GetStatusLabel()->text() != QLatin1String("Connected"))
                continue;
            *backendIndex = CallLines::CurrentBackendIndex();
            *hostConference = CallLines::CurrentLineIsHostedConference();
            return true;
        }
    }
    return false;
}

// The selector from the playout state: "Playlist" while a playlist item is
// set, "Report" while a report still plays, else "Off".
void MainScreen::RederiveSelector(CallPage *page)
{
    // Called when a choice came back empty: the playout was not touched, so the selector returns
    // to what is playing. Resume is asked first because the send thread also runs during a
    // playlist item and would give 1 for it.
    const int index = CWavFileSource::instance()->Resume == 1 ? 2 : (g_SendRecordedDataThread.isRunning() ? 1 : 0);
    SetSelector(page, index);
    if (index == 0) {
        CheckForByPassAudioDevice2();
        EnableInput2(page, false);
    }
}

// How PlayReportToCall ends when it refuses a file: by then the display timer is stopped, so no
// later tick would put the line back.
void MainScreen::ReportLineOff(CallPage *page)
{
    SetSelector(page, 0);
    CheckForByPassAudioDevice2();
    EnableInput2(page, false);
}

// Starts one report on the shown line. The earlier playlist, decoding and display timer are
// stopped first, a compressed file is converted, and the WAV is checked before its name reaches
// the source. Only then is the send thread fed and the display timer started, so a refused file
// leaves no timer running for it.
void MainScreen::PlayReportToCall(QString path)
{
    CallPage *page = CallLines::ShownPage();
    if (CallLines::Count() <= 0 || !page || !page->m_pInputSource2Combo
        || page->m_pInputSource2Combo->currentText() != QLatin1String("Report"))
        return;
    CWavFileSource *source = CWavFileSource::instance();
    RequestedReportPath = path;
    if (path.isEmpty()) {
        RederiveSelector(page);
        return;
    }
    // With Resume at 0 the send thread takes the file as a whole report, from its first sample to
    // the end of its data, and not as a playlist range.
    source->SetResume(0);
    ReportFolder = ReportFiles::FolderOf(path);
    if (m_PlaylistThread.isRunning())
        m_PlaylistThread.Stop();
    // The send thread reads only while Done is 0. A 1 left by the report before would end its loop
    // without this one being opened.
    source->Done = 0;
    m_pReportSendingTimer->stop();
    if (m_DecodeAudioThread.isRunning())
        m_DecodeAudioThread.Stop();
    m_pDecodingTimer->stop();

    QString playable = path;
    const QString suffix = ReportFiles::CompressedSuffix(path);
    if (!suffix.isEmpty()) {
        playable = ReportFiles::ConvertedWavPath(path, suffix, GetTempFolderPath());
        // The wait runs the event loop: the call line may end meanwhile, its page with it.
        const QPointer<CallPage> shown = page;
        // The order of the tests matters: the guard is looked at after RunDecode has waited, and
        // the plain page pointer is used again only once the guard has passed.
        if (!RunDecode(path, playable) || !shown || shown->Retired())
            return;
        if (DecodeResult != 1) {
            CMsgBox box("Information", "Unsupported Report Format.");
            ReportLineOff(page);
            return;
        }
    }
    QFile file(playable);
    WavWalk walk;
    // A file that does not open is given a failing result, so the one test below refuses it as
    // well; whether it exists then picks the wording.
    const int result = file.open(QIODevice::ReadOnly) ? WalkWavChunks(&file, &walk, false) : WavNotRiff;
    file.close();
    if (result != WavOk) {
        CMsgBox box("Information", file.exists() ? WavResultText(result) : "The report " + path + " cannot be opened.",
                    CMsgBox::AsWritten{});
        ReportLineOff(page);
        return;
    }
    // A header naming zero bytes per second would divide by zero, so four bytes for each sample
    // period stand in. With 1,800,000 data bytes at 176,400 per second the length is 10 s, the
    // part second being dropped.
    const quint32 rate = walk.Format.nAvgBytesPerSec ? walk.Format.nAvgBytesPerSec : quint32(SampleRate) * 4u;
    ReportLengthSecs = qint32(walk.DataSize / rate);
    // The remaining time is passed back as it stands, because SetTimes would otherwise overwrite
    // it; the next display tick brings the new one.
    SetTimes(ReportFiles::MinutesSeconds(quint32(ReportLengthSecs)), Rm() ? Rm()->qRemainingTimeInfo->text() : QString());
    source->SetFileName(playable);
    {
        QMutexLocker lock(&m_csReportPath);
        CurrentReportPath = path;
    }
    // Nobody connected on the line: nothing reads the report, and the first
    // display tick finds the playout ended.
    int backend = 0;
    bool host = false;
    if (CurrentLineBinding(&backend, &host)) {
        g_SendRecordedDataThread.BackendIndex = backend;
        g_SendRecordedDataThread.HostConference = host;
        g_SendRecordedDataThread.Feed();
    }
    m_pReportSendingTimer->start(Timings::ms(Timings::ReportDisplay));
}

// Reads the named file a quarter of a second of audio per tick (at the file's
// own rate, from its first sample to the end of its data or of the playlist
// item) and counts the frames read. The samples go nowhere: the engine has no report input.
void SendRecordedDataThread::run()
{
    MainScreen *w = MainScreen::existingInstance();
    CWavFileSource *source = CWavFileSource::existingInstance();
    if (!w || !source) {
        GoesOn([] { return false; });
        return;
    }
    // At least 1, so that a timing of 0 does not turn the waits below into a busy loop.
    const int tick = qMax(1, Timings::ms(Timings::ReportTick));
    std::vector<char> block;
    // The inner loop plays files until Done is raised or a stop is asked for. The outer one enters
    // it again when a new file was handed over just as it was ending.
    do {
        while (source->Done == 0 && !StopRequested()) {
            QFile *file = source->File;
            if (!file) {
                bool mono = false;
                const int opened = source->Open(&mono);
                // Counted anew for each opened file, since the remaining time is measured from
                // that file's start.
                w->ReportSentSamples = 0;
                if (opened != 0)
                    break;
                file = source->File;
                if (!file) {
                    // Nothing new to open yet.
                    Pause(tick);
                    continue;
                }
                const qint64 dataEnd = source->Walk.DataStart + source->Walk.DataSize;
                // A playlist item keeps the position it was opened at unless that lies before the
                // audio, and its end is cut to the end of the data. With data from byte 44 to
                // 1,044, an item end of 2,000 becomes 1,044; a whole report runs from 44 to 1,044.
                if (source->Resume == 1) {
                    if (file->pos() < source->Walk.DataStart)
                        file->seek(source->Walk.DataStart);
                    source->EndPosition = qMin<qint64>(source->EndPosition, dataEnd);
                } else {
                    file->seek(source->Walk.DataStart);
                    source->EndPosition = dataEnd;
                }
                source->Clear();
                continue;
            }
            // Done can be raised from another thread after the loop's test, as
            // ChoosePlaylistToPlay does. Going back to that test ends the loop before another
            // block is read.
            if (source->Done)
                continue;
            const qint64 remaining = source->EndPosition - file->pos();
            if (remaining <= 0) {
                // Closed before Done goes up: PlayPlaylist names the next item once it sees the 1,
                // and this loop opens a file only when none is held.
                source->CloseFile();
                source->Done = 1;
                // The pause gives PlayPlaylist a tick to set Done back to 0; if it does, this same
                // loop goes on with the next item.
                Pause(tick);
                continue;
            }
            // The file stays open and neither its position nor the count moves, so lifting the
            // pause continues at the same sample.
            if (w->ReportPaused) {
                Pause(tick);
                continue;
            }
            // At 44,100 frames a second and 4 bytes a frame, a tick takes 11,025 frames or 44,100
            // bytes; with 10,000 bytes left, just those. The lower bounds of 1 cover a block size
            // of 0, which is divided by below, and a rate under 4.
            const qint64 frame = qMax<qint64>(1, source->Walk.Format.nBlockAlign);
            const qint64 framesPerTick = qMax<qint64>(1, qint64(source->FileRate) / 4);
            const qint64 want = qMin(framesPerTick * frame, remaining);
            if (qint64(block.size()) < want)
                block.resize(size_t(want));
            const qint64 got = file->read(block.data(), want);
            // A read error or a file shorter than its header says counts as the end of the report,
            // so the loop does not try the same spot for ever.
            if (got <= 0) {
                source->CloseFile();
                source->Done = 1;
                Pause(tick);
                continue;
            }
            // Whole frames and not bytes, so that dividing by the file's rate gives seconds
            // whatever the channel count or sample width.
            w->ReportSentSamples += got / frame;
            Pause(tick);
        }
        // Where Done was raised from outside, the loop ends with the file still open; an end
        // reached by reading has closed it already.
        if (source->Done == 1 && source->File)
            source->CloseFile();
    } while (GoesOn([] {
        // Feed leaves a file handed over now to this run.
        const CWavFileSource *next = CWavFileSource::existingInstance();
        return next && next->Done == 0 && next->NewFile == 1;
    }));
}

// One display tick, with three outcomes. A playlist thread running without the send thread is
// between items, and nothing changes. With neither running the playout is over: a playlist may
// start again, or the line is cleared and the repeat mode applied. Otherwise the label is
// refreshed and blinks, and a single report gets its remaining time.
void MainScreen::AnimateReportSending()
{
    if (CallLines::Count() <= 0)
        return;
    CallPage *page = CallLines::CurrentLinePage();
    if (!page || !page->m_pInputSource2Combo)
        return;
    CWavFileSource *source = CWavFileSource::instance();
    const bool playlistRunning = m_PlaylistThread.isRunning();
    const bool sending = g_SendRecordedDataThread.isRunning();
    if (playlistRunning && !sending)
        return;
    if (!playlistRunning && !sending) {
        if (source->Resume == 1) {
            const QList<PlaylistRecord> records = PlaylistFiles::Read(CurrentPlaylistPath).records;
            if (!QFileInfo::exists(CurrentPlaylistPath))
                return;
            // The playlist counts as finished when the last path handed over is that of its last
            // record, or when it has no records. Resume then drops to 0, and unless the playlist
            // is repeated the tick goes on to clear the line.
            if (records.isEmpty() || CurrentReportPathCopy() == records.last().Path())
                source->SetResume(0);
            if (PlaylistRepeat == 0) {
                RepeatPlaylistPath.clear();
            } else if (!RepeatPlaylistPath.isEmpty()) {
                // The playlist starts over before the clearing below is reached, so the line is
                // not switched off between rounds. With PlaylistRepeat at 1, ChoosePlaylistToPlay
                // takes the remembered path and asks nothing.
                CAudioCaptureMonitor::instance()->Stop();
                EnableInput2(page, true);
                ReportLabelBlink = 0;
                SetSelector(page, 2);
                ChoosePlaylistToPlay();
                CheckForByPassAudioDevice2();
                return;
            }
            if (source->Resume == 1)
                return;
        }
        SetSelector(page, 0);
        if (QWidget *tab = CallLines::CurrentTab())
            tab->setProperty("TalkbackSource", g_MainForm.TalkbackDeviceCb->currentIndex());
        CheckForByPassAudioDevice2();
        m_pReportSendingTimer->stop();
        SetTimes("00:00", "00:00");
        ReportPaused = false;
        if (page->m_pReportTimeLabel)
            page->m_pReportTimeLabel->hide();
        ReportLabelBlink = 0;
        source->SetResume(0);

        CReportListDialog *rm = Rm();
        if (!rm || !rm->qRepeatOnRB->isChecked()) {
            RequestedReportPath.clear();
            RepeatCycleStart = -1;
            return;
        }
        if (RequestedReportPath.isEmpty())
            return;
        QString next;
        auto advance = [&] {
            // Wraps from the last row to the first: with three reports, 2 is followed by 0. The
            // folder comes from the report just played and not from the one now listed, so the
            // stored names still match it.
            RepeatReportIndex = RepeatReportIndex + 1 < RepeatReportList.size() ? RepeatReportIndex + 1 : 0;
            next = ReportFiles::FolderOf(RequestedReportPath) + '/' + RepeatReportList.value(RepeatReportIndex);
            rm->m_pReportListTable->selectRow(RepeatReportIndex);
        };
        if (rm->qCurrentRepeatRB->isChecked()) {
            next = RequestedReportPath;
            RepeatCycleStart = -1;
        } else if (rm->qAllPlayAndRepeatRB->isChecked()) {
            RepeatCycleStart = -1;
            advance();
        } else if (rm->qAllPlayRB->isChecked()) {
            // The round starts at the row played first and ends before that row would come again.
            // Started at row 1 of three, it records 1 and goes on to 2, then 0; the row after 0 is
            // 1, so it stops there.
            if (RepeatCycleStart == -1)
                RepeatCycleStart = RepeatReportIndex;
            const int following = RepeatReportIndex + 1 < RepeatReportList.size() ? RepeatReportIndex + 1 : 0;
            if (following == RepeatCycleStart || RepeatReportList.size() <= 1) {
                RequestedReportPath.clear();
                RepeatCycleStart = -1;
                return;
            }
            advance();
        }
        // With none of the three modes checked nothing was chosen, and the line stays cleared.
        if (next.isEmpty())
            return;
        EnableInput2(page, true);
        ReportLabelBlink = 0;
        // The selector was set to 0 above, and PlayReportToCall takes a path only while it reads
        // "Report".
        SetSelector(page, 1);
        CAudioCaptureMonitor::instance()->Stop();
        PlayReportToCall(next);
        CheckForByPassAudioDevice2();
        return;
    }

    QLabel *label = page->m_pReportTimeLabel;
    const QString report = PlaylistFiles::LastComponent(CurrentReportPathCopy());
    if (label) {
        if (source->Resume == 0) {
            label->setText(report);
            label->setToolTip(PlainText::Shown(CurrentReportPathCopy()));
        } else {
            const QString text = PlaylistFiles::LastComponent(CurrentPlaylistPath) + ':' + report;
            label->setText(text);
            label->setToolTip(PlainText::Shown(text));
        }
        label->show();
        label->setStyleSheet(ReportLabelBlink == 1 ? BlinkOn : BlinkOff);
    }
    ReportLabelBlink = ReportLabelBlink == 1 ? 0 : 1;
    if (source->Resume == 0) {
        // A report of 90 s at 8,000 frames a second with 160,000 frames read has 90 - 20 = 70 s
        // left. The rate is held at 1 or more for the division, and the result at 0 or more
        // because the length was rounded down.
        const qint64 rate = qMax(1, source->FileRate.load());
        const qint64 left = qMax<qint64>(0, qint64(ReportLengthSecs) - ReportSentSamples / rate);
        SetTimes(QString(), ReportFiles::MinutesSeconds(quint32(left)));
    }
}

// Only raises the flag; the send thread then idles with its file open. The display goes on
// ticking, so the label still blinks while the remaining time stands still. PlaySelectedReport
// lowers the flag again.
void MainScreen::PauseSelectedReport()
{
    CReportListDialog *rm = Rm();
    if (!rm || !rm->m_pReportListTable->currentItem() || CallLines::Count() <= 0)
        return;
    if (PhoneAreaView == 2) {
        CMsgBox box("Information", "This functionality is available while you are on Call Page!");
        return;
    }
    if (g_MainForm.phoneAreaStackWidget->currentWidget())
        ReportPaused = true;
}

// Returns the shared flags to their resting state, with no file ended and no playlist item set.
// Neither thread is stopped here, and the file is closed only when asked.
void MainScreen::ReleaseReportFeed(bool closeFile)
{
    CWavFileSource *source = CWavFileSource::instance();
    source->Done = 0;
    source->SetResume(0);
    if (closeFile)
        source->CloseFile();
}

namespace {

// Disabling and enabling both go through this list, so a control added here is switched by both.
// The window must exist.
QList<QWidget *> PlaybackControls(CReportListDialog *rm)
{
    return {rm->m_pPlayReportDialogBtn, rm->qPauseReportBtn, rm->m_pStopReportDialogBtn, rm->qRepeatReportGB,
            rm->m_pReportListTable};
}

}

void MainScreen::DisableReportPlayback()
{
    CReportListDialog *rm = Rm();
    if (!rm)
        return;
    // The playout is over with the last line, also when the window is closed:
    // opened again, it shows no times of it.
    SetTimes("00:00", "00:00");
    // Controls of a hidden window can be left as they are, because OpenReportListDialog enables
    // them whenever it fills the window.
    if (!rm->isVisible())
        return;
    for (QWidget *control : PlaybackControls(rm))
        control->setEnabled(false);
}

void MainScreen::EnableReportPlayback()
{
    if (CReportListDialog *rm = Rm()) {
        for (QWidget *control : PlaybackControls(rm))
            control->setEnabled(true);
    }
}

// Acts only while the selector reads "Report", so a playlist is not stopped from here. The label,
// times and selector are reset on the spot because the display timer, whose tick does this at a
// natural end, is stopped too. Clearing RequestedReportPath leaves the repeat modes nothing to
// start again.
void MainScreen::StopSelectedReport()
{
    CReportListDialog *rm = Rm();
    if (!rm || !rm->m_pReportListTable->currentItem() || CallLines::Count() <= 0)
        return;
    if (PhoneAreaView == 2) {
        CMsgBox box("Information", "This functionality is available while you are on Call Page!");
        return;
    }
    CallPage *page = CallLines::ShownPage();
    if (!page || !page->m_pInputSource2Combo || page->m_pInputSource2Combo->currentText() != QLatin1String("Report"))
        return;
    if (m_DecodeAudioThread.isRunning())
        m_DecodeAudioThread.Stop();
    if (m_pDecodingTimer->isActive()) {
        m_pDecodingTimer->stop();
        if (page->m_pReportTimeLabel)
            page->m_pReportTimeLabel->hide();
    }
    CAudioCaptureMonitor::instance()->Stop();
    EnableInput2(page, false);
    m_pReportSendingTimer->stop();
    if (page->m_pReportTimeLabel)
        page->m_pReportTimeLabel->hide();
    ReportLabelBlink = 0;
    CWavFileSource::instance()->SetResume(0);
    SetSelector(page, 0);
    CheckForByPassAudioDevice2();
    RequestedReportPath.clear();
    ReportPaused = false;
    SetTimes("00:00", "00:00");
}

// --- Playlists ------------------------------------------------------------------

void MainScreen::ChoosePlaylistToPlay()
{
    CallPage *page = CallLines::CurrentLinePage();
    if (!page || !page->m_pInputSource2Combo)
        return;
    const QString folder = PlaylistFiles::Folder();
    QString chosen;
    // A repeated round takes the remembered path without a dialog. A fresh choice waits for the
    // user, and the page may go meanwhile, so the guard is tested before the page is used again.
    if (PlaylistRepeat == 1 && !RepeatPlaylistPath.isEmpty()) {
        chosen = RepeatPlaylistPath;
    } else {
        QPointer<CallPage> guard(page);
        chosen = DialogSeam::openFileName(page, "Choose playlist to play", folder, "Playlist Files (*.pla)");
        if (!chosen.isEmpty() && !QFileInfo::exists(chosen))
            return;
        if (!guard || guard->Retired())
            return;
    }
    // Stored even when empty: a cancelled choice leaves the running playout alone but removes the
    // path a repeat would start from.
    RepeatPlaylistPath = chosen;
    CWavFileSource *source = CWavFileSource::instance();
    if (chosen.isEmpty()) {
        RederiveSelector(page);
        return;
    }
    CurrentPlaylistPath = chosen;
    // Ends whatever report or item the send thread is reading; it closes the file itself on seeing
    // the 1.
    source->Done = 1;
    m_pReportSendingTimer->stop();
    if (m_PlaylistThread.isRunning())
        m_PlaylistThread.Stop();
    // The line the playlist is chosen for; whether someone there takes an item is
    // asked again at every item.
    PlaylistLineBound = CallLines::Count() > 0;
    PlaylistBackendIndex = PlaylistLineBound ? CallLines::CurrentBackendIndex() : 0;
    m_PlaylistThread.start();
    m_pDecodingTimer->start(Timings::ms(Timings::DecodingTick));
    ReportLabelBlink = 0;
    m_pReportSendingTimer->start(Timings::ms(Timings::ReportDisplay));
}

// False means either that nobody is connected or that a stop was asked for during the wait.
// PlayPlaylist tells the two apart by its own stop test at the next item.
bool MainScreen::ConnectedLineForPlaylist(int *backendIndex, bool *hostConference)
{
    // The line's widgets live on the GUI thread: it answers, and this thread waits
    // for the answer as long as nobody asks it to stop.
    struct Answer {
        QSemaphore ready;
        bool connected = false;
        int backendIndex = 0;
        bool hostConference = false;
    };
    // Shared because this thread may give up waiting while the queued call is still pending. The
    // call holds its own reference, so it writes into an Answer that still exists.
    auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(
        this,
        [this, answer] {
            answer->connected =
                CallLines::Count() > 0 && CurrentLineBinding(&answer->backendIndex, &answer->hostConference);
            answer->ready.release();
        },
        Qt::QueuedConnection);
    // Waits in steps of 10 ms so that a stop is noticed. Were the GUI thread itself waiting for
    // this thread to end, it could not answer, and an unlimited wait would hold both.
    while (!answer->ready.tryAcquire(1, 10)) {
        if (m_PlaylistThread.StopRequested())
            return false;
    }
    *backendIndex = answer->backendIndex;
    *hostConference = answer->hostConference;
    return answer->connected;
}

void PlaylistThread::run()
{
    if (MainScreen *w = MainScreen::existingInstance())
        w->PlayPlaylist();
}

// Runs in PlaylistThread. Each item waits for the one before it to end (the
// send thread raises the done flag), then names the next file and its range.
void MainScreen::PlayPlaylist()
{
    if (CurrentPlaylistPath.isEmpty())
        return;
    const PlaylistFiles::ReadResult read = PlaylistFiles::Read(CurrentPlaylistPath);
    // An incomplete last record is only traced; the complete records read from the playlist still
    // play.
    if (read.fragment)
        TraceCritical(0, " -> in MainScreen::PlayPlaylist()",
                      " playlist " + CurrentPlaylistPath + " ends with an incomplete record\n");
    if (read.records.isEmpty())
        return;
    CWavFileSource *source = CWavFileSource::instance();
    bool previousStarted = false;
    for (int i = 0; i < read.records.size(); ++i) {
        const PlaylistRecord &record = read.records.at(i);
        if (i == 0)
            source->Done = 1;
        // Waits only if the item before was handed to a connected line. After a skipped item
        // nothing is being read, so nobody would raise Done and the wait would not end.
        if (previousStarted) {
            while (source->Done != 1) {
                if (m_PlaylistThread.StopRequested())
                    return;
                QThread::msleep(1);
            }
        }
        if (m_PlaylistThread.StopRequested())
            return;
        // Lowered before the new file is ready: a send thread still in its loop finds no file to
        // open and pauses until the name is set below.
        source->Done = 0;
        previousStarted = false;
        const QString path = record.Path();
        source->SetResume(1);
        {
            QMutexLocker lock(&m_csReportPath);
            CurrentReportPath = path;
        }
        QString playable = path;
        const QString suffix = ReportFiles::CompressedSuffix(path);
        if (!suffix.isEmpty()) {
            playable = ReportFiles::ConvertedWavPath(path, suffix, GetTempFolderPath());
            // A converted file already in the temporary folder is used again, so a repeated round
            // does not decode it anew.
            if (!QFileInfo::exists(playable)
                && DecodeReportToWav(path.toLocal8Bit().constData(), playable.toLocal8Bit().constData()) != 1) {
                // A message box has to run on the GUI thread, so it is queued there, and the
                // playlist moves to the next item without waiting for it to be closed.
                QMetaObject::invokeMethod(this, [] { CMsgBox box("Information", "Unsupported Report Format."); },
                                          Qt::QueuedConnection);
                continue;
            }
        }
        int start = 0, end = 0;
        const QString refused = ItemRange(playable, record, &start, &end);
        if (!refused.isEmpty()) {
            QMetaObject::invokeMethod(
                this, [refused] { CMsgBox box("Information", refused, CMsgBox::AsWritten{}); }, Qt::QueuedConnection);
            continue;
        }
        source->SetFileName(playable, start, end);
        int backendIndex = 0;
        bool hostConference = false;
        if (ConnectedLineForPlaylist(&backendIndex, &hostConference)) {
            if (i == 0) {
                g_SendRecordedDataThread.BackendIndex = backendIndex;
                g_SendRecordedDataThread.HostConference = hostConference;
            }
            if (g_SendRecordedDataThread.Feed()) {
                // The line's packet delay is read where its widgets live.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        const CallPage *page = CallLines::CurrentLinePage();
                        if (page && page->m_pNetworkCompSlider)
                            ParticipantPacketDelaySlider(page->m_pNetworkCompSlider->value());
                    },
                    Qt::QueuedConnection);
            }
            // Set whatever Feed returned: the file has been handed over either way, and the next
            // item must wait for its end.
            previousStarted = true;
        }
    }
}
