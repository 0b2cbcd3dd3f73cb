// What 100 stations announcing once a second, each with 16 instances, cost the
// manager with one station open and its instance table refreshing, beside a bare
// datagram receiver that takes the same traffic at the same time: every station
// announces itself twice, once to the manager and once to the receiver. The
// stations run in a child process and the receiver in another, so only the
// manager's side is measured here. The manager runs on the bench's own X server.
#include "BenchSupport.h"
#include "ManagerStart.h"
#include "PlayController.h"
#include "Program.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationStandin.h"
#include "TestEnv.h"
#include "XDrawing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int StationCount = 100;
constexpr int MeasureSeconds = 20;
constexpr double AimRatio = 2.0;

// Counted as the bare receiver's is, so that the two figures compare.
double ownCpuSeconds()
{
    return ProcessCpuSeconds(QCoreApplication::applicationPid());
}

int runStations(const QList<quint16> &ports)
{
    std::vector<std::unique_ptr<StationStandin>> stations;
    for (int i = 0; i < StationCount; ++i) {
        for (quint16 port : ports) {
            StationStandin::Options o;
            o.address = QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i));
            o.instances = 16;
            o.demo = true;
            o.discoveryPort = port;
            o.messagePort = 0;
            stations.push_back(std::make_unique<StationStandin>(o));
        }
    }
    // Stations that run apart announce at times of their own: the starts are
    // spread over one interval, so that neither receiver gets all hundred
    // datagrams at one instant (more than a socket's buffer holds), and both
    // receivers get each station's datagram at the same moment.
    const int pairs = int(stations.size()) / int(ports.size());
    for (int i = 0; i < pairs; ++i) {
        QTimer::singleShot(i * 1000 / pairs, [&stations, i, n = int(ports.size())] {
            for (int k = 0; k < n; ++k)
                if (!stations[size_t(i * n + k)]->start())
                    QCoreApplication::exit(2);
        });
    }
    return QCoreApplication::exec();
}

}

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--stations") {
        QCoreApplication app(argc, argv);
        return runStations({quint16(QByteArray(argv[2]).toUInt()), quint16(QByteArray(argv[3]).toUInt())});
    }

    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay);
    if (display->ok()) {
        qputenv("DISPLAY", display->name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        std::printf("no X server (Xvfb): the manager runs on the offscreen platform\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // As the manager makes its application object.
    const bool drawingChosen = DrawThroughRequests();
    QApplication app(argc, argv);
    DrawThroughRequestsDone(drawingChosen);
    TestEnv env;
    const quint16 managerPort = TestEnv::freeUdpPort();
    quint16 barePort = TestEnv::freeUdpPort();
    while (barePort == managerPort)
        barePort = TestEnv::freeUdpPort();
    qputenv("ORVI_DISCOVERY_PORT", QByteArray::number(managerPort));

    QProcess bare;
    bare.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bare.start(ORVI_BARE_RECEIVER, {QString::number(barePort)});
    QProcess stations;
    stations.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stations.setStandardOutputFile(QProcess::nullDevice());
    stations.start(QCoreApplication::applicationFilePath(),
                   {"--stations", QString::number(managerPort), QString::number(barePort)});
    if (!bare.waitForStarted(5000) || !stations.waitForStarted(5000))
        return CannotMeasure(QStringLiteral("the bare receiver or the stations did not start"));

    Program::set(OrviProgram::Manager);
    BuildTuningScreen();
    ServerDialog *window = BuildMainWindow();
    window->show();
    if (!QTest::qWaitFor([] { return Stations().serverList.size() >= StationCount; }, 30000)) {
        const int heard = int(Stations().serverList.size());
        EndProgram(stations);
        EndProgram(bare);
        return CannotMeasure(QStringLiteral("only %1 stations were heard").arg(heard));
    }
    // Let the tiles settle, then open the first station.
    QTest::qWait(6000);
    QToolButton *tile = nullptr;
    for (int row = 0; row < g_StartScreenUi.serversTable->rowCount() && !tile; ++row)
        tile = qobject_cast<QToolButton *>(g_StartScreenUi.serversTable->cellWidget(row, 1));
    if (tile)
        QTest::mouseClick(tile, Qt::LeftButton);
    QTest::qWait(2000);
    const int rows = g_StartScreenUi.channelsDetailsTable->rowCount();

    // The manager and the bare receiver over the same seconds.
    std::printf("measuring %d s\n", MeasureSeconds);
    std::fflush(stdout);
    const double manager0 = ownCpuSeconds();
    const double bare0 = ProcessCpuSeconds(bare.processId());
    QElapsedTimer wall;
    wall.start();
    {
        // The manager's own event loop, as the program runs it (a test wait would
        // add wake-ups of its own).
        QEventLoop loop;
        QTimer::singleShot(MeasureSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double managerPercent = 100.0 * (ownCpuSeconds() - manager0) / seconds;
    const double barePercent = 100.0 * (ProcessCpuSeconds(bare.processId()) - bare0) / seconds;
    const bool bareRan = bare.state() == QProcess::Running;

    EndProgram(stations);
    EndProgram(bare);
    ReleaseManager();
    if (!bareRan || barePercent <= 0)
        return CannotMeasure(QStringLiteral("the bare receiver did not run through the measurement"));

    BenchReport report(QStringLiteral("%1 stations x 16 instances announcing each second, %2 s, %3:")
                           .arg(StationCount)
                           .arg(seconds, 0, 'f', 1)
                           .arg(display->ok() ? QStringLiteral("Xvfb") : QStringLiteral("offscreen")));
    report.Compare(QStringLiteral("manager, station open (%1 instance rows)").arg(rows), managerPercent,
                   QStringLiteral("bare datagram receiver"), barePercent, QStringLiteral("% of one core"), AimRatio);
    return report.Finish();
}
