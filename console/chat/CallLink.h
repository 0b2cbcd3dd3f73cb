#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// What the chats need of the conference code (console/calls).
namespace CallLink {

// Set by the conference code: the participant IDs of the conference line whose
// index text is given, and the first identity list of the running conference
// record with that index text. Unset, or no such conference: empty.
inline std::function<QStringList(const QString &conferenceIndex)> ConferenceLineIds;
inline std::function<QStringList(const QString &conferenceIndex)> ConferenceRecordIds;

}
