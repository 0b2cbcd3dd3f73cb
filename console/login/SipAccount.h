#pragma once
#include <QString>

// The operator's own SIP identity: the user name, followed by ServerAddress for a
// server login. Empty before login; cleared by logout.
extern QString SipIdentity;

// The SIP account of the operator who logged in. Nothing reads its fields back.
struct SipAccountRecord {
    QString Uri;            // "sip:" + user name [+ ServerAddress]
    QString Password;
    QString ExtraText;      // always empty
    int LocalSipPort = 0;
    int Number5 = 0;        // 100
    int Number6 = 0;        // 100
    int StunPort = 0;       // 3478 for a server login
    QString StunServer;
    QString UserName;
    int Number10 = 0;       // 1
};
extern SipAccountRecord SipAccount;

// Records the account of the login just made (user name and password of the login
// page, the SIP port setting). In local-login mode the server parts are left out.
void PrepareSipAccount(const QString &userName, const QString &password, bool localLoginMode, int sipPort);
