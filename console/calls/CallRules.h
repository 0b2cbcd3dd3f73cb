#pragma once
#include "ValueRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The call code's rules that need no widget: identity forms, the texts of the
// dial and hang-up paths, the selection check against running call lines and the
// end-of-call notice. All of them are pure functions of their arguments.

// One conference line's participants (one record per conference line, found by
// its name, the ConferenceIndex of the line's tab). The three lists are parallel.
struct ConfCallParticipant {
    bool Hosted = false;          // this console dialled the participants
    QString Name;
    QStringList Identities;       // stored form: a SIP identity or an IPv4 address
    QStringList BackendIndexes;   // the engine's line index of each, decimal text
    QStringList States;           // "Trying" when added
};

// A selected contact that is already in a running call line.
struct RunningCallMatch {
    QString Identity;             // display form
    int BackendIndex = -1;        // the engine's index of that line, -1 when no line carries it
};

// What the selection check needs of one column of the calls table.
struct CallLineView {
    bool HasTab = false;
    int ConferenceTab = 0;        // 0 single call, 1 conference line
    QString ConferenceIndex;
    bool HasName = false;
    QString ProfileID;            // the single call's remote party
    int BackendIndex = -1;
};

namespace CallRules {

// The text before the first "@" (all of it without "@").
QString UserPart(const QString &identity);
// `suffix` ("@" + server address) appended when the identity has no "@".
QString StoredForm(const QString &identity, const QString &suffix);
// `suffix` taken off the end, unless the identity is an IPv4 address.
QString DisplayForm(const QString &identity, const QString &suffix);
// The second ":"-field (after the first ":" up to the next one); the whole text without ":".
QString TextAfterColon(const QString &text);

// A call line's caption: the first four characters and "..".
QString LineCaption(const QString &name);
// A tile's name: names longer than six characters cut to six and "..".
QString TileName(const QString &name);

// Style sheets of a call line's tab: the current line and every other line.
extern const char *const CurrentTabStyle;
extern const char *const OtherTabStyle;
// The name label of a call line.
extern const char *const NameLabelStyle;   // "QLabel{font:  10px;color:gray;}"

// The place-call command's target: refused when empty or holding the
// command's separator "$"; the text shown then, or an empty text.
QString DialTargetError(const QString &target);

// What the console shows for the place-call reply (an empty text: nothing).
// "Participant Offline" and "Participant in server login" have their own texts;
// "Call Success", an empty reply and anything else are silent. A reply longer
// than the command's reply cap is never read (the exchange reads at most that).
QString PlaceCallReplyText(const QByteArray &reply);
// True when the reply refuses the call (the two texts above).
bool PlaceCallRefused(const QByteArray &reply);

// The engine's call state once its call is over ("Idle", "Disconnected",
// "Destroyed"); a call on hold or still being set up is not.
bool EngineCallEnded(const QString &state);

// "Call is already in progress with a,b." for the matches.
QString RunningCallsText(const QList<RunningCallMatch> &matches);

// The selection check: 4 when a selected contact is offline, 3 or 2 for the
// conference cases that restrict the call type, 0 when selected contacts are in
// running call lines (listed in `matches`, conferences first), 1 otherwise or
// when no match list is given. With no call line left the stale conference
// records are deleted first.
struct SelectionContext {
    std::function<int(const QString &userPart)> presence;   // 0 when unknown
    int callLineCount = 0;
    QList<ConfCallParticipant> *records = nullptr;
    QList<CallLineView> lines;                               // the calls table's columns in order
    QStringList phonebookIdentities;                         // identity of each phonebook contact
    QString suffix;                                          // "@" + server address
};
int CheckSelectionAgainstCalls(const QList<ChatSessionInfo> &selection, QList<RunningCallMatch> *matches,
                               const SelectionContext &context);

// The end-of-call notice "CALL_END*<sender>[*<conference>]".
struct CallEndNotice {
    QString Sender;
    QString Conference;
    bool HasConference = false;   // exactly three fields
};
// Nothing for any other text (another kind, more than three fields, no sender).
std::optional<CallEndNotice> ParseCallEndNotice(const QString &text);
// A notice speaks for its sender only when it came from that sender's address:
// the named sender is a dotted IPv4 address equal to the connection's.
bool NoticeFromNamedSender(const CallEndNotice &notice, const QString &senderAddress);

}
