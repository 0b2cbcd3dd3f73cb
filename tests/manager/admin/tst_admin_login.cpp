/*
 * Drives the administrator's sign-in through the real dialogs against a private database and
 * checks the messages, the panel that opens and the details file left on disk. The tests that sign
 * in build a manager window first, then a database and its accounts, and go through signInAndLook,
 * which copies the panel's texts into a Panel for comparison afterwards. The file tests compare
 * whole 304-byte records, built by hand in adminInfo so that they do not lean on AdminInfoRecord,
 * which recordCodec checks by itself. Window and database are made afresh in each test, since
 * settings and registry live in the window's test folders.
 */
#include "AdminInfoRecord.h"
#include "AdminPanelDialog.h"
#include "AdminTestKit.h"
#include "CAdminDetails.h"
#include "CentralDatabase.h"
#include "CentralTestDatabase.h"
#include "Config.h"
#include "Program.h"
#include "StationAdmin.h"
#include "TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {

const char *const kGlobal = "JUX Labs Global Server";
const char *const kNorthAmerica = "JUX Labs North America Server";

// What the panel showed. It keeps its defaults when no panel opened, so a refused sign-in compares
// equal to an empty user list.
struct Panel {
    bool shown = false;
    QStringList users;
    QString count, station, admin;
};

// Signs in and reads the panel from within signInAs's callback, while its widgets are at hand.
// When the callback is not called, `shown` stays false, which is how callers tell a refusal.
Panel signInAndLook(AdminDialogs &dialogs, const QString &server, const QString &id, const QString &password,
                    bool remember)
{
    Panel panel;
    signInAs(dialogs, server, id, password, remember, [&](Ui_qAdminPanelDialog &ui) {
        panel.shown = true;
        panel.users = itemTexts(ui.qStationMemberListWidget);
        panel.count = ui.qUsedORVIIDsLabel->text();
        panel.station = ui.qStationIDLabel->text();
        panel.admin = ui.qAdminName->text();
    });
    return panel;
}

// Spelled out here rather than asked of the program; storedDetails compares it with the program's
// own AdminInfoPath().
QString adminInfoPath(TestEnv &env)
{
    return env.commonData() + "/JUXLabs/ORVIManager/AdminInfo.txt";
}

// A file that cannot be opened reads as empty, which no comparison with a 304-byte record takes
// for a match.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The record as written by hand: flag, ID, password, server label.
QByteArray adminInfo(char remember, const QByteArray &id, const QByteArray &password, const QByteArray &label)
{
    // Four bytes of flag and three fields of 100 bytes, at 4, 104 and 204, make 304. Each
    // replace() takes out as many bytes as it puts in, so the size stays and the rest of a field
    // remains zero: "chief" fills bytes 4 to 8.
    QByteArray r(304, '\0');
    r[0] = remember;
    r.replace(4, id.size(), id);
    r.replace(104, password.size(), password);
    r.replace(204, label.size(), label);
    return r;
}

QFileDevice::Permissions permissionsOf(const QString &path)
{
    // Qt may also report what the current user may do, as separate bits. Masking them off leaves
    // owner, group and others, so that an owner-only file compares equal to exactly ReadOwner |
    // WriteOwner.
    const QFileDevice::Permissions anyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFile::permissions(path) & anyone;
}

}

// Qt Test runs the slots in the order declared here and calls a test once for each row of the slot
// with the same name and "_data".
class TestAdminLogin : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the program is set before any manager window is built.
    void initTestCase() { Program::set(OrviProgram::Manager); }
    void signIn_data();
    void signIn();
    void unreachableServer_data();
    void unreachableServer();
    void storedDetails();
    void storedDetailsRead_data();
    void storedDetailsRead();
    void recordCodec();
    void demoStation();
    void panelOfEachLogin();
};

// Each case is run against both servers. An empty message stands for a sign-in that succeeds, and
// then `users` lists the panel's members; a refused row expects one message and no users.
void TestAdminLogin::signIn_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("users");

    // In the order the panel lists them, the administrator first.
    const QStringList radioOne{"chief", "anna", "benny"};
    for (const char *server : {kGlobal, kNorthAmerica}) {
        const QString s = QString::fromLatin1(server) + ": ";
        QTest::newRow(qPrintable(s + "administrator")) << server << "chief" << "chiefpass1" << "" << radioOne;
        QTest::newRow(qPrintable(s + "empty password")) << server << "chief" << "" << "Please Fill Username and password.."
                                                         << QStringList();
        QTest::newRow(qPrintable(s + "unknown ID")) << server << "nobody" << "x1234" << "Admin ID does not exist."
                                                     << QStringList();
        QTest::newRow(qPrintable(s + "wrong password")) << server << "chief" << "annapass1"
                                                         << "Admin ID & Password do not match." << QStringList();
        // The password is right here, so only the account's missing administrator role can refuse
        // it.
        QTest::newRow(qPrintable(s + "user, not administrator")) << server << "anna" << "annapass1"
                                                                  << "This is not a Valid Admin ID.." << QStringList();
        QTest::newRow(qPrintable(s + "union in the ID"))
            << server << "x' UNION SELECT username, password, ha1, ha1b, first_name, last_name, rpid, loggedin FROM subscriber#"
            << "chiefpass1" << "Admin ID does not exist." << QStringList();
        // Put between quotes in a statement as it stands, this ID would read 'chief' OR '1'='1'
        // and hold for every row. Taken as plain text it names no account, hence the same message
        // as for an unknown ID.
        QTest::newRow(qPrintable(s + "ID that closes its quote")) << server << "chief' OR '1'='1" << "chiefpass1"
                                                                   << "Admin ID does not exist." << QStringList();
        // The details file keeps one byte a character: refused before anything is asked.
        QTest::newRow(qPrintable(s + "ID outside Latin-1")) << server << QString::fromUtf8("chief€") << "chiefpass1"
                                                             << QString::fromUtf8("Admin ID must not contain \"€\" (U+20AC).")
                                                             << QStringList();
        QTest::newRow(qPrintable(s + "password outside Latin-1"))
            << server << "chief" << QString::fromUtf8("chief\u03a9pass1")
            << QStringLiteral("Password must not contain a character beyond Latin-1.") << QStringList();
    }
}

void TestAdminLogin::signIn()
{
    QFETCH(QString, server);
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QStringList, users);
    // The window comes first because it brings the test environment, which the database needs for
    // the settings it overrides.
    ManagerWindow m(adminStart());
    const int serverIndex = CentralDatabase::ServerIndexOfLabel(server);
    CentralTestDatabase db(serverIndex);
    QVERIFY(db.isReady());
    fillStations(db, serverIndex);
    // Taken after the accounts are filled in and compared at the end: signing in, accepted or
    // refused, must leave both tables as they were.
    const QString before = db.checksum("subscriber, Station");
    StationAdmin &admin = managerAdmin();
    AdminDialogs dialogs;

    const Panel panel = signInAndLook(dialogs, server, id, password, false);
    // The whole list is compared, so a second message fails the row as much as a missing one.
    QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(panel.shown, message.isEmpty());
    QCOMPARE(panel.users, users);
    if (panel.shown) {
        // Three members are listed but two counted: the administrator's own ID is left out.
        QCOMPARE(panel.count, QStringLiteral("ORVI IDs : 2"));
        QCOMPARE(panel.station, QStringLiteral("Station ID: RadioOne"));
        QCOMPARE(panel.admin, QStringLiteral("(chief)"));
        // The label chosen in the dialog must also have switched the program to that server.
        QCOMPARE(DatabaseServerIndex, CentralDatabase::ServerIndexOfLabel(server));
    }
    // The dialog goes once the database has answered, whatever it said; only an
    // empty ID or password, or one refused, keeps it. Its fields keep what was typed.
    QCOMPARE(admin.AdminDetails()->isVisible(),
             id.isEmpty() || password.isEmpty() || message.contains(QLatin1String(" must not contain ")));
    // The ID with the UNION has 101 characters, so only its first 80 are expected back; the other
    // IDs are shorter and come back whole.
    QCOMPARE(admin.AdminDetails()->ui.adminIDlineEdit->text(), id.left(80));   // the field's length
    QCOMPARE(admin.AdminDetails()->ui.adminPasswordlineEdit->text(), password);
    QCOMPARE(db.checksum("subscriber, Station"), before);
}

// Each row breaks one thing only: the first has a server that answers but a failing internet
// check, the second a passing check but a port without the server.
void TestAdminLogin::unreachableServer_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("listening");
    QTest::newRow("no internet") << false << true;
    QTest::newRow("server down") << true << false;
}

void TestAdminLogin::unreachableServer()
{
    QFETCH(bool, online);
    QFETCH(bool, listening);
    ManagerWindow m(adminStart());
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    fillStations(db);
    // Has to follow the database's construction, which installs a check that passes and would
    // replace this one.
    SetInternetCheck([online] { return online; });
    // The port is overridden after the database has pointed it at the private server; in the other
    // order the sign-in would reach it after all.
    if (!listening)
        Config::setOverride("Database/GlobalPort", TestEnv::freePort());
    StationAdmin &admin = managerAdmin();
    AdminDialogs dialogs;
    const Panel panel = signInAndLook(dialogs, kGlobal, "chief", "chiefpass1", false);
    QVERIFY(!panel.shown);
    // Both causes give the same single message.
    QCOMPARE(dialogs.messages(), QStringList{"Connection Error.."});
    // A sign-in that could not be checked leaves the form with what was typed,
    // for another try.
    QVERIFY(admin.AdminDetails()->isVisible());
    QCOMPARE(admin.AdminDetails()->ui.adminIDlineEdit->text(), QStringLiteral("chief"));
    QCOMPARE(admin.AdminDetails()->ui.adminPasswordlineEdit->text(), QStringLiteral("chiefpass1"));
}

// Every sign-in past the empty and Latin-1 checks writes "AdminInfo.txt" owner-only; the
// password goes in only with "Save Details", which also decides whether the next
// opening shows the details. A new start reads the file; CLEAR keeps the server
// label.
void TestAdminLogin::storedDetails()
{
    const QByteArray label = "JUX Labs Global Server";
    QByteArray stored;
    {
        // This scope ends the first window and its database before the second start, so only the
        // bytes in `stored` carry over.
        ManagerWindow m(adminStart());
        CentralTestDatabase db;
        QVERIFY(db.isReady());
        fillStations(db);
        AdminDialogs dialogs;
        const QString path = adminInfoPath(m.env());
        QCOMPARE(managerAdmin().AdminInfoPath(), path);
        QVERIFY(signInAndLook(dialogs, kGlobal, "chief", "chiefpass1", true).shown);
        stored = fileBytes(path);
        // The "Save Details" box was ticked, so the flag is 1 and the password is in the record.
        QCOMPARE(stored, adminInfo(1, "chief", "chiefpass1", label));
        QCOMPARE(permissionsOf(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A new start reads the file and fills the dialog.
    ManagerWindow m(adminStart([&stored](TestEnv &env) {
        // This runs as part of adminStart, so the file is in place before the window is built. The
        // folder is made first, as opening a file for writing does not create it.
        QDir().mkpath(env.commonData() + "/JUXLabs/ORVIManager");
        QFile f(adminInfoPath(env));
        f.open(QIODevice::WriteOnly);
        f.write(stored);
    }));
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    fillStations(db);
    AdminDialogs dialogs;
    StationAdmin &admin = managerAdmin();
    const QString path = adminInfoPath(m.env());
    chooseTool("Admin Panel");
    QTRY_VERIFY(admin.AdminDetails()->isVisible());
    QCOMPARE(admin.AdminDetails()->ui.adminIDlineEdit->text(), QStringLiteral("chief"));
    QCOMPARE(admin.AdminDetails()->ui.adminPasswordlineEdit->text(), QStringLiteral("chiefpass1"));
    QVERIFY(admin.AdminDetails()->ui.qSaveDetailsCB->isChecked());

    // CLEAR closes the dialog and writes at once: flag, ID and password go back to zero bytes and
    // only the label stays.
    click(admin.AdminDetails()->ui.qClearButton);
    QVERIFY(!admin.AdminDetails()->isVisible());
    QCOMPARE(fileBytes(path), adminInfo(0, "", "", label));

    // Without "Save Details" the file still takes the ID, with flag 0 and no
    // password, and the next opening shows empty fields.
    QVERIFY(signInAndLook(dialogs, kGlobal, "chief", "chiefpass1", false).shown);
    // The record differs from the one CLEAR left by the ID alone.
    QCOMPARE(fileBytes(path), adminInfo(0, "chief", "", label));
    QCOMPARE(permissionsOf(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    chooseTool("Admin Panel");
    QTRY_VERIFY(admin.AdminDetails()->isVisible());
    QVERIFY(admin.AdminDetails()->ui.adminIDlineEdit->text().isEmpty());
    QVERIFY(admin.AdminDetails()->ui.adminPasswordlineEdit->text().isEmpty());
    QVERIFY(!admin.AdminDetails()->ui.qSaveDetailsCB->isChecked());

    // An empty password stops before the file is touched, and the dialog stays.
    const QByteArray before = fileBytes(path);
    // The form has just opened empty with the box off, so this click ticks it. If the file were
    // written in spite of the empty password, its flag would turn from 0 to 1 and the comparison
    // below would fail.
    click(admin.AdminDetails()->ui.qSaveDetailsCB);
    click(admin.AdminDetails()->ui.qOkBtn);
    QCOMPARE(dialogs.messages().last(), QStringLiteral("Please Fill Username and password.."));
    QCOMPARE(fileBytes(path), before);
    QVERIFY(admin.AdminDetails()->isVisible());

    // So does a password the file would keep changed, and the dialog keeps it.
    const QString password = QString::fromUtf8("chief\u20acpass1");
    // The box is still ticked from the step before, so here too a write would show in the flag.
    enterText(admin.AdminDetails()->ui.adminIDlineEdit, "chief");
    enterText(admin.AdminDetails()->ui.adminPasswordlineEdit, password);
    click(admin.AdminDetails()->ui.qOkBtn);
    QCOMPARE(dialogs.messages().last(), QStringLiteral("Password must not contain a character beyond Latin-1."));
    QCOMPARE(fileBytes(path), before);
    QVERIFY(admin.AdminDetails()->isVisible());
    QCOMPARE(admin.AdminDetails()->ui.adminPasswordlineEdit->text(), password);
}

void TestAdminLogin::storedDetailsRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("id");

    // The server label stays empty in these records; the rows look only at whether the ID is taken
    // over.
    QByteArray stored(304, '\0');
    stored[0] = 1;
    stored.replace(4, 4, "anna");
    stored.replace(104, 9, "annapass1");
    QTest::newRow("whole record") << stored << "anna";
    // Bytes past the 304 of the record are ignored rather than making the file invalid.
    QTest::newRow("record and more") << stored + QByteArray("trailing") << "anna";
    // 150 bytes hold the flag, the whole ID field and 46 bytes of the password field. The ID could
    // be read, yet a record that is not complete counts for nothing.
    QTest::newRow("short file") << stored.left(150) << "";
    // The ID is in the file but the flag is 0, so the dialog must open empty.
    QTest::newRow("remember off") << QByteArray(304, '\0').replace(4, 4, "anna") << "";
    // Texts without their NUL end at the field's edge; the dialog takes 80 characters.
    QTest::newRow("unterminated ID") << QByteArray(304, 'A').replace(0, 4, QByteArray("\1\0\0\0", 4))
                                     << QString(80, QLatin1Char('A'));
}

void TestAdminLogin::storedDetailsRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, id);
    ManagerWindow m(adminStart([&content](TestEnv &env) {
        QDir().mkpath(env.commonData() + "/JUXLabs/ORVIManager");
        QFile file(adminInfoPath(env));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }));
    chooseTool("Admin Panel");
    // Waits for the dialog first: in the rows that expect no ID, a dialog that never opened would
    // pass the comparison as well.
    QTRY_VERIFY(managerAdmin().AdminDetails()->isVisible());
    QCOMPARE(managerAdmin().AdminDetails()->ui.adminIDlineEdit->text(), id);
}

// Checks the record's layout byte by byte and then reads it back, without a window or a database.
void TestAdminLogin::recordCodec()
{
    AdminInfoRecord r;
    r.remember = 1;
    // Longer than its 100-byte field on purpose, to show where the text is cut.
    r.id = QString(150, QLatin1Char('i'));
    r.password = QString::fromUtf8("pässwörd");
    r.serverLabel = kNorthAmerica;
    const QByteArray bytes = r.toBytes();
    QCOMPARE(bytes.size(), 304);
    // The flag takes four bytes, the lowest first.
    QCOMPARE(bytes.mid(0, 4), QByteArray("\1\0\0\0", 4));
    // Of the 150 characters 99 are kept, as the field's last byte is reserved for the closing NUL.
    QCOMPARE(bytes.mid(4, 100), QByteArray(99, 'i') + '\0');
    // Eight characters take eight bytes and a NUL, one byte each as Latin-1; in UTF-8 the two
    // umlauts would make it ten.
    QCOMPARE(bytes.mid(104, 9), QByteArray("p\xe4ssw\xf6rd") + '\0');
    QCOMPARE(bytes.mid(204, 30), QByteArray("JUX Labs North America Server") + '\0');
    AdminInfoRecord back;
    QVERIFY(AdminInfoRecord::fromBytes(bytes, &back));
    // The cut ID comes back as 99 characters, while password and label, which fit their fields,
    // come back unchanged.
    QCOMPARE(back.id, QString(99, QLatin1Char('i')));
    QCOMPARE(back.password, r.password);
    QCOMPARE(back.serverLabel, r.serverLabel);
}

// The demo data of "scripts/db.sh demo": its administrator signs in and sees his users.
void TestAdminLogin::demoStation()
{
    ManagerWindow m(adminStart());
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    // The macro must be a string literal, since it is joined with the rest of the path at compile
    // time.
    QFile demo(QStringLiteral(ORVI_DATABASE_SCRIPTS "/db/demo.sql"));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    // Stands in for fillStations: this database gets its station and users from the script alone.
    QVERIFY(db.exec(QString::fromUtf8(demo.readAll())));
    AdminDialogs dialogs;
    const Panel panel = signInAndLook(dialogs, kGlobal, "demoadmin", "demo12345", false);
    QCOMPARE(panel.users, QStringList({"demoadmin", "reporter1", "reporter2", "studio1"}));
    QCOMPARE(panel.station, QStringLiteral("Station ID: JUXLabsRadio"));
}

// Every login builds the panel afresh: an administrator alone on his station
// counts no IDs, the recovery link stays hidden and "Help" explains the buttons.
void TestAdminLogin::panelOfEachLogin()
{
    ManagerWindow m(adminStart());
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    fillStations(db);
    StationAdmin &admin = managerAdmin();
    AdminDialogs dialogs;
    // A QPointer turns null once its dialog is deleted, which is how the test sees the first panel
    // go.
    QPointer<QDialog> first;
    // Stays false unless the callback gets as far as setting it. A QCOMPARE that fails inside the
    // lambda leaves only the lambda, so the check after it also catches that.
    bool recoveryHidden = false;
    signInAs(dialogs, kGlobal, "boss", "bosspass1", false, [&](Ui_qAdminPanelDialog &ui) {
        first = admin.AdminPanel()->dialog;
        QCOMPARE(itemTexts(ui.qStationMemberListWidget), QStringList{"boss"});
        QCOMPARE(ui.qUsedORVIIDsLabel->text(), QStringLiteral("ORVI IDs : 0"));
        QCOMPARE(ui.qStationIDLabel->text(), QStringLiteral("Station ID: RadioTwo"));
        // A widget in a hidden parent is not visible either, so the group box is checked too: the
        // label has to be hidden by itself, not along with its surroundings.
        recoveryHidden = ui.qStationDetailGroupBox->isVisible() && !ui.qRecoverStationPswdLabel->isVisible();
        QTest::mouseClick(ui.qCreateUserHelpLabel, Qt::LeftButton, {}, QPoint(6, 8));
    });
    // The first panel's dialog outlives its own login; it must be gone only after the second.
    QVERIFY(first);
    QVERIFY(recoveryHidden);
    QCOMPARE(dialogs.messages(),
             QStringList{"Add User: Creates a new user and automatically adds the new user to the contact list of other "
                         "station users.\n\nUsername is specified by Station Admin and can never be changed although "
                         "the password can be changed.\n\nInvite User: Station Admin can send an email invitation to "
                         "the users to create their own ORVI account for this station.\n\nThe users will be able to "
                         "choose their own ORVI ID but they need to manually add other station users to their "
                         "contact list."});

    // A second login replaces the panel with one of its own station.
    const Panel second = signInAndLook(dialogs, kGlobal, "chief", "chiefpass1", false);
    QVERIFY(second.shown);
    // Deleted, not just hidden.
    QVERIFY(!first);
    QCOMPARE(second.users, QStringList({"chief", "anna", "benny"}));
    QCOMPARE(second.count, QStringLiteral("ORVI IDs : 2"));
    // One entry for each listed member, the administrator included, although the count above says
    // 2.
    QCOMPARE(admin.AdminPanel()->entries.size(), 3);
}

// Provides main() with the application object that widgets need. The moc output is included below
// it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestAdminLogin)
#include "tst_admin_login.moc"
