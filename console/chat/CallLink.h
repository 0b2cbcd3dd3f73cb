#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// What the chats need of the conference code (console/calls).
namespace CallLink {

// Set by the conference code: the first identity list of the running conference
// record with that index text. Unset, or no such record: empty.
inline std::function<QStringList(const QString &conferenceIndex)> ConferenceRecordIds;

}
