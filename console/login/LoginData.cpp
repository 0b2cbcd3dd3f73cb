/*
 * Turns the engine's sign-in and login-data texts into typed values and defines the globals an
 * applied login is kept in. The record readers split at a separator, check the least number of
 * fields and index only after that, so a short reply gives nothing instead of a read past its end.
 * CheckParts runs the identity and device-state readers over the split login data, so that a
 * damaged reply can be refused as a whole. The readers write no global; storing a result is left
 * to the caller.
 */
#include "LoginData.h"
#include "EngineCommand.h"
#include "LoggedInScreen.h"

LoginIdentityRecord LoginIdentity;
bool LoginDataLoaded = false;
bool PhonebookLoaded = false;
QStringList &InputDeviceList = InputDeviceNames;
QStringList &OutputDeviceList = OutputDeviceNames;

namespace LoginData {

namespace {

// The SIP port as the engine gives it, in decimal. A text that is no number, or a
// number no port can have (below 0 or above 65535), reads 0: no port.
int port(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && value >= 0 && value <= 65535 ? value : 0;
}

// An empty or non-decimal text gives the fallback, which lets an index read -1 where a volume
// reads 0.
int number(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

QStringList nonEmptySplit(const QString &text, QChar separator)
{
    QStringList out;
    for (const QString &item : text.split(separator))
        if (!item.isEmpty())
            out << item;
    return out;
}

}

std::optional<SignInReply> ParseSignInReply(const QByteArray &reply)
{
    const QStringList f = QString::fromLatin1(reply).split(QLatin1Char('$'));
    if (reply.isEmpty() || f.size() < 5)
        return std::nullopt;
    SignInReply r;
    r.firstName = f[0];
    r.lastName = f[1];
    r.stationId = f[2];
    r.localIp = f[3];
    r.sipPort = port(f[4]);
    // value(5) gives an empty string where the field is missing, so a five-field reply passes with
    // no records; splitting an empty text would give one empty item.
    if (!f.value(5).isEmpty())
        r.fixedIpItems = f[5].split(QLatin1Char('#'));
    return r;
}

QList<FixedIpContact> ParseFixedIpItems(const QStringList &items)
{
    QList<FixedIpContact> out;
    for (const QString &item : items) {
        if (item.isEmpty())
            continue;
        const QStringList p = item.split(QLatin1Char(','));
        if (p.size() < 4)
            continue;
        // Parts past the fourth are ignored.
        out.append({p[0], p[1], p[2], p[3]});
    }
    return out;
}

std::optional<IdentityPart> ParseIdentityPart(const QString &part)
{
    const QStringList f = part.split(QLatin1Char('$'));
    if (f.size() < 8)
        return std::nullopt;
    IdentityPart r;
    r.identity = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], port(f[7])};
    if (!f.value(8).isEmpty())
        r.fixedIpItems = f[8].split(QLatin1Char('#'));
    return r;
}

QStringList ParseContactsPart(const QString &part)
{
    QStringList out;
    for (const QString &item : part.split(QLatin1Char('#'))) {
        QStringList fields = item.split(QLatin1Char('$'));
        if (fields.value(0).isEmpty())
            continue;
        // Padding and then cutting leaves exactly four texts: "7$Ann" becomes 7, Ann and two empty
        // ones, so contact n starts at index 4n, counted from 0.
        while (fields.size() < 4)
            fields << QString();
        out << fields.mid(0, 4);
    }
    return out;
}

QStringList ParseDeviceListPart(const QString &part)
{
    return nonEmptySplit(part, QLatin1Char('#'));
}

QStringList ParseCodecPart(const QString &part)
{
    return part.split(QLatin1Char('$'));
}

std::optional<QStringList> ParseSettingsSections(const QString &part)
{
    const QStringList sections = part.split(QStringLiteral("%&"));
    if (sections.size() != 3)
        return std::nullopt;
    return sections;
}

std::optional<DeviceState> ParseDeviceStatePart(const QString &part)
{
    const QStringList f = part.split(QLatin1Char('$'));
    // The minimum of 30 covers the highest index read below, 29.
    if (part.isEmpty() || f.size() < DeviceStateMinFields)
        return std::nullopt;
    DeviceState s;
    s.saveCaption = f[0];
    s.inputDeviceName = f[4];
    s.inputDeviceIndex = number(f[5], -1);
    s.inputVolume = number(f[7], 0);
    s.inputMute = number(f[8], 0);
    s.onAirDeviceIndex = number(f[15], -1);
    s.onAirVolume = number(f[17], 0);
    s.onAirMute = number(f[18], 0);
    s.outgoingCodecIndex = number(f[28], -1);
    s.incomingCodecIndex = number(f[29], -1);
    return s;
}

Check CheckParts(const QStringList &parts)
{
    // The count goes first because parts[0] and parts[7] are indexed after it.
    if (parts.size() != EngineCommand::LoginDataPartCount)
        return Check::WrongPartCount;
    if (!ParseIdentityPart(parts[0]))
        return Check::BadIdentity;
    // A reply cut at the receive limit loses the end of its last part.
    if (!parts[7].isEmpty() && !ParseDeviceStatePart(parts[7]))
        return Check::TruncatedDeviceState;
    return Check::Complete;
}

}
