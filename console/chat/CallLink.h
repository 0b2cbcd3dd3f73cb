#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class MainScreen;

// What the chats need of the call code (console/calls). Each operation runs the
// call code's own slot when the console has it; until then the least form below
// runs, which covers only the chat half of the connect action.
namespace CallLink {

// MainScreen::ToggleContactSelection(key): ticks the chat box of exactly the row
// the key names (a server contact's identity, or "address:port:..." of a
// fixed-IP contact), unticks every other, then runs the connect action.
void ToggleContactSelection(MainScreen *window, const QString &key);

// MainScreen::OnConnectPressed(): least form: the ticked chat boxes become the
// chat selection, which opens (or finds) the chat; both selections are emptied.
void ConnectPressed(MainScreen *window);

// Set by the conference code: the participant IDs of the conference line whose
// index text is given, and the first identity list of the running conference
// record with that index text. Unset, or no such conference: empty.
inline std::function<QStringList(const QString &conferenceIndex)> ConferenceLineIds;
inline std::function<QStringList(const QString &conferenceIndex)> ConferenceRecordIds;

}
