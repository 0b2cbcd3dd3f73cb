// The station service's text commands as the operator sends them: the tool
// buttons above the instance table, the row buttons, the "Profiles" dialog and
// the tile's menu, against the stand-in station's service port.

#include "BlockingWait.h"
#include "CMsgBox.h"
#include "ManagerWindow.h"
#include "ProgramEnd.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationDialogs.h"
#include "Timings.h"
#include "WaitCursorWatch.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <thread>

class TestServiceCommands : public QObject
{
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void configurationRoundTrip_data();
    void configurationRoundTrip();
    void tileMenu_data();
    void tileMenu();
    void badReplies_data();
    void badReplies();
    void stationNotReached_data();
    void stationNotReached();
    void silentService_data();
    void silentService();
    void endDuringAMessage();
    void profilesPressedOnceTheEndBegan_data();
    void profilesPressedOnceTheEndBegan();
};

namespace {

using Press = std::function<void(ManagerWindow &)>;

void clickRowButton(ManagerWindow &m, int row, QPointer<QPushButton> InstanceRowWidgets::*button)
{
    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].*button, Qt::LeftButton);
}

std::unique_ptr<StationStandin> openTwo(ManagerWindow &m)
{
    auto station = m.openStation("127.0.0.2", 2);
    if (!station)
        return nullptr;
    if (!QTest::qWaitFor(
            [] {
                QTableWidgetItem *item = g_StartScreenUi.channelsDetailsTable->item(1, 0);
                return item && item->text() == QLatin1String("2");
            },
            StepWaitMs))
        QWARN("the instance table was not filled");
    return station;
}

// "Save" pressed twice: the station keeps two configurations; false, with the
// test failed, when it does not.
bool saveTwoConfigurations(ManagerWindow &m, StationStandin &station)
{
    QTest::mouseClick(m.ui().saveConfigTb, Qt::LeftButton);
    QTest::mouseClick(m.ui().saveConfigTb, Qt::LeftButton);
    [&] { QCOMPARE(station.configurations(), (QList<QByteArray>{"Config1", "Config2"})); }();
    return !QTest::currentTestFailed();
}

// Selects the row named `name` of the "Profiles" dialog and clicks `which`.
void choose(CLoadConfigDetails *dialog, const QString &name, QToolButton *(CLoadConfigDetails::*which)() const)
{
    QTableWidget *t = dialog->table();
    const QList<QTableWidgetItem *> found = t->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(found.first()).center());
    QTest::mouseClick((dialog->*which)(), Qt::LeftButton);
}

}

Q_DECLARE_METATYPE(Press)

void TestServiceCommands::commands_data()
{
    QTest::addColumn<Press>("press");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QStringList>("texts");
    const QString deleteAll = "Do you want to delete all configured Orvi Instances?";
    const QString relaunch = "This ORVI Instance will be relaunched. Do you want to continue?";
    QTest::newRow("Launch New Instance")
        << Press([](ManagerWindow &m) { QTest::mouseClick(m.ui().addChannelTb, Qt::LeftButton); }) << QVariantList()
        << QByteArrayList{"SERVICE_LAUNCH_ORVI"} << QStringList();
    QTest::newRow("Delete All, YES")
        << Press([](ManagerWindow &m) { QTest::mouseClick(m.ui().deleteallTb, Qt::LeftButton); }) << QVariantList{1}
        << QByteArrayList{"SERVICE_DELETE_ALL_ORVI_INSTANCES"} << QStringList{deleteAll};
    QTest::newRow("Delete All, NO")
        << Press([](ManagerWindow &m) { QTest::mouseClick(m.ui().deleteallTb, Qt::LeftButton); }) << QVariantList{2}
        << QByteArrayList() << QStringList{deleteAll};
    QTest::newRow("R of instance 2, YES")
        << Press([](ManagerWindow &m) { clickRowButton(m, 1, &InstanceRowWidgets::refresh); }) << QVariantList{1}
        << QByteArrayList{"SERVICE_RESTART_ORVI,2"} << QStringList{relaunch};
    QTest::newRow("R of instance 2, NO")
        << Press([](ManagerWindow &m) { clickRowButton(m, 1, &InstanceRowWidgets::refresh); }) << QVariantList{2}
        << QByteArrayList() << QStringList{relaunch};
    QTest::newRow("Delete of instance 1")
        << Press([](ManagerWindow &m) { clickRowButton(m, 0, &InstanceRowWidgets::remove); }) << QVariantList()
        << QByteArrayList{"SERVICE_DELETE_ORVI,1"} << QStringList();
}

// Each control sends its command byte for byte, after its question when it asks one.
void TestServiceCommands::commands()
{
    QFETCH(Press, press);
    QFETCH(QVariantList, answers);
    QFETCH(QByteArrayList, sent);
    QFETCH(QStringList, texts);
    ManagerWindow m;
    auto station = openTwo(m);
    QVERIFY(station);
    ScriptedDialogs dialogs;
    for (const QVariant &a : answers)
        dialogs.answer(a);
    press(m);
    QCOMPARE(dialogs.texts(), texts);
    QTRY_COMPARE(station->service()->commands(), sent);
}

void TestServiceCommands::configurationRoundTrip_data()
{
    QTest::addColumn<bool>("keepOpen");
    QTest::newRow("station closes after replying") << false;
    QTest::newRow("station keeps the connection open") << true;
}

// Save, list, load and delete a configuration kept on the station; each step
// shows what the station said at once, also when the station leaves the closing
// of its connections to the manager. The waits for a station's reply are a minute
// here, so that a step shown at once is told from one shown only when a wait ran
// out, however busy the machine.
void TestServiceCommands::configurationRoundTrip()
{
    QFETCH(bool, keepOpen);
    ManagerWindow m;
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    Timings::set(Timings::ReceiveLimit, 60000);
    Timings::set(Timings::StationReceive, 60000);
    auto station = openTwo(m);
    QVERIFY(station);
    station->setKeepOpen(keepOpen);
    ScriptedDialogs dialogs;
    QElapsedTimer clock;
    auto click = [&clock](QToolButton *button) {
        clock.start();
        QTest::mouseClick(button, Qt::LeftButton);
        return clock.elapsed();
    };
    QVERIFY(click(m.ui().saveConfigTb) < 30000);
    QVERIFY(click(m.ui().saveConfigTb) < 30000);
    QCOMPARE(dialogs.texts(), (QStringList{"Saved Successfully with name as..  \nConfig1",
                                           "Saved Successfully with name as..  \nConfig2"}));
    QCOMPARE(station->configurations(), (QList<QByteArray>{"Config1", "Config2"}));

    // Load: the list, the row chosen, the question answered YES.
    dialogs.clear();
    QStringList shown;
    dialogs.onExec([&shown](QDialog *d) {
        if (auto *profiles = qobject_cast<CLoadConfigDetails *>(d)) {
            for (int r = 0; r < profiles->table()->rowCount(); ++r)
                shown << profiles->table()->item(r, 0)->text();
            QVERIFY(!profiles->loadButton()->isEnabled());
            choose(profiles, "Config1", &CLoadConfigDetails::loadButton);
        }
    });
    dialogs.answer(1);
    QVERIFY(click(m.ui().loadConfigTb) < 30000);
    QCOMPARE(shown, (QStringList{"Config1", "Config2"}));
    QCOMPARE(dialogs.texts().mid(1), QStringList{"All the existing calls will be disconnected \n and all channels "
                                                 "will be deleted. \n Do you want to Conitiune?"});
    QTRY_COMPARE(station->service()->commands().mid(2),
                 (QByteArrayList{"SERVICE_LOAD_ORVI_CONFIG", "SERVICE_LOAD_SELECTED_ORVI_CONFIG$Config1"}));

    // Delete: acknowledged, then the list is fetched again, without the deleted
    // name. Deleting the last one leaves an empty list; a station that keeps the
    // connection open after sending nothing is waited for until the receive
    // limit, so that step runs against a station that closes.
    dialogs.clear();
    station->service()->clearLog();
    QList<QStringList> lists;
    dialogs.onExec([&lists, keepOpen](QDialog *d) {
        auto *profiles = qobject_cast<CLoadConfigDetails *>(d);
        if (!profiles)
            return;
        QStringList names;
        for (int r = 0; r < profiles->table()->rowCount(); ++r)
            names << profiles->table()->item(r, 0)->text();
        lists << names;
        if (lists.size() == 1)
            choose(profiles, "Config1", &CLoadConfigDetails::deleteButton);
        else if (keepOpen)
            QTest::mouseClick(profiles->cancelButton(), Qt::LeftButton);
        else
            choose(profiles, "Config2", &CLoadConfigDetails::deleteButton);
    });
    QVERIFY(click(m.ui().loadConfigTb) < 30000);
    QCOMPARE(lists, (QList<QStringList>{{"Config1", "Config2"}, {"Config2"}}));
    QByteArrayList sent{"SERVICE_LOAD_ORVI_CONFIG", "SERVICE_DELETE_SELECTED_ORVI_CONFIG$Config1",
                        "SERVICE_LOAD_ORVI_CONFIG"};
    QStringList texts{"Deleted Successfully"};
    if (!keepOpen) {
        sent << "SERVICE_DELETE_SELECTED_ORVI_CONFIG$Config2" << "SERVICE_LOAD_ORVI_CONFIG";
        texts << "Deleted Successfully" << "No Profile Exist for Loading.. First Save Configuration.";
    }
    QStringList messages = dialogs.texts();
    messages.removeAll(QString());   // the "Profiles" dialogs
    QCOMPARE(messages, texts);
    QCOMPARE(station->service()->commands(), sent);
    QCOMPARE(station->configurations(), keepOpen ? QList<QByteArray>{"Config2"} : QList<QByteArray>());
}

void TestServiceCommands::tileMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("reply");   // null: the stand-in's own, with its NUL
    QTest::addColumn<bool>("keepOpen");
    QTest::addColumn<QString>("text");
    const QByteArray dirPath("SERVICE_SHOW_DIR_PATH", 22);
    const QByteArray version("STATION_VERSION", 16);
    const QString folders = "Logs: C:\\ProgramData\\JUXLabs\\ORVI\\Temp\n\n"
                            "Archived Logs: C:\\ProgramData\\JUXLabs\\ORVIArchivedLogs\n\n"
                            "Saved Configs: C:\\ProgramData\\JUXLabs\\ORVIConfig\n\n"
                            "Call Recordings: C:\\ProgramData\\JUXLabs\\ORVIRecordings";
    const QString about = "<center>Multi Instance ORVIServer<sup>TM</sup> Version 5.7.2.0<br>";
    QTest::newRow("Directory Info") << "Directory Info" << dirPath << QByteArray() << false << folders;
    QTest::newRow("Directory Info, no NUL, kept open")
        << "Directory Info" << dirPath << QByteArray("C:\\ProgramData") << true << folders;
    QTest::newRow("About ORVIServer") << "About ORVIServer" << version << QByteArray() << false << about;
    QTest::newRow("About ORVIServer, no NUL, kept open")
        << "About ORVIServer" << version << QByteArray("5.7.2.0") << true << about;
}

// The tile's menu asks the station it belongs to, with the command's NUL, and
// shows its answer at once (in half the wait for a reply, a minute here), with or
// without the answer's NUL.
void TestServiceCommands::tileMenu()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, reply);
    QFETCH(bool, keepOpen);
    QFETCH(QString, text);
    ManagerWindow m;
    auto station = m.station("127.0.0.2");
    QVERIFY(station);
    station->setKeepOpen(keepOpen);
    if (!reply.isNull()) {
        EngineStandin::Response r;
        r.ack.clear();
        r.reply = reply;
        station->service()->script(sent, r);
    }
    QTRY_VERIFY(m.tileFor("127.0.0.2"));
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    Timings::set(Timings::StationReceive, 60000);
    ScriptedDialogs dialogs;
    QElapsedTimer clock;
    clock.start();
    ManagerWindow::chooseFromContextMenu(m.tileFor("127.0.0.2"), entry);
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(station->service()->commands(), QByteArrayList{sent});
    QCOMPARE(dialogs.count(), 1);
    QVERIFY2(dialogs.lastText().startsWith(text), qPrintable(dialogs.lastText()));
}

void TestServiceCommands::badReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<QStringList>("texts");
    // The stand-in's pause between the pieces stretches on a busy machine: the
    // quiet interval and the limit leave it all the time it may take, and the
    // stand-in's close after the second piece ends the reply.
    QTest::newRow("list in two pieces") << QByteArray("Morning$Evening$") << 4 << false << StepWaitMs
                                        << QStringList{"Profiles"};
    // Long enough that a busy machine's delays stay inside half of it.
    QTest::newRow("no reply: nothing listed") << QByteArray() << -1 << true << 2000
                                              << QStringList{"No Profile Exist for Loading.. First Save Configuration."};
    QTest::newRow("list without $") << QByteArray("Morning") << -1 << false << 500
                                    << QStringList{"No Profile Exist for Loading.. First Save Configuration."};
}

// A reply split by the network is read whole; a station that never finishes its
// reply holds the window no longer than the deadline and lists nothing.
void TestServiceCommands::badReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, splitAt);
    QFETCH(bool, silent);
    QFETCH(int, limitMs);
    QFETCH(QStringList, texts);
    ManagerWindow m;
    Timings::set(Timings::ReceiveLimit, limitMs);
    const auto quietKept = qScopeGuard([quiet = Timings::ms(Timings::ReplyQuiet)] {
        Timings::set(Timings::ReplyQuiet, quiet);
    });
    if (splitAt >= 0)
        Timings::set(Timings::ReplyQuiet, limitMs);
    auto station = openTwo(m);
    QVERIFY(station);
    EngineStandin::Response r;
    r.ack.clear();
    r.reply = reply;
    r.splitAt = splitAt;
    r.silent = silent;
    station->service()->script("SERVICE_LOAD_ORVI_CONFIG", r);
    ScriptedDialogs dialogs;
    QStringList rows;
    dialogs.onExec([&rows](QDialog *d) {
        if (auto *profiles = qobject_cast<CLoadConfigDetails *>(d)) {
            rows << profiles->title()->text();
            for (int i = 0; i < profiles->table()->rowCount(); ++i)
                rows << profiles->table()->item(i, 0)->text();
        }
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(m.ui().loadConfigTb, Qt::LeftButton);
    const qint64 held = clock.elapsed();
    if (silent)
        QVERIFY2(held >= limitMs - 20 && held < limitMs + limitMs / 2, qPrintable(QString::number(held)));
    if (rows.isEmpty()) {
        QCOMPARE(dialogs.texts(), texts);
    } else {
        QCOMPARE(rows, (QStringList{"Profiles", "Morning", "Evening"}));
    }
}

void TestServiceCommands::stationNotReached_data()
{
    QTest::addColumn<Press>("press");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("service");   // "down", "silent" (takes the command, says nothing) or "closes"
    const QString notReached = "Not able to connect with Orvi Service..";
    auto row = [](const char *name, Press press, QVariantList answers, QStringList texts, const char *service) {
        QTest::newRow(name) << press << answers << texts << QString::fromLatin1(service);
    };
    const Press launch = [](ManagerWindow &m) { QTest::mouseClick(m.ui().addChannelTb, Qt::LeftButton); };
    const Press save = [](ManagerWindow &m) { QTest::mouseClick(m.ui().saveConfigTb, Qt::LeftButton); };
    const Press load = [](ManagerWindow &m) { QTest::mouseClick(m.ui().loadConfigTb, Qt::LeftButton); };
    const Press deleteAll = [](ManagerWindow &m) { QTest::mouseClick(m.ui().deleteallTb, Qt::LeftButton); };
    const Press restart = [](ManagerWindow &m) { clickRowButton(m, 1, &InstanceRowWidgets::refresh); };
    const Press remove = [](ManagerWindow &m) { clickRowButton(m, 0, &InstanceRowWidgets::remove); };
    const Press directory = [](ManagerWindow &m) {
        ManagerWindow::chooseFromContextMenu(m.tileFor("127.0.0.2"), "Directory Info");
    };
    const Press about = [](ManagerWindow &m) {
        ManagerWindow::chooseFromContextMenu(m.tileFor("127.0.0.2"), "About ORVIServer");
    };
    row("Launch New Instance", launch, {}, {}, "down");
    row("Save Config", save, {}, {}, "down");
    row("Save Config, no reply in time", save, {}, {"Not Saved Successfully.. Please Try Again.."}, "silent");
    row("Save Config, closed without a reply", save, {}, {}, "closes");
    row("Load Config", load, {}, {notReached}, "down");
    row("Delete All, YES", deleteAll, {1}, {"Do you want to delete all configured Orvi Instances?"}, "down");
    row("R of instance 2, YES", restart, {1}, {"This ORVI Instance will be relaunched. Do you want to continue?"},
        "down");
    row("Delete of instance 1", remove, {}, {}, "down");
    row("Directory Info", directory, {}, {}, "down");
    row("About ORVIServer, no reply", about, {}, {}, "silent");
}

// A station whose service cannot be reached, or that leaves a command without a
// reply, shows nothing: only the configuration list says that the service was
// not reached, and a save still unanswered when the wait ends is not taken as saved.
void TestServiceCommands::stationNotReached()
{
    QFETCH(Press, press);
    QFETCH(QVariantList, answers);
    QFETCH(QStringList, texts);
    QFETCH(QString, service);
    ManagerWindow m;
    Timings::set(Timings::ReceiveLimit, 300);
    Timings::set(Timings::StationReceive, 300);
    auto station = openTwo(m);
    QVERIFY(station);
    if (service == "down") {
        QVERIFY(station->service()->setListening(false));
    } else {
        EngineStandin::Response answer;
        answer.silent = service == "silent";
        answer.closeWithoutAnswer = service == "closes";
        station->service()->script("SERVICE_SAVE_ORVI_CONFIG", answer);
        station->service()->script(QByteArray("STATION_VERSION", 16), answer);
    }
    ScriptedDialogs dialogs;
    for (const QVariant &a : answers)
        dialogs.answer(a);
    press(m);
    QCOMPARE(dialogs.texts(), texts);
}

void TestServiceCommands::silentService_data()
{
    QTest::addColumn<Press>("press");
    QTest::addColumn<QStringList>("texts");
    const Press save = [](ManagerWindow &m) { QTest::mouseClick(m.ui().saveConfigTb, Qt::LeftButton); };
    const Press load = [](ManagerWindow &m) { QTest::mouseClick(m.ui().loadConfigTb, Qt::LeftButton); };
    const Press directory = [](ManagerWindow &m) {
        ManagerWindow::chooseFromContextMenu(m.tileFor("127.0.0.2"), "Directory Info");
    };
    const Press about = [](ManagerWindow &m) {
        ManagerWindow::chooseFromContextMenu(m.tileFor("127.0.0.2"), "About ORVIServer");
    };
    QTest::newRow("Load Config") << load << QStringList{"No Profile Exist for Loading.. First Save Configuration."};
    QTest::newRow("Save Config") << save << QStringList{"Not Saved Successfully.. Please Try Again.."};
    QTest::newRow("Directory Info") << directory << QStringList();
    QTest::newRow("About ORVIServer") << about << QStringList();
}

// A station service stopped (kill -STOP) takes the connection and reads
// nothing: each press holds the window for its reply's wait and no longer, with
// the wait cursor over it from the moment on, and then says what it says for a
// missing reply.
void TestServiceCommands::silentService()
{
    QFETCH(Press, press);
    QFETCH(QStringList, texts);
    // Past the moment the wait cursor waits for, far short of the long receive
    // limit the window would otherwise hold for.
    const int limit = 1000;
    ManagerWindow m;
    const auto reset = qScopeGuard([] { Timings::reset(); });
    Timings::set(Timings::ReceiveLimit, limit);
    Timings::set(Timings::StationReceive, limit);
    auto station = openTwo(m);
    QVERIFY(station);
    station->service()->setPaused(true);
    ScriptedDialogs dialogs;
    WaitCursorWatch watch;
    QElapsedTimer held;
    held.start();
    press(m);
    const qint64 ms = held.elapsed();
    watch.stop();
    QCOMPARE(dialogs.texts(), texts);
    QVERIFY2(ms >= limit - 20 && ms < limit + 1500, qPrintable(QString::number(ms)));
    QVERIFY(watch.seen());
    QVERIFY2(watch.firstShownMs() < limit, qPrintable(QString::number(watch.firstShownMs())));
    station->service()->setPaused(false);
}

// The system asks the manager to end while "Deleted Successfully" is shown:
// the end runs inside that message's wait, and once the message has returned
// the list is not fetched again, no "Profiles" dialog or message shows, and
// nothing more reaches the station. From the end's steps on, a request of its
// own ends the manager at once wherever its window waits, killing the consoles
// it started.
void TestServiceCommands::endDuringAMessage()
{
    ManagerWindow m;
    auto station = openTwo(m);
    QVERIFY(station);
    EngineStandin *service = station->service();
    ScriptedDialogs dialogs;
    if (!saveTwoConfigurations(m, *station))
        return;
    dialogs.clear();
    m.window()->show();
    const ManagerEndWatch ends(m.window());
    const qint64 console = ends.console;
    QVERIFY(console > 0);
    int lists = 0;
    bool closedDuringMessage = false;
    int codeInTheWait = -1;
    dialogs.onExec([&](QDialog *d) {
        if (auto *profiles = qobject_cast<CLoadConfigDetails *>(d)) {
            if (++lists == 1)
                choose(profiles, "Config1", &CLoadConfigDetails::deleteButton);
            return;
        }
        auto *box = qobject_cast<CMsgBox *>(d);
        if (!box || box->textLabel()->text() != QLatin1String("Deleted Successfully") || closedDuringMessage)
            return;
        ::raise(SIGTERM);
        closedDuringMessage = QTest::qWaitFor([&m] { return !m.window()->isVisible(); }, StepWaitMs);
        service->clearLog();
        // A request of its own while the window waits where no event loop runs.
        std::thread second([] {
            WaitCursorWatch::waitUntilShown();
            std::this_thread::sleep_for(std::chrono::milliseconds(TwoEndRequests::Apart));
            ::raise(SIGTERM);
        });
        QElapsedTimer held;
        held.start();
        BlockingWait::Until([](int ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return RecordedImmediateEnd::code().load() != -1;
        }, 4 * TwoEndRequests::EndBound);
        second.join();
        codeInTheWait = RecordedImmediateEnd::code().load();
    });
    QTest::mouseClick(m.ui().loadConfigTb, Qt::LeftButton);
    QVERIFY(closedDuringMessage);
    QCOMPARE(codeInTheWait, 0);
    QTRY_VERIFY(ProcessState(console) == 0 || ProcessState(console) == 'Z');
    QCOMPARE(lists, 1);
    QCOMPARE(dialogs.texts().constLast(), QStringLiteral("Deleted Successfully"));
    QCOMPARE(service->commands(), QByteArrayList());
}

void TestServiceCommands::profilesPressedOnceTheEndBegan_data()
{
    QTest::addColumn<QString>("press");
    QTest::newRow("Delete") << "Delete";
    QTest::newRow("Load") << "Load";
}

// The system asks the manager to end while the "Profiles" dialog is shown, and
// the end's steps run; the operator's press on the dialog comes after them.
// Nothing more reaches the station's service, and its configurations stay.
void TestServiceCommands::profilesPressedOnceTheEndBegan()
{
    QFETCH(QString, press);
    ManagerWindow m;
    auto station = openTwo(m);
    QVERIFY(station);
    EngineStandin *service = station->service();
    ScriptedDialogs dialogs;
    if (!saveTwoConfigurations(m, *station))
        return;
    m.window()->show();
    const ManagerEndWatch ends(m.window());
    bool ended = false;
    dialogs.onExec([&](QDialog *d) {
        auto *profiles = qobject_cast<CLoadConfigDetails *>(d);
        if (!profiles || ended)
            return;
        ::raise(SIGTERM);
        ended = QTest::qWaitFor([&m] { return !m.window()->isVisible(); }, StepWaitMs);
        service->clearLog();
        choose(profiles, "Config1", press == "Delete" ? &CLoadConfigDetails::deleteButton
                                                      : &CLoadConfigDetails::loadButton);
    });
    QTest::mouseClick(m.ui().loadConfigTb, Qt::LeftButton);
    QVERIFY(ended);
    QCOMPARE(service->commands(), QByteArrayList());
    QCOMPARE(station->configurations(), (QList<QByteArray>{"Config1", "Config2"}));
}

QTEST_MAIN(TestServiceCommands)
#include "tst_service_commands.moc"
