#include "EngineCommand.h"

#include "CMsgBox.h"
#include "Server.h"

#include <QMutexLocker>

int InstanceNumber = 0;
QString EngineAddress;
int EnginePort = 0;
QString StartStatusText;
QRecursiveMutex EngineCommandLock;

namespace EngineCommand {

const char *const ConnectFailureText = "SendParameters: Unable to connect to the ORVI Engine!!!";

QByteArray Build(const QString &code, const QStringList &args)
{
    QByteArray text = code.toLatin1();
    for (const QString &a : args)
        text += '$' + a.toLatin1();
    return text;
}

Result Send(const QByteArray &command, int replySize, const QString &refusalText, bool silent)
{
    Result result;
    QMutexLocker lock(&EngineCommandLock);
    Server server;
    server.Open(EnginePort, EngineAddress.toLatin1().constData(), Server::TcpClient);
    if (EnginePort <= 0 || EnginePort > 65535 || !server.Connect()) {
        if (!silent)
            CMsgBox box("Information", ConnectFailureText);
        server.Close();
        result.outcome = Outcome::NoConnection;
        return result;
    }
    server.Send(command.constData(), command.size());
    if (server.ReceiveAck() != 1) {
        if (!silent && !refusalText.isEmpty())
            CMsgBox box("Information", refusalText);
        server.Close();
        result.outcome = Outcome::Refused;
        return result;
    }
    result.outcome = Outcome::Accepted;
    if (replySize > 0) {
        QByteArray buffer(replySize, '\0');
        const int n = server.Receive(buffer.data(), replySize);
        if (n > 0)
            result.reply = buffer.left(n);
    }
    server.Close();
    return result;
}

}
