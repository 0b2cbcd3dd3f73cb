#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// A station's description of one network interface (616 bytes), as the reply to
// the interface query (station message 27) carries it:
//   260 name[260]  520 IPv4 address[16]  536 subnet mask[16]
//   552 default gateway[16]  568 primary DNS[16]  584 secondary DNS[16]
//   612 DHCP flag, little-endian 32-bit: 1 DHCP, 0 static
// Bytes 0-259 and 600-611 are not read. Addresses are dotted text, NUL-terminated.
struct NetworkInterfaceRecord {
    enum { Size = 616, AddressCount = 5 };
    QByteArray name;
    // IP, subnet mask, default gateway, primary DNS, secondary DNS.
    std::array<QByteArray, AddressCount> addresses;
    qint32 dhcp = 0;

    // Exactly Size bytes, or nothing.
    static std::optional<NetworkInterfaceRecord> Decode(const QByteArray &bytes);
};

// The reply to the interface query: a count byte, then two records (the station
// always sends room for two). A count outside 0 to 2 is clamped to that range.
// Nothing, with the reason, when the reply is shorter than the count and the
// records it (clamped) announces.
struct NetworkInterfaceReply {
    int count = 0;                              // 0..2
    std::array<QByteArray, 2> records;          // raw, Size bytes each (zero when absent)
    static std::optional<NetworkInterfaceReply> Decode(const QByteArray &reply, QString *error = nullptr);
};

namespace NetworkSettings {

// The four parts of a dotted address: split at "." with empty parts kept;
// missing parts are empty, parts beyond the fourth are dropped.
std::array<QString, 4> Parts(const QByteArray &address);
// One part of a static address: one to three decimal digits, 0 to 255.
bool IsAddressPart(const QString &part);

// Station message 28 (104 bytes): header with length 82, then
//   22 1 when DHCP  23 interface index (low byte)  24 IP[16]  40 mask[16]
//   56 gateway[16]  72 primary DNS[16]  88 secondary DNS[16]
enum { RequestSize = 104, PayloadSize = 82 };
QByteArray Request(const QByteArray &stationId, bool dhcp, int interfaceIndex,
                   const std::array<QByteArray, NetworkInterfaceRecord::AddressCount> &addresses);

// Processing request 19 (30 bytes, no payload).
QByteArray Request19(const QByteArray &stationId, quint64 channelId);
// The two numbers of a reply to 19: bytes 0-3 and 4-7 as the station's own
// (little-endian) integers; bytes the reply lacks count as zero.
std::pair<qint32, qint32> Reply19Numbers(const QByteArray &reply);

}
