#include <QtTest>

#include "AccountDialogs.h"
#include "AccountSlots.h"
#include "AccountTestKit.h"
#include "TestEnv.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

// The administrator panel with its invitations, the search-by-ID, authorize-user and
// edit-phonebook forms.
class TstAccountDialogs : public QObject
{
    Q_OBJECT
    TestEnv env;

private slots:
    void invitations_data()
    {
        QTest::addColumn<QString>("addresses");
        QTest::newRow("empty field") << "";
        QTest::newRow("three addresses") << "a@x.fm,b@y.fm,c@z.fm";
    }
    void invitations()
    {
        QFETCH(QString, addresses);
        ScriptedDialogs dialogs;
        AdminPanelForm *panel = nullptr;
        CInviteUser *invite = nullptr;
        QList<CInviteUser *> seen;
        bool stillOpen = false;
        dialogs.onExec([&](QDialog *d) {
            if (d == panel->dialog) {
                d->show();
                QCOMPARE(panel->qStationMemberListWidget->count(), 0);
                QVERIFY(panel->qRecoverStationPswdLabel->isHidden());
                QCOMPARE(panel->qStationIDLabel->text(), QString("Station ID: KRAD"));
                QCOMPARE(panel->qAdminName->text(), QString("(ann)"));
                click(panel->qInviteUserToolButton);
                click(panel->qInviteUserToolButton);
            } else if (d == invite) {
                d->show();
                seen << invite;
                QVERIFY(invite->addressEdit->text().isEmpty());   // every run starts empty
                typeInto(invite->addressEdit, addresses);
                click(invite->okButton);
                stillOpen = invite->isVisible();
            }
        });
        int wired = 0;
        AccountSlots::OnAdminPanel(panel, invite, "KRAD", "ann", [&](AdminPanelForm &form) {
            QVERIFY(!form.dialog->isVisible());   // before the panel runs
            ++wired;
            connect(form.qInviteUserToolButton, &QToolButton::clicked, this,
                    [&] { AccountSlots::OnHostInviteUser(invite, "KRAD"); });
        });
        QCOMPARE(wired, 1);
        QCOMPARE(seen.size(), 2);
        // No invitation can be requested, and the panel says so once per press.
        QCOMPARE(shownMessages(dialogs),
                 QStringList({"Invitation not sent. Please try again.", "Invitation not sent. Please try again."}));
        QVERIFY(stillOpen);
        QCOMPARE(invite->addressEdit->text(), addresses);
        delete invite;
        delete panel;
    }

    void inviteCancelCloses()
    {
        ScriptedDialogs dialogs;
        CInviteUser *invite = nullptr;
        dialogs.onExec([&](QDialog *d) {
            d->show();
            click(invite->cancelButton);
            QVERIFY(!d->isVisible());
        });
        AccountSlots::OnHostInviteUser(invite, "KRAD");
        QCOMPARE(shownMessages(dialogs), QStringList());
        delete invite;
    }

    void helpText()
    {
        ScriptedDialogs dialogs;
        AdminPanelForm *panel = nullptr;
        CInviteUser *invite = nullptr;
        dialogs.onExec([&](QDialog *d) {
            if (d == panel->dialog)
                emit panel->qCreateUserHelpLabel->linkActivated("help");
        });
        AccountSlots::OnAdminPanel(panel, invite, "KRAD", "ann");
        QCOMPARE(shownMessages(dialogs),
                 QStringList{"Add User: Creates a new user and automatically adds the new user to the contact list of\n\t\t"
                             "other station users. Username is specified by Station Admin and can never be changed\n"
                             "although the password can be changed.\n\n\t\t"
                             "Invite User: Station Admin can send an email invitation to the users to create their own\n"
                             "ORVI account for this station. The users\t\twill be able to choose their own ORVI ID but\n"
                             "they need to manually add other station users to their contact list."});
        delete panel;
    }

    void searchById_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");   // full name the search slots put in the selection label
        QTest::addColumn<QString>("press");    // add, cancel, closebox
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("added with spaces kept") << " bob 7 " << "Bob Stone" << "add" << true << QStringList();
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
        ScriptedDialogs dialogs;
        SearchIdForm form;
        QVERIFY(form.addButton->isHidden() && !form.addButton->isEnabled());
        QVERIFY(form.foundResultTable->isHidden());
        QCOMPARE(form.foundResultTable->columnCount(), 3);
        QCOMPARE(form.foundResultTable->horizontalHeaderItem(2)->text(), QString("Email ID"));
        QCOMPARE(form.dialog->focusWidget(), form.phone);
        connect(form.addButton, &QPushButton::clicked, this, [&] { AccountSlots::SearchSave(form); });
        connect(form.cancelButton, &QPushButton::clicked, this, [&] { AccountSlots::SearchCancel(form); });

        form.dialog->show();
        form.addButton->setEnabled(true);
        form.addButton->show();
        form.cancelButton->show();
        typeInto(form.phone, typed);
        form.selectionLabel->setText(chosen);
        if (press == "add")
            click(form.addButton);
        else if (press == "cancel")
            click(form.cancelButton);
        else
            form.dialog->close();
        QVERIFY(!form.dialog->isVisible());

        const auto contact = form.Search();
        QCOMPARE(contact.has_value(), found);
        if (found) {
            QCOMPARE(contact->Identity, typed);
            QCOMPARE(contact->Name, chosen);
            QCOMPARE(contact->Port, QString("9141"));
        }
        QCOMPARE(shownMessages(dialogs), messages);
    }

    void authorizeUser()
    {
        ScriptedDialogs dialogs;
        AuthorizeUserForm *holder = nullptr;
        whenShown(dialogs, "qAuthorizeUserDialog", [&](QDialog *) {
            QCOMPARE(holder->qAuthCodeEdit->echoMode(), QLineEdit::Password);
            typeInto(holder->qAuthCodeEdit, "1a2b3c4d");
            click(holder->qSubmitButton);
            click(holder->qResendButton);
        });
        AccountSlots::ShowAuthorizeUser(holder, "ann");
        QCOMPARE(shownMessages(dialogs),
                 QStringList({"Authorization failed. Please try again.", "Mail send failed. Please try again."}));
        delete holder;
    }

    void editPhonebookCancelKeepsLists()
    {
        EditPhonebookForm form;
        connect(form.qCancelChanges, &QPushButton::clicked, this, [&] { AccountSlots::OnEditPhonebookDialogCancel(form); });
        form.qPhonebookList->addItems({"ann", "bob"});
        form.qRemovePhList->addItem("carl");
        form.dialog->show();
        click(form.qCancelChanges);
        QVERIFY(!form.dialog->isVisible());
        QCOMPARE(form.qPhonebookList->count(), 2);
        QCOMPARE(form.qRemovePhList->count(), 1);
    }
};

QTEST_MAIN(TstAccountDialogs)
#include "tst_account_dialogs.moc"
