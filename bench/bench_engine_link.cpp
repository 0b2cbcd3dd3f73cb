// Cost of the engine link against the stand-in engine running as its own
// process on loopback: the median time of one exchange, and the CPU the status
// poll takes over a few seconds. Fails when an aim is missed.
#include "EngineCommand.h"
#include "TestEnv.h"
#include "WorkerThreads.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double medianExchangeMs(const EngineCommand::Command &command, int count)
{
    QVector<qint64> ns;
    ns.reserve(count);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        if (!EngineCommand::Send(command).accepted())
            return -1;
        ns << t.nsecsElapsed();
    }
    std::sort(ns.begin(), ns.end());
    return ns.at(ns.size() / 2) / 1e6;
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
        return 2;
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost("127.0.0.1", port);
        if (probe.waitForConnected(100))
            break;
        QThread::msleep(50);
    }
    EngineAddress = "127.0.0.1";
    EnginePort = port;

    const double ackOnly = medianExchangeMs(EngineCommand::Disconnect(), 2000);
    const double cpuStart = cpuSeconds();
    const double statusPoll = medianExchangeMs(EngineCommand::StatusPoll(), 2000);
    const double cpuPerPollUs = (cpuSeconds() - cpuStart) / 2000 * 1e6;
    const double loginData = medianExchangeMs(EngineCommand::GetLoginData("Online"), 500);

    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    g_bStatusPollRunning = true;
    g_GetCurrentStatusThread.start();
    QThread::sleep(5);
    StopStatusPoll();
    const double pollCpuPercent = 100.0 * (cpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);

    standin.kill();
    standin.waitForFinished(5000);

    std::printf("median exchange, acknowledgement only (\"31\"): %.3f ms\n", ackOnly);
    std::printf("median exchange, status poll (\"42\"):         %.3f ms\n", statusPoll);
    std::printf("median exchange, login data (\"43\"):          %.3f ms\n", loginData);
    std::printf("CPU of one status poll exchange:              %.1f us\n", cpuPerPollUs);
    std::printf("status poll CPU over %.1f s:                  %.3f %% of one core\n", wall.elapsed() / 1000.0,
                pollCpuPercent);
    const bool ok = ackOnly >= 0 && statusPoll >= 0 && statusPoll < 1.0 && pollCpuPercent < 0.5;
    std::printf("%s\n", ok ? "within aims (exchange < 1 ms, poll < 0.5 %)" : "AIM MISSED");
    return ok ? 0 : 1;
}
