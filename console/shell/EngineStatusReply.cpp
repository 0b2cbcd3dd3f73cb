/*
 * Cuts the reply at "+", then its first field at "#" and "$" and its second at "$", and fills a
 * local result that replaces the caller's only after both count checks pass.
 */
#include "EngineStatusReply.h"

bool ParseEngineStatusReply(const QByteArray &reply, EngineStatusReply &out)
{
    const QStringList fields = QString::fromLatin1(reply).split(QLatin1Char('+'));
    if (fields.size() != 6)
        return false;
    const QStringList levels = fields.at(1).split(QLatin1Char('$'));
    if (levels.size() < 5)
        return false;

    EngineStatusReply r;
    const QStringList items = fields.at(0).split(QLatin1Char('#'));
    if (items.first() != QLatin1String("-1")) {
        // For "7$1$x#8$2" the first item adds three strings and the second adds none, which keeps
        // the flat list in steps of three.
        for (const QString &item : items) {
            const QStringList parts = item.split(QLatin1Char('$'));
            if (parts.size() == 3)
                r.presence << parts;
        }
    }
    for (int i = 0; i < 5; ++i)
        r.levels[i] = levels.at(i).trimmed().toInt();   // not a number: 0
    r.callState = fields.at(2);
    r.codec = fields.at(3);
    r.status5 = fields.at(4);
    r.status6 = fields.at(5);
    out = r;
    return true;
}
