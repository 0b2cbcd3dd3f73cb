#include "AdminPanelDialog.h"
#include "CStationAlertEmailDetails.h"
#include "CentralDatabase.h"
#include "Config.h"
#include "CreateUserDialog.h"
#include "DatabaseWaitKit.h"
#include "EditProfileDialog.h"
#include "Program.h"
#include "StationAdmin.h"
#include "TestEnv.h"
#include "Timings.h"
#include "WebStandin.h"

#include <QDialog>
#include <QListWidget>
#include <QtTest>

#include <chrono>
#include <functional>
#include <thread>

// The connection to the central database is lost, or goes silent, around a
// change of the administration: the server kills it, or the relay cuts it or
// holds its answer back, and the server may or may not hear that it went. The
// manager settles what it does not know by reading, once the session that sent
// the change has been ended; a press that cannot read in its time says that it
// is not known. What it says matches what the database holds and what was typed.
class TestDatabaseSettling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Program::set(OrviProgram::Manager); }
    void lostCommitAnswerSettledByReading_data();
    void lostCommitAnswerSettledByReading();
    void lostAnswerSettledByReading_data();
    void lostAnswerSettledByReading();
    void createAgainAfterRunningOut();
    void createAgainAfterNotKnown_data();
    void createAgainAfterNotKnown();
    void lostConnectionSaid_data();
    void lostConnectionSaid();
    void lostEndOfALostSessionSentAgain();
    void turnHeldByASessionGone_data();
    void turnHeldByASessionGone();
    void lostTableAnswerDropsTheTable();
    void lostSessionLockAnswerEndsThatSession();
    void slowChangeWaitedFor_data();
    void slowChangeWaitedFor();
    void connectionClosedWithTheServersWord_data();
    void connectionClosedWithTheServersWord();
};

namespace {

// The setup above, the server hearing of the relay's cuts or not, and the account
// and alert services on `web`.
struct WebSetup : Setup {
    explicit WebSetup(int serverIndex, bool serverHears = true)
        : Setup(serverIndex)
    {
        relay.setServerHearsCuts(serverHears);
    }

    WebStandin web;
};


// The limits of a press whose answer is lost as `loss` (DatabaseRelay::CommitLoss)
// says, set; the connect's bound returned. The press's statements before the
// loss keep within its bound on a loaded machine; the reading that settles it has
// a loaded machine's room where the server can still be reached, and the kit's
// short bound where it cannot (the press runs out in it).
int setLimitsFor(int loss)
{
    const int settling = DatabaseRelay::CommitLoss(loss) == DatabaseRelay::CommitLoss::HeldThenStopped
                             ? kConnectLimit
                             : kSettlingLimit;
    Timings::set(Timings::DatabaseReply, kPatientLimit);
    Timings::set(Timings::DatabaseConnect, settling);
    return settling;
}

// Chief signs in on `server` and presses Add User; in the new user's form, filled
// in as an administrator types it, `presses` are made, and a form still shown
// after them is cancelled.
void createAsChief(Setup &s, const QString &server,
                   const std::function<void(Ui_qCreateUserDialog &, QDialog *)> &presses)
{
    s.dialogs.on("qCreateUserDialog", [&s, presses](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillNewUser(ui);
        presses(ui, dialog);
        if (dialog->isVisible())
            click(ui.qCancelButton);
    });
    signInAs(s.dialogs, server, "chief", "chiefpass1", false,
             [&](Ui_qAdminPanelDialog &ui) { click(ui.qAddUserToolButton); });
}

}

void TestDatabaseSettling::lostCommitAnswerSettledByReading_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<int>("loss");          // DatabaseRelay::CommitLoss
    QTest::addColumn<bool>("serverHears");  // the server hears of the cut (DatabaseRelay::setServerHearsCuts)
    QTest::addColumn<bool>("carriedOut");   // what the database holds afterwards
    QTest::addColumn<QString>("message");   // empty: none, the form closes

    const int answer = int(DatabaseRelay::CommitLoss::Answer);
    const int statement = int(DatabaseRelay::CommitLoss::Statement);
    const int held = int(DatabaseRelay::CommitLoss::HeldAnswer);
    const QString created = "User successfully created.";
    const QString notCreated = "User not created. Please try again.";
    const QString createUnknown = "No answer from the database: it is not known whether dora2024 was created.";
    QTest::newRow("create, global, answer lost") << "create" << 0 << answer << true << true << created;
    QTest::newRow("create, global, COMMIT lost") << "create" << 0 << statement << true << false << notCreated;
    const int stopped = int(DatabaseRelay::CommitLoss::HeldThenStopped);
    // The answer held back, the server can still be reached over another
    // connection: the press keeps the time to read.
    QTest::newRow("create, global, answer held") << "create" << 0 << held << true << true << created;
    QTest::newRow("create, North America, answer held") << "create" << 1 << held << true << true << created;
    QTest::newRow("create, global, answer held, server unreachable")
        << "create" << 0 << stopped << true << true << createUnknown;
    QTest::newRow("create, North America, answer lost") << "create" << 1 << answer << true << true << created;
    QTest::newRow("create, North America, COMMIT lost") << "create" << 1 << statement << true << false << notCreated;
    QTest::newRow("phonebook, answer lost") << "phonebook" << 0 << answer << true << true << "";
    QTest::newRow("phonebook, COMMIT lost") << "phonebook" << 0 << statement << true << false
                                            << "Phonebook not updated. Please try again.";
    QTest::newRow("phonebook, answer held") << "phonebook" << 0 << held << true << true << "";
    QTest::newRow("phonebook, answer held, server unreachable")
        << "phonebook" << 0 << stopped << true << true
        << "No answer from the database: it is not known whether the phonebook was updated.";
    // The server keeps the session that sent the COMMIT, with its locks: the
    // manager ends it, and reads at once.
    QTest::newRow("create, global, answer lost, session kept") << "create" << 0 << answer << false << true << created;
    QTest::newRow("create, North America, COMMIT lost, session kept")
        << "create" << 1 << statement << false << false << notCreated;
    QTest::newRow("phonebook, answer lost, session kept") << "phonebook" << 0 << answer << false << true << "";
}

// The connection goes, or goes silent, around the COMMIT of a new user or of a
// phonebook Save. What the database holds once the session that sent it has been
// ended tells the outcome; a press that could not read it in its time says that
// it is not known, and takes nothing back: a user the database may hold keeps his
// phonebook table, and only one that is surely not there is reported as not made.
void TestDatabaseSettling::lostCommitAnswerSettledByReading()
{
    QFETCH(QString, action);
    QFETCH(int, serverIndex);
    QFETCH(int, loss);
    QFETCH(bool, serverHears);
    QFETCH(bool, carriedOut);
    QFETCH(QString, message);
    WebSetup s(serverIndex, serverHears);
    const int settling = setLimitsFor(loss);
    QVERIFY(s.db.isReady());
    QVERIFY(servesWebHosts(s.web));
    const QStringList said = message.isEmpty() ? QStringList() : QStringList{message};
    Press press;
    QStringList afterPress, listed;

    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillNewUser(ui);
        s.relay.loseCommit(DatabaseRelay::CommitLoss(loss));
        press = timedClick(ui.qCreateAccountButton);
        s.relay.setMode(DatabaseRelay::Mode::Running);
        press.formKept = dialog->isVisible() && ui.qORVIIDEdit->text() == "dora2024";
        afterPress = s.dialogs.messages();
        if (dialog->isVisible())
            click(ui.qCancelButton);
    });
    s.dialogs.on("qEditProfileDialog", [&](QDialog *) {
        click(s.admin.EditProfile()->ui.qManagePhonebook);
        click(s.admin.EditProfile()->ui.qCancelChanges);
    });
    s.dialogs.on("qEditPhonebookDialog", [&](QDialog *dialog) {
        // Ben out of Anna's phonebook.
        QListWidget *inBook = dialog->findChild<QListWidget *>("qPhonebookList");
        QVERIFY(inBook && inBook->count() == 2 && inBook->item(0)->toolTip() == "benny");
        QTest::mouseClick(inBook->viewport(), Qt::LeftButton, Qt::NoModifier,
                          inBook->visualItemRect(inBook->item(0)).center());
        click(dialog->findChild<QAbstractButton *>("qInsertPB"));
        s.relay.loseCommit(DatabaseRelay::CommitLoss(loss));
        press = timedClick(dialog->findChild<QAbstractButton *>("qSaveChanges"));
        s.relay.setMode(DatabaseRelay::Mode::Running);
        press.formKept = dialog->isVisible() && inBook->count() == 1;
        afterPress = s.dialogs.messages();
        if (dialog->isVisible())
            click(dialog->findChild<QAbstractButton *>("qCancelChanges"));
    });
    signInAs(s.dialogs, kServers.at(serverIndex), "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
        if (action == "create") {
            click(ui.qAddUserToolButton);
        } else {
            selectItems(ui.qStationMemberListWidget, {"anna"});
            click(ui.qModifyUserToolButton);
        }
        listed = itemTexts(ui.qStationMemberListWidget);
    });

    // Settled within the press's bound and a connect's bound past it, whatever
    // became of the COMMIT.
    QVERIFY2(press.ms >= 0 && press.ms < kPatientLimit + settling + kSlack,
             qPrintable(QString("held %1 ms").arg(press.ms)));
    QCOMPARE(afterPress.join('\n'), said.join('\n'));
    const bool reported = message == "User successfully created.";
    QCOMPARE(press.formKept, !message.isEmpty() && !reported);
    if (action == "phonebook") {
        QCOMPARE(s.db.value("SELECT addedstatus FROM anna WHERE identity = 'benny'"),
                 carriedOut ? QStringLiteral("1") : QStringLiteral("Y"));
        return;
    }
    QCOMPARE(listed.contains("dora2024"), reported);
    // Neither the account service nor the alert service hears of a user not reported.
    if (!reported)
        QVERIFY(s.web.requests().isEmpty());
    const QString one = carriedOut ? QStringLiteral("1") : QStringLiteral("0");
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE username = 'dora2024'"), one);
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM orvimon WHERE orviid = 'dora2024'"), one);
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM userstatus WHERE username = 'dora2024'"), one);
    if (serverIndex == 0)
        QCOMPARE(s.db.tableExists("dora2024"), carriedOut);
}

void TestDatabaseSettling::lostAnswerSettledByReading_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("loss");          // DatabaseRelay::CommitLoss
    QTest::addColumn<bool>("serverHears");  // the server hears of the cut (DatabaseRelay::setServerHearsCuts)
    QTest::addColumn<bool>("carriedOut");   // what the database holds afterwards
    QTest::addColumn<QString>("message");   // empty: none

    const int answer = int(DatabaseRelay::CommitLoss::Answer);
    const int statement = int(DatabaseRelay::CommitLoss::Statement);
    const int held = int(DatabaseRelay::CommitLoss::HeldAnswer);
    const QString emailDone = "Your Email Id and Email Alert Choice is \n updated successfully..";
    QTest::newRow("profile, answer lost") << "profile" << answer << true << true << "";
    QTest::newRow("profile, statement lost") << "profile" << statement << true << false
                                             << "Profile not updated. Please try again.";
    const int stopped = int(DatabaseRelay::CommitLoss::HeldThenStopped);
    QTest::newRow("profile, answer held") << "profile" << held << true << true << "";
    QTest::newRow("profile, answer held, server unreachable")
        << "profile" << stopped << true << true
        << "No answer from the database: it is not known whether the profile was updated.";
    QTest::newRow("e-mail, answer lost") << "e-mail" << answer << true << true << emailDone;
    // An update surely not carried out because its connection was lost is one
    // the database did not answer.
    QTest::newRow("e-mail, statement lost") << "e-mail" << statement << true << false << "Connection Error..";
    QTest::newRow("e-mail, answer held") << "e-mail" << held << true << true << emailDone;
    QTest::newRow("e-mail, answer held, server unreachable")
        << "e-mail" << stopped << true << true
        << "No answer from the database: it is not known whether your Email Id and Email Alert Choice were updated.";
    // The server keeps the session that sent the update: the manager ends it, and
    // reads at once.
    QTest::newRow("profile, answer lost, session kept") << "profile" << answer << false << true << "";
    QTest::newRow("e-mail, answer lost, session kept") << "e-mail" << answer << false << true << emailDone;
}

// The connection goes, or goes silent, around Update's write of a profile or
// Station Email Alert's Apply. What the database holds once the session that
// sent it has been ended tells the outcome: a change it holds is done, with what
// follows it; one it surely does not hold is the failure it was; a press that
// could not read in its time says that it is not known, and keeps its form.
void TestDatabaseSettling::lostAnswerSettledByReading()
{
    QFETCH(QString, action);
    QFETCH(int, loss);
    QFETCH(bool, serverHears);
    QFETCH(bool, carriedOut);
    QFETCH(QString, message);
    // The relay finds the statement by a value it carries, which only the North
    // America server's connections show in the clear.
    Setup s(1);
    const int settling = setLimitsFor(loss);
    QVERIFY(s.db.isReady());
    s.relay.setServerHearsCuts(serverHears);
    const QString address = "annie.rose@radio.example";
    const QStringList said = message.isEmpty() ? QStringList() : QStringList{message};
    Press press;
    QStringList afterPress;

    if (action == "e-mail") {
        CStationAlertEmailDetails *form = emailPanelForRadioOne(s);
        QVERIFY(form);
        chooseItem(form->ui.ServerInAlertcomboBox, kServers.at(1));
        enterText(form->ui.qAlertEmailLineEdit, address);
        s.relay.loseAnswer(DatabaseRelay::CommitLoss(loss), address.toLatin1());
        press = timedClick(form->ui.qApplyBtn);
        s.relay.setMode(DatabaseRelay::Mode::Running);
        afterPress = s.dialogs.messages();
        QCOMPARE(s.db.value("SELECT email FROM stationmon WHERE stationid = 'RadioOne'"),
                 carriedOut ? address : QStringLiteral("old@radio.example"));
    } else {
        s.dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
            Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
            enterText(ui.qFirstNameEdit, "Annie");
            enterText(ui.qEmailEdit, address);
            s.relay.loseAnswer(DatabaseRelay::CommitLoss(loss), address.toLatin1());
            press = timedClick(ui.qUpdateChanges);
            s.relay.setMode(DatabaseRelay::Mode::Running);
            press.formKept = dialog->isVisible() && ui.qFirstNameEdit->text() == "Annie"
                             && ui.qEmailEdit->text() == address;
            afterPress = s.dialogs.messages();
            if (dialog->isVisible())
                click(ui.qCancelChanges);
        });
        signInAs(s.dialogs, kServers.at(1), "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
            selectItems(ui.qStationMemberListWidget, {"anna"});
            click(ui.qModifyUserToolButton);
        });
        QCOMPARE(press.formKept, !message.isEmpty());
        QCOMPARE(s.db.rows("SELECT first_name, email_address FROM subscriber WHERE username = 'anna'").value(0),
                 carriedOut ? QStringList({"Annie", address}) : QStringList({"Anna", "anna@radio.example"}));
        // The new name follows into the phonebooks only with an update that is done.
        QCOMPARE(s.db.value("SELECT first_name FROM chief WHERE username = 'anna'"),
                 message.isEmpty() ? QStringLiteral("Annie") : QStringLiteral("Anna"));
    }

    QVERIFY2(!s.relay.lossPending(), "the statement never went through the relay");
    // Settled within the press's bound and a connect's bound past it, whatever
    // became of the statement.
    QVERIFY2(press.ms >= 0 && press.ms < kPatientLimit + settling + kSlack,
             qPrintable(QString("held %1 ms").arg(press.ms)));
    QCOMPARE(afterPress.join('\n'), said.join('\n'));
}

// A Create that runs out part-way, once the new user's phonebook table is made,
// has no time left to drop it: the table stays, empty. Create pressed again once
// the server is itself again takes that table as the new user's.
void TestDatabaseSettling::createAgainAfterRunningOut()
{
    Setup s;
    QVERIFY(s.db.isReady());
    WebStandin web;
    QVERIFY(web.start());
    Config::setOverride("Web/AlertHost", web.baseUrl());
    // The first press's statements before the slow one keep within its bound on
    // a loaded machine.
    Timings::set(Timings::DatabaseReply, kPatientLimit);
    QVERIFY(slowOver(s.db, "BEFORE INSERT ON orvimon", kPatientLimit));
    QStringList afterFirst;
    bool leftEmpty = false;
    bool formClosed = false;
    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillNewUser(ui);
        click(ui.qCreateAccountButton);
        afterFirst = s.dialogs.messages();
        leftEmpty = s.db.tableExists("dora2024") && s.db.count("dora2024") == 0;
        s.db.killManagerConnections();
        QVERIFY(s.db.exec("DROP TRIGGER slowly"));
        roomForThePress();
        click(ui.qCreateAccountButton);
        formClosed = !dialog->isVisible();
    });
    signInAs(s.dialogs, kGlobal, "chief", "chiefpass1", false,
             [&](Ui_qAdminPanelDialog &ui) { click(ui.qAddUserToolButton); });

    QCOMPARE(afterFirst, QStringList{"User not created. Please try again."});
    QVERIFY(leftEmpty);
    QCOMPARE(s.dialogs.messages(), QStringList({"User not created. Please try again.", "User successfully created."}));
    QVERIFY(formClosed);
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE username = 'dora2024'"), QStringLiteral("1"));
    // The station's users are the new user's contacts.
    QCOMPARE(s.db.count("dora2024"), 3);
}

void TestDatabaseSettling::createAgainAfterNotKnown_data()
{
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<bool>("serverHears");   // the server hears that the first press's connection was cut

    QTest::newRow("global") << 0 << true;
    QTest::newRow("North America") << 1 << true;
    // The server keeps the session that sent the COMMIT, with the ID's turn.
    QTest::newRow("global, session kept") << 0 << false;
}

// The answer to a new user's COMMIT is held back, and the server cannot be
// reached for the rest of the press, which says that it is not known whether the
// user was created. Once the server is reachable again, Create pressed
// again, with another password, e-mail and first name typed, finds the user that
// press wrote: the ID exists, and nothing follows a creation (the panel, the
// phonebooks, the account service's request, the ID-created alert). The database
// holds the user as the first press typed him.
void TestDatabaseSettling::createAgainAfterNotKnown()
{
    QFETCH(int, serverIndex);
    QFETCH(bool, serverHears);
    WebSetup s(serverIndex, serverHears);
    QVERIFY(s.db.isReady());
    QVERIFY(servesWebHosts(s.web));
    QStringList afterFirst, listed;
    bool formKept = false;
    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillNewUser(ui);
        Timings::set(Timings::DatabaseReply, kPatientLimit);
        s.relay.loseCommit(DatabaseRelay::CommitLoss::HeldThenStopped);
        click(ui.qCreateAccountButton);
        afterFirst = s.dialogs.messages();
        s.relay.setMode(DatabaseRelay::Mode::Running);
        roomForThePress();
        enterText(ui.qFirstNameEdit, "Dorothy");
        enterText(ui.qPassEdit, "Other#77");
        enterText(ui.qRePassEdit, "Other#77");
        enterText(ui.qEmailEdit, "dorothy@radio.example");
        click(ui.qCreateAccountButton);
        formKept = dialog->isVisible();
        click(ui.qCancelButton);
    });
    signInAs(s.dialogs, kServers.at(serverIndex), "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
        click(ui.qAddUserToolButton);
        listed = itemTexts(ui.qStationMemberListWidget);
    });

    QCOMPARE(afterFirst, QStringList{"No answer from the database: it is not known whether dora2024 was created."});
    QCOMPARE(s.dialogs.messages(),
             afterFirst + QStringList{"This userid already exists. Please try with a different userid."});
    QVERIFY(formKept);
    QCOMPARE(listed, QStringList({"chief", "anna", "benny"}));
    const QStringList row =
        s.db.rows("SELECT first_name, email_address, password, ha1 FROM subscriber WHERE username = 'dora2024'").value(0);
    QCOMPARE(row.mid(0, 2), QStringList({"Dora", "dora@radio.example"}));
    QCOMPARE(row.value(2), serverIndex == 0 ? QStringLiteral("Secret#99")
                                            : s.db.value(QString("SELECT SHA2(CONCAT(SHA2('Secret#99', 256), '%1'), 256)")
                                                             .arg(row.value(3))));
    const QString column = CentralDatabase::UserColumn(serverIndex);
    for (const char *owner : {"chief", "anna", "benny"})
        QCOMPARE(s.db.value(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 'dora2024'").arg(owner, column)),
                 QStringLiteral("0"));
    QVERIFY(s.web.requests().isEmpty());
}

void TestDatabaseSettling::lostConnectionSaid_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<QString>("trigger");     // a trigger of the server's that kills or refuses
    QTest::addColumn<QString>("marker");      // or the statement whose connection the relay cuts
    QTest::addColumn<QStringList>("messages");

    const QString kill = "KILL CONNECTION CONNECTION_ID()";
    const QString refuse = "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'";
    const QString connectionError = "Connection Error..";
    const QStringList chiefNotWritten{
        "The new names were not written into these phonebooks:\nchief: the database did not answer"};
    QTest::newRow("new names, connection killed in a phonebook's update")
        << "profile" << 0 << "BEFORE UPDATE ON chief FOR EACH ROW " + kill << "" << chiefNotWritten;
    QTest::newRow("new names, connection lost looking for a phonebook")
        << "profile" << 1 << "" << "information_schema.COLUMNS" << chiefNotWritten;
    QTest::newRow("new names, a phonebook's update refused")
        << "profile" << 0 << "BEFORE UPDATE ON chief FOR EACH ROW " + refuse << "" << QStringList();
    QTest::newRow("profile, connection lost reading it")
        << "open profile" << 1 << "" << "email_address from subscriber" << QStringList{connectionError};
    QTest::newRow("phonebook, connection lost reading it")
        << "open phonebook" << 1 << "" << "where addedstatus = 'Y'" << QStringList{connectionError};
    QTest::newRow("station e-mail, connection killed in the update")
        << "e-mail" << 0 << "BEFORE UPDATE ON stationmon FOR EACH ROW " + kill << "" << QStringList{connectionError};
    QTest::newRow("new user's phonebook rows, connection killed")
        << "create" << 0 << "BEFORE INSERT ON chief FOR EACH ROW " + kill << ""
        << QStringList({"User successfully created.", connectionError});
    QTest::newRow("new user's existence check, connection lost")
        << "create check" << 1 << "" << "SELECT EXISTS(SELECT username" << QStringList{"User not created. Please try again."};
    QTest::newRow("new user's phonebook rows, one refused")
        << "create" << 0 << "BEFORE INSERT ON chief FOR EACH ROW " + refuse << ""
        << QStringList{"User successfully created."};
}

// A statement whose failure the action would pass over in silence loses its
// connection: the server kills it, or it is cut on the way. The action says so
// as it says a statement that got no answer in time, and names the phonebook
// that keeps the old names; a statement the server refused stays unsaid. The
// statements after it run on a fresh connection.
void TestDatabaseSettling::lostConnectionSaid()
{
    QFETCH(QString, action);
    QFETCH(int, serverIndex);
    QFETCH(QString, trigger);
    QFETCH(QString, marker);
    QFETCH(QStringList, messages);
    WebSetup s(serverIndex);
    QVERIFY(s.db.isReady());
    QVERIFY(servesWebHosts(s.web));
    if (!trigger.isEmpty())
        QVERIFY(s.db.exec("CREATE TRIGGER t " + trigger));
    auto loseConnection = [&] {
        if (!marker.isEmpty())
            s.relay.loseAnswer(DatabaseRelay::CommitLoss::Statement, marker.toLatin1());
    };
    bool closed = false;
    bool phonebookShown = false;

    if (action == "e-mail") {
        CStationAlertEmailDetails *form = emailPanelForRadioOne(s);
        QVERIFY(form);
        enterText(form->ui.qAlertEmailLineEdit, "new@radio.example");
        click(form->ui.qApplyBtn);
        QCOMPARE(s.db.value("SELECT email FROM stationmon WHERE stationid = 'RadioOne'"),
                 QStringLiteral("old@radio.example"));
    } else {
        s.dialogs.on("qCreateUserDialog", [&](QDialog *) {
            fillNewUser(s.admin.CreateUser()->ui);
            loseConnection();
            click(s.admin.CreateUser()->ui.qCreateAccountButton);
        });
        s.dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
            Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
            if (action == "open phonebook") {
                loseConnection();
                click(ui.qManagePhonebook);
                click(ui.qCancelChanges);
                return;
            }
            if (action == "open profile") {
                click(ui.qCancelChanges);
                return;
            }
            enterText(ui.qFirstNameEdit, "Annie");
            loseConnection();
            click(ui.qUpdateChanges);
            closed = !dialog->isVisible();
        });
        s.dialogs.on("qEditPhonebookDialog", [&](QDialog *dialog) {
            phonebookShown = true;
            click(dialog->findChild<QAbstractButton *>("qCancelChanges"));
        });
        signInAs(s.dialogs, kServers.at(serverIndex), "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
            if (action.startsWith("create")) {
                click(ui.qAddUserToolButton);
                return;
            }
            selectItems(ui.qStationMemberListWidget, {"anna"});
            if (action == "open profile")
                loseConnection();
            click(ui.qModifyUserToolButton);
        });
    }

    QVERIFY2(!s.relay.lossPending(), "the statement never went through the relay");
    QCOMPARE(s.dialogs.messages(), messages);
    const QString column = CentralDatabase::UserColumn(serverIndex);
    auto nameIn = [&](const char *owner, const char *contact) {
        return s.db.value(QString("SELECT first_name FROM %1 WHERE %2 = '%3'").arg(owner, column, contact));
    };
    if (action == "profile") {
        // Update is done, the phonebook that was not written keeps the old name.
        QVERIFY(closed);
        QCOMPARE(nameIn("chief", "anna"), QStringLiteral("Anna"));
        QCOMPARE(nameIn("benny", "anna"), QStringLiteral("Annie"));
    } else if (action == "open phonebook") {
        QVERIFY(!phonebookShown);
    } else if (action == "create") {
        QCOMPARE(nameIn("chief", "dora2024"), QString());
        QCOMPARE(nameIn("benny", "dora2024"), QStringLiteral("Dora"));
    }
}

// A creation's connection drops at its user's row, which the server keeps
// uncommitted in the session it keeps; the press has no time left to end it. The
// next press's end of that session is lost on the way: the session is ended at
// the connect after, and that press creates the user.
void TestDatabaseSettling::lostEndOfALostSessionSentAgain()
{
    Setup s(1);
    QVERIFY(s.db.isReady());
    s.relay.setServerHearsCuts(false);
    QStringList said;
    createAsChief(s, kServers.at(1), [&](Ui_qCreateUserDialog &ui, QDialog *) {
        s.relay.loseAnswer(DatabaseRelay::CommitLoss::HeldAnswer, "dora@radio.example");
        click(ui.qCreateAccountButton);
        s.relay.loseAnswer(DatabaseRelay::CommitLoss::Statement, "KILL CONNECTION");
        click(ui.qCreateAccountButton);
        QVERIFY2(!s.relay.lossPending(), "no session was ended");
        click(ui.qCreateAccountButton);
    });

    const QString notCreated = "User not created. Please try again.";
    QCOMPARE(s.dialogs.messages(), QStringList({notCreated, notCreated, "User successfully created."}));
    QCOMPARE(s.db.value("SELECT first_name FROM subscriber WHERE username = 'dora2024'"), QStringLiteral("Dora"));
}

void TestDatabaseSettling::turnHeldByASessionGone_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    QTest::newRow("a user of the ID") << "anna" << "This userid already exists. Please try with a different userid.";
    QTest::newRow("no user of the ID") << "dora2024" << "User not created. Please try again.";
}

// The ID's turn is held by a session this manager does not know of (another
// desk's, or one from before it started) for longer than the press can wait. The
// press says what the database holds of the ID, and writes nothing.
void TestDatabaseSettling::turnHeldByASessionGone()
{
    QFETCH(QString, id);
    QFETCH(QString, message);
    Setup s;
    QVERIFY(s.db.isReady());
    QCOMPARE(s.db.value(QString("SELECT GET_LOCK(CONCAT('orvi.create.', SHA1(CONCAT(DATABASE(), '/', LOWER('%1')))), 0)")
                            .arg(id)),
             QStringLiteral("1"));
    const QString before = s.db.checksum("subscriber, usrsec, orvimon, userstatus");
    Press press;
    createAsChief(s, kGlobal, [&](Ui_qCreateUserDialog &ui, QDialog *dialog) {
        enterText(ui.qORVIIDEdit, id);
        press = timedClick(ui.qCreateAccountButton);
        press.formKept = dialog->isVisible() && ui.qORVIIDEdit->text() == id;
    });

    QCOMPARE(s.dialogs.messages(), QStringList{message});
    QVERIFY(press.formKept);
    QVERIFY2(press.ms >= 0 && press.ms < kActionLimit + kSlack, qPrintable(QString("held %1 ms").arg(press.ms)));
    QCOMPARE(s.db.checksum("subscriber, usrsec, orvimon, userstatus"), before);
    QVERIFY(!s.db.tableExists("dora2024"));
}

// The answer to the new user's phonebook table is lost (the server made it): the
// creation fails, and the table goes again, in a turn of its own. Seen in the
// clear, through the manager's account without TLS.
void TestDatabaseSettling::lostTableAnswerDropsTheTable()
{
    Setup s;
    QVERIFY(s.db.isReady());
    const QString password = Config::text("Database/Password", QString());
    QVERIFY(s.db.exec(QString("CREATE USER IF NOT EXISTS 'JUXDBROUser'@'%' IDENTIFIED BY '%1'").arg(password)));
    QVERIFY(s.db.exec(QString("ALTER USER 'JUXDBROUser'@'%' IDENTIFIED BY '%1'").arg(password)));
    QVERIFY(s.db.exec("GRANT SELECT, INSERT, UPDATE, CREATE, DROP ON `kamailio%`.* TO 'JUXDBROUser'@'%'"));
    Config::setOverride("Database/User", "JUXDBROUser");
    roomForThePress();
    struct Restore {
        ~Restore() { Config::setOverride("Database/User", "PELTARDBROUser"); }
    } restore;
    QStringList afterPress;
    createAsChief(s, kGlobal, [&](Ui_qCreateUserDialog &ui, QDialog *) {
        s.relay.loseAnswer(DatabaseRelay::CommitLoss::Answer, "CREATE TABLE");
        click(ui.qCreateAccountButton);
        afterPress = s.dialogs.messages();
    });

    QVERIFY2(!s.relay.lossPending(), "the statement never went through the relay");
    QCOMPARE(afterPress, QStringList{"User not created. Please try again."});
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE username = 'dora2024'"), QStringLiteral("0"));
    QVERIFY(!s.db.tableExists("dora2024"));
}

// The answer to the lock a new session takes for its life is lost, and the
// server keeps that session: the next connect ends it, as any lost session.
void TestDatabaseSettling::lostSessionLockAnswerEndsThatSession()
{
    Setup s(1);
    QVERIFY(s.db.isReady());
    s.relay.setServerHearsCuts(false);
    const QString sessions = QString("SELECT COUNT(*) FROM information_schema.processlist WHERE user = "
                                     "'PELTARDBROUser' AND db = '%1'")
                                 .arg(s.db.name());
    QString keptAfterFirst;
    createAsChief(s, kServers.at(1), [&](Ui_qCreateUserDialog &ui, QDialog *) {
        s.relay.loseAnswer(DatabaseRelay::CommitLoss::Answer, "orvi.session.");
        click(ui.qCreateAccountButton);
        keptAfterFirst = s.db.value(sessions);
        click(ui.qCreateAccountButton);
    });

    QVERIFY2(!s.relay.lossPending(), "the session's lock never went through the relay");
    QCOMPARE(s.dialogs.messages(), QStringList({"User not created. Please try again.", "User successfully created."}));
    QCOMPARE(keptAfterFirst, QStringLiteral("1"));
    // Only the manager's own connection of the second press is left.
    QTRY_COMPARE(s.db.value(sessions), QStringLiteral("1"));
}

namespace {
// The press's bound of a write another session slows.
constexpr int kSlowChangeLimit = 2 * kPatientLimit;
}

void TestDatabaseSettling::slowChangeWaitedFor_data()
{
    QTest::addColumn<int>("heldMs");   // how long another session holds anna's row; -1: until the press is over
    QTest::addColumn<QString>("message");
    // Let go past half the press's bound (a press once kept that half for its
    // settlement and cut the change there), with room left for a loaded machine
    // to write the change and the phonebooks' new names.
    QTest::newRow("row let go within the bound") << kSlowChangeLimit / 2 + kConnectLimit << QString();
    QTest::newRow("row held past the bound") << -1 << "Profile not updated. Please try again.";
}

// The server is slow over Update's write (another session holds anna's row, as a
// busy server may): an answer that comes within the press's bound is the change
// done, with its new names. One that does not come is settled by reading, a
// connect's bound past the press's at most, and what the database holds is said.
void TestDatabaseSettling::slowChangeWaitedFor()
{
    QFETCH(int, heldMs);
    QFETCH(QString, message);
    Setup s(1);
    QVERIFY(s.db.isReady());
    Timings::set(Timings::DatabaseReply, kSlowChangeLimit);
    Timings::set(Timings::DatabaseConnect, kSettlingLimit);
    const QString address = "annie.rose@radio.example";
    const bool done = message.isEmpty();
    Press press;
    QStringList afterPress;
    s.dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
        Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
        enterText(ui.qFirstNameEdit, "Annie");
        enterText(ui.qEmailEdit, address);
        QVERIFY(s.db.exec("START TRANSACTION"));
        QCOMPARE(s.db.rows("SELECT username FROM subscriber WHERE username = 'anna' FOR UPDATE").size(), 1);
        // The other session's work, as long as it takes; the press blocks this thread.
        std::thread other;
        if (heldMs >= 0)
            other = std::thread([&s, heldMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
                s.db.exec("COMMIT");
            });
        press = timedClick(ui.qUpdateChanges);
        if (other.joinable())
            other.join();
        else
            QVERIFY(s.db.exec("COMMIT"));
        press.formKept = dialog->isVisible() && ui.qFirstNameEdit->text() == "Annie" && ui.qEmailEdit->text() == address;
        afterPress = s.dialogs.messages();
        if (dialog->isVisible())
            click(ui.qCancelChanges);
    });
    signInAs(s.dialogs, kServers.at(1), "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        click(ui.qModifyUserToolButton);
    });

    QCOMPARE(afterPress.join('\n'), done ? QString() : message);
    QCOMPARE(press.formKept, !done);
    QCOMPARE(s.db.rows("SELECT first_name, email_address FROM subscriber WHERE username = 'anna'").value(0),
             done ? QStringList({"Annie", address}) : QStringList({"Anna", "anna@radio.example"}));
    QCOMPARE(s.db.value("SELECT first_name FROM chief WHERE username = 'anna'"),
             done ? QStringLiteral("Annie") : QStringLiteral("Anna"));
    // Waited for the row, as long as the press may; a write given up on is
    // settled past that in a connect's bound.
    const qint64 waited = done ? heldMs : kSlowChangeLimit;
    QVERIFY2(press.ms >= waited && press.ms < kSlowChangeLimit + kSettlingLimit + kSlack,
             qPrintable(QString("held %1 ms").arg(press.ms)));
    QVERIFY(press.cursorShown > 0);
}

void TestDatabaseSettling::connectionClosedWithTheServersWord_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("marker");   // the statement the server's word answers
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QString>("said");        // what the press that met it said
    QTest::addColumn<QString>("chiefBook");   // the first name chief's phonebook holds for anna afterwards

    const QByteArray idle = "The client was disconnected by the server because of inactivity. See wait_timeout and "
                            "interactive_timeout for configuring this behavior.";
    const QString notUpdated = "Profile not updated. Please try again.";
    QTest::newRow("profile, idle past the server's wait_timeout")
        << "profile" << QByteArray("UPDATE subscriber") << 4031 << idle << notUpdated << "Annie";
    QTest::newRow("profile, a packet bigger than the server takes")
        << "profile" << QByteArray("UPDATE subscriber") << 1153
        << QByteArray("Got a packet bigger than 'max_allowed_packet' bytes") << notUpdated << "Annie";
    // Said as a phonebook the database did not answer (a refused one is not); the
    // next one is written over a new connection, and the form closes as done.
    QTest::newRow("new names, at a phonebook's update")
        << "profile" << QByteArray("UPDATE `chief`") << 4031 << idle
        << "The new names were not written into these phonebooks:\nchief: the database did not answer" << "Anna";
    // The panel's own connection.
    QTest::newRow("station e-mail, idle past the server's wait_timeout")
        << "e-mail" << QByteArray("SELECT stationid") << 4031 << idle << "Connection Error.." << "";
}

// The server closes a connection and says why first, as MySQL does with one idle
// past its wait_timeout: the manager reads that word as the answer to its next
// statement. That statement is one whose connection was lost, not one the server
// refused: the press says what a lost connection leaves, and the connection is
// not used again. Update pressed again, or Apply, works over a new connection,
// and the database holds what was typed.
void TestDatabaseSettling::connectionClosedWithTheServersWord()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, marker);
    QFETCH(int, code);
    QFETCH(QByteArray, word);
    QFETCH(QString, said);
    QFETCH(QString, chiefBook);
    // The relay finds the statement by its text, which only the North America
    // server's connections show in the clear.
    Setup s(1);
    QVERIFY(s.db.isReady());
    const QString address = "annie.rose@radio.example";
    QStringList afterFirst;

    if (action == "e-mail") {
        CStationAlertEmailDetails *form = emailPanelForRadioOne(s);
        QVERIFY(form);
        chooseItem(form->ui.ServerInAlertcomboBox, kServers.at(1));
        enterText(form->ui.qAlertEmailLineEdit, address);
        s.relay.refuseStatements(marker, quint16(code), word, DatabaseRelay::Then::Closes);
        click(form->ui.qApplyBtn);
        QVERIFY2(!s.relay.closingRefusalPending(), "the statement never went through the relay");
        afterFirst = s.dialogs.messages();
        click(form->ui.qApplyBtn);
        QCOMPARE(afterFirst, QStringList{said});
        QCOMPARE(s.dialogs.messages(),
                 afterFirst + QStringList{"Your Email Id and Email Alert Choice is \n updated successfully.."});
        QCOMPARE(s.db.value("SELECT email FROM stationmon WHERE stationid = 'RadioOne'"), address);
        return;
    }

    bool keptAfterFirst = false;
    bool closed = false;
    s.dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
        Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
        enterText(ui.qFirstNameEdit, "Annie");
        enterText(ui.qEmailEdit, address);
        s.relay.refuseStatements(marker, quint16(code), word, DatabaseRelay::Then::Closes);
        click(ui.qUpdateChanges);
        afterFirst = s.dialogs.messages();
        keptAfterFirst = dialog->isVisible() && ui.qFirstNameEdit->text() == "Annie" && ui.qEmailEdit->text() == address;
        if (keptAfterFirst)
            click(ui.qUpdateChanges);
        closed = !dialog->isVisible();
        if (dialog->isVisible())
            click(ui.qCancelChanges);
    });
    signInAs(s.dialogs, kServers.at(1), "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        click(ui.qModifyUserToolButton);
    });

    QVERIFY2(!s.relay.closingRefusalPending(), "the statement never went through the relay");
    QCOMPARE(afterFirst, QStringList{said});
    QCOMPARE(keptAfterFirst, said == "Profile not updated. Please try again.");
    // A second press says nothing and closes the form as done.
    QCOMPARE(s.dialogs.messages(), afterFirst);
    QVERIFY(closed);
    QCOMPARE(s.db.rows("SELECT first_name, email_address FROM subscriber WHERE username = 'anna'").value(0),
             QStringList({"Annie", address}));
    QCOMPARE(s.db.value("SELECT first_name FROM chief WHERE username = 'anna'"), chiefBook);
    QCOMPARE(s.db.value("SELECT first_name FROM benny WHERE username = 'anna'"), QStringLiteral("Annie"));
}

QTEST_MAIN(TestDatabaseSettling)
#include "tst_database_settling.moc"
