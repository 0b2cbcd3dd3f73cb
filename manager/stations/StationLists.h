#pragma once
#include "ServerInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <vector>

// The stations the manager knows, kept for the whole run. Owned by the GUI
// thread: discovery and the probe hand their findings over by queued signals, so
// no other thread reads or writes these lists.
struct StationLists {
    QList<ServerInfo> serverList;   // a station's server index is its position here
    QStringList addressList;        // the address of each server index
    QList<int> indexList;           // tile order: position p shows server index indexList[p]
    // Address of a station -> when its last datagram was accepted (StationClockMs).
    QHash<QString, qint64> lastSeen;

    void clear();
    // Server index of the first station with `address`; -1 when none has it.
    int indexOfAddress(const QString &address) const;
};

StationLists &Stations();

// The stations of the lists by address, for a pass that looks up many: made when
// first asked, from the lists as they are then. A pass that changes the lists
// calls Invalidate().
class StationsByAddress
{
public:
    explicit StationsByAddress(const StationLists &lists) : m_lists(lists) {}
    // Whether the address list holds `address`.
    bool Known(const QString &address);
    // The server indexes of the stations with `address`, ascending.
    QVarLengthArray<int, 4> Records(const QString &address);
    void Invalidate() { m_made = false; }

private:
    struct Entry {
        uint hash;
        int index;
        bool operator<(const Entry &o) const { return hash < o.hash || (hash == o.hash && index < o.index); }
    };
    void make();
    const StationLists &m_lists;
    bool m_made = false;
    std::vector<Entry> m_records;     // server list, by address hash then index
    std::vector<Entry> m_addresses;   // address list, likewise
};

// Milliseconds on a monotonic clock: the liveness rule compares these, so setting
// the wall clock or passing midnight changes nothing.
qint64 StationClockMs();

// True for dotted IPv4 text: four decimal numbers 0..255.
bool IsIPv4Text(const QString &text);
