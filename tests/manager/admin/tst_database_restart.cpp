#include "AdminTestKit.h"
#include "CentralTestDatabase.h"
#include "DatabaseWaitKit.h"
#include "EditProfileDialog.h"
#include "AdminPanelDialog.h"
#include "Program.h"
#include "StationAdmin.h"
#include "TestEnv.h"
#include "Timings.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QtTest>

#include <chrono>
#include <functional>
#include <thread>

// The central server restarts while the administrator's panel is open: the
// statement that meets the dropped connection fails, says so and lets the
// connection go; the panel's next press connects afresh, and so does the next
// sign-in. The server it restarts is one of its own, in a folder of its own, so
// that the other tests' server stays up beside it.
class TestDatabaseRestart : public QObject
{
    Q_OBJECT

    // A folder of its own beside the other tests' server's, used again by the
    // next run: its start stops a server a killed run left there (which the
    // test's end has ended already) and replaces its data.
    const QString m_server = QStringLiteral(ORVI_DATABASE_DIR "-restart");

    bool script(const QString &command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(ORVI_DATABASE_SCRIPTS "/db.sh"), {command, m_server});
        return p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        Program::set(OrviProgram::Manager);
        qputenv("ORVI_TEST_DATABASE_DIR", QFile::encodeName(m_server));
        QVERIFY(script(QStringLiteral("start")));
    }
    // Also after a failed check or a start that went only half way.
    void cleanupTestCase() { script(QStringLiteral("stop")); }
    void reconnectsAfterRestart();
    void settlementWaitsForTheServer_data();
    void settlementWaitsForTheServer();
};

void TestDatabaseRestart::reconnectsAfterRestart()
{
    ManagerWindow m(adminStart());
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    fillStations(db);
    StationAdmin &admin = managerAdmin();
    AdminDialogs dialogs;
    QList<QStringList> profiles;
    dialogs.on("qEditProfileDialog", [&](QDialog *) {
        Ui_qEditProfileDialog &ui = admin.EditProfile()->ui;
        profiles << QStringList{ui.qFirstNameEdit->text(), ui.qLastNameEdit->text(), ui.qEmailEdit->text()};
        click(ui.qCancelChanges);
    });
    QStringList before;
    signInAs(dialogs, "JUX Labs Global Server", "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
        before = itemTexts(ui.qStationMemberListWidget);
        QVERIFY(CentralTestDatabase::restartServer());
        selectItems(ui.qStationMemberListWidget, {"anna"});
        click(ui.qModifyUserToolButton);
        click(ui.qModifyUserToolButton);
    });
    QCOMPARE(before, QStringList({"chief", "anna", "benny"}));
    QCOMPARE(profiles, QList<QStringList>({{"", "", ""}, {"Anna", "Field", "anna@radio.example"}}));

    QStringList after;
    signInAs(dialogs, "JUX Labs Global Server", "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
        after = itemTexts(ui.qStationMemberListWidget);
    });
    QCOMPARE(after, before);
    QCOMPARE(dialogs.messages(), QStringList{"Connection Error.."});
}

void TestDatabaseRestart::settlementWaitsForTheServer_data()
{
    QTest::addColumn<bool>("carriedOut");   // the server carried the update out before it went
    QTest::addColumn<int>("backAfterMs");   // how long the server stays stopped; -1: it does not come back
    QTest::addColumn<int>("settlingMs");    // the connect's bound, which the settlement has past the press's
    QTest::addColumn<QString>("message");   // empty: none, the form closes

    // Far more than a restart takes, also on a busy machine.
    const int long_ = 60000;
    QTest::newRow("carried out, server back") << true << 2000 << long_ << QString();
    QTest::newRow("not carried out, server back") << false << 2000 << long_
                                                 << QStringLiteral("Profile not updated. Please try again.");
    QTest::newRow("carried out, server not back")
        << true << -1 << 3000
        << QStringLiteral("No answer from the database: it is not known whether the profile was updated.");
}

// The server stops while Update's write waits for its answer, carried out or not
// yet, and refuses connects from then on. The press keeps trying to connect
// within its bound: a server started again a few seconds later is read, and what
// it holds is said; one that does not come back leaves it not known at the bound.
void TestDatabaseRestart::settlementWaitsForTheServer()
{
    QFETCH(bool, carriedOut);
    QFETCH(int, backAfterMs);
    QFETCH(int, settlingMs);
    QFETCH(QString, message);
    Setup s(1);
    QVERIFY(s.db.isReady());
    constexpr int kReply = 5000;
    Timings::set(Timings::DatabaseReply, kReply);
    Timings::set(Timings::DatabaseConnect, settlingMs);
    const QString address = "annie.rose@radio.example";
    if (!carriedOut)
        QVERIFY(s.db.exec("CREATE TRIGGER slowly BEFORE UPDATE ON subscriber FOR EACH ROW DO SLEEP(600)"));
    // Whether the update is where the row wants it when the server goes.
    const std::function<bool()> ready = carriedOut ? std::function<bool()>([&] {
        return s.db.value("SELECT email_address FROM subscriber WHERE username = 'anna'") == address;
    })
                                                   : std::function<bool()>([&] {
        return s.db.value(QString("SELECT COUNT(*) FROM information_schema.processlist WHERE db = '%1' AND "
                                  "state = 'User sleep'")
                              .arg(s.db.name()))
               == QLatin1String("1");
    });

    std::atomic<bool> wentAsWanted{false};
    std::atomic<qint64> stoppedFor{-1};
    Press press;
    QStringList afterPress;
    s.dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
        Ui_qEditProfileDialog &ui = s.admin.EditProfile()->ui;
        enterText(ui.qFirstNameEdit, "Annie");
        enterText(ui.qEmailEdit, address);
        if (carriedOut)
            s.relay.loseAnswer(DatabaseRelay::CommitLoss::HeldAnswer, address.toLatin1());
        // The server goes, and comes back, beside the press.
        std::thread server([&] {
            QElapsedTimer waited;
            waited.start();
            while (!ready() && waited.elapsed() < 10000)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            wentAsWanted = ready();
            s.relay.setDown(true);
            QElapsedTimer down;
            down.start();
            if (!script(QStringLiteral("stop")) || backAfterMs < 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(backAfterMs));
            if (script(QStringLiteral("restart")) && s.relay.setDown(false))
                stoppedFor = down.elapsed();
        });
        press = timedClick(ui.qUpdateChanges);
        server.join();
        press.formKept = dialog->isVisible() && ui.qEmailEdit->text() == address;
        afterPress = s.dialogs.messages();
        if (dialog->isVisible())
            click(ui.qCancelChanges);
    });
    signInAs(s.dialogs, kServers.at(1), "chief", "chiefpass1", false, [&](Ui_qAdminPanelDialog &ui) {
        selectItems(ui.qStationMemberListWidget, {"anna"});
        click(ui.qModifyUserToolButton);
    });
    // What the database holds is read once it is up again.
    if (backAfterMs < 0)
        QVERIFY(script(QStringLiteral("restart")));

    QVERIFY2(wentAsWanted, carriedOut ? "the update was not carried out" : "the update did not reach the server");
    QCOMPARE(afterPress, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(press.formKept, !message.isEmpty());
    QCOMPARE(s.db.rows("SELECT first_name, email_address FROM subscriber WHERE username = 'anna'").value(0),
             carriedOut ? QStringList({"Annie", address}) : QStringList({"Anna", "anna@radio.example"}));
    const qint64 bound = kReply + settlingMs;
    if (backAfterMs >= 0) {
        // Read once the server was back, well within the bound.
        QVERIFY2(stoppedFor >= backAfterMs, "the server did not come back");
        QVERIFY2(press.ms >= stoppedFor && press.ms < bound, qPrintable(QString("held %1 ms").arg(press.ms)));
    } else {
        // Tried to the end of the bound.
        QVERIFY2(press.ms >= bound - 100 && press.ms < bound + kSlack, qPrintable(QString("held %1 ms").arg(press.ms)));
    }
}

QTEST_MAIN(TestDatabaseRestart)
#include "tst_database_restart.moc"
