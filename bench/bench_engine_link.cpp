// Cost of the engine link against the stand-in engine running as its own process
// on loopback, each figure beside the same work done in plain C (BareExchange.c)
// in the same run: the median time and processor time of one exchange, the two
// alternating so that a machine that gets busier weighs on both, and the
// processor time the status poll takes while it runs beside a plain C poll of the
// same command at the same pause.
#include "BareExchange.h"
#include "BenchSupport.h"
#include "EngineCommand.h"
#include "TestEnv.h"
#include "Timings.h"
#include "WorkerThreads.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <ctime>
#include <thread>

namespace {

constexpr double ExchangeAim = 1.5;    // time and processor time of one exchange
constexpr double PollAim = 1.5;        // processor time of the running status poll
constexpr int PollSeconds = 10;

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

double threadCpuSeconds()
{
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Counts the threads that have ended as well.
double processCpuSeconds()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

struct Sides {
    QVector<double> orvi, bare;
};

// `count` exchanges of the command each way, alternating; the medians of their
// times (wall) and of their processor times (cpu), in microseconds.
bool exchange(const EngineCommand::Command &command, int count, Sides &wall, Sides &cpu)
{
    const QByteArray text = command.text;
    QByteArray reply(command.replySize + 2, '\0');
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        double c = threadCpuSeconds();
        if (!EngineCommand::Send(command).accepted())
            return false;
        wall.orvi << t.nsecsElapsed() / 1e3;
        cpu.orvi << (threadCpuSeconds() - c) * 1e6;

        t.restart();
        c = threadCpuSeconds();
        if (BareExchange("127.0.0.1", EnginePort, text.constData(), reply.data(), reply.size(), 5000) < 2 ||
            reply.left(2) != "01")
            return false;
        wall.bare << t.nsecsElapsed() / 1e3;
        cpu.bare << (threadCpuSeconds() - c) * 1e6;
    }
    return true;
}

// The plain C poll: the command, then the same pause, until told to stop; its own
// processor time at the end.
void barePoll(const std::atomic<bool> &running, double *cpuSeconds, int *polls)
{
    char reply[EngineCommand::LongReplySize];
    const int pause = Timings::ms(Timings::StatusPoll);
    while (running) {
        if (BareExchange("127.0.0.1", EnginePort, "42", reply, sizeof reply, 5000) >= 2)
            ++*polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    *cpuSeconds = threadCpuSeconds();
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const quint16 port = TestEnv::freePort();
    QProcess standin;
    standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    standin.setStandardOutputFile(QProcess::nullDevice());
    standin.start(ORVI_ENGINE_STANDIN, {"--demo", "--port", QString::number(port)});
    if (!standin.waitForStarted(5000))
        return CannotMeasure(QStringLiteral("the stand-in engine did not start"));
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost("127.0.0.1", port);
        if (probe.waitForConnected(100))
            break;
        QThread::msleep(50);
    }
    EngineAddress = "127.0.0.1";
    EnginePort = port;

    struct Case {
        const char *name;
        EngineCommand::Command command;
        int count;
        Sides wall, cpu;
    };
    Case cases[] = {{"acknowledgement only (\"31\")", EngineCommand::Disconnect(), 2000, {}, {}},
                    {"status poll (\"42\")", EngineCommand::StatusPoll(), 2000, {}, {}},
                    {"login data (\"43\")", EngineCommand::GetLoginData("Online"), 500, {}, {}}};
    for (Case &c : cases) {
        if (!exchange(c.command, c.count, c.wall, c.cpu)) {
            EndProgram(standin);
            return CannotMeasure(QStringLiteral("the stand-in engine refused or did not answer %1").arg(c.name));
        }
    }

    // The status poll as the console runs it, and the plain C poll beside it.
    std::atomic<bool> bareRunning{true};
    double bareCpu = 0;
    int barePolls = 0;
    const double process0 = processCpuSeconds();
    const double main0 = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    std::thread bare(barePoll, std::cref(bareRunning), &bareCpu, &barePolls);
    g_bStatusPollRunning = true;
    g_GetCurrentStatusThread.start();
    QThread::sleep(PollSeconds);
    StopStatusPoll();
    bareRunning = false;
    bare.join();
    const double seconds = wall.nsecsElapsed() / 1e9;
    // What the process ran besides this thread and the plain C poll is the poll thread.
    const double pollCpu =
        processCpuSeconds() - process0 - (threadCpuSeconds() - main0) - bareCpu;
    EndProgram(standin);

    BenchReport report(QStringLiteral("engine link against the stand-in engine on loopback, beside plain C:"));
    for (const Case &c : cases) {
        report.Compare(QStringLiteral("%1, median of %2").arg(c.name).arg(c.count), Median(c.wall.orvi),
                       QStringLiteral("plain C"), Median(c.wall.bare), QStringLiteral("us"), ExchangeAim);
        report.Compare(QStringLiteral("  its processor time"), Median(c.cpu.orvi), QStringLiteral("plain C"),
                       Median(c.cpu.bare), QStringLiteral("us"), ExchangeAim);
    }
    report.Note(QStringLiteral("status poll running %1 s (every %2 ms; plain C polled %3 times):")
                    .arg(seconds, 0, 'f', 1)
                    .arg(Timings::ms(Timings::StatusPoll))
                    .arg(barePolls));
    report.Compare(QStringLiteral("status poll"), 100.0 * pollCpu / seconds,
                   QStringLiteral("plain C poll"), 100.0 * bareCpu / seconds, QStringLiteral("% of one core"), PollAim);
    return report.Finish();
}
