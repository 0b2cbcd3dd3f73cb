#include <QtTest>

#include "ui_MainWindow.h"
#include "ConsoleStart.h"
#include "DemoStation.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "LoggedInScreen.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "NetworkInterfaces.h"
#include "ProgramEnd.h"
#include "ui_m_pOfflineReportPreviewProgressDialog.h"
#include "ui_m_pPMDialog.h"
#include "ui_m_pReportDialog.h"
#include "ReportDialogs.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "TraceLog.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QToolButton>

#include <csignal>

// The console's command line and start-up: the program run against the stand-in
// engine, and the main window built in this process as main() builds it.
class TstConsoleStartup : public QObject
{
    Q_OBJECT
    TestEnv env;
    EngineStandin engine;
    DemoStation demo;   // answers while set as the engine's responder

    static QByteArray eightParts()
    {
        QByteArray state = "Save";
        for (int i = 1; i < 41; ++i)
            state += "$0";
        // The settings: all 64 values, both contact lists empty.
        QByteArray settings = "0";
        for (int i = 1; i < 64; ++i)
            settings += "$0";
        return QByteArray("u$p$F$L$S$1.2.3.4$Demo$9141$?*JUX*?a$A$B$?*JUX*?mic?*JUX*?spk?*JUX*?AAC128?*JUX*?")
            + settings + "%&%&?*JUX*?Input Device Index:0?*JUX*?" + state;
    }
    // The program as the manager starts a signed-in instance, against the
    // stand-in engine; killed when the test leaves it.
    struct OnlineConsole : QProcess {
        explicit OnlineConsole(quint16 enginePort, const QString &timings = QString())
        {
            if (!timings.isEmpty()) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("ORVI_TIMINGS"), timings);
                setProcessEnvironment(environment);
            }
            start(ORVI_CONSOLE_BINARY,
                  {"-i", "2", "-ip", "127.0.0.1", "-port", QString::number(enginePort), "-status", "Online"});
        }
        ~OnlineConsole() override
        {
            kill();
            waitForFinished(5000);
        }
        // A request of the system's to end (SIGTERM, as a kill or a session's
        // end sends it), sent to the program while it runs: empty once sent,
        // otherwise why not. The program is held from the first request on, so
        // that a later one reaches it or nothing.
        QString requestToEnd()
        {
            if (!held.isHeld())
                held = HeldProgram(*this);
            return held.signal(SIGTERM);
        }
        // The system's second request to end, as a second Ctrl+C or TERM, while
        // the first still waits: the program ends at once, within about a
        // second, with 0.
        void endsAtOnceOnASecondRequest()
        {
            QElapsedTimer ending;
            ending.start();
            const QString refused = requestToEnd();
            QVERIFY2(refused.isEmpty(),
                     qPrintable("the program no longer ran at the second request, as if the first had met no wait: "
                                + refused));
            QVERIFY2(waitForFinished(15000), "the second request did not end the program");
            const qint64 took = ending.elapsed();
            QCOMPARE(exitStatus(), QProcess::NormalExit);
            QCOMPARE(exitCode(), 0);
            QVERIFY2(took < 1500, qPrintable(QString::number(took)));
        }
        HeldProgram held;
    };

    void useEngine()
    {
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.start());
    }
    void init()
    {
        engine.clearScripts();
        engine.clearLog();
        useEngine();
    }
    void cleanup()
    {
        StopStatusPoll();
        LoginState = 0;
        LoginDataLoaded = false;
        MainScreen::ReleaseInstance();
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("start");
        QTest::addColumn<int>("instance");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("status");
        auto row = [](const char *name, const QStringList &args, bool start, int instance = 0,
                      const QString &address = QString(), int port = 0, const QString &status = QString()) {
            QTest::newRow(name) << args << start << instance << address << port << status;
        };
        row("all four", {"-i", "3", "-ip", "10.0.0.5", "-port", "36877", "-status", "On Call"}, true, 3,
            "10.0.0.5", 36877, "On Call");
        row("instance 16", {"-i", "16", "-ip", "a", "-port", "1", "-status", "x"}, true, 16, "a", 1, "x");
        row("instance 17", {"-i", "17", "-ip", "a", "-port", "36875", "-status", "Online"}, false);
        row("instance 0", {"-i", "0", "-ip", "a", "-port", "36875", "-status", "Online"}, false);
        row("instance x", {"-i", "x", "-ip", "a", "-port", "36875", "-status", "Online"}, false);
        row("instance leading digits", {"-i", " 2abc", "-ip", "a", "-port", "9", "-status", "s"}, true, 2, "a", 9,
            "s");
        row("port 65535", {"-i", "1", "-ip", "a", "-port", "65535", "-status", "Online"}, true, 1, "a", 65535,
            "Online");
        row("port 0", {"-i", "1", "-ip", "a", "-port", "0", "-status", "Online"}, false);
        row("port negative", {"-i", "1", "-ip", "a", "-port", "-3", "-status", "Online"}, false);
        row("port above 65535", {"-i", "1", "-ip", "a", "-port", "65536", "-status", "Online"}, false);
        row("other text in place of -i", {"-x", "5", "-ip", "a", "-port", "36875", "-status", "Busy"}, true, 0, "a",
            36875, "Busy");
        row("options are case-sensitive", {"-I", "5", "-IP", "a", "-port", "7", "-Status", "Busy"}, true, 0, QString(),
            7);
        row("seven arguments", {"-i", "1", "-ip", "a", "-port", "36875", "-status"}, true);
        row("nine arguments", {"-i", "1", "-ip", "a", "-port", "36875", "-status", "Online", "x"}, true);
        row("no arguments", {}, true);
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, start);
        QFETCH(int, instance);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, status);
        QList<QByteArray> bytes{"ORVIProfessional"};
        for (const QString &a : args)
            bytes << a.toLatin1();
        QVector<const char *> argv;
        for (const QByteArray &b : bytes)
            argv << b.constData();
        const ConsoleCommandLine line = ReadConsoleCommandLine(argv.size(), argv.data());
        QCOMPARE(line.start, start);
        if (!start)
            return;
        QCOMPARE(line.instance, instance);
        QCOMPARE(line.address, address);
        QCOMPARE(line.port, port);
        QCOMPARE(line.status, status);
    }

    // A refused command line ends the program before it touches the engine.
    void refusedCommandLineEndsWithZero_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<qint64>("port");
        const qint64 p = engine.port();
        QTest::newRow("instance 17") << "17" << p;
        QTest::newRow("instance 0") << "0" << p;
        QTest::newRow("instance x") << "x" << p;
        QTest::newRow("port 0") << "1" << qint64(0);
        // Truncated to 16 bits this would be the stand-in's own port.
        QTest::newRow("port above 65535") << "1" << p + 65536;
    }
    void refusedCommandLineEndsWithZero()
    {
        QFETCH(QString, instance);
        QFETCH(qint64, port);
        QProcess console;
        console.start(ORVI_CONSOLE_BINARY,
                      {"-i", instance, "-ip", "127.0.0.1", "-port", QString::number(port), "-status", "Online"});
        QVERIFY(console.waitForFinished(10000));
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        QCOMPARE(console.exitCode(), 0);
        QCOMPARE(engine.commands(), QList<QByteArray>());
    }

    // Started as "Online" (the manager's launch of a signed-in instance), the
    // program asks for the interfaces and then, once, for the login data.
    void startedOnlineFetchesLoginData()
    {
        engine.script("43", EngineStandin::Response::accept(eightParts()));
        OnlineConsole console(engine.port());
        QVERIFY(console.waitForStarted(10000));
        QTRY_VERIFY(engine.count("43") == 1);
        QCOMPARE(engine.commands().mid(0, 2), (QList<QByteArray>{"57", "43"}));
        QCOMPARE(console.state(), QProcess::Running);
    }

    // Qt's own warnings (the style sheets of the signed-in screen name a property
    // Qt does not know, "font-color") go to the trace, not to the terminal the
    // console was started from; the trace names their category.
    void qtWarningsStayOffTheTerminal()
    {
        engine.setResponder([this](const QByteArray &c) { return demo.respond(c); });
        const auto noResponder = qScopeGuard([this] { engine.setResponder({}); });
        QFile::remove(FrontendLogPath());
        auto trace = [] {
            QFile f(FrontendLogPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        OnlineConsole console(engine.port());
        QVERIFY(console.waitForStarted(10000));
        QByteArray terminal;
        // Signed in and styled: the menus of the signed-in screen have met "font-color"
        // and the status poll runs.
        const QByteArray unknown = "Unknown property font-color";
        QTRY_VERIFY_WITH_TIMEOUT((terminal += console.readAllStandardError(),
                                  engine.count("43") == 1 && engine.count("42") >= 4
                                      && (terminal + trace()).count(unknown) >= 17),
                                 20000);
        terminal += console.readAllStandardError();
        QVERIFY2(terminal.isEmpty(), terminal.constData());
        QVERIFY(trace().contains(" -> in default debug: " + unknown));
        QCOMPARE(console.state(), QProcess::Running);
    }

    // The window as main() builds it, started "Offline": the interfaces are
    // fetched and shown, no login data is asked for, the form is in its
    // start-up state.
    void windowBuiltOffline()
    {
        ScriptedDialogs dialogs;
        InstanceNumber = 7;
        StartStatusText = "Offline";
        engine.script("57", EngineStandin::Response::accept(
                                "10.0.0.2:10.0.0.255:LAN$192.168.1.5:192.168.1.255:WLAN#@Demo Server$Local Login"));
        MainScreen *w = BuildMainWindow();
        ShowMainWindow(w);
        QCOMPARE(engine.commands(), QList<QByteArray>{"57"});
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(w->windowTitle(), QString("ORVI Professional : Studio Contributor 7"));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(g_MainForm.qInstanceCountLabel->text(), QString("Instance Number : 7"));
        QVERIFY(g_MainForm.qInstanceCountLabel->isVisible());
        for (QWidget *hidden : {static_cast<QWidget *>(g_MainForm.shareTabButton),
                                static_cast<QWidget *>(g_MainForm.expandOnPhoneSideTb),
                                static_cast<QWidget *>(g_MainForm.addToCallCancelTb),
                                static_cast<QWidget *>(g_MainForm.addToCallApplyTb),
                                static_cast<QWidget *>(g_MainForm.qSaveChangesTb)})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        const QStringList codecs = {"AAC256", "AAC128", "AAC96", "AAC64", "AAC32", "ACC256", "ACC128", "ACC64"};
        w->FillCodecLists();   // a second fill leaves the same eight
        for (QComboBox *box : {g_MainForm.incomingCodecCb, g_MainForm.codecCb}) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            QCOMPARE(items, codecs);
        }
        // 770 high on a screen larger than 1024 x 768 in either direction, else 730.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        QCOMPARE(w->minimumSize(), QSize(365, screen.width() > 1024 || screen.height() > 768 ? 770 : 730));

        QCOMPARE(InterfaceIpList, (QStringList{"10.0.0.2", "192.168.1.5"}));
        QCOMPARE(InterfaceBroadcastList, (QStringList{"10.0.0.255", "192.168.1.255"}));
        QCOMPARE(InterfaceNameList, (QStringList{"LAN", "WLAN"}));
        QCOMPARE(g_MainForm.qInterfaceIpCB->count(), 2);
        QVERIFY(!g_MainForm.qInterfaceIpCB->isHidden());
        QVERIFY(!g_MainForm.qInterfaceIPLabel->isHidden());
        QCOMPARE(g_MainForm.serverLocationCb->count(), 2);
        QCOMPARE(g_MainForm.serverLocationCb->itemText(1), QString("Local Login"));
    }

    // The dialogs start-up makes wait hidden without their styles, which they take
    // when they are shown: the start's time goes to the window the user sees.
    void startupDialogsStyledWhenShown()
    {
        ScriptedDialogs dialogs;
        StartStatusText = "Offline";
        MainScreen *w = BuildMainWindow();
        ShowMainWindow(w);
        QCoreApplication::processEvents();
        QVERIFY(w->testAttribute(Qt::WA_WState_Polished));
        // The playlist manager's window, by the name of its close button.
        QPushButton *close = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!close)
                close = window->findChild<QPushButton *>(QStringLiteral("m_pClosePMDialogButton"));
        QVERIFY(close);
        QWidget *manager = close->window();
        QVERIFY(manager != w && !manager->isVisible());
        QVERIFY(!close->testAttribute(Qt::WA_WState_Polished));
        manager->show();
        QVERIFY(close->testAttribute(Qt::WA_WState_Polished));
        // "font: bold 10px" of its style sheet.
        QVERIFY(close->font().bold());
        QCOMPARE(close->font().pixelSize(), 10);
        manager->hide();
    }

    // The Report Manager's title picture is read from "Images/" in the working
    // folder, where the build puts it beside the program: started in the
    // program's folder, the window shows it.
    void reportManagerPictureBesideTheProgram()
    {
        ScriptedDialogs dialogs;
        StartStatusText = "Offline";
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFileInfo(ORVI_CONSOLE_BINARY).absolutePath()));
        auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        BuildMainWindow();
        const QPixmap shown = g_MainForm.pReportListDialog->label->pixmap(Qt::ReturnByValue);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.toImage(), QPixmap(":/ORVI/Images/reportManagerMenu.png").toImage());
    }

    // The program signed in on the demo station, its engine stopped (kill
    // -STOP) while an exchange of the program's holds the engine lock: the
    // system's first request starts the end, whose hang-up waits for that lock
    // (or waits itself, the window held in that exchange); a second one half a
    // second later ends the program at once, within about a second, with 0. The hang-up it owes for the engine's call goes all the same, and
    // the stopped engine reads it when it goes on; with no call, none goes.
    void endAtOnceHangsUpTheEnginesCall_data()
    {
        QTest::addColumn<bool>("call");
        QTest::addColumn<int>("hangUps");   // held by the stopped engine once the program has ended
        QTest::newRow("the engine on a call") << true << 1;
        QTest::newRow("no call") << false << 0;
    }
    void endAtOnceHangsUpTheEnginesCall()
    {
        QFETCH(bool, call);
        QFETCH(int, hangUps);
        // No call of an earlier row is left on the demo station.
        demo.respond("31");
        engine.setResponder([this](const QByteArray &c) { return demo.respond(c); });
        const auto noResponder = qScopeGuard([this] {
            engine.setPaused(false);
            // The demo station takes what it held (the hang-up ends its call)
            // before it stops answering as the demo.
            (void)QTest::qWaitFor([this] { return engine.heldCommands().isEmpty(); }, 5000);
            engine.setResponder({});
        });
        OnlineConsole console(engine.port());
        QVERIFY(console.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(engine.count("43") == 1 && engine.count("42") >= 2, 20000);
        // Its start-up signs in and polls before the program takes the system's
        // requests: one that came that early would meet the system's default
        // handling, which kills it, and no end of its own would be tried.
        QTRY_VERIFY(CatchesSignal(console.processId(), SIGTERM));
        if (call) {
            demo.offerCall("alice");
            demo.answerCall();
            // The program asks for the call once the poll has reported it.
            QTRY_VERIFY_WITH_TIMEOUT(engine.count("14") >= 1, 20000);
        }
        engine.setPaused(true);
        // An exchange of the program's held: the status poll's, or a command's
        // the window waits for; either holds the engine lock.
        QTRY_VERIFY_WITH_TIMEOUT(!engine.heldCommands().isEmpty(), 20000);

        QCOMPARE(console.requestToEnd(), QString());
        QTest::qWait(500);   // the second request typed half a second after the first
        console.endsAtOnceOnASecondRequest();
        // A request of the test's own, after the program has ended: once the
        // engine holds it, it holds whatever the program sent before.
        QTcpSocket marker;
        marker.connectToHost(QHostAddress::LocalHost, engine.port());
        QVERIFY(marker.waitForConnected(5000));
        marker.write("marker");
        QVERIFY(marker.waitForBytesWritten(5000));
        QTRY_VERIFY_WITH_TIMEOUT(engine.heldCommands().contains("marker"), 5000);
        QCOMPARE(engine.heldCommands().count("31"), hangUps);
    }

    // The program signed in on the demo station while the engine has a call up,
    // its window's thread busy past the bound of an end at once: it builds the
    // phonebook of some thousands of contacts that the engine's login data
    // lists (as a station with a large phonebook sends it), and has not taken
    // the call's state from the status poll yet. Two requests half a second
    // apart end the program at once, within about a second, with 0, and the
    // hang-up it owes for the engine's call reaches the engine all the same.
    void endAtOnceWhileTheWindowIsBusy()
    {
        // No call of an earlier test is left on the demo station; this one's is up.
        demo.respond("31");
        demo.offerCall("alice");
        demo.answerCall();
        const QByteArray separator = EngineCommand::LoginDataSeparator;
        QByteArray login = demo.loginData();
        const int contactsAt = login.indexOf(separator) + separator.size();
        QByteArray many;
        for (int i = 0; many.size() < EngineCommand::LongReplySize - login.size() - 20; ++i)
            many += "c" + QByteArray::number(i) + "$F$L$#";
        login.insert(contactsAt, many);
        engine.setResponder([this, login](const QByteArray &c) {
            return c == "43" ? EngineStandin::Response::accept(login) : demo.respond(c);
        });
        const auto noResponder = qScopeGuard([this] { engine.setResponder({}); });
        OnlineConsole console(engine.port());
        QVERIFY(console.waitForStarted(10000));
        // The poll has read the engine's call once its second exchange has come,
        // and the program takes the system's requests once its event loop runs,
        // where it builds the phonebook.
        QTRY_VERIFY_WITH_TIMEOUT(engine.count("43") == 1 && engine.count("42") >= 2, 20000);
        const qint64 pid = console.processId();
        QTRY_VERIFY(CatchesSignal(pid, SIGTERM));
        // The requests come once the window's thread is in the build: one that
        // came before the event loop's first round would be taken before the
        // build, the window free. Showing the window takes its thread a small
        // part of what the build takes on the processor.
        const qint64 shown = MainThreadCpuMs(pid);
        QTRY_VERIFY2(MainThreadCpuMs(pid) >= shown + 300, "the window's thread did not get busy");
        QCOMPARE(console.requestToEnd(), QString());
        QTest::qWait(500);   // the second request typed half a second after the first
        console.endsAtOnceOnASecondRequest();
        QTRY_COMPARE(engine.count("31"), 1);
    }

    // An engine that takes the status poll's request and answers nothing: the
    // end waits for the poll to stop, as long as a thread's stop may last, and,
    // the poll still waiting, once more as it stops the threads. A second
    // request during that last wait ends the console at once, and sends the
    // engine nothing it does not owe (no call is up).
    void secondRequestWhileTheEndWaitsForItsThreads()
    {
        const int threadStop = 4000;
        engine.setResponder([this](const QByteArray &c) { return demo.respond(c); });
        const auto noResponder = qScopeGuard([this] {
            engine.clearScripts();
            engine.endSilence();
            engine.setResponder({});
        });
        OnlineConsole console(engine.port(), QStringLiteral("threadStop=%1").arg(threadStop));
        QVERIFY(console.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(engine.count("43") == 1 && engine.count("42") >= 2, 20000);
        QTRY_VERIFY(CatchesSignal(console.processId(), SIGTERM));
        EngineStandin::Response silent;
        silent.silent = true;
        engine.script("42", silent);
        const int polls = engine.count("42");
        QTRY_VERIFY_WITH_TIMEOUT(engine.count("42") > polls, 10000);
        QCOMPARE(console.requestToEnd(), QString());
        // Past the first wait for the poll, well inside the second.
        QTest::qWait(threadStop + 1500);
        QVERIFY2(console.state() == QProcess::Running, "the end did not wait for the poll");
        console.endsAtOnceOnASecondRequest();
        QCOMPARE(engine.count("31"), 0);
        QCOMPARE(engine.count("49"), 0);
    }

    void engineUnreachableAtStartup()
    {
        ScriptedDialogs dialogs;
        StartStatusText = "Online";
        EnginePort = TestEnv::freePort();
        BuildMainWindow();
        // The interface request and the login data request each report it once.
        QCOMPARE(dialogs.texts(), (QStringList{EngineCommand::ConnectFailureText, EngineCommand::ConnectFailureText}));
        QVERIFY(InterfaceIpList.isEmpty());
        QVERIFY(g_MainForm.qInterfaceIpCB->isHidden());
    }

    void loginDataAtStartup_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("reply");   // 0 eight parts, 1 seven parts, 2 refused, 3 no reply
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("parts");
        QTest::newRow("Online") << "Online" << 0 << true << QString() << 8;
        QTest::newRow("On Call") << "On Call" << 0 << true << QString() << 8;
        QTest::newRow("Busy") << "Busy" << 0 << false << QString() << 0;
        QTest::newRow("Offline") << "Offline" << 0 << false << QString() << 0;
        QTest::newRow("no status") << "" << 0 << false << QString() << 0;
        QTest::newRow("seven parts") << "Online" << 1 << true << "Get Login Data Command Failed.." << 7;
        QTest::newRow("no reply") << "Online" << 3 << true << "Get Login Data Command Failed.." << 0;
        QTest::newRow("refused, Online") << "Online" << 2 << true << "Load Phonebook Command Failed." << 0;
        QTest::newRow("refused, On Call") << "On Call" << 2 << true << "Get Login Data Command Failed." << 0;
    }
    void loginDataAtStartup()
    {
        QFETCH(QString, status);
        QFETCH(int, reply);
        QFETCH(bool, asked);
        QFETCH(QString, shown);
        QFETCH(int, parts);
        const QByteArray good = eightParts();
        const QByteArray seven = good.left(good.lastIndexOf("?*JUX*?"));
        engine.script("43", reply == 2 ? EngineStandin::Response::refuse()
                                       : EngineStandin::Response::accept(reply == 0 ? good : reply == 1 ? seven
                                                                                                         : QByteArray()));
        ScriptedDialogs dialogs;
        StartStatusText = "Offline";
        MainScreen *w = BuildMainWindow();
        dialogs.clear();
        StartStatusText = status;
        w->LoginDataParts = QStringList{"old"};
        w->GetLoginData();
        QCOMPARE(engine.count("43"), asked ? 1 : 0);
        QCOMPARE(dialogs.texts(), shown.isEmpty() ? QStringList() : QStringList{shown});
        if (asked)
            QCOMPARE(w->LoginDataParts.size(), parts);
        QCOMPARE(w->LastEngineCallState, QString(status == "On Call" && reply == 0 ? "On Call" : ""));
    }

    void minimumHeightFollowsScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("height");
        QTest::newRow("1024x768") << QSize(1024, 768) << 730;
        QTest::newRow("1024x800") << QSize(1024, 800) << 770;
        QTest::newRow("1280x768") << QSize(1280, 768) << 770;
        QTest::newRow("800x600") << QSize(800, 600) << 730;
    }
    void minimumHeightFollowsScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(int, height);
        QCOMPARE(MinWindowHeightFor(screen.width(), screen.height()), height);
    }
};

QTEST_MAIN(TstConsoleStartup)
#include "tst_console_startup.moc"
