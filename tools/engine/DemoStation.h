#pragma once
#include "EngineStandin.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <functional>

// A plausible engine for trying the console by hand: an operator can log in,
// sees a few contacts whose presence changes, moving levels, and can place and
// end calls (which ring first, when set so). Every command of the console's
// table is answered. What the console tells it to keep (the settings list, the
// auto-dial and allowed-callers lists, fixed-IP contacts added, contacts
// deleted, server entries added) lives in memory and, with keepStateIn, also in
// a file that the next run takes back, as a real station keeps it across
// restarts.
class DemoStation
{
public:
    // `clockMs` gives the milliseconds that drive presence and levels; by default
    // the time since construction.
    explicit DemoStation(std::function<qint64()> clockMs = {});

    EngineStandin::Response respond(const QByteArray &command);

    // Takes back what an earlier run kept in `path` (nothing when the file does
    // not exist) and keeps every later change there. A file that holds no state
    // this station can take is left as it is until the next change replaces it:
    // false, with the reason in `error`, and the station starts afresh.
    bool keepStateIn(const QString &path, QString *error = nullptr);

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

    // Holds a contact's presence at `code` (0 to 3) instead of letting it change
    // over time; -1 lets it change again.
    void setPresence(const QString &id, int code);
    // A call with the contact `id` rings ("Alerting") until answerCall() takes
    // it ("On Call"; described as a reporter call, or as a conference hosted
    // here with `asHost`); "31" ends it.
    void offerCall(const QString &id, bool asHost = false);
    void answerCall();
    // A call "12$" places rings ("Alerting") for `ringMs` before the callee
    // takes it ("On Call"), or, with `answered` false, before it ends unanswered
    // ("Idle"). A negative `ringMs` rings until answerCall() or endCall(). By
    // default (0) the callee takes the call at once.
    void setRing(int ringMs, bool answered = true);
    // The ringing call ends untaken: the callee (or the caller) gave up.
    void endCall();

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
    int presenceLocked(int contact, qint64 ms) const;
    enum class Phase { None, Ringing, Up };
    Phase phaseLocked(qint64 ms) const;
    bool onCallLocked() const { return phaseLocked(m_clock()) == Phase::Up; }
    // Writes the kept state to the state file, when there is one.
    void saveStateLocked() const;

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
    bool m_ringing = false;            // the call rings until answerCall() or endCall()
    qint64 m_ringUntil = -1;           // a placed call rings until then (clock ms); -1: it does not
    bool m_ringEndsAnswered = true;    // and is taken then, else it ends
    int m_ringMs = 0;                  // how a call "12$" places rings (setRing)
    bool m_ringAnswered = true;
    QHash<QString, int> m_heldPresence;   // contacts whose presence stays put
    QStringList m_settings;            // the 64 positional values
    QStringList m_autoDial;
    QStringList m_allowedCallers;
    QStringList m_fixedIp;             // "name,address,port,interface"
    QStringList m_removed;             // ids of the contacts deleted with "60$"
    QStringList m_servers = {"Demo Server", "Local Login"};
    QString m_statePath;               // empty: the state lives in memory only
};
