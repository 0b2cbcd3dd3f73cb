// The manager's process-wide thread objects at the process's end, each with its
// thread held where no stop reaches it (a connection of its start that never
// returns): the object's own destructor ends the process, with the status main()
// returned, once the thread has outlasted its bounded stop. Neither an abort over
// a running thread nor a second stop from a base class, after the object's own
// members have gone under the running thread.
// The program part runs in a process of its own (this test started again),
// inside the manager's own end handling (ManagerMain).

#include "ChannelJobThreads.h"
#include "ControllerThreads.h"
#include "ManagerStart.h"
#include "PlayController.h"
#include "StationProbe.h"
#include "TestWaits.h"
#include "Timings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSemaphore>
#include <QtTest>

#include <cstdio>
#include <utility>

namespace {

constexpr int kThreadStopMs = 200;
constexpr int kStatus = 3;
const char *const kProgramPart = "--program-part";

// The process-wide objects by name, made on first use as the manager makes them.
QThread *threadNamed(const QByteArray &name)
{
    if (name == "server information")
        return &ServerInfoThread();
    if (name == "channel loading")
        return &LoadingChannelsThread();
    if (name == "stop all channels")
        return &StopAllThread();
    if (name == "delete all channels")
        return &DeleteAllThread();
    if (name == "station version")
        return &VersionThread();
    if (name == "station probe")
        return &ProbeThread();
    if (name == "discovery listener")
        return &PlayThread();
    if (name == "waveform controller")
        return &WaveformControllerInstance;
    if (name == "slider controller")
        return &SliderControllerInstance;
    return nullptr;
}

// The program's part, run by the manager's own main(): the thread started and
// held before its run, then the part returns its status.
int programPart(int &argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Timings::set(Timings::ThreadStop, kThreadStopMs);
    QThread *thread = argc > 2 ? threadNamed(argv[2]) : nullptr;
    if (!thread)
        return 2;
    // Never released nor destroyed: the thread waits on it to the end.
    static QSemaphore *const never = new QSemaphore;
    QObject::connect(
        thread, &QThread::started, thread,
        [] {
            std::puts("held");
            std::fflush(stdout);
            never->acquire();
        },
        Qt::DirectConnection);
    thread->start();
    while (!thread->isRunning())
        QThread::yieldCurrentThread();
    return kStatus;
}

// Reads a process's standard output until it holds `what`, at most StepWaitMs.
bool readUntil(QProcess &process, const QByteArray &what, QByteArray &out)
{
    QElapsedTimer clock;
    clock.start();
    while (!out.contains(what) && clock.elapsed() < StepWaitMs && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        out += process.readAllStandardOutput();
    }
    return out.contains(what);
}

}

class TstThreadEnds : public QObject
{
    Q_OBJECT

private slots:
    void heldThreadEndsTheProcessInItsObjectsDestructor_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("stopFailure");   // what one failed stop says
        for (const auto &[name, job] : {std::pair{"server information", "GetServerInfoThread"},
                                        {"channel loading", "LoadingChannelsStatusThread"},
                                        {"stop all channels", "StopAllChannelsThread"},
                                        {"delete all channels", "DeleteAllChannelsThread"},
                                        {"station version", "ServerVersionThread"}})
            QTest::newRow(name) << QByteArray(name) << QByteArray(job) + " did not stop in time";
        QTest::newRow("station probe") << QByteArray("station probe") << QByteArray();
        QTest::newRow("discovery listener") << QByteArray("discovery listener")
                                            << QByteArray("the listener did not stop in time");
        QTest::newRow("waveform controller") << QByteArray("waveform controller") << QByteArray();
        QTest::newRow("slider controller") << QByteArray("slider controller") << QByteArray();
    }
    void heldThreadEndsTheProcessInItsObjectsDestructor()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, stopFailure);
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kProgramPart), name});
        QVERIFY(program.waitForStarted(StepWaitMs));
        QByteArray out;
        QVERIFY2(readUntil(program, "held", out), program.readAllStandardError().constData());
        QVERIFY2(program.waitForFinished(StepWaitMs), "the program did not end with its thread held");
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, errors.constData());   // not by abort or a fault
        QVERIFY2(program.exitCode() == kStatus, errors.constData());
        QVERIFY2(!errors.contains("Destroyed while thread"), errors.constData());
        // Stopped once, by the object itself, before its members went (a stop of
        // a base class's, after them, names that class).
        if (!stopFailure.isEmpty())
            QVERIFY2(errors.count(stopFailure) == 1, errors.constData());
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kProgramPart) == 0)
        return ManagerMain(argc, argv, programPart);
    QCoreApplication app(argc, argv);
    TstThreadEnds test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_thread_ends.moc"
