/*
 * Turns the settings text into a Stored and back into typed values, and checks the text of single
 * fields. ParseStored splits the text into sections and then entries; HoldsSaved compares two such
 * results, using SetByTheDialog to choose the positions that count. The port checks build on
 * IsDigits and digitValue, and ApplyFontText reads what FontText writes. Apart from constants
 * built on first use, no state is kept between calls.
 */
#include "SettingsList.h"

#include "LoginData.h"

#include <QRegularExpression>

namespace SettingsList {

namespace {

// The order must match Position, because Key() indexes this table with it. The compiler rejects
// too many entries but not too few: a missing one would leave a null at the end.
const char *const Keys[Count] = {
    "Incoming Codec:", "Incoming Codec Index:", "Outgoing Codec:", "Outgoing Codec Index:", "Call Type:",
    "Call Type Dialog:", "Input Source:", "Input Source Index:", "Ring Output Source:", "Ring Output Source Index:",
    "On Air Mix Output Source:", "On Air Mix Output Source Index:", "Monitoring Output Source:",
    "Monitoring Output Source Index:", "STL Mode:", "STL Transmitter:", "Metadata Interface:",
    "Metadata Interface Index:", "Metadata Protocol:", "Metadata Protocol Index:", "Metadata Destination:",
    "AD Sender:", "AD Sender Port:", "AD Receiver:", "AD Receiver Port:", "Auto Dial:", "Auto Ans:",
    "Auto Reconnect:", "Auto Launch Status:", "Allow Anonymous Calls:", "Current Status:", "Call AutoReconnect:",
    "Auto Call Mode:", "Call Status:", "Chat Color:", "Chat Font:", "Jitter Tolerance:", "STUN Status:",
    "RTP Fixed Port:", "RTCP Fixed Port:", "Use Estimated SR:", "Mute Ringtone:", "Use Error Concealment:",
    "Auto Login Status:", "Metadata PTS Update:", "Audio Delay:", "Audio Delay Index:", "Jitter Tolerance:",
    "Jitter Tolerance Index:", "Input Multicast BD:", "Input Multicast EN:", "Input Interface IP:",
    "Input Multicast IP:", "Input Multicast NC:", "Input Multicast Port:", "Input Multicast SR:",
    "Output Multicast BD:", "Output Multicast EN:", "Output Interface IP:", "Output Multicast IP:",
    "Output Multicast NC:", "Output Multicast Port:", "Output Multicast SR:", "Use Audio Strching:",
};

}

// A position outside 0 to Count - 1 gives an empty string instead of reading past the table.
QString Key(int position)
{
    return position >= 0 && position < Count ? QString::fromLatin1(Keys[position]) : QString();
}

const QStringList &ValueSeparators()
{
    static const QStringList s = {"$", "%&", "?*JUX*?"};
    return s;
}

const QStringList &IdentitySeparators()
{
    static const QStringList s = {"$", "#", "%&", "?*JUX*?"};
    return s;
}

// split() keeps empty fields, so an unset value still holds its place. A stray "$" inside a value
// would make 65 fields, and the whole text is then refused rather than read with shifted
// positions.
std::optional<Stored> ParseStored(const QString &part)
{
    const std::optional<QStringList> sections = LoginData::ParseSettingsSections(part);
    if (!sections)
        return std::nullopt;
    Stored s;
    s.values = sections->at(0).split(QLatin1Char('$'));
    if (s.values.size() != Count)
        return std::nullopt;
    s.autoDial = sections->at(1).split(QLatin1Char('$'));
    s.allowedCallers = sections->at(2).split(QLatin1Char('$'));
    return s;
}

namespace {

// Splitting an empty section yields one empty entry, not an empty list; without this step, an
// empty list and a list holding one empty entry would differ. "a$$b" and "a$b" also become equal.
QStringList entries(QStringList list)
{
    list.removeAll(QString());
    return list;
}

}

// Leaves out 30, 36 and the run 49 to 62, so 63, which follows the multicast records, is still
// compared.
bool SetByTheDialog(int position)
{
    return position != CurrentStatus && position != SavedJitterTolerance
        && (position < InputMulticastBD || position > OutputMulticastSR);
}

bool HoldsSaved(const Stored &held, const Stored &sent)
{
    // The sizes come first: at(i) below needs an entry for every position in both lists.
    if (held.values.size() != Count || sent.values.size() != Count)
        return false;
    for (int i = 0; i < Count; ++i) {
        if (SetByTheDialog(i) && held.values.at(i) != sent.values.at(i))
            return false;
    }
    return entries(held.autoDial) == entries(sent.autoDial)
        && entries(held.allowedCallers) == entries(sent.allowedCallers);
}

// A number too large for int also gives 0, as does an empty text.
int Number(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

bool IsDigits(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

namespace {
// The digits' value, up to the first value beyond any port (leading zeros go).
qint64 digitValue(const QString &text)
{
    // Stopping early keeps v small however long the text is: "99999999999" ends at 99999, while
    // "00080" gives 80. The result is exact up to 65536, which is enough for the two comparisons
    // below.
    qint64 v = 0;
    for (const QChar c : text)
        if ((v = v * 10 + c.digitValue()) > 65536)
            break;
    return v;
}
}

// The digit test comes first because it refuses an empty text, which digitValue would read as 0,
// and letters, which have no digit value.
bool IsPort(const QString &text)
{
    return IsDigits(text) && digitValue(text) <= 65535;
}

// "65534" passes, as 65535 is still a port; "65535" fails.
bool IsRtpPort(const QString &text)
{
    return IsDigits(text) && digitValue(text) + 1 <= 65535;
}

bool IsDestinationAddress(const QString &text)
{
    // The dots are the pattern's any-character dot, as the check has them.
    static const QRegularExpression address(QStringLiteral(
        "^([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])"
        "(.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])){2}"
        "(.([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5]))$"));
    return address.match(text).hasMatch();
}

// An underlined 10 point Arial of weight 50 gives "1*0*0*Arial*10*50". The field order is fixed by
// ApplyFontText, which reads by index.
QString FontText(const QFont &font)
{
    return QStringList{font.underline() ? "1" : "0", font.strikeOut() ? "1" : "0", font.italic() ? "1" : "0",
                       font.family(), QString::number(font.pointSize()), QString::number(font.weight())}
        .join(QLatin1Char('*'));
}

bool ApplyFontText(const QString &text, QFont &font)
{
    const QStringList f = text.split(QLatin1Char('*'));
    // The count is checked before anything is set, so a refused text changes nothing. A family
    // name holding "*" would make more than six fields and be refused too.
    if (f.size() != 6)
        return false;
    font.setUnderline(Number(f[0]) != 0);
    font.setStrikeOut(Number(f[1]) != 0);
    font.setItalic(Number(f[2]) != 0);
    font.setFamily(f[3]);
    // A size or weight the font cannot take leaves its present one.
    if (Number(f[4]) > 0)
        font.setPointSize(Number(f[4]));
    if (Number(f[5]) >= 0 && Number(f[5]) <= 99)
        font.setWeight(Number(f[5]));
    return true;
}

}
