#include "CallPage.h"

#include "CReportRecorder.h"
#include "ShellHooks.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QTransform>

std::function<void(CallPage*)> CallPage::WindowTeardown;

CallPage::CallPage(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

CallPage::~CallPage()
{
    if (!m_retired && m_pMainWindow && WindowTeardown)
        WindowTeardown(this);
    if (m_pPlaylistDialog) {
        if (m_pPlaylistDialog->isVisible())
            m_pPlaylistDialog->close();
        delete m_pPlaylistDialog;
        m_pPlaylistDialog = nullptr;
    }
}

void CallPage::Retire()
{
    if (m_retired)
        return;
    m_retired = true;
    if (LineWatchTimer)
        LineWatchTimer->stop();
    hide();
    if (m_pMainWindow && WindowTeardown)
        WindowTeardown(this);
}

void CallPage::ShowRecording()
{
    if (!m_pRecordingLabel)
        return;
    // A report its file does not take stands still: it is not being recorded;
    // so does one no longer recorded (its page ends once the message saying
    // so has been read).
    if (const CReportRecorder *recorder = CReportRecorder::existingInstance();
        recorder && (!recorder->IsRecording() || recorder->IsStalled()))
        return;
    const QPixmap picture = m_pRecordingLabel->pixmap(Qt::ReturnByValue);
    if (picture.isNull())
        return;
    QTransform quarterTurn;
    quarterTurn.rotate(90.0);
    m_pRecordingLabel->setPixmap(picture.transformed(quarterTurn, Qt::FastTransformation));
}

// The handlers below keep their events: nothing reaches the widgets beneath the page.

void CallPage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !m_pPopupMenu)
        return;
    m_pPopupMenu->show();
    m_pPopupMenu->move(event->globalPos());
}

void CallPage::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void CallPage::dropEvent(QDropEvent* event)
{
    const QString path = ShellHooks::FirstDroppedFile(event->mimeData());
    if (!path.isEmpty() && ShellHooks::SendFileByDragDropOnCallWindow)
        ShellHooks::SendFileByDragDropOnCallWindow(path);
    event->acceptProposedAction();
}
