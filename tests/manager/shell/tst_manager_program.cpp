// The ORVIManager program itself, started as the operator starts it, hears a
// stand-in station program on the network.

#include "TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTest>

class TestManagerProgram : public QObject
{
    Q_OBJECT
private slots:
    void hearsStation();
};

void TestManagerProgram::hearsStation()
{
    TestEnv env;
    // Every port the two programs use is a free one, so the test passes beside a
    // running manager and its stand-in stations.
    const QString discovery = QString::number(TestEnv::freeUdpPort());
    const QString message = QString::number(TestEnv::freePort());
    const QString service = QString::number(TestEnv::freePort());
    // The stand-in station listens for all its sixteen engines whatever the
    // instance count: the whole block is taken, so no other port lies in it.
    const quint16 engines = TestEnv::freePortBlock(17);
    QVERIFY2(engines, "no 17 consecutive free ports for the engines");
    const QString engineBase = QString::number(engines);
    QFile config(env.root() + "/orvi.conf");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[Station]\nMessagePort=" + message.toLatin1() + "\n");
    config.close();
    QProcess station;
    station.start(QStringLiteral(ORVI_STATION_STANDIN),
                  {"--address", "127.0.0.2", "--instances", "1", "--discovery-port", discovery, "--message-port",
                   message, "--service-port", service, "--engine-base", engineBase, "--interval", "50"});
    QVERIFY(station.waitForStarted());

    QProcess manager;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("ORVI_DISCOVERY_PORT"), discovery);
    e.insert(QStringLiteral("ORVI_SERVICE_PORT"), service);
    e.insert(QStringLiteral("ORVI_ENGINE_BASE_PORT"), engineBase);
    e.insert(QStringLiteral("ORVI_TIMINGS"), QStringLiteral("tuningScreenSettle=0,startScreenSettle=0"));
    manager.setProcessEnvironment(e);
    manager.start(QStringLiteral(ORVI_MANAGER_PROGRAM), QStringList());
    QVERIFY(manager.waitForStarted());
    // A failed wait leaves what both programs said, and ends them at once.
    auto onFailure = qScopeGuard([&] {
        if (!QTest::currentTestFailed())
            return;
        qWarning().noquote() << "station stand-in said:" << station.readAllStandardOutput()
                             << station.readAllStandardError() << "state" << station.state();
        qWarning().noquote() << "manager said:" << manager.readAllStandardOutput() << manager.readAllStandardError()
                             << "state" << manager.state();
        manager.kill();
        station.kill();
        manager.waitForFinished();
        station.waitForFinished();
    });

    QFile servers(env.commonData() + "/JUXLabs/ORVIManager/Servers.ini");
    auto content = [&servers] {
        if (!servers.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray c = servers.readAll();
        servers.close();
        return c;
    };
    QTRY_COMPARE(content(), QByteArray("orviStation002 127.0.0.2\n"));
    QCOMPARE(manager.state(), QProcess::Running);
    manager.kill();
    station.kill();
    manager.waitForFinished();
    station.waitForFinished();
}

QTEST_MAIN(TestManagerProgram)
#include "tst_manager_program.moc"
