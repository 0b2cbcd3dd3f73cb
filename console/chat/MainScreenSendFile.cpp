// "Send File" from the menus and the chat pages, and files dropped on a contact,
// a chat or a call: one waiting offer per recipient.

#include "MainForm.h"
#include "MainScreen.h"

#include "CallLink.h"
#include "CallLines.h"
#include "CallPage.h"
#include "ChatArea.h"
#include "FileOffer.h"

#include "CMsgBox.h"
#include "ContactRules.h"
#include "LocalFiles.h"
#include "ViewState.h"

#include <QMutexLocker>

#include <optional>

using namespace FileOffer;

namespace {

// Drop paths and recipients pass through 8-bit text on their way to the offer:
// characters outside Latin-1 become "?" there.
QString Latin1(const QString &text)
{
    return QString::fromLatin1(text.toLatin1());
}

QString BeforeAt(const QString &identity)
{
    return identity.section(QLatin1Char('@'), 0, 0);
}

QString WithoutSuffix(const QString &identity)
{
    return ContactRules::WithoutSuffix(identity, ServerAddress);
}

// One offer made by a drop: the recipient is also the key part, the size is told
// in bytes and the dialog waits without blocking.
void OfferDropped(MainScreen *window, const QString &recipient, const QString &path, qint64 size)
{
    const QString to = Latin1(recipient);
    OpenOutgoingTransfer(window, to, to, Latin1(path), size, AddressListFor(to), ByteSizeText(size), false);
}

// The blank-file question and the path check before each dropped offer; false
// ends the whole send.
bool MayOfferDropped(const QString &path, qint64 size)
{
    return AskBlankFile(size, StandardBlankQuestion) && path.contains(QLatin1Char('/'));
}

// The file dialog, then the checks before a chosen file is offered: the
// blank-file question, a path with "/". Nothing when any of them stops.
struct ChosenFile {
    QString path;
    qint64 size = 0;
};
std::optional<ChosenFile> ChooseFileToOffer(MainScreen *window, const char *blankQuestion)
{
    const QString path = ChooseFileToSend(window);
    if (path.isEmpty())
        return std::nullopt;
    const qint64 size = OfferedSize(path);
    if (!AskBlankFile(size, blankQuestion) || !path.contains(QLatin1Char('/')))
        return std::nullopt;
    return ChosenFile{path, size};
}

// Whether a call's page is up in the phone area. A click on a chat tab marks
// the chat as what the operator looks at, but the phone area beside it keeps
// the page it showed: the phonebook, a call's page or the recording page.
bool CallPageUp()
{
    if (PhoneAreaView != 0)
        return PhoneAreaView != 2;
    const CallPage *page = CallLines::ShownPage();
    return page && page->property("Recorder").toInt() != 1;
}

}

bool MainScreen::SetPIP()
{
    return false;
}

void MainScreen::SendFile()
{
    if (!NetworkPreCheck(this))
        return;

    if (!CallPageUp()) {
        if (SelectedRow < 0 || SelectedRow >= PhonebookContacts.size()) {
            const QString text = QStringLiteral("Please select atleast one contact to share file!");
            g_MainForm.statusLabel->setText(text);
            CMsgBox box(QStringLiteral("Information"), text);
            return;
        }
        QString identity = PhonebookContacts.at(SelectedRow).Identity;
        if (!ContactRules::IsIPv4Address(identity))
            identity = WithoutSuffix(identity);
        int presence = 0;
        {
            QMutexLocker lock(GetPresenceLock());
            presence = PresenceMap.value(identity, 0);
        }
        if (presence == 0) {
            CMsgBox box(QStringLiteral("Information"), QStringLiteral("Cannot send file to an offline contact"));
            return;
        }
        const std::optional<ChosenFile> file = ChooseFileToOffer(this, StandardBlankQuestion);
        if (!file)
            return;
        const QString &path = file->path;
        const qint64 size = file->size;
        if (!identity.contains(QLatin1Char(','))) {
            OpenOutgoingTransfer(this, identity, BeforeAt(identity), path, size, AddressListFor(identity),
                                 ScaledSizeText(size), false);
            return;
        }
        // Each part is a recipient; the first carries the whole identity as its address.
        const QStringList parts = identity.split(QLatin1Char(','));
        for (int i = 0; i < parts.size(); ++i) {
            const QStringList addresses = i == 0 ? QStringList{QString(), identity} : QStringList();
            OpenOutgoingTransfer(this, parts.at(i), BeforeAt(parts.at(i)), path, size, addresses,
                                 ScaledSizeText(size), false);
        }
        return;
    }

    CallSelection.clear();
    ChatSelection.clear();
    // A pending incoming conference names its people itself, as for the connect button.
    BuildSelectedContactList(Calls.PendingIncomingKind, Calls.PendingConferenceParticipants);
    if (CallSelection.isEmpty() && ChatSelection.isEmpty()) {
        const QString text = QStringLiteral("Please select atleast one contact to share!");
        g_MainForm.statusLabel->setText(text);
        CMsgBox box(QStringLiteral("Information"), text);
        CallSelection.clear();
        ChatSelection.clear();
        return;
    }
    const QList<ChatSessionInfo> recipients = CallSelection.isEmpty() ? ChatSelection : CallSelection;
    CallSelection.clear();
    ChatSelection.clear();
    const std::optional<ChosenFile> file = ChooseFileToOffer(this, CallModeBlankQuestion);
    if (!file)
        return;
    const QString &path = file->path;
    const qint64 size = file->size;
    // One at a time: the next recipient's dialog opens once the previous one has closed.
    for (const ChatSessionInfo &entry : recipients) {
        if (entry.ContactIndex < 0 || entry.ContactIndex >= PhonebookContacts.size())
            continue;
        const QString identity = PhonebookContacts.at(entry.ContactIndex).Identity;
        const QString recipient = BeforeAt(identity);
        OpenOutgoingTransfer(this, recipient, recipient, path, size, {QString(), WithoutSuffix(identity)},
                             ScaledSizeText(size), true);
    }
}

void MainScreen::SendFileOnChatPage()
{
    if (!NetworkPreCheck(this))
        return;
    const QString path = ChooseFileToSend(this);
    if (!path.isEmpty())
        SendFileByDragDropOnChatWindow(path);
}

void MainScreen::SendFileByDragDropOnPhonebook(QString path)
{
    if (SelectedRow < 0 || SelectedRow >= PhonebookContacts.size())
        return;
    if (!NetworkPreCheck(this))
        return;
    const QString identity = PhonebookContacts.at(SelectedRow).Identity;
    const qint64 size = OfferedSize(path);
    if (!MayOfferDropped(path, size))
        return;
    OfferDropped(this, identity, path, size);
}

void MainScreen::SendFileByDragDropOnChatWindow(QString path)
{
    QToolButton *tab = ChatArea::TabAt(ChatArea::CurrentChatIndex);
    if (!tab)
        return;
    const QStringList participants = ChatArea::InfoOf(tab).Participants;
    const qint64 size = OfferedSize(path);
    for (QString participant : participants) {
        if (participant == ChatArea::OwnId())
            continue;
        if (!participant.contains(ServerAddress) && !ContactRules::IsIPv4Address(participant))
            participant += ServerAddress;
        if (!MayOfferDropped(path, size))
            return;
        OfferDropped(this, participant, path, size);
    }
}

void MainScreen::SendFileByDragDropOnCallWindow(QString path)
{
    QWidget *tab = g_MainForm.callsTable->cellWidget(0, CurrentCallColumn);
    if (!tab)
        return;
    if (!NetworkPreCheck(this))
        return;
    QStringList recipients;
    if (tab->property("ConferenceTab").toInt() == 0) {
        QWidget *name = g_MainForm.callsTable->cellWidget(1, CurrentCallColumn);
        if (!name)
            return;
        recipients << name->property("ProfileID").toString();
    } else {
        const QString conference = tab->property("ConferenceIndex").toString();
        if (CallLink::ConferenceRecordIds)
            recipients = CallLink::ConferenceRecordIds(conference);
        if (recipients.isEmpty())
            return;
    }
    const qint64 size = OfferedSize(path);
    for (const QString &recipient : recipients) {
        if (!MayOfferDropped(path, size))
            return;
        OfferDropped(this, recipient, path, size);
    }
}
