// What the console costs while it sits signed in and idle: started as "Online"
// against the demo station (contacts whose presence changes, moving levels), its
// processor time over 30 s, beside its floor measured over the same 30 s: a bare
// Qt window that asks the same engine for its status at the status poll's pause
// in plain C and repaints a meter with each answer, the least a signed-in console
// does. Both run on the bench's own X server.
#include "BenchSupport.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>

namespace {
constexpr int MeasureSeconds = 30;
constexpr double AimRatio = 2.0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestEnv env;
    VirtualDisplay display;
    if (!display.ok())
        return CannotMeasure(QStringLiteral("no X server (Xvfb) could be started"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));

    const quint16 port = TestEnv::freePort();
    QProcess engine;
    engine.start(ORVI_ENGINE_STANDIN, {"--demo", "--port", QString::number(port)});
    if (!engine.waitForStarted(5000))
        return CannotMeasure(QStringLiteral("the stand-in engine did not start"));
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (probe.waitForConnected(100))
            break;
        QThread::msleep(50);
    }

    QProcess console, bare;
    for (QProcess *p : {&console, &bare}) {
        p->setProcessEnvironment(environment);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
    }
    console.start(ProgramPath("ORVI_BENCH_CONSOLE", ORVI_CONSOLE),
                  {"-i", "1", "-ip", "127.0.0.1", "-port", QString::number(port), "-status", "Online"});
    bare.start(ORVI_BARE_WINDOW, {"--poll", QString::number(port)});
    if (!console.waitForStarted(5000) || !bare.waitForStarted(5000))
        return CannotMeasure(QStringLiteral("the console or its floor did not start"));

    // Signed in once the status poll runs: the stand-in prints every command.
    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (!seen.contains(" 42\n") && t.elapsed() < 30000) {
        engine.waitForReadyRead(200);
        seen += engine.readAllStandardOutput();
        seen = seen.right(4096);
    }
    if (!seen.contains(" 42\n")) {
        EndProgram(console);
        EndProgram(bare);
        EndProgram(engine);
        return CannotMeasure(QStringLiteral("the console did not sign in (no status poll within 30 s)"));
    }
    // Start-up settles (first paint, the phonebook built) before the clock starts.
    QThread::sleep(5);
    engine.readAllStandardOutput();

    // The mark a profiler waits for to attach to the console over the measured seconds.
    std::printf("measuring %d s (console pid %lld)\n", MeasureSeconds, console.processId());
    std::fflush(stdout);
    const double console0 = ProcessCpuSeconds(console.processId());
    const double bare0 = ProcessCpuSeconds(bare.processId());
    t.restart();
    while (t.elapsed() < MeasureSeconds * 1000) {
        // The stand-in's output is drained so that it never blocks on a full pipe.
        engine.waitForReadyRead(500);
        engine.readAllStandardOutput();
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    const double consolePercent = 100.0 * (ProcessCpuSeconds(console.processId()) - console0) / seconds;
    const double barePercent = 100.0 * (ProcessCpuSeconds(bare.processId()) - bare0) / seconds;
    const bool running = console.state() == QProcess::Running && bare.state() == QProcess::Running;

    EndProgram(console);
    EndProgram(bare);
    EndProgram(engine);
    if (!running)
        return CannotMeasure(QStringLiteral("the console or its floor ended during the measurement"));
    BenchReport report(QStringLiteral("idle for %1 s, signed in against the demo station, on Xvfb:")
                           .arg(seconds, 0, 'f', 1));
    report.Compare(QStringLiteral("console (ORVIProfessional)"), consolePercent,
                   QStringLiteral("bare Qt window polling the engine"), barePercent, QStringLiteral("% of one core"), AimRatio);
    return report.Finish();
}
