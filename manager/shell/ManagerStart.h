#pragma once
#include <functional>

class MyDialog;
class ServerDialog;

// The manager's start-up, in its order. main() runs them one after the other;
// tests build the same windows through them.

// The hidden tuning screen: constructed, its form and layout built.
MyDialog *BuildTuningScreen();
// The same in two steps: the screen constructed and the application style set,
// then its form and layout (once per screen; later calls do nothing).
MyDialog *CreateTuningScreen();
void CompleteTuningScreen();
// Tests look at the screen between the two steps: the watcher, while set, runs
// once the form is applied and before the layout builder.
void WatchTuningScreenForm(void (*watcher)(MyDialog *screen));
// The main window, frameless, with its form applied and not yet completed by the
// builders (the first step of the next).
ServerDialog *CreateMainWindow();
// The main window: frameless, its form and builders, the discovery thread
// started, wired. Not shown yet.
ServerDialog *BuildMainWindow();
// main()'s start once the application object exists: the hidden tuning screen
// built whole, the pause after it, the start hook, the main window built (not
// shown). Tests that start the manager as main() does go through it too.
ServerDialog *StartManagerWindows();
// Every way out of the run takes the close button's steps: hidden windows keep
// the event loop, a termination signal closes as the button does.
void InstallWaysOut(ServerDialog *window);
// Ends the worker threads and frees the windows; after the event loop.
void ReleaseManager();

// The whole program: application, tuning screen, pause, main window, event loop.
// A test build gives `beforeShow`, which gets the main window just before it is
// first shown.
int RunManager(int &argc, char **argv, void (*beforeShow)(ServerDialog *window) = nullptr);

// The process as main() runs it: the end of the process-wide thread objects
// watched (ProcessEnd) before `run`, which is RunManager unless given (a test's
// part of the program in its place), and the status it returns handed to that
// watch as main() returns it; a start-up that throws ends with 1.
int ManagerMain(int argc, char **argv, const std::function<int(int &argc, char **argv)> &run = nullptr);
