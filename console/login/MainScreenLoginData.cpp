#include "CMsgBox.h"
#include "EngineCommand.h"
#include "MainScreen.h"

void MainScreen::GetLoginData()
{
    const EngineCommand::Command command = EngineCommand::GetLoginData(StartStatusText);
    if (command.text.isEmpty())
        return;   // started in another state: the operator logs in from the login page
    LoginDataParts.clear();
    const EngineCommand::Result result = EngineCommand::Send(command);
    if (!result.accepted())
        return;
    LoginDataParts = EngineCommand::SplitLoginData(result.reply);
    if (!EngineCommand::IsCompleteLoginData(LoginDataParts)) {
        CMsgBox box("Information", EngineCommand::LoginDataIncompleteText);
        return;
    }
    ProcessLoginData(LoginDataParts);
    if (StartStatusText == QLatin1String("On Call")) {
        // The engine already has a call up: mirror it once the phonebook is built.
        QStringList calls;
        LoadCallPage(calls);
        WaitForPhonebookLoad();
        RestoreCallPage(calls);
        LastEngineCallState = QStringLiteral("On Call");
    }
}
