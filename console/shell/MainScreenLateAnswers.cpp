// Commands the engine took and left unanswered within the limit. A stopped or
// overloaded engine reads them when it goes on and may carry them out then,
// after the console has said they failed, or refuse them; its answer to them
// goes to a connection the console has closed. Until it answers a later
// exchange, a Call or a LogOut pressed again is not sent a second time. Once it
// answers one it has read them: the window goes by what the engine's own
// answers show of them, says so, and sends none of them again. A call shows in
// the status poll as any call does. The settings the engine holds come back in
// its login data, and so do its contacts (the fixed-IP ones among them); its
// servers come with its network interfaces. Its sign-in it reports nowhere:
// whether a LogOut was carried out is not known, and the console stays signed
// in.

#include "MainScreen.h"

#include "AfterWaits.h"
#include "CMsgBox.h"
#include "ConferenceRules.h"
#include "EngineCommand.h"
#include "LoggedInScreen.h"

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

// True, and cleared, when the engine has answered an exchange after `exchange`.
bool settled(quint64 &exchange)
{
    if (exchange == 0 || EngineCommand::LastAnsweredExchange() <= exchange)
        return false;
    exchange = 0;
    return true;
}

}

bool MainScreen::StillAwaitsEngine(quint64 exchange, const QString &command)
{
    // An engine that has answered since has read it; what it did shows once the
    // status display settles it, and the command may be asked for anew.
    if (exchange == 0 || EngineCommand::LastAnsweredExchange() > exchange)
        return false;
    CMsgBox box("Information", QStringLiteral("The ORVI Engine has not answered the last ") + command
                                   + QStringLiteral(" yet: no ") + command + QStringLiteral(" is sent before it answers."));
    return true;
}

bool MainScreen::SettleLateCommands()
{
    const bool signedIn = LoginState == 1;
    // A late call is the engine's call: it is mirrored anew, as an accepted one
    // is, also while the engine already reported a call, and the lines it was to
    // put on hold are held.
    if (settled(LateAnswers.Call)) {
        Calls.EngineCallReplaced = true;
        if (LateAnswers.CallHoldsLines)
            HoldCallLines();
        LateAnswers.CallHoldsLines = false;
    }
    // The window takes what the code of a wait open now would otherwise find
    // changed under it only once that wait has returned; by then the sign-in may
    // have gone another way.
    if (settled(LateAnswers.SettingsSave)) {
        // A LogOut read after the Save may have ended the sign-in whose settings
        // the login data would show.
        const bool signInKnown = LateAnswers.LogOut == 0;
        AfterWaits::Run(this, [this, signInKnown, late = LateAnswers] {
            if (LoginState != 1 || ShutdownStarted)
                return;
            const int held = signInKnown ? EngineHoldsLateSettings(late) : -1;
            if (LoginState != 1 || ShutdownStarted)
                return;
            // Until then the settings in force were those before the Save.
            if (held == 1)
                TakeSavedSettings(late.SettingsBefore, late.SettingsTaken);
            CMsgBox box("Information", held == 1 ? SettingsCarriedOut : held == 0 ? SettingsNotHeld : SettingsNotKnown);
        });
    }
    // Settled only while no wait is open, whose code would find the rows or
    // the server box changed under it (a later status display settles them,
    // or a press of the same kind first); never once the end has begun.
    const quint64 answered = EngineCommand::LastAnsweredExchange();
    auto due = [this, answered](quint64 exchange) {
        return exchange != 0 && answered > exchange && !ShutdownStarted && !AfterWaits::Open();
    };
    if (due(LateAnswers.AddFixedIp) || due(LateAnswers.DeleteContact))
        SettleLateContacts();
    if (due(LateServerAdd))
        SettleLateServer();
    if (due(LateAnswers.CallRecording))
        SettleLateRecording();
    if (settled(LateAnswers.LogOut)) {
        AfterWaits::Run(this, [this] {
            if (LoginState != 1 || ShutdownStarted)
                return;
            CMsgBox box("Information", LogOutNotKnown);
        });
    }
    return signedIn && LoginState != 1;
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
