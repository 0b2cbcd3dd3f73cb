#include <QtTest>

#include "LoginTestKit.h"
#include "AccountDialogs.h"
#include "AccountForms.h"
#include "AccountTestKit.h"
#include "Config.h"
#include "TestEnv.h"
#include "UnsentStatement.h"
#include "WebStandin.h"

#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

// The administrator panel with its invitations, the search-by-ID, authorize-user and
// edit-phonebook forms, as the main window opens them and keeps their holders.
class TstAccountDialogs : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;
    WebStandin web;

    // The window of an administrator of station KRAD, signed in as "ann".
    MainScreen *window()
    {
        // The window is built before the name is typed, since the combo box belongs to it. Later
        // checks rest on both values: the panel shows "Station ID: KRAD" and "(ann)", and the web
        // requests carry Station=KRAD or User=ann.
        MainScreen *w = bench.build();
        LoginIdentity.StationId = "KRAD";
        g_MainForm.qUserNameCB->setEditText("ann");
        return w;
    }

    // A statement answers with `rows` when its text begins with `prefix`.
    static void answerStatements(const QList<QPair<QString, QList<QStringList>>> &answers)
    {
        // Prefixes are tried in list order and the first match wins, so a longer prefix must stand
        // before a shorter one that it begins with. The list is captured by copy because the
        // function is called after this call has returned.
        UnsentStatement::Answer = [answers](const UnsentStatement &s) {
            for (const auto &a : answers)
                if (QString::fromLatin1(s.text).startsWith(a.first))
                    return a.second;
            return QList<QStringList>();
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bench.start());
        QVERIFY(web.start());
    }
    void init()
    {
        // init() runs before each data row, not just before each test, so the requests counted
        // below belong to one row alone.
        web.clearRequests();
        Config::setOverride("Web/ServiceHost", web.baseUrl());
    }
    void cleanup()
    {
        // Runs after a failed row too, so canned rows and a half-finished sign-in do not reach the
        // next one.
        UnsentStatement::Answer = nullptr;
        LoginBench::reset();
    }

    void invitations_data()
    {
        QTest::addColumn<QString>("addresses");
        QTest::newRow("empty field") << "";
        QTest::newRow("three addresses") << "a@x.fm,b@y.fm,c@z.fm";
    }
    // No statement is answered here, so OK sends nothing, whatever was typed. The two dialogs run
    // nested: the click on the panel's button opens the invitation form inside the panel's own
    // run, and the same hook is entered again for it.
    void invitations()
    {
        QFETCH(QString, addresses);
        MainScreen *w = window();
        ScriptedDialogs dialogs;
        QList<CInviteUser *> seen;
        bool stillOpen = false;
        // A failing QCOMPARE in here returns from the lambda only, so results are also stored in
        // outer variables and checked after the run.
        dialogs.onExec([&](QDialog *d) {
            AdminPanelForm *panel = g_MainForm.pAdminPanelForm;
            if (panel && d == panel->dialog) {
                d->show();
                QCOMPARE(panel->qStationMemberListWidget->count(), 0);
                QVERIFY(panel->qRecoverStationPswdLabel->isHidden());
                QCOMPARE(panel->qStationIDLabel->text(), QString("Station ID: KRAD"));
                QCOMPARE(panel->qAdminName->text(), QString("(ann)"));
                // The second press shows that the form is emptied between runs: with three
                // addresses the first run leaves text behind, which the second must not show.
                click(panel->qInviteUserToolButton);
                click(panel->qInviteUserToolButton);
            } else if (d == g_MainForm.pInviteUser) {
                CInviteUser *invite = g_MainForm.pInviteUser;
                d->show();
                seen << invite;
                QVERIFY(invite->addressEdit->text().isEmpty());   // every run starts empty
                typeInto(invite->addressEdit, addresses);
                click(invite->okButton);
                stillOpen = invite->isVisible();
            }
        });
        w->OnAdminPanel();   // its menu entry stays disabled: nothing sets the administrator flag
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.last(), g_MainForm.pInviteUser);
        // No invitation can be requested, and the panel says so once per press.
        QCOMPARE(shownMessages(dialogs),
                 QStringList({"Invitation not sent. Please try again.", "Invitation not sent. Please try again."}));
        QVERIFY(stillOpen);
        QCOMPARE(g_MainForm.pInviteUser->addressEdit->text(), addresses);
        QVERIFY(web.requests().isEmpty());
    }

    // closed starts as false, so the test also fails when the invitation form did not open. The
    // empty message list shows that cancelling is not reported as a failed invitation.
    void inviteCancelCloses()
    {
        MainScreen *w = window();
        ScriptedDialogs dialogs;
        bool closed = false;
        dialogs.onExec([&](QDialog *d) {
            AdminPanelForm *panel = g_MainForm.pAdminPanelForm;
            if (panel && d == panel->dialog) {
                click(panel->qInviteUserToolButton);
            } else if (d == g_MainForm.pInviteUser) {
                d->show();
                click(g_MainForm.pInviteUser->cancelButton);
                closed = !d->isVisible();
            }
        });
        w->OnAdminPanel();
        QVERIFY(closed);
        QCOMPARE(shownMessages(dialogs), QStringList());
    }

    void helpText()
    {
        MainScreen *w = window();
        ScriptedDialogs dialogs;
        // The label's signal is emitted directly, which stands for a click on the link without
        // having to find its position in the text.
        dialogs.onExec([&](QDialog *d) {
            AdminPanelForm *panel = g_MainForm.pAdminPanelForm;
            if (panel && d == panel->dialog)
                emit panel->qCreateUserHelpLabel->linkActivated("help");
        });
        w->OnAdminPanel();
        QCOMPARE(shownMessages(dialogs),
                 QStringList{"Add User: Creates a new user and automatically adds the new user to the contact list of\n\t\t"
                             "other station users. Username is specified by Station Admin and can never be changed\n"
                             "although the password can be changed.\n\n\t\t"
                             "Invite User: Station Admin can send an email invitation to the users to create their own\n"
                             "ORVI account for this station. The users\t\twill be able to choose their own ORVI ID but\n"
                             "they need to manually add other station users to their contact list."});
    }

    // With a station row the panel's requests go to the web forms: one invitation
    // per address, and the station password to the administrator's address.
    void panelRequestsWithAStationRow()
    {
        MainScreen *w = window();
        // The & in "st&pw" tests the encoding: sent raw, it would end the Pswd value and begin
        // another field of the query.
        answerStatements({{"SELECT station_password", {{"st&pw"}}}, {"SELECT email_address", {{"ann@krad.fm"}}}});
        ScriptedDialogs dialogs;
        bool closed = false;
        dialogs.onExec([&](QDialog *d) {
            AdminPanelForm *panel = g_MainForm.pAdminPanelForm;
            if (panel && d == panel->dialog) {
                // The order of these two actions fixes the order of the messages checked below,
                // because the invitation's modal run ends before the click returns.
                click(panel->qInviteUserToolButton);
                emit panel->qRecoverStationPswdLabel->linkActivated("#");
            } else if (d == g_MainForm.pInviteUser) {
                d->show();
                typeInto(g_MainForm.pInviteUser->addressEdit, "a@x.fm,b@y.fm");
                click(g_MainForm.pInviteUser->okButton);
                closed = !d->isVisible();
            }
        });
        w->OnAdminPanel();
        QVERIFY(closed);
        QCOMPARE(shownMessages(dialogs), (QStringList{"An invitation has been sent to the invitees' email address.",
                                                      "An email containing your station password has been sent to you."}));
        QStringList invitations;
        for (const auto &r : web.requestsFor("/phpnew/use/OrviInviteUsers/process.php"))
            invitations << r.query;
        QCOMPARE(invitations, (QStringList{"Email=a%40x.fm&Station=KRAD&Pswd=st%26pw",
                                           "Email=b%40y.fm&Station=KRAD&Pswd=st%26pw"}));
        const auto recovery = web.requestsFor("/phpnew/use/OrviForgotStationPswd/process.php");
        QCOMPARE(recovery.size(), 1);
        QCOMPARE(recovery.first().query, QString("Email=ann%40krad.fm&Station=KRAD&Pswd=st%26pw"));
    }

    void searchById_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");   // full name the search slots put in the selection label
        QTest::addColumn<QString>("press");    // add, cancel, closebox
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("messages");
        // The ID is taken as typed: " bob 7 " comes back with its outer and inner blanks, so
        // trimming it would fail this row.
        QTest::newRow("added with spaces kept") << " bob 7 " << "Bob Stone" << "add" << true << QStringList();
        // A name is optional: bob7 with an empty selection label still gives a contact, whose Name
        // is empty.
        QTest::newRow("nothing chosen") << "bob7" << "" << "add" << true << QStringList();
        QTest::newRow("added with empty id") << "" << "" << "add" << false
                                             << QStringList{"ORVI ID field can't be left empty."};
        QTest::newRow("cancelled") << "bob7" << "" << "cancel" << false << QStringList();
        QTest::newRow("closed") << "bob7" << "" << "closebox" << false << QStringList();
    }
    void searchById()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QString, press);
        QFETCH(bool, found);
        QFETCH(QStringList, messages);
        window();
        g_MainForm.qAddFromServerRadioButton->setChecked(true);
        ScriptedDialogs dialogs;
        bool closed = false;
        whenShown(dialogs, "qDispDialog", [&](QDialog *d) {
            SearchIdForm *form = g_MainForm.ActiveSearchIdForm;
            QVERIFY(form->addButton->isHidden() && !form->addButton->isEnabled());
            QVERIFY(form->foundResultTable->isHidden());
            QCOMPARE(form->foundResultTable->columnCount(), 3);
            QCOMPARE(form->foundResultTable->horizontalHeaderItem(2)->text(), QString("Email ID"));
            QCOMPARE(d->focusWidget(), form->phone);
            // Nothing in this console shows these two; a user could reach them only so.
            form->addButton->setEnabled(true);
            form->addButton->show();
            form->cancelButton->show();
            typeInto(form->phone, typed);
            // Written straight into the label in place of a server search, since the contact's
            // name is expected to come from there.
            form->selectionLabel->setText(chosen);
            if (press == "add")
                click(form->addButton);
            else if (press == "cancel")
                click(form->cancelButton);
            else
                d->close();
            closed = !d->isVisible();
        });
        QTest::mouseClick(g_MainForm.addContactTb, Qt::LeftButton);
        QVERIFY(closed);
        QCOMPARE(shownMessages(dialogs), messages);

        // What the window's search form gave its opener.
        SearchIdForm *form = g_MainForm.ActiveSearchIdForm;
        QVERIFY(form);
        // Search() is read after the modal run has ended, from the holder that outlives it. It
        // returns an optional without a value for a refused, cancelled or closed form, so contact
        // is dereferenced only where the row expects one.
        const auto contact = form->Search();
        QCOMPARE(contact.has_value(), found);
        if (found) {
            QCOMPARE(contact->Identity, typed);
            QCOMPARE(contact->Name, chosen);
            QCOMPARE(contact->Port, QString("9141"));
        }
    }

    // The authorize-user form of a login that is not yet authorized: without a row
    // both buttons fail; with the account's row the code is checked and the mail
    // goes to the account's address.
    void authorizeUser_data()
    {
        QTest::addColumn<QString>("stored");   // the account's code; empty: no row
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("mail");     // query of the resend request; empty: none
        QTest::newRow("no row") << ""
                                << QStringList({"Authorization failed. Please try again.",
                                                "Mail send failed. Please try again."})
                                << "";
        QTest::newRow("row, matching code")
            << "1a2b3c4d" << QStringList({"User Authorized.", "Authorization code sent to registered Email ID."})
            << "Email=ann%40krad.fm&User=ann&Code=1a2b3c4d";
        // A wrong code does not block the resend, and the mail carries the stored code 9z9z9z9z,
        // not the typed 1a2b3c4d.
        QTest::newRow("row, other code")
            << "9z9z9z9z"
            << QStringList({"Authorization failed. Please try again.",
                            "Authorization code sent to registered Email ID."})
            << "Email=ann%40krad.fm&User=ann&Code=9z9z9z9z";
    }
    void authorizeUser()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        QFETCH(QString, mail);
        MainScreen *w = window();
        // Submit and Resend read different columns, so each statement gets its own answer. The two
        // prefixes part after "SELECT username, ", so neither can catch the other's statement.
        // With no stored code nothing is installed and both buttons fail.
        if (!stored.isEmpty())
            answerStatements({{"SELECT username, ha1", {{"ann", stored}}},
                              {"SELECT username, email_address, ha1", {{"ann", "ann@krad.fm", stored}}}});
        ScriptedDialogs dialogs;
        whenShown(dialogs, "qAuthorizeUserDialog", [&](QDialog *) {
            AuthorizeUserForm *form = g_MainForm.pAuthorizeUserForm;
            QCOMPARE(form->qAuthCodeEdit->echoMode(), QLineEdit::Password);
            typeInto(form->qAuthCodeEdit, "1a2b3c4d");
            click(form->qSubmitButton);
            click(form->qResendButton);
        });
        LoginState = 2;   // only a server-side login check would give it
        w->LoginSuccess();
        LoginState = 0;
        QCOMPARE(shownMessages(dialogs), messages);
        const auto sent = web.requestsFor("/phpnew/use/OrviNewUser/process.php");
        // Submit sends no request in any row, so the one expected here comes from Resend.
        QCOMPARE(sent.size(), mail.isEmpty() ? 0 : 1);
        if (!mail.isEmpty())
            QCOMPARE(sent.first().query, mail);
    }

    // No opener runs here: the holder exists once the window is built, and its dialog is shown
    // without a modal run. Cancel must hide the dialog and leave the three entries where they are.
    void editPhonebookCancelKeepsLists()
    {
        window();
        EditPhonebookForm *form = g_MainForm.pEditPhonebookForm;
        form->qPhonebookList->addItems({"ann", "bob"});
        form->qRemovePhList->addItem("carl");
        form->dialog->show();
        click(form->qCancelChanges);
        QVERIFY(!form->dialog->isVisible());
        QCOMPARE(form->qPhonebookList->count(), 2);
        QCOMPARE(form->qRemovePhList->count(), 1);
    }
};

// Makes the main() that runs the private slots as tests. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstAccountDialogs)
#include "tst_account_dialogs.moc"
