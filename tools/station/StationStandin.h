#pragma once
#include "EngineStandin.h"
#include "ProcessingStandin.h"
#include "StandinServer.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <array>
#include <memory>

class DemoStation;
class QTcpSocket;
class QUdpSocket;

// A stand-in for a station on the network, with its engine instances.
//
// - Discovery: it announces itself with a datagram on its interval, from its own
//   address (127.0.0.2 and up on one machine): station identifier, the sixteen
//   instance status texts (or "EmptyStatus"), instances running, instances on a
//   call, 1 when its instance controls are enabled, joined by "$".
// - Framed messages on its message port: byte 0 flags, byte 1 type, bytes 2-17
//   the station identifier, bytes 18-21 the payload length (big-endian), then the
//   payload. The answer is a 24-byte acknowledgement (byte 0 0x40 accepted or 0x80
//   refused, byte 1 the type, bytes 2-17 the identifier, 18-21 a value, 22-23 a
//   code, big-endian); how it comes is scriptable per type. The device query (2)
//   is answered with the station's device lists and the channel start (4) with
//   the processing port and a new channel id, the version query (17) with the
//   program version, each announced by the acknowledgement's value; the profile
//   notice (20) is accepted.
//   the processing port and a new channel id, each announced by the
//   acknowledgement's value.
//   The server information (6) is answered with the device lists and the channel
//   count, the channel list (16) with the channels as 3104-byte records, each
//   followed by the manager's own acknowledgement; the interface query (27) with
//   the count and two 616-byte interface records; the network settings (28), the
//   HLS values and settings (12, 29) are logged; deleting all channels (9) empties
//   the channel list.
// - The processing program of its channels (ProcessingStandin), on its own port.
// - Service commands on its service port: one text per connection, the reply
//   (where the command has one), then it closes (in keep-open mode it leaves the
//   closing to the caller). Launching, restarting and
//   deleting instances and saving, listing, loading and deleting configurations
//   change what it announces.
// - The engine of instance n on port engine base + n: the two-digit
//   acknowledgement ("00" for an instance that is not running), the phone book
//   for "53"; "31", "49" and "54$<contact>" change the instance's state. With
//   `demo` each instance's engine also answers the console's own commands as the
//   demo engine does (DemoStation), so a console started for it can be used.
// Every message and command is logged with a time stamp; the service and each
// engine are EngineStandin objects that can be scripted per command.
class StationStandin : public QObject
{
    Q_OBJECT
public:
    struct Options {
        QHostAddress address = QHostAddress(QStringLiteral("127.0.0.2"));
        QByteArray stationId;            // empty: "orviStation" and the last octet in three digits
        int instances = 0;               // engine instances running (1..n, online), 0..16
        bool demo = false;               // levels move, instance 1 goes on and off a call,
                                         // instance 2 logs out and in again
        QHostAddress target = QHostAddress(QHostAddress::LocalHost);   // where the datagrams go
        quint16 discoveryPort = 37589;
        int intervalMs = 1000;
        quint16 messagePort = 34852;     // 0: no framed messages
        quint16 servicePort = 0;         // 0: no service commands (the program uses 34851)
        int engineBase = 0;              // 0: no engines (the program uses 36874)
        int processingPort = 0;          // -1: no processing program; 0: a free port
    };
    // An audio device of the station; a flag other than 0 keeps an output out of
    // a new channel's choice.
    struct Device {
        quint8 flag = 0;
        QByteArray name;
    };
    // A channel the station started.
    struct Channel {
        quint64 id = 0;
        QByteArray name;
        int sampleRateIndex = 2;         // 48000 Hz
        int state = 1;                   // running
    };
    // A network interface of the station, as the interface query reports it.
    struct Interface {
        QByteArray name;
        QByteArray address, mask, gateway, dns1, dns2;
        qint32 dhcp = 1;
    };
    // How an acknowledgement of a framed message comes. Late carries the
    // message out and sends its acknowledgement and reply after the delay;
    // LateReply sends the acknowledgement at once and the reply after it. Held
    // carries it out and keeps both until letGoHeld().
    enum class AckAnswer { Accept, Refuse, Silent, ForeignThenAccept, Close, Late, Short, LateReply, Held };
    Q_ENUM(AckAnswer)
    using ProbeAnswer = AckAnswer;
    struct LogEntry {
        qint64 ms = 0;                   // since start()
        int type = 0;
        QByteArray stationId;
        QString decoded;                 // the frame's fields, one "name=value" line each
        QByteArray frame;                // the message as it came
    };
    struct Instance {
        int number = 0;                  // 1..16
        bool online = true;              // login state "2" (online) or "0"
        bool onCall = false;
        QByteArray partner;
        int stlMode = 0;
    };

    explicit StationStandin(const Options &options, QObject *parent = nullptr);
    ~StationStandin() override;

    // Announces at once and then on the interval, and listens on its ports.
    // False when a port could not be bound; then nothing is left listening.
    bool start();
    // Why the last start failed: which listener, its port and the system's reason.
    QString errorString() const { return m_error; }
    void stop();
    void setAnnouncing(bool announcing);
    bool isAnnouncing() const { return m_timer.isActive(); }
    bool setListening(bool listening);
    // The answer to messages of `type`; Late and LateReply answer after `delayMs`, Refuse
    // with `code`. By default the status probe (15), the device query (2) and the
    // channel start (4) are accepted and every other type refused with code 1.
    void setAckAnswer(int type, AckAnswer answer, int delayMs = 0, quint16 code = 1);
    // Sends the answers held so far (any thread).
    void letGoHeld();
    // The reply sent after an accepted message of `type` in place of the
    // station's own, announced as `announced` bytes (-1: its size).
    void setReply(int type, const QByteArray &reply, int announced = -1);
    void setDevices(const QList<Device> &inputs, const QList<Device> &outputs);
    QList<Channel> channels() const;
    void setChannels(const QList<Channel> &channels);
    void setInterfaces(const QList<Interface> &interfaces);
    // The acknowledgements the manager sent after the replies to the server
    // information (6) and the channel list (16), as they came.
    QList<QByteArray> managerAcks() const;
    // The processing program of the station's channels; null when not served.
    ProcessingStandin *processing() { return m_processing.get(); }
    void setProbeAnswer(ProbeAnswer answer) { setAckAnswer(15, answer); }
    // The program version the version query (17) is answered with; 11.2.0.0 at start.
    void setProgramVersion(quint16 major, quint16 minor, quint16 third = 0, quint16 fourth = 0);
    // The third count of the datagram: 1 enables the instance controls, 0 not.
    void setControlsEnabled(bool enabled);

    QByteArray stationId() const { return m_stationId; }
    QHostAddress address() const { return m_options.address; }
    // The datagram of the next announcement.
    QByteArray datagram() const;
    QList<LogEntry> log() const;
    // The logged messages of one type, in order.
    QList<LogEntry> messagesOfType(int type) const;

    QList<Instance> instances() const;
    // Adds the instance or replaces the one with its number.
    void setInstance(const Instance &instance);
    // Names of the saved configurations, in the order they were saved.
    QList<QByteArray> configurations() const;

    // The service and every engine leave each connection open after answering,
    // until the caller closes it, as a station may that does not close first.
    // The message port and the processing program always do.
    void setKeepOpen(bool keepOpen);

    // The service and the engine of instance n (1..16); null when not served.
    EngineStandin *service() { return m_service.get(); }
    EngineStandin *engine(int n) { return n >= 1 && n <= 16 ? m_engines[size_t(n - 1)].get() : nullptr; }

    // The status text of an instance as the datagram carries it: number, two
    // unused fields, login state, ID, name, three unused fields, on-call flag, call
    // partner, unused, two levels, two indicators, the name shown, twelve
    // statistics separated by ";", STL mode.
    static QByteArray InstanceStatus(const Instance &instance, int level1, int level2);
    // What the engine of every instance answers to "53".
    static const char *const PhoneBook;

signals:
    void announced(const QByteArray &datagram);
    // Emitted on the message server's thread for every message.
    void messageReceived(int type, const QByteArray &stationId);

private:
    void announce();
    bool fail(const QString &why);
    void onMessage(QTcpSocket *socket);   // server thread
    EngineStandin::Response serviceResponse(const QByteArray &command);           // service thread
    EngineStandin::Response engineResponse(int n, const QByteArray &command);     // engine threads
    Instance *instanceLocked(int n);
    QByteArray replyLocked(int type, const QByteArray &frame, quint32 *announced);

    Options m_options;
    QByteArray m_stationId;
    QUdpSocket *m_udp = nullptr;
    QTimer m_timer;
    int m_round = 0;
    StandinServer m_server;
    std::unique_ptr<EngineStandin> m_service;
    std::array<std::unique_ptr<EngineStandin>, 16> m_engines;
    std::array<std::unique_ptr<DemoStation>, 16> m_consoleEngines;   // with `demo`: the console's commands
    std::unique_ptr<ProcessingStandin> m_processing;
    qint64 m_startMs = 0;
    QString m_error;

    mutable QMutex m_lock;
    // Guarded by m_lock:
    struct Scripted {
        AckAnswer answer = AckAnswer::Refuse;
        int delayMs = 0;
        quint16 code = 1;
    };
    QHash<int, Scripted> m_ackAnswers;
    QHash<int, std::pair<QByteArray, int>> m_replies;
    QList<Device> m_inputs;
    QList<Device> m_outputs;
    QList<Channel> m_channels;
    QList<Interface> m_interfaces;
    QList<QByteArray> m_managerAcks;
    quint64 m_nextChannelId = 0;
    QList<LogEntry> m_log;
    QList<Instance> m_instances;                 // in position order
    QMap<QByteArray, QList<int>> m_configs;       // saved configuration -> instance numbers
    QList<QByteArray> m_configOrder;
    int m_nextConfig = 1;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_held;   // server thread only
    bool m_controlsEnabled = true;
    std::array<quint16, 4> m_version{11, 2, 0, 0};
};
