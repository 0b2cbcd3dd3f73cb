// The console of an instance as the operator meets it through "Config" in the
// instance table: started, brought to the front, found running from an earlier
// manager or beside another manager on the desk, and ended as the manager ends
// it. The other manager is this test started again.

#include "Config.h"
#include "ConsoleLaunch.h"
#include "ConsoleWindowLink.h"
#include "DemoStation.h"
#include "InstanceRows.h"
#include "ManagerWindow.h"
#include "NoProcessDescriptors.h"
#include "ProcessControl.h"
#include "ProgramEnd.h"
#include "QuitSignals.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"
#include "WaitCursorWatch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unistd.h>

class TestConsoleLaunch : public QObject
{
    Q_OBJECT
private slots:
    void init() { SoonAnnounced(); }
    void consoleLaunch_data();
    void consoleLaunch();
    void consoleOfAnEarlierManager_data();
    void consoleOfAnEarlierManager();
    void consoleOfAnEarlierManagerHung_data();
    void consoleOfAnEarlierManagerHung();
    void consoleOfTheSameNumberForAnotherStation_data();
    void consoleOfTheSameNumberForAnotherStation();
    void consoleOfAnEarlierManagerEnded_data();
    void consoleOfAnEarlierManagerEnded();
    void consoleOfAnotherManager_data();
    void consoleOfAnotherManager();
    void consoleEndedAtOnce_data();
    void consoleEndedAtOnce();
    void terminalInterruptReachesTheManagerAlone();
    void consoleNotStarted_data();
    void consoleNotStarted();
    void consolesWithoutProcessDescriptors();
};

namespace {

// The consoles "Config" starts in a test: `program` (the console stand-in
// unless told), their local sockets in the test's own runtime folder and its
// own temporary folder (shared by every user otherwise), the stand-in's notes
// in a log of the test, the engine's status polled often (the console signs in
// and shows its call soon). However the test ends, the consoles the manager
// started end with it (closing its window does not end them), and the
// environment is the next test's again.
class LaunchedConsoles
{
public:
    explicit LaunchedConsoles(TestEnv &env, const char *program = ORVI_CONSOLE_STANDIN)
        : shared(env.root() + "/tmp"), m_runtime(env.root() + "/runtime"), m_log(env.root() + "/consoles.log"),
          m_userRuntime(qgetenv("XDG_RUNTIME_DIR")), m_timings(qgetenv("ORVI_TIMINGS"))
    {
        QDir().mkpath(m_runtime);
        QDir().mkpath(shared);
        QFile(m_runtime).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        qputenv("TMPDIR", QFile::encodeName(shared));
        qputenv("ORVI_CONSOLE_STANDIN_LOG", QFile::encodeName(m_log));
        qputenv("ORVI_TIMINGS", m_timings + (m_timings.isEmpty() ? "" : ",") + "statusPoll=50");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        Config::setOverride(QStringLiteral("Manager/ConsoleProgram"), QString::fromLocal8Bit(program));
    }
    ~LaunchedConsoles()
    {
        ProcessControl::EndAllLaunched();
        Config::clearOverrides();
        qunsetenv("ORVI_CONSOLE_STANDIN_LOG");
        if (m_timings.isEmpty())
            qunsetenv("ORVI_TIMINGS");
        else
            qputenv("ORVI_TIMINGS", m_timings);
        qunsetenv("TMPDIR");
        if (m_userRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_userRuntime);
    }
    // The stand-in's notes, without their time stamps.
    QStringList notes() const
    {
        QFile f(m_log);
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                out << QString::fromUtf8(line).section(' ', 1);
        return out;
    }
    // The console whose process id slot n of the open station holds; 0 when
    // none.
    static qint64 inSlot(ManagerWindow &m, int n)
    {
        const QString slot = Stations().serverList.value(m.window()->m_selectedIndex).consoleSlots[size_t(n)];
        return slot.startsWith("JUX$") ? slot.mid(4).toLongLong() : 0;
    }

    const QString shared;

private:
    const QString m_runtime, m_log;
    const QByteArray m_userRuntime, m_timings;
};

// A console of instance n of `station` that another manager started (an earlier
// run of this one, or another user's); its process id, 0 when it did not start.
qint64 consoleStartedElsewhere(ManagerWindow &m, int n, const QString &station)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromLocal8Bit(ORVI_CONSOLE_STANDIN),
                                 {"-i", QString::number(n), "-ip", station, "-port",
                                  QString::number(m.engineBase() + n), "-status", "Online"},
                                 QString(), &pid))
        return 0;
    return pid;
}

// Whether a console another manager started has ended. It is not this
// process's child: the system collects it, in its own time (a second or more on
// some machines), and a console waiting for that has ended all the same.
bool endedElsewhere(qint64 pid)
{
    const char state = ProcessState(pid);
    return state == 0 || state == 'Z';
}

// This test run again where the system gives no process descriptors.
const char *const kWithoutDescriptors = "--without-process-descriptors";
bool g_withoutDescriptors = false;

void pressConfig(ManagerWindow &m, int row)
{
    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
}

// This test started again as another manager on the desk, with the test's
// runtime folder, console log and engine ports: it holds the console of the
// instance n (next argument) of the station (the one after) as a manager
// holds the console its "Config" started, or, given the id of a console a
// manager now gone left (last argument, 0 for none), as it holds one its
// "Config" took over. It says "holds <id>" once it does, answers each line
// "holds?" with "holds <id>" while the console is still its own running
// console ("holds 0" once not), and ends the console and itself as its input
// ends, as a manager ends its consoles as it closes.
const char *const kOtherManager = "--other-manager";

int otherManager(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Config::setOverride(QStringLiteral("Manager/ConsoleProgram"), QStringLiteral(ORVI_CONSOLE_STANDIN));
    const int n = std::atoi(argv[2]);
    const QString station = QString::fromLocal8Bit(argv[3]);
    const qint64 left = QByteArray(argv[4]).toLongLong();
    qint64 console = 0;
    if (left > 0) {
        const ConsoleWindowLink::Found found = ConsoleWindowLink::RaiseAny(
            station, n, [left](qint64 pid) { return pid == left; }, StepWaitMs, true);
        if (found.kind == ConsoleWindowLink::Found::Raised
            && ProcessControl::Adopt(found.pid, found.pidfd) == ProcessControl::Adoption::Adopted)
            console = found.pid;
    } else {
        console = ProcessControl::Launch(ConsoleLaunch::Program(), ConsoleLaunch::Arguments(n, station, "Online"));
    }
    const auto say = [&console] {
        const QByteArray line =
            "holds " + QByteArray::number(ProcessControl::IsLaunchedAndRunning(console) ? console : 0) + '\n';
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.constData(), size_t(line.size()));
    };
    say();
    QByteArray asked;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            ProcessControl::EndLaunched(console);
            app.quit();
            return;
        }
        asked.append(buffer, int(got));
        for (int at = asked.indexOf('\n'); at >= 0; at = asked.indexOf('\n')) {
            asked.remove(0, at + 1);
            say();
        }
    });
    return app.exec();
}

// The other manager, running while the object lives; it ends the console it
// holds as the object goes.
class OtherManager
{
public:
    OtherManager(int n, const QString &station, qint64 left = 0)
    {
        m_process.start(QCoreApplication::applicationFilePath(),
                        {kOtherManager, QString::number(n), station, QString::number(left)});
    }
    ~OtherManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(StepWaitMs))
            EndProgram(m_process);
    }
    // The console it holds as it says, asked once it has said so first; 0 for
    // none, or when it says nothing.
    qint64 holds()
    {
        if (m_said > 0)
            m_process.write("holds?\n");
        ++m_said;
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(StepWaitMs))
                return 0;
            line = m_process.readLine();
        }
        return line.startsWith("holds ") ? line.mid(6).trimmed().toLongLong() : 0;
    }
    // Killed (kill -9): it ends nothing, and its console runs on.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(StepWaitMs);
    }

private:
    QProcess m_process;
    int m_said = 0;
};

// The end at once of the manager, as endInstanceThree brings it.
const char *const kAtOnce = "an end at once";

// Relaunches or deletes instance 3 (row 2), opens 127.0.0.3, hides the
// instance area, deletes every instance or closes the manager, as the
// operator does, YES to the question of " R " and Delete All. Or the system
// asks the manager to end twice, half a second apart, while its window's
// thread is busy and takes neither request (its requests to end taken as the
// program takes them, and its end at once recorded: a ManagerEndWatch lives):
// the manager ends at once. The thread stays busy, looking at nothing, until
// that end has come and `console` has ended, or the bound of an end at once
// has passed since the second request: what the orderly end of the first
// request would do once the thread looks again is no part of it. The open
// station's rows have refreshed once before, as while the operator looks at
// them.
void endInstanceThree(ManagerWindow &m, const QString &way, qint64 console = 0)
{
    ScriptedDialogs dialogs;
    dialogs.answer(1);
    if (way == kAtOnce) {
        QSignalSpy refreshed(m.window()->m_pInstanceTableTimer, &QTimer::timeout);
        if (!QTest::qWaitFor([&refreshed] { return !refreshed.isEmpty(); }, StepWaitMs))
            return;
        std::thread system([] {
            ::raise(SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(TwoEndRequests::Apart));
            ::raise(SIGTERM);
        });
        QElapsedTimer busy;
        busy.start();
        while (!(RecordedImmediateEnd::code() != -1 && endedElsewhere(console))
               && busy.elapsed() < TwoEndRequests::Apart + TwoEndRequests::EndBound)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        system.join();
    } else if (way == " R ")
        QTest::mouseClick(m.window()->m_instanceRows[2].refresh, Qt::LeftButton);
    else if (way == "Delete")
        QTest::mouseClick(m.window()->m_instanceRows[2].remove, Qt::LeftButton);
    else if (way == "another station's tile")
        ManagerWindow::click(m.tileFor(QStringLiteral("127.0.0.3")));
    else if (way == "Hide")
        QTest::mouseClick(m.ui().saveConfigTb_2, Qt::LeftButton);
    else if (way == "Delete All")
        QTest::mouseClick(m.ui().deleteallTb, Qt::LeftButton);
    else
        QTest::mouseClick(m.ui().closeTb, Qt::LeftButton);
}

}

void TestConsoleLaunch::consoleLaunch_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("stationDies");   // the station goes dead before the second press
    // Another console of the same instance number (another user's, another run's)
    // serves its socket in the shared temporary folder.
    QTest::addColumn<bool>("sharedNameTaken");
    // A newer console of the same station's instance, started by hand, serves
    // the instance's socket: the manager's own console does not answer there,
    // and hangs no more than one still starting does.
    QTest::addColumn<bool>("newerConsole");
    QTest::newRow("instance 3, online") << 2 << "Online" << false << false << false;
    QTest::newRow("instance 2, on a call") << 1 << "On Call" << false << false << false;
    QTest::newRow("instance 3, station dead meanwhile") << 2 << "Online" << true << false << false;
    QTest::newRow("instance 3, another console's socket in the temporary folder")
        << 2 << "Online" << false << true << false;
    QTest::newRow("instance 3, a newer console holds its socket") << 2 << "Online" << false << false << true;
}

// "Config" starts the console with the instance's command line; pressed again it
// brings that console to the front and starts none, also once the station went
// dead while its console runs.
void TestConsoleLaunch::consoleLaunch()
{
    QFETCH(int, row);
    QFETCH(QString, state);
    QFETCH(bool, stationDies);
    QFETCH(bool, sharedNameTaken);
    QFETCH(bool, newerConsole);
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env());
    auto station = openThree(m);
    QVERIFY(station);
    const int n = row + 1;
    auto lines = [&consoles] { return consoles.notes(); };

    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
    const QString slot = Stations().serverList.at(m.window()->m_selectedIndex).consoleSlots[size_t(n)];
    QVERIFY(slot.startsWith("JUX$"));
    const QString pid = slot.mid(4);
    const QString arguments = QStringList{"-i", QString::number(n), "-ip", "127.0.0.2", "-port",
                                          QString::number(m.engineBase() + n), "-status", state}
                                  .join('|');
    // The console serves its socket a moment after it started.
    QTRY_COMPARE(lines(), (QStringList{"started " + pid + ' ' + arguments, "serving " + pid}));
    if (stationDies) {
        station->setAnnouncing(false);
        QVERIFY(station->setListening(false));
        QTRY_VERIFY(ManagerWindow::shows(m.tileFor(QStringLiteral("127.0.0.2")), TileLook::Dead));
        QTRY_COMPARE(stateOf(row), QStringLiteral("Offline"));
    }

    // The second press, made once, reaches the running console.
    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
    QTRY_COMPARE(lines().size(), 3);
    QCOMPARE(lines().value(2), "raised " + pid);
    QVERIFY(lines().filter("started").size() == 1);
    QCOMPARE(Stations().serverList.at(m.window()->m_selectedIndex).consoleSlots[size_t(n)], slot);

    if (sharedNameTaken) {
        // Another console of the same instance number starts meanwhile and serves
        // that number's socket in the temporary folder, as a console does (the
        // name taken over from whoever held it).
        QLocalServer other;
        other.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(other.listen(consoles.shared + '/'
                             + QFileInfo(ConsoleWindowLink::SocketName("127.0.0.2", n)).fileName()));
        const int raised = lines().count("raised " + pid);
        // "Config" asks this instance's own console, never the other one, and
        // brings it forward.
        QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
        QVERIFY2(!other.waitForNewConnection(0), "the other console was asked");
        QTRY_VERIFY(lines().count("raised " + pid) > raised);
    }
    if (newerConsole) {
        const qint64 newer = consoleStartedElsewhere(m, n, QStringLiteral("127.0.0.2"));
        QVERIFY(newer > 0);
        auto endNewer = qScopeGuard([newer] { HeldProgram(newer).signal(SIGKILL); });
        QTRY_VERIFY(lines().contains("serving " + QString::number(newer)));
        // Nothing said, nothing started, nothing taken: the slot keeps its console.
        ScriptedDialogs dialogs;
        QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList());
        QVERIFY(!lines().contains("raised " + QString::number(newer)));
        QCOMPARE(lines().filter("started").size(), 2);
        QCOMPARE(Stations().serverList.at(m.window()->m_selectedIndex).consoleSlots[size_t(n)], slot);
    }

    // Ended at once, never asked to end: gone a moment later, collected.
    QVERIFY(m.window()->KillConsoleProcess(pid.toLongLong()));
    QTRY_COMPARE(ProcessState(pid.toLongLong()), char(0));
    QVERIFY2(!lines().contains("asked to end " + pid), qPrintable(lines().join('\n')));
}

void TestConsoleLaunch::consoleOfAnEarlierManager_data()
{
    QTest::addColumn<QString>("station");   // the one the earlier console runs for
    QTest::newRow("this station's instance") << "127.0.0.2";
    QTest::newRow("another station's instance of that number") << "127.0.0.3";
}

// An earlier manager (killed with -9) left a console of instance 3 running; this
// manager's slots are empty. "Config" brings that console to the front when it
// runs for this station's instance 3, starts none beside it (one engine, one
// console) and takes it as the slot's console. One of another station's
// instance 3 is left alone, and this station's console starts. Once the earlier
// console has ended, "Config" brings this manager's console to the front,
// started then or before.
void TestConsoleLaunch::consoleOfAnEarlierManager()
{
    QFETCH(QString, station);
    const bool same = station == "127.0.0.2";
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env());
    auto standin = openThree(m);
    QVERIFY(standin);
    const int row = 2, n = row + 1;
    const qint64 earlier = consoleStartedElsewhere(m, n, station);
    QVERIFY(earlier > 0);
    auto endEarlier = qScopeGuard([earlier] { HeldProgram(earlier).signal(SIGKILL); });
    const QString old = QString::number(earlier);
    QTRY_VERIFY(consoles.notes().contains("serving " + old));

    pressConfig(m, row);
    if (same) {
        QCOMPARE(LaunchedConsoles::inSlot(m, n), earlier);
        QTRY_VERIFY2(consoles.notes().contains("raised " + old), qPrintable(consoles.notes().join('\n')));
    } else {
        QVERIFY(LaunchedConsoles::inSlot(m, n) != 0);
        QTRY_VERIFY(consoles.notes().contains("serving " + QString::number(LaunchedConsoles::inSlot(m, n))));
        QVERIFY2(!consoles.notes().contains("raised " + old), qPrintable(consoles.notes().join('\n')));
    }
    QCOMPARE(consoles.notes().filter("started").size(), same ? 1 : 2);

    QCOMPARE(HeldProgram(earlier).signal(SIGTERM), QString());
    QTRY_VERIFY(endedElsewhere(earlier));
    QVERIFY(consoles.notes().contains("asked to end " + old));

    if (same) {
        pressConfig(m, row);
        QVERIFY(LaunchedConsoles::inSlot(m, n) != 0);
        QTRY_VERIFY(consoles.notes().contains("serving " + QString::number(LaunchedConsoles::inSlot(m, n))));
    }
    const QString pid = QString::number(LaunchedConsoles::inSlot(m, n));
    pressConfig(m, row);
    QTRY_VERIFY2(consoles.notes().contains("raised " + pid), qPrintable(consoles.notes().join('\n')));
    QCOMPARE(consoles.notes().filter("started").size(), 2);
    QVERIFY(m.window()->KillConsoleProcess(pid.toLongLong()));
}

void TestConsoleLaunch::consoleOfAnEarlierManagerHung_data()
{
    QTest::addColumn<bool>("earlierManagers");   // else the one this manager started
    QTest::addColumn<bool>("endAsked");          // the system asks the manager to end while it waits
    QTest::newRow("an earlier manager's: said so, none starts") << true << false;
    QTest::newRow("an earlier manager's, the end asked meanwhile: nothing said, none starts") << true << true;
    QTest::newRow("this manager's: said so, none starts") << false << false;
}

// The instance's console takes no request (stopped, kill -STOP), one an earlier
// manager left or the one this manager started: "Config" waits for its answer
// a bounded time, with the wait cursor, then says that it does not answer and
// starts no second console beside it; asked to end meanwhile, the manager says
// nothing and starts none.
void TestConsoleLaunch::consoleOfAnEarlierManagerHung()
{
    QFETCH(bool, earlierManagers);
    QFETCH(bool, endAsked);
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env());
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    // Past the moment the wait cursor waits for.
    const int wait = 800;
    Timings::set(Timings::ConnectAttempt, wait);
    auto station = openThree(m);
    QVERIFY(station);
    const int row = 2, n = row + 1;
    qint64 console = 0;
    if (earlierManagers) {
        console = consoleStartedElsewhere(m, n, "127.0.0.2");
        QVERIFY(console > 0);
    } else {
        QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
        console = LaunchedConsoles::inSlot(m, n);
        QVERIFY(console > 0);
    }
    auto endConsole = qScopeGuard([console] { HeldProgram(console).signal(SIGKILL); });
    QTRY_VERIFY(consoles.notes().contains("serving " + QString::number(console)));
    QCOMPARE(HeldProgram(console).signal(SIGSTOP), QString());
    QTRY_COMPARE(ProcessState(console), 'T');

    int ends = 0;
    QuitSignals::Install([&ends] { ++ends; });
    auto removed = qScopeGuard([] { QuitSignals::Remove(); });
    std::thread system;
    if (endAsked)
        system = std::thread([wait] {
            if (WaitCursorWatch::waitUntilShown(10 * wait))
                ::raise(SIGTERM);
        });
    ScriptedDialogs dialogs;
    WaitCursorWatch watch;
    QElapsedTimer held;
    held.start();
    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
    const qint64 ms = held.elapsed();
    watch.stop();
    if (system.joinable())
        system.join();
    QVERIFY(watch.seen());
    QVERIFY2(ms >= wait - 20 && ms < wait + 1500, qPrintable(QStringLiteral("the window was held %1 ms").arg(ms)));
    if (endAsked) {
        QTRY_COMPARE(ends, 1);
        QCOMPARE(dialogs.texts(), QStringList());
    } else {
        QCOMPARE(dialogs.texts(),
                 QStringList{"The console of instance 3 does not answer: it cannot be brought to the front."});
    }
    // No second console beside it, and the slot as it was.
    QCOMPARE(LaunchedConsoles::inSlot(m, n), earlierManagers ? qint64(0) : console);
    QTest::qWait(200);
    QCOMPARE(consoles.notes().filter("started").size(), 1);
}

void TestConsoleLaunch::consoleOfTheSameNumberForAnotherStation_data()
{
    // Which console runs first: one another manager on the desk holds for this
    // station's instance 3, or the one this manager starts for it.
    QTest::addColumn<bool>("anotherManagers");
    QTest::newRow("another manager's, after the other station's instance was visited") << true;
    QTest::newRow("this manager's, after another station's started") << false;
}

// Station A's instance 3 has its console; a console of instance 3 of another
// station starts later (this manager's own, as the other station's tile is
// opened and its "Config" pressed, then ended as that station is left; or one
// another manager started). Back on A, "Config" brings A's console forward and
// starts none beside it; the console another manager holds stays its own.
void TestConsoleLaunch::consoleOfTheSameNumberForAnotherStation()
{
    QFETCH(bool, anotherManagers);
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env());
    auto a = openThree(m);
    QVERIFY(a);
    const int row = 2, n = row + 1;
    qint64 forA = 0, other = 0;
    auto endThem = qScopeGuard([&] {
        for (const qint64 pid : {anotherManagers ? 0 : forA, other})
            HeldProgram(pid).signal(SIGKILL);
    });
    std::unique_ptr<StationStandin> b;
    std::unique_ptr<OtherManager> holder;
    if (anotherManagers) {
        holder = std::make_unique<OtherManager>(n, QStringLiteral("127.0.0.2"));
        forA = holder->holds();
        QVERIFY(forA > 0);
        QTRY_VERIFY(consoles.notes().contains("serving " + QString::number(forA)));
        b = m.openStation("127.0.0.3", 3);
        QVERIFY(b);
        QTRY_COMPARE(stateOf(row), QStringLiteral("Online"));
        pressConfig(m, row);
        const qint64 forB = LaunchedConsoles::inSlot(m, n);
        QVERIFY(forB > 0);
        QTRY_VERIFY(consoles.notes().contains("serving " + QString::number(forB)));
        ManagerWindow::click(m.tileFor(QStringLiteral("127.0.0.2")));
        QTRY_COMPARE(ProcessState(forB), char(0));
        QTRY_COMPARE(stateOf(row), QStringLiteral("Online"));
    } else {
        pressConfig(m, row);
        forA = LaunchedConsoles::inSlot(m, n);
        QVERIFY(forA > 0);
        QTRY_VERIFY(consoles.notes().contains("serving " + QString::number(forA)));
        other = consoleStartedElsewhere(m, n, "127.0.0.9");
        QVERIFY(other > 0);
        QTRY_VERIFY(consoles.notes().contains("serving " + QString::number(other)));
    }
    const int started = consoles.notes().filter("started").size();

    ScriptedDialogs dialogs;
    pressConfig(m, row);
    QTRY_VERIFY2(consoles.notes().contains("raised " + QString::number(forA)), qPrintable(consoles.notes().join('\n')));
    QCOMPARE(LaunchedConsoles::inSlot(m, n), anotherManagers ? qint64(0) : forA);
    QVERIFY(!consoles.notes().contains("raised " + QString::number(other)));
    QCOMPARE(consoles.notes().filter("started").size(), started);
    QCOMPARE(dialogs.texts(), QStringList());
}

void TestConsoleLaunch::consoleOfAnEarlierManagerEnded_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("config");   // "Config" pressed first
    QTest::newRow(" R ") << " R " << true;
    QTest::newRow("Delete") << "Delete" << true;
    QTest::newRow("another station's tile") << "another station's tile" << true;
    QTest::newRow("Delete All") << "Delete All" << true;
    QTest::newRow(" R , without Config") << " R " << false;
    QTest::newRow("Delete, without Config") << "Delete" << false;
    QTest::newRow("another station's tile, without Config") << "another station's tile" << false;
    QTest::newRow("Hide, without Config") << "Hide" << false;
    QTest::newRow("Delete All, without Config") << "Delete All" << false;
    QTest::newRow("close, without Config") << "close" << false;
    QTest::newRow("an end at once, without Config") << kAtOnce << false;
}

// Another manager on the desk started the console of instance 3 and was
// killed (kill -9), leaving it running. That console is this manager's
// wherever it ends the instance's console, "Config" pressed first (which
// brings it forward and takes it as the slot's) or not: relaunching or
// deleting the instance, leaving the station, hiding the area, deleting every
// instance, closing the manager or ending it at once ends it, as it ends one
// this manager started, never asked to end.
void TestConsoleLaunch::consoleOfAnEarlierManagerEnded()
{
    QFETCH(QString, way);
    QFETCH(bool, config);
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env());
    auto station = openThree(m);
    QVERIFY(station);
    std::unique_ptr<StationStandin> other;
    if (way == "another station's tile") {
        other = m.station("127.0.0.3");
        QVERIFY(other);
        QTRY_VERIFY(m.tileFor(QStringLiteral("127.0.0.3")));
    }
    const int row = 2, n = row + 1;
    auto notes = [&consoles] { return consoles.notes(); };
    OtherManager killed(n, QStringLiteral("127.0.0.2"));
    const qint64 earlier = killed.holds();
    QVERIFY(earlier > 0);
    auto endEarlier = qScopeGuard([earlier] { HeldProgram(earlier).signal(SIGKILL); });
    QTRY_VERIFY(notes().contains("serving " + QString::number(earlier)));
    killed.kill();
    QVERIFY(!endedElsewhere(earlier));
    if (config) {
        QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
        QTRY_VERIFY(notes().contains("raised " + QString::number(earlier)));
        QCOMPARE(LaunchedConsoles::inSlot(m, n), earlier);
    }
    std::unique_ptr<ManagerEndWatch> ends;
    if (way == kAtOnce)
        ends = std::make_unique<ManagerEndWatch>(m.window());

    endInstanceThree(m, way, earlier);
    // Ended, never asked to end; at once, by the end at once itself.
    if (way == kAtOnce) {
        QVERIFY2(RecordedImmediateEnd::code() == 0, "the manager did not end at once");
        QVERIFY2(endedElsewhere(earlier), "the console runs on past the end at once");
    }
    QTRY_VERIFY(endedElsewhere(earlier));
    QVERIFY(!notes().contains("asked to end " + QString::number(earlier)));
}

void TestConsoleLaunch::consoleOfAnotherManager_data()
{
    QTest::addColumn<QString>("way");
    // The other manager took its console over from a manager that had gone;
    // else it started it.
    QTest::addColumn<bool>("takenOver");
    QTest::newRow(" R ") << " R " << false;
    QTest::newRow("Delete") << "Delete" << false;
    QTest::newRow("another station's tile") << "another station's tile" << false;
    QTest::newRow("Hide") << "Hide" << false;
    QTest::newRow("Delete All") << "Delete All" << false;
    QTest::newRow("close") << "close" << false;
    QTest::newRow("Delete All, one it took over") << "Delete All" << true;
    QTest::newRow("an end at once") << kAtOnce << false;
}

// Two managers on one desk: the other one holds the console of instance 3
// (started by it, or taken over). This manager's "Config" brings that console
// to the front and starts none beside it, but does not take it: relaunching or
// deleting the instance, leaving the station, hiding the area, deleting every
// instance, closing this manager or ending it at once leaves it running, and
// the other manager still holds it.
void TestConsoleLaunch::consoleOfAnotherManager()
{
    QFETCH(QString, way);
    QFETCH(bool, takenOver);
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env());
    auto station = openThree(m);
    QVERIFY(station);
    std::unique_ptr<StationStandin> other;
    if (way == "another station's tile") {
        other = m.station("127.0.0.3");
        QVERIFY(other);
        QTRY_VERIFY(m.tileFor(QStringLiteral("127.0.0.3")));
    }
    const int row = 2, n = row + 1;
    auto notes = [&consoles] { return consoles.notes(); };
    qint64 left = 0;
    auto endLeft = qScopeGuard([&left] { HeldProgram(left).signal(SIGKILL); });
    if (takenOver) {
        left = consoleStartedElsewhere(m, n, QStringLiteral("127.0.0.2"));
        QVERIFY(left > 0);
        QTRY_VERIFY(notes().contains("serving " + QString::number(left)));
    }
    OtherManager manager(n, QStringLiteral("127.0.0.2"), left);
    const qint64 console = manager.holds();
    QVERIFY(console > 0);
    QVERIFY(!takenOver || console == left);
    const QString id = QString::number(console);
    QTRY_VERIFY(notes().contains("serving " + id));
    // Brought forward as the other manager took it over.
    if (takenOver)
        QTRY_VERIFY(notes().contains("raised " + id));

    const int raised = notes().count("raised " + id);
    pressConfig(m, row);
    QTRY_COMPARE(notes().count("raised " + id), raised + 1);
    QCOMPARE(LaunchedConsoles::inSlot(m, n), qint64(0));
    QCOMPARE(notes().filter("started").size(), 1);
    std::unique_ptr<ManagerEndWatch> ends;
    if (way == kAtOnce)
        ends = std::make_unique<ManagerEndWatch>(m.window());

    endInstanceThree(m, way, console);
    if (way == kAtOnce)
        QVERIFY2(RecordedImmediateEnd::code() == 0, "the manager did not end at once");
    // It still answers, brought forward from here; a console killed would
    // never run again after the kill was sent.
    QVERIFY(ConsoleWindowLink::Raise(QStringLiteral("127.0.0.2"), n, console, StepWaitMs));
    QTRY_COMPARE(notes().count("raised " + id), raised + 2);
    QCOMPARE(manager.holds(), console);
    QVERIFY2(!notes().contains("asked to end " + id), qPrintable(notes().join('\n')));
}

void TestConsoleLaunch::consoleEndedAtOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("stopped");   // the console stopped (kill -STOP): it takes no request to end
    QTest::newRow("another station's tile") << "another station's tile" << false;
    QTest::newRow("the same tile") << "the same tile" << false;
    QTest::newRow("Hide") << "Hide" << false;
    QTest::newRow("Delete All") << "Delete All" << false;
    QTest::newRow("another station's tile, the console stopped") << "another station's tile" << true;
    QTest::newRow("Hide, the console stopped") << "Hide" << true;
}

// The console "Config" started, signed in and showing its engine's call: the
// manager ends it at once as another station is opened, the same one again,
// the area hidden or every instance deleted. The window waits for nothing,
// also with a console that takes no request; the console is gone a moment
// later, and the call stays with the engine: it reads no hang-up.
void TestConsoleLaunch::consoleEndedAtOnce()
{
    QFETCH(QString, way);
    QFETCH(bool, stopped);
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env(), ORVI_CONSOLE_PROGRAM);
    // What the instance's engine answers, as the demo engine does: it outlives
    // the station, whose engine answers the manager's polls on a thread of its
    // own until the station has stopped.
    DemoStation demo;
    auto station = m.openStation("127.0.0.2", 1);
    QVERIFY(station);
    std::unique_ptr<StationStandin> other;
    if (way == "another station's tile") {
        other = m.station("127.0.0.3");
        QVERIFY(other);
        QTRY_VERIFY(m.tileFor(QStringLiteral("127.0.0.3")));
    }
    EngineStandin *engine = station->engine(1);
    engine->setResponder([&demo](const QByteArray &command) { return demo.respond(command); });
    QTRY_COMPARE(stateOf(0), QStringLiteral("Online"));
    QTest::mouseClick(m.window()->m_instanceRows[0].config, Qt::LeftButton);
    const qint64 console = LaunchedConsoles::inSlot(m, 1);
    QVERIFY(console > 0);
    // Signed in (its login data read, its status polled), then on the call the
    // engine reports, which the console asks for.
    QTRY_VERIFY(engine->count("43") == 1 && engine->count("42") >= 2);
    demo.offerCall("alice");
    demo.answerCall();
    QTRY_VERIFY(engine->count("14") >= 1);
    if (stopped) {
        QCOMPARE(HeldProgram(console).signal(SIGSTOP), QString());
        QTRY_COMPARE(ProcessState(console), 'T');
    }

    ScriptedDialogs dialogs;
    dialogs.answer(1);   // Delete All's question: YES
    // A window that waited for the console would hold itself in the one way to
    // wait, which shows the wait cursor once a wait has lasted its moment, here a
    // second: Delete All's own command to the station may take a good part of
    // the usual moment on a busy machine, and the time the window's rebuild
    // takes says nothing of a wait.
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    Timings::set(Timings::WaitSignDelay, 1000);
    WaitCursorWatch watch;
    if (way == "another station's tile")
        ManagerWindow::click(m.tileFor(QStringLiteral("127.0.0.3")));
    else if (way == "the same tile")
        ManagerWindow::click(m.tileFor(QStringLiteral("127.0.0.2")));
    else if (way == "Hide")
        QTest::mouseClick(m.ui().saveConfigTb_2, Qt::LeftButton);
    else
        QTest::mouseClick(m.ui().deleteallTb, Qt::LeftButton);
    watch.stop();
    QVERIFY2(!watch.seen(), "the window waited");
    QTRY_COMPARE(ProcessState(console), char(0));
    QCOMPARE(engine->count("31"), 0);
}

// Ctrl+C in the manager's terminal (SIGINT to the manager's process group, the
// job a shell runs it as) reaches the manager alone: the console it started
// goes on and still comes to the front.
void TestConsoleLaunch::terminalInterruptReachesTheManagerAlone()
{
    const pid_t group = ::getpgrp();
    if (group != ::getpid())
        QCOMPARE(::setpgid(0, 0), 0);
    const auto backInItsGroup = qScopeGuard([group] { ::setpgid(0, group); });
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env());
    auto station = openThree(m);
    QVERIFY(station);
    QTest::mouseClick(m.window()->m_instanceRows[2].config, Qt::LeftButton);
    const QString pid = QString::number(LaunchedConsoles::inSlot(m, 3));
    QTRY_VERIFY(consoles.notes().contains("serving " + pid));

    // To the group this test leads, never one it shares (under ctest ctest's).
    QCOMPARE(::getpgrp(), ::getpid());
    // The manager's own answer to the interrupt is not what is tried here.
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    QCOMPARE(::sigaction(SIGINT, &ignore, &before), 0);
    const int sent = ::killpg(::getpid(), SIGINT);
    ::sigaction(SIGINT, &before, nullptr);
    QCOMPARE(sent, 0);

    QTest::mouseClick(m.window()->m_instanceRows[2].config, Qt::LeftButton);
    QTRY_VERIFY2(consoles.notes().contains("raised " + pid), qPrintable(consoles.notes().join('\n')));
    QVERIFY2(!consoles.notes().contains("asked to end " + pid), qPrintable(consoles.notes().join('\n')));
}

void TestConsoleLaunch::consoleNotStarted_data()
{
    QTest::addColumn<QByteArray>("program");   // null: no file at all
    QTest::newRow("no console program") << QByteArray();
    QTest::newRow("console that cannot start") << QByteArray("#!/nonexistent/interpreter\n");
}

// "Config" that starts no console shows nothing; the slot stays empty.
void TestConsoleLaunch::consoleNotStarted()
{
    QFETCH(QByteArray, program);
    ManagerWindow m(NoTuningScreen);
    const QString path = m.env().root() + "/bin/ORVIProGUI";
    if (!program.isNull()) {
        QDir().mkpath(m.env().root() + "/bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(program);
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    }
    Config::setOverride(QStringLiteral("Manager/ConsoleProgram"), path);
    auto station = openThree(m);
    QVERIFY(station);
    ScriptedDialogs dialogs;
    QTest::mouseClick(m.window()->m_instanceRows[2].config, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList());
    QVERIFY(Stations().serverList.at(m.window()->m_selectedIndex).consoleSlots[3].isEmpty());
    Config::clearOverrides();
}

// Where the system gives no process descriptors (an older kernel, a sandbox;
// this test runs again so, pidfd_open and pidfd_send_signal failing with
// ENOSYS): "Config" starts the console and brings it forward, " R " ends it;
// a console a manager now gone left for another instance is brought forward
// and none starts beside it, though it cannot be taken over.
void TestConsoleLaunch::consolesWithoutProcessDescriptors()
{
    if (!g_withoutDescriptors) {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {kWithoutDescriptors, QStringLiteral("consolesWithoutProcessDescriptors")});
        const auto ended = qScopeGuard([&run] { EndProgram(run); });
        QVERIFY(run.waitForStarted(StepWaitMs));
        const bool finished = run.waitForFinished(2 * StepWaitMs);
        const QByteArray said = run.readAll();
        QVERIFY2(finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, said.constData());
        QVERIFY2(said.contains("PASS   : TestConsoleLaunch::consolesWithoutProcessDescriptors()"), said.constData());
        return;
    }
    ManagerWindow m(NoTuningScreen);
    LaunchedConsoles consoles(m.env());
    auto station = openThree(m);
    QVERIFY(station);
    auto notes = [&consoles] { return consoles.notes(); };
    pressConfig(m, 2);
    const qint64 console = LaunchedConsoles::inSlot(m, 3);
    QVERIFY(console > 0);
    const QString id = QString::number(console);
    QTRY_VERIFY(notes().contains("serving " + id));
    pressConfig(m, 2);
    QTRY_VERIFY(notes().contains("raised " + id));

    const qint64 left = consoleStartedElsewhere(m, 1, QStringLiteral("127.0.0.2"));
    QVERIFY(left > 0);
    // Without descriptors no program can be held here to be ended: it ends
    // with the test, as whatever the test started does.
    QTRY_VERIFY(notes().contains("serving " + QString::number(left)));
    pressConfig(m, 0);
    QTRY_VERIFY(notes().contains("raised " + QString::number(left)));
    QCOMPARE(LaunchedConsoles::inSlot(m, 1), qint64(0));
    QCOMPARE(notes().filter("started").size(), 2);

    endInstanceThree(m, " R ");
    QTRY_COMPARE(ProcessState(console), char(0));
    QVERIFY(!endedElsewhere(left));
}

int main(int argc, char **argv)
{
    if (argc > 4 && qstrcmp(argv[1], kOtherManager) == 0)
        return otherManager(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kWithoutDescriptors) == 0) {
        if (!WithoutProcessDescriptors()) {
            std::fputs("process descriptors could not be taken away\n", stderr);
            return 3;
        }
        g_withoutDescriptors = true;
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestConsoleLaunch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_console_launch.moc"
