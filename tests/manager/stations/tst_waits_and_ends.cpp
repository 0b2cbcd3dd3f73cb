// What ends while one of the manager's questions waits: the manager itself (a
// termination signal, its close button, the window system's close request), the
// open station (another tile, Hide), its instance rows or its tiles rebuilt as
// discovery hears more. The question's code reads on through the station and
// the window once its wait returns: the end never takes those away under it.
//
// The answers are scripted, and the answerer waits as a real question does, in
// an event loop of its own, while the end comes from the window system, the
// system or the manager's own timers.

#include "AfterWaits.h"
#include "Config.h"
#include "EndRequests.h"
#include "MyDialog.h"
#include "ManagerStart.h"
#include "ManagerWindow.h"
#include "PlayController.h"
#include "ProgramEnd.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

const QString kRelaunch = QStringLiteral("This ORVI Instance will be relaunched. Do you want to continue?");

// Whether the program of `pid` runs: neither gone nor ended and waiting to be
// reaped. Read from the system, as ps reads it.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z" && line.mid(close + 2, 1) != "X";
}

QString instanceOfRow(int row)
{
    QTableWidgetItem *item = g_StartScreenUi.channelsDetailsTable->item(row, 0);
    return item ? item->text() : QString();
}

// Lets the event loop run, as a question's own loop does, until `done` holds (or
// 10 s passed); an end of the program ends this loop with every other.
void waitAsAQuestion(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

}

class TestWaitsAndEnds : public QObject
{
    Q_OBJECT
private slots:
    void endWhileQuestionWaits_data();
    void endWhileQuestionWaits();
    void tilesRebuiltWhileTileMessageWaits_data();
    void tilesRebuiltWhileTileMessageWaits();
    void secondRequestDuringAStationWait_data();
    void secondRequestDuringAStationWait();
};

void TestWaitsAndEnds::endWhileQuestionWaits_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("managerEnds");
    QTest::newRow("SIGTERM") << "SIGTERM" << true;
    QTest::newRow("SIGINT") << "SIGINT" << true;
    QTest::newRow("close button") << "close button" << true;
    QTest::newRow("close request (Alt+F4)") << "close request" << true;
    QTest::newRow("another station's tile") << "another tile" << false;
    QTest::newRow("Hide") << "Hide" << false;
    QTest::newRow("instance rows rebuilt") << "rows rebuilt" << false;
}

// " R " of instance 1 asks before it relaunches; the end comes while it asks. YES
// then relaunches instance 1 of the station asked about (its record read whole),
// unless the manager's end began meanwhile: then nothing goes to the station. The
// other station or the new rows follow once the question has returned, and a
// manager that ends exits with 0.
void TestWaitsAndEnds::endWhileQuestionWaits()
{
    QFETCH(QString, way);
    QFETCH(bool, managerEnds);
    ManagerWindow m;
    // Termination signals take the close button's steps, as in the program.
    InstallWaysOut(m.window());
    auto station = m.openStation("127.0.0.2", 2);
    QVERIFY(station);
    QTRY_COMPARE(instanceOfRow(1), QStringLiteral("2"));
    std::unique_ptr<StationStandin> other;
    if (way == "another tile") {
        other = m.station("127.0.0.3", 1);
        QVERIFY(other);
        QTRY_VERIFY(m.tileFor(QStringLiteral("127.0.0.3")));
    }
    ServerDialog *w = m.window();

    ScriptedDialogs dialogs;
    dialogs.answer(1);
    bool ended = false;
    int rowsDuringWait = -1;
    QString selectedAfter;
    dialogs.onExec([&](QDialog *) {
        QSignalSpy rowTicks(w->m_pInstanceTableTimer, &QTimer::timeout);
        QTimer::singleShot(0, w, [&] {
            if (way == "SIGTERM") {
                ::raise(SIGTERM);
            } else if (way == "SIGINT") {
                ::raise(SIGINT);
            } else if (way == "close button") {
                QTest::mouseClick(m.ui().closeTb, Qt::LeftButton);
            } else if (way == "close request") {
                QCloseEvent request;
                QApplication::sendEvent(w->windowHandle(), &request);
            } else if (way == "another tile") {
                QTest::mouseClick(m.tileFor(QStringLiteral("127.0.0.3")), Qt::LeftButton);
                ended = w->m_selectedAddress == QLatin1String("127.0.0.3");
            } else if (way == "Hide") {
                QTest::mouseClick(m.ui().saveConfigTb_2, Qt::LeftButton);
                ended = !m.ui().channelsDetailsTable->isVisible();
            } else if (way == "rows rebuilt") {
                station->setInstance({3, true, false, QByteArray(), 0});
            }
        });
        waitAsAQuestion([&] {
            if (way == "rows rebuilt") {
                // Heard, and the rows' refresh has come round twice since.
                const int at = Stations().indexOfAddress(QStringLiteral("127.0.0.2"));
                const bool heard = at >= 0 && Stations().serverList.at(at).firstCount == 3;
                if (!heard)
                    rowTicks.clear();
                ended = heard && rowTicks.size() >= 2;
            }
            return ended || w->m_closing;
        });
        rowsDuringWait = m.ui().channelsDetailsTable->rowCount();
        ended = ended || w->m_closing;
    });

    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(30000);
    QTimer::singleShot(0, w, [&] {
        QTest::mouseClick(w->m_instanceRows[0].refresh, Qt::LeftButton);
        selectedAfter = w->m_selectedAddress;
        if (!managerEnds)
            QCoreApplication::exit(0);
    });
    QCOMPARE(QApplication::exec(), 0);
    guard.stop();
    QVERIFY(ended);
    QCOMPARE(dialogs.texts(), QStringList{kRelaunch});
    // The relaunch went to the station that was asked about, whatever came
    // meanwhile but the end.
    if (managerEnds)
        QCOMPARE(station->service()->commands(), QByteArrayList());
    else
        QTRY_COMPARE(station->service()->commands(), QByteArrayList{"SERVICE_RESTART_ORVI,1"});
    if (other)
        QCOMPARE(other->service()->commands(), QByteArrayList());

    if (managerEnds) {
        QVERIFY(w->m_closing);
        // What start-up does once the event loop is left.
        w->EndOfRun();
        QVERIFY(!AfterWaits::Pending());
        QVERIFY(Stations().serverList.isEmpty());
        QVERIFY(!w->isVisible());
    } else if (way == "rows rebuilt") {
        // The rows stood while the question waited, and follow the station after.
        QCOMPARE(rowsDuringWait, 2);
        QTRY_COMPARE(instanceOfRow(2), QStringLiteral("3"));
    } else if (way == "another tile") {
        QCOMPARE(selectedAfter, QStringLiteral("127.0.0.3"));
    }
}

void TestWaitsAndEnds::tilesRebuiltWhileTileMessageWaits_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("About ORVIServer") << "About ORVIServer";
    QTest::newRow("Directory Info") << "Directory Info";
}

// A tile's menu entry shows the station's answer in a message, from inside that
// menu. A station heard for the first time meanwhile rebuilds the tiles, and with
// a tile the menu it owns: the rebuild waits until the message has closed, and
// the new station's tile comes then.
void TestWaitsAndEnds::tilesRebuiltWhileTileMessageWaits()
{
    QFETCH(QString, entry);
    ManagerWindow m;
    auto station = m.station("127.0.0.2");
    QVERIFY(station);
    QTRY_VERIFY(m.tileFor(QStringLiteral("127.0.0.2")));
    ServerDialog *w = m.window();

    ScriptedDialogs dialogs;
    std::unique_ptr<StationStandin> newcomer;
    int tilesDuringWait = -1;
    bool heard = false;
    dialogs.onExec([&](QDialog *) {
        newcomer = m.station("127.0.0.3");
        if (!newcomer)
            return;
        QSignalSpy checks(w->m_pCpuTimer, &QTimer::timeout);
        // Heard, and the tile rebuild's check has come round twice since.
        waitAsAQuestion([&] {
            heard = heard || w->m_serverListChanged;
            if (!heard)
                checks.clear();
            return heard && checks.size() >= 2;
        });
        tilesDuringWait = m.tileCount();
    });
    m.chooseFromContextMenu(m.tileFor(QStringLiteral("127.0.0.2")), entry);
    QVERIFY(newcomer);
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(heard);
    QCOMPARE(tilesDuringWait, 1);
    QTRY_VERIFY(m.tileFor(QStringLiteral("127.0.0.3")));
    QVERIFY(m.tileFor(QStringLiteral("127.0.0.2")));
}

void TestWaitsAndEnds::secondRequestDuringAStationWait_data()
{
    QTest::addColumn<QString>("wait");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("consoleStopped");   // kill -STOP: it takes no request to end
    QTest::newRow("Save Config: SIGTERM, then SIGTERM") << "Save Config" << int(SIGTERM) << int(SIGTERM) << false;
    QTest::newRow("Save Config: SIGTERM, then SIGINT") << "Save Config" << int(SIGTERM) << int(SIGINT) << false;
    QTest::newRow("Save Config: SIGTERM, then SIGTERM, the console stopped")
        << "Save Config" << int(SIGTERM) << int(SIGTERM) << true;
    QTest::newRow("the close button's end, the discovery listener's stop: SIGTERM, then SIGTERM")
        << "listener's stop" << int(SIGTERM) << int(SIGTERM) << false;
}

// Two requests of the system to end the manager while Save Config waits for a
// stopped station service (kill -STOP), where no event loop runs: the second,
// which comes while the first still waits to be taken, ends the manager at once
// with 0, long before the wait could return, and the console it started with
// "Config" is ended before it, at once (never asked to end), also one that is
// stopped; without it the first ends the manager once the wait has returned.
// So while the close button's end waits for a thread that does not stop (the
// discovery listener, held): a request then ends the manager at once, its
// consoles ended before it.
void TestWaitsAndEnds::secondRequestDuringAStationWait()
{
    QFETCH(QString, wait);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, consoleStopped);
    const int limit = 20000;
    ManagerWindow m;
    const auto reset = qScopeGuard([] { Timings::reset(); });
    Timings::set(Timings::ReceiveLimit, limit);
    Timings::set(Timings::StationReceive, limit);
    Timings::set(Timings::ThreadStop, limit);
    InstallWaysOut(m.window());
    RecordedImmediateEnd recorded;
    auto station = m.openStation("127.0.0.2", 2);
    QVERIFY(station);

    // The first instance's console, started with "Config".
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Config::setOverride(QStringLiteral("Manager/ConsoleProgram"), QStringLiteral(ORVI_CONSOLE_STANDIN));
    const QString log = m.env().root() + "/console.log";
    qputenv("ORVI_CONSOLE_STANDIN_LOG", QFile::encodeName(log));
    qint64 console = 0;
    const auto endConsole = qScopeGuard([&] {
        if (console > 0)
            m.window()->KillConsoleProcess(console);
        Config::clearOverrides();
        qunsetenv("ORVI_CONSOLE_STANDIN_LOG");
    });
    const auto notes = [&log] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ScriptedDialogs dialogs;
    // Once the instance table shows the station's first instance.
    QTRY_VERIFY(!instanceOfRow(0).isEmpty() && instanceOfRow(0) != "--");
    QTest::mouseClick(m.window()->m_instanceRows[0].config, Qt::LeftButton);
    const QString slot = Stations().serverList.at(m.window()->m_selectedIndex).consoleSlots[1];
    QVERIFY2(slot.startsWith("JUX$"), qPrintable(slot + "|" + dialogs.texts().join("|")));
    console = slot.mid(4).toLongLong();
    // Serving, it hears a request to end: it would note one.
    QTRY_VERIFY(notes().contains("serving " + QByteArray::number(console)));
    if (consoleStopped)
        QCOMPARE(HeldProgram(console).signal(SIGSTOP), QString());

    // The listener started anew, held before it runs until the requests have gone.
    QSemaphore listenerGoesOn;
    QMetaObject::Connection hold;
    const auto released = qScopeGuard([&] {
        QObject::disconnect(hold);
        listenerGoesOn.release();
    });
    if (wait == "Save Config") {
        station->service()->setPaused(true);
    } else {
        PlayThread().StopDiscovery();
        hold = QObject::connect(
            &PlayThread(), &QThread::started, &PlayThread(), [&] { listenerGoesOn.acquire(); }, Qt::DirectConnection);
        StartPlayThread();
    }
    bool consoleRanAtEnd = true;
    {
        // Once both have gone the station goes on, and with it the process the
        // immediate end would have ended.
        TwoEndRequests requests(
            first, second, TwoEndRequests::Apart, limit,
            [&] {
                station->service()->setPaused(false);
                listenerGoesOn.release();
            },
            [&] {
                // A killed program is gone (or waits to be reaped) a moment later.
                QElapsedTimer clock;
                clock.start();
                while ((consoleRanAtEnd = running(console)) && clock.elapsed() < 1000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
        QTest::mouseClick(wait == "Save Config" ? m.ui().saveConfigTb : m.ui().closeTb, Qt::LeftButton);
        requests.join();
        QVERIFY2(requests.secondAt() >= 0, "the wait did not show");
        QCOMPARE(requests.codeAfterSecond(), 0);
        QVERIFY2(requests.secondAt() < limit / 2, qPrintable(QString::number(requests.secondAt())));
    }
    QVERIFY2(!consoleRanAtEnd, "the console the manager started still ran as it ended");
    QVERIFY2(!notes().contains("asked to end"), notes().constData());
    QTRY_VERIFY2(!m.window()->isVisible(), "the first request did not end the manager");
    // What start-up does once the event loop is left.
    m.window()->EndOfRun();
}

QTEST_MAIN(TestWaitsAndEnds)
#include "tst_waits_and_ends.moc"
