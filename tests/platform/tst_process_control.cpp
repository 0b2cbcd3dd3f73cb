// Programs started by this process, and only those, can be ended by it, also
// while they start; one it started outlives it when it goes without ending
// them. The test's application is made as the manager's start makes it; the
// manager that goes and its console are this test started again. All of it
// holds as well where the system gives no process descriptors (an older
// kernel, a sandbox): this test runs again so.

#include "ApplicationStart.h"
#include "ProcessControl.h"
#include "QuitSignals.h"

#include "EndRequests.h"
#include "NoProcessDescriptors.h"
#include "ProgramEnd.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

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
    void startedProgramsTakeSignalsAsUsual_data();
    void startedProgramsTakeSignalsAsUsual();
    void endAtOnceDuringAStart();
    void endAtOnceAsAStartForks();
    void startedProgramOutlivesThisOne();
    void withoutProcessDescriptors_data();
    void withoutProcessDescriptors();
};

namespace {
QStringList g_infos;

// This test run again where the system gives no process descriptors.
const char *const kWithoutDescriptors = "--without-process-descriptors";
const char *const kWithoutDescriptorSignals = "--without-process-descriptor-signals";
bool g_withoutDescriptors = false;

// Started, and stopped (kill -STOP) when asked.
qint64 launch(const QStringList &command, bool stopped)
{
    const qint64 pid = ProcessControl::Launch(command.first(), command.mid(1));
    if (pid > 0 && stopped) {
        if (!HeldProgram(pid).signal(SIGSTOP).isEmpty()
            || !QTest::qWaitFor([pid] { return ProcessState(pid) == 'T'; }))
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

// This test started again as a manager: it starts the console part with its
// folder (the next argument), whose output it passes on to its own.
const char *const kManagerPart = "--manager-part";
// The console part: says it started, and once a file "print" shows in its
// folder prints a line to its output as a library's warning does, then notes
// "printed" there, and runs on.
const char *const kConsolePart = "--console-part";
// A program as the programs make theirs, started for the signal given next: it
// says how it began with that signal (as the program that started it handed
// it on), makes its application, meets the signal as the programs meet it (a
// write past a file-size limit, a write into a pipe nobody reads) and says how
// that write ended, when it lives to say so.
const char *const kSignalsPart = "--signals-part";

// This test started again as a manager whose end at once comes as it starts a
// program: right after the fork it says "forked" and is held there, where only
// an end at once ends it (the copy forked waits meanwhile for it to go on).
const char *const kHeldStartPart = "--held-start-part";

int heldStartPart(int &argc, char **argv)
{
    const std::unique_ptr<QApplication> app(StartApplication(argc, argv));
    QuitSignals::Install([] {}, {[] { ProcessControl::EndAllLaunched(); }, {}});
    ProcessControl::SetAfterForkForTests([] {
        const char said[] = "forked\n";
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, said, sizeof said - 1);
        for (;;)
            ::pause();
    });
    ProcessControl::Launch(QStringLiteral("sleep"), {QString::fromLocal8Bit(argv[2])});
    return 2;
}

int managerPart(int &argc, char **argv)
{
    const std::unique_ptr<QApplication> app(StartApplication(argc, argv));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
    });
    if (ProcessControl::Launch(QCoreApplication::applicationFilePath(), {kConsolePart, argv[2]}) == 0)
        return 2;
    return app->exec();
}

int signalsPart(int &argc, char **argv)
{
    const int number = std::atoi(argv[2]);
    const quint64 bit = 1ULL << (number - 1);
    QFile status(QStringLiteral("/proc/self/status"));
    quint64 ignored = 0, caught = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("SigIgn:"))
                ignored = line.mid(7).trimmed().toULongLong(nullptr, 16);
            else if (line.startsWith("SigCgt:"))
                caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
        }
    }
    std::puts((ignored & bit) ? "begins ignoring it" : (caught & bit) ? "begins catching it" : "begins with the default");
    std::fflush(stdout);
    const std::unique_ptr<QApplication> app(StartApplication(argc, argv));
    ssize_t wrote = 0;
    if (number == SIGPIPE) {
        int pipe[2] = {-1, -1};
        if (::pipe(pipe) != 0)
            return 2;
        ::close(pipe[0]);
        wrote = ::write(pipe[1], "x", 1);
    } else {
        QTemporaryFile file;
        if (!file.open())
            return 2;
        const rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (::write(file.handle(), "1234", 4) != 4)
            return 2;
        wrote = ::write(file.handle(), "5", 1);
    }
    const int error = errno;
    std::printf("lived, the write failing: %s\n", wrote < 0 ? ::strerrorname_np(error) : "no");
    std::fflush(stdout);
    return 0;
}

int consolePart(int &argc, char **argv)
{
    const std::unique_ptr<QApplication> app(StartApplication(argc, argv));
    const QString folder = QString::fromLocal8Bit(argv[2]);
    std::puts("started");
    std::fflush(stdout);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!QFile::exists(folder + "/print"))
            return;
        look.stop();
        std::fputs("a library's warning\n", stderr);
        QFile note(folder + "/printed");
        note.open(QIODevice::WriteOnly);
    });
    look.start(5);
    return app->exec();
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

    // A program that ended by itself is no longer ours to end, as soon as it
    // has ended, also once the system has collected it (Qt does, in its signal
    // handler) and its id may go to another program: before the event loop has
    // told of its end.
    const qint64 done = ProcessControl::Launch(QStringLiteral("true"), {});
    QVERIFY(done > 0);
    QElapsedTimer collected;
    collected.start();
    while (ProcessState(done) != 0 && ProcessState(done) != 'Z' && collected.elapsed() < StepWaitMs)
        QThread::msleep(1);
    QVERIFY(ProcessState(done) == 0 || ProcessState(done) == 'Z');
    QVERIFY(!ProcessControl::IsLaunchedAndRunning(done));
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
    const auto restored = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    const qint64 pid = ProcessControl::Launch(QStringLiteral("sh"), {"-c", "echo one; echo two >&2; printf three"});
    QVERIFY(pid > 0);
    const QString p = QStringLiteral("Process %1: ").arg(pid);
    QTRY_COMPARE(g_infos, QStringList({p + "one", p + "two", p + "three"}));
}

void TestProcessControl::startedProgramsTakeSignalsAsUsual_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("failure");   // of the write that meets the signal
    QTest::newRow("a file-size limit (SIGXFSZ)") << int(SIGXFSZ) << "EFBIG";
    QTest::newRow("a pipe nobody reads (SIGPIPE)") << int(SIGPIPE) << "EPIPE";
}

// The programs take a file-size limit as a full disk and a pipe nobody reads
// as a failed write, and live on; a program the manager starts (a console,
// which takes them so itself once it has made its application) begins with the
// system's usual handling of those signals, as when started from a shell, not
// with one this program (or Qt, since its first write to a socket, as the
// update check's) chose.
void TestProcessControl::startedProgramsTakeSignalsAsUsual()
{
    QFETCH(int, number);
    QFETCH(QString, failure);
    // A request written through the network first.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket request;
    request.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(request.waitForConnected(StepWaitMs));
    request.write("GET");
    QVERIFY(request.waitForBytesWritten(StepWaitMs));

    g_infos.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepInfos);
    const auto restored = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    const qint64 pid =
        ProcessControl::Launch(QCoreApplication::applicationFilePath(), {kSignalsPart, QString::number(number)});
    QVERIFY(pid > 0);
    // What the part says (its application may say more, on its own account).
    const QString p = QStringLiteral("Process %1: ").arg(pid);
    const auto said = [&p] { return g_infos.filter(QRegularExpression("^" + p + "(begins|lived)")); };
    QTRY_COMPARE(said(), QStringList({p + "begins with the default", p + "lived, the write failing: " + failure}));
}

// An end at once of this program under way as a program starts (a second
// request while an end already waits, there as the start begins) ends that
// program too, whatever moment of its start it meets: none is left running
// after this one.
void TestProcessControl::endAtOnceDuringAStart()
{
    RecordedImmediateEnd recorded;
    // As the manager's ways out: at once, the programs it started end with it.
    QuitSignals::Install([] {}, {[] { ProcessControl::EndAllLaunched(); }, {}});
    const auto removed = qScopeGuard([] { QuitSignals::Remove(); });
    const QStringList command{"sleep", QStringLiteral("600.%1").arg(QCoreApplication::applicationPid())};
    const auto cleared = qScopeGuard([&command] {
        for (qint64 pid : processesRunning(command))
            HeldProgram(pid).signal(SIGKILL);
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

// The manager ended at once while the copy of itself that a start forks has
// not gone on towards the program: the copy goes with it, leaving nothing of
// the manager (its sockets, the handles on its other programs) running, and
// the program never starts.
void TestProcessControl::endAtOnceAsAStartForks()
{
    const QStringList command{"sleep", QStringLiteral("600.%1").arg(QCoreApplication::applicationPid())};
    QProcess manager;
    manager.start(QCoreApplication::applicationFilePath(), {kHeldStartPart, command.last()});
    QVERIFY(manager.waitForStarted(StepWaitMs));
    qint64 copy = 0;
    const auto ended = qScopeGuard([&] {
        EndProgram(manager);
        HeldProgram(copy).signal(SIGKILL);
        for (qint64 pid : processesRunning(command))
            HeldProgram(pid).signal(SIGKILL);
    });
    QByteArray said;
    QTRY_VERIFY2((said += manager.readAllStandardOutput()).contains("forked\n"), said.constData());
    const qint64 pid = manager.processId();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QVERIFY(children.open(QIODevice::ReadOnly));
    copy = children.readAll().trimmed().toLongLong();
    QVERIFY(copy > 0);
    // The copy sets itself up as the fork returns in it, then waits for the
    // manager; on a busy machine it may not have run yet when the manager says
    // "forked". Once it waits, it takes the system's requests as a program
    // does, not through the manager's handlers, which would hand them to the
    // manager.
    QTRY_COMPARE(ProcessState(copy), 'S');
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        QVERIFY2(!CatchesSignal(copy, number), qPrintable(QString::number(number)));
    QVERIFY(CatchesSignal(pid, SIGTERM));
    // A request, and a second of its own while the first waits for the held thread.
    const HeldProgram held(manager);
    QCOMPARE(held.signal(SIGTERM), QString());
    QTest::qWait(QuitSignals::SameRequestMs + 100);
    const QString refused = held.signal(SIGTERM);
    QVERIFY2(refused.isEmpty(), qPrintable("the manager no longer ran at the second request: " + refused));
    QVERIFY(manager.waitForFinished(StepWaitMs));
    QCOMPARE(manager.exitStatus(), QProcess::NormalExit);
    QCOMPARE(manager.exitCode(), 0);
    const auto gone = [copy] { return ProcessState(copy) == 0 || ProcessState(copy) == 'Z'; };
    QTRY_VERIFY_WITH_TIMEOUT(gone(), 5000);
    QVERIFY(processesRunning(command).isEmpty());
}

// A console the manager started lives on once the manager has gone (killed,
// so that nothing ended the console), whatever it prints then; what it printed
// while the manager ran reached the manager's messages.
void TestProcessControl::startedProgramOutlivesThisOne()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess manager;
    manager.start(QCoreApplication::applicationFilePath(), {kManagerPart, folder.path()});
    QVERIFY(manager.waitForStarted(StepWaitMs));
    qint64 console = 0;
    const auto ended = qScopeGuard([&] {
        EndProgram(manager);
        HeldProgram(console).signal(SIGKILL);
    });
    // "Process <id>: started", passed on by the manager, among what else it says.
    QByteArray said;
    QTRY_VERIFY2((said += manager.readAllStandardOutput()).contains(": started\n"), said.constData());
    const int started = said.indexOf(": started\n"), from = said.lastIndexOf('\n', started) + 1;
    const QByteArray line = said.mid(from, started - from);
    console = line.mid(line.lastIndexOf(' ') + 1).toLongLong();
    QVERIFY2(line.startsWith("Process ") && console > 0, said.constData());
    manager.kill();
    QVERIFY(manager.waitForFinished(StepWaitMs));

    QFile print(folder.path() + "/print");
    QVERIFY(print.open(QIODevice::WriteOnly));
    print.close();
    const auto gone = [console] { return ProcessState(console) == 0 || ProcessState(console) == 'Z'; };
    QTRY_VERIFY(QFile::exists(folder.path() + "/printed") || gone());
    QVERIFY2(QFile::exists(folder.path() + "/printed"), "the console ended as it printed");
    QVERIFY(!gone());
}

// The whole of this test again, where pidfd_open and pidfd_send_signal fail
// with ENOSYS (for it and for all it starts): consoles still start, and are
// held as safely.
void TestProcessControl::withoutProcessDescriptors_data()
{
    QTest::addColumn<QString>("refusing");
    QTest::newRow("neither descriptors nor their signals") << QString(kWithoutDescriptors);
    QTest::newRow("descriptors that take no signal") << QString(kWithoutDescriptorSignals);
}

void TestProcessControl::withoutProcessDescriptors()
{
    QFETCH(QString, refusing);
    if (g_withoutDescriptors)
        QSKIP("this is that run");
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {refusing});
    const auto ended = qScopeGuard([&run] { EndProgram(run); });
    QVERIFY(run.waitForStarted(StepWaitMs));
    const bool finished = run.waitForFinished(4 * StepWaitMs);
    const QByteArray said = run.readAll();
    QVERIFY2(finished, said.constData());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, said.constData());
    QVERIFY2(said.contains("Totals: ") && said.contains(" 0 failed"), said.constData());
}

int main(int argc, char **argv)
{
    if (argc > 1 && (qstrcmp(argv[1], kWithoutDescriptors) == 0 || qstrcmp(argv[1], kWithoutDescriptorSignals) == 0)) {
        if (!WithoutProcessDescriptors(qstrcmp(argv[1], kWithoutDescriptors) == 0 ? Refused::DescriptorsAndSignals
                                                                                 : Refused::SignalsOnly)) {
            std::fputs("process descriptors could not be taken away\n", stderr);
            return 3;
        }
        g_withoutDescriptors = true;
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    if (argc > 2 && qstrcmp(argv[1], kManagerPart) == 0)
        return managerPart(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], kHeldStartPart) == 0)
        return heldStartPart(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], kConsolePart) == 0)
        return consolePart(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], kSignalsPart) == 0)
        return signalsPart(argc, argv);
    const std::unique_ptr<QApplication> app(StartApplication(argc, argv));
    TestProcessControl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_process_control.moc"
