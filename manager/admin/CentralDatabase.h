#pragma once
#include <QString>
#include <functional>

class CMySQLConnect;

// Which central database server the administrator signed in to: 0 = "JUX Labs
// Global Server" (TLS), 1 = "JUX Labs North America Server". Set by the
// administrator login; read by the user-management steps to name the user column
// and to choose their statements and web hosts.
extern int DatabaseServerIndex;

namespace CentralDatabase {

extern const char *const GlobalServerLabel;        // "JUX Labs Global Server"
extern const char *const NorthAmericaServerLabel;  // "JUX Labs North America Server"

// 0 or 1 for the two labels, -1 for any other text.
int ServerIndexOfLabel(const QString &label);

// Settings of one server (index 1: North America, any other: global).
QString HostName(int serverIndex);
int Port(int serverIndex);
// The SIP service address written into a new user's `domain`.
QString ServiceAddress(int serverIndex);
// The station the North America login falls back to when the user has none.
QString FallbackStationId();

// Widths of the text columns the account forms write (`subscriber` and the
// phonebook tables): a form field takes no more than its column holds, so a write
// never fails on a long entry.
enum ColumnWidth { NameWidth = 40, UserIdWidth = 64, PasswordWidth = 64, EmailWidth = 128 };

// The column that names a user in the phonebook tables and in `userImage`.
QString UserColumn(int serverIndex);

// A name as it goes into a statement: in backticks, each backtick in it doubled.
QString QuoteIdentifier(const QString &name);

// Why an ID cannot name any table of the server, for the operator; empty when it
// can. The server takes no name over 64 characters, with a NUL or ending in a
// blank, and statements travel as Latin-1, where any other character would name
// another table.
QString TableNameProblem(const QString &userId);

// The phonebook table about to be made for a new user, quoted, or an empty text
// when the ID is not 4 to 32 ASCII letters and digits or names a table of the
// service itself. New tables keep to that rule.
QString PhonebookTable(const QString &userId);

// The phonebook table of an existing user, quoted, once the database confirms
// it: a table of exactly that name (as the server compares names) that is not one
// of the service's own and holds the phonebook's columns. Otherwise an empty text;
// `problem` then says why for the operator when the ID could only reach a table
// that is no phonebook (a statement there would change another table), and is
// empty when the table is simply missing or the database did not answer. IDs made
// before the rule for new tables, or by the account service, work whatever their
// characters.
QString ExistingPhonebookTable(CMySQLConnect *database, const QString &userId, int serverIndex, QString *problem);

// Points a connection at a server: resolved address, port, index and whether it
// may try the network at all.
void Configure(CMySQLConnect *connection, int serverIndex, bool enabled);

}

// Whether the machine has a network connection beyond loopback. Tests replace it.
bool IsInternetConnected();
void SetInternetCheck(std::function<bool()> check);   // an empty function restores the real one

// The dotted text of the first IPv4 address of a host name; empty when it does not resolve.
QString ResolveHostAddress(const QString &hostName);
