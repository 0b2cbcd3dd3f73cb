/*
 * Checks a station's discovery datagram and finds its fields without copying them. Check does the
 * work in order: total size, splitting at "$", the identifier, the sixteen status texts, the
 * counts; the first failure ends it with a reason. What it returns holds offsets and numbers only,
 * and Announcement later copies the texts out of the same bytes. Parse joins the two steps for
 * callers that want a self-contained result, while the discovery listener keeps the layout beside
 * its own copy of the bytes.
 */
#include "DiscoveryDatagram.h"

#include <cstring>
#include <limits>

namespace DiscoveryDatagram {

int LeadingNumber(const char *field, int n)
{
    int i = 0;
    while (i < n && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    // One sign at most is taken: in "+-5" the "-" then stops the digit loop and the result is 0.
    if (i < n && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    qint64 value = 0;
    for (; i < n && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        // The cap is 2147483648, one above the largest int, so that "-2147483648" still comes out
        // exact. Capping after each digit keeps the next step at or below 21474836489, so a digit
        // run of any length cannot overflow the 64-bit value.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            value = qint64(std::numeric_limits<int>::max()) + 1;
    }
    if (negative)
        value = -value;
    // Only a positive number can still be too large here: the negated cap is exactly the smallest
    // int.
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return int(value);
}

int LeadingNumber(const QByteArray &field)
{
    return LeadingNumber(field.constData(), field.size());
}

namespace {

// Says why a datagram is refused, and which kind of reason that is, to the
// caller that asked.
struct Refuse {
    // Either pointer may be null when the caller does not want that part; Parse asks for no kind.
    QString *error;
    Refusal *kind;
    void operator()(Refusal k, const QString &reason) const
    {
        if (error)
            *error = reason;
        if (kind)
            *kind = k;
    }
};

// A field of the datagram, pointing into the received bytes.
struct Field {
    const char *data = nullptr;
    int size = 0;
    bool holdsNul() const { return std::memchr(data, '\0', size_t(size)) != nullptr; }
    bool is(const char *text) const
    {
        // The field has no terminator, so its length is compared first; "EmptyStatus2" does not
        // match "EmptyStatus".
        const size_t n = std::strlen(text);
        return size_t(size) == n && std::memcmp(data, text, n) == 0;
    }
};

// Why the identifier cannot name the station where the manager keeps it, or
// None. "Servers.ini" is read as tokens between the blanks, tabs and line ends of
// ASCII (ServerListFile::Parse), and the channel configuration's default file is
// the identifier followed by "_ChannelConfig.tmc" in its own folder: only a
// slash leads that name elsewhere ("." and ".." become part of a file name).
Refusal identifierUnfit(const Field &id)
{
    // The first unfit byte decides the reason: "a b/c" is reported for its blank, not for its
    // slash.
    for (int i = 0; i < id.size; ++i) {
        const char c = id.data[i];
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            return Refusal::IdentifierSpace;
        if (c == '/')
            return Refusal::IdentifierSlash;
    }
    return Refusal::None;
}

// The instance number that begins a status text: 1 or 2 decimal digits before
// the first "," (or the whole text), 1..16.
bool hasInstanceNumber(const Field &status)
{
    // "12,x" has two digits before the comma and gives 12; ",x" has none and "007,x" has three, so
    // both are refused before any digit is read.
    const char *comma = static_cast<const char *>(std::memchr(status.data, ',', size_t(status.size)));
    const int digits = comma ? int(comma - status.data) : status.size;
    if (digits < 1 || digits > 2)
        return false;
    int number = 0;
    for (int i = 0; i < digits; ++i) {
        // Stricter than LeadingNumber: " 1" and "1x" are refused here, not read as 1.
        if (status.data[i] < '0' || status.data[i] > '9')
            return false;
        number = number * 10 + (status.data[i] - '0');
    }
    return number >= 1 && number <= ServerInfo::InstanceCount;
}

}

std::optional<StationAnnouncement> Parse(const QByteArray &datagram, QString *error)
{
    return Parse(datagram.constData(), datagram.size(), error);
}

std::optional<StationAnnouncement> Parse(const char *datagram, int size, QString *error)
{
    const std::optional<Layout> layout = Check(datagram, size, error, nullptr);
    if (!layout)
        return std::nullopt;
    // The layout knows only positions, so it must be given the very bytes it was found in.
    return layout->Announcement(datagram);
}

// A hundred stations announce every second: the fields are found in place,
// without copies.
std::optional<Layout> Check(const char *datagram, int size, QString *error, Refusal *refusal)
{
    const Refuse refuse{error, refusal};
    // Exactly 15000 bytes still pass. The listener's receive slots hold one byte more, so a longer
    // datagram arrives cut to 15001 bytes and is caught here.
    if (size > MaxSize) {
        refuse(Refusal::Size, QStringLiteral("datagram of %1 bytes, more than %2").arg(size).arg(int(MaxSize)));
        return std::nullopt;
    }
    std::array<Field, FieldCount> fields;
    int count = 0;
    // Goes from separator to separator: "$A$$B$" gives the fields A and B, since a piece of length
    // 0 is passed over. Without a further "$" the rest of the datagram is the last field.
    for (const char *p = datagram, *end = datagram + size; p < end;) {
        const char *separator = static_cast<const char *>(std::memchr(p, '$', size_t(end - p)));
        const char *fieldEnd = separator ? separator : end;
        if (fieldEnd != p) {
            // Runs of "$" make no empty fields.
            if (count < FieldCount)
                fields[size_t(count)] = {p, int(fieldEnd - p)};
            // Counting goes on past the array's end, where nothing is stored, so that the refusal
            // can tell the real number of fields.
            ++count;
        }
        p = separator ? separator + 1 : end;
    }
    // From here on all twenty entries are set and hold at least one byte, which the searches below
    // rely on.
    if (count != FieldCount) {
        refuse(Refusal::Fields, QStringLiteral("%1 fields instead of %2").arg(count).arg(int(FieldCount)));
        return std::nullopt;
    }
    const Field &id = fields[0];
    if (id.size > ServerInfo::MaxIdentifierLength) {
        refuse(Refusal::IdentifierLength, QStringLiteral("station identifier longer than %1 characters").arg(int(ServerInfo::MaxIdentifierLength)));
        return std::nullopt;
    }
    if (id.holdsNul()) {
        refuse(Refusal::IdentifierNul, QStringLiteral("station identifier holds a zero byte"));
        return std::nullopt;
    }
    if (const Refusal why = identifierUnfit(id); why != Refusal::None) {
        refuse(why, why == Refusal::IdentifierSpace ? QStringLiteral("station identifier holds white space")
                                                    : QStringLiteral("station identifier holds a slash"));
        return std::nullopt;
    }
    Layout layout;
    // An offset from the datagram's start, not a pointer, stays valid when the bytes are copied
    // elsewhere, as the listener does when it gathers several datagrams in one block.
    layout.texts[0] = {int(id.data - datagram), id.size};
    for (int n = 0; n < ServerInfo::InstanceCount; ++n) {
        const Field &status = fields[size_t(1 + n)];
        // Has to come before the checks below, which would refuse this word for its missing
        // instance number. The entry keeps size 0, which no real status text can have.
        if (status.is("EmptyStatus"))
            continue;
        if (status.size > ServerInfo::MaxStatusLength) {
            refuse(Refusal::StatusLength, QStringLiteral("status text of position %1 too long").arg(n + 1));
            return std::nullopt;
        }
        if (status.holdsNul()) {
            refuse(Refusal::StatusNul, QStringLiteral("status text of position %1 holds a zero byte").arg(n + 1));
            return std::nullopt;
        }
        if (!hasInstanceNumber(status)) {
            refuse(Refusal::InstanceNumber, QStringLiteral("status text of position %1 has no instance number 1..16").arg(n + 1));
            return std::nullopt;
        }
        // Stored by position in the datagram; the number that begins the text is checked for its
        // range only.
        layout.texts[size_t(1 + n)] = {int(status.data - datagram), status.size};
    }
    // Fields 1 to 16 were the status texts, so the numbers begin at 17. A field without leading
    // digits reads as 0 and is accepted as such.
    layout.firstCount = LeadingNumber(fields[17].data, fields[17].size);
    layout.secondCount = LeadingNumber(fields[18].data, fields[18].size);
    layout.thirdCount = LeadingNumber(fields[19].data, fields[19].size);
    // Covers the two instance counts, so -1 or 17 refuses the whole datagram; the third value, a
    // flag, is passed on as read.
    for (int count : {layout.firstCount, layout.secondCount}) {
        if (count < 0 || count > ServerInfo::InstanceCount) {
            refuse(Refusal::Count, QStringLiteral("instance count %1 outside 0..16").arg(count));
            return std::nullopt;
        }
    }
    return layout;
}

StationAnnouncement Layout::Announcement(const char *datagram) const
{
    StationAnnouncement a;
    // A deep copy: the announcement stays usable after the receive buffer is filled again. The
    // sender stays empty for the caller to set.
    a.stationId = QByteArray(datagram + texts[0].offset, texts[0].size);
    for (int n = 0; n < ServerInfo::InstanceCount; ++n) {
        const Text &status = texts[size_t(1 + n)];
        if (status.size > 0)
            a.instanceStatus[size_t(n)] = QByteArray(datagram + status.offset, status.size);
    }
    a.firstCount = firstCount;
    a.secondCount = secondCount;
    a.thirdCount = thirdCount;
    return a;
}

}
