// Fixed-IP contacts: added through the engine ("59$") from the add-fixed-IP
// dialog, and any contact deleted through the engine ("60$" with its row). The
// engine changes first; the phonebook follows only what it accepted, or, for a
// command it left unanswered, what it holds once it answers again.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CAddFixedIP.h"
#include "CMsgBox.h"
#include "ContactRules.h"
#include "DialogSeam.h"
#include "EngineCommand.h"
#include "LocalFiles.h"
#include "LoginData.h"
#include "ViewState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QTableWidget>

#include <optional>

namespace {
// The dialog goes once the slot that closes it has returned.
void CloseAddDialog(QPointer<CAddFixedIP> &holder)
{
    if (CAddFixedIP *dialog = holder) {
        holder = nullptr;
        dialog->close();
        dialog->deleteLater();
    }
}
}

void MainScreen::AddFixedIpFromPhonebook()
{
    CloseAddDialog(ActiveAddFixedIpDialog);
    auto *dialog = new CAddFixedIP;
    ActiveAddFixedIpDialog = dialog;
    connect(dialog->m_pAddButton, &QPushButton::clicked, this, &MainScreen::OnAddFixedIP);
    connect(dialog->m_pCancelButton, &QPushButton::clicked, this, &MainScreen::OnCancelAddFixedIP);
    connect(dialog->m_pIPEdit, &QLineEdit::textEdited, this, &MainScreen::AddFixedIPErrorResolve);
    connect(dialog->m_pPortEdit, &QLineEdit::textEdited, this, &MainScreen::AddFixedIPErrorResolve);
    dialog->m_pNameLabel->show();
    dialog->m_pNameEdit->show();
    DialogSeam::exec(dialog);
    // Closed by its window's own close button or Escape: it goes all the same.
    if (ActiveAddFixedIpDialog == dialog)
        CloseAddDialog(ActiveAddFixedIpDialog);
}

void MainScreen::OnAddFixedIP()
{
    CAddFixedIP *dialog = ActiveAddFixedIpDialog;
    if (!dialog)
        return;
    const QString address = dialog->m_pIPEdit->text();
    const QString port = dialog->m_pPortEdit->text();
    const QString name = dialog->m_pNameEdit->text();
    const QString interfaceName = dialog->m_pInterfaceList->currentText();
    const FixedIpContact typed{name, address, port, interfaceName};
    auto entryError = [&] {
        const QString error = ContactRules::FixedIpEntryError(address, port, name, interfaceName, FixedIpContacts);
        if (!error.isEmpty()) {
            dialog->m_pErrorLine->setText(error);
            dialog->m_pErrorLine->show();
        }
        return !error.isEmpty();
    };
    if (entryError())
        return;
    // One the engine left unanswered may have been carried out: what it holds
    // decides before a second goes.
    if (LateAnswers.AddFixedIp.exchange != 0) {
        if (!SettleLateContacts(QStringLiteral("Add Fix IP Contact")) || ActiveAddFixedIpDialog != dialog)
            return;
        // The engine holds the contact typed: the press has what it asked for.
        if (FixedIpContacts.contains(typed)) {
            CloseAddDialog(ActiveAddFixedIpDialog);
            return;
        }
        if (entryError())
            return;
    }
    // Taken and left unanswered, the contact may be added once the engine goes
    // on: the phonebook follows what it holds then (SettleLateContacts).
    const EngineCommand::Result result = EngineCommand::Send(
        EngineCommand::AddFixedIpContact(name, address, port, interfaceName), [&](const EngineCommand::Result &r) {
            LateAnswers.AddFixedIp = LateCommand();
            LateAnswers.AddFixedIp.exchange = r.unanswered ? r.exchange : 0;
            LateAnswers.FixedIpSent = typed;
        });
    if (!result.accepted())
        return;   // shown; the dialog stays open with its entries
    AddFixedIpRow(typed);
    CloseAddDialog(ActiveAddFixedIpDialog);
}

void MainScreen::AddFixedIpRow(const FixedIpContact &contact)
{
    FixedIpContacts.append(contact);
    QTableWidget *table = g_MainForm.qPhonebookTable;
    table->insertRow(table->rowCount());
    friendsProfile profile;
    profile.Picture = QStringLiteral(":/ORVI/Images/Default.png");
    profile.Name = contact.Name;
    profile.Identity = contact.Address;
    profile.Port = contact.Port;
    profile.Interface = contact.Interface;
    {
        QMutexLocker lock(GetPresenceLock());
        PresenceMap[contact.Address] = ContactRules::Online;   // reached directly: online from the start
    }
    // A row the phonebook already holds keeps the lists in step with the rows.
    if (!AddPhonebookRow(profile))
        FixedIpContacts.removeLast();
}

void MainScreen::OnCancelAddFixedIP()
{
    CloseAddDialog(ActiveAddFixedIpDialog);
}

void MainScreen::AddFixedIPErrorResolve()
{
    if (CAddFixedIP *dialog = ActiveAddFixedIpDialog) {
        dialog->m_pErrorLine->hide();
        dialog->m_pNameEdit->setText(dialog->m_pIPEdit->text() + '-' + dialog->m_pPortEdit->text());
    }
}

void MainScreen::OnDeleteMenu()
{
    auto selected = [this] {
        return SelectedRow >= 0 && SelectedRow < PhonebookContacts.size() && SelectedRow < PhonebookRows.size();
    };
    if (!selected())
        return;
    // A Delete the engine left unanswered may have taken its row: what the
    // engine holds decides first, as the rows it numbers may have moved. The
    // contact chosen stays chosen, where it is still there.
    if (LateAnswers.DeleteContact.exchange != 0) {
        const friendsProfile chosen = PhonebookContacts[SelectedRow];
        if (!SettleLateContacts(QStringLiteral("Delete")))
            return;
        if (!selected() || !ContactRules::Matches(PhonebookContacts[SelectedRow], chosen.Identity, chosen.Port))
            HighlightPhonebookSelection(chosen.Identity, chosen.Port);
        if (!selected())
            return;
    }
    const int row = SelectedRow;
    const friendsProfile contact = PhonebookContacts[row];
    CMsgBox question("Yes_No", ContactRules::DeleteQuestion(contact, ServerAddress), CMsgBox::AsWritten{});
    if (question.result != 1)
        return;
    // The question's event loop runs timers: the row must still be the contact asked about.
    if (row >= PhonebookContacts.size() || !ContactRules::Matches(PhonebookContacts[row], contact.Identity, contact.Port))
        return;
    // Taken and left unanswered, the row may go once the engine goes on: the
    // phonebook follows what it holds then (SettleLateContacts).
    const EngineCommand::Result result =
        EngineCommand::Send(EngineCommand::DeleteContact(row), [&](const EngineCommand::Result &r) {
            LateAnswers.DeleteContact = LateCommand();
            LateAnswers.DeleteContact.exchange = r.unanswered ? r.exchange : 0;
            LateAnswers.ContactDeleted = contact;
        });
    if (!result.accepted())
        return;
    RemovePhonebookRow(row);
}

void MainScreen::RemovePhonebookRow(int row)
{
    if (row < 0 || row >= PhonebookContacts.size() || row >= PhonebookRows.size())
        return;
    const int fixedIpIndex = ContactRules::FixedIpIndexOf(FixedIpContacts, PhonebookContacts[row]);
    {
        QMutexLocker lock(GetPresenceLock());
        PhonebookContacts.removeAt(row);
    }
    PhonebookRows.removeAt(row);
    g_MainForm.qPhonebookTable->removeRow(row);
    for (int i = row; i < PhonebookRows.size(); ++i)
        PhonebookRows[i].rowTable->setProperty("OneRowCount", i);
    if (fixedIpIndex >= 0)
        FixedIpContacts.removeAt(fixedIpIndex);
    ChatSelection.clear();
    CallSelection.clear();
    --PhonebookRowCount;
    HighlightPhonebookSelection(QString(), QString());
}

bool MainScreen::SettleLateContacts(const QString &pressed)
{
    LateCommand &add = LateAnswers.AddFixedIp;
    LateCommand &removal = LateAnswers.DeleteContact;
    const bool byPress = !pressed.isEmpty();
    LateCommand &own = pressed == QLatin1String("Delete") ? removal : add;
    // A LogOut read after one may have ended the sign-in whose phonebook the
    // login data would show: nothing it shows settles that one.
    auto readable = [this](const LateCommand &late) { return late.exchange != 0 && LateSignInKnown(late); };
    EngineCommand::Result answer;
    if (byPress || readable(add) || readable(removal))
        answer = EngineCommand::AskQuietly("43");
    if (byPress && StillAwaitsEngine(own.exchange, pressed))
        return false;
    const QStringList parts = EngineCommand::SplitLoginData(answer.reply);
    std::optional<LoginData::IdentityPart> identity;
    if (answer.accepted() && EngineCommand::IsCompleteLoginData(parts))
        identity = LoginData::ParseIdentityPart(parts.at(0));
    const QList<FixedIpContact> fixedIp =
        identity ? LoginData::ParseFixedIpItems(identity->fixedIpItems) : QList<FixedIpContact>();
    const QStringList contacts = identity ? LoginData::ParseContactsPart(parts.at(1)) : QStringList();
    auto holds = [](const QList<FixedIpContact> &records, const QString &address, const QString &port) {
        for (const FixedIpContact &c : records) {
            if (c.Address == address && c.Port == port)
                return true;
        }
        return false;
    };
    const quint64 answered = EngineCommand::LastAnsweredExchange();
    QStringList untold;
    // True, and the mark cleared, when the engine has read it and its answer
    // tells what became of it; otherwise the mark stays, said to be not known.
    auto known = [&](LateCommand &late, const char *done, const char *command) {
        if (late.exchange == 0 || answered <= late.exchange)
            return false;
        if (identity && LateSignInKnown(late)) {
            late = LateCommand();
            return true;
        }
        if (LateNotKnown(late, byPress && &late == &own))
            untold << LateNotKnownText(done, command);
        return false;
    };
    if (known(add, "added the fixed IP contact", "Add Fix IP Contact")) {
        const FixedIpContact sent = LateAnswers.FixedIpSent;
        if (fixedIp.contains(sent) && !holds(FixedIpContacts, sent.Address, sent.Port))
            AddFixedIpRow(sent);
    }
    if (known(removal, "deleted the contact", "Delete")) {
        const friendsProfile gone = LateAnswers.ContactDeleted;
        bool held = true;
        if (ContactRules::FixedIpIndexOf(FixedIpContacts, gone) >= 0) {
            held = holds(fixedIp, gone.Identity, gone.Port);
        } else {
            // The phonebook names a server contact by its id and the server's address.
            held = false;
            for (int k = 0; k + 3 < contacts.size() && !held; k += 4)
                held = contacts.at(k) + ServerAddress == gone.Identity;
        }
        for (int row = 0; !held && row < PhonebookContacts.size(); ++row) {
            if (ContactRules::Matches(PhonebookContacts[row], gone.Identity, gone.Port)) {
                RemovePhonebookRow(row);
                break;
            }
        }
    }
    for (const QString &text : untold)
        CMsgBox box("Information", text);
    return own.exchange == 0;
}
