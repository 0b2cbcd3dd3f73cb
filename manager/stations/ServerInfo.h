#pragma once
#include "ChannelInfo.h"
#include "DeviceEntry.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <array>

// One station the manager knows, as discovery and "Servers.ini" describe it. A
// value: the station lists hold their own copies. Used on the GUI thread only.
struct ServerInfo {
    enum { MaxIdentifierLength = 15, InstanceCount = 16, MaxStatusLength = 499, MaxModelLength = 7 };

    int messagePort = 0;        // TCP port of the station's framed messages
    int firstCount = 0;         // engine instances running
    int secondCount = 0;        // instances on a call
    int thirdCount = 0;         // 1: the station's instance controls are enabled
    QByteArray stationId;       // at most MaxIdentifierLength characters
    QString address;            // IPv4 dotted text; stations are looked up by it
    int alive = 0;              // 1 alive, 0 dead
    // Status text of each instance position 0..15; empty when no instance is there.
    std::array<QByteArray, InstanceCount> instanceStatus;
    // consoleSlots[n], n = 1..16: "JUX$" and the id of the console started for
    // instance n, or empty. Slot 0 is not used.
    std::array<QString, InstanceCount + 1> consoleSlots;
    QList<DeviceEntry> inputDevices;       // the station's last device report
    QList<DeviceEntry> outputDevices;
    QMap<quint64, ChannelInfo> channels;   // by channel identifier
    int stationType = 0;        // 1 once heard by discovery
    // Model code of the station's hardware (at most MaxModelLength characters).
    // No report of a station carries it, so it stays empty.
    QByteArray modelText;
};
