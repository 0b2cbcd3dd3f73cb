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
