#include "ConsoleWindowLink.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <QtDebug>

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr int MaxRequest = 64;
const QByteArray kRaise = "raise\n";
}

namespace ConsoleWindowLink {

QString SocketName(const QString &station, int instance)
{
    // In the user's runtime folder, which only the user can enter: in the shared
    // temporary folder the name of an instance is taken by whichever console of
    // that number (another user's, another run's) serves it first, and the
    // console the manager started could never be brought forward. Without a
    // usable runtime folder there is no socket. The station is in the name: a
    // console of another station's instance of the same number must neither
    // hide this one nor be taken for it.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    const QByteArray digest = QCryptographicHash::hash(station.toUtf8(), QCryptographicHash::Sha256);
    return folder + QStringLiteral("/orvi-console-%1-%2").arg(instance).arg(QString::fromLatin1(digest.left(8).toHex()));
}

Found RaiseAny(const QString &station, int instance, const std::function<bool(qint64 pid)> &wanted, int timeoutMs,
               bool hold)
{
    Found found;
    const QString name = SocketName(station, instance);
    if (name.isEmpty())
        return found;
    // The whole exchange within the time: a console that answers a byte at a
    // time holds the caller no longer than a silent one.
    const QDeadlineTimer deadline(timeoutMs);
    const auto left = [&deadline] { return int(qMax<qint64>(1, deadline.remainingTime())); };
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(left())) {
        // No socket, or one nobody listens on any more: no console. One whose
        // connection did not even come in time is there and does not answer.
        const QLocalSocket::LocalSocketError error = socket.error();
        if (error == QLocalSocket::SocketTimeoutError)
            found.kind = Found::Silent;
        return found;
    }
    // Who serves the socket, as the system tells it (the id of the program that
    // made it listen, its user).
    ucred peer {};
    socklen_t size = sizeof(peer);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        peer = ucred {};
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= MaxRequest) {
        if (!socket.bytesAvailable() && (deadline.hasExpired() || !socket.waitForReadyRead(left()))) {
            // Stopped or hung: it took the connection (the system does that for
            // it) and says nothing. Gone meanwhile: there is none.
            if (socket.state() == QLocalSocket::ConnectedState
                && (peer.pid <= 0 || wanted(qint64(peer.pid)))) {
                found.kind = Found::Silent;
                found.pid = qint64(peer.pid);
            }
            return found;
        }
        answer += socket.readAll();
    }
    const QByteArray line = answer.left(answer.indexOf('\n'));
    const qint64 pid = line.toLongLong();
    if (pid <= 0 || QByteArray::number(pid) != line)
        return found;
    found.kind = Found::Other;
    found.pid = pid;
    if (!wanted(pid))
        return found;
    int pidfd = -1;
    if (hold) {
        // Only a console of this user, the program that serves the socket
        // itself; its descriptor opened while it still holds this connection,
        // so that the id was not yet free for another program.
        if (qint64(peer.pid) != pid || peer.uid != ::getuid())
            return found;
        pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0u));
        // Without process descriptors it is not held, but still the one that
        // answered: it comes forward all the same, and none starts beside it.
        const bool gone = pidfd < 0 && errno == ESRCH;
        pollfd still[2] = {{int(socket.socketDescriptor()), POLLRDHUP, 0}, {pidfd, POLLIN, 0}};
        if (gone || (pidfd >= 0 && ::poll(still, 2, 0) != 0)) {
            if (pidfd >= 0)
                ::close(pidfd);
            found.kind = Found::Nobody;
            return found;
        }
    }
    socket.write(kRaise);
    const bool sent = socket.waitForBytesWritten(left());
    socket.disconnectFromServer();
    if (!sent) {
        if (pidfd >= 0)
            ::close(pidfd);
        found.kind = Found::Nobody;
        return found;
    }
    found.kind = Found::Raised;
    found.pidfd = pidfd;
    return found;
}

Held Serving(const QString &station, int instance, const std::function<bool(qint64 pid)> &wanted)
{
    Held held;
    const QByteArray path = QFile::encodeName(SocketName(station, instance));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return held;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0)
        return held;
    // The system takes the connection for a console that listens, whether or
    // not it answers, and tells who made the socket listen.
    ucred peer {};
    socklen_t size = sizeof(peer);
    if (::connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0
        && ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0
        && peer.uid == ::getuid() && wanted(qint64(peer.pid))) {
        // Opened while the console still holds the connection: the id was not
        // yet free for another program.
        const int pidfd = int(::syscall(SYS_pidfd_open, peer.pid, 0u));
        pollfd still[2] = {{connection, POLLRDHUP, 0}, {pidfd, POLLIN, 0}};
        if (pidfd >= 0 && ::poll(still, 2, 0) == 0)
            held = Held{qint64(peer.pid), pidfd};
        else if (pidfd >= 0)
            ::close(pidfd);
    }
    ::close(connection);
    return held;
}

bool Raise(const QString &station, int instance, qint64 pid, int timeoutMs)
{
    return RaiseAny(station, instance, [pid](qint64 answered) { return answered == pid; }, timeoutMs).kind
           == Found::Raised;
}

}

ConsoleWindowServer::ConsoleWindowServer(QWidget *window, bool windowShown)
    : QObject(window), m_window(window), m_server(new QLocalServer(this)), m_windowShown(windowShown)
{
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                QByteArray request = s->property("request").toByteArray() + s->readAll();
                if (request.contains(kRaise)) {
                    BringToFront();
                    s->disconnectFromServer();
                    emit Raised();
                    return;
                }
                if (request.size() > MaxRequest) {
                    s->abort();
                    return;
                }
                s->setProperty("request", request);
            });
            s->write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        }
    });
}

ConsoleWindowServer::~ConsoleWindowServer()
{
    // Only the socket this console made goes: a console of the instance that
    // started after it (the next manager's, beside this one whose manager had
    // gone) may hold the name now, and its socket stays.
    struct stat file;
    if (!m_path.isEmpty() && ::lstat(m_path.constData(), &file) == 0 && quint64(file.st_dev) == m_device
        && quint64(file.st_ino) == m_inode)
        ::unlink(m_path.constData());
}

void ConsoleWindowServer::BringToFront()
{
    if (m_windowShown) {
        m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
    }
    // The window the console waits on (a message, a question) stands above the
    // main window and takes the keys; before the main window is shown, a visible
    // window of the start-up is what there is to bring forward.
    QWidget *front = QApplication::activeModalWidget();
    if (!front && !m_windowShown) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (w != m_window && w->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
                front = w;
        }
    }
    if (!front || !front->isVisible())
        return;
    if (front->isMinimized())
        front->showNormal();
    front->raise();
    front->activateWindow();
}

bool ConsoleWindowServer::Listen(const QString &station, int instance)
{
    const QString name = ConsoleWindowLink::SocketName(station, instance);
    if (name.isEmpty()) {
        qWarning("Console: no runtime folder for the socket of instance %d", instance);
        return false;
    }
    // The socket is made under a name of this process and then moved onto the
    // instance's name in one step, which replaces whatever held it: the manager
    // asks the console it started by its process id, and the console that
    // started last is the one a running manager started. The server is handed
    // the socket alone, so that nothing but this console's own end, and only
    // while the name is still this socket, removes the name.
    const QByteArray path = QFile::encodeName(name);
    const QByteArray own = QFile::encodeName(name + QStringLiteral(".%1").arg(QCoreApplication::applicationPid()));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(own.size()) >= sizeof(address.sun_path)) {
        qWarning("Console: cannot serve %s: the path is too long", qPrintable(name));
        return false;
    }
    std::memcpy(address.sun_path, own.constData(), size_t(own.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        qWarning("Console: cannot serve %s: %s", qPrintable(name), std::strerror(errno));
        return false;
    }
    // A name of this process left by an earlier process of the same id.
    ::unlink(own.constData());
    struct stat file;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    const bool served = bound && ::chmod(own.constData(), S_IRWXU) == 0 && ::listen(fd, SOMAXCONN) == 0
                        && ::lstat(own.constData(), &file) == 0 && ::rename(own.constData(), path.constData()) == 0;
    if (!served) {
        const int error = errno;
        if (bound)
            ::unlink(own.constData());
        ::close(fd);
        qWarning("Console: cannot serve %s: %s", qPrintable(name), std::strerror(error));
        return false;
    }
    m_path = path;
    m_device = quint64(file.st_dev);
    m_inode = quint64(file.st_ino);
    if (!m_server->listen(qintptr(fd))) {
        qWarning("Console: cannot serve %s: %s", qPrintable(name), qPrintable(m_server->errorString()));
        return false;
    }
    return true;
}
