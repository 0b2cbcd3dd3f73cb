#pragma once
#include "DiscoveryDatagram.h"
#include "ServerInfo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QVector>
#include <atomic>
#include <limits>

// How the discovery listener hears stations: broadcast (any UDP datagram to the
// port) or a multicast group, and the UDP port.
struct DiscoverySettings {
    QByteArray mode = "Broadcast/UDP";   // or "Multicast"
    QByteArray group = "NULL";           // multicast group, "NULL" when none is set
    int port = 0;                        // UDP port; one outside 1..65535 hears nothing
    bool operator==(const DiscoverySettings &o) const { return mode == o.mode && group == o.group && port == o.port; }
};

// The discovery thread "PlayThread": it listens for the stations' datagrams for
// the whole run and hands every announcement it accepts to the GUI thread, which
// stamps the sender, adds a station heard for the first time and refreshes a known
// one. Datagrams from 127.0.0.1 are ignored; malformed ones are dropped with a
// trace. The settings come from "DiscoverSettings.txt" when the thread starts and
// from the "Discoverability Settings" dialog later.
class PlayController : public QThread
{
    Q_OBJECT
public:
    PlayController();
    ~PlayController() override;

    // Stops listening and waits for the thread (within Timings::ThreadStop).
    void StopDiscovery();

    // The settings in use; the listener takes a change at once.
    DiscoverySettings Settings() const;
    void SetSettings(const DiscoverySettings &settings);

    // GUI thread. Adds a station heard for the first time: at the end of the
    // server and address lists, in tile order by its address, and rewrites
    // "Servers.ini" in tile order.
    static void AddServer(ServerInfo record);
    // GUI thread. What one accepted datagram changes in the station lists; a
    // batch passes the message port it looked up once for all its datagrams.
    static void ApplyAnnouncement(const StationAnnouncement &announcement);
    static void ApplyAnnouncement(const StationAnnouncement &announcement, int messagePort);

    // Why the listener cannot listen with the settings in use; empty while it listens.
    QString ListenError() const;
    // Set by the listener on its thread.
    void SetListenError(const QString &why);

    // The message port given to every station discovery hears.
    static int StationMessagePort();

    // An accepted datagram as the listener keeps it for the GUI thread.
    // Datagrams taken by one receive call share one block of bytes: each lies
    // at its own offset in it.
    struct HeardDatagram {
        QString sender;
        QByteArray bytes;
        int at = 0;
        DiscoveryDatagram::Layout layout;
    };
    // Listener thread: keeps accepted datagrams for the GUI thread (taking them
    // out of `heard`), and hands what was kept over to it (ApplyPending, queued).
    // HandOver leaves what was kept to the window while the window takes it on its
    // own (within Timings::DiscoveryTaken) and says so by returning false.
    void Queue(QVector<HeardDatagram> &heard);
    bool HandOver();
    // GUI thread: applies the announcements kept so far, oldest first. The
    // window calls it on its own refresh beat, before it reads the lists.
    void ApplyPending();
    // Listener thread: whether StopDiscovery asked it to end.
    bool StopRequested() const;

signals:
    // Emitted when the socket is bound and listening (port) or given up for now.
    void Listening(quint16 port);

protected:
    void run() override;

private:
    // Wakes the listener's wait: to stop, or to take new settings.
    void Wake();
    QMutex m_pendingLock;
    QVector<HeardDatagram> m_pending;    // guarded by m_pendingLock
    QVector<HeardDatagram> m_applying;   // GUI thread
    int m_messagePort = 0;               // GUI thread: as last looked up, when, and
    QElapsedTimer m_messagePortRead;     // the configuration's overrides then
    quint64 m_messagePortOverrides = 0;
    mutable QMutex m_lock;
    DiscoverySettings m_settings;   // guarded by m_lock
    QString m_listenError;          // guarded by m_lock
    int m_wake = -1;                // eventfd the listener waits on beside its socket
    std::atomic<bool> m_stopRequested{false};
    // When the GUI thread last took the kept announcements (steady clock, ms),
    // and whether a hand-over waits in its queue.
    std::atomic<qint64> m_lastTaken{std::numeric_limits<qint64>::min() / 2};
    std::atomic<bool> m_handOverQueued{false};
};

// The process-wide discovery thread object.
PlayController &PlayThread();
