/*
 * Handles drops, the right-button menu and the teardown of a chat page. A dropped file's path goes
 * from the drop event to a send hook, and is let go if no hook is installed. The page's parts are
 * plain pointers that may be null.
 */
#include "ChatPage.h"

#include "ShellHooks.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Takes the pointer by reference so that the member itself becomes null. Deleting a null part does
// nothing.
template <typename T>
void release(T*& part)
{
    delete part;
    part = nullptr;
}

} // namespace

ChatPage::ChatPage(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

ChatPage::~ChatPage()
{
    // Releasing MessageFrame first would destroy the list and view inside it, and their own
    // releases would then delete them again.
    release(InputBox);
    release(MessageView);
    release(MessageListTable);
    release(MessageFrame);
    release(ParticipantsTable);
    release(AddParticipantButton);
    release(m_pPopupMenu);
}

// The handlers below keep their events: nothing reaches the widgets beneath the
// page (a press on a page never starts dragging the frameless window).

void ChatPage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !m_pPopupMenu)
        return;
    m_pPopupMenu->show();
    m_pPopupMenu->move(event->globalPos());
}

void ChatPage::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void ChatPage::dragMoveEvent(QDragMoveEvent* event)
{
    event->accept();
}

void ChatPage::dropEvent(QDropEvent* event)
{
    const QString path = ShellHooks::FirstDroppedFile(event->mimeData());
    if (!path.isEmpty() && ShellHooks::SendFileByDragDropOnChatWindow)
        ShellHooks::SendFileByDragDropOnChatWindow(path);
    event->acceptProposedAction();
}
