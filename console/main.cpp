#include "AfterWaits.h"
#include "ApplicationStart.h"
#include "ConsoleStart.h"
#include "MainScreen.h"
#include "ProcessEnd.h"
#include "QuitSignals.h"
#include "Program.h"
#include "TraceLog.h"
#include "WorkerThreads.h"

#include <QApplication>

int main(int argc, char **argv)
{
    const ConsoleCommandLine line = ReadConsoleCommandLine(argc, argv);
    if (!line.start)
        return 0;
    ApplyConsoleCommandLine(line);
    Program::set(OrviProgram::Console);
    ProcessEnd::Watch();
    // Qt's warnings (style sheets, X, the sound server) go to the trace, not to
    // the operator's terminal.
    RouteQtMessagesToTrace();
    try {
        // The images are registered with the program's resources; the JPEG and
        // GIF readers are plug-ins Qt loads when an image needs them.
        g_pApplication = StartApplication(argc, argv);
        // The console ends only through its own shutdown.
        g_pApplication->setQuitOnLastWindowClosed(false);
        MainScreen *window = BuildMainWindow();
        ShowMainWindow(window);
        EndOnSystemRequests(window);
        g_pApplication->exec();
        // Asked again from here on, the process ends at once.
        QuitSignals::Ending();
        // What the shutdown held back while a wait was open goes now that none is.
        AfterWaits::Flush();
        // Worker threads still running end before the process-wide objects go,
        // and the window before the application object it belongs to.
        if (MainScreen *shown = MainScreen::existingInstance())
            shown->StopWorkerThreadsForShutdown(false);
        StopAllWorkerThreads();
        MainScreen::ReleaseInstance();
        MainScreen::ReleaseShellServices();
    } catch (...) {
        StopAllWorkerThreads();
        if (g_pApplication)
            g_pApplication->quit();
    }
    ProcessEnd::Returning(0);
    return 0;
}
