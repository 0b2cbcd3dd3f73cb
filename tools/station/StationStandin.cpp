#include "StationStandin.h"

#include "DemoStation.h"

#include "StandinFrameText.h"

#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Numbers go into a frame through replace(), which knows the frame's length: a
// store through data() at an offset makes the compiler doubt it lies inside.
template <typename T>
void putLittle(QByteArray &frame, int at, T value)
{
    // The width written is that of T, so callers name it, as in putLittle<qint32>, whatever type
    // the value has. Equal lengths on both sides of replace() leave the frame's size as it was.
    char field[sizeof(T)];
    qToLittleEndian<T>(value, field);
    frame.replace(at, int(sizeof field), field, int(sizeof field));
}
// Both byte orders occur within one message: lengths and ack codes are big-endian, channel ids and
// the numbers inside records little-endian.
template <typename T>
void putBig(QByteArray &frame, int at, T value)
{
    char field[sizeof(T)];
    qToBigEndian<T>(value, field);
    frame.replace(at, int(sizeof field), field, int(sizeof field));
}

// One byte of flags, one of type, 16 of station id and a four-byte payload length at 18.
constexpr int HeaderSize = 22;
// An ack is laid out like the header, with a two-byte code behind the length.
constexpr int AckSize = 24;
// 1048576 bytes; a message that announces more has its connection aborted.
constexpr quint32 MaxPayload = 1 << 20;
constexpr int StatusProbe = 15;
constexpr int ShortAckSize = 10;
constexpr int DeviceQuery = 2;
constexpr int StartChannel = 4;
constexpr int VersionQuery = 17;
constexpr int ProfileNotice = 20;
// Eight bytes of flag, reserved bytes and number, then 100 bytes of name.
constexpr int DeviceEntrySize = 108;
constexpr int ServerInformation = 6;
constexpr int DeleteAllChannels = 9;
constexpr int HlsStreamValues = 12;
constexpr int ChannelList = 16;
constexpr int InterfaceQuery = 27;
constexpr int NetworkSettings = 28;
constexpr int HlsSettings = 29;
constexpr int ChannelRecordSize = 3104;
constexpr int InterfaceRecordSize = 616;

// Only the text's own bytes are written, so the target must already be zeroed for the rest to read
// as padding. A text of full width gets no terminator; callers that need one pass a width one less
// than the field, such as 15 for the 16-byte addresses.
void putText(QByteArray &into, int offset, const QByteArray &text, int width)
{
    into.replace(offset, qMin(text.size(), width), text.left(width));
}

// A channel record with what the stand-in knows of the channel: name (0),
// state (20), processing port (24), sample-rate index (232), id (328).
QByteArray channelRecord(const StationStandin::Channel &c, int processingPort)
{
    QByteArray r(ChannelRecordSize, '\0');
    putText(r, 0, c.name, 20);
    putLittle<qint32>(r, 20, c.state);
    putLittle<qint32>(r, 24, processingPort);
    putLittle<qint32>(r, 232, c.sampleRateIndex);
    putLittle<quint64>(r, 328, c.id);
    return r;
}

// Name at 260, the five addresses from 520 in steps of 16, the DHCP flag at 612.
QByteArray interfaceRecord(const StationStandin::Interface &i)
{
    QByteArray r(InterfaceRecordSize, '\0');
    putText(r, 260, i.name, 259);
    // The order of this array sets the offsets: the address lands at 520, the mask at 536 and the
    // last DNS entry at 584.
    const QByteArray *addresses[] = {&i.address, &i.mask, &i.gateway, &i.dns1, &i.dns2};
    for (int k = 0; k < 5; ++k)
        putText(r, 520 + 16 * k, *addresses[k], 15);
    putLittle<qint32>(r, 612, i.dhcp);
    return r;
}

QByteArray littleEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// Two counted lists of 108-byte entries: flag, three reserved bytes, an int32,
// a 100-byte name; the counts little-endian.
QByteArray deviceLists(const QList<StationStandin::Device> &inputs, const QList<StationStandin::Device> &outputs)
{
    QByteArray out;
    for (const auto *list : {&inputs, &outputs}) {
        // The count is written for an empty list too, since a reader needs it to find the second
        // list. The two inputs and three outputs set in the constructor give 4 + 216 + 4 + 324 =
        // 548 bytes.
        out += littleEndian32(quint32(list->size()));
        for (const StationStandin::Device &d : *list) {
            QByteArray e(DeviceEntrySize, '\0');
            e[0] = char(d.flag);
            e.replace(8, qMin(d.name.size(), 100), d.name.left(100));
            out += e;
        }
    }
    return out;
}

QByteArray ack(bool accepted, int type, const QByteArray &stationId, quint16 code)
{
    // The length at 18 stays zero here; onMessage writes it into an accepting ack once the size of
    // the reply is known.
    QByteArray a(AckSize, '\0');
    a[0] = char(accepted ? 0x40 : 0x80);
    a[1] = char(type);
    a.replace(2, qMin(stationId.size(), 16), stationId.left(16));
    putBig<quint16>(a, 22, code);
    return a;
}

EngineStandin::Response reply(const QByteArray &text)
{
    EngineStandin::Response r;
    // With the ack emptied, the text alone is the answer.
    r.ack.clear();
    r.reply = text;
    return r;
}

int numberAfter(const QByteArray &command, char separator)
{
    bool ok = false;
    // A missing separator gives indexOf() -1, so the whole command is parsed, fails as a number
    // and yields 0. The constructor and the launch command number instances from 1, so 0 finds
    // none of theirs.
    const int n = command.mid(command.indexOf(separator) + 1).toInt(&ok);
    return ok ? n : 0;
}

}

// Each entry is closed by '#' and its fields are parted by '$'. engineResponse returns the list
// for code 53.
const char *const StationStandin::PhoneBook = "orviHost07$Ann$Lee#reporter02$Field#";

StationStandin::StationStandin(const Options &options, QObject *parent)
    : QObject(parent), m_options(options),
      m_server("station-standin", [this](QTcpSocket *s, QObject *) {
          // The socket is both sender and context, so onMessage runs in the socket's own thread
          // and the connection ends with the socket.
          connect(s, &QTcpSocket::readyRead, s, [this, s] { onMessage(s); });
      })
{
    m_stationId = options.stationId;
    // An address ending in .7 gives "orviStation007".
    if (m_stationId.isEmpty())
        m_stationId = "orviStation" + QByteArray::number(options.address.toIPv4Address() & 0xff).rightJustified(3, '0');
    // The datagram has 16 instance positions and start() opens 16 engine ports, so more instances
    // would have no place.
    m_options.instances = qBound(0, options.instances, 16);
    for (int n = 1; n <= m_options.instances; ++n)
        m_instances.append({n, true, false, QByteArray(), 0});
    // A type without an entry here gets a default-built Scripted in onMessage.
    m_ackAnswers.insert(StatusProbe, {AckAnswer::Accept, 0, 0});
    m_ackAnswers.insert(DeviceQuery, {AckAnswer::Accept, 0, 0});
    m_ackAnswers.insert(StartChannel, {AckAnswer::Accept, 0, 0});
    m_ackAnswers.insert(VersionQuery, {AckAnswer::Accept, 0, 0});
    m_ackAnswers.insert(ProfileNotice, {AckAnswer::Accept, 0, 0});
    for (int type : {ServerInformation, DeleteAllChannels, HlsStreamValues, ChannelList, InterfaceQuery,
                     NetworkSettings, HlsSettings})
        m_ackAnswers.insert(type, {AckAnswer::Accept, 0, 0});
    m_interfaces = {{"Ethernet", "192.168.10.20", "255.255.255.0", "192.168.10.1", "192.168.10.2", "8.8.8.8", 0},
                    {"Wi-Fi", "10.0.0.7", "255.0.0.0", "10.0.0.1", "10.0.0.2", "", 1}};
    m_inputs = {{0, "Microphone (USB Audio)"}, {0, "Line In (HD Audio)"}};
    m_outputs = {{0, "Speakers (HD Audio)"}, {1, "Digital Out (HD Audio)"}, {0, "Line Out (USB Audio)"}};
    // Channel ids of a station look random; these are recognisable in a log.
    m_nextChannelId = (quint64(m_options.address.toIPv4Address() & 0xff) << 40) | 0x5100000001ULL;
    // This only connects the timer; setAnnouncing() sets it going, which start() calls as its last
    // step.
    connect(&m_timer, &QTimer::timeout, this, &StationStandin::announce);
}

StationStandin::~StationStandin()
{
    // The servers' handlers hold a pointer to this object, so they are ended while its members
    // still exist.
    stop();
}

bool StationStandin::start()
{
    // A second start() begins from closed ports. Channels, instances and the log are kept.
    stop();
    m_error.clear();
    // Times in the log count from here, in milliseconds.
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    m_udp = new QUdpSocket(this);
    // Port 0 lets the system choose the source port; binding to the station's address makes the
    // datagrams come from it.
    if (!m_udp->bind(m_options.address, 0))
        return fail("announcements from " + m_options.address.toString() + ": " + m_udp->errorString());
    if (m_options.messagePort && !m_server.start(m_options.messagePort, m_options.address))
        return fail(m_server.errorString());
    if (m_options.processingPort >= 0) {
        m_processing = std::make_unique<ProcessingStandin>();
        if (!m_processing->start(quint16(m_options.processingPort), m_options.address))
            return fail(m_processing->errorString());
    }
    if (m_options.servicePort) {
        m_service = std::make_unique<EngineStandin>();
        m_service->setResponder([this](const QByteArray &command) { return serviceResponse(command); });
        if (!m_service->start(m_options.servicePort, m_options.address))
            return fail("service: " + m_service->errorString());
    }
    // All 16 engine ports are opened, however many instances exist. engineResponse refuses while
    // the instance is missing, so one launched later is reachable at once. With a base of 5000,
    // instance 3 answers on 5003.
    for (int n = 1; m_options.engineBase > 0 && n <= 16; ++n) {
        // The console is set before its engine listens, because engineResponse looks it up with
        // the first command.
        if (m_options.demo)
            m_consoleEngines[size_t(n - 1)] = std::make_unique<DemoStation>();
        auto engine = std::make_unique<EngineStandin>();
        engine->setResponder([this, n](const QByteArray &command) { return engineResponse(n, command); });
        if (!engine->start(quint16(m_options.engineBase + n), m_options.address))
            return fail(QStringLiteral("instance %1: ").arg(n) + engine->errorString());
        m_engines[size_t(n - 1)] = std::move(engine);
    }
    // Announcing comes last, so whoever hears the station finds its ports open.
    setAnnouncing(true);
    return true;
}

bool StationStandin::fail(const QString &why)
{
    // Nothing of a start that failed half way keeps listening.
    stop();
    // The reason is stored after the clean-up and stays readable until the next start() clears it.
    m_error = why;
    return false;
}

void StationStandin::stop()
{
    // The timer goes first, so no announcement falls due during the teardown. Setting m_udp to
    // null at the end lets stop() run again without harm and makes announce() do nothing.
    m_timer.stop();
    m_server.stop();
    m_processing.reset();
    m_service.reset();
    for (auto &engine : m_engines)
        engine.reset();
    delete m_udp;
    m_udp = nullptr;
}

void StationStandin::setAnnouncing(bool announcing)
{
    if (!announcing) {
        m_timer.stop();
        return;
    }
    // Switching on twice neither sends an extra datagram nor shifts the rhythm of the timer.
    if (m_timer.isActive())
        return;
    // The first datagram goes out now and not one interval later.
    announce();
    m_timer.start(m_options.intervalMs);
}

bool StationStandin::setListening(bool listening)
{
    return m_server.setListening(listening);
}

void StationStandin::setKeepOpen(bool keepOpen)
{
    if (m_service)
        m_service->setKeepOpen(keepOpen);
    for (auto &engine : m_engines)
        if (engine)
            engine->setKeepOpen(keepOpen);
}

void StationStandin::setAckAnswer(int type, AckAnswer answer, int delayMs, quint16 code)
{
    // The new answer holds from the next message of this type on. The delay matters only to Late
    // and LateReply, the code only to Refuse.
    QMutexLocker lock(&m_lock);
    m_ackAnswers.insert(type, {answer, delayMs, code});
}

void StationStandin::setReply(int type, const QByteArray &reply, int announced)
{
    // A negative announced means the reply's true size. Any other value goes into the ack as it
    // is, so the announced length can differ from the bytes sent.
    QMutexLocker lock(&m_lock);
    m_replies.insert(type, {reply, announced});
}

void StationStandin::setDevices(const QList<Device> &inputs, const QList<Device> &outputs)
{
    QMutexLocker lock(&m_lock);
    m_inputs = inputs;
    m_outputs = outputs;
}

QList<StationStandin::Channel> StationStandin::channels() const
{
    QMutexLocker lock(&m_lock);
    return m_channels;
}

void StationStandin::setChannels(const QList<Channel> &channels)
{
    QMutexLocker lock(&m_lock);
    m_channels = channels;
}

void StationStandin::setInterfaces(const QList<Interface> &interfaces)
{
    QMutexLocker lock(&m_lock);
    m_interfaces = interfaces;
}

QList<QByteArray> StationStandin::managerAcks() const
{
    QMutexLocker lock(&m_lock);
    return m_managerAcks;
}

QByteArray StationStandin::replyLocked(int type, const QByteArray &frame, quint32 *announced)
{
    QByteArray reply;
    // A scripted reply also replaces the built-in effect: with one set for DeleteAllChannels the
    // channels stay, and with one for StartChannel none is added.
    if (m_replies.contains(type)) {
        const auto scripted = m_replies.value(type);
        *announced = quint32(scripted.second < 0 ? scripted.first.size() : scripted.second);
        return scripted.first;
    }
    const int processingPort = m_processing ? m_processing->port() : 0;
    if (type == DeviceQuery) {
        reply = deviceLists(m_inputs, m_outputs);
    } else if (type == VersionQuery) {
        // Two big-endian words: major << 16 | minor, then two further numbers.
        reply = QByteArray(8, '\0');
        putBig<quint32>(reply, 0, quint32(m_version[0]) << 16 | m_version[1]);
        putBig<quint32>(reply, 4, quint32(m_version[2]) << 16 | m_version[3]);
    } else if (type == ServerInformation) {
        // The channel count behind the lists is big-endian, unlike the counts inside them.
        reply = deviceLists(m_inputs, m_outputs) + QByteArray(2, '\0');
        putBig<quint16>(reply, reply.size() - 2, quint16(m_channels.size()));
    } else if (type == ChannelList) {
        reply = QByteArray(2, '\0');
        putBig<quint16>(reply, 0, quint16(m_channels.size()));
        for (const Channel &c : qAsConst(m_channels))
            reply += channelRecord(c, processingPort);
    } else if (type == InterfaceQuery) {
        // Two records are sent whatever the count says, the unused ones zeroed, so the reply is 1
        // + 2 * 616 = 1233 bytes in each case.
        reply = QByteArray(1, char(qMin(m_interfaces.size(), 2)));
        for (int k = 0; k < 2; ++k)
            reply += k < m_interfaces.size() ? interfaceRecord(m_interfaces.at(k)) : QByteArray(InterfaceRecordSize, '\0');
    } else if (type == DeleteAllChannels) {
        // The reply stays empty, so the ack announces a length of 0.
        m_channels.clear();
    } else if (type == StartChannel && m_processing) {
        // The processing port, then the new channel's id least significant byte first.
        QByteArray name = frame.mid(HeaderSize, 20);
        // A name that fills all 20 bytes has no zero byte and is kept whole.
        if (name.indexOf('\0') >= 0)
            name.truncate(name.indexOf('\0'));
        // For an address ending in .20 the first id is 0x145100000001: the last address byte
        // stands from bit 40 up and the low digits count, so stations with different last bytes
        // give out different ids.
        const quint64 id = m_nextChannelId++;
        m_channels.append({id, name});
        reply = QByteArray(12, '\0');
        putBig<qint32>(reply, 0, m_processing->port());
        putLittle<quint64>(reply, 4, id);
    }
    *announced = quint32(reply.size());
    return reply;
}

void StationStandin::setProgramVersion(quint16 major, quint16 minor, quint16 third, quint16 fourth)
{
    QMutexLocker lock(&m_lock);
    m_version = {major, minor, third, fourth};
}

void StationStandin::setControlsEnabled(bool enabled)
{
    QMutexLocker lock(&m_lock);
    m_controlsEnabled = enabled;
}

QList<StationStandin::LogEntry> StationStandin::log() const
{
    QMutexLocker lock(&m_lock);
    return m_log;
}

QList<StationStandin::LogEntry> StationStandin::messagesOfType(int type) const
{
    QList<LogEntry> out;
    // log() takes the lock and returns a copy, so this method must not hold the lock itself.
    for (const LogEntry &e : log())
        if (e.type == type)
            out << e;
    return out;
}

QList<StationStandin::Instance> StationStandin::instances() const
{
    QMutexLocker lock(&m_lock);
    return m_instances;
}

void StationStandin::setInstance(const Instance &instance)
{
    QMutexLocker lock(&m_lock);
    // A known number is replaced in place and keeps its position in the datagram; a new one goes
    // to the end.
    if (Instance *i = instanceLocked(instance.number))
        *i = instance;
    else
        m_instances.append(instance);
}

QList<QByteArray> StationStandin::configurations() const
{
    QMutexLocker lock(&m_lock);
    // The names are kept in a list of their own, in the order they were saved; m_configs holds the
    // instance numbers behind each name.
    return m_configOrder;
}

StationStandin::Instance *StationStandin::instanceLocked(int n)
{
    // The pointer is good only while the caller holds the lock and does not add or remove
    // instances.
    for (Instance &i : m_instances)
        if (i.number == n)
            return &i;
    return nullptr;
}

QByteArray StationStandin::InstanceStatus(const Instance &i, int level1, int level2)
{
    const QByteArray id = "orviHost" + QByteArray::number(i.number).rightJustified(2, '0');
    const QByteArray name = "Studio " + QByteArray::number(i.number);
    // Fields are told apart by position, so the empty ones must stay. Instance 3, online and idle,
    // begins "3,,,2,orviHost03,Studio 3,,,,0". The partner is shown only during a call, and the
    // inner list uses ';' to keep ',' free.
    QList<QByteArray> f = {QByteArray::number(i.number), "", "", i.online ? "2" : "0", id, name, "", "", "",
                           i.onCall ? "1" : "0", i.onCall ? i.partner : QByteArray(), "",
                           QByteArray::number(level1), QByteArray::number(level2), "0", "0", name,
                           "0;0;0;0;0;0;0;0;0;0;0;0", QByteArray::number(i.stlMode)};
    return f.join(',');
}

QByteArray StationStandin::datagram() const
{
    QMutexLocker lock(&m_lock);
    QList<QByteArray> fields = {m_stationId};
    int onCall = 0;
    // There are 16 positions whatever the number of instances, so the totals behind them keep
    // their place: 20 fields in all, parted by '$'.
    for (int position = 0; position < 16; ++position) {
        if (position >= m_instances.size()) {
            fields.append("EmptyStatus");
            continue;
        }
        // This is a copy, so the demo's changes show in the datagram without touching m_instances.
        Instance i = m_instances.at(position);
        int level = 0;
        if (m_options.demo) {
            // The levels swing; instance 1 is on a call every other ten
            // announcements and instance 2 logged out every other fifteen.
            level = int(50 + 45 * std::sin((m_round + i.number) * 0.7));
            if (i.number == 1) {
                // Rounds 0 to 9 are idle, 10 to 19 on a call, 20 to 29 idle again.
                i.onCall = (m_round / 10) % 2 == 1;
                i.partner = "reporter01";
            }
            if (i.number == 2)
                i.online = (m_round / 15) % 2 == 0;
        }
        // Counted after the demo's changes, so the total agrees with the positions shown.
        onCall += i.onCall;
        fields.append(InstanceStatus(i, level, m_options.demo ? 100 - level : 0));
    }
    fields.append(QByteArray::number(m_instances.size()));
    fields.append(QByteArray::number(onCall));
    fields.append(m_controlsEnabled ? "1" : "0");
    return fields.join('$');
}

void StationStandin::announce()
{
    if (!m_udp)
        return;
    // datagram() has released the lock by the time the signal goes out, so a slot may call the
    // setters.
    const QByteArray d = datagram();
    m_udp->writeDatagram(d, m_options.target, m_options.discoveryPort);
    ++m_round;
    emit announced(d);
}

void StationStandin::onMessage(QTcpSocket *s)
{
    // TCP delivers bytes in pieces of any size, so the unread rest is kept on the socket itself,
    // one buffer for each connection. The loop then takes as many whole messages as have arrived.
    QByteArray buffer = s->property("buffer").toByteArray() + s->readAll();
    while (buffer.size() >= HeaderSize) {
        // After the reply to 6 or 16 the manager acknowledges it with 24 bytes.
        if (s->property("expectAck").toBool()) {
            // The rest is stored behind the loop and tried again when more bytes come.
            if (buffer.size() < AckSize)
                break;
            s->setProperty("expectAck", false);
            QMutexLocker lock(&m_lock);
            m_managerAcks.append(buffer.left(AckSize));
            buffer.remove(0, AckSize);
            continue;
        }
        const quint32 length = qFromBigEndian<quint32>(buffer.constData() + 18);
        // Checking before the sum below keeps it and the int casts in range, and stops a huge
        // length from piling up data.
        if (length > MaxPayload) {
            s->abort();
            return;
        }
        if (quint32(buffer.size()) < HeaderSize + length)
            break;
        const int type = quint8(buffer.at(1));
        const QByteArray idField = buffer.mid(2, 16);
        // An id of the full 16 characters has no zero byte, hence the fallback.
        const QByteArray id = idField.left(idField.indexOf('\0') < 0 ? 16 : idField.indexOf('\0'));
        const QByteArray frame = buffer.left(int(HeaderSize + length));
        // The message is taken out before it is answered, so the next pass starts at a header.
        buffer.remove(0, int(HeaderSize + length));
        Scripted answer;
        QByteArray reply;
        quint32 announced = 0;
        {
            // The lock covers logging, choosing the answer and carrying the message out as one
            // step. It ends before the signal and the writes, so that slots can use the locking
            // methods.
            QMutexLocker lock(&m_lock);
            m_log.append({QDateTime::currentMSecsSinceEpoch() - m_startMs, type, id,
                          StandinFrameText::DescribeStationMessage(frame), frame});
            answer = m_ackAnswers.value(type, answer);
            // Only these four answers carry the message out. A refused or unanswered start, for
            // example, adds no channel, though it is logged and signalled.
            if (answer.answer == AckAnswer::Accept || answer.answer == AckAnswer::Late
                || answer.answer == AckAnswer::LateReply || answer.answer == AckAnswer::Held)
                reply = replyLocked(type, frame, &announced);
        }
        emit messageReceived(type, id);
        QByteArray accepted = ack(true, type, m_stationId, 0);
        switch (answer.answer) {
        case AckAnswer::Accept:
            putBig<quint32>(accepted, 18, announced);
            s->write(accepted + reply);
            // The next 24 bytes on this connection are then the manager's ack and must not be
            // parsed as a message.
            if (type == ServerInformation || type == ChannelList)
                s->setProperty("expectAck", true);
            break;
        case AckAnswer::Refuse:
            s->write(ack(false, type, m_stationId, answer.code));
            break;
        case AckAnswer::Silent:
            break;
        case AckAnswer::ForeignThenAccept:
            // Both acks have length 0, since no reply was built. The first differs only in its
            // station id, which the receiver has to tell apart.
            s->write(ack(true, type, "otherStation", 0));
            s->write(accepted);
            break;
        case AckAnswer::Close:
            s->disconnectFromHost();
            return;
        case AckAnswer::Late:
        case AckAnswer::LateReply: {
            // The message is carried out now; its answer comes after the delay.
            putBig<quint32>(accepted, 18, announced);
            const bool ackNow = answer.answer == AckAnswer::LateReply;
            if (ackNow)
                s->write(accepted);
            const QByteArray later = ackNow ? reply : accepted + reply;
            // The socket may close during the delay. As the timer's context it cancels the call
            // when it is destroyed, and the guarded pointer covers the same case.
            QPointer<QTcpSocket> socket(s);
            QTimer::singleShot(answer.delayMs, s, [socket, later] {
                if (socket)
                    socket->write(later);
            });
            break;
        }
        case AckAnswer::Held:
            putBig<quint32>(accepted, 18, announced);
            // Nothing is sent until letGoHeld() is called; the delay is not used here.
            m_held.append({QPointer<QTcpSocket>(s), accepted + reply});
            break;
        case AckAnswer::Short:
            // Ten bytes hold the flags, the type and the first eight characters of the id.
            // disconnectFromHost() lets written data go out before it closes.
            s->write(accepted.left(ShortAckSize));
            s->disconnectFromHost();
            return;
        }
    }
    s->setProperty("buffer", buffer);
}

void StationStandin::letGoHeld()
{
    m_server.post([this] {
        // The list is emptied as it is taken, so each held answer goes out once, in order of
        // arrival. Sockets that have gone are skipped.
        const auto held = std::exchange(m_held, {});
        for (const auto &h : held)
            if (h.first)
                h.first->write(h.second);
    });
}

EngineStandin::Response StationStandin::serviceResponse(const QByteArray &received)
{
    QByteArray command = received;
    // A command may come with or without its closing zero byte; the exact comparisons below need
    // it gone.
    if (command.endsWith('\0'))
        command.chop(1);
    QMutexLocker lock(&m_lock);
    auto numbers = [this] {
        QList<int> n;
        for (const Instance &i : qAsConst(m_instances))
            n << i.number;
        return n;
    };
    if (command == "SERVICE_LAUNCH_ORVI") {
        const QList<int> used = numbers();
        // The lowest free number is taken: with 1, 2 and 4 in use the new instance is 3, though it
        // stands last in the list. With all 16 in use nothing changes.
        for (int n = 1; n <= 16; ++n) {
            if (!used.contains(n)) {
                m_instances.append({n, false, false, QByteArray(), 0});
                break;
            }
        }
    } else if (command == "SERVICE_LOAD_ORVI_CONFIG") {
        QByteArray list;
        // Each name is followed by '$', the last one too; with nothing saved the reply is empty.
        for (const QByteArray &name : qAsConst(m_configOrder))
            list += name + '$';
        return reply(list);
    } else if (command.startsWith("SERVICE_LOAD_SELECTED_ORVI_CONFIG$")) {
        const QByteArray name = command.mid(command.indexOf('$') + 1);
        // An unknown name leaves the running instances as they are.
        if (m_configs.contains(name)) {
            m_instances.clear();
            for (int n : m_configs.value(name))
                m_instances.append({n, false, false, QByteArray(), 0});
        }
    } else if (command.startsWith("SERVICE_DELETE_SELECTED_ORVI_CONFIG$")) {
        const QByteArray name = command.mid(command.indexOf('$') + 1);
        const bool removed = m_configs.remove(name) > 0;
        // The name must leave both containers, or the list would still offer a configuration that
        // cannot be loaded.
        m_configOrder.removeAll(name);
        return reply(removed ? "01" : "00");
    } else if (command == "SERVICE_SAVE_ORVI_CONFIG") {
        if (m_instances.isEmpty())
            return reply("NotSaved");
        // The counter moves on only when something is saved, so the name of a deleted
        // configuration is not given out again.
        const QByteArray name = "Config" + QByteArray::number(m_nextConfig++);
        // Only the numbers are saved; calls, logins and modes are not.
        m_configs.insert(name, numbers());
        m_configOrder.append(name);
        return reply(name);
    } else if (command == "SERVICE_DELETE_ALL_ORVI_INSTANCES") {
        m_instances.clear();
    } else if (command.startsWith("SERVICE_RESTART_ORVI,")) {
        // A restarted engine comes back logged out.
        if (Instance *i = instanceLocked(numberAfter(command, ',')))
            *i = {i->number, false, false, QByteArray(), 0};
    } else if (command.startsWith("SERVICE_DELETE_ORVI,")) {
        const int n = numberAfter(command, ',');
        m_instances.erase(std::remove_if(m_instances.begin(), m_instances.end(),
                                         [n](const Instance &i) { return i.number == n; }),
                          m_instances.end());
    } else if (command == "SERVICE_SHOW_DIR_PATH") {
        // The length of 15 counts the closing zero byte behind 14 characters, so it is sent along;
        // the version below does the same with 8.
        return reply(QByteArray("C:\\ProgramData", 15));
    } else if (command == "STATION_VERSION") {
        return reply(QByteArray("5.7.2.0", 8));
    }
    // The other commands (and "SERVICE_FTP_SETTINGS,...") are only logged.
    return reply(QByteArray());
}

EngineStandin::Response StationStandin::engineResponse(int n, const QByteArray &command)
{
    QMutexLocker lock(&m_lock);
    Instance *i = instanceLocked(n);
    // The port is open even without an instance, so a missing one is refused here.
    if (!i)
        return EngineStandin::Response::refuse();
    const QByteArray code = EngineStandin::codeOf(command);
    // Null unless the station runs as a demo.
    DemoStation *console = m_consoleEngines[size_t(n - 1)].get();
    if (code == "31") {
        i->onCall = false;
        i->partner.clear();
        // The console's own engine ends its calls too, as the engine of an
        // instance does.
        if (console)
            return console->respond(command);
    } else if (code == "49") {
        *i = {n, false, false, QByteArray(), i->stlMode};
        // Logging out has reset the login and the call but kept the STL mode, which is read before
        // the entry is overwritten.
        if (console)
            return console->respond(command);
    } else if (code == "53") {
        return EngineStandin::Response::accept(PhoneBook);
    } else if (code == "54") {
        i->onCall = true;
        // The partner is all that follows the first '$'; without one it is the whole command.
        i->partner = command.mid(command.indexOf('$') + 1);
    } else if (code != "50" && code != "51" && code != "52") {
        // Codes not handled by name go to the console where there is one and are refused
        // otherwise.
        if (console)
            return console->respond(command);
        return EngineStandin::Response::refuse();
    }
    // Reached by 50, 51, 52 and 54, and by 31 and 49 when there is no console.
    return EngineStandin::Response::accept();
}
