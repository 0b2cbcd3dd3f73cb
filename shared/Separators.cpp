#include "Separators.h"
#include "CMsgBox.h"

#include <QVector>

namespace Separators {

QString refusalText(const QString &field, const QString &separator)
{
    return QStringLiteral("%1 must not contain \"%2\".").arg(field, separator);
}

QString lengthRefusalText(const QString &field, int limit)
{
    return QStringLiteral("%1 must not be longer than %2 characters.").arg(field).arg(limit);
}

QString firstBeyondLatin1(const QString &value)
{
    for (const uint c : value.toUcs4())
        if (c > 0xff)
            return QString::fromUcs4(&c, 1);
    return QString();
}

bool checkField(const QString &value, const QString &field, const QStringList &separators)
{
    for (const QString &sep : separators) {
        if (!sep.isEmpty() && value.contains(sep)) {
            CMsgBox box("Information", refusalText(field, sep));
            return false;
        }
    }
    const QString beyond = firstBeyondLatin1(value);
    if (!beyond.isEmpty()) {
        CMsgBox box("Information", refusalText(field, beyond));
        return false;
    }
    return true;
}

}
