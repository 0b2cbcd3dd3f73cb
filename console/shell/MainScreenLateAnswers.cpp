// Commands the engine took and left unanswered within the limit. A stopped or
// overloaded engine reads them when it goes on and most likely carries them out
// then, after the console has said they failed. Until it answers a later
// exchange, a Call or a LogOut pressed again is not sent a second time. Once it
// answers one it has read them: the window takes the state they leave, says so
// where the screen would not show it, and sends none of them again. The engine
// does not report its sign-in in the status poll's reply; that it answers at
// all is what is known.

#include "MainScreen.h"

#include "AfterWaits.h"
#include "CMsgBox.h"
#include "EngineCommand.h"
#include "LoggedInScreen.h"

namespace {

const char *const LogOutCarriedOut =
    "The ORVI Engine has logged out after all: the LogOut it did not answer in time was carried out.";
const char *const SettingsCarriedOut =
    "The ORVI Engine has saved the settings after all: the Save it did not answer in time was carried out.";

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
        AfterWaits::Run(this, [this] {
            if (LoginState != 1 || ShutdownStarted)
                return;
            TakeSavedSettings();
            CMsgBox box("Information", SettingsCarriedOut);
        });
    }
    if (settled(LateAnswers.LogOut)) {
        AfterWaits::Run(this, [this] {
            if (LoginState != 1 || ShutdownStarted)
                return;
            SignOut();
            CMsgBox box("Information", LogOutCarriedOut);
        });
    }
    return signedIn && LoginState != 1;
}
