#pragma once
#include <QStringList>
#include <QWidget>

class QMenu;
class QTableWidget;
class QTextBrowser;
class QTextEdit;
class QToolButton;

// One chat of the chat area. This part of the class is the page's reaction to
// window-system events: files dropped on the page are sent to the chat, a
// right-button press opens the page's menu, and the page owns its parts.
class ChatPage : public QWidget
{
    Q_OBJECT

public:
    explicit ChatPage(QWidget* parent = nullptr);
    // The whole page of one chat (console/chat): the conversation, a tile per
    // participant other than the operator, for conference chats the button that
    // adds participants, and the input row. parent is the main window, which
    // receives every signal of the page.
    ChatPage(QWidget* parent, const QStringList& participants, bool isConference);
    ~ChatPage() override;

    // Owned parts, in the order they are released. A part that holds others
    // comes after them (the message frame holds the message list and the view).
    QTextEdit* InputBox = nullptr;
    QTextBrowser* MessageView = nullptr;
    QTableWidget* MessageListTable = nullptr;
    QTableWidget* MessageFrame = nullptr;
    QTableWidget* ParticipantsTable = nullptr;
    QToolButton* AddParticipantButton = nullptr;   // conference chats only
    QMenu* m_pPopupMenu = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
