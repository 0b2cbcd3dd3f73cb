#include "Separators.h"
#include "CMsgBox.h"

namespace Separators {

QString refusalText(const QString &field, const QString &separator)
{
    return QStringLiteral("%1 must not contain \"%2\".").arg(field, separator.toHtmlEscaped());
}

bool checkField(const QString &value, const QString &field, const QStringList &separators)
{
    for (const QString &sep : separators) {
        if (!sep.isEmpty() && value.contains(sep)) {
            CMsgBox box("Information", refusalText(field, sep));
            return false;
        }
    }
    return true;
}

}
