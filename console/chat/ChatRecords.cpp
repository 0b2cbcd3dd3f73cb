/*
 * Converts a chat's record to the single text its tab button carries, and back again.
 */
#include "ChatRecords.h"

namespace {
const QString FieldSeparator = QStringLiteral("$*@");
}

QString ChatInfo::ToText(const QString &chatId, const QStringList &participants, bool isConference)
{
    return QString(isConference ? QStringLiteral("1") : QStringLiteral("0")) + FieldSeparator + chatId
           + FieldSeparator + participants.join(QLatin1Char(' '));
}

ChatInfo ChatInfo::FromText(const QString &text)
{
    const QStringList fields = text.split(FieldSeparator, Qt::KeepEmptyParts);
    ChatInfo info;
    // value() gives an empty string for an index past the end, so a text with too few fields needs
    // no bounds check.
    info.IsConference = fields.value(0) == QLatin1String("1");
    info.ChatId = fields.value(1);
    if (fields.size() > 2)
        info.Participants = fields.at(2).split(QLatin1Char(' '), Qt::KeepEmptyParts);
    return info;
}
