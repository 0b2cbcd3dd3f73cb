#include "CentralDatabase.h"

#include "CMySQLConnect.h"
#include "Config.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStringList>

int DatabaseServerIndex = 0;

namespace {

std::function<bool()> &internetCheck()
{
    static std::function<bool()> check;
    return check;
}

bool northAmerica(int serverIndex)
{
    return serverIndex == 1;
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
    static const QStringList serviceTables = {"subscriber", "Station", "stationmon", "orvimon",
                                              "usrsec",     "userstatus", "userImage"};
    for (const QString &t : serviceTables)
        if (t.compare(userId, Qt::CaseInsensitive) == 0)
            return QString();
    return QLatin1Char('`') + userId + QLatin1Char('`');
}

void Configure(CMySQLConnect *connection, int serverIndex, bool enabled)
{
    if (!connection)
        return;
    connection->SetHost(ResolveHostAddress(HostName(serverIndex)));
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
    if (direct.setAddress(hostName))
        return direct.protocol() == QAbstractSocket::IPv4Protocol ? direct.toString() : QString();
    const QHostInfo info = QHostInfo::fromName(hostName);
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QString();
}
