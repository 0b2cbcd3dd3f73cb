#pragma once
#include "LoginData.h"
#include "ValueRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The phonebook's rules that need no widget: what counts as an IPv4 address,
// how a contact is keyed and matched, how a presence code is shown, what the
// engine's presence list changes, and the checks of a new fixed-IP contact.
namespace ContactRules {

// Presence codes as the engine and the status menus use them.
enum PresenceCode { Invisible = 0, Online = 1, Busy = 2, OnCall = 3 };

// Four dotted decimal numbers, the first 1 to 255, the middle two 0 to 255, the
// last 1 to 254, without leading zeros ("10.0.0.5"; not "192.168.1.0", "0.1.2.3").
bool IsIPv4Address(const QString &text);

// The identity up to the first "@" (presence is kept by it).
QString BareId(const QString &identity);

// What a row's chat and call buttons carry: the identity of a server contact;
// "address:port:interface" for a fixed-IP contact.
QString PhonebookEntryKey(const friendsProfile &contact);

// A row belongs to (id, port): a server contact by identity alone, a fixed-IP
// contact by address and port.
bool Matches(const friendsProfile &contact, const QString &id, const QString &port);
// Index of the first contact a new one would duplicate, or -1.
int DuplicateOf(const QList<friendsProfile> &contacts, const friendsProfile &candidate);

// How a presence code is shown. A code outside 0..3 shows as 0.
struct PresenceLook {
    QString icon;          // ":/ORVI/Images/..."
    QString ownToolTip;    // the own-presence button: "Invisible", "Online", "Busy", "On Call"
    QString rowToolTip;    // a contact row: "Offline", "Online", "Busy", "On Call"
};
PresenceLook LookOf(int code);

// "0".."3" -> 0..3; anything else -1.
int PresenceCodeOf(const QString &digit);

// Walks the status poll's flat presence list (id, code, unused; three at a time,
// a short tail ignored) against the bare ids of the phonebook and gives the map
// entries to write: ids no contact has are skipped, and so is a code that is
// not "0".."3" (the contact keeps its presence).
QHash<QString, int> PresenceUpdates(const QStringList &presenceList, const QStringList &bareIds);

// The first complaint about a new fixed-IP contact, or an empty text when it may
// be sent: "Invalid IP", "Invalid Port", ", not allowed in Name", ": not allowed in
// Name", "Name Can't be empty", a separator refusal for the name or interface,
// "Contact already exists".
QString FixedIpEntryError(const QString &address, const QString &port, const QString &name,
                          const QString &interfaceName, const QList<FixedIpContact> &existing);

// The first fixed-IP record with the contact's address and port, or -1 (server contacts).
int FixedIpIndexOf(const QList<FixedIpContact> &records, const friendsProfile &contact);

// The identity with `suffix` taken off its end; an identity that does not end with
// it (or an empty suffix) comes back whole. The suffix in the middle of an address
// is part of another name ("bob@10.0.0.15" under "@10.0.0.1").
QString WithoutSuffix(const QString &identity, const QString &suffix);

// "Remove Studio(10.0.0.5:9141) from contacts?"; a server contact is named by its
// identity without `identitySuffix` at its end.
QString DeleteQuestion(const friendsProfile &contact, const QString &identitySuffix);

// The row's tool tip: the bare id, or "address:port" for a fixed-IP contact.
QString ProfileToolTip(const QString &identity, const QString &port);

// The search filter: the name label's text, trimmed, contains the search text,
// both compared in lower case.
bool NameMatchesSearch(const QString &nameLabelText, const QString &searchText);

// A contact id as a phonebook identity (auto-dial entries, selections): the
// suffix appended unless the id holds it already (an empty suffix counts as
// held) or is an IPv4 address.
QString FullIdentity(const QString &entry, const QString &identitySuffix);

}
