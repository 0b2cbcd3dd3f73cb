#include "ManagerLinkThreads.h"
#include "EngineCommand.h"
#include "LoggedInScreen.h"

#include <QDebug>
#include <QNetworkInterface>
#include <QUdpSocket>

QByteArray InstanceStatusPayload(int instanceNumber, bool loggedIn, const QString &userName,
                                 const QString &interfaceIp, int callCount)
{
    QStringList fields{QString::number(instanceNumber)};
    if (loggedIn)
        fields << userName << interfaceIp + ':' + QString::number(9140 + instanceNumber)
               << (callCount > 0 ? QStringLiteral("On Call") : QStringLiteral("Logged In"));
    else
        fields << QStringLiteral("--") << QStringLiteral("--") << QStringLiteral("Not Logged In");
    return fields.join(',').toLatin1();
}

RestoreRequest ParseRestoreRequest(const QByteArray &datagram)
{
    const int nul = datagram.indexOf('\0');
    const QByteArray text = nul < 0 ? datagram : datagram.left(nul);
    const QByteArray first = text.split(',').value(0);
    if (first == "RestoreToCenter")
        return RestoreRequest::ToCenter;
    if (first == "RestoreToFront")
        return RestoreRequest::ToFront;
    return RestoreRequest::None;
}

void InstanceInitStatusThread::SetStatus(int instanceNumber, bool loggedIn, const QString &userName,
                                         const QString &interfaceIp, int callCount)
{
    const QByteArray payload = InstanceStatusPayload(instanceNumber, loggedIn, userName, interfaceIp, callCount);
    QMutexLocker lock(&m_lock);
    m_payload = payload;
}

void InstanceInitStatusThread::run()
{
    QUdpSocket socket;
    while (!StopRequested()) {
        QByteArray payload;
        {
            QMutexLocker lock(&m_lock);
            payload = m_payload;
        }
        if (!payload.isEmpty())
            socket.writeDatagram(payload, QHostAddress::LocalHost, m_port);
        if (!Pause(10))
            return;
    }
}

quint16 OrviManagerReceiverThread::Port() const
{
    return m_port ? m_port : quint16(15000 + InstanceNumber);
}

void OrviManagerReceiverThread::run()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::LocalHost, Port()))
        return;
    // The thread waits in its event loop for the next datagram; a stop request
    // ends the loop.
    connect(&socket, &QUdpSocket::readyRead, &socket, [this, &socket] {
        while (socket.hasPendingDatagrams()) {
            QByteArray buffer(256, '\0');
            const qint64 n = socket.readDatagram(buffer.data(), buffer.size());
            if (n <= 0)
                continue;
            buffer.truncate(int(n));
            qDebug() << "manager request" << buffer;
            switch (ParseRestoreRequest(buffer)) {
            case RestoreRequest::ToCenter:
                emit restoreToCenter();
                break;
            case RestoreRequest::ToFront:
                emit restoreToFront();
                break;
            case RestoreRequest::None:
                break;
            }
        }
    });
    emit listening();
    if (!StopRequested())
        exec();
}

void SipInitializeThread::run()
{
    if (!AutoLoginDone) {
        if (readRegistryValue) {
            bool ok = false;
            const int rate = readRegistryValue(QStringLiteral("SR")).toInt(&ok);
            if (ok)
                emit sampleRateRead(rate);
        }
        emit sipPortChosen(LoginSipPort);
        return;
    }
    emit traceLine(QStringLiteral(" SIP Registration is initiated at port: 0\n"));
    emit refillDeviceBoxes();
}

void LoginStatusThread::run()
{
    while (!StopRequested() && phonebookTimerActive && phonebookTimerActive())
        Pause(10);
}

bool IsConnectedToInternet()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (e.ip().isGlobal())
                return true;
    }
    return false;
}
