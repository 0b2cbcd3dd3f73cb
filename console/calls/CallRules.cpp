/*
 * Plain functions that turn identities, engine replies and LAN notice text into display strings,
 * yes/no answers or result codes. Identities are compared by the part before "@", so stored and
 * display forms of one contact match. The selection check ties most of this together: it looks up
 * presence, walks conference records, then single call lines, and fills the match list that
 * RunningCallsText turns into a sentence. Nothing is kept between calls, but that check can empty
 * the caller's record list.
 */
#include "CallRules.h"

#include "ContactRules.h"
#include "LanMessageChannel.h"
#include "Separators.h"

using ContactRules::IsIPv4Address;

namespace CallRules {

namespace {

// Five-pixel borders, each side a gradient from `outer` at its edge to `inner`.
#define ORVI_TAB_BORDERS(outer, inner)                                                                   \
    "border-top: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 " outer ", stop:1 " inner ");" \
    "border-left: 5px solid qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 " outer ", stop:1 " inner ");" \
    "border-right: 5px solid qlineargradient(x1:1, y1:0, x2:0, y2:0, stop:0 " outer ", stop:1 " inner ");" \
    "border-bottom: 5px solid qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0 " outer ", stop:1 " inner ");"

}

// The macro joins adjacent string literals at compile time, so its colour arguments must be
// literals, not variables.
const char *const CurrentTabStyle = "QLabel{background-color: transparent;" ORVI_TAB_BORDERS("#fbf1c9", "#facd18") "}"
                                    "QLabel:hover{height:100px; width:100px;" ORVI_TAB_BORDERS("#fbf1c9", "#facd18") "}";
// Hovering darkens the inner colour from lightgray to gray here, while the current tab keeps its
// colours.
const char *const OtherTabStyle = "QLabel{background-color: transparent;" ORVI_TAB_BORDERS("#fcf9e8", "lightgray") "}"
                                  "QLabel:hover{height:100px; width:100px;" ORVI_TAB_BORDERS("#fcf9e8", "gray") "}";
const char *const NameLabelStyle = "QLabel{font:  10px;color:gray;}";

#undef ORVI_TAB_BORDERS

QString UserPart(const QString &identity)
{
    return identity.section(QLatin1Char('@'), 0, 0);
}

QString StoredForm(const QString &identity, const QString &suffix)
{
    return identity.contains(QLatin1Char('@')) ? identity : identity + suffix;
}

QString DisplayForm(const QString &identity, const QString &suffix)
{
    if (IsIPv4Address(identity))
        return identity;
    return ContactRules::WithoutSuffix(identity, suffix);
}

QString TextAfterColon(const QString &text)
{
    if (!text.contains(QLatin1Char(':')))
        return text;
    // "sip:101:5060" gives "101"; a text ending in its only colon gives an empty result.
    return text.section(QLatin1Char(':'), 1, 1);
}

QString LineCaption(const QString &name)
{
    // The dots are added whatever the length, so "Bob" becomes "Bob..", unlike TileName, which
    // leaves "Robert" whole and cuts "Annette" to "Annett..".
    return name.left(4) + QStringLiteral("..");
}

QString TileName(const QString &name)
{
    return name.size() > 6 ? name.left(6) + QStringLiteral("..") : name;
}

QString DialTargetError(const QString &target)
{
    if (target.isEmpty())
        return QStringLiteral("Cannot complete the call : no contact given.");
    if (target.contains(QLatin1Char('$')))
        return Separators::refusalText(QStringLiteral("The contact"), QStringLiteral("$"));
    return QString();
}

QString PlaceCallReplyText(const QByteArray &reply)
{
    // The engine's text ends at its first NUL, as a zeroed buffer would end it.
    const int nul = reply.indexOf('\0');
    const QByteArray text = nul < 0 ? reply : reply.left(nul);
    // The comparison is exact and case-sensitive, which is why the text is cut at the NUL first:
    // trailing zero bytes would make it fail.
    if (text == "Participant Offline")
        return QStringLiteral("Participant Offline!!!");
    if (text == "Participant in server login")
        return QStringLiteral("Participant is switching to local login. Please Retry.");
    return QString();
}

bool PlaceCallRefused(const QByteArray &reply)
{
    // Refusal is derived from the text, so any reply given a text in PlaceCallReplyText also
    // counts as a refusal.
    return !PlaceCallReplyText(reply).isEmpty();
}

bool EngineCallEnded(const QString &state)
{
    return state == QLatin1String("Idle") || state == QLatin1String("Disconnected")
           || state == QLatin1String("Destroyed");
}

QString RunningCallsText(const QList<RunningCallMatch> &matches)
{
    // An empty list yields just this opening, without the closing period.
    QString text = QStringLiteral("Call is already in progress with ");
    for (int i = 0; i < matches.size(); ++i)
        text += matches[i].Identity + (i + 1 < matches.size() ? QStringLiteral(",") : QStringLiteral("."));
    return text;
}

int CheckSelectionAgainstCalls(const QList<ChatSessionInfo> &selection, QList<RunningCallMatch> *matches,
                               const SelectionContext &context)
{
    if (!matches)
        return 1;
    matches->clear();

    for (const ChatSessionInfo &s : selection) {
        // Without a presence callback each contact counts as offline, so any non-empty selection
        // returns 4.
        const int code = context.presence ? context.presence(UserPart(s.Identity)) : 0;
        if (code == 0)
            return 4;
    }

    // The empty local list stands in for a null `records`, so the loops below need no null check.
    QList<ConfCallParticipant> none;
    QList<ConfCallParticipant> &records = context.records ? *context.records : none;
    // This runs after the presence check, so a result of 4 leaves the caller's records untouched.
    if (context.callLineCount == 0)
        records.clear();

    // A selection entry's contact: its phonebook identity, or its own identity
    // when it names no phonebook contact.
    auto contactOf = [&context](const ChatSessionInfo &s) {
        return s.ContactIndex >= 0 && s.ContactIndex < context.phonebookIdentities.size()
                   ? context.phonebookIdentities.at(s.ContactIndex)
                   : s.Identity;
    };

    const int n = selection.size();
    for (const ConfCallParticipant &r : records) {
        for (const QString &identity : r.Identities) {
            const QString p = identity.contains(context.suffix) || IsIPv4Address(identity)
                                  ? identity
                                  : identity + context.suffix;
            for (const ChatSessionInfo &s : selection) {
                if (UserPart(contactOf(s)) != UserPart(p))
                    continue;
                // Results 3 and 2 return at once, so `matches` may already hold entries from
                // earlier records; only a result of 0 means the list is complete. One selected
                // contact found in a hosted conference of three gives 3.
                if (n == 1 && r.Hosted && r.Identities.size() != 1)
                    return 3;
                if (n == 1 && !r.Hosted)
                    return 2;
                if (n >= 2 && r.Hosted && r.Identities.size() == 1)
                    return 3;
                // Stays -1 when no column with both labels carries this conference name; the
                // contact is still listed.
                int backend = -1;
                for (const CallLineView &line : context.lines) {
                    if (line.HasTab && line.HasName && line.ConferenceIndex == r.Name) {
                        backend = line.BackendIndex;
                        break;
                    }
                }
                matches->append({DisplayForm(p, context.suffix), backend});
            }
        }
    }

    // Single calls come second, which keeps conferences first in the list. Nothing removes
    // duplicates, so a contact found in both passes appears twice.
    for (const ChatSessionInfo &s : selection) {
        for (const CallLineView &line : context.lines) {
            if (!line.HasTab || !line.HasName || line.ConferenceTab != 0)
                continue;
            if (UserPart(line.ProfileID) == UserPart(s.Identity))
                matches->append({DisplayForm(line.ProfileID, context.suffix), line.BackendIndex});
        }
    }
    return matches->isEmpty() ? 1 : 0;
}

std::optional<CallEndNotice> ParseCallEndNotice(const QString &text)
{
    const QStringList fields = PeerMessage::Fields(text);
    // The size test comes first because at(0) and at(1) need those fields to exist.
    if (fields.size() < 2 || fields.size() > 3 || fields.at(0) != QLatin1String(PeerMessage::CallEndKind)
        || fields.at(1).isEmpty())
        return std::nullopt;
    CallEndNotice notice;
    notice.Sender = fields.at(1);
    notice.HasConference = fields.size() == 3;
    // value(2) gives an empty string for a two-field notice, so HasConference is what tells a
    // missing conference from an empty one.
    notice.Conference = fields.value(2);
    return notice;
}

bool NoticeFromNamedSender(const CallEndNotice &notice, const QString &senderAddress)
{
    // The addresses are compared as text, so the same address written in another form does not
    // match.
    return IsIPv4Address(notice.Sender) && notice.Sender == senderAddress;
}

}
