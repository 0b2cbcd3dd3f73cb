#include "ManagerStart.h"

#include "AfterWaits.h"
#include "ApplicationStart.h"
#include "BlockingWait.h"
#include "ChannelJobThreads.h"
#include "ControllerThreads.h"
#include "HiddenWindows.h"
#include "ManagerTrace.h"
#include "MyDialog.h"
#include "PlayController.h"
#include "ProcessControl.h"
#include "ProcessEnd.h"
#include "Program.h"
#include "QuitSignals.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationProbe.h"
#include "Timings.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QThread>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

// The screen whose form and layout are built. Tests build one screen after
// another; each new one is built anew.
QPointer<MyDialog> g_completedScreen;
void (*g_formWatcher)(MyDialog *) = nullptr;

// The tuning screen's slider and waveform controllers exist for the whole run of
// the program, though nothing starts them. Nothing else names them, so without
// this the linker would leave them out of the program.
[[gnu::used]] QThread *const g_controllerThreads[] = {&SliderControllerInstance, &WaveformControllerInstance};

}

MyDialog *CreateTuningScreen()
{
    g_pTuningScreen = new MyDialog;
    // Linux has the "windows" style as well; a build without it keeps Fusion.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("windows")))
        QApplication::setStyle(style);
    else if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    return g_pTuningScreen;
}

void CompleteTuningScreen()
{
    if (!g_pTuningScreen || g_completedScreen == g_pTuningScreen)
        return;
    BuildTuningScreenForm(g_pTuningScreen);
    if (g_formWatcher)
        g_formWatcher(g_pTuningScreen);
    BuildTuningScreenLayout(g_pTuningScreen);
    g_completedScreen = g_pTuningScreen;
}

void WatchTuningScreenForm(void (*watcher)(MyDialog *screen))
{
    g_formWatcher = watcher;
}

MyDialog *BuildTuningScreen()
{
    CreateTuningScreen();
    CompleteTuningScreen();
    return g_pTuningScreen;
}

ServerDialog *CreateMainWindow()
{
    auto *window = new ServerDialog;
    g_pServerDialog = window;
    window->setWindowFlags(Qt::FramelessWindowHint);
    g_StartScreenUi.setupUi(window);
    return window;
}

ServerDialog *BuildMainWindow()
{
    ServerDialog *window = CreateMainWindow();
    g_StartScreenUi.FinishSetup();
    StartPlayThread();
    window->WireStartScreen();
    // The dialogs made with the window wait hidden: they take their styles when shown.
    LeaveHiddenWindowsUnpolished(window);
    return window;
}

ServerDialog *StartManagerWindows()
{
    BuildTuningScreen();
    BlockingWait::Pause(Timings::ms(Timings::TuningScreenSettle));
    StartupHook();
    return BuildMainWindow();
}

void InstallWaysOut(ServerDialog *window)
{
    // Only the close steps end the run: a window hidden by Escape or by the tuning
    // screen never does, and the system's request to end takes the same steps.
    QApplication::setQuitOnLastWindowClosed(false);
    // At once, the consoles this manager started end with it all the same,
    // whatever its window's thread does then (also one it is starting).
    QuitSignals::Install([window] { window->EndAsAsked(); }, {[] { ProcessControl::EndAllLaunched(); }, {}});
}

void ReleaseManager()
{
    // Asked again from here on, the process ends at once.
    QuitSignals::Ending();
    // Nothing waits any more: what an end held back goes before the windows.
    AfterWaits::Flush();
    QApplication::setQuitOnLastWindowClosed(true);
    ProbeThread().Stop();
    PlayThread().StopDiscovery();
    StopChannelJobs();
    delete g_pServerDialog;
    delete g_pTuningScreen;
    g_pTuningScreen = nullptr;
}

int RunManager(int &argc, char **argv, void (*beforeShow)(ServerDialog *window))
{
    Program::set(OrviProgram::Manager);
    ManagerTrace::Install();
    // The system timer resolution needs no raising on Linux.
    const std::unique_ptr<QApplication> application(StartApplication(argc, argv));
    // The tuning screen is built whole before the main window and stays hidden
    // until a channel opens it.
    ServerDialog *window = StartManagerWindows();
    InstallWaysOut(window);
    if (beforeShow)
        beforeShow(window);
    window->show();
    qInfo("ORVIManager %s started", ORVI_VERSION);
    const int result = application->exec();
    qInfo("ORVIManager ends");
    window->EndOfRun();
    ReleaseManager();
    return result;
}

int ManagerMain(int argc, char **argv, const std::function<int(int &argc, char **argv)> &run)
{
    ProcessEnd::Watch();
    try {
        const int status = run ? run(argc, argv) : RunManager(argc, argv);
        ProcessEnd::Returning(status);
        return status;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ORVIManager: start-up failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ORVIManager: start-up failed\n");
    }
    return 1;
}
