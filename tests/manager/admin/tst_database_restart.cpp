#include "AdminTestKit.h"
#include "CentralTestDatabase.h"
#include "EditProfileDialog.h"
#include "AdminPanelDialog.h"
#include "Program.h"
#include "StationAdmin.h"
#include "TestEnv.h"

#include <QListWidget>
#include <QtTest>

// The central server restarts while the administrator's panel is open: the
// statement that meets the dropped connection fails, says so and lets the
// connection go; the panel's next press connects afresh, and so does the next
// sign-in.
class TestDatabaseRestart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Program::set(OrviProgram::Manager); }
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
