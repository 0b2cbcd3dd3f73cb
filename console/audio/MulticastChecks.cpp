#include "MulticastChecks.h"

#include <QRegularExpression>

// The separators are the pattern's any-character dot.
const char *const MulticastAddressPattern =
    "^([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])"
    "(.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])){2}"
    "(.([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-4]))$";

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
