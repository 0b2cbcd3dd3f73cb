#include "AdminPanelDialog.h"
#include "AdminTestKit.h"
#include "CAdminDetails.h"
#include "CMsgBox.h"
#include "CStationAlertEmailDetails.h"
#include "CentralDatabase.h"
#include "CentralTestDatabase.h"
#include "CreateUserDialog.h"
#include "DatabaseRelay.h"
#include "EndRequests.h"
#include "EditProfileDialog.h"
#include "HostResolver.h"
#include "ManagerStart.h"
#include "Program.h"
#include "ServerDialog.h"
#include "StationAdmin.h"
#include "TestEnv.h"
#include "Config.h"
#include "Timings.h"
#include "WaitCursorWatch.h"
#include "WaitSign.h"
#include "WebStandin.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QListWidget>
#include <QMutex>
#include <QScopeGuard>
#include <QWaitCondition>
#include <csignal>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const char *const kGlobal = "JUX Labs Global Server";
const QStringList kServers{kGlobal, "JUX Labs North America Server"};
// A connect ends at this limit, an action's statements together at the next; the
// second lies past the first's slack, so that each row tells which one ended its
// wait.
const int kConnectLimit = 1000;
const int kActionLimit = 2000;
// A host name look-up ends at this limit, well before a connect would.
const int kLookupLimit = 600;
// A silent name service answers only after this long.
const int kSilentNames = 10000;
// What a loaded machine adds to a wait, at most.
const int kSlack = 1000;

// The manager's window against the private server behind a relay.
struct Setup {
    explicit Setup(int serverIndex = 0)
        : manager(adminStart())
        , db(serverIndex)
        , relay(db.port())
        , admin(managerAdmin())
    {
        fillStations(db, serverIndex);
        QVERIFY(db.exec("INSERT INTO stationmon VALUES ('RadioOne', 'station123', 'old@radio.example', 1, 0)"));
        QVERIFY(relay.start());
        // Several bytes within the shortest limit: a limit that counted only
        // silence would never end the wait.
        relay.setTrickleInterval(kConnectLimit / 4);
        Timings::set(Timings::DatabaseConnect, kConnectLimit);
        Timings::set(Timings::DatabaseReply, kActionLimit);
    }
    ~Setup()
    {
        relay.setMode(DatabaseRelay::Mode::Running);
        Timings::reset();
    }

    ManagerWindow manager;
    CentralTestDatabase db;
    DatabaseRelay relay;
    StationAdmin &admin;
    AdminDialogs dialogs;
};

// The account and alert services, all on `web`.
bool servesWebHosts(WebStandin &web)
{
    if (!web.start())
        return false;
    for (const char *key : {"Web/GlobalAccountHost", "Web/NorthAmericaAccountHost", "Web/AlertHost"})
        Config::setOverride(key, web.baseUrl());
    return true;
}

// What one press that waited on the database left.
struct Press {
    qint64 ms = -1;
    int cursorShown = 0;    // times the wait cursor came up meanwhile
    bool formKept = false;  // its form is still there with what was typed
};

// Presses the button and times it; the press returns once its wait is over.
Press timedClick(QAbstractButton *button)
{
    Press press;
    WaitCursorWatch watch;
    QElapsedTimer t;
    t.start();
    click(button);
    press.ms = t.elapsed();
    watch.stop();
    press.cursorShown = watch.times();
    return press;
}

// A name service in place of the system's for as long as it lives: it answers
// every name with `address` after `delay` ms, or, once gone, at once. Even a
// silent one answers after a while (kSilentNames), so that a wait it held
// without a bound would fail the test instead of hanging it.
// The Station Email Panel opened from its menu entry with RadioOne's ID and
// password typed; null when it does not show.
CStationAlertEmailDetails *emailPanelForRadioOne(Setup &s)
{
    chooseTool("Station Email Panel");
    CStationAlertEmailDetails *form = s.admin.StationAlertEmailDetails();
    if (!QTest::qWaitFor([form] { return form->isVisible(); }))
        return nullptr;
    enterText(form->ui.stationIDlineEdit, "RadioOne");
    enterText(form->ui.stationPasswordlineEdit, "station123");
    return form;
}

class SlowNameService
{
public:
    SlowNameService(int delay, const QString &address)
    {
        HostResolver::set([state = m_state, delay, address](const QString &name) {
            ++state->asked;
            QElapsedTimer since;
            since.start();
            {
                QMutexLocker locker(&state->lock);
                while (!state->gone && since.elapsed() < delay)
                    state->wake.wait(&state->lock, qMax<qint64>(1, delay - since.elapsed()));
            }
            QHostInfo info;
            info.setHostName(name);
            if (address.isEmpty())
                info.setError(QHostInfo::HostNotFound);
            else
                info.setAddresses({QHostAddress(address)});
            ++state->answered;
            return info;
        });
    }
    ~SlowNameService()
    {
        HostResolver::set({});
        {
            QMutexLocker locker(&m_state->lock);
            m_state->gone = true;
            m_state->wake.wakeAll();
        }
        // Every look-up's thread has given its answer before the test goes on.
        QTRY_VERIFY2_WITH_TIMEOUT(allAnswered(), "a look-up of the name service did not end", 5000);
    }
    int asked() const { return m_state->asked; }
    bool allAnswered() const { return m_state->answered == m_state->asked; }

private:
    struct State {
        QMutex lock;
        QWaitCondition wake;
        bool gone = false;
        std::atomic<int> asked{0};
        std::atomic<int> answered{0};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The server takes longer over the statements of `when` ("BEFORE UPDATE ON
// chief") than an action may wait, past its slack: a press that waited for one
// would show.
bool slowOver(CentralTestDatabase &db, const QString &when)
{
    const int sleep = (kActionLimit + kSlack + 1000) / 1000;
    return db.exec(QString("CREATE TRIGGER slowly %1 FOR EACH ROW DO SLEEP(%2)").arg(when).arg(sleep));
}

// A new user's form filled in as an administrator types it.
void fillNewUser(Ui_qCreateUserDialog &ui)
{
    enterText(ui.qFirstNameEdit, "Dora");
    enterText(ui.qLastNameEdit, "Desk");
    enterText(ui.qORVIIDEdit, "dora2024");
    enterText(ui.qPassEdit, "Secret#99");
    enterText(ui.qRePassEdit, "Secret#99");
    enterText(ui.qEmailEdit, "dora@radio.example");
}

}

// The central database stops (a server stopped by a signal: connections taken,
// nothing answered) or slows down to a byte a second while the administration
// waits on it. Every action ends its wait at its bound, silence or trickle alike:
// a connect at the connect limit, an action's statements together at the action
// limit. The wait cursor shows meanwhile, the action says it did not get through
// with its own message, and its form stays with what was typed.
class TestDatabaseWaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Program::set(OrviProgram::Manager); }
    void boundedWaits_data();
    void boundedWaits();
    void slowStatementSaid_data();
    void slowStatementSaid();
    void panelWorksOnceDatabaseAnswers_data();
    void panelWorksOnceDatabaseAnswers();
    void hostLookupBounded_data();
    void hostLookupBounded();
    void secondRequestDuringAStatement_data();
    void secondRequestDuringAStatement();
    void lostCommitAnswerSettledByReading_data();
    void lostCommitAnswerSettledByReading();
    void lostAnswerSettledByReading_data();
    void lostAnswerSettledByReading();
    void createAgainAfterRunningOut();
    void createAgainAfterNotKnown_data();
    void createAgainAfterNotKnown();
    void lostConnectionSaid_data();
    void lostConnectionSaid();
};

void TestDatabaseWaits::boundedWaits_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("stall");          // DatabaseRelay::Mode
    QTest::addColumn<bool>("connectedFirst"); // the action's connection was open before the server stalled
    QTest::addColumn<int>("bound");
    QTest::addColumn<QString>("message");

    const int stopped = int(DatabaseRelay::Mode::Stopped);
    const int slow = int(DatabaseRelay::Mode::Trickling);
    const QString connectionError = "Connection Error..";
    QTest::newRow("sign-in, server stopped") << "sign-in" << stopped << false << kConnectLimit << connectionError;
    QTest::newRow("sign-in, server slow") << "sign-in" << slow << false << kConnectLimit << connectionError;
    QTest::newRow("sign-in again, server stopped") << "sign-in" << stopped << true << kActionLimit << connectionError;
    QTest::newRow("sign-in again, server slow") << "sign-in" << slow << true << kActionLimit << connectionError;
    QTest::newRow("station e-mail, server stopped") << "e-mail" << stopped << false << kConnectLimit
                                                    << connectionError;
    QTest::newRow("station e-mail again, server slow") << "e-mail" << slow << true << kActionLimit << connectionError;
    QTest::newRow("create user, server stopped") << "create" << stopped << true << kActionLimit
                                                 << "User not created. Please try again.";
    QTest::newRow("create user, server slow") << "create" << slow << true << kActionLimit
                                              << "User not created. Please try again.";
    QTest::newRow("edit profile, server slow") << "profile" << slow << true << kActionLimit
                                               << "Profile not updated. Please try again.";
    QTest::newRow("edit phonebook, server stopped") << "phonebook" << stopped << true << kActionLimit
                                                    << "Phonebook not updated. Please try again.";
    // A read whose failure the form shows by itself (empty fields) says it too.
    QTest::newRow("open profile, server stopped") << "open profile" << stopped << true << kActionLimit
                                                  << connectionError;
}

void TestDatabaseWaits::boundedWaits()
{
    QFETCH(QString, action);
    QFETCH(int, stall);
    QFETCH(bool, connectedFirst);
    QFETCH(int, bound);
    QFETCH(QString, message);
    Setup s;
    QVERIFY(s.db.isReady());
    auto stallServer = [&] { s.relay.setMode(DatabaseRelay::Mode(stall)); };
    Press press;
    bool openedEmpty = false;

    if (action == "sign-in") {
        if (connectedFirst) {
            bool listed = false;
            signInAs(s.dialogs, kGlobal, "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
                listed = ui.qStationMemberListWidget->count() == 3;
            });
            QVERIFY(listed);
            s.dialogs.clear();
        }
        chooseTool("Admin Panel");
        CAdminDetails *form = s.admin.AdminDetails();
        QTRY_VERIFY(form->isVisible());
        enterText(form->ui.adminIDlineEdit, "chief");
        enterText(form->ui.adminPasswordlineEdit, "chiefpass1");
        stallServer();
        press = timedClick(form->ui.qOkBtn);
        press.formKept = form->isVisible() && form->ui.adminIDlineEdit->text() == "chief"
                         && form->ui.adminPasswordlineEdit->text() == "chiefpass1";
    } else if (action == "e-mail") {
        CStationAlertEmailDetails *form = emailPanelForRadioOne(s);
        QVERIFY(form);
        enterText(form->ui.qAlertEmailLineEdit, "new@radio.example");
        if (connectedFirst) {
            click(form->ui.qApplyBtn);
            QCOMPARE(s.dialogs.messages().size(), 1);
            s.dialogs.clear();
        }
        stallServer();
        press = timedClick(form->ui.qApplyBtn);
        press.formKept = form->isVisible() && form->ui.stationIDlineEdit->text() == "RadioOne"
                         && form->ui.qAlertEmailLineEdit->text() == "new@radio.example";
    } else {
        s.dialogs.on("qCreateUserDialog", [&](QDialog *) {
            Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
            fillNewUser(ui);
            stallServer();
            press = timedClick(ui.qCreateAccountButton);
            press.formKept = s.admin.CreateUser()->dialog->isVisible() && ui.qORVIIDEdit->text() == "dora2024"
                             && ui.qPassEdit->text() == "Secret#99" && ui.qEmailEdit->text() == "dora@radio.example";
        });
        s.dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
            Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
            if (action == "open profile") {
                // Nothing typed to keep: the form comes up empty.
                openedEmpty = ui.qFirstNameEdit->text().isEmpty() && ui.qEmailEdit->text().isEmpty();
                return;
            }
            if (action == "phonebook") {
                click(ui.qManagePhonebook);
                return;
            }
            enterText(ui.qFirstNameEdit, "Annie");
            stallServer();
            press = timedClick(ui.qUpdateChanges);
            press.formKept = dialog->isVisible() && ui.qFirstNameEdit->text() == "Annie";
        });
        s.dialogs.on("qEditPhonebookDialog", [&](QDialog *dialog) {
            QListWidget *inBook = dialog->findChild<QListWidget *>("qPhonebookList");
            QListWidget *removed = dialog->findChild<QListWidget *>("qRemovePhList");
            QVERIFY(inBook && removed && inBook->count() == 2);
            inBook->scrollToItem(inBook->item(0));
            QTest::mouseClick(inBook->viewport(), Qt::LeftButton, Qt::NoModifier,
                              inBook->visualItemRect(inBook->item(0)).center());
            click(dialog->findChild<QAbstractButton *>("qInsertPB"));
            QCOMPARE(removed->count(), 1);
            stallServer();
            press = timedClick(dialog->findChild<QAbstractButton *>("qSaveChanges"));
            press.formKept = dialog->isVisible() && inBook->count() == 1 && removed->count() == 1;
        });
        signInAs(s.dialogs, kGlobal, "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
            if (action == "create") {
                click(ui.qAddUserToolButton);
                return;
            }
            selectItems(ui.qStationMemberListWidget, {"anna"});
            if (action != "open profile") {
                click(ui.qModifyUserToolButton);
                return;
            }
            stallServer();
            press = timedClick(ui.qModifyUserToolButton);
            press.formKept = openedEmpty;
        });
    }

    QVERIFY2(press.ms >= bound && press.ms < bound + kSlack,
             qPrintable(QString("held %1 ms, bound %2 ms").arg(press.ms).arg(bound)));
    QVERIFY(press.cursorShown > 0);
    QVERIFY(s.dialogs.messages().contains(message));
    QVERIFY(press.formKept);
}

void TestDatabaseWaits::slowStatementSaid_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("slowTrigger");   // what the server takes long over
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("station e-mail update")
        << "e-mail" << "BEFORE UPDATE ON stationmon"
        << QStringList{"No answer from the database: it is not known whether the Email Alert Choice was updated."};
    // The first phonebook's update may still be carried out; the two after it
    // were never sent.
    QTest::newRow("new names into the phonebooks")
        << "profile" << "BEFORE UPDATE ON chief"
        << QStringList{"The new names were not written into these phonebooks:\nanna: the database did not answer\n"
                       "benny: the database did not answer\n\nNo answer from the database: it is not known whether "
                       "the new names were written into these phonebooks:\nchief"};
    QTest::newRow("new user's phonebook rows") << "create" << "BEFORE INSERT ON chief"
                                               << QStringList{"User successfully created.", "Connection Error.."};
}

// One statement of an action, one whose failure the action would pass over in
// silence, takes the server longer than the action may wait: the action ends at
// its limit with the wait cursor shown, and says that the database did not
// answer. The server goes on with the statement, which may still be carried out:
// a change the action waited for is said to be not known.
void TestDatabaseWaits::slowStatementSaid()
{
    QFETCH(QString, action);
    QFETCH(QString, slowTrigger);
    QFETCH(QStringList, messages);
    Setup s;
    QVERIFY(s.db.isReady());
    WebStandin web;
    QVERIFY(web.start());
    Config::setOverride("Web/AlertHost", web.baseUrl());
    QVERIFY(slowOver(s.db, slowTrigger));
    // The statement the press gave up on would hold the test's database until it
    // ends.
    const auto stopStatement = qScopeGuard([&s] {
        for (const QStringList &id : s.db.rows("SELECT id FROM information_schema.processlist "
                                               "WHERE db = DATABASE() AND id <> CONNECTION_ID()"))
            s.db.exec("KILL QUERY " + id.value(0));
    });
    Press press;

    if (action == "e-mail") {
        CStationAlertEmailDetails *form = emailPanelForRadioOne(s);
        QVERIFY(form);
        press = timedClick(form->ui.qApplyBtn);
    } else {
        // The new user's phonebook rows are a wait of their own, after the
        // creation has been confirmed; the wait ends with its message.
        QElapsedTimer rowsWait;
        std::unique_ptr<WaitCursorWatch> rowsCursor;
        s.dialogs.whileMessage([&](QDialog *box) {
            auto *message = qobject_cast<CMsgBox *>(box);
            const QString text = message ? message->textLabel()->text() : QString();
            if (text == "User successfully created.") {
                rowsCursor = std::make_unique<WaitCursorWatch>();
                rowsWait.start();
            } else if (text == "Connection Error.." && rowsWait.isValid()) {
                press.ms = rowsWait.elapsed();
                rowsCursor->stop();
                press.cursorShown = rowsCursor->times();
            }
        });
        s.dialogs.on("qCreateUserDialog", [&](QDialog *) {
            fillNewUser(s.admin.CreateUser()->ui);
            click(s.admin.CreateUser()->ui.qCreateAccountButton);
        });
        s.dialogs.on("qEditProfileDialog", [&](QDialog *) {
            Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
            enterText(ui.qFirstNameEdit, "Annie");
            press = timedClick(ui.qUpdateChanges);
        });
        signInAs(s.dialogs, kGlobal, "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
            if (action == "create") {
                click(ui.qAddUserToolButton);
                return;
            }
            selectItems(ui.qStationMemberListWidget, {"anna"});
            click(ui.qModifyUserToolButton);
        });
    }

    QVERIFY2(press.ms >= kActionLimit && press.ms < kActionLimit + kSlack,
             qPrintable(QString("held %1 ms, bound %2 ms").arg(press.ms).arg(kActionLimit)));
    QVERIFY(press.cursorShown > 0);
    QCOMPARE(s.dialogs.messages(), messages);
}

void TestDatabaseWaits::panelWorksOnceDatabaseAnswers_data()
{
    QTest::addColumn<QString>("action");   // what runs out, and is pressed again
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("worked");   // the second press's message; empty: none

    QTest::newRow("update, then update") << "profile" << "Profile not updated. Please try again." << QString();
    QTest::newRow("update, then modify") << "modify" << "Profile not updated. Please try again." << QString();
    QTest::newRow("create, then create") << "create" << "User not created. Please try again."
                                         << "User successfully created.";
}

// One press of the open panel runs out on a stopped server, which then runs
// again: the next press connects afresh and gets through, without signing in
// again.
void TestDatabaseWaits::panelWorksOnceDatabaseAnswers()
{
    QFETCH(QString, action);
    QFETCH(QString, failed);
    QFETCH(QString, worked);
    Setup s;
    QVERIFY(s.db.isReady());
    Press firstPress;
    QStringList afterFirst;
    bool formClosed = false;
    QString reopened;

    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillNewUser(ui);
        s.relay.setMode(DatabaseRelay::Mode::Stopped);
        firstPress = timedClick(ui.qCreateAccountButton);
        afterFirst = s.dialogs.messages();
        s.relay.setMode(DatabaseRelay::Mode::Running);
        click(ui.qCreateAccountButton);
        formClosed = !dialog->isVisible();
    });
    bool edited = false;
    s.dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
        Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
        if (edited) {
            reopened = ui.qFirstNameEdit->text() + " " + ui.qLastNameEdit->text();
            click(ui.qCancelChanges);
            return;
        }
        edited = true;
        enterText(ui.qFirstNameEdit, "Annie");
        s.relay.setMode(DatabaseRelay::Mode::Stopped);
        firstPress = timedClick(ui.qUpdateChanges);
        afterFirst = s.dialogs.messages();
        s.relay.setMode(DatabaseRelay::Mode::Running);
        if (action == "profile") {
            click(ui.qUpdateChanges);
            formClosed = !dialog->isVisible();
        } else {
            click(ui.qCancelChanges);
        }
    });
    signInAs(s.dialogs, kGlobal, "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
        if (action == "create") {
            click(ui.qAddUserToolButton);
            return;
        }
        selectItems(ui.qStationMemberListWidget, {"anna"});
        click(ui.qModifyUserToolButton);
        if (action == "modify")
            click(ui.qModifyUserToolButton);
    });

    // The first press did run out at the limit.
    QVERIFY2(firstPress.ms >= kActionLimit && firstPress.ms < kActionLimit + kSlack,
             qPrintable(QString("held %1 ms").arg(firstPress.ms)));
    QCOMPARE(afterFirst, QStringList{failed});
    QStringList said{failed};
    if (!worked.isEmpty())
        said << worked;
    QCOMPARE(s.dialogs.messages(), said);
    if (action == "create") {
        QVERIFY(formClosed);
        QCOMPARE(s.db.value("SELECT rpid FROM subscriber WHERE username = 'dora2024'"), QStringLiteral("RadioOne"));
    } else if (action == "profile") {
        QVERIFY(formClosed);
        QCOMPARE(s.db.value("SELECT first_name FROM subscriber WHERE username = 'anna'"), QStringLiteral("Annie"));
    } else {
        const QList<QStringList> anna = s.db.rows("SELECT first_name, last_name FROM subscriber WHERE username = 'anna'");
        QCOMPARE(anna.size(), 1);
        QCOMPARE(reopened, anna.first().join(' '));
    }
}

void TestDatabaseWaits::hostLookupBounded_data()
{
    QTest::addColumn<int>("answerAfter");   // ms; the name service's answer, 127.0.0.1
    QTest::addColumn<bool>("signedIn");

    QTest::newRow("name service silent") << kSilentNames << false;
    QTest::newRow("name service answers after the bound") << kLookupLimit + 1500 << false;
    QTest::newRow("name service answers in time") << 300 << true;
}

// The database server is named by a host name, which the name service is slow to
// look up or never does. The sign-in waits for it up to the look-up's own bound,
// with the wait cursor, and then says that it could not connect, as for a name
// the name service does not know; its form stays with what was typed. An answer
// that comes later is dropped; one in time signs in.
void TestDatabaseWaits::hostLookupBounded()
{
    QFETCH(int, answerAfter);
    QFETCH(bool, signedIn);
    Setup s;
    QVERIFY(s.db.isReady());
    Timings::set(Timings::HostLookup, kLookupLimit);
    Config::setOverride("Database/GlobalHost", "db.orvi.example");
    bool panelShown = false;
    s.dialogs.on("qAdminPanelDialog", [&](QDialog *) { panelShown = true; });
    Press press;
    {
        SlowNameService names(answerAfter, "127.0.0.1");
        chooseTool("Admin Panel");
        CAdminDetails *form = s.admin.AdminDetails();
        QTRY_VERIFY(form->isVisible());
        enterText(form->ui.adminIDlineEdit, "chief");
        enterText(form->ui.adminPasswordlineEdit, "chiefpass1");
        chooseItem(form->ui.ServercomboBox, kGlobal);
        press = timedClick(form->ui.qOkBtn);
        press.formKept = form->isVisible() && form->ui.adminIDlineEdit->text() == "chief";
        QCOMPARE(names.asked(), 1);
        if (!signedIn && answerAfter < kSilentNames)
            QTRY_VERIFY2_WITH_TIMEOUT(names.allAnswered(), "the late answer did not come", answerAfter + kSlack);
    }
    Config::setOverride("Database/GlobalHost", "127.0.0.1");

    QCOMPARE(panelShown, signedIn);
    if (signedIn) {
        QVERIFY(!s.dialogs.messages().contains("Connection Error.."));
        return;
    }
    QVERIFY2(press.ms >= kLookupLimit && press.ms < kLookupLimit + kSlack,
             qPrintable(QString("held %1 ms, bound %2 ms").arg(press.ms).arg(kLookupLimit)));
    QVERIFY(press.cursorShown > 0);
    QCOMPARE(s.dialogs.messages(), QStringList{"Connection Error.."});
    QVERIFY(press.formKept);
}

void TestDatabaseWaits::secondRequestDuringAStatement_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("SIGTERM, then SIGTERM") << int(SIGTERM) << int(SIGTERM);
    QTest::newRow("SIGTERM, then SIGINT") << int(SIGTERM) << int(SIGINT);
}

// Two requests of the system to end the manager while Station Email Alert's
// Apply waits for a stopped server: the second, which comes while the first
// still waits to be taken, ends the manager at once with 0, long before the
// wait's own bound; without it the first ends the manager once the wait is over.
void TestDatabaseWaits::secondRequestDuringAStatement()
{
    QFETCH(int, first);
    QFETCH(int, second);
    const int limit = 20000;
    Setup s;
    QVERIFY(s.db.isReady());
    Timings::set(Timings::DatabaseConnect, limit);
    Timings::set(Timings::DatabaseReply, limit);
    InstallWaysOut(s.manager.window());
    // The later tests of this process are asked to end by nobody, and their waits
    // run: the window's close leaves the application's event loop, which start-up
    // would be running, so it runs here for a moment to take that exit.
    const auto removed = qScopeGuard([] {
        QuitSignals::Remove();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    });
    RecordedImmediateEnd recorded;
    CStationAlertEmailDetails *form = emailPanelForRadioOne(s);
    QVERIFY(form);
    enterText(form->ui.qAlertEmailLineEdit, "new@radio.example");
    s.relay.setMode(DatabaseRelay::Mode::Stopped);
    {
        // Once both have gone the server goes on, and with it the process the
        // immediate end would have ended.
        TwoEndRequests requests(first, second, TwoEndRequests::Apart, limit, [&] { s.relay.setMode(DatabaseRelay::Mode::Running); });
        click(form->ui.qApplyBtn);
        requests.join();
        QVERIFY2(requests.secondAt() >= 0, "the database's wait did not show");
        QCOMPARE(requests.codeAfterSecond(), 0);
        QVERIFY2(requests.secondAt() < limit / 2, qPrintable(QString::number(requests.secondAt())));
    }
    QTRY_VERIFY2(!s.manager.window()->isVisible(), "the first request did not end the manager");
    // What start-up does once the event loop is left.
    s.manager.window()->EndOfRun();
}

void TestDatabaseWaits::lostCommitAnswerSettledByReading_data()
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
    QTest::newRow("create, global, answer held") << "create" << 0 << held << true << true << createUnknown;
    QTest::newRow("create, North America, answer lost") << "create" << 1 << answer << true << true << created;
    QTest::newRow("create, North America, COMMIT lost") << "create" << 1 << statement << true << false << notCreated;
    QTest::newRow("phonebook, answer lost") << "phonebook" << 0 << answer << true << true << "";
    QTest::newRow("phonebook, COMMIT lost") << "phonebook" << 0 << statement << true << false
                                            << "Phonebook not updated. Please try again.";
    QTest::newRow("phonebook, answer held")
        << "phonebook" << 0 << held << true << true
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
void TestDatabaseWaits::lostCommitAnswerSettledByReading()
{
    QFETCH(QString, action);
    QFETCH(int, serverIndex);
    QFETCH(int, loss);
    QFETCH(bool, serverHears);
    QFETCH(bool, carriedOut);
    QFETCH(QString, message);
    Setup s(serverIndex);
    QVERIFY(s.db.isReady());
    s.relay.setServerHearsCuts(serverHears);
    WebStandin web;
    QVERIFY(servesWebHosts(web));
    const QStringList said = message.isEmpty() ? QStringList() : QStringList{message};
    Press press;
    QStringList afterPress, listed;

    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillNewUser(ui);
        s.relay.loseCommit(DatabaseRelay::CommitLoss(loss));
        press = timedClick(ui.qCreateAccountButton);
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

    // Settled within the press's one bound, whatever became of the COMMIT.
    QVERIFY2(press.ms >= 0 && press.ms < kActionLimit + kSlack, qPrintable(QString("held %1 ms").arg(press.ms)));
    QCOMPARE(afterPress, said);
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
        QVERIFY(web.requests().isEmpty());
    const QString one = carriedOut ? QStringLiteral("1") : QStringLiteral("0");
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM subscriber WHERE username = 'dora2024'"), one);
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM orvimon WHERE orviid = 'dora2024'"), one);
    QCOMPARE(s.db.value("SELECT COUNT(*) FROM userstatus WHERE username = 'dora2024'"), one);
    if (serverIndex == 0)
        QCOMPARE(s.db.tableExists("dora2024"), carriedOut);
}

void TestDatabaseWaits::lostAnswerSettledByReading_data()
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
    QTest::newRow("profile, answer held")
        << "profile" << held << true << true
        << "No answer from the database: it is not known whether the profile was updated.";
    QTest::newRow("e-mail, answer lost") << "e-mail" << answer << true << true << emailDone;
    // An update surely not carried out because its connection was lost is one
    // the database did not answer.
    QTest::newRow("e-mail, statement lost") << "e-mail" << statement << true << false << "Connection Error..";
    QTest::newRow("e-mail, answer held")
        << "e-mail" << held << true << true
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
void TestDatabaseWaits::lostAnswerSettledByReading()
{
    QFETCH(QString, action);
    QFETCH(int, loss);
    QFETCH(bool, serverHears);
    QFETCH(bool, carriedOut);
    QFETCH(QString, message);
    // The relay finds the statement by a value it carries, which only the North
    // America server's connections show in the clear.
    Setup s(1);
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
    // Settled within the press's one bound, whatever became of the statement.
    QVERIFY2(press.ms >= 0 && press.ms < kActionLimit + kSlack, qPrintable(QString("held %1 ms").arg(press.ms)));
    QCOMPARE(afterPress, said);
}

// A Create that runs out part-way, once the new user's phonebook table is made,
// has no time left to drop it: the table stays, empty. Create pressed again once
// the server is itself again takes that table as the new user's.
void TestDatabaseWaits::createAgainAfterRunningOut()
{
    Setup s;
    QVERIFY(s.db.isReady());
    WebStandin web;
    QVERIFY(web.start());
    Config::setOverride("Web/AlertHost", web.baseUrl());
    QVERIFY(slowOver(s.db, "BEFORE INSERT ON orvimon"));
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

void TestDatabaseWaits::createAgainAfterNotKnown_data()
{
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<bool>("serverHears");   // the server hears that the first press's connection was cut

    QTest::newRow("global") << 0 << true;
    QTest::newRow("North America") << 1 << true;
    // The server keeps the session that sent the COMMIT, with the ID's turn.
    QTest::newRow("global, session kept") << 0 << false;
}

// The answer to a new user's COMMIT is held back for the whole of the press,
// which says that it is not known whether the user was created. Create pressed
// again, with another password, e-mail and first name typed, finds the user that
// press wrote: the ID exists, and nothing follows a creation (the panel, the
// phonebooks, the account service's request, the ID-created alert). The database
// holds the user as the first press typed him.
void TestDatabaseWaits::createAgainAfterNotKnown()
{
    QFETCH(int, serverIndex);
    QFETCH(bool, serverHears);
    Setup s(serverIndex);
    QVERIFY(s.db.isReady());
    s.relay.setServerHearsCuts(serverHears);
    WebStandin web;
    QVERIFY(servesWebHosts(web));
    QStringList afterFirst, listed;
    bool formKept = false;
    s.dialogs.on("qCreateUserDialog", [&](QDialog *dialog) {
        Ui_qCreateUserDialog &ui = s.admin.CreateUser()->ui;
        fillNewUser(ui);
        s.relay.loseCommit(DatabaseRelay::CommitLoss::HeldAnswer);
        click(ui.qCreateAccountButton);
        afterFirst = s.dialogs.messages();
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
    QVERIFY(web.requests().isEmpty());
}

void TestDatabaseWaits::lostConnectionSaid_data()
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
    QTest::newRow("new user's phonebook rows, one refused")
        << "create" << 0 << "BEFORE INSERT ON chief FOR EACH ROW " + refuse << ""
        << QStringList{"User successfully created."};
}

// A statement whose failure the action would pass over in silence loses its
// connection: the server kills it, or it is cut on the way. The action says so
// as it says a statement that got no answer in time, and names the phonebook
// that keeps the old names; a statement the server refused stays unsaid. The
// statements after it run on a fresh connection.
void TestDatabaseWaits::lostConnectionSaid()
{
    QFETCH(QString, action);
    QFETCH(int, serverIndex);
    QFETCH(QString, trigger);
    QFETCH(QString, marker);
    QFETCH(QStringList, messages);
    Setup s(serverIndex);
    QVERIFY(s.db.isReady());
    WebStandin web;
    QVERIFY(servesWebHosts(web));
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
            if (action == "create") {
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

QTEST_MAIN(TestDatabaseWaits)
#include "tst_database_waits.moc"
