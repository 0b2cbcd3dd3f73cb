#pragma once
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QWidget;

// How the manager brings the console of a station's instance to the front. Every
// console serves the local socket "orvi-console-<instance>-<station>" in the
// user's runtime folder (QStandardPaths::RuntimeLocation, $XDG_RUNTIME_DIR), for
// the current user only, where <station> is the first 16 hexadecimal digits of
// the SHA-256 of the station's address as the console was given it (any address
// text makes a short name a path can hold); the console of that station's
// instance that started last holds the name. A peer that connects is sent the
// console's process id as decimal text and a line feed; if it then writes
// "raise" and a line feed, the console shows its window normally and activates
// it.
namespace ConsoleWindowLink {

// The socket's full path; empty when the user has no usable runtime folder.
QString SocketName(const QString &station, int instance);

// Manager side: true when the console of the station's `instance` answered with
// `pid` and was asked to come to the front, the whole exchange within
// `timeoutMs`. A console of the same instance with another process id is left
// alone.
bool Raise(const QString &station, int instance, qint64 pid, int timeoutMs);

// What the socket of a station's instance gave.
struct Found
{
    enum Kind {
        Nobody,   // no console serves it (no socket, or one nobody listens on)
        Raised,   // the console answered, was taken and asked to come to the front
        Other,    // a program answered that was not taken
        Silent,   // a console took the connection and gave no answer in time
    };
    Kind kind = Nobody;
    // Raised, Other: the id it answered with; Silent: the id of the one that
    // serves the socket, when it could be told.
    qint64 pid = 0;
    // Raised, when asked for: a process descriptor (pidfd) of that very console,
    // the caller's to close; -1 otherwise, also where the system gives none.
    int pidfd = -1;
};

// Manager side: the console that serves the socket of the station's
// `instance`, whatever its process id, asked to come to the front when `wanted`
// takes that id (it runs on the caller's thread, inside the exchange); the
// whole exchange within `timeoutMs`. With `hold`, a console is taken only when
// it runs under this user and a descriptor of its process could be opened
// while it still held the connection, so that the descriptor names that console
// and no program that took its id later; where the system gives no process
// descriptors, such a console is raised all the same, with none.
Found RaiseAny(const QString &station, int instance, const std::function<bool(qint64 pid)> &wanted, int timeoutMs,
               bool hold = false);

// A console held by its process descriptor (pidfd), the caller's to close; pid
// 0 and -1 for none.
struct Held
{
    qint64 pid = 0;
    int pidfd = -1;
};

// Manager side: the program that serves the socket of the station's
// `instance`, told nothing and asked nothing (it may be stopped or hung), held
// when it runs under this user, `wanted` takes its id and a descriptor of its
// process could be opened while it still held the connection. Nothing is
// waited for: a socket that takes no connection at once gives none.
Held Serving(const QString &station, int instance, const std::function<bool(qint64 pid)> &wanted);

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

    // Serves the socket of the station's `instance`, taking the name over from
    // whatever holds it (the socket a console that died left behind, or a
    // console of that instance started beside). False, with a trace, when the
    // socket cannot be served.
    bool Listen(const QString &station, int instance);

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
