#pragma once
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>
#include "WorkerThread.h"
#include <atomic>
#include <functional>

// A link with the multi-instance manager and the start of SIP registration. The
// console constructs and starts none of these; the manager neither listens for the
// status nor sends restore requests. Each thread ends on Stop(), never by termination.

// The status datagram of one console instance, for 127.0.0.1:8001.
QByteArray InstanceStatusPayload(int instanceNumber, bool loggedIn, const QString &userName,
                                 const QString &interfaceIp, int callCount);

enum class RestoreRequest { None, ToCenter, ToFront };
// Only the first ","-separated field of the text (up to its first NUL) counts.
RestoreRequest ParseRestoreRequest(const QByteArray &datagram);

// Sends the instance's status every 10 ms. The window hands the texts over with
// SetStatus, so the thread never reads a widget.
class InstanceInitStatusThread : public WorkerThread
{
    Q_OBJECT
public:
    explicit InstanceInitStatusThread(quint16 port = 8001) : m_port(port) {}
    void SetStatus(int instanceNumber, bool loggedIn, const QString &userName, const QString &interfaceIp,
                   int callCount);

protected:
    void run() override;

private:
    quint16 m_port;
    QMutex m_lock;
    QByteArray m_payload;
};

// Receives restore requests on 127.0.0.1, port 15000 + instance number, and passes
// them to the window as signals (delivered on the window's thread).
class OrviManagerReceiverThread : public WorkerThread
{
    Q_OBJECT
public:
    // Without a port the thread listens on 15000 + the instance number it is given,
    // or, for the object built before main, + InstanceNumber when it starts.
    explicit OrviManagerReceiverThread(int instanceNumber = 0, quint16 port = 0)
        : m_port(port ? port : (instanceNumber ? quint16(15000 + instanceNumber) : 0)) {}
    quint16 Port() const;

signals:
    void listening();
    void restoreToCenter();
    void restoreToFront();

protected:
    void run() override;

private:
    quint16 m_port;
};

// Without an automatic re-login: takes the sample rate from the console value "SR"
// and the SIP port from the login. After one: asks the window to refill its device
// boxes, and gives the trace line of the registration start.
class SipInitializeThread : public WorkerThread
{
    Q_OBJECT
public:
    std::function<QString(const QString &)> readRegistryValue;

signals:
    void sampleRateRead(int sampleRate);
    void sipPortChosen(int port);
    void traceLine(const QString &text);
    void refillDeviceBoxes();

protected:
    void run() override;
};

// Waits while the phonebook update timer is active.
class LoginStatusThread : public WorkerThread
{
    Q_OBJECT
public:
    std::function<bool()> phonebookTimerActive;

protected:
    void run() override;
};

// True when an interface other than loopback is up, running and has a routable address.
bool IsConnectedToInternet();
