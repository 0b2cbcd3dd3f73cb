#include "StationAdmin.h"

#include "AdminPanelDialog.h"
#include "AdminWebRequests.h"
#include "CMsgBox.h"
#include "CMySQLConnect.h"
#include "CentralDatabase.h"
#include "CreateUserDialog.h"
#include "DialogSeam.h"
#include "PlainText.h"
#include "Timings.h"
#include "WebBrowser.h"

#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <algorithm>

void StationAdmin::ShowAdminPanel(const QString &adminId, const QString &stationId)
{
    delete m_adminPanel;
    m_adminPanel = nullptr;
    m_stationId = stationId;
    m_adminId = adminId;
    m_adminPanel = new AdminPanelDialog;
    Ui_qAdminPanelDialog &ui = m_adminPanel->ui;
    ui.qRecoverStationPswdLabel->hide();
    connect(ui.qAddUserToolButton, &QToolButton::clicked, this, &StationAdmin::OnHostAddUser);
    connect(ui.qDeleteUserToolButton, &QToolButton::clicked, this, &StationAdmin::OnHostDeleteUser);
    connect(ui.qModifyUserToolButton, &QToolButton::clicked, this, &StationAdmin::OnHostModifyUser);
    connect(ui.qCreateUserHelpLabel, &QLabel::linkActivated, this, &StationAdmin::OnCreateUserHelp);

    QStringList rows;
    bool listed = false;
    {
        const DatabaseAction action;
        listed = GetDBConnection()->SelectQuery(
            QStringLiteral("SELECT username, first_name, last_name FROM subscriber WHERE rpid = ?"), rows, 3,
            {stationId});
    }
    for (int i = 0; i + 2 < rows.size(); i += 3) {
        ui.qStationMemberListWidget->addItem(rows.at(i));
        m_adminPanel->entries.append({rows.at(i), rows.at(i + 1), rows.at(i + 2)});
    }
    const int users = int(m_adminPanel->entries.size());
    ui.qUsedORVIIDsLabel->setText(QStringLiteral("ORVI IDs : ") + QString::number(std::max(0, users - 1)));
    // The IDs as the database holds them.
    PlainText::AsWritten(ui.qStationIDLabel)->setText(QStringLiteral("Station ID: ") + stationId);
    PlainText::AsWritten(ui.qAdminName)->setText(QLatin1Char('(') + adminId + QLatin1Char(')'));
    if (!listed)
        Inform(QStringLiteral("Connection Error.."));
    DialogSeam::exec(m_adminPanel->dialog);
}

void StationAdmin::OnCreateUserHelp()
{
    Inform(QStringLiteral(
        "Add User: Creates a new user and automatically adds the new user to the contact list of other station "
        "users.\n\nUsername is specified by Station Admin and can never be changed although the password can be "
        "changed.\n\nInvite User: Station Admin can send an email invitation to the users to create their own ORVI "
        "account for this station.\n\nThe users will be able to choose their own ORVI ID but they need to manually "
        "add other station users to their contact list."));
}

void StationAdmin::OnHostAddUser()
{
    delete m_createUser;
    m_createUser = new CreateUserDialog;
    CreateUserDialog *form = m_createUser;
    Ui_qCreateUserDialog &ui = form->ui;
    ui.qCngStationIDLabel->hide();
    ui.qStationAdminLabel->hide();
    connect(ui.qCreateAccountButton, &QPushButton::clicked, this, &StationAdmin::OnLoginDialogOK);
    connect(ui.qCancelButton, &QPushButton::clicked, this, &StationAdmin::OnLoginDialogCancel);
    ui.qStationCreationGroupBox->hide();
    if (!m_stationId.isEmpty()) {
        ui.qStationIDEdit->setText(m_stationId);
        ui.qStationIDEdit->setReadOnly(true);
        ui.qStationAdminLabel->setEnabled(false);
        ui.qCngStationIDLabel->setEnabled(false);
    }
    DialogSeam::exec(form->dialog);

    const QString newId = form->createdUser[0];
    if (newId.isEmpty() || !m_adminPanel)
        return;
    const QString firstName = form->createdUser[2];
    const QString lastName = form->createdUser[3];
    m_adminPanel->ui.qStationMemberListWidget->addItem(newId);
    AddedToPhonebooks(newId, firstName, lastName);
    if (!m_adminPanel)
        return;
    AdminWebRequests::Send(m_window,
                           AdminWebRequests::IdAlert(0, m_adminPanel->ui.qAdminName->text(), form->createdUser[1], newId),
                           Timings::ms(Timings::WebRequestWait));
}

// The new user and every listed one become each other's contacts, and the count
// follows: one wait on the database. The rows' own results change nothing else;
// rows the database left without an answer (no time left, or the connection
// lost) are said.
void StationAdmin::AddedToPhonebooks(const QString &newId, const QString &firstName, const QString &lastName)
{
    const DatabaseAction action;

    // Every listed user and the new one become each other's contacts.
    const QString time = CurrentTimeText();
    const QString insert = QStringLiteral("INSERT into %1(") + CentralDatabase::UserColumn(DatabaseServerIndex)
                           + QStringLiteral(", first_name, last_name, addedstatus, presence, datetimemodified) "
                                            "VALUES ( ?, ?, ?, 'Y', 0, ?)");
    // Each table as the database confirms it; the statements' results, and a
    // table that cannot be used, change nothing else of the creation.
    auto phonebookOf = [](const QString &user) {
        return CentralDatabase::ExistingPhonebookTable(GetDBConnection(), user, DatabaseServerIndex, nullptr);
    };
    const QString newTable = phonebookOf(newId);
    for (const StationUserEntry &entry : m_adminPanel->entries) {
        if (!newTable.isEmpty())
            GetDBConnection()->Query(insert.arg(newTable), {entry.username, entry.firstName, entry.lastName, time});
        const QString theirs = phonebookOf(entry.username);
        if (!theirs.isEmpty())
            GetDBConnection()->Query(insert.arg(theirs), {newId, firstName, lastName, time});
    }
    m_adminPanel->entries.append({newId, firstName, lastName});
    ShowUserCount();
    if (action.Unanswered() != 0)
        Inform(QStringLiteral("Connection Error.."));
}

void StationAdmin::OnHostDeleteUser()
{
    if (!m_adminPanel)
        return;
    if (m_adminPanel->ui.qStationMemberListWidget->selectedItems().isEmpty())
        return;
    {
        CMsgBox ask(QStringLiteral("Yes_No"),
                    QStringLiteral("Do you want to delete this ORVI ID ? \n This action cannot be undone."));
        if (ask.result != 1)
            return;
    }
    // The selection by name, as it stands once the question is answered: an answer
    // of the account service that came while a message waited (a deletion asked
    // for earlier) may have taken entries out of the list, and their items with them.
    QStringList selected;
    for (const QListWidgetItem *item : m_adminPanel->ui.qStationMemberListWidget->selectedItems())
        selected.append(item->text());
    for (const QString &user : qAsConst(selected)) {
        if (!m_adminPanel)
            return;
        QListWidget *list = m_adminPanel->ui.qStationMemberListWidget;
        const QList<QListWidgetItem *> listed = list->findItems(user, Qt::MatchExactly);
        if (listed.isEmpty())
            continue;
        if (user == m_adminId) {
            for (QListWidgetItem *item : listed)
                item->setSelected(false);
            Inform(QStringLiteral("Admin can't be deleted. \n Contact JUX Labs for any assistance."), 3000);
            continue;
        }
        // A request still on its way is not asked again: its answer finishes it.
        if (m_deletions.contains(user) && !m_deletions.value(user).view)
            m_deletions.remove(user);   // its view went with the window
        if (m_deletions.contains(user)) {
            Inform(QStringLiteral("The deletion of ") + user
                       + QStringLiteral(" is still waiting for the account service's answer."),
                   3000);
            return;
        }
        // A request that went without an answer may have been carried out once
        // the service came back: the station's users tell, and a user already
        // gone is not asked for again.
        const bool afterUnanswered = m_unanswered.contains(user);
        if (afterUnanswered) {
            QStringList users;
            bool read = false;
            {
                const DatabaseAction action;
                read = GetDBConnection()->SelectQuery(QStringLiteral("SELECT username FROM subscriber WHERE rpid = ?"),
                                                      users, 1, {m_stationId});
            }
            if (!read) {
                Inform(QStringLiteral("Connection Error.."));
                return;
            }
            m_unanswered.remove(user);
            if (!users.contains(user)) {
                Deleted(user, m_stationId, m_adminPanel->ui.qAdminName->text());
                return;
            }
        }
        // The account service deletes the user's rows; the panel follows only once it
        // did. An answer that comes after the wait still does it then: the panel never
        // shows a failure that the service turns into a deletion later. The request
        // as a whole ends at the web transfer limit, slow answer or none.
        PendingDeletion &pending = m_deletions[user];
        pending.view = WebBrowser::Navigate(m_window, AdminWebRequests::DeleteUser(DatabaseServerIndex, m_stationId, user));
        pending.stationId = m_stationId;
        pending.adminLabel = m_adminPanel->ui.qAdminName->text();
        pending.waitedFor = true;
        pending.afterUnanswered = afterUnanswered;
        connect(pending.view, &WebBrowser::Ended, this, [this, user] {
            // Out of the network's signal; the press waiting for it finishes it itself.
            QTimer::singleShot(0, this, [this, user] {
                if (m_deletions.contains(user) && !m_deletions.value(user).waitedFor)
                    FinishDeletion(user, false);
            });
        });
        WebBrowser::Wait(pending.view, Timings::ms(Timings::AccountDeleteWait));
        if (!m_deletions.contains(user))
            return;
        PendingDeletion &waited = m_deletions[user];
        waited.waitedFor = false;
        if (!waited.view || waited.view->loadState() != WebBrowser::LoadState::Loading) {
            FinishDeletion(user, true);
            return;
        }
        // The wait is over and the answer has not come: said, and left to come.
        Inform(QStringLiteral("No answer yet from the account service: ") + user
                   + QStringLiteral(" stays listed until it answers."),
               3000);
        return;
    }
}

void StationAdmin::FinishDeletion(const QString &user, bool pressWaits)
{
    const PendingDeletion pending = m_deletions.take(user);
    const WebBrowser::Answer answer = pending.view ? pending.view->answer() : WebBrowser::Answer();
    if (pending.view)
        pending.view->deleteLater();
    if (!answer.loaded) {
        // A service that stalled past the transfer limit may still have done the
        // deletion once it came back (the answer was given up, not the request):
        // the station's users read again, as after a deletion, tell. A user the
        // database no longer holds is deleted, whichever request did it; the panel
        // follows, where it would otherwise list a user no Delete can remove.
        // Only the press that waits reads them: a request that ends later, with the
        // panel free, does not take it again for the database's sake (that may be
        // as silent as the service was); the next Delete User for the user reads
        // them first. A refusal that follows a request left unanswered is read
        // too: the earlier request may be what left no user to delete, and the
        // service that refused is there again.
        QStringList users;
        bool read = false;
        if (pressWaits || (pending.afterUnanswered && answer.status >= 300)) {
            const DatabaseAction action;
            read = GetDBConnection()->SelectQuery(QStringLiteral("SELECT username FROM subscriber WHERE rpid = ?"),
                                                  users, 1, {pending.stationId});
        }
        if (!read || users.contains(user)) {
            // A service that said no (an error page) has not deleted. One that said
            // nothing, or broke off its answer, may still do it: the next Delete
            // User for the user looks in the station's users first.
            if (answer.status >= 300) {
                Inform(QStringLiteral("Unable to delete ") + user + QStringLiteral(". Please try again."));
                return;
            }
            m_unanswered.insert(user);
            Inform(QStringLiteral("No answer from the account service: ") + user
                   + QStringLiteral(" may still be deleted once it answers."));
            return;
        }
    }
    Deleted(user, pending.stationId, pending.adminLabel);
}

// The user is gone from the station: the open panel of that station drops it,
// whenever that became known; the alert and the confirmation follow.
void StationAdmin::Deleted(const QString &user, const QString &stationId, const QString &adminLabel)
{
    if (m_adminPanel && m_stationId == stationId) {
        QListWidget *list = m_adminPanel->ui.qStationMemberListWidget;
        for (QListWidgetItem *item : list->findItems(user, Qt::MatchExactly))
            delete item;
        QList<StationUserEntry> &entries = m_adminPanel->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const StationUserEntry &e) { return e.username == user; }),
                      entries.end());
        const DatabaseAction action;
        ShowUserCount();
    }
    AdminWebRequests::Send(m_window, AdminWebRequests::IdAlert(1, adminLabel, stationId, user),
                           Timings::ms(Timings::WebRequestWait));
    Inform(user + QStringLiteral(" deleted successfully."), 3000);
}
