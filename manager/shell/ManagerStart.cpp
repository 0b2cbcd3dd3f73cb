#include "ManagerStart.h"

#include "ChannelJobThreads.h"
#include "DesktopFonts.h"
#include "ManagerTrace.h"
#include "MyDialog.h"
#include "NumberText.h"
#include "PlayController.h"
#include "Program.h"
#include "QuitSignals.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationProbe.h"
#include "Timings.h"

#include <QApplication>
#include <QStyleFactory>
#include <QThread>

MyDialog *BuildTuningScreen()
{
    g_pTuningScreen = new MyDialog;
    // Linux has the "windows" style as well; a build without it keeps Fusion.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("windows")))
        QApplication::setStyle(style);
    else if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    BuildTuningScreenForm(g_pTuningScreen);
    BuildTuningScreenLayout(g_pTuningScreen);
    return g_pTuningScreen;
}

ServerDialog *BuildMainWindow()
{
    auto *window = new ServerDialog;
    g_pServerDialog = window;
    window->setWindowFlags(Qt::FramelessWindowHint);
    g_StartScreenUi.setupUi(window);
    g_StartScreenUi.FinishSetup();
    StartPlayThread();
    window->WireStartScreen();
    return window;
}

void InstallWaysOut(ServerDialog *window)
{
    // Only the close steps end the run: a window hidden by Escape or by the tuning
    // screen never does, and the system's request to end takes the same steps.
    QApplication::setQuitOnLastWindowClosed(false);
    QuitSignals::Install([window] { window->CloseStartScreen(); });
}

void ReleaseManager()
{
    QuitSignals::Remove();
    QApplication::setQuitOnLastWindowClosed(true);
    ProbeThread().Stop();
    PlayThread().StopDiscovery();
    StopChannelJobs();
    delete g_pServerDialog;
    delete g_pTuningScreen;
    g_pTuningScreen = nullptr;
}

int RunManager(int &argc, char **argv)
{
    Program::set(OrviProgram::Manager);
    ManagerTrace::Install();
    // The system timer resolution needs no raising on Linux.
    // Nothing in the manager draws through OpenGL: its windows are plain raster
    // windows, and the start does not load and set up the GL libraries for them.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication application(argc, argv);
    NumberText::UseCNumericConventions();
    DesktopFonts::Install();
    BuildTuningScreen();
    QThread::msleep(ulong(Timings::ms(Timings::TuningScreenSettle)));
    StartupHook();
    ServerDialog *window = BuildMainWindow();
    InstallWaysOut(window);
    window->show();
    qInfo("ORVIManager %s started", ORVI_VERSION);
    const int result = application.exec();
    qInfo("ORVIManager ends");
    window->EndOfRun();
    ReleaseManager();
    return result;
}
