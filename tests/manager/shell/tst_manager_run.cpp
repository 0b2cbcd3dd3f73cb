// The ORVIManager program as the operator runs it from a terminal: the system's
// request to end it takes the close button's way out, and what it has to say
// goes to its trace, not to the terminal.
// The rows with a second signal run the manager in a process of its own (this
// test started again), held as its end runs until the test lets it go on. So
// does the end at once of a manager whose window's thread is busy, with the
// consoles it started and the station they are for beside it.

#include "Config.h"
#include "EndRequests.h"
#include "ManagerStart.h"
#include "ProcessEnd.h"
#include "ProgramEnd.h"
#include "QuitSignals.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationStandin.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

const char *const kHeldManager = "--manager-held-as-it-ends";

// Goes with the main window, which the end deletes once it has left the event
// loop: says so on its output and waits until its input ends.
class HeldAsItEnds : public QObject
{
public:
    using QObject::QObject;
    ~HeldAsItEnds() override
    {
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
    }
};

// The manager's main(), with the hold in its end.
int heldManager(int argc, char **argv)
{
    ProcessEnd::Watch();
    const int status = RunManager(argc, argv, [](ServerDialog *window) { new HeldAsItEnds(window); });
    ProcessEnd::Returning(status);
    return status;
}

const char *const kManagerWithConsoles = "--manager-with-consoles";
// The station's ports, as the test hands them over.
const char *const kMessagePortVariable = "TEST_STATION_MESSAGE_PORT";

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The operator at the manager's window, with a station of two engine instances
// beside it (127.0.0.2, on the ports the test chose): opens the station, presses
// "Config" for both instances (the first one's console starts, the second one's,
// an earlier manager's, is brought forward and taken over) and says the ids
// the instances' consoles then have ("consoles <id> <id>"). Then the window's thread is busy for ten times the bound of an end
// at once, as a machine busy with other work draws out what it does, looking
// at nothing meanwhile; it says so as it begins ("busy").
class Operator : public QObject
{
public:
    explicit Operator(ServerDialog *window) : QObject(window), m_window(window)
    {
        StationStandin::Options o;
        o.address = QHostAddress(QStringLiteral("127.0.0.2"));
        o.instances = 2;
        o.discoveryPort = quint16(qEnvironmentVariableIntValue("ORVI_DISCOVERY_PORT"));
        o.intervalMs = 50;
        o.messagePort = quint16(qEnvironmentVariableIntValue(kMessagePortVariable));
        o.servicePort = quint16(qEnvironmentVariableIntValue("ORVI_SERVICE_PORT"));
        o.engineBase = qEnvironmentVariableIntValue("ORVI_ENGINE_BASE_PORT");
        m_station = std::make_unique<StationStandin>(o);
        if (!m_station->start()) {
            say("no station: " + m_station->errorString().toLocal8Bit());
            return;
        }
        connect(&m_step, &QTimer::timeout, this, &Operator::step);
        m_step.start(20);
    }

private:
    QToolButton *tile() const
    {
        QTableWidget *tiles = g_StartScreenUi.serversTable;
        for (int row = 0; tiles && row < tiles->rowCount(); ++row) {
            auto *tile = qobject_cast<QToolButton *>(tiles->cellWidget(row, 1));
            if (tile && tile->property("IPADDR").toString() == QLatin1String("127.0.0.2"))
                return tile;
        }
        return nullptr;
    }
    QString instanceOfRow(int row) const
    {
        QTableWidgetItem *item = g_StartScreenUi.channelsDetailsTable->item(row, 0);
        return item ? item->text() : QString();
    }
    void step()
    {
        if (m_window->m_selectedAddress != QLatin1String("127.0.0.2")) {
            if (QToolButton *t = tile())
                QTest::mouseClick(t, Qt::LeftButton);
            return;
        }
        if (instanceOfRow(0) != QLatin1String("1") || instanceOfRow(1) != QLatin1String("2"))
            return;
        m_step.stop();
        QByteArray consoles = "consoles";
        for (int row = 0; row < 2; ++row) {
            QTest::mouseClick(m_window->m_instanceRows[size_t(row)].config, Qt::LeftButton);
            consoles += ' ' + Stations().serverList.at(m_window->m_selectedIndex).consoleSlots[size_t(row + 1)].mid(4).toLatin1();
        }
        say(consoles);
        say("busy");
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 10 * QuitSignals::AtOnceMs) {
        }
    }

    ServerDialog *m_window;
    std::unique_ptr<StationStandin> m_station;
    QTimer m_step;
};

// The manager's main(), with the station and the operator beside its window.
int managerWithConsoles(int argc, char **argv)
{
    Config::setOverride(QStringLiteral("Station/MessagePort"), qEnvironmentVariableIntValue(kMessagePortVariable));
    Config::setOverride(QStringLiteral("Manager/ConsoleProgram"), QStringLiteral(ORVI_CONSOLE_STANDIN));
    ProcessEnd::Watch();
    const int status = RunManager(argc, argv, [](ServerDialog *window) { new Operator(window); });
    ProcessEnd::Returning(status);
    return status;
}

}

class TestManagerRun : public QObject
{
    Q_OBJECT
private slots:
    void terminationEndsAsTheCloseButton_data();
    void terminationEndsAsTheCloseButton();
    void endAtOnceWhileTheWindowIsBusy();
};

// A second signal that comes with the first (SIGHUP right behind SIGTERM, as a
// session's end sends them) is that one request: the end runs its course, held
// or not, and the manager ends with 0. One of its own, half a second later as
// the end runs (here held once it has left the event loop), ends the manager
// at once, with 0, within about a second, without waiting for the held end.
void TestManagerRun::terminationEndsAsTheCloseButton_data()
{
    QTest::addColumn<int>("then");        // the second signal; 0: none
    QTest::addColumn<bool>("ofItsOwn");   // sent as the end runs, half a second after the first
    QTest::newRow("SIGTERM") << 0 << false;
    QTest::newRow("SIGTERM with SIGHUP, as a session's end sends them") << int(SIGHUP) << false;
    QTest::newRow("SIGTERM, SIGHUP of its own as the end runs") << int(SIGHUP) << true;
    QTest::newRow("SIGTERM, SIGTERM of its own as the end runs") << int(SIGTERM) << true;
}

void TestManagerRun::terminationEndsAsTheCloseButton()
{
    QFETCH(int, then);
    QFETCH(bool, ofItsOwn);
    TestEnv env;
    QProcess manager;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("ORVI_DISCOVERY_PORT"), QString::number(TestEnv::freeUdpPort()));
    e.insert(QStringLiteral("ORVI_TIMINGS"), QStringLiteral("tuningScreenSettle=0,startScreenSettle=0"));
    manager.setProcessEnvironment(e);
    if (then == 0)
        manager.start(QStringLiteral(ORVI_MANAGER_PROGRAM), QStringList());
    else
        manager.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHeldManager)});
    QVERIFY(manager.waitForStarted());
    const auto ended = qScopeGuard([&manager] {
        manager.closeWriteChannel();
        EndProgram(manager);
    });

    QFile trace(env.commonData() + "/JUXLabs/ORVIManager/ORVIManager.log");
    auto traced = [&trace] {
        if (!trace.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray text = trace.readAll();
        trace.close();
        return text;
    };
    QTRY_VERIFY(traced().contains("info: ORVIManager " ORVI_VERSION " started"));
    const HeldProgram held(manager);
    QElapsedTimer sinceSecond;
    QCOMPARE(held.signal(SIGTERM), QString());
    if (then != 0 && !ofItsOwn) {
        QCOMPARE(held.signal(then), QString());
        sinceSecond.start();
    }
    if (then != 0) {
        QByteArray said;
        QTRY_VERIFY2((said += manager.readAllStandardOutput()).contains("held\n"),
                     "the end did not reach the main window's deletion");
        QVERIFY(traced().contains("info: ORVIManager ends"));
    }
    if (ofItsOwn) {
        QTest::qWait(TwoEndRequests::Apart);
        const QString refused = held.signal(then);
        QVERIFY2(refused.isEmpty(), qPrintable("the held end no longer held the manager at the second request: " + refused));
        sinceSecond.start();
        QVERIFY2(manager.waitForFinished(StepWaitMs), "the second request did not end the held manager");
        QVERIFY2(sinceSecond.elapsed() < TwoEndRequests::EndBound, qPrintable(QString::number(sinceSecond.elapsed())));
    } else {
        if (then != 0) {
            // Past the bound of an end at once, the end is still held.
            QTest::qWait(int(qMax<qint64>(0, TwoEndRequests::EndBound - sinceSecond.elapsed())));
            QCOMPARE(manager.state(), QProcess::Running);
            manager.closeWriteChannel();
        }
        QVERIFY(manager.waitForFinished(10000));
    }
    QCOMPARE(manager.exitStatus(), QProcess::NormalExit);
    QCOMPARE(manager.exitCode(), 0);
    QVERIFY(traced().contains("info: ORVIManager ends"));
    QCOMPARE(QString::fromLocal8Bit(manager.readAllStandardError()), QString());
}

// The manager, its window's thread busy past the bound of an end at once, with
// the two consoles it holds (one it started, one an earlier manager left that
// it took over): two requests half a second apart end it at once, within about
// a second, with 0, and neither console is left running.
void TestManagerRun::endAtOnceWhileTheWindowIsBusy()
{
    TestEnv env;
    const QString consolesLog = env.root() + "/consoles.log";
    const int engineBase = TestEnv::freePortBlock(17);
    // The second instance's console, left by an earlier manager: not this one's child.
    qputenv("ORVI_CONSOLE_STANDIN_LOG", consolesLog.toLocal8Bit());
    qint64 earlier = 0;
    const bool leftBefore = QProcess::startDetached(
        QStringLiteral(ORVI_CONSOLE_STANDIN),
        {"-i", "2", "-ip", "127.0.0.2", "-port", QString::number(engineBase + 2), "-status", "Online"}, QString(),
        &earlier);
    qunsetenv("ORVI_CONSOLE_STANDIN_LOG");
    QList<qint64> consoles;
    QProcess manager;
    const auto ended = qScopeGuard([&] {
        EndProgram(manager);
        for (qint64 pid : consoles + QList<qint64>{earlier})
            HeldProgram(pid).signal(SIGKILL);
    });
    QVERIFY(leftBefore && earlier > 0);
    const auto serving = [&] {
        QFile log(consolesLog);
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("serving " + QByteArray::number(earlier));
    };
    QTRY_VERIFY(serving());
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("ORVI_DISCOVERY_PORT"), QString::number(TestEnv::freeUdpPort()));
    e.insert(QString::fromLatin1(kMessagePortVariable), QString::number(TestEnv::freePort()));
    e.insert(QStringLiteral("ORVI_SERVICE_PORT"), QString::number(TestEnv::freePort()));
    e.insert(QStringLiteral("ORVI_ENGINE_BASE_PORT"), QString::number(engineBase));
    e.insert(QStringLiteral("ORVI_TIMINGS"),
             QStringLiteral("tuningScreenSettle=0,startScreenSettle=0,firstScreenRefresh=50,instanceTableRefresh=50"));
    e.insert(QStringLiteral("ORVI_CONSOLE_STANDIN_LOG"), consolesLog);
    manager.setProcessEnvironment(e);
    manager.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kManagerWithConsoles)});
    QVERIFY(manager.waitForStarted());
    QByteArray said;
    QTRY_VERIFY2((said += manager.readAllStandardOutput()).contains("busy\n"), said.constData());
    const int at = said.indexOf("consoles ");
    QVERIFY2(at >= 0, said.constData());
    for (const QByteArray &id : said.mid(at + 9, said.indexOf('\n', at) - at - 9).split(' '))
        consoles << id.toLongLong();
    QCOMPARE(consoles.size(), 2);
    for (qint64 pid : consoles)
        QVERIFY2(pid > 0 && ProcessState(pid) != 0, said.constData());
    QVERIFY2(consoles.first() != earlier && consoles.last() == earlier, said.constData());

    const HeldProgram held(manager);
    QCOMPARE(held.signal(SIGTERM), QString());
    QTest::qWait(TwoEndRequests::Apart);
    QElapsedTimer ending;
    ending.start();
    const QString refused = held.signal(SIGTERM);
    QVERIFY2(refused.isEmpty(),
             qPrintable("the manager no longer ran at the second request, as if its window had not been busy: " + refused));
    QVERIFY2(manager.waitForFinished(StepWaitMs), "the second request did not end the manager");
    const qint64 took = ending.elapsed();
    QCOMPARE(manager.exitStatus(), QProcess::NormalExit);
    QCOMPARE(manager.exitCode(), 0);
    QVERIFY2(took < TwoEndRequests::EndBound, qPrintable(QString::number(took)));
    // Killed, they are gone (or wait to be collected) a moment later.
    for (qint64 console : consoles)
        QTRY_VERIFY2_WITH_TIMEOUT(ProcessState(console) == 0 || ProcessState(console) == 'Z',
                                  qPrintable(QString::number(console)), 5000);
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kHeldManager) == 0)
        return heldManager(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kManagerWithConsoles) == 0)
        return managerWithConsoles(argc, argv);
    QCoreApplication app(argc, argv);
    TestManagerRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_manager_run.moc"
