/*
 * Puts a character-range test in front of the shared e-mail rule.
 */
#include "AdminFieldChecks.h"

#include "FieldChecks.h"

namespace AdminFieldChecks {

bool IsPrintableLatin1(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // 0x7F to 0x9F are control characters; 0xE9 passes.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0xff)
            return false;
    }
    return true;
}

bool IsEmail(const QString &text)
{
    return IsPrintableLatin1(text) && FieldRules::Email(text);
}

}
