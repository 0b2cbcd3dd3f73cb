// The ORVIManager program as the operator runs it from a terminal: the system's
// request to end it takes the close button's way out, and what it has to say
// goes to its trace, not to the terminal.

#include "TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

class TestManagerRun : public QObject
{
    Q_OBJECT
private slots:
    void terminationEndsAsTheCloseButton_data();
    void terminationEndsAsTheCloseButton();
};

// A second signal that comes as the end runs (SIGHUP right behind SIGTERM, as a
// session's end sends them) changes nothing: the manager ends with 0 all the same.
void TestManagerRun::terminationEndsAsTheCloseButton_data()
{
    QTest::addColumn<int>("then");   // raised once the end has left the event loop; 0: none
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
    manager.start(QStringLiteral(ORVI_MANAGER_PROGRAM), QStringList());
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
        const qint64 pid = manager.processId();
        QVERIFY(pid > 0);
        QTRY_VERIFY(traced().contains("info: ORVIManager ends") || manager.state() == QProcess::NotRunning);
        if (manager.state() == QProcess::Running)
            ::kill(pid_t(pid), then);
    }
    QVERIFY(manager.state() == QProcess::NotRunning || manager.waitForFinished(10000));
    QCOMPARE(manager.exitStatus(), QProcess::NormalExit);
    QCOMPARE(manager.exitCode(), 0);
    QVERIFY(traced().contains("info: ORVIManager ends"));
    QCOMPARE(QString::fromLocal8Bit(manager.readAllStandardError()), QString());
}

QTEST_MAIN(TestManagerRun)
#include "tst_manager_run.moc"
