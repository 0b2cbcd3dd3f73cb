// Ending calls: the engine's hang-up, a participant dropped from a line with the
// end-of-call notices to the other LAN participants, and the notices that peer
// consoles send.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "ConferenceRecords.h"

#include "CBufferStatistics.h"
#include "CMsgBox.h"
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "ContactRules.h"
#include "EngineCommand.h"
#include "LanMessageChannel.h"
#include "LoginData.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QPointer>
#include <QTableWidget>
#include <QToolButton>

// A line's end can begin here on this console or with a notice from a peer. A local drop goes
// through DropParticipantFromLine, which reads the line's keys from the Qt properties of its tab
// and name labels, takes the participant out of Calls.ConferenceRecords and closes the line once a
// record has no backend index left. If the conference stays up, StartPeerText then tells the
// others, one thread per peer. HandleCallEndNotice is the receiving end: it matches a notice to a
// line and clears that line's page. The line and conference counters are shared state, and each is
// changed under its own mutex.
void MainScreen::OnDisconnectPressed(int)
{
    // The engine ends its calls; the status poll and the line watch show it.
    EngineCommand::Send(EngineCommand::Disconnect());
}

// The send runs on its own thread, so the caller goes on at once. The thread deletes itself when
// finished; entries that have become null are swept out of PeerThreads at the next start.
void MainScreen::StartPeerText(const QString &peer, const QString &text)
{
    auto *thread = new SendIMThread;
    thread->Mode = QStringLiteral("lan");
    thread->PeerAddress = peer;
    thread->Text = text;
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    Calls.PeerThreads.removeAll(nullptr);
    Calls.PeerThreads.append(thread);
    thread->start(QThread::InheritPriority);
}

void MainScreen::DropParticipant(QString identity)
{
    // Taken before the identity is filled in: an empty argument is the sign that a control's
    // signal came here, and the participant is then read from that control's SIPID property.
    bool fromControl = identity.isEmpty();
    if (identity.isEmpty() && sender())
        identity = sender()->property("SIPID").toString();
    DropParticipantFromLine(CurrentCallColumn, identity, fromControl);
}

void MainScreen::DropParticipantFromLine(int column, const QString &identity, bool fromControl)
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    // With m_nStlMode at 1, a page whose participant table has rows but a single column refuses
    // the drop before anything is changed.
    if (m_nStlMode == 1) {
        const CallPage *page = Calls.Lines.PageAt(table, column);
        if (page && page->m_pParticipantsTable && page->m_pParticipantsTable->rowCount() >= 1
            && page->m_pParticipantsTable->columnCount() == 1) {
            CMsgBox box("Information", "This is the last transmitter. Dedicated link cannot be broken from this option.");
            return;
        }
    }
    if (identity.isEmpty())
        return;
    // Held by QPointer because closing the line below may delete the label; a null tab at the end
    // means there is nobody left to notify.
    QPointer<QLabel> tab = CallLineMap::TabAt(table, column);
    const QLabel *name = CallLineMap::NameAt(table, column);
    // Only a line that exists has participants to drop.
    if (!tab || !name)
        return;
    // Both keys are copied now, since the labels may not outlive the closing of the line.
    const int backendIndex = name->property("BackendIndex").toInt();
    const QString conference = tab->property("ConferenceIndex").toString();
    {
        QMutexLocker lock(&Calls.HostConferenceCountLock);
        Calls.HostConferenceCount = tab->property("ConfIndexNum").toInt();
    }
    // A copy of the list as it stands before the drop; RemoveUserFromConferenceCall gets it while
    // the participant is still in the records.
    QStringList participants;
    for (const ConfCallParticipant &r : Calls.ConferenceRecords) {
        if (r.Name == conference) {
            participants = r.Identities;
            break;
        }
    }
    // A statistics dialog of the dropped participant goes with them, and its slot is set to null
    // so later passes skip it.
    for (QPointer<CBufferStatistics> &dialog : Calls.BufferStatisticsDialogs) {
        if (!dialog || dialog->m_participant != identity)
            continue;
        if (dialog->isVisible())
            dialog->close();
        delete dialog.data();
        dialog = nullptr;
    }
    // Identities are compared by user part on both sides, so two written forms of the same user
    // still match.
    const QString userPart = CallRules::UserPart(identity);
    RemoveUserFromConferenceCall(conference, participants, userPart, backendIndex, false);

    // The first record that empties closes this line; any other, the first line of its name.
    int flapColumn = column;
    // The index moves on only when a record stays. With two emptied records of this name at 0 and
    // 1, removing the first brings the second to 0, where the next turn finds it.
    for (int i = 0; i < Calls.ConferenceRecords.size();) {
        ConfCallParticipant &r = Calls.ConferenceRecords[i];
        if (r.Name != conference) {
            ++i;
            continue;
        }
        for (int j = 0; j < r.Identities.size(); ++j) {
            if (CallRules::UserPart(r.Identities.at(j)) == userPart) {
                RemoveParticipantAt(r, j);
                break;
            }
        }
        // The backend indexes decide whether the record is finished; while one is left, the line
        // stays up.
        if (!r.BackendIndexes.isEmpty()) {
            ++i;
            continue;
        }
        const QString finished = r.Name;
        const bool closed = CloseFlap(finished, flapColumn);
        flapColumn = -1;
        Calls.ConferenceRecords.removeAt(i);
        // The line count falls only if CloseFlap reports that it closed a line, so a second record
        // of the same name cannot count one line twice.
        if (closed) {
            QMutexLocker lock(&Calls.CallLineCountLock);
            --Calls.CallLineCount;
        }
        StopReportWorkForLine(backendIndex);
        // The codec choice stays locked while any line is up.
        if (Calls.CallLineCount <= 0) {
            DisableReportPlayback();
            f.codecCb->setEnabled(true);
        }
        OnRemoveParty(backendIndex);
        {
            QMutexLocker lock(&Calls.HostConferenceCountLock);
            // The count stops at zero instead of going negative.
            if (Calls.HostConferenceCount != 0)
                --Calls.HostConferenceCount;
        }
    }
    TraceCritical(4955, QStringLiteral(" -> in MainScreen::DropParticipant()"),
                  QStringLiteral(" participant with SIPID ") + identity + QStringLiteral(" is droped from conference ")
                      + conference + QStringLiteral("\n"));

    // A participant dropped by a control must not be brought back, so they leave the lists from
    // which ReconnectParticipant picks whom to call again. Drops by the line watch pass false and
    // keep them there.
    if (fromControl) {
        if (m_nStlMode == 1)
            AutoDialList.removeOne(userPart);
        if (m_nCallAutoReconnect == 1) {
            for (int k = 0; k < Calls.ReconnectParticipantIds.size(); ++k) {
                if (CallRules::UserPart(Calls.ReconnectParticipantIds.at(k)) == userPart) {
                    Calls.ReconnectParticipantIds.removeAt(k);
                    break;
                }
            }
        }
    }

    // The other participants of a conference line that is still up hear of it.
    if (Calls.PendingIncomingKind != 0 || Calls.CallLineCount <= 0 || PhoneAreaView != 1 || !tab
        || tab->property("ConferenceTab").toInt() == 0)
        return;
    const bool host = tab->property("IsHost").toInt() != 0;
    const QString conferenceId = tab->property("ConferenceID").toString();
    // Looked up afresh, because the loop above may have removed records; if the conference has
    // none now, no notice goes out.
    const ConfCallParticipant *record = nullptr;
    for (const ConfCallParticipant &r : Calls.ConferenceRecords) {
        if (r.Name == conference) {
            record = &r;
            break;
        }
    }
    if (!record)
        return;
    // A host tells everyone left in the record. Any other console tells only those whose identity
    // has no user part.
    for (const QString &p : record->Identities) {
        if (!host && !CallRules::UserPart(p).isEmpty())
            continue;
        const bool address = ContactRules::IsIPv4Address(p);
        if (!address && !LocalLoginMode)
            continue;   // no way to learn such a participant's LAN address
        // The notice names its sender in the same kind of form as the peer's identity, address to
        // address and user ID otherwise; the receiver checks that name against the address the
        // notice came from.
        const QString sender = address ? Calls.OwnLanAddress : LoginIdentity.UserId;
        StartPeerText(p, PeerMessage::ConferenceCallEnd(sender, conferenceId));
    }
}

void MainScreen::DisconnectCall()
{
    // The signalling button must sit directly in a participant tile; with any other parent, or no
    // sender, nothing happens.
    auto *tile = sender() ? dynamic_cast<ConferenceParticipantWidget *>(sender()->parent()) : nullptr;
    if (tile)
        DropParticipant(tile->GetEndCallButton()->property("SIPID").toString());
}

void MainScreen::DisconnectFromRemote()
{
    // Runs first, so that the line count tested below is the one after the pending removal.
    FinishPendingLineRemoval(true);
    g_MainForm.phoneBookGroupBoxTitle->setText(QStringLiteral("Phone Book"));
    if (Calls.CallLineCount <= 0) {
        g_MainForm.codecCb->setEnabled(true);
        QMutexLocker lock(&Calls.ConferenceCaptionLock);
        // With no line left, caption numbering starts over: the next hosted conference raises 0 to
        // 1 and is shown as "Conf1".
        Calls.ConferenceCaptionCounter = 0;
    }
}

// Ends at most one line. Text that does not parse is dropped silently, while a notice whose named
// sender does not fit the sending address leaves only a trace.
void MainScreen::HandleCallEndNotice(const QString &text, const QString &senderAddress)
{
    const std::optional<CallRules::CallEndNotice> notice = CallRules::ParseCallEndNotice(text);
    if (!notice)
        return;
    const QString place = QStringLiteral(" -> in MainScreen::HandleCallEndNotice()");
    if (!CallRules::NoticeFromNamedSender(*notice, senderAddress)) {
        TraceCritical(5102, place,
                      QStringLiteral(" end-of-call notice for ") + notice->Sender + QStringLiteral(" from ") + senderAddress
                          + QStringLiteral(" ignored\n"));
        return;
    }
    QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        const QLabel *name = CallLineMap::NameAt(table, c);
        if (!tab || !name)
            continue;
        // A conference line ends only if this console is not its host and the conference IDs are
        // equal, so a notice cannot end a hosted conference. A single line ends when its ProfileID
        // is the notice's sender.
        const bool conferenceLine = tab->property("ConferenceTab").toInt() != 0;
        const bool ends = conferenceLine
                              ? notice->HasConference && tab->property("IsHost").toInt() == 0
                                    && tab->property("ConferenceID").toString() == notice->Conference
                              : name->property("ProfileID").toString() == notice->Sender;
        if (ends) {
            // The search stops here, so no column number is used after the page has been cleared.
            ClearCallPage(c);
            return;
        }
    }
}
