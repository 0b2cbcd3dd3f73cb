#include "DesktopSession.h"

#include "ProgramEnd.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstring>

#include <signal.h>

namespace {

constexpr int StartLimitMs = 10000;

qint64 StartedWindowManager = 0;

// The process has taken a stop signal (state T in its stat line): kill()
// only queues the signal.
bool Stopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end >= 0 && line.size() > end + 2 && line.at(end + 2) == 'T';
}

// Whether a window manager has taken the screen's manager selection.
bool Managed()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(c)) {
        const char *name = "WM_S0";
        xcb_intern_atom_reply_t *atom
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t *owner
                = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            free(owner);
        }
        free(atom);
    }
    xcb_disconnect(c);
    return owned;
}

}

DesktopSession::DesktopSession()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        return;
    // Xvfb picks a free display itself and writes its number on standard output.
    m_server.start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"});
    if (!m_server.waitForStarted(StartLimitMs))
        return;
    QByteArray number;
    QElapsedTimer t;
    t.start();
    while (!number.contains('\n') && t.elapsed() < StartLimitMs && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    if (!ok)
        return;
    qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
    // It says on standard error that it has no menu file: the session needs none.
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(QStringLiteral("openbox"), {"--sm-disable"});
    if (!m_windowManager.waitForStarted(StartLimitMs) || !QTest::qWaitFor(Managed, StartLimitMs))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
    StartedWindowManager = m_windowManager.processId();
    m_running = true;
}

DesktopSession::~DesktopSession()
{
    StartedWindowManager = 0;
    EndProgram(m_windowManager);
    EndProgram(m_server);
}

HeldWindowManager::HeldWindowManager() : m_pid(StartedWindowManager)
{
    if (m_pid <= 0 || ::kill(pid_t(m_pid), SIGSTOP) != 0)
        return;
    m_held = true;
    if (!QTest::qWaitFor([this] { return Stopped(m_pid); }, StartLimitMs)) {
        ::kill(pid_t(m_pid), SIGCONT);
        m_held = false;
    }
}

HeldWindowManager::~HeldWindowManager()
{
    if (m_held)
        ::kill(pid_t(m_pid), SIGCONT);
}
