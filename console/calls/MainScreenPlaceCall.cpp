// Outgoing calls to one contact: the engine's place-call command from a
// phonebook row, the local single-call line of the connect button, the local
// account of a fixed-IP call, and the closing of a conference's line.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CallTrace.h"

#include "AcceptanceFrame.h"
#include "AudioSettings.h"
#include "CMsgBox.h"
#include "CallPage.h"
#include "CallTypeSelectionForm.h"
#include "ContactRules.h"
#include "EngineCommand.h"
#include "LanMessageChannel.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

const int MaxReporterCalls = 8;
const int MaxConferences = 2;

}

bool MainScreen::SendPlaceCall(bool hostCall, const QString &target, bool holdsLines,
                               const LateEngineCommands::StartLine *line)
{
    const QString error = CallRules::DialTargetError(target);
    if (!error.isEmpty()) {
        CMsgBox box("Information", error);
        return false;
    }
    // The callers ask first; this holds for a call placed while a question of
    // theirs waited.
    if (!LateCallSettled())
        return false;
    // Taken and left unanswered, the call is most likely placed once the engine
    // goes on: the screen follows the engine's call then (SettleLateCommands).
    // Marked before its message shows, so that an end that comes while it is
    // on screen hangs that call up too.
    const EngineCommand::Result result =
        EngineCommand::Send(EngineCommand::PlaceCall(hostCall, target), [&](const EngineCommand::Result &r) {
            LateAnswers.Call = r.unanswered ? r.exchange : 0;
            LateAnswers.CallHoldsLines = holdsLines && LateAnswers.Call != 0;
            LateAnswers.CallLine.reset();
            if (line && LateAnswers.Call != 0) {
                LateAnswers.CallLine = *line;
                LateAnswers.CallLine->exchange = LateAnswers.Call;
            }
        });
    if (!result.accepted())
        return false;   // the connection failure, "Call Command Failed!!!" or the silence has been told
    const QString text = CallRules::PlaceCallReplyText(result.reply);
    if (!text.isEmpty()) {
        CMsgBox box("Information", text);
        return false;
    }
    Calls.EngineCallReplaced = true;
    return true;
}

bool MainScreen::FixedIpCallAllowed(const QString &target)
{
    if (LocalLoginMode || !target.contains(QLatin1Char(':')))
        return true;
    CMsgBox box("Yes_No", "Fix IP calls are possible only in local login. <br> Do you want to switch the login "
                          "mode to local ?");
    if (box.result == 1 && m_pSwitchLoginModeTimer)
        m_pSwitchLoginModeTimer->start(10);
    return false;
}

int MainScreen::CallRestriction()
{
    QList<RunningCallMatch> matches;
    const int r = CheckSelectionAgainstCalls(CallSelection, m_bHostCall, &matches);
    if (r == 0) {
        if (!ConfirmEndRunningCalls(matches))
            return -1;
        for (const RunningCallMatch &m : matches) {
            RemoveCallLine(m.BackendIndex);
            FinishPendingLineRemoval(true);
        }
        return 1;
    }
    if (r == 4 && !LocalLoginMode) {
        if (m_nStlMode == 0 && m_nStlTransmitter == 0)
            CMsgBox box("Information", "Participant Offline : Call could not be completed.");
        return -1;
    }
    return r;
}

void MainScreen::PlaceCall(const QString &target, bool menuCall)
{
    // Refused before anything changes: no command could carry it.
    const QString error = CallRules::DialTargetError(target);
    if (!error.isEmpty()) {
        CMsgBox box("Information", error);
        return;
    }
    // A call the engine may still place, or may have placed, is not asked for a
    // second time.
    if (!LateCallSettled())
        return;
    if (!FixedIpCallAllowed(target))
        return;
    if (m_nStlTransmitter == 1) {
        CMsgBox box("Information", "Cannot complete the call : STL Transmitter is ON");
        return;
    }
    if (Calls.CallLineCount - Calls.ConferenceRecords.size() == MaxReporterCalls) {
        CMsgBox box("Information", "Cannot complete the call : Max number of reporter-reporter calls reached.");
        return;
    }
    ::CallAvailable = 1;

    CallTypeSelectionForm *form = g_MainForm.pCallTypeSelectionForm;
    if (form) {
        form->qCallTypeSelectionOKButton->setChecked(true);
        if (m_nCallTypeDialog == 1) {
            (m_nCallType == 2 ? form->qFieldReporterRadio : form->qStationHostRadio)->setChecked(true);
            form->qSaveSettingsCheck->setChecked(false);
        }
    }

    const bool fixedIp = target.contains(QLatin1Char(':'));
    const QString id = target.section(QLatin1Char(':'), 0, 0);
    const QString port = target.section(QLatin1Char(':'), 1, 1);
    int index = -1;
    for (int i = 0; i < PhonebookContacts.size() && index < 0; ++i) {
        const friendsProfile &c = PhonebookContacts.at(i);
        if (fixedIp ? (c.Identity == id && c.Port == port) : c.Identity == target)
            index = i;
    }
    CallSelection.clear();
    CallSelection.append({index, false, true, id});

    const int restriction = CallRestriction();
    if (restriction < 0)
        return;

    bool host = false;
    if (menuCall) {
        if (form)
            form->qCallTypeSelectionOKButton->setChecked(true);
    } else if (m_nStlMode == 1 && !AutoDialList.isEmpty()) {
        host = true;
        if (form)
            form->qCallTypeSelectionOKButton->setChecked(true);
    } else {
        host = SelectCallType(restriction);
    }
    if (form && !form->qCallTypeSelectionOKButton->isChecked())
        return;
    // A row's call while another call is open asks to hold that call, as the
    // connect button does; the lines are held once the engine takes the new call.
    if (!AskToHoldCurrentCall(EngineCallState(), CallMethod("PlaceCall"), 34948, 34960))
        return;
    if (SendPlaceCall(host, target, true))
        HoldCallLines();
}

void MainScreen::StartOutgoingSingleCall()
{
    // The connect button calls a fixed-IP contact on the same terms as its row's call button.
    const ChatSessionInfo selected = CallSelection.value(0);
    if (selected.ContactIndex >= 0 && selected.ContactIndex < PhonebookContacts.size()
        && !FixedIpCallAllowed(ContactRules::PhonebookEntryKey(PhonebookContacts.at(selected.ContactIndex))))
        return;
    if (m_nStlTransmitter == 1) {
        CMsgBox box("Information", "Cannot complete the call : STL Transmitter is ON");
        return;
    }
    const QString engineState = EngineCallState();
    CallTypeSelectionForm *form = g_MainForm.pCallTypeSelectionForm;
    if (form)
        form->qCallTypeSelectionOKButton->setChecked(true);

    if (m_nCallTypeDialog != 1) {
        if (m_nCallType == 1 && Calls.ConferenceRecords.size() == MaxConferences) {
            CMsgBox box("Information", "Cannot complete the call : Max number of conference calls reached.");
            return;
        }
        if (m_nCallType == 1) {
            m_bHostCall = true;
        } else if (Calls.CallLineCount - Calls.ConferenceRecords.size() == MaxReporterCalls) {
            CMsgBox box("Information", "Cannot complete the call : Max number of reporter-reporter calls reached.");
            return;
        } else {
            m_bHostCall = false;
        }
    }

    const int restriction = CallRestriction();
    if (restriction < 0)
        return;

    const bool autoDialRunning = m_pAutoDialTimer && m_pAutoDialTimer->isActive();
    const bool reconnectRunning = m_pReconnectCallTimer && m_pReconnectCallTimer->isActive();
    bool host = false;
    if ((m_nAutoDial == 1 && autoDialRunning) || (m_nStlMode == 1 && !AutoDialList.isEmpty())
        || (reconnectRunning && m_nCallAutoReconnect == 1 && m_nAutoReconnect != 1)) {
        host = true;
        if (form)
            form->qCallTypeSelectionOKButton->setChecked(true);
    } else if (m_nAutoReconnect == 1) {
        QMutexLocker lock(&m_csSavedAudioSettings);
        host = m_pSavedAudioSettings && m_pSavedAudioSettings->HostFlag != 0;
        if (host && form)
            form->qCallTypeSelectionOKButton->setChecked(true);
    } else {
        host = SelectCallType(restriction);
    }
    if (form && !form->qCallTypeSelectionOKButton->isChecked())
        return;
    if (host) {
        TraceCritical(35010, CallMethod("StartOutgoingSingleCall"),
                      QStringLiteral(" start single call as host i.e. start as conference call with single participant \n"));
        StartOutgoingConferenceCall();
        return;
    }

    const ChatSessionInfo chosen = CallSelection.value(0);
    if (chosen.ContactIndex < 0 || chosen.ContactIndex >= PhonebookContacts.size())
        return;
    const friendsProfile contact = PhonebookContacts.at(chosen.ContactIndex);

    // Asked before the hold question: a call the engine may still place, or
    // may have placed, is not asked for a second time.
    if (!LateCallSettled())
        return;
    if (!AskToHoldCurrentCall(engineState, CallMethod("StartOutgoingSingleCall"), 35048, 35060))
        return;
    if (SingleCallLineWith(contact.Identity) >= 0) {
        CMsgBox box("Information", "Call is already on with this contact.");
        TraceCritical(35102, CallMethod("StartOutgoingSingleCall"),
                      QStringLiteral(" call already exists with") + contact.Identity + QStringLiteral("\n"));
        return;
    }

    // The line and its page stand for a call the engine has taken, also one it
    // takes late (SettleLateCallLine).
    const LateEngineCommands::StartLine line{0, contact, chosen.ContactIndex, autoDialRunning};
    if (!SendPlaceCall(false, ContactRules::PhonebookEntryKey(contact), false, &line))
        return;
    OpenSingleCallLine(contact, chosen.ContactIndex, autoDialRunning);
}

void MainScreen::OpenSingleCallLine(const friendsProfile &contact, int contactIndex, bool autoDialRunning)
{
    ::CallAvailable = 1;
    {
        QMutexLocker lock(&Calls.CallLineCountLock);
        ++Calls.CallLineCount;
    }
    MarkEngineCallLine(AddCallLine(contact, {contactIndex}, false, -1));

    if (Calls.PendingIncomingKind == 0)
        NewCall(contact);
    else if (g_MainForm.pAcceptanceFrame)
        g_MainForm.pAcceptanceFrame->close();
    Calls.PendingIncomingKind = 0;
    if (autoDialRunning)
        m_nAutoDial = 0;
    if (m_pReconnectCallTimer && m_pReconnectCallTimer->isActive()) {
        m_pReconnectCallTimer->stop();
        QMutexLocker lock(&Calls.ReconnectSuppressedLock);
        Calls.ReconnectSuppressed = true;
    }
    AudioCaptureDeviceSelection2(QStringLiteral("Off"), false);
    TraceCritical(35220, CallMethod("StartOutgoingSingleCall"),
                  QStringLiteral(" single outgoing call started with ") + contact.Name + QStringLiteral("\n"));
}

void MainScreen::NewCall(friendsProfile contact)
{
    const QString composed = PeerMessage::Marked(QStringLiteral("CALL"), {QStringLiteral("REPORTER")});
    Q_UNUSED(composed)   // composed for the peer and not sent
    if (!ContactRules::IsIPv4Address(contact.Identity))
        return;
    Calls.LocalInterfaceAddress.clear();
    const int port = contact.Port.toInt();
    if (!(LocalLoginMode && port == SipPort))
        PrepareLocalSipAccount(port, contact.Identity);
}

void MainScreen::PrepareLocalSipAccount(int, const QString &)
{
    Calls.OwnLanAddress = Calls.LocalInterfaceAddress.left(15);
    const QString composed = PeerMessage::Marked(QStringLiteral("LOCALINIT"));
    Q_UNUSED(composed)   // composed and not sent
    LocalLoginMode = true;
}

void MainScreen::RestoreSipAccount()
{
    LocalLoginMode = false;
    Calls.RestoreSipAccountOnPageClose = false;
}

bool MainScreen::CloseFlap(QString conferenceIndex, int column)
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    // Lines share a conference's name (every outgoing conference carries the
    // empty one): only the line asked for goes, by default the first from the left.
    int i = -1;
    for (int c = 0; c < table->columnCount() && i < 0; ++c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        if (!tab)
            continue;
        Calls.ClosedFlapConferenceTab = tab->property("ConferenceTab").toInt();
        if (tab->property("ConferenceIndex").toString() == conferenceIndex && (column < 0 || c == column))
            i = c;
    }
    if (i < 0)
        return false;
    QLabel *tab = CallLineMap::TabAt(table, i);
    QLabel *name = CallLineMap::NameAt(table, i);
    StopReportWorkForLine(name ? name->property("BackendIndex").toInt() : INT_MIN);
    CallPage *page = Calls.Lines.PageOf(tab);
    Calls.Lines.Forget(tab);
    table->removeCellWidget(0, i);
    table->removeCellWidget(1, i);
    table->removeColumn(i);
    DiscardCallPage(page);
    if (CurrentCallColumn != 0)
        --CurrentCallColumn;
    f.addToCallCancelTb->hide();
    f.addToCallApplyTb->hide();
    if (Calls.CallLineCount > 1) {
        if (QLabel *current = CallLineMap::NameAt(table, CurrentCallColumn))
            current->setProperty("ActivityStatus", true);
        StyleCallTabs(CallLineMap::TabAt(table, i > 0 ? i - 1 : 0));
    } else {
        table->setColumnCount(0);
        ShowNoCallLines();
    }
    return true;
}
