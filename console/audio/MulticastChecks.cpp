#include "MulticastChecks.h"

#include <QRegularExpression>

const char *const MulticastAddressPattern =
    "^([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])"
    "(\\.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])){2}"
    "\\.([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-4])$";

bool IsStreamAddress(const QString &text)
{
    static const QRegularExpression pattern{QLatin1String(MulticastAddressPattern)};
    return pattern.match(text).hasMatch();
}

bool IsStreamPort(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return false;
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}
