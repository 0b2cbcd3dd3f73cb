#include "PlayController.h"

#include "Config.h"
#include "DiscoverSettingsFile.h"
#include "Ports.h"
#include "ServerDialog.h"
#include "ServerListFile.h"
#include "StationLists.h"
#include "Timings.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>
#include <QtDebug>
#include <optional>

namespace {

// Lives on the discovery thread: one socket, bound again when the settings change
// or a bind failed.
class DiscoveryListener : public QObject
{
public:
    explicit DiscoveryListener(PlayController *owner) : m_owner(owner)
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, &DiscoveryListener::bind);
        // A hundred stations announce a hundred times a second: what arrived
        // within one short window reaches the GUI thread in one pass, not one
        // wake-up of the GUI thread per datagram.
        m_batch.setSingleShot(true);
        connect(&m_batch, &QTimer::timeout, this, [this] { m_owner->HandOver(); });
    }

    void bind()
    {
        const DiscoverySettings settings = m_owner->Settings();
        if (m_socket && settings == m_bound)
            return;
        delete m_socket;
        m_socket = new QUdpSocket(this);
        connect(m_socket, &QUdpSocket::readyRead, this, &DiscoveryListener::read);
        const quint16 port = quint16(settings.port);
        bool ok = false;
        if (settings.port <= 0 || settings.port > 65535) {
            ok = false;
        } else if (settings.mode == "Broadcast/UDP") {
            ok = m_socket->bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
        } else {
            const QHostAddress group(QString::fromLatin1(settings.group));
            ok = group.protocol() == QAbstractSocket::IPv4Protocol && group.isMulticast()
                 && m_socket->bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
                 && m_socket->joinMulticastGroup(group);
        }
        if (!ok) {
            const QString why = settings.port <= 0 || settings.port > 65535 ? QStringLiteral("no such port")
                                                                            : m_socket->errorString();
            // Said once for each setting that fails, not at every retry.
            if (!m_failed || !(*m_failed == settings)) {
                qWarning("Discovery: cannot listen (%s, group %s, port %d): %s", settings.mode.constData(),
                         settings.group.constData(), settings.port, qPrintable(why));
                m_failed = settings;
            }
            m_owner->SetListenError(why);
            delete m_socket;
            m_socket = nullptr;
            m_retry.start(Timings::ms(Timings::DiscoveryRetry));
            emit m_owner->Listening(0);
            return;
        }
        m_bound = settings;
        m_failed.reset();
        m_owner->SetListenError(QString());
        emit m_owner->Listening(port);
    }

private:
    void read()
    {
        static const QHostAddress localHost(QHostAddress::LocalHost);
        while (m_socket && m_socket->hasPendingDatagrams()) {
            // One byte more than a datagram may hold shows one that is too long.
            // The receive buffer is kept: a hundred stations a second need not
            // each cost an allocation of the largest datagram.
            m_buffer.resize(DiscoveryDatagram::MaxSize + 1);
            QHostAddress from;
            const qint64 size = m_socket->readDatagram(m_buffer.data(), m_buffer.size(), &from);
            if (size < 0 || from.protocol() != QAbstractSocket::IPv4Protocol || from == localHost)
                continue;
            QString error;
            std::optional<StationAnnouncement> a
                = DiscoveryDatagram::Parse(QByteArray(m_buffer.constData(), int(size)), &error);
            if (!a) {
                qWarning("Discovery: datagram from %s dropped: %s", qPrintable(from.toString()), qPrintable(error));
                continue;
            }
            a->sender = from.toString();
            m_owner->Queue(std::move(*a));
            if (!m_batch.isActive())
                m_batch.start(Timings::ms(Timings::DiscoveryBatch));
        }
    }

    PlayController *m_owner;
    QUdpSocket *m_socket = nullptr;
    DiscoverySettings m_bound;
    std::optional<DiscoverySettings> m_failed;   // the settings last found unusable
    QTimer m_retry;
    QTimer m_batch;
    QByteArray m_buffer;
};

}

PlayController::PlayController()
{
}

void PlayController::Queue(StationAnnouncement announcement)
{
    QMutexLocker lock(&m_pendingLock);
    m_pending.append(std::move(announcement));
}

void PlayController::HandOver()
{
    // Announcements reach the station lists on the GUI thread, in the order they
    // arrived.
    QMetaObject::invokeMethod(this, &PlayController::ApplyPending, Qt::QueuedConnection);
}

void PlayController::ApplyPending()
{
    QVector<StationAnnouncement> pending;
    {
        QMutexLocker lock(&m_pendingLock);
        pending.swap(m_pending);
    }
    if (pending.isEmpty())
        return;
    // The settings are looked up once for the batch, not once per datagram.
    const int messagePort = StationMessagePort();
    for (const StationAnnouncement &a : qAsConst(pending))
        ApplyAnnouncement(a, messagePort);
}

PlayController::~PlayController()
{
    StopDiscovery();
}

PlayController &PlayThread()
{
    static PlayController thread;
    return thread;
}

void PlayController::StopDiscovery()
{
    if (!isRunning())
        return;
    quit();
    if (!wait(Timings::ms(Timings::ThreadStop))) {
        qWarning("Discovery: the listener did not stop in time");
        return;
    }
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
    emit SettingsChanged();
}

void PlayController::run()
{
    {
        QMutexLocker lock(&m_lock);
        m_settings = DiscoverSettingsFile::Load();
    }
    DiscoveryListener listener(this);
    connect(this, &PlayController::SettingsChanged, &listener, &DiscoveryListener::bind, Qt::QueuedConnection);
    listener.bind();
    exec();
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
    StationLists &s = Stations();
    if (a.sender.isEmpty())
        return;
    s.lastSeen.insert(a.sender, StationClockMs());
    if (!s.addressList.contains(a.sender)) {
        ServerInfo record;
        record.stationId = a.stationId;
        record.messagePort = messagePort;
        record.address = a.sender;
        record.firstCount = a.firstCount;
        record.secondCount = a.secondCount;
        record.thirdCount = a.thirdCount;
        record.alive = 1;
        AddServer(record);
        return;
    }
    const int selected = g_pServerDialog ? g_pServerDialog->m_selectedIndex : -1;
    for (int i = 0; i < s.serverList.size(); ++i) {
        ServerInfo &r = s.serverList[i];
        if (r.address != a.sender)
            continue;
        r.stationId = a.stationId;
        r.firstCount = a.firstCount;
        r.secondCount = a.secondCount;
        r.thirdCount = a.thirdCount;
        r.alive = 1;
        r.messagePort = messagePort;
        r.stationType = 1;
        if (a.firstCount != 0)
            r.instanceStatus = a.instanceStatus;
        if (a.firstCount != 0 && i == selected)
            break;
    }
}
