/*
 * Runs the station-wide jobs on worker threads: reading devices and channels, loading stored
 * channels, stopping or deleting all channels, and asking for the station version. A job gets its
 * target on the GUI thread before it is started, talks to the station from run, and sends its
 * findings back as queued signals, whose handlers change the shared station lists and the table on
 * the GUI thread. A stop asks for interruption, wakes a pausing job, waits a bounded time and
 * drops findings not yet delivered. The delete job sends nothing until the stop job has ended.
 */
#include "ChannelJobThreads.h"

#include "BlockingWait.h"
#include "ChannelArea.h"
#include "ChannelConfigFile.h"
#include "ChannelJobFrames.h"
#include "ChannelRequests.h"
#include "Ports.h"
#include "ProcessEnd.h"
#include "ServerDialog.h"
#include "ServiceClient.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationMessage.h"
#include "Timings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTableWidget>
#include <QToolButton>
#include <QtEndian>

Q_DECLARE_METATYPE(DeviceEntry)
Q_DECLARE_METATYPE(ChannelInfo)

namespace {

// Queued signals copy their arguments through the meta-type system; with an unregistered type Qt
// would drop the delivery with a warning.
void registerTypes()
{
    qRegisterMetaType<QList<DeviceEntry>>("QList<DeviceEntry>");
    qRegisterMetaType<QList<ChannelInfo>>("QList<ChannelInfo>");
    qRegisterMetaType<ChannelInfo>("ChannelInfo");
}

// The station record a job's findings belong to: the one at its server index,
// as long as it still has the job's address.
ServerInfo *stationOf(const JobTarget &t)
{
    // The server list can change between the start of a job and the delivery of its findings, so
    // an index alone could lead to another station. The pointer returned leads into the list and
    // must not be kept across a change of it.
    StationLists &s = Stations();
    if (t.serverIndex < 0 || t.serverIndex >= s.serverList.size())
        return nullptr;
    ServerInfo &station = s.serverList[t.serverIndex];
    return station.address == t.address ? &station : nullptr;
}

// The station's answer to a station message: Receive only what was announced,
// up to `limit`.
enum class Ack { Accepted, Refused, Silent };
Ack stationAck(ServiceClient &c, quint32 *value)
{
    // A value of 99 marks a missing answer, other codes a refusal. Callers start the value at 0,
    // so a failure that writes nothing counts as Refused.
    if (c.RecvAck(value))
        return Ack::Accepted;
    return *value == 99 ? Ack::Silent : Ack::Refused;
}

const char *loadRefusal(quint32 code)
{
    switch (code) {
    case 1:
        return " Sampling rate not supported\n";
    case 2:
        return " Device Can't be selected\n";
    case 3:
        return " Invalid device selection\n";
    default:
        return " Unknown Error, try different configuration for output device\n";
    }
}

// The longest server information a station can send: two full device lists and
// the channel count.
constexpr qint64 InfoReplyLimit = 4 + 2LL * ChannelJobFrames::MaxDevices * 108 + 4 + 2;
// Longest start reply read (processing port and channel id).
constexpr quint32 StartReplyLimit = 400;

}

// --- Stop ---------------------------------------------------------------------

ChannelJobThread::~ChannelJobThread()
{
    // A job class has stopped its thread already, before its members went.
    StopBeforeDestruction();
}

// The job classes call this from their own destructors, because run uses their members and those
// are gone by the time the base destructor runs. Destroying a QThread that is still running is
// fatal in Qt, hence the second check after the wait.
void ChannelJobThread::StopBeforeDestruction()
{
    StopThread();
    if (isRunning())
        ProcessEnd::ThreadOutlastedStop();
}

// Queued signals of a job are meta-call events posted to the job object itself, so removing those
// events cancels the handlers that have not run yet. This is done only once the thread has ended,
// as a running one could post more.
void ChannelJobThread::StopThread()
{
    if (isRunning()) {
        requestInterruption();
        wakePause();
        if (!BlockingWait::ThreadEnd(*this, Timings::ms(Timings::ThreadStop)))
            qWarning("%s did not stop in time", metaObject()->className());
    }
    // What a stopped job found is not applied any more.
    if (!isRunning())
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void ChannelJobThread::wakePause()
{
    // A waiter holds this lock from its test until it waits, so a wake made under the lock cannot
    // fall in between and be lost.
    QMutexLocker lock(&m_pauseLock);
    m_wake.wakeAll();
}

void ChannelJobThread::pause(int ms)
{
    // Negative values become 0, because a deadline of -1 would never expire.
    QDeadlineTimer deadline(qMax(0, ms));
    QMutexLocker lock(&m_pauseLock);
    // A wake without cause goes back to waiting for the remaining time; only the deadline or a
    // stop request ends the loop.
    while (!deadline.hasExpired() && !stopping())
        m_wake.wait(&m_pauseLock, deadline);
}

// There is no time limit here. The connection is made before the first isRunning test, so an end
// in between still wakes this thread. A queued connection would instead need the event loop of the
// thread this object lives in.
void ChannelJobThread::waitForEnd(QThread &other)
{
    // Woken by the other thread's end (on that thread) or by a stop request.
    const QMetaObject::Connection ended =
        connect(&other, &QThread::finished, this, [this] { wakePause(); }, Qt::DirectConnection);
    {
        QMutexLocker lock(&m_pauseLock);
        while (other.isRunning() && !stopping())
            m_wake.wait(&m_pauseLock);
    }
    disconnect(ended);
}

// --- Server information -----------------------------------------------------------

GetServerInfoThread::GetServerInfoThread()
{
    // The handlers below are queued, so they run on the thread the job object lives in and in the
    // order run emitted the signals: lists are cleared before they are filled.
    registerTypes();
    connect(this, &GetServerInfoThread::TableCleared, this, [] {
        if (!g_pServerDialog)
            return;
        Channels().ChannelRowCount = 0;
        g_StartScreenUi.channelsDetailsTable->clearContents();
        g_StartScreenUi.channelsDetailsTable->setRowCount(0);
    }, Qt::QueuedConnection);
    connect(this, &GetServerInfoThread::InputDevicesRead, this,
            [this](const QList<DeviceEntry> &d) { applyDevices(true, d); }, Qt::QueuedConnection);
    connect(this, &GetServerInfoThread::OutputDevicesRead, this,
            [this](const QList<DeviceEntry> &d) { applyDevices(false, d); }, Qt::QueuedConnection);
    connect(this, &GetServerInfoThread::ChannelsCleared, this, &GetServerInfoThread::applyChannelsCleared,
            Qt::QueuedConnection);
    connect(this, &GetServerInfoThread::ChannelsRead, this, &GetServerInfoThread::applyChannels, Qt::QueuedConnection);
}

GetServerInfoThread::~GetServerInfoThread()
{
    StopBeforeDestruction();
}

void GetServerInfoThread::SetTarget(const QByteArray &stationId, const QString &address, int port, int serverIndex)
{
    m_target = {stationId, address, port, serverIndex};
    m_computerName = g_pServerDialog ? g_pServerDialog->m_localComputerName : QString();
}

// Holds two conversations on separate connections: the first brings the device lists and the
// channel count, the second the channel records, and only if the count is not 0. m_status starts
// at Done, and an early return on a failure leaves the reason in it.
void GetServerInfoThread::run()
{
    m_status = Done;
    m_refusal = 0;
    const JobTarget t = m_target;
    // Emitted before connecting, so the table empties even when the station cannot be reached.
    emit TableCleared();
    ServiceClient c;
    c.SetStopCheck([this] { return stopping(); });
    if (!c.Init(t.port, t.address, t.stationId) || !c.Connect()) {
        m_status = ConnectionFailed;
        return;
    }
    c.Send(ChannelJobFrames::InfoRequest(t.stationId, m_computerName));
    quint32 value = 0;
    switch (stationAck(c, &value)) {
    case Ack::Silent:
        m_status = InfoNoAck;
        return;
    case Ack::Refused:
        m_status = InfoRefused;
        return;
    case Ack::Accepted:
        break;
    }
    // The signed view also sends values from 0x80000000 up into this branch, so they are not used
    // as a length.
    if (qint32(value) <= 0) {
        m_status = InfoEmpty;
        c.SendAck(1);
        return;
    }
    // The limit is 4 + 2 * 2000 * 108 + 4 + 2 = 432010 bytes; a longer announcement is turned down
    // before anything is received.
    if (value > InfoReplyLimit) {
        qInfo("Server information of %s: %u bytes announced, at most %lld expected", qPrintable(t.address), value,
              InfoReplyLimit);
        m_status = InfoIncomplete;
        return;
    }
    const QByteArray reply = c.Receive(int(value));
    if (reply.size() != int(value)) {
        m_status = InfoIncomplete;
        return;
    }
    ChannelJobFrames::ServerInformation info;
    bool inputsRead = false, outputsRead = false;
    QString error;
    const ChannelJobFrames::InfoError e =
        ChannelJobFrames::DecodeInformation(reply, &info, &inputsRead, &outputsRead, &error);
    // A list that came whole is applied even if the reply breaks off later: a cut in the output
    // list still updates the inputs.
    if (inputsRead)
        emit InputDevicesRead(info.inputs);
    if (outputsRead)
        emit OutputDevicesRead(info.outputs);
    if (e != ChannelJobFrames::InfoError::None) {
        qInfo("Server information of %s: %s", qPrintable(t.address), qPrintable(error));
        m_status = e == ChannelJobFrames::InfoError::TooManyDevices ? TooManyDevices : InfoIncomplete;
        return;
    }
    c.SendAck(0);
    c.Close();

    if (info.channelCount == 0) {
        emit ChannelsCleared(false);
        return;
    }
    pause(Timings::ms(Timings::ChannelJobPause));
    emit ChannelsCleared(true);
    if (!c.Init(t.port, t.address, t.stationId) || !c.Connect()) {
        m_status = ConnectionFailed;
        return;
    }
    QList<ChannelInfo> channels;
    const ChannelRequests::Result r = ChannelRequests::ReadChannels(c, t.stationId, &channels);
    switch (r.outcome) {
    case ChannelRequests::Outcome::NoAcknowledgement:
        m_status = ListNoAck;
        return;
    case ChannelRequests::Outcome::Refused:
        m_status = ListRefused;
        m_refusal = int(r.value);
        return;
    case ChannelRequests::Outcome::IncompleteReply:
        m_status = ListIncomplete;
        return;
    case ChannelRequests::Outcome::BadReply:
        qInfo("Channel list of %s: %s", qPrintable(t.address), qPrintable(r.error));
        m_status = ListIncomplete;
        return;
    case ChannelRequests::Outcome::Accepted:
        break;
    }
    if (qint32(r.value) <= 0) {
        m_status = ListEmpty;
        return;
    }
    emit ChannelsRead(channels);
}

void GetServerInfoThread::applyDevices(bool inputs, const QList<DeviceEntry> &devices)
{
    if (ServerInfo *station = stationOf(m_target))
        (inputs ? station->inputDevices : station->outputDevices) = devices;
}

void GetServerInfoThread::applyChannelsCleared(bool rows)
{
    if (rows && g_pServerDialog) {
        QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
        while (t->rowCount() > 0)
            t->removeRow(0);
        t->setRowCount(0);
        Channels().channelIds.clear();
    }
    if (ServerInfo *station = stationOf(m_target))
        station->channels.clear();
}

void GetServerInfoThread::applyChannels(const QList<ChannelInfo> &channels)
{
    ChannelArea &a = Channels();
    ServerInfo *station = stationOf(m_target);
    for (int n = 0; n < channels.size(); ++n) {
        ChannelInfo record = channels.at(n);
        record.levels = {};
        if (station)
            station->channels.insert(record.channelId, record);
        a.channelIds.append(record.channelId);
        static const char *const rates[] = {"32000", "44100", "48000"};
        // Index 2 gives "48000"; one outside 0 to 2 has no text and adds no entry. qMin keeps the
        // insert position within the list when the list is shorter than n.
        if (record.sampleRateIndex >= 0 && record.sampleRateIndex <= 2)
            a.RowSampleRates.insert(qMin(n, a.RowSampleRates.size()), QLatin1String(rates[record.sampleRateIndex]));
    }
}

// --- Loading the channels of a file ---------------------------------------------------

LoadingChannelsStatusThread::LoadingChannelsStatusThread()
{
    registerTypes();
    connect(this, &LoadingChannelsStatusThread::ChannelIdsCleared, this, [] { Channels().channelIds.clear(); },
            Qt::QueuedConnection);
    connect(this, &LoadingChannelsStatusThread::LoadingChannel, this,
            [](const QByteArray &name) { Channels().loadingChannelName = name; }, Qt::QueuedConnection);
    connect(this, &LoadingChannelsStatusThread::ChannelLoaded, this, &LoadingChannelsStatusThread::applyLoaded,
            Qt::QueuedConnection);
}

LoadingChannelsStatusThread::~LoadingChannelsStatusThread()
{
    StopBeforeDestruction();
}

// Each of the two setters clears the other's source, so a reused job loads no leftovers;
// m_fromRecords picks the branch in run.
void LoadingChannelsStatusThread::SetTarget(const QString &path, const JobTarget &target)
{
    m_path = path;
    m_fromRecords = false;
    m_records.clear();
    m_target = target;
}

void LoadingChannelsStatusThread::SetTargetRecords(const QList<ChannelInfo> &records, const JobTarget &target)
{
    m_path.clear();
    m_fromRecords = true;
    m_records = records;
    m_target = target;
}

QString LoadingChannelsStatusThread::LoadingReport() const
{
    QMutexLocker lock(&m_lock);
    return m_report;
}

// Starts one channel over its own connection. False ends the whole job and comes only from a
// failed connection; a refusal or a short reply goes into the report, and true lets the next
// record follow. The record is taken by value because the station's port and id are written into
// it.
bool LoadingChannelsStatusThread::startRecord(ChannelInfo record)
{
    const JobTarget t = m_target;
    auto fail = [this, &record](const char *why) {
        QMutexLocker lock(&m_lock);
        m_report += QString::fromLatin1(record.name) + QLatin1String(why);
        ++m_failures;
    };
    emit LoadingChannel(record.name);
    ServiceClient c;
    c.SetStopCheck([this] { return stopping(); });
    if (!c.Init(t.port, t.address, t.stationId) || !c.Connect()) {
        m_status = ConnectionFailed;
        return false;
    }
    c.Send(ChannelJobFrames::LoadRequest(t.stationId, record));
    quint32 value = 0;
    if (stationAck(c, &value) != Ack::Accepted) {
        fail(loadRefusal(value));
        return true;
    }
    // An announcement above 400 bytes is not read; the empty reply then counts as a failed start
    // below.
    const QByteArray reply = value <= StartReplyLimit ? c.Receive(int(value)) : QByteArray();
    // A reply without the port and the whole channel id starts nothing the
    // manager could reach.
    if (reply.size() < 12) {
        if (!reply.isEmpty())
            qInfo("Channel loading: start reply of %d bytes for \"%s\"", int(reply.size()), record.name.constData());
        fail(" Couldn't be started\n");
        return true;
    }
    // Bytes 0 to 3 hold the port big-endian, bytes 4 to 11 the id little-endian: 00 00 1F 90 gives
    // port 8080.
    record.processingPort = qFromBigEndian<qint32>(reply.constData());
    record.channelId = qFromLittleEndian<quint64>(reply.constData() + 4);
    record.state = ChannelInfo::Running;
    emit ChannelLoaded(record);
    return true;
}

void LoadingChannelsStatusThread::run()
{
    m_status = Done;
    m_failures = 0;
    {
        QMutexLocker lock(&m_lock);
        m_report.clear();
    }
    if (m_fromRecords) {
        emit ChannelIdsCleared();
        for (const ChannelInfo &record : qAsConst(m_records))
            if (stopping() || !startRecord(record))
                return;
        pause(Timings::ms(Timings::ChannelJobPause));
        return;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo("Channel loading: %s cannot be opened", qPrintable(m_path));
        m_status = NotAConfiguration;
        return;
    }
    // The header is tested before the ids are cleared, so a file that is not a configuration
    // leaves the known channels alone.
    const QByteArray header = file.read(ChannelConfigFile::HeaderSize);
    if (!header.contains(ChannelConfigFile::AcceptedText)) {
        m_status = NotAConfiguration;
        return;
    }
    file.read(ChannelConfigFile::ReservedSize);
    emit ChannelIdsCleared();
    // Reading ends when fewer bytes than a whole record come back; a cut-off last record is not
    // sent.
    while (!stopping()) {
        const QByteArray bytes = file.read(ChannelInfo::Size);
        if (bytes.size() < ChannelInfo::Size)
            break;
        if (!startRecord(*ChannelInfo::Decode(bytes)))
            return;
    }
    pause(Timings::ms(Timings::ChannelJobPause));
}

void LoadingChannelsStatusThread::applyLoaded(const ChannelInfo &record)
{
    if (ServerInfo *station = stationOf(m_target))
        station->channels.insert(record.channelId, record);
    Channels().channelIds.append(record.channelId);
}

// --- Stopping all channels ------------------------------------------------------------

StopAllChannelsThread::StopAllChannelsThread()
{
    connect(this, &StopAllChannelsThread::StoppingChannel, this, [] { Channels().stopFlag = true; },
            Qt::QueuedConnection);
    connect(this, &StopAllChannelsThread::ChannelStopped, this, &StopAllChannelsThread::applyStopped,
            Qt::QueuedConnection);
}

StopAllChannelsThread::~StopAllChannelsThread()
{
    StopBeforeDestruction();
}

// Takes a snapshot of row, id and port for each channel, so that run does not touch the GUI
// thread's lists. The row is the position in channelIds, and applyStopped uses it to find the
// table row. Without a station record the port is 0.
void StopAllChannelsThread::SetTarget(const JobTarget &target)
{
    m_target = target;
    m_jobs.clear();
    const ServerInfo *station = stationOf(target);
    const QList<quint64> ids = Channels().channelIds;
    for (int r = 0; r < ids.size(); ++r)
        m_jobs.append({r, ids.at(r), station ? station->channels.value(ids.at(r)).processingPort : 0});
}

void StopAllChannelsThread::run()
{
    m_status = 0;
    const JobTarget t = m_target;
    const QList<Job> jobs = m_jobs;
    for (const Job &job : jobs) {
        if (stopping())
            return;
        ServiceClient c;
        c.SetStopCheck([this] { return stopping(); });
        // Each channel is stopped through its own processing port; one that cannot be reached is
        // skipped and the rest still get their stop.
        if (!ChannelRequests::Connect(c, t.address, job.processingPort, t.stationId))
            continue;
        emit StoppingChannel();
        const ChannelRequests::Result r = ChannelRequests::StopChannel(c, t.stationId, job.id);
        if (r.accepted()) {
            emit ChannelStopped(job.row, job.id);
            pause(Timings::ms(Timings::ChannelSettle));
        }
    }
}

void StopAllChannelsThread::applyStopped(int row, quint64 id)
{
    Channels().stopFlag = false;
    QToolButton *play = g_pServerDialog ? qobject_cast<QToolButton *>(g_StartScreenUi.channelsDetailsTable->cellWidget(row, 0))
                                        : nullptr;
    if (play) {
        play->setText(QStringLiteral("4"));
        play->setToolTip(QStringLiteral("Play"));
    }
    ServerInfo *station = stationOf(m_target);
    // The contains test comes first because operator[] would insert a blank channel for an unknown
    // id.
    if (station && station->channels.contains(id))
        station->channels[id].state = ChannelInfo::Stopped;
}

// --- Deleting all channels ------------------------------------------------------------

DeleteAllChannelsThread::~DeleteAllChannelsThread()
{
    StopBeforeDestruction();
}

void DeleteAllChannelsThread::SetTarget(const JobTarget &target)
{
    m_target = target;
    StopAllThread();   // made here, on the GUI thread, before run looks at it
}

// The wait ends at once if the stop job is not running, so that job has to be started before this
// one. A status of 1 marks a failed connection; the station's answer is waited for but does not
// change the status.
void DeleteAllChannelsThread::run()
{
    // The delete goes out only once every stop has.
    waitForEnd(StopAllThread());
    if (stopping())
        return;
    m_status = 0;
    const JobTarget t = m_target;
    ServiceClient c;
    c.SetStopCheck([this] { return stopping(); });
    if (!c.Init(t.port, t.address, t.stationId) || !c.Connect()) {
        m_status = 1;
        return;
    }
    c.Send(StationMessage::Build(StationMessage::DeleteAllChannels, t.stationId));
    quint32 value = 0;
    c.RecvAck(&value);
}

// --- Station version ------------------------------------------------------------------

ServerVersionThread::ServerVersionThread() = default;

ServerVersionThread::~ServerVersionThread()
{
    StopBeforeDestruction();
}

void ServerVersionThread::SetStationAddress(const QString &address)
{
    m_address = address;
    const int index = Stations().indexOfAddress(address);
    m_known = index >= 0;
    m_alive = m_known && Stations().serverList.at(index).alive != 0;
}

QString ServerVersionThread::VersionText() const
{
    QMutexLocker lock(&m_lock);
    return m_version;
}

void ServerVersionThread::run()
{
    {
        QMutexLocker lock(&m_lock);
        m_version.clear();
    }
    m_status = Done;
    // An address missing from the server list ends the run with status Done, an empty version and
    // no signal.
    if (!m_known)
        return;
    ServiceClient c;
    c.SetStopCheck([this] { return stopping(); });
    if (!m_alive || !c.Init(Ports::service(), m_address) || !c.Connect()) {
        m_status = NotReached;
        return;
    }
    c.Send(QByteArray("STATION_VERSION"));
    bool complete = false;
    const QByteArray reply = c.ReceiveText(50, true, Timings::ReceiveLimit, &complete);
    if (!complete || reply.isEmpty()) {
        m_status = NoReply;
        return;
    }
    const QString version = QString::fromLatin1(FixedText::Of(reply));
    {
        // Stored before the signal goes out, so a handler that calls VersionText already gets the
        // new text.
        QMutexLocker lock(&m_lock);
        m_version = version;
    }
    emit VersionRead(version);
}

// --- Process-wide objects ---------------------------------------------------------------

void StopChannelJobs()
{
    // The jobs are stopped one after another, each waited for up to Timings::ThreadStop, so this
    // call can block for five such waits.
    for (ChannelJobThread *t : std::initializer_list<ChannelJobThread *>{
             &ServerInfoThread(), &LoadingChannelsThread(), &StopAllThread(), &DeleteAllThread(), &VersionThread()})
        t->StopThread();
}

GetServerInfoThread &ServerInfoThread()
{
    return ProcessEnd::Kept<GetServerInfoThread>();
}

LoadingChannelsStatusThread &LoadingChannelsThread()
{
    return ProcessEnd::Kept<LoadingChannelsStatusThread>();
}

StopAllChannelsThread &StopAllThread()
{
    return ProcessEnd::Kept<StopAllChannelsThread>();
}

DeleteAllChannelsThread &DeleteAllThread()
{
    return ProcessEnd::Kept<DeleteAllChannelsThread>();
}

ServerVersionThread &VersionThread()
{
    return ProcessEnd::Kept<ServerVersionThread>();
}
