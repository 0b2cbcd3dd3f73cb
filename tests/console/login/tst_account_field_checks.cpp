/*
 * Checks how the create-account, forgot-password, change-password and edit-profile forms judge
 * their fields, mostly with tables in which a row changes one entry of a valid set. A helper or
 * test builds the window, hooks the dialog, types the entries and presses the form's button; the
 * test then compares message boxes, hint labels, focus and what the holders kept. Without canned
 * statement answers an accepted entry still ends in a failure message, so that message is the sign
 * that the field checks passed. Tests that install an account row go one step further, to the
 * comparisons with stored values and the web request.
 */
#include <QtTest>

#include "LoginTestKit.h"
#include "AccountDialogs.h"
#include "AccountSlots.h"
#include "AccountTestKit.h"
#include "LocalFiles.h"
#include "TestEnv.h"
#include "UnsentStatement.h"
#include "WebStandin.h"
#include "Config.h"

#include <QDir>

// Field checks of the account forms, driven through the holders and slots of the
// main window.
class TstAccountFieldChecks : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;
    WebStandin web;

    // The defaults form an entry that passes every field check, so a test that changes one member
    // knows which rule caused a refusal. Changing a default can alter the outcome of many rows at
    // once.
    struct CreateEntry {
        QString first = "Ann Lee", last = "Smith", id = "annlee7", pass = "s3cret#1", repass = "s3cret#1",
                email = "ann.lee@radio-one.fm";
    };

    // Runs the window's create-account dialog (reached by no control: its opener is
    // the window's slot) and presses Create once per entry.
    static CreateAccountForm *runCreate(ScriptedDialogs &dialogs, MainScreen *w, const QList<CreateEntry> &entries)
    {
        // The entries are captured by value, and the holder is looked up when the dialog runs
        // rather than when the hook is installed, so it is the one the opener is using at that
        // moment.
        whenShown(dialogs, "qCreateUserDialog", [entries](QDialog *) {
            CreateAccountForm *holder = g_MainForm.pCreateAccountForm;
            // All entries go through the same open dialog, so hints left by one press are still
            // there when the next begins. typeInto() clears a field first, so an empty value
            // really empties it.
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
        w->CreateUserID();
        // The holder stays after the modal run, and the hook's show() leaves the dialog visible,
        // so callers can still read its labels, focus and visibility.
        return g_MainForm.pCreateAccountForm;
    }

    // Opens the change-password dialog from the main window's button and presses
    // Apply once with the three entries, then Cancel.
    void runChangePassword(const QString &current, const QString &fresh, const QString &retyped,
                           const QStringList &messages, const QString &currentAfter)
    {
        bench.build();
        ScriptedDialogs dialogs;
        bool ran = false;
        dialogs.onExec([&](QDialog *d) {
            // The hook may be called for other dialogs as well; the cast lets only the
            // change-password dialog through. Its edits and buttons are members held by value,
            // hence the addresses taken below.
            auto *dialog = qobject_cast<ChangePassword *>(d);
            if (!dialog)
                return;
            ran = true;
            dialog->show();
            typeInto(&dialog->currentPasswordEdit, current);
            typeInto(&dialog->newPasswordEdit, fresh);
            typeInto(&dialog->retypePasswordEdit, retyped);
            click(&dialog->applyButton);
            // Apply leaves the dialog open in each case tested here, so the user can correct the
            // entries; it is Cancel that closes it, with the result Rejected.
            QVERIFY(dialog->isVisible());
            // currentAfter tells whether Apply left the current password in its field or cleared
            // it. Among the rows below only a wrong current password, checked against the
            // account's row, clears it.
            QCOMPARE(dialog->currentPasswordEdit.text(), currentAfter);
            click(&dialog->cancelButton);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        });
        QTest::mouseClick(g_MainForm.toolButton_20, Qt::LeftButton);
        // Without this a dialog that did not open would go unnoticed, because the checks in the
        // hook would simply not run.
        QVERIFY(ran);
        QCOMPARE(shownMessages(dialogs), messages);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bench.start());
        QVERIFY(web.start());
    }
    void init()
    {
        web.clearRequests();
        // Set again before each row because the "service down" row points the address at a port
        // without a server.
        Config::setOverride("Web/ServiceHost", web.baseUrl());
        // The picture is removed first, so that finding it after a row proves that this row's
        // entry was accepted and wrote it.
        QFile::remove(MainScreen::UserImagesFolder() + "self.jpg");
    }
    void cleanup()
    {
        // A canned answer left in place would give the next test an account row and change which
        // message it sees.
        UnsentStatement::Answer = nullptr;
        LoginBench::reset();
    }

    void createAccount_data()
    {
        QTest::addColumn<QString>("field");   // which entry the row changes
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hint");    // hint label that must report, empty when accepted
        QTest::addColumn<QString>("message");
        // An accepted row names no hint label and expects the creation itself to fail, since no
        // statement is answered in this test. The message therefore means that all fields passed,
        // not that one was wrong.
        auto ok = [](const char *row, const char *field, const QString &value) {
            QTest::newRow(row) << field << value << QString() << "User not created. Please try again.";
        };
        auto bad = [](const char *row, const char *field, const QString &value, const char *hint, const char *msg) {
            QTest::newRow(row) << field << value << hint << msg;
        };
        ok("valid entry", "first", "Ann Lee");
        // A comma is judged by field: names and the e-mail accept it, while the ID and the
        // password refuse it in the rows below.
        ok("comma between the words of a name", "first", "Ann,Marie");
        ok("comma inside the e-mail", "email", "ann,lee@radio.fm");
        bad("id with a comma", "id", "ann,lee", "qORVIIDErrLbl", "Fill ORVI ID correctly.");
        bad("password with a comma", "pass", "s3cret,1", "qPassErrLbl", "Fill Password correctly.");
        // Blanks are allowed between words, as in the default "Ann Lee", but not at the start.
        bad("first name begins with a blank", "first", " Ann", "qFirstNameErrLbl", "Fill First Name correctly.");
        bad("first name with a hyphen", "first", "Ann-Marie", "qFirstNameErrLbl", "Fill First Name correctly.");
        bad("empty last name", "last", "", "qLastNameErrLbl", "Fill Last Name correctly.");
        bad("id beginning with _", "id", "_annlee", "qORVIIDErrLbl", "Fill ORVI ID correctly.");
        bad("id with a dot", "id", "ann.lee", "qORVIIDErrLbl", "Fill ORVI ID correctly.");
        // These rows sit on both sides of the ID's limits: 3 and 33 characters are refused, 4 and
        // 32 pass. A bad length has its own text in the same label that reports bad characters.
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
        // Picks the one member that the row replaces. A field name that matches none of the others
        // falls through to the e-mail, so a misspelt name in a row would silently change the
        // address.
        QString *target = field == "first" ? &e.first : field == "last" ? &e.last : field == "id" ? &e.id
                        : field == "pass" ? &e.pass : field == "repass" ? &e.repass : &e.email;
        *target = value;
        // A row that changes the password changes the retyped one too; otherwise the mismatch
        // could be reported instead of the rule under test. The "re-typed differs" row sets only
        // repass and so keeps the mismatch.
        if (field == "pass")
            e.repass = value;

        ScriptedDialogs dialogs;
        CreateAccountForm *holder = runCreate(dialogs, bench.build(), {e});

        if (hint.isEmpty()) {
            QCOMPARE(shownMessages(dialogs), QStringList{message});
            // The ID is kept and the picture written once the fields pass, even though the
            // creation then fails. A refused entry leaves EnteredUserID empty.
            QCOMPARE(holder->EnteredUserID, e.id);
            QVERIFY(QFile::exists(MainScreen::UserImagesFolder() + "self.jpg"));
        } else {
            // A refused field is reported inside the form alone: red text in its hint label and
            // the focus on its edit, with no message box.
            QCOMPARE(shownMessages(dialogs), QStringList());
            auto *label = holder->dialog->findChild<QLabel *>(hint);
            QCOMPARE(label->text(), message);
            QVERIFY(label->styleSheet().contains("color: rgb(255, 0, 0)"));
            // Pairs each hint label with the edit that must receive the focus, for example
            // qPassErrLbl with qPassEdit. A new label needs its own branch here, or the test will
            // expect the focus on qEmailEdit.
            const QString fieldName = hint == "qFirstNameErrLbl" ? "qFirstNameEdit" : hint == "qLastNameErrLbl" ? "qLastNameEdit"
                                    : hint == "qORVIIDErrLbl" ? "qORVIIDEdit" : hint == "qPassErrLbl" ? "qPassEdit"
                                    : hint == "qRePassErrLbl" ? "qRePassEdit" : "qEmailEdit";
            // Asks the dialog for its own focus widget rather than the application's, so the check
            // does not depend on the window being active on the desktop.
            QCOMPARE(holder->dialog->focusWidget()->objectName(), fieldName);
            QVERIFY(holder->EnteredUserID.isEmpty());
        }
        QVERIFY(holder->dialog->isVisible());   // Create never closes the dialog
    }

    // The first press fails on the first name, the second only on the e-mail. The first-name label
    // must then be back to its neutral text and grey style, so that only the current failure
    // stands out.
    void createAgainResetsHints()
    {
        ScriptedDialogs dialogs;
        CreateEntry bad, later;
        bad.first = " Ann";
        later.email = "nope";
        CreateAccountForm *holder = runCreate(dialogs, bench.build(), {bad, later});
        QCOMPARE(holder->qFirstNameErrLbl->text(), QString("Charactes only"));
        QCOMPARE(holder->qFirstNameErrLbl->styleSheet(), QString("border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179)"));
        QCOMPARE(holder->qEmailErrLbl->text(), QString("Fill Email correctly."));
    }

    void createInLocalLoginSaysNothing()
    {
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        // Set before the dialog opens. The entry is valid and would bring up "User not created" in
        // a normal login, so the empty message list comes from the local mode alone.
        w->LocalLoginMode = true;
        runCreate(dialogs, w, {CreateEntry()});
        QCOMPARE(shownMessages(dialogs), QStringList());
    }

    // An ID the account table already holds is refused by name; any other row
    // only stops the creation.
    void createWithAFoundRow_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the same ID") << "annlee7"
                                     << QStringList{"This userid already exists. Please try with a different userid."};
        // The comparison minds upper and lower case: a found "AnnLee7" is not the typed "annlee7",
        // so the name is not reported as taken, yet the creation stops without a message.
        QTest::newRow("another ID") << "AnnLee7" << QStringList();
    }
    void createWithAFoundRow()
    {
        QFETCH(QString, found);
        QFETCH(QStringList, messages);
        // Only the lookup of the name gets a row; other statements find nothing. The prefix is
        // compared with case, so it must match the statement's own spelling.
        UnsentStatement::Answer = [found](const UnsentStatement &s) {
            return QString::fromLatin1(s.text).startsWith("SELECT username from subscriber")
                       ? QList<QStringList>{{found}}
                       : QList<QStringList>();
        };
        ScriptedDialogs dialogs;
        CreateAccountForm *holder = runCreate(dialogs, bench.build(), {CreateEntry()});
        QCOMPARE(shownMessages(dialogs), messages);
        // A found row stops the creation before the ID is kept and the picture written, unlike an
        // accepted entry in createAccount(), where both happen.
        QVERIFY(holder->EnteredUserID.isEmpty());
        QVERIFY(!QFile::exists(MainScreen::UserImagesFolder() + "self.jpg"));
    }

    void forgotPassword_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("only e-mail") << "" << "ann@radio.fm" << false << QStringList{"Please provide required fields."};
        QTest::newRow("only id") << "annlee" << "" << false << QStringList{"Please provide required fields."};
        // Blanks are not trimmed: three of them pass the check for required fields, and the
        // request then fails later because no account row is found.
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
        MainScreen *w = bench.build();
        w->LocalLoginMode = local;
        whenShown(dialogs, "qForgotPasswordDialog", [&](QDialog *) {
            ForgotPasswordForm *holder = g_MainForm.pForgotPasswordForm;
            typeInto(holder->qORVIIDEdit, id);
            typeInto(holder->qEmailEdit, email);
            click(holder->qSubmitButton);
        });
        // The label's signal is emitted in place of a click on its link. The call returns after
        // the modal run, so the messages are complete when they are compared.
        emit g_MainForm.forgotPasswordLbl->linkActivated("#");
        QCOMPARE(shownMessages(dialogs), messages);
        QVERIFY(g_MainForm.pForgotPasswordForm->dialog->isVisible());
        QCOMPARE(g_MainForm.pForgotPasswordForm->qORVIIDEdit->text(), id);   // kept for another try

        // Opening it again starts empty.
        dialogs.onExec(nullptr);
        // The hook was taken away just before, because it would type the old entries again and the
        // field could not be seen empty.
        emit g_MainForm.forgotPasswordLbl->linkActivated("#");
        QVERIFY(g_MainForm.pForgotPasswordForm->qORVIIDEdit->text().isEmpty());
    }

    // With the account's row the address is compared, and the password request
    // goes to the web form with every value encoded; only an answered request
    // counts as sent.
    void forgotPasswordWithTheAccountRow_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("serviceUp");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("open");
        QTest::newRow("address differs") << "bob@radio.fm" << true << QStringList{"Entered email ID is incorrect."}
                                         << true;
        QTest::newRow("sent") << "ann@radio.fm" << true
                              << QStringList{"Your password has been sent to your email ID(ann@radio.fm)."} << false;
        QTest::newRow("service down") << "ann@radio.fm" << false
                                      << QStringList{"Password not retrieved. Please try again."} << true;
    }
    void forgotPasswordWithTheAccountRow()
    {
        QFETCH(QString, email);
        QFETCH(bool, serviceUp);
        QFETCH(QStringList, messages);
        QFETCH(bool, open);
        // Nothing listens on the free port, so the request cannot be answered, and the wait is cut
        // to 300 ms to keep the row short. Both settings reach beyond this row: the wait is undone
        // after the run, the address by the next init().
        if (!serviceUp) {
            Timings::set(Timings::WebRequestWait, 300);
            Config::setOverride("Web/ServiceHost", QString("http://127.0.0.1:%1").arg(TestEnv::freePort()));
        }
        // Every statement gets the same row. Its values return in the request as User, Password
        // and Email, so their order here matters.
        UnsentStatement::Answer = [](const UnsentStatement &) {
            return QList<QStringList>{{"annlee", "p&ss#1", "ann@radio.fm"}};
        };
        ScriptedDialogs dialogs;
        bench.build();
        bool stillOpen = false;
        whenShown(dialogs, "qForgotPasswordDialog", [&](QDialog *d) {
            ForgotPasswordForm *holder = g_MainForm.pForgotPasswordForm;
            typeInto(holder->qORVIIDEdit, "annlee");
            typeInto(holder->qEmailEdit, email);
            click(holder->qSubmitButton);
            stillOpen = d->isVisible();
        });
        emit g_MainForm.forgotPasswordLbl->linkActivated("#");
        // Done before the first check, since a failing QCOMPARE leaves the function at once and
        // would carry the short wait into later tests.
        Timings::reset();
        QCOMPARE(shownMessages(dialogs), messages);
        QCOMPARE(stillOpen, open);
        const auto sent = web.requestsFor("/phpnew/use/OrviFP/process.php");
        // One request is expected only when the service is up and the dialog closed, which is the
        // "sent" row. A differing address stops before the web form, and with the service down
        // this server is not reached.
        QCOMPARE(sent.size(), serviceUp && !open ? 1 : 0);
        // The password "p&ss#1" must arrive as p%26ss%231: a raw & would begin a new field and a
        // raw # would cut off the rest of the query.
        if (!sent.isEmpty())
            QCOMPARE(sent.first().query, QString("Email=ann%40radio.fm&User=annlee&Password=p%26ss%231"));
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty current") << "" << "abcde" << "abcde" << "Please fill the Password entries.";
        QTest::newRow("empty retype") << "old12" << "abcde" << "" << "Please fill the Password entries.";
        // Fresh and retyped passwords are compared with case, so "Abcde" and "abcde" count as
        // different.
        QTest::newRow("case differs") << "old12" << "Abcde" << "abcde" << "New Passwords do not match.";
        QTest::newRow("4 characters") << "old12" << "abcd" << "abcd" << "Password Length Should be > 4 & < 25 characters.";
        QTest::newRow("26 characters") << "old12" << QString(26, 'x') << QString(26, 'x')
                                       << "Password Length Should be > 4 & < 25 characters.";
        // Nothing can check or store the password, and the dialog says so.
        QTest::newRow("5 characters") << "old12" << "abcde" << "abcde" << "Password not changed. Please try again.";
        QTest::newRow("25 characters") << "old12" << QString(25, 'x') << QString(25, 'x')
                                       << "Password not changed. Please try again.";
        // Without the account's row, reusing the current password gets no message of its own; the
        // test with the row expects one.
        QTest::newRow("same as current") << "abcde" << "abcde" << "abcde" << "Password not changed. Please try again.";
    }
    void changePassword()
    {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, retyped);
        QFETCH(QString, message);
        // The current password must still stand in its field after Apply, as nothing here could
        // prove it wrong.
        runChangePassword(current, fresh, retyped, {message}, current);
    }

    // With the account's row the current password is checked first.
    void changePasswordWithTheAccountRow_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("currentAfter");
        // The typed "old13" differs from the stored "old12", so the field is emptied for another
        // try. The other two rows type it correctly and find it kept.
        QTest::newRow("wrong current") << "old13" << "abcde" << "Please type current password correctly." << "";
        QTest::newRow("same as current") << "old12" << "old12"
                                         << "Current Password matches New Password. Provide fresh password for change."
                                         << "old12";
        // Passes both comparisons, as old12 is right and abcde is new, and fails only at the
        // change itself, so this message shows that the checks were passed.
        QTest::newRow("fresh") << "old12" << "abcde" << "Password not changed. Please try again." << "old12";
    }
    void changePasswordWithTheAccountRow()
    {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, message);
        QFETCH(QString, currentAfter);
        UnsentStatement::Answer = [](const UnsentStatement &) { return QList<QStringList>{{"old12"}}; };
        // The fresh password is given twice so that the check for a mismatch cannot come first.
        runChangePassword(current, fresh, fresh, {message}, currentAfter);
    }

    // "Update" checks the fields and shows the first failure in the form, which
    // stays open as typed; values that pass close it at once, and only then does
    // the console say that the profile was not sent.
    void editProfile_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("error");     // in the form; empty: accepted
        QTest::addColumn<QString>("focus");
        QTest::newRow("valid") << "Ann" << "Lee Jr" << "ann@radio.fm" << "" << "";
        // A comma is accepted in the last name, while the dot of "Lee Jr." is refused further
        // down.
        QTest::newRow("last name with a comma") << "Ann" << "Lee, Jr" << "ann@radio.fm" << "" << "";
        QTest::newRow("empty first name") << "" << "Lee" << "ann@radio.fm" << "Fill First Name correctly."
                                          << "qFirstNameEdit";
        QTest::newRow("last name with a dot") << "Ann" << "Lee Jr." << "ann@radio.fm" << "Fill Last Name correctly."
                                              << "qLastNameEdit";
        QTest::newRow("one-letter ending") << "Ann" << "Lee" << "ann@radio.f" << "Fill Email correctly."
                                           << "qEmailEdit";
    }
    void editProfile()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, email);
        QFETCH(QString, error);
        QFETCH(QString, focus);
        const bool accepted = error.isEmpty();
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        // Filled inside the hook, right after Update is pressed. Comparing these values with the
        // state after the run separates what the form does from what the console says once the
        // form has closed.
        QStringList shownByUpdate;
        bool openAfterUpdate = true;
        QString typedAfterUpdate;
        whenShown(dialogs, "qEditProfileDialog", [&](QDialog *d) {
            EditProfileForm *form = g_MainForm.pEditProfileForm;
            typeInto(form->qFirstNameEdit, first);
            typeInto(form->qLastNameEdit, last);
            typeInto(form->qEmailEdit, email);
            click(form->qUpdateChanges);
            shownByUpdate = shownMessages(dialogs);
            openAfterUpdate = d->isVisible();
            // The three fields are joined with | so that one comparison covers them all and a
            // failure shows which one differs.
            typedAfterUpdate = form->qFirstNameEdit->text() + '|' + form->qLastNameEdit->text() + '|'
                               + form->qEmailEdit->text();
            // An accepted entry leaves a single blank in the error label, not an empty text, so
            // the two must not be mixed up here.
            QCOMPARE(form->qErrorMessage->text(), accepted ? QString(" ") : error);
            if (!accepted) {
                QCOMPARE(d->focusWidget()->objectName(), focus);
                click(form->qCancelChanges);
                QVERIFY(!d->isVisible());
            }
        });
        QTest::mouseClick(g_MainForm.editProfileToolButton, Qt::LeftButton);
        // No message box may appear while the form is open; the one for an accepted profile is
        // found only in the list read after the run.
        QCOMPARE(shownByUpdate, QStringList());
        QCOMPARE(openAfterUpdate, !accepted);
        QCOMPARE(typedAfterUpdate, first + '|' + last + '|' + email);
        QCOMPARE(shownMessages(dialogs),
                 accepted ? QStringList{"Profile not sent to the server."} : QStringList());
        // The window takes over the typed values only from an accepted form. After a refusal and
        // Cancel the three members are still empty, which joins to "||".
        QCOMPARE(w->EditedFirstName + '|' + w->EditedLastName + '|' + w->EditedEmail,
                 accepted ? typedAfterUpdate : QString("||"));
    }
};

// This defines a main() of its own, so the file has to be built as a separate program from the
// other test file, which does the same.
QTEST_MAIN(TstAccountFieldChecks)
#include "tst_account_field_checks.moc"
