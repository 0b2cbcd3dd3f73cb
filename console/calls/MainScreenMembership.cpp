// Conference membership: a pending line's removal carried out (a line of its own,
// or one participant of a conference), participants taken off or added to a
// conference line's display and record, and a single call turned into a hosted
// conference. Local to the console: nothing is sent.

#include "BlockingWait.h"
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CBufferStatistics.h"

#include "ConferenceRecords.h"

#include "CallTrace.h"

#include "CMsgBox.h"
#include "CallPage.h"
#include "ContactRowWidgets.h"
#include "ContactRules.h"
#include "LocalFiles.h"
#include "PhonebookRowWidgets.h"
#include "Timings.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

// Compares what CallRules::UserPart gives for both sides, so two identities that differ elsewhere
// count as the same participant. An empty list gives false.
bool hasUserPart(const QStringList &identities, const QString &identity)
{
    const QString user = CallRules::UserPart(identity);
    for (const QString &id : identities) {
        if (CallRules::UserPart(id) == user)
            return true;
    }
    return false;
}

// The form in which identities enter a conference record: an IPv4 address is kept as it is,
// anything else goes through StoredForm with the server address.
QString stored(const QString &identity)
{
    return ContactRules::IsIPv4Address(identity) ? identity : CallRules::StoredForm(identity, ServerAddress);
}

}

// AddUsersToConfCall does not trust its pointers across this wait: it looks the record up again
// and tests its guarded labels before using them.
void MainScreen::PauseForConferenceJoin()
{
    // The engine is given the time to join the participant; the window waits.
    BlockingWait::Pause(Timings::ms(Timings::ConferenceJoinWait));
}

// Carries out the removal noted in PendingRemovedLine. The index is first looked for among the
// lines' name labels, then among the participants' backend indexes in the conference records. The
// argument is not used.
void MainScreen::FinishPendingLineRemoval(bool)
{
    int pending = -1;
    {
        // Read and reset happen under one lock, so a pending index is taken once; a second call
        // finds -1 and returns.
        QMutexLocker lock(&Calls.PendingRemovalLock);
        pending = Calls.PendingRemovedLine;
        Calls.PendingRemovedLine = -1;
    }
    // With no line open the index is dropped, as it has already been reset above.
    if (pending == -1 || Calls.CallLineCount == 0)
        return;
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        const QLabel *name = CallLineMap::NameAt(table, c);
        if (!tab || !name || name->property("BackendIndex").toInt() != pending)
            continue;
        // The single statistics window goes with any ended line.
        if (CBufferStatistics *single = Calls.ReporterStatisticsDialog) {
            if (single->isVisible())
                single->close();
            // The member is a QPointer, as RenewStatistics shows by taking it, so deleting the
            // window also clears it.
            delete single;
        }
        // False means the index was not settled as a line of its own, and the conference records
        // are searched with it. Either way the column loop ends here, so it does not run on over a
        // table whose columns may have moved.
        if (RemoveLineAt(c))
            return;
        break;
    }

    // Otherwise the index is one participant's leg of a conference.
    const QString leg = QString::number(pending);
    // The index advances where a record stays. When record 0 of two is removed, the former record
    // 1 slides to 0 and is examined next.
    for (int i = 0; i < Calls.ConferenceRecords.size();) {
        ConfCallParticipant &r = Calls.ConferenceRecords[i];
        // A participant holds the same position in BackendIndexes and Identities, so j found in
        // the one list is used to read the other.
        const int j = r.BackendIndexes.indexOf(leg);
        if (j < 0) {
            ++i;
            continue;
        }
        // The display comes first, while position j still names the participant; the record's
        // entry goes after it.
        RemoveUserFromConferenceCall(r.Name, r.Identities, r.Identities.value(j), pending, false);
        RemoveParticipantAt(r, j);
        if (!r.Identities.isEmpty()) {
            ++i;
            continue;
        }
        // Copied because r refers into the list and is no longer valid after removeAt.
        const QString finished = r.Name;
        Calls.ConferenceRecords.removeAt(i);
        // The count is lowered after CloseFlap, which still counts the closing line. With two
        // lines open it sees 2 and restyles the one that remains; lowered beforehand it would see
        // 1 and empty the whole table. If no line carries the name, the count stays.
        if (CloseFlap(finished)) {
            QMutexLocker lock(&Calls.CallLineCountLock);
            --Calls.CallLineCount;
        }
        // With the last line gone the codec can be chosen again and the caption numbering
        // restarts, so the next conference is Conf1.
        if (Calls.CallLineCount <= 0) {
            f.codecCb->setEnabled(true);
            QMutexLocker lock(&Calls.ConferenceCaptionLock);
            Calls.ConferenceCaptionCounter = 0;
        }
        QMutexLocker lock(&Calls.HostConferenceCountLock);
        // Held at zero or above: CreateConferenceCall adds records without raising this count, so
        // it can already be zero here.
        if (Calls.HostConferenceCount > 0)
            --Calls.HostConferenceCount;
    }
}

// Changes the display alone; taking the participant out of the record is left to the caller. The
// unnamed arguments are not used.
void MainScreen::RemoveUserFromConferenceCall(const QString &conferenceName, const QStringList &, const QString &identity,
                                              int, bool)
{
    UpdateCallUserInterface(conferenceName, CallRules::DisplayForm(identity, ServerAddress), false, 0);
}

// Changes the display alone; the caller adds the identity to the record afterwards.
void MainScreen::AddUserToConferenceCall(const QString &conferenceName, const QStringList &participants,
                                         const QString &identity, int)
{
    // The whole string is compared here, not the user part as in hasUserPart. An empty participant
    // list shows nothing.
    if (!participants.isEmpty() && !participants.contains(identity))
        UpdateCallUserInterface(conferenceName, CallRules::DisplayForm(identity, ServerAddress), true, 0);
}

// The add-to-call mode: each row offers its call box alone, as the box that picks
// the contacts to add; the line's own participants are ticked and locked, and
// contacts who are not present cannot be picked. Nothing shows this mode's
// entry: no control reaches this slot.
void MainScreen::AddToCallFromPhonebook()
{
    MainForm &f = g_MainForm;
    if (const QLabel *tab = CallLineMap::TabAt(f.callsTable, CurrentCallColumn)) {
        QStringList members;
        if (tab->property("ConferenceTab").toInt() == 1) {
            if (const ConfCallParticipant *r = ConferenceRecord(tab->property("ConferenceIndex").toString()))
                members = r->Identities;
        } else if (const QLabel *name = CallLineMap::NameAt(f.callsTable, CurrentCallColumn)) {
            members << name->property("ProfileID").toString();
        }
        // Both sides of the comparison below go through StoredForm, so differences in how an
        // identity was written do not hide a member.
        for (QString &m : members)
            m = CallRules::StoredForm(m, ServerAddress);
        // Row i and contact i belong together; the double bound keeps to the shorter list if their
        // lengths differ.
        for (int i = 0; i < PhonebookRows.size() && i < PhonebookContacts.size(); ++i) {
            const PhonebookRowWidgets &row = PhonebookRows.at(i);
            if (!row.callCheckBox)
                continue;
            for (QWidget *hidden : std::initializer_list<QWidget *>{row.callButton, row.chatButton, row.chatCheckBox})
                if (hidden)
                    hidden->hide();
            // Only this mode's own choice: the boxes' coupling stays out of it.
            const QSignalBlocker quiet(row.callCheckBox);
            const QString id = PhonebookContacts.at(i).Identity;
            const bool member = members.contains(CallRules::StoredForm(id, ServerAddress));
            // Presence is not looked up for a member, whose box is locked in any case.
            bool present = true;
            if (!member) {
                QMutexLocker lock(GetPresenceLock());
                // A contact without an entry in the map counts as not present.
                present = PresenceMap.value(CallRules::UserPart(id), 0) != 0;
            }
            row.callCheckBox->setChecked(member);
            // AddUsersToConfCall skips disabled boxes, so members who are ticked and locked here
            // are not added a second time.
            row.callCheckBox->setEnabled(!member && present);
            row.callCheckBox->show();
        }
        // CloseFlap hides these two buttons again when it closes a line.
        f.addToCallApplyTb->show();
        f.addToCallCancelTb->show();
        f.addToChatApplyTb->hide();
        f.addToChatCancelTb->hide();
        f.phoneAreaStackWidget->setCurrentIndex(0);
    }
    TraceCritical(34379, CallMethod("AddToCallFromPhonebook"), QStringLiteral(" add to call button pressed\n"));
}

// Adds the ticked contacts to the current line: an existing conference has its record extended, a
// single call is turned into a hosted conference with a new record.
void MainScreen::AddUsersToConfCall()
{
    QTableWidget *table = g_MainForm.callsTable;
    // Guarded pointers, because the labels may be deleted during the join waits below; they are
    // then null.
    QPointer<QLabel> tab = CallLineMap::TabAt(table, CurrentCallColumn);
    QPointer<QLabel> name = CallLineMap::NameAt(table, CurrentCallColumn);
    if (!tab || !name)
        return;
    const int backendIndex = name->property("BackendIndex").toInt();
    // The checked contacts that are present, in phonebook order.
    QStringList checked;
    // Presence is asked again here, as it may have changed since the box was enabled. Those
    // present are added, while the trace names all that were ticked.
    QStringList present;
    for (int i = 0; i < PhonebookRows.size() && i < PhonebookContacts.size(); ++i) {
        const QCheckBox *box = PhonebookRows.at(i).callCheckBox;
        if (!box || !box->isChecked() || !box->isEnabled())
            continue;
        const QString id = PhonebookContacts.at(i).Identity;
        checked << id;
        QMutexLocker lock(GetPresenceLock());
        if (PresenceMap.value(CallRules::UserPart(id), 0) != 0)
            present << id;
    }
    QString list;
    for (const QString &id : checked)
        list += id + QLatin1Char(' ');
    const QString method = CallMethod("AddUsersToConfCall");

    if (tab->property("ConferenceTab").toInt() != 0) {
        const QString conference = tab->property("ConferenceIndex").toString();
        ConfCallParticipant *r = ConferenceRecord(conference);
        if (!r)
            return;
        for (const QString &id : present) {
            AddUserToConferenceCall(conference, r->Identities, id, backendIndex);
            // The engine is given time to join the participant before it counts as a member.
            PauseForConferenceJoin();
            // The wait may have changed the record list, so the earlier pointer into it is
            // replaced before use.
            r = ConferenceRecord(conference);
            if (!r || !tab)
                return;
            // Tested after the wait, in case the participant entered the record meanwhile.
            if (hasUserPart(r->Identities, id))
                continue;
            // The three lists grow together, since a participant is found by one position in all
            // of them.
            r->Identities << stored(id);
            r->BackendIndexes << QStringLiteral("0");
            r->States << QStringLiteral("Trying");
        }
        tab->setProperty("ProfileIDList", r->Identities);
        TraceCritical(21778, method, QStringLiteral(" added ") + list + QStringLiteral("to conference call\n"));
        return;
    }

    // A single call becomes a conference this console hosts.
    {
        QMutexLocker lock(&Calls.HostConferenceCountLock);
        // Refused before the tab or any record is touched, so at two hosted conferences the single
        // call stays as it was.
        if (Calls.HostConferenceCount >= 2) {
            // Released first, so that the lock is not held while the message is open.
            lock.unlock();
            CMsgBox box("Information", "Maximum Number of Conference in Progress");
            return;
        }
    }
    // Read now because ProfileID is cleared once the line is a conference.
    const QString single = name->property("ProfileID").toString();
    tab->setPixmap(QPixmap(QStringLiteral(":/ORVI/Images/MultiplePeople.png")));
    // The same value as record.Name below: the record and its line find each other by it.
    tab->setProperty("ConferenceIndex", QStringLiteral("0"));
    tab->setProperty("ConferenceTab", 1);
    tab->setProperty("IsHost", true);
    {
        QMutexLocker lock(&Calls.ConferenceCaptionLock);
        name->setText(QStringLiteral("Conf") + QString::number(++Calls.ConferenceCaptionCounter));
    }
    ConfCallParticipant record;
    record.Hosted = true;
    record.Name = QStringLiteral("0");
    // The original party comes first, so the list is not empty when AddUserToConferenceCall tests
    // it.
    record.Identities << stored(single);
    {
        QMutexLocker lock(&Calls.HostConferenceCountLock);
        ++Calls.HostConferenceCount;
    }
    for (const QString &id : present) {
        // Shown before being recorded: an identity already in the list would not be displayed.
        AddUserToConferenceCall(record.Name, record.Identities, id, backendIndex);
        if (!hasUserPart(record.Identities, id))
            record.Identities << stored(id);
    }
    // One wait and one pair of entries for each identity, the original party included. A single
    // call with two contacts added gives three waits and three lists of three.
    for (int i = 0; i < record.Identities.size(); ++i) {
        PauseForConferenceJoin();
        record.BackendIndexes << QStringLiteral("0");
        record.States << QStringLiteral("Trying");
    }
    Calls.ConferenceRecords.append(record);
    // The waits above may have outlived the labels, so each is tested again.
    if (tab)
        tab->setProperty("ProfileIDList", record.Identities);
    if (name)
        name->setProperty("ProfileID", QString());
    TraceCritical(21998, method, QStringLiteral(" added ") + list + QStringLiteral("to single call\n"));
}

// Turns the single line held with this identity into a conference line with a one-participant
// record. If either label is missing, nothing is changed.
void MainScreen::CreateConferenceCall(QString conferenceName, QString identity)
{
    const int column = SingleCallLineWith(identity);
    QTableWidget *table = g_MainForm.callsTable;
    QLabel *tab = CallLineMap::TabAt(table, column);
    QLabel *name = CallLineMap::NameAt(table, column);
    if (!tab || !name)
        return;
    tab->setPixmap(QPixmap(QStringLiteral(":/ORVI/Images/MultiplePeople.png")));
    tab->setProperty("ConferenceIndex", conferenceName);
    tab->setProperty("ConferenceTab", 1);
    tab->setProperty("IsHost", true);
    {
        QMutexLocker lock(&Calls.ConferenceCaptionLock);
        name->setText(QStringLiteral("Conf") + QString::number(++Calls.ConferenceCaptionCounter));
    }
    // Stays set until a participant is added or removed or a single line is opened;
    // OpenSingleCallLine skips NewCall while it is not zero.
    Calls.PendingIncomingKind = 2;
    UpdateCallUserInterface(conferenceName, CallRules::DisplayForm(identity, ServerAddress), true, 0);
    ConfCallParticipant record;
    record.Name = conferenceName;
    record.Identities << stored(identity);
    record.BackendIndexes << QStringLiteral("0");
    record.States << QStringLiteral("Trying");
    Calls.ConferenceRecords.append(record);
}

void MainScreen::AddConfCallParticipant(QString conferenceName, QString identity)
{
    UpdateCallUserInterface(conferenceName, CallRules::DisplayForm(identity, ServerAddress), true, 0);
    // The display is updated in any case; the record changes if it exists and does not yet hold
    // the user.
    if (ConfCallParticipant *r = ConferenceRecord(conferenceName); r && !hasUserPart(r->Identities, identity)) {
        r->Identities << stored(identity);
        r->BackendIndexes << QStringLiteral("0");
        r->States << QStringLiteral("Trying");
    }
    Calls.PendingIncomingKind = 0;
}

// Takes the participant off the display, then out of the first record with this name; a record
// left empty is removed and its line's report work stopped.
void MainScreen::RemoveConfCallParticipant(QString conferenceName, QString identity)
{
    UpdateCallUserInterface(conferenceName, CallRules::DisplayForm(identity, ServerAddress), false, 0);
    for (int i = 0; i < Calls.ConferenceRecords.size(); ++i) {
        ConfCallParticipant &r = Calls.ConferenceRecords[i];
        if (r.Name != conferenceName)
            continue;
        for (int j = 0; j < r.Identities.size(); ++j) {
            if (CallRules::UserPart(r.Identities.at(j)) != CallRules::UserPart(identity))
                continue;
            RemoveParticipantAt(r, j);
            // Removal shifts the later positions, so the search stops at the first match.
            break;
        }
        if (r.Identities.isEmpty()) {
            const int column = ConferenceLineColumn(conferenceName);
            const QLabel *name = CallLineMap::NameAt(g_MainForm.callsTable, column);
            // From here r is no longer valid; the loop is left below without using it again.
            Calls.ConferenceRecords.removeAt(i);
            {
                QMutexLocker lock(&Calls.CallLineCountLock);
                --Calls.CallLineCount;
            }
            // INT_MIN is passed when the line has no name label, as CloseFlap does.
            StopReportWorkForLine(name ? name->property("BackendIndex").toInt() : INT_MIN);
            g_MainForm.codecCb->setEnabled(true);
            QMutexLocker lock(&Calls.ConferenceCaptionLock);
            Calls.ConferenceCaptionCounter = 0;
        }
        break;
    }
    // Reset on every path, also when no record had the name.
    Calls.PendingIncomingKind = 0;
}
