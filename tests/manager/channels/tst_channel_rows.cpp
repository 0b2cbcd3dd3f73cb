// Channel rows of the main window against a stand-in station and its stand-in
// processing program: the device query that builds a row, the Play button's
// start, restart and stop, the stream settings of each row, the profile
// selector, the saved configuration file, the tuning link and the row's columns
// within the table's width.

#include "ChannelArea.h"
#include "ChannelConfigFile.h"
#include "ChannelRowWidgets.h"
#include "Config.h"
#include "ManagerWindow.h"
#include "ScriptedDialogs.h"
#include "ShownText.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationMessage.h"
#include "StreamSettingsForm.h"
#include "TextFit.h"
#include "Timings.h"
#include "TypedText.h"
#include "WaitCursorWatch.h"
#include "VUMeter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QHostInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>
#include <limits>

Q_DECLARE_METATYPE(ProcessingStandin::Answer)
Q_DECLARE_METATYPE(StationStandin::AckAnswer)

class TestChannelRows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowBuiltFromTheDeviceQuery();
    void deviceQueryFailuresDropTheRow_data();
    void deviceQueryFailuresDropTheRow();
    void deviceRepliesWithoutDevices_data();
    void deviceRepliesWithoutDevices();
    void startStopRestart();
    void startAbandonedOrRefused_data();
    void startAbandonedOrRefused();
    void lateStartSettledByReading_data();
    void lateStartSettledByReading();
    void restartAnswers_data();
    void restartAnswers();
    void stopNeedsYesAndAnAcknowledgement();
    void rowTextsRefusedAsPlayed_data();
    void rowTextsRefusedAsPlayed();
    void stoppedChannelRenamed_data();
    void stoppedChannelRenamed();
    void stopRenamesNothing();
    void silentPeersShowTheWait_data();
    void silentPeersShowTheWait();
    void stopQuestionLeftWithoutYes_data();
    void stopQuestionLeftWithoutYes();
    void streamValuesKeptPerRow();
    void streamSettingsLeftAnyWay_data();
    void streamSettingsLeftAnyWay();
    void streamSettingsTakenAsTyped_data();
    void streamSettingsTakenAsTyped();
    void streamSettingsRefused_data();
    void streamSettingsRefused();
    void streamNameWholeAtItsLimit();
    void streamPortToldAsEditingEnds_data();
    void streamPortToldAsEditingEnds();
    void streamSettingsKeptByEveryWayOut_data();
    void streamSettingsKeptByEveryWayOut();
    void profileSelection();
    void savedConfigurationFollowsTheRows();
    void tuningLinkAndDeleteQuestion();
    void rowControlsInView();
    void meterFollowsTheRecords();
    void channelAreaOfAStation();
    void rowsFromTheChannelList_data();
    void rowsFromTheChannelList();
};

namespace {

// What the notices of the channel table showed cut, in every test of the rows:
// each notice's text is read against the room its label and its window give it.
QStringList g_noticeCuts;

struct Desk {
    // The rows never open the tuning screen (its link goes to a stand-in opener):
    // building it whole for every row took half the test's time, which a busy
    // machine stretched past the test's bound.
    ManagerWindow manager{ManagerWindow::Start{{}, {}, ManagerWindow::TuningScreen::MadeOnly}};
    std::unique_ptr<StationStandin> station;
    ScriptedDialogs dialogs;
    QString rate = QStringLiteral("48000");   // chosen in the sample-rate question; empty: closed
    bool yes = true;                           // answer to the stop question
    QString leave;                             // else left by "No", "Escape" or a "close request"; empty: not shown
    QHash<QString, QSize> notices;             // the size of each notice shown, by its text

    Desk()
    {
        ResetChannelArea();
        station = manager.openStation("127.0.0.2", 0);
        QVERIFY(station);
        QTRY_VERIFY(manager.window()->m_selectedIndex >= 0);
        manager.window()->m_pInstanceTableTimer->stop();
        dialogs.onExec([this](QDialog *d) {
            if (auto *notice = qobject_cast<ChannelNotice *>(d)) {
                notice->show();
                g_noticeCuts += LookAt(notice);
                notices[ShownText(notice->Label())] = notice->size();
                notice->hide();
            }
            if (d->windowTitle() == QLatin1String("Select Sample Rate")) {
                if (rate.isEmpty())
                    return;
                auto *list = d->findChild<QListWidget *>();
                list->setCurrentItem(list->findItems(rate, Qt::MatchExactly).value(0));
                d->show();
                QTest::mouseClick(d->findChild<QToolButton *>(), Qt::LeftButton);
            } else if (yes) {
                for (QToolButton *b : d->findChildren<QToolButton *>())
                    if (b->text() == QLatin1String("Yes")) {
                        d->show();
                        QTest::mouseClick(b, Qt::LeftButton);
                    }
            } else if (!leave.isEmpty()) {
                d->show();
                QVERIFY(QTest::qWaitForWindowExposed(d));
                if (leave == QLatin1String("Escape")) {
                    QTest::keyClick(d, Qt::Key_Escape);
                } else if (leave == QLatin1String("close request")) {
                    QCloseEvent close;
                    QSpontaneKeyEvent::setSpontaneous(&close);
                    QApplication::sendEvent(d->windowHandle(), &close);
                } else {
                    for (QToolButton *b : d->findChildren<QToolButton *>())
                        if (b->text() == leave)
                            QTest::mouseClick(b, Qt::LeftButton);
                }
                QVERIFY(!d->isVisible());
            }
        });
    }
    ServerDialog *w() const { return manager.window(); }
    QTableWidget *table() const { return manager.ui().channelsDetailsTable; }
    template <typename W>
    W *cell(int row, int column) const
    {
        return qobject_cast<W *>(table()->cellWidget(row, column));
    }
    QToolButton *play(int row) const { return cell<QToolButton>(row, ServerDialog::PlayColumn); }
    QLineEdit *name(int row) const { return cell<QLineEdit>(row, ServerDialog::NameColumn); }
    ServerInfo &record() const { return Stations().serverList[w()->m_selectedIndex]; }
    ProcessingStandin *processing() const { return station->processing(); }

    // A row added as the channel area adds it, named as the user types it.
    int addRow(const QString &typed)
    {
        const int before = table()->rowCount();
        w()->AddNewRowInChannelsTable();
        if (table()->rowCount() != before + 1)
            return -1;
        QTest::keyClicks(name(before), typed);
        return before;
    }
    QList<StationStandin::LogEntry> messages(int type) const
    {
        QList<StationStandin::LogEntry> out;
        for (const auto &e : station->log())
            if (e.type == type)
                out << e;
        return out;
    }
    QList<ProcessingStandin::LogEntry> requests(int code) const
    {
        QList<ProcessingStandin::LogEntry> out;
        for (const auto &e : processing()->log())
            if (e.code == code)
                out << e;
        return out;
    }
    quint64 idOf(int row) const { return name(row)->property("ChannelID").toULongLong(); }
    // The row played and stopped again, the stop question answered as `yes` says;
    // false, with the test failed, when its button does not offer to play it again.
    bool playAndStop(int row)
    {
        QTest::mouseClick(play(row), Qt::LeftButton);
        QTest::mouseClick(play(row), Qt::LeftButton);
        [&] { QCOMPARE(play(row)->text(), QString("4")); }();
        return !QTest::currentTestFailed();
    }
};

void writeProfiles(const QList<QByteArray> &names)
{
    QFile f(CustomProfilesPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(names.size(), bytes.data());
    for (const QByteArray &n : names) {
        QByteArray r(4148, '\0');
        r.replace(4096, n.size(), n);
        bytes += r;
    }
    f.write(bytes);
}

QByteArray station16(const QByteArray &id)
{
    return id + QByteArray(16 - id.size(), '\0');
}

QByteArray le64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The IPv4 address this machine's resolver gives for a name. A system without a
// hosts file may not know even "localhost"; the start then sends the name as
// typed.
QString resolvedOrAsTyped(const QString &name)
{
    for (const QHostAddress &a : QHostInfo::fromName(name).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return name;
}

}

void TestChannelRows::init()
{
    ShortChannelWaits();
    Config::setOverride(QStringLiteral("Streaming/FormHost"), QStringLiteral("10.1.2.4"));
    Config::setOverride(QStringLiteral("Streaming/NewChannelHost"), QStringLiteral("10.1.2.3"));
    Config::setOverride(QStringLiteral("Streaming/ServerAddress"), QStringLiteral("192.0.2.10"));
}

void TestChannelRows::cleanup()
{
    SetTuningScreenOpener(nullptr);
    ResetChannelArea();
    const QStringList cuts = g_noticeCuts;
    g_noticeCuts.clear();
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join('\n')));
}

void TestChannelRows::rowBuiltFromTheDeviceQuery()
{
    Desk d;
    writeProfiles({"Talk", "Music"});
    d.station->setDevices({{0, "Mic A"}, {0, QByteArray(100, 'M')}}, {{0, "Out A"}, {1, "Flagged"}, {0, "Out B"}});
    QCOMPARE(d.addRow(QString()), 0);

    QCOMPARE(d.messages(StationMessage::DeviceQuery).size(), 1);
    const StationStandin::LogEntry query = d.messages(StationMessage::DeviceQuery).first();
    QCOMPARE(query.frame.toHex(), (QByteArray("\x00\x02", 2) + station16(d.station->stationId()) + QByteArray(4, '\0')).toHex());

    QToolButton *play = d.play(0);
    QCOMPARE(play->text(), QString("@"));
    QCOMPARE(play->toolTip(), QString("Configure"));
    QCOMPARE(play->font().family(), QString("webdings"));
    QCOMPARE(play->property("ROWNUM").toInt(), 0);
    QCOMPARE(d.name(0)->maxLength(), 20);
    QCOMPARE(d.idOf(0), 0ULL);
    auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    QCOMPARE(items(d.cell<QComboBox>(0, ServerDialog::InputColumn)), QStringList({"Mic A", QString(100, 'M')}));
    QCOMPARE(items(d.cell<QComboBox>(0, ServerDialog::OutputColumn)), QStringList({"Out A", "Out B"}));
    QCOMPARE(items(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)), QStringList({"Talk", "Music"}));
    QCOMPARE(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->toolTip(), QString("Talk"));
    QCOMPARE(d.cell<QComboBox>(0, ServerDialog::InputColumn)->toolTip(), QString("Mic A"));
    QCOMPARE(d.cell<QComboBox>(0, ServerDialog::OutputColumn)->toolTip(), QString("Out A"));
    QCOMPARE(d.cell<QToolButton>(0, ServerDialog::StreamColumn)->text(), QString(QChar(0xC2)));
    QCOMPARE(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn)->text(), QString("U"));
    QCOMPARE(d.cell<QToolButton>(0, ServerDialog::DeleteColumn)->toolTip(), QString("Delete Channel"));
    QCOMPARE(d.cell<QLineEdit>(0, ServerDialog::DelayColumn)->text(), QString("0.0"));
    QCOMPARE(d.record().outputDevices.size(), 3);
    QCOMPARE(d.table()->columnWidth(ServerDialog::InputColumn), 109);

    // The wheel over the profile selector scrolls the table, the choice stays;
    // over a device selector it chooses the next device, as a pick from its list
    // does (the input side then asks for the sample rate).
    auto turnWheel = [](QComboBox *box) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(box->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    };
    auto *profile = d.cell<QComboBox>(0, ServerDialog::ProfileColumn);
    turnWheel(profile);
    QCOMPARE(profile->currentIndex(), 0);
    auto *input = d.cell<QComboBox>(0, ServerDialog::InputColumn);
    d.dialogs.clear();
    turnWheel(input);
    QCOMPARE(input->currentIndex(), 1);
    QCOMPARE(input->toolTip(), QString(100, 'M'));
    QCOMPARE(d.dialogs.count(), 1);
    QCOMPARE(d.dialogs.requests().value(0).title, QString("Select Sample Rate"));
    auto *output = d.cell<QComboBox>(0, ServerDialog::OutputColumn);
    turnWheel(output);
    QCOMPARE(output->currentText(), QString("Out B"));
    QCOMPARE(output->toolTip(), QString("Out B"));

    // From the 23rd row on the device columns narrow.
    for (int r = 1; r < 23; ++r)
        d.w()->AddNewRowInChannelsTable();
    QCOMPARE(d.table()->rowCount(), 23);
    QCOMPARE(d.table()->columnWidth(ServerDialog::OutputColumn), 102);
}

void TestChannelRows::deviceQueryFailuresDropTheRow_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << "refuse" << "QUERY_DEVICE: Unable to retrieve device list";
    QTest::newRow("no acknowledgement") << "silent" << "QUERY_DEVICES (Spurious data)";
    QTest::newRow("reply shorter than announced") << "short" << "QUERY_DEVICE: (incomplete data packet recieved)";
    QTest::newRow("count beyond the reply") << "count" << "QUERY_DEVICE: (incomplete data packet recieved)";
    QTest::newRow("station not listening") << "down" << "DEVICE:Unable to connect to the service";
}

void TestChannelRows::deviceQueryFailuresDropTheRow()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    Desk d;
    QCOMPARE(d.addRow("First"), 0);
    if (fault == "refuse")
        d.station->setAckAnswer(StationMessage::DeviceQuery, StationStandin::AckAnswer::Refuse, 0, 4);
    else if (fault == "silent")
        d.station->setAckAnswer(StationMessage::DeviceQuery, StationStandin::AckAnswer::Silent);
    else if (fault == "short")
        d.station->setReply(StationMessage::DeviceQuery, QByteArray(8, '\0'), 20);
    else if (fault == "count")
        d.station->setReply(StationMessage::DeviceQuery, QByteArray("\x03\x00\x00\x00", 4) + QByteArray(108, 'a'));
    else
        d.station->setListening(false);
    d.dialogs.clear();

    d.w()->AddNewRowInChannelsTable();
    QCOMPARE(d.dialogs.lastText(), message);
    QCOMPARE(d.table()->rowCount(), 1);
    QCOMPARE(Channels().ChannelRowCount, 1);
    QCOMPARE(d.name(0)->text(), QString("First"));
}

void TestChannelRows::deviceRepliesWithoutDevices_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("accepted without a reply") << QByteArray();
    QTest::newRow("only the input count") << QByteArray(4, '\0');
    QTest::newRow("both counts 0") << QByteArray(8, '\0');
}

// An answer that names no device keeps the new row, with empty selectors.
void TestChannelRows::deviceRepliesWithoutDevices()
{
    QFETCH(QByteArray, reply);
    Desk d;
    d.station->setReply(StationMessage::DeviceQuery, reply);
    d.dialogs.clear();
    QCOMPARE(d.addRow("Empty"), 0);
    QCOMPARE(d.dialogs.count(), 0);
    QCOMPARE(Channels().ChannelRowCount, 1);
    QCOMPARE(d.cell<QComboBox>(0, ServerDialog::InputColumn)->count(), 0);
    QCOMPARE(d.cell<QComboBox>(0, ServerDialog::OutputColumn)->count(), 0);
    QVERIFY(d.record().inputDevices.isEmpty() && d.record().outputDevices.isEmpty());
}

void TestChannelRows::startStopRestart()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow(" Mor ning "), 0);
    d.cell<QLineEdit>(0, ServerDialog::DelayColumn)->clear();
    QTest::keyClicks(d.cell<QLineEdit>(0, ServerDialog::DelayColumn), "2.5");

    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.messages(StationMessage::StartChannel).size(), 1);
    const StationStandin::LogEntry start = d.messages(StationMessage::StartChannel).first();
    QCOMPARE(start.frame.size(), 444);
    QVERIFY2(start.decoded.contains("name=\"Morning\"\n"), qPrintable(start.decoded));
    QVERIFY(start.decoded.contains("rateIndex=2\n"));
    QVERIFY(start.decoded.contains("delay=\"2.500\"\n"));
    QVERIFY(start.decoded.contains("prescale=\"0.0000\"\n"));
    QVERIFY(start.decoded.contains("profile=\"Talk\"\ncustom=1\n"));
    QVERIFY(start.decoded.contains("streaming=0\ncodec=1\nbitRate=1\nstreamPort=8000\nprotocol=2\nbackup=0\n"));
    QVERIFY(start.decoded.contains("host=\"192.0.2.10\"\nstreamName=\"stream\"\ntag=\"JUX Labs Radio\""));

    const quint64 id = d.station->channels().value(0).id;
    QVERIFY(id != 0);
    QCOMPARE(d.idOf(0), id);
    QCOMPARE(d.name(0)->text(), QString("Morning"));
    QCOMPARE(d.play(0)->text(), QString("<"));
    QCOMPARE(d.play(0)->toolTip(), QString("Stop"));
    QVERIFY(!d.name(0)->isEnabled());
    QVERIFY(d.cell<QToolButton>(0, ServerDialog::StreamColumn)->isEnabled());
    const ChannelInfo running = d.record().channels.value(id);
    QCOMPARE(running.state, 1);
    QCOMPARE(running.processingPort, int(d.processing()->port()));
    QCOMPARE(running.sampleRateIndex, 2);
    QCOMPARE(running.delay, 2.5f);
    QCOMPARE(Channels().RowSampleRates.value(0), QString("48000"));

    // Stop, after "Yes": the 26 bytes go to the processing program.
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(3).size(), 1);
    QCOMPARE(d.requests(3).first().frame.toHex(),
             (QByteArray("\x00\x03", 2) + station16(d.station->stationId()) + le64(id)).toHex());
    QCOMPARE(d.play(0)->text(), QString("4"));
    QCOMPARE(d.play(0)->toolTip(), QString("Play"));
    QCOMPARE(d.record().channels.value(id).state, 2);
    QVERIFY(d.name(0)->isEnabled());
    QVERIFY(!d.name(0)->isReadOnly());

    // Play again restarts it with the row's settings.
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(0).size(), 1);
    const ProcessingStandin::LogEntry restart = d.requests(0).first();
    QCOMPARE(restart.frame.size(), 461);
    QCOMPARE(restart.channelId, id);
    QVERIFY2(restart.decoded.contains("length=431\n"), qPrintable(restart.decoded));
    QVERIFY(restart.decoded.contains("rateIndex=2\n"));
    QVERIFY(restart.decoded.contains("delay=\"2.5\\0\"\n"));
    QVERIFY(restart.decoded.contains("prescale=\"0.0\\0\\0\\0\"\n"));
    QVERIFY(restart.decoded.contains("host=\"192.0.2.10\"\nstreamName=\"stream\"\n"));
    QCOMPARE(d.play(0)->text(), QString("<"));
    QCOMPARE(d.record().channels.value(id).state, 1);
    // A second start with the running name is refused locally.
    QCOMPARE(d.addRow("Morning"), 1);
    QTest::mouseClick(d.play(1), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), QString("Channel With this name is already running."));
    QCOMPARE(d.messages(StationMessage::StartChannel).size(), 1);
}

void TestChannelRows::startAbandonedOrRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("refusal");     // 0: accepted
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("delay");   // typed into the delay field; empty: left as the row has it
    const QString incomplete = QStringLiteral("Incomplete information, channel can't be configured.");
    QTest::newRow("no name") << "" << "48000" << 0 << incomplete << 0 << "";
    // The name is looked at before the delay is read as a number.
    QTest::newRow("no name, a delay that is no number") << "" << "48000" << 0 << incomplete << 0 << "1,5";
    QTest::newRow("sample rate question closed") << "News" << "" << 0 << "Select Sample Rate" << 0 << "";
    QTest::newRow("rate refused") << "News" << "32000" << 1 << "Sampling rate not supported" << 1 << "";
    QTest::newRow("device refused") << "News" << "32000" << 2 << "Device Can't be selected" << 1 << "";
    QTest::newRow("other refusal") << "News" << "32000" << 7
                                   << "Unknown Error, try different configuration for output device" << 1 << "";
}

void TestChannelRows::startAbandonedOrRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, rate);
    QFETCH(int, refusal);
    QFETCH(QString, message);
    QFETCH(int, starts);
    QFETCH(QString, delay);
    Desk d;
    writeProfiles({"Talk"});
    d.rate = rate;
    if (refusal)
        d.station->setAckAnswer(StationMessage::StartChannel, StationStandin::AckAnswer::Refuse, 0, quint16(refusal));
    QCOMPARE(d.addRow(name), 0);
    if (!delay.isEmpty())
        retypeText(d.cell<QLineEdit>(0, ServerDialog::DelayColumn), delay);
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), message);
    if (message.startsWith("Incomplete"))
        QCOMPARE(d.dialogs.texts(), QStringList{message});
    QCOMPARE(d.messages(StationMessage::StartChannel).size(), starts);
    QCOMPARE(d.play(0)->text(), QString("@"));
    QCOMPARE(d.idOf(0), 0ULL);
    QVERIFY(d.record().channels.isEmpty());
}

void TestChannelRows::lateStartSettledByReading_data()
{
    QTest::addColumn<StationStandin::AckAnswer>("answer");   // to the start
    QTest::addColumn<bool>("listAnswered");                  // the channel list, at the first press
    QTest::addColumn<QStringList>("said");                   // at the first press, after the rate question
    QTest::addColumn<int>("starts");                         // start messages in the end
    using A = StationStandin::AckAnswer;
    const QString notKnown =
        QStringLiteral("It is not known whether the station started \"News\": the next Play of this row reads its "
                       "channels first.");
    QTest::newRow("acknowledgement late") << A::Late << true << QStringList() << 1;
    QTest::newRow("reply late") << A::LateReply << true << QStringList() << 1;
    QTest::newRow("acknowledgement late, list unanswered") << A::Late << false << QStringList{notKnown} << 1;
    // Not started: the list shows no such channel, and Play starts it anew.
    QTest::newRow("no acknowledgement, not started")
        << A::Silent << true << QStringList{"Unknown Error, try different configuration for output device"} << 2;
}

// A start the station carries out but answers after the bound is settled by
// the station's channel list: the row becomes the running channel, and no
// second press starts a second one.
void TestChannelRows::lateStartSettledByReading()
{
    QFETCH(StationStandin::AckAnswer, answer);
    QFETCH(bool, listAnswered);
    QFETCH(QStringList, said);
    QFETCH(int, starts);
    // Short bounds: the row waits out up to six of them.
    Timings::set(Timings::StationAck, 600);
    Timings::set(Timings::StationReceive, 600);
    Desk d;
    writeProfiles({"Talk"});
    d.station->setAckAnswer(StationMessage::StartChannel, answer, 2500);
    if (!listAnswered)
        d.station->setAckAnswer(StationMessage::ChannelList, StationStandin::AckAnswer::Silent);
    QCOMPARE(d.addRow("News"), 0);
    auto press = [&d] {
        d.dialogs.clear();
        QTest::mouseClick(d.play(0), Qt::LeftButton);
        QStringList texts = d.dialogs.texts();
        texts.removeAll("Select Sample Rate");
        return texts;
    };
    QCOMPARE(press(), said);
    if (!listAnswered) {
        QCOMPARE(d.play(0)->text(), QString("@"));
        QCOMPARE(d.idOf(0), 0ULL);
        // Still unread: nothing is started.
        QCOMPARE(press(), said);
        QCOMPARE(d.messages(StationMessage::StartChannel).size(), 1);
        d.station->setAckAnswer(StationMessage::ChannelList, StationStandin::AckAnswer::Accept);
        QCOMPARE(press(), QStringList());
    } else if (answer == StationStandin::AckAnswer::Silent) {
        QCOMPARE(d.play(0)->text(), QString("@"));
        d.station->setAckAnswer(StationMessage::StartChannel, StationStandin::AckAnswer::Accept);
        QCOMPARE(press(), QStringList());
    }
    QCOMPARE(d.messages(StationMessage::StartChannel).size(), starts);
    const QList<StationStandin::Channel> atStation = d.station->channels();
    QCOMPARE(atStation.size(), 1);
    QCOMPARE(atStation.first().name, QByteArray("News"));
    const quint64 id = atStation.first().id;
    QCOMPARE(d.idOf(0), id);
    QCOMPARE(d.play(0)->text(), QString("<"));
    QCOMPARE(d.play(0)->toolTip(), QString("Stop"));
    QVERIFY(!d.name(0)->isEnabled());
    QCOMPARE(d.record().channels.value(id).state, 1);
    QCOMPARE(d.record().channels.value(id).processingPort, int(d.processing()->port()));
    QCOMPARE(Channels().channelIds, QList<quint64>{id});
    // The running channel stops as any started one.
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(3).size(), 1);
    QCOMPARE(d.play(0)->text(), QString("4"));
}

// A processing program's acknowledgement by hand: kind byte, 25 bytes not
// examined, value 9 (which would announce a reply), then `code`.
static QByteArray processingAck(char kind, quint16 code)
{
    QByteArray ack = QByteArray(1, kind) + QByteArray(25, '\x55') + QByteArray::fromHex("00000009");
    ack.append(char(code >> 8)).append(char(code & 0xff));
    return ack;
}

void TestChannelRows::restartAnswers_data()
{
    QTest::addColumn<ProcessingStandin::Answer>("answer");
    QTest::addColumn<QByteArray>("ack");     // written as it is in place of the answer; empty: none
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");    // empty: none
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<QString>("delayTip");
    using A = ProcessingStandin::Answer;
    const QString stopped = QStringLiteral("Enter additional I/O delay values in the range 0.0-15.0 secs");
    QTest::newRow("accepted") << A::Accept << QByteArray() << 0 << "" << 1 << "<" << stopped;
    QTest::newRow("refused with code 0") << A::Refuse << QByteArray() << 0 << "" << 1 << "<" << "0 secs";
    QTest::newRow("rate") << A::Refuse << QByteArray() << 1 << "Sampling rate not supported" << 2 << "4" << stopped;
    QTest::newRow("device missing") << A::Refuse << QByteArray() << 3 << "Selected Device not found at the station"
                                    << 2 << "4" << stopped;
    QTest::newRow("profile missing") << A::Refuse << QByteArray() << 6 << "Selected Profile not found" << 2 << "4"
                                     << stopped;
    QTest::newRow("no acknowledgement") << A::Silent << QByteArray() << 0 << "No acknowledgement from the Preproc" << 2
                                        << "4" << stopped;
    QTest::newRow("closed unanswered") << A::Close << QByteArray() << 0 << "No acknowledgement from the Preproc" << 2
                                       << "4" << stopped;
    // Kinds 00 and 11 are taken as accepted: their code is no refusal's, be it
    // 0 or the missing profile's.
    QTest::newRow("kind 00, code 0") << A::Accept << processingAck('\x00', 0) << 0 << "" << 1 << "<" << stopped;
    QTest::newRow("kind 11, code 6") << A::Accept << processingAck('\xc0', 6) << 0 << "" << 1 << "<" << stopped;
}

void TestChannelRows::restartAnswers()
{
    QFETCH(ProcessingStandin::Answer, answer);
    QFETCH(QByteArray, ack);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(int, state);
    QFETCH(QString, glyph);
    QFETCH(QString, delayTip);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    if (!d.playAndStop(0))
        return;
    d.processing()->setAnswer(0, answer, quint16(code));
    d.processing()->setAcknowledgement(0, ack);
    d.dialogs.clear();

    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(0).size(), 1);
    QCOMPARE(d.dialogs.lastText(), message);
    QCOMPARE(d.record().channels.value(d.idOf(0)).state, state);
    QCOMPARE(d.play(0)->text(), glyph);
    QCOMPARE(d.cell<QLineEdit>(0, ServerDialog::DelayColumn)->toolTip(), delayTip);
}

void TestChannelRows::stopNeedsYesAndAnAcknowledgement()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const quint64 id = d.idOf(0);

    d.yes = false;
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), QString("This will stop \"News\"\n   Are you sure?"));
    QVERIFY(d.requests(3).isEmpty());
    QCOMPARE(d.play(0)->text(), QString("<"));

    d.yes = true;
    // Unanswered or refused, the stop changes nothing and says nothing.
    d.processing()->setAnswer(3, ProcessingStandin::Answer::Silent);
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(3).size(), 1);
    QCOMPARE(d.dialogs.count(), 1);          // the question only
    QCOMPARE(d.record().channels.value(id).state, 1);
    QCOMPARE(d.play(0)->text(), QString("<"));

    d.processing()->setAnswer(3, ProcessingStandin::Answer::Refuse, 4);
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(3).size(), 2);
    QCOMPARE(d.dialogs.count(), 1);          // the question only
    QCOMPARE(d.play(0)->text(), QString("<"));

    // An acknowledgement of kind 11 takes the stop, whatever code it carries.
    d.processing()->setAcknowledgement(3, processingAck('\xc0', 4));
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(3).size(), 3);
    QCOMPARE(d.dialogs.count(), 1);          // the question only
    QCOMPARE(d.record().channels.value(id).state, int(ChannelInfo::Stopped));
    QCOMPARE(d.play(0)->text(), QString("4"));
}

void TestChannelRows::rowTextsRefusedAsPlayed_data()
{
    QTest::addColumn<bool>("stopped");   // a channel started and stopped first, or a new row
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("retyped");  // typed then, as it goes out
    QTest::addColumn<QString>("sent");
    const int name = ServerDialog::NameColumn, delay = ServerDialog::DelayColumn;
    const int prescale = ServerDialog::PrescaleColumn;
    const QString cyrillic = QString::fromUtf8("\u041d\u043e\u0432\u043e\u0441\u0442\u0438");
    const QString delayNoNumber = QStringLiteral("Delay must be a number (such as 1.5).");
    const QString prescaleNoNumber = QStringLiteral("Prescale must be a number (such as 1.5).");
    QTest::newRow("new channel's name") << false << name << cyrillic
                                        << QString::fromUtf8("Channel Name must not contain \"\u041d\" (U+041D).")
                                        << QString::fromUtf8("Nachrichten\u00fcbersicht")
                                        << QString::fromUtf8("name=\"Nachrichten\u00fcbersicht\"\n");
    QTest::newRow("new channel's name, the last letter") << false << name << QString::fromUtf8("News\u20ac")
                                                         << QString::fromUtf8("Channel Name must not contain \"\u20ac\" (U+20AC).")
                                                         << "News" << "name=\"News\"\n";
    // A delay or prescale goes on air as a number: one written with a comma, or
    // anything else that is no number, would go as 0.
    QTest::newRow("new channel's delay, a comma") << false << delay << "1,5" << delayNoNumber << "1.5"
                                                  << "delay=\"1.500\"\n";
    QTest::newRow("new channel's delay, beyond Latin-1") << false << delay << QString::fromUtf8("1\u20ac")
                                                         << delayNoNumber << "2" << "delay=\"2.000\"\n";
    QTest::newRow("new channel's delay, beyond a float") << false << delay << "9e99" << delayNoNumber << "1e1"
                                                         << "delay=\"10.00\"\n";
    QTest::newRow("new channel's delay, not a number") << false << delay << "nan" << delayNoNumber << ""
                                                       << "delay=\"0.000\"\n";
    QTest::newRow("new channel's prescale, letters") << false << prescale << "abc" << prescaleNoNumber << "-3"
                                                     << "prescale=\"-3.000\"\n";
    QTest::newRow("new channel's prescale, beyond Latin-1") << false << prescale << QString::fromUtf8("2\u03a9")
                                                            << prescaleNoNumber << "2.0" << "prescale=\"2.0000\"\n";
    QTest::newRow("stopped channel's delay, a comma") << true << delay << "3,5" << delayNoNumber << "3.5"
                                                      << "delay=\"3.5\\0\"\n";
    // A start carries the delay in 5 bytes and the prescale in 6 of "%f" text: a
    // value whose text would be cut short of its point would go on air as another
    // number (1e30 as 10000). Decimals cut off stay as they were.
    const QString delayTooLarge = QStringLiteral("Delay must be a number from -9999 to 99999.");
    const QString prescaleTooLarge = QStringLiteral("Prescale must be a number from -99999 to 999999.");
    QTest::newRow("new channel's delay, 1e30") << false << delay << "1e30" << delayTooLarge << "9999"
                                               << "delay=\"9999.\"\n";
    QTest::newRow("new channel's delay, 9e9") << false << delay << "9e9" << delayTooLarge << "1e4"
                                              << "delay=\"10000\"\n";
    QTest::newRow("new channel's prescale, 1e6") << false << prescale << "1e6" << prescaleTooLarge << "-10"
                                                 << "prescale=\"-10.00\"\n";
    // A restart carries the text as typed, whole: nothing is cut, nothing refused.
    QTest::newRow("stopped channel's delay, 1e30") << true << delay << "1e30" << "" << "" << "delay=\"1e30\"\n";
}

// What is typed into a row goes out one byte a character, and a delay or
// prescale as a number: a name beyond Latin-1, or a delay or prescale that is
// neither empty nor a number written with a point (whatever the desktop's
// language), or that a start would cut into another number, is refused as the
// row is played, with the field's message, and nothing of it is sent or kept.
// The field keeps the focus; a text typed then goes out byte for byte.
void TestChannelRows::rowTextsRefusedAsPlayed()
{
    QFETCH(bool, stopped);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, retyped);
    QFETCH(QString, sent);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    quint64 id = 0;
    if (stopped) {
        if (!d.playAndStop(0))
            return;
        id = d.idOf(0);
    }
    auto *field = d.cell<QLineEdit>(0, column);
    retypeText(field, typed);
    QCOMPARE(field->text(), typed);
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(d.dialogs.texts(), QStringList());
        QCOMPARE(d.requests(0).size(), 1);
        QVERIFY2(d.requests(0).first().decoded.contains(sent), qPrintable(d.requests(0).first().decoded));
        QCOMPARE(d.play(0)->text(), QString("<"));
        return;
    }
    QCOMPARE(d.dialogs.texts(), QStringList{message});
    QCOMPARE(field->window()->focusWidget(), field);
    QCOMPARE(d.messages(StationMessage::StartChannel).size(), stopped ? 1 : 0);
    QVERIFY(d.requests(0).isEmpty());
    QCOMPARE(d.play(0)->text(), QString(stopped ? "4" : "@"));
    QCOMPARE(d.idOf(0), id);
    QCOMPARE(d.record().channels.size(), stopped ? 1 : 0);
    QCOMPARE(d.record().channels.value(id).state, stopped ? 2 : 0);

    retypeText(field, retyped);
    // A new row's name changed meanwhile is the name it starts with.
    const bool renamed = !stopped && column != ServerDialog::NameColumn;
    if (renamed)
        retypeText(d.name(0), QStringLiteral("Music"));
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.play(0)->text(), QString("<"));
    if (stopped) {
        QCOMPARE(d.requests(0).size(), 1);
        QVERIFY2(d.requests(0).first().decoded.contains(sent), qPrintable(d.requests(0).first().decoded));
    } else {
        QCOMPARE(d.messages(StationMessage::StartChannel).size(), 1);
        const QString start = d.messages(StationMessage::StartChannel).first().decoded;
        QVERIFY2(start.contains(sent), qPrintable(start));
        if (renamed) {
            QVERIFY2(start.contains("name=\"Music\""), qPrintable(start));
            QCOMPARE(d.name(0)->text(), QString("Music"));
        }
    }
}

void TestChannelRows::stoppedChannelRenamed_data()
{
    QTest::addColumn<QString>("typed");     // over the stopped channel's name
    QTest::addColumn<QString>("other");     // a second row's name; empty: none
    QTest::addColumn<QString>("message");   // empty: none
    QTest::addColumn<QString>("named");     // the record's name afterwards
    QTest::addColumn<bool>("laidOut");      // the refusal's notice is the 250 x 100 one as laid out
    QTest::addColumn<QString>("delay");     // typed into the delay field; empty: left as it is
    const QString incomplete = QStringLiteral("Incomplete information, channel can't be configured.");
    QTest::newRow("a new name, as long as the field takes") << "SportAndWeather12345" << "" << ""
                                                            << "SportAndWeather12345" << true << "";
    QTest::newRow("the same name") << "News" << "" << "" << "News" << true << "";
    // Spaces go as a new name's do, at the press that renames.
    QTest::newRow("a name with spaces") << " Morning Show " << "" << "" << "MorningShow" << true << "";
    QTest::newRow("another row's name") << "Sport" << "Sport" << "Channel With this name is already running."
                                        << "News" << true << "";
    QTest::newRow("another row's name, spaced") << "Spo rt" << " Sport" << "Channel With this name is already running."
                                                << "News" << true << "";
    // A blank name is refused as a new row's is; the name comes before the delay.
    QTest::newRow("spaces only") << "   " << "" << incomplete << "News" << false << "";
    QTest::newRow("blank, a delay too large to send") << "" << "" << incomplete << "News" << false << "1e30";
    // The refusal naming the character and its code is wider than the notice's
    // room: the notice widens to show it whole.
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("\u0421\u043f\u043e\u0440\u0442") << ""
                                    << QString::fromUtf8("Channel Name must not contain \"\u0421\" (U+0421).") << "News"
                                    << false << "";
}

// A stopped channel takes the name typed over its old one as it is played: the
// row, the record and the stop question all name it so, and its processing
// program is restarted. A name another row holds, or one beyond Latin-1, is
// refused and nothing is sent; the channel keeps its name.
void TestChannelRows::stoppedChannelRenamed()
{
    QFETCH(QString, typed);
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QString, named);
    QFETCH(bool, laidOut);
    QFETCH(QString, delay);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    if (!d.playAndStop(0))
        return;
    const quint64 id = d.idOf(0);
    if (!other.isEmpty())
        QCOMPARE(d.addRow(other), 1);

    retypeText(d.name(0), typed);
    if (!delay.isEmpty())
        retypeText(d.cell<QLineEdit>(0, ServerDialog::DelayColumn), delay);
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(d.record().channels.value(id).name, named.toLatin1());
    if (!message.isEmpty()) {
        QVERIFY(d.requests(0).isEmpty());
        QCOMPARE(d.play(0)->text(), QString("4"));
        QCOMPARE(d.record().channels.value(id).state, int(ChannelInfo::Stopped));
        QCOMPARE(d.name(0)->text(), typed);
        // Only another row's name clears the old one from the tool tip.
        QCOMPARE(ShownText(d.name(0)->toolTip()), QString(other.isEmpty() ? "News" : ""));
        const QSize notice = d.notices.value(message);
        QVERIFY2((notice == QSize(250, 100)) == laidOut && notice.height() == 100,
                 qPrintable(QString("%1 x %2").arg(notice.width()).arg(notice.height())));
        return;
    }
    QCOMPARE(d.requests(0).size(), 1);
    QCOMPARE(d.requests(0).first().channelId, id);
    QCOMPARE(d.play(0)->text(), QString("<"));
    QCOMPARE(d.name(0)->text(), named);
    QCOMPARE(ShownText(d.name(0)->toolTip()), named);
    QCOMPARE(d.record().channels.value(id).state, int(ChannelInfo::Running));
    QCOMPARE(d.record().channels.size(), 1);

    // The question before the next stop names the channel as it is now called,
    // whole.
    d.yes = false;
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.dialogs.texts(), QStringList{"This will stop \"" + named + "\"\n   Are you sure?"});
    QCOMPARE(d.record().channels.value(id).name, named.toLatin1());
    QCOMPARE(d.name(0)->text(), named);

    // The station was told no new name: it still runs "News", and a new row of
    // that name would start a second one there.
    d.yes = true;
    QCOMPARE(d.addRow("News"), 1);
    d.dialogs.clear();
    QTest::mouseClick(d.play(1), Qt::LeftButton);
    QCOMPARE(d.dialogs.texts(), QStringList{"Channel With this name is already running."});
    QCOMPARE(d.messages(StationMessage::StartChannel).size(), 1);
    QCOMPARE(d.play(1)->text(), QString("@"));
}

// A Stop press names the channel as it runs and renames nothing, whatever the
// answer: a name the station gave with spaces, also at its start, stays as it
// came.
void TestChannelRows::stopRenamesNothing()
{
    Desk d;
    ChannelInfo show;
    show.name = " Morning Show";
    show.state = ChannelInfo::Running;
    show.processingPort = d.processing()->port();
    d.record().channels.insert(11, show);
    Channels().channelIds = {11};
    d.w()->ShowStationChannels();
    QCOMPARE(d.play(0)->text(), QString("<"));
    const QString question = QStringLiteral("This will stop \" Morning Show\"\n   Are you sure?");

    d.yes = false;
    d.leave = QStringLiteral("No");
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.dialogs.texts(), QStringList{question});
    QVERIFY(d.requests(3).isEmpty());
    QCOMPARE(d.record().channels.value(11).name, QByteArray(" Morning Show"));
    QCOMPARE(d.name(0)->text(), QString(" Morning Show"));
    QCOMPARE(ShownText(d.name(0)->toolTip()), QString(" Morning Show"));

    d.yes = true;
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.dialogs.texts(), QStringList{question});
    QCOMPARE(d.requests(3).size(), 1);
    QCOMPARE(d.play(0)->text(), QString("4"));
    QCOMPARE(d.record().channels.value(11).name, QByteArray(" Morning Show"));
    QCOMPARE(d.name(0)->text(), QString(" Morning Show"));
}

void TestChannelRows::silentPeersShowTheWait_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("device query, station silent") << "device query" << QStringList{"QUERY_DEVICES (Spurious data)"};
    QTest::newRow("restart, program silent") << "restart" << QStringList{"No acknowledgement from the Preproc"};
    QTest::newRow("stop, program silent") << "stop" << QStringList{"This will stop \"News\"\n   Are you sure?"};
}

// A station or processing program that takes the request and does not answer
// holds the window for the request's wait and no longer, with the wait cursor
// over it from the moment on.
void TestChannelRows::silentPeersShowTheWait()
{
    QFETCH(QString, request);
    QFETCH(QStringList, texts);
    const int limit = 1500;
    Timings::set(Timings::StationAck, limit);
    Timings::set(Timings::StationReceive, limit);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    if (request == "device query") {
        d.station->setAckAnswer(StationMessage::DeviceQuery, StationStandin::AckAnswer::Silent);
    } else {
        QTest::mouseClick(d.play(0), Qt::LeftButton);   // started
        if (request == "restart")
            QTest::mouseClick(d.play(0), Qt::LeftButton);   // stopped
        d.processing()->setAnswer(request == "restart" ? 0 : 3, ProcessingStandin::Answer::Silent);
    }
    d.dialogs.clear();
    WaitCursorWatch watch;
    QElapsedTimer held;
    held.start();
    if (request == "device query")
        d.w()->AddNewRowInChannelsTable();
    else
        QTest::mouseClick(d.play(0), Qt::LeftButton);
    const qint64 ms = held.elapsed();
    watch.stop();
    QCOMPARE(d.dialogs.texts(), texts);
    QVERIFY2(ms >= limit - 20 && ms < limit + 1500, qPrintable(QString::number(ms)));
    QVERIFY(watch.seen());
}

void TestChannelRows::stopQuestionLeftWithoutYes_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("No") << "No";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close request") << "close request";
}

// After a stop the station refused, the next stop question left without its
// Yes stops nothing.
void TestChannelRows::stopQuestionLeftWithoutYes()
{
    QFETCH(QString, leave);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const quint64 id = d.idOf(0);
    d.processing()->setAnswer(3, ProcessingStandin::Answer::Refuse, 4);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(3).size(), 1);
    QCOMPARE(d.play(0)->text(), QString("<"));

    d.yes = false;
    d.leave = leave;
    d.processing()->setAnswer(3, ProcessingStandin::Answer::Accept);
    d.dialogs.clear();
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.dialogs.texts(), QStringList{"This will stop \"News\"\n   Are you sure?"});
    QCOMPARE(d.requests(3).size(), 1);
    QCOMPARE(d.play(0)->text(), QString("<"));
    QCOMPARE(d.record().channels.value(id).state, 1);
}

void TestChannelRows::streamValuesKeptPerRow()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    QCOMPARE(d.addRow("Two"), 1);
    auto setStream = [&d](int row, const QString &host, const QString &port, int protocol, bool ok) {
        d.dialogs.onExec([=](QDialog *dialog) {
            auto *form = qobject_cast<StreamSettingsForm *>(dialog);
            QVERIFY(form);
            QCOMPARE(form->StreamNameEdit_2->text(), QString("null"));
            QTest::mouseClick(form->qStreamingcheckBox, Qt::LeftButton);
            QCOMPARE(form->StreamNameEdit_2->text(), QString("mp3 128 kbps"));
            form->IpaddresslineEdit->setText(host);
            form->portlineEdit->setText(port);
            form->protocolcomboBox->setCurrentIndex(protocol);
            dialog->show();
            QTest::mouseClick(ok ? form->qOkStreamingButton : form->closeTb, Qt::LeftButton);
        });
        QTest::mouseClick(d.cell<QToolButton>(row, ServerDialog::StreamColumn), Qt::LeftButton);
    };
    setStream(0, "10.9.8.7", "9001", 1, true);
    setStream(1, "", "0", 0, false);
    d.dialogs.onExec([&d](QDialog *dialog) {
        if (dialog->windowTitle() == QLatin1String("Select Sample Rate")) {
            dialog->show();
            QTest::mouseClick(dialog->findChild<QToolButton *>(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QTest::mouseClick(d.play(1), Qt::LeftButton);
    const auto starts = d.messages(StationMessage::StartChannel);
    QCOMPARE(starts.size(), 2);
    QVERIFY2(starts.at(0).decoded.contains("streaming=1\ncodec=1\nbitRate=1\nstreamPort=9001\nprotocol=1\nbackup=0\n"
                                            "host=\"10.9.8.7\""),
             qPrintable(starts.at(0).decoded));
    QVERIFY2(starts.at(1).decoded.contains("streamPort=8000\nprotocol=0\nbackup=0\nhost=\"192.0.2.10\""),
             qPrintable(starts.at(1).decoded));
    QCOMPARE(d.record().channels.value(d.idOf(0)).streamPort, 9001);

    // A configured channel takes the dialog's values into its record.
    d.dialogs.onExec([](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        QCOMPARE(form->portlineEdit->text(), QString("9001"));
        QCOMPARE(form->qStreamingInterfaceComboBox->itemText(0), QString("Default Ethernet Interface"));
        form->portlineEdit->setText("7000");
        dialog->show();
        QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
    });
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(d.record().channels.value(d.idOf(0)).streamPort, 7000);
    QCOMPARE(d.record().channels.value(d.idOf(1)).streamPort, 8000);
}

void TestChannelRows::streamSettingsLeftAnyWay_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("X") << "X";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close request") << "close request";
}

// The stream settings left by Escape or a close request from the window manager
// do what their "X" does: without a stream name the dialog says so and stays;
// with one, a configured channel takes the values and the dialog closes.
void TestChannelRows::streamSettingsLeftAnyWay()
{
    QFETCH(QString, leave);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const quint64 id = d.idOf(0);
    QVERIFY(d.record().channels.contains(id));

    auto leaveBy = [&leave](StreamSettingsForm *form) {
        if (leave == QLatin1String("X")) {
            QTest::mouseClick(form->closeTb, Qt::LeftButton);
        } else if (leave == QLatin1String("Escape")) {
            QTest::keyClick(form, Qt::Key_Escape);
        } else {
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QApplication::sendEvent(form->windowHandle(), &close);
        }
    };
    bool keptWithoutName = false, closedWithName = false;
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        QVERIFY(form);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        form->StreamNameEdit->clear();
        form->portlineEdit->setText("7000");
        leaveBy(form);
        keptWithoutName = form->isVisible();
        form->StreamNameEdit->setText("news");
        leaveBy(form);
        closedWithName = !form->isVisible();
    });
    d.dialogs.clear();
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(d.dialogs.texts(), (QStringList{"Streaming Panel", "Please specify stream name"}));
    QVERIFY(keptWithoutName);
    QVERIFY(closedWithName);
    QCOMPARE(d.record().channels.value(id).streamPort, 7000);
    QCOMPARE(d.record().channels.value(id).streamName, QByteArray("news"));
}

void TestChannelRows::streamSettingsTakenAsTyped_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("sentHost");
    QTest::addColumn<int>("sentPort");
    QTest::newRow("dotted address, highest port") << "10.9.8.7" << "65535" << "10.9.8.7" << 65535;
    QTest::newRow("no server, port 0: the defaults") << "" << "0" << "192.0.2.10" << 8000;
    QTest::newRow("letters: the default port") << "10.9.8.7" << "abc" << "10.9.8.7" << 8000;
    QTest::newRow("port of six digits") << "10.9.8.7" << "000080" << "10.9.8.7" << 80;
    QTest::newRow("three parts: the address they name") << "10.0.1" << "8000" << "10.0.0.1" << 8000;
    QTest::newRow("a name: its address") << "localhost" << "8000" << resolvedOrAsTyped("localhost") << 8000;
    // Names under ".invalid" are never resolved.
    QTest::newRow("an unknown name that fits: as typed") << "radio.invalid" << "8000" << "radio.invalid" << 8000;
    // The host field keeps a terminating zero: 15 characters fit, 16 do not.
    QTest::newRow("an unknown name of 15 characters: as typed")
        << "stream1.invalid" << "8000" << "stream1.invalid" << 8000;
    QTest::newRow("an unknown name of 16 characters: the default server")
        << "streams1.invalid" << "8000" << "192.0.2.10" << 8000;
    QTest::newRow("an unknown name too long to send: the default server")
        << "streaming-host.invalid" << "8000" << "192.0.2.10" << 8000;
}

// The dialog takes the server and port as typed and closes; the start sends the
// server's address (the default server when there is none) and the port's number.
void TestChannelRows::streamSettingsTakenAsTyped()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, sentHost);
    QFETCH(int, sentPort);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    bool open = true;
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        QVERIFY(form);
        form->IpaddresslineEdit->setText(host);
        form->portlineEdit->setText(port);
        dialog->show();
        QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
        open = dialog->isVisible();
        dialog->close();
    });
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(d.dialogs.count(), 1);
    QVERIFY(!open);
    const ChannelArea &a = Channels();
    QCOMPARE(a.rowStreams.value(0).host, host);
    QCOMPARE(a.rowStreams.value(0).streamPort, port.toInt() == 0 ? 8000 : port.toInt());

    d.dialogs.onExec([](QDialog *dialog) {
        if (dialog->windowTitle() == QLatin1String("Select Sample Rate")) {
            dialog->show();
            QTest::mouseClick(dialog->findChild<QToolButton *>(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const auto starts = d.messages(StationMessage::StartChannel);
    QCOMPARE(starts.size(), 1);
    const QString expected = QString("streamPort=%1\nprotocol=2\nbackup=0\nhost=\"%2\"").arg(sentPort).arg(sentHost);
    QVERIFY2(starts.at(0).decoded.contains(expected), qPrintable(starts.at(0).decoded));
    // The start's 16-byte host field: the host, then zeros to its end.
    QByteArray field = sentHost.toLatin1();
    field.append(QByteArray(16 - field.size(), '\0'));
    QCOMPARE(starts.at(0).frame.mid(328, 16).toHex(), field.toHex());

    // The started channel's settings take the same host from the dialog: once
    // stopped, Play restarts it naming the server the start named.
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        QVERIFY(form);
        form->IpaddresslineEdit->setText(host);
        dialog->show();
        QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
    });
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    d.dialogs.onExec([](QDialog *dialog) {
        for (QToolButton *b : dialog->findChildren<QToolButton *>())
            if (b->text() == QLatin1String("Yes")) {
                dialog->show();
                QTest::mouseClick(b, Qt::LeftButton);
            }
    });
    QTest::mouseClick(d.play(0), Qt::LeftButton);   // stopped, after "Yes"
    QCOMPARE(d.play(0)->text(), QString("4"));
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(0).size(), 1);
    const QString restartHost = QString("host=\"%1\"\n").arg(sentHost);
    QVERIFY2(d.requests(0).first().decoded.contains(restartHost), qPrintable(d.requests(0).first().decoded));
}

void TestChannelRows::streamSettingsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("stream name beyond Latin-1") << "StreamNameEdit" << QString::fromUtf8("Nachrichten \u65e5")
                                                << QString::fromUtf8("AAC/MP3 Stream Name must not contain \"\u65e5\" (U+65E5).");
    QTest::newRow("tag beyond Latin-1") << "StreamTag" << QString::fromUtf8("Radio \u03a9")
                                        << QString::fromUtf8("Organisation Tag must not contain \"\u03a9\" (U+03A9).");
    QTest::newRow("server beyond Latin-1") << "IpaddresslineEdit" << QString::fromUtf8("\u03a9")
                                           << QString::fromUtf8("IpAddress must not contain \"\u03a9\" (U+03A9).");
    // A start carries 20 bytes of the name, the record and the restart 50.
    const QString nameTooLong = QStringLiteral("AAC/MP3 Stream Name must not be longer than 20 characters.");
    QTest::newRow("stream name of 21 characters") << "StreamNameEdit" << "Morning-Drive-Weekly1" << nameTooLong;
    QTest::newRow("stream name of 27 characters") << "StreamNameEdit" << "Morning-Drive-Show-Weekdays" << nameTooLong;
    QTest::newRow("stream name of 21 Latin-1 letters") << "StreamNameEdit" << QString(21, QChar(0xe9)) << nameTooLong;
    const QString noPort = QStringLiteral("Please enter a valid Port Number");
    QTest::newRow("port 70000") << "portlineEdit" << "70000" << noPort;
    QTest::newRow("port 65536") << "portlineEdit" << "65536" << noPort;
    QTest::newRow("port -5") << "portlineEdit" << "-5" << noPort;
    QTest::newRow("port of eleven digits") << "portlineEdit" << "99999999999" << noPort;
}

// A text the record and the station's frame hold one byte a character, or a port
// number that names no port, keeps the dialog open with its message whichever way
// it is left, and the field keeps the focus: the row keeps what it had, and the
// start sends that.
void TestChannelRows::streamSettingsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    QStringList openAfter;
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        if (!form)
            return;
        dialog->show();
        retypeText(form->findChild<QLineEdit *>(field), typed);
        QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
        openAfter << QString::number(dialog->isVisible());
        QTest::mouseClick(form->closeTb, Qt::LeftButton);
        openAfter << QString::number(dialog->isVisible());
        QTest::keyClick(form, Qt::Key_Escape);
        openAfter << QString::number(dialog->isVisible());
        openAfter << QString::number(dialog->focusWidget() == form->findChild<QLineEdit *>(field));
        form->CloseNow();
    });
    d.dialogs.clear();
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(openAfter, (QStringList{"1", "1", "1", "1"}));
    QCOMPARE(d.dialogs.texts(), (QStringList{"Streaming Panel", message, message, message}));
    QVERIFY(!Channels().rowStreams.contains(0));
}

// A stream name of the 20 bytes a start carries goes out whole and alike in the
// start, the record (as a saved configuration holds it) and the restart, and the
// dialog of the running channel shows it whole and keeps it.
void TestChannelRows::streamNameWholeAtItsLimit()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    const QByteArray name = "Morning-Drive-Weekly";
    QCOMPARE(name.size(), 20);
    QString shown;
    d.dialogs.onExec([&](QDialog *dialog) {
        dialog->show();
        if (auto *form = qobject_cast<StreamSettingsForm *>(dialog)) {
            shown = form->StreamNameEdit->text();
            if (shown != QString::fromLatin1(name))
                retypeText(form->StreamNameEdit, QString::fromLatin1(name));
            QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
        } else if (dialog->windowTitle() == QLatin1String("Select Sample Rate")) {
            QTest::mouseClick(dialog->findChild<QToolButton *>(), Qt::LeftButton);
        } else {
            for (QToolButton *b : dialog->findChildren<QToolButton *>())
                if (b->text() == QLatin1String("Yes"))
                    QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const auto starts = d.messages(StationMessage::StartChannel);
    QCOMPARE(starts.size(), 1);
    // The name fills its field; the tag's field follows.
    QCOMPARE(starts.at(0).frame.mid(344, 20), name);
    QCOMPARE(starts.at(0).frame.mid(364, 15), QByteArray("JUX Labs Radio\0", 15));

    d.dialogs.clear();
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(shown, QString::fromLatin1(name));
    QCOMPARE(d.dialogs.texts(), QStringList{"Streaming Panel"});

    const QString path = d.manager.env().documents() + "/saved.tmc";
    d.dialogs.answer(path);
    d.w()->SaveChannelsConfig();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray nameField = name + QByteArray(30, '\0');
    QCOMPARE(saved.readAll().mid(74 + 376, 50).toHex(), nameField.toHex());

    QTest::mouseClick(d.play(0), Qt::LeftButton);   // stopped, after "Yes"
    QCOMPARE(d.play(0)->text(), QString("4"));
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(0).size(), 1);
    QCOMPARE(d.requests(0).first().frame.mid(331, 50).toHex(), nameField.toHex());
}

void TestChannelRows::streamPortToldAsEditingEnds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("told");
    QTest::newRow("letters") << "abc" << true;
    QTest::newRow("minus") << "-5" << true;
    QTest::newRow("above the highest port") << "70000" << true;
    QTest::newRow("eleven digits") << "99999999999" << true;
    QTest::newRow("the highest port") << "65535" << false;
    QTest::newRow("0: the default port") << "0" << false;
}

// The port field tells, as its editing ends, of a text that is not a port number
// (letters and numbers alike), and gives the field the focus back.
void TestChannelRows::streamPortToldAsEditingEnds()
{
    QFETCH(QString, typed);
    QFETCH(bool, told);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    QWidget *focusAfter = nullptr;
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        if (!form)
            return;
        dialog->show();
        retypeText(form->portlineEdit, typed);
        QTest::keyClick(form->portlineEdit, Qt::Key_Return);
        focusAfter = dialog->focusWidget();
        QVERIFY(dialog->isVisible());
        form->CloseNow();
    });
    d.dialogs.clear();
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    const QStringList shown = told ? QStringList{"Streaming Panel", "Please enter a valid Port Number"}
                                   : QStringList{"Streaming Panel"};
    QCOMPARE(d.dialogs.texts(), shown);
    QCOMPARE(focusAfter, Channels().streamForm ? Channels().streamForm->portlineEdit : nullptr);
}

void TestChannelRows::streamSettingsKeptByEveryWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Escape in a field") << "Escape";
    QTest::newRow("close request") << "close request";
}

// Escape and a close request of the window system (the title bar's X, Alt+F4)
// leave the stream settings as both its buttons do: what was typed is stored,
// for a row not started yet and for a configured channel's record alike.
void TestChannelRows::streamSettingsKeptByEveryWayOut()
{
    QFETCH(QString, way);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    auto typePortAndLeave = [&](const QString &port) {
        d.dialogs.onExec([&, port](QDialog *dialog) {
            auto *form = qobject_cast<StreamSettingsForm *>(dialog);
            QVERIFY(form);
            dialog->show();
            form->portlineEdit->setText(port);
            if (way == "Escape")
                QTest::keyClick(form->portlineEdit, Qt::Key_Escape);
            else
                dialog->close();
            QVERIFY(!dialog->isVisible());
        });
        QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    };
    typePortAndLeave("9001");
    QCOMPARE(Channels().rowStreams.value(0).streamPort, 9001);

    d.dialogs.onExec([](QDialog *dialog) {
        if (dialog->windowTitle() == QLatin1String("Select Sample Rate")) {
            dialog->show();
            QTest::mouseClick(dialog->findChild<QToolButton *>(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.record().channels.value(d.idOf(0)).streamPort, 9001);
    typePortAndLeave("7000");
    QCOMPARE(d.record().channels.value(d.idOf(0)).streamPort, 7000);
}

void TestChannelRows::profileSelection()
{
    Desk d;
    writeProfiles({"Talk", "Music", "Night"});
    QCOMPARE(d.addRow("News"), 0);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const quint64 id = d.idOf(0);
    auto *box = d.cell<QComboBox>(0, ServerDialog::ProfileColumn);
    auto choose = [box](int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };

    choose(1);
    QCOMPARE(d.requests(1).size(), 1);
    QCOMPARE(d.requests(1).first().frame.size(), 95);
    QVERIFY(d.requests(1).first().decoded.contains("profile=\"Music\"\ncustom=1"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));
    QCOMPARE(box->toolTip(), QString("Music"));

    d.processing()->setAnswer(1, ProcessingStandin::Answer::Refuse, 6);
    choose(2);
    QCOMPARE(d.dialogs.lastText(), QString("Profile not found"));
    QCOMPARE(box->currentText(), QString("Music"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));

    // Any other refusal, and no answer at all, still record the choice.
    const int shown = d.dialogs.texts().size();
    d.processing()->setAnswer(1, ProcessingStandin::Answer::Refuse, 3);
    choose(2);
    QCOMPARE(box->currentText(), QString("Night"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Night"));
    d.processing()->setAnswer(1, ProcessingStandin::Answer::Silent);
    choose(1);
    QCOMPARE(box->currentText(), QString("Music"));
    QCOMPARE(box->toolTip(), QString("Music"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));
    QCOMPARE(d.dialogs.texts().size(), shown);
    d.processing()->setAnswer(1, ProcessingStandin::Answer::Accept);
    // Kind 11 carrying the missing profile's code is no refusal.
    d.processing()->setAcknowledgement(1, processingAck('\xc0', 6));
    choose(2);
    QCOMPARE(box->currentText(), QString("Night"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Night"));
    QCOMPARE(d.dialogs.texts().size(), shown);
    d.processing()->setAcknowledgement(1, QByteArray());
    choose(1);
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));

    // A processing program that cannot be reached: the message carries the
    // system's number of the refused connection; the choice is not recorded.
    QVERIFY(d.processing()->setListening(false));
    choose(2);
    QCOMPARE(d.dialogs.requests().last().title, QString("ORVI Manager"));
    QCOMPARE(d.dialogs.lastText(), QString("Unable to connect to the preproc111"));
    QCOMPARE(box->currentText(), QString("Night"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));
    d.w()->ApplyProfileToRunningChannels("Music", "Music");
    QCOMPARE(d.dialogs.requests().last().title, QString("Distributed Preproc"));
    QCOMPARE(d.dialogs.lastText(), QString("Unable to connect to the preproc111"));
    QVERIFY(d.processing()->setListening(true));
    choose(1);
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));

    // The tuning screen's services.
    QVERIFY(!d.w()->CheckProfileInUse(1));
    QCOMPARE(d.dialogs.lastText(), QString("Profile in use ,can not be deleted."));
    QVERIFY(d.w()->CheckProfileInUse(2));
    d.w()->ShiftProfileCombos(0);
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->currentText(), QString("Music"));
}

void TestChannelRows::savedConfigurationFollowsTheRows()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    QCOMPARE(d.addRow("Unstarted"), 1);
    QCOMPARE(d.addRow("Three"), 2);
    QTest::mouseClick(d.play(2), Qt::LeftButton);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const QString path = d.manager.env().documents() + "/saved.tmc";

    d.dialogs.clear();
    d.w()->SaveChannelsConfig();
    QVERIFY(!QFile::exists(path));        // the question was cancelled
    QCOMPARE(d.dialogs.requests().value(0).kind, DialogSeam::Kind::SaveFile);
    QVERIFY(d.dialogs.requests().value(0).text.endsWith(
        "/ORVIManager/" + QString::fromLatin1(d.station->stationId()) + "_ChannelConfig.tmc"));

    d.dialogs.answer(path);
    d.w()->SaveChannelsConfig();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray expected = ChannelConfigFile::Header() + QByteArray(24, '\0')
        + d.record().channels.value(d.idOf(0)).Encode() + d.record().channels.value(d.idOf(2)).Encode();
    QCOMPARE(bytes.size(), 74 + 2 * 3104);
    QCOMPARE(bytes.toHex(), expected.toHex());
    QCOMPARE(QByteArray(bytes.constData() + 74, 3), QByteArray("One"));
}

namespace {
int g_tuningOpened = 0;
}

void TestChannelRows::tuningLinkAndDeleteQuestion()
{
    Desk d;
    writeProfiles({"Talk", "Music"});
    SetTuningScreenOpener([] { ++g_tuningOpened; });
    g_tuningOpened = 0;
    QCOMPARE(d.addRow("News"), 0);
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), QString("Tuning Screen is not available for unconfigured channel"));
    QCOMPARE(g_tuningOpened, 0);
    QVERIFY(!Channels().TuningScreenOpen);
    QCOMPARE(Channels().TuningRow, 0);

    QTest::mouseClick(d.play(0), Qt::LeftButton);
    d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->setCurrentIndex(1);
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
    QCOMPARE(g_tuningOpened, 1);
    const ChannelArea &a = Channels();
    QVERIFY(a.TuningScreenOpen);
    QCOMPARE(quint64(a.TuningChannelID), d.idOf(0));
    QCOMPARE(a.TuningInputDevice, QByteArray("Microphone (USB Audio)"));
    QCOMPARE(a.TuningOutputDevice, QByteArray("Speakers (HD Audio)"));
    QCOMPARE(a.TuningProfileName, QByteArray("Music"));
    QCOMPARE(a.TuningProfileIndex, 1);
    QCOMPARE(a.TuningSampleRate, QString("48000"));
    QCOMPARE(a.TuningChannelTip, QString("News"));

    // While the tuning screen is open, Play re-targets it at the row.
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(g_tuningOpened, 2);
    QCOMPARE(a.TuningRow, 0);

    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::DeleteColumn), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), QString("This will delete \"News\"\n  Are you sure?"));
    QCOMPARE(a.PendingDeleteRow, 0);
    QCOMPARE(a.PendingDeleteChannelID, d.idOf(0));
}

// The table scrolls only up and down: every control of a channel row is in view
// at the window's size, also once 23 rows narrow the device columns and the
// table scrolls, and the pointer reaches "Fine Tune" where it shows. The
// headings beyond the instance table's five are blank, not column numbers. A
// station opened again shows its instance rows in the five columns.
void TestChannelRows::rowControlsInView()
{
    Desk d;
    QVERIFY(QTest::qWaitForWindowExposed(d.w()));
    QTableWidget *t = d.table();
    QWidget *view = t->viewport();
    auto controlsOutside = [&](int row) {
        QStringList out;
        for (int c = 0; c < ServerDialog::ChannelColumns; ++c) {
            QWidget *w = t->cellWidget(row, c);
            const QRect r(w->mapTo(view, QPoint()), w->size());
            if (r.left() < 0 || r.right() >= view->width())
                out << QString("column %1 at %2..%3 of %4").arg(c).arg(r.left()).arg(r.right()).arg(view->width());
        }
        return out.join(", ");
    };
    QCOMPARE(d.addRow("News"), 0);
    QCOMPARE(controlsOutside(0), QString());
    QStringList headings;
    for (int c = 0; c < t->columnCount(); ++c)
        headings << t->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, QStringList({"Ins. No.", "ORVI ID", "Name", "Status", "Action", "", "", "", "", "", ""}));

    auto *fineTune = d.cell<QToolButton>(0, ServerDialog::FineTuneColumn);
    const QPoint shown = fineTune->mapTo(view, fineTune->rect().center());
    QVERIFY(view->rect().contains(shown));
    QCOMPARE(view->childAt(shown), fineTune);
    d.dialogs.clear();
    QTest::mouseClick(view->childAt(shown), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), QString("Tuning Screen is not available for unconfigured channel"));

    for (int r = 1; r < 23; ++r)
        d.w()->AddNewRowInChannelsTable();
    QCOMPARE(t->rowCount(), 23);
    QTRY_VERIFY(t->verticalScrollBar()->isVisible());
    QCOMPARE(controlsOutside(0), QString());
    t->scrollToBottom();
    QTRY_COMPARE(controlsOutside(22), QString());

    // Instance rows, built again by the refresh when the station's instances
    // change or by a click on its tile, have the table's five columns back.
    auto widths = [t] {
        QList<int> out;
        for (int c = 0; c < t->columnCount(); ++c)
            out << t->columnWidth(c);
        return out;
    };
    const QList<int> instanceWidths = {50, 120, 150, 60, 320};
    StationStandin::Instance first;
    first.number = 1;
    d.station->setInstance(first);
    d.w()->m_pInstanceTableTimer->start();
    QTRY_COMPARE(t->rowCount(), 1);
    QCOMPARE(widths(), instanceWidths);
    d.w()->m_pInstanceTableTimer->stop();
    ResetChannelArea();
    d.w()->AddNewRowInChannelsTable();
    QCOMPARE(t->columnCount(), int(ServerDialog::ChannelColumns));
    ManagerWindow::click(d.manager.tileFor(QStringLiteral("127.0.0.2")));
    QCOMPARE(widths(), instanceWidths);
    QCOMPARE(t->rowCount(), 1);
}

void TestChannelRows::meterFollowsTheRecords()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    QCOMPARE(d.addRow("Sport"), 1);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QTest::mouseClick(d.play(1), Qt::LeftButton);
    ChannelInfo &news = d.record().channels[d.idOf(0)];
    news.levels[2] = 63.9f;
    news.levels[3] = 12.2f;
    d.record().channels[d.idOf(1)].state = ChannelInfo::Dead;
    d.w()->GetVuMeter();
    auto *meter = d.cell<VUMeter>(0, ServerDialog::MeterColumn);
    QCOMPARE(meter->Level1Total(), 63);
    QCOMPARE(meter->Level3Total(), 12);
    QCOMPARE(d.play(1)->toolTip(), QString("Dead"));
    QCOMPARE(d.play(1)->text(), QString("4"));
    QVERIFY(!d.cell<QComboBox>(1, ServerDialog::ProfileColumn)->isEnabled());
    QVERIFY(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->isEnabled());

    // A reading that is no number shows silence; one far off the scale lights
    // what the meter can show.
    news.levels[2] = std::numeric_limits<float>::quiet_NaN();
    news.levels[3] = 3.0e9f;
    d.w()->GetVuMeter();
    QCOMPARE(meter->Level1Total(), 0);
    QCOMPARE(meter->Level3Total(), 63 + 28);
}

void TestChannelRows::channelAreaOfAStation()
{
    Desk d;
    QCOMPARE(d.addRow("News"), 0);
    d.record().modelText = "7305";
    d.w()->GetCurrentServerChannelsInfo();
    QVERIFY(Channels().channelAreaFlag);
    QCOMPARE(d.messages(StationMessage::InterfaceQuery).size(), 1);

    d.record().alive = 0;
    d.w()->GetCurrentServerChannelsInfo();
    QCOMPARE(d.dialogs.lastText(), QString("Can't Show Channels of Dead Server"));
    QCOMPARE(d.table()->rowCount(), 0);
    QCOMPARE(Channels().ChannelRowCount, 0);
    QVERIFY(!Channels().channelAreaFlag);
}

// The two table fills from the channel-id list: the plain one adds its rows as
// the channel area does (asking the station for its devices), the detailed one
// makes them itself and names the devices by the station's type and model.
void TestChannelRows::rowsFromTheChannelList_data()
{
    QTest::addColumn<bool>("detailed");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("streamTip");   // empty: the Stream Settings button stays usable
    QTest::newRow("plain") << false << QByteArray() << QStringList() << QStringList() << QString();
    QTest::newRow("detailed, devices by number") << true << QByteArray() << QStringList{"INPUT 1", "INPUT 2"}
                                                 << QStringList{"NULL", "OUTPUT 1", "OUTPUT 2"} << QString();
    QTest::newRow("detailed, 7305 unit") << true << QByteArray("7305") << QStringList{"ANALOG", "DIGITAL"}
                                         << QStringList{"NULL", "ANALOG", "DIGITAL"} << "Streaming Disabled";
    QTest::newRow("detailed, gate unit") << true << QByteArray("gate1") << QStringList{"ANALOG", "DIGITAL"}
                                         << QStringList{"NULL", "ANALOG", "DIGITAL"} << "Streaming Disabled";
    QTest::newRow("detailed, 7361 unit") << true << QByteArray("7361") << QStringList{"ANALOG", "DIGITAL"}
                                         << QStringList{"NULL", "ANALOG", "DIGITAL"} << "GPIO Settings";
}

void TestChannelRows::rowsFromTheChannelList()
{
    QFETCH(bool, detailed);
    QFETCH(QByteArray, model);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    QFETCH(QString, streamTip);
    Desk d;
    d.record().modelText = model;
    d.record().inputDevices = {DeviceEntry{}, DeviceEntry{}};
    d.record().outputDevices = {DeviceEntry{}, DeviceEntry{}};
    ChannelInfo news;
    news.name = "News";
    news.state = ChannelInfo::Running;
    news.sampleRateIndex = 1;
    news.delay = 2.5f;
    news.prescale = -3.0f;
    news.inputDevice = inputs.isEmpty() ? QByteArray() : inputs.last().toLatin1();
    ChannelInfo sport;
    sport.name = "Sport";
    sport.state = ChannelInfo::Dead;
    d.record().channels.insert(11, news);
    d.record().channels.insert(12, sport);
    Channels().channelIds = {11, 12};
    const int queries = d.messages(StationMessage::DeviceQuery).size();

    detailed ? d.w()->ShowStationChannelsDetailed() : d.w()->ShowStationChannels();

    QCOMPARE(d.table()->rowCount(), 2);
    QCOMPARE(Channels().ChannelRowCount, 2);
    QCOMPARE(d.messages(StationMessage::DeviceQuery).size(), queries + (detailed ? 0 : 2));
    QCOMPARE(d.name(0)->text(), QString("News"));
    QCOMPARE(d.name(0)->toolTip(), QString("News"));
    QCOMPARE(d.idOf(0), quint64(11));
    QCOMPARE(d.idOf(1), quint64(12));
    QCOMPARE(d.play(0)->text(), QString("<"));
    QCOMPARE(d.play(0)->toolTip(), QString("Stop"));
    QCOMPARE(d.play(1)->toolTip(), QString("Dead"));
    QVERIFY(d.name(1)->styleSheet().contains("border:3px solid red"));
    QCOMPARE(Channels().RowSampleRates.value(0), QString("44100"));
    QCOMPARE(d.cell<QLineEdit>(0, ServerDialog::DelayColumn)->text(), QString("2.5"));
    QCOMPARE(d.cell<QLineEdit>(0, ServerDialog::DelayColumn)->toolTip(), QString("2.5 secs"));
    QCOMPARE(d.cell<QLineEdit>(0, ServerDialog::PrescaleColumn)->toolTip(), QString("-3.0 dB"));
    QVERIFY(d.cell<VUMeter>(0, ServerDialog::MeterColumn));
    for (int row = 0; row < 2; ++row) {
        auto texts = [](QComboBox *box) {
            QStringList l;
            for (int i = 0; i < box->count(); ++i)
                l << box->itemText(i);
            return l;
        };
        if (detailed) {
            QCOMPARE(texts(d.cell<QComboBox>(row, ServerDialog::InputColumn)), inputs);
            QCOMPARE(texts(d.cell<QComboBox>(row, ServerDialog::OutputColumn)), outputs);
        }
        QWidget *stream = d.table()->cellWidget(row, ServerDialog::StreamColumn);
        QCOMPARE(stream->isEnabled(), streamTip.isEmpty());
        if (!streamTip.isEmpty())
            QCOMPARE(stream->toolTip(), streamTip);
    }
    if (detailed)
        QCOMPARE(d.cell<QComboBox>(0, ServerDialog::InputColumn)->currentText(), inputs.last());
}

QTEST_MAIN(TestChannelRows)
#include "tst_channel_rows.moc"
