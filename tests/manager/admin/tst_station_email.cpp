/*
 * Drives the manager's Station Email Panel through its real widgets and compares what it says and
 * what it leaves in `stationmon`. Each test opens a manager window, seeds a test database, picks
 * the tool, fills in the form and presses Apply. The messages collected by `AdminDialogs` are then
 * compared with the rows read back through the database object. The seeded rows and the expected
 * texts depend on each other, so a change to one needs a change to the other.
 */
#include "AdminTestKit.h"
#include "CMySQLConnect.h"
#include "CStationAlertEmailDetails.h"
#include "CentralDatabase.h"
#include "CentralTestDatabase.h"
#include "Program.h"
#include "StationAdmin.h"
#include "TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

class TestStationEmail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Program::set(OrviProgram::Manager); }
    void apply_data();
    void apply();
    void failedUpdateSaysNothing_data();
    void failedUpdateSaysNothing();
    void closeAndHide();
};

void TestStationEmail::apply_data()
{
    // The values streamed into each row below must follow this order and these types, and
    // `apply()` fetches them by the same names.
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");   // email|email_choice|alert_mode of RadioOne afterwards

    // This repeats the RadioOne row that `apply()` inserts, so the two must change together.
    const QString unchanged = "old@radio.example|1|0";
    const QString both = "Your Email Id and Email Alert Choice is \n updated successfully..";
    const QString invalid = "Station ID and Password are not valid.";
    // The box is off and the selector is at index 1, so the stored 1|0 becomes 0|1: `email_choice`
    // follows the box and `alert_mode` the selector.
    QTest::newRow("address and choices") << 0 << true << "RadioOne" << "station123" << false << "new@radio.example" << 1
                                         << both << "new@radio.example|0|1";
    // An empty address means "leave the address alone": the old one must survive, and the message
    // speaks of the choices only.
    QTest::newRow("choices only") << 0 << true << "RadioOne" << "station123" << true << "" << 1
                                  << "Email Alert Choice updated successfully.." << "old@radio.example|1|1";
    // The box and the selector at values that differ, each other than stored: a
    // column written from the other control shows.
    QTest::newRow("choices only, alert off") << 0 << true << "RadioOne" << "station123" << false << "" << 1
                                             << "Email Alert Choice updated successfully.."
                                             << "old@radio.example|0|1";
    // Box and selector match what is stored already (1|0), so here only the address shows that the
    // write reached this server's database.
    QTest::newRow("North America server") << 1 << true << "RadioOne" << "station123" << true << "na@radio.example" << 0
                                          << both << "na@radio.example|1|0";
    // Pasted raw into a statement, the quote would end the text, `email_choice` would become 7 and
    // # would comment out the rest. The whole text must land in the `email` column instead, with
    // 1|0 beside it.
    QTest::newRow("address that closes its quote") << 0 << true << "RadioOne" << "station123" << true
                                                   << "a@b.co',email_choice=7#" << 0 << both
                                                   << "a@b.co',email_choice=7#|1|0";
    // The password is RadioTwo's own, so it exists in the table: ID and password have to match
    // within one row.
    QTest::newRow("wrong password") << 0 << true << "RadioOne" << "two2two" << true << "x@radio.example" << 1 << invalid
                                    << unchanged;
    QTest::newRow("empty password") << 0 << true << "RadioOne" << "" << true << "x@radio.example" << 1
                                    << "Please Fill Station Id And Password" << unchanged;
    QTest::newRow("station ID that closes its quote") << 0 << true << "RadioOne' OR '1'='1" << "station123" << true
                                                      << "x@radio.example" << 1 << invalid << unchanged;
    QTest::newRow("password that closes its quote") << 0 << true << "RadioOne" << "x' OR '1'='1" << true
                                                    << "x@radio.example" << 1 << invalid << unchanged;
    QTest::newRow("address outside Latin-1") << 0 << true << "RadioOne" << "station123" << true
                                             << QString::fromUtf8("x@radio.example€") << 1 << "Fill Email correctly."
                                             << unchanged;
    // The alerts' address is taken as typed, in the database's Latin-1.
    QTest::newRow("address that is no e-mail") << 0 << true << "RadioOne" << "station123" << true << "alerts desk" << 1
                                               << both << "alerts desk|1|1";
    QTest::newRow("address with a comma") << 0 << true << "RadioOne" << "station123" << true << "x,y@radio.example"
                                          << 1 << both << "x,y@radio.example|1|1";
    // Everything typed is valid, so only the replaced internet check can be what stops this one.
    QTest::newRow("no internet") << 0 << false << "RadioOne" << "station123" << true << "x@radio.example" << 1
                                 << "Connection Error.." << unchanged;
}

// Anyone with the station's ID and password sets its alerts, on the second
// connection; the other station and the administrator's connection stay untouched.
void TestStationEmail::apply()
{
    QFETCH(int, serverIndex);
    QFETCH(bool, online);
    QFETCH(QString, station);
    QFETCH(QString, password);
    QFETCH(bool, enable);
    QFETCH(QString, address);
    QFETCH(int, choice);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    ManagerWindow m(adminStart());
    CentralTestDatabase db(serverIndex);
    QVERIFY(db.isReady());
    // RadioTwo is the control row: an update that matches too many stations would change its 0|0
    // or its address.
    QVERIFY(db.exec("INSERT INTO stationmon VALUES ('RadioOne', 'station123', 'old@radio.example', 1, 0), "
                    "('RadioTwo', 'two2two', 'two@radio.example', 0, 0)"));
    // Captured by value, because the check is handed to code outside this function and must not
    // refer to a local that is gone.
    SetInternetCheck([online] { return online; });
    StationAdmin &admin = managerAdmin();
    AdminDialogs dialogs;

    chooseTool("Station Email Panel");
    CStationAlertEmailDetails *dialog = admin.StationAlertEmailDetails();
    QTRY_VERIFY(dialog->isVisible());
    Ui_StationEmailDetailsSettingDialog &ui = dialog->ui;
    setTicked(ui.qEnableMailAlert, enable);
    enterText(ui.stationIDlineEdit, station);
    enterText(ui.stationPasswordlineEdit, password);
    enterText(ui.qAlertEmailLineEdit, address);
    // The helper picks by text, so the row's index is turned into the entry's text first; rows
    // then need no change when an entry is reworded.
    chooseItem(ui.qAlertChoiceCB, ui.qAlertChoiceCB->itemText(choice));
    chooseItem(ui.ServerInAlertcomboBox, ui.ServerInAlertcomboBox->itemText(serverIndex));
    click(ui.qApplyBtn);

    // The whole list is compared, so a second message fails the test just as a wrong one does.
    QCOMPARE(dialogs.messages(), QStringList{message});
    // With no such row, `value(0)` gives an empty list and the comparison fails on an empty text
    // rather than reading out of range.
    QCOMPARE(db.rows("SELECT email, email_choice, alert_mode FROM stationmon WHERE stationid = 'RadioOne'").value(0).join('|'),
             stored);
    QCOMPARE(db.rows("SELECT email, email_choice, alert_mode FROM stationmon WHERE stationid = 'RadioTwo'").value(0).join('|'),
             QStringLiteral("two@radio.example|0|0"));
    // This holds for the North America row too: the server chosen in the panel must not become the
    // administrator's.
    QCOMPARE(DatabaseServerIndex, 0);
    QStringList list;
    // Even this trivial query has to fail; if the panel had set up the administrator's connection
    // for its own use, it would succeed.
    QVERIFY(!GetDBConnection()->SelectQuery("SELECT 1", list));   // never configured
}

void TestStationEmail::failedUpdateSaysNothing_data()
{
    QTest::addColumn<QString>("address");
    // An empty and a filled address take the two kinds of update, and each must stay silent when
    // it fails.
    QTest::newRow("choices only") << "";
    QTest::newRow("address and choices") << "new@radio.example";
}

// The station's ID and password are right, but the server refuses the update:
// nothing is said and nothing changes.
void TestStationEmail::failedUpdateSaysNothing()
{
    QFETCH(QString, address);
    ManagerWindow m(adminStart());
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    QVERIFY(db.exec("INSERT INTO stationmon VALUES ('RadioOne', 'station123', 'old@radio.example', 1, 0)"));
    // The trigger stops updates only; reading the row still works, so the ID and password check
    // passes and the failure comes at the write itself.
    QVERIFY(db.exec("CREATE TRIGGER refuseAlerts BEFORE UPDATE ON stationmon FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"));
    AdminDialogs dialogs;
    chooseTool("Station Email Panel");
    Ui_StationEmailDetailsSettingDialog &ui = managerAdmin().StationAlertEmailDetails()->ui;
    QTRY_VERIFY(managerAdmin().StationAlertEmailDetails()->isVisible());
    enterText(ui.stationIDlineEdit, "RadioOne");
    enterText(ui.stationPasswordlineEdit, "station123");
    enterText(ui.qAlertEmailLineEdit, address);
    click(ui.qApplyBtn);
    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(db.rows("SELECT email, email_choice, alert_mode FROM stationmon").value(0).join('|'),
             QStringLiteral("old@radio.example|1|0"));
}

// "X" only hides and keeps the entries; "Close" hides and lets the connection go.
void TestStationEmail::closeAndHide()
{
    ManagerWindow m(adminStart());
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    QVERIFY(db.exec("INSERT INTO stationmon VALUES ('RadioOne', 'station123', 'old@radio.example', 1, 0)"));
    StationAdmin &admin = managerAdmin();
    AdminDialogs dialogs;
    chooseTool("Station Email Panel");
    QTRY_VERIFY(admin.StationAlertEmailDetails()->isVisible());
    Ui_StationEmailDetailsSettingDialog &ui = admin.StationAlertEmailDetails()->ui;
    enterText(ui.stationIDlineEdit, "RadioOne");
    enterText(ui.stationPasswordlineEdit, "station123");
    click(ui.qApplyBtn);
    QCOMPARE(dialogs.messages(), QStringList{"Email Alert Choice updated successfully.."});
    // One open session after Apply is the baseline: without it, the count of 0 at the end would
    // also pass if no connection had ever been made.
    QCOMPARE(db.value("SELECT COUNT(*) FROM information_schema.processlist WHERE user = 'PELTARDBROUser' AND db = '"
                      + db.name() + "'"),
             QStringLiteral("1"));

    click(ui.closeTb);
    QVERIFY(!admin.StationAlertEmailDetails()->isVisible());
    chooseTool("Station Email Panel");
    QTRY_VERIFY(admin.StationAlertEmailDetails()->isVisible());
    // `ui` was taken before the panel was hidden, so this also relies on reopening showing the
    // same dialog object.
    QCOMPARE(ui.stationIDlineEdit->text(), QStringLiteral("RadioOne"));
    QCOMPARE(ui.stationPasswordlineEdit->echoMode(), QLineEdit::Password);

    click(ui.qCancelBtn);
    QVERIFY(!admin.StationAlertEmailDetails()->isVisible());
    // Retried, since the server may list a session for a moment after its client has closed it.
    QTRY_COMPARE(db.value("SELECT COUNT(*) FROM information_schema.processlist WHERE user = 'PELTARDBROUser' AND db = '"
                          + db.name() + "'"),
                 QStringLiteral("0"));
}

// The class is declared in this .cpp, so the moc output has to be included here for its
// meta-object code to be built.
QTEST_MAIN(TestStationEmail)
#include "tst_station_email.moc"
