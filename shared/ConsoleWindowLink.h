#pragma once
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QWidget;

// How the manager brings the console of an instance to the front. Every console of an
// instance serves the local socket "orvi-console-<instance>" in the user's runtime
// folder (QStandardPaths::RuntimeLocation, $XDG_RUNTIME_DIR), for the current
// user only; the console of the instance that started last holds the name. A
// peer that connects is sent the console's process id as decimal text and a
// line feed; if it then writes "raise" and a line feed, the console shows its
// window normally and activates it.
namespace ConsoleWindowLink {

// The socket's full path; empty when the user has no usable runtime folder.
QString SocketName(int instance);

// Manager side: true when the console of `instance` answered with `pid` and was
// asked to come to the front, the whole exchange within `timeoutMs`. A console of the
// same instance with another process id is left alone.
bool Raise(int instance, qint64 pid, int timeoutMs);

// Manager side: the console that serves the socket of `instance`, whatever its
// process id, asked to come to the front when `wanted` takes that id (it runs on
// the caller's thread, inside the exchange); the whole exchange within
// `timeoutMs`. The id of the console asked, 0 when none answered in time or
// `wanted` refused it.
qint64 RaiseAny(int instance, const std::function<bool(qint64 pid)> &wanted, int timeoutMs);

}

// Console side: serves the socket of one instance for `window`, the console's
// main window. A request brings forward what the console shows: the main window
// (shown normally) once it has been shown, and above it the message or question
// the console waits on, also one shown during its start-up, before the main window
// (which the start-up shows itself).
class ConsoleWindowServer : public QObject
{
    Q_OBJECT
public:
    explicit ConsoleWindowServer(QWidget *window, bool windowShown = true);
    ~ConsoleWindowServer() override;

    // From now on a request shows the main window too.
    void WindowShown() { m_windowShown = true; }

    // Serves the socket of `instance`, taking the name over from a console of the
    // instance that holds it (one left by a manager that has gone, which the
    // manager that runs did not find to be its instance's console: it asks for the
    // console it started). False, with a trace, when the socket cannot be served.
    bool Listen(int instance);

signals:
    // The window was brought to the front at a peer's request.
    void Raised();

private:
    void BringToFront();

    QWidget *m_window;
    QLocalServer *m_server;
    bool m_windowShown;
    // The socket's path and its file while this console serves it: at the end the
    // name is removed only while it is still that file.
    QByteArray m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
