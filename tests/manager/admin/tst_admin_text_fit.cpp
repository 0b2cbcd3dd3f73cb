#include "AdminPanelDialog.h"
#include "AdminTestKit.h"
#include "CAdminDetails.h"
#include "CentralTestDatabase.h"
#include "EditProfileDialog.h"
#include "StationAdmin.h"
#include "TextFit.h"

#include <QListWidget>
#include <QtTest>

// The administration's dialogs, which need the central database, opened one by
// one as the administrator opens them and looked at as the manager's text
// census looks at its windows: the sign-in dialog, the panel, "Create Account"
// from "Add User", "Edit Profile" from "Modify" and the phone book editor from
// its "Manage Phonebook". No text is cut by a widget it lies in or runs into a
// neighbour's text or a box's title, and no widget reaches past its window.
class TstAdminTextFit : public QObject
{
    Q_OBJECT

    // What the forms' own geometry cuts with the named fonts' metrics (the
    // faces drawn here have the same widths; bold ones are a little narrower, so
    // a bold text a form cuts by a pixel or two may fit here):
    // "<object name> <detail>", and why.
    const QHash<QString, QString> cutByTheForm = {
        {"qAdminDetailsFrame (QFrame) in the window", "the sign-in dialog's frame (0, 0, 301, 211) is a pixel wider "
                                                      "than the 300-pixel dialog"},
        {"qCreateUserHelpLabel (QLabel) \"Help\"", "the panel's help link (127, 70, 21, 16) is two pixels short of "
                                                 "its word"},
    };

    QStringList all;     // what the census found
    QStringList shown;   // what the dialogs it looked at show

private slots:
    void census()
    {
        ManagerWindow m(adminStart());
        CentralTestDatabase db(0);
        QVERIFY(db.isReady());
        fillStations(db, 0);
        StationAdmin &admin = managerAdmin();
        AdminDialogs dialogs;
        QStringList looked;
        const auto look = [&](QWidget *dialog) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            all += LookAt(dialog);
            shown += ShownTexts(dialog);
            looked << dialog->objectName();
        };
        dialogs.on("qCreateUserDialog", look);
        dialogs.on("qEditPhonebookDialog", look);
        dialogs.on("qEditProfileDialog", [&](QDialog *dialog) {
            look(dialog);
            click(admin.EditProfile()->ui.qManagePhonebook);
        });
        chooseTool("Admin Panel");
        QTRY_VERIFY(admin.AdminDetails()->isVisible());
        look(admin.AdminDetails());
        signInAs(dialogs, "JUX Labs Global Server", "chief", "chiefpass1", false,
                 [&](Ui_qAdminPanelDialog &ui) {
                     look(admin.AdminPanel()->dialog);
                     click(ui.qAddUserToolButton);
                     selectItems(ui.qStationMemberListWidget, {"anna"});
                     click(ui.qModifyUserToolButton);
                 });
        QCOMPARE(looked, QStringList({"AdminDetailsSettingDialog", "qAdminPanelDialog", "qCreateUserDialog",
                                      "qEditProfileDialog", "qEditPhonebookDialog"}));
        const QStringList cut = UnknownCuts(all, cutByTheForm.keys());
        for (const QString &entry : cut)
            qWarning().noquote() << entry;
        QVERIFY2(cut.isEmpty(), qPrintable("cut or crowded:\n" + cut.join('\n')));
    }

    // Captions in point sizes, as the census saw them, drawn whole.
    void captionsFit_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("administrator, 12 pt") << "qAdminPanelDialog" << "qAdminPanelLabel" << "Administrator: ";
    }
    void captionsFit()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, text);
        const QString why = NotSeenWhole(shown, all, window, name, text);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

QTEST_MAIN(TstAdminTextFit)
#include "tst_admin_text_fit.moc"
