#pragma once
#include "ChannelInfo.h"
#include "DeviceEntry.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>

// The worker threads that act on a whole station: the server information fetch,
// loading the channels of a configuration file, stopping and deleting all
// channels, and the station version. Each works on what its target held when it
// was set (on the GUI thread); its findings reach the station lists, the channel
// area and the channel table through queued signals that the thread object, which
// lives on the GUI thread, applies there. No worker touches a widget or the
// station lists. A stop is cooperative: it asks the running exchange to end and
// waits for the thread within Timings::ThreadStop; a thread is never terminated.

// The station a job works on.
struct JobTarget {
    QByteArray stationId;
    QString address;
    int port = 0;             // the station's message port
    int serverIndex = -1;     // position in the server list
};

// Base of the job threads: the cooperative stop.
class ChannelJobThread : public QThread
{
    Q_OBJECT
public:
    ~ChannelJobThread() override;
    // Asks the run to end and waits for it.
    void StopThread();

protected:
    // StopThread() for a destructor: a thread that outlasts it as the process
    // ends ends the process with it (ProcessEnd). Each job class calls it in its
    // own destructor: this base's runs only after the job's members are gone,
    // too late for a run that still reads or writes them.
    void StopBeforeDestruction();

    bool stopping() const { return isInterruptionRequested(); }
    // Sleeps `ms` in one wait, which a stop request ends at once.
    void pause(int ms);
    // Waits until `other` has finished or a stop is asked.
    void waitForEnd(QThread &other);

private:
    void wakePause();
    QMutex m_pauseLock;
    QWaitCondition m_wake;
};

// Station messages 6 (server information) and, when the station has channels, 16
// (channel list): the devices and channels of the station refill its record, the
// channel-id list, the per-row sample rates and the channel table.
class GetServerInfoThread : public ChannelJobThread
{
    Q_OBJECT
public:
    enum Status {
        Done = 0, ConnectionFailed = 1, TooManyDevices = 2, InfoIncomplete = 3, InfoNoAck = 4, InfoEmpty = 5,
        InfoRefused = 6, ListIncomplete = 12, ListEmpty = 13, ListNoAck = 14, ListRefused = 15
    };
    GetServerInfoThread();
    ~GetServerInfoThread() override;

    // To be called before the thread is started; the manager's computer name is
    // taken from the main window now.
    void SetTarget(const QByteArray &stationId, const QString &address, int port, int serverIndex);
    int ServerInfoStatus() const { return m_status; }
    int RefusalCode() const { return m_refusal; }

signals:
    void TableCleared();
    void InputDevicesRead(const QList<DeviceEntry> &devices);
    void OutputDevicesRead(const QList<DeviceEntry> &devices);
    // `rows`: the table rows and the channel-id list go too, not only the map.
    void ChannelsCleared(bool rows);
    void ChannelsRead(const QList<ChannelInfo> &channels);

protected:
    void run() override;

private:
    void applyDevices(bool inputs, const QList<DeviceEntry> &devices);
    void applyChannelsCleared(bool rows);
    void applyChannels(const QList<ChannelInfo> &channels);

    JobTarget m_target;
    QString m_computerName;
    std::atomic<int> m_status{0};
    std::atomic<int> m_refusal{0};
};

// Starts every channel stored in a channel-configuration file on the station
// (station message 4 per record); refusals are collected in a report.
class LoadingChannelsStatusThread : public ChannelJobThread
{
    Q_OBJECT
public:
    enum Status { Done = 0, ConnectionFailed = 1, NotAConfiguration = 19 };
    LoadingChannelsStatusThread();
    ~LoadingChannelsStatusThread() override;

    // The file (ChannelConfigToLoad) and the selected station.
    void SetTarget(const QString &path, const JobTarget &target);
    // The second mode: `records` in place of a file (nothing in the manager
    // chooses it).
    void SetTargetRecords(const QList<ChannelInfo> &records, const JobTarget &target);
    int LoadingStatus() const { return m_status; }
    QString LoadingReport() const;
    int FailureCount() const { return m_failures; }

signals:
    void ChannelIdsCleared();
    void LoadingChannel(const QByteArray &name);
    void ChannelLoaded(const ChannelInfo &record);

protected:
    void run() override;

private:
    void applyLoaded(const ChannelInfo &record);

    // Starts one record; false when the station cannot be reached.
    bool startRecord(ChannelInfo record);

    QString m_path;
    bool m_fromRecords = false;
    QList<ChannelInfo> m_records;
    JobTarget m_target;
    std::atomic<int> m_status{0};
    std::atomic<int> m_failures{0};
    mutable QMutex m_lock;
    QString m_report;   // guarded by m_lock
};

// Stops every channel of the channel-id list on its processing program (request
// 3); a channel it cannot reach is skipped.
class StopAllChannelsThread : public ChannelJobThread
{
    Q_OBJECT
public:
    StopAllChannelsThread();
    ~StopAllChannelsThread() override;

    // Takes the channel-id list and each channel's processing port now.
    void SetTarget(const JobTarget &target);
    int JobStatus() const { return m_status; }

signals:
    void StoppingChannel();
    void ChannelStopped(int row, quint64 id);

protected:
    void run() override;

private:
    void applyStopped(int row, quint64 id);
    struct Job {
        int row;
        quint64 id;
        int processingPort;
    };
    JobTarget m_target;
    QList<Job> m_jobs;
    std::atomic<int> m_status{0};
};

// Asks the station to delete all its channels (station message 9), once the
// stop-all job has ended.
class DeleteAllChannelsThread : public ChannelJobThread
{
    Q_OBJECT
public:
    ~DeleteAllChannelsThread() override;
    void SetTarget(const JobTarget &target);
    int JobStatus() const { return m_status; }

protected:
    void run() override;

private:
    JobTarget m_target;
    std::atomic<int> m_status{0};
};

// "STATION_VERSION" to the station's service port.
class ServerVersionThread : public ChannelJobThread
{
    Q_OBJECT
public:
    enum Status { Done = 0, NotReached = 1, NoReply = 17 };
    ServerVersionThread();
    ~ServerVersionThread() override;

    // The station by its address; whether it is known and alive is taken now.
    void SetStationAddress(const QString &address);
    int VersionStatus() const { return m_status; }
    QString VersionText() const;

signals:
    void VersionRead(const QString &version);

protected:
    void run() override;

private:
    QString m_address;
    bool m_known = false;
    bool m_alive = false;
    std::atomic<int> m_status{0};
    mutable QMutex m_lock;
    QString m_version;   // guarded by m_lock
};

// The process-wide objects, made on first use on the GUI thread.
GetServerInfoThread &ServerInfoThread();
LoadingChannelsStatusThread &LoadingChannelsThread();
StopAllChannelsThread &StopAllThread();
DeleteAllChannelsThread &DeleteAllThread();
ServerVersionThread &VersionThread();
// Stops every job of the objects above and drops their findings not yet applied
// (before the main window goes).
void StopChannelJobs();

// A thread class whose run does nothing; nothing makes one.
class ThreadsController : public QThread
{
    Q_OBJECT
protected:
    void run() override {}
};
