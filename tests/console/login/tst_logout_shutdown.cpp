#include <QtTest>

#include "LoginTestKit.h"
#include "EndRequests.h"
#include "MenuChoice.h"
#include "AccountForms.h"
#include "CallPage.h"
#include "ConsoleStart.h"
#include "MenuChoice.h"
#include "Paths.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TraceLog.h"
#include "WaitCursorWatch.h"
#include "LocalFiles.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <csignal>

// Logout through the engine and the ways out of the console, on the real main
// window against the stand-in engine.
class TstLogoutShutdown : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;
    QList<int> exits;   // codes the shutdowns ended the process with
    static inline EngineStandin *s_engine = nullptr;   // for a hold on an exchange's thread

    MainScreen *signedIn(const QString &user = "demo-user")
    {
        MainScreen *w = bench.build();
        MainScreen::EndProcess = [this](int code) { exits << code; };
        LoginBench::logIn(user, "secret");
        if (!WaitForStep([w] { return LoginBench::setUpFinished(w) && LoginDataLoaded; }))
            return nullptr;
        return w;
    }

    // How many `command`s the stopped engine holds once it holds all that was
    // sent to it before: a request of the test's own, on a connection made
    // after, is held after them (-1: it never was). Any thread.
    int heldByTheEngine(const QByteArray &command)
    {
        QTcpSocket marker;
        marker.connectToHost(QHostAddress::LocalHost, bench.engine.port());
        if (!marker.waitForConnected(StepWaitMs) || marker.write("marker") != 6 || !marker.waitForBytesWritten(StepWaitMs))
            return -1;
        QElapsedTimer clock;
        clock.start();
        while (!bench.engine.heldCommands().contains("marker") && clock.elapsed() < StepWaitMs)
            QThread::msleep(2);
        const QList<QByteArray> held = bench.engine.heldCommands();
        return held.contains("marker") ? held.count(command) : -1;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        bench.engine.setPaused(false);
        exits.clear();
    }
    void cleanup()
    {
        LoginBench::reset();
    }

    // The sign-in makes the chat header blink, device re-initialisation, own
    // presence and tray animation timers, each wired to its slot and never
    // started; logout stops them with the others.
    void timersNeverStartedStopAtLogout()
    {
        MainScreen *w = signedIn();
        QVERIFY(w);
        using Slot = void (MainScreen::*)();
        const struct {
            QTimer *timer;
            Slot slot;
        } made[] = {{w->SignalMessageTimer, &MainScreen::SignalMessageReceived},
                    {w->ReinitDevicesTimer, &MainScreen::ReinitDevices},
                    {w->SetPresenceTimer, &MainScreen::SetPresence},
                    {w->m_pTrayAnimationTimer, &MainScreen::AnimateTrayIcon}};
        for (const auto &m : made) {
            QVERIFY(m.timer);
            QVERIFY(!m.timer->isActive());
            QCOMPARE(m.timer->parent(), static_cast<QObject *>(w));
            m.timer->start(60000);   // as if something had started it
        }
        ScriptedDialogs dialogs;
        w->LogOut();
        QCOMPARE(LoginState.load(), 0);
        for (const auto &m : made) {
            QVERIFY(!m.timer->isActive());
            QVERIFY(QObject::disconnect(m.timer, &QTimer::timeout, w, m.slot));
        }
    }

    // A refused or unheard logout changes nothing: still signed in, still polling.
    void logoutNotAcceptedKeepsTheSignIn_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << true << "LogOut Command Failed!!!";
        QTest::newRow("unreachable") << false << EngineCommand::ConnectFailureText;
    }
    void logoutNotAcceptedKeepsTheSignIn()
    {
        QFETCH(bool, listening);
        QFETCH(QString, shown);
        MainScreen *w = signedIn();
        QVERIFY(w);
        bench.engine.script("49", EngineStandin::Response::refuse());
        bench.engine.setListening(listening);
        ScriptedDialogs dialogs;
        w->LogOut();
        QCOMPARE(dialogs.texts(), QStringList{shown});
        QCOMPARE(bench.page(), 2);
        QCOMPARE(LoginState.load(), 1);
        QVERIFY(LoginDataLoaded);
        QCOMPARE(w->PhonebookContacts.size(), DemoStation::contacts().size());
        QVERIFY(w->qMenuContacts);
        bench.engine.setListening(true);
        const int polls = bench.engine.count("42");
        QTRY_VERIFY(bench.engine.count("42") > polls);
    }

    void lateLogOutIsNotTakenAsDone_data()
    {
        QTest::addColumn<bool>("pressedAgain");
        QTest::addColumn<bool>("refused");   // by the engine, once it goes on
        QTest::newRow("pressed once, carried out") << false << false;
        QTest::newRow("pressed once, refused") << false << true;
        QTest::newRow("pressed again before the engine goes on, carried out") << true << false;
        QTest::newRow("pressed again before the engine goes on, refused") << true << true;
    }
    // An engine stopped while signed in (kill -STOP): LogOut from the menu waits
    // for the status poll's exchange and then its own, each as long as an
    // answer's limit, with the wait cursor over the window, and says that the
    // engine may still carry it out.
    // LogOut chosen again while the engine still answers nothing sends nothing
    // and says why. Once it goes on the engine carries the logout out or refuses
    // it, answering a connection the console has closed, and reports its sign-in
    // nowhere: its next answer has the console say that it is not known, and stay
    // signed in, polling, without a second "49". LogOut can be chosen again then.
    void lateLogOutIsNotTakenAsDone()
    {
        QFETCH(bool, pressedAgain);
        QFETCH(bool, refused);
        const int limit = 1500;
        const ShortReceiveLimit shortLimit(limit);
        MainScreen *w = signedIn();
        QVERIFY(w);
        ScriptedDialogs dialogs;
        bench.engine.setPaused(true);
        WaitCursorWatch watch;
        QElapsedTimer held;
        held.start();
        QVERIFY(ChooseMenuEntry(w->qMenuORVI, "LogOut"));
        const qint64 ms = held.elapsed();
        watch.stop();
        const QString notAnswered =
            "The ORVI Engine has not answered the LogOut command in time: it may still carry it out.";
        QCOMPARE(dialogs.texts(), QStringList{notAnswered});
        QVERIFY2(ms >= limit - 20 && ms < 2 * limit + 2000, qPrintable(QString::number(ms)));
        QVERIFY(watch.seen());
        QVERIFY2(watch.firstShownMs() < limit, qPrintable(QString::number(watch.firstShownMs())));
        QCOMPARE(bench.page(), 2);
        QCOMPARE(LoginState.load(), 1);
        QVERIFY(w->qMenuContacts);
        QStringList shown{notAnswered};
        if (pressedAgain) {
            QVERIFY(ChooseMenuEntry(w->qMenuORVI, "LogOut"));
            shown << "The ORVI Engine has not answered the last LogOut yet: no LogOut is sent before it answers.";
            QCOMPARE(dialogs.texts(), shown);
            QCOMPARE(bench.page(), 2);
            QCOMPARE(LoginState.load(), 1);
        }

        // Read when the engine goes on, as a stopped process reads what waited.
        if (refused)
            bench.engine.script("49", EngineStandin::Response::refuse());
        bench.engine.setPaused(false);
        shown << "It is not known whether the ORVI Engine has logged out: it answers again, but the LogOut it did "
                 "not answer in time may or may not have been carried out. The console stays signed in.";
        QTRY_COMPARE(dialogs.texts(), shown);
        QCOMPARE(bench.engine.count("49"), 1);
        const int polls = bench.engine.count("42");
        QTRY_VERIFY2(bench.engine.count("42") > polls + 2, "the status poll went no further");
        QCOMPARE(bench.page(), 2);
        QCOMPARE(LoginState.load(), 1);
        QVERIFY(LoginDataLoaded && w->qMenuContacts);
        QCOMPARE(g_MainForm.qPhonebookTable->rowCount(), DemoStation::contacts().size());
        QCOMPARE(dialogs.texts(), shown);

        // Asked for again and accepted, the logout is done.
        bench.engine.clearScripts();
        QVERIFY(ChooseMenuEntry(w->qMenuORVI, "LogOut"));
        QCOMPARE(bench.page(), 0);
        QCOMPARE(LoginState.load(), 0);
        QVERIFY(!LoginDataLoaded && !w->qMenuContacts);
        QCOMPARE(bench.engine.count("49"), 2);
        QCOMPARE(dialogs.texts(), shown);
    }

    // An accepted logout stops the poll at once and leaves nothing of the sign-in;
    // in STL mode the password stays for the next sign-in.
    void logoutAcceptedClearsTheSignIn_data()
    {
        QTest::addColumn<int>("stl");
        QTest::addColumn<QString>("password");
        QTest::newRow("normal") << 0 << "";
        QTest::newRow("STL Studio") << 1 << "secret";
    }
    void logoutAcceptedClearsTheSignIn()
    {
        QFETCH(int, stl);
        QFETCH(QString, password);
        MainScreen *w = signedIn();
        QVERIFY(w);
        QVERIFY(g_GetCurrentStatusThread.isRunning());
        w->m_nStlMode = stl;
        ScriptedDialogs dialogs;
        // A poll left running would hold the logout for the wait for a thread to
        // end, a minute here, far above a busy machine's delays.
        const auto threadStopKept = qScopeGuard([was = Timings::ms(Timings::ThreadStop)] {
            Timings::set(Timings::ThreadStop, was);
        });
        Timings::set(Timings::ThreadStop, 60000);
        QElapsedTimer clock;
        clock.start();
        w->LogOut();
        QVERIFY(!g_GetCurrentStatusThread.isRunning());
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(bench.engine.count("49"), 1);
        const int polls = bench.engine.count("42");
        QTest::qWait(5 * Timings::ms(Timings::StatusPoll));   // time for polls that must not come

        QCOMPARE(bench.page(), 0);
        QCOMPARE(LoginState.load(), 0);
        QVERIFY(!LoginDataLoaded && !PhonebookLoaded && !w->SettingsLoaded && !w->LocalLoginMode);
        QCOMPARE(OwnPresenceCode, '0');
        QCOMPARE(g_MainForm.passwdLineEdit->text(), password);
        QCOMPARE(g_MainForm.qPhonebookTable->rowCount(), 0);
        QVERIFY(w->PhonebookContacts.isEmpty() && w->PresenceMap.isEmpty() && w->ContactItems.isEmpty());
        QVERIFY(InputDeviceNames.isEmpty() && OutputDeviceNames.isEmpty());
        QVERIFY(SipIdentity.isEmpty());
        QVERIFY(g_MainForm.qSaveChangesTb->isHidden());
        QVERIFY(!w->GetStatusTimer->isActive() && !w->GetPresenceShowTimer->isActive());
        // The logged-in menus are gone and the login screen's three are back.
        QVERIFY(!w->qMenuContacts && !w->StatusSubmenuOnlineAction);
        QStringList titles;
        for (QAction *a : w->menuHelpBar->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"&ORVI", "&Tools", "&Help"}));
        QStringList names;
        for (QAction *a : w->menuHelpBar->actions())
            names << (a->menu() ? a->menu()->objectName() : QString());
        QCOMPARE(names, QStringList({"qMenuORVI", "qMenuTools", "qMenuHelp"}));
        QCOMPARE(w->menuHelpBar->findChild<QMenu *>("qMenuHelp"), w->qMenuHelp);
        QCOMPARE(bench.engine.count("42"), polls);

        // Signed out, the next sign-in is a full one again.
        LoginBench::logIn("demo-user", "secret");
        QCOMPARE(bench.engine.count("0"), 2);
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        QCOMPARE(w->PhonebookContacts.size(), DemoStation::contacts().size());
    }

    // The status strip names the link of the sign-in only while signed in:
    // logged out it names none, also once "Local Login" is chosen for the
    // next sign-in, which then names its own.
    void statusStripNamesTheCurrentLink()
    {
        MainScreen *w = signedIn();
        QVERIFY(w);
        QCOMPARE(w->ServerLinkLabel->text(), QString("Link : Demo Server"));
        ScriptedDialogs dialogs;
        QVERIFY(ChooseMenuEntry(w->qMenuORVI, "LogOut"));
        QTRY_COMPARE(bench.page(), 0);
        QCOMPARE(w->ServerLinkLabel->text(), QString());
        QComboBox *servers = g_MainForm.serverLocationCb;
        servers->setCurrentIndex(servers->findText("Local Login"));
        QCOMPARE(w->ServerLinkLabel->text(), QString());
        LoginBench::logIn("demo-user", "secret", "Local Login");
        QTRY_VERIFY(LoginBench::setUpFinished(w) && LoginDataLoaded);
        QCOMPARE(w->ServerLinkLabel->text(), QString("Local Login"));
    }

    // Started "On Call", the running call is put on the screen once, also when the
    // set-up ends in a logout; the start status stays as it was.
    void onCallStartRestoresTheCallOnce_data()
    {
        QTest::addColumn<bool>("settingsUsable");
        QTest::newRow("set-up completes") << true;
        QTest::newRow("set-up logs out") << false;
    }
    void onCallStartRestoresTheCallOnce()
    {
        QFETCH(bool, settingsUsable);
        if (!settingsUsable) {
            QStringList parts = QString::fromLatin1(bench.demo.loginData()).split("?*JUX*?");
            parts[5] = "broken";
            bench.engine.script("43", EngineStandin::Response::accept(parts.join("?*JUX*?").toLatin1()));
        }
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        StartStatusText = "On Call";
        w->GetLoginData();
        QCOMPARE(bench.engine.count("14"), 1);
        QVERIFY(w->Calls.MirroredPage);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentWidget(), w->Calls.MirroredPage.data());
        QCOMPARE(w->LastEngineCallState, QString("On Call"));
        QCOMPARE(StartStatusText, QString("On Call"));
        QCOMPARE(LoginState.load(), settingsUsable ? 1 : 0);
        QCOMPARE(bench.page(), settingsUsable ? 2 : 0);
        // A later sign-in fetches the login data as a plain one.
        LoginBench::logIn("demo-user", "secret");
        QTRY_COMPARE(bench.engine.count("43"), 2);
        QTRY_VERIFY(LoginBench::setUpFinished(w));
        QCOMPARE(StartStatusText, QString("Online"));
        QCOMPARE(bench.engine.count("14"), 1);
    }

    // Started "On Call" while the engine's first answer to "14" is a refusal:
    // the status display reads the call again, quietly, until it shows.
    void onCallStartReadsTheCallAgain()
    {
        bench.demo.offerCall("bob");
        bench.demo.answerCall();
        const auto hangUp = qScopeGuard([this] { bench.demo.respond("31"); });
        bench.engine.scriptOnce("14", EngineStandin::Response::refuse());
        ScriptedDialogs dialogs;
        MainScreen *w = bench.build();
        StartStatusText = "On Call";
        w->GetLoginData();
        QCOMPARE(dialogs.texts(), QStringList{"Load Call Page Command Failed."});
        QTRY_VERIFY(w->Calls.MirroredPage);
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentWidget(), w->Calls.MirroredPage.data());
        QCOMPARE(w->Calls.MirroredPage->m_nParticipantCount, 1);
        QCOMPARE(bench.engine.count("14"), 2);
        QCOMPARE(dialogs.texts(), QStringList{"Load Call Page Command Failed."});
    }

    void quitAsksFirst_data()
    {
        QTest::addColumn<int>("answer");   // 1 YES, 2 NO
        QTest::newRow("YES") << 1;
        QTest::newRow("NO") << 2;
    }
    void quitAsksFirst()
    {
        QFETCH(int, answer);
        MainScreen *w = signedIn();
        QVERIFY(w);
        QFile::remove(FrontendLogPath());
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        // The tray's Quit chosen again while the question waits asks nothing more.
        bool choseAgain = false;
        dialogs.onExec([&](QDialog *) {
            if (std::exchange(choseAgain, true))
                return;
            QVERIFY(ChooseMenuEntry(w->m_pTrayMenu, "&Quit"));
        });
        w->CreateQuitDialog();
        QVERIFY(choseAgain);
        QCOMPARE(dialogs.texts(), QStringList{"Would you like to quit ORVI?"});
        const QByteArray trace = readFile(FrontendLogPath());
        if (answer == 2) {
            QVERIFY(exits.isEmpty());
            QVERIFY(w->isVisible() || !w->ShutdownStarted);
            QVERIFY(trace.contains(" -> in MainScreen::CreateQuitDialog() Quiting of application requested \n"));
            QVERIFY(g_GetCurrentStatusThread.isRunning());
            return;
        }
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(!g_GetCurrentStatusThread.isRunning());
        QVERIFY(!trace.contains("Quiting"));
        // The end of the event loop that follows asks nothing more.
        w->CreateQuitDialog();
        QCOMPARE(dialogs.count(), 1);
    }

    // The console ended while a form it keeps waits for the user (the search form
    // of the phonebook's "+"): the form stands until its wait has returned and
    // the code after the wait has read it, and goes then.
    void endWhileAFormWaits_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("tray Quit") << "tray Quit";
        QTest::newRow("SIGTERM") << "SIGTERM";
    }
    void endWhileAFormWaits()
    {
        QFETCH(QString, end);
        MainScreen *w = signedIn();
        QVERIFY(w);
        EndOnSystemRequests(w);
        const auto unhook = qScopeGuard([] { StopEndingOnSystemRequests(); });
        g_MainForm.qAddFromServerRadioButton->setChecked(true);
        ScriptedDialogs dialogs;
        bool ended = false;
        dialogs.onExec([&](QDialog *dialog) {
            SearchIdForm *form = g_MainForm.ActiveSearchIdForm;
            if (ended || !form || dialog != form->dialog)
                return;
            ended = true;
            if (end == "tray Quit") {
                dialogs.answer(1);   // "Would you like to quit ORVI?"
                QVERIFY(ChooseMenuEntry(w->m_pTrayMenu, "&Quit"));
            } else {
                ::raise(SIGTERM);
                QTRY_VERIFY(!exits.isEmpty());
            }
            QCOMPARE(exits, QList<int>{0});
            QCOMPARE(g_MainForm.ActiveSearchIdForm, form);
        });
        QTest::mouseClick(g_MainForm.addContactTb, Qt::LeftButton);
        QVERIFY(ended);
        QTRY_VERIFY(!g_MainForm.ActiveSearchIdForm);
    }

    // A LogOut chosen while the status poll holds the engine's turn (the engine
    // stopped) is under way when the system asks for the end: it is owed, and
    // goes once whatever the end. A request alone lets it go once the engine
    // goes on, and the end writes no signed-in user's file. A second request of
    // its own half a second later ends the console at once: the LogOut has gone
    // by then, for the stopped engine to read when it goes on. So it has when
    // the LogOut's own exchange has it in hand as the end at once comes, its
    // thread held right before the write (the engine stops as it is reached)
    // until a moment after.
    void logOutUnderWayWhenTheEndComes_data()
    {
        QTest::addColumn<int>("second");   // 0: none
        QTest::addColumn<bool>("heldAtWrite");
        QTest::newRow("SIGTERM") << 0 << false;
        QTest::newRow("SIGTERM, then SIGTERM of its own") << int(SIGTERM) << false;
        QTest::newRow("its write held, SIGTERM, then SIGTERM of its own") << int(SIGTERM) << true;
    }
    void logOutUnderWayWhenTheEndComes()
    {
        QFETCH(int, second);
        QFETCH(bool, heldAtWrite);
        MainScreen *w = signedIn();
        QVERIFY(w);
        const QString userFile = Paths::tempFolder() + "demo-user.autologin";
        QVERIFY(LocalFiles::WriteLines(userFile, {"Input Device:Old Mic"}, true));
        EndOnSystemRequests(w);
        const auto unhook = qScopeGuard([] {
            StopEndingOnSystemRequests();
            EngineCommand::SetBeforeWriteForTests(nullptr);
        });
        ScriptedDialogs dialogs;
        RecordedImmediateEnd recorded;
        bench.engine.clearLog();
        if (heldAtWrite) {
            s_engine = &bench.engine;
            EngineCommand::SetBeforeWriteForTests([](const QByteArray &command) {
                if (command != "49")
                    return;
                s_engine->setPaused(true);
                QElapsedTimer held;
                held.start();
                while (!QuitSignals::AtOnceUnderWay() && RecordedImmediateEnd::code().load() == -1
                       && held.elapsed() < StepWaitMs)
                    QThread::msleep(2);
                QThread::msleep(200);
            });
        } else {
            bench.engine.setPaused(true);
            QTRY_VERIFY(bench.engine.heldCommands().contains("42"));
        }
        int logOutsAtEnd = -1;
        {
            TwoEndRequests requests(
                SIGTERM, second, TwoEndRequests::Apart, StepWaitMs, [this] { bench.engine.setPaused(false); },
                [&] { logOutsAtEnd = heldByTheEngine("49"); });
            QVERIFY(ChooseMenuEntry(w->qMenuORVI, "LogOut"));
            requests.join();
            QVERIFY2(requests.secondAt() >= 0, "the LogOut's wait did not show");
            QCOMPARE(requests.codeAfterSecond(), second != 0 ? 0 : -1);
        }
        if (second != 0)
            QCOMPARE(logOutsAtEnd, 1);
        QTRY_COMPARE(exits, QList<int>{0});
        QCOMPARE(bench.engine.commands().count("49"), 1);
        if (second == 0)
            QCOMPARE(readFile(userFile), QByteArray("Input Device:Old Mic\r\n"));
        QFile::remove(Paths::tempFolder() + ".autologin");
    }

    // The close button quits at once, without the question and without touching
    // the automatic-login file.
    void closeButtonQuitsAtOnce()
    {
        MainScreen *w = signedIn();
        QVERIFY(w);
        const QString autoLogin = Paths::tempFolder() + "demo-user.autologin";
        QVERIFY(LocalFiles::WriteLines(autoLogin, {"Input Device:Old Mic"}, true));
        ScriptedDialogs dialogs;
        w->ServerManagement();   // leaves an add-server form behind for the shutdown to free
        dialogs.clear();
        QTest::mouseClick(g_MainForm.closeAppTb, Qt::LeftButton);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(!g_GetCurrentStatusThread.isRunning());
        QVERIFY(!g_MainForm.pAddServerForm);
        QVERIFY(!w->isVisible());
        QCOMPARE(readFile(autoLogin), QByteArray("Input Device:Old Mic\r\n"));
    }

    // The close-message shutdown before any login has no identity: the file it
    // changes is the one named ".autologin", when that exists.
    void closeMessageBeforeAnyLogin()
    {
        MainScreen *w = bench.build();
        MainScreen::EndProcess = [this](int code) { exits << code; };
        const QString autoLogin = Paths::tempFolder() + ".autologin";
        QVERIFY(LocalFiles::WriteLines(autoLogin, {"Input Device:Old Mic"}, true));
        g_MainForm.audioDeviceCb->addItem("Line In");
        g_MainForm.audioDeviceCb->setCurrentIndex(g_MainForm.audioDeviceCb->count() - 1);
        ScriptedDialogs dialogs;
        w->ApplicationCustomShutdown();
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(readFile(autoLogin), QByteArray("Input Device:Line In\r\n"));
        QFile::remove(autoLogin);
    }

    // Closing the window through the system remembers the input device for the
    // user's next automatic login. (Last: the close also ends the event loop.)
    void closeByTheSystemRemembersTheInputDevice()
    {
        MainScreen *w = signedIn();
        QVERIFY(w);
        w->show();
        const QString autoLogin = Paths::tempFolder() + "demo-user.autologin";
        QVERIFY(LocalFiles::WriteLines(autoLogin, {"Server Location:Demo Server", "Input Device:Old Mic"}, true));
        g_MainForm.audioDeviceCb->setCurrentIndex(1);
        ScriptedDialogs dialogs;
        QVERIFY(w->close());
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(!g_GetCurrentStatusThread.isRunning());
        QCOMPARE(readFile(autoLogin), QByteArray("Server Location:Demo Server\r\nInput Device:Line In (Demo)\r\n"));
        QCOMPARE(QFile(autoLogin).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
};

QTEST_MAIN(TstLogoutShutdown)
#include "tst_logout_shutdown.moc"
