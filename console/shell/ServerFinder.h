#pragma once
#include <QMutex>
#include <QString>
#include <QWaitCondition>

class QNetworkDatagram;

#include <atomic>
#include <optional>

// Consoles that offer themselves as local SIP servers announce "*#ORVI*#" and
// their computer name in UDP broadcasts to port 8000 (ORVI_FINDER_PORT moves it
// for tests). Present for the format's sake; the console starts neither side.
class CServerFinder
{
public:
    static CServerFinder *instance();
    static void ReleaseInstance();

    static quint16 Port();
    // "*#ORVI*#" followed by the computer name (at most 127 characters).
    static QByteArray Beacon();

    // Broadcasts the beacon every 10 ms until StopAnnounce, which ends the wait
    // between two beacons at once; returns false at once when the socket cannot be
    // set up.
    bool Announce();
    void StopAnnounce();

    // Waits for one datagram (at most timeoutMs, -1 for no limit) and, when it is
    // a beacon, sets `result` to the sender's address, "*" and the computer name
    // (cut at its first "#"). Any other datagram leaves `result` unchanged.
    void ListenForServer(QString &result, int timeoutMs = -1);
    // The computer name a received datagram announces (the text after the
    // marker's last "#", up to the next one); nothing when it holds no marker.
    static std::optional<QString> AnnouncedName(const QByteArray &datagram);
    // The same for a datagram already received: the server it announces, or an
    // empty text when it is no beacon.
    static QString ServerOf(const QNetworkDatagram &datagram);

private:
    CServerFinder() = default;
    std::atomic<bool> m_stop{false};
    QMutex m_stopLock;
    QWaitCondition m_stopped;
};
