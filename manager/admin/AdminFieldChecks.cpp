#include "AdminFieldChecks.h"

#include <QRegularExpression>

namespace {

bool matches(const QString &text, const char *pattern)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    return re.match(text).hasMatch();
}

}

namespace AdminFieldChecks {

bool IsName(const QString &text)
{
    return matches(text, "^([a-z,A-Z,0-9, ]+)$");
}

bool IsId(const QString &text)
{
    return matches(text, "^([a-z,A-Z,0-9]+)$");
}

bool IsPassword(const QString &text)
{
    return matches(text, "^([a-z,A-Z,0-9,@,#,$,%,^,&,*]+)$");
}

bool IsEmail(const QString &text)
{
    return IsPrintableLatin1(text)
           && matches(text, "^([a-z,A-Z,0-9,\\-,_,.]+[@]{1,1}[a-z,A-Z,\\-,_]+[.]{1,1}[a-z,A-Z]+[.]*[a-z,A-Z]*)\\S+$");
}

bool IsPrintableLatin1(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0xff)
            return false;
    }
    return true;
}

}
