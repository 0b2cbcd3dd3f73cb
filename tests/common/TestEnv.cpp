#include "TestEnv.h"

#include "Config.h"
#include "DesktopFonts.h"
#include "Timings.h"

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
quint16 candidate()
{
    return quint16(20000 + QRandomGenerator::global()->bounded(12000));
}

bool reserve(quint16 port)
{
    static const QString dir = QDir::tempPath() + QStringLiteral("/orvi-test-ports");
    QDir().mkpath(dir);
    const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + QString::number(port));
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

}

quint16 TestEnv::freePort()
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        const quint16 port = candidate();
        QTcpServer s;
        if (s.listen(QHostAddress::AnyIPv4, port) && reserve(port))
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const quint16 first = freePort();
        if (first == 0 || first > 65535 - count)
            continue;
        bool free = true;
        for (int i = 1; i < count && free; ++i) {
            QTcpServer s;
            free = s.listen(QHostAddress::AnyIPv4, quint16(first + i)) && reserve(quint16(first + i));
        }
        if (free)
            return first;
    }
    return 0;
}
