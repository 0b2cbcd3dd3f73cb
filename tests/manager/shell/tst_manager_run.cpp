// The ORVIManager program as the operator runs it from a terminal: the system's
// request to end it takes the close button's way out, and what it has to say
// goes to its trace, not to the terminal.
// The rows with a second signal run the manager in a process of its own (this
// test started again), held as its end runs until the test lets it go on.

#include "EndRequests.h"
#include "ManagerStart.h"
#include "ProcessEnd.h"
#include "ProgramEnd.h"
#include "ServerDialog.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <cstdio>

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

}

class TestManagerRun : public QObject
{
    Q_OBJECT
private slots:
    void terminationEndsAsTheCloseButton_data();
    void terminationEndsAsTheCloseButton();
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
    const pid_t pid = pid_t(manager.processId());
    QElapsedTimer sinceSecond;
    QCOMPARE(::kill(pid, SIGTERM), 0);
    if (then != 0 && !ofItsOwn) {
        QCOMPARE(::kill(pid, then), 0);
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
        QCOMPARE(::kill(pid, then), 0);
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

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kHeldManager) == 0)
        return heldManager(argc, argv);
    QCoreApplication app(argc, argv);
    TestManagerRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_manager_run.moc"
