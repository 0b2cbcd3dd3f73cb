#include "ui_MainWindow.h"
#include "EngineCommand.h"
#include "MainForm.h"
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

    g_MainForm.qInterfaceIpCB->clear();
    g_MainForm.qInterfaceIpCB->addItems(InterfaceIpList);
    // The choice is offered only when there is one to make.
    const bool choice = InterfaceIpList.size() > 1;
    if (choice == g_MainForm.qInterfaceIpCB->isHidden()) {
        g_MainForm.qInterfaceIPLabel->setVisible(choice);
        g_MainForm.qInterfaceIpCB->setVisible(choice);
    }
    g_MainForm.serverLocationCb->clear();
    for (const QString &server : ServerLocationList)
        g_MainForm.serverLocationCb->addItem(QIcon(), server);
}
