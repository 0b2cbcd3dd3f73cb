// Operations of the call code that nothing in the console calls: the check of
// an incoming caller against the allowed callers, the busy answer to an
// incoming call, the alerting texts of a hosted conference and the tiles' state
// of a conference line. The texts they compose for other consoles stay here.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CallPage.h"
#include "ContactRules.h"
#include "LanMessageChannel.h"
#include "LocalFiles.h"
#include "ParticipantTiles.h"
#include "ViewState.h"

#include <QLabel>

// A caller passes when anonymous calls are allowed or an entry of AllowedCallerList matches. A
// refusal also changes state: the records of the pending conference are dropped before false is
// returned, so this is not a pure query.
bool MainScreen::IsCallerAllowed(const QString &caller)
{
    QString text = caller;
    // Every occurrence goes, case-sensitively: "<sip:anna@host>" is compared as "anna@host", while
    // an upper-case "SIP:" would stay and fail the match.
    text.remove(QLatin1Char('<')).remove(QStringLiteral("sip:")).remove(QLatin1Char('>'));
    if (m_nAllowAnonymousCalls != 0)
        return true;
    for (const QString &entry : AllowedCallerList) {
        if (text.toLatin1() == CallRules::DisplayForm(entry, ServerAddress).toLatin1())
            return true;
    }
    QList<ConfCallParticipant> &records = Calls.ConferenceRecords;
    // Walks from the end, so that a removal shifts no record still to be looked at; several
    // records may bear the same name.
    for (int i = records.size() - 1; i >= 0; --i) {
        if (records.at(i).Name == Calls.PendingConferenceName)
            records.removeAt(i);
    }
    return false;
}

// Neither argument is read: the outcome rests on PendingIncomingKind and the conference records.
// With a kind other than 2 no state changes; with kind 2 the newest record is given up.
void MainScreen::RejectBusyCall(int, const QString &)
{
    QList<ConfCallParticipant> &records = Calls.ConferenceRecords;
    if (Calls.PendingIncomingKind != 2) {
        const QString composed = PeerMessage::Marked(QStringLiteral("CALL_REJECT"), {"BUSY", "0"});
        Q_UNUSED(composed)   // composed for the caller and not sent
        return;
    }
    // Taken before the removal below, as the text names the record that is about to go.
    const QString newest = records.isEmpty() ? QString() : records.last().Name;
    const QString composed = PeerMessage::Marked(QStringLiteral("CALL_REJECT"), {"BUSY", "1", newest});
    Q_UNUSED(composed)   // composed for the caller and not sent
    if (!records.isEmpty())
        records.removeLast();
    if (records.isEmpty()) {
        Calls.PendingIncomingKind = 1;
    } else {
        // The record before it becomes the pending one: with A and B held, B goes and A's name and
        // identities are pending.
        Calls.PendingConferenceName = records.last().Name;
        Calls.PendingConferenceParticipants = records.last().Identities;
    }
}

// Works on the current column's line; a tab lacking either property reads as 0 and is left out.
void MainScreen::ComposeConferenceAlertingStatus()
{
    const QLabel *tab = CallLineMap::TabAt(g_MainForm.callsTable, CurrentCallColumn);
    if (!tab || tab->property("ConferenceTab").toInt() == 0 || tab->property("IsHost").toInt() == 0)
        return;
    const ConfCallParticipant *record = ConferenceRecord(tab->property("ConferenceIndex").toString());
    if (!record)
        return;
    // One text per identity, in step with the list passed beside it: three identities give three
    // entries.
    QStringList alerting;
    for (int i = 0; i < record->Identities.size(); ++i)
        alerting << QStringLiteral("Alerting");
    SendConferenceStatus(record->Name, record->Identities, alerting, QStringList());
}

void MainScreen::SetParticipantStatusText(const QString &conferenceName, const QString &state)
{
    const ConfCallParticipant *record = ConferenceRecord(conferenceName);
    if (!record)
        return;
    QStringList members;
    for (const QString &id : record->Identities)
        members << CallRules::UserPart(id);
    const QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        if (!tab || tab->property("ConferenceIndex").toString() != conferenceName)
            continue;
        // Tiles are matched by user part, since both sides are cut down to it before they are
        // compared.
        for (ConferenceParticipantWidget *tile : TilesOf(Calls.Lines.PageOf(tab))) {
            QLabel *status = tile->GetStatusLabel();
            QString sipId = ContactRules::WithoutSuffix(status->property("SIPID").toString(), ServerAddress);
            // The colon goes first, then the bracket: "<sip:anna>" becomes "anna>" and then
            // "anna".
            if (const int colon = sipId.indexOf(QLatin1Char(':')); colon >= 0)
                sipId = sipId.mid(colon + 1);
            if (const int close = sipId.indexOf(QLatin1Char('>')); close >= 0)
                sipId.truncate(close);
            if (members.contains(CallRules::UserPart(sipId)) && status->text() != state)
                status->setText(state);
        }
        // The first line bearing the conference's name ends the search.
        return;
    }
}
