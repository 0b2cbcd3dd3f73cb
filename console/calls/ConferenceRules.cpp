/*
 * Works out, on plain lists and texts, what the conference code has to send or show: the members'
 * status texts, the participant list after a change, the fields of a call description and the line
 * that call belongs to. The functions share no state and hand back their result, so a caller has
 * to store it. The phonebook positions ParseCallState reads are of the kind MirrorLine compares.
 */
#include "ConferenceRules.h"


namespace ConferenceRules {

QStringList StatusTexts(const QString &name, const QStringList &identities, const QStringList &newStates,
                        const QStringList &oldStates, const QString &ownSip, const QString &ownUser)
{
    // Equal lengths also keep newStates.at(j) in range below, where j runs over the identities.
    if (newStates == oldStates || identities.size() != newStates.size())
        return {};
    const QString sep = QStringLiteral("$*@");
    QStringList texts;
    for (const QString &member : identities) {
        QStringList entries;
        for (int j = 0; j < identities.size(); ++j) {
            const QString &id = identities.at(j);
            // In the text for one member, that member's entry names the operator instead: with
            // identities m1 and m2, the text for m1 lists ownUser and m2. An identity holding an @
            // is replaced by the SIP address.
            const QString part = id.contains(member) ? (id.contains(QLatin1Char('@')) ? ownSip : ownUser) : id;
            entries << part + QStringLiteral("#%#") + newStates.at(j);
        }
        texts << QStringLiteral("J?U?X?STATUS") + sep + name + sep + entries.join(sep);
    }
    return texts;
}

QList<int> ChangeParticipants(QList<int> list, int contact, bool add, int position)
{
    if (add) {
        if (contact >= 0) {
            // A contact already shown keeps its one tile.
            if (!list.contains(contact))
                list.append(contact);
            return list;
        }
        // Starting at 0 makes the first placeholder -1; in [4, -1, -2] the lowest is -2, so the
        // new entry is -3.
        int lowest = 0;
        for (int v : list)
            lowest = qMin(lowest, v);
        list.append(lowest - 1);
        return list;
    }
    if (contact >= 0) {
        list.removeOne(contact);
        return list;
    }
    if (position < 0 || position >= list.size())
        return list;
    // The lowest placeholder takes over the number that went: [3, -1, -2, -3] without position 1
    // is [3, -2, -3] and becomes [3, -2, -1]. When the lowest itself went, nothing is left to
    // renumber.
    const int gone = list.takeAt(position);
    // The placeholders stay -1, -2, ... without a gap.
    int smallest = -1;
    for (int i = 0; i < list.size(); ++i) {
        if (smallest < 0 || list.at(i) < list.at(smallest))
            smallest = i;
    }
    if (smallest >= 0 && list.at(smallest) < gone)
        list[smallest] = gone;
    return list;
}

namespace {

// A decimal integer field; anything that is not one (empty, a word, a number too
// large for an int) counts as 0.
int number(const QString &field)
{
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    return ok ? value : 0;
}

}

std::optional<CallStateRecord> ParseCallState(const QStringList &fields, QString *error, QString *note)
{
    auto fail = [error](const QString &why) -> std::optional<CallStateRecord> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (fields.size() != CallStateFieldCount)
        return fail(QStringLiteral("%1 fields, not %2").arg(fields.size()).arg(int(CallStateFieldCount)));

    // Positions read as numbers. The other slots of values stay 0, so a further numeric field must
    // be listed here before it is used below.
    const int numeric[] = {1, 5, 7, 8, 15, 17, 18, 28, 29, 31, 32, 39};
    int values[CallStateFieldCount] = {};
    for (int field : numeric)
        values[field] = number(fields.at(field));

    CallStateRecord r;
    QStringList notes;
    const QStringList indices = fields.at(3).split(QLatin1Char('*'));
    for (const QString &part : indices) {
        if (r.contactIndices.size() < MaxMirroredParticipants)
            r.contactIndices.append(number(part));
    }
    if (indices.size() > MaxMirroredParticipants)
        notes << QStringLiteral("%1 participants, the first %2 shown").arg(indices.size()).arg(int(MaxMirroredParticipants));

    r.caption = fields.at(0);
    r.pageMode = values[1];
    r.inputDeviceName = fields.at(4);
    r.inputDeviceIndex = values[5];
    r.inputVolume = values[7];
    r.inputMuted = values[8] != 0;
    r.outputDeviceName = fields.at(14);
    r.outputDeviceIndex = values[15];
    r.outputVolume = values[17];
    r.outputMuted = values[18] != 0;
    r.outgoingCodec = values[28];
    r.incomingCodec = values[29];
    r.jitterTolerance = fields.at(30);
    r.inputAgc = values[31] != 0;
    r.outputAgc = values[32] != 0;
    r.recording = values[39] != 0;

    const QStringList entries = fields.at(40).split(QStringLiteral("*JUX*"));
    for (const QString &entry : entries) {
        if (r.participants.size() == MaxMirroredParticipants)
            break;
        // "x+5+Hold" gives codec 5 and state Hold. An entry of another form is still appended,
        // with used false, so that later participants keep their positions.
        const QStringList parts = entry.split(QLatin1Char('+'));
        MirroredParticipant p;
        if (parts.size() == 6) {
            p.used = true;
            p.state = parts.at(3);
        } else if (parts.size() == 3) {
            p.used = true;
            p.hasCodec = true;
            p.codec = parts.at(1);
            p.state = parts.at(2);
        }
        r.participants.append(p);
    }
    if (entries.size() > MaxMirroredParticipants)
        notes << QStringLiteral("%1 participant states, the first %2 shown").arg(entries.size()).arg(int(MaxMirroredParticipants));
    // Written on success only, and empty when nothing was cut; a refused record leaves it
    // untouched.
    if (note)
        *note = notes.join(QStringLiteral("; "));
    return r;
}

int MirrorLine(const QList<int> &callParticipants, const QList<QList<int>> &lines, int current)
{
    auto shares = [&callParticipants](const QList<int> &line) {
        for (int p : line) {
            if (callParticipants.contains(p))
                return true;
        }
        return false;
    };
    // With call [7] and lines [7] and [7, 9], current 1 stays 1, while current -1 falls through to
    // the search and gives 0.
    if (current >= 0 && current < lines.size() && shares(lines.at(current)))
        return current;
    for (int i = 0; i < lines.size(); ++i) {
        if (shares(lines.at(i)))
            return i;
    }
    return -1;
}

}
