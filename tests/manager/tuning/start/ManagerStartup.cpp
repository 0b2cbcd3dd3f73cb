#include "ManagerStartup.h"

#include "Config.h"
#include "ManagerStart.h"
#include "MyDialog.h"
#include "PlayController.h"
#include "Program.h"
#include "ServerDialog.h"
#include "StationLists.h"
#include "Timings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

namespace {

QSet<QObject *> *g_formObjects = nullptr;

void RecordForm(MyDialog *screen)
{
    if (!g_formObjects)
        return;
    g_formObjects->insert(screen);
    for (QObject *o : screen->findChildren<QObject *>())
        g_formObjects->insert(o);
}

}

QHash<QString, QByteArray> ManagerStartup::DefaultHelpPages()
{
    return {{"User Interface.htm", "<p>Screen page</p>"},
            {"Input.htm", "<p>Input page</p>"},
            {"Preset Profiles.htm", "<p>Profiles page</p>"}};
}

ManagerStartup::ManagerStartup(const QHash<QString, QByteArray> &pages)
{
    Program::set(OrviProgram::Manager);
    for (const auto &t : {std::pair{Timings::TuningScreenSettle, 0}, {Timings::StartScreenSettle, 0},
                          {Timings::StatusFirst, 50}, {Timings::StatusInterval, 100}, {Timings::ServerListCheck, 100},
                          {Timings::FirstScreenRefresh, 50}, {Timings::InstanceTableRefresh, 50},
                          {Timings::StationQuiet, 500}, {Timings::ProbeAck, 500}, {Timings::ConnectAttempt, 300},
                          {Timings::DiscoveryRetry, 100}})
        Timings::set(t.first, t.second);
    qputenv("ORVI_DISCOVERY_PORT", QByteArray::number(TestEnv::freeUdpPort()));
    qputenv("ORVI_SERVICE_PORT", QByteArray::number(TestEnv::freePort()));
    qputenv("ORVI_ENGINE_BASE_PORT", QByteArray::number(TestEnv::freePortBlock(17)));
    Config::setOverride(QStringLiteral("Station/MessagePort"), TestEnv::freePort());
    Stations().clear();
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        QFile f(m_env.root() + "/" + it.key());
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value());
    }
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_env.root());

    g_formObjects = &m_formObjects;
    WatchTuningScreenForm(RecordForm);
    // main(): the hidden screen, the pause (none here), the main window, the ways
    // out, the screen completed after the main window's first drawing, shown.
    CreateTuningScreen();
    QThread::msleep(ulong(Timings::ms(Timings::TuningScreenSettle)));
    StartupHook();
    m_window = BuildMainWindow();
    InstallWaysOut(m_window);
    CompleteTuningScreenOnceShown(m_window);
    m_window->show();
    if (!QTest::qWaitFor([this] { return !m_formObjects.isEmpty(); }, 10000))
        qWarning("the tuning screen was not completed after the main window was shown");
    WatchTuningScreenForm(nullptr);
    g_formObjects = nullptr;
}

ManagerStartup::~ManagerStartup()
{
    WatchTuningScreenForm(nullptr);
    g_formObjects = nullptr;
    if (m_window)
        m_window->EndOfRun();
    ReleaseManager();
    // An announcement heard just before discovery stopped must not reach the
    // next test's lists.
    QCoreApplication::removePostedEvents(&PlayThread());
    Stations().clear();
    for (const char *name : {"ORVI_DISCOVERY_PORT", "ORVI_SERVICE_PORT", "ORVI_ENGINE_BASE_PORT"})
        qunsetenv(name);
    QDir::setCurrent(m_previousFolder);
}

MyDialog *ManagerStartup::screen() const
{
    return g_pTuningScreen;
}

MyDialog *ApplyTuningScreenFormOnly(QSet<QObject *> *windowOwn)
{
    Program::set(OrviProgram::Manager);
    delete g_pTuningScreen;
    g_pTuningScreen = nullptr;
    MyDialog *screen = CreateTuningScreen();
    if (windowOwn) {
        windowOwn->clear();
        for (QObject *o : screen->findChildren<QObject *>())
            windowOwn->insert(o);
    }
    BuildTuningScreenForm(screen);
    return screen;
}
