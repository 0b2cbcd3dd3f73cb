// The ORVIManager program on a desktop with a window manager (Xvfb and openbox),
// asked to end while one of its questions waits: "Do you want to remove Dead
// Servers?", raised by the user's click on the server panel's refresh button. A
// termination signal ends it as its close button does, the question with it,
// and it exits with 0 and nothing on standard error. Its close button clicked
// while the question waits ends nothing (the question holds the window); once
// the question is left by Escape, the close button ends the manager with 0.
// A station's "About ORVIServer", chosen from its tile's menu, shows the station's
// answer from inside that menu: a station heard for the first time meanwhile,
// whose tile comes with a rebuild of every tile, leaves the tiles (and the menu)
// as they are while the message is up, and the manager asked to end then ends
// with 0 too. Clicks and keys are the X server's own; the windows are read from
// the X server.

#include "DesktopSession.h"
#include "ManagerWindow.h"
#include "ProgramEnd.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "TestEnv.h"
#include "XDevices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <csignal>

namespace {

constexpr unsigned kEscape = 0xff1b;
constexpr unsigned kDown = 0xff54;
constexpr unsigned kReturn = 0xff0d;

// A station the manager knows from its list and never hears: its tile is dead.
const QByteArray kServers = "orviStationX 127.0.0.9\n";
// The stand-in station on 127.0.0.2, known from the list before it is heard.
const QByteArray kKnownStation = "orviStation002 127.0.0.2\n";

QString serverListOf(const TestEnv &env)
{
    return env.commonData() + "/JUXLabs/ORVIManager/Servers.ini";
}

void writeServerList(const TestEnv &env, const QByteArray &list)
{
    QDir().mkpath(QFileInfo(serverListOf(env)).path());
    QFile servers(serverListOf(env));
    if (servers.open(QIODevice::WriteOnly))
        servers.write(list);
}

QByteArray serverList(const TestEnv &env)
{
    QFile servers(serverListOf(env));
    return servers.open(QIODevice::ReadOnly) ? servers.readAll() : QByteArray();
}

void endProcess(QProcess &p)
{
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    }
}

QByteArray traceOf(const TestEnv &env)
{
    QFile trace(env.commonData() + "/JUXLabs/ORVIManager/ORVIManager.log");
    return trace.open(QIODevice::ReadOnly) ? trace.readAll() : QByteArray();
}

}

class TstManagerEndOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstManagerEndOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;
    // Where the refresh and close buttons stand in the main window, as the
    // manager's own form lays them out.
    QPoint m_refreshAt, m_closeAt, m_tileAt;
    QSize m_windowSize;

    // The manager started as the operator starts it, with `environment` added; its
    // main window placed. Empty when it did not come up.
    WId startManager(QProcess &manager, const TestEnv &env, const QHash<QString, QString> &environment)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("ORVI_TIMINGS"), QStringLiteral("tuningScreenSettle=0,startScreenSettle=0"));
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            e.insert(it.key(), it.value());
        manager.setProcessEnvironment(e);
        manager.start(QStringLiteral(ORVI_MANAGER_PROGRAM), QStringList());
        if (!manager.waitForStarted())
            return 0;
        const qint64 pid = manager.processId();
        if (!QTest::qWaitFor([&] { return traceOf(env).contains("ORVIManager " ORVI_VERSION " started"); }, DesktopStepMs))
            return 0;
        if (!QTest::qWaitFor([&] {
                return m_x->windowsOf(pid).size() == 1
                       && m_x->onScreen(m_x->windowsOf(pid).first()).size() == m_windowSize;
            },
                             DesktopStepMs))
            return 0;
        return m_x->windowsOf(pid).first();
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
        ManagerWindow m(kServers + kKnownStation);
        QVERIFY(QTest::qWaitForWindowExposed(m.window(), DesktopStepMs));
        QToolButton *refresh = m.ui().refreshServerBtn;
        QToolButton *close = m.ui().closeTb;
        QTRY_VERIFY_WITH_TIMEOUT(refresh->isVisible() && close->isVisible(), DesktopStepMs);
        m_refreshAt = refresh->mapTo(m.window(), refresh->rect().center());
        m_closeAt = close->mapTo(m.window(), close->rect().center());
        m_windowSize = m.window()->size();
        QToolButton *tile = m.tileFor(QStringLiteral("127.0.0.2"));
        QVERIFY(tile);
        m_tileAt = tile->mapTo(m.window(), tile->rect().center());
    }

    void endWhileQuestionWaits_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGINT") << "SIGINT";
        QTest::newRow("close button") << "close button";
    }
    void endWhileQuestionWaits()
    {
        QFETCH(QString, way);
        TestEnv env;
        writeServerList(env, kServers + kKnownStation);
        QProcess manager;
        auto stop = qScopeGuard([&manager] { endProcess(manager); });
        const WId main =
            startManager(manager, env, {{"ORVI_DISCOVERY_PORT", QString::number(TestEnv::freeUdpPort())}});
        QVERIFY2(main, "the manager did not come up");
        const qint64 pid = manager.processId();

        // The user clicks the refresh button; the question comes up in front.
        auto questionUp = [&] { return m_x->windowsOf(pid).size() == 2; };
        DESKTOP_VERIFY(ClickWindow(*m_pointer, *m_x, main, m_refreshAt));
        QTRY_VERIFY2_WITH_TIMEOUT(questionUp(), "the question did not come up", DesktopStepMs);
        QList<WId> windows = m_x->windowsOf(pid);
        windows.removeAll(main);
        const WId question = windows.first();
        QTRY_COMPARE_WITH_TIMEOUT(m_x->active(), question, DesktopStepMs);

        if (way == "SIGTERM") {
            manager.terminate();
        } else if (way == "SIGINT") {
            QCOMPARE(SignalProgram(manager, SIGINT), QString());
        } else {
            // The question holds the window: its close button ends nothing.
            // The program takes the press (and stamps its time on the window)
            // before the Escape behind it; the question, answered by Escape, is
            // all that closes, and the manager runs on without a word of ending.
            // The press makes the manager ask for its main window's activation;
            // the focus is the question's again once the window manager and the
            // toolkit (which hands a blocked window's focus on to the question)
            // are through with it.
            DESKTOP_VERIFY(ClickWindow(*m_pointer, *m_x, main, m_closeAt));
            QVERIFY(m_x->windowsOf(pid).contains(question));
            QVERIFY(WindowManagerSettled(*m_x));
            QTRY_COMPARE_WITH_TIMEOUT(m_x->active(), question, DesktopStepMs);
            QVERIFY(m_keys->tap(kEscape));
            QTRY_COMPARE_WITH_TIMEOUT(m_x->windowsOf(pid), QList<WId>{main}, DesktopStepMs);
            QCOMPARE(manager.state(), QProcess::Running);
            QVERIFY(!traceOf(env).contains("ORVIManager ends"));
            DESKTOP_VERIFY(ClickWindow(*m_pointer, *m_x, main, m_closeAt));
        }
        QVERIFY(manager.waitForFinished(DesktopStepMs));
        QCOMPARE(manager.exitStatus(), QProcess::NormalExit);
        QCOMPARE(manager.exitCode(), 0);
        QVERIFY(traceOf(env).contains("info: ORVIManager ends"));
        QCOMPARE(QString::fromLocal8Bit(manager.readAllStandardError()), QString());
    }

    void tileMessageOutlastsANewStation()
    {
        TestEnv env;
        writeServerList(env, kServers + kKnownStation);
        const QString discovery = QString::number(TestEnv::freeUdpPort());
        const QString service = QString::number(TestEnv::freePort());
        auto standin = [&](const char *address) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(ORVI_STATION_STANDIN),
                     {"--address", address, "--discovery-port", discovery, "--service-port", service, "--message-port",
                      "0", "--engine-base", "0", "--interval", "100"});
            return p;
        };
        std::unique_ptr<QProcess> known = standin("127.0.0.2");
        QVERIFY(known->waitForStarted());
        std::unique_ptr<QProcess> newcomer, later;
        QProcess manager;
        auto stop = qScopeGuard([&] {
            endProcess(manager);
            endProcess(*known);
            for (auto *p : {newcomer.get(), later.get()})
                if (p)
                    endProcess(*p);
        });
        const WId main = startManager(manager, env,
                                      {{"ORVI_DISCOVERY_PORT", discovery},
                                       {"ORVI_SERVICE_PORT", service},
                                       {"ORVI_TIMINGS", "tuningScreenSettle=0,startScreenSettle=0,serverListCheck=100"}});
        QVERIFY2(main, "the manager did not come up");
        const qint64 pid = manager.processId();

        // The tile's menu, by the right button; its first entry, "About
        // ORVIServer", by the keys. The station's answer shows in a message.
        auto messageUp = [&] { return m_x->windowsOf(pid).size() == 2; };
        DESKTOP_VERIFY(ClickWindow(*m_pointer, *m_x, main, m_tileAt, Button::Right));
        QTRY_VERIFY2_WITH_TIMEOUT(!m_x->popupsOf(pid).isEmpty(), "the tile's menu did not open", DesktopStepMs);
        QVERIFY(m_keys->tap(kDown));
        QVERIFY(m_keys->tap(kReturn));
        QTRY_VERIFY2_WITH_TIMEOUT(messageUp(), "the station's message did not come up", DesktopStepMs);

        // A station heard for the first time: the manager keeps it in its list.
        newcomer = standin("127.0.0.3");
        QVERIFY(newcomer->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(serverList(env).contains("127.0.0.3"), DesktopStepMs);
        // Rebuild checks come round, one a tenth of a second; the message holds
        // the tiles, and the manager runs on: it still hears the next newcomer.
        later = standin("127.0.0.4");
        QVERIFY(later->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(serverList(env).contains("127.0.0.4") || manager.state() != QProcess::Running,
                                 DesktopStepMs);
        QCOMPARE(manager.state(), QProcess::Running);
        QVERIFY(messageUp());

        manager.terminate();
        QVERIFY(manager.waitForFinished(DesktopStepMs));
        QCOMPARE(manager.exitStatus(), QProcess::NormalExit);
        QCOMPARE(manager.exitCode(), 0);
        QVERIFY(traceOf(env).contains("info: ORVIManager ends"));
        QCOMPARE(QString::fromLocal8Bit(manager.readAllStandardError()), QString());
    }
};

DESKTOP_TEST_MAIN(TstManagerEndOnDesktop)
#include "tst_manager_end_on_desktop.moc"
