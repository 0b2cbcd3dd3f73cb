#include <QtTest>

#include "AccountDialogs.h"
#include "AccountSlots.h"
#include "AccountTestKit.h"
#include "LocalFiles.h"
#include "TestEnv.h"

#include <QDir>

// Field checks of the account forms, driven through their real widgets.
class TstAccountFieldChecks : public QObject
{
    Q_OBJECT
    TestEnv env;

    struct CreateEntry {
        QString first = "Ann Lee", last = "Smith", id = "annlee7", pass = "s3cret#1", repass = "s3cret#1",
                email = "ann.lee@radio-one.fm";
    };

    // Runs the create-account dialog through its opener and presses Create once per entry.
    static CreateAccountForm *runCreate(ScriptedDialogs &dialogs, CreateAccountForm *&holder,
                                        const AccountContext &context, const QList<CreateEntry> &entries)
    {
        whenShown(dialogs, "qCreateUserDialog", [&holder, entries](QDialog *) {
            for (const CreateEntry &e : entries) {
                typeInto(holder->qFirstNameEdit, e.first);
                typeInto(holder->qLastNameEdit, e.last);
                typeInto(holder->qORVIIDEdit, e.id);
                typeInto(holder->qPassEdit, e.pass);
                typeInto(holder->qRePassEdit, e.repass);
                typeInto(holder->qEmailEdit, e.email);
                click(holder->qCreateAccountButton);
            }
        });
        AccountSlots::CreateUserID(holder, context, QString());
        return holder;
    }

private slots:
    void createAccount_data()
    {
        QTest::addColumn<QString>("field");   // which entry the row changes
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hint");    // hint label that must report, empty when accepted
        QTest::addColumn<QString>("message");
        auto ok = [](const char *row, const char *field, const QString &value) {
            QTest::newRow(row) << field << value << QString() << "User not created. Please try again.";
        };
        auto bad = [](const char *row, const char *field, const QString &value, const char *hint, const char *msg) {
            QTest::newRow(row) << field << value << hint << msg;
        };
        ok("valid entry", "first", "Ann Lee");
        bad("comma inside a name", "first", "Ann,Marie", "qFirstNameErrLbl", "Fill First Name correctly.");
        bad("first name begins with a blank", "first", " Ann", "qFirstNameErrLbl", "Fill First Name correctly.");
        bad("first name with a hyphen", "first", "Ann-Marie", "qFirstNameErrLbl", "Fill First Name correctly.");
        bad("empty last name", "last", "", "qLastNameErrLbl", "Fill Last Name correctly.");
        bad("id beginning with _", "id", "_annlee", "qORVIIDErrLbl", "Fill ORVI ID correctly.");
        bad("id with a dot", "id", "ann.lee", "qORVIIDErrLbl", "Fill ORVI ID correctly.");
        bad("id of 3", "id", "ann", "qORVIIDErrLbl", "Should be > 3 & < 33 characters.");
        ok("id of 4", "id", "ann4");
        ok("id of 32", "id", QString(32, 'a'));
        bad("id of 33", "id", QString(33, 'a'), "qORVIIDErrLbl", "Should be > 3 & < 33 characters.");
        bad("password with !", "pass", "secret!1", "qPassErrLbl", "Fill Password correctly.");
        bad("password of 4", "pass", "abcd", "qPassErrLbl", "Should be > 4 & < 25 characters.");
        ok("password of 25", "pass", QString(25, 'p'));
        bad("password of 26", "pass", QString(26, 'p'), "qPassErrLbl", "Should be > 4 & < 25 characters.");
        bad("re-typed differs", "repass", "s3cret#2", "qRePassErrLbl", "Passwords do not match.");
        bad("one-letter ending", "email", "ann@radio.f", "qEmailErrLbl", "Fill Email correctly.");
        bad("no @", "email", "ann.radio.fm", "qEmailErrLbl", "Fill Email correctly.");
    }
    void createAccount()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, hint);
        QFETCH(QString, message);
        CreateEntry e;
        QString *target = field == "first" ? &e.first : field == "last" ? &e.last : field == "id" ? &e.id
                        : field == "pass" ? &e.pass : field == "repass" ? &e.repass : &e.email;
        *target = value;
        if (field == "pass")
            e.repass = value;

        ScriptedDialogs dialogs;
        CreateAccountForm *holder = nullptr;
        AccountContext context;
        context.picturesFolder = env.appData() + "/pictures";
        QDir().mkpath(context.picturesFolder);
        runCreate(dialogs, holder, context, {e});

        if (hint.isEmpty()) {
            QCOMPARE(shownMessages(dialogs), QStringList{message});
            QCOMPARE(holder->EnteredUserID, e.id);
            QVERIFY(QFile::exists(context.picturesFolder + "/self.jpg"));
        } else {
            QCOMPARE(shownMessages(dialogs), QStringList());
            auto *label = holder->dialog->findChild<QLabel *>(hint);
            QCOMPARE(label->text(), message);
            QVERIFY(label->styleSheet().contains("color: rgb(255, 0, 0)"));
            const QString fieldName = hint == "qFirstNameErrLbl" ? "qFirstNameEdit" : hint == "qLastNameErrLbl" ? "qLastNameEdit"
                                    : hint == "qORVIIDErrLbl" ? "qORVIIDEdit" : hint == "qPassErrLbl" ? "qPassEdit"
                                    : hint == "qRePassErrLbl" ? "qRePassEdit" : "qEmailEdit";
            QCOMPARE(holder->dialog->focusWidget()->objectName(), fieldName);
            QVERIFY(holder->EnteredUserID.isEmpty());
        }
        QVERIFY(holder->dialog->isVisible());   // Create never closes the dialog
        delete holder;
    }

    void createAgainResetsHints()
    {
        ScriptedDialogs dialogs;
        CreateAccountForm *holder = nullptr;
        CreateEntry bad, later;
        bad.first = " Ann";
        later.email = "nope";
        runCreate(dialogs, holder, AccountContext(), {bad, later});
        QCOMPARE(holder->qFirstNameErrLbl->text(), QString("Charactes only"));
        QCOMPARE(holder->qFirstNameErrLbl->styleSheet(), QString("border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179)"));
        QCOMPARE(holder->qEmailErrLbl->text(), QString("Fill Email correctly."));
        delete holder;
    }

    void createInLocalLoginSaysNothing()
    {
        ScriptedDialogs dialogs;
        CreateAccountForm *holder = nullptr;
        AccountContext context;
        context.localLoginMode = true;
        runCreate(dialogs, holder, context, {CreateEntry()});
        QCOMPARE(shownMessages(dialogs), QStringList());
        delete holder;
    }

    void forgotPassword_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("only e-mail") << "" << "ann@radio.fm" << false << QStringList{"Please provide required fields."};
        QTest::newRow("only id") << "annlee" << "" << false << QStringList{"Please provide required fields."};
        QTest::newRow("blanks count as an id") << "   " << "ann@radio.fm" << false
                                               << QStringList{"Password not retrieved. Please try again."};
        QTest::newRow("local login") << "annlee" << "ann@radio.fm" << true << QStringList();
    }
    void forgotPassword()
    {
        QFETCH(QString, id);
        QFETCH(QString, email);
        QFETCH(bool, local);
        QFETCH(QStringList, messages);
        ScriptedDialogs dialogs;
        ForgotPasswordForm *holder = nullptr;
        whenShown(dialogs, "qForgotPasswordDialog", [&](QDialog *) {
            typeInto(holder->qORVIIDEdit, id);
            typeInto(holder->qEmailEdit, email);
            click(holder->qSubmitButton);
        });
        AccountContext context;
        context.localLoginMode = local;
        AccountSlots::ForgotPasswordLink(holder, context);
        QCOMPARE(shownMessages(dialogs), messages);
        QVERIFY(holder->dialog->isVisible());
        QCOMPARE(holder->qORVIIDEdit->text(), id);   // kept for another try

        // Opening it again starts empty.
        dialogs.onExec(nullptr);
        AccountSlots::ForgotPasswordLink(holder, context);
        QVERIFY(holder->qORVIIDEdit->text().isEmpty());
        delete holder;
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty current") << "" << "abcde" << "abcde" << "Please fill the Password entries.";
        QTest::newRow("empty retype") << "old12" << "abcde" << "" << "Please fill the Password entries.";
        QTest::newRow("case differs") << "old12" << "Abcde" << "abcde" << "New Passwords do not match.";
        QTest::newRow("4 characters") << "old12" << "abcd" << "abcd" << "Password Length Should be > 4 & < 25 characters.";
        QTest::newRow("26 characters") << "old12" << QString(26, 'x') << QString(26, 'x')
                                       << "Password Length Should be > 4 & < 25 characters.";
        // Nothing can check or store the password, and the dialog says so.
        QTest::newRow("5 characters") << "old12" << "abcde" << "abcde" << "Password not changed. Please try again.";
        QTest::newRow("25 characters") << "old12" << QString(25, 'x') << QString(25, 'x')
                                       << "Password not changed. Please try again.";
        QTest::newRow("same as current") << "abcde" << "abcde" << "abcde" << "Password not changed. Please try again.";
    }
    void changePassword()
    {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, retyped);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        ChangePassword dialog;
        dialog.show();
        typeInto(&dialog.currentPasswordEdit, current);
        typeInto(&dialog.newPasswordEdit, fresh);
        typeInto(&dialog.retypePasswordEdit, retyped);
        click(&dialog.applyButton);
        QCOMPARE(shownMessages(dialogs), QStringList{message});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.currentPasswordEdit.text(), current);
        click(&dialog.cancelButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void editProfile_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");   // empty: accepted
        QTest::addColumn<QString>("focus");
        QTest::newRow("valid") << "Ann" << "Lee Jr" << "ann@radio.fm" << "" << "";
        QTest::newRow("last name with a comma") << "Ann" << "Lee, Jr" << "ann@radio.fm" << "Fill Last Name correctly."
                                                << "qLastNameEdit";
        QTest::newRow("empty first name") << "" << "Lee" << "ann@radio.fm" << "Fill First Name correctly." << "qFirstNameEdit";
        QTest::newRow("last name with a dot") << "Ann" << "Lee Jr." << "ann@radio.fm" << "Fill Last Name correctly." << "qLastNameEdit";
        QTest::newRow("one-letter ending") << "Ann" << "Lee" << "ann@radio.f" << "Fill Email correctly." << "qEmailEdit";
    }
    void editProfile()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScriptedDialogs dialogs;
        EditProfileForm form;
        AccountSlots::EditedProfile profile;
        connect(form.qUpdateChanges, &QPushButton::clicked, this,
                [&] { AccountSlots::OnEditProfileDialogCheckValues(form, profile); });
        connect(form.qCancelChanges, &QPushButton::clicked, this, [&] { AccountSlots::OnEditProfileDialogCancel(form); });
        form.dialog->show();
        typeInto(form.qFirstNameEdit, first);
        typeInto(form.qLastNameEdit, last);
        typeInto(form.qEmailEdit, email);
        click(form.qUpdateChanges);
        if (message.isEmpty()) {
            QVERIFY(profile.ProfileEdited);
            QCOMPARE(profile.lastName, last);
            QVERIFY(!form.dialog->isVisible());
            QCOMPARE(form.qErrorMessage->text(), QString(" "));
        } else {
            QCOMPARE(form.qErrorMessage->text(), message);
            QCOMPARE(form.dialog->focusWidget()->objectName(), focus);
            QVERIFY(form.dialog->isVisible());
            click(form.qCancelChanges);
            QVERIFY(!profile.ProfileEdited);
            QVERIFY(profile.firstName.isEmpty());
        }
        QCOMPARE(shownMessages(dialogs), QStringList());
    }
};

QTEST_MAIN(TstAccountFieldChecks)
#include "tst_account_field_checks.moc"
