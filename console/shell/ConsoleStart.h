#pragma once
#include <QString>

class MainScreen;

// The console's command line: exactly eight arguments
//   -i <instance 1..16> -ip <engine address> -port <engine port> -status <start status>
// Any other count reads nothing. An option text that differs at its position
// leaves its value at the default; a bad instance or port ends the program.
struct ConsoleCommandLine {
    bool start = true;        // false: end at once, before any window exists
    int instance = 0;
    QString address;
    int port = 0;
    QString status;
};

ConsoleCommandLine ReadConsoleCommandLine(int argc, const char *const *argv);
// Writes InstanceNumber, EngineAddress, EnginePort and StartStatusText.
void ApplyConsoleCommandLine(const ConsoleCommandLine &line);

// The C library's decimal conversion: optional blanks and sign, then the leading
// digits; 0 when there are none. Values beyond int saturate.
int CDecimal(const char *text);

// Creates the frameless main window, applies its form and styles and runs the
// start-up sequence. For an instance 1..16 it serves, from before the start-up's
// first message on, the local socket through which the manager brings it to the
// front.
MainScreen *BuildMainWindow();
// Shows the window and gives it its title; from then on the manager's request
// shows the main window as well (served from here for a window built otherwise).
void ShowMainWindow(MainScreen *window);
// Asked by the system to end (kill, the session's end, Ctrl+C in the terminal:
// SIGTERM, SIGHUP, SIGINT), the console ends as when its window is closed: calls
// hung up and settings kept, not cut off where it stood. Until StopEndingOnSystemRequests.
void EndOnSystemRequests(MainScreen *window);
void StopEndingOnSystemRequests();
