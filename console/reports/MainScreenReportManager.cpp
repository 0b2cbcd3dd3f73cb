// The Report Manager: a folder's reports listed and played into the call line.

#include "CAudioCaptureMonitor.h"
#include "CMsgBox.h"
#include "CallLines.h"
#include "CallPage.h"
#include "DialogSeam.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "TraceLog.h"
#include "ReportDialogs.h"
#include "ReportFiles.h"
#include "ViewState.h"

#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QSlider>
#include <QToolButton>

// Fills the report list from the chosen folder and hands the selected row to the playout code. The
// table and ReportManagerFiles are filled from the same names in the same order, so a row number
// serves as an index into that list, which the repeat modes rely on. Choosing another folder runs
// the listing again. Playing needs a call line whose page has the second input, and its selector
// must be set before the path is handed over.
QWidget *MainScreen::ReportManagerWindow()
{
    return g_MainForm.pReportListDialog;
}

QStringList MainScreen::OpenReportListDialog()
{
    CReportListDialog *rm = g_MainForm.pReportListDialog;
    if (!rm)
        return {};
    rm->m_pReportPathLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Cut for the label alone: a folder of 42 characters shows as its first 30 and four dots,
    // while ReportManagerFolder keeps the whole path.
    rm->m_pReportPathLabel->setText(ReportManagerFolder.size() > 30 ? ReportManagerFolder.left(30) + "...."
                                                                    : ReportManagerFolder);
    ReportManagerFiles.clear();
    const QStringList names = ReportFiles::ListReports(ReportManagerFolder);
    QTableWidget *table = rm->m_pReportListTable;
    table->clearContents();
    // From zero rows, insertRow(i) appends, so row i holds names.at(i).
    table->setRowCount(0);
    for (int i = 0; i < names.size(); ++i) {
        table->insertRow(i);
        table->setRowHeight(i, 20);
        table->resizeColumnToContents(0);
        table->setColumnWidth(0, 320);
        table->setItem(i, 0, new QTableWidgetItem(names.at(i)));
    }
    if (!names.isEmpty() && table->columnWidth(0) < 340)
        table->setColumnWidth(0, 340);
    EnableReportPlayback();
    rm->show();
    // A window of its own: shown, or chosen again while another window covers
    // it, it comes to the front and takes the keyboard.
    rm->raise();
    rm->activateWindow();
    ReportManagerFiles = names;
    return names;
}

void MainScreen::OpenReportFileDialog()
{
    CReportListDialog *rm = g_MainForm.pReportListDialog;
    const QString folder = DialogSeam::existingDirectory(this, "Open Directory", ReportManagerFolder);
    rm->raise();
    rm->activateWindow();
    if (folder.isEmpty())
        return;
    ReportManagerFolder = folder;
    OpenReportListDialog();
}

void MainScreen::PlaySelectedReport()
{
    CReportListDialog *rm = g_MainForm.pReportListDialog;
    QTableWidgetItem *item = rm->m_pReportListTable->currentItem();
    // A call the engine placed on its own (a row's call button) is shown on a
    // page of its own but is no call line, so it has no input source to play into.
    if (!item || CallLines::Count() <= 0)
        return;
    if (PhoneAreaView == 2) {
        CMsgBox box("Information", "This functionality is available while you are on Call Page!");
        return;
    }
    CallPage *page = CallLines::ShownPage();
    if (!page || !page->m_pInputSource2Combo)
        return;
    // The repeat modes step through this copy, so listing another folder meanwhile does not change
    // the names they walk. A RepeatCycleStart of -1 means that no round has begun.
    RepeatReportList = ReportManagerFiles;
    RepeatCycleStart = -1;
    RepeatReportIndex = item->row();
    const QString path = QDir(ReportManagerFolder.isEmpty() ? QDir::currentPath() : ReportManagerFolder)
                             .filePath(item->text());
    // Play on the paused report only lowers the flag, and the send thread reads on from where it
    // stood. Any other path takes the full start below.
    if (ReportPaused) {
        if (path == RequestedReportPath) {
            ReportPaused = false;
            return;
        }
    }
    CAudioCaptureMonitor::instance()->Stop();
    if (page->m_pInputSource2VolumeSlider)
        page->m_pInputSource2VolumeSlider->setEnabled(true);
    if (page->m_pInputSource2SpeakerButton)
        page->m_pInputSource2SpeakerButton->setEnabled(true);
    ReportLabelBlink = 0;
    // PlayReportToCall returns at once unless the selector reads "Report", so the index is set
    // before the call.
    page->m_pInputSource2Combo->setCurrentIndex(1);
    page->m_pInputSource2Combo->setProperty("Current_Device", "1");
    PlayReportToCall(path);
    // Read back from the selector, since a refused file has put it to 0 by now.
    if (QWidget *tab = CallLines::CurrentTab())
        tab->setProperty("InputSource2", page->m_pInputSource2Combo->currentIndex());
    CheckForByPassAudioDevice2();
    ReportPaused = false;
}

void MainScreen::CloseReportDialog()
{
    if (g_MainForm.pReportListDialog)
        g_MainForm.pReportListDialog->close();
}

void MainScreen::ShowOrHidePlayMode(bool on)
{
    g_MainForm.pReportListDialog->qPlayOptionsGB->setVisible(on);
}
