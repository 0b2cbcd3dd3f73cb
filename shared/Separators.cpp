/*
 * Builds the refusal texts for entered values and shows the first that applies. checkField tries
 * the separators in list order, then looks for a character above U+00FF, and stops at the first
 * problem, so one call shows one refusal at most.
 */
#include "Separators.h"
#include "CMsgBox.h"

#include <QVector>

namespace Separators {

QString refusalText(const QString &field, const QString &separator)
{
    // One arg() call takes both, so a "%2" inside `field` is not replaced in turn.
    return QStringLiteral("%1 must not contain \"%2\".").arg(field, separator);
}

QString lengthRefusalText(const QString &field, int limit)
{
    return QStringLiteral("%1 must not be longer than %2 characters.").arg(field).arg(limit);
}

QString firstBeyondLatin1(const QString &value)
{
    // Goes by code points, so a character stored as a surrogate pair comes back whole.
    for (const uint c : value.toUcs4())
        if (c > 0xff)
            return QString::fromUcs4(&c, 1);
    return QString();
}

QString namedBeyondLatin1(const QString &character)
{
    const QVector<uint> codes = character.toUcs4();
    const uint code = codes.isEmpty() ? 0 : codes.first();
    return QStringLiteral("\"%1\" (U+%2)").arg(character, QString::number(code, 16).toUpper().rightJustified(4, '0'));
}

QString beyondLatin1RefusalText(const QString &field, const QString &value, Field kind)
{
    const QString beyond = firstBeyondLatin1(value);
    if (beyond.isEmpty())
        return QString();
    // A letter of a secret shown in the clear would give it away.
    if (kind == Field::Secret)
        return QStringLiteral("%1 must not contain a character beyond Latin-1.").arg(field);
    return QStringLiteral("%1 must not contain %2.").arg(field, namedBeyondLatin1(beyond));
}

bool checkField(const QString &value, const QString &field, const QStringList &separators, Field kind)
{
    for (const QString &sep : separators) {
        // Every text contains the empty string, so an empty separator would refuse any value.
        if (!sep.isEmpty() && value.contains(sep)) {
            CMsgBox box("Information", refusalText(field, sep));
            return false;
        }
    }
    if (const QString refusal = beyondLatin1RefusalText(field, value, kind); !refusal.isEmpty()) {
        CMsgBox box("Information", refusal);
        return false;
    }
    return true;
}

}
