/*
 * Decodes a station's interface descriptions and builds the requests for its network settings.
 * NetworkInterfaceReply::Decode only cuts a reply into raw records; NetworkInterfaceRecord::Decode
 * turns one of them into name, addresses and DHCP flag. For dotted text, Parts splits without
 * judging and IsAddressPart judges a single part.
 */
#include "NetworkSettings.h"

#include "StationMessage.h"

#include <QtEndian>

std::optional<NetworkInterfaceRecord> NetworkInterfaceRecord::Decode(const QByteArray &bytes)
{
    // The exact size keeps the fixed offsets below in range; the last read covers bytes 612 to
    // 615.
    if (bytes.size() != Size)
        return std::nullopt;
    NetworkInterfaceRecord r;
    r.name = FixedText::Of(bytes.mid(260, 260));
    for (int i = 0; i < AddressCount; ++i)
        r.addresses[size_t(i)] = FixedText::Of(bytes.mid(520 + 16 * i, 16));
    r.dhcp = qFromLittleEndian<qint32>(bytes.constData() + 612);
    return r;
}

std::optional<NetworkInterfaceReply> NetworkInterfaceReply::Decode(const QByteArray &reply, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (reply.isEmpty())
        return fail(QStringLiteral("the interface reply is empty"));
    // The table holds two records: a count outside 0 to 2 is taken as the
    // nearest of them, so a station that overstates it still gives its two.
    const int count = qBound(0, int(qint8(reply.at(0))), 2);
    // The count byte is read as signed, so 255 becomes -1 and then 0. Two records need 1 + 2 * 616
    // = 1233 bytes.
    const int needed = 1 + NetworkInterfaceRecord::Size * count;
    if (reply.size() < needed)
        return fail(QStringLiteral("the interface reply holds %1 bytes, %2 interfaces need %3")
                        .arg(reply.size())
                        .arg(count)
                        .arg(needed));
    NetworkInterfaceReply r;
    r.count = count;
    // Both slots are filled whatever the count. In a 617-byte reply nothing is left for the
    // second, and padding makes it 616 zeros, the size the record decoder insists on.
    for (int i = 0; i < 2; ++i)
        r.records[size_t(i)] =
            reply.mid(1 + NetworkInterfaceRecord::Size * i, NetworkInterfaceRecord::Size)
                .leftJustified(NetworkInterfaceRecord::Size, '\0', true);
    return r;
}

namespace NetworkSettings {

std::array<QString, 4> Parts(const QByteArray &address)
{
    std::array<QString, 4> out;
    const QList<QByteArray> parts = address.split('.');
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        out[size_t(i)] = QString::fromLatin1(parts.at(i));
    return out;
}

bool IsAddressPart(const QString &part)
{
    // The length limit also keeps toInt far from overflow. Leading zeros pass, so 007 is accepted,
    // while 256 fails at the last test.
    if (part.isEmpty() || part.size() > 3)
        return false;
    for (QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return part.toInt() <= 255;
}

QByteArray Request(const QByteArray &stationId, bool dhcp, int interfaceIndex,
                   const std::array<QByteArray, NetworkInterfaceRecord::AddressCount> &addresses)
{
    // Two bytes and five 16-byte fields make 82; the caller's array order decides which address
    // lands where.
    QByteArray payload;
    payload.append(char(dhcp ? 1 : 0));
    payload.append(char(interfaceIndex & 0xff));
    for (const QByteArray &a : addresses)
        payload += FixedText::Field(a, 16);
    return StationMessage::Build(StationMessage::NetworkSettings, stationId, payload);
}

QByteArray Request19(const QByteArray &stationId, quint64 channelId)
{
    return PreprocRequest::Build(PreprocRequest::NetworkFollowUp, stationId, channelId);
}

std::pair<qint32, qint32> Reply19Numbers(const QByteArray &reply)
{
    // Padding keeps both reads in range for a short reply: the five bytes 1, 0, 0, 0, 2 give 1 and
    // 2.
    const QByteArray b = reply.left(8).leftJustified(8, '\0');
    return {qFromLittleEndian<qint32>(b.constData()), qFromLittleEndian<qint32>(b.constData() + 4)};
}

}
