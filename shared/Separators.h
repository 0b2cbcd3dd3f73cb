#pragma once
#include <QString>
#include <QStringList>

// Text that goes into a separator-joined command or record would split into two
// fields on the other side. Such text is refused before anything is sent.
//
// Those commands and records carry one byte per character (Latin-1): a character
// beyond it would arrive as "?", so it is refused the same way.
namespace Separators {
// A field that holds a secret (shown as dots) has no character of it named in a
// refusal.
enum class Field { Plain, Secret };
// The text shown when `field` holds `separator`.
QString refusalText(const QString &field, const QString &separator);
// The text shown when `field` holds more than the `limit` characters its
// destination carries whole.
QString lengthRefusalText(const QString &field, int limit);
// The first character of `value` that one byte cannot carry, or an empty text.
QString firstBeyondLatin1(const QString &value);
// `character`, one that one byte cannot carry, as a refusal names it: quoted and
// with its code ("\"Р\" (U+0420)"), as several such letters look like Latin ones.
QString namedBeyondLatin1(const QString &character);
// The text shown when `field` holds a character beyond Latin-1, the first of
// `value`; an empty text when it holds none.
QString beyondLatin1RefusalText(const QString &field, const QString &value, Field kind = Field::Plain);
// True when `value` holds none of `separators` and no character beyond Latin-1.
// Otherwise shows the refusal for the first such separator or character in a
// CMsgBox ("Information") and returns false.
bool checkField(const QString &value, const QString &field, const QStringList &separators,
                Field kind = Field::Plain);
}
