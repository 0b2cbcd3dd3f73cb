#pragma once
#include <QProcess>
#include <QString>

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
