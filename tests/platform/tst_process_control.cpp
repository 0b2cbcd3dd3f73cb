// Programs started by this process, and only those, can be ended by it.

#include "ProcessControl.h"

#include <QProcess>
#include <QTest>

class TestProcessControl : public QObject
{
    Q_OBJECT
private slots:
    void endsWhatItStarted();
    void leavesOtherProcesses();
    void programThatCannotStart();
    void outputBecomesMessages();
};

namespace {
QStringList g_infos;
void keepInfos(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtInfoMsg)
        g_infos << text;
}
}

void TestProcessControl::endsWhatItStarted()
{
    const qint64 pid = ProcessControl::Launch(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(pid > 0);
    QVERIFY(ProcessControl::IsLaunchedAndRunning(pid));
    QVERIFY(ProcessControl::EndLaunched(pid));
    QVERIFY(!ProcessControl::IsLaunchedAndRunning(pid));
    // Its id may belong to another program by now.
    QVERIFY(!ProcessControl::EndLaunched(pid));
}

void TestProcessControl::leavesOtherProcesses()
{
    QProcess foreign;
    foreign.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(foreign.waitForStarted());
    QVERIFY(!ProcessControl::EndLaunched(foreign.processId()));
    QVERIFY(!ProcessControl::EndLaunched(0));
    QCOMPARE(foreign.state(), QProcess::Running);
    foreign.kill();
    foreign.waitForFinished();

    // A program that ended by itself is no longer ours to end.
    const qint64 done = ProcessControl::Launch(QStringLiteral("true"), {});
    QVERIFY(done > 0);
    QTRY_VERIFY(!ProcessControl::IsLaunchedAndRunning(done));
    QVERIFY(!ProcessControl::EndLaunched(done));
}

void TestProcessControl::programThatCannotStart()
{
    QString error;
    QCOMPARE(ProcessControl::Launch(QStringLiteral("/nonexistent/ORVIProGUI"), {}, &error), qint64(0));
    QVERIFY(!error.isEmpty());
}

// What a started program prints reaches this program's messages (the manager's
// trace), one a line, the last line also without its line feed; not the terminal.
void TestProcessControl::outputBecomesMessages()
{
    g_infos.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepInfos);
    const qint64 pid = ProcessControl::Launch(QStringLiteral("sh"), {"-c", "echo one; echo two >&2; printf three"});
    QVERIFY(pid > 0);
    QTRY_VERIFY(!ProcessControl::IsLaunchedAndRunning(pid));
    qInstallMessageHandler(previous);
    const QString p = QStringLiteral("Process %1: ").arg(pid);
    QCOMPARE(g_infos, QStringList({p + "one", p + "two", p + "three"}));
}

QTEST_MAIN(TestProcessControl)
#include "tst_process_control.moc"
