// What a test starts ends with it, also when the test is killed outright, and a
// test signals no program but one it started while that program runs: never
// the id 0 or below (its own process group, under ctest ctest's and every test's
// beside it), never an id whose program has ended.

#include "ProgramEnd.h"
#include "TestRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// This test started again as a test of its own (its own run's mark, its own
// watch): it starts a program of each kind that outlives its starter unless
// something ends it, says their ids, and waits to be killed.
const char *const kStartingPart = "--starting-part";

int startingPart(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    if (!child.waitForStarted(StepWaitMs))
        return 2;
    qint64 detached = 0;
    if (!QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("600")}, QString(), &detached))
        return 2;
    // A script's server, left in the background in a session of its own.
    QProcess script;
    script.start(QStringLiteral("sh"), {"-c", "setsid sleep 600 < /dev/null > /dev/null 2>&1 & echo $!"});
    if (!script.waitForFinished(StepWaitMs))
        return 2;
    const QByteArray server = script.readAllStandardOutput().trimmed();
    std::printf("mark %s\nchild %lld\ndetached %lld\nserver %s\nready\n", HeldProgram::RunMark().constData(),
                child.processId(), detached, server.constData());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

std::atomic<int> g_caught{0};

// The children of the process `pid`, read from each of its threads.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + '/' + task + "/children");
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &child : file.readAll().simplified().split(' '))
                if (child.toLongLong() > 0)
                    children << child.toLongLong();
    }
    return children;
}

// The parent's id of the process `pid`; 0 when there is no such process.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// Stops, then kills the program `test` runs and every process below it, as
// ctest's time limit does: each held by its descriptor, opened while it was
// still the child of the one above it. Empty once done, otherwise why not.
QString killWithEverythingBelow(const QProcess &test)
{
    const HeldProgram top(test);
    if (!top.isHeld())
        return top.whyNotHeld();
    if (!top.signal(SIGSTOP).isEmpty())
        return QStringLiteral("the test took no stop");
    std::vector<std::pair<qint64, int>> below;   // id, descriptor
    std::vector<qint64> parents{top.pid()};
    for (size_t at = 0; at < parents.size(); ++at)
        for (const qint64 child : childrenOf(parents[at])) {
            const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(child), 0u));
            if (pidfd < 0)
                continue;
            if (parentOf(child) != parents[at]) {
                ::close(pidfd);
                continue;
            }
            ::syscall(SYS_pidfd_send_signal, pidfd, SIGSTOP, nullptr, 0u);
            below.emplace_back(child, pidfd);
            parents.push_back(child);
        }
    for (const auto &one : below) {
        ::syscall(SYS_pidfd_send_signal, one.second, SIGKILL, nullptr, 0u);
        ::close(one.second);
    }
    return top.signal(SIGKILL);
}

}

class TestLeftBehind : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void signalsOnlyAProgramItHolds_data();
    void signalsOnlyAProgramItHolds();
    void heldProgramTakesTheSignal();
    void whatATestStartedEndsWhenItIsKilled_data();
    void whatATestStartedEndsWhenItIsKilled();
};

void TestLeftBehind::initTestCase()
{
    // A signal that went astray reaches this test, in a group of its own, and
    // no test beside it.
    if (::getpgrp() != ::getpid())
        QCOMPARE(::setpgid(0, 0), 0);
    struct sigaction caught = {};
    caught.sa_handler = [](int) { ++g_caught; };
    sigemptyset(&caught.sa_mask);
    QCOMPARE(::sigaction(SIGUSR2, &caught, nullptr), 0);
}

void TestLeftBehind::signalsOnlyAProgramItHolds_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("never started") << "never started";
    QTest::newRow("ended by itself, seen to end") << "ended";
    QTest::newRow("held, then ended") << "held, then ended";
    QTest::newRow("the id 0") << "0";
    QTest::newRow("the id -1") << "-1";
    QTest::newRow("the test's own group, by its id negated") << "own group";
    QTest::newRow("a process the test did not start (its parent)") << "parent";
}

// A program that does not run, an id of no program the test started: nothing is
// sent, and the refusal says why.
void TestLeftBehind::signalsOnlyAProgramItHolds()
{
    QFETCH(QString, program);
    g_caught = 0;
    QString refused;
    if (program == "never started" || program == "ended") {
        QProcess process;
        if (program == "ended") {
            process.start(QStringLiteral("true"), QStringList());
            QVERIFY(process.waitForFinished(StepWaitMs));
        }
        refused = SignalProgram(process, SIGUSR2);
    } else if (program == "held, then ended") {
        QProcess process;
        process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(process.waitForStarted(StepWaitMs));
        const HeldProgram held(process);
        QVERIFY2(held.isHeld(), qPrintable(held.whyNotHeld()));
        process.kill();
        QVERIFY(process.waitForFinished(StepWaitMs));
        QVERIFY(held.hasEnded());
        refused = held.signal(SIGUSR2);
    } else {
        const qint64 pid = program == "own group" ? -qint64(::getpid())
                         : program == "parent"    ? qint64(::getppid())
                                                  : program.toLongLong();
        const HeldProgram held(pid);
        QVERIFY(!held.isHeld());
        refused = held.signal(SIGUSR2);
    }
    QVERIFY2(!refused.isEmpty(), "a signal went");
    QTest::qWait(50);
    QCOMPARE(g_caught.load(), 0);
}

// One it holds takes it, also one it knows by id alone (started further down,
// by a program it started).
void TestLeftBehind::heldProgramTakesTheSignal()
{
    QProcess process;
    process.start(QStringLiteral("sh"), {"-c", "sleep 600 & echo $!; wait"});
    QVERIFY(process.waitForStarted(StepWaitMs));
    const auto ended = qScopeGuard([&process] { EndProgram(process); });
    QVERIFY(process.waitForReadyRead(StepWaitMs));
    const HeldProgram grandchild(process.readAllStandardOutput().trimmed().toLongLong());
    QVERIFY2(grandchild.isHeld(), qPrintable(grandchild.whyNotHeld()));
    QCOMPARE(grandchild.signal(SIGKILL), QString());
    QTRY_VERIFY(grandchild.hasEnded());
    // The script waited for it and ends with it.
    QTRY_COMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(grandchild.signal(SIGKILL), QStringLiteral("process %1 has ended").arg(grandchild.pid()));
}

void TestLeftBehind::whatATestStartedEndsWhenItIsKilled_data()
{
    QTest::addColumn<bool>("withEverythingBelow");
    QTest::newRow("killed alone") << false;
    QTest::newRow("killed with every process below it, as ctest's time limit kills it") << true;
}

// A test killed outright leaves nothing of what it started running: not a
// program it started itself, not one it started detached, not a server a
// script of its left in the background. And its end ends nothing else: neither
// a program of another test run beside it nor one of no test at all (ctest's,
// another user's) goes with it.
void TestLeftBehind::whatATestStartedEndsWhenItIsKilled()
{
    QFETCH(bool, withEverythingBelow);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(TestRunVariable));   // a test of its own, not a part of this one
    QProcess ofAnotherRun, ofNoTest;
    ofNoTest.setProcessEnvironment(environment);
    for (QProcess *bystander : {&ofAnotherRun, &ofNoTest}) {
        bystander->start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(bystander->waitForStarted(StepWaitMs));
    }
    const auto bystandersEnd = qScopeGuard([&] {
        EndProgram(ofAnotherRun);
        EndProgram(ofNoTest);
    });
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString errors = folder.filePath(QStringLiteral("errors"));
    QProcess test;
    test.setProcessEnvironment(environment);
    // Where its watcher tells what it ended, once done.
    test.setStandardErrorFile(errors);
    // Killed with this one, should this one be killed meanwhile.
    test.start(QStringLiteral("setpriv"), {"--pdeathsig", "KILL", "--", QCoreApplication::applicationFilePath(),
                                           QString::fromLatin1(kStartingPart)});
    QVERIFY(test.waitForStarted(StepWaitMs));
    QByteArray said;
    QTRY_VERIFY2((said += test.readAllStandardOutput()).contains("ready\n") || test.state() != QProcess::Running,
                 said.constData());
    QMap<QByteArray, QByteArray> told;
    for (const QByteArray &line : said.split('\n'))
        told.insert(line.left(line.indexOf(' ')), line.mid(line.indexOf(' ') + 1));
    const QByteArray mark = told.value("mark");
    QVERIFY2(mark.startsWith(QByteArray(TestRunVariable) + "=") && mark != HeldProgram::RunMark(), said.constData());
    std::vector<std::pair<QByteArray, HeldProgram>> started;
    for (const char *kind : {"child", "detached", "server"}) {
        started.emplace_back(kind, HeldProgram(told.value(kind).toLongLong(), mark));
        QVERIFY2(started.back().second.isHeld(), qPrintable(kind + (": " + started.back().second.whyNotHeld())));
    }
    const auto noneLeft = qScopeGuard([&] {
        EndProgram(test);
        for (const auto &one : started)
            one.second.signal(SIGKILL);
    });

    QCOMPARE(withEverythingBelow ? killWithEverythingBelow(test) : SignalProgram(test, SIGKILL), QString());
    QVERIFY(test.waitForFinished(StepWaitMs));
    for (const auto &one : started)
        QTRY_VERIFY2_WITH_TIMEOUT(one.second.hasEnded(),
                                  qPrintable(QStringLiteral("the %1 program (process %2) outlived the killed test")
                                                 .arg(QString::fromLatin1(one.first))
                                                 .arg(one.second.pid())),
                                  10000);
    const auto watcherSaid = [&errors] {
        QFile file(errors);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(watcherSaid().contains("orvi-test-watch: "), watcherSaid().constData(), 10000);
    // What it ended is of what the test started (what its kill took already it
    // did not meet).
    QSet<qint64> ours;
    for (const auto &one : started)
        ours << one.second.pid();
    const QByteArray ended = watcherSaid();
    for (int at = ended.indexOf(" ("); at >= 0; at = ended.indexOf(" (", at + 1))
        QVERIFY2(ours.contains(ended.mid(at + 2, ended.indexOf(')', at) - at - 2).toLongLong()), ended.constData());
    QCOMPARE(ofAnotherRun.state(), QProcess::Running);
    QCOMPARE(ofNoTest.state(), QProcess::Running);
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kStartingPart) == 0)
        return startingPart(argc, argv);
    QCoreApplication app(argc, argv);
    TestLeftBehind test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_left_behind.moc"
