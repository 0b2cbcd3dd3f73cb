#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include "TestEnv.h"

class MyDialog;
class QObject;
class ServerDialog;

// The manager started as its main() starts it, up to the event loop, in a test
// folder of its own (with short waits and ports of its own): the hidden tuning
// screen created, the main window built, wired and shown, and the tuning screen's
// form and layout completed once the main window has drawn itself. Tests drive
// these global windows, never a screen of their own. The working folder, from
// which the screen reads its help pages, is the test folder holding the pages
// given (file name -> bytes; a page left out is missing) while the start lives.
class ManagerStartup
{
public:
    explicit ManagerStartup(const QHash<QString, QByteArray> &pages = DefaultHelpPages());
    ~ManagerStartup();
    ManagerStartup(const ManagerStartup &) = delete;
    ManagerStartup &operator=(const ManagerStartup &) = delete;

    static QHash<QString, QByteArray> DefaultHelpPages();

    MyDialog *screen() const;
    ServerDialog *window() const { return m_window; }
    TestEnv &env() { return m_env; }
    // Everything on the tuning screen when its layout builder began: the form's.
    const QSet<QObject *> &formObjects() const { return m_formObjects; }

private:
    TestEnv m_env;
    QString m_previousFolder;
    ServerDialog *m_window = nullptr;
    QSet<QObject *> m_formObjects;
};

// The screen's first start-up step alone: the tuning screen created and its form
// "Dialog" applied, as main() does before the layout builder runs; `windowOwn`
// gets what the window held before the form (its own parts). Released by
// ReleaseManager() or the next start.
MyDialog *ApplyTuningScreenFormOnly(QSet<QObject *> *windowOwn = nullptr);
