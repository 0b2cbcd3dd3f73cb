#include "MulticastChecks.h"

#include <QRegularExpression>

// The joiner is any one character that the device and settings commands can carry
// without splitting: not a character of their separators ("$", "#", "+", ",",
// "%&", "?*JUX*?") nor of the address records' (":"), not a line break and not
// one beyond Latin-1 (it would reach the engine as "?").
#define ORVI_STREAM_JOINER "(?![$#+,:%&?*])[^\\n\\x{100}-\\x{10ffff}]"

const char *const MulticastAddressPattern =
    "^([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])"
    "(" ORVI_STREAM_JOINER "([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])){2}"
    "(" ORVI_STREAM_JOINER "([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-4]))$";

#undef ORVI_STREAM_JOINER

bool IsStreamAddress(const QString &text)
{
    static const QRegularExpression pattern{QLatin1String(MulticastAddressPattern)};
    return pattern.match(text).hasMatch();
}

bool IsStreamPort(const QString &text)
{
    // A text that is no number reads 0; the field's own validator lets no more
    // than five digits through.
    bool number = false;
    const qlonglong port = text.toLongLong(&number);
    return !number || port <= 65535;
}
