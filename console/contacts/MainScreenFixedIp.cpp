// Fixed-IP contacts: added through the engine ("59$") from the add-fixed-IP
// dialog, and any contact deleted through the engine ("60$" with its row). The
// engine changes first; the phonebook follows only what it accepted.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CAddFixedIP.h"
#include "CMsgBox.h"
#include "ContactRules.h"
#include "DialogSeam.h"
#include "EngineCommand.h"
#include "LocalFiles.h"
#include "ViewState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QTableWidget>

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
    const QString error = ContactRules::FixedIpEntryError(address, port, name, interfaceName, FixedIpContacts);
    if (!error.isEmpty()) {
        dialog->m_pErrorLine->setText(error);
        dialog->m_pErrorLine->show();
        return;
    }
    if (!EngineCommand::Send(EngineCommand::AddFixedIpContact(name, address, port, interfaceName)).accepted())
        return;   // shown; the dialog stays open with its entries

    FixedIpContacts.append({name, address, port, interfaceName});
    QTableWidget *table = g_MainForm.qPhonebookTable;
    table->insertRow(table->rowCount());
    friendsProfile profile;
    profile.Picture = QStringLiteral(":/ORVI/Images/Default.png");
    profile.Name = name;
    profile.Identity = address;
    profile.Port = port;
    profile.Interface = interfaceName;
    {
        QMutexLocker lock(GetPresenceLock());
        PresenceMap[address] = ContactRules::Online;   // reached directly: online from the start
    }
    // A row the phonebook already holds keeps the lists in step with the rows.
    if (!AddPhonebookRow(profile))
        FixedIpContacts.removeLast();
    CloseAddDialog(ActiveAddFixedIpDialog);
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
    if (SelectedRow < 0 || SelectedRow >= PhonebookContacts.size() || SelectedRow >= PhonebookRows.size())
        return;
    const int row = SelectedRow;
    const friendsProfile contact = PhonebookContacts[row];
    CMsgBox question("Yes_No", ContactRules::DeleteQuestion(contact, ServerAddress), CMsgBox::AsWritten{});
    if (question.result != 1)
        return;
    // The question's event loop runs timers: the row must still be the contact asked about.
    if (row >= PhonebookContacts.size() || !ContactRules::Matches(PhonebookContacts[row], contact.Identity, contact.Port))
        return;
    if (!EngineCommand::Send(EngineCommand::DeleteContact(row)).accepted())
        return;

    const int fixedIpIndex = ContactRules::FixedIpIndexOf(FixedIpContacts, contact);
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
