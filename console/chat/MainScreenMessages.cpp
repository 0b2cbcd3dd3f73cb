// Sending a chat message (shown only in this console), the chat font and colour
// of the input boxes, the text boxes' context menu, and the window operations
// the chat pages and drop targets call.

#include "AfterWaits.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "ChatArea.h"
#include "ChatMessage.h"
#include "ChatPage.h"

#include "ContactRules.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "ShellHooks.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QMenu>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTime>
#include <QToolButton>

using namespace ChatArea;

namespace {

// The shared place text of IM()'s two trace lines.
QString Place()
{
    return QStringLiteral(" -> in MainScreen::IM()");
}

QString OwnIdWithoutSuffix()
{
    return ContactRules::WithoutSuffix(OwnId(), ServerAddress);
}

// The font travels in the character format, which applies to text typed from now on and to a
// current selection. The colour goes through the style sheet, since the format here carries none.
void ApplyChatFormat(QTextEdit *box, const QFont &font, const QString &color)
{
    QTextCharFormat format;
    format.setFont(font);
    box->setCurrentCharFormat(format);
    box->setStyleSheet(ChatMessage::InputBoxLook(color));
}

}

void MainScreen::IM()
{
    QToolButton *tab = TabAt(CurrentChatIndex);
    ChatPage *page = PageOf(tab);
    if (!page || !page->InputBox || !tab)
        return;
    QTextEdit *box = page->InputBox;
    // Focus comes before the empty-text check, so sending nothing still puts the cursor back in
    // the box.
    box->setFocus();
    const ChatInfo info = InfoOf(tab);

    // Emptiness is judged on what ShownText returns, not on the raw text of the box.
    const QString text = ChatMessage::ShownText(box->toPlainText());
    if (text.isEmpty())
        return;
    // "-1" marks a message for the whole chat, and other values name one private recipient. An
    // unset property reads as an empty string and would count as private, so a box needs "-1" from
    // the start.
    const QString to = box->property("SIPID").toString();
    const bool isPrivate = to != QLatin1String("-1");
    const QString fontTag = ChatMessage::FontTag(ChatMessage::FontOf(m_strChatFont), m_strChatColor);
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    ::ChatAvailable = 1;
    ChatPageOpen = true;

    QTextBrowser *view = page->MessageView;
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    QScrollBar *bar = view->verticalScrollBar();
    if (!bar)
        return;
    // The name the user-name button shows ("&" there is doubled, so that it marks no shortcut).
    const QString sender = ChatMessage::SenderName(LoggedInScreen::UserButtonText());
    const QString block = ChatMessage::Block(sender, time, fontTag, text,
                                             isPrivate ? QString::fromLatin1(ChatMessage::PrivateMarker) : QString());
    // The conversation is read out before clear() and set again as a whole with the new block at
    // its end.
    const QString conversation = view->toHtml() + block;
    view->clear();
    view->setHtml(conversation);
    // Scrolling has to follow setHtml(), because the maximum depends on the new content.
    bar->setValue(bar->maximum());

    if (isPrivate) {
        QString recipient = to;
        if ((ServerAddress.isEmpty() || !recipient.contains(ServerAddress)) && !ContactRules::IsIPv4Address(recipient))
            recipient += ServerAddress;
        TraceVerbose(22693, Place(),
                     QStringLiteral(" private msg sent to ") + recipient + QStringLiteral(" from ") + OwnIdWithoutSuffix()
                         + QStringLiteral("\n"));
        // Private addressing lasts for one message: the next one from this box goes to the whole
        // chat unless SIPID is set again.
        box->setProperty("SIPID", QStringLiteral("-1"));
    } else {
        TraceVerbose(22768, Place(),
                     QStringLiteral(" common msg sent to ") + info.Participants.join(QLatin1Char(','))
                         + QStringLiteral(" from ") + OwnIdWithoutSuffix() + QStringLiteral("\n"));
    }
    box->setText(QStringLiteral("<FONT COLOR=black></FONT>"));
    box->setFocus();
}

void MainScreen::ChangeChatFormat()
{
    const QFont font = ChatMessage::FontOf(m_strChatFont);
    for (int c = 0; c < g_MainForm.chatsTable->columnCount(); ++c) {
        // Columns without a page or an input box are skipped.
        if (ChatPage *page = PageAt(c); page && page->InputBox)
            ApplyChatFormat(page->InputBox, font, m_strChatColor);
    }
}

void MainScreen::ShowContextMenuForViewMessageTextBox(const QPoint &pos)
{
    // sender() is set just while a signal is being delivered, so this works as a slot; called
    // directly, it finds no box and returns.
    auto *box = qobject_cast<QTextEdit *>(sender());
    if (!box)
        return;
    // The caller owns this menu, hence the delete at the end.
    QMenu *menu = box->createStandardContextMenu();
    if (!menu)
        return;
    menu->addSeparator();
    QAction *sendFile = menu->addAction(QStringLiteral("Send File"));
    connect(sendFile, &QAction::triggered, this, &MainScreen::SendFileOnChatPage);
    {
        // The scope spans just exec(), which runs its own event loop until the menu closes, and it
        // ends before the menu is deleted.
        AfterWaits::Scope wait;
        menu->exec(box->mapToGlobal(pos));
    }
    delete menu;
}

// Contact requests and invitations would be exchanged here; the console has none.
void MainScreen::InvitationSendAndRecieve() {}

void MainScreen::InstallChatHooks()
{
    // The hooks capture nothing and look the window up at each call, so one that fires while no
    // MainScreen exists does nothing.
    ShellHooks::SendChatMessageOnReturn = [] {
        if (MainScreen *w = existingInstance())
            w->IM();
    };
    ShellHooks::DispatchFileDrop = [](const QString &path, const QString &target) {
        MainScreen *w = existingInstance();
        if (!w)
            return;
        // "chatsTable" and "callsTable" pick their own handlers; every other target, an empty one
        // included, falls to the phonebook.
        if (target == QLatin1String("chatsTable"))
            w->SendFileByDragDropOnChatWindow(path);
        else if (target == QLatin1String("callsTable"))
            w->SendFileByDragDropOnCallWindow(path);
        else
            w->SendFileByDragDropOnPhonebook(path);
    };
    ShellHooks::SendFileByDragDropOnChatWindow = [](const QString &path) {
        if (MainScreen *w = existingInstance())
            w->SendFileByDragDropOnChatWindow(path);
    };
    ShellHooks::SendFileByDragDropOnCallWindow = [](const QString &path) {
        if (MainScreen *w = existingInstance())
            w->SendFileByDragDropOnCallWindow(path);
    };
}
