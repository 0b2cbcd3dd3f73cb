// Channel rows of the main window against a stand-in station and its stand-in
// processing program: the device query that builds a row, and the Play
// button's start, restart and stop, with what it refuses and what it renames.

#include "ChannelRowDesk.h"

class TestChannelRows : public QObject
{
    Q_OBJECT
private slots:
    void init() { InitChannelRowTest(); }
    void cleanup() { CleanUpChannelRowTest(); }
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
};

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
    // The prescale field takes text only in a row built while the station has
    // been heard once: its next datagram marks it as discovered, and the rows
    // built from then on have the field disabled. When the window takes that
    // datagram depends on the machine's load (the station's opening waits), so
    // the row is built in the first state whenever it comes.
    d.record().stationType = 0;
    QCOMPARE(d.addRow("News"), 0);
    quint64 id = 0;
    if (stopped) {
        if (!d.playAndStop(0))
            return;
        id = d.idOf(0);
    }
    auto *field = d.cell<QLineEdit>(0, column);
    QVERIFY2(field->isEnabled(), "the field takes no typing");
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

QTEST_MAIN(TestChannelRows)
#include "tst_channel_rows.moc"
