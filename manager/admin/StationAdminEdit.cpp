/*
 * Runs the two forms with which an administrator edits a subscriber: the profile form, and the
 * phonebook form opened from it. Each form is built anew, filled from the database, then run
 * through DialogSeam::exec, and its buttons call back into slots that do the checking and writing.
 * The slots take no arguments, so the opening methods leave the user, the table and the restored
 * contacts in members for them. A write that is known to be done closes its form; one that failed
 * or whose result is unknown leaves it open. Phonebook moves change only the two lists until Save
 * writes them in one transaction.
 */
#include "StationAdmin.h"

#include "AdminFieldChecks.h"
#include "AdminPanelDialog.h"
#include "CMySQLConnect.h"
#include "CentralDatabase.h"
#include "DialogSeam.h"
#include "EditProfileDialog.h"
#include "FieldChecks.h"
#include "PlainText.h"

#include <QDialog>
#include <QListWidget>

namespace {

// The contact's ID, which its tool tip shows.
QString idOf(const QListWidgetItem *item)
{
    return item->data(Qt::UserRole).toString();
}

// The name is only the visible text and may occur twice, so the ID travels in Qt::UserRole and is
// what moves and Save go by.
QListWidgetItem *contactItem(const QString &name, const QString &id)
{
    auto *item = new QListWidgetItem(name);
    item->setData(Qt::UserRole, id);
    item->setToolTip(PlainText::Shown(id));
    return item;
}

// Fills a contact list from rows of ID, first name and last name.
void fillContacts(QListWidget *list, const QStringList &rows)
{
    // The bound skips an incomplete last row: with 7 strings, i takes 0 and 3, and the seventh
    // string is ignored.
    for (int i = 0; i + 2 < rows.size(); i += 3) {
        const QString last = rows.at(i + 2);
        const QString name = last.isEmpty() ? rows.at(i + 1) : rows.at(i + 1) + QLatin1Char(' ') + last;
        list->addItem(contactItem(name, rows.at(i)));
    }
}

// Moves the selected contacts of `from` to `to` (matched by ID) and sorts both
// lists by name. Returns the IDs moved.
QStringList moveContacts(QListWidget *from, QListWidget *to)
{
    QStringList moved;
    // The selection is copied first, and new items are made for `to`, because a QListWidgetItem
    // can belong to only one list at a time.
    const QList<QListWidgetItem *> selected = from->selectedItems();
    for (QListWidgetItem *item : selected) {
        to->addItem(contactItem(item->text(), idOf(item)));
        moved << idOf(item);
    }
    // Runs from the last row up because takeItem shifts the rows below it: going down from 0,
    // taking row 1 would move row 2 into its place and skip it. takeItem also hands the item to
    // the caller, hence the delete. Each row with a moved ID goes, selected or not.
    for (int i = from->count() - 1; i >= 0; --i)
        if (moved.contains(idOf(from->item(i))))
            delete from->takeItem(i);
    from->sortItems(Qt::AscendingOrder);
    to->sortItems(Qt::AscendingOrder);
    return moved;
}

}

void StationAdmin::OnHostModifyUser()
{
    if (!m_adminPanel)
        return;
    QListWidgetItem *item = m_adminPanel->ui.qStationMemberListWidget->currentItem();
    if (!item)
        return;
    // The row's text is the username itself, so the administrator's own row is recognised by
    // comparing it with m_adminId.
    if (item->text() == m_adminId) {
        item->setSelected(false);
        Inform(QStringLiteral("Admin details can't be modified. \n Contact JUX Labs for any assistance."), 3000);
        return;
    }
    ShowEditProfileDialog(item->text());
}

// Builds the form, loads the user's profile into it and runs it. With an empty username it stops
// once the buttons are connected, without reading or showing anything.
void StationAdmin::ShowEditProfileDialog(const QString &username)
{
    delete m_editProfile;
    m_editProfile = new EditProfileDialog;
    // Remembered so that, after the read and its message, the method can tell whether this form is
    // still the current one. `ui` refers into it and must not be used before that check.
    EditProfileDialog *form = m_editProfile;
    Ui_qEditProfileDialog &ui = form->ui;
    connect(ui.qManagePhonebook, &QPushButton::clicked, this, &StationAdmin::OnManagePhonebook);
    connect(ui.qUpdateChanges, &QPushButton::clicked, this, &StationAdmin::OnEditProfileDialogCheckValues);
    connect(ui.qCancelChanges, &QPushButton::clicked, this, &StationAdmin::OnEditProfileDialogCancel);
    if (username.isEmpty())
        return;

    ui.qManagePhonebook->show();
    QStringList profile;
    bool read = false;
    {
        // The block ends this action before the form runs; Update starts one of its own while the
        // form is open.
        const DatabaseAction action;
        read = GetDBConnection()->SelectQuery(
            QStringLiteral("SELECT first_name, last_name, email_address from subscriber WHERE username = ?"), profile,
            3, {username});
        // A profile the database left without an answer (no time left, or the
        // connection lost) is said; the form opens empty, as after any failed read.
        if (action.Unanswered() != 0)
            Inform(QStringLiteral("Connection Error.."));
    }
    // The message may have let anything happen meanwhile.
    if (m_editProfile != form)
        return;
    m_profileChanged = false;
    // One row arrives as three strings in the order of the SELECT. A username without a row gives
    // an empty list, and the fields stay blank.
    if (read && profile.size() >= 3) {
        ui.qFirstNameEdit->setText(profile.at(0));
        ui.qLastNameEdit->setText(profile.at(1));
        ui.qEmailEdit->setText(profile.at(2));
    }
    ui.qManagePhonebook->setEnabled(username != m_adminId);
    // OnEditProfileDialogCheckValues reads the user from here, so it must be set before the form
    // runs.
    m_editedUser = username;
    // Update writes while the dialog is open: a refused write keeps it, with
    // everything typed, for another try.
    DialogSeam::exec(m_editProfile->dialog);
    m_profileChanged = false;
}

// Checks the fields, writes the subscriber row, then copies the names into the phonebooks. The
// order matters: a profile that is not known to be written returns early and leaves the phonebooks
// untouched.
void StationAdmin::OnEditProfileDialogCheckValues()
{
    if (!m_editProfile)
        return;
    Ui_qEditProfileDialog &ui = m_editProfile->ui;
    ui.qErrorMessage->setText(QStringLiteral(" "));
    // The checks capture the local `ui` by reference, so this list must not outlive the call.
    const QVector<FieldCheck> checks = {
        {ui.qFirstNameEdit, ui.qErrorMessage, [&] { return FieldRules::Name(ui.qFirstNameEdit->text()); },
         "Fill First Name correctly."},
        {ui.qLastNameEdit, ui.qErrorMessage, [&] { return FieldRules::Name(ui.qLastNameEdit->text()); },
         "Fill Last Name correctly."},
        {ui.qEmailEdit, ui.qErrorMessage, [&] { return AdminFieldChecks::IsEmail(ui.qEmailEdit->text()); },
         "Fill Email correctly."},
    };
    if (!RunFieldChecks(checks, QString()))
        return;
    m_editedFirstName = ui.qFirstNameEdit->text();
    m_editedLastName = ui.qLastNameEdit->text();
    m_editedEmail = ui.qEmailEdit->text();
    // Set before the write, so it tells that the fields passed their checks, not that the database
    // took them.
    m_profileChanged = true;
    const QString username = m_editedUser;
    // The writes are one wait; a refused or unanswered one keeps the form with
    // what was typed. One whose answer was lost is done when the user's row holds
    // what was typed.
    const DatabaseAction action;
    // Values bind to the question marks in order. The SELECT for RowHolds names the same columns
    // in the same order as its expected values; a column added to the UPDATE belongs in both.
    const DatabaseOutcome profile = CMySQLConnect::Change(
        GetDBConnection,
        QStringLiteral("UPDATE subscriber SET first_name = ?, last_name = ?, email_address = ? WHERE username = ?"),
        {m_editedFirstName, m_editedLastName, m_editedEmail, username},
        RowHolds(GetDBConnection,
                 QStringLiteral("SELECT first_name, last_name, email_address FROM subscriber WHERE username = ?"),
                 {username}, {m_editedFirstName, m_editedLastName, m_editedEmail}));
    if (profile == DatabaseOutcome::Failed) {
        Inform(QStringLiteral("Profile not updated. Please try again."));
        return;
    }
    if (profile == DatabaseOutcome::Unknown) {
        Inform(QStringLiteral("No answer from the database: it is not known whether the profile was updated."));
        return;
    }
    // The new names follow into every listed user's phonebook.
    if (m_adminPanel) {
        const QString column = CentralDatabase::UserColumn(DatabaseServerIndex);
        // %1 is the table, filled in for each user. Table and column names cannot be bound as
        // parameters, so they are part of the text, while the values stay bound.
        const QString update = QStringLiteral("UPDATE %1 SET first_name = ?, last_name = ? WHERE ") + column
                               + QStringLiteral(" = ?");
        const QString select = QStringLiteral("SELECT first_name, last_name FROM %1 WHERE ") + column
                               + QStringLiteral(" = ?");
        QStringList notWritten, unknown;
        // A failure in one phonebook does not stop the loop; the remaining users still get the new
        // names.
        for (const StationUserEntry &entry : m_adminPanel->entries) {
            // A phonebook the database left without an answer (no time left, or the
            // connection lost) is named too; one whose write it refused is not.
            const int unansweredBefore = action.Unanswered();
            // The action counts over all its statements, so only a change since the start of this
            // pass concerns this user. If the count was 1 before and is still 1, a failed write
            // was refused; if it is 2, this phonebook is named.
            const QString unanswered = entry.username + QStringLiteral(": the database did not answer");
            QString problem;
            const QString table = CentralDatabase::ExistingPhonebookTable(GetDBConnection(), entry.username,
                                                                          DatabaseServerIndex, &problem);
            // Without a table there is nothing to update: a stated problem is reported, else a
            // missing answer is, and otherwise the user is passed over silently.
            if (table.isEmpty()) {
                if (!problem.isEmpty())
                    notWritten << entry.username + QStringLiteral(": ") + problem;
                else if (action.Unanswered() != unansweredBefore)
                    notWritten << unanswered;
                continue;
            }
            const DatabaseOutcome names = CMySQLConnect::Change(
                GetDBConnection, update.arg(table), {m_editedFirstName, m_editedLastName, username},
                RowHolds(GetDBConnection, select.arg(table), {username}, {m_editedFirstName, m_editedLastName}));
            // Kept apart from `notWritten`, since the names may have reached this table after all.
            if (names == DatabaseOutcome::Unknown)
                unknown << entry.username;
            else if (names == DatabaseOutcome::Failed && action.Unanswered() != unansweredBefore)
                notWritten << unanswered;
        }
        QStringList said;
        if (!notWritten.isEmpty())
            said << QStringLiteral("The new names were not written into these phonebooks:\n") + notWritten.join('\n');
        if (!unknown.isEmpty())
            said << QStringLiteral("No answer from the database: it is not known whether the new names were written "
                                   "into these phonebooks:\n")
                        + unknown.join('\n');
        if (!said.isEmpty())
            Inform(said.join(QStringLiteral("\n\n")));
    }
    // Closes even when some phonebooks missed the new names, because the profile itself is stored
    // and those phonebooks have been reported.
    m_editProfile->dialog->close();
}

void StationAdmin::OnEditProfileDialogCancel()
{
    if (m_editProfile)
        m_editProfile->dialog->close();
}

// Loads the phonebook of the panel's current row into two lists, contacts in the book and contacts
// taken out, and runs the form on them.
void StationAdmin::OnManagePhonebook()
{
    // Cleared before any early return, so nothing from an earlier phonebook reaches Save, which
    // refuses to write when the table name is empty.
    m_restoredContacts.clear();
    m_phonebookTable.clear();
    if (!m_adminPanel)
        return;
    QListWidgetItem *current = m_adminPanel->ui.qStationMemberListWidget->currentItem();
    if (!current)
        return;
    m_phonebookUser = current->text();
    delete m_editPhonebook;
    m_editPhonebook = new EditPhonebookDialog;
    Ui_qEditPhonebookDialog &ui = m_editPhonebook->ui;
    // Mind the directions: qInsertPB leads to the slot that takes contacts out of the book,
    // qRemovePB to the one that puts them back.
    connect(ui.qInsertPB, &QPushButton::clicked, this, &StationAdmin::OnEditPhonebookAddList);
    connect(ui.qRemovePB, &QPushButton::clicked, this, &StationAdmin::OnEditPhonebookRemoveList);
    connect(ui.qSaveChanges, &QPushButton::clicked, this, &StationAdmin::OnEditPhonebookSaveChanges);
    connect(ui.qCancelChanges, &QPushButton::clicked, this, &StationAdmin::OnEditPhonebookDialogCancel);
    ui.qPhonebookList->clear();
    ui.qRemovePhList->clear();

    // The reads are one wait; the form opens once they answered.
    const DatabaseAction action;
    // Called on each early exit after a read, so a lost connection is reported while a refused
    // read or an empty phonebook ends without this message.
    auto unanswered = [&action] {
        if (action.Unanswered() != 0)
            Inform(QStringLiteral("Connection Error.."));
    };
    QString problem;
    const QString table =
        CentralDatabase::ExistingPhonebookTable(GetDBConnection(), m_phonebookUser, DatabaseServerIndex, &problem);
    m_phonebookTable = table;
    if (table.isEmpty()) {
        if (!problem.isEmpty())
            Inform(QStringLiteral("The phonebook of ") + m_phonebookUser + QStringLiteral(" cannot be edited:\n")
                   + problem + QLatin1Char('.'));
        unanswered();
        return;
    }
    const QString select = QStringLiteral("SELECT ") + CentralDatabase::UserColumn(DatabaseServerIndex)
                           + QStringLiteral(", first_name, last_name FROM ") + table;
    // At least one contact with status 'Y' is needed for the form to open; contacts that were
    // taken out are not enough by themselves.
    QStringList inBook;
    if (!GetDBConnection()->SelectQuery(select + QStringLiteral(" where addedstatus = 'Y' ORDER BY first_name"), inBook, 3)
        || inBook.isEmpty()) {
        unanswered();
        return;
    }
    // Here an empty result is fine and only a failed read stops. A row whose addedstatus is NULL
    // matches neither query, as SQL comparisons with NULL are not true, and so appears in neither
    // list.
    QStringList removed;
    if (!GetDBConnection()->SelectQuery(select + QStringLiteral(" where addedstatus <> 'Y' ORDER BY first_name"),
                                        removed, 3)) {
        unanswered();
        return;
    }
    fillContacts(ui.qPhonebookList, inBook);
    fillContacts(ui.qRemovePhList, removed);
    DialogSeam::exec(m_editPhonebook->dialog);
}

// Takes the selected contacts out of the book. If contact 7 was put back earlier,
// m_restoredContacts holds 7; taking it out again drops it there, and Save gives it only "1".
void StationAdmin::OnEditPhonebookAddList()
{
    if (!m_editPhonebook)
        return;
    // A contact taken out again is no longer one to restore.
    const QStringList moved = moveContacts(m_editPhonebook->ui.qPhonebookList, m_editPhonebook->ui.qRemovePhList);
    for (const QString &id : moved)
        m_restoredContacts.removeAll(id);
}

// Puts the selected contacts back and notes their IDs for Save. One taken out and put back while
// the form is open is noted too, and is simply given "Y" again.
void StationAdmin::OnEditPhonebookRemoveList()
{
    if (!m_editPhonebook)
        return;
    m_restoredContacts << moveContacts(m_editPhonebook->ui.qRemovePhList, m_editPhonebook->ui.qPhonebookList);
}

// Writes the state of the lists in one transaction, so either all statuses change or none do.
void StationAdmin::OnEditPhonebookSaveChanges()
{
    if (!m_editPhonebook)
        return;
    const QString table = m_phonebookTable;
    // The writes are one wait; a refused or unanswered one keeps the form.
    const DatabaseAction action;
    const QString column = CentralDatabase::UserColumn(DatabaseServerIndex);
    const QString where = QStringLiteral(" WHERE ") + column + QStringLiteral(" = ?");
    // The status Save gives each contact it changes: "1" taken out, "Y" back in.
    QList<QPair<QString, QString>> statuses;
    const QListWidget *removed = m_editPhonebook->ui.qRemovePhList;
    // Takes in the whole list, including contacts that were already out when the form opened;
    // whatever status they had becomes "1".
    for (int i = 0; i < removed->count(); ++i)
        statuses.append({idOf(removed->item(i)), QStringLiteral("1")});
    // Where each contact has one row, no ID gets both statuses, because taking a contact out
    // removes it from m_restoredContacts. The check after a lost COMMIT relies on that.
    for (const QString &id : qAsConst(m_restoredContacts))
        statuses.append({id, QStringLiteral("Y")});
    const QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET addedstatus = ?") + where;
    DatabaseTransaction change;
    // Without a table no transaction is begun, and Save ends with the message that nothing was
    // updated.
    bool saved = !table.isEmpty() && change.Begin();
    // Stops at the first refused statement. The status is bound before the ID because SET precedes
    // WHERE. With no statuses the loop does nothing and an empty transaction is committed.
    for (int i = 0; saved && i < statuses.size(); ++i)
        saved = GetDBConnection()->Query(update, {statuses.at(i).second, statuses.at(i).first});
    // A COMMIT whose answer was lost is done when the table holds every status
    // Save gave (a row that is gone holds none to tell).
    const DatabaseTransaction::Outcome outcome =
        !saved ? DatabaseTransaction::Outcome::Failed : change.Commit([&]() -> std::optional<bool> {
            // Answers nullopt when the table cannot be read, false when a status differs, and true
            // otherwise. With 7 set to "1" and 9 to "Y", finding "Y" at 7 gives false, while a
            // missing row 9 is ignored.
            QStringList rows;
            if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT ") + column
                                                    + QStringLiteral(", addedstatus FROM ") + table,
                                                rows, 2))
                return std::nullopt;
            QHash<QString, QString> held;
            for (int i = 0; i + 1 < rows.size(); i += 2)
                held.insert(rows.at(i), rows.at(i + 1));
            for (const auto &status : qAsConst(statuses))
                if (held.contains(status.first) && held.value(status.first) != status.second)
                    return false;
            return true;
        });
    if (outcome == DatabaseTransaction::Outcome::Failed) {
        change.Rollback();
        Inform(QStringLiteral("Phonebook not updated. Please try again."));
        return;
    }
    // No rollback here, since the COMMIT may have taken effect. The form stays open, and saving
    // again is harmless to the result because the statements set fixed values.
    if (outcome == DatabaseTransaction::Outcome::Unknown) {
        Inform(QStringLiteral("No answer from the database: it is not known whether the phonebook was updated."));
        return;
    }
    m_editPhonebook->dialog->close();
}

// There is nothing to undo in the database; the moves made in the lists are dropped when
// OnManagePhonebook next builds the form and clears m_restoredContacts.
void StationAdmin::OnEditPhonebookDialogCancel()
{
    if (m_editPhonebook)
        m_editPhonebook->dialog->close();
}
