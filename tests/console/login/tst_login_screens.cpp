/*
 * Drives the console's main window through its login-related states without a real sign-in: tests
 * take the window from the bench, set widgets and globals by hand, call a window method directly
 * and compare what it leaves behind. Each _data method fills a table, and Qt Test runs the method
 * of the same name once per row. Dialogs that open on the way are handled by ScriptedDialogs,
 * whose callbacks or preset answers act for the user and whose messages are compared afterwards.
 * Much of the state is global (g_MainForm, LoginState, ServerIp, SipAccount), so a test sets the
 * values it depends on first, and cleanup() resets shared state after every row.
 */
#include <QtTest>

#include "LoginTestKit.h"
#include "AccountDialogs.h"
#include "AccountSlots.h"
#include "AccountTestKit.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "SipAccount.h"
#include "TestEnv.h"
#include "UnsentStatement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

// The login page slots, the station-ID change, the logged-in screen and the SIP account.
class TstLoginScreens : public QObject
{
    Q_OBJECT
    TestEnv env;
    // Members are constructed in declaration order and destroyed in reverse, so env exists before
    // the bench and outlives it. Keep the two in this order.
    LoginBench bench;

    // Flattens a menu depth first, in display order. An entry with a submenu is replaced by that
    // submenu's entries and separators are dropped, so "&Online Status" yields "Online", "Busy",
    // "Invisible", "On Call". menus() relies on this order to pair entries with slot names by
    // index.
    static QList<QAction *> allActions(QMenu *menu)
    {
        QList<QAction *> out;
        for (QAction *a : menu->actions()) {
            if (a->menu())
                out << allActions(a->menu());
            else if (!a->isSeparator())
                out << a;
        }
        return out;
    }
    // Reads one level only: a submenu shows up as its title, and a separator as "-", so that the
    // expected lists also fix how the entries are grouped.
    static QStringList texts(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    }

private slots:
    // Runs once before the tests. When a check fails here, Qt Test runs none of the test methods.
    void initTestCase() { QVERIFY(bench.start()); }
    // Runs after every row, also after a failed one. A failed check returns from the test at once,
    // so resets placed at the end of a test would be skipped.
    void cleanup()
    {
        // changeStationId() installs an answer for some rows; left in place it would also answer
        // the statements of later rows that expect none.
        UnsentStatement::Answer = nullptr;
        IsStationAdmin = false;
        LoginBench::reset();
    }

    void localLoginSlot_data()
    {
        QTest::addColumn<QStringList>("choices");   // chosen one after the other
        QTest::addColumn<bool>("mode");
        QTest::addColumn<bool>("autoLogin");
        QTest::addColumn<int>("unticked");           // times the auto-login box reported a change
        // A toggled signal comes only with a real change: the first choice unticks the box, the
        // second finds it unticked already, so two choices count as one.
        QTest::newRow("local login twice") << QStringList{"Local Login", "Local Login"} << true << false << 1;
        // Choosing a server ends the local mode but does not tick the box again, hence mode false
        // with auto-login still false.
        QTest::newRow("back to a server") << QStringList{"Local Login", "Home"} << false << false << 1;
        QTest::newRow("a server leaves the box") << QStringList{"Home"} << false << true << 0;
        QTest::newRow("lower case is a server") << QStringList{"local login"} << false << true << 0;
    }
    void localLoginSlot()
    {
        QFETCH(QStringList, choices);
        QFETCH(bool, mode);
        QFETCH(bool, autoLogin);
        QFETCH(int, unticked);
        MainScreen *w = bench.build();
        ScriptedDialogs dialogs;
        w->OnSettings();   // the Options dialog exists from its first opening on
        QAbstractButton *autoLoginBox = w->AutoLoginCheckBox();
        QVERIFY(autoLoginBox);
        autoLoginBox->setChecked(true);
        // Attached after the box is ticked, so that the tick made by the set-up is not counted.
        QSignalSpy toggled(autoLoginBox, &QAbstractButton::toggled);
        QComboBox *serverLocationCb = g_MainForm.serverLocationCb;
        // The search is case-sensitive on purpose. Otherwise "local login" would count as present
        // once "Local Login" is, and the lower-case row would select the wrong entry.
        for (const char *entry : {"Home", "Local Login", "local login"})
            if (serverLocationCb->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                serverLocationCb->addItem(entry);
        // Starts from false, so a true value at the end can only come from the choices made below.
        w->LocalLoginMode = false;
        for (const QString &c : choices) {
            serverLocationCb->setCurrentIndex(serverLocationCb->findText(c, Qt::MatchExactly | Qt::MatchCaseSensitive));
            // A combo box sends textActivated only when the user picks an entry, not on
            // setCurrentIndex(), so the signal is sent by hand once the index is right.
            emit serverLocationCb->textActivated(c);
        }
        QCOMPARE(w->LocalLoginMode, mode);
        QCOMPARE(autoLoginBox->isChecked(), autoLogin);
        QCOMPARE(toggled.count(), unticked);
    }

    // The button's checked state and the group are opposites: checked means hidden. isHidden()
    // tells whether the group itself was hidden, whatever the state of its parents, so the checks
    // hold even if the window is not on the screen.
    void userNameButtonTogglesProfileGroup()
    {
        bench.build();
        QToolButton *button = g_MainForm.UserNameToolButton;
        QWidget *group = g_MainForm.editProfileGroupBox;
        button->setChecked(false);
        group->show();
        click(button);
        QVERIFY(group->isHidden());
        QVERIFY(button->isChecked());
        click(button);
        QVERIFY(!group->isHidden());
        QVERIFY(!button->isChecked());
    }

    void stationIdDialogValues_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("press");   // ok, cancel, closebox
        QTest::addColumn<QStringList>("values");
        QTest::newRow("ok") << "KRAD" << "p@ss" << "ok" << QStringList{"KRAD", "p@ss"};
        QTest::newRow("ok, both empty") << "" << "" << "ok" << QStringList{"", ""};
        // Cancel gives two empty strings, the same as OK with both fields empty, so a caller
        // cannot tell these apart. The close box gives an empty list instead, so the size has to
        // be checked before the values are indexed.
        QTest::newRow("cancel") << "KRAD" << "p@ss" << "cancel" << QStringList{"", ""};
        QTest::newRow("close box") << "KRAD" << "p@ss" << "closebox" << QStringList();
    }
    void stationIdDialogValues()
    {
        QFETCH(QString, station);
        QFETCH(QString, password);
        QFETCH(QString, press);
        QFETCH(QStringList, values);
        ScriptedDialogs dialogs;
        // Set up before the dialog opens, because it runs from inside GetEnteredValues() below and
        // has to end the dialog for that call to return. A failed check in here returns from the
        // lambda only, not from the test.
        dialogs.onExec([&](QDialog *d) {
            auto *dialog = qobject_cast<CChangeStationIDValidationDialog *>(d);
            dialog->show();
            QCOMPARE(dialog->passwordEdit->echoMode(), QLineEdit::Password);
            typeInto(dialog->stationIdEdit, station);
            typeInto(dialog->passwordEdit, password);
            if (press == "ok")
                click(dialog->okButton);
            else if (press == "cancel")
                click(dialog->cancelButton);
            else
                dialog->close();
        });
        CChangeStationIDValidationDialog dialog;
        QCOMPARE(dialog.GetEnteredValues(), values);
    }

    void changeStationId_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("stored");   // the station's password row; empty: none
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stationAfter");
        // An empty "stored" means that no answer is installed for the statement. The entry is then
        // refused with a message and the station stays as it was.
        QTest::newRow("complete entry") << "KRAD" << "secret" << false << "" << QStringList{"Invalid Station Password"}
                                        << "JUXLabsRadio";
        // Without a password the change ends silently and before the server configuration is read,
        // just as Cancel does: ServerIp stays empty in both rows.
        QTest::newRow("no password") << "KRAD" << "" << false << "" << QStringList() << "JUXLabsRadio";
        QTest::newRow("cancel") << "KRAD" << "secret" << true << "" << QStringList() << "JUXLabsRadio";
        QTest::newRow("row, password matches") << "KRAD" << "secret" << false << "secret" << QStringList() << "KRAD";
        // "Secret" differs from "secret" only in case, so this row fixes a case-sensitive
        // comparison. Unlike a missing row, a wrong password shows no message.
        QTest::newRow("row, other password") << "KRAD" << "secret" << false << "Secret" << QStringList()
                                             << "JUXLabsRadio";
    }
    void changeStationId()
    {
        QFETCH(QString, station);
        QFETCH(QString, password);
        QFETCH(bool, cancel);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        QFETCH(QString, stationAfter);
        QVERIFY(WriteServerConfig({{"Home", "@127.0.0.7", "", "", "", "", "", ""}}));
        ServerIp.clear();
        // The lambda copies the password because it is kept in a static member until cleanup()
        // clears it, longer than this method's locals live.
        if (!stored.isEmpty())
            UnsentStatement::Answer = [stored](const UnsentStatement &) { return QList<QStringList>{{stored}}; };
        MainScreen *w = bench.build();
        g_MainForm.serverLocationCb->addItem("Home");
        g_MainForm.serverLocationCb->setCurrentIndex(g_MainForm.serverLocationCb->count() - 1);
        ScriptedDialogs dialogs;
        // Called once per dialog, and nested: CreateUserID() opens the account dialog, the link
        // signal sent from here opens the validation dialog, and a second call, made before the
        // first has returned, fills that one in.
        dialogs.onExec([&](QDialog *d) {
            if (d->objectName() == "qCreateUserDialog") {
                // the user follows the link
                emit g_MainForm.pCreateAccountForm->qCngStationIDLabel->linkActivated("#");
            } else if (auto *v = qobject_cast<CChangeStationIDValidationDialog *>(d)) {
                v->show();
                typeInto(v->stationIdEdit, station);
                typeInto(v->passwordEdit, password);
                click(cancel ? v->cancelButton : v->okButton);
            }
        });
        w->CreateUserID();
        CreateAccountForm *holder = g_MainForm.pCreateAccountForm;
        QCOMPARE(shownMessages(dialogs), messages);
        QCOMPARE(holder->qStationIDEdit->text(), stationAfter);
        // Holds in each row: even after an accepted change the station ID cannot be typed into
        // this field.
        QVERIFY(holder->qStationIDEdit->isReadOnly());
        // A complete entry re-reads the server configuration first.
        QCOMPARE(ServerIp, password.isEmpty() || cancel ? QString() : QString("127.0.0.7"));
    }

    void sipAccount_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<int>("stunPort");
        QTest::newRow("server login") << "ann" << "@10.0.0.1" << false << "sip:ann@10.0.0.1" << "ann@10.0.0.1" << 3478;
        QTest::newRow("name holds the address") << "ann@10.0.0.1" << "@10.0.0.1" << false << "sip:ann@10.0.0.1"
                                                << "ann@10.0.0.1@10.0.0.1" << 3478;
        QTest::newRow("no server address") << "ann" << "" << false << "sip:ann" << "ann" << 3478;
        // A local login ignores the server address: the URI is the bare "sip:", the identity is
        // the name alone, and the STUN port keeps the 1111 set before the call.
        QTest::newRow("local login") << "ann" << "@10.0.0.1" << true << "sip:" << "ann" << 1111;
    }
    void sipAccount()
    {
        QFETCH(QString, user);
        QFETCH(QString, address);
        QFETCH(bool, local);
        QFETCH(QString, uri);
        QFETCH(QString, identity);
        QFETCH(int, stunPort);
        MainScreen *w = bench.build();
        // The record is global, so it is emptied first; otherwise fields filled by the row before
        // could satisfy the checks.
        SipAccount = SipAccountRecord();
        // This port and the server name "former" are there to be overwritten by a server login,
        // with 3478 and StunServerIp, and to be left alone by a local one.
        SipAccount.StunPort = 1111;
        SipAccount.StunServer = "former";
        ServerAddress = address;
        StunServerIp = "10.0.0.3";
        g_MainForm.qUserNameCB->setEditText(user);
        g_MainForm.passwdLineEdit->setText("pw");
        w->LocalLoginMode = local;
        w->SipPort = 9141;
        w->PrepareSipAccount();
        QCOMPARE(SipAccount.Uri, uri);
        QCOMPARE(SipIdentity, identity);
        // The name is stored as typed, even when it holds an address.
        QCOMPARE(SipAccount.UserName, user);
        QCOMPARE(SipAccount.Password, QString("pw"));
        QCOMPARE(SipAccount.LocalSipPort, 9141);
        QCOMPARE(SipAccount.StunPort, stunPort);
        QCOMPARE(SipAccount.StunServer, QString(local ? "former" : "10.0.0.3"));
        QCOMPARE(QList<int>({SipAccount.Number5, SipAccount.Number6, SipAccount.Number10}), QList<int>({100, 100, 1}));
    }

    void menus_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("status");
        QTest::addColumn<QStringList>("disabled");
        // The disabled entries are listed in menu order, since the test collects them by walking
        // the menus from left to right.
        QTest::newRow("server login") << false << false << QStringList{"Online", "Busy", "Invisible", "On Call"}
                                      << QStringList{"Online", "Rename", "Delete", "Send File", "Admin Panel"};
        QTest::newRow("local login") << true << false << QStringList{"Login To Server"}
                                     << QStringList{"Rename", "Delete", "Send File", "Admin Panel"};
        // The station admin row differs from the server login in one point: "Admin Panel" is no
        // longer greyed.
        QTest::newRow("station admin") << false << true << QStringList{"Online", "Busy", "Invisible", "On Call"}
                                       << QStringList{"Online", "Rename", "Delete", "Send File"};
    }
    void menus()
    {
        QFETCH(bool, local);
        QFETCH(bool, admin);
        QFETCH(QStringList, status);
        QFETCH(QStringList, disabled);
        MainScreen *w = bench.build();
        w->LocalLoginMode = local;
        IsStationAdmin = admin;
        // LoginSuccess() acts on this global, so the signed-in value is set by hand. It goes back
        // to 0 before the first check, because a failed check would leave the method with the
        // value still set.
        LoginState = 1;
        w->LoginSuccess();
        LoginState = 0;

        QStringList titles;
        for (QAction *a : w->menuHelpBar->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"&ORVI", "&Contacts", "&Actions", "&Tools", "&Help"}));
        QCOMPARE(texts(w->qMenuORVI), QStringList({"&Online Status", "-", "Edit Your Profile...", "-", "Change Password...",
                                                   "LogOut", "Close", "-", "Exit"}));
        QCOMPARE(texts(w->qMenuORVI->actions().first()->menu()), status);
        QCOMPARE(texts(w->qMenuHelp), QStringList({"ORVI Help", "-", "&Logging", "-", "About ORVI Professional",
                                                   "Check for Updates..."}));
        // Only the status entries of the current login kind exist, and the other kind's pointers
        // are null. Code that uses them has to test for null first.
        QCOMPARE(w->StatusSubmenuLoginAction != nullptr, local);
        QCOMPARE(w->StatusSubmenuBusyAction != nullptr, !local);

        QStringList greyed, checked;
        QList<QAction *> actions;
        // Keep the menus in the order of the menu bar: the disabled, checked and slot name
        // comparisons below all depend on it.
        for (QMenu *menu : {w->qMenuORVI, w->qMenuContacts, w->qMenuActions, w->qMenuTools, w->qMenuHelp})
            actions << allActions(menu);
        for (QAction *a : actions) {
            // The entries are children of the menu frame, not of the menu that shows them, so
            // deleting a menu alone does not free them.
            QCOMPARE(a->parent(), static_cast<QObject *>(g_MainForm.menuFrameHelp));
            if (!a->isEnabled())
                greyed << a->text();
            if (a->isChecked())
                checked << a->text();
        }
        QCOMPARE(greyed, disabled);
        QCOMPARE(checked, QStringList({"Offline Contacts", "Critical"}));
        QCOMPARE(w->OfflineContactsAction->text(), QString("Offline Contacts"));
        QCOMPARE(w->VerboseLoggingAction->text(), QString("Verbose"));
        // "Online" is greyed after a server login, so its icon has to carry an image of its own
        // for the disabled state.
        if (!local)
            QVERIFY(!w->StatusSubmenuOnlineAction->icon().availableSizes(QIcon::Disabled).isEmpty());

        // Every entry reaches the window slot of its own name, in menu order: each
        // connection is found (and taken) by its signal, window and slot.
        const QStringList slotNames = LoggedInScreen::MenuSlots(local);
        // Checked before the loop, which uses one index for both lists.
        QCOMPARE(actions.size(), slotNames.size());
        // The names carry their parentheses, as in "LogOut()". The "1" in front is what the SLOT()
        // macro adds to a name written in the source; without it the text lookup finds no slot and
        // disconnect() returns false.
        for (int i = 0; i < actions.size(); ++i)
            QVERIFY2(QObject::disconnect(actions[i], SIGNAL(triggered()), w,
                                         ("1" + slotNames[i]).toLatin1().constData()),
                     qPrintable(actions[i]->text() + " -> " + slotNames[i]));
        QVERIFY(slotNames.contains("LogOut()"));
    }

    void loggedInScreen_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("talkback");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("button");
        // The talkback list is "Off" followed by the inputs, and the station follows the user's
        // name in brackets.
        QTest::newRow("two inputs, station") << QStringList{"Mic A", "Mic B"} << "KRAD" << "Home"
                                             << QStringList{"Off", "Mic A", "Mic B"} << "Link : Home" << "Ann Lee (KRAD)";
        // With no inputs the talkback list stays empty, without even "Off". The link text drops
        // its "Link : " prefix, and an empty station leaves no brackets on the button.
        QTest::newRow("no inputs, local login") << QStringList() << "" << "Local Login" << QStringList()
                                                << "Local Login" << "Ann Lee";
    }
    void loggedInScreen()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, station);
        QFETCH(QString, server);
        QFETCH(QStringList, talkback);
        QFETCH(QString, link);
        QFETCH(QString, button);
        MainScreen *w = bench.build();
        InputDeviceNames = inputs;
        OutputDeviceNames = QStringList{"Speakers"};
        StationID = station;
        LoginFirstName = "Ann";
        LoginLastName = "Lee";
        LoginLocalIp.clear();
        LoginSipPort = 9142;
        g_MainForm.audioDeviceCb->clear();
        // An entry that the login has to remove: with two inputs the box must end with 2 entries,
        // not 3.
        g_MainForm.audioDeviceCb->addItem("stale");
        QComboBox *serverBox = g_MainForm.serverLocationCb;
        if (serverBox->findText(server) < 0)
            serverBox->addItem(server);
        serverBox->setCurrentIndex(serverBox->findText(server));
        g_MainForm.qUserNameCB->setEditText("annlee");
        w->LocalLoginMode = server == "Local Login";
        LoginState = 1;
        w->LoginSuccess();
        LoginState = 0;

        QComboBox *audio = g_MainForm.audioDeviceCb;
        QComboBox *talk = g_MainForm.TalkbackDeviceCb;
        QComboBox *output = g_MainForm.outputDeviceCb;
        QCOMPARE(audio->count(), inputs.size());
        QStringList talkItems;
        for (int i = 0; i < talk->count(); ++i)
            talkItems << talk->itemText(i);
        QCOMPARE(talkItems, talkback);
        QCOMPARE(talk->size(), QSize(170, 15));
        QCOMPARE(talk->focusPolicy(), Qt::NoFocus);
        if (!inputs.isEmpty()) {
            QCOMPARE(talk->currentText(), QString("Off"));
            // "Off" takes index 0, so input i sits at i + 1 here: "Mic B", input 1, is entry 2.
            QCOMPARE(talk->itemData(2, Qt::ToolTipRole).toString(), QString("Mic B"));
            QCOMPARE(audio->property("Current_Device").toString(), QString("0"));
        }
        QCOMPARE(output->itemData(0, Qt::ToolTipRole).toString(), QString("Speakers"));
        QCOMPARE(w->ServerLinkLabel->text(), link);
        QCOMPARE(g_MainForm.startUpStackedWidget->currentIndex(), 2);
        QVERIFY(g_MainForm.qUserPicture->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(g_MainForm.qStionIDLabel->text(), "Station ID : " + station);
        QCOMPARE(g_MainForm.qOrviIDLabel->text(), QString("ORVI ID   : annlee"));
        // The text after the heading is address, colon, port. The address was cleared above, which
        // leaves ":9142".
        QCOMPARE(g_MainForm.qLocalIDLabel->text(), QString("Local ID    : :9142"));
        QCOMPARE(g_MainForm.UserNameToolButton->text(), button);
    }

    // The outcomes of a server-side login check, which nothing in the console
    // starts, with and without the marks such a check would leave.
    void loginCheckOutcomes_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("localMark");
        QTest::addColumn<bool>("checkMark");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("stateAfter");
        QTest::addColumn<bool>("passwordKept");
        const QString elsewhere = "You may be logged in from another location\n or you did not log out properly.\n"
                                  " Do you still want to login?";
        const QString mismatch = "ORVI ID & Password do not match.";
        QTest::newRow("3, asked, NO") << 3 << false << false << QStringList{elsewhere} << 3 << true;
        // The mark of a local check turns state 3 from a question into the plain mismatch message.
        QTest::newRow("3, after a local check") << 3 << true << false << QStringList{mismatch} << 3 << true;
        QTest::newRow("4") << 4 << false << false << QStringList{"Connection Error!"} << 0 << true;
        // The mark of an earlier message silences only the text: states 4 and 5 still fall back to
        // 0, with or without it.
        QTest::newRow("4, told already") << 4 << false << true << QStringList() << 0 << true;
        QTest::newRow("5") << 5 << false << false << QStringList{"User ID does not exist."} << 0 << true;
        QTest::newRow("5, told already") << 5 << false << true << QStringList() << 0 << true;
        // The one outcome that empties the password field. With either mark set, state 6 keeps it.
        QTest::newRow("6") << 6 << false << false << QStringList{mismatch} << 6 << false;
        QTest::newRow("6, after a local check")
            << 6 << true << false
            << QStringList{"You Have Not Logged on to JUX Labs Server once.\n Do server login and then Try to do a "
                           "Local Login"}
            << 6 << true;
        QTest::newRow("6, told already") << 6 << false << true << QStringList() << 6 << true;
    }
    void loginCheckOutcomes()
    {
        QFETCH(int, state);
        QFETCH(bool, localMark);
        QFETCH(bool, checkMark);
        QFETCH(QStringList, messages);
        QFETCH(int, stateAfter);
        QFETCH(bool, passwordKept);
        MainScreen *w = bench.build();
        g_MainForm.passwdLineEdit->setText("pw");
        // Starts on another page, so that ending on page 0 shows that LoginSuccess() switched back
        // to it.
        g_MainForm.startUpStackedWidget->setCurrentIndex(1);
        w->m_nAutoLoginStatus = 1;
        w->LocalLoginCheckMark = localMark;
        w->LoginCheckMark = checkMark;
        ScriptedDialogs dialogs;
        dialogs.answer(2);   // NO to the question
        LoginState = state;
        w->LoginSuccess();
        QCOMPARE(shownMessages(dialogs), messages);
        QCOMPARE(LoginState.load(), stateAfter);
        // Put back only after its value has been compared, since some rows leave 3 or 6 in the
        // global.
        LoginState = 0;
        QCOMPARE(g_MainForm.passwdLineEdit->text(), passwordKept ? QString("pw") : QString());
        QCOMPARE(g_MainForm.startUpStackedWidget->currentIndex(), 0);
        QVERIFY(!w->LocalLoginCheckMark);   // a local check's mark is used once
        if (state == 3 && !localMark)
            QCOMPARE(w->m_nAutoLoginStatus, 0);   // NO turns automatic login off
    }

    // A picture that can be loaded comes back as 70 by 70. A missing file gives a null picture
    // rather than the default one, so callers have to expect that.
    void userPictureIsScaled()
    {
        QCOMPARE(LoggedInScreen::UserPicture(":/ORVI/Images/Default.png").size(), QSize(70, 70));
        QVERIFY(LoggedInScreen::UserPicture(env.root() + "/none.jpg").isNull());
    }

    void logoutClearsChats()
    {
        MainScreen *w = bench.build();
        QStackedWidget *chatArea = g_MainForm.chatAreaStackedWidget;
        QTableWidget *chatsTable = g_MainForm.chatsTable;
        chatsTable->setColumnCount(3);
        // QPointer turns null when its widget is deleted, which lets the test see the deletion
        // without touching freed memory.
        QList<QPointer<QWidget>> cells;
        for (int c = 0; c < 3; ++c) {
            chatArea->addWidget(new QWidget);
            auto *cell = new QLabel("chat");
            chatsTable->setCellWidget(0, c, cell);
            cells << cell;
        }
        // Three pages were just added, so count() - 2 is the middle one. A loop that removes pages
        // while counting upwards could skip it: after page 0 goes, the old page 1 moves to index 0
        // and index 1 is the old page 2.
        QPointer<QWidget> page = chatArea->widget(chatArea->count() - 2);
        w->CleanUpGui();   // what logout runs last
        QCOMPARE(chatArea->count(), 0);
        QCOMPARE(chatsTable->columnCount(), 0);
        // Checked before deferred deletions are delivered, so the page has to be deleted directly,
        // not with deleteLater().
        QVERIFY(page.isNull());
        // The table releases its cell widgets with deleteLater(), which normally waits for the
        // event loop. The test does not return to the loop, so the pending deletions are delivered
        // here, before the cells are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &c : cells)
            QVERIFY(c.isNull());
    }
};

// Supplies main() and runs the private slots in the order of their declaration. The class is
// declared in a source file, so its moc output has to be included after it, or the Q_OBJECT
// members would be undefined at link time.
QTEST_MAIN(TstLoginScreens)
#include "tst_login_screens.moc"
