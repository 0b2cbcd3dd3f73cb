#pragma once
#include <QByteArray>
#include <QStringList>

// The engine's network interfaces and server locations, filled once at start-up
// from its reply to "57". The first three lists are parallel: entry i of each
// describes interface i.
extern QStringList InterfaceIpList;
extern QStringList InterfaceBroadcastList;
extern QStringList InterfaceNameList;
extern QStringList ServerLocationList;

struct NetworkInterfaceReply {
    QStringList ip, broadcast, name, servers;
};

// Reads a "57" reply: "address:broadcast:name" entries joined by "$", then "#@",
// then the server location names joined by "$". Missing fields read empty.
NetworkInterfaceReply ParseNetworkInterfaceReply(const QByteArray &reply);
