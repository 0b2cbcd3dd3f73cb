#pragma once
#include "StandinServer.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QTimer>

class QTcpSocket;
class QUdpSocket;

// A stand-in for a station on the network. It announces itself with a discovery
// datagram on its interval, from its own address (127.0.0.2 and up on one
// machine), and answers the framed station messages on its message port.
//
// The datagram: station identifier, the sixteen instance status texts (or
// "EmptyStatus"), instances running, instances on a call, 1 (controls enabled),
// joined by "$". A station message: byte 0 flags, byte 1 type, bytes 2-17 the
// station identifier, bytes 18-21 the payload length (big-endian), then the
// payload; the answer is a 24-byte acknowledgement (byte 0 0x40 accepted or 0x80
// refused, byte 1 the type, bytes 2-17 the identifier, 18-21 a value, 22-23 a
// code, big-endian). Every message is logged with a time stamp.
class StationStandin : public QObject
{
    Q_OBJECT
public:
    struct Options {
        QHostAddress address = QHostAddress(QStringLiteral("127.0.0.2"));
        QByteArray stationId;            // empty: "orviStation" and the last octet in three digits
        int instances = 0;               // engine instances running, 0..16
        bool demo = false;               // levels move and instance 1 goes on and off a call
        QHostAddress target = QHostAddress(QHostAddress::LocalHost);   // where the datagrams go
        quint16 discoveryPort = 37589;
        int intervalMs = 1000;
        quint16 messagePort = 34852;     // 0: no framed messages
    };
    // How a status probe (type 15) is answered.
    enum class ProbeAnswer { Accept, Refuse, Silent, ForeignThenAccept, Close };
    Q_ENUM(ProbeAnswer)
    struct LogEntry {
        qint64 ms = 0;                   // since start()
        int type = 0;
        QByteArray stationId;
    };

    explicit StationStandin(const Options &options, QObject *parent = nullptr);
    ~StationStandin() override;

    // Announces at once and then on the interval, and listens for messages.
    bool start();
    void stop();
    void setAnnouncing(bool announcing);
    bool isAnnouncing() const { return m_timer.isActive(); }
    bool setListening(bool listening);
    void setProbeAnswer(ProbeAnswer answer);

    QByteArray stationId() const { return m_stationId; }
    QHostAddress address() const { return m_options.address; }
    // The datagram of the next announcement.
    QByteArray datagram() const;
    QList<LogEntry> log() const;

    // The status text of instance n (1..16) as the datagram carries it:
    // number, two unused fields, login state, ID, name, three unused fields,
    // on-call flag, call partner, unused, two levels, two indicators, the name
    // shown, twelve statistics separated by ";", STL mode.
    static QByteArray InstanceStatus(int n, bool onCall, int level1, int level2);

signals:
    void announced(const QByteArray &datagram);
    // Emitted on the message server's thread for every message.
    void messageReceived(int type, const QByteArray &stationId);

private:
    void announce();
    void onMessage(QTcpSocket *socket);   // server thread

    Options m_options;
    QByteArray m_stationId;
    QUdpSocket *m_udp = nullptr;
    QTimer m_timer;
    int m_round = 0;
    StandinServer m_server;
    qint64 m_startMs = 0;
    mutable QMutex m_lock;
    ProbeAnswer m_probeAnswer = ProbeAnswer::Accept;   // guarded by m_lock
    QList<LogEntry> m_log;                             // guarded by m_lock
};
