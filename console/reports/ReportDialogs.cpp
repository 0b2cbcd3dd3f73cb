#include "ReportDialogs.h"

#include "MainScreen.h"
#include "PlainText.h"
#include "ThumbLabel.h"
#include "WindowDrag.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// A table's headers draw no frame of their own. The panes' look gives every
// frame inside them a thick border, and a header is a frame too: its 15-pixel
// captions and its row numbers would be left a few pixels of room. A rule in
// the table's own sheet does not outweigh the pane's, so each header says it.
void KeepHeadersFrameless(QTableWidget *table)
{
    for (QHeaderView *header : {table->horizontalHeader(), table->verticalHeader()})
        header->setStyleSheet(QStringLiteral("QHeaderView{border: 0px;}"));
}

ThumbLabel *MakeThumb(QWidget *parent, int kind, const QRect &geometry)
{
    auto *thumb = new ThumbLabel(parent, kind);
    thumb->setStyleSheet("border:0px");
    thumb->setFont(QFont("webdings", 10));
    thumb->setText("n");
    thumb->setGeometry(geometry);
    return thumb;
}

}

CPlaylistWindow::CPlaylistWindow() = default;

// Return and Enter have no job in the manager. A button with the focus takes them
// itself; passed on from anywhere else, the dialog would press its default button,
// the first push button in the focus chain, and open the new-playlist name frame.
void CPlaylistWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    CloseStepsDialog::keyPressEvent(event);
}

void CPlaylistWindow::mousePressEvent(QMouseEvent *event)
{
    if (!PressStartsWindowDrag(this, event))
        return;
    m_pressX = event->pos().x();
    m_pressY = event->pos().y();
    m_pressed = true;
}

void CPlaylistWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

void CPlaylistWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        move(event->globalPos() - QPoint(m_pressX, m_pressY));
}

CPlayListManagerDialog::CPlayListManagerDialog()
{
    Window = new CPlaylistWindow;
    // The window's kind is set while it is still empty: set afterwards, Qt applies
    // it by giving the window its parent again, which styles every widget of the
    // form anew.
    Window->setWindowFlags(Qt::FramelessWindowHint);
    setupUi(Window);
    Window->setModal(true);
    m_pPlaylistTable->verticalHeader()->hide();
    m_pPlaylistTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_pPlaylistTable->horizontalHeader()->setStretchLastSection(true);
    m_pReportsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_pReportsTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    KeepHeadersFrameless(m_pPlaylistTable);
    KeepHeadersFrameless(m_pReportsTable);
    for (QWidget *w : {static_cast<QWidget *>(m_pReportStartPointEdit), static_cast<QWidget *>(m_pReportEndPointEdit),
                       static_cast<QWidget *>(m_pStartReportButton), static_cast<QWidget *>(m_pPauseReportButton),
                       static_cast<QWidget *>(m_pStopReportButton), static_cast<QWidget *>(m_pSetStartButton),
                       static_cast<QWidget *>(m_pSetStopButton), static_cast<QWidget *>(m_pResetButton)})
        w->setEnabled(false);
    m_pPauseReportButton->hide();
    // Playlists' and reports' file names, as written.
    PlainText::AsWritten(m_pPreviewReportName);
    PlainText::AsWritten(m_pPlaylistModifiedLabel);
    m_pClosePMDialogButton->installEventFilter(this);
    Thumb = MakeThumb(Window, ThumbLabel::PlaylistPreview, QRect(610, 180, 16, 16));
    Thumb->setStyleSheet(QString());
}

CPlayListManagerDialog::~CPlayListManagerDialog()
{
    if (m_pClosePMDialogButton)
        m_pClosePMDialogButton->removeEventFilter(this);
    // The window takes every widget of the form and the thumb with it.
    delete Window;
    Window = nullptr;
    Thumb = nullptr;
}

void CPlayListManagerDialog::Close()
{
    Window->CloseNow();
}

void CPlayListManagerDialog::ShowPreviewName(const QString &name, const QString &path)
{
    m_pPreviewReportName->setText(name);
    m_pPreviewReportName->setProperty("Path", path);
    m_pPreviewReportName->setToolTip(PlainText::Shown(path));
}

QString CPlayListManagerDialog::PreviewPath() const
{
    return m_pPreviewReportName->property("Path").toString();
}

bool CPlayListManagerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pClosePMDialogButton && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (MainScreen *w = MainScreen::existingInstance())
                w->CloseKeyPending = 1;
        }
    }
    return false;
}

CReportListDialog::CReportListDialog()
    : QDialog(nullptr)
{
    // Its kind first, while it is empty (see CPlayListManagerDialog).
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setupUi(this);
    setWindowIcon(QIcon(":/ORVI/Images/orviIcon.png"));
    setModal(false);
    m_pReportListTable->horizontalHeader()->show();
    m_pReportListTable->verticalHeader()->show();
    m_pReportListTable->setColumnCount(1);
    m_pReportListTable->setColumnWidth(0, 340);
    auto *header = new QTableWidgetItem("Report Title");
    header->setToolTip("Report Title");
    header->setTextAlignment(Qt::AlignCenter);
    m_pReportListTable->setHorizontalHeaderItem(0, header);
    m_pReportListTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_pReportListTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    KeepHeadersFrameless(m_pReportListTable);
    qRepeatOffRB->setChecked(true);
    qCurrentRepeatRB->setChecked(true);
    qPlayOptionsGB->hide();
    PlainText::AsWritten(m_pReportPathLabel);   // the folder, as written
    installEventFilter(this);
}

CReportListDialog::~CReportListDialog()
{
    removeEventFilter(this);
}

bool CReportListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CReportListDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !PressStartsWindowDrag(this, event))
        return;
    m_dragOffset = event->pos();
    m_dragging = true;
}

void CReportListDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void CReportListDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
}

CPreviewOfflineReportProgress::CPreviewOfflineReportProgress()
{
    Dialog = new CloseStepsDialog;
    // Its kind first, while it is empty (see CPlayListManagerDialog).
    Dialog->setWindowFlags(Qt::FramelessWindowHint);
    setupUi(Dialog);
    Dialog->setModal(true);
    m_pStopPreviewButton->setEnabled(false);
    m_pPausePreviewButton->setEnabled(false);
    m_pPausePreviewButton->hide();
    PlainText::AsWritten(m_pOfflineReportNameLabel);   // the report's path, as written
    Thumb = MakeThumb(Dialog, ThumbLabel::OfflinePreview, QRect(90, 95, 16, 16));
    m_pStartPreviewButton->setIcon(QIcon(":/ORVI/Images/play.png"));
    m_pStopPreviewButton->setIcon(QIcon(":/ORVI/Images/stop.png"));
}

CPreviewOfflineReportProgress::~CPreviewOfflineReportProgress()
{
    delete Dialog;
    Dialog = nullptr;
    Thumb = nullptr;
}

QFileDialog *NewReportFileDialog(QWidget *parent, const QString &folder)
{
    return new QFileDialog(parent, QStringLiteral("Choose Report To Add To Report List"), folder,
                           QStringLiteral("AAC files (*.aac);;MP2 files (*.mp2);;MP3 files (*.mp3);;Wave Files (*.wav)"));
}

void DiscardFileDialog(QPointer<QFileDialog> &dialog)
{
    if (!dialog)
        return;
    dialog->close();
    delete dialog.data();
}
