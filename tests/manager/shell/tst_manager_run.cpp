// The ORVIManager program as the operator runs it from a terminal: the system's
// request to end it takes the close button's way out, and what it has to say
// goes to its trace, not to the terminal.
// The rows with a second signal run the manager in a process of its own (this
// test started again), held as its end runs until the test lets it go on.

#include "ManagerStart.h"
#include "ProcessEnd.h"
#include "ServerDialog.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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

// A second signal that comes as the end runs (SIGHUP right behind SIGTERM, as a
// session's end sends them, or a request of its own) changes nothing: the
// manager ends with 0 all the same.
void TestManagerRun::terminationEndsAsTheCloseButton_data()
{
    QTest::addColumn<int>("then");   // sent once the end has left the event loop; 0: none
    QTest::newRow("SIGTERM") << 0;
    QTest::newRow("SIGTERM, SIGHUP as the end runs") << int(SIGHUP);
    QTest::newRow("SIGTERM, SIGTERM as the end runs") << int(SIGTERM);
}

void TestManagerRun::terminationEndsAsTheCloseButton()
{
    QFETCH(int, then);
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

    QFile trace(env.commonData() + "/JUXLabs/ORVIManager/ORVIManager.log");
    auto traced = [&trace] {
        if (!trace.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray text = trace.readAll();
        trace.close();
        return text;
    };
    QTRY_VERIFY(traced().contains("info: ORVIManager " ORVI_VERSION " started"));
    manager.terminate();
    if (then != 0) {
        QByteArray said;
        QTRY_VERIFY2((said += manager.readAllStandardOutput()).contains("held\n"),
                     "the end did not reach the main window's deletion");
        QVERIFY(traced().contains("info: ORVIManager ends"));
        QCOMPARE(::kill(pid_t(manager.processId()), then), 0);
        manager.closeWriteChannel();
    }
    QVERIFY(manager.waitForFinished(10000));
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
