// Start to first window of the two programs, each beside a bare Qt window started
// in the same way, on the bench's own X server: from the start of the process until
// its first top-level window has been drawn. The runs alternate (bare, console,
// bare, manager, ...), so a machine that gets busier meanwhile weighs on both
// sides. The manager's fixed start-up waits (1500 ms and 1000 ms) are taken off
// through the timing table; everything else of its start runs as it is.
// Reports only: the figures and the ratios are printed, the aims beside them.
#include "BenchSupport.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>

namespace {

constexpr int Rounds = 9;
constexpr double ConsoleAim = 1.5;
constexpr double ManagerAim = 2.0;

QProcessEnvironment programEnvironment(const QString &display)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), display);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.insert(QStringLiteral("ORVI_DISCOVERY_PORT"), QString::number(TestEnv::freeUdpPort()));
    e.insert(QStringLiteral("ORVI_TIMINGS"), QStringLiteral("tuningScreenSettle=0,startScreenSettle=0"));
    e.remove(QStringLiteral("QT_LOGGING_RULES"));
    return e;
}

double launch(FirstWindowClock &clock, const QProcessEnvironment &environment, const QString &program,
              const QStringList &arguments)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const double ms = clock.Launch(p, program, arguments);
    EndProgram(p);
    return ms;
}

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
    FirstWindowClock clock(display.name());
    if (!clock.ok()) {
        std::printf("cannot watch the display %s\n", qPrintable(display.name()));
        return 2;
    }

    // The console asks its engine for the network interfaces while it starts.
    const quint16 port = TestEnv::freePort();
    QProcess engine;
    engine.setStandardOutputFile(QProcess::nullDevice());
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

    const QProcessEnvironment environment = programEnvironment(display.name());
    const QStringList consoleArguments{"-i", "1", "-ip", "127.0.0.1", "-port", QString::number(port), "-status",
                                       "Offline"};
    const QString console = ProgramPath("ORVI_BENCH_CONSOLE", ORVI_CONSOLE);
    const QString manager = ProgramPath("ORVI_BENCH_MANAGER", ORVI_MANAGER);
    QVector<double> bareBesideConsole, consoleMs, bareBesideManager, managerMs;
    // One round first that only fills the file caches.
    for (int round = 0; round <= Rounds; ++round) {
        const double b1 = launch(clock, environment, ORVI_BARE_WINDOW, {});
        const double c = launch(clock, environment, console, consoleArguments);
        const double b2 = launch(clock, environment, ORVI_BARE_WINDOW, {});
        const double m = launch(clock, environment, manager, {});
        if (b1 < 0 || c < 0 || b2 < 0 || m < 0) {
            std::printf("a program showed no window (bare %.0f, console %.0f, bare %.0f, manager %.0f ms)\n", b1, c,
                        b2, m);
            EndProgram(engine);
            return 2;
        }
        if (round == 0)
            continue;
        bareBesideConsole << b1;
        consoleMs << c;
        bareBesideManager << b2;
        managerMs << m;
    }
    EndProgram(engine);

    const double floorC = Median(bareBesideConsole), figureC = Median(consoleMs);
    const double floorM = Median(bareBesideManager), figureM = Median(managerMs);
    std::printf("start to first window, median of %d alternating runs on Xvfb:\n", Rounds);
    std::printf("  console (ORVIProfessional):          %7.1f ms\n", figureC);
    std::printf("  bare Qt window beside it:            %7.1f ms\n", floorC);
    std::printf("  ratio:                               %7.2f   (aim <= %.1f)\n", figureC / floorC, ConsoleAim);
    std::printf("  manager (ORVIManager), waits off:    %7.1f ms\n", figureM);
    std::printf("  bare Qt window beside it:            %7.1f ms\n", floorM);
    std::printf("  ratio:                               %7.2f   (aim <= %.1f)\n", figureM / floorM, ManagerAim);
    return 0;
}
