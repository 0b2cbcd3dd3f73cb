// The first window of each program, the programs started as a new user starts
// them (a home folder that holds nothing of theirs) on a desktop with a window
// manager (Xvfb and openbox): the console's main window stands in the middle of
// the screen, the manager's main window at the place its start gives it (0, 30).
// The place the program asked for and the place the window manager gave are read
// from the X server once the program has drawn its window, which it does after
// the window's first exposure, when a frameless window's place is confirmed.
// Neither program, nor the desktop tests' own application, loads a GL driver for
// its windows.

#include "DemoStation.h"
#include "DesktopSession.h"
#include "DesktopSteps.h"
#include "EngineStandin.h"
#include "ProgramEnd.h"
#include "TestEnv.h"
#include "XWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QLabel>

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

    // The program started as a new user starts it, once it has drawn its one
    // window; empty then, otherwise what did not come.
    QString startedAndDrawn(QProcess &started, const QString &program, const QStringList &arguments, WId *window)
    {
        started.setProcessEnvironment(freshUser(QTest::currentDataTag()));
        started.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        started.setStandardOutputFile(QProcess::nullDevice());
        started.start(program, arguments);
        if (!started.waitForStarted(10000))
            return started.errorString();
        // A loaded machine, or a build with sanitizers, takes its time to start.
        if (!QTest::qWaitFor([&] { return !m_x->windowsOf(started.processId()).isEmpty(); }, DesktopStepMs))
            return QStringLiteral("the program showed no window");
        const QList<WId> windows = m_x->windowsOf(started.processId());
        if (windows.size() != 1)
            return QStringLiteral("the program showed %1 windows").arg(windows.size());
        *window = windows.constFirst();
        if (!QTest::qWaitFor([&] { return m_x->drawn(*window); }, DesktopStepMs))
            return QStringLiteral("the program never drew its window");
        return QString();
    }

    // The parts of a GL driver a process has loaded: the vendor's GLX library
    // (which a window's visual chosen for OpenGL brings in), the driver it loads
    // for the X server's screen, the toolkit's GL plug-in for X.
    static QStringList glDriverParts(qint64 pid)
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no map of the process)")};
        QStringList parts;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            const QString file = path.section('/', -1);
            if (line.indexOf('/') >= 0 && !parts.contains(path)
                && (file.startsWith("libGLX_") || file.endsWith("_dri.so") || path.contains("/xcbglintegrations/")))
                parts << path;
        }
        return parts;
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
        const auto end = qScopeGuard([&started] { EndProgram(started); });
        WId window = 0;
        DESKTOP_VERIFY(startedAndDrawn(started, program, arguments, &window));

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

    // Neither program loads a GL driver for its windows, on a machine that has
    // one for its X server: they are raster windows, and nothing in them draws
    // through OpenGL. Nor does a desktop test, whose application is made as the
    // programs make theirs, for a window of its own.
    void windowsLoadNoGlDriver_data()
    {
        firstWindowPlace_data();
        QTest::newRow("a desktop test's own window") << QString() << QStringList() << false << QPoint();
    }
    void windowsLoadNoGlDriver()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        if (program.isEmpty()) {
            QLabel own(QStringLiteral("A window of the test's own"));
            own.setGeometry(100, 100, 200, 100);
            own.show();
            DESKTOP_VERIFY(ShownAsPlaced(*m_x, &own));
            QTRY_VERIFY_WITH_TIMEOUT(m_x->drawn(own.winId()), DesktopStepMs);
            const QStringList loaded = glDriverParts(QCoreApplication::applicationPid());
            QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(", ")));
            return;
        }
        QProcess started;
        const auto end = qScopeGuard([&started] { EndProgram(started); });
        WId window = 0;
        DESKTOP_VERIFY(startedAndDrawn(started, program, arguments, &window));
        const QStringList loaded = glDriverParts(started.processId());
        QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(", ")));
    }
};

DESKTOP_TEST_MAIN(TstFirstWindowsOnDesktop)

#include "tst_first_windows_on_desktop.moc"
