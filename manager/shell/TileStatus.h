#pragma once
#include <QString>

struct ServerInfo;

// What an alive station's tile shows: the warning look when a channel is
// stopped (2), dead (3) or recovering (4), with a tool tip of up to three parts,
// each only when it applies: "<second count>:Dead\n", "<stopped>:Stopped",
// "<recovering>:Recovering" (no separator between the last two).
struct TileStatus {
    bool warning = false;
    QString toolTip;
};
TileStatus StationTileStatus(const ServerInfo &station);
