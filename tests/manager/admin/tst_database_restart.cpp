#include "AdminTestKit.h"
#include "CentralTestDatabase.h"
#include "EditProfileDialog.h"
#include "AdminPanelDialog.h"
#include "Program.h"
#include "StationAdmin.h"
#include "TestEnv.h"

#include <QListWidget>
#include <QProcess>
#include <QtTest>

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

QTEST_MAIN(TestDatabaseRestart)
#include "tst_database_restart.moc"
