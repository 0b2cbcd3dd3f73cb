// The first window of each program, the programs started as a new user starts
// them (a home folder that holds nothing of theirs) on a desktop with a window
// manager (Xvfb and openbox): the console's main window stands in the middle of
// the screen, the manager's main window at the place its start gives it (0, 30).
// The place the program asked for and the place the window manager gave are read
// from the X server once the program has drawn its window, which it does after
// the window's first exposure, when a frameless window's place is confirmed.

#include "DemoStation.h"
#include "DesktopSession.h"
#include "DesktopSteps.h"
#include "EngineStandin.h"
#include "ProgramEnd.h"
#include "TestEnv.h"
#include "XWindows.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <memory>

class TstFirstWindowsOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstFirstWindowsOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    EngineStandin engine;
    DemoStation demo;
    std::unique_ptr<XWindows> m_x;

    // The environment of a user who has never run either program: a home folder
    // of its own, no folder or setting moved by the environment, the programs'
    // ports free ones, the runtime folder this test's own.
    QProcessEnvironment freshUser(const QString &name)
    {
        const QString home = env.root() + "/home-" + name;
        const QString runtime = env.root() + "/runtime-" + name;
        QDir().mkpath(home);
        QDir().mkpath(runtime);
        QFile(runtime).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char *moved : {"ORVI_HOME", "ORVI_COMMON_DATA", "ORVI_DOCUMENTS", "ORVI_CONFIG", "ORVI_TIMINGS",
                                  "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            e.remove(QString::fromLatin1(moved));
        e.insert("HOME", home);
        e.insert("XDG_RUNTIME_DIR", runtime);
        e.insert("ORVI_PEER_PORT", QString::number(TestEnv::freePort()));
        e.insert("ORVI_INSTANCE_STATUS_PORT", QString::number(TestEnv::freeUdpPort()));
        e.insert("ORVI_RESTORE_BASE_PORT", QString::number(TestEnv::freePortBlock(17)));
        e.insert("ORVI_DISCOVERY_PORT", QString::number(TestEnv::freeUdpPort()));
        return e;
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        m_x = std::make_unique<XWindows>();
        QVERIFY(m_x->ok());
        engine.setResponder([this](const QByteArray &c) { return demo.respond(c); });
        QVERIFY(engine.start());
    }

    void firstWindowPlace_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("centred");   // in the middle of the screen, else at `at`
        QTest::addColumn<QPoint>("at");
        QTest::newRow("console") << QString(ORVI_CONSOLE_PROGRAM)
                                 << QStringList{"-i", "1", "-ip", "127.0.0.1", "-port",
                                                QString::number(engine.port()), "-status", "Offline"}
                                 << true << QPoint();
        QTest::newRow("manager") << QString(ORVI_MANAGER_PROGRAM) << QStringList() << false << QPoint(0, 30);
    }
    void firstWindowPlace()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, centred);
        QFETCH(QPoint, at);
        QProcess started;
        started.setProcessEnvironment(freshUser(QTest::currentDataTag()));
        started.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        started.setStandardOutputFile(QProcess::nullDevice());
        started.start(program, arguments);
        QVERIFY2(started.waitForStarted(10000), qPrintable(started.errorString()));
        const auto end = qScopeGuard([&started] { EndProgram(started); });

        // A loaded machine, or a build with sanitizers, takes its time to start.
        QTRY_VERIFY_WITH_TIMEOUT(!m_x->windowsOf(started.processId()).isEmpty(), DesktopStepMs);
        const QList<WId> windows = m_x->windowsOf(started.processId());
        QCOMPARE(windows.size(), 1);
        const WId window = windows.constFirst();
        QTRY_VERIFY_WITH_TIMEOUT(m_x->drawn(window), DesktopStepMs);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize size = m_x->placement(window).onScreen.size();
        QVERIFY(!size.isEmpty());
        const QPoint place = centred ? screen.topLeft()
                                           + QPoint(screen.width() / 2 - size.width() / 2,
                                                    screen.height() / 2 - size.height() / 2)
                                     : at;
        // What the program asked for last, before it drew the window, is the place.
        QCOMPARE(m_x->askedPosition(window), place);
        // And the window manager put the window there.
        QTRY_COMPARE_WITH_TIMEOUT(m_x->placement(window).onScreen, QRect(place, size), DesktopStepMs);
    }
};

DESKTOP_TEST_MAIN(TstFirstWindowsOnDesktop)

#include "tst_first_windows_on_desktop.moc"
