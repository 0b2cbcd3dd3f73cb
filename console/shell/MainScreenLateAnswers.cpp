// Commands the engine took and left unanswered within the limit. A stopped or
// overloaded engine reads them when it goes on and may carry them out then,
// after the console has said they failed, or refuse them; its answer to them
// goes to a connection the console has closed. Until it answers a later
// exchange, a command of the same kind pressed again is not sent a second time.
// Once it answers one it has read them: the window goes by what the engine's
// own answers show of them, says so, and sends none of them again. A mark that
// holds a command back goes only once a read of what the engine holds has told
// what became of it; a read that tells nothing (refused, cut, a LogOut read
// after it) leaves it, and the console says that it is not known. A call shows
// in the status poll as any call does. The settings the engine holds come back
// in its login data, and so do its contacts (the fixed-IP ones among them); its
// servers come with its network interfaces. Its sign-in it reports nowhere:
// whether a LogOut was carried out is not known, and the console stays signed
// in.

#include "MainScreen.h"

#include "AfterWaits.h"
#include "CMsgBox.h"
#include "CallRules.h"
#include "ConferenceRules.h"
#include "EngineCommand.h"
#include "EngineStatusReply.h"
#include "LoggedInScreen.h"
#include "WorkerThreads.h"

#include <QMutexLocker>

#include <utility>

namespace {

const char *const LogOutNotKnown =
    "It is not known whether the ORVI Engine has logged out: it answers again, but the LogOut it did not answer "
    "in time may or may not have been carried out. The console stays signed in.";
const char *const SettingsCarriedOut =
    "The ORVI Engine has saved the settings after all: the Save it did not answer in time was carried out.";
const char *const SettingsNotHeld =
    "The ORVI Engine has not saved the settings: the settings it holds are not those of the Save it did not "
    "answer in time.";
const char *const SettingsNotKnown =
    "It is not known whether the ORVI Engine has saved the settings: it answers again, but the Save it did not "
    "answer in time may or may not have been carried out.";

}

bool MainScreen::StillAwaitsEngine(quint64 exchange, const QString &command)
{
    // An engine that has answered since has read it: what became of it is for a
    // read of what the engine holds to tell.
    if (exchange == 0 || EngineCommand::LastAnsweredExchange() > exchange)
        return false;
    CMsgBox box("Information", QStringLiteral("The ORVI Engine has not answered the last ") + command
                                   + QStringLiteral(" yet: no ") + command + QStringLiteral(" is sent before it answers."));
    return true;
}

bool MainScreen::LateReadDue(const LateCommand &late) const
{
    // A read that told nothing is tried again only once the engine has
    // answered since: one it left unanswered would hold the window anew at
    // every status display.
    const quint64 answered = EngineCommand::LastAnsweredExchange();
    return late.exchange != 0 && answered > late.exchange && answered > late.readAfter && !ShutdownStarted
           && !AfterWaits::Open();
}

bool MainScreen::LateNotKnown(LateCommand &late, bool pressed)
{
    late.readAfter = EngineCommand::LastAnsweredExchange();
    const bool say = pressed || !late.notKnownSaid;
    late.notKnownSaid = true;
    return say;
}

bool MainScreen::LateSignInKnown(const LateCommand &late) const
{
    return LateAnswers.LogOut.exchange < late.exchange;
}

bool MainScreen::SettleLateCommands()
{
    const bool signedIn = LoginState == 1;
    // A late call is the engine's call once a status it gave after reading it
    // is in: it is mirrored anew, as an accepted one is, also while the engine
    // already reported a call, and the lines it was to put on hold are held.
    quint64 stateExchange = 0;
    {
        QMutexLocker lock(&g_GetCurrentStatusThread.m_csStatus);
        stateExchange = g_GetCurrentStatusThread.m_exchange;
    }
    if (LateAnswers.Call != 0 && stateExchange > LateAnswers.Call) {
        LateAnswers.Call = 0;
        Calls.EngineCallReplaced = true;
        if (LateAnswers.CallHoldsLines)
            HoldCallLines();
        LateAnswers.CallHoldsLines = false;
    }
    // Settled only while no wait is open, whose code would find the settings,
    // the rows or the server box changed under it (a later status display
    // settles them, or a press of the same kind first); never once the end has
    // begun.
    if (LateReadDue(LateAnswers.SettingsSave))
        SettleLateSettings();
    if (LateReadDue(LateAnswers.AddFixedIp) || LateReadDue(LateAnswers.DeleteContact))
        SettleLateContacts();
    if (LateReadDue(LateServerAdd))
        SettleLateServer();
    if (LateReadDue(LateAnswers.CallRecording))
        SettleLateRecording();
    // Said once; the mark stays for the sign-in, whose state it leaves unknown.
    LateCommand &logOut = LateAnswers.LogOut;
    if (logOut.exchange != 0 && !logOut.notKnownSaid && EngineCommand::LastAnsweredExchange() > logOut.exchange) {
        logOut.notKnownSaid = true;
        AfterWaits::Run(this, [this] {
            if (LoginState != 1 || ShutdownStarted)
                return;
            CMsgBox box("Information", LogOutNotKnown);
        });
    }
    return signedIn && LoginState != 1;
}

void MainScreen::SettleLateSettings()
{
    LateCommand &late = LateAnswers.SettingsSave;
    // A LogOut read after the Save may have ended the sign-in whose settings
    // the login data would show: they are not asked for.
    const int held = LateSignInKnown(late) ? EngineHoldsLateSettings(LateAnswers) : -1;
    if (LoginState != 1 || ShutdownStarted || late.exchange == 0)
        return;
    if (held < 0) {
        if (LateNotKnown(late, false))
            CMsgBox box("Information", SettingsNotKnown);
        return;
    }
    late = LateCommand();
    // Until then the settings in force were those before the Save.
    if (held == 1)
        TakeSavedSettings(LateAnswers.SettingsBefore, LateAnswers.SettingsTaken);
    CMsgBox box("Information", held == 1 ? SettingsCarriedOut : SettingsNotHeld);
}

bool MainScreen::LateCallSettled()
{
    const quint64 late = LateAnswers.Call;
    if (late == 0)
        return true;
    // The status the poll would read next, read now: the engine may have
    // answered nothing since the Call only because nothing was asked.
    const EngineCommand::Result answer = EngineCommand::AskQuietly(EngineCommand::StatusPoll().text);
    EngineStatusReply status;
    const bool read = answer.accepted() && ParseEngineStatusReply(answer.reply, status);
    if (StillAwaitsEngine(late, QStringLiteral("Call")))
        return false;
    if (!read) {
        CMsgBox box("Information", LateNotKnownText("placed the call", "Call"));
        return false;
    }
    // A call under way is the one the late Call placed (the status display
    // shows it as the engine's): none is asked for beside it.
    if (!status.callState.isEmpty() && !CallRules::EngineCallEnded(status.callState))
        return false;
    if (LateAnswers.Call == late) {
        LateAnswers.Call = 0;
        LateAnswers.CallHoldsLines = false;
    }
    return true;
}

const MainScreen::LateEngineCommands::StartLine *MainScreen::LateCallLineUnderWay() const
{
    if (!LateAnswers.CallLine)
        return nullptr;
    // The poll's newest status, which may be newer than the one the status
    // display last settled the line by: a call it shows ended or absent is not
    // the line's (the display drops it).
    QString callState;
    quint64 stateExchange = 0;
    {
        QMutexLocker lock(&g_GetCurrentStatusThread.m_csStatus);
        callState = g_GetCurrentStatusThread.m_strCallState;
        stateExchange = g_GetCurrentStatusThread.m_exchange;
    }
    if (stateExchange <= LateAnswers.CallLine->exchange || callState.isEmpty()
        || CallRules::EngineCallEnded(callState))
        return nullptr;
    return &*LateAnswers.CallLine;
}

void MainScreen::SettleLateCallLine(const QString &callState, quint64 stateExchange)
{
    // Decided by a status the engine gave after it read the Call: before it
    // the call cannot show yet. Not inside a wait: the status display run
    // again by the wait of its own mirror step would find the call's page not
    // built yet; a later status decides.
    if (!LateAnswers.CallLine || LateAnswers.Call != 0 || stateExchange <= LateAnswers.CallLine->exchange
        || AfterWaits::Open())
        return;
    // A call placed rings at the callee's side first ("Alerting"): a state that
    // shows a call neither taken nor gone decides nothing yet.
    const bool onCall = callState == QLatin1String("On Call");
    if (!onCall && !callState.isEmpty() && !CallRules::EngineCallEnded(callState))
        return;
    const LateEngineCommands::StartLine line = *std::exchange(LateAnswers.CallLine, std::nullopt);
    // Only the call START asked for, now mirrored on a page of its own, gets
    // START's line: a call the engine refused, one that rang and was not taken,
    // or another call it has gets none.
    if (!onCall || !OwnMirroredPage() || !Calls.MirroredCall || ShutdownStarted
        || LoginState != 1 || SingleCallLineWith(line.contact.Identity) >= 0
        || ConferenceRules::MirrorLine(Calls.MirroredCall->contactIndices, {{line.contactIndex}}, 0) != 0)
        return;
    OpenSingleCallLine(line.contact, line.contactIndex, line.autoDialRunning);
}

QString MainScreen::LateNotKnownText(const char *done, const char *command)
{
    return QStringLiteral("It is not known whether the ORVI Engine has ") + QLatin1String(done)
           + QStringLiteral(": it answers again, but the ") + QLatin1String(command)
           + QStringLiteral(" it did not answer in time may or may not have been carried out.");
}
