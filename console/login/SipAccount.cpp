/*
 * Rewrites two process-wide globals, the account record and the identity string, from the values
 * of the login just made; the mode decides whether server parts go in.
 */
#include "SipAccount.h"
#include "LocalFiles.h"

QString SipIdentity;
SipAccountRecord SipAccount;

void PrepareSipAccount(const QString &userName, const QString &password, bool localLoginMode, int sipPort)
{
    QString uri = QStringLiteral("sip:") + userName;
    // The test keeps a user name that already contains ServerAddress from getting it twice in the
    // URI.
    if (!localLoginMode && !uri.contains(ServerAddress))
        uri += ServerAddress;
    SipAccount.UserName = userName;
    SipAccount.Uri = localLoginMode ? QStringLiteral("sip:") : uri;
    SipAccount.Password = password;
    SipAccount.LocalSipPort = sipPort;
    SipAccount.ExtraText.clear();
    SipAccount.Number5 = 100;
    SipAccount.Number6 = 100;
    if (!localLoginMode) {
        SipAccount.StunPort = 3478;
        SipAccount.StunServer = StunServerIp;
    }
    SipAccount.Number10 = 1;
    SipIdentity = userName;
    if (!localLoginMode)
        SipIdentity += ServerAddress;
}
