// Conference line updates: a participant joins or leaves a conference line by a
// rebuild of its page that carries the controls' and the tiles' states over; a
// line whose record says it is over is cleared; the tiles' status texts from
// conference data. Nothing here speaks to the engine or to another console.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CMsgBox.h"
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "ContactRules.h"
#include "LocalFiles.h"
#include "LoginData.h"
#include "ParticipantTiles.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// Conference lines are found by the name in their tab's ConferenceIndex property, and the same
// name keys the entries of Calls.ConferenceRecords, so a line and its record are looked up
// separately and either may be absent. A participant change takes the old page's index list
// through ConferenceRules::ChangeParticipants. An empty result ends in the clearing path; any
// other result gives a new page that takes over the old one's states and then its tab. The tab is
// bound to the new page before the old one is discarded, so it does not lead to a discarded page.
// Removal by the engine's index drops the record and the column together.
void setMuteLook(QToolButton *button, int mute)
{
    // The property holds the state that a rebuild reads back from the old page; any nonzero value
    // is stored as 1.
    button->setProperty("Mute", mute != 0 ? 1 : 0);
    button->setIcon(QIcon(mute != 0 ? QStringLiteral(":/ORVI/Images/speakerMuteIcon.png")
                                    : QStringLiteral(":/ORVI/Images/speakerIcon.png")));
    // The tooltip names what the next click does, not the present state: a muted button offers
    // "Unmute".
    button->setToolTip(mute != 0 ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

// Writes the tooltip itself, because during a rebuild the slider's signals are blocked and no slot
// on its value change would run. One step stands for ten percent, so a value of 7 reads "70%".
void setLevel(QSlider *slider, int value)
{
    slider->setValue(value);
    slider->setToolTip(QString::number(value * 10) + QStringLiteral("%"));
}

// Sets the button's checked state together with its look, so both must change here in one go. As
// with the mute button, picture and text show the next action: a checked button offers to stop.
void setRecordLook(QToolButton *button, bool checked)
{
    button->setChecked(checked);
    button->setIcon(QIcon(checked ? QStringLiteral(":/ORVI/Images/recordStop.png")
                                  : QStringLiteral(":/ORVI/Images/recordStart.png")));
    button->setToolTip(checked ? QStringLiteral("Stop Recording") : QStringLiteral("Start Recording"));
}

}

// Returns the first column whose tab is marked as a conference, carries this name and still has a
// page bound to it, or -1. The page test lets callers use PageOf on the result without a check of
// their own. A column number holds only until a column is removed, so look it up again after any
// removal.
int MainScreen::ConferenceLineColumn(const QString &name) const
{
    const QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        if (tab && CallLineMap::NameAt(table, c) && tab->property("ConferenceTab").toInt() != 0
            && tab->property("ConferenceIndex").toString() == name && Calls.Lines.PageOf(tab))
            return c;
    }
    return -1;
}

// Returns the first record of that name, or null. The pointer leads into Calls.ConferenceRecords
// itself, so changes through it are kept, but adding or removing a record may leave it dangling;
// don't hold it across such a change.
ConfCallParticipant *MainScreen::ConferenceRecord(const QString &name)
{
    for (ConfCallParticipant &r : Calls.ConferenceRecords) {
        if (r.Name == name)
            return &r;
    }
    return nullptr;
}

void MainScreen::UpdateCallUserInterface(QString qConfCallID, QString qNewParticipant, bool bAddedStatus)
{
    UpdateCallUserInterface(qConfCallID, qNewParticipant, bAddedStatus, 0);
}

// Rebuilds the whole page rather than adding or dropping one tile, since a CallPage gets its
// participant list when it is constructed. A conference without a line is ignored.
void MainScreen::UpdateCallUserInterface(QString qConfCallID, QString qNewParticipant, bool bAddedStatus, int iRemoveIndex)
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    const int column = ConferenceLineColumn(qConfCallID);
    if (column < 0)
        return;
    QLabel *tab = CallLineMap::TabAt(table, column);
    CallPage *old = Calls.Lines.PageOf(tab);

    // The new participant arrives as display text, so each contact is compared in the form it is
    // shown in: a fixed IP address as it stands, any other identity without the server suffix. The
    // first match wins, and -1 goes on to ChangeParticipants when no contact matches.
    int contact = -1;
    for (int k = 0; k < PhonebookContacts.size() && contact < 0; ++k) {
        const QString &id = PhonebookContacts.at(k).Identity;
        const QString shown = ContactRules::IsIPv4Address(id) ? id : ContactRules::WithoutSuffix(id, ServerAddress);
        const bool match = shown == qNewParticipant;
        if (match)
            contact = k;
    }
    const QList<int> list = ConferenceRules::ChangeParticipants(old->m_ParticipantIndices, contact, bAddedStatus, iRemoveIndex);

    if (list.isEmpty()) {
        bool cleared = false;
        for (int i = 0; i < Calls.ConferenceRecords.size(); ++i) {
            const ConfCallParticipant &r = Calls.ConferenceRecords.at(i);
            if (r.Name == qConfCallID && r.States.value(0) == QLatin1String("Alerting")) {
                // The line goes once, however many of its records are over.
                if (!cleared)
                    ClearCallPage(column);
                cleared = true;
                Calls.ConferenceRecords.removeAt(i);
            }
        }
        // The test for zero keeps the count from dropping below zero when no hosted conference is
        // counted.
        QMutexLocker lock(&Calls.HostConferenceCountLock);
        if (Calls.HostConferenceCount != 0)
            --Calls.HostConferenceCount;
        return;
    }

    // Kind 2 gives the page of a conference hosted by another station. The same value steers the
    // construction of the page and, below, which states are carried over, so both must use this
    // one reading.
    const bool participantPage = Calls.PendingIncomingKind == 2;
    auto *page = new CallPage(this, list, !participantPage, !participantPage);
    {
        // Carried states are the engine's already: none of them is sent again.
        const QList<QObject *> controls = {
            page->m_pMonitoringDeviceCombo, page->m_pOnAirDeviceCombo, page->m_pInputSource2Combo,
            page->m_pMonitoringVolumeSlider, page->m_pOnAirVolumeSlider, page->m_pInputSource2VolumeSlider,
            page->m_pOnAirDelaySlider, page->m_pNetworkCompSlider, page->m_pMonitoringMixMicCheck,
            page->m_pOnAirMixMicCheck, page->m_pOnAirDelayCheck, page->m_pRecordButton, f.TalkbackDeviceCb};
        // The blockers are shared pointers because QSignalBlocker can't be copied into a list.
        // They all let go at the end of this block, so every carried value must be set before it
        // closes.
        QList<std::shared_ptr<QSignalBlocker>> blockers;
        for (QObject *o : controls)
            blockers << std::make_shared<QSignalBlocker>(o);
        const QList<ConferenceParticipantWidget *> oldTiles = TilesOf(old);
        const QList<ConferenceParticipantWidget *> newTiles = TilesOf(page);
        // The tiles' sliders and combos are made with the page and differ in number, so they are
        // blocked here apart from the fixed controls above.
        for (ConferenceParticipantWidget *t : newTiles)
            blockers << std::make_shared<QSignalBlocker>(t->GetVolumeSlider())
                     << std::make_shared<QSignalBlocker>(t->GetIncomingCodecCombo());

        // Carried for both kinds of page, like the delay and compensation settings at the end of
        // the block; what lies between depends on the kind.
        page->m_pIncomingCodecLabel->setText(old->m_pIncomingCodecLabel->text());
        if (participantPage) {
            for (ConferenceParticipantWidget *t : newTiles)
                t->GetStatusLabel()->setText(QStringLiteral("Connected"));
            f.codecCb->setEnabled(false);
        } else {
            page->m_pMonitoringDeviceCombo->setCurrentIndex(old->m_pMonitoringDeviceCombo->currentIndex());
            page->m_pOnAirDeviceCombo->setCurrentIndex(old->m_pOnAirDeviceCombo->currentIndex());
            // These two go through setLevel to keep the percentage tooltip in step with the
            // carried value.
            setLevel(page->m_pMonitoringVolumeSlider, old->m_pMonitoringVolumeSlider->value());
            setLevel(page->m_pOnAirVolumeSlider, old->m_pOnAirVolumeSlider->value());
            page->m_pMonitoringMixMicCheck->setCheckState(old->m_pMonitoringMixMicCheck->checkState());
            page->m_pOnAirMixMicCheck->setCheckState(old->m_pOnAirMixMicCheck->checkState());
            setMuteLook(page->m_pMonitoringSpeakerButton, old->m_pMonitoringSpeakerButton->property("Mute").toInt());

            page->m_pInputSource2Combo->setCurrentIndex(old->m_pInputSource2Combo->currentIndex());
            // The combo's index alone is not enough: the Current_Device property is separate state
            // on the old widget and would be lost with it.
            page->m_pInputSource2Combo->setProperty("Current_Device", old->m_pInputSource2Combo->property("Current_Device"));
            page->m_pInputSource2VolumeSlider->setValue(old->m_pInputSource2VolumeSlider->value());
            setMuteLook(page->m_pInputSource2SpeakerButton, old->m_pInputSource2SpeakerButton->property("Mute").toInt());
            for (ConferenceParticipantWidget *t : newTiles) {
                // Tiles are paired by the SIPID of their codec combo, not by position, because a
                // join or a leave shifts the positions. If the second of three participants
                // leaves, the new second tile takes its states from the old third one. A tile
                // without a counterpart, such as a newcomer's, keeps what its construction gave
                // it.
                const QString sipId = t->GetIncomingCodecCombo()->property("SIPID").toString();
                for (const ConferenceParticipantWidget *was : oldTiles) {
                    if (was->GetIncomingCodecCombo()->property("SIPID").toString() != sipId)
                        continue;
                    SetTileOnAir(t, TileOnAir(was));
                    t->GetVolumeSlider()->setValue(was->GetVolumeSlider()->value());
                    t->GetIncomingCodecCombo()->setCurrentIndex(was->GetIncomingCodecCombo()->currentIndex());
                    t->GetIncomingCodecCombo()->setProperty("IncomingCodecIndex",
                                                            was->GetIncomingCodecCombo()->property("IncomingCodecIndex"));
                    t->GetStatusLabel()->setText(was->GetStatusLabel()->text());
                    break;
                }
            }
            setRecordLook(page->m_pRecordButton, old->m_pRecordButton->isChecked());
        }
        page->m_pOnAirDelayCheck->setCheckState(old->m_pOnAirDelayCheck->checkState());
        page->m_pOnAirDelaySlider->setValue(old->m_pOnAirDelaySlider->value());
        page->m_pNetworkCompSlider->setValue(old->m_pNetworkCompSlider->value());
    }
    // Read before the pages are swapped, so that the talkback state can be put back at the end if
    // the swap has switched it off.
    const bool talk = TalkbackCheckBox && TalkbackCheckBox->isChecked();

    QStackedWidget *stack = f.phoneAreaStackWidget;
    // Inserted right behind the old page, the new one slides into its index when the old one is
    // taken out: with the old page at 2, the new one goes in at 3 and ends at 2. Pages further on
    // keep their index.
    stack->insertWidget(stack->indexOf(old) + 1, page);
    stack->removeWidget(old);
    Calls.Lines.Bind(tab, page);
    StartLineWatch(page);
    // Taking a page out of a QStackedWidget does not delete it, so the old one has to be discarded
    // separately. This comes last of the steps that touch it, after its states are copied and its
    // tab is bound elsewhere.
    DiscardCallPage(old);
    stack->setCurrentWidget(page);
    Calls.CompactViewFlag = true;
    // Done after the blockers are gone, so the check box's signals run as for a click. If the swap
    // left it checked, nothing is sent.
    if (talk && TalkbackCheckBox && !TalkbackCheckBox->isChecked())
        TalkbackCheckBox->setChecked(true);
}

// Removes the conference lines that carry this engine index together with their records. A line
// whose conference has no record stays in the table.
bool MainScreen::OnRemoveParty(int backendIndex)
{
    {
        // The lock covers just this write and is released before the table is searched and lines
        // are cleared.
        QMutexLocker lock(&Calls.PendingRemovalLock);
        Calls.PendingRemovedLine = backendIndex;
    }
    QTableWidget *table = g_MainForm.callsTable;
    // The column number advances only when nothing was removed: after a removal the next line has
    // moved into the same number, and stepping on would skip it.
    for (int c = 0; c < table->columnCount();) {
        const QLabel *name = CallLineMap::NameAt(table, c);
        const QLabel *tab = CallLineMap::TabAt(table, c);
        bool removed = false;
        if (name && tab && name->property("BackendIndex").toInt() == backendIndex) {
            const QString conference = tab->property("ConferenceIndex").toString();
            for (int i = 0; i < Calls.ConferenceRecords.size() && !removed; ++i) {
                if (Calls.ConferenceRecords.at(i).Name == conference) {
                    Calls.ConferenceRecords.removeAt(i);
                    removed = true;
                }
            }
        }
        if (removed)
            ClearCallPage(c);   // the column goes, with the report work bound to it
        else
            ++c;
    }
    return false;
}

int MainScreen::NewConferenceCall(ConfCallUsers selectedConfCallUsers)
{
    const QList<ChatSessionInfo> &contacts = selectedConfCallUsers.Contacts;
    if (contacts.isEmpty())
        return -1;
    QStringList identities;
    for (const ChatSessionInfo &entry : contacts) {
        if (entry.ContactIndex < 0 || entry.ContactIndex >= PhonebookContacts.size())
            return -1;
        const friendsProfile p = PhonebookContacts.at(entry.ContactIndex);
        if (ContactRules::IsIPv4Address(p.Identity)) {
            // A fixed IP contact may only be called alone. With two contacts of which one is an
            // address, the request ends here with a message and the current line is cleared.
            if (contacts.size() > 1) {
                CMsgBox box("Information", "Only Single Participant Fixed IP Calls Allowed!!!");
                ClearCallPage(CurrentCallColumn);
                return -1;
            }
            Calls.LocalInterfaceAddress.clear();
            // The local account is prepared unless the console is already in local login and the
            // contact uses the standard SIP port. A port text that is no number reads as 0 and so
            // leads to the preparation.
            if (!(LocalLoginMode && p.Port.toInt() == SipPort))
                PrepareLocalSipAccount(p.Port.toInt(), p.Identity);
        }
        identities << p.Identity;
        // Taken after the message box and the account work above, so the presence lock is not held
        // while the operator is asked. It lasts until the end of this contact's turn.
        QMutexLocker lock(GetPresenceLock());
        for (const friendsProfile &other : PhonebookContacts) {
            // A contact missing from the presence map counts as 0, the same as one listed with 0,
            // and ends the request.
            if (other.Identity == p.Identity && PresenceMap.value(CallRules::UserPart(other.Identity), 0) == 0)
                return -1;
        }
    }
    Calls.PendingConferenceName = QStringLiteral("0");
    QStringList invitation{QStringLiteral("0"), LoginIdentity.UserId};
    for (int i = 1; i < identities.size(); ++i)
        invitation << CallRules::UserPart(identities.at(i));
    const QString composed = QStringLiteral("J?U?X?CALL$*@") + invitation.join(QStringLiteral("$*@"));
    Q_UNUSED(composed)   // composed for the participants and not sent
    ClearCallPage(CurrentCallColumn);
    return -1;
}

void MainScreen::SendConferenceStatus(const QString &name, const QStringList &identities, const QStringList &newStates,
                                      const QStringList &oldStates)
{
    const QString ownSip = LocalLoginMode ? LoginIdentity.UserId : LoginIdentity.UserId + ServerAddress;
    const QStringList composed =
        ConferenceRules::StatusTexts(name, identities, newStates, oldStates, ownSip, LoginIdentity.UserId);
    Q_UNUSED(composed)   // composed for the members and not sent
}

void MainScreen::UpdateConferenceDisplay(int, QString qConfID)
{
    QTableWidget *table = g_MainForm.callsTable;
    int column = 0;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        if (tab && tab->property("ConferenceIndex").toString() == qConfID)
            column = c;
    }
    CallPage *page = Calls.Lines.PageAt(table, column);
    ConfCallParticipant *record = ConferenceRecord(qConfID);
    if (!page || !record)
        return;
    const QList<ConferenceParticipantWidget *> tiles = TilesOf(page);
    for (int i = 0; i < tiles.size() && i < page->m_nParticipantCount; ++i) {
        if (!tiles.at(i)->GetStatusLabel()->text().isEmpty())
            tiles.at(i)->GetStatusLabel()->clear();
    }
    const QStringList oldStates = record->States;
    record->States.clear();
    if (!record->States.isEmpty())
        SendConferenceStatus(record->Name, record->Identities, record->States, oldStates);
}

// Writes the given statuses into the tiles of each line of that conference. The two lists run in
// parallel: user j has status j, and a status list that is too short gives an empty text instead
// of an index error.
void MainScreen::UpdateMembersConferenceCallStatus(QString qConfId, QStringList qUsersList, QStringList qStatusList)
{
    QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        if (!tab || tab->property("ConferenceTab").toInt() == 0 || tab->property("ConferenceIndex").toString() != qConfId)
            continue;
        for (ConferenceParticipantWidget *tile : TilesOf(Calls.Lines.PageOf(tab))) {
            const QString sipId = tile->GetStatusLabel()->property("SIPID").toString();
            for (int j = 0; j < qUsersList.size(); ++j) {
                // The tiles' SIPID is compared without the "sip:" prefix, so it is stripped from a
                // copy and the caller's list stays as it is.
                const QString id = QString(qUsersList.at(j)).remove(QStringLiteral("sip:"));
                // An anonymous tile has no identity to compare and accepts the first user whose id
                // is not empty. The break then ends the search, so later users don't overwrite a
                // tile already served.
                if (!id.isEmpty() && (id == sipId || sipId == QLatin1String("Anonymous"))) {
                    tile->GetStatusLabel()->setText(qStatusList.value(j));
                    break;
                }
            }
        }
    }
}
