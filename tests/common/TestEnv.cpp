#include "TestEnv.h"

#include "Config.h"
#include "DesktopFonts.h"
#include "Timings.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUdpSocket>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

TestEnv::TestEnv()
{
    QDir().mkpath(appData());
    QDir().mkpath(commonData());
    QDir().mkpath(documents());
    qputenv("ORVI_HOME", appData().toLocal8Bit());
    qputenv("ORVI_COMMON_DATA", commonData().toLocal8Bit());
    qputenv("ORVI_DOCUMENTS", documents().toLocal8Bit());
    qputenv("ORVI_CONFIG", (root() + "/orvi.conf").toLocal8Bit());
    // Windows under test draw their texts with the faces the programs use.
    DesktopFonts::Install();
    // and are placed as the programs place them.
    PlaceFramelessWindowsOnShow();
}

TestEnv::~TestEnv()
{
    Config::clearOverrides();
    Timings::reset();
}

namespace {

// Ports are drawn below the kernel's ephemeral range (32768 and up), from which the
// outgoing connections of tests running beside this one are numbered, and each is
// reserved for this test process by a lock file: a port is often chosen seconds
// before a stand-in binds it, and no other test may choose it meanwhile. A
// reservation whose process has ended is free again.
constexpr int FirstPort = 20000;
constexpr int PortCount = 12000;

quint16 candidate()
{
    return quint16(FirstPort + QRandomGenerator::global()->bounded(PortCount));
}

const QString &reservations()
{
    static const QString dir = QDir::tempPath() + QStringLiteral("/orvi-test-ports");
    return dir;
}

QByteArray reservationPath(quint16 port)
{
    return QFile::encodeName(reservations() + QLatin1Char('/') + QString::number(port));
}

bool reserve(quint16 port)
{
    QDir().mkpath(reservations());
    const QByteArray path = reservationPath(port);
    QFile held(QString::fromLocal8Bit(path));
    if (held.open(QIODevice::ReadOnly)) {
        const qint64 pid = held.readAll().trimmed().toLongLong();
        held.close();
        if (pid == qint64(::getpid()) || (pid > 0 && ::kill(pid_t(pid), 0) == 0))
            return false;
        QFile::remove(held.fileName());
    }
    const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd < 0)
        return false;
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const bool written = ::write(fd, pid.constData(), size_t(pid.size())) == pid.size();
    ::close(fd);
    return written;
}

void release(quint16 port)
{
    QFile held(QString::fromLocal8Bit(reservationPath(port)));
    if (!held.open(QIODevice::ReadOnly))
        return;
    const bool ours = held.readAll().trimmed().toLongLong() == qint64(::getpid());
    held.close();
    if (ours)
        held.remove();
}

bool freeTcp(quint16 port)
{
    QTcpServer s;
    return s.listen(QHostAddress::AnyIPv4, port);
}

}

quint16 TestEnv::freePort()
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        const quint16 port = candidate();
        if (freeTcp(port) && reserve(port))
            return port;
    }
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

quint16 TestEnv::freeUdpPort()
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        const quint16 port = candidate();
        QUdpSocket s;
        if (s.bind(QHostAddress(QHostAddress::AnyIPv4), port) && reserve(port))
            return port;
    }
    QUdpSocket s;
    s.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    return s.localPort();
}

quint16 TestEnv::freePortBlock(int count)
{
    if (count < 1 || count > PortCount)
        return 0;
    // One walk through the whole range from a random place: the ports that tests
    // beside this one reserved lie scattered, and a few random tries find no gap
    // long enough between them once they are many. A run that breaks gives its
    // ports back at once.
    const int from = QRandomGenerator::global()->bounded(PortCount);
    int run = 0;   // ports reserved in a row, up to the one before `end`
    auto giveBack = [&run](int end) {
        releasePorts(quint16(FirstPort + end - run), run);
        run = 0;
    };
    for (int step = 0; step < PortCount + count; ++step) {
        const int offset = (from + step) % PortCount;
        if (offset == 0)
            giveBack(PortCount);   // a block does not wrap round
        const quint16 port = quint16(FirstPort + offset);
        if (freeTcp(port) && reserve(port)) {
            if (++run == count)
                return quint16(port - count + 1);
        } else {
            giveBack(offset);
        }
    }
    giveBack((from + PortCount + count - 1) % PortCount + 1);
    return 0;
}

void TestEnv::releasePorts(quint16 first, int count)
{
    for (int i = 0; i < count; ++i)
        release(quint16(first + i));
}
