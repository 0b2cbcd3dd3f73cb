#include "AdminPanelDialog.h"
#include "AdminTestKit.h"
#include "CMsgBox.h"
#include "CentralDatabase.h"
#include "CentralTestDatabase.h"
#include "Config.h"
#include "DatabaseRelay.h"
#include "CreateUserDialog.h"
#include "EditProfileDialog.h"
#include "Program.h"
#include "StationAdmin.h"
#include "TestEnv.h"
#include "TextFit.h"
#include "Timings.h"
#include "WaitCursorWatch.h"
#include "WaitSign.h"
#include "WebStandin.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mysql.h>
#include <thread>

namespace {

const QStringList kServers{"JUX Labs Global Server", "JUX Labs North America Server"};
const QString kCreateKey = "QHKTBLXVGZDPA40826tomeqRvakYNHF_(KBW318054)";
const QString kDeleteKey = "KRTQMXZ)_fgh7390p4qWB_HvJra_()meYkzR615702dy";
const QString kDeleteQuestion = "Do you want to delete this ORVI ID ? \n This action cannot be undone.";

// What the panel says of a deletion request whose answer has not come.
QString noAnswerYet(const QString &user)
{
    return "No answer yet from the account service: " + user + " stays listed until it answers.";
}
QString stillWaiting(const QString &user)
{
    return "The deletion of " + user + " is still waiting for the account service's answer.";
}
QString unanswered(const QString &user)
{
    return "No answer from the account service: " + user + " may still be deleted once it answers.";
}

struct NewUser {
    QString first, last, id, password, repeated, email;
};

void fillCreateForm(Ui_qCreateUserDialog &ui, const NewUser &u)
{
    enterText(ui.qFirstNameEdit, u.first);
    enterText(ui.qLastNameEdit, u.last);
    enterText(ui.qORVIIDEdit, u.id);
    enterText(ui.qPassEdit, u.password);
    enterText(ui.qRePassEdit, u.repeated);
    enterText(ui.qEmailEdit, u.email);
}

// The manager's window with its station administration, the private server and
// the web services, each test afresh.
struct Station {
    explicit Station(int serverIndex)
        : manager(adminStart())
        , index(serverIndex)
        , db(serverIndex)
        , admin(managerAdmin())
    {
        fillStations(db, serverIndex);
        web.start();
        for (const char *key : {"Web/GlobalAccountHost", "Web/NorthAmericaAccountHost", "Web/AlertHost"})
            Config::setOverride(key, web.baseUrl());
    }
    // Signs in as "chief" and runs `work` while the panel is open.
    void inPanel(std::function<void(Ui_qAdminPanelDialog &)> work)
    {
        signInAs(dialogs, kServers.at(index), "chief", "chiefpass1", false, std::move(work));
    }
    QString phonebookEntry(const QString &owner, const QString &contact, const QString &columns)
    {
        return db.rows(QString("SELECT %1 FROM %2 WHERE %3 = '%4'")
                           .arg(columns, owner, CentralDatabase::UserColumn(index), contact))
            .value(0)
            .join('|');
    }

    ManagerWindow manager;
    int index;
    CentralTestDatabase db;
    StationAdmin &admin;
    AdminDialogs dialogs;
    WebStandin web;
};

// A session of another manager on the test's database, run from a thread of the
// test's own.
class SideSession
{
public:
    explicit SideSession(CentralTestDatabase &db)
        : m_handle(mysql_init(nullptr))
    {
        const QByteArray user = db.adminUser().toLatin1();
        const QByteArray password = db.adminPassword().toLatin1();
        const QByteArray name = db.name().toLatin1();
        m_connected = mysql_real_connect(m_handle, "127.0.0.1", user.constData(), password.constData(),
                                         name.constData(), unsigned(db.port()), nullptr, 0);
    }
    ~SideSession() { mysql_close(m_handle); }
    bool connected() const { return m_connected && !m_failed; }

    // The first value of the statement's result; a null text when it has none.
    QString value(const QString &sql)
    {
        const QByteArray text = sql.toLatin1();
        if (mysql_real_query(m_handle, text.constData(), text.size()) != 0) {
            qWarning("The other manager's statement failed: %s", mysql_error(m_handle));
            m_failed = true;
            return QString();
        }
        MYSQL_RES *result = mysql_store_result(m_handle);
        if (!result)
            return QString();
        const MYSQL_ROW row = mysql_fetch_row(result);
        const QString first = row && row[0] ? QString::fromLatin1(row[0]) : QString("");
        mysql_free_result(result);
        return first;
    }

    // Waits up to `ms` for a session of this test's manager in one of these states.
    bool waitForManager(const QString &states, int ms)
    {
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < ms) {
            if (value(QString("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                              "AND ID <> CONNECTION_ID() AND STATE IN (%1)")
                          .arg(states))
                    .toInt()
                > 0)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    // The lock of a creation's turn for `id`, as every manager names it.
    static QString turn(const QString &id)
    {
        return QString("CONCAT('orvi.create.', SHA1(CONCAT(DATABASE(), '/', LOWER('%1'))))").arg(id);
    }

private:
    MYSQL *m_handle;
    bool m_connected = false;
    bool m_failed = false;
};

// Another administrator's manager on the test's database: a session of its own,
// and a part it plays from a thread of the test's while the test's manager runs.
// Whoever owns a part joins its thread before anything the part reads goes.
class OtherManager
{
public:
    bool started() const { return m_started; }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether a session of the test's manager waited for it.
    bool waitedFor() const { return m_waitedFor; }

protected:
    OtherManager(CentralTestDatabase &db, const QString &id)
        : m_session(db)
        , m_id(id)
    {
    }

    SideSession m_session;
    QString m_id;
    bool m_started = false;
    std::atomic<bool> m_waitedFor{false};
    std::thread m_thread;
};

// Another administrator's manager half-way through creating `id` on the same
// server, as every manager creates a user: its turn for the ID taken, the ID's
// phonebook table made, the user's row written but not yet committed. Once a
// session of this test's manager waits on the server (for the turn, or for that
// row), the other creation fails as a manager's does: its row taken back, the
// table it made dropped, its turn let go.
class OtherCreation : public OtherManager
{
public:
    OtherCreation(CentralTestDatabase &db, const QString &id)
        : OtherManager(db, id)
    {
        m_started = m_session.connected()
                    && m_session.value(QString("SELECT GET_LOCK(%1, 0)").arg(SideSession::turn(id))) == "1"
                    && m_session
                           .value(QString("CREATE TABLE %1(identity varchar(64), first_name varchar(40), last_name "
                                          "varchar(40), addedstatus varchar(2), presence varchar(4), datetimemodified "
                                          "varchar(26), PRIMARY KEY(identity))")
                                      .arg(id))
                           .isNull()
                    && m_session.value("START TRANSACTION").isNull()
                    && m_session.value(QString("INSERT INTO subscriber (username, rpid) VALUES ('%1', 'RadioTwo')").arg(id))
                           .isNull()
                    && m_session.connected();
        if (m_started)
            m_thread = std::thread([this] { failOnceWaitedFor(); });
    }
    ~OtherCreation() { join(); }

private:
    void failOnceWaitedFor()
    {
        // A row the other creation holds keeps a write waiting in "Update".
        m_waitedFor = m_session.waitForManager("'User lock', 'Update'", 20000);
        m_session.value("ROLLBACK");
        m_session.value("DROP TABLE " + m_id);
        m_session.value(QString("DO RELEASE_LOCK(%1)").arg(SideSession::turn(m_id)));
    }
};

// Another administrator's manager whose creation of `id` comes next: it waits for
// the ID's turn while a session of this test's manager holds it, held up by the
// server, and takes it as soon as that session is gone. In its turn it takes the
// empty phonebook table of the ID for its new user's and puts a contact into it;
// it lets the turn go once the test's manager waits for it, or after a while.
class NextCreation : public OtherManager
{
public:
    NextCreation(CentralTestDatabase &db, const QString &id)
        : OtherManager(db, id)
    {
        if (m_session.connected())
            m_thread = std::thread([this] { takeTurnNext(); });
    }
    ~NextCreation() { join(); }
    bool startedAfterTheManager() const { return waitedFor(); }
    // Whether its contact went into the table in its turn.
    bool tookTable() const { return m_tookTable; }

private:
    void takeTurnNext()
    {
        m_waitedFor = m_session.waitForManager("'User sleep'", 20000);
        if (!m_waitedFor || m_session.value(QString("SELECT GET_LOCK(%1, 20)").arg(SideSession::turn(m_id))) != "1")
            return;
        m_tookTable = m_session.value(QString("INSERT INTO %1 VALUES ('zed', 'Zed', 'Zo', 'Y', '0', '0900')").arg(m_id))
                          .isNull()
                      && m_session.connected();
        m_session.waitForManager("'User lock'", 5000);
        m_session.value(QString("DO RELEASE_LOCK(%1)").arg(SideSession::turn(m_id)));
    }

    std::atomic<bool> m_tookTable{false};
};

// Another administrator's manager writing rows of `id` in the other order than a
// creation does, in a transaction heavier than a creation's: the station monitor's
// row first, then, once a session of this test's manager waits for that row, the
// user's row. The server ends the deadlock by taking back the lighter
// transaction, the manager's; the other one is then taken back too.
class CrossedWrites : public OtherManager
{
public:
    CrossedWrites(CentralTestDatabase &db, const QString &id)
        : OtherManager(db, id)
    {
        QStringList stations;
        for (int i = 0; i < 50; ++i)
            stations << QString("('station%1', 'host')").arg(i);
        m_started = m_session.connected() && m_session.value("START TRANSACTION").isNull()
                    && m_session.value("INSERT INTO Station VALUES " + stations.join(", ")).isNull()
                    && m_session.value(QString("INSERT INTO orvimon (stationid, orviid) VALUES ('RadioTwo', '%1')")
                                           .arg(id))
                           .isNull()
                    && m_session.connected();
        if (m_started)
            m_thread = std::thread([this] {
                m_waitedFor = m_session.waitForManager("'Update'", 20000);
                if (m_waitedFor)
                    m_session.value(QString("INSERT INTO subscriber (username, rpid) VALUES ('%1', 'RadioTwo')")
                                        .arg(m_id));
                m_session.value("ROLLBACK");
            });
    }
    ~CrossedWrites() { join(); }
};

// Clicks the contact with this ID, alone.
void clickContact(QListWidget *list, const QString &id)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->toolTip() != id)
            continue;
        list->scrollToItem(list->item(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(i)).center());
        return;
    }
    QFAIL(qPrintable("no contact " + id));
}

// Add User pressed in the panel, dora2024 typed into the new user's form and
// Create pressed once; the form is then cancelled.
void createDoraThenCancel(Station &s)
{
    s.dialogs.on("qCreateUserDialog", [&s](QDialog *) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillCreateForm(ui, {"Dora", "Desk", "dora2024", "Secret#99", "Secret#99", "d@radio.example"});
        click(ui.qCreateAccountButton);
        click(ui.qCancelButton);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) { click(ui.qAddUserToolButton); });
}

}

class TestStationUsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Program::set(OrviProgram::Manager); }
    void createUser_data();
    void createUser();
    void freshCreateForm();
    void createFormChecks_data();
    void createFormChecks();
    void creationLeavesNothingHalfMade_data();
    void creationLeavesNothingHalfMade();
    void tableOfTheIdLeftAlone_data();
    void tableOfTheIdLeftAlone();
    void creationOfTheIdUnderWayElsewhere();
    void lostCreationLeavesTheNextOneAlone();
    void creationTakenBackWhole_data();
    void creationTakenBackWhole();
    void monitorRowRefusedWithoutMariaDbVariables_data();
    void monitorRowRefusedWithoutMariaDbVariables();
    void deleteUser_data();
    void deleteUser();
    void deleteUserThroughTheAccountService_data();
    void deleteUserThroughTheAccountService();
    void deleteHoldsWhileWaiting();
    void lateAnswerStillDeletes();
    void lateAnswerWhileAsking();
    void deletionWaitBoundedInTotal_data();
    void deletionWaitBoundedInTotal();
    void deletionDoneAfterTheLimit();
    void refusalAfterAnEarlierDeletion();
    void requestEndHoldsNothing();
    void deletionMessagesShownWhole();
    void fieldsHoldWhatTheirColumnsHold();
    void editProfile_data();
    void editProfile();
    void modifyNeedsAnOrdinaryUser();
    void editPhonebook();
    void phonebookOfAnyId_data();
    void phonebookOfAnyId();
};

void TestStationUsers::createUser_data()
{
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("before");    // what the database holds besides the stations
    QTest::addColumn<QString>("monitor");   // the station monitor's row of the ID afterwards

    const QString mail = "dora@radio.example";
    const QString monitorRow = "RadioOne:0";
    // The station monitor's row is not the creation's to decide: one the account
    // service left after deleting an earlier user of the ID stays as it is, and so
    // does no row at all when the server refuses it.
    const QString leftBehind = "INSERT INTO orvimon (stationid, orviid, status) VALUES ('RadioTwo', 'dora2024', 2)";
    const QString refused = "CREATE TRIGGER refuse BEFORE INSERT ON orvimon FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'";
    QTest::newRow("global") << 0 << mail << "" << monitorRow;
    QTest::newRow("global, e-mail that closes its quote") << 0 << "a@b.co',rpid='X'#" << "" << monitorRow;
    QTest::newRow("global, e-mail with a comma") << 0 << "dora,desk@radio.example" << "" << monitorRow;
    QTest::newRow("North America") << 1 << mail << "" << monitorRow;
    QTest::newRow("global, monitor row left behind") << 0 << mail << leftBehind << "RadioTwo:2";
    QTest::newRow("North America, monitor row left behind") << 1 << mail << leftBehind << "RadioTwo:2";
    QTest::newRow("global, monitor row refused") << 0 << mail << refused << "";
    QTest::newRow("North America, monitor row refused") << 1 << mail << refused << "";
}

// A new user is written to every table of the server, joins the panel and the
// phonebooks of the station's users, and the ID-created alert goes out.
void TestStationUsers::createUser()
{
    QFETCH(int, serverIndex);
    QFETCH(QString, email);
    QFETCH(QString, before);
    QFETCH(QString, monitor);
    Station s(serverIndex);
    QVERIFY(s.db.isReady());
    if (!before.isEmpty())
        QVERIFY(s.db.exec(before));
    const NewUser dora{"Dora", "Desk", "dora2024", "Secret#99", "Secret#99", email};
    QStringList listed;
    QString opened, count;
    s.dialogs.on("qCreateUserDialog", [&](QDialog *) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        QCOMPARE(ui.qStationIDEdit->text(), QStringLiteral("RadioOne"));
        QVERIFY(ui.qStationIDEdit->isReadOnly());
        QVERIFY(!ui.qStationCreationGroupBox->isVisible());
        fillCreateForm(ui, dora);
        click(ui.qCreateAccountButton);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        opened = ui.qUsedORVIIDsLabel->text();
        click(ui.qAddUserToolButton);
        listed = itemTexts(ui.qStationMemberListWidget);
        count = ui.qUsedORVIIDsLabel->text();
    });

    QCOMPARE(s.dialogs.messages(), QStringList{"User successfully created."});
    QCOMPARE(listed, QStringList({"chief", "anna", "benny", "dora2024"}));
    // The panel opens counting the users besides the administrator; after an
    // addition it counts every user of the station, the administrator too.
    QCOMPARE(opened, QStringLiteral("ORVI IDs : 2"));
    QCOMPARE(count, QStringLiteral("ORVI IDs : 4"));
    const QStringList row = s.db.rows("SELECT domain, password, email_address, rpid, first_name, last_name, loggedin, "
                                      "dateofcreation, ha1 FROM subscriber WHERE username = 'dora2024'")
                                .value(0);
    QCOMPARE(row.mid(2, 5), QStringList({email, "RadioOne", "Dora", "Desk", "0"}));
    QVERIFY(!row.value(7).isEmpty());
    QCOMPARE(s.db.value("SELECT CONCAT(stationid, ':', status) FROM orvimon WHERE orviid = 'dora2024'"), monitor);
    QVERIFY(QRegularExpression("^\\d{4}$").match(s.db.value("SELECT datetimemodified FROM userstatus WHERE "
                                                             "username = 'dora2024'")).hasMatch());
    QCOMPARE(s.db.value("SELECT CONCAT(imagesize, ':', LENGTH(image)) FROM userImage"), QStringLiteral("0:0"));

    const QString hexUpper32 = "^[0-9A-F]{32}$";
    if (serverIndex == 0) {
        QCOMPARE(row.value(0), QStringLiteral("192.0.2.10"));
        QCOMPARE(row.value(1), dora.password);
        const QStringList sec = s.db.rows("SELECT pass, salt, authenticated FROM usrsec WHERE username = 'dora2024'").value(0);
        QVERIFY(QRegularExpression(hexUpper32).match(sec.value(1)).hasMatch());
        QCOMPARE(sec.value(0), s.db.value(QString("SELECT UPPER(SHA2(CONCAT(UPPER(SHA2('Secret#99', 256)), '%1'), 256))")
                                              .arg(sec.value(1))));
        QCOMPARE(sec.value(2), QStringLiteral("0"));
        // The new user's own phonebook holds the station's users, and theirs hold him.
        QCOMPARE(s.phonebookEntry("dora2024", "anna", "first_name, last_name, addedstatus, presence"),
                 QStringLiteral("Anna|Field|Y|0"));
        QCOMPARE(s.db.count("dora2024"), 3);
        QVERIFY(s.web.requestsFor("/newusercreate.php").isEmpty());
    } else {
        QCOMPARE(row.value(0), QStringLiteral("192.0.2.20"));
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(row.value(8)).hasMatch());
        QCOMPARE(row.value(1), s.db.value(QString("SELECT SHA2(CONCAT(SHA2('Secret#99', 256), '%1'), 256)").arg(row.value(8))));
        QCOMPARE(s.db.count("usrsec"), 0);
        QVERIFY(!s.db.tableExists("dora2024"));
        const auto created = s.web.requestsFor("/newusercreate.php");
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.first().query,
                 "tblname=dora2024&pkey=" + QString::fromLatin1(QUrl::toPercentEncoding(kCreateKey)));
    }
    for (const char *user : {"chief", "anna", "benny"})
        QCOMPARE(s.phonebookEntry(user, "dora2024", "first_name, last_name, addedstatus"), QStringLiteral("Dora|Desk|Y"));

    const auto alerts = s.web.requestsFor("/phpnew/use/mailsend/orviidalert.php");
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first().query, QStringLiteral("MsgID=0&&AdminID=%28chief%29&&StationID=RadioOne&&OrviID=dora2024"));
}

// The form as "Create User" opens it: hints beside the fields, a blank beside
// the repeated password, the cursor in the first name, the one server entry
// whatever server the administrator is on, and Tab from field to field past the
// hidden station-creation fields.
void TestStationUsers::freshCreateForm()
{
    Station s(1);
    QVERIFY(s.db.isReady());
    QStringList hints, tabbed;
    QString focused;
    QStringList servers;
    s.dialogs.on("qCreateUserDialog", [&](QDialog *) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        for (QLabel *l : {ui.qFirstNameErrLbl, ui.qLastNameErrLbl, ui.qORVIIDErrLbl, ui.qPassErrLbl, ui.qRePassErrLbl,
                          ui.qInfoMsg})
            hints << l->text() + " | " + l->styleSheet();
        for (int i = 0; i < ui.qServerLocCombo->count(); ++i)
            servers << ui.qServerLocCombo->itemText(i);
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        ui.qLastNameEdit->setFocus();
        for (int i = 0; i < 8 && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        click(ui.qCancelButton);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) { click(ui.qAddUserToolButton); });

    const QString grey = "border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179);";
    const QString red = "border: 0px solid #380202; font: bold 10px; color: rgb(255, 0, 0);";
    QCOMPARE(hints, QStringList({"Characters only | " + grey, "Characters only | " + grey,
                                 "Length between 4 to 33 (characters and numbers only) | " + grey,
                                 "Length between 5 to 25 (characters,numbers ,@,#,$,%,^,&,* only) | " + grey,
                                 "  | " + red, "* Required Field | " + red}));
    QCOMPARE(servers, QStringList{"JUX Labs Server"});
    QCOMPARE(focused, QStringLiteral("qFirstNameEdit"));
    QCOMPARE(tabbed, QStringList({"qServerLocCombo", "qStationIDEdit", "qORVIIDEdit", "qPassEdit", "qRePassEdit",
                                  "qEmailEdit", "qCreateAccountButton", "qCancelButton"}));
    QCOMPARE(s.dialogs.messages(), QStringList());
}

void TestStationUsers::createFormChecks_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString ok = "Secret#99";
    QTest::newRow("first name begins with a blank") << " Dora" << "Desk" << "dora2024" << ok << ok << "d@radio.example"
                                                    << "qFirstNameErrLbl" << "Fill First Name correctly."
                                                    << "qFirstNameEdit";
    QTest::newRow("last name with a hyphen") << "Dora" << "Desk-Top" << "dora2024" << ok << ok << "d@radio.example"
                                             << "qLastNameErrLbl" << "Fill Last Name correctly." << "qLastNameEdit";
    QTest::newRow("ID with an underscore") << "Dora" << "Desk" << "dora_24" << ok << ok << "d@radio.example"
                                           << "qORVIIDErrLbl" << "Fill ORVI ID correctly." << "qORVIIDEdit";
    // A comma passes the name rule (the ID check after it fails) but not the ID or password rule.
    QTest::newRow("names with commas") << "Dora,Ann" << "Desk, Jr" << "dor" << ok << ok << "d@radio.example"
                                       << "qORVIIDErrLbl" << "Should be > 3 & < 33 characters." << "qORVIIDEdit";
    QTest::newRow("ID with a comma") << "Dora" << "Desk" << "dora,24" << ok << ok << "d@radio.example"
                                     << "qORVIIDErrLbl" << "Fill ORVI ID correctly." << "qORVIIDEdit";
    QTest::newRow("password with a comma") << "Dora" << "Desk" << "dora2024" << "Sec,ret99" << "Sec,ret99"
                                           << "d@radio.example" << "qPassErrLbl" << "Fill Password correctly."
                                           << "qPassEdit";
    QTest::newRow("ID of 3") << "Dora" << "Desk" << "dor" << ok << ok << "d@radio.example" << "qORVIIDErrLbl"
                             << "Should be > 3 & < 33 characters." << "qORVIIDEdit";
    QTest::newRow("ID of 33") << "Dora" << "Desk" << QString(33, 'd') << ok << ok << "d@radio.example"
                              << "qORVIIDErrLbl" << "Should be > 3 & < 33 characters." << "qORVIIDEdit";
    QTest::newRow("password with a quote") << "Dora" << "Desk" << "dora2024" << "Sec'ret99" << "Sec'ret99"
                                           << "d@radio.example" << "qPassErrLbl" << "Fill Password correctly."
                                           << "qPassEdit";
    QTest::newRow("password of 26") << "Dora" << "Desk" << "dora2024" << QString(26, 'p') << QString(26, 'p')
                                    << "d@radio.example" << "qPassErrLbl" << "Should be > 4 & < 25 characters."
                                    << "qPassEdit";
    QTest::newRow("passwords differ") << "Dora" << "Desk" << "dora2024" << ok << "Secret#98" << "d@radio.example"
                                      << "qRePassErrLbl" << "Passwords do not match." << "qRePassEdit";
    QTest::newRow("one-letter top-level domain") << "Dora" << "Desk" << "dora2024" << ok << ok << "d@radio.e"
                                                 << "qEmailErrLbl" << "Fill Email correctly." << "qEmailEdit";
    QTest::newRow("e-mail outside Latin-1") << "Dora" << "Desk" << "dora2024" << ok << ok
                                            << QString::fromUtf8("d@radio.example€") << "qEmailErrLbl"
                                            << "Fill Email correctly." << "qEmailEdit";
}

// A field that fails its check is marked in red with the focus on it; nothing is
// written, the dialog stays, and closing it adds nobody.
void TestStationUsers::createFormChecks()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(QString, email);
    QFETCH(QString, hint);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Station s(0);
    QVERIFY(s.db.isReady());
    QStringList listed;
    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillCreateForm(ui, {first, last, id, password, repeated, email});
        click(ui.qCreateAccountButton);
        auto *label = dialog->findChild<QLabel *>(hint);
        QCOMPARE(label->text(), message);
        QVERIFY(label->styleSheet().contains("color: rgb(255, 0, 0)"));
        QCOMPARE(dialog->focusWidget()->objectName(), focus);
        QVERIFY(dialog->isVisible());
        if (hint != "qFirstNameErrLbl") {
            QCOMPARE(ui.qFirstNameErrLbl->text(), QStringLiteral("Charactes only"));
            QVERIFY(ui.qFirstNameErrLbl->styleSheet().contains("color: rgb(179, 179, 179)"));
        }
        click(ui.qCancelButton);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        click(ui.qAddUserToolButton);
        listed = itemTexts(ui.qStationMemberListWidget);
    });
    QCOMPARE(listed, QStringList({"chief", "anna", "benny"}));
    QVERIFY(s.dialogs.messages().isEmpty());
    QCOMPARE(s.db.count("subscriber"), 4);
    QVERIFY(s.web.requests().isEmpty());
}

void TestStationUsers::creationLeavesNothingHalfMade_data()
{
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("leftover");

    const QString failed = "User not created. Please try again.";
    const QString exists = "This userid already exists. Please try with a different userid.";
    // A status row left behind by someone else makes the last write fail; the
    // server refusing new users makes the first fail.
    const QString status = "INSERT INTO userstatus VALUES ('dora2024', 0, '0900')";
    const QString refusing = "CREATE TRIGGER refuse BEFORE INSERT ON subscriber FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'";
    // The server drops the connection while it writes the station monitor's row:
    // what the creation wrote before goes too, and nothing after it is written
    // elsewhere.
    const QString monitorCut = "CREATE TRIGGER cut BEFORE INSERT ON orvimon FOR EACH ROW "
                               "KILL CONNECTION CONNECTION_ID()";
    QTest::newRow("global, first write fails") << 0 << "Dora" << "dora2024" << failed << refusing;
    QTest::newRow("global, connection lost at the monitor row") << 0 << "Dora" << "dora2024" << failed << monitorCut;
    QTest::newRow("North America, connection lost at the monitor row")
        << 1 << "Dora" << "dora2024" << failed << monitorCut;
    QTest::newRow("North America, first write fails") << 1 << "Dora" << "dora2024" << failed << refusing;
    QTest::newRow("global, last write fails") << 0 << "Dora" << "dora2024" << failed << status;
    QTest::newRow("North America, last write fails") << 1 << "Dora" << "dora2024" << failed << status;
    QTest::newRow("ID naming a table of the service") << 0 << "Dora" << "userstatus" << failed << "";
    QTest::newRow("global, existing ID") << 0 << "Dora" << "anna" << exists << "";
    // The name is taken in other letters: the creation stops without a word.
    QTest::newRow("global, existing ID in other letters") << 0 << "Dora" << "ANNA" << "" << "";
    QTest::newRow("North America, existing ID") << 1 << "Dora" << "anna" << exists << "";
}

// A creation that fails part-way takes back what it wrote; the panel, the
// phonebooks and the alert service never hear of it.
void TestStationUsers::creationLeavesNothingHalfMade()
{
    QFETCH(int, serverIndex);
    QFETCH(QString, first);
    QFETCH(QString, id);
    QFETCH(QString, message);
    QFETCH(QString, leftover);
    Station s(serverIndex);
    QVERIFY(s.db.isReady());
    if (!leftover.isEmpty())
        QVERIFY(s.db.exec(leftover));
    const QString before = s.db.checksum("subscriber, orvimon, usrsec, userstatus, userImage, chief, anna, benny");
    const int tableCount = s.db.rows("SHOW TABLES").size();
    QStringList listed;
    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillCreateForm(ui, {first, "Desk", id, "Secret#99", "Secret#99", "d@radio.example"});
        click(ui.qCreateAccountButton);
        QVERIFY(dialog->isVisible());
        click(ui.qCancelButton);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        click(ui.qAddUserToolButton);
        listed = itemTexts(ui.qStationMemberListWidget);
    });
    QCOMPARE(s.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(listed, QStringList({"chief", "anna", "benny"}));
    QCOMPARE(s.db.checksum("subscriber, orvimon, usrsec, userstatus, userImage, chief, anna, benny"), before);
    QCOMPARE(s.db.rows("SHOW TABLES").size(), tableCount);
    QVERIFY(s.web.requests().isEmpty());
}

void TestStationUsers::tableOfTheIdLeftAlone_data()
{
    QTest::addColumn<QString>("table");   // the table of the new ID that is there already
    QTest::addColumn<QString>("setup");

    const QString phonebook = "CREATE TABLE dora2024(identity varchar(64), first_name varchar(40), last_name "
                              "varchar(40), addedstatus varchar(2), presence varchar(4), datetimemodified "
                              "varchar(26), PRIMARY KEY(identity))";
    QTest::newRow("phonebook that holds a contact")
        << phonebook << "INSERT INTO dora2024 VALUES ('zed', 'Zed', 'Zo', 'Y', '0', '0900')";
    QTest::newRow("empty table of another kind") << "CREATE TABLE dora2024(id int, note text)" << "";
    // An empty phonebook an earlier try left, taken by a try that fails too.
    QTest::newRow("empty phonebook, creation refused")
        << phonebook
        << "CREATE TRIGGER refuse BEFORE INSERT ON subscriber FOR EACH ROW SIGNAL SQLSTATE '45000' "
           "SET MESSAGE_TEXT = 'refused'";
}

// A table of the new ID is there already, but it is not surely one that an
// earlier try left: the creation fails and leaves it as it was.
void TestStationUsers::tableOfTheIdLeftAlone()
{
    QFETCH(QString, table);
    QFETCH(QString, setup);
    Station s(0);
    QVERIFY(s.db.isReady());
    QVERIFY(s.db.exec(table));
    if (!setup.isEmpty())
        QVERIFY(s.db.exec(setup));
    const QString before = s.db.checksum("dora2024");
    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillCreateForm(ui, {"Dora", "Desk", "dora2024", "Secret#99", "Secret#99", "d@radio.example"});
        click(ui.qCreateAccountButton);
        QVERIFY(dialog->isVisible());
        click(ui.qCancelButton);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) { click(ui.qAddUserToolButton); });
    QCOMPARE(s.dialogs.messages(), QStringList{"User not created. Please try again."});
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE username = 'dora2024'"), QStringLiteral("0"));
    QVERIFY(s.db.tableExists("dora2024"));
    QCOMPARE(s.db.checksum("dora2024"), before);
}

// Another administrator's manager is half-way through creating the same ID: its
// phonebook table is there, empty, and its user row not yet committed. Create
// waits for it to end; once it has failed and dropped its table, the user is
// created with a phonebook table of its own, which holds the station's users.
void TestStationUsers::creationOfTheIdUnderWayElsewhere()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    OtherCreation other(s.db, "dora2024");
    QVERIFY(other.started());
    s.dialogs.on("qCreateUserDialog", [&](QDialog *) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillCreateForm(ui, {"Dora", "Desk", "dora2024", "Secret#99", "Secret#99", "d@radio.example"});
        click(ui.qCreateAccountButton);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) { click(ui.qAddUserToolButton); });
    other.join();
    QVERIFY(other.waitedFor());
    QCOMPARE(s.dialogs.messages(), QStringList{"User successfully created."});
    QCOMPARE(s.db.value("SELECT rpid FROM subscriber WHERE username = 'dora2024'"), QStringLiteral("RadioOne"));
    QVERIFY(s.db.tableExists("dora2024"));
    QCOMPARE(s.db.count("dora2024"), 3);
}

// The connection of a creation on the global server is lost as it writes the
// user's row, once it has made the ID's phonebook table; another administrator's
// Create of the ID, next in line, takes the turn and that empty table for its own
// user. Nothing more of the lost creation runs: it is not created and leaves no
// row, and the table, which holds the other creation's contact, stays.
void TestStationUsers::lostCreationLeavesTheNextOneAlone()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    QVERIFY(s.db.exec("CREATE TRIGGER cut BEFORE INSERT ON subscriber FOR EACH ROW "
                      "BEGIN DO SLEEP(1); KILL CONNECTION CONNECTION_ID(); END"));
    const QString before = s.db.checksum("subscriber, orvimon, usrsec, userstatus, userImage, chief, anna, benny");
    NextCreation next(s.db, "dora2024");
    createDoraThenCancel(s);
    next.join();
    QVERIFY(next.startedAfterTheManager());
    QVERIFY(next.tookTable());
    QCOMPARE(s.dialogs.messages(), QStringList{"User not created. Please try again."});
    QCOMPARE(s.db.checksum("subscriber, orvimon, usrsec, userstatus, userImage, chief, anna, benny"), before);
    QVERIFY(s.db.tableExists("dora2024"));
    QCOMPARE(s.db.value("SELECT GROUP_CONCAT(identity) FROM dora2024"), QStringLiteral("zed"));
}

void TestStationUsers::creationTakenBackWhole_data()
{
    QTest::addColumn<int>("serverIndex");
    QTest::newRow("global") << 0;
    QTest::newRow("North America") << 1;
}

// The server takes the whole creation back as it writes the station monitor's
// row (a deadlock with another manager's writes). Unlike the refusal of that row
// alone, this is no refusal to pass over: the user is not created, and no row of
// his is written on its own.
void TestStationUsers::creationTakenBackWhole()
{
    QFETCH(int, serverIndex);
    Station s(serverIndex);
    QVERIFY(s.db.isReady());
    const QString tables = "subscriber, orvimon, usrsec, userstatus, userImage, Station, chief, anna, benny";
    const QString before = s.db.checksum(tables);
    const int tableCount = s.db.rows("SHOW TABLES").size();
    CrossedWrites other(s.db, "dora2024");
    QVERIFY(other.started());
    createDoraThenCancel(s);
    other.join();
    QVERIFY(other.waitedFor());
    QCOMPARE(s.dialogs.messages(), QStringList{"User not created. Please try again."});
    QCOMPARE(s.db.checksum(tables), before);
    QCOMPARE(s.db.rows("SHOW TABLES").size(), tableCount);
    QVERIFY(s.web.requests().isEmpty());
}

void TestStationUsers::monitorRowRefusedWithoutMariaDbVariables_data()
{
    QTest::addColumn<bool>("takenBackWhole");
    QTest::newRow("a monitor row left behind") << false;
    QTest::newRow("the creation taken back whole") << true;
}

// The central database may be a server without MariaDB's own variables: the
// relay answers a statement naming one as such a server does. A refused monitor
// row is told apart there too: one the monitor keeps for the ID does not stop the
// creation, a refusal that took the whole creation back does, with nothing of it
// written.
void TestStationUsers::monitorRowRefusedWithoutMariaDbVariables()
{
    QFETCH(bool, takenBackWhole);
    Station s(1);
    QVERIFY(s.db.isReady());
    DatabaseRelay relay(s.db.port());
    QVERIFY(relay.start());
    relay.refuseStatements("@@in_transaction", 1193, "Unknown system variable 'in_transaction'");
    const QString tables = "subscriber, orvimon, usrsec, userstatus, userImage, Station, chief, anna, benny";
    std::unique_ptr<CrossedWrites> other;
    QString before;
    if (takenBackWhole) {
        before = s.db.checksum(tables);
        other = std::make_unique<CrossedWrites>(s.db, "dora2024");
        QVERIFY(other->started());
    } else {
        QVERIFY(s.db.exec("INSERT INTO orvimon (stationid, orviid, status) VALUES ('RadioTwo', 'dora2024', 2)"));
    }
    s.dialogs.on("qCreateUserDialog", [&s](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillCreateForm(ui, {"Dora", "Desk", "dora2024", "Secret#99", "Secret#99", "d@radio.example"});
        click(ui.qCreateAccountButton);
        if (dialog->isVisible())
            click(ui.qCancelButton);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) { click(ui.qAddUserToolButton); });

    if (takenBackWhole) {
        other->join();
        QVERIFY(other->waitedFor());
        QCOMPARE(s.dialogs.messages(), QStringList{"User not created. Please try again."});
        QCOMPARE(s.db.checksum(tables), before);
        QVERIFY(s.web.requests().isEmpty());
        return;
    }
    QCOMPARE(s.dialogs.messages(), QStringList{"User successfully created."});
    QCOMPARE(s.db.value("SELECT first_name FROM subscriber WHERE username = 'dora2024'"), QStringLiteral("Dora"));
    QCOMPARE(s.db.value("SELECT CONCAT(stationid, ':', status) FROM orvimon WHERE orviid = 'dora2024'"),
             QStringLiteral("RadioTwo:2"));
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM userstatus WHERE username = 'dora2024'"), QStringLiteral("1"));
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM userImage WHERE username = 'dora2024'"), QStringLiteral("1"));
}

void TestStationUsers::deleteUser_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("serviceStatus");
    QTest::addColumn<QByteArray>("redirectTo");   // the service's Location, followed as a browser does
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QStringList>("stillSelected");
    QTest::addColumn<int>("deletions");
    QTest::addColumn<int>("alerts");

    const QString question = "Do you want to delete this ORVI ID ? \n This action cannot be undone.";
    const QString adminRefused = "Admin can't be deleted. \n Contact JUX Labs for any assistance.";
    const QStringList all{"chief", "anna", "benny"};
    const QByteArray none;
    QTest::newRow("nothing selected") << QStringList() << 1 << 200 << none << QStringList() << all << QStringList()
                                      << 0 << 0;
    QTest::newRow("answered NO") << QStringList{"anna"} << 2 << 200 << none << QStringList{question} << all
                                 << QStringList{"anna"} << 0 << 0;
    QTest::newRow("only the administrator") << QStringList{"chief"} << 1 << 200 << none
                                            << QStringList{question, adminRefused} << all << QStringList() << 0 << 0;
    QTest::newRow("administrator and two users")
        << QStringList{"chief", "anna", "benny"} << 1 << 200 << none
        << QStringList{question, adminRefused, "anna deleted successfully."} << QStringList{"chief", "benny"}
        << QStringList{"benny"} << 1 << 1;
    QTest::newRow("service refuses") << QStringList{"anna"} << 1 << 500 << none
                                     << QStringList{question, "Unable to delete anna. Please try again."} << all
                                     << QStringList{"anna"} << 1 << 0;
    QTest::newRow("service redirects to its done page")
        << QStringList{"anna"} << 1 << 302 << QByteArray("/done.html")
        << QStringList{question, "anna deleted successfully."} << QStringList{"chief", "benny"} << QStringList() << 1
        << 1;
    QTest::newRow("service redirects to a page that is gone")
        << QStringList{"anna"} << 1 << 303 << QByteArray("/gone.html")
        << QStringList{question, "Unable to delete anna. Please try again."} << all << QStringList{"anna"} << 1 << 0;
}

// The account service deletes; the panel follows only what it accepted.
void TestStationUsers::deleteUser()
{
    QFETCH(QStringList, selected);
    QFETCH(int, answer);
    QFETCH(int, serviceStatus);
    QFETCH(QByteArray, redirectTo);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, stillSelected);
    QFETCH(int, deletions);
    QFETCH(int, alerts);
    Station s(0);
    QVERIFY(s.db.isReady());
    WebStandin::Resource reply;
    reply.body = "OK";
    reply.status = serviceStatus;
    reply.location = redirectTo;
    s.web.serve("/deluserdetails.php", reply);
    s.web.serve("/done.html", QByteArray("Deleted"));
    QStringList listed, highlighted;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        if (!selected.isEmpty())
            selectItems(ui.qStationMemberListWidget, selected);
        s.dialogs.answerNext(answer);
        click(ui.qDeleteUserToolButton);
        listed = itemTexts(ui.qStationMemberListWidget);
        for (QListWidgetItem *item : ui.qStationMemberListWidget->selectedItems())
            highlighted << item->text();
    });
    QCOMPARE(s.dialogs.messages(), messages);
    QCOMPARE(listed, remaining);
    QCOMPARE(highlighted, stillSelected);
    const auto sent = s.web.requestsFor("/deluserdetails.php");
    QCOMPARE(sent.size(), deletions);
    if (deletions)
        QCOMPARE(sent.first().query, "PrivateKey=" + QString::fromLatin1(QUrl::toPercentEncoding(kDeleteKey))
                                         + "&StationID=RadioOne&username=anna");
    const auto alerted = s.web.requestsFor("/phpnew/use/mailsend/orviidalert.php");
    QCOMPARE(alerted.size(), alerts);
    if (alerts)
        QCOMPARE(alerted.first().query, QStringLiteral("MsgID=1&&AdminID=%28chief%29&&StationID=RadioOne&&OrviID=anna"));
    // The rows themselves are the account service's to delete.
    QCOMPARE(s.db.count("subscriber"), 4);
}

void TestStationUsers::deleteUserThroughTheAccountService_data()
{
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("global") << 0 << "" << true;
    QTest::newRow("North America") << 1 << "" << true;
    QTest::newRow("wrong key") << 0 << "NotTheServiceKey" << false;
}

// The web stand-in as the account service: the user's rows go from every table,
// with the user's phonebook table and the user's entries in the other phonebooks;
// the station's other users keep theirs.
void TestStationUsers::deleteUserThroughTheAccountService()
{
    QFETCH(int, serverIndex);
    QFETCH(QString, key);
    QFETCH(bool, deleted);
    Station s(serverIndex);
    QVERIFY(s.db.isReady());
    s.web.setAccountDatabase({"127.0.0.1", s.db.port(), s.db.name(), s.db.adminUser(), s.db.adminPassword()});
    if (!key.isEmpty())
        Config::setOverride("Web/DeleteUserKey", key);
    const QString column = CentralDatabase::UserColumn(serverIndex);
    for (const QString user : {"anna", "benny"}) {
        QVERIFY(s.db.exec(QString("INSERT INTO orvimon (stationid, orviid) VALUES ('RadioOne', '%1')").arg(user)));
        QVERIFY(s.db.exec(QString("INSERT INTO userstatus (username) VALUES ('%1')").arg(user)));
        QVERIFY(s.db.exec(QString("INSERT INTO userImage (%1) VALUES ('%2')").arg(column, user)));
        if (serverIndex == 0)
            QVERIFY(s.db.exec(QString("INSERT INTO usrsec (username, pass, salt) VALUES ('%1', 'p', 's')").arg(user)));
    }
    const QString before = s.db.checksum("subscriber, orvimon, usrsec, userstatus, userImage, chief, anna, benny");
    QStringList listed;
    QString opened, count;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        opened = ui.qUsedORVIIDsLabel->text();
        selectItems(ui.qStationMemberListWidget, {"anna"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        listed = itemTexts(ui.qStationMemberListWidget);
        count = ui.qUsedORVIIDsLabel->text();
    });
    QCOMPARE(opened, QStringLiteral("ORVI IDs : 2"));
    const QString question = "Do you want to delete this ORVI ID ? \n This action cannot be undone.";
    if (!deleted) {
        QCOMPARE(s.dialogs.messages(), QStringList({question, "Unable to delete anna. Please try again."}));
        QCOMPARE(listed, QStringList({"chief", "anna", "benny"}));
        QCOMPARE(s.db.checksum("subscriber, orvimon, usrsec, userstatus, userImage, chief, anna, benny"), before);
        return;
    }
    QCOMPARE(s.dialogs.messages(), QStringList({question, "anna deleted successfully."}));
    QCOMPARE(listed, QStringList({"chief", "benny"}));
    // After a deletion the count takes in the administrator as well.
    QCOMPARE(count, QStringLiteral("ORVI IDs : 2"));
    QCOMPARE(s.db.value("SELECT GROUP_CONCAT(username ORDER BY username) FROM subscriber"),
             QStringLiteral("benny,boss,chief"));
    QCOMPARE(s.db.value("SELECT GROUP_CONCAT(orviid) FROM orvimon"), QStringLiteral("benny"));
    QCOMPARE(s.db.value("SELECT GROUP_CONCAT(username) FROM userstatus"), QStringLiteral("benny"));
    QCOMPARE(s.db.value(QString("SELECT GROUP_CONCAT(%1) FROM userImage").arg(column)), QStringLiteral("benny"));
    QCOMPARE(s.db.count("usrsec"), serverIndex == 0 ? 1 : 0);
    QVERIFY(!s.db.tableExists("anna"));
    QCOMPARE(s.db.value(QString("SELECT GROUP_CONCAT(%1 ORDER BY %1) FROM chief").arg(column)), QStringLiteral("benny"));
    QCOMPARE(s.db.value(QString("SELECT GROUP_CONCAT(%1 ORDER BY %1) FROM benny").arg(column)), QStringLiteral("chief"));
}

// While the account service answers slowly, the panel takes no input: Delete User
// pressed again sends nothing more, and the user leaves the list once.
void TestStationUsers::deleteHoldsWhileWaiting()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    WebStandin::Resource slow;
    slow.body = "OK";
    slow.chunkSize = 1;
    slow.chunkDelayMs = 500;
    s.web.serve("/deluserdetails.php", slow);
    Timings::set(Timings::AccountDeleteWait, 30000);
    QStringList listed;
    bool tried = false;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        s.dialogs.answerNext(1);
        s.dialogs.answerNext(1);   // for a second question, should one come
        QTimer meanwhile;
        meanwhile.setInterval(20);
        connect(&meanwhile, &QTimer::timeout, [&] {
            if (tried || s.web.requestsFor("/deluserdetails.php").isEmpty())
                return;
            tried = true;
            click(ui.qDeleteUserToolButton);
        });
        meanwhile.start();
        click(ui.qDeleteUserToolButton);
        meanwhile.stop();
        listed = itemTexts(ui.qStationMemberListWidget);
    });
    Timings::reset();
    QVERIFY(tried);
    QCOMPARE(s.web.requestsFor("/deluserdetails.php").size(), 1);
    QCOMPARE(listed, QStringList({"chief", "benny"}));
    QCOMPARE(s.dialogs.messages(), QStringList({"Do you want to delete this ORVI ID ? \n This action cannot be undone.",
                                                "anna deleted successfully."}));
}

// The account service answers only after the wait (it stalled and came back):
// the panel says the answer has not come yet, Delete User pressed again for the
// user says the request still waits rather than asking the service a second
// time, and the answer, when it comes, deletes the user from the panel as an
// answer within the wait does: list, count, alert and confirmation.
void TestStationUsers::lateAnswerStillDeletes()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    s.web.setAccountDatabase({"127.0.0.1", s.db.port(), s.db.name(), s.db.adminUser(), s.db.adminPassword()});
    s.web.setAccountDelay(1500);
    Timings::set(Timings::AccountDeleteWait, 300);
    QStringList afterWait, afterSecondPress, listed;
    QString count;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        afterWait = s.dialogs.messages();
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        afterSecondPress = itemTexts(ui.qStationMemberListWidget);
        QTRY_VERIFY(!itemTexts(ui.qStationMemberListWidget).contains("anna"));
        QTRY_COMPARE(s.dialogs.messages().size(), 5);
        listed = itemTexts(ui.qStationMemberListWidget);
        count = ui.qUsedORVIIDsLabel->text();
    });
    Timings::reset();
    QCOMPARE(afterWait, QStringList({kDeleteQuestion, noAnswerYet("anna")}));
    QCOMPARE(afterSecondPress, QStringList({"chief", "anna", "benny"}));
    QCOMPARE(s.dialogs.messages(), QStringList({kDeleteQuestion, noAnswerYet("anna"), kDeleteQuestion,
                                                stillWaiting("anna"), "anna deleted successfully."}));
    QCOMPARE(listed, QStringList({"chief", "benny"}));
    QCOMPARE(count, QStringLiteral("ORVI IDs : 2"));
    QCOMPARE(s.web.requestsFor("/deluserdetails.php").size(), 1);
    const auto alerted = s.web.requestsFor("/phpnew/use/mailsend/orviidalert.php");
    QCOMPARE(alerted.size(), 1);
    QCOMPARE(alerted.first().query, QStringLiteral("MsgID=1&&AdminID=%28chief%29&&StationID=RadioOne&&OrviID=anna"));
    QCOMPARE(s.db.value("SELECT GROUP_CONCAT(username ORDER BY username) FROM subscriber"),
             QStringLiteral("benny,boss,chief"));
}

// The answer to a deletion asked for earlier comes while Delete User asks about
// the next selection (the administrator and that user): it takes its user out of
// the list as the question waits, and YES goes on with the selection as it stands
// then, the administrator alone, asking the service nothing more.
void TestStationUsers::lateAnswerWhileAsking()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    s.web.setAccountDatabase({"127.0.0.1", s.db.port(), s.db.name(), s.db.adminUser(), s.db.adminPassword()});
    s.web.setAccountDelay(1500);
    Timings::set(Timings::AccountDeleteWait, 300);
    const QString question = "Do you want to delete this ORVI ID ? \n This action cannot be undone.";
    QStringList duringQuestion, listed;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        QListWidget *list = ui.qStationMemberListWidget;
        selectItems(list, {"anna"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        QVERIFY(itemTexts(list).contains("anna"));
        bool asked = false;
        s.dialogs.whileMessage([&](QDialog *box) {
            auto *message = qobject_cast<CMsgBox *>(box);
            if (asked || !message || message->textLabel()->text() != question)
                return;
            asked = true;
            QEventLoop loop;
            QTimer poll;
            connect(&poll, &QTimer::timeout, &loop, [&] {
                if (!itemTexts(list).contains("anna"))
                    loop.quit();
            });
            poll.start(10);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            duringQuestion = itemTexts(list);
            s.dialogs.answerNext(1);
        });
        selectItems(list, {"chief", "anna"});
        click(ui.qDeleteUserToolButton);
        s.dialogs.whileMessage(nullptr);
        QVERIFY(asked);
        listed = itemTexts(list);
    });
    Timings::reset();
    QCOMPARE(duringQuestion, QStringList({"chief", "benny"}));
    QCOMPARE(listed, QStringList({"chief", "benny"}));
    QCOMPARE(s.dialogs.messages(),
             QStringList({question, noAnswerYet("anna"), question, "anna deleted successfully.",
                          "Admin can't be deleted. \n Contact JUX Labs for any assistance."}));
    QCOMPARE(s.web.requestsFor("/deluserdetails.php").size(), 1);
}

// An account service that takes the request and never answers, or answers a
// byte now and then: the press gives the panel back after its wait, saying the
// answer has not come, and once the request has lasted the web transfer limit in
// all it ends, and the panel says the service may still carry it out. The user
// stays listed, and Delete User, finding the user still in the station's users,
// asks the service again.
void TestStationUsers::deletionWaitBoundedInTotal_data()
{
    QTest::addColumn<bool>("trickling");
    QTest::newRow("silent service") << false;
    QTest::newRow("service answering a byte every 400 ms") << true;
}

void TestStationUsers::deletionWaitBoundedInTotal()
{
    QFETCH(bool, trickling);
    Station s(0);
    QVERIFY(s.db.isReady());
    WebStandin::Resource stalling;
    stalling.silent = !trickling;
    stalling.body = QByteArray(1000, 'x');
    stalling.chunkSize = trickling ? 1 : 0;
    stalling.chunkDelayMs = 400;
    s.web.serve("/deluserdetails.php", stalling);
    // Far enough apart that the press's wait, with half of it for a busy
    // machine's delays, ends before the request's limit; the press's wait may end
    // up to 5% early (a coarse timer), the request's limit is precise.
    const int wait = 1000, limit = 2000;
    Timings::set(Timings::AccountDeleteWait, wait);
    Timings::set(Timings::WebTransfer, limit);
    qint64 pressHeld = -1, endedAfter = -1;
    bool waitShown = false;
    QStringList listed, afterPress;
    QString count;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        QDialog *panel = s.admin.AdminPanel()->dialog;
        selectItems(ui.qStationMemberListWidget, {"anna"});
        s.dialogs.answerNext(1);
        QTimer look;
        connect(&look, &QTimer::timeout, [&] { waitShown = waitShown || panel->cursor().shape() == Qt::WaitCursor; });
        look.start(20);
        QElapsedTimer t;
        t.start();
        click(ui.qDeleteUserToolButton);
        pressHeld = t.elapsed();
        look.stop();
        afterPress = s.dialogs.messages();
        QTRY_VERIFY(s.dialogs.messages().contains(unanswered("anna")));
        endedAfter = t.elapsed();
        listed = itemTexts(ui.qStationMemberListWidget);
        count = ui.qUsedORVIIDsLabel->text();
        selectItems(ui.qStationMemberListWidget, {"anna"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        QTRY_COMPARE(s.web.requestsFor("/deluserdetails.php").size(), 2);
    });
    Timings::reset();
    QVERIFY2(pressHeld >= wait * 95 / 100 && pressHeld < wait + wait / 2, qPrintable(QString::number(pressHeld)));
    QVERIFY(waitShown);
    QCOMPARE(afterPress, QStringList({kDeleteQuestion, noAnswerYet("anna")}));
    QVERIFY2(endedAfter >= limit && endedAfter < limit + limit / 2, qPrintable(QString::number(endedAfter)));
    QCOMPARE(listed, QStringList({"chief", "anna", "benny"}));
    QCOMPARE(count, QStringLiteral("ORVI IDs : 2"));
    QCOMPARE(s.dialogs.messages().mid(0, 4),
             QStringList({kDeleteQuestion, noAnswerYet("anna"), unanswered("anna"), kDeleteQuestion}));
}

// The account service stalls past the transfer limit and, once it comes back,
// does the deletion all the same. The press that ran out said it may still come;
// the next press for that user finds the user gone from the station's users and
// sends no second deletion: the user leaves the list, the count follows, and the
// alert and the confirmation go out, once.
void TestStationUsers::deletionDoneAfterTheLimit()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    s.web.setAccountDatabase({"127.0.0.1", s.db.port(), s.db.name(), s.db.adminUser(), s.db.adminPassword()});
    // A busy machine's delays stay inside half of the limit; the service comes
    // back long after it.
    const int limit = 2000;
    s.web.setAccountDelay(2 * limit);
    Timings::set(Timings::AccountDeleteWait, 300);
    Timings::set(Timings::WebTransfer, limit);
    QStringList afterFailure, listed;
    QString countAfterFailure, count;
    qint64 endedAfter = -1;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        QListWidget *list = ui.qStationMemberListWidget;
        selectItems(list, {"anna"});
        s.dialogs.answerNext(1);
        QElapsedTimer t;
        t.start();
        click(ui.qDeleteUserToolButton);
        QTRY_VERIFY(s.dialogs.messages().contains(unanswered("anna")));
        endedAfter = t.elapsed();
        // The service, back, does what it was asked.
        QTRY_COMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE username = 'anna'"), QStringLiteral("0"));
        afterFailure = itemTexts(list);
        countAfterFailure = ui.qUsedORVIIDsLabel->text();

        selectItems(list, {"anna"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        listed = itemTexts(list);
        count = ui.qUsedORVIIDsLabel->text();
    });
    Timings::reset();
    // The request ran out at its limit, not before it nor long after it.
    QVERIFY2(endedAfter >= limit && endedAfter < limit + limit / 2, qPrintable(QString::number(endedAfter)));
    QCOMPARE(afterFailure, QStringList({"chief", "anna", "benny"}));
    QCOMPARE(countAfterFailure, QStringLiteral("ORVI IDs : 2"));
    QCOMPARE(s.dialogs.messages(), QStringList({kDeleteQuestion, noAnswerYet("anna"), unanswered("anna"),
                                                kDeleteQuestion, "anna deleted successfully."}));
    QCOMPARE(listed, QStringList({"chief", "benny"}));
    QCOMPARE(count, QStringLiteral("ORVI IDs : 2"));
    QCOMPARE(s.web.requestsFor("/deluserdetails.php").size(), 1);
    const auto alerted = s.web.requestsFor("/phpnew/use/mailsend/orviidalert.php");
    QCOMPARE(alerted.size(), 1);
    QCOMPARE(alerted.first().query, QStringLiteral("MsgID=1&&AdminID=%28chief%29&&StationID=RadioOne&&OrviID=anna"));
}

// A deletion that ran out is asked for again while the service is still away
// (the user still listed in the database). The service, back, carries out the
// first request and refuses the second: no such user. That refusal comes after
// the press's wait, and the panel follows the database, not the refusal: the
// user is gone, said once.
void TestStationUsers::refusalAfterAnEarlierDeletion()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    s.web.setAccountDatabase({"127.0.0.1", s.db.port(), s.db.name(), s.db.adminUser(), s.db.adminPassword()});
    const int limit = 2000;
    s.web.setAccountDelay(2 * limit);
    Timings::set(Timings::AccountDeleteWait, 300);
    Timings::set(Timings::WebTransfer, limit);
    QStringList listed;
    QString count;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        QListWidget *list = ui.qStationMemberListWidget;
        selectItems(list, {"anna"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        QTRY_VERIFY(s.dialogs.messages().contains(unanswered("anna")));
        QCOMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE username = 'anna'"), QStringLiteral("1"));

        // The second request is read once the first has been carried out, and
        // answered within its own limit.
        Timings::set(Timings::WebTransfer, 3 * limit);
        s.web.setAccountDelay(limit + limit / 2);
        selectItems(list, {"anna"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        QTRY_VERIFY(s.web.requestsFor("/deluserdetails.php").size() == 2 && s.dialogs.messages().size() > 5);
        listed = itemTexts(list);
        count = ui.qUsedORVIIDsLabel->text();
    });
    Timings::reset();
    QCOMPARE(s.dialogs.messages(), QStringList({kDeleteQuestion, noAnswerYet("anna"), unanswered("anna"),
                                                kDeleteQuestion, noAnswerYet("anna"), "anna deleted successfully."}));
    QCOMPARE(listed, QStringList({"chief", "benny"}));
    QCOMPARE(count, QStringLiteral("ORVI IDs : 2"));
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE username = 'anna'"), QStringLiteral("0"));
    QCOMPARE(s.web.requestsFor("/phpnew/use/mailsend/orviidalert.php").size(), 1);
}

// The account service and the database stop together (the service waits on the
// database). The press gives the panel back after its wait; when the request runs
// out later, with no press waiting, the panel says so at once, with no wait on
// the silent database, and holds nothing meanwhile.
void TestStationUsers::requestEndHoldsNothing()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    DatabaseRelay relay(s.db.port());
    QVERIFY(relay.start());
    WebStandin::Resource stalling;
    stalling.silent = true;
    s.web.serve("/deluserdetails.php", stalling);
    // The database's limit far beyond the request's: a wait on it would show.
    const int limit = 2000, databaseLimit = 30000;
    Timings::set(Timings::AccountDeleteWait, 500);
    Timings::set(Timings::WebTransfer, limit);
    Timings::set(Timings::DatabaseReply, databaseLimit);
    qint64 endedAfter = -1;
    int cursorsAfterPress = -1;
    QStringList afterPress, listed;
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        s.dialogs.answerNext(1);
        relay.setMode(DatabaseRelay::Mode::Stopped);
        QElapsedTimer t;
        t.start();
        click(ui.qDeleteUserToolButton);
        afterPress = s.dialogs.messages();
        WaitCursorWatch watch;
        QTRY_VERIFY(s.dialogs.messages().contains(unanswered("anna")));
        endedAfter = t.elapsed();
        watch.stop();
        cursorsAfterPress = watch.times();
        listed = itemTexts(ui.qStationMemberListWidget);
        relay.setMode(DatabaseRelay::Mode::Running);
    });
    relay.setMode(DatabaseRelay::Mode::Running);
    Timings::reset();
    QCOMPARE(afterPress, QStringList({kDeleteQuestion, noAnswerYet("anna")}));
    QVERIFY2(endedAfter >= limit && endedAfter < limit + limit / 2, qPrintable(QString::number(endedAfter)));
    QCOMPARE(cursorsAfterPress, 0);
    QCOMPARE(listed, QStringList({"chief", "anna", "benny"}));
    QCOMPARE(s.dialogs.messages(), QStringList({kDeleteQuestion, noAnswerYet("anna"), unanswered("anna")}));
}

// The boxes Delete User shows that close by themselves are wide enough for their
// texts: nothing of a text is cut.
void TestStationUsers::deletionMessagesShownWhole()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    s.web.setAccountDatabase({"127.0.0.1", s.db.port(), s.db.name(), s.db.adminUser(), s.db.adminPassword()});
    s.web.setAccountDelay(1500);
    Timings::set(Timings::AccountDeleteWait, 300);
    QStringList cut;
    int timedBoxes = 0;
    s.dialogs.whileMessage([&](QDialog *box) {
        // The boxes that close by themselves (the question's first line ends in a
        // blank, which the measure counts and nobody sees).
        const QList<QTimer *> timers = box->findChildren<QTimer *>();
        if (std::none_of(timers.begin(), timers.end(), [](QTimer *t) { return t->isActive(); }))
            return;
        ++timedBoxes;
        box->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        cut += ClippedTexts(box);
        box->hide();
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
        QTRY_VERIFY(!itemTexts(ui.qStationMemberListWidget).contains("anna"));
        QTRY_COMPARE(s.dialogs.messages().size(), 5);
        selectItems(ui.qStationMemberListWidget, {"chief"});
        s.dialogs.answerNext(1);
        click(ui.qDeleteUserToolButton);
    });
    s.dialogs.whileMessage(nullptr);
    Timings::reset();
    QCOMPARE(s.dialogs.messages(),
             QStringList({kDeleteQuestion, noAnswerYet("anna"), kDeleteQuestion, stillWaiting("anna"),
                          "anna deleted successfully.", kDeleteQuestion,
                          "Admin can't be deleted. \n Contact JUX Labs for any assistance."}));
    QCOMPARE(timedBoxes, 4);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

// Every field of the account forms takes no more than its column holds, so a long
// entry is cut where the operator sees it, never refused by the database.
void TestStationUsers::fieldsHoldWhatTheirColumnsHold()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    const QString ok = "Secret#99";
    s.dialogs.on("qCreateUserDialog", [&](QDialog *) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        const QList<QPair<QLineEdit *, int>> widths{{ui.qFirstNameEdit, 40}, {ui.qLastNameEdit, 40},
                                                     {ui.qORVIIDEdit, 64},    {ui.qPassEdit, 64},
                                                     {ui.qRePassEdit, 64},    {ui.qEmailEdit, 128}};
        for (const auto &w : widths) {
            enterText(w.first, QString(300, 'x'));
            QCOMPARE(w.first->text().size(), w.second);
        }
        fillCreateForm(ui, {QString(300, 'D'), QString(300, 'E'), "dora2024", ok, ok, "d@radio.example"});
        click(ui.qCreateAccountButton);
    });
    s.dialogs.on("qEditProfileDialog", [&](QDialog *) {
        Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
        QCOMPARE(ui.qEmailEdit->maxLength(), 128);
        enterText(ui.qFirstNameEdit, QString(300, 'A'));
        enterText(ui.qLastNameEdit, QString(300, 'F'));
        click(ui.qUpdateChanges);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        click(ui.qAddUserToolButton);
        selectItems(ui.qStationMemberListWidget, {"anna"});
        click(ui.qModifyUserToolButton);
    });
    QCOMPARE(s.dialogs.messages(), QStringList{"User successfully created."});
    QCOMPARE(s.db.rows("SELECT first_name, last_name FROM subscriber WHERE username = 'dora2024'").value(0),
             QStringList({QString(40, 'D'), QString(40, 'E')}));
    QCOMPARE(s.db.rows("SELECT first_name, last_name FROM subscriber WHERE username = 'anna'").value(0),
             QStringList({QString(40, 'A'), QString(40, 'F')}));
}

void TestStationUsers::editProfile_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("setup");

    QTest::newRow("new names") << "Annie Rose" << "Fielding" << "annie@radio.example" << "" << "" << "" << true << "";
    QTest::newRow("e-mail that closes its quote") << "Anna" << "Field" << "a@b.co',rpid='X'#" << "" << "" << ""
                                                  << true << "";
    QTest::newRow("first before last") << "Ann!" << "Field-Smith" << "a@radio.example" << "Fill First Name correctly."
                                       << "qFirstNameEdit" << "" << false << "";
    QTest::newRow("last name with a hyphen") << "Anna" << "Field-Smith" << "a@radio.example"
                                             << "Fill Last Name correctly." << "qLastNameEdit" << "" << false << "";
    QTest::newRow("last name with a comma") << "Anna" << "Field,Smith" << "a@radio.example" << "" << "" << ""
                                            << true << "";
    QTest::newRow("e-mail with a blank") << "Anna" << "Field" << "a @radio.example" << "Fill Email correctly."
                                         << "qEmailEdit" << "" << false << "";
    QTest::newRow("write refused") << "Annie" << "Field" << "a@radio.example" << "" << ""
                                   << "Profile not updated. Please try again." << false
                                   << "CREATE TRIGGER refuse BEFORE UPDATE ON subscriber FOR EACH ROW "
                                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'";
}

// Accepted names go to `subscriber` and into every listed user's phonebook; a
// refused field or a failed write changes nothing.
void TestStationUsers::editProfile()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, email);
    QFETCH(QString, error);
    QFETCH(QString, focus);
    QFETCH(QString, message);
    QFETCH(bool, written);
    QFETCH(QString, setup);
    Station s(0);
    QVERIFY(s.db.isReady());
    if (!setup.isEmpty())
        QVERIFY(s.db.exec(setup));
    const QString before = s.db.checksum("subscriber, chief, anna, benny");
    s.dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
        Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
        QCOMPARE(ui.qFirstNameEdit->text(), QStringLiteral("Anna"));
        QCOMPARE(ui.qLastNameEdit->text(), QStringLiteral("Field"));
        QCOMPARE(ui.qEmailEdit->text(), QStringLiteral("anna@radio.example"));
        QVERIFY(ui.qManagePhonebook->isEnabled());
        // "Choose..." has nothing to do here: it is out of use and looks it, a flat
        // grey face where the buttons in use have their light gradient.
        QVERIFY(!ui.qChangePicture->isEnabled());
        const auto faceOf = [](QWidget *button) {
            return button->grab().toImage().pixelColor(8, button->height() / 2);
        };
        QCOMPARE(faceOf(ui.qChangePicture), QColor(226, 226, 226));
        QVERIFY2(faceOf(ui.qUpdateChanges).lightness() > 240, qPrintable(faceOf(ui.qUpdateChanges).name()));
        enterText(ui.qFirstNameEdit, first);
        enterText(ui.qLastNameEdit, last);
        enterText(ui.qEmailEdit, email);
        click(ui.qUpdateChanges);
        if (!error.isEmpty()) {
            QCOMPARE(ui.qErrorMessage->text(), error);
            QCOMPARE(dialog->focusWidget()->objectName(), focus);
        }
        // Refused, the dialog stays with every edit for another try.
        if (!written) {
            QVERIFY(dialog->isVisible());
            QCOMPARE(ui.qFirstNameEdit->text(), first);
            QCOMPARE(ui.qLastNameEdit->text(), last);
            QCOMPARE(ui.qEmailEdit->text(), email);
            click(ui.qCancelChanges);
        }
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        click(ui.qModifyUserToolButton);
    });
    QCOMPARE(s.dialogs.dialogsRun(), QStringList({"qAdminPanelDialog", "qEditProfileDialog"}));
    QCOMPARE(s.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!written) {
        QCOMPARE(s.db.checksum("subscriber, chief, anna, benny"), before);
        return;
    }
    QCOMPARE(s.db.rows("SELECT first_name, last_name, email_address, rpid FROM subscriber WHERE username = 'anna'").value(0),
             QStringList({first, last, email, "RadioOne"}));
    QCOMPARE(s.phonebookEntry("chief", "anna", "first_name, last_name"), first + "|" + last);
    QCOMPARE(s.phonebookEntry("benny", "anna", "first_name, last_name"), first + "|" + last);
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE rpid = 'RadioOne'"), QStringLiteral("3"));
}

void TestStationUsers::modifyNeedsAnOrdinaryUser()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"chief"});
        click(ui.qModifyUserToolButton);
        QVERIFY(ui.qStationMemberListWidget->selectedItems().isEmpty());
    });
    QCOMPARE(s.dialogs.messages(),
             QStringList{"Admin details can't be modified. \n Contact JUX Labs for any assistance."});
    QCOMPARE(s.dialogs.dialogsRun(), QStringList{"qAdminPanelDialog"});
}

// Contacts move between the phonebook and the removed list by ID; Save writes
// "1" for the removed ones first, then "Y" for those moved back.
void TestStationUsers::editPhonebook()
{
    Station s(0);
    QVERIFY(s.db.isReady());
    QVERIFY(s.db.exec("INSERT INTO anna VALUES ('carl', 'Carl', 'Xu', '1', '0', '0900'), "
                      "('dora', 'Dora', '', 'Y', '0', '0900'), ('dora2', 'Dora', '', 'Y', '0', '0900')"));
    QStringList shown, removedShown, saved, savedRemoved;
    s.dialogs.on("qEditPhonebookDialog", [&](QDialog *) {
        Ui_qEditPhonebookDialog &ui = s.admin.EditPhonebook()->ui;
        shown = itemTexts(ui.qPhonebookList);
        removedShown = itemTexts(ui.qRemovePhList);
        QCOMPARE(ui.qPhonebookList->item(0)->toolTip(), QStringLiteral("benny"));
        clickContact(ui.qPhonebookList, "benny");
        click(ui.qInsertPB);
        clickContact(ui.qRemovePhList, "carl");
        click(ui.qRemovePB);
        // Taken out, back, and out again: it ends removed; its namesake stays.
        clickContact(ui.qPhonebookList, "dora");
        click(ui.qInsertPB);
        clickContact(ui.qRemovePhList, "dora");
        click(ui.qRemovePB);
        clickContact(ui.qPhonebookList, "dora");
        click(ui.qInsertPB);
        saved = itemTexts(ui.qPhonebookList);
        savedRemoved = itemTexts(ui.qRemovePhList);
        click(ui.qSaveChanges);
    });
    s.dialogs.on("qEditProfileDialog", [&](QDialog *) {
        click(s.admin.EditProfile()->ui.qManagePhonebook);
        click(s.admin.EditProfile()->ui.qCancelChanges);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        click(ui.qModifyUserToolButton);
    });
    QCOMPARE(shown, QStringList({"Ben", "Carla Chief", "Dora", "Dora"}));
    QCOMPARE(removedShown, QStringList({"Carl Xu"}));
    QCOMPARE(saved, QStringList({"Carl Xu", "Carla Chief", "Dora"}));
    QCOMPARE(savedRemoved, QStringList({"Ben", "Dora"}));
    QCOMPARE(s.db.rows("SELECT identity, addedstatus FROM anna ORDER BY identity"),
             QList<QStringList>({{"benny", "1"}, {"carl", "Y"}, {"chief", "Y"}, {"dora", "1"}, {"dora2", "Y"}}));
    QVERIFY(s.dialogs.messages().isEmpty());
}

void TestStationUsers::phonebookOfAnyId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("columns");   // of the user's table; empty: no table
    QTest::addColumn<QString>("problem");   // why it cannot be used; empty: it works; "-": missing, unsaid
    const QString phonebook = "identity varchar(64), first_name varchar(40), last_name varchar(40), "
                              "addedstatus varchar(2), presence varchar(4), datetimemodified varchar(26)";
    QTest::newRow("dot and quote") << "dj.o'mike" << phonebook << "";
    QTest::newRow("backtick") << "tom`s" << phonebook << "";
    QTest::newRow("two letters") << "bo" << phonebook << "";
    QTest::newRow("blank and hyphen") << "red desk-2" << phonebook << "";
    QTest::newRow("40 characters") << QString(40, 'z') << phonebook << "";
    QTest::newRow("no table") << "nobook" << "" << "-";
    QTest::newRow("table of another kind") << "notes.1" << "id int, note text" << "the table of that name is not a phonebook";
    QTest::newRow("a table of the service") << "userstatus" << "" << "the ID is the name of one of the service's own tables";
}

// A user whose ID is no plain word still has a phonebook the administrator can
// edit and that a changed name reaches; one whose ID could only reach another
// kind of table is named to the administrator with the reason; a missing table is
// passed over without a word, as a failed statement is. Nothing is written
// anywhere else.
void TestStationUsers::phonebookOfAnyId()
{
    QFETCH(QString, id);
    QFETCH(QString, columns);
    QFETCH(QString, problem);
    Station s(0);
    QVERIFY(s.db.isReady());
    auto sqlText = [](QString text) { return "'" + text.replace("'", "''") + "'"; };
    const QString table = "`" + QString(id).replace("`", "``") + "`";
    QVERIFY(s.db.exec("INSERT INTO subscriber (username, password, ha1, rpid, first_name, last_name, email_address) "
                      "VALUES (" + sqlText(id) + ", 'x', 'c0ffee', 'RadioOne', 'Odd', 'Name', 'odd@radio.example')"));
    if (!columns.isEmpty()) {
        QVERIFY(s.db.exec("CREATE TABLE " + table + "(" + columns + ")"));
        if (problem.isEmpty())
            QVERIFY(s.db.exec("INSERT INTO " + table + " VALUES ('anna', 'Anna', 'Field', 'Y', '0', '0900'), "
                                                       "('benny', 'Ben', '', 'Y', '0', '0900')"));
    }

    // Its phonebook: Ben taken out and saved.
    QStringList shown;
    s.dialogs.on("qEditPhonebookDialog", [&](QDialog *) {
        Ui_qEditPhonebookDialog &ui = s.admin.EditPhonebook()->ui;
        shown = itemTexts(ui.qPhonebookList);
        clickContact(ui.qPhonebookList, "benny");
        click(ui.qInsertPB);
        click(ui.qSaveChanges);
    });
    // Anna's new names, which go into every listed phonebook.
    QString editing;
    s.dialogs.on("qEditProfileDialog", [&](QDialog *) {
        Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
        if (editing == id) {
            click(ui.qManagePhonebook);
            click(ui.qCancelChanges);
            return;
        }
        enterText(ui.qFirstNameEdit, "Annie");
        enterText(ui.qLastNameEdit, "Rose");
        click(ui.qUpdateChanges);
    });
    s.inPanel([&](Ui_qAdminPanelDialog &ui) {
        for (const QString &user : {id, QStringLiteral("anna")}) {
            editing = user;
            selectItems(ui.qStationMemberListWidget, {user});
            click(ui.qModifyUserToolButton);
        }
    });

    if (problem.isEmpty()) {
        QCOMPARE(shown, QStringList({"Anna Field", "Ben"}));
        QCOMPARE(s.db.rows("SELECT identity, first_name, last_name, addedstatus FROM " + table + " ORDER BY identity"),
                 QList<QStringList>({{"anna", "Annie", "Rose", "Y"}, {"benny", "Ben", "", "1"}}));
        QVERIFY(s.dialogs.messages().isEmpty());
        return;
    }
    QVERIFY(!s.dialogs.dialogsRun().contains("qEditPhonebookDialog"));
    if (problem == "-")
        QCOMPARE(s.dialogs.messages(), QStringList());
    else
        QCOMPARE(s.dialogs.messages(),
                 QStringList({"The phonebook of " + id + " cannot be edited:\n" + problem + ".",
                              "The new names were not written into these phonebooks:\n" + id + ": " + problem}));
    QCOMPARE(s.phonebookEntry("chief", "anna", "first_name, last_name"), QStringLiteral("Annie|Rose"));
    if (!columns.isEmpty())
        QCOMPARE(s.db.value("SELECT COUNT(*) FROM " + table), QStringLiteral("0"));
}

QTEST_MAIN(TestStationUsers)
#include "tst_station_users.moc"
