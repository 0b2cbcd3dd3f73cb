// The operator's way into a call: the connect button and the Call menu, the
// phonebook rows' call buttons and selection boxes, the question that ends running
// calls for a new one, and the call-type question.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ViewState.h"

#include "CMsgBox.h"
#include "CallPage.h"
#include "CallTypeSelectionForm.h"
#include "ContactRowWidgets.h"
#include "ContactRules.h"
#include "DialogSeam.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "TraceLog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// Every way of starting a call by selection ends in OnConnectPressed, which rebuilds CallSelection
// and ChatSelection from the phonebook and then branches on Calls.PendingIncomingKind: an offered
// call is answered, otherwise a new one is placed. The check boxes are therefore the real input,
// and helpers such as auto dial set them first and then connect. Several callees are checked
// against running calls, which may have to end with the operator's consent before the new call
// starts. The call-type question hands its answer over in members and in the checked state of its
// OK button.
const int MaxCallLines = 8;
// Compared with the number of boxes already counted, so the twelfth checked call box passes and a
// thirteenth met by the count is refused.
const int MaxCallParticipants = 12;
const int MaxChatParticipants = 31;

}

// Gathers a picture of the running calls from the table, the mirrored page and a late start, and
// leaves the verdict to CallRules. OnConnectPressed treats a result of 4 as a participant offline
// and 0 as a clash with the calls put into matches; other results let the call go on.
int MainScreen::CheckSelectionAgainstCalls(QList<ChatSessionInfo> selection, bool, QList<RunningCallMatch> *matches)
{
    CallRules::SelectionContext context;
    // The presence lock is taken for one lookup at a time, not for the whole check. A user unknown
    // to the map reads as 0.
    context.presence = [this](const QString &userPart) {
        QMutexLocker lock(GetPresenceLock());
        return PresenceMap.value(userPart, 0);
    };
    context.callLineCount = Calls.CallLineCount;
    // A pointer to the live records, not a copy, so the context must not outlive this call.
    context.records = &Calls.ConferenceRecords;
    const QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        // A column without tab or name still adds an entry, with its Has flags left unset, so that
        // the first entries keep the table's column order. The lines added further down follow
        // after them.
        CallLineView line;
        if (const QLabel *tab = CallLineMap::TabAt(table, c)) {
            line.HasTab = true;
            line.ConferenceTab = tab->property("ConferenceTab").toInt();
            line.ConferenceIndex = tab->property("ConferenceIndex").toString();
        }
        if (const QLabel *name = CallLineMap::NameAt(table, c)) {
            line.HasName = true;
            line.ProfileID = name->property("ProfileID").toString();
            line.BackendIndex = name->property("BackendIndex").toInt();
        }
        context.lines.append(line);
    }
    // The engine's call on a page of its own runs too: each of its participants
    // counts as a single call without an engine index.
    if (const CallPage *own = OwnMirroredPage()) {
        for (int index : own->m_ParticipantIndices) {
            // A page can hold negative indices for callers outside the phonebook, so an index is
            // checked before it is used.
            if (index < 0 || index >= PhonebookContacts.size())
                continue;
            CallLineView line;
            line.HasTab = line.HasName = true;
            line.ProfileID = PhonebookContacts.at(index).Identity;
            context.lines.append(line);
        }
    }
    // So does the line START makes for a call the engine took late, while the
    // engine places that call (the callee's set rings): START makes its line
    // at once for a call taken in time, and a second call to that contact
    // meets it, not the engine.
    const LateEngineCommands::StartLine *late = LateCallLineUnderWay();
    // Looks through everything gathered so far, the mirrored page's entries included, so the late
    // call isn't counted twice. Conference lines don't count as showing it, as they stand for no
    // single contact.
    const bool shown = late && std::any_of(context.lines.cbegin(), context.lines.cend(), [late](const CallLineView &l) {
        return l.HasTab && l.HasName && l.ConferenceTab == 0 && l.ProfileID == late->contact.Identity;
    });
    if (late && !shown) {
        CallLineView line;
        line.HasTab = line.HasName = true;
        line.ProfileID = late->contact.Identity;
        context.lines.append(line);
    }
    for (const friendsProfile &contact : PhonebookContacts)
        context.phonebookIdentities.append(contact.Identity);
    context.suffix = ServerAddress;
    return CallRules::CheckSelectionAgainstCalls(selection, matches, context);
}

// Answers the offered call or places a new one. The order matters: selections are emptied, the
// line limit is tested, and then the lists are built, so a refusal at the limit leaves nothing
// selected. The limit holds for answering too.
void MainScreen::OnConnectPressed()
{
    // Until the sign-in has settled and while invisible, the request is ignored.
    if ((m_pLocalIpTimer && m_pLocalIpTimer->isActive()) || OwnPresenceCode == '0')
        return;
    CallSelection.clear();
    ChatSelection.clear();
    if (Calls.CallLineCount == MaxCallLines) {
        CMsgBox box("Information", "Maximum number of calls reached.");
        return;
    }
    BuildSelectedContactList(Calls.PendingIncomingKind, Calls.PendingConferenceParticipants);

    // Kind 1 is a single call, any other nonzero kind a conference, and 0 means that nothing is
    // offered and the press places a call.
    if (Calls.PendingIncomingKind == 1) {
        if (m_nAutoAns == 1)
            StartIncomingSingleCallForAuto();
        else
            StartIncomingSingleCall();
        return;
    }
    if (Calls.PendingIncomingKind != 0) {
        StartIncomingConferenceCall();
        return;
    }

    if (CallSelection.size() > 1) {
        QList<RunningCallMatch> matches;
        const int r = CheckSelectionAgainstCalls(CallSelection, true, &matches);
        // In local login an offline result does not stop the call. Otherwise the request ends
        // here, with a message for two of the transmitter and mode settings and silently for the
        // rest.
        if (r == 4 && !LocalLoginMode) {
            if (m_nStlTransmitter == 0 && m_nStlMode == 0)
                CMsgBox box("Information", "Participant Offline : Call could not be completed.");
            else if (m_nStlTransmitter == 1)
                CMsgBox box("Information", "Cannot complete the call : STL Transmitter is ON");
            return;
        }
        if (r == 0) {
            if (m_nStlTransmitter == 1) {
                CMsgBox box("Information", "Cannot complete the call : STL Transmitter is ON");
                return;
            }
            // Without consent nothing has been touched yet: the running calls go on and the new
            // one is dropped.
            if (!ConfirmEndRunningCalls(matches))
                return;
            // The matches name lines by the engine's index, not by column, so removing one line
            // does not make the remaining entries point elsewhere. Each removal is finished before
            // the next begins, and all of them come before the new line is made.
            for (const RunningCallMatch &m : matches) {
                RemoveCallLine(m.BackendIndex);
                FinishPendingLineRemoval(true);
            }
        }
        StartOutgoingConferenceCall();
        if (ChatSelection.size() > 1)
            StartConferenceChatViaConfCall(QStringLiteral("-1"));
    }
    if (CallSelection.size() == 1)
        StartOutgoingSingleCall();
    if (!ChatSelection.isEmpty())
        StartConferenceChat();
    CallSelection.clear();
    ChatSelection.clear();
}

void MainScreen::OnCallMenu()
{
    OnConnectPressed();
}

void MainScreen::OnChatMenu()
{
    OnConnectPressed();
}

void MainScreen::OnConnectMenu(int)
{
    OnConnectPressed();
}

void MainScreen::ManageCall()
{
    auto *button = dynamic_cast<CButtonForCall *>(sender());
    if (!button)
        return;
    PlaceCall(button->GetContactKey(), false);
}

// Makes the target the one checked chat box and connects. A target with a colon is split:
// "studio:5062" matches identity "studio" with port "5062", so contacts that share an identity
// stay apart. Without a colon the identity alone decides.
void MainScreen::ToggleContactSelection(const QString &target)
{
    const bool withPort = target.contains(QLatin1Char(':'));
    const QString id = target.section(QLatin1Char(':'), 0, 0);
    const QString port = target.section(QLatin1Char(':'), 1, 1);
    for (int i = 0; i < PhonebookContacts.size() && i < PhonebookRows.size(); ++i) {
        const friendsProfile &c = PhonebookContacts.at(i);
        const bool match = withPort ? (c.Identity == id && c.Port == port) : c.Identity == target;
        QCheckBox *chat = PhonebookRows.at(i).chatCheckBox;
        // Set only where the state differs. Rows that don't match are unchecked, so an earlier
        // chat selection doesn't join in.
        if (chat && chat->isChecked() != match)
            chat->setChecked(match);
    }
    OnConnectPressed();
}

// Keeps the two boxes of the rows coupled: once some contact is in both a call and a chat, the
// selected contacts are meant to be in both. Setting a box here can start this method again for
// that box, so every step must hold up with states already changed by such a run.
void MainScreen::ManageCallChatSelection(int)
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    const bool senderIsCall = box->property("Type").toInt() == 1;
    const QString identity = box->property("Identity").toString();
    const QString port = box->property("PortID").toString();
    int senderRow = -1;
    for (int i = 0; i < PhonebookContacts.size() && i < PhonebookRows.size() && senderRow < 0; ++i) {
        const friendsProfile &c = PhonebookContacts.at(i);
        // Fixed IP contacts may share an address and differ in port, so for them the port has to
        // match as well.
        if (c.Identity == identity && (!ContactRules::IsIPv4Address(identity) || c.Port == port))
            senderRow = i;
    }
    // A box of no listed contact couples with nothing.
    if (senderRow < 0)
        return;
    // The rows may change under the nested runs below; each box is looked up afresh.
    auto call = [this](int row) { return PhonebookRows.value(row).callCheckBox; };
    auto chat = [this](int row) { return PhonebookRows.value(row).chatCheckBox; };
    auto checked = [](QCheckBox *b) { return b && b->isChecked(); };
    // Accepts a row without such a box and leaves a box alone that already has the wanted state,
    // which keeps the nested runs from going on without end.
    auto set = [](QCheckBox *b, bool on) {
        if (b && b->isChecked() != on)
            b->setChecked(on);
    };

    // Unchecking works within the row alone: the contact leaves the call and the chat together,
    // and the other rows keep their boxes.
    if (!box->isChecked()) {
        set(senderIsCall ? chat(senderRow) : call(senderRow), false);
        return;
    }
    int calls = 0;
    int chats = 0;
    for (int row = 0; row < PhonebookRows.size(); ++row) {
        if (checked(call(row))) {
            // Tested before the count is raised, so it strikes at one box beyond the limit. The
            // box taken back is the sender's, whichever row the count had reached.
            if (calls == MaxCallParticipants) {
                CMsgBox box("Information", QStringLiteral("Can not add more than %1 participants in a call.")
                                               .arg(MaxCallParticipants));
                set(call(senderRow), false);
                return;
            }
            ++calls;
        }
        if (checked(chat(row))) {
            if (chats == MaxChatParticipants) {
                CMsgBox box("Information", QStringLiteral("Can not add more than %1 participants in a chat.")
                                               .arg(MaxChatParticipants));
                set(chat(senderRow), false);
                return;
            }
            ++chats;
        }
        if (row == senderRow)
            continue;
        // Another row already in both shows that the selection is coupled, so the sender's second
        // box is set and the scan can stop. With row 0 in call and chat, checking chat in row 3
        // also checks call in row 3.
        if (checked(call(row)) && checked(chat(row))) {
            set(senderIsCall ? chat(senderRow) : call(senderRow), true);
            return;
        }
        // Read anew for each row, since an earlier turn of this loop may have set the sender's
        // other box.
        const bool senderCall = checked(call(senderRow));
        const bool senderChat = checked(chat(senderRow));
        if (senderCall && senderChat) {
            if (checked(call(row)) || checked(chat(row))) {
                set(call(row), true);
                set(chat(row), true);
            }
        } else if (senderChat) {
            // Example: row 0 has call checked and the operator checks chat in row 2. Row 0 then
            // gets chat and row 2 gets call, and both contacts are in both. Rows with chat alone
            // don't trigger this.
            if (checked(call(row))) {
                set(chat(row), true);
                set(call(senderRow), true);
            }
        } else if (senderCall) {
            if (checked(chat(row))) {
                set(call(row), true);
                set(chat(senderRow), true);
            }
        }
    }
}

// Returns true only when the operator agrees to end the matched calls. The caller then does the
// ending; nothing is removed here.
bool MainScreen::ConfirmEndRunningCalls(const QList<RunningCallMatch> &matches)
{
    // While auto dial or reconnect is running no question is put up, as it would stop an
    // unattended console; the answer is simply no.
    if ((m_pAutoDialTimer && m_pAutoDialTimer->isActive()) || (m_pReconnectCallTimer && m_pReconnectCallTimer->isActive()))
        return false;
    {
        // The braces release the lock before a message box opens, so it is not held for as long as
        // the operator takes to answer.
        QMutexLocker lock(&Calls.ReconnectSuppressedLock);
        if (Calls.ReconnectSuppressed)
            return false;
    }
    const QString text = CallRules::RunningCallsText(matches);
    for (const RunningCallMatch &m : matches) {
        // A call with index -1 can't be named to RemoveCallLine. One such match is enough to turn
        // the question into a plain notice and refuse the new call, even if the others could be
        // ended.
        if (m.BackendIndex == -1) {
            CMsgBox box("Information", text, CMsgBox::AsWritten{});
            return false;
        }
    }
    CMsgBox box("Yes_No", text + QStringLiteral("\n Do you want to end the call(s)?"), CMsgBox::AsWritten{});
    return box.result == 1;
}

// Returns true for a host call. Restriction 1 leaves the choice open, 2 and 3 fix it. A cancelled
// dialog doesn't show in the return value; it shows in the OK button's checked state, which the
// close handler clears.
bool MainScreen::SelectCallType(int restriction)
{
    CallTypeSelectionForm *form = g_MainForm.pCallTypeSelectionForm;
    if (!form)
        return m_bHostCall;
    auto run = [form] { DialogSeam::exec(form->qCallTypeSelectionDialog); };
    switch (restriction) {
    case 1:
        // Set beforehand so that the state reads as accepted when no dialog is shown; a cancel in
        // the dialog takes it back.
        form->qCallTypeSelectionOKButton->setChecked(true);
        if (m_nCallTypeDialog == 1) {
            form->qSaveSettingsCheck->setChecked(false);
            form->qCallselectionMessageLbl->clear();
            form->qCallselectionMessageLbl->hide();
            form->qStationHostRadio->setEnabled(true);
            form->qFieldReporterRadio->setEnabled(true);
            // The last auto-reconnect choice decides what is preselected: 0 gives the reporter
            // call, anything else the host call. Auto reconnect belongs to host calls, so its box
            // is enabled with them alone.
            const bool reporter = m_nCallAutoReconnect == 0;
            form->qFieldReporterRadio->setChecked(reporter);
            form->qStationHostRadio->setChecked(!reporter);
            form->qAuoReconnectCB->setChecked(!reporter);
            form->qAuoReconnectCB->setEnabled(!reporter);
            run();
        } else {
            // The dialog was switched off by a saved choice, so the stored type answers: 1 is the
            // host call.
            m_bHostCall = m_nCallType == 1;
        }
        break;
    case 2:
    case 3: {
        // Only one call type is left to choose: 2 the reporter call, 3 the host call.
        const bool host = restriction == 3;
        form->qCallselectionMessageLbl->setText(host ? QStringLiteral("*You can create a host call only.")
                                                     : QStringLiteral("*You can create a reporter call only."));
        form->qCallselectionMessageLbl->show();
        form->qFieldReporterRadio->setEnabled(!host);
        form->qFieldReporterRadio->setChecked(!host);
        form->qStationHostRadio->setEnabled(host);
        form->qStationHostRadio->setChecked(host);
        form->qAuoReconnectCB->setEnabled(host);
        if (!host)
            form->qAuoReconnectCB->setChecked(false);
        run();
        // Set from the restriction and not from the dialog, so it holds the one allowed type even
        // after a cancel.
        m_bHostCall = host;
        break;
    }
    default:
        break;
    }
    return m_bHostCall;
}

// Stores the choice in the members that SelectCallType reads once the dialog has ended, so they
// must be set before accept. Type 1 is host and 2 is reporter; a reporter call clears auto
// reconnect.
void MainScreen::OnCallTypeSelectionOK()
{
    CallTypeSelectionForm *form = g_MainForm.pCallTypeSelectionForm;
    if (!form)
        return;
    form->qCallTypeSelectionOKButton->setChecked(true);
    if (form->qStationHostRadio->isChecked()) {
        m_bHostCall = true;
        m_nCallType = 1;
        m_nCallAutoReconnect = form->qAuoReconnectCB->isChecked() ? 1 : 0;
    } else {
        m_bHostCall = false;
        m_nCallType = 2;
        m_nCallAutoReconnect = 0;
    }
    // From now on an unrestricted SelectCallType uses the stored type without asking.
    if (form->qSaveSettingsCheck->isChecked())
        m_nCallTypeDialog = 0;
    // Accepted, not closed: a close goes through reject, which cancels the call.
    form->qCallTypeSelectionDialog->accept();
}

void MainScreen::OnCallTypeSelectionClose()
{
    CallTypeSelectionForm *form = g_MainForm.pCallTypeSelectionForm;
    if (!form)
        return;
    // Cleared before the dialog closes, so whoever waits on its end already finds the cancel
    // recorded.
    form->qCallTypeSelectionOKButton->setChecked(false);
    TraceCritical(34420, QStringLiteral(" -> in MainScreen::OnCallTypeSelectionClose()"),
                  QStringLiteral(" OnCallTypeSelectionDialog closed | calling cancelled"));
    form->qCallTypeSelectionDialog->close();
}

// One round of auto dial: checks the call boxes of the listed contacts and connects as if the
// operator had pressed the button. Boxes of other contacts stay as they are and count as selected
// too.
void MainScreen::AutoDialSelectedList()
{
    if (AutoDialList.isEmpty()) {
        m_pAutoDialTimer->stop();
        return;
    }
    // A pause and not an end: the timer keeps running. StartOutgoingConferenceCall sets this 0
    // when it gets through while the timer is active, so later rounds don't dial again.
    if (m_nAutoDial == 0)
        return;
    for (int i = 0; i < PhonebookContacts.size() && i < PhonebookRows.size(); ++i) {
        for (const QString &entry : AutoDialList) {
            // The list entries are expanded to full identities before comparing, since the
            // phonebook stores them in that form.
            if (PhonebookContacts.at(i).Identity == ContactRules::FullIdentity(entry, ServerAddress)
                && PhonebookRows.at(i).callCheckBox)
                PhonebookRows.at(i).callCheckBox->setChecked(true);
        }
    }
    OnConnectPressed();
}

void MainScreen::MenuItemSelected()
{
    QObject *item = sender();
    if (!item)
        return;
    const QString identity = item->property("ProfileIdentity").toString();
    // A sender without a MenuItem property reads as 0 and therefore connects. Numbers without a
    // case do nothing.
    switch (item->property("MenuItem").toInt()) {
    case 0:
        OnConnectPressed();
        break;
    case 1:
        ToggleContactSelection(identity);
        break;
    case 2:
        PlaceCall(identity, true);
        break;
    case 5:
        FilterPhonebookByAutoDialList();
        break;
    case 6: {
        const QLabel *name = CallLineMap::NameAt(g_MainForm.callsTable, CurrentCallColumn);
        // The contact of the current line is not added to its own call. A conference line carries
        // an empty ProfileID, so contacts can be added to it.
        if (!name || name->property("ProfileID").toString() != identity)
            AddUsersToConfCall();
        break;
    }
    default:
        break;
    }
}

// The state lives in the button's CheckedState property, not in Qt's own checked state. An unset
// property reads as false, so the first click checks the button.
void MainScreen::CallButtonClicked()
{
    QObject *button = sender();
    if (!button)
        return;
    const bool checked = !button->property("CheckedState").toBool();
    button->setProperty("CheckedState", checked);
    if (auto *tool = qobject_cast<QToolButton *>(button))
        tool->setIcon(QIcon(checked ? QStringLiteral(":/ORVI/Images/CallChecked.png")
                                    : QStringLiteral(":/ORVI/Images/CallUnchecked.png")));
}

void MainScreen::HideNonCallWidgets()
{
    g_MainForm.shareTabButton->hide();
    g_MainForm.expandOnPhoneSideTb->hide();
}
