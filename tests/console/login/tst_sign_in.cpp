#include <QtTest>

#include "LoginTestKit.h"
#include "AudioSettings.h"
#include "ScriptedDialogs.h"
#include "TypedText.h"
#include "TestEnv.h"
#include "WaitCursorWatch.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Sign-in through the engine, the login data and the post-login set-up, driven on
// the real main window against the stand-in engine playing the demo station.
class TstSignIn : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;

    // The demo station's login data with one part replaced.
    QByteArray loginDataWith(int part, const QString &text)
    {
        QStringList parts = QString::fromLatin1(bench.demo.loginData()).split("?*JUX*?");
        parts[part] = text;
        return parts.join("?*JUX*?").toLatin1();
    }
    QList<QByteArray> commandsAfter(int skip)
    {
        return bench.engine.commands().mid(skip);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bench.start());
    }
    void init()
    {
        bench.engine.clearScripts();
        bench.engine.clearLog();
        bench.engine.setListening(true);
    }
    void cleanup()
    {
        LoginBench::reset();
    }

    // The exact sign-in text, then the login data, then the status poll; the
    // logged-in screen shows who signed in where.
    void signInBuildsTheLoggedInScreen()
    {
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        // The login menu bar as the main window's start-up makes it.
        w->menuHelpBar = new QMenuBar(g_MainForm.menuFrameHelp);
        w->qMenuORVI = w->menuHelpBar->addMenu("&ORVI");
        w->qMenuTools = w->menuHelpBar->addMenu("&Tools");
        w->qMenuHelp = w->menuHelpBar->addMenu("&Help");
        QCOMPARE(bench.engine.commands(), QList<QByteArray>{"57"});

        LoginBench::logIn("demo-user", "secret", "Demo Server", 1);
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        QTRY_VERIFY(bench.engine.count("42") >= 2);
        const QList<QByteArray> sent = commandsAfter(1);
        QCOMPARE(sent.mid(0, 2), (QList<QByteArray>{"0$demo-user$secret$Demo Server$192.168.56.10", "43"}));
        // The engine's own levels come back from the two level sliders as they
        // are set; everything else is the status poll.
        QList<QByteArray> rest = sent.mid(2);
        QCOMPARE(rest.removeAll("32$8"), 1);
        QCOMPARE(rest.removeAll("33$7"), 1);
        for (const QByteArray &c : rest)
            QCOMPARE(c, QByteArray("42"));
        QCOMPARE(dialogs.count(), 0);

        QCOMPARE(bench.page(), 2);
        QCOMPARE(LoginState.load(), 1);
        QVERIFY(LoginDataLoaded);
        QCOMPARE(g_MainForm.qStionIDLabel->text(), QString("Station ID : DEMO-STATION"));
        QCOMPARE(g_MainForm.qOrviIDLabel->text(), QString("ORVI ID   : demo-user"));
        QCOMPARE(g_MainForm.qLocalIDLabel->text(), QString("Local ID    : 127.0.0.1:9141"));
        QCOMPARE(g_MainForm.UserNameToolButton->text(), QString("Demo Operator (DEMO-STATION)"));
        QCOMPARE(SipIdentity, QString("demo-user"));

        // Contacts: one row each, named by first and last name, each with a presence entry.
        QCOMPARE(w->PhonebookContacts.size(), DemoStation::contacts().size());
        QCOMPARE(w->PhonebookContacts.at(1).Name, QString("Bob Baker"));
        QCOMPARE(w->PhonebookContacts.at(1).Identity, QString("bob"));
        QCOMPARE(g_MainForm.qPhonebookTable->rowCount(), DemoStation::contacts().size());
        QVERIFY(LoginBench::presenceOf(w, "carol") != -1);

        // Devices, codecs and the engine's current device state.
        QCOMPARE(InputDeviceNames, (QStringList{"Microphone (Demo)", "Line In (Demo)", "MULTICAST_IN"}));
        QCOMPARE(g_MainForm.audioDeviceCb->count(), 3);
        QCOMPARE(g_MainForm.TalkbackDeviceCb->itemText(0), QString("Off"));
        QCOMPARE(g_MainForm.codecCb->count(), 8);
        QCOMPARE(g_MainForm.codecCb->currentIndex(), 1);
        QCOMPARE(g_MainForm.inputDev1VolSlider->value(), 8);
        QCOMPARE(g_MainForm.inputDev1VolSlider->toolTip(), QString("80%"));
        QCOMPARE(g_MainForm.inputDev1SpeakerTb->toolTip(), QString("Mute"));
        QCOMPARE(g_MainForm.outputDevVolSlider->value(), 7);
        QCOMPARE(w->CurrentInputDeviceName, QString("Microphone (Demo)"));
        QCOMPARE(w->m_pAudioSettings->Input.Volume, 8);
        QCOMPARE(w->m_pAudioSettings->OnAir.DeviceText, QString("Speakers (Demo)"));
        QCOMPARE(g_MainForm.qSaveChangesTb->text(), QString("Save"));
        QVERIFY(!g_MainForm.qSaveChangesTb->isHidden());
        QVERIFY(g_MainForm.STLlabel->isHidden());
        QVERIFY(w->SettingsLoaded);
        QVERIFY(g_GetCurrentStatusThread.isRunning());

        // The login menus gave way to those of a logged-in operator.
        QStringList titles;
        for (QAction *a : w->menuHelpBar->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&ORVI", "&Contacts", "&Actions", "&Tools", "&Help"}));
        QVERIFY(w->StatusSubmenuOnlineAction && !w->StatusSubmenuLoginAction);
        QVERIFY(w->CriticalLoggingAction->isChecked());
        QVERIFY(g_MainForm.qAddFromServerRadioButton->isChecked());
    }

    // The manager starts a signed-in instance as "Online": the console asks for the
    // login data only.
    void startedOnlineFetchesOnlyTheLoginData()
    {
        ScriptedDialogs dialogs;
        bench.build("Online");
        QTRY_VERIFY(bench.engine.count("42") >= 1);
        const QList<QByteArray> sent = bench.engine.commands();
        QCOMPARE(sent.mid(0, 2), (QList<QByteArray>{"57", "43"}));
        QCOMPARE(bench.engine.count("0"), 0);
        QCOMPARE(bench.page(), 2);
        QCOMPARE(dialogs.count(), 0);
    }

    // A reply that is refused or cannot be applied whole applies nothing: the login
    // page stays, with nothing of the reply on the screen; the sign-in reply's
    // login state stays.
    void unusableLoginDataLeavesTheLoginPage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        const QString unusable = "Get Login Data Command Failed..";
        QTest::newRow("seven parts") << 0 << unusable;
        QTest::newRow("nine parts") << 1 << unusable;
        QTest::newRow("identity cut short") << 2 << unusable;
        QTest::newRow("reply cut inside the device state") << 3 << unusable;
        QTest::newRow("no reply") << 4 << unusable;
        QTest::newRow("refused") << 5 << "Load Phonebook Command Failed.";
    }
    void unusableLoginDataLeavesTheLoginPage()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        const QByteArray good = bench.demo.loginData();
        QByteArray reply;
        switch (kind) {
        case 0: reply = good.left(good.lastIndexOf("?*JUX*?")); break;
        case 1: reply = good + "?*JUX*?extra"; break;
        case 2: reply = loginDataWith(0, "demo-user$secret$Demo"); break;
        case 3: reply = good.left(good.size() - 40); break;
        default: break;
        }
        bench.engine.script("43", kind == 5 ? EngineStandin::Response::refuse() : EngineStandin::Response::accept(reply));
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        const QString stationLabel = g_MainForm.qStionIDLabel->text();
        LoginBench::logIn("demo-user", "secret");
        QCOMPARE(dialogs.texts(), QStringList{shown});
        QCOMPARE(bench.page(), 0);
        QCOMPARE(LoginState.load(), 1);
        QVERIFY(!LoginDataLoaded);
        QVERIFY(!g_GetCurrentStatusThread.isRunning());
        QVERIFY(InputDeviceNames.isEmpty());
        QVERIFY(w->ContactItems.isEmpty());
        QCOMPARE(g_MainForm.qStionIDLabel->text(), stationLabel);
        QVERIFY(!w->m_pPhonebookUpdateTimer->isActive());
        QCOMPARE(bench.engine.count("42"), 0);
    }

    // Settings without their three sections end the sign-in with a logout.
    void settingsWithoutSectionsLogOut()
    {
        bench.engine.script("43", EngineStandin::Response::accept(loginDataWith(5, "a$b$c")));
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        LoginBench::logIn("demo-user", "secret");
        QTRY_COMPARE(bench.engine.count("49"), 1);
        QCOMPARE(dialogs.texts(), (QStringList{"Incorrect Parameters Recv : Load Settings",
                                               "LogOut : Failed to Load Settings!"}));
        QCOMPARE(bench.page(), 0);
        QCOMPARE(LoginState.load(), 0);
        QVERIFY(!LoginDataLoaded && !PhonebookLoaded);
        QVERIFY(!g_GetCurrentStatusThread.isRunning());
        QCOMPARE(g_MainForm.qPhonebookTable->rowCount(), 0);
        QVERIFY(w->PhonebookContacts.isEmpty() && w->PresenceMap.isEmpty());
        QVERIFY(InputDeviceNames.isEmpty());
        QVERIFY(LoginBench::setUpFinished(w));
    }

    // A "$" in a value would shift the engine's fields, and a character beyond
    // Latin-1 would reach the engine as "?": refused before anything is sent.
    void separatorRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("user name") << "de$mo" << "pw" << "Demo Server" << "ORVI ID must not contain \"$\".";
        // The separator is the command's, not a letter of the password.
        QTest::newRow("password") << "demo" << "p$w" << "Demo Server" << "Password must not contain \"$\".";
        QTest::newRow("server name") << "demo" << "pw" << "Own$Server" << "Server must not contain \"$\".";
        QTest::newRow("user name beyond Latin-1") << QString::fromUtf8("J\u00fcrgen\u03a9") << "pw" << "Demo Server"
                                                  << QString::fromUtf8("ORVI ID must not contain \"\u03a9\" (U+03A9).");
        // The password's letters stay hidden: a Cyrillic "с" among Latin ones.
        QTest::newRow("password beyond Latin-1") << "demo" << QString::fromUtf8("pa\u0441s") << "Demo Server"
                                                 << "Password must not contain a character beyond Latin-1.";
    }
    void separatorRefusedBeforeSending()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, server);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        bench.build();
        g_MainForm.serverLocationCb->addItem("Own$Server");
        g_MainForm.serverLocationCb->setCurrentIndex(g_MainForm.serverLocationCb->findText(server));
        retypeText(g_MainForm.qUserNameCB->lineEdit(), user);
        retypeText(g_MainForm.passwdLineEdit, password);
        QTest::mouseClick(g_MainForm.loginTb, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{shown});
        QCOMPARE(bench.engine.commands(), QList<QByteArray>{"57"});
        QCOMPARE(LoginState.load(), 0);
    }

    // An empty ORVI ID goes to the engine as typed; the engine's refusal is what
    // the operator is told.
    void emptyIdGoesToTheEngine()
    {
        ScriptedDialogs dialogs;
        bench.build();
        LoginBench::logIn("", "pw");
        QCOMPARE(bench.engine.commands(), (QList<QByteArray>{"57", "0$$pw$Demo Server$127.0.0.1"}));
        QCOMPARE(dialogs.texts(), QStringList{"Login Failed."});
        QCOMPARE(LoginState.load(), 0);
    }

    // Return in the user box or in the server box of the login page signs in;
    // the keypad's Enter does not.
    void returnInTheLoginBoxesSignsIn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("user box") << "qUserNameCB";
        QTest::newRow("server box") << "serverLocationCb";
    }
    void returnInTheLoginBoxesSignsIn()
    {
        QFETCH(QString, box);
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        auto *target = w->findChild<QComboBox *>(box);
        QVERIFY(target);
        g_MainForm.qUserNameCB->setEditText("demo-user");
        g_MainForm.passwdLineEdit->setText("secret");
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(bench.engine.count("0"), 0);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(bench.engine.commands().mid(1, 1), QList<QByteArray>{"0$demo-user$secret$Demo Server$127.0.0.1"});
        QCOMPARE(bench.engine.count("0"), 1);
    }

    void engineDoesNotSignIn_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << true << "Login Failed.";
        QTest::newRow("unreachable") << false << EngineCommand::ConnectFailureText;
    }
    void engineDoesNotSignIn()
    {
        QFETCH(bool, listening);
        QFETCH(QString, shown);
        bench.engine.script("0", EngineStandin::Response::refuse());
        ScriptedDialogs dialogs;
        bench.build();
        bench.engine.setListening(listening);
        LoginBench::logIn("demo-user", "secret");
        QCOMPARE(dialogs.texts(), QStringList{shown});
        QCOMPARE(bench.engine.count("43"), 0);
        QCOMPARE(LoginState.load(), 0);
        QCOMPARE(bench.page(), 0);
    }

    // An engine that takes no connection (its queue of connections full, as a
    // hung engine leaves it): the login button tries four times, each attempt
    // within its limit, with the wait cursor over the window from the moment
    // on, and then says that the engine was not reached.
    void engineTakingNoConnection()
    {
        const int attempt = 750;
        ScriptedDialogs dialogs;
        bench.build();
        const auto kept = qScopeGuard([v = Timings::ms(Timings::ConnectAttempt)] { Timings::set(Timings::ConnectAttempt, v); });
        Timings::set(Timings::ConnectAttempt, attempt);
        // A listener whose queue is full: the system drops further connection
        // requests, so a connect is never answered.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0);
        QVERIFY(::listen(listener, 0) == 0);
        socklen_t length = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &length);
        QList<int> waiting;
        const auto closed = qScopeGuard([&] {
            for (int s : waiting)
                ::close(s);
            ::close(listener);
            EnginePort = bench.engine.port();
        });
        for (int i = 0; i < 4; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
            waiting << s;
        }
        EnginePort = ntohs(a.sin_port);
        WaitCursorWatch watch;
        QElapsedTimer held;
        held.start();
        LoginBench::logIn("demo-user", "secret");
        const qint64 ms = held.elapsed();
        watch.stop();
        QCOMPARE(dialogs.texts(), QStringList{EngineCommand::ConnectFailureText});
        QVERIFY2(ms >= 4 * attempt - 20 && ms < 4 * attempt + 1500, qPrintable(QString::number(ms)));
        QVERIFY(watch.seen());
        QVERIFY2(watch.firstShownMs() < attempt, qPrintable(QString::number(watch.firstShownMs())));
        QCOMPARE(LoginState.load(), 0);
        QCOMPARE(bench.page(), 0);
    }

    // The sign-in reply names the user whatever its port field holds: the port is
    // read as a number (none, or one outside 0..65535, reads 0: no port) and the
    // name, station and fixed-IP contacts are taken. Here the login data is
    // refused, so what stays is the sign-in reply's.
    void signInReplyWithAnyPortNamesTheUser_data()
    {
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<int>("sipPort");
        QTest::newRow("port 9141") << QByteArray("9141") << 9141;
        QTest::newRow("port not a number") << QByteArray("91x") << 0;
        QTest::newRow("port beyond 65535") << QByteArray("70000") << 0;
        QTest::newRow("negative port") << QByteArray("-9141") << 0;
    }
    void signInReplyWithAnyPortNamesTheUser()
    {
        QFETCH(QByteArray, port);
        QFETCH(int, sipPort);
        bench.engine.script("0", EngineStandin::Response::accept("Ann$Lee$ST1$10.0.0.5$" + port
                                                                 + "$Studio B,10.0.0.7,9150,LAN"));
        bench.engine.script("43", EngineStandin::Response::refuse());
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        LoginBench::logIn("demo-user", "secret");
        QCOMPARE(dialogs.texts(), QStringList{"Load Phonebook Command Failed."});
        QCOMPARE(LoginIdentity.UserId, QString("demo-user"));
        QCOMPARE(LoginIdentity.FirstName, QString("Ann"));
        QCOMPARE(LoginIdentity.LastName, QString("Lee"));
        QCOMPARE(LoginIdentity.StationId, QString("ST1"));
        QCOMPARE(LoginIdentity.LocalIp, QString("10.0.0.5"));
        QCOMPARE(LoginIdentity.SipPort, sipPort);
        QCOMPARE(w->FixedIpContacts, (QList<FixedIpContact>{{"Studio B", "10.0.0.7", "9150", "LAN"}}));
    }

    // An accepted sign-in without a reply text still leads to the login data,
    // which alone names the user.
    void signInWithoutReplyFetchesTheLoginData()
    {
        bench.engine.script("0", EngineStandin::Response::accept());
        bench.build();
        LoginBench::logIn("demo-user", "secret");
        QCOMPARE(bench.engine.count("43"), 1);
        QCOMPARE(LoginIdentity.FirstName, QString("Demo"));
        QCOMPARE(bench.page(), 2);
    }

    // Signing in again while the login data is loaded only fetches it again; the
    // device lists are replaced, not doubled.
    void secondSignInOnlyFetchesTheLoginData()
    {
        MainScreen *w = bench.build();
        LoginBench::logIn("demo-user", "secret");
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        bench.engine.clearLog();
        StartStatusText = "Busy";
        w->LogIn();
        QCOMPARE(bench.engine.count("0"), 0);
        QCOMPARE(bench.engine.count("43"), 1);
        QCOMPARE(StartStatusText, QString("Online"));
        QCOMPARE(InputDeviceNames.size(), 3);
        QCOMPARE(OutputDeviceNames.size(), 3);
        QCOMPARE(g_MainForm.codecCb->count(), 8);
    }

    // "Local Login": only the fixed-IP contacts, online, and no device state from
    // the engine; the codec is sent once the rows are built.
    void localLoginShowsOnlyFixedIpContacts()
    {
        bench.demo.respond("59$Studio B$10.0.0.7$9150$LAN");
        MainScreen *w = bench.build();
        LoginBench::logIn("demo-user", "secret", "Local Login");
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        QTRY_COMPARE(bench.engine.count("23"), 1);
        QVERIFY(w->LocalLoginMode);
        QCOMPARE(w->FixedIpContacts, (QList<FixedIpContact>{{"Studio B", "10.0.0.7", "9150", "LAN"}}));
        QCOMPARE(w->PhonebookContacts.size(), 1);
        QCOMPARE(w->PhonebookContacts.at(0).Identity, QString("10.0.0.7"));
        QCOMPARE(w->PhonebookContacts.at(0).Port, QString("9150"));
        QCOMPARE(w->PresenceMap.value("10.0.0.7", -1), 1);
        QCOMPARE(w->PresenceMap.size(), 1);
        QVERIFY(w->CurrentInputDeviceName.isEmpty());   // the engine's device state is not applied
        QVERIFY(!g_MainForm.qAddFromServerRadioButton->isEnabled());
        QVERIFY(g_MainForm.qAddFixedIPRadioButton->isChecked());
        QCOMPARE(g_MainForm.qLocalIDLabel->text(), QString("Local ID    : 127.0.0.1:9141"));
        QCOMPARE(bench.page(), 2);
    }
};

QTEST_MAIN(TstSignIn)
#include "tst_sign_in.moc"
