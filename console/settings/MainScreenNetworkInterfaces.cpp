/*
 * Asks the engine for the network interfaces and server locations and offers them in the main
 * window's two combo boxes. The reply is split into parallel lists, which are kept in the string
 * lists below as well as shown. Those lists are emptied before the request, so after a refusal or
 * an unreadable reply they stay empty while the boxes keep their earlier entries.
 */
#include "ui_MainWindow.h"
#include "CMsgBox.h"
#include "EngineCommand.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "NetworkInterfaces.h"

QStringList InterfaceIpList;
QStringList InterfaceBroadcastList;
QStringList InterfaceNameList;
QStringList ServerLocationList;

const char *const NetworkInterfacesFailedText = "Failed to get network interfaces.";

// Splits interfaces from servers at "#@". From "a:b:c$#@X$Y" come one interface (a, b, c) and the
// servers X and Y; the empty entry after the first $ has one field and is skipped.
NetworkInterfaceReply ParseNetworkInterfaceReply(const QByteArray &reply)
{
    NetworkInterfaceReply r;
    const QStringList parts = QString::fromLatin1(reply).split(QStringLiteral("#@"));
    if (parts.size() < 2)
        return r;
    r.wellFormed = true;
    for (const QString &entry : parts.at(0).split(QLatin1Char('$'))) {
        const QStringList fields = entry.split(QLatin1Char(':'));
        if (fields.size() < 3)
            continue;
        // The three lists grow together, so one index means the same interface in each.
        r.ip << fields.at(0);
        r.broadcast << fields.at(1);
        r.name << fields.at(2);
    }
    r.servers = parts.at(1).split(QLatin1Char('$'));
    return r;
}

void MainScreen::GetNetworkInterfaces()
{
    InterfaceIpList.clear();
    InterfaceBroadcastList.clear();
    InterfaceNameList.clear();
    ServerLocationList.clear();
    // A connection failure or a refusal has been shown by the exchange.
    const EngineCommand::Result result = EngineCommand::Send(EngineCommand::GetNetworkInterfaces());
    if (!result.accepted() || result.reply.isEmpty())
        return;
    const NetworkInterfaceReply r = ParseNetworkInterfaceReply(result.reply);
    if (!r.wellFormed) {
        CMsgBox box("Information", NetworkInterfacesFailedText);
        return;
    }
    InterfaceIpList = r.ip;
    InterfaceBroadcastList = r.broadcast;
    InterfaceNameList = r.name;
    ServerLocationList = r.servers;

    g_MainForm.qInterfaceIpCB->clear();
    g_MainForm.qInterfaceIpCB->addItems(InterfaceIpList);
    // The choice is offered only when there is one to make.
    const bool choice = InterfaceIpList.size() > 1;
    // isHidden() equal to choice means the present state is the wrong one. It reads the widget's
    // own flag, so it also works while the parent page is not on screen.
    if (choice == g_MainForm.qInterfaceIpCB->isHidden()) {
        g_MainForm.qInterfaceIPLabel->setVisible(choice);
        g_MainForm.qInterfaceIpCB->setVisible(choice);
    }
    g_MainForm.serverLocationCb->clear();
    for (const QString &server : ServerLocationList)
        g_MainForm.serverLocationCb->addItem(QIcon(), server);
}

// Would hide the login page's interface choice; its timer is never started.
void MainScreen::UpdateNetworkInterface()
{
    if (g_MainForm.startUpStackedWidget->currentIndex() != 0)
        return;
    if (NetworkInterfaceFirstRun) {
        NetworkInterfaceFirstRun = 0;
        g_MainForm.qInterfaceIpCB->clear();
    }
    if (g_MainForm.qInterfaceIpCB->isVisible()) {
        g_MainForm.qInterfaceIPLabel->hide();
        g_MainForm.qInterfaceIpCB->hide();
    }
}
