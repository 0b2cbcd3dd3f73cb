// The Playlist Manager: listing, editing and saving playlists, creating,
// saving under another name and deleting them.

#include "DialogSeam.h"
#include "CMsgBox.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "PlainText.h"
#include "TraceLog.h"
#include "ReportDialogs.h"
#include "WidgetStyle.h"
#include "ReportFiles.h"
#include "ThumbLabel.h"
#include "AudioObjects.h"
#include "WavFormat.h"

#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>

#include <utility>

namespace {

// Reads the pointer afresh from g_MainForm on each call and may give null. PlaylistUnderEdit,
// OpenPlaylistManagerDialog and ClosePMDialog test for that; the other methods here use the result
// directly, so they must run only while the dialog exists.
CPlayListManagerDialog *Pm()
{
    return g_MainForm.pPlayListManagerDialog;
}

const char *const FullFrameStyle = "border-right: 5px solid #380202; border-left:5px solid #380202; "
                                   "border-top:5px solid #380202; border-bottom:5px solid #380202;";
const char *const PreviewButtonStyle =
    "QPushButton{border: 1px solid gray; font: bold 10px; color: gray; border-radius:5px; background-color: "
    "qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, y2:0.955, stop:0 rgba(163, 195, 223, 255), stop:0.482955 "
    "rgba(255, 255, 255, 255), stop:1 rgba(180, 207, 230, 255));}QPushButton:pressed {background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);} QPushButton:disabled{ "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #dadbde, stop: 1 #f6f7fa);}";

// Not counted in PlaylistQuestionsOpen, so a notice, unlike a question, does not make
// ClosePMDialog hold back.
void Inform(const QString &text)
{
    CMsgBox box("Information", text);
}

// Appends at the end of the table. A row's number is also used as the index into AllPlaylists, so
// a caller that adds a row must append the matching Playlist too; otherwise previewing or deleting
// would act on the wrong file.
void AddPlaylistRow(QTableWidget *table, const QString &text, const QString &fileName)
{
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, 20);
    table->setColumnWidth(0, 200);
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(PlainText::Shown(fileName));
    table->setItem(row, 0, item);
}

// Compares the exact text and sets the selected state of each row, so rows with another name lose
// their selection. A name that no row carries leaves nothing selected.
void SelectRowsNamed(QTableWidget *table, const QString &name)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem *item = table->item(r, 0);
        if (!item)
            continue;
        const bool match = item->text() == name;
        if (match)
            table->setCurrentItem(item);
        item->setSelected(match);
    }
}

// Gives -1 when nothing is selected, the same value SelectedPlaylistRow and SelectedReportRow use
// for "none".
int FirstSelectedRow(QTableWidget *table)
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

}

// The preview label itself holds the name of the playlist being edited; there is no separate
// variable. Only the part before the first colon counts: "Morning:news.wav" gives "Morning". An
// empty label, as after a deletion, gives an empty name.
QString MainScreen::PlaylistUnderEdit() const
{
    CPlayListManagerDialog *pm = Pm();
    return pm ? pm->m_pPreviewReportName->text().section(':', 0, 0) : QString();
}

// The comparison is case-sensitive: "news" does not find "News.pla". The pointer refers to an
// element of AllPlaylists, so use it before the list next gains or loses an entry. Null means that
// no such playlist is listed.
Playlist *MainScreen::MatchingPlaylist(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (Playlist &p : AllPlaylists) {
        if (p.FileName() == name + ".pla")
            return &p;
    }
    return nullptr;
}

// Rows must be added in the order of the playlist's Records, because RemoveReportFromReportList
// uses the row number as the index of the record to drop.
void MainScreen::AddReportRow(const QString &path)
{
    QTableWidget *table = Pm()->m_pReportsTable;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, 20);
    table->setColumnWidth(0, 224);
    table->setColumnWidth(1, 50);
    auto *item = new QTableWidgetItem(PlaylistFiles::LastComponent(path));
    // The cell shows just the last component, so the full path is kept as item data;
    // RemoveReportFromReportList compares it with the path in preview.
    item->setData(Qt::UserRole, path);
    item->setToolTip(PlainText::Shown(path));
    table->setItem(row, 0, item);
    auto *preview = new QPushButton("Preview");
    preview->setToolTip("Preview");
    preview->setProperty("Path", path);
    preview->setStyleSheet(PreviewButtonStyle);
    connect(preview, &QPushButton::clicked, this, &MainScreen::PreviewSelectedReport);
    table->setCellWidget(row, 1, preview);
}

// The label text is the modified flag: AskToSaveModifiedPlaylist and SavePlaylist search it for
// the word "Modified". Rewording the text here without changing those searches would let edits go
// without a question.
void MainScreen::MarkPlaylistModified(const QString &text)
{
    Pm()->m_pPlaylistModifiedLabel->setText(text + " : Modified");
    Pm()->m_pSavePlaylistBtn->setEnabled(true);
}

// Emptying the text is what drops the flag. Hiding the label, as
// ResetPlaylistManagerToPlaylistsPane does, leaves the flag set.
void MainScreen::ClearPlaylistModified()
{
    Pm()->m_pPlaylistModifiedLabel->clear();
    Pm()->m_pSavePlaylistBtn->setEnabled(false);
}

// Returns 1 for yes; AskToSaveModifiedPlaylist takes 2 as no and anything else as unanswered. Pass
// true for aboutTheEdit when the question is whether to save the edit, so that a close held
// meanwhile does not ask it again.
int MainScreen::AskPlaylistQuestion(const QString &text, bool aboutTheEdit)
{
    ++PlaylistQuestionsOpen;
    // The answer can be read as soon as the constructor returns, so the wait happens inside it.
    // The counter is raised around just this line, which is how ClosePMDialog can tell that a
    // question is open.
    CMsgBox box("Yes_No", text);
    --PlaylistQuestionsOpen;
    // What came meanwhile to close the manager goes on once the code that asked
    // has acted on the answer; the end that came has not begun if it was held.
    if (PlaylistQuestionsOpen == 0 && (EndHeld != 0 || ManagerCloseHeld) && !ShutdownStarted) {
        if (aboutTheEdit)
            EditAskedMeanwhile = true;
        // A zero timer runs from the event loop, after the calling code has returned, and not in
        // the middle of its handling of the answer.
        QTimer::singleShot(0, this, &MainScreen::AfterPlaylistQuestion);
    }
    return box.result;
}

void MainScreen::AfterPlaylistQuestion()
{
    if (PlaylistQuestionsOpen > 0)
        return;   // another question asks now; it runs this once answered
    // Both requests are taken and reset before either is acted on, so one that arrives during
    // Shutdown or ClosePMDialog is kept as a new one. An end takes precedence over a close. An
    // EndHeld of 2 calls Shutdown(true), any other nonzero value Shutdown(false).
    const int end = std::exchange(EndHeld, 0);
    const bool close = std::exchange(ManagerCloseHeld, false);
    if (!ShutdownStarted) {
        if (end != 0)
            Shutdown(end == 2);
        else if (close && PlaylistManagerWindow() && PlaylistManagerWindow()->isVisible())
            ClosePMDialog();
    }
    // Reset last, because ClosePMDialog above reaches AskToSaveModifiedPlaylist, which must still
    // see the flag.
    EditAskedMeanwhile = false;
}

// The save question. False when the changes stay marked: they could not be
// saved, or the question was closed without an answer (Escape, its close), which
// leaves the edit as it stands rather than dropping it for the user.
bool MainScreen::AskToSaveModifiedPlaylist()
{
    if (!Pm()->m_pPlaylistModifiedLabel->text().contains("Modified"))
        return true;
    // Asked once already while what closes the manager now waited for the
    // answer: that answer stands, a closed question included.
    if (EditAskedMeanwhile)
        return false;
    const int answer = AskPlaylistQuestion("Do you want to save modified Playlist", true);
    if (answer == 1) {
        SaveModifiedPlaylist();
        // SaveModifiedPlaylist returns nothing; a mark that is still there is the sign that the
        // file was not written.
        return !Pm()->m_pPlaylistModifiedLabel->text().contains("Modified");
    }
    if (answer != 2)
        return false;
    // The answer was no: reading the file again replaces the edited records in memory and in the
    // table. LoadPlaylists does not touch the mark, so it is cleared separately.
    LoadPlaylists();
    ClearPlaylistModified();
    return true;
}

// Leaves just the list of playlists, at a width of 266, with a border on all four sides.
// PreviewSelectedPlaylist does the reverse: it widens the window to 534 and drops the border where
// the two panes meet.
void MainScreen::ResetPlaylistManagerToPlaylistsPane()
{
    CPlayListManagerDialog *pm = Pm();
    pm->m_pBackgroundFame1->setStyleSheet(FullFrameStyle);
    pm->m_pClosePMDialogButton->show();
    pm->m_pClosePlaylistManagerDialogButton1->show();
    pm->m_pPlaylistModifiedLabel->hide();
    pm->m_pBackgroundFame2->hide();
    pm->m_pBackgroundFame3->hide();
    pm->Thumb->hide();
    pm->Window->setFixedWidth(266);
}

// Rebuilds the table and AllPlaylists from the folder at each opening, then returns to the
// playlist and report that ClosePMDialog remembered. Nothing is opened while a call is in
// progress.
void MainScreen::OpenPlaylistManagerDialog()
{
    if (CallsOpen()) {
        Inform("Playlists cannot be managed while call is in progress.");
        return;
    }
    CPlayListManagerDialog *pm = Pm();
    if (!pm)
        return;
    ResetPlaylistManagerToPlaylistsPane();
    pm->m_pClosePlaylistManagerDialogButton2->hide();
    pm->m_pClosePlaylistManagerDialogButton3->hide();

    const QDir folder(PlaylistFiles::Folder());
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    pm->m_pPlaylistTable->clearContents();
    pm->m_pPlaylistTable->setRowCount(0);
    AllPlaylists.clear();
    pm->m_pDeletePlaylistButton->setEnabled(false);
    pm->m_pSavePlaylistButton->setEnabled(false);
    for (const QFileInfo &entry : entries) {
        AddPlaylistRow(pm->m_pPlaylistTable, PlaylistFiles::BaseName(entry.fileName()), entry.fileName());
        Playlist playlist;
        playlist.FilePath = entry.absoluteFilePath();
        // An entry that is empty or not a regular file still gets its row and a Playlist without
        // records, which keeps row numbers and list indexes in step.
        if (entry.isFile() && entry.size() > 0)
            playlist.Records = PlaylistFiles::ReadRecords(playlist.FilePath);
        AllPlaylists.append(playlist);
    }
    if (pm->m_pPlaylistTable->rowCount() > 0)
        pm->m_pDeletePlaylistButton->setEnabled(true);

    for (QWidget *w : {static_cast<QWidget *>(pm->m_pReportStartPointEdit),
                       static_cast<QWidget *>(pm->m_pReportEndPointEdit), static_cast<QWidget *>(pm->m_pStartReportButton),
                       static_cast<QWidget *>(pm->m_pPauseReportButton), static_cast<QWidget *>(pm->m_pStopReportButton),
                       static_cast<QWidget *>(pm->m_pSetStartButton), static_cast<QWidget *>(pm->m_pSetStopButton),
                       static_cast<QWidget *>(pm->m_pResetButton)})
        w->setEnabled(false);
    pm->m_pPauseReportButton->hide();
    pm->m_pReportsTable->clearContents();
    pm->m_pReportsTable->setRowCount(0);
    pm->m_pBrowseReportpushButton->setEnabled(false);
    pm->m_pReportStartPointEdit->setText("0");
    pm->m_pStartPointDisplayLabel->setText("0s");
    pm->m_pReportEndPointEdit->setText("0");
    pm->m_pEndPointDisplayLabel->setText("0s");
    // "0" stands for no playlist chosen; SaveReportsAsPlaylist checks for it and then proposes no
    // name.
    pm->m_pPreviewReportName->setText("0");
    pm->m_pReportFileProgressBar->setValue(0);
    pm->Thumb->move(610, pm->Thumb->y());
    // Must come before the preview below, which would otherwise find an old mark and ask whether
    // to save it.
    ClearPlaylistModified();

    // The folder may have changed since the manager was closed, so the remembered row is checked
    // against the new count. The playlist comes first because previewing it fills the report
    // table.
    if (SelectedPlaylistRow != -1 && SelectedPlaylistRow < pm->m_pPlaylistTable->rowCount()) {
        PreviewSelectedPlaylist(SelectedPlaylistRow, 0);
        if (SelectedReportRow != -1) {
            PreviewSelectedReport();
            // The remembered report is used for one opening; ClosePMDialog sets it again.
            SelectedReportRow = -1;
        }
    }
    DialogSeam::exec(pm->Window);
}

// Shows the reports of the playlist at this row and makes it the one under edit. The column is
// ignored, and a row outside AllPlaylists does nothing.
void MainScreen::PreviewSelectedPlaylist(int row, int)
{
    CPlayListManagerDialog *pm = Pm();
    if (row < 0 || row >= AllPlaylists.size())
        return;
    pm->Thumb->move(610, pm->Thumb->y());
    // The edit stays open, so the selection goes back from the row just chosen to the playlist
    // that is still being edited.
    if (!AskToSaveModifiedPlaylist()) {
        SelectRowsNamed(pm->m_pPlaylistTable, PlaylistUnderEdit());
        return;
    }
    pm->m_pDeletePlaylistButton->setEnabled(true);
    pm->m_pSavePlaylistButton->setEnabled(true);
    // An enabled stop button is taken as the sign that there is a preview to stop before the
    // controls change.
    if (pm->m_pStopReportButton->isEnabled())
        StopReportInPreview();
    pm->m_pPlaylistModifiedLabel->show();
    pm->m_pBackgroundFame2->show();
    pm->m_pClosePlaylistManagerDialogButton2->show();
    pm->m_pClosePMDialogButton->hide();
    pm->m_pClosePlaylistManagerDialogButton1->hide();
    pm->m_pBackgroundFame3->hide();
    pm->Thumb->hide();
    pm->m_pBackgroundFame1->setStyleSheet("border-right: 0px; border-left:5px solid #380202; "
                                          "border-top:5px solid #380202; border-bottom:5px solid #380202;");
    pm->m_pBackgroundFame2->setStyleSheet("border-left: 0px; border-right:5px solid #380202; "
                                          "border-top:5px solid #380202; border-bottom:5px solid #380202;");
    pm->Window->setFixedWidth(534);
    pm->m_pBrowseReportpushButton->setEnabled(true);

    const Playlist &playlist = AllPlaylists.at(row);
    QString name = playlist.FileName();
    const int dot = name.indexOf('.');
    if (dot >= 0)
        name.remove(dot, 4);
    pm->ShowPreviewName(name, name);
    pm->m_pReportEndPointEdit->setText("0");
    pm->m_pEndPointDisplayLabel->setText("0s");
    pm->m_pReportStartPointEdit->setText("0");
    SelectRowsNamed(pm->m_pPlaylistTable, name);
    FillReportTable(playlist.FilePath);
    pm->m_pReportFileProgressBar->setValue(0);
}

// The rows come from the Records in memory; the file is asked only for its size. A missing or
// empty file has size 0 and leaves the table empty. PreviewPaused is reset in either case.
void MainScreen::FillReportTable(const QString &playlistPath)
{
    CPlayListManagerDialog *pm = Pm();
    pm->m_pReportsTable->clearContents();
    pm->m_pReportsTable->setRowCount(0);
    if (QFileInfo(playlistPath).size() > 0) {
        for (int i = 0; i < AllPlaylists.size(); ++i) {
            if (AllPlaylists.at(i).FilePath != playlistPath)
                continue;
            if (QTableWidgetItem *item = pm->m_pPlaylistTable->item(i, 0)) {
                pm->m_pPlaylistTable->setCurrentItem(item);
                item->setSelected(true);
            }
            for (const PlaylistRecord &r : AllPlaylists.at(i).Records)
                AddReportRow(r.Path());
            break;
        }
    }
    PreviewPaused = false;
}

// Reads again just the playlist under edit, replacing its Records and the table rows with what the
// file holds, so unsaved changes are lost. The modified mark is left to the caller.
void MainScreen::LoadPlaylists()
{
    const QString name = PlaylistUnderEdit();
    if (name.isEmpty())
        return;
    const QList<PlaylistRecord> records = PlaylistFiles::ReadRecords(PlaylistFiles::FileFor(name));
    if (Playlist *p = MatchingPlaylist(name))
        p->Records = records;
    CPlayListManagerDialog *pm = Pm();
    pm->m_pReportsTable->clearContents();
    pm->m_pReportsTable->setRowCount(0);
    for (const PlaylistRecord &r : records)
        AddReportRow(r.Path());
    pm->qPreviousRB->setEnabled(true);
}

void MainScreen::SaveModifiedPlaylist()
{
    const QString name = PlaylistUnderEdit();
    Playlist *p = MatchingPlaylist(name);
    // Another playlist's records never go into this one's file.
    if (!p)
        return;
    // A file that could not be written keeps the modified mark.
    if (!PlaylistFiles::Write(PlaylistFiles::FileFor(name), p->Records))
        return;
    ClearPlaylistModified();
    Pm()->qPreviousRB->setEnabled(true);
}

void MainScreen::OpenReportToAddInReportList()
{
    CPlayListManagerDialog *pm = Pm();
    // Kept in a member so that ClosePMDialog can discard the dialog while openFile below is still
    // waiting.
    AddReportFileDialog = NewReportFileDialog(pm->Window, ReportFolder);
    SetWidgetStyle(AddReportFileDialog, "windowsxp");
    const QString chosen = DialogSeam::openFile(AddReportFileDialog);
    // Closed with the manager meanwhile (an incoming call): its choice is dropped.
    if (!AddReportFileDialog)
        return;
    DiscardFileDialog(AddReportFileDialog);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    if (!ReportFiles::HasReportSuffix(chosen))
        return;
    // A path that leaves no room for its NUL in a record is not added.
    if (!PlaylistFiles::PathFits(chosen))
        return;
    // Remembered before decoding and measuring, so the next dialog starts in this folder even if
    // the report turns out to be unusable.
    ReportFolder = QFileInfo(chosen).absolutePath();

    // A compressed report is decoded to a WAV in the temporary folder and measured there, while
    // the record and the row keep the path the user chose.
    QString measured = chosen;
    const QString suffix = ReportFiles::CompressedSuffix(chosen);
    if (!suffix.isEmpty()) {
        pm->m_pBrowseReportpushButton->setProperty("SelectedRow", -1);
        const QString target = ReportFiles::ConvertedWavPath(chosen, suffix, GetTempFolderPath());
        if (!DecodeForPlay(chosen, target, pm->Window))
            return;
        measured = target;
    }

    // A report that cannot be read or measured as WAV is not added.
    QFile file(measured);
    if (!file.open(QIODevice::ReadOnly))
        return;
    WavWalk walk;
    const int result = WalkWavChunks(&file, &walk, true);
    file.close();
    if (result != WavOk)
        return;
    // A header may give an average rate of 0; SampleRate times 4 is used then. With a SampleRate
    // of 8000 that is 32000 bytes per second.
    const quint32 byteRate = walk.Format.nAvgBytesPerSec ? walk.Format.nAvgBytesPerSec : quint32(SampleRate) * 4u;
    const PlaylistRecord record = PlaylistFiles::NewRecord(chosen, walk.DataSize, byteRate);

    const QString name = PlaylistUnderEdit();
    // Looked up only after the file dialog and the decoding, so the pointer is not held across
    // those waits.
    Playlist *p = MatchingPlaylist(name);
    if (!p)
        return;
    for (const PlaylistRecord &r : p->Records) {
        if (r.ReportPath == record.ReportPath) {
            Inform("Report aleady present in the list.");
            return;
        }
    }
    // Record and row are both added at the end, so their positions stay equal. The file is not
    // written until the playlist is saved.
    p->Records.append(record);
    AddReportRow(chosen);
    MarkPlaylistModified(name + ".pla");
}

void MainScreen::RemoveReportFromReportList()
{
    CPlayListManagerDialog *pm = Pm();
    const QList<QTableWidgetItem *> selected = pm->m_pReportsTable->selectedItems();
    if (selected.isEmpty())
        return;
    QTableWidgetItem *item = selected.first();
    // Read before removeRow, which deletes the item.
    const int row = item->row();
    if (item->data(Qt::UserRole).toString() == pm->PreviewPath()) {
        Inform("Previewed Report can not be removed");
        return;
    }
    const QString name = PlaylistUnderEdit();
    if (Playlist *p = MatchingPlaylist(name)) {
        // The row number picks the record, so of the two lists the same position is removed. The
        // file keeps the report until the playlist is saved.
        if (row < p->Records.size())
            p->Records.removeAt(row);
    }
    MarkPlaylistModified(name + ".pla");
    pm->m_pReportsTable->removeRow(row);
}

void MainScreen::ClosePMDialog()
{
    // A close that comes while one of the manager's questions waits (an
    // incoming call) puts no second question over it: it runs once that one
    // has been answered.
    if (PlaylistQuestionsOpen > 0) {
        ManagerCloseHeld = true;
        return;
    }
    // A pending close key uses up this one call: the flag is cleared and the manager stays open,
    // and the next close goes through.
    if (CloseKeyPending != 0) {
        CloseKeyPending = 0;
        return;
    }
    CPlayListManagerDialog *pm = Pm();
    if (!pm)
        return;
    OfflineReportPath.clear();
    PreviewDataSize = 0;
    // The preview is stopped before the save question, so it has ended even when the answer keeps
    // the manager open.
    StopReportInPreview();
    // Changes that could not be written, or a question closed without an answer,
    // keep the manager open with the edit, so nothing is lost.
    if (!AskToSaveModifiedPlaylist())
        return;
    DiscardFileDialog(AddReportFileDialog);
    // Remembered for the next opening, and read before the dialog closes. A hidden pane gives -1,
    // so a row still selected in a pane that is not on view is not restored.
    SelectedReportRow = pm->m_pBackgroundFame3->isHidden() ? -1 : FirstSelectedRow(pm->m_pReportsTable);
    SelectedPlaylistRow = pm->m_pBackgroundFame2->isHidden() ? -1 : FirstSelectedRow(pm->m_pPlaylistTable);
    if (SavePlaylistDialog && SavePlaylistDialog->isVisible())
        SavePlaylistDialog->close();
    if (CreatePlaylistDialog && CreatePlaylistDialog->isVisible())
        CreatePlaylistDialog->close();
    pm->Close();
}

// --- Creating, saving under a name, deleting ----------------------------------

void MainScreen::AddNewPlaylist()
{
    // Removes the error left from an earlier attempt before the dialog is shown again.
    CreatePlaylistMessageLabel->clear();
    DialogSeam::exec(CreatePlaylistDialog);
}

void MainScreen::CreatePlaylistErrorResolve()
{
    CreatePlaylistMessageLabel->clear();
}

void MainScreen::SavePlaylistErrorResolve()
{
    SavePlaylistMessageLabel->clear();
}

void MainScreen::CreatePlaylistCancel()
{
    CreatePlaylistDialog->close();
}

// Checks the name, the list and the disk in that order. Each refusal leaves the dialog open with a
// message, so the user can correct the name.
void MainScreen::CreateNewPlaylist()
{
    const QString name = CreatePlaylistNameEdit->text();
    if (!PlaylistFiles::IsValidName(name)) {
        CreatePlaylistMessageLabel->setText("Invalid Name");
        return;
    }
    const QString path = PlaylistFiles::FileFor(name);
    for (const Playlist &p : AllPlaylists) {
        if (p.FileName() == name + ".pla") {
            CreatePlaylistMessageLabel->setText("Playlist already exists");
            return;
        }
    }
    // A file of that name that the list does not hold (another letter case on a
    // case-insensitive disk, or a file added meanwhile) is never emptied.
    if (QFileInfo::exists(path)) {
        CreatePlaylistMessageLabel->setText("Playlist already exists");
        return;
    }
    // The empty file is written first; if that fails, neither AllPlaylists nor the table gets an
    // entry.
    if (!PlaylistFiles::Write(path, {}))
        return;
    Playlist playlist;
    playlist.FilePath = path;
    // The new playlist goes to the end, not into alphabetical place; the next opening lists the
    // folder sorted by name.
    AllPlaylists.append(playlist);
    CPlayListManagerDialog *pm = Pm();
    AddPlaylistRow(pm->m_pPlaylistTable, name, name + ".pla");
    // Creating a playlist does not switch to it: the selection stays with the one under edit.
    SelectRowsNamed(pm->m_pPlaylistTable, PlaylistUnderEdit());
    pm->m_pDeletePlaylistButton->setEnabled(true);
    pm->m_pSavePlaylistButton->setEnabled(true);
    CreatePlaylistDialog->close();
}

// Proposes the name of the playlist under edit, without anything after a colon, as a starting
// point for the new name.
void MainScreen::SaveReportsAsPlaylist()
{
    const QString title = Pm()->m_pPreviewReportName->text();
    if (title.isEmpty() || title == QLatin1String("0"))
        SavePlaylistNameEdit->clear();
    else
        SavePlaylistNameEdit->setText(title.section(':', 0, 0));
    SavePlaylistMessageLabel->clear();
    DialogSeam::exec(SavePlaylistDialog);
}

// Writes the records of the playlist under edit to the file of the name typed. The playlist under
// edit does not change: after saving A's edits as B, B holds them and A is read back from its own
// file.
void MainScreen::SavePlaylist()
{
    const QString name = SavePlaylistNameEdit->text();
    if (!PlaylistFiles::IsValidName(name)) {
        SavePlaylistMessageLabel->setText("Invalid Name");
        return;
    }
    const Playlist *source = MatchingPlaylist(PlaylistUnderEdit());
    // A copy, since appending to AllPlaylists may move the element source points to, and
    // LoadPlaylists replaces its Records. With no playlist under edit, an empty list is written.
    const QList<PlaylistRecord> records = source ? source->Records : QList<PlaylistRecord>();
    const QString path = PlaylistFiles::FileFor(name);
    Playlist *existing = MatchingPlaylist(name);
    bool keepMark = false;
    if (existing || QFileInfo::exists(path)) {
        // Passes false because this question concerns the file to be replaced; a close held
        // meanwhile must still ask about the edit itself.
        if (AskPlaylistQuestion("Playlist already exist.Do you want to replace it.", false) == 1) {
            if (PlaylistFiles::Write(path, records)) {
                if (existing) {
                    existing->Records = records;
                } else {
                    // A file that came into the folder after the manager listed it is
                    // a saved playlist now: listed like one saved under a new name, or
                    // the records just written would be nowhere to be chosen.
                    Playlist playlist;
                    playlist.FilePath = path;
                    playlist.Records = records;
                    AllPlaylists.append(playlist);
                    AddPlaylistRow(Pm()->m_pPlaylistTable, name, name + ".pla");
                }
                // The edits now live in the playlist written; the one under edit
                // shows its own file again, as the mark about to be cleared says.
                LoadPlaylists();
            } else {
                keepMark = true;
            }
        } else {
            // The edits stay with the playlist under edit, still unsaved.
            keepMark = true;
        }
    } else {
        // Unwritten, the playlist is not listed as if it had been saved.
        if (!PlaylistFiles::Write(path, records))
            return;
        Playlist playlist;
        playlist.FilePath = path;
        playlist.Records = records;
        AllPlaylists.append(playlist);
        AddPlaylistRow(Pm()->m_pPlaylistTable, name, name + ".pla");
        // The preview label still names the playlist that was being edited, so that one is
        // reloaded, not the one just added.
        LoadPlaylists();
    }
    // The mark survives only if the replacement was declined or failed and there was a mark to
    // keep. In the other cases clearing it also disables the save button.
    if (!keepMark || !Pm()->m_pPlaylistModifiedLabel->text().contains("Modified"))
        ClearPlaylistModified();
    SavePlaylistDialog->close();
}

void MainScreen::SavePlaylistCancel()
{
    LoadPlaylists();
    ClearPlaylistModified();
    SavePlaylistDialog->close();
}

// Deletes the selected playlist from the list, the table and the disk. If others remain, it moves
// to a neighbour first; after the last one it goes back to the bare playlists pane.
void MainScreen::DeleteSelectedPlaylist()
{
    CPlayListManagerDialog *pm = Pm();
    QTableWidget *table = pm->m_pPlaylistTable;
    const int r = FirstSelectedRow(table);
    if (r < 0 || r >= AllPlaylists.size())
        return;
    const QString rowText = table->item(r, 0)->text();
    const bool underEdit = PlaylistUnderEdit() == rowText;
    if (underEdit) {
        // Cleared first, so that the preview of the neighbour below does not ask to save a
        // playlist that is about to be deleted.
        ClearPlaylistModified();
        StopReportInPreview();
        pm->m_pReportStartPointEdit->setEnabled(false);
        pm->m_pReportEndPointEdit->setEnabled(false);
        pm->m_pReportStartPointEdit->clear();
        pm->m_pReportEndPointEdit->clear();
        pm->m_pEndPointDisplayLabel->setText("0s");
        pm->m_pStartReportButton->setEnabled(false);
        pm->m_pPauseReportButton->setEnabled(false);
        pm->m_pPauseReportButton->hide();
        pm->m_pStartReportButton->show();
        pm->m_pStopReportButton->setEnabled(false);
        pm->m_pSetStartButton->setEnabled(false);
        pm->m_pSetStopButton->setEnabled(false);
        pm->m_pResetButton->setEnabled(false);
        pm->m_pReportFileProgressBar->setValue(0);
        pm->Thumb->move(610, pm->Thumb->y());
        // With the label empty, PlaylistUnderEdit names nothing, and the deleted playlist can no
        // longer be matched.
        pm->m_pPreviewReportName->clear();
    }
    if (table->rowCount() > 1) {
        // Takes the row below, or the first row when the last is deleted: of three rows, deleting
        // row 1 moves to row 2, and deleting row 2 moves to row 0. This happens before the
        // removal, while the row numbers still fit AllPlaylists.
        const int next = r + 1 < table->rowCount() ? r + 1 : 0;
        table->setCurrentCell(next, 0);
        PreviewSelectedPlaylist(next, 0);
    }
    // The path is copied before removeAt destroys the entry that holds it. List and table then
    // both lose position r, so the later rows still match their playlists.
    const QString path = AllPlaylists.at(r).FilePath;
    AllPlaylists.removeAt(r);
    table->removeRow(r);
    QFile::remove(path);
    if (table->rowCount() == 0) {
        pm->m_pSavePlaylistButton->setEnabled(false);
        pm->m_pBrowseReportpushButton->setEnabled(false);
        pm->m_pDeletePlaylistButton->setEnabled(false);
        ClearPlaylistModified();
        pm->m_pReportsTable->clearContents();
        pm->m_pReportsTable->setRowCount(0);
        ResetPlaylistManagerToPlaylistsPane();
        pm->m_pClosePlaylistManagerDialogButton2->hide();
        pm->m_pClosePlaylistManagerDialogButton3->hide();
    }
}
