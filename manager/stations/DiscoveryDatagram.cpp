#include "DiscoveryDatagram.h"

#include <limits>

namespace DiscoveryDatagram {

int LeadingNumber(const QByteArray &field)
{
    int i = 0;
    const int n = field.size();
    while (i < n && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    qint64 value = 0;
    for (; i < n && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            value = qint64(std::numeric_limits<int>::max()) + 1;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return int(value);
}

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool isDecimal(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}

std::optional<StationAnnouncement> Parse(const QByteArray &datagram, QString *error)
{
    if (datagram.size() > MaxSize) {
        fail(error, QStringLiteral("datagram of %1 bytes, more than %2").arg(datagram.size()).arg(int(MaxSize)));
        return std::nullopt;
    }
    QList<QByteArray> fields = datagram.split('$');
    fields.removeAll(QByteArray());
    if (fields.size() != FieldCount) {
        fail(error, QStringLiteral("%1 fields instead of %2").arg(fields.size()).arg(int(FieldCount)));
        return std::nullopt;
    }
    StationAnnouncement a;
    a.stationId = fields.at(0);
    if (a.stationId.size() > ServerInfo::MaxIdentifierLength || a.stationId.contains('\0')) {
        fail(error, QStringLiteral("station identifier longer than %1 characters").arg(int(ServerInfo::MaxIdentifierLength)));
        return std::nullopt;
    }
    for (int n = 0; n < ServerInfo::InstanceCount; ++n) {
        const QByteArray &field = fields.at(1 + n);
        if (field == "EmptyStatus")
            continue;
        if (field.size() > ServerInfo::MaxStatusLength || field.contains('\0')) {
            fail(error, QStringLiteral("status text of position %1 too long").arg(n + 1));
            return std::nullopt;
        }
        const QByteArray number = field.left(field.indexOf(','));
        if (!isDecimal(number) || number.size() > 2 || number.toInt() < 1 || number.toInt() > ServerInfo::InstanceCount) {
            fail(error, QStringLiteral("status text of position %1 has no instance number 1..16").arg(n + 1));
            return std::nullopt;
        }
        a.instanceStatus[size_t(n)] = field;
    }
    a.firstCount = LeadingNumber(fields.at(17));
    a.secondCount = LeadingNumber(fields.at(18));
    a.thirdCount = LeadingNumber(fields.at(19));
    for (int count : {a.firstCount, a.secondCount}) {
        if (count < 0 || count > ServerInfo::InstanceCount) {
            fail(error, QStringLiteral("instance count %1 outside 0..16").arg(count));
            return std::nullopt;
        }
    }
    return a;
}

}
