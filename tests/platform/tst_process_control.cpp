// Programs started by this process, and only those, can be ended by it, also
// while they start. The test's application is made as the manager's start
// makes it.

#include "ApplicationStart.h"
#include "ProcessControl.h"
#include "QuitSignals.h"

#include "EndRequests.h"
#include "ProgramEnd.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <memory>

class TestProcessControl : public QObject
{
    Q_OBJECT
private slots:
    void endsWhatItStarted_data();
    void endsWhatItStarted();
    void endsEveryProgramAtOnce();
    void leavesOtherProcesses();
    void programThatCannotStart();
    void outputBecomesMessages();
    void startedProgramsTakeTheFileSizeSignalAsUsual();
    void endAtOnceDuringAStart();
};

namespace {
QStringList g_infos;

// Started, and stopped (kill -STOP) when asked.
qint64 launch(const QStringList &command, bool stopped)
{
    const qint64 pid = ProcessControl::Launch(command.first(), command.mid(1));
    if (pid > 0 && stopped) {
        ::kill(pid_t(pid), SIGSTOP);
        if (!QTest::qWaitFor([pid] { return ProcessState(pid) == 'T'; }))
            return 0;
    }
    return pid;
}
void keepInfos(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtInfoMsg)
        g_infos << text;
}

// The ids of the running processes whose command line is `command`, its
// program named with or without its folder.
QList<qint64> processesRunning(const QStringList &command)
{
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!number || !cmdline.open(QIODevice::ReadOnly))
            continue;
        QStringList words;
        for (const QByteArray &word : cmdline.readAll().split('\0'))
            words << QString::fromLocal8Bit(word);
        words.removeLast();
        if (!words.isEmpty())
            words.first() = words.first().section(QLatin1Char('/'), -1);
        if (words == command && ProcessState(pid) != 'Z')
            found << pid;
    }
    return found;
}
}

void TestProcessControl::endsWhatItStarted_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<bool>("stopped");   // kill -STOP first
    QTest::newRow("running") << QStringList{"sleep", "30"} << false;
    QTest::newRow("deaf to requests to end")
        << QStringList{"sh", "-c", "trap '' TERM INT HUP; exec sleep 30"} << false;
    QTest::newRow("stopped") << QStringList{"sleep", "30"} << true;
}

// Ended at once, whatever state it is in, without waiting for it; gone a
// moment later, collected, with nothing left of it.
void TestProcessControl::endsWhatItStarted()
{
    QFETCH(QStringList, command);
    QFETCH(bool, stopped);
    const qint64 pid = launch(command, stopped);
    QVERIFY(pid > 0);
    QVERIFY(ProcessControl::IsLaunchedAndRunning(pid));
    QElapsedTimer ending;
    ending.start();
    QVERIFY(ProcessControl::EndLaunched(pid));
    QVERIFY2(ending.elapsed() < 1000, qPrintable(QString::number(ending.elapsed())));
    QVERIFY(!ProcessControl::IsLaunchedAndRunning(pid));
    // Its id may belong to another program by now.
    QVERIFY(!ProcessControl::EndLaunched(pid));
    QTRY_COMPARE(ProcessState(pid), char(0));
}

// An end at once of this program ends every program it started, a stopped one
// too, waiting for none.
void TestProcessControl::endsEveryProgramAtOnce()
{
    const qint64 running = launch({"sleep", "30"}, false), stopped = launch({"sleep", "30"}, true);
    QVERIFY(running > 0 && stopped > 0);
    QElapsedTimer ending;
    ending.start();
    ProcessControl::EndAllLaunched();
    QVERIFY2(ending.elapsed() < 1000, qPrintable(QString::number(ending.elapsed())));
    QTRY_COMPARE(ProcessState(running), char(0));
    QTRY_COMPARE(ProcessState(stopped), char(0));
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

// The manager takes a file-size limit as a full disk; a program it starts (a
// console, which takes it so itself) begins with the system's usual handling of
// that signal, as when started from a shell, not with one this program chose.
void TestProcessControl::startedProgramsTakeTheFileSizeSignalAsUsual()
{
    g_infos.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepInfos);
    const qint64 pid = ProcessControl::Launch(QStringLiteral("grep"), {"^SigIgn:", "/proc/self/status"});
    QVERIFY(pid > 0);
    QTRY_VERIFY(!ProcessControl::IsLaunchedAndRunning(pid));
    qInstallMessageHandler(previous);
    QCOMPARE(g_infos.size(), 1);
    bool read = false;
    const qulonglong ignored = g_infos.at(0).section(QLatin1Char('\t'), 1).trimmed().toULongLong(&read, 16);
    QVERIFY2(read, qPrintable(g_infos.at(0)));
    QVERIFY2(!(ignored & (1ULL << (SIGXFSZ - 1))), qPrintable(g_infos.at(0)));
}

// An end at once of this program that the wait for a program's start carries
// out (a second request while an end already waits, there as the start
// begins) ends that program too, whatever moment of its start it meets: none
// is left running after this one.
void TestProcessControl::endAtOnceDuringAStart()
{
    RecordedImmediateEnd recorded;
    // As the manager's ways out: at once, the programs it started end with it.
    QuitSignals::Install([] {}, [] { ProcessControl::EndAllLaunched(); });
    const auto removed = qScopeGuard([] { QuitSignals::Remove(); });
    const QStringList command{"sleep", QStringLiteral("600.%1").arg(QCoreApplication::applicationPid())};
    const auto cleared = qScopeGuard([&command] {
        for (qint64 pid : processesRunning(command))
            ::kill(pid_t(pid), SIGKILL);
    });
    {
        QuitSignals::AtOnce endUnderWay;
        ::raise(SIGTERM);
        ProcessControl::Launch(command.first(), command.mid(1));
    }
    QCOMPARE(RecordedImmediateEnd::code().load(), 0);
    // Killed, and collected by the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(processesRunning(command).isEmpty(), 5000);
}

int main(int argc, char **argv)
{
    const std::unique_ptr<QApplication> app(StartApplication(argc, argv));
    TestProcessControl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_process_control.moc"
