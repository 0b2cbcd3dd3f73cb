#include "PlayController.h"

#include "BlockingWait.h"
#include "Config.h"
#include "DiscoverSettingsFile.h"
#include "Ports.h"
#include "ProcessEnd.h"
#include "ServerDialog.h"
#include "ServerListFile.h"
#include "StationLists.h"
#include "Timings.h"

#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QtDebug>

#include <array>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The discovery thread's loop: one socket, bound again when the settings change
// or a bind failed. A hundred stations send a hundred datagrams a second, and
// each wake-up of a thread costs more than the datagram it takes: the thread
// waits in poll() alone, and once a datagram came it takes what arrives during
// one hand-over interval together at the interval's end (the socket holds it
// meanwhile), several datagrams to a receive call. What was taken waits for the
// window, which takes it when it refreshes the tiles and the open station's rows
// (twice a second); an announcement is in the lists at most one interval and one
// refresh after it came.
class DiscoveryListener
{
public:
    DiscoveryListener(PlayController *owner, int wake)
        : m_owner(owner), m_wake(wake), m_buffer(size_t(ReceiveBatch) * Slot)
    {
    }
    ~DiscoveryListener() { closeFd(m_socket); }

    // Until the owner asks the thread to stop.
    void run()
    {
        bind();
        while (!m_owner->StopRequested()) {
            // Within an interval the socket is left to fill.
            const bool listen = m_socket >= 0 && !m_intervalEnd;
            pollfd p[2] = {{m_wake, POLLIN, 0}, {m_socket, POLLIN, 0}};
            const int r = ::poll(p, listen ? 2 : 1, timeout());
            if (r < 0 && errno != EINTR) {
                qWarning("Discovery: waiting failed: %s", std::strerror(errno));
                return;
            }
            if (r > 0 && (p[0].revents & POLLIN)) {
                quint64 count = 0;
                (void)!::read(m_wake, &count, sizeof count);
                if (m_owner->StopRequested())
                    break;
                // The settings may have changed: bind() keeps a socket whose
                // settings are still the ones in use.
                bind();
            }
            if (listen && r > 0 && (p[1].revents & (POLLIN | POLLERR)) && read() > 0)
                m_intervalEnd = after(Timings::DiscoveryBatch);
            const Clock::time_point now = Clock::now();
            if (m_intervalEnd && now >= *m_intervalEnd) {
                // Traffic that goes on keeps the thread on the interval's beat;
                // a quiet interval ends it, and the next datagram wakes the thread.
                const bool more = read() > 0;
                if (!m_owner->HandOver() && !m_takeDue)
                    m_takeDue = after(Timings::DiscoveryTaken);
                m_intervalEnd.reset();
                if (more)
                    m_intervalEnd = after(Timings::DiscoveryBatch);
            }
            // What was left for the window and still lies there when the window
            // should have taken it is handed over from here.
            if (m_takeDue && now >= *m_takeDue) {
                m_takeDue.reset();
                if (!m_owner->HandOver())
                    m_takeDue = after(Timings::DiscoveryTaken);
            }
            if (m_retryDue && now >= *m_retryDue) {
                m_retryDue.reset();
                bind();
            }
        }
    }

private:
    // Milliseconds until the next batch or retry is due; -1 when none is.
    int timeout() const
    {
        std::optional<Clock::time_point> due = m_intervalEnd;
        for (const auto &other : {m_retryDue, m_takeDue})
            if (other && (!due || *other < *due))
                due = other;
        if (!due)
            return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
        return int(qBound<qint64>(0, left, std::numeric_limits<int>::max()));
    }

    static Clock::time_point after(const char *timing)
    {
        return Clock::now() + std::chrono::milliseconds(Timings::ms(timing));
    }

    void bind()
    {
        const DiscoverySettings settings = m_owner->Settings();
        if (m_socket >= 0 && settings == m_bound)
            return;
        closeFd(m_socket);
        m_retryDue.reset();
        QString why;
        if (settings.port <= 0 || settings.port > 65535) {
            why = QStringLiteral("no such port");
        } else {
            const bool multicast = settings.mode != "Broadcast/UDP";
            const QHostAddress group(QString::fromLatin1(settings.group));
            if (multicast && (group.protocol() != QAbstractSocket::IPv4Protocol || !group.isMulticast()))
                why = QStringLiteral("no multicast group");
            else
                why = open(quint16(settings.port), multicast ? group.toIPv4Address() : 0);
        }
        if (!why.isEmpty()) {
            // Said once for each setting that fails, not at every retry.
            if (!m_failed || !(*m_failed == settings)) {
                qWarning("Discovery: cannot listen (%s, group %s, port %d): %s", settings.mode.constData(),
                         settings.group.constData(), settings.port, qPrintable(why));
                m_failed = settings;
            }
            m_owner->SetListenError(why);
            m_retryDue = after(Timings::DiscoveryRetry);
            emit m_owner->Listening(0);
            return;
        }
        m_bound = settings;
        m_failed.reset();
        m_owner->SetListenError(QString());
        emit m_owner->Listening(quint16(settings.port));
    }

    // Binds the socket to the port on every local address (sharing it, as the
    // stations' other listeners may), joined to `group` when it is not 0. Empty
    // when it listens, else why not.
    QString open(quint16 port, quint32 group)
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_socket < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        const int on = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(port);
        ip_mreq membership{};
        membership.imr_multiaddr.s_addr = htonl(group);
        membership.imr_interface.s_addr = htonl(INADDR_ANY);
        if (::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
            || ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || (group != 0
                && ::setsockopt(m_socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0)) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            closeFd(m_socket);
            return why;
        }
        // Stations that announce at the same instant arrive together and wait in
        // the socket until the interval ends: room for a few hundred of them, as
        // far as the system allows (the default holds about ninety). Less room
        // loses nothing but that margin.
        const int room = ReceiveRoom;
        (void)::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        return QString();
    }

    // Takes every datagram that is ready, a bounded number per call so that a
    // flood cannot keep the thread from its stop and its hand-overs: several
    // datagrams to one receive call. The number of announcements kept.
    int read()
    {
        int kept = 0;
        for (int round = 0; round < 16; ++round) {
            std::array<mmsghdr, ReceiveBatch> messages{};
            std::array<iovec, ReceiveBatch> parts{};
            std::array<sockaddr_in, ReceiveBatch> senders{};
            for (int i = 0; i < ReceiveBatch; ++i) {
                // One byte more than a datagram may hold shows one that is too long.
                parts[size_t(i)] = {m_buffer.data() + size_t(i) * Slot, Slot};
                messages[size_t(i)].msg_hdr.msg_iov = &parts[size_t(i)];
                messages[size_t(i)].msg_hdr.msg_iovlen = 1;
                messages[size_t(i)].msg_hdr.msg_name = &senders[size_t(i)];
                messages[size_t(i)].msg_hdr.msg_namelen = sizeof(sockaddr_in);
            }
            const int n = ::recvmmsg(m_socket, messages.data(), ReceiveBatch, MSG_DONTWAIT, nullptr);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                break;   // nothing more ready (or an error the next wait shows again)
            }
            const int first = m_kept.size();
            std::array<int, ReceiveBatch> keptSlots{};
            int total = 0;
            for (int i = 0; i < n; ++i) {
                const sockaddr_in &from = senders[size_t(i)];
                if (messages[size_t(i)].msg_hdr.msg_namelen < sizeof(sockaddr_in) || from.sin_family != AF_INET
                    || from.sin_addr.s_addr == htonl(INADDR_LOOPBACK))
                    continue;
                const char *bytes = m_buffer.data() + size_t(i) * Slot;
                const int size = int(messages[size_t(i)].msg_len);
                QString error;
                DiscoveryDatagram::Refusal refusal = DiscoveryDatagram::Refusal::None;
                const std::optional<DiscoveryDatagram::Layout> layout =
                    DiscoveryDatagram::Check(bytes, size, &error, &refusal);
                const QString &sender = senderText(ntohl(from.sin_addr.s_addr));
                if (!layout) {
                    if (firstTelling(ntohl(from.sin_addr.s_addr), refusal))
                        qWarning("Discovery: datagram from %s dropped: %s (further ones from %s dropped for this "
                                 "reason are not traced)",
                                 qPrintable(sender), qPrintable(error), qPrintable(sender));
                    continue;
                }
                keptSlots[size_t(m_kept.size() - first)] = i;
                m_kept.append({sender, QByteArray(), 0, *layout});
                total += size;
            }
            // One copy of the datagrams kept, in one block: the GUI thread
            // writes their texts into the station records, over the texts they
            // held. A block per datagram cost an allocation each, a hundred a
            // second, on both threads.
            if (m_kept.size() > first) {
                QByteArray block(total, Qt::Uninitialized);
                // Written before the datagrams share it.
                char *out = block.data();
                int at = 0;
                for (int k = first; k < m_kept.size(); ++k) {
                    const size_t slot = size_t(keptSlots[size_t(k - first)]);
                    const int size = int(messages[slot].msg_len);
                    std::memcpy(out + at, m_buffer.data() + slot * Slot, size_t(size));
                    m_kept[k].at = at;
                    at += size;
                }
                for (int k = first; k < m_kept.size(); ++k)
                    m_kept[k].bytes = block;
                kept += m_kept.size() - first;
            }
            if (n < ReceiveBatch)
                break;
        }
        m_owner->Queue(m_kept);
        return kept;
    }

    // True the first time a sender's datagram is refused for a reason: a station
    // that announces wrongly does so every second, and the trace says it once.
    // Bounded, whatever senders a network shows.
    bool firstTelling(quint32 address, DiscoveryDatagram::Refusal refusal)
    {
        const quint64 key = (quint64(address) << 8) | quint64(refusal);
        if (m_told.contains(key))
            return false;
        if (m_told.size() >= 4096)
            m_told.clear();
        m_told.insert(key);
        return true;
    }

    // The dotted text of a sender, made once per address: the same stations
    // announce again and again. Bounded, whatever senders a network shows.
    const QString &senderText(quint32 address)
    {
        auto found = m_senders.constFind(address);
        if (found != m_senders.constEnd())
            return *found;
        if (m_senders.size() >= 4096)
            m_senders.clear();
        return *m_senders.insert(address, QHostAddress(address).toString());
    }

    enum : int { ReceiveBatch = 16, ReceiveRoom = 1 << 20 };
    static constexpr size_t Slot = DiscoveryDatagram::MaxSize + 1;

    PlayController *m_owner;
    const int m_wake;
    int m_socket = -1;
    DiscoverySettings m_bound;
    std::optional<DiscoverySettings> m_failed;   // the settings last found unusable
    std::optional<Clock::time_point> m_retryDue;
    std::optional<Clock::time_point> m_intervalEnd;   // while datagrams are left to gather
    std::optional<Clock::time_point> m_takeDue;       // when the window should have taken what it was left
    std::vector<char> m_buffer;                 // ReceiveBatch slots of Slot bytes
    QVector<PlayController::HeardDatagram> m_kept;   // read, not yet queued
    QHash<quint32, QString> m_senders;
    QSet<quint64> m_told;                        // sender address and refusal, each traced once
};

}

namespace {

// The texts of one announcement, wherever they lie: a text of size 0 is an
// empty position.
struct AnnouncedTexts {
    struct Text {
        const char *data = nullptr;
        int size = 0;
    };
    Text id;
    std::array<Text, ServerInfo::InstanceCount> status;
    int firstCount = 0;
    int secondCount = 0;
    int thirdCount = 0;
};

AnnouncedTexts textsOf(const StationAnnouncement &a)
{
    AnnouncedTexts t;
    t.id = {a.stationId.constData(), a.stationId.size()};
    for (size_t n = 0; n < t.status.size(); ++n)
        t.status[n] = {a.instanceStatus[n].constData(), a.instanceStatus[n].size()};
    t.firstCount = a.firstCount;
    t.secondCount = a.secondCount;
    t.thirdCount = a.thirdCount;
    return t;
}

AnnouncedTexts textsOf(const PlayController::HeardDatagram &h)
{
    AnnouncedTexts t;
    const char *bytes = h.bytes.constData() + h.at;
    t.id = {bytes + h.layout.texts[0].offset, h.layout.texts[0].size};
    for (size_t n = 0; n < t.status.size(); ++n)
        t.status[n] = {bytes + h.layout.texts[n + 1].offset, h.layout.texts[n + 1].size};
    t.firstCount = h.layout.firstCount;
    t.secondCount = h.layout.secondCount;
    t.thirdCount = h.layout.thirdCount;
    return t;
}

// A hundred stations a second, sixteen texts each: a record's text that
// nothing else shares is written over in place, not made anew.
void assign(QByteArray &target, const AnnouncedTexts::Text &text)
{
    if (text.size == 0) {
        target = QByteArray();
    } else if (target.isDetached() && target.capacity() >= text.size) {
        target.resize(text.size);
        std::memcpy(target.data(), text.data, size_t(text.size));
    } else {
        target = QByteArray(text.data, text.size);
    }
}

void apply(const QString &sender, const AnnouncedTexts &a, int messagePort, StationsByAddress &lookup)
{
    StationLists &s = Stations();
    if (sender.isEmpty())
        return;
    s.lastSeen.insert(sender, StationClockMs());
    if (!lookup.Known(sender)) {
        ServerInfo record;
        record.stationId = QByteArray(a.id.data, a.id.size);
        record.messagePort = messagePort;
        record.address = sender;
        record.firstCount = a.firstCount;
        record.secondCount = a.secondCount;
        record.thirdCount = a.thirdCount;
        record.alive = 1;
        PlayController::AddServer(record);
        lookup.Invalidate();
        return;
    }
    const int selected = g_pServerDialog ? g_pServerDialog->m_selectedIndex : -1;
    for (int i : lookup.Records(sender)) {
        ServerInfo &r = s.serverList[i];
        assign(r.stationId, a.id);
        r.firstCount = a.firstCount;
        r.secondCount = a.secondCount;
        r.thirdCount = a.thirdCount;
        r.alive = 1;
        r.messagePort = messagePort;
        r.stationType = 1;
        if (a.firstCount != 0)
            for (size_t n = 0; n < a.status.size(); ++n)
                assign(r.instanceStatus[n], a.status[n]);
        if (a.firstCount != 0 && i == selected)
            break;
    }
}

}

PlayController::PlayController() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wake < 0)
        qWarning("Discovery: no wake-up descriptor: %s", std::strerror(errno));
}

void PlayController::Wake()
{
    const quint64 one = 1;
    if (m_wake >= 0)
        (void)!::write(m_wake, &one, sizeof one);
}

bool PlayController::StopRequested() const
{
    return m_stopRequested.load();
}

void PlayController::Queue(QVector<PlayController::HeardDatagram> &heard)
{
    if (heard.isEmpty())
        return;
    QMutexLocker lock(&m_pendingLock);
    for (HeardDatagram &h : heard)
        m_pending.append(std::move(h));
    // Both lists keep their room: no large allocation for each interval.
    heard.clear();
}

namespace {
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}

bool PlayController::HandOver()
{
    // Announcements reach the station lists on the GUI thread, in the order they
    // arrived. The window takes them when it refreshes what it shows, so that the
    // GUI thread is not woken between its refreshes only to store them; while
    // nothing takes them (no window yet, or one that stopped refreshing), they
    // are handed over from here.
    {
        QMutexLocker lock(&m_pendingLock);
        if (m_pending.isEmpty())
            return true;
    }
    if (steadyMs() - m_lastTaken.load() < Timings::ms(Timings::DiscoveryTaken))
        return false;
    if (m_handOverQueued.exchange(true))
        return true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_handOverQueued.store(false);
            ApplyPending();
            // Taken because nobody else took it: the next interval is handed over too.
            m_lastTaken.store(std::numeric_limits<qint64>::min() / 2);
        },
        Qt::QueuedConnection);
    return true;
}

void PlayController::ApplyPending()
{
    m_lastTaken.store(steadyMs());
    {
        // The two lists trade places, each keeping its room.
        QMutexLocker lock(&m_pendingLock);
        m_applying.swap(m_pending);
    }
    if (m_applying.isEmpty())
        return;
    // The message port is looked up again once a second at most (each look reads
    // the state of the configuration file); a station announces once a second, so
    // its record takes a changed port about as soon as before.
    if (!m_messagePortRead.isValid() || m_messagePortRead.hasExpired(1000)
        || m_messagePortOverrides != Config::overridesChanged()) {
        m_messagePortOverrides = Config::overridesChanged();
        m_messagePort = StationMessagePort();
        m_messagePortRead.start();
    }
    const int messagePort = m_messagePort;
    StationsByAddress lookup(Stations());
    for (const HeardDatagram &h : qAsConst(m_applying))
        apply(h.sender, textsOf(h), messagePort, lookup);
    m_applying.clear();
}

PlayController::~PlayController()
{
    StopDiscovery();
    // A listener that outlasts its stop as the process ends ends the process
    // with it, before the descriptor it waits on is closed (ProcessEnd).
    if (isRunning())
        ProcessEnd::ThreadOutlastedStop();
    closeFd(m_wake);
}

PlayController &PlayThread()
{
    return ProcessEnd::Kept<PlayController>();
}

void PlayController::StopDiscovery()
{
    if (!isRunning())
        return;
    m_stopRequested.store(true);
    Wake();
    if (!BlockingWait::ThreadEnd(*this, Timings::ms(Timings::ThreadStop))) {
        qWarning("Discovery: the listener did not stop in time");
        return;
    }
    m_stopRequested.store(false);
    // What was heard but not yet handed over goes with the listener: a later
    // start must not apply it.
    QMutexLocker lock(&m_pendingLock);
    m_pending.clear();
}

QString PlayController::ListenError() const
{
    QMutexLocker lock(&m_lock);
    return m_listenError;
}

void PlayController::SetListenError(const QString &why)
{
    QMutexLocker lock(&m_lock);
    m_listenError = why;
}

DiscoverySettings PlayController::Settings() const
{
    QMutexLocker lock(&m_lock);
    return m_settings;
}

void PlayController::SetSettings(const DiscoverySettings &settings)
{
    {
        QMutexLocker lock(&m_lock);
        m_settings = settings;
    }
    Wake();
}

void PlayController::run()
{
    {
        QMutexLocker lock(&m_lock);
        m_settings = DiscoverSettingsFile::Load();
    }
    if (m_wake < 0)
        return;
    // A wake-up left from before the start is taken by the first wait.
    DiscoveryListener(this, m_wake).run();
}

int PlayController::StationMessagePort()
{
    return Config::number(QStringLiteral("Station/MessagePort"), 34852);
}

void PlayController::AddServer(ServerInfo record)
{
    StationLists &s = Stations();
    // The tile goes before the first tile whose address is larger in an octet
    // that is compared on its own (each octet regardless of the ones before it).
    const QStringList newOctets = record.address.split('.');
    int position = s.addressList.size();
    for (int j = 0; j < s.indexList.size() && position == s.addressList.size(); ++j) {
        const QStringList octets = s.addressList.value(s.indexList.at(j)).split('.');
        for (int k = 0; k < 4; ++k) {
            if (newOctets.value(k).toInt() < octets.value(k).toInt()) {
                position = j;
                break;
            }
        }
    }
    s.addressList.append(record.address);
    s.indexList.insert(position, s.addressList.size() - 1);
    s.serverList.append(record);

    QList<ServerListFile::Entry> entries;
    for (int index : qAsConst(s.indexList))
        entries.append({s.serverList.at(index).stationId, s.serverList.at(index).address});
    ServerListFile::Write(ServerListFile::Format(entries, true));
    if (g_pServerDialog)
        g_pServerDialog->m_serverListChanged = true;
}

void PlayController::ApplyAnnouncement(const StationAnnouncement &a)
{
    ApplyAnnouncement(a, StationMessagePort());
}

void PlayController::ApplyAnnouncement(const StationAnnouncement &a, int messagePort)
{
    StationsByAddress lookup(Stations());
    apply(a.sender, textsOf(a), messagePort, lookup);
}
