// The line watch: every few seconds a watched call page checks the participants
// the current line shows "Connected" (in local login by a probe to their console,
// off the GUI thread) and drops the unreachable ones or hangs up and arms the
// redial. Also the redial, the auto-reconnect switches and the add-to-call apply.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AcceptanceFrame.h"
#include "AudioSettings.h"
#include "CallPage.h"
#include "CallTypeSelectionForm.h"
#include "ConferenceParticipantWidget.h"
#include "ContactRowWidgets.h"
#include "LanMessageChannel.h"
#include "LocalFiles.h"
#include "Timings.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QPointer>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// Upper limit that AddToCall sets on one call, counting those already on it.
const int MaxConferenceParticipants = 13;

// The participants the page shows "Connected", by the SIPID of their status
// label (both kinds of page carry it there).
QStringList connectedParticipants(const CallPage *page)
{
    QStringList ids;
    const QTableWidget *tiles = page->m_pParticipantsTable;
    // A page without a table gives an empty list, which WatchLine takes as nothing to do. Cells
    // that hold no participant tile are passed over.
    for (int r = 0; tiles && r < tiles->rowCount(); ++r) {
        for (int c = 0; c < tiles->columnCount(); ++c) {
            auto *tile = dynamic_cast<ConferenceParticipantWidget *>(tiles->cellWidget(r, c));
            if (tile && tile->GetStatusLabel()->text() == QLatin1String("Connected"))
                ids << tile->GetStatusLabel()->property("SIPID").toString();
        }
    }
    return ids;
}

}

// Several pages may tick for the same current line; the page's m_bProbeRunning flag keeps their
// probes from overlapping.
void MainScreen::CallStatusTimer()
{
    // Whichever page's watch ticks, the current line is the one examined.
    WatchLine(CurrentCallPage());
}

// The watch rests while a redial or auto-dial timer runs, while no line is up, or while
// reconnecting is suppressed. It is asked before a probe starts and again when its result is acted
// on, since the answer can change in between.
bool MainScreen::LineWatchRests()
{
    if ((m_pReconnectCallTimer && m_pReconnectCallTimer->isActive()) || (m_pAutoDialTimer && m_pAutoDialTimer->isActive())
        || Calls.CallLineCount == 0)
        return true;
    QMutexLocker lock(&Calls.ReconnectSuppressedLock);
    return Calls.ReconnectSuppressed;
}

// One tick of the watch. In local login the result arrives later, through the finished signal of a
// probe thread, so the page may have gone by then.
void MainScreen::WatchLine(CallPage *page)
{
    if (!page || LineWatchRests())
        return;
    // With either STL switch at 1 every page is watched. Otherwise the page must be in host mode
    // with call auto-reconnect on; a host page with m_nCallAutoReconnect at 0 is left alone.
    if (m_nStlMode != 1 && m_nStlTransmitter != 1 && (!page->m_bHostMode || m_nCallAutoReconnect == 0))
        return;
    // A hosted tab can exist before its record: AnswerIncomingSingleCall marks the tab first and
    // appends the record after a pause. Until a record exists there is nothing to act on.
    const QLabel *tab = CallLineMap::TabAt(g_MainForm.callsTable, Calls.Lines.ColumnOf(g_MainForm.callsTable, page));
    if (tab && tab->property("ConferenceTab").toInt() != 0 && tab->property("IsHost").toInt() != 0
        && Calls.ConferenceRecords.isEmpty())
        return;

    const QStringList connected = connectedParticipants(page);
    if (connected.isEmpty())
        return;
    if (!LocalLoginMode) {
        // Without a LAN there is no way to reach a participant's console.
        ActOnUnreachable(page, connected);
        return;
    }
    // One probe at a time for a page; a tick that comes during a slow probe is skipped.
    if (page->m_bProbeRunning)
        return;
    page->m_bProbeRunning = true;
    // Shared by the worker, which fills the list, and the finished handler, which reads it. The
    // handler runs after the worker's function has returned, so the list needs no lock.
    auto unreachable = std::make_shared<QStringList>();
    QThread *probe = QThread::create([connected, unreachable] {
        // The worker uses only its copy of the identities and touches no widget. Peers are tried
        // one after another, so several silent ones add up their waiting times.
        for (const QString &peer : connected) {
            bool delivered = false;
            SendLanStatusProbe(peer, &delivered);
            if (!delivered)
                unreachable->append(peer);
        }
    });
    QPointer<CallPage> watched(page);
    // With the page as context, the handler runs in the page's thread and is disconnected if the
    // page is destroyed. A page retired in the meantime is ignored.
    connect(probe, &QThread::finished, page, [this, watched, unreachable] {
        if (!watched || watched->Retired())
            return;
        watched->m_bProbeRunning = false;
        ActOnUnreachable(watched, *unreachable);
    });
    connect(probe, &QThread::finished, probe, &QObject::deleteLater);
    Calls.PeerThreads.removeAll(nullptr);
    Calls.PeerThreads.append(probe);
    probe->start();
}

// Chooses for each unreachable participant between hanging up and dropping just that one. Hanging
// up is for a hosted conference whose record has a single backend index left.
void MainScreen::ActOnUnreachable(CallPage *page, const QStringList &unreachable)
{
    // A probe may have taken its time: the watch's conditions are taken again.
    if (unreachable.isEmpty() || LineWatchRests())
        return;
    QPointer<CallPage> watched(page);
    QTableWidget *table = g_MainForm.callsTable;
    // Each turn checks the page and looks its column up again, because the drop before it may have
    // closed the line or moved the columns.
    for (const QString &sipId : unreachable) {
        if (!watched || watched->Retired())
            return;
        const int column = Calls.Lines.ColumnOf(table, watched);
        const QLabel *tab = CallLineMap::TabAt(table, column);
        // Filled only for a conference this console hosts. For other lines both stay empty, so the
        // hang-up branch below is not taken.
        QStringList backendIndexes;
        QStringList identities;
        if (tab && tab->property("ConferenceTab").toInt() != 0 && tab->property("IsHost").toInt() != 0) {
            for (const ConfCallParticipant &r : Calls.ConferenceRecords) {
                if (r.Name == tab->property("ConferenceIndex").toString()) {
                    backendIndexes = r.BackendIndexes;
                    identities = r.Identities;
                    break;
                }
            }
        }
        // The last participant is gone, so the whole call ends. The reconnect timer starts if
        // either reconnect switch is 1 and no auto-dial is running; once it is active,
        // LineWatchRests holds back further ticks.
        if (backendIndexes.size() == 1) {
            {
                QMutexLocker lock(&m_csReconnect);
                if ((m_nAutoReconnect == 1 || m_nCallAutoReconnect == 1)
                    && !(m_pAutoDialTimer && m_pAutoDialTimer->isActive()) && m_pReconnectCallTimer)
                    m_pReconnectCallTimer->start(Timings::ms(Timings::Reconnect));
            }
            OnDisconnectPressed(0);
            continue;
        }
        // In these modes the drop does not wait for a pending removal and saves no reconnect list;
        // ReconnectParticipant adds AutoDialList for them instead.
        if (m_nStlMode == 1 || m_nStlTransmitter == 1) {
            DropParticipantFromLine(column, sipId, false);
            continue;
        }
        int pending = -1;
        {
            QMutexLocker lock(&Calls.PendingRemovalLock);
            pending = Calls.PendingRemovedLine;
        }
        // Another line removal is still pending; the participant is left for a later tick.
        if (pending != -1)
            continue;
        // Saved before the drop, so the list still holds the participant about to go. While the
        // participant timer runs, the earlier list is kept. Passing false below stops the drop
        // from striking them off this list.
        if (!(m_pReconnectParticipantTimer && m_pReconnectParticipantTimer->isActive()))
            Calls.ReconnectParticipantIds = identities;
        DropParticipantFromLine(column, sipId, false);
    }
}

void MainScreen::SendLanStatusProbe(const QString &peer, bool *delivered)
{
    // Runs on the probe thread when called by the watch. Delivered is simply what Send returned,
    // and a null pointer is allowed when the result is not wanted.
    const bool sent = CLanMessageChannel::instance()->Send(peer, QString::fromLatin1(PeerMessage::StatusProbe));
    if (delivered)
        *delivered = sent;
}

// The timer goes on only while both switches are 1. With m_nAutoReconnect at 1 and
// m_nCallAutoReconnect at 0 it is stopped, yet this one redial still takes place.
void MainScreen::ReconnectCall()
{
    {
        QMutexLocker lock(&m_csReconnect);
        if (!(m_nAutoReconnect == 1 && m_nCallAutoReconnect == 1) && m_pReconnectCallTimer)
            m_pReconnectCallTimer->stop();
    }
    // Only the test is made under the lock. RedialLastCall takes the same mutex itself, and a
    // plain QMutex cannot be locked twice by one thread.
    bool held = false;
    {
        QMutexLocker lock(&m_csSavedAudioSettings);
        held = m_pSavedAudioSettings != nullptr;
    }
    if (held)
        RedialLastCall();
}

// Redials by ticking the saved participants in the phonebook and then connecting as if the button
// had been pressed. Saved participants without a phonebook entry are not ticked.
void MainScreen::RedialLastCall()
{
    QList<ParticipantState> participants;
    {
        QMutexLocker lock(&m_csSavedAudioSettings);
        // Tested again, because the lock was free between the caller's test and this one.
        if (!m_pSavedAudioSettings)
            return;
        if (LocalLoginMode && !m_pSavedAudioSettings->ParticipantIds.isEmpty())
            return;
        // Copied so that the lock is released before check boxes change and the connect begins.
        participants = m_pSavedAudioSettings->Participants;
    }
    // Contacts and rows belong together by index; the loop stops at the shorter of the two.
    for (int i = 0; i < PhonebookContacts.size() && i < PhonebookRows.size(); ++i) {
        for (const ParticipantState &p : participants) {
            if (PhonebookContacts.at(i).Identity == p.SipId && PhonebookRows.at(i).callCheckBox)
                PhonebookRows.at(i).callCheckBox->setChecked(true);
        }
    }
    OnConnectPressed();
}

// Keeps this mode and the acceptance frame's auto-reconnect box from being on together: switching
// it on clears and disables the box, switching it off only enables it again.
void MainScreen::SetAutoReconnectMode(bool checked)
{
    if (AcceptanceFrame *frame = g_MainForm.pAcceptanceFrame) {
        frame->AutoReconnectBox()->setEnabled(!checked);
        if (checked)
            frame->AutoReconnectBox()->setChecked(false);
    }
}

// The same exclusion for the box on the call type form.
void MainScreen::SetCallAutoReconnectMode(bool checked)
{
    if (CallTypeSelectionForm *form = g_MainForm.pCallTypeSelectionForm) {
        form->qAuoReconnectCB->setEnabled(!checked);
        if (checked)
            form->qAuoReconnectCB->setChecked(false);
    }
}

void MainScreen::CheckInterfaceList() {}

// Compares the participants wanted with those on the current page and ticks the missing ones in
// the phonebook; AddToCall then works from these ticks.
void MainScreen::ReconnectParticipant()
{
    CallPage *page = CurrentCallPage();
    if (!page || Calls.CallLineCount == 0 || (m_pReconnectCallTimer && m_pReconnectCallTimer->isActive()))
        return;
    QStringList present;
    const QTableWidget *tiles = page->m_pParticipantsTable;
    for (int r = 0; r < tiles->rowCount(); ++r) {
        for (int c = 0; c < tiles->columnCount(); ++c) {
            // Both sides are brought into display form, so a stored ID and its shown form count as
            // the same participant.
            if (auto *tile = dynamic_cast<ConferenceParticipantWidget *>(tiles->cellWidget(r, c)))
                present << CallRules::DisplayForm(tile->GetIncomingCodecCombo()->property("SIPID").toString(),
                                                  ServerAddress);
        }
    }
    // A local copy: adding AutoDialList below leaves the saved list as it is.
    QStringList wanted = Calls.ReconnectParticipantIds;
    if (m_nStlMode == 1 || m_nStlTransmitter == 1)
        wanted += AutoDialList;
    bool missing = false;
    for (const QString &id : wanted) {
        const QString shown = CallRules::DisplayForm(id, ServerAddress);
        if (present.contains(shown))
            continue;
        for (int i = 0; i < PhonebookContacts.size() && i < PhonebookRows.size(); ++i) {
            if (CallRules::DisplayForm(PhonebookContacts.at(i).Identity, ServerAddress) == shown
                && PhonebookRows.at(i).callCheckBox) {
                PhonebookRows.at(i).callCheckBox->setChecked(true);
                // Set only when a phonebook row could be ticked. A wanted participant without one
                // does not lead to an add by itself.
                missing = true;
            }
        }
    }
    if (!missing)
        return;
    const QString composed = PeerMessage::Marked(QStringLiteral("INSTANT_STATUS_CHECK"));
    Q_UNUSED(composed)   // composed and not sent
    AddToCall();
}

void MainScreen::AddToCall()
{
    const QLabel *tab = CallLineMap::TabAt(g_MainForm.callsTable, CurrentCallColumn);
    if (!tab)
        return;
    const bool conference = tab->property("ConferenceTab").toInt() != 0;
    if (conference && Calls.ConferenceRecords.size() == MaxConferenceParticipants)
        return;
    int checked = 0;
    for (const PhonebookRowWidgets &row : PhonebookRows)
        checked += row.callCheckBox && row.callCheckBox->isChecked() ? 1 : 0;
    // A single call already has one participant: 13 - 1 leaves room for 12, so 12 ticks are added
    // and 13 are refused.
    const int room = MaxConferenceParticipants - (conference ? Calls.ConferenceRecords.size() : 1);
    if (checked <= room) {
        AddUsersToConfCall();
        g_MainForm.addToCallCancelTb->hide();
        g_MainForm.addToCallApplyTb->hide();
        return;
    }
    // Too many ticks: nobody is added, all ticks are cleared, and the apply and cancel buttons
    // stay as they are for a new choice.
    for (const PhonebookRowWidgets &row : PhonebookRows) {
        if (row.callCheckBox && row.callCheckBox->isChecked())
            row.callCheckBox->setChecked(false);
    }
}
