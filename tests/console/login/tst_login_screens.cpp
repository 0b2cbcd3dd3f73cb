#include <QtTest>

#include "AccountDialogs.h"
#include "AccountSlots.h"
#include "AccountTestKit.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "SipAccount.h"
#include "TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

// Stands in for the main window's slots that the logged-in menus reach.
class MenuReceiver : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    void hit(const char *name) { calls << QString::fromLatin1(name) + "()"; }
public slots:
    void LoginToServer() { hit(__func__); }
    void OnlineStatus() { hit(__func__); }
    void BusyStatus() { hit(__func__); }
    void InvisibleStatus() { hit(__func__); }
    void OnCallStatus() { hit(__func__); }
    void OnEditProfileDialogOK() { hit(__func__); }
    void ChangePassword() { hit(__func__); }
    void LogOut() { hit(__func__); }
    void MinToTray() { hit(__func__); }
    void CreateQuitDialog() { hit(__func__); }
    void AddName() { hit(__func__); }
    void OnRenameMenu() { hit(__func__); }
    void OnDeleteMenu() { hit(__func__); }
    void ShowHideOfflineContact() { hit(__func__); }
    void OnChatMenu() { hit(__func__); }
    void OnCallMenu() { hit(__func__); }
    void FileReport() { hit(__func__); }
    void OpenPreviewOfflineReportDialog() { hit(__func__); }
    void OpenPlaylistManagerDialog() { hit(__func__); }
    void OpenReportListDialog() { hit(__func__); }
    void SendFile() { hit(__func__); }
    void OnSettings() { hit(__func__); }
    void OnAdminPanel() { hit(__func__); }
    void OnORVIHelp() { hit(__func__); }
    void OnCriticalLogging() { hit(__func__); }
    void OnVerboseLogging() { hit(__func__); }
    void OnAboutORVI() { hit(__func__); }
    void CheckForUpdates() { hit(__func__); }
};

// The login page slots, the station-ID change, the logged-in screen and the SIP account.
class TstLoginScreens : public QObject
{
    Q_OBJECT
    TestEnv env;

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
    static QStringList texts(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    }

private slots:
    void localLoginSlot_data()
    {
        QTest::addColumn<QStringList>("choices");   // chosen one after the other
        QTest::addColumn<bool>("mode");
        QTest::addColumn<bool>("autoLogin");
        QTest::addColumn<int>("unticked");           // times the auto-login box reported a change
        QTest::newRow("local login twice") << QStringList{"Local Login", "Local Login"} << true << false << 1;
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
        QComboBox serverLocationCb;
        serverLocationCb.addItems({"Home", "Local Login", "local login"});
        QCheckBox autoLoginBox;
        autoLoginBox.setChecked(true);
        QSignalSpy toggled(&autoLoginBox, &QCheckBox::toggled);
        bool localLoginMode = false;
        connect(&serverLocationCb, QOverload<int>::of(&QComboBox::activated), this,
                [&] { AccountSlots::LocalLoginSlot(&serverLocationCb, &autoLoginBox, localLoginMode); });
        serverLocationCb.show();
        for (const QString &c : choices) {
            serverLocationCb.setCurrentText(c);
            emit serverLocationCb.activated(serverLocationCb.currentIndex());
        }
        QCOMPARE(localLoginMode, mode);
        QCOMPARE(autoLoginBox.isChecked(), autoLogin);
        QCOMPARE(toggled.count(), unticked);
    }

    void userNameButtonTogglesProfileGroup()
    {
        QWidget page;
        QToolButton button(&page);
        button.setCheckable(true);
        QGroupBox group(&page);
        connect(&button, &QToolButton::clicked, this, [&] { AccountSlots::OnUserNamePressed(&button, &group); });
        page.show();
        click(&button);
        QVERIFY(group.isHidden());
        QVERIFY(button.isChecked());
        click(&button);
        QVERIFY(!group.isHidden());
        QVERIFY(!button.isChecked());
    }

    void stationIdDialogValues_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("press");   // ok, cancel, closebox
        QTest::addColumn<QStringList>("values");
        QTest::newRow("ok") << "KRAD" << "p@ss" << "ok" << QStringList{"KRAD", "p@ss"};
        QTest::newRow("ok, both empty") << "" << "" << "ok" << QStringList{"", ""};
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
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("complete entry") << "KRAD" << "secret" << false << QStringList{"Invalid Station Password"};
        QTest::newRow("no password") << "KRAD" << "" << false << QStringList();
        QTest::newRow("cancel") << "KRAD" << "secret" << true << QStringList();
    }
    void changeStationId()
    {
        QFETCH(QString, station);
        QFETCH(QString, password);
        QFETCH(bool, cancel);
        QFETCH(QStringList, messages);
        QVERIFY(WriteServerConfig({{"Home", "@127.0.0.7", "", "", "", "", "", ""}}));
        ServerIp.clear();
        ScriptedDialogs dialogs;
        CreateAccountForm *holder = nullptr;
        dialogs.onExec([&](QDialog *d) {
            if (d->objectName() == "qCreateUserDialog") {
                emit holder->qCngStationIDLabel->linkActivated("#");   // the user follows the link
            } else if (auto *v = qobject_cast<CChangeStationIDValidationDialog *>(d)) {
                v->show();
                typeInto(v->stationIdEdit, station);
                typeInto(v->passwordEdit, password);
                click(cancel ? v->cancelButton : v->okButton);
            }
        });
        AccountSlots::CreateUserID(holder, AccountContext(), "Home");
        QCOMPARE(shownMessages(dialogs), messages);
        QCOMPARE(holder->qStationIDEdit->text(), QString("JUXLabsRadio"));
        QVERIFY(holder->qStationIDEdit->isReadOnly());
        // A complete entry re-reads the server configuration first.
        QCOMPARE(ServerIp, messages.isEmpty() ? QString() : QString("127.0.0.7"));
        delete holder;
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
        SipAccount = SipAccountRecord();
        SipAccount.StunPort = 1111;
        SipAccount.StunServer = "former";
        ServerAddress = address;
        StunServerIp = "10.0.0.3";
        PrepareSipAccount(user, "pw", local, 9141);
        QCOMPARE(SipAccount.Uri, uri);
        QCOMPARE(SipIdentity, identity);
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
        QTest::newRow("server login") << false << false << QStringList{"Online", "Busy", "Invisible", "On Call"}
                                      << QStringList{"Online", "Rename", "Delete", "Send File", "Admin Panel"};
        QTest::newRow("local login") << true << false << QStringList{"Login To Server"}
                                     << QStringList{"Rename", "Delete", "Send File", "Admin Panel"};
        QTest::newRow("station admin") << false << true << QStringList{"Online", "Busy", "Invisible", "On Call"}
                                       << QStringList{"Online", "Rename", "Delete", "Send File"};
    }
    void menus()
    {
        QFETCH(bool, local);
        QFETCH(bool, admin);
        QFETCH(QStringList, status);
        QFETCH(QStringList, disabled);
        QWidget menuFrameHelp;
        QMenuBar bar(&menuFrameHelp);
        MenuReceiver receiver;
        const auto m = LoggedInScreen::BuildMenus(&bar, &menuFrameHelp, &receiver, local, admin);

        QStringList titles;
        for (QAction *a : bar.actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"&ORVI", "&Contacts", "&Actions", "&Tools", "&Help"}));
        QCOMPARE(texts(m.qMenuORVI), QStringList({"&Online Status", "-", "Edit Your Profile...", "-", "Change Password...",
                                                  "LogOut", "Close", "-", "Exit"}));
        QCOMPARE(texts(m.qMenuORVI->actions().first()->menu()), status);
        QCOMPARE(texts(m.qMenuHelp), QStringList({"ORVI Help", "-", "&Logging", "-", "About ORVI Professional",
                                                  "Check for Updates..."}));
        QCOMPARE(m.StatusSubmenuLoginAction != nullptr, local);
        QCOMPARE(m.StatusSubmenuBusyAction != nullptr, !local);

        QStringList greyed, checked;
        QList<QAction *> actions;
        for (QMenu *menu : {m.qMenuORVI, m.qMenuContacts, m.qMenuActions, m.qMenuTools, m.qMenuHelp})
            actions << allActions(menu);
        for (QAction *a : actions) {
            QCOMPARE(a->parent(), &menuFrameHelp);
            if (!a->isEnabled())
                greyed << a->text();
            if (a->isChecked())
                checked << a->text();
        }
        QCOMPARE(greyed, disabled);
        QCOMPARE(checked, QStringList({"Offline Contacts", "Critical"}));
        QCOMPARE(m.OfflineContactsAction->text(), QString("Offline Contacts"));
        QCOMPARE(m.VerboseLoggingAction->text(), QString("Verbose"));
        if (!local)
            QVERIFY(!m.StatusSubmenuOnlineAction->icon().availableSizes(QIcon::Disabled).isEmpty());

        // Every entry reaches the window slot of its own name, in menu order.
        for (QAction *a : actions)
            a->trigger();
        QCOMPARE(receiver.calls, LoggedInScreen::MenuSlots(local));
        QVERIFY(receiver.calls.contains("LogOut()"));
    }

    void loggedInScreen_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("talkback");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("button");
        QTest::newRow("two inputs, station") << QStringList{"Mic A", "Mic B"} << "KRAD" << "Home"
                                             << QStringList{"Off", "Mic A", "Mic B"} << "Link : Home" << "Ann Lee (KRAD)";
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
        InputDeviceNames = inputs;
        OutputDeviceNames = QStringList{"Speakers"};
        StationID = station;
        LoginFirstName = "Ann";
        LoginLastName = "Lee";
        LoginLocalIp.clear();
        LoginSipPort = 9142;

        QComboBox audio, talk, output, serverBox, userBox;
        audio.addItem("stale");
        serverBox.addItem(server);
        userBox.addItem("annlee");
        QLabel linkLabel, picture, stationLabel, idLabel, localLabel;
        QStackedWidget pages;
        for (int i = 0; i < 3; ++i)
            pages.addWidget(new QWidget);
        QToolButton userButton;
        const LoggedInScreen::Widgets w{&audio, &talk, &output, &serverBox, &userBox, &linkLabel, &pages,
                                        &picture, &stationLabel, &idLabel, &localLabel, &userButton};
        LoggedInScreen::Show(w, QString());

        QCOMPARE(audio.count(), inputs.size());
        QStringList talkItems;
        for (int i = 0; i < talk.count(); ++i)
            talkItems << talk.itemText(i);
        QCOMPARE(talkItems, talkback);
        QCOMPARE(talk.size(), QSize(170, 15));
        QCOMPARE(talk.focusPolicy(), Qt::NoFocus);
        if (!inputs.isEmpty()) {
            QCOMPARE(talk.currentText(), QString("Off"));
            QCOMPARE(talk.itemData(2, Qt::ToolTipRole).toString(), QString("Mic B"));
            QCOMPARE(audio.property("Current_Device").toString(), QString("0"));
        }
        QCOMPARE(output.itemData(0, Qt::ToolTipRole).toString(), QString("Speakers"));
        QCOMPARE(linkLabel.text(), link);
        QCOMPARE(pages.currentIndex(), 2);
        QVERIFY(picture.pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(stationLabel.text(), "Station ID : " + station);
        QCOMPARE(idLabel.text(), QString("ORVI ID   : annlee"));
        QCOMPARE(localLabel.text(), QString("Local ID    : :9142"));
        QCOMPARE(userButton.text(), button);
    }

    void userPictureIsScaled()
    {
        QCOMPARE(LoggedInScreen::UserPicture(":/ORVI/Images/Default.png").size(), QSize(70, 70));
        QVERIFY(LoggedInScreen::UserPicture(env.root() + "/none.jpg").isNull());
    }

    void logoutClearsChats()
    {
        QStackedWidget chatArea;
        QTableWidget chatsTable(1, 3);
        QList<QPointer<QWidget>> cells;
        for (int c = 0; c < 3; ++c) {
            chatArea.addWidget(new QWidget);
            auto *cell = new QLabel("chat");
            chatsTable.setCellWidget(0, c, cell);
            cells << cell;
        }
        QPointer<QWidget> page = chatArea.widget(1);
        LoggedInScreen::ClearChats(&chatArea, &chatsTable);
        QCOMPARE(chatArea.count(), 0);
        QCOMPARE(chatsTable.columnCount(), 0);
        QVERIFY(page.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &c : cells)
            QVERIFY(c.isNull());
    }
};

QTEST_MAIN(TstLoginScreens)
#include "tst_login_screens.moc"
