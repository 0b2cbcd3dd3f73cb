#pragma once
#include "PlayController.h"

#include <QByteArray>
#include <QString>
#include <optional>

// "DiscoverSettings.txt" in the manager's folder (common application data,
// "JUXLabs/ORVIManager"): how discovery listens, 40 bytes written and read raw:
//   0-19   mode, zero-filled text: "Broadcast/UDP" or "Multicast"
//   20-35  multicast group, zero-filled IPv4 text, "NULL" when none is set
//   36-39  UDP port, int32 little-endian (37589)
namespace DiscoverSettingsFile {

enum { Size = 40, ModeSize = 20, GroupSize = 16 };

QString Path();
// Broadcast/UDP, group "NULL", the discovery port.
DiscoverySettings Defaults();

QByteArray Encode(const DiscoverySettings &settings);
// Nothing (with the reason in `error`) unless `bytes` is exactly 40 bytes.
std::optional<DiscoverySettings> Decode(const QByteArray &bytes, QString *error = nullptr);

// The file's settings. A missing file is created with the defaults, which are
// returned; an unreadable or damaged one is left as it is (with a trace) and the
// defaults are returned.
DiscoverySettings Load();
// Rewrites the file; false when it cannot be written. *opened tells whether the
// file could at least be opened for writing.
bool Save(const DiscoverySettings &settings, bool *opened = nullptr);

}
