#pragma once
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>
#include "WorkerThread.h"
#include <atomic>

// A link with the multi-instance manager and the start of SIP registration. The
// console constructs these threads before main and starts none of them; the
// manager neither listens for the status nor sends restore requests. Each thread
// ends on Stop(), never by termination. The window, its widgets, the console's
// registry key and the login values belong to the window's thread: what a thread
// needs of them, or does to them, is handed over to that thread, never touched
// from the worker itself.

// The status datagram of one console instance, for 127.0.0.1:8001.
QByteArray InstanceStatusPayload(int instanceNumber, bool loggedIn, const QString &userName,
                                 const QString &interfaceIp, int callCount);

enum class RestoreRequest { None, ToCenter, ToFront };
// Only the first ","-separated field of the text (up to its first NUL) counts.
RestoreRequest ParseRestoreRequest(const QByteArray &datagram);

// Sends the instance's status to the manager every 10 ms: instance number, the
// login page's user and interface, and whether the console is logged in or on a
// call. The window's thread reads them and hands them over with SetStatus.
class InstanceInitStatusThread : public WorkerThread
{
    Q_OBJECT
public:
    ~InstanceInitStatusThread() override { Stop(); }
    void SetStatus(int instanceNumber, bool loggedIn, const QString &userName, const QString &interfaceIp,
                   int callCount);

protected:
    void run() override;

private:
    void AskWindowForStatus();

    QMutex m_lock;
    QByteArray m_payload;
    std::atomic<bool> m_asked{false};
};

// Receives the manager's restore requests on 127.0.0.1, port 15000 + instance
// number: "RestoreToCenter" centres the window (RestoreDefault), "RestoreToFront"
// brings it to the front (RestoreToFront), both on the window's thread.
class OrviManagerReceiverThread : public WorkerThread
{
    Q_OBJECT
public:
    ~OrviManagerReceiverThread() override { Stop(); }
    int Port() const;
    // True while the thread holds its port.
    bool Listening() const { return m_listening; }

protected:
    void run() override;

private:
    std::atomic<bool> m_listening{false};
};

// Runs once. Without an automatic re-login: reads the console values "SP" and
// "SR"; "SR" becomes the sample rate, and the window's SIP port becomes the
// login's. After one: traces the registration start (critical set) and refills
// the window's device boxes from its own empty lists.
class SipInitializeThread : public WorkerThread
{
    Q_OBJECT
protected:
    void run() override;

private:
    static void Initialize();
};

// Waits while the window's phonebook update timer is active, then ends.
class LoginStatusThread : public WorkerThread
{
    Q_OBJECT
public:
    ~LoginStatusThread() override { Stop(); }

protected:
    void run() override;

private:
    // -1 not known yet, 0 the timer is idle, 1 it is active.
    std::atomic<int> m_timerActive{-1};
    std::atomic<bool> m_asked{false};
};

// True when an interface other than loopback is up, running and has a routable address.
bool IsConnectedToInternet();
