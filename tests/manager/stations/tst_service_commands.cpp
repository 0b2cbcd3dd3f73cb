// The station service's text commands as the operator sends them: the tool
// buttons above the instance table, the row buttons, the "Profiles" dialog and
// the tile's menu, against the stand-in station's service port.

#include "ManagerWindow.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationDialogs.h"
#include "Timings.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

class TestServiceCommands : public QObject
{
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void configurationRoundTrip();
    void tileMenu_data();
    void tileMenu();
    void badReplies_data();
    void badReplies();
    void stationNotReached_data();
    void stationNotReached();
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
    if (!QTest::qWaitFor(
            [] {
                QTableWidgetItem *item = g_StartScreenUi.channelsDetailsTable->item(1, 0);
                return item && item->text() == QLatin1String("2");
            },
            10000))
        qWarning("the instance table was not filled");
    return station;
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
    ScriptedDialogs dialogs;
    for (const QVariant &a : answers)
        dialogs.answer(a);
    press(m);
    QCOMPARE(dialogs.texts(), texts);
    QTRY_COMPARE(station->service()->commands(), sent);
}

// Save, list, load and delete a configuration kept on the station.
void TestServiceCommands::configurationRoundTrip()
{
    ManagerWindow m;
    auto station = openTwo(m);
    ScriptedDialogs dialogs;
    QTest::mouseClick(m.ui().saveConfigTb, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList{"Saved Successfully with name as..  \nConfig1"});
    QCOMPARE(station->configurations(), QList<QByteArray>{"Config1"});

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
    QTest::mouseClick(m.ui().loadConfigTb, Qt::LeftButton);
    QCOMPARE(shown, QStringList{"Config1"});
    QCOMPARE(dialogs.texts().mid(1), QStringList{"All the existing calls will be disconnected \n and all channels "
                                                 "will be deleted. \n Do you want to Conitiune?"});
    QTRY_COMPARE(station->service()->commands().mid(1),
                 (QByteArrayList{"SERVICE_LOAD_ORVI_CONFIG", "SERVICE_LOAD_SELECTED_ORVI_CONFIG$Config1"}));

    // Delete: acknowledged, then the list is fetched again and found empty.
    dialogs.clear();
    station->service()->clearLog();
    dialogs.onExec([](QDialog *d) {
        if (auto *profiles = qobject_cast<CLoadConfigDetails *>(d))
            choose(profiles, "Config1", &CLoadConfigDetails::deleteButton);
    });
    QTest::mouseClick(m.ui().loadConfigTb, Qt::LeftButton);
    QCOMPARE(dialogs.texts().mid(1), (QStringList{"Deleted Successfully",
                                                  "No Profile Exist for Loading.. First Save Configuration."}));
    QCOMPARE(station->service()->commands(),
             (QByteArrayList{"SERVICE_LOAD_ORVI_CONFIG", "SERVICE_DELETE_SELECTED_ORVI_CONFIG$Config1",
                             "SERVICE_LOAD_ORVI_CONFIG"}));
    QVERIFY(station->configurations().isEmpty());
}

void TestServiceCommands::tileMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("text");
    QTest::newRow("Directory Info") << "Directory Info" << QByteArray("SERVICE_SHOW_DIR_PATH", 22)
                                    << "Logs: C:\\ProgramData\\JUXLabs\\ORVI\\Temp\n\n"
                                       "Archived Logs: C:\\ProgramData\\JUXLabs\\ORVIArchivedLogs\n\n"
                                       "Saved Configs: C:\\ProgramData\\JUXLabs\\ORVIConfig\n\n"
                                       "Call Recordings: C:\\ProgramData\\JUXLabs\\ORVIRecordings";
    QTest::newRow("About ORVIServer") << "About ORVIServer" << QByteArray("STATION_VERSION", 16)
                                      << "<center>Multi Instance ORVIServer<sup>TM</sup> Version 5.7.2.0<br>";
}

// The tile's menu asks the station it belongs to, with the command's NUL.
void TestServiceCommands::tileMenu()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, sent);
    QFETCH(QString, text);
    ManagerWindow m;
    auto station = m.station("127.0.0.2");
    QTRY_VERIFY(m.tileFor("127.0.0.2"));
    ScriptedDialogs dialogs;
    ManagerWindow::chooseFromContextMenu(m.tileFor("127.0.0.2"), entry);
    QCOMPARE(station->service()->commands(), QByteArrayList{sent});
    QCOMPARE(dialogs.count(), 1);
    QVERIFY2(dialogs.lastText().startsWith(text), qPrintable(dialogs.lastText()));
}

void TestServiceCommands::badReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("list in two pieces") << QByteArray("Morning$Evening$") << 4 << false << QStringList{"Profiles"};
    QTest::newRow("no reply: nothing listed") << QByteArray() << -1 << true
                                              << QStringList{"No Profile Exist for Loading.. First Save Configuration."};
    QTest::newRow("list without $") << QByteArray("Morning") << -1 << false
                                    << QStringList{"No Profile Exist for Loading.. First Save Configuration."};
}

// A reply split by the network is read whole; a station that never finishes its
// reply holds the window no longer than the deadline and lists nothing.
void TestServiceCommands::badReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, splitAt);
    QFETCH(bool, silent);
    QFETCH(QStringList, texts);
    ManagerWindow m;
    Timings::set(Timings::ReceiveLimit, 500);
    auto station = openTwo(m);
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
    QVERIFY(clock.elapsed() < 3000);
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
    QTest::addColumn<bool>("listening");   // false: the service is down; true: it takes the command, says nothing
    const QString notReached = "Not able to connect with Orvi Service..";
    QTest::newRow("Launch New Instance")
        << Press([](ManagerWindow &m) { QTest::mouseClick(m.ui().addChannelTb, Qt::LeftButton); }) << QVariantList()
        << QStringList{notReached} << false;
    QTest::newRow("Save Config")
        << Press([](ManagerWindow &m) { QTest::mouseClick(m.ui().saveConfigTb, Qt::LeftButton); }) << QVariantList()
        << QStringList{notReached} << false;
    QTest::newRow("Save Config, no reply")
        << Press([](ManagerWindow &m) { QTest::mouseClick(m.ui().saveConfigTb, Qt::LeftButton); }) << QVariantList()
        << QStringList{"Not Saved Successfully.. Please Try Again.."} << true;
    QTest::newRow("Load Config")
        << Press([](ManagerWindow &m) { QTest::mouseClick(m.ui().loadConfigTb, Qt::LeftButton); }) << QVariantList()
        << QStringList{notReached} << false;
    QTest::newRow("Delete All, YES")
        << Press([](ManagerWindow &m) { QTest::mouseClick(m.ui().deleteallTb, Qt::LeftButton); }) << QVariantList{1}
        << QStringList{"Do you want to delete all configured Orvi Instances?", notReached} << false;
    QTest::newRow("R of instance 2, YES")
        << Press([](ManagerWindow &m) { clickRowButton(m, 1, &InstanceRowWidgets::refresh); }) << QVariantList{1}
        << QStringList{"This ORVI Instance will be relaunched. Do you want to continue?", notReached} << false;
    QTest::newRow("Delete of instance 1")
        << Press([](ManagerWindow &m) { clickRowButton(m, 0, &InstanceRowWidgets::remove); }) << QVariantList()
        << QStringList{notReached} << false;
    QTest::newRow("Directory Info")
        << Press([](ManagerWindow &m) { ManagerWindow::chooseFromContextMenu(m.tileFor("127.0.0.2"), "Directory Info"); })
        << QVariantList() << QStringList{notReached} << false;
    QTest::newRow("About ORVIServer, no reply")
        << Press([](ManagerWindow &m) {
               ManagerWindow::chooseFromContextMenu(m.tileFor("127.0.0.2"), "About ORVIServer");
           })
        << QVariantList() << QStringList{"No reply from Orvi Service.."} << true;
}

// A station whose service cannot be reached, or that leaves a command without
// the reply it owes, is said on screen: nothing the operator asked for fails
// unseen.
void TestServiceCommands::stationNotReached()
{
    QFETCH(Press, press);
    QFETCH(QVariantList, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, listening);
    ManagerWindow m;
    Timings::set(Timings::ReceiveLimit, 300);
    Timings::set(Timings::StationReceive, 300);
    auto station = openTwo(m);
    if (listening) {
        EngineStandin::Response silent;
        silent.silent = true;
        station->service()->script("SERVICE_SAVE_ORVI_CONFIG", silent);
        station->service()->script(QByteArray("STATION_VERSION", 16), silent);
    } else {
        QVERIFY(station->service()->setListening(false));
    }
    ScriptedDialogs dialogs;
    for (const QVariant &a : answers)
        dialogs.answer(a);
    press(m);
    QCOMPARE(dialogs.texts(), texts);
}

QTEST_MAIN(TestServiceCommands)
#include "tst_service_commands.moc"
