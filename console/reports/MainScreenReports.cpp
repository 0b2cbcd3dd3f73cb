// The report dialogs' lifetime: made once at start-up, closed at logout,
// deleted at shutdown.

#include "AfterWaits.h"
#include "CReportRecorder.h"
#include "CWavFileSource.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "TraceLog.h"
#include "ReportDialogs.h"
#include "ShellHooks.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

QWidget *MainScreen::PlaylistManagerWindow()
{
    return g_MainForm.pPlayListManagerDialog ? g_MainForm.pPlayListManagerDialog->Window : nullptr;
}

void MainScreen::CreateReportDialogs()
{
    MainForm &f = g_MainForm;
    f.pPlayListManagerDialog = new CPlayListManagerDialog;
    f.pPreviewOfflineReportProgress = new CPreviewOfflineReportProgress;
    f.pReportListDialog = new CReportListDialog;
    PreviewPaused = false;
    PreviewDataSize = 0;

    CPlayListManagerDialog *pm = f.pPlayListManagerDialog;
    connect(pm->m_pPlaylistTable, &QTableWidget::cellClicked, this, &MainScreen::PreviewSelectedPlaylist);
    connect(pm->m_pBrowseReportpushButton, &QPushButton::clicked, this, &MainScreen::OpenReportToAddInReportList);
    connect(pm->m_pAddNewPlaylistButton, &QPushButton::clicked, this, &MainScreen::AddNewPlaylist);
    connect(pm->m_pSavePlaylistButton, &QPushButton::clicked, this, &MainScreen::SaveReportsAsPlaylist);
    connect(pm->m_pDeletePlaylistButton, &QPushButton::clicked, this, &MainScreen::DeleteSelectedPlaylist);
    connect(pm->m_pRemoveReportFromListButton, &QPushButton::clicked, this, &MainScreen::RemoveReportFromReportList);
    connect(pm->m_pSavePlaylistBtn, &QPushButton::clicked, this, &MainScreen::SaveModifiedPlaylist);
    connect(pm->m_pStartReportButton, &QPushButton::clicked, this, &MainScreen::PlayReportInPreview);
    connect(pm->m_pPauseReportButton, &QPushButton::clicked, this, &MainScreen::PauseReportInPreview);
    connect(pm->m_pStopReportButton, &QPushButton::clicked, this, &MainScreen::StopReportInPreview);
    connect(pm->m_pSetStartButton, &QPushButton::clicked, this, &MainScreen::SetPlayPointForReport);
    connect(pm->m_pSetStopButton, &QPushButton::clicked, this, &MainScreen::SetEndPointForReport);
    connect(pm->m_pResetButton, &QPushButton::clicked, this, &MainScreen::ResetPlayPointsToPreviewReport);
    connect(pm->m_pClosePMDialogButton, &QPushButton::clicked, this, &MainScreen::ClosePMDialog);
    connect(pm->m_pClosePMDialogButton2, &QPushButton::clicked, this, &MainScreen::ClosePMDialog);
    for (QToolButton *icon : {pm->m_pClosePlaylistManagerDialogButton1, pm->m_pClosePlaylistManagerDialogButton2,
                              pm->m_pClosePlaylistManagerDialogButton3})
        connect(icon, &QToolButton::clicked, this, &MainScreen::ClosePMDialog);
    // Escape and a close request of the window system leave the manager as
    // its Close buttons do: the preview stops and the save question is asked.
    pm->Window->SetCloseSteps([this] { ClosePMDialog(); });

    CPreviewOfflineReportProgress *op = f.pPreviewOfflineReportProgress;
    connect(op->m_pOpenReportButton, &QPushButton::clicked, this, &MainScreen::OpenReportToPreview);
    connect(op->m_pStartPreviewButton, &QPushButton::clicked, this, &MainScreen::StartPlayOfflineReport);
    connect(op->m_pPausePreviewButton, &QPushButton::clicked, this, &MainScreen::PauseOfflineReportInPreview);
    connect(op->m_pStopPreviewButton, &QPushButton::clicked, this, &MainScreen::StopPlayOfflineReport);
    connect(op->m_pClosePreviewDailogButton, &QPushButton::clicked, this, &MainScreen::ClosePreviewDialog);
    connect(op->m_pClosePlaylistManagerDialogButton, &QToolButton::clicked, this, &MainScreen::ClosePreviewDialog);
    // And the preview's: the report stops playing.
    op->Dialog->SetCloseSteps([this] { ClosePreviewDialog(); });

    CReportListDialog *rm = f.pReportListDialog;
    connect(rm->m_pCloseReportDialogBtn, &QToolButton::clicked, this, &MainScreen::CloseReportDialog);
    connect(rm->m_pBrowseReportBtn, &QPushButton::clicked, this, &MainScreen::OpenReportFileDialog);
    connect(rm->m_pPlayReportDialogBtn, &QPushButton::clicked, this, &MainScreen::PlaySelectedReport);
    connect(rm->qPauseReportBtn, &QPushButton::clicked, this, &MainScreen::PauseSelectedReport);
    connect(rm->m_pStopReportDialogBtn, &QPushButton::clicked, this, &MainScreen::StopSelectedReport);
    connect(rm->qRepeatOnRB, &QRadioButton::toggled, this, &MainScreen::ShowOrHidePlayMode);

    ShellHooks::SeekPreviewByThumb = [](int x, int kind) {
        MainScreen *w = existingInstance();
        return w && w->SeekPreviewByThumb(x, kind);
    };
}

void MainScreen::StopReports(bool shutdown)
{
    if (CWavFileSource *source = CWavFileSource::existingInstance())
        source->Done = 1;
    m_PlaylistThread.Stop();
    g_SendRecordedDataThread.Stop();
    m_DecodeAudioThread.Stop();
    if (m_pDecodingTimer)
        m_pDecodingTimer->stop();
    if (m_pReportSendingTimer)
        m_pReportSendingTimer->stop();
    if (CReportRecorder *recorder = CReportRecorder::existingInstance(); recorder && recorder->IsRecording()) {
        CloseRecorderPage();
        TraceVerbose(0, " -> in CallPage::CloseCallPage()", " recording stopped\n");
    }

    MainForm &f = g_MainForm;
    // Logout and quit leave the open preview and Playlist Manager as their
    // Close buttons do: the preview stops, the playlist's edits are saved or
    // dropped as the operator answers. A playlist that could not be written, or
    // a question closed without an answer, does not hold the logout or the quit
    // back: the edits go unwritten.
    if (f.pPreviewOfflineReportProgress) {
        if (f.pPreviewOfflineReportProgress->Dialog->isVisible())
            ClosePreviewDialog();
        StopPlayOfflineReport();
        f.pPreviewOfflineReportProgress->Dialog->CloseNow();
    }
    if (f.pPlayListManagerDialog) {
        if (f.pPlayListManagerDialog->Window->isVisible()) {
            CloseKeyPending = 0;
            ClosePMDialog();
        }
        StopReportInPreview();
        f.pPlayListManagerDialog->Close();
    }
    if (f.pReportListDialog)
        f.pReportListDialog->close();
    if (!shutdown)
        return;
    // A quit that came while one of these windows waited for an answer leaves
    // them standing until that wait has returned and its code has read on.
    AfterWaits::Run(this, [this] {
        ShellHooks::SeekPreviewByThumb = nullptr;
        // The name prompts belong to the manager's window; they go with it.
        SavePlaylistDialog = nullptr;
        CreatePlaylistDialog = nullptr;
        g_MainForm.DestroyReportDialogs();
    });
}

void MainForm::DestroyReportDialogs()
{
    delete pPlayListManagerDialog;
    pPlayListManagerDialog = nullptr;
    delete pPreviewOfflineReportProgress;
    pPreviewOfflineReportProgress = nullptr;
    delete pReportListDialog;
    pReportListDialog = nullptr;
}
