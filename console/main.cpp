#include "ConsoleStart.h"
#include "DesktopFonts.h"
#include "MainScreen.h"
#include "NumberText.h"
#include "Program.h"
#include "WorkerThreads.h"

#include <QApplication>

int main(int argc, char **argv)
{
    const ConsoleCommandLine line = ReadConsoleCommandLine(argc, argv);
    if (!line.start)
        return 0;
    ApplyConsoleCommandLine(line);
    Program::set(OrviProgram::Console);
    try {
        // The images are registered with the program's resources; the JPEG and
        // GIF readers are plug-ins Qt loads when an image needs them.
        // Nothing in the console draws through OpenGL: its windows are plain raster
        // windows, and the start does not load and set up the GL libraries for them.
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
        // At rest the console repaints a few small meter bars four times a
        // second. From an image shared with the X server each such repaint first
        // waits for the server to be done with the last one (a round trip, and a
        // wake-up of the thread that reads the server's replies); sent within
        // the drawing request it needs neither. Only this process is set so:
        // programs it starts keep the default, and a choice made outside stands.
        const bool imagesChosen = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
        if (!imagesChosen)
            qputenv("QT_XCB_NO_MITSHM", "1");
        g_pApplication = new QApplication(argc, argv);
        if (!imagesChosen)
            qunsetenv("QT_XCB_NO_MITSHM");
        NumberText::UseCNumericConventions();
        DesktopFonts::Install();
        // The console ends only through its own shutdown.
        g_pApplication->setQuitOnLastWindowClosed(false);
        ShowMainWindow(BuildMainWindow());
        g_pApplication->exec();
        // Worker threads still running end before the process-wide objects go,
        // and the window before the application object it belongs to.
        if (MainScreen *window = MainScreen::existingInstance())
            window->StopWorkerThreadsForShutdown(false);
        StopAllWorkerThreads();
        MainScreen::ReleaseInstance();
        MainScreen::ReleaseShellServices();
    } catch (...) {
        StopAllWorkerThreads();
        if (g_pApplication)
            g_pApplication->quit();
    }
    return 0;
}
