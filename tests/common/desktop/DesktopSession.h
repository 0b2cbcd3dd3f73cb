#pragma once
#include "ApplicationStart.h"
#include "ProgramEnd.h"

#include <QApplication>
#include <QProcess>
#include <QString>

#include <memory>

// A private X server with a window manager (Xvfb and openbox), started before the
// application object: the test's windows are then framed, placed and mapped by a
// window manager as on an operator's desktop, and the test runs on that display
// (xcb). Without Xvfb or openbox nothing is started and running() is false.
class DesktopSession
{
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    bool running() const { return m_running; }

private:
    QProcess m_server;
    QProcess m_windowManager;
    bool m_running = false;
};

// The window manager the session started, stopped while this lives and
// continued however the step ends: requests made to it meanwhile wait, so a
// test can play one step of its part itself. ok() is false when there is none
// or it did not stop.
class HeldWindowManager
{
public:
    HeldWindowManager();
    ~HeldWindowManager();
    HeldWindowManager(const HeldWindowManager &) = delete;
    HeldWindowManager &operator=(const HeldWindowManager &) = delete;

    bool ok() const { return m_held; }

private:
    HeldProgram m_windowManager;
    bool m_held = false;
};

// The main() of a desktop test: the desktop comes first, as the application
// connects to its display; the application is made as the programs make theirs
// (its windows are theirs: raster windows, no GL library loaded); the test
// object is told whether the desktop runs.
#define DESKTOP_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char **argv)                                                                                   \
    {                                                                                                                  \
        DesktopSession desktop;                                                                                        \
        const std::unique_ptr<QApplication> app(StartApplication(argc, argv));                                         \
        TestObject test(desktop.running());                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
