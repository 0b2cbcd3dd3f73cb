// What 100 stations announcing once a second, each with 16 instances, cost the
// manager with one station open and its instance table refreshing, beside what a
// bare datagram receiver spends on the same traffic. The stations run in a child
// process (this program with "--stations PORT"), so only the receiving side is
// measured.

#include "ManagerStart.h"
#include "PlayController.h"
#include "Program.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationStandin.h"
#include "TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int StationCount = 100;
constexpr int MeasureSeconds = 10;

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU of this process over the measuring time, in % of one core.
double measure()
{
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(MeasureSeconds * 1000);
    return 100.0 * (cpuSeconds() - before) / (wall.nsecsElapsed() / 1e9);
}

int runStations(quint16 port)
{
    std::vector<std::unique_ptr<StationStandin>> stations;
    for (int i = 0; i < StationCount; ++i) {
        StationStandin::Options o;
        o.address = QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i));
        o.instances = 16;
        o.demo = true;
        o.discoveryPort = port;
        o.messagePort = 0;
        stations.push_back(std::make_unique<StationStandin>(o));
        if (!stations.back()->start())
            return 2;
    }
    return QCoreApplication::exec();
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--stations")
        return runStations(quint16(QByteArray(argv[2]).toUInt()));

    TestEnv env;
    const quint16 port = TestEnv::freeUdpPort();
    qputenv("ORVI_DISCOVERY_PORT", QByteArray::number(port));
    QProcess stations;
    stations.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stations.setStandardOutputFile(QProcess::nullDevice());
    stations.start(QCoreApplication::applicationFilePath(), {"--stations", QString::number(port)});
    if (!stations.waitForStarted(5000))
        return 2;

    // A bare receiver on the same traffic.
    double bare = 0;
    int datagrams = 0;
    {
        QUdpSocket socket;
        socket.bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
        QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
            while (socket.hasPendingDatagrams()) {
                socket.receiveDatagram(15001);
                ++datagrams;
            }
        });
        QTest::qWait(2000);
        datagrams = 0;
        bare = measure();
    }

    Program::set(OrviProgram::Manager);
    BuildTuningScreen();
    ServerDialog *window = BuildMainWindow();
    window->show();
    if (!QTest::qWaitFor([] { return Stations().serverList.size() >= StationCount; }, 20000)) {
        std::printf("only %d stations were heard\n", int(Stations().serverList.size()));
        stations.kill();
        stations.waitForFinished(5000);
        return 2;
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
    const double manager = measure();

    stations.kill();
    stations.waitForFinished(5000);
    ReleaseManager();

    std::printf("datagrams per second:                     %.1f\n", double(datagrams) / MeasureSeconds);
    std::printf("bare datagram receiver:                   %.2f %% of one core\n", bare);
    std::printf("manager, station open (%2d instance rows): %.2f %% of one core\n", rows, manager);
    const bool ok = rows == 16 && manager < 5.0;
    std::printf("%s\n", ok ? "within aim (manager < 5 %)" : "AIM MISSED");
    return ok ? 0 : 1;
}
