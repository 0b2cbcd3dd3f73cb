#pragma once
#include <QString>
#include <QStringList>

// Text that goes into a separator-joined command or record would split into two
// fields on the other side. Such text is refused before anything is sent.
namespace Separators {
// The text shown when `field` holds `separator`.
QString refusalText(const QString &field, const QString &separator);
// True when `value` holds none of `separators`. Otherwise shows the refusal for the
// first separator found in a CMsgBox ("Information") and returns false.
bool checkField(const QString &value, const QString &field, const QStringList &separators);
}
