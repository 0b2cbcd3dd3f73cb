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
    bool wellFormed = false;   // the reply held the "#@" that ends the interface part
    QStringList ip, broadcast, name, servers;
};

// Reads a "57" reply: "address:broadcast:name" entries joined by "$", then "#@",
// then the server location names joined by "$" (empty names kept); text after a
// second "#@" is ignored. An entry with fewer than three fields names no usable
// interface and is skipped, so the three interface lists stay parallel. Without
// "#@" nothing is read.
NetworkInterfaceReply ParseNetworkInterfaceReply(const QByteArray &reply);

// Shown when the engine refuses "57" or answers with a reply that cannot be read.
extern const char *const NetworkInterfacesFailedText;   // "Failed to get network interfaces."
