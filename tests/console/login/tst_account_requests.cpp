/*
 * Runs the account-related parts of the main window inside a test and checks them from the
 * outside. A test builds the window through the bench, registers handlers that act inside dialogs,
 * and then triggers the link, button, timer or slot under test. Results are read from the commands
 * logged by the bench's engine, the requests received by the local web server, the messages shown
 * and the global form state. Handlers have to be in place before the trigger, because the dialogs
 * run while the trigger is still being processed. The logs and the service address are set afresh
 * before each data row, and the bench is reset after it.
 */
#include <QtTest>

#include "LoginTestKit.h"
#include "AccountForms.h"
#include "AccountTestKit.h"
#include "Config.h"
#include "MenuChoice.h"
#include "Paths.h"
#include "RequestUserIdForm.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "WebStandin.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

// The switch between server and local sign-in, the login page's account requests,
// the profile dialog and the add-contact form buttons, on the real main window.
class TstAccountRequests : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;
    WebStandin web;
    // Requests are looked up in the web server's log under this path, so it has to match the path
    // the form sends to.
    const QString formPath = "/phpnew/use/OrviNewUser/process.php";

    // Gives a window whose sign-in has completed, or null when that does not happen in time, so
    // callers check the result before using it.
    MainScreen *signedIn(const QString &user, const QString &password, const QString &server)
    {
        MainScreen *w = bench.build();
        LoginBench::logIn(user, password, server);
        // Both conditions are needed: the window's own set-up and the loaded flag, which is global
        // and not tied to this window.
        if (!WaitForStep([w] { return LoginBench::setUpFinished(w) && LoginDataLoaded; }))
            return nullptr;
        // The sign-in itself logged commands. Clearing them lets a test compare from the first
        // entry with what its own action sent.
        bench.engine.clearLog();
        return w;
    }

    // The picture's middle is of that colour (within a JPEG's loss).
    static bool shows(const QImage &picture, const QColor &colour)
    {
        // A label without a picture yields a null image, which has no pixel to read. It counts as
        // not showing the colour.
        if (picture.isNull())
            return false;
        // For a 100 x 50 picture this is the pixel at (50, 25).
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        // Each channel may be off by 8. Qt::darkRed is (128, 0, 0), so red from 120 to 136 passes
        // with green and blue up to 8.
        return qAbs(middle.red() - colour.red()) <= 8 && qAbs(middle.green() - colour.green()) <= 8
               && qAbs(middle.blue() - colour.blue()) <= 8;
    }

    // A picture for Edit Profile's Choose...: its path, or none when it cannot be written.
    QString savedPortrait()
    {
        const QString path = env.root() + "/portrait.png";
        // The 2:1 shape matters: editProfile expects the stored copy to be 100 x 50, which is this
        // picture scaled to a third with its proportions kept.
        QImage portrait(300, 150, QImage::Format_RGB32);
        portrait.fill(Qt::darkRed);
        return portrait.save(path) ? path : QString();
    }

private slots:
    // A failure here makes Qt Test skip all test functions, so none of them runs without the
    // engine or the web server.
    void initTestCase()
    {
        QVERIFY(bench.start());
        QVERIFY(web.start());
    }
    void init()
    {
        bench.engine.clearScripts();
        bench.engine.clearLog();
        web.clearRequests();
        // Set again for each row because the "service down" row of requestUserId points it at
        // another port.
        Config::setOverride("Web/ServiceHost", web.baseUrl());
    }
    void cleanup()
    {
        // Qt Test calls this after a failed row too, so the next row does not inherit the window's
        // global state.
        LoginBench::reset();
    }

    // Back to a server from local login with what the user's local-login file keeps.
    void loginToServerUsesTheLocalLoginFile_data()
    {
        // signIn is the full sign-in command expected, with its fields joined by '$'. In the first
        // row it carries "filepw", the password from the file, and not "localpw", which was typed
        // at sign-in.
        QTest::addColumn<bool>("file");
        QTest::addColumn<QByteArray>("signIn");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("file kept") << true << QByteArray("0$ann$filepw$Demo Server$127.0.0.1") << QStringList();
        // Without the file no ORVI ID is known: the engine is asked with none and refuses.
        QTest::newRow("no file") << false << QByteArray("0$$$$127.0.0.1") << QStringList{"Login Failed."};
    }
    void loginToServerUsesTheLocalLoginFile()
    {
        QFETCH(bool, file);
        QFETCH(QByteArray, signIn);
        QFETCH(QStringList, shown);
        // The "file kept" row runs first and writes ann's values, so the file is removed here for
        // the "no file" row to start without it.
        QFile::remove(Paths::tempFolder() + "ann_LocalLogin.orvi");
        MainScreen *w = signedIn("ann", "localpw", "Local Login");
        QVERIFY(w);
        QVERIFY(w->LocalLoginMode);
        // Written after the sign-in and with a different password, so the command sent shows which
        // of the two was used.
        if (file) {
            LocalLoginValues values;
            values.userName = "ann";
            values.password = "filepw";
            values.serverLocation = "Demo Server";
            QVERIFY(WriteLocalLogin(values, QDate(2024, 5, 6)));
        }
        ScriptedDialogs dialogs;
        w->LoginToServer();
        QList<QByteArray> sent = bench.engine.commands();
        // Each "42" is dropped before comparing, so neither their number nor their position
        // affects the result.
        sent.removeAll("42");
        QCOMPARE(sent.mid(0, 2), (QList<QByteArray>{"49", signIn}));
        QCOMPARE(shownMessages(dialogs), shown);
        // The refused sign-in ends the row: there is no further command or set-up to wait for.
        if (!file)
            return;
        // value(2) gives an empty array when there is no third command, so the comparison fails
        // cleanly where an index would be out of range.
        QCOMPARE(sent.value(2), QByteArray("43"));
        // Set-up may still be running when LoginToServer returns. The contacts and the page are
        // compared after it has finished.
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        QVERIFY(!w->LocalLoginMode);
        QCOMPARE(w->PhonebookContacts.size(), DemoStation::contacts().size());
        QCOMPARE(bench.page(), 2);
    }

    // Over to local login for a fixed-IP call: same ID, the signed-in password,
    // the interface the operator picks.
    void switchLoginModeGoesLocal()
    {
        MainScreen *w = signedIn("ann", "pw", "Demo Server");
        QVERIFY(w);
        // Changes the field after sign-in. The command expected below still carries "pw", which
        // shows that the field is not read again.
        g_MainForm.passwdLineEdit->setText("typed since");
        ScriptedDialogs dialogs;
        QSize chooserSize;
        // The handler goes in before the timer starts and picks out the chooser by its title, so
        // other dialogs pass through untouched.
        dialogs.onExec([&chooserSize](QDialog *d) {
            if (d->windowTitle() != "Select Interface")
                return;
            chooserSize = d->size();
            // Index 1 is the second entry, and the address expected at the end of the sign-in
            // command is the one that goes with this pick.
            d->findChild<QComboBox *>("qInterfaceChoice")->setCurrentIndex(1);
        });
        w->m_pSwitchLoginModeTimer->start(10);
        // The timer fires only while events are processed. This wait processes them until exactly
        // one "0" command has been logged, after which the log can be read.
        QTRY_COMPARE(bench.engine.count("0"), 1);
        QList<QByteArray> sent = bench.engine.commands();
        sent.removeAll("42");
        QCOMPARE(sent.mid(0, 3), (QList<QByteArray>{"49", "0$ann$pw$Local Login$192.168.56.10", "43"}));
        QCOMPARE(chooserSize, QSize(200, 100));
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        QVERIFY(w->LocalLoginMode);
        QCOMPARE(g_MainForm.qUserNameCB->currentText(), QString("ann"));
    }

    // The match is exact: "local login" in lower case is treated like any server name and leaves
    // local mode off.
    void localLoginChoice_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("local");
        QTest::newRow("Local Login") << "Local Login" << true;
        QTest::newRow("other letter case") << "local login" << false;
        QTest::newRow("a server") << "Demo Server" << false;
    }
    void localLoginChoice()
    {
        QFETCH(QString, entry);
        QFETCH(bool, local);
        MainScreen *w = bench.build();
        // Added so that findText, which is case-sensitive by default, finds an entry for the
        // lower-case row.
        g_MainForm.serverLocationCb->addItem("local login");
        // Starts from the opposite of the expected value, so a handler that does nothing fails.
        // For "Local Login" the flag starts false and has to become true.
        w->LocalLoginMode = !local;
        g_MainForm.serverLocationCb->setCurrentIndex(g_MainForm.serverLocationCb->findText(entry));
        // setCurrentIndex does not emit textActivated, which is meant for choices made by the
        // user, so the signal is sent by hand.
        emit g_MainForm.serverLocationCb->textActivated(entry);
        QCOMPARE(w->LocalLoginMode, local);
    }

    // "Got Own Server. Add Here...": an accepted entry becomes the chosen server.
    void ownServerEntry()
    {
        bench.build();
        ScriptedDialogs dialogs;
        whenShown(dialogs, "AddServerDialog", [](QDialog *) {
            AddServerForm *form = g_MainForm.pAddServerForm;
            typeInto(form->qServerNameEdit, "Studio B");
            typeInto(form->qServerPrimaryIPEdit, "sip.studio-b.fm");
            typeInto(form->qServerSecondaryIPEdit, "10.0.0.2");
            // The index chosen here is the last field of the expected command, "$1".
            form->qServerTypeCB->setCurrentIndex(1);
            click(form->qAddServerTB);
        });
        emit g_MainForm.findServersLabel->linkActivated("#");
        // The first logged command is skipped. What remains must be this single entry with name,
        // primary address, secondary address and type index, so a second submission would fail
        // too.
        QCOMPARE(bench.engine.commands().mid(1), QList<QByteArray>{"61$Studio B$sip.studio-b.fm$10.0.0.2$1"});
        QCOMPARE(g_MainForm.serverLocationCb->currentText(), QString("Studio B"));
        QCOMPARE(shownMessages(dialogs), QStringList());
    }

    // Close sends nothing, and the next activation opens a freshly built form.
    void ownServerClosed()
    {
        bench.build();
        ScriptedDialogs dialogs;
        QStringList shownNames;
        whenShown(dialogs, "AddServerDialog", [&](QDialog *dialog) {
            AddServerForm *form = g_MainForm.pAddServerForm;
            // Read before anything is typed. On the second opening, text left from the first would
            // show up here as "Studio B".
            shownNames << form->qServerNameEdit->text();
            typeInto(form->qServerNameEdit, "Studio B");
            click(form->qCloseTB);
            // Inside a lambda a failed QVERIFY leaves just the lambda. The failure is recorded,
            // but the test function goes on.
            QVERIFY(!dialog->isVisible());
        });
        emit g_MainForm.findServersLabel->linkActivated("#");
        emit g_MainForm.findServersLabel->linkActivated("#");
        QCOMPARE(shownNames, QStringList({"", ""}));
        QCOMPARE(bench.engine.commands().mid(1), QList<QByteArray>());
    }

    // "Don't Have ORVI ID?": checked field by field, then one GET with every value
    // percent-encoded; only an answered request is confirmed.
    void requestUserId_data()
    {
        QTest::addColumn<QStringList>("typed");   // name, e-mail, phone; the IDs come from the name
        QTest::addColumn<QString>("hostId");      // typed over the proposal when not empty
        QTest::addColumn<bool>("serviceUp");
        QTest::addColumn<QString>("query");       // empty: nothing is sent
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("hint");        // the failing field's hint
        // The IDs are the name in lower case without its space, plus "host" and "rep": "Studio
        // Desk" gives studiodeskhost and studiodeskrep. The name sent also gains " from Desktop".
        // Spaces become %20 and the @ becomes %40.
        QTest::newRow("sent") << QStringList{"Studio Desk", "desk@studio.fm", "5550100"} << "" << true
                              << "Name=Studio%20Desk%20from%20Desktop&Email=desk%40studio.fm&Phone=5550100"
                                 "&HostID=studiodeskhost&RepID=studiodeskrep"
                              << QStringList{RequestUserIdForm::RequestedText()} << "";
        QTest::newRow("service down") << QStringList{"Studio Desk", "desk@studio.fm", "5550100"} << "" << false << ""
                                      << QStringList{RequestUserIdForm::FailedText()} << "";
        QTest::newRow("name with a digit") << QStringList{"Studio 9", "desk@studio.fm", "5550100"} << "" << true << ""
                                           << QStringList() << "Fill First Name correctly.";
        QTest::newRow("phone with a dash") << QStringList{"Studio", "desk@studio.fm", "555-0100"} << "" << true << ""
                                           << QStringList() << "Fill Phone correctly.";
        // "abc" has 3 characters, one fewer than the hint allows: 4 to 32 are accepted by its
        // wording.
        QTest::newRow("host ID too short") << QStringList{"Studio", "desk@studio.fm", "5550100"} << "abc" << true
                                           << "" << QStringList() << "Should be > 3 & < 33 characters.";
    }
    void requestUserId()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, hostId);
        QFETCH(bool, serviceUp);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        QFETCH(QString, hint);
        // Points the form at a free port in place of the web server and shortens the wait to 300,
        // so the failure comes quickly. This has to happen before the form sends its request.
        if (!serviceUp) {
            Timings::set(Timings::WebRequestWait, 300);
            Config::setOverride("Web/ServiceHost", QString("http://127.0.0.1:%1").arg(TestEnv::freePort()));
        }
        MainScreen *w = bench.build();
        ScriptedDialogs dialogs;
        bool stillOpen = false;
        QString hintText;
        whenShown(dialogs, "qRequestUserDialog", [&](QDialog *d) {
            RequestUserIdForm *form = g_MainForm.pRequestUserIdForm;
            typeInto(form->qNameEdit, typed[0]);
            QTest::keyClick(form->qNameEdit, Qt::Key_Return);   // proposes the two IDs
            typeInto(form->qEmailEdit, typed[1]);
            typeInto(form->qPhoneEdit, typed[2]);
            // Comes after the Return key above, since the proposal made there would otherwise
            // replace the typed host ID.
            if (!hostId.isEmpty())
                typeInto(form->qHostIDEdit, hostId);
            click(form->qRequestIDButton);
            stillOpen = d->isVisible();
            // A failing field is recognised by the red in its label's style, because labels can
            // hold a hint text without being at fault. E-mail is left out, as no row makes it
            // fail.
            for (QLabel *l : {form->qNameErrLbl, form->qPhoneErrLbl, form->qHostIDErrLbl})
                if (l->styleSheet().contains("255, 0, 0"))
                    hintText = l->text();
        });
        emit g_MainForm.idCreationLabel->linkActivated("#");
        QCOMPARE(shownMessages(dialogs), shown);
        QCOMPARE(hintText, hint);
        // The dialog closes for the confirmed request alone. The other four rows, including the
        // unanswered request, leave it open with the input in place.
        QCOMPARE(stillOpen, shown != QStringList{RequestUserIdForm::RequestedText()});
        const auto sent = web.requestsFor(formPath);
        // The count is compared as well as the query, so a request sent twice fails.
        QCOMPARE(sent.size(), query.isEmpty() ? 0 : 1);
        if (!query.isEmpty())
            QCOMPARE(sent[0].query, query);
        Q_UNUSED(w);
        // Restores the wait that the "service down" row shortened, so later tests run with the
        // usual one.
        Timings::reset();
    }

    // "Forgot your Password?" opens a fresh form each time; nothing can be retrieved.
    void forgotPasswordLink()
    {
        bench.build();
        ScriptedDialogs dialogs;
        // QPointer turns null when its dialog is deleted, which lets the end of the test see
        // whether the first form is gone.
        QPointer<QDialog> first;
        whenShown(dialogs, "qForgotPasswordDialog", [&](QDialog *d) {
            ForgotPasswordForm *form = g_MainForm.pForgotPasswordForm;
            // The count is needed beside the pointer: by the second opening the first dialog is
            // deleted and the pointer is null again, so !first alone would take this branch twice.
            if (!first && dialogs.count() == 1) {
                first = d;
                // The e-mail is left empty, which brings up the "required fields" message. The
                // second opening fills in both fields and gets the other one.
                typeInto(form->qORVIIDEdit, "ann");
                click(form->qSubmitButton);
                return;
            }
            QVERIFY(form->qORVIIDEdit->text().isEmpty());
            typeInto(form->qORVIIDEdit, "ann");
            typeInto(form->qEmailEdit, "ann@studio.fm");
            click(form->qSubmitButton);
            QVERIFY(d->isVisible());   // kept for another try
            click(form->qCancelButton);
            QVERIFY(!d->isVisible());
        });
        emit g_MainForm.forgotPasswordLbl->linkActivated("#");
        emit g_MainForm.forgotPasswordLbl->linkActivated("#");
        QVERIFY(!first);   // the first form went when the second was made
        QCOMPARE(shownMessages(dialogs),
                 (QStringList{"Please provide required fields.", "Password not retrieved. Please try again."}));
    }

    // The administrator panel's invitations and help, and the authorize-user form of
    // a login that is not yet authorized, answer through the window's own slots.
    void adminAndAuthorizeFormsReachTheWindow()
    {
        MainScreen *w = bench.build();
        ScriptedDialogs dialogs;
        QList<QDialog *> invites;
        // One handler serves three dialogs and tells them apart by pointer. It is re-entered: the
        // click on the panel's invite button opens the invitation while the panel's branch is
        // still running. The panel and the authorize form are checked for null because either may
        // not have been created yet.
        dialogs.onExec([&](QDialog *d) {
            AdminPanelForm *panel = g_MainForm.pAdminPanelForm;
            AuthorizeUserForm *authorize = g_MainForm.pAuthorizeUserForm;
            if (panel && d == panel->dialog) {
                d->show();
                click(panel->qInviteUserToolButton);
                emit panel->qCreateUserHelpLabel->linkActivated("#");
            } else if (d == g_MainForm.pInviteUser) {
                d->show();
                invites << d;
                typeInto(g_MainForm.pInviteUser->addressEdit, "bob@studio.fm");
                click(g_MainForm.pInviteUser->okButton);
                click(g_MainForm.pInviteUser->cancelButton);
                QVERIFY(!d->isVisible());
            } else if (authorize && d == authorize->dialog) {
                d->show();
                click(authorize->qSubmitButton);
                click(authorize->qResendButton);
            }
        });
        w->OnAdminPanel();   // its menu entry stays disabled: nothing sets the administrator flag
        QCOMPARE(invites.size(), 1);
        const QStringList messages = shownMessages(dialogs);
        // The order follows the handler: the failed invitation first, then the help text from the
        // link.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.first(), QString("Invitation not sent. Please try again."));
        QVERIFY(messages.last().startsWith("Add User: Creates a new user"));

        dialogs.clear();
        LoginState = 2;   // only a server-side login check would give it
        w->LoginSuccess();
        // Put back before the comparisons, since a failing one leaves the function at once and
        // would carry the state 2 into later tests.
        LoginState = 0;
        QCOMPARE(shownMessages(dialogs),
                 (QStringList{"Authorization failed. Please try again.", "Mail send failed. Please try again."}));
        QCOMPARE(g_MainForm.startUpStackedWidget->currentIndex(), 0);
    }

    // The profile dialog keeps what was typed and its chosen picture, stored under
    // the ORVI ID. "Update" closes it, takes the names over and shows that picture
    // on the main window, and then says that the profile did not reach the server;
    // "Close" changes no picture. Local login has no profile.
    void editProfile_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Close") << false << QStringList();
        QTest::newRow("Update") << true << QStringList{"Profile not sent to the server."};
    }
    void editProfile()
    {
        QFETCH(bool, update);
        QFETCH(QStringList, messages);
        MainScreen *w = signedIn("ann", "pw", "Demo Server");
        QVERIFY(w);
        const QString chosen = savedPortrait();
        QVERIFY(!chosen.isEmpty());
        const QString picture = MainScreen::UserImagesFolder() + "ann.jpg";

        ScriptedDialogs dialogs;
        // Starts as true, so the check after the slot also fails when the handler never reached
        // the end.
        bool openAfterPress = true;
        QSize shownWithMessage;   // the main window's picture while the message is up
        dialogs.onExec([&](QDialog *d) {
            EditProfileForm *form = g_MainForm.pEditProfileForm;
            // A dialog other than the form is the message shown after "Update". Taking the
            // picture's size now proves that the main window was changed before the message
            // appeared.
            if (d != form->dialog) {
                shownWithMessage = g_MainForm.qUserPicture->pixmap(Qt::ReturnByValue).size();
                return;
            }
            d->show();
            QVERIFY(form->qManagePhonebook->isHidden());
            // The answer is supplied before the click, because the file chooser opens and needs it
            // during the click.
            dialogs.answer(chosen);
            click(form->qChangePicture);
            typeInto(form->qFirstNameEdit, "Ann");
            typeInto(form->qLastNameEdit, "Lee");
            typeInto(form->qEmailEdit, "ann@studio.fm");
            click(update ? form->qUpdateChanges : form->qCancelChanges);
            openAfterPress = d->isVisible();
        });
        w->OnEditProfileDialogOK();
        QVERIFY(!openAfterPress);
        QCOMPARE(shownMessages(dialogs), messages);
        // Both rows pass through these checks: choosing a picture stores it at once, even if the
        // dialog is then closed. The PNG comes back as a JPEG, and 300 x 150 has become 100 x 50.
        QImageReader stored(picture);
        QCOMPARE(stored.format(), QByteArray("jpeg"));
        QCOMPARE(stored.size(), QSize(100, 50));
        QCOMPARE(w->PictureDirectory, env.root());
        QVERIFY(!g_MainForm.pEditProfileForm->qImageLabel->pixmap(Qt::ReturnByValue).isNull());
        const QImage shown = g_MainForm.qUserPicture->pixmap(Qt::ReturnByValue).toImage();
        // After "Close" the stored file exists, but neither the main window nor the edited names
        // have taken anything over.
        if (!update) {
            QVERIFY(shown.isNull());
            QCOMPARE(w->UserPicturePath, QString());
            QCOMPARE(w->EditedFirstName, QString());
        } else {
            QCOMPARE(shown.size(), QSize(100, 50));
            QVERIFY(qAbs(shown.pixelColor(50, 25).red() - QColor(Qt::darkRed).red()) <= 8);
            QCOMPARE(shownWithMessage, QSize(100, 50));
            QCOMPARE(w->UserPicturePath, picture);
            QCOMPARE(w->EditedFirstName + '|' + w->EditedLastName + '|' + w->EditedEmail,
                     QString("Ann|Lee|ann@studio.fm"));
        }

        // Same window, now in local mode: the slot has to return without opening any dialog, hence
        // the count of 0.
        dialogs.clear();
        w->LocalLoginMode = true;
        w->OnEditProfileDialogOK();
        QCOMPARE(dialogs.count(), 0);
    }

    // The main window's picture after signing out and in again: the ID's own
    // picture, and none for another ID signing in on the same console. Edit
    // Profile shows each ID what it typed and chose there in the run, also after
    // other IDs opened it meanwhile, and shows it to no other ID.
    void signInShowsTheSignedInIdsPicture_data()
    {
        QTest::addColumn<QStringList>("next");   // the sign-ins that follow, in turn
        QTest::addColumn<bool>("openEach");      // each of them opens Edit Profile, types its ID if empty, closes
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("seen");   // what Edit Profile shows after the sign-ins opening it
        // One opening of the form is recorded as first name, last name, e-mail and picture mark
        // joined by '|'. An ID with nothing kept therefore gives "|||".
        const QString ann = "Ann|Lee|ann@studio.fm|the portrait";
        QTest::newRow("same ID") << QStringList{"ann"} << false << true << QStringList{ann};
        QTest::newRow("another ID") << QStringList{"bob"} << false << false << QStringList{"|||"};
        QTest::newRow("another ID, then the first again")
            << QStringList{"bob", "ann"} << false << true << QStringList{ann};
        QTest::newRow("another ID opened the form, then the first again")
            << QStringList{"bob", "ann"} << true << true << QStringList{"|||", ann};
        // bob finds an empty form and types "bob", ann finds her own values, bob finds "bob|||",
        // cid finds an empty form, and ann finds hers again. The first four entries come from the
        // loop, the fifth from the opening after it.
        QTest::newRow("each ID finds its own again")
            << QStringList{"bob", "ann", "bob", "cid", "ann"} << true << true
            << QStringList{"|||", ann, "bob|||", "|||", ann};
    }
    void signInShowsTheSignedInIdsPicture()
    {
        QFETCH(QStringList, next);
        QFETCH(bool, openEach);
        QFETCH(bool, shown);
        QFETCH(QStringList, seen);
        MainScreen *w = signedIn("ann", "pw", "Demo Server");
        QVERIFY(w);
        const QString chosen = savedPortrait();
        QVERIFY(!chosen.isEmpty());
        // Pictures left by an earlier run would make bob or cid appear to have one.
        QFile::remove(MainScreen::UserImagesFolder() + "bob.jpg");
        QFile::remove(MainScreen::UserImagesFolder() + "cid.jpg");

        ScriptedDialogs dialogs;
        dialogs.onExec([&](QDialog *d) {
            EditProfileForm *form = g_MainForm.pEditProfileForm;
            if (d != form->dialog)
                return;
            dialogs.answer(chosen);
            click(form->qChangePicture);
            typeInto(form->qFirstNameEdit, "Ann");
            typeInto(form->qLastNameEdit, "Lee");
            typeInto(form->qEmailEdit, "ann@studio.fm");
            click(form->qUpdateChanges);
        });
        QVERIFY(ChooseMenuEntry(w->qMenuORVI, "Edit Your Profile..."));
        QCOMPARE(g_MainForm.qUserPicture->pixmap(Qt::ReturnByValue).size(), QSize(100, 50));

        // What was typed and chosen shows again to the same ID only.
        QStringList shownInForm;
        // Takes over from the handler that filled in the form. From here on an opening records
        // what is shown and then closes with Cancel.
        dialogs.onExec([&](QDialog *d) {
            EditProfileForm *form = g_MainForm.pEditProfileForm;
            if (d != form->dialog)
                return;
            shownInForm << QStringList{form->qFirstNameEdit->text(), form->qLastNameEdit->text(),
                                       form->qEmailEdit->text(),
                                       shows(form->qImageLabel->pixmap(Qt::ReturnByValue).toImage(), Qt::darkRed)
                                           ? "the portrait"
                                           : ""}
                                   .join('|');
            // Leaves a mark of its own for each ID that has none yet. It is kept although the form
            // is cancelled, which is how bob sees "bob|||" on his second visit.
            if (form->qFirstNameEdit->text().isEmpty())
                typeInto(form->qFirstNameEdit, g_MainForm.qUserNameCB->currentText());
            click(form->qCancelChanges);
        });
        for (int i = 0; i < next.size(); ++i) {
            const QString &id = next.at(i);
            w->LogOut();
            QCOMPARE(LoginState.load(), 0);
            LoginBench::logIn(id, "pw", "Demo Server");
            // The picture and the form's contents are read after this wait, once the new ID's data
            // has been loaded.
            QVERIFY(WaitForStep([w] { return LoginBench::setUpFinished(w) && LoginDataLoaded; }));
            QCOMPARE(g_MainForm.qOrviIDLabel->text(), "ORVI ID   : " + id);
            // The last ID is left out because the form is opened for it after the loop. Opening it
            // here as well would add one entry more than "seen" holds.
            if (openEach && i + 1 < next.size())
                QVERIFY(ChooseMenuEntry(w->qMenuORVI, "Edit Your Profile..."));
        }
        const QImage picture = g_MainForm.qUserPicture->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(!picture.isNull(), shown);
        if (shown) {
            // After a fresh sign-in the picture measures 70 x 70, unlike the 100 x 50 shown right
            // after "Update".
            QCOMPARE(picture.size(), QSize(70, 70));
            QVERIFY(shows(picture, Qt::darkRed));
        }

        QVERIFY(ChooseMenuEntry(w->qMenuORVI, "Edit Your Profile..."));
        QCOMPARE(shownInForm, seen);
        // In the "another ID" row the handler has just typed "bob" and cancelled. The window's
        // names stay empty all the same, since Cancel does not take them over.
        QCOMPARE(w->EditedFirstName + w->EditedLastName + w->EditedEmail, shown ? QString("AnnLeeann@studio.fm") : QString());
    }

    // OK of the add-contact form keeps it for its runner; Cancel frees it.
    void addContactFormButtons()
    {
        MainScreen *w = signedIn("ann", "pw", "Demo Server");
        QVERIFY(w);
        ScriptedDialogs dialogs;
        QSize searchSize;
        QSize searchMinimum;
        whenShown(dialogs, "qDispDialog", [&](QDialog *d) {
            searchSize = d->size();
            searchMinimum = d->minimumSize();
            QVERIFY(g_MainForm.ActiveSearchIdForm->foundResultTable->isHidden());
        });
        // Made visible first, so that the check below shows that the click hid it.
        g_MainForm.addToCallApplyTb->show();
        QTest::mouseClick(g_MainForm.addContactTb, Qt::LeftButton);
        // expandedTo takes the larger value in each direction: a minimum of 400 x 50 would give
        // 400 x 70.
        QCOMPARE(searchSize, QSize(361, 70).expandedTo(searchMinimum));   // the form keeps its minimum width
        QVERIFY(g_MainForm.addToCallApplyTb->isHidden());
        AddContactForm *form = g_MainForm.ActiveAddContactForm;
        QVERIFY(form);
        form->dialog->show();
        typeInto(form->qSenderMessageEdit, "Hello from Ann");
        click(form->qOKButton);
        QVERIFY(g_bAddUser);
        QCOMPARE(g_MainForm.ActiveAddContactForm, form);
        QCOMPARE(form->qSenderMessageEdit->text(), QString("Hello from Ann"));
        QVERIFY(!form->dialog->isVisible());

        w->AddName();
        // Fetched again, as the second AddName may have put another form in place of the one used
        // above.
        form = g_MainForm.ActiveAddContactForm;
        QPointer<QDialog> dialog = form->dialog;
        dialog->show();
        click(form->qCancelButton);
        QVERIFY(!g_bAddUser);
        QVERIFY(!g_MainForm.ActiveAddContactForm);
        // The active-form pointer is cleared during the click, but the dialog itself may be
        // deleted later from the event loop, so its end is waited for.
        QTRY_VERIFY(!dialog);

        // Neither source chosen: only the question which one.
        dialogs.clear();
        // A checked radio button in an exclusive group cannot be unchecked by setChecked(false),
        // so exclusivity is switched off before each one is cleared.
        for (QRadioButton *b : {g_MainForm.qAddFromServerRadioButton, g_MainForm.qAddFixedIPRadioButton}) {
            b->setAutoExclusive(false);
            b->setChecked(false);
        }
        w->AddName();
        QCOMPARE(dialogs.texts(), QStringList{"Please select whether to add from server or to add a fixed IP"});
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it. Without it the private slots would have no meta-object code and the program would not
// link.
QTEST_MAIN(TstAccountRequests)
#include "tst_account_requests.moc"
