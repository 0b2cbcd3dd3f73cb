#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class ManagerWindow;
class MyDialog;
class QObject;
class ServerDialog;

// The manager started as its main() starts it, up to the event loop (the shell
// tests' ManagerWindow): the hidden tuning screen built whole, then the main
// window built and shown. Tests drive these global windows, never a screen of
// their own. The working folder, from which the screen reads its help pages, holds the
// pages given (file name -> bytes; a page left out is missing) while the start
// lives. One at a time: each is the manager's only screen.
class ManagerStartup
{
public:
    explicit ManagerStartup(const QHash<QString, QByteArray> &pages = DefaultHelpPages());
    ~ManagerStartup();
    ManagerStartup(const ManagerStartup &) = delete;
    ManagerStartup &operator=(const ManagerStartup &) = delete;

    static QHash<QString, QByteArray> DefaultHelpPages();

    MyDialog *screen() const;
    ServerDialog *window() const;
    ManagerWindow &manager() { return *m_manager; }
    // Everything on the tuning screen when its layout builder began: the form's.
    const QSet<QObject *> &formObjects() const { return m_formObjects; }

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
    QSet<QObject *> m_formObjects;
    std::unique_ptr<ManagerWindow> m_manager;
};

// The screen's first start-up step alone: the tuning screen created and its form
// "Dialog" applied, as main() does before the layout builder runs; `windowOwn`
// gets what the window held before the form (its own parts). Released by
// ReleaseManager() or the next start.
MyDialog *ApplyTuningScreenFormOnly(QSet<QObject *> *windowOwn = nullptr);
