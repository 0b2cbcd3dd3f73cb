#pragma once
#include "ValueRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The conference code's rules that need no widget: the record that starts a
// conference, the status texts composed after a participant state change, the
// participant list of a rebuilt conference page, and the engine's description
// of its current call ("14", also part 7 of the login data).

// A conference to be started: its name and the contacts to call, in selection order.
struct ConfCallUsers {
    QString Name;
    QList<ChatSessionInfo> Contacts;
};

namespace ConferenceRules {

// The status texts for the members of conference `name` after a state change:
// one text per member once the first position differs, none when nothing
// changed or the identities and new states differ in length. `ownSip` is the
// operator's SIP address text, `ownUser` the user ID.
QStringList StatusTexts(const QString &name, const QStringList &identities, const QStringList &newStates,
                        const QStringList &oldStates, const QString &ownSip, const QString &ownUser);

// The participant index list of a conference page after `contact` (a phonebook
// position, -1 when the participant is no phonebook contact) is added or
// removed; `position` names the entry a removed non-contact had.
QList<int> ChangeParticipants(QList<int> list, int contact, bool add, int position);

// One participant entry of the call description: "a+code+b+state+c+d" or
// "x+codec+state"; any other form is skipped and sets nothing.
struct MirroredParticipant {
    bool used = false;
    bool hasCodec = false;
    QString codec;
    QString state;
};

// The engine's current call, field by field (the numbers are the "$"-positions).
struct CallStateRecord {
    QString caption;                  // 0
    int pageMode = 0;                 // 1: 1 host page with meters
    QList<int> contactIndices;        // 3: "*"-separated phonebook positions, at most eight
    QString inputDeviceName;          // 4
    int inputDeviceIndex = 0;         // 5
    int inputVolume = 0;              // 7: 0..10
    bool inputMuted = false;          // 8
    QString outputDeviceName;         // 14
    int outputDeviceIndex = 0;        // 15
    int outputVolume = 0;             // 17: 0..10
    bool outputMuted = false;         // 18
    int outgoingCodec = 0;            // 28
    int incomingCodec = 0;            // 29
    QString jitterTolerance;          // 30
    bool inputAgc = false;            // 31
    bool outputAgc = false;           // 32
    bool recording = false;           // 39
    QList<MirroredParticipant> participants;   // 40: "*JUX*"-separated, at most eight
};

enum : int { CallStateFieldCount = 41, MaxMirroredParticipants = 8 };

// The record of exactly 41 fields; any other count is refused, with the reason
// in `error`. A numeric field that is not a number counts as 0. More than eight
// participants are cut to eight, said in `note`.
std::optional<CallStateRecord> ParseCallState(const QStringList &fields, QString *error = nullptr,
                                              QString *note = nullptr);

// The call line the engine's call belongs to, given the phonebook positions of
// the call's participants and of each line's participants (in column order):
// the current line when it shares a participant with the call, else the first
// line that does; -1 when none does and the call needs a page of its own.
int MirrorLine(const QList<int> &callParticipants, const QList<QList<int>> &lines, int current);

}
