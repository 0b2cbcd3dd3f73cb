#include "AfterWaits.h"
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AcceptanceFrame.h"
#include "AccountDialogs.h"
#include "AccountForms.h"
#include "CMsgBox.h"
#include "CReportRecorder.h"
#include "CallRules.h"
#include "EngineCommand.h"
#include "LanMessageChannel.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "QuitSignals.h"
#include "RegistryAccess.h"
#include "ServerFinder.h"
#include "SipAccount.h"
#include "SpeakerMuteWatcher.h"
#include "TraceLog.h"
#include "WorkerThreads.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>

#include <optional>

std::function<void(int)> MainScreen::EndProcess;

namespace {

void stop(QTimer *timer)
{
    if (timer)
        timer->stop();
}

}

void MainScreen::LogOut()
{
    if (StillAwaitsEngine(LateAnswers.LogOut.exchange, QStringLiteral("LogOut")))
        return;
    // The engine signs out first; without its consent nothing is torn down.
    // One it took and did not answer may be carried out once it goes on, which
    // the engine reports nowhere: the console says so then (SettleLateCommands).
    // Marked before its message shows: the engine may answer again while it is
    // on screen.
    // Chosen before the system asked for the end, it is owed as the hang-up
    // is: it goes once whatever it waits for lets it, and the end finds the
    // sign-in as the engine was told.
    std::optional<EngineCommand::OwedByEnd> owed;
    if (!QuitSignals::EndAsked())
        owed.emplace();
    const EngineCommand::Result result =
        EngineCommand::Send(EngineCommand::LogOut(), [this](const EngineCommand::Result &r) {
            if (r.unanswered && LoginState == 1 && !ShutdownStarted) {
                LateAnswers.LogOut = LateCommand();
                LateAnswers.LogOut.exchange = r.exchange;
            }
        });
    if (!result.accepted())
        return;
    SignOut();
}

void MainScreen::SignOut()
{
    LateAnswers = LateEngineCommands();
    if (g_GetCurrentStatusThread.isRunning())
        StopStatusPoll();

    g_MainForm.statusLabel->clear();
    // The status strip names the link of a sign-in; the login page has none
    // until the next sign-in names its own.
    if (ServerLinkLabel)
        ServerLinkLabel->clear();
    AutoLoginDone = false;
    IsStationAdmin = false;
    LoginState = 0;
    {
        QMutexLocker lock(&m_csPresenceStatus);
        OwnPresenceCode = '0';
    }
    AutoDialList.clear();
    LoginDataLoaded = false;

    if (m_nAutoLoginStatus == 1 && !m_nStlMode && !m_nStlTransmitter)
        m_nAutoLoginStatus = 0;

    g_MainForm.codecCb->setCurrentIndex(m_nOutgoingCodecIndex);
    g_MainForm.incomingCodecCb->setCurrentIndex(m_nIncomingCodecIndex);
    g_MainForm.audioDeviceCb->setCurrentIndex(m_nInputSourceIndex);
    g_MainForm.codecCb->setEnabled(true);
    g_MainForm.startUpStackedWidget->setCurrentIndex(0);
    g_MainForm.qSaveChangesTb->hide();
    // The chat area widened the window; the login page has none.
    if (g_MainForm.chatsTable->columnCount() > 0) {
        setMinimumSize(g_nMinWindowWidth, g_nMinWindowHeight);
        if (!SizedByWindowManager())
            resize(width() - g_nMinWindowWidth, height());
    }

    if (!m_nStlMode && !m_nStlTransmitter)
        g_MainForm.passwdLineEdit->clear();
    g_MainForm.qUserNameCB->setFocus();

    g_MainForm.qPhonebookTable->clear();
    g_MainForm.qPhonebookTable->setRowCount(0);
    PhonebookLoaded = false;
    PhonebookRowCounter = 0;
    ContactItems.clear();
    FixedIpContacts.clear();
    {
        QMutexLocker lock(GetPresenceLock());
        PresenceMap.clear();
    }
    ClearPhonebookSelections();
    SettingsLoaded = false;
    ServerTimeSynced = ServerTimeElapsed = ServerTimeReference = ServerTimeLocalReference = 0;

    StopWorkerThreadsForLogout();
    StopReports(false);
    // The console ended while the report windows asked their question: its
    // shutdown has taken down what the logout would.
    if (ShutdownStarted)
        return;
    // The lines go with the sign-in, and a playout into one with them.
    DisableReportPlayback();
    CServerFinder::ReleaseInstance();

    for (QTimer *t : {GetStatusTimer, SignalMessageTimer, GetPresenceShowTimer, SetPresenceTimer, m_pSetPipTimer,
                      ReinitDevicesTimer, m_pTrayAnimationTimer, CallVUMeterTimer, m_pPhonebookUpdateTimer,
                      m_pLocalIpTimer, m_pReportSendingTimer, m_pReconnectCallTimer, m_pAutoDialTimer,
                      m_pReconnectParticipantTimer})
        stop(t);
    if (RecordingBarTimer && RecordingBarTimer->isActive()) {
        g_MainForm.phoneButtonsFrame->show();
        RecordingBarTimer->stop();
    }

    for (QMenu **menu : {&qMenuORVI, &qMenuContacts, &qMenuActions, &qMenuTools, &qMenuHelp})
        LoggedInScreen::DeleteMenu(*menu, g_MainForm.menuFrameHelp);
    for (QAction **action : {&StatusSubmenuOnlineAction, &StatusSubmenuBusyAction, &StatusSubmenuInvisibleAction,
                             &StatusSubmenuOnCallAction, &StatusSubmenuLoginAction, &OfflineContactsAction,
                             &CriticalLoggingAction, &VerboseLoggingAction})
        *action = nullptr;   // deleted with their menus; the login menus bring their own
    BuildLoginMenus(true);

    g_MainForm.STLlabel->clear();
    g_MainForm.STLlabel->hide();
    SipAccount = SipAccountRecord();
    SipIdentity.clear();
    CurrentInputDeviceName.clear();
    CurrentOnAirDeviceText.clear();
    CurrentOnAirDeviceIndex = -1;
    ServerAddress.clear();

    CSpeakerMuteWatcher::ReleaseInstance();
    ReleaseAudioObjects();
    // The channel goes only once no receive can still be inside it.
    if (!g_RecvIMThread.isRunning())
        CLanMessageChannel::ReleaseInstance();

    PhonebookContacts.clear();
    InputDeviceList.clear();
    OutputDeviceList.clear();
    CleanUpGui();
    LocalLoginMode = false;
    LastEngineCallState.clear();
    EngineCommand::ForgetEngineCall();
}

void MainScreen::CreateQuitDialog()
{
    // The end of the event loop that a shutdown brings about asks nothing more,
    // nor does an end already asked for and waiting for an answer (the tray's
    // Quit stays reachable over the question).
    if (ShutdownStarted || EndHeld != 0 || QuitAsked)
        return;
    QuitAsked = true;
    CMsgBox box("Yes_No", "Would you like to quit ORVI?");
    QuitAsked = false;
    // Ended meanwhile another way (the system's request): nothing left to ask.
    if (ShutdownStarted)
        return;
    if (box.result == 1) {
        ApplicationShutdown();
        return;
    }
    TraceCritical(3570, QStringLiteral(" -> in MainScreen::CreateQuitDialog()"),
                  QStringLiteral(" Quiting of application requested \n"));
}

void MainScreen::ApplicationShutdown()
{
    Shutdown(false);
}

void MainScreen::ApplicationCustomShutdown()
{
    Shutdown(true);
}

void MainScreen::EndAsAsked(bool bySignal)
{
    // The system asks again while its end waits for an answer (the shutdown's own
    // question, or a question of the Playlist Manager the end waits for): the
    // console ends at once, as when it is asked again during any other wait,
    // doing what the end owes and waiting for nothing.
    const bool again = bySignal && (ShutdownStarted || EndHeld == 2);
    if (bySignal)
        EndBySignal = true;
    if (again)
        QuitSignals::EndAtOnceNow();
    // (Reached only when that end is recorded instead.) A shutdown already under
    // way is not waited for: the process ends, and every wait still open
    // returns as closed.
    if (ShutdownStarted) {
        if (EndProcess)
            EndProcess(0);
        else
            QCoreApplication::exit(0);
        return;
    }
    // Nor is an end that waits for the answer to a question of the Playlist
    // Manager: it goes on now, and that question returns as closed.
    if (EndHeld != 0)
        EndForced = true;
    ApplicationCustomShutdown();
}

void MainScreen::Shutdown(bool throughCloseMessage)
{
    if (ShutdownStarted)
        return;
    // A question of the Playlist Manager waits for the operator (the save
    // question, or Save As's replace question): the end puts no question of its
    // own over it and waits for the answer, which the manager's code acts on
    // first; then it goes on, asking about the edit only when that was not the
    // question answered.
    if (PlaylistQuestionsOpen > 0 && !EndForced) {
        if (EndHeld == 0)
            EndHeld = throughCloseMessage ? 2 : 1;
        return;
    }
    EndHeld = 0;
    ShutdownStarted = true;
    EndThroughCloseMessage = throughCloseMessage;
    // Every wait of the end from here on (an engine that does not answer the
    // hang-up, the poll's exchange, a thread that does not end, a file) holds
    // the thread where no event loop takes a second request to end: that one
    // ends the process at once, whichever of them it comes during.
    QuitSignals::AtOnce atOnce;

    SaveChanges();
    // Nobody is there to answer a message at the system's request: a hang-up
    // that fails says so in the trace and the end goes on.
    if (EndBySignal)
        EngineCommand::ReportFailuresToTrace();
    {
        // The poll starts no exchange of its own once the end is under way: one
        // begun when the hang-up's is over would hold the end for a whole
        // exchange more with an engine that does not answer.
        g_bStatusPollRunning = false;
        const bool hangUp = CallMayBeUp();
        if (hangUp) {
            // The hang-up the end owes goes though the end was asked for.
            const EngineCommand::OwedByEnd owed;
            OnDisconnectPressed(0);
        }
        // Told to end through the login state; it is not waited for.
        if (!throughCloseMessage && g_PresenceThread.isRunning())
            LoginState = 0;
        if (g_GetCurrentStatusThread.isRunning())
            StopStatusPoll();
        // The poll's exchange that was under way as the end looked may have
        // told of a call since (one that began ringing meanwhile): it is hung
        // up too, now that no poll is left to tell of another.
        if (!hangUp && CallMayBeUp()) {
            const EngineCommand::OwedByEnd owed;
            OnDisconnectPressed(0);
        }
    }

    if (LoginState == 1) {
        if (g_MainForm.pAcceptanceFrame)
            g_MainForm.pAcceptanceFrame->close();
        AutoLoginDone = false;
        QMutexLocker lock(&m_csPresenceStatus);
        OwnPresenceCode = '0';
    }
    // Every thread ends before the process does, whatever the login state: none
    // is left running into the destruction of the objects it uses.
    StopWorkerThreadsForShutdown(throughCloseMessage);
    // The report windows are left (and their question asked) while the player
    // they stop is still there.
    StopReports(true);
    // What the code of a wait still open (a question the quit came during) reads
    // on through once its wait returns goes only after that.
    AfterWaits::Run(this, [this] {
        CServerFinder::ReleaseInstance();
        CSpeakerMuteWatcher::ReleaseInstance();
        ReleaseAudioObjects();
        CRegistryKey::ReleaseInstance();
        if (!g_RecvIMThread.isRunning())
            CLanMessageChannel::ReleaseInstance();
    });
    for (QTimer *t : {m_pNetworkInterfaceTimer, GetStatusTimer, GetPresenceShowTimer, SetPresenceTimer,
                      SignalMessageTimer, CallVUMeterTimer, m_pSetPipTimer, ReinitDevicesTimer, m_pTrayAnimationTimer,
                      m_pPhonebookUpdateTimer, m_pReportSendingTimer, m_pLocalIpTimer, m_pAutoDialTimer,
                      m_pReconnectCallTimer, m_pReconnectParticipantTimer, LoadingTimer, m_pDecodingTimer,
                      RecordingBarTimer.data()})
        stop(t);

    AfterWaits::Run(this, [] { g_MainForm.DestroyDialogHolders(); });

    if (throughCloseMessage) {
        // Remembered for the next automatic login of this user (before any login the
        // identity is empty and the file is the one named ".autologin").
        SetAutoLoginValue(SipIdentity, QStringLiteral("Input Device"), g_MainForm.audioDeviceCb->currentText());
        AutoLoginDone = false;
        if (m_pTrayIcon)
            m_pTrayIcon->hide();
    }
    SaveFilePaths();
    // Its own commands have gone: what returns from a wait the end came during
    // sends nothing more.
    EngineCommand::EndLink();

    hide();
    // A normal quit: exit code 0.
    if (EndProcess)
        EndProcess(0);
    else
        QCoreApplication::exit(0);
}

bool MainScreen::CallMayBeUp() const
{
    // Calls the window shows as open are hung up, also when the operator's own
    // hang-up went a moment before and the poll has not shown them over yet: a
    // call may have come on air since, and a second "31" ends nothing else.
    // The engine's call shown on a page of its own (a row's call) is as open as
    // a call line's: none is left running on the engine once the console is gone.
    // Nor is one the engine took and has not answered (it may place it yet),
    // nor one it reports under way without a page yet (ringing: it would come
    // on air once answered), nor one it took a moment ago that the status
    // display has not shown on call yet (the end came during its wait).
    const bool callMayComeLate =
        LateAnswers.Call != 0 && EngineCommand::LastAnsweredExchange() <= LateAnswers.Call;
    const bool callUnderWay = !LastEngineCallState.isEmpty() && !CallRules::EngineCallEnded(LastEngineCallState);
    // Nor one the status poll has told of that the window has not taken yet
    // (the end came first, or the window was busy): the engine's own answers
    // are newer than what the window shows.
    return CallsOpen() || callMayComeLate || callUnderWay || Calls.EngineCallReplaced
           || EngineCommand::EngineCallMayBeUp();
}

void MainScreen::EndAtOnce()
{
    // Beside this thread, the end at once has sent what it owes the engine by
    // the engine's own answers (EngineCommand::SendOwedWithoutWindow). Here the
    // hang-up goes too for a call only the window knows of yet, unless it has
    // gone: the engine reads it when it goes on. So it does for a Call whose
    // exchange was under way: the engine may place that call yet.
    if ((CallMayBeUp() || EngineCommand::UnderWay().startsWith("12$")) && EngineCommand::TakeEndHangUp())
        EngineCommand::SendWithoutAnswer(EngineCommand::Disconnect());
    // What the shutdown writes: a request of the system (the only kind that
    // ends at once before a shutdown has begun) is the close-message one.
    if (!ShutdownStarted || EndThroughCloseMessage)
        SetAutoLoginValue(SipIdentity, QStringLiteral("Input Device"), g_MainForm.audioDeviceCb->currentText());
    SaveFilePaths();
    // The report being recorded is completed as its Stop Recording completes
    // it, last: its device's stop may wait for the sound system, which the end
    // does not outwait (the file is whole on disk all the same).
    if (CReportRecorder *recorder = CReportRecorder::existingInstance(); recorder && recorder->IsRecording())
        recorder->Stop();
}
