// The station-wide channel jobs on their worker threads against a stand-in
// station: the server information, loading a configuration file, stopping and
// deleting all channels, the station version, the progress texts of the loading
// dialog and the cooperative stop.

#include "ChannelArea.h"
#include "ChannelConfigFile.h"
#include "ChannelJobThreads.h"
#include "Config.h"
#include "EndRequests.h"
#include "ManagerStart.h"
#include "ManagerWindow.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

// The jobs are global thread objects that outlive a test, so each test builds a Desk of its own
// and cleanup() stops whatever still runs.
class TestChannelJobs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void serverInformationRefillsTheStation();
    void serverInformationWithoutChannels();
    void serverInformationFailures_data();
    void serverInformationFailures();
    void loadingStartsTheChannelsOfAFile();
    void loadingRefusesOtherFiles();
    void stopAllStopsEveryChannel();
    void stopAllRefusedOrEmpty();
    void deleteAllWaitsForStopAll();
    void stationVersion();
    void progressTexts();
    void stopEndsAWaitingJob();
    void endAtOnceDuringTheJobsStop();
};

namespace {

// The explicit size keeps zero bytes inside the literal: b("\x00\x06", 2) gives two bytes, where a
// plain C string would end at the first.
QByteArray b(const char *data, int size)
{
    return QByteArray(data, size);
}
// Fills a fixed-width field with zeros: "JUX" at width 80 becomes 3 letters and 77 zeros. Nothing
// is cut, so the caller must keep the text within the width.
QByteArray text(const QByteArray &t, int width)
{
    return t + QByteArray(width - t.size(), '\0');
}
// The device counts inside an information reply are little endian, unlike the frame lengths: 2001
// becomes d1 07 00 00.
QByteArray le32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// One manager with its test station. Members are destroyed in reverse order, so the dialogs and
// the station go before the manager whose window they serve.
struct Desk {
    ManagerWindow manager;
    std::unique_ptr<StationStandin> station;
    ScriptedDialogs dialogs;

    Desk()
    {
        // The members are built by now; the channel area is emptied after the manager exists and
        // before a station is opened on it.
        ResetChannelArea();
        // A station without engines: these jobs never reach one.
        station = manager.openEnginelessStation();
        QVERIFY(station);
    }
    ServerDialog *w() const { return manager.window(); }
    // A live reference into the global list, not a copy: what a test writes here is what the job
    // finds, and what the job stores can be read back. It follows the window's selected index.
    ServerInfo &record() const { return Stations().serverList[w()->m_selectedIndex]; }
    JobTarget target() const
    {
        return {w()->m_selectedStationId.toLatin1(), w()->m_selectedAddress, w()->m_selectedPort, w()->m_selectedIndex};
    }
    QByteArray id16() const { return text(station->stationId(), 16); }
    QList<StationStandin::LogEntry> messages(int type) const { return station->messagesOfType(type); }
    // Runs a job to its end from the main thread. The wait keeps handling events, so work that the
    // job hands to this thread can go on meanwhile. A timeout returns from this helper alone, with
    // the failure recorded.
    static void run(QThread &t)
    {
        t.start();
        QVERIFY(QTest::qWaitFor([&t] { return t.isFinished(); }, StepWaitMs));
        // Let the queued findings land.
        QCoreApplication::processEvents();
        // A second round takes what the handlers of the first one posted.
        QCoreApplication::processEvents();
    }
    void startServerInfo()
    {
        const JobTarget t = target();
        ServerInfoThread().SetTarget(t.stationId, t.address, t.port, t.serverIndex);
        run(ServerInfoThread());
    }
    // Rows whose first cell is a play button showing "<".
    void playRows(int n)
    {
        QTableWidget *t = manager.ui().channelsDetailsTable;
        // Widens the table to at least 11 columns and never narrows one that is wider already.
        t->setColumnCount(qMax(t->columnCount(), 11));
        t->setRowCount(n);
        for (int r = 0; r < n; ++r) {
            auto *play = new QToolButton;
            play->setText(QStringLiteral("<"));
            play->setToolTip(QStringLiteral("Stop"));
            // The table owns the button from here on, so dropping the row also deletes it.
            t->setCellWidget(r, 0, play);
        }
    }
    QToolButton *play(int row) const
    {
        // Gives null when the row has no cell widget or one of another type.
        return qobject_cast<QToolButton *>(manager.ui().channelsDetailsTable->cellWidget(row, 0));
    }
};

// The state is Running so that a stop has something to change. With port 0 the channel cannot be
// reached for a stop, which stopAllStopsEveryChannel() uses.
ChannelInfo storedChannel(const QByteArray &name, quint64 id, int port)
{
    ChannelInfo c;
    c.name = name;
    c.channelId = id;
    c.processingPort = port;
    c.state = ChannelInfo::Running;
    return c;
}

}

// Runs before each test and each data row, so a test may raise these times for itself alone. The
// short waits let the unanswered cases end soon, the zero pauses drop the idle time, and
// ThreadStop leaves a job ample time to end.
void TestChannelJobs::init()
{
    Timings::set(Timings::StationAck, 1500);
    Timings::set(Timings::StationReceive, 500);
    Timings::set(Timings::ChannelJobPause, 0);
    Timings::set(Timings::ChannelSettle, 0);
    Timings::set(Timings::LoadingStatusPause, 0);
    Timings::set(Timings::ThreadStop, 5000);
}

void TestChannelJobs::cleanup()
{
    // The jobs end first, as one still running could write into the area after it was emptied.
    StopChannelJobs();
    ResetChannelArea();
}

void TestChannelJobs::serverInformationRefillsTheStation()
{
    Desk d;
    d.station->setDevices({{0, "Mic A"}, {1, "Line B"}}, {{0, "Out A"}});
    d.station->setChannels({{0x1111, "Morning", 1, 1}, {0x2222, "Evening", 2, 2}});
    // Old channels, devices, ids and rows are planted first, so the checks below show that the job
    // replaces them instead of adding to them.
    d.record().channels.insert(99, storedChannel("stale", 99, 1));
    d.record().inputDevices = {{0, 0, "old"}};
    Channels().channelIds = {99};
    d.playRows(3);
    Channels().ChannelRowCount = 3;

    d.startServerInfo();
    QCOMPARE(ServerInfoThread().ServerInfoStatus(), int(GetServerInfoThread::Done));
    QCOMPARE(d.manager.ui().channelsDetailsTable->rowCount(), 0);
    QCOMPARE(Channels().ChannelRowCount, 0);
    QCOMPARE(d.record().inputDevices.size(), 2);
    QCOMPARE(d.record().inputDevices.at(1).name, QByteArray("Line B"));
    QCOMPARE(d.record().inputDevices.at(1).flag, quint8(1));
    QCOMPARE(d.record().outputDevices.size(), 1);
    QCOMPARE(d.record().channels.keys(), QList<quint64>({0x1111, 0x2222}));
    QCOMPARE(d.record().channels.value(0x2222).name, QByteArray("Evening"));
    QCOMPARE(d.record().channels.value(0x2222).processingPort, int(d.station->processing()->port()));
    QCOMPARE(Channels().channelIds, QList<quint64>({0x1111, 0x2222}));
    QCOMPARE(Channels().RowSampleRates.mid(0, 2), QStringList({"44100", "48000"}));

    // The requests, and the manager's acknowledgement after each reply.
    const auto info = d.messages(6);
    QCOMPARE(info.size(), 1);
    // Two bytes of message type, 16 of station id, a big-endian body length (0x10 = 16), then the
    // computer name. The name is cut to 15 characters so that a closing zero fits into its 16
    // bytes.
    QCOMPARE(info.first().frame.toHex(), (b("\x00\x06", 2) + d.id16() + b("\x00\x00\x00\x10", 4)
                                          + text(d.w()->m_localComputerName.toLatin1().left(15), 16))
                                             .toHex());
    const auto list = d.messages(16);
    QCOMPARE(list.size(), 1);
    // The list request has no body, so its length field is zero.
    QCOMPARE(list.first().frame.toHex(), (b("\x00\x10", 2) + d.id16() + QByteArray(4, '\0')).toHex());
    const QList<QByteArray> acks = d.station->managerAcks();
    QCOMPARE(acks.size(), 2);
    for (const QByteArray &a : acks) {
        // The top two bits of the first byte are 01 in an acknowledgement. The station id follows
        // from byte 2, and the last six bytes stay zero when the reply was accepted.
        QCOMPARE(quint8(a.at(0)) & 0xc0, 0x40);
        QCOMPARE(a.mid(2, 16), d.id16());
        QCOMPARE(a.mid(18, 6).toHex(), QByteArray("000000000000"));
    }
}

void TestChannelJobs::serverInformationWithoutChannels()
{
    Desk d;
    d.station->setDevices({}, {});
    d.station->setChannels({});
    d.record().channels.insert(99, storedChannel("stale", 99, 1));
    d.record().inputDevices = {{0, 0, "old"}};
    d.startServerInfo();
    // Having no channels counts as success. The information reply already says so, and no list
    // request (type 16) follows, yet the old channels and devices are dropped.
    QCOMPARE(ServerInfoThread().ServerInfoStatus(), 0);
    QVERIFY(d.record().inputDevices.isEmpty());
    QVERIFY(d.record().channels.isEmpty());
    QCOMPARE(d.messages(6).size(), 1);
    QCOMPARE(d.messages(16).size(), 0);
}

// Rows 0 to 6 fail at the information request and leave the stored channels alone. Rows 7 to 10
// fail at the channel list, after the information came whole: that reply gives their one
// acknowledgement, and the old channels are gone by then.
void TestChannelJobs::serverInformationFailures_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("acks");          // the manager's acknowledgements, -1: not checked
    QTest::addColumn<bool>("mapCleared");
    QTest::newRow("no connection") << 0 << 1 << 0 << 0 << false;
    QTest::newRow("input count 2001") << 1 << 2 << 0 << 0 << false;
    QTest::newRow("output count 2001") << 2 << 2 << 0 << 0 << false;
    QTest::newRow("information refused") << 3 << 6 << 0 << 0 << false;
    QTest::newRow("information unanswered") << 4 << 4 << 0 << 0 << false;
    QTest::newRow("information empty") << 5 << 5 << 0 << 1 << false;
    QTest::newRow("information short of its length") << 6 << 3 << 0 << 0 << false;
    // The station's code is kept for a refused list only: the information row above is refused
    // with code 4, yet RefusalCode() stays 0 there.
    QTest::newRow("channel list refused with 7") << 7 << 15 << 7 << 1 << true;
    QTest::newRow("channel list unanswered") << 8 << 14 << 0 << 1 << true;
    QTest::newRow("channel list short of its records") << 9 << 12 << 0 << 1 << true;
    QTest::newRow("channel list empty") << 10 << 13 << 0 << 1 << true;
}

void TestChannelJobs::serverInformationFailures()
{
    QFETCH(int, scenario);
    QFETCH(int, status);
    QFETCH(int, refusal);
    QFETCH(int, acks);
    QFETCH(bool, mapCleared);
    Desk d;
    d.station->setChannels({{0x1111, "Morning", 2, 1}});
    d.record().channels.insert(99, storedChannel("stale", 99, 1));
    d.record().inputDevices = {{0, 0, "old"}};
    const QByteArray device = QByteArray(108, '\0');
    switch (scenario) {
    case 0:
        d.station->setListening(false);
        break;
    case 1:
        // The body is an input count, the input records, an output count, the output records and
        // two closing bytes. One record is enough here, as the count of 2001 already ends the job.
        d.station->setReply(6, le32(2001) + device + le32(0) + QByteArray(2, '\0'));
        break;
    case 2:
        d.station->setReply(6, le32(1) + device + le32(2001) + QByteArray(2, '\0'));
        break;
    case 3:
        d.station->setAckAnswer(6, StationStandin::AckAnswer::Refuse, 0, 4);
        break;
    case 4:
        d.station->setAckAnswer(6, StationStandin::AckAnswer::Silent);
        break;
    case 5:
        d.station->setReply(6, QByteArray(), 0);
        break;
    case 6:
        // Eight bytes of body go out under a length of 10.
        d.station->setReply(6, le32(0) + le32(0), 10);
        break;
    case 7:
        d.station->setAckAnswer(16, StationStandin::AckAnswer::Refuse, 0, 7);
        break;
    case 8:
        d.station->setAckAnswer(16, StationStandin::AckAnswer::Silent);
        break;
    case 9:
        // The count announces two channels, but the bytes after it do not fill two records.
        d.station->setReply(16, b("\x00\x02", 2) + QByteArray(3104, '\0'));
        break;
    case 10:
        d.station->setReply(16, QByteArray(), 0);
        break;
    }
    d.startServerInfo();
    QCOMPARE(ServerInfoThread().ServerInfoStatus(), status);
    QCOMPARE(ServerInfoThread().RefusalCode(), refusal);
    // The acknowledgement can reach the station after the job has ended, so the count is waited
    // for.
    QTRY_COMPARE(d.station->managerAcks().size(), acks);
    if (scenario == 5)
        QCOMPARE(quint16(qFromBigEndian<quint16>(d.station->managerAcks().first().constData() + 22)), quint16(1));
    QCOMPARE(d.record().channels.isEmpty(), mapCleared);
    // Too many inputs leaves the old list; the inputs that came whole before too
    // many outputs replace it.
    if (scenario == 1 || scenario == 2) {
        QCOMPARE(d.record().inputDevices.size(), 1);
        // The one input that came whole in scenario 2 is all zeros, so its name is empty.
        QCOMPARE(d.record().inputDevices.first().name, scenario == 1 ? QByteArray("old") : QByteArray());
    }
}

void TestChannelJobs::loadingStartsTheChannelsOfAFile()
{
    Desk d;
    ChannelInfo first;
    first.name = "Morning";
    first.inputDevice = "Mic A";
    first.outputDevice = "Out A";
    first.sampleRateIndex = 7;   // not a rate: goes out as 0
    first.delay = 2.5f;
    first.prescale = -3.25f;
    first.profile = "Talk";
    first.customProfile = 1;
    first.streamingOn = 1;
    first.codec = 0x101;
    first.bitRate = 3;
    first.streamPort = 8000;
    first.protocol = 2;
    first.backupStream = 1;
    first.streamHost = "10.1.2.3";
    // 49 letters and a closing zero fill the 50-byte field exactly.
    first.streamName = QByteArray(49, 's');
    first.organisationTag = "JUX";
    first.streamingInterface = "Ethernet";
    ChannelInfo second = first;
    second.name = "Evening";
    const QString path = d.manager.env().documents() + "/two.tmc";
    QVERIFY(ChannelConfigFile::Write(path, {first.Encode(), second.Encode()}));
    // The second start is refused with code 2.
    StationStandin *s = d.station.get();
    // The direct connection sets the refusal while the first start is being handled, before a
    // second can arrive. The first is still accepted, so the change counts from the next start on.
    connect(s, &StationStandin::messageReceived, s, [s](int type) {
        if (type == 4)
            s->setAckAnswer(4, StationStandin::AckAnswer::Refuse, 0, 2);
    }, Qt::DirectConnection);
    // An id from before the load; the comparison below shows that loading replaces the list.
    Channels().channelIds = {77};

    LoadingChannelsThread().SetTarget(path, d.target());
    Desk::run(LoadingChannelsThread());
    // A refused channel does not fail the job: the status stays 0, and the refusal shows in the
    // failure count and the report.
    QCOMPARE(LoadingChannelsThread().LoadingStatus(), 0);
    QCOMPARE(LoadingChannelsThread().FailureCount(), 1);
    QCOMPARE(LoadingChannelsThread().LoadingReport(), QString("Evening Device Can't be selected\n"));
    QCOMPARE(d.station->channels().size(), 1);
    const quint64 id = d.station->channels().first().id;
    QCOMPARE(Channels().channelIds, QList<quint64>({id}));
    QCOMPARE(d.record().channels.keys(), QList<quint64>({id}));
    const ChannelInfo started = d.record().channels.value(id);
    QCOMPARE(started.state, int(ChannelInfo::Running));
    QCOMPARE(started.processingPort, int(d.station->processing()->port()));
    // The name is that of the last channel tried, even though its start was refused.
    QCOMPARE(Channels().loadingChannelName, QByteArray("Evening"));

    const auto starts = d.messages(4);
    QCOMPARE(starts.size(), 2);
    // The body adds up to 468 bytes, 0x1d4. Delay and prescale travel as text with three decimals
    // and no closing zero, so "2.500" and "-3.250" take 5 and 6 bytes. Codec 0x101 keeps only its
    // low byte 0x01, and port 8000 is 00 00 1f 40, big endian.
    const QByteArray hand = b("\x00\x04", 2) + d.id16() + b("\x00\x00\x01\xd4", 4)   // 468
                            + text("Morning", 20) + text("Mic A", 100) + b("\x00", 1) + text("Out A", 100)
                            + "2.500" + "-3.250" + text("Talk", 64) + b("\x01\x01\x01\x03", 4)
                            + b("\x00\x00\x1f\x40", 4) + b("\x02\x01", 2) + text("10.1.2.3", 16)
                            + text(QByteArray(49, 's'), 50) + text("JUX", 80) + text("Ethernet", 16);
    // 22 bytes of header and 468 of body: a slip in the frame written by hand shows here, before
    // the long comparison.
    QCOMPARE(hand.size(), 490);
    QCOMPARE(starts.first().frame.toHex(), hand.toHex());
    QVERIFY(starts.first().decoded.contains("interface=\"Ethernet\""));

    // The same start from a list of records; a station that cannot be reached ends the job.
    d.station->setAckAnswer(4, StationStandin::AckAnswer::Accept);
    LoadingChannelsThread().SetTargetRecords({first}, d.target());
    Desk::run(LoadingChannelsThread());
    QCOMPARE(LoadingChannelsThread().FailureCount(), 0);
    QCOMPARE(d.messages(4).size(), 3);
    QCOMPARE(d.messages(4).last().frame, hand);
    // Still one id after the second load, as each load begins the list anew.
    QCOMPARE(Channels().channelIds.size(), 1);
    d.station->setListening(false);
    LoadingChannelsThread().SetTarget(path, d.target());
    Desk::run(LoadingChannelsThread());
    QCOMPARE(LoadingChannelsThread().LoadingStatus(), 1);
}

void TestChannelJobs::loadingRefusesOtherFiles()
{
    Desk d;
    const QString path = d.manager.env().documents() + "/other.tmc";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The name is padded to 74 bytes and a record's worth of zeros follows, so it is the header
    // text that gives the file away. A missing file ends with the same status 19.
    f.write(text("Other Configuration Version5.7", 74) + QByteArray(3104, '\0'));
    f.close();
    for (const QString &p : {path, d.manager.env().documents() + "/missing.tmc"}) {
        LoadingChannelsThread().SetTarget(p, d.target());
        Desk::run(LoadingChannelsThread());
        QCOMPARE(LoadingChannelsThread().LoadingStatus(), 19);
    }
    QCOMPARE(d.messages(4).size(), 0);
}

void TestChannelJobs::stopAllStopsEveryChannel()
{
    Desk d;
    // A stop goes to the port stored with each channel, not to the station's own port, so the
    // requests are read from the processing log.
    const int port = d.station->processing()->port();
    d.record().channels.insert(0x0a, storedChannel("A", 0x0a, port));
    d.record().channels.insert(0x0b, storedChannel("B", 0x0b, 0));   // unreachable: skipped
    d.record().channels.insert(0x0c, storedChannel("C", 0x0c, port));
    Channels().channelIds = {0x0a, 0x0b, 0x0c};
    d.playRows(3);
    StopAllThread().SetTarget(d.target());
    Desk::run(StopAllThread());
    QCOMPARE(StopAllThread().JobStatus(), 0);
    const auto log = d.station->processing()->log();
    QCOMPARE(log.size(), 2);
    // This frame has no length field: after type and station id comes the channel id as 8
    // little-endian bytes, 0x0a first.
    QCOMPARE(log.at(0).frame.toHex(), (b("\x00\x03", 2) + d.id16() + b("\x0a\0\0\0\0\0\0\0", 8)).toHex());
    QCOMPARE(log.at(1).channelId, quint64(0x0c));
    // The last channel's row is waited for; the rows before it can then be compared at once.
    QTRY_COMPARE(d.play(2)->text(), QString("4"));
    QCOMPARE(d.play(2)->toolTip(), QString("Play"));
    QCOMPARE(d.play(0)->text(), QString("4"));
    // The channel that could not be reached keeps its button and its Running state, and does not
    // keep the job from going on to the next one.
    QCOMPARE(d.play(1)->text(), QString("<"));
    QCOMPARE(d.record().channels.value(0x0a).state, int(ChannelInfo::Stopped));
    QCOMPARE(d.record().channels.value(0x0b).state, int(ChannelInfo::Running));
    QCOMPARE(Channels().stopFlag, false);
}

void TestChannelJobs::stopAllRefusedOrEmpty()
{
    Desk d;
    // Nothing to stop ends at once: in half a station's wait for an answer, which
    // is a minute here, so that a busy machine's delays stay far below it.
    Timings::set(Timings::StationAck, 60000);
    Timings::set(Timings::StationReceive, 60000);
    StopAllThread().SetTarget(d.target());
    QElapsedTimer clock;
    clock.start();
    Desk::run(StopAllThread());
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(StopAllThread().JobStatus(), 0);
    QVERIFY(d.station->processing()->log().isEmpty());

    d.station->processing()->setAnswer(3, ProcessingStandin::Answer::Refuse, 5);
    d.record().channels.insert(0x0a, storedChannel("A", 0x0a, d.station->processing()->port()));
    Channels().channelIds = {0x0a};
    d.playRows(1);
    StopAllThread().SetTarget(d.target());
    Desk::run(StopAllThread());
    // The request did go out; a refusal leaves both the button and the stored state as they were.
    QCOMPARE(d.station->processing()->log().size(), 1);
    QCOMPARE(d.play(0)->text(), QString("<"));
    QCOMPARE(d.record().channels.value(0x0a).state, int(ChannelInfo::Running));
}

void TestChannelJobs::deleteAllWaitsForStopAll()
{
    Desk d;
    // The stop's acknowledgement never comes, so the stop job waits for it.
    d.station->processing()->setAnswer(3, ProcessingStandin::Answer::Silent);
    d.record().channels.insert(0x0a, storedChannel("A", 0x0a, d.station->processing()->port()));
    Channels().channelIds = {0x0a};
    // Starts as true, so the check below also fails if the delete request never arrives.
    bool stopRunningAtDelete = true;
    // The direct connection reads the stop job's state at the moment the delete request arrives. A
    // queued call would read it later, when the stop may have ended anyway.
    connect(d.station.get(), &StationStandin::messageReceived, d.station.get(), [&stopRunningAtDelete](int type) {
        if (type == 9)
            stopRunningAtDelete = StopAllThread().isRunning();
    }, Qt::DirectConnection);
    StopAllThread().SetTarget(d.target());
    DeleteAllThread().SetTarget(d.target());
    StopAllThread().start();
    // The stop request has arrived, so the stop job is surely under way when the delete job
    // starts.
    QTRY_COMPARE(d.station->processing()->log().size(), 1);
    DeleteAllThread().start();
    QTRY_VERIFY(DeleteAllThread().isFinished());
    QVERIFY(StopAllThread().isFinished());
    QCOMPARE(d.messages(9).size(), 1);
    QVERIFY(!stopRunningAtDelete);
    QCOMPARE(d.messages(9).first().frame.toHex(), (b("\x00\x09", 2) + d.id16() + QByteArray(4, '\0')).toHex());
    QCOMPARE(DeleteAllThread().JobStatus(), 0);

    d.station->setListening(false);
    // The target set above still holds, so the same job runs again and now finds no station.
    Desk::run(DeleteAllThread());
    QCOMPARE(DeleteAllThread().JobStatus(), 1);
}

void TestChannelJobs::stationVersion()
{
    Desk d;
    QString heard;
    // With the window as context the text is delivered on the window's thread, after the job emits
    // it, hence the wait for it further down.
    connect(&VersionThread(), &ServerVersionThread::VersionRead, d.w(), [&heard](const QString &v) { heard = v; });
    VersionThread().SetStationAddress("127.0.0.2");
    Desk::run(VersionThread());
    QCOMPARE(VersionThread().VersionStatus(), 0);
    QCOMPARE(VersionThread().VersionText(), QString("5.7.2.0"));
    QTRY_COMPARE(heard, QString("5.7.2.0"));
    QCOMPARE(d.station->service()->commands(), QList<QByteArray>({"STATION_VERSION"}));

    // No reply at all.
    EngineStandin::Response silent;
    silent.closeWithoutAnswer = true;
    d.station->service()->script("STATION_VERSION", silent);
    Desk::run(VersionThread());
    QCOMPARE(VersionThread().VersionStatus(), 17);
    // The text of the earlier read is cleared, not kept, when no reply comes.
    QCOMPARE(VersionThread().VersionText(), QString());

    // A station not known, and one marked dead: nothing is sent.
    d.station->service()->clearLog();
    VersionThread().SetStationAddress("127.0.0.9");
    Desk::run(VersionThread());
    // An unknown station counts as success and a dead one gives 1, so the empty command log at the
    // end is what shows that neither was asked.
    QCOMPARE(VersionThread().VersionStatus(), 0);
    d.record().alive = 0;
    VersionThread().SetStationAddress("127.0.0.2");
    Desk::run(VersionThread());
    QCOMPARE(VersionThread().VersionStatus(), 1);
    QVERIFY(d.station->service()->commands().isEmpty());
    // The thread object outlives this test, and the connected function writes to a local string.
    disconnect(&VersionThread(), nullptr, d.w(), nullptr);
}

void TestChannelJobs::progressTexts()
{
    Desk d;
    ServerDialog *w = d.w();
    ChannelArea &a = Channels();
    QLabel *label = w->m_pLoadingLabel;
    // The loading job waits for a start that is never acknowledged.
    d.station->setAckAnswer(4, StationStandin::AckAnswer::Silent);
    ChannelInfo c;
    c.name = "Morning";
    const QString path = d.manager.env().documents() + "/one.tmc";
    QVERIFY(ChannelConfigFile::Write(path, {c.Encode()}));
    LoadingChannelsThread().SetTarget(path, d.target());
    LoadingChannelsThread().start();
    // The job sets the name before its start is answered, so from here on it is held in the middle
    // of that channel.
    QTRY_COMPARE(a.loadingChannelName, QByteArray("Morning"));

    w->m_pLoadingDialog->show();
    // These flags tell the dialog which job to follow; here it is the loading job.
    a.loadingFromFile = true;
    w->ShowLoadChannelStatusDialog();
    // The method is called directly, so each call is one step. The dot moves left through 5, 3 and
    // 1 spaces, and the fourth call begins again at 5.
    QCOMPARE(label->text(), QString("Loading Channel Morning     ."));
    w->ShowLoadChannelStatusDialog();
    QCOMPARE(label->text(), QString("Loading Channel Morning   ."));
    w->ShowLoadChannelStatusDialog();
    QCOMPARE(label->text(), QString("Loading Channel Morning ."));
    w->ShowLoadChannelStatusDialog();
    QCOMPARE(label->text(), QString("Loading Channel Morning     ."));
    QVERIFY(w->m_pLoadingCancel->isVisible());
    QVERIFY(!w->m_pLoadingClose->isVisible());
    LoadingChannelsThread().StopThread();
    // The dialog closes on the next step after the job has ended, not through the stop itself.
    w->ShowLoadChannelStatusDialog();
    QVERIFY(!w->m_pLoadingDialog->isVisible());

    // A stop job that has ended leaves the dialog as it is; the others close it.
    a.loadingFromFile = false;
    w->m_pLoadingDialog->show();
    a.stoppingChannels = true;
    w->ShowLoadChannelStatusDialog();
    QVERIFY(w->m_pLoadingDialog->isVisible());
    // The label still shows the last loading step, as neither the closing call nor this one wrote
    // a new text.
    QCOMPARE(label->text(), QString("Loading Channel Morning     ."));
    a.stoppingChannels = false;
    a.channelAreaFlag = true;
    w->ShowLoadChannelStatusDialog();
    QVERIFY(!w->m_pLoadingDialog->isVisible());
}

void TestChannelJobs::stopEndsAWaitingJob()
{
    Desk d;
    // Far longer than the 2000 ms allowed below, so a stop that merely sat out the wait for the
    // answer would fail.
    Timings::set(Timings::StationAck, 20000);
    d.station->setAckAnswer(6, StationStandin::AckAnswer::Silent);
    const JobTarget t = d.target();
    ServerInfoThread().SetTarget(t.stationId, t.address, t.port, t.serverIndex);
    ServerInfoThread().start();
    // Once the request is logged, the job is waiting for its acknowledgement.
    QTRY_COMPARE(d.messages(6).size(), 1);
    QElapsedTimer clock;
    clock.start();
    ServerInfoThread().StopThread();
    // Checked without waiting: StopThread() must return with the thread already ended.
    QVERIFY(!ServerInfoThread().isRunning());
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

// The manager's end, once its event loop has been left, stops the channel
// jobs: a job whose thread takes no stop (held before it runs) holds the
// windows with the wait shown, and a request of the system meanwhile ends the
// manager at once, long before the stop's bound.
void TestChannelJobs::endAtOnceDuringTheJobsStop()
{
    // The bound on the stop, in milliseconds. The second request must come in under half of it,
    // 10000, to show that the bound was not waited out.
    const int limit = 20000;
    Desk d;
    Timings::set(Timings::ThreadStop, limit);
    InstallWaysOut(d.w());
    // A scope guard, because a failed check returns early and the signal handling must still be
    // removed.
    const auto removed = qScopeGuard([] { QuitSignals::Remove(); });
    RecordedImmediateEnd recorded;
    QSemaphore jobGoesOn;
    // QThread emits started() in the new thread before run(). The direct connection therefore
    // blocks that thread on the semaphore, where the job cannot notice a stop.
    const QMetaObject::Connection hold = connect(
        &ServerInfoThread(), &QThread::started, &ServerInfoThread(), [&] { jobGoesOn.acquire(); },
        Qt::DirectConnection);
    // Declared after the semaphore, so it runs while the semaphore still exists. It disconnects
    // first, so that a later start is not held, then lets a waiting job go. A release too many
    // does no harm.
    const auto released = qScopeGuard([&] {
        disconnect(hold);
        jobGoesOn.release();
    });
    const JobTarget t = d.target();
    ServerInfoThread().SetTarget(t.stationId, t.address, t.port, t.serverIndex);
    ServerInfoThread().start();
    QTRY_VERIFY(ServerInfoThread().isRunning());
    // The first request ended the event loop already: any from now on ends the
    // manager at once.
    TwoEndRequests requests(SIGTERM, SIGTERM, TwoEndRequests::Apart, limit, [&] { jobGoesOn.release(); });
    ReleaseManager();
    // The results are read only after the requesting side has finished.
    requests.join();
    // A negative time means that the second request was never made.
    QVERIFY2(requests.secondAt() >= 0, "the wait did not show");
    QCOMPARE(requests.codeAfterSecond(), 0);
    QVERIFY2(requests.secondAt() < limit / 2, qPrintable(QString::number(requests.secondAt())));
    QVERIFY(!ServerInfoThread().isRunning());
}

QTEST_MAIN(TestChannelJobs)
#include "tst_channel_jobs.moc"
