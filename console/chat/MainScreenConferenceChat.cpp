// Chats formed from the contacts picked in the phonebook or from the people of a
// conference call, reused when the same members are picked again, extended
// through the phonebook's add-to-chat mode and left by a dropped member. A chat
// lives only in this console: no member is told of anything.

#include "MainForm.h"
#include "MainScreen.h"

#include "ChatArea.h"
#include "ChatPage.h"

#include "CallPage.h"
#include "ContactRowWidgets.h"
#include "ContactRules.h"
#include "PlainText.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QMutexLocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace ChatArea;
using ContactRules::BareId;

namespace {

QString Place(const char *method)
{
    return QStringLiteral(" -> in MainScreen::") + QLatin1String(method) + QStringLiteral("()");
}

// Columns of the open chats whose members are exactly these, in any order.
QList<int> ChatsWithMembers(const QStringList &members)
{
    QList<int> found;
    for (int c = 0; c < g_MainForm.chatsTable->columnCount(); ++c) {
        const QToolButton *tab = TabAt(c);
        if (!tab)
            continue;
        const QStringList present = InfoOf(tab).Participants;
        bool same = present.size() == members.size();
        for (const QString &m : members)
            same = same && present.contains(m);
        if (same)
            found << c;
    }
    return found;
}

// Opens a chat for these phonebook rows: a snapshot per contact, the chat area
// shown, the rows' chat boxes unticked, then the tab (members as given) and the
// page (pageMembers), made current.
ChatPage *FormChat(MainScreen *w, const QList<ChatSessionInfo> &entries, const QStringList &members,
                          const QStringList &pageMembers)
{
    MainForm &f = g_MainForm;
    ConferenceChatRecord record;
    QStringList names;
    for (const ChatSessionInfo &entry : entries) {
        record.Sessions.append(entry);
        ConferenceChatRecords.append(record);
        for (QWidget *area : std::initializer_list<QWidget *>{f.currentChatGroupBox, f.chatAreaStackedWidget,
                                                              f.chatsGroupBox_min, f.chatsTable, f.chatFrame})
            area->show();
        if (entry.ContactIndex >= 0 && entry.ContactIndex < w->PhonebookContacts.size())
            names << w->PhonebookContacts.at(entry.ContactIndex).Name;
        if (entry.ContactIndex >= 0 && entry.ContactIndex < w->PhonebookRows.size())
            w->PhonebookRows.at(entry.ContactIndex).chatCheckBox->setChecked(false);
    }
    ChatInfo info;
    info.ChatId = QString::number(w->GenerateChatId());
    info.Participants = members;
    info.IsConference = true;
    w->AddChatTab(info);
    auto *page = new ChatPage(w, pageMembers, true);
    f.chatAreaStackedWidget->insertWidget(CurrentChatIndex, page);
    f.chatAreaStackedWidget->setCurrentWidget(page);
    page->setToolTip(PlainText::Shown(names.join(QLatin1Char(','))));
    Bind(TabAt(CurrentChatIndex), page);
    return page;
}

}

int MainScreen::GenerateChatId()
{
    return 0;
}

void MainScreen::StartConferenceChat()
{
    QStringList members{OwnId()};
    QList<ChatSessionInfo> entries;
    for (const ChatSessionInfo &entry : ChatSelection) {
        if (entry.ContactIndex < 0 || entry.ContactIndex >= PhonebookContacts.size())
            continue;
        members << BareId(PhonebookContacts.at(entry.ContactIndex).Identity);
        entries << entry;
    }
    const QList<int> open = ChatsWithMembers(members);
    if (!open.isEmpty()) {
        TabAt(open.first())->setStyleSheet(QString::fromLatin1(SelectedTabLook));
        TraceVerbose(37164, Place("StartConferenceChat"), QStringLiteral(" conference chat already exists\n"));
        return;
    }
    if (entries.isEmpty())
        return;
    FormChat(this, entries, members, members);
    TraceVerbose(37235, Place("StartConferenceChat"), QStringLiteral(" conference chat started \n"));
}

void MainScreen::AddToChatFromPhonebook()
{
    MainForm &f = g_MainForm;
    if (QToolButton *tab = TabAt(CurrentChatIndex)) {
        const ChatInfo info = InfoOf(tab);
        if (ChatPage *page = PageOf(tab); page && page->AddParticipantButton)
            page->AddParticipantButton->hide();
        for (int i = 0; i < PhonebookRowCount && i < PhonebookRows.size() && i < PhonebookContacts.size(); ++i) {
            const PhonebookRowWidgets &row = PhonebookRows.at(i);
            row.callButton->hide();
            row.chatButton->hide();
            row.callCheckBox->hide();
            const bool member = info.Participants.contains(BareId(PhonebookContacts.at(i).Identity));
            row.chatCheckBox->setChecked(member);
            row.chatCheckBox->show();
            // Members stay ticked and cannot be unticked.
            row.chatCheckBox->setEnabled(!member);
        }
    }
    f.addToCallApplyTb->hide();
    f.addToCallCancelTb->hide();
    f.addToChatApplyTb->show();
    f.addToChatCancelTb->show();
    f.phoneAreaStackWidget->setCurrentIndex(0);
    TraceVerbose(34430, Place("AddToChatFromPhonebook"), QStringLiteral(" add to chat button pressed\n"));
}

void MainScreen::AddToChat()
{
    QToolButton *tab = TabAt(CurrentChatIndex);
    if (!tab)
        return;
    if (InfoOf(tab).Participants.isEmpty() && g_MainForm.chatsTable->columnCount() == 32)
        return;
    int ticked = 0;
    for (const PhonebookRowWidgets &row : PhonebookRows)
        ticked += row.chatCheckBox && row.chatCheckBox->isChecked() ? 1 : 0;
    if (ticked <= 31) {
        AddUsersToConfChat();
        CloseAddToChatPhoneBookMode();
        return;
    }
    // Too many: every tick goes, members' included; the operator ticks again.
    for (const PhonebookRowWidgets &row : PhonebookRows) {
        if (row.chatCheckBox && row.chatCheckBox->isChecked())
            row.chatCheckBox->setChecked(false);
    }
}

void MainScreen::AddUsersToConfChat()
{
    QToolButton *tab = TabAt(CurrentChatIndex);
    if (!tab)
        return;
    const ChatInfo info = InfoOf(tab);
    QStringList added;
    for (int i = 0; i < PhonebookRows.size() && i < PhonebookContacts.size(); ++i) {
        const QCheckBox *box = PhonebookRows.at(i).chatCheckBox;
        if (!box || !box->isChecked() || !box->isEnabled())
            continue;
        const QString id = BareId(PhonebookContacts.at(i).Identity);
        UpdateChatUserInterface(info.ChatId, id, true);
        added << id;
    }
    AddUserToConferenceChat(info.ChatId, info.Participants, added);
    QString trace = QStringLiteral(" added ");
    for (const QString &id : added)
        trace += id + QLatin1Char(' ');
    TraceVerbose(22131, Place("AddUsersToConfChat"), trace + QStringLiteral("to conference chat\n"));
}

// The other members would be told here; a chat stays inside the console.
void MainScreen::AddUserToConferenceChat(QString, QStringList, QStringList) {}

void MainScreen::DropConfChatParticipant()
{
    const auto *button = qobject_cast<const QToolButton *>(sender());
    if (!button)
        return;
    const QString participant = button->property("SIPID").toString();
    QToolButton *tab = TabAt(CurrentChatIndex);
    if (!tab)
        return;
    const ChatInfo info = InfoOf(tab);
    if (info.Participants.size() == 2) {
        AdjustChatArea();
        return;
    }
    NotifyChatParticipantLeft(info.ChatId, info.Participants, participant);
}

void MainScreen::NotifyChatParticipantLeft(QString chatId, QStringList, QString participant)
{
    UpdateChatUserInterface(chatId, participant, false);
}

void MainScreen::StartConferenceChatViaConfCall(QString qPrivateMsgID)
{
    const auto trace = [&] {
        TraceVerbose(33144, Place("StartConferenceChatViaConfCall"),
                     QStringLiteral(" private message sent to ") + qPrivateMsgID + QStringLiteral("\n"));
    };
    if (RunningCallCount <= 0) {
        trace();
        return;
    }
    QMutexLocker lock(&m_csCallPages);
    // The conference is the current line, the one just built: its own page, not
    // whichever page stands last in the phone area (a row's call shown on a page
    // of its own may stand behind it). Its people are its page's participants:
    // every conference started here has the same empty name and no record, so
    // neither tells one conference from another.
    CallPage *callPage = CurrentCallPage();
    if (!callPage) {
        trace();
        return;
    }
    QList<ChatSessionInfo> entries;
    QStringList compared{OwnId()};
    for (int row : callPage->m_ParticipantIndices) {
        if (row < 0 || row >= PhonebookContacts.size())
            continue;
        entries << ChatSessionInfo{row, true, false, QString()};
        compared << BareId(PhonebookContacts.at(row).Identity);
    }

    ChatPage *page = nullptr;
    const QList<int> open = ChatsWithMembers(compared);
    for (int c : open) {
        TabAt(c)->setStyleSheet(QString::fromLatin1(MarkedTabLook));
        page = PageAt(c);
    }
    if (open.isEmpty() && !entries.isEmpty()) {
        page = FormChat(this, entries, compared, compared);
        callPage->setProperty("ChatConferenceID", QStringLiteral("0"));
    }
    if (page && page->InputBox) {
        if (qPrivateMsgID == QLatin1String("-1")) {
            page->InputBox->setProperty("SIPID", QStringLiteral("-1"));
        } else {
            page->InputBox->setText(QStringLiteral("<FONT COLOR=red>Private message for : </FONT>")
                                    + PlainText::Escaped(BareId(qPrivateMsgID)));
            page->InputBox->setProperty("SIPID", qPrivateMsgID);
        }
    }
    trace();
}

// Meant for a participant tile's "Send Private Message" and the call page's
// "Start Chat"; neither action is connected.
void MainScreen::SendPrivateMessage()
{
    if (const QObject *action = sender())
        StartConferenceChatViaConfCall(action->property("SIPID").toString());
}

void MainScreen::StartChatOnCallPage()
{
    StartConferenceChatViaConfCall(QStringLiteral("-1"));
}
