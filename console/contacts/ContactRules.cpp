/*
 * Decides how contacts are recognised, compared, checked and worded, using nothing but the
 * arguments passed in. Most of the rules turn on IsIPv4Address: a contact whose identity is an
 * IPv4 address is told apart by its port as well, while other identities stand alone and may carry
 * a server suffix. Lookups answer with an index or -1, and the entry check answers with a refusal
 * text that is empty when the entry is acceptable.
 */
#include "ContactRules.h"

#include "Separators.h"

#include <QRegularExpression>

namespace ContactRules {

bool IsIPv4Address(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])"
        "(\\.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])){2}"
        "(\\.([1-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-4]))$"));
    return pattern.match(text).hasMatch();
}

// Gives "alice" for "alice@srv"; text without "@" comes back whole.
QString BareId(const QString &identity)
{
    return identity.section(QLatin1Char('@'), 0, 0);
}

QString PhonebookEntryKey(const friendsProfile &contact)
{
    if (!IsIPv4Address(contact.Identity))
        return contact.Identity;
    return contact.Identity + ':' + contact.Port + ':' + contact.Interface;
}

// The port counts just for IPv4 contacts, and the interface is not compared, although
// PhonebookEntryKey includes it.
bool Matches(const friendsProfile &contact, const QString &id, const QString &port)
{
    if (contact.Identity != id)
        return false;
    return !IsIPv4Address(contact.Identity) || contact.Port == port;
}

// Returns the index of the first match, or -1. An edited contact still in the list would match
// itself.
int DuplicateOf(const QList<friendsProfile> &contacts, const friendsProfile &candidate)
{
    for (int i = 0; i < contacts.size(); ++i) {
        if (Matches(contacts[i], candidate.Identity, candidate.Port))
            return i;
    }
    return -1;
}

PresenceLook LookOf(int code)
{
    switch (code) {
    case Online: return {":/ORVI/Images/Online.png", "Online", "Online"};
    case Busy: return {":/ORVI/Images/Busy.png", "Busy", "Busy"};
    case OnCall: return {":/ORVI/Images/OnCall.png", "On Call", "On Call"};
    // Every code without a case of its own ends here, so unknown values look offline.
    default: return {":/ORVI/Images/Invisible.png", "Invisible", "Offline"};
    }
}

// Takes exactly one digit from 0 to 3; "", "12" and "7" give -1.
int PresenceCodeOf(const QString &digit)
{
    if (digit.size() != 1 || digit[0] < QLatin1Char('0') || digit[0] > QLatin1Char('3'))
        return -1;
    return digit[0].unicode() - '0';
}

QHash<QString, int> PresenceUpdates(const QStringList &presenceList, const QStringList &bareIds)
{
    QHash<QString, int> updates;
    // The list is flat, three entries per contact: ID, digit and a third that is not read. The
    // bound drops an incomplete tail: with 7 entries, k takes 0 and 3, and the last entry is
    // ignored.
    for (int k = 0; k + 2 < presenceList.size(); k += 3) {
        const QString &id = presenceList[k];
        if (!bareIds.contains(id))
            continue;
        const int code = PresenceCodeOf(presenceList[k + 1]);
        // Bad digits leave the ID out of the result, and a later valid triple for the same ID
        // replaces the earlier one.
        if (code >= 0)
            updates.insert(id, code);
    }
    return updates;
}

// The first failing check decides the text, so the order of checks is the order in which the user
// meets the refusals.
QString FixedIpEntryError(const QString &address, const QString &port, const QString &name,
                          const QString &interfaceName, const QList<FixedIpContact> &existing)
{
    if (!IsIPv4Address(address))
        return QStringLiteral("Invalid IP");
    const int portNumber = port.toInt();   // empty or not a number: 0
    // Sixteen ports are allowed, both ends included; the 0 from unreadable text fails here too.
    if (portNumber < 9141 || portNumber > 9156)
        return QStringLiteral("Invalid Port");
    if (name.contains(QLatin1Char(',')))
        return QStringLiteral(", not allowed in Name");
    if (name.contains(QLatin1Char(':')))
        return QStringLiteral(": not allowed in Name");
    if (name.isEmpty())
        return QStringLiteral("Name Can't be empty");
    // The command joins its fields with "$" and the engine keeps the contacts as
    // "#"-joined records.
    for (const QString &separator : {QStringLiteral("$"), QStringLiteral("#")}) {
        if (name.contains(separator))
            return Separators::refusalText(QStringLiteral("Name"), separator);
        if (interfaceName.contains(separator))
            return Separators::refusalText(QStringLiteral("Interface Name"), separator);
    }
    // The command carries one byte per character.
    if (const QString refusal = Separators::beyondLatin1RefusalText(QStringLiteral("Name"), name); !refusal.isEmpty())
        return refusal;
    if (const QString refusal = Separators::beyondLatin1RefusalText(QStringLiteral("Interface Name"), interfaceName);
        !refusal.isEmpty())
        return refusal;
    for (const FixedIpContact &c : existing) {
        if (c.Address == address && c.Port == port)
            return QStringLiteral("Contact already exists");
    }
    return QString();
}

// Finds the record by address and port together; contacts that are not IPv4 have none and give -1.
int FixedIpIndexOf(const QList<FixedIpContact> &records, const friendsProfile &contact)
{
    if (!IsIPv4Address(contact.Identity))
        return -1;
    for (int k = 0; k < records.size(); ++k) {
        if (records[k].Address == contact.Identity && records[k].Port == contact.Port)
            return k;
    }
    return -1;
}

// Cuts the suffix just at the end: "alice@srv" with "@srv" gives "alice". An empty suffix changes
// nothing.
QString WithoutSuffix(const QString &identity, const QString &suffix)
{
    if (suffix.isEmpty() || !identity.endsWith(suffix))
        return identity;
    return identity.left(identity.size() - suffix.size());
}

QString DeleteQuestion(const friendsProfile &contact, const QString &identitySuffix)
{
    QString label = contact.Identity;
    if (IsIPv4Address(contact.Identity))
        label += ':' + contact.Port;
    else
        label = WithoutSuffix(label, identitySuffix);
    return QStringLiteral("Remove ") + contact.Name + '(' + label + QStringLiteral(") from contacts?");
}

QString ProfileToolTip(const QString &identity, const QString &port)
{
    if (!IsIPv4Address(identity))
        return identity.split(QLatin1Char('@')).first();
    return identity + ':' + port;
}

bool NameMatchesSearch(const QString &nameLabelText, const QString &searchText)
{
    // Case is ignored and an empty search matches every label. Just the label is trimmed, so
    // spaces typed around the search text count.
    return nameLabelText.trimmed().toLower().contains(searchText.toLower());
}

QString FullIdentity(const QString &entry, const QString &identitySuffix)
{
    // The suffix may stand anywhere in the entry to count as present. An empty suffix is contained
    // in every text, so the entry returns unchanged.
    if (IsIPv4Address(entry) || entry.contains(identitySuffix))
        return entry;
    return entry + identitySuffix;
}

}
