// Start to first window of the two programs, each beside a bare Qt window started
// in the same way, on the bench's own X server: from the start of the process until
// its first top-level window has been drawn. The runs alternate (bare, console,
// bare, manager, ...), so a machine that gets busier meanwhile weighs on both
// sides. The manager's fixed start-up waits (1500 ms and 1000 ms) are taken off
// through the timing table; everything else of its start runs as it is. The bare
// window draws as both programs do (raster, no OpenGL set-up); with ORVI_BENCH_GL_FLOOR
// set it keeps Qt's OpenGL set-up instead, for a comparison by hand.
#include "BenchSupport.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QThread>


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
              const QStringList &arguments = QStringList())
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
    if (!display.ok())
        return CannotMeasure(QStringLiteral("no X server (Xvfb) could be started"));
    FirstWindowClock clock(display.name());
    if (!clock.ok())
        return CannotMeasure(QStringLiteral("cannot watch the display %1").arg(display.name()));
    const bool glFloor = qEnvironmentVariableIsSet("ORVI_BENCH_GL_FLOOR");
    const QStringList bareArguments = glFloor ? QStringList{"--gl"} : QStringList();

    // The console asks its engine for the network interfaces while it starts.
    const quint16 port = TestEnv::freePort();
    QProcess engine;
    engine.setStandardOutputFile(QProcess::nullDevice());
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

    const QProcessEnvironment environment = programEnvironment(display.name());
    const QStringList consoleArguments{"-i", "1", "-ip", "127.0.0.1", "-port", QString::number(port), "-status",
                                       "Offline"};
    const QString console = ProgramPath("ORVI_BENCH_CONSOLE", ORVI_CONSOLE);
    const QString manager = ProgramPath("ORVI_BENCH_MANAGER", ORVI_MANAGER);
    QVector<double> bareBesideConsole, consoleMs, bareBesideManager, managerMs;
    // One round first that only fills the file caches.
    for (int round = 0; round <= Rounds; ++round) {
        const double b1 = launch(clock, environment, ORVI_BARE_WINDOW, bareArguments);
        const double c = launch(clock, environment, console, consoleArguments);
        const double b2 = launch(clock, environment, ORVI_BARE_WINDOW, bareArguments);
        const double m = launch(clock, environment, manager);
        if (b1 < 0 || c < 0 || b2 < 0 || m < 0) {
            EndProgram(engine);
            return CannotMeasure(QStringLiteral("a program showed no window (bare %1, console %2, bare %3, "
                                                "manager %4 ms)")
                                     .arg(b1, 0, 'f', 0)
                                     .arg(c, 0, 'f', 0)
                                     .arg(b2, 0, 'f', 0)
                                     .arg(m, 0, 'f', 0));
        }
        if (round == 0)
            continue;
        bareBesideConsole << b1;
        consoleMs << c;
        bareBesideManager << b2;
        managerMs << m;
    }
    EndProgram(engine);

    const QString floor = glFloor ? QStringLiteral("bare Qt window, OpenGL set-up kept")
                                  : QStringLiteral("bare Qt window, raster");
    BenchReport report(QStringLiteral("start to first window, median of %1 alternating runs on Xvfb; the floor "
                                      "draws %2:")
                           .arg(Rounds)
                           .arg(glFloor ? QStringLiteral("with Qt's OpenGL set-up (ORVI_BENCH_GL_FLOOR)")
                                        : QStringLiteral("raster, as both programs do")));
    report.Compare(QStringLiteral("console (ORVIProfessional)"), Median(consoleMs), floor, Median(bareBesideConsole),
                   QStringLiteral("ms"), ConsoleAim);
    report.Compare(QStringLiteral("manager (ORVIManager), fixed waits off"), Median(managerMs), floor,
                   Median(bareBesideManager), QStringLiteral("ms"), ManagerAim);
    return report.Finish();
}
