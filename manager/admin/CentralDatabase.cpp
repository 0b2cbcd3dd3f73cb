/*
 * Turns a server index into the host, port, SIP address and user column of one of two central
 * databases, and turns user IDs into table names fit for statement text. A table name cannot be
 * bound to a marker as a value can, so an ID is checked and then quoted before it is handed out.
 * Configure reads the settings, resolves the host and stores the result in a connection without
 * opening it. The functions at the end tell whether a network link is present and find a host's
 * IPv4 address.
 */
#include "CentralDatabase.h"

#include "CMySQLConnect.h"
#include "Config.h"
#include "WaitSign.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStringList>

int DatabaseServerIndex = 0;

namespace {

// The static is made on the first call, so it is ready whatever the order of static
// initialisation. While it is empty, IsInternetConnected examines the real interfaces.
std::function<bool()> &internetCheck()
{
    static std::function<bool()> check;
    return check;
}

// Every index but 1 means the global server, even the -1 that ServerIndexOfLabel gives for an
// unknown label, so that result must be tested before it is used as an index.
bool northAmerica(int serverIndex)
{
    return serverIndex == 1;
}

// The service's own tables, which no user's phonebook may be taken for.
bool isServiceTable(const QString &name)
{
    static const QStringList serviceTables = {"subscriber", "Station", "stationmon", "orvimon",
                                              "usrsec",     "userstatus", "userImage"};
    // Letter case is ignored because a server may fold the case of table names: "STATION" could
    // reach the same table as "Station".
    for (const QString &t : serviceTables)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}

namespace CentralDatabase {

const char *const GlobalServerLabel = "JUX Labs Global Server";
const char *const NorthAmericaServerLabel = "JUX Labs North America Server";

int ServerIndexOfLabel(const QString &label)
{
    if (label == QLatin1String(GlobalServerLabel))
        return 0;
    if (label == QLatin1String(NorthAmericaServerLabel))
        return 1;
    return -1;
}

QString HostName(int serverIndex)
{
    return northAmerica(serverIndex)
               ? Config::text(QStringLiteral("Database/NorthAmericaHost"), QStringLiteral("db-na.orvi.example"))
               : Config::text(QStringLiteral("Database/GlobalHost"), QStringLiteral("db.orvi.example"));
}

int Port(int serverIndex)
{
    return northAmerica(serverIndex) ? Config::number(QStringLiteral("Database/NorthAmericaPort"), 9482)
                                     : Config::number(QStringLiteral("Database/GlobalPort"), 3306);
}

QString ServiceAddress(int serverIndex)
{
    return northAmerica(serverIndex)
               ? Config::text(QStringLiteral("Service/NorthAmericaSipAddress"), QStringLiteral("192.0.2.20"))
               : Config::text(QStringLiteral("Service/GlobalSipAddress"), QStringLiteral("192.0.2.10"));
}

QString FallbackStationId()
{
    return Config::text(QStringLiteral("Database/FallbackStationId"), QStringLiteral("JUXLabsRadio"));
}

QString UserColumn(int serverIndex)
{
    return northAmerica(serverIndex) ? QStringLiteral("username") : QStringLiteral("identity");
}

// A backtick inside the name is doubled so that it cannot end the quoting early: a`b becomes
// `a``b`.
QString QuoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString TableNameProblem(const QString &userId)
{
    if (userId.isEmpty())
        return QStringLiteral("the ID is empty");
    if (userId.size() > 64)
        return QStringLiteral("the ID is longer than the 64 characters a table name may have");
    // Texts go to the server as Latin-1, where a character above 0xff would turn into "?" and the
    // name would mean another table.
    for (const QChar c : userId)
        if (c.unicode() == 0 || c.unicode() > 0xff)
            return QStringLiteral("the ID holds a character no table name of the database can hold");
    if (userId.endsWith(QLatin1Char(' ')))
        return QStringLiteral("the ID ends in a blank, which no table name may");
    return QString();
}

// Stricter than TableNameProblem, and decided without the database: "user01" comes back quoted,
// while "abc" (too short) and "user-01" give an empty text, which must not be put into a
// statement.
QString PhonebookTable(const QString &userId)
{
    if (userId.size() < 4 || userId.size() > 32)
        return QString();
    for (const QChar c : userId) {
        const ushort u = c.unicode();
        const bool alnum = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!alnum)
            return QString();
    }
    if (isServiceTable(userId))
        return QString();
    return QuoteIdentifier(userId);
}

// The checks that need no database come first. An empty result with an empty problem means that
// the table is missing or could not be confirmed.
QString ExistingPhonebookTable(CMySQLConnect *database, const QString &userId, int serverIndex, QString *problem)
{
    auto refuse = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return QString();
    };
    const QString unusable = TableNameProblem(userId);
    if (!unusable.isEmpty())
        return refuse(unusable);
    if (isServiceTable(userId))
        return refuse(QStringLiteral("the ID is the name of one of the service's own tables"));
    // A table the database cannot confirm fails as a failed statement does,
    // without a reason to show.
    if (!database)
        return refuse(QString());
    // The schema lookup by name reads only that table; the server's own rule
    // (lower_case_table_names) decides whether letter case tells names apart.
    QStringList rows;
    if (!database->SelectQuery(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, @@lower_case_table_names "
                                              "FROM information_schema.COLUMNS "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                               rows, 3, {userId}))
        return refuse(QString());
    QStringList columns;
    // The rows arrive as one flat list, three values each: six values are read at 0 and 3.
    for (int i = 0; i + 2 < rows.size(); i += 3) {
        // With the setting at 0, "Bob01" and "bob01" are different tables, so only an exact match
        // counts; otherwise case is ignored.
        const bool folded = rows.at(i + 2) != QLatin1String("0");
        if (rows.at(i).compare(userId, folded ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            columns << rows.at(i + 1).toLower();
    }
    if (columns.isEmpty())
        return refuse(QString());
    // The found names were lowered above, so the names required here must be in lower case.
    // Further columns do no harm.
    for (const QString &c : {UserColumn(serverIndex), QStringLiteral("first_name"), QStringLiteral("last_name"),
                             QStringLiteral("addedstatus")})
        if (!columns.contains(c))
            return refuse(QStringLiteral("the table of that name is not a phonebook"));
    if (problem)
        problem->clear();
    return QuoteIdentifier(userId);
}

void Configure(CMySQLConnect *connection, int serverIndex, bool enabled)
{
    if (!connection)
        return;
    // The name service may be slow: the lookup shows the wait as a statement does.
    const QString name = HostName(serverIndex);
    QString address;
    // The address is written through a reference and read right afterwards, so the wait must not
    // return before the lookup is through. A failed lookup leaves an empty host.
    WaitSign::runBlocking([&] { address = ResolveHostAddress(name); });
    connection->SetHost(address);
    connection->SetPort(Port(serverIndex));
    connection->SetServerIndex(serverIndex);
    connection->SetEnabled(enabled);
}

}

bool IsInternetConnected()
{
    if (internetCheck())
        return internetCheck()();
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        // An address on a running interface shows a local link, not that the database can be
        // reached.
        if (!i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void SetInternetCheck(std::function<bool()> check)
{
    internetCheck() = std::move(check);
}

QString ResolveHostAddress(const QString &hostName)
{
    QHostAddress direct;
    // A literal address needs no lookup; an IPv6 literal yields an empty text, as does a name
    // without an IPv4 address.
    if (direct.setAddress(hostName))
        return direct.protocol() == QAbstractSocket::IPv4Protocol ? direct.toString() : QString();
    const QHostInfo info = WaitSign::lookUpHost(hostName);
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QString();
}
