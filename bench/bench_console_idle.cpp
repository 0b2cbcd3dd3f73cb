// What the console costs while it sits signed in and idle: started as "Online"
// against the demo station (contacts whose presence changes, moving levels), its
// processor time over 30 s, beside a bare Qt window measured over the same 30 s.
// Both run on the bench's own X server as the built programs. Reports only.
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
constexpr double AimPercent = 0.5;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestEnv env;
    VirtualDisplay display;
    if (!display.ok()) {
        std::printf("no X server (Xvfb) could be started\n");
        return 2;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));

    const quint16 port = TestEnv::freePort();
    QProcess engine;
    engine.start(ORVI_ENGINE_STANDIN, {"--demo", "--port", QString::number(port)});
    if (!engine.waitForStarted(5000))
        return 2;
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
    bare.start(ORVI_BARE_WINDOW, QStringList());
    if (!console.waitForStarted(5000) || !bare.waitForStarted(5000))
        return 2;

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
        std::printf("the console did not sign in (no status poll within 30 s)\n");
        EndProgram(console);
        EndProgram(bare);
        EndProgram(engine);
        return 2;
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
    const bool running = console.state() == QProcess::Running;

    EndProgram(console);
    EndProgram(bare);
    EndProgram(engine);
    if (!running) {
        std::printf("the console ended during the measurement\n");
        return 2;
    }
    std::printf("idle for %.1f s, signed in against the demo station, on Xvfb:\n", seconds);
    std::printf("  console (ORVIProfessional):   %6.2f %% of one core   (aim < %.1f %%)\n", consolePercent, AimPercent);
    std::printf("  bare Qt window beside it:     %6.2f %% of one core\n", barePercent);
    std::printf("  difference:                   %6.2f %% of one core\n", consolePercent - barePercent);
    return 0;
}
