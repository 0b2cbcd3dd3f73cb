#pragma once
#include "ChannelJobThreads.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <optional>

class ProfileMgmtController;

// The workers of the profile management dialog. None is started by the manager;
// each stops on a flag and is waited for within Timings::ThreadStop.

class CSynchProfilesonAllStationsThread : public QThread
{
public:
    explicit CSynchProfilesonAllStationsThread(ProfileMgmtController *owner) : m_owner(owner) {}
    ~CSynchProfilesonAllStationsThread() override { waitStopped(); }
    // Stops the controller's version probe and server-information worker when
    // they run, then this thread.
    void StopThread();

protected:
    void run() override {}

private:
    void waitStopped();
    ProfileMgmtController *m_owner;
    QStringList m_profiles;
};

class CDeleteProfilesonAllStationsThread : public QThread
{
public:
    ~CDeleteProfilesonAllStationsThread() override { StopThread(); }
    void StopThread();

protected:
    void run() override {}

private:
    QStringList m_profiles;
    QStringList m_stations;
    QMutex m_lock;
};

class CShowProfiles : public QThread
{
public:
    explicit CShowProfiles(ProfileMgmtController *owner) : m_owner(owner) {}
    ~CShowProfiles() override;
    // Stops the controller's version probe when it runs, then this thread.
    void StopThread();

protected:
    void run() override {}

private:
    ProfileMgmtController *m_owner;
    char *m_buffer = nullptr;
    qint32 m_busy = 0;
};

// Asks one station for its program version over its message port (station
// message 17, no payload) and checks the major version. The reply starts with two
// big-endian words: major << 16 | minor, then two further numbers.
class CServerVersionThread : public QThread
{
public:
    enum { VersionMessage = 17, RequiredMajor = 11, MaxReply = 50 };

    // `report(stationIndex, status)` is handed each status text on the
    // controller's thread.
    explicit CServerVersionThread(QObject *context, std::function<void(int, const QString &)> report)
        : m_context(context), m_report(std::move(report))
    {
    }
    ~CServerVersionThread() override { StopThread(); }

    // The station to probe, by server index; its port, address and identifier are
    // taken here, on the GUI thread. Before the thread is started.
    void SetStationIndex(int index);
    void StopThread();
    bool connected() const { return m_connected; }

    // The major version of a reply; nothing for fewer than 8 bytes.
    static std::optional<int> MajorVersion(const QByteArray &reply);

protected:
    void run() override;

private:
    void report(const QString &status);

    QObject *m_context;
    std::function<void(int, const QString &)> m_report;
    qint32 m_stationIndex = 0;
    int m_port = 0;
    QString m_address;
    QByteArray m_stationId;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_stop{false};
};
