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

const QProcess *StartedWindowManager = nullptr;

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

// Whether a window mapped now is managed (marked with WM_STATE) within `ms`.
bool ManagedWithin(xcb_connection_t *c, xcb_atom_t wmState, int ms)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_map_window(c, probe);
    xcb_flush(c);
    const bool managed = QTest::qWaitFor(
        [&] {
            xcb_get_property_reply_t *state
                = xcb_get_property_reply(c, xcb_get_property(c, 0, probe, wmState, XCB_ATOM_ANY, 0, 2), nullptr);
            const bool marked = state && state->type != XCB_NONE;
            free(state);
            return marked;
        },
        ms);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return managed;
}

// Whether the window manager manages the windows mapped from now on. It takes
// the screen's selection early in its start, and a window mapped before it has
// begun to read its requests stays unmanaged, never shown: a window is mapped
// and given a moment, and another one after it, until one is managed.
bool ManagesNewWindows()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    bool managed = false;
    if (!xcb_connection_has_error(c)) {
        const char *name = "WM_STATE";
        xcb_intern_atom_reply_t *atom
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        QElapsedTimer t;
        t.start();
        while (atom && !managed && t.elapsed() < StartLimitMs)
            managed = ManagedWithin(c, atom->atom, 500);
        free(atom);
    }
    xcb_disconnect(c);
    return managed;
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
    if (!m_windowManager.waitForStarted(StartLimitMs) || !QTest::qWaitFor(Managed, StartLimitMs)
        || !ManagesNewWindows())
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
    StartedWindowManager = &m_windowManager;
    m_running = true;
}

DesktopSession::~DesktopSession()
{
    StartedWindowManager = nullptr;
    EndProgram(m_windowManager);
    EndProgram(m_server);
}

HeldWindowManager::HeldWindowManager()
{
    if (!StartedWindowManager)
        return;
    m_windowManager = HeldProgram(*StartedWindowManager);
    if (!m_windowManager.signal(SIGSTOP).isEmpty())
        return;
    m_held = true;
    if (!QTest::qWaitFor([this] { return Stopped(m_windowManager.pid()); }, StartLimitMs)) {
        m_windowManager.signal(SIGCONT);
        m_held = false;
    }
}

HeldWindowManager::~HeldWindowManager()
{
    if (m_held)
        m_windowManager.signal(SIGCONT);
}
