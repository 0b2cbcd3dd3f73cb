#pragma once
#include "ServerInfo.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <array>
#include <optional>

// What one station announced in one discovery datagram.
//
// The datagram is ASCII, fields separated by "$" (runs of "$" count as one, a
// leading "$" is skipped):
//   1      station identifier (at most 15 characters, without ASCII white space
//          or a slash; see Check)
//   2..17  the status text of instance positions 1..16, or "EmptyStatus"
//   18     engine instances running (decimal)
//   19     instances on a call
//   20     1 when the station's instance controls are enabled, 0 when not
// A status text is ","-separated; its field 0 is the instance number 1..16.
// The sender's address is not in the datagram.
struct StationAnnouncement {
    QString sender;
    QByteArray stationId;
    std::array<QByteArray, ServerInfo::InstanceCount> instanceStatus;   // empty: "EmptyStatus"
    int firstCount = 0;
    int secondCount = 0;
    int thirdCount = 0;
};
Q_DECLARE_METATYPE(StationAnnouncement)

namespace DiscoveryDatagram {

enum { MaxSize = 15000, FieldCount = 20 };

// Where the texts of an accepted datagram lie in its bytes, and its counts.
struct Layout {
    struct Text {
        int offset = 0;
        int size = 0;   // 0: "EmptyStatus"
    };
    std::array<Text, 1 + ServerInfo::InstanceCount> texts;   // the identifier, then positions 1..16
    int firstCount = 0;
    int secondCount = 0;
    int thirdCount = 0;
    // The announcement of the datagram this layout was found in (no sender).
    StationAnnouncement Announcement(const char *datagram) const;
};

// The kinds of reason a datagram is refused for.
enum class Refusal { None, Size, Fields, IdentifierLength, IdentifierNul, IdentifierSpace, IdentifierSlash,
                     StatusLength, StatusNul, InstanceNumber, Count };

// The layout of `datagram` when Parse accepts it; nothing copied; otherwise the
// reason in `error` and its kind in `refusal`. The identifier names the station
// in "Servers.ini", a token between ASCII white space, and is the start of the
// channel configuration's default file name in its own folder: one that would
// split its record, or lead the file out of its folder, is refused here, where
// the station enters.
std::optional<Layout> Check(const char *datagram, int size, QString *error = nullptr, Refusal *refusal = nullptr);

// The announcement of `datagram`, or nothing (with the reason in `error`) when the
// datagram does not have exactly the fields above, a field is too long, the
// identifier holds ASCII white space (blank, tab, line feed, vertical tab, form
// feed, carriage return) or a slash, an instance number is not 1..16 or a count
// is outside 0..16. Numbers are read as C's atoi reads them: leading digits, 0
// when there are none.
std::optional<StationAnnouncement> Parse(const QByteArray &datagram, QString *error = nullptr);
std::optional<StationAnnouncement> Parse(const char *datagram, int size, QString *error = nullptr);

// atoi on a bounded field: optional blanks and sign, then digits; clamped to int.
int LeadingNumber(const QByteArray &field);
int LeadingNumber(const char *field, int size);

}
