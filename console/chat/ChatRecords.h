#pragma once
#include "ValueRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// One open chat. The console keeps no table of its chats: each chat's record
// lives in text form on its tab button in chatsTable (property "ChatInfo"), and
// whoever works on a chat reads it back from there, changes it and writes it back.
struct ChatInfo {
    QString ChatId;             // chats are matched by exact text
    QStringList Participants;   // user IDs; the chat's creator puts the operator's own ID first
    bool IsConference = false;  // members may be added and dropped

    // "1" or "0", the chat ID and the participants joined by single blanks, the
    // three fields joined by "$*@": "1$*@0$*@studio1 field2".
    static QString ToText(const QString &chatId, const QStringList &participants, bool isConference);
    QString ToText() const { return ToText(ChatId, Participants, IsConference); }
    // The exact inverse. Missing fields stay empty (no participants, empty ID,
    // not a conference); only a first field of exactly "1" is a conference.
    static ChatInfo FromText(const QString &text);

    bool operator==(const ChatInfo &o) const
    {
        return ChatId == o.ChatId && Participants == o.Participants && IsConference == o.IsConference;
    }
};

// The contacts of a chat while it is formed, in the order they were added.
struct ConferenceChatRecord {
    QList<ChatSessionInfo> Sessions;
};
