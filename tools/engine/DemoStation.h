#pragma once
#include "EngineStandin.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <functional>

// A plausible engine for trying the console by hand: an operator can log in,
// sees a few contacts whose presence changes, moving levels, and can place and
// end calls. Every command of the console's table is answered; state lives only
// in memory.
class DemoStation
{
public:
    // `clockMs` gives the milliseconds that drive presence and levels; by default
    // the time since construction.
    explicit DemoStation(std::function<qint64()> clockMs = {});

    EngineStandin::Response respond(const QByteArray &command);

    // The replies, as the engine sends them.
    QByteArray loginReply() const;      // "0$..."
    QByteArray loginData() const;       // "43"
    QByteArray statusReply() const;     // "42"
    QByteArray callState() const;       // "14", also part 7 of the login data
    QByteArray interfaces() const;      // "57"

    struct Contact {
        QString id, first, last;
    };
    static const QList<Contact> &contacts();
    // The presence code (0 to 3) of contact i at time ms.
    static int presenceAt(int contact, qint64 ms);

private:
    QByteArray loginDataLocked() const;
    QByteArray callStateLocked() const;
    // The operator's phonebook as the engine numbers it: the contacts not deleted,
    // then the fixed-IP contacts. "59$" adds a fixed-IP contact, "60$" deletes a row.
    bool addFixedIpLocked(const QStringList &fields);
    bool deleteRowLocked(const QString &row);
    bool removedLocked(const Contact &contact) const { return m_removed.contains(contact.id); }
    // The callee's row in the console's phonebook, -1 when it has none.
    int phonebookIndexLocked() const;
    // False under "Local Login", where the console lists the fixed-IP contacts alone.
    bool serverContactsListedLocked() const;

    std::function<qint64()> m_clock;
    mutable QMutex m_lock;
    QString m_user = "demo";
    QString m_password = "demo";
    QString m_server = "Demo Server";  // the server entry of the last sign-in
    bool m_loggedIn = false;
    int m_presence = 1;
    int m_codec = 1;
    int m_latency = 0;
    bool m_recording = false;
    int m_callee = -1;                 // index in contacts(), -2 for a fixed-IP callee, -1 without a call
    QString m_calleeKey;               // the target of the last "12$"
    bool m_hostCall = true;            // the last "12$" called as host station
    QStringList m_settings;            // the 64 positional values
    QStringList m_autoDial;
    QStringList m_allowedCallers;
    QStringList m_fixedIp;             // "name,address,port,interface"
    QStringList m_removed;             // ids of the contacts deleted with "60$"
    QStringList m_servers = {"Demo Server", "Local Login"};
};
