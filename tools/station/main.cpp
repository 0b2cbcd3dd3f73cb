#include "StationStandin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Stand-in for a station: discovery datagrams and framed station messages.");
    parser.addHelpOption();
    parser.addOption({"address", "The station's own address.", "address", "127.0.0.2"});
    parser.addOption({"instances", "Engine instances running (0 to 16).", "n", "0"});
    parser.addOption({"demo", "Moving levels; instance 1 goes on and off a call."});
    parser.addOption({"id", "Station identifier (at most 15 characters).", "id"});
    parser.addOption({"target", "Where the discovery datagrams go.", "address", "127.0.0.1"});
    parser.addOption({"discovery-port", "UDP port of the discovery datagrams.", "port",
                      qEnvironmentVariableIsEmpty("ORVI_DISCOVERY_PORT") ? "37589"
                                                                         : qEnvironmentVariable("ORVI_DISCOVERY_PORT")});
    parser.addOption({"interval", "Milliseconds between two announcements.", "ms", "1000"});
    parser.addOption({"message-port", "TCP port of the framed station messages (0: none).", "port", "34852"});
    parser.process(app);

    StationStandin::Options o;
    o.address = QHostAddress(parser.value("address"));
    o.instances = parser.value("instances").toInt();
    o.demo = parser.isSet("demo");
    o.stationId = parser.value("id").toLatin1();
    o.target = QHostAddress(parser.value("target"));
    o.discoveryPort = quint16(parser.value("discovery-port").toUInt());
    o.intervalMs = qMax(10, parser.value("interval").toInt());
    o.messagePort = quint16(parser.value("message-port").toUInt());
    if (o.address.protocol() != QAbstractSocket::IPv4Protocol || o.stationId.size() > 15 || o.instances < 0
        || o.instances > 16) {
        std::fprintf(stderr, "orvi-station-standin: bad --address, --id or --instances\n");
        return 2;
    }

    StationStandin station(o);
    QObject::connect(&station, &StationStandin::messageReceived, [](int type, const QByteArray &id) {
        std::printf("%s message type %d for %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)),
                    type, id.constData());
        std::fflush(stdout);
    });
    if (!station.start()) {
        std::fprintf(stderr, "orvi-station-standin: cannot use %s (message port %u)\n",
                     qPrintable(o.address.toString()), unsigned(o.messagePort));
        return 1;
    }
    std::printf("%s station %s on %s announcing to %s:%u\n",
                qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)), station.stationId().constData(),
                qPrintable(o.address.toString()), qPrintable(o.target.toString()), unsigned(o.discoveryPort));
    std::fflush(stdout);
    return app.exec();
}
