#include "EngineCommand.h"
#include "MainScreen.h"
#include "NetworkInterfaces.h"

QStringList InterfaceIpList;
QStringList InterfaceBroadcastList;
QStringList InterfaceNameList;
QStringList ServerLocationList;

NetworkInterfaceReply ParseNetworkInterfaceReply(const QByteArray &reply)
{
    NetworkInterfaceReply r;
    const QStringList parts = QString::fromLatin1(reply).split(QStringLiteral("#@"));
    for (const QString &entry : parts.at(0).split(QLatin1Char('$'))) {
        const QStringList fields = entry.split(QLatin1Char(':'));
        r.ip << fields.value(0);
        r.broadcast << fields.value(1);
        r.name << fields.value(2);
    }
    if (parts.size() > 1)
        r.servers = parts.at(1).split(QLatin1Char('$'));
    return r;
}

void MainScreen::GetNetworkInterfaces()
{
    InterfaceIpList.clear();
    InterfaceBroadcastList.clear();
    InterfaceNameList.clear();
    ServerLocationList.clear();
    const EngineCommand::Result result = EngineCommand::Send(EngineCommand::GetNetworkInterfaces());
    if (!result.accepted() || result.reply.isEmpty())
        return;
    const NetworkInterfaceReply r = ParseNetworkInterfaceReply(result.reply);
    InterfaceIpList = r.ip;
    InterfaceBroadcastList = r.broadcast;
    InterfaceNameList = r.name;
    ServerLocationList = r.servers;
}
