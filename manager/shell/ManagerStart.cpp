#include "ManagerStart.h"

#include "ChannelArea.h"
#include "ChannelJobThreads.h"
#include "DesktopFonts.h"
#include "HiddenWindows.h"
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

#include "XDrawing.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// The screen whose form and layout are built. Tests build one screen after
// another; each new one is built anew.
QPointer<MyDialog> g_completedScreen;
void (*g_formWatcher)(MyDialog *) = nullptr;

// Opening the screen is the first moment its controls are needed.
void OpenCompletedTuningScreen()
{
    CompleteTuningScreen();
    OpenTuningScreen();
}

// Runs its step once the watched window has drawn itself for the first time,
// after the events of that first showing have been handled.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, void (*step)()) : QObject(window), m_step(step)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_step();
                deleteLater();
            });
        }
        return false;
    }

private:
    void (*m_step)();
};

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

void CompleteTuningScreenOnceShown(QWidget *window)
{
    SetTuningScreenOpener(OpenCompletedTuningScreen);
    new AfterFirstPaint(window, CompleteTuningScreen);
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

int RunManager(int &argc, char **argv, void (*beforeShow)(ServerDialog *window))
{
    Program::set(OrviProgram::Manager);
    ManagerTrace::Install();
    // The system timer resolution needs no raising on Linux.
    // Nothing in the manager draws through OpenGL: its windows are plain raster
    // windows, and the start does not load and set up the GL libraries for them.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    const bool drawingChosen = DrawThroughRequests();
    QApplication application(argc, argv);
    DrawThroughRequestsDone(drawingChosen);
    NumberText::UseCNumericConventions();
    DesktopFonts::Install();
    // The tuning screen stays hidden until a channel opens it: its controls are
    // built once the main window is on the screen, so that the operator does not
    // wait for them, and at the latest when the screen is first opened.
    CreateTuningScreen();
    QThread::msleep(ulong(Timings::ms(Timings::TuningScreenSettle)));
    StartupHook();
    ServerDialog *window = BuildMainWindow();
    InstallWaysOut(window);
    CompleteTuningScreenOnceShown(window);
    if (beforeShow)
        beforeShow(window);
    window->show();
    qInfo("ORVIManager %s started", ORVI_VERSION);
    const int result = application.exec();
    qInfo("ORVIManager ends");
    window->EndOfRun();
    ReleaseManager();
    return result;
}
