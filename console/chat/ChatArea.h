#pragma once
#include "ChatRecords.h"

#include <QList>

class ChatPage;
class QToolButton;
class QWidget;

// The state of the chat area beside the phonebook: one tab button per open chat
// in row 0 of chatsTable and one ChatPage per chat in chatAreaStackedWidget, in
// the same order. Touched on the GUI thread only.
//
// A chat's page is always found through its tab button, never by a position of
// its own, and the counters change only when a tab was really added or removed,
// so tabs, pages and counters cannot drift apart.
namespace ChatArea {

extern int CurrentChatIndex;   // column of the selected chat; -1 while no chat is open
extern int OpenChatCount;      // open chats
extern int ChatTabCounter;     // number in the newest tab's caption; 0 again once the last chat closes
// Snapshots of the contacts picked while chats were formed; emptied at logout.
extern QList<ConferenceChatRecord> ConferenceChatRecords;

// Tab button styles.
extern const char *const NormalTabLook;
extern const char *const SelectedTabLook;
// An open chat found again by a conference call's chat.
extern const char *const MarkedTabLook;

// The tab button in that column of chatsTable; null when the column has none.
QToolButton *TabAt(int column);
// The page that belongs to a tab button; null when it has none.
ChatPage *PageOf(const QWidget *tab);
ChatPage *PageAt(int column);
// Ties a page to its tab button.
void Bind(const QWidget *tab, ChatPage *page);
void Unbind(const QWidget *tab);

// The chat record kept on a tab button, and writing it back.
ChatInfo InfoOf(const QWidget *tab);
void WriteInfo(QWidget *tab, const ChatInfo &info);

// The operator's own ID, first member of every chat the console forms.
QString OwnId();

// Logout: no chat open, counters and snapshots back to their start values. The
// caller empties the tab strip and the page stack.
void Reset();

}
