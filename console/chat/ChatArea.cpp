/*
 * Holds the counters, tab looks and records of the open chats and leads from a tab column to what
 * belongs to it. A column gives its button from row 0 of the window's chat table, and the button
 * is the key to its page in a shared hash, which Bind has to fill before the page can be found.
 * The chat record sits as text in a property of the same button, so it goes when the button goes.
 */
#include "ChatArea.h"

#include "ChatPage.h"
#include "LoginData.h"
#include "MainForm.h"

#include <QHash>
#include <QPointer>
#include <QToolButton>

namespace ChatArea {

int CurrentChatIndex = -1;
int OpenChatCount = 0;
int ChatTabCounter = 0;
QList<ConferenceChatRecord> ConferenceChatRecords;

const char *const NormalTabLook =
    "QToolButton{border: 2px solid  qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #fbf1c9, stop: 1 #facd18); "
    "font: bold 10px; color:#f7f8e9;} QToolButton:hover {border: 2px solid  #f7f8e9}; ";
const char *const SelectedTabLook = "QToolButton{border: 2px solid rgb(85, 170, 255); font: bold 10px; color:#f7f8e9;} "
                                    "QToolButton:hover {border: 2px solid  #f7f8e9}; ";
const char *const MarkedTabLook =
    "QToolButton{border-top: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcf9e8, stop:1 lightgray); "
    "border-right: 5px solid qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 lightgray, stop:1 #fcf9e8); "
    "border-left: 5px solid qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #fcf9e8, stop:1 lightgray); "
    "border-bottom: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 lightgray, stop:1 #fcf9e8);} "
    "QToolButton:hover{height: 100px; width: 100px; "
    "border-top: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcf9e8, stop:1 gray); "
    "border-right: 5px solid qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 gray, stop:1 #fcf9e8); "
    "border-left: 5px solid qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #fcf9e8, stop:1 gray); "
    "border-bottom: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 gray, stop:1 #fcf9e8);}";

namespace {
// Tab button -> its page. Keys are only compared, never followed.
QHash<const QWidget *, QPointer<ChatPage>> &Pages()
{
    // QPointer turns null when its page is deleted, so a leftover entry gives null instead of a
    // dangling pointer.
    static QHash<const QWidget *, QPointer<ChatPage>> pages;
    return pages;
}
}

QToolButton *TabAt(int column)
{
    QTableWidget *tabs = g_MainForm.chatsTable;
    if (!tabs || column < 0 || column >= tabs->columnCount() || tabs->rowCount() < 1)
        return nullptr;
    return qobject_cast<QToolButton *>(tabs->cellWidget(0, column));
}

ChatPage *PageOf(const QWidget *tab)
{
    return tab ? Pages().value(tab).data() : nullptr;
}

ChatPage *PageAt(int column)
{
    return PageOf(TabAt(column));
}

void Bind(const QWidget *tab, ChatPage *page)
{
    if (tab)
        Pages().insert(tab, page);
}

void Unbind(const QWidget *tab)
{
    // An entry left behind would answer for a new button that happens to get the same address.
    Pages().remove(tab);
}

ChatInfo InfoOf(const QWidget *tab)
{
    // The result is a copy; a change to it reaches the tab only through WriteInfo.
    return tab ? ChatInfo::FromText(tab->property("ChatInfo").toString()) : ChatInfo();
}

void WriteInfo(QWidget *tab, const ChatInfo &info)
{
    if (tab)
        tab->setProperty("ChatInfo", info.ToText());
}

QString OwnId()
{
    return LoginIdentity.UserId;
}

void Reset()
{
    // The start value is -1 because 0 is already the first tab's column.
    CurrentChatIndex = -1;
    OpenChatCount = 0;
    ChatTabCounter = 0;
    ConferenceChatRecords.clear();
    // Cuts the ties only; the page widgets are not deleted here.
    Pages().clear();
}

}
