/*
 * Builds the request addresses for creating a user, deleting one and sending an ID alert, and
 * loads an address in the browser. Hosts and keys come from the configuration, with built-in
 * fallbacks. The builders send nothing themselves; their result has to be passed to Send.
 */
#include "AdminWebRequests.h"

#include "Config.h"
#include "WebBrowser.h"

namespace {

QByteArray base(const char *key, const char *fallback)
{
    QString host = Config::text(QString::fromLatin1(key), QString::fromLatin1(fallback));
    // The paths appended later begin with a slash, so a host ending in "//" loses both here.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host.toUtf8();
}

QByteArray encoded(const QString &value)
{
    // Reserved characters are encoded too: "A&B" becomes "A%26B" and cannot start another
    // parameter.
    return QUrl::toPercentEncoding(value);
}

QString createKey()
{
    return Config::text(QStringLiteral("Web/CreateUserKey"), QStringLiteral("QHKTBLXVGZDPA40826tomeqRvakYNHF_(KBW318054)"));
}

QString deleteKey()
{
    return Config::text(QStringLiteral("Web/DeleteUserKey"),
                        QStringLiteral("KRTQMXZ)_fgh7390p4qWB_HvJra_()meYkzR615702dy"));
}

QByteArray accountHost(int serverIndex)
{
    // Any index other than 1, negative ones included, selects the global host.
    return serverIndex == 1 ? base("Web/NorthAmericaAccountHost", "https://accounts-na.orvi.example")
                            : base("Web/GlobalAccountHost", "https://accounts.orvi.example");
}

}

namespace AdminWebRequests {

QUrl NewUserCreate(const QString &userId)
{
    // The host is fixed to index 1 here, while DeleteUser takes the index from its caller.
    return QUrl::fromEncoded(accountHost(1) + "/newusercreate.php?tblname=" + encoded(userId) + "&pkey="
                                 + encoded(createKey()),
                             QUrl::StrictMode);
}

QUrl DeleteUser(int serverIndex, const QString &stationId, const QString &userId)
{
    return QUrl::fromEncoded(accountHost(serverIndex) + "/deluserdetails.php?PrivateKey=" + encoded(deleteKey())
                                 + "&StationID=" + encoded(stationId) + "&username=" + encoded(userId),
                             QUrl::StrictMode);
}

QUrl IdAlert(int messageId, const QString &adminLabel, const QString &stationId, const QString &orviId)
{
    return QUrl::fromEncoded(base("Web/AlertHost", "https://alerts.orvi.example")
                                 + "/phpnew/use/mailsend/orviidalert.php?MsgID=" + QByteArray::number(messageId)
                                 + "&&AdminID=" + encoded(adminLabel) + "&&StationID=" + encoded(stationId)
                                 + "&&OrviID=" + encoded(orviId),
                             QUrl::StrictMode);
}

bool Send(QWidget *parent, const QUrl &url, int ms)
{
    // True reports only that the page loaded; what the page says is not looked at.
    return WebBrowser::NavigateAndWait(parent, url, ms).loaded;
}

}
