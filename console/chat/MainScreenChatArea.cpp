// The chat area: a tab per open chat beside the phonebook, selecting and closing
// chats, members joining and leaving an open chat, a contact row's chat button,
// and leaving the phonebook's add-to-chat mode.

#include "MainForm.h"
#include "MainScreen.h"

#include "CallLink.h"
#include "ChatArea.h"
#include "ChatPage.h"
#include "ParticipantTile.h"

#include "CallLines.h"
#include "CallPage.h"
#include "ContactRowWidgets.h"
#include "PlainText.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace ChatArea;

namespace {

// Accepts null, so callers can pass the result of TabAt() straight in.
void Style(QWidget *tab, const char *look)
{
    if (tab)
        tab->setStyleSheet(QString::fromLatin1(look));
}

// Without a page, the one now showing stays in front.
void ShowPage(ChatPage *page)
{
    if (page)
        g_MainForm.chatAreaStackedWidget->setCurrentWidget(page);
}

}

// Appends the tab as the last column and makes it current. The chat's page is not made here:
// FormChat creates it afterwards, inserts it at CurrentChatIndex and binds it to the tab found
// there.
void MainScreen::AddChatTab(ChatInfo info)
{
    QTableWidget *tabs = g_MainForm.chatsTable;
    const int n = tabs->columnCount();
    if (n == 0) {
        if (!SizedByWindowManager())
            resize(width() + g_nMinWindowWidth, height());
        // The chat keeps its room beside the phonebook: a window maximised
        // meanwhile is given back no narrower, whoever restores it.
        setMinimumWidth(2 * g_nMinWindowWidth);
    }
    tabs->setColumnCount(n + 1);
    tabs->setColumnWidth(n, 50);
    tabs->setRowHeight(0, 50);

    auto *tab = new QToolButton(tabs);
    connect(tab, &QToolButton::clicked, this, &MainScreen::OnChatSelection, Qt::DirectConnection);
    tab->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tab->setFixedSize(50, 50);
    tab->setProperty("ChatInfo", info.ToText());
    // The tab's own column, read back by OnChatSelection when it is clicked. It must match the
    // table, so AdjustChatArea renumbers the tabs after removing a column.
    tab->setProperty("Index", QString::number(n));
    Style(tab, NormalTabLook);
    // Counts tabs opened, not tabs present, so labels do not repeat while chats are open: with
    // "Chat 1" and "Chat 2" open, closing one and adding another gives "Chat 3". The count
    // restarts once the last chat closes.
    ++ChatTabCounter;
    tab->setText(QStringLiteral("Chat ") + QString::number(ChatTabCounter));
    tab->setIcon(QIcon(QStringLiteral(":/ORVI/Images/MultiplePeople.png")));
    tab->setIconSize(QSize(40, 25));
    QString tip;
    for (const QString &p : info.Participants)
        tip += p + QLatin1Char(' ');
    tab->setToolTip(PlainText::Shown(tip));
    CurrentChatIndex = n;
    tabs->setCellWidget(0, n, tab);
    ++OpenChatCount;
}

void MainScreen::OnChatSelection()
{
    // Must come before CurrentChatIndex changes, because it shows the add button again on the page
    // of the chat being left. It also tests PhoneAreaView, and so sees the value from before the
    // reset below.
    CloseAddToChatPhoneBookMode();
    PhoneAreaView = 0;
    PlainCurrentCallTab();
    const QObject *from = sender();
    // Called other than through a signal, there is no sender and column 0 is selected.
    const int index = from ? from->property("Index").toInt() : 0;
    QToolButton *selected = TabAt(index);
    if (!selected)
        return;
    ShowPage(PageOf(selected));
    CurrentChatIndex = index;
    if (SignalMessageTimer)
        SignalMessageTimer->stop();
    UnreadChatColumn = -1;   // the operator is looking at the chats now
    // Every tab is restyled, which also clears the look StartConferenceChatViaConfCall gives to
    // tabs it marks.
    for (int c = 0; c < g_MainForm.chatsTable->columnCount(); ++c)
        Style(TabAt(c), c == index ? SelectedTabLook : NormalTabLook);
}

void MainScreen::AdjustChatArea()
{
    MainForm &f = g_MainForm;
    CloseAddToChatPhoneBookMode();
    QToolButton *tab = TabAt(CurrentChatIndex);
    if (OpenChatCount == 0 || !tab)
        return;
    // Record and page are fetched while the tab is still in the table; the trace and the page's
    // removal need them after it has gone.
    const ChatInfo info = InfoOf(tab);
    ChatPage *page = PageOf(tab);
    Unbind(tab);
    f.chatsTable->removeCellWidget(0, CurrentChatIndex);   // the tab goes once its events are handled
    f.chatsTable->removeColumn(CurrentChatIndex);
    --OpenChatCount;
    TraceVerbose(21424, QStringLiteral(" -> in MainScreen::AdjustChatArea()"),
                 QStringLiteral(" chat with chat ID ") + info.ChatId + QStringLiteral("closed\n"));
    if (page) {
        // A drop button on the page may be what closes it: the page goes later.
        f.chatAreaStackedWidget->removeWidget(page);
        page->hide();
        page->deleteLater();
    }

    if (OpenChatCount > 0) {
        // The left neighbour takes over: closing column 2 shows column 1. Closing column 0 shows
        // the new column 0, which was column 1 before.
        const int shown = qMax(CurrentChatIndex - 1, 0);
        Style(TabAt(shown), CurrentChatIndex > 0 ? SelectedTabLook : NormalTabLook);
        f.chatsTable->setCurrentCell(0, shown);
        ShowPage(PageAt(shown));
        CurrentChatIndex = shown;
        // Tabs to the right of the closed one have moved one column left. With their old numbers,
        // a click would open the wrong chat or none.
        for (int c = 0; c < f.chatsTable->columnCount(); ++c) {
            if (QToolButton *t = TabAt(c))
                t->setProperty("Index", QString::number(c));
        }
        Calls.CurrentCallTab = nullptr;
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{f.chatFrame, f.chatAreaStackedWidget, f.chatsGroupBox_min,
                                                       f.currentChatGroupBox, f.chatsTable})
        w->hide();
    ChatPageOpen = false;
    // No chat is current now; the next AddChatTab sets the index to 0.
    CurrentChatIndex = -1;
    ChatTabCounter = 0;
    Calls.CurrentCallTab = nullptr;
    // Lowered before the resize, because the doubled minimum width set by AddChatTab would
    // otherwise stop the window from shrinking. A window at twice the minimum width returns to the
    // minimum.
    setMinimumSize(g_nMinWindowWidth, g_nMinWindowHeight);
    if (!SizedByWindowManager())
        resize(width() / 2, height());
}

// Membership changes are made in the chat the operator works in: every chat the
// console forms has the chat ID "0", so an ID alone would change all open chats.
void MainScreen::UpdateChatUserInterface(QString qConfChatID, QString qNewParticipant, bool bUpdateStatus)
{
    QToolButton *tab = TabAt(CurrentChatIndex);
    ChatInfo info = InfoOf(tab);
    ChatPage *page = PageOf(tab);
    if (!tab || info.ChatId != qConfChatID || !page || !page->ParticipantsTable)
        return;
    QTableWidget *tiles = page->ParticipantsTable;
    if (bUpdateStatus) {
        // Nothing here looks for duplicates. AddUsersToConfChat keeps them out by passing only
        // ticked boxes that are enabled, and those of members are disabled.
        const int row = tiles->rowCount();
        tiles->setRowCount(row + 1);
        tiles->setRowHeight(row, 70);
        tiles->setCellWidget(row, 0, MakeParticipantTile(this, qNewParticipant, info.IsConference, true));
        if (page->InputBox)
            page->InputBox->setFocus();
        info.Participants.append(qNewParticipant);
        WriteInfo(tab, info);
        return;
    }
    // The new list is rebuilt from the tiles, not from the stored record, with the operator's own
    // ID put first again. If field2 leaves tiles studio1 and field2, the record holds the own ID
    // and studio1.
    QStringList members{OwnId()};
    int leaving = -1;
    for (int r = 0; r < tiles->rowCount(); ++r) {
        const QWidget *tile = tiles->cellWidget(r, 0);
        const QString name = tile ? tile->property("ParticipantName").toString() : QString();
        if (tile && name == qNewParticipant)
            leaving = r;
        else if (tile)
            members << name;
    }
    // Removed after the loop, since removing a row inside it would shift the rows still to be
    // read.
    if (leaving >= 0)
        tiles->removeRow(leaving);
    info.Participants = members;
    WriteInfo(tab, info);
}

void MainScreen::ManageChat()
{
    // The contact comes from the button that was clicked; a direct call or any other sender does
    // nothing.
    const auto *button = dynamic_cast<const CButtonForChat *>(sender());
    if (!button)
        return;
    ToggleContactSelection(button->GetContactKey());
}

// Undoes AddToChatFromPhonebook. Selecting or closing a chat runs it whether or not that mode is
// on, so ticks in the phonebook's chat and call boxes are lost then too.
void MainScreen::CloseAddToChatPhoneBookMode()
{
    MainForm &f = g_MainForm;
    f.addToChatCancelTb->hide();
    f.addToChatApplyTb->hide();
    if (ChatPage *page = PageAt(CurrentChatIndex); page && page->AddParticipantButton)
        page->AddParticipantButton->show();
    for (int i = 0; i < PhonebookRowCount && i < PhonebookRows.size(); ++i) {
        const PhonebookRowWidgets &row = PhonebookRows.at(i);
        for (QCheckBox *box : {row.chatCheckBox, row.callCheckBox}) {
            box->setChecked(false);
            box->show();
            // AddToChatFromPhonebook disables the boxes of contacts already in the chat, so they
            // have to be enabled again here.
            box->setEnabled(true);
        }
        row.chatButton->show();
        row.callButton->show();
    }
    // AddToChatFromPhonebook turned the phone area to its first page. Unless the view is 2, the
    // current line's call page comes back to the front; with no such page, the area stays as it
    // is.
    if (PhoneAreaView != 2) {
        if (CallPage *page = CallLines::CurrentLinePage())
            f.phoneAreaStackWidget->setCurrentWidget(page);
    }
}
