#include "AdminPanelDialog.h"
#include "CAdminDetails.h"
#include "CMsgBox.h"
#include "CStationAlertEmailDetails.h"
#include "Config.h"
#include "CreateUserDialog.h"
#include "DatabaseWaitKit.h"
#include "EditProfileDialog.h"
#include "EndRequests.h"
#include "HostResolver.h"
#include "ManagerStart.h"
#include "Program.h"
#include "ServerDialog.h"
#include "StationAdmin.h"
#include "TestEnv.h"
#include "Timings.h"
#include "WaitCursorWatch.h"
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

// A host name look-up ends at this limit, well before a connect would.
const int kLookupLimit = 600;
// A silent name service answers only after this long.
const int kSilentNames = 10000;

// A name service in place of the system's for as long as it lives: it answers
// every name with `address` after `delay` ms, or, once gone, at once. Even a
// silent one answers after a while (kSilentNames), so that a wait it held
// without a bound would fail the test instead of hanging it.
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
    QTest::newRow("create user, North America, server stopped")
        << "create, North America" << stopped << true << kActionLimit << "User not created. Please try again.";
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
    const int serverIndex = action.endsWith(", North America") ? 1 : 0;
    action.remove(", North America");
    Setup s(serverIndex);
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
        signInAs(s.dialogs, kServers.at(serverIndex), "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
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

    // A change given up on has a connect's bound more, to be settled.
    const int bound = action == "create" ? kActionLimit : kActionLimit + kConnectLimit;
    QVERIFY2(press.ms >= bound && press.ms < bound + kSlack,
             qPrintable(QString("held %1 ms, bound %2 ms").arg(press.ms).arg(bound)));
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
        roomForThePress();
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
        roomForThePress();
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

QTEST_MAIN(TestDatabaseWaits)
#include "tst_database_waits.moc"
