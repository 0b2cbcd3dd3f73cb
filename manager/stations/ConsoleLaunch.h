#pragma once
#include <QString>
#include <QStringList>

// How the manager starts the operator console of an instance on its own machine.
namespace ConsoleLaunch {

extern const char *const ProgramName;   // "ORVIProGUI"

// -i <n> -ip <station address> -port <engine base + n> -status <state>: the state
// ("Online", "Offline", "On Call") is one argument as it is.
QStringList Arguments(int instance, const QString &address, const QString &state);

// Whether process `pid` is a console of `instance` of the station at `address`:
// its command line holds the arguments Arguments gives, whatever its state.
bool RunsConsoleOf(qint64 pid, int instance, const QString &address);

// The console program: the setting "Manager/ConsoleProgram" when set, else
// ProgramName beside the manager's own program, else ProgramName on the PATH;
// empty when none of these is an executable file.
QString Program();

}
