#include "TestEnv.h"

#include "Config.h"
#include "Timings.h"

#include <QDir>
#include <QTcpServer>
#include <QUdpSocket>

TestEnv::TestEnv()
{
    QDir().mkpath(appData());
    QDir().mkpath(commonData());
    QDir().mkpath(documents());
    qputenv("ORVI_HOME", appData().toLocal8Bit());
    qputenv("ORVI_COMMON_DATA", commonData().toLocal8Bit());
    qputenv("ORVI_DOCUMENTS", documents().toLocal8Bit());
    qputenv("ORVI_CONFIG", (root() + "/orvi.conf").toLocal8Bit());
}

TestEnv::~TestEnv()
{
    Config::clearOverrides();
    Timings::reset();
}

quint16 TestEnv::freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

quint16 TestEnv::freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    return s.localPort();
}

quint16 TestEnv::freePortBlock(int count)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        const quint16 first = freePort();
        if (first == 0 || first > 65535 - count)
            continue;
        bool free = true;
        for (int i = 0; i < count && free; ++i) {
            QTcpServer s;
            free = s.listen(QHostAddress::AnyIPv4, quint16(first + i));
        }
        if (free)
            return first;
    }
    return 0;
}
