#include "ConsoleWindowLink.h"

#include "BlockingWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <QtDebug>

namespace {
constexpr int MaxRequest = 64;
const QByteArray kRaise = "raise\n";
}

namespace ConsoleWindowLink {

QString SocketName(int instance)
{
    // In the user's runtime folder, which only the user can enter: in the shared
    // temporary folder the name of an instance is taken by whichever console of
    // that number (another user's, another run's) serves it first, and the
    // console the manager started could never be brought forward. Without a
    // usable runtime folder there is no socket.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/orvi-console-%1").arg(instance);
}

bool Raise(int instance, qint64 pid, int timeoutMs)
{
    const QString name = SocketName(instance);
    if (name.isEmpty())
        return false;
    // The whole exchange within the time: a console that answers a byte at a
    // time holds the caller no longer than a silent one.
    const QDeadlineTimer deadline(timeoutMs);
    const auto left = [&deadline] { return int(qMax<qint64>(1, deadline.remainingTime())); };
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(left()))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= MaxRequest) {
        if (!socket.bytesAvailable() && (deadline.hasExpired() || !socket.waitForReadyRead(left())))
            return false;
        answer += socket.readAll();
    }
    if (answer.left(answer.indexOf('\n')) != QByteArray::number(pid))
        return false;
    socket.write(kRaise);
    const bool sent = socket.waitForBytesWritten(left());
    socket.disconnectFromServer();
    return sent;
}

}

ConsoleWindowServer::ConsoleWindowServer(QWidget *window, bool windowShown)
    : QObject(window), m_window(window), m_server(new QLocalServer(this)), m_windowShown(windowShown)
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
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

ConsoleWindowServer::~ConsoleWindowServer() = default;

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

bool ConsoleWindowServer::Listen(int instance)
{
    const QString name = ConsoleWindowLink::SocketName(instance);
    if (name.isEmpty()) {
        qWarning("Console: no runtime folder for the socket of instance %d", instance);
        return false;
    }
    if (m_server->listen(name))
        return true;
    // A socket left behind by a console that ended without closing it answers
    // nobody and may be replaced; one that answers belongs to a running console.
    QLocalSocket probe;
    probe.connectToServer(name);
    BlockingWait::Until(
        [&probe](int ms) { return probe.waitForConnected(ms) || probe.state() == QLocalSocket::UnconnectedState; }, 200);
    if (probe.state() != QLocalSocket::ConnectedState) {
        QLocalServer::removeServer(name);
        if (m_server->listen(name))
            return true;
    }
    qWarning("Console: cannot serve %s: %s", qPrintable(name), qPrintable(m_server->errorString()));
    return false;
}
