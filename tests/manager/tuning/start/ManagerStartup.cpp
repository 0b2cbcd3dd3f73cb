/*
 * Starts the manager's windows inside a temporary folder of help pages and records which objects
 * the tuning screen held when the watch callback ran. The callback is a plain function, so it
 * reaches the set through a file-wide pointer, which is set only while the constructor builds the
 * window. ApplyTuningScreenFormOnly takes another path: it replaces the global screen and applies
 * the form alone.
 */
#include "ManagerStartup.h"

#include "ManagerStart.h"
#include "ManagerWindow.h"
#include "MyDialog.h"
#include "Program.h"

#include <QDir>
#include <QFile>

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
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        QFile f(m_folder.path() + "/" + it.key());
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value());
    }
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_folder.path());
    g_formObjects = &m_formObjects;
    WatchTuningScreenForm(RecordForm);
    m_manager = std::make_unique<ManagerWindow>();
    WatchTuningScreenForm(nullptr);
    g_formObjects = nullptr;
}

ManagerStartup::~ManagerStartup()
{
    // The window goes while its working folder still stands. m_folder is destroyed after this
    // body, once it is no longer the current folder.
    m_manager.reset();
    QDir::setCurrent(m_previousFolder);
}

MyDialog *ManagerStartup::screen() const
{
    return g_pTuningScreen;
}

ServerDialog *ManagerStartup::window() const
{
    return m_manager->window();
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
