/*
 * Runs one StationStandin as a command-line program and prints what reaches it while the event
 * loop runs. The options are read into StationStandin::Options and checked before the station is
 * built. Once it has started, the signals of its processing program, service and engines are tied
 * to print(). Those parts are reached through pointers that are null when not served, so each is
 * tested before it is connected. Bad options end the program with code 2, a failed start with code
 * 1.
 */
#include "StationStandin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <cstdio>

namespace {
// An empty variable counts as unset. The result becomes the default of an option, so the command
// line wins over the environment and the environment over `fallback`.
QString envOr(const char *name, const char *fallback)
{
    return qEnvironmentVariableIsEmpty(name) ? QString::fromLatin1(fallback) : qEnvironmentVariable(name);
}

// The FTP settings carry a password; the printed log never shows it.
QByteArray printable(QByteArray command)
{
    while (command.endsWith('\0'))
        command.chop(1);
    if (!command.startsWith("SERVICE_FTP_SETTINGS,"))
        return command;
    // Piece 0 is the command name, so index 4 is the fourth value:
    // "SERVICE_FTP_SETTINGS,a,b,c,d,e" is printed with "****" in place of d. With four pieces or
    // fewer there is nothing to replace.
    QList<QByteArray> fields = command.split(',');
    if (fields.size() > 4)
        fields[4] = "****";
    return fields.join(',');
}

// Flushes after each entry, because output to a pipe or file is otherwise held back in blocks and
// entries would show up late.
void print(const QString &what)
{
    std::printf("%s %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)), qPrintable(what));
    std::fflush(stdout);
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Stand-in for a station: discovery datagrams, framed station messages, service commands and engines.");
    parser.addHelpOption();
    parser.addOption({"address", "The station's own address.", "address", "127.0.0.2"});
    parser.addOption({"instances", "Engine instances running (0 to 16).", "n", "0"});
    parser.addOption({"demo", "Moving levels; instance 1 goes on and off a call."});
    parser.addOption({"id", "Station identifier (at most 15 characters).", "id"});
    parser.addOption({"target", "Where the discovery datagrams go.", "address", "127.0.0.1"});
    parser.addOption({"discovery-port", "UDP port of the discovery datagrams.", "port",
                      envOr("ORVI_DISCOVERY_PORT", "37589")});
    parser.addOption({"interval", "Milliseconds between two announcements.", "ms", "1000"});
    parser.addOption({"message-port", "TCP port of the framed station messages (0: none).", "port", "34852"});
    parser.addOption({"service-port", "TCP port of the service commands (0: none).", "port",
                      envOr("ORVI_SERVICE_PORT", "34851")});
    parser.addOption({"engine-base", "The engine of instance n listens on this port + n (0: no engines).", "port",
                      envOr("ORVI_ENGINE_BASE_PORT", "36874")});
    parser.addOption({"processing-port", "TCP port of the channels' processing program (0: a free port, -1: none).",
                      "port", "0"});
    parser.addOption({"keep-open", "The service and the engines leave each connection open after answering, "
                                   "until the caller closes it."});
    parser.process(app);

    StationStandin::Options o;
    o.address = QHostAddress(parser.value("address"));
    o.instances = parser.value("instances").toInt();
    o.demo = parser.isSet("demo");
    o.stationId = parser.value("id").toLatin1();
    o.target = QHostAddress(parser.value("target"));
    o.discoveryPort = quint16(parser.value("discovery-port").toUInt());
    // Text that is not a number reads as 0, which the lower bound turns into 10 ms.
    o.intervalMs = qMax(10, parser.value("interval").toInt());
    o.messagePort = quint16(parser.value("message-port").toUInt());
    o.servicePort = quint16(parser.value("service-port").toUInt());
    o.engineBase = parser.value("engine-base").toInt();
    o.processingPort = parser.value("processing-port").toInt();
    // Text that is no address has no IPv4 protocol and is refused by the same test as an IPv6
    // address. The engine base stops at 65519, since instance 16 listens on base + 16 = 65535, the
    // last port there is.
    if (o.address.protocol() != QAbstractSocket::IPv4Protocol || o.stationId.size() > 15 || o.instances < 0
        || o.instances > 16 || o.engineBase < 0 || o.engineBase > 65535 - 16 || o.processingPort < -1
        || o.processingPort > 65535) {
        std::fprintf(stderr, "orvi-station-standin: bad --address, --id, --instances, --engine-base or --processing-port\n");
        return 2;
    }

    StationStandin station(o);
    // Connected without a context object, so the lambda runs on the thread that emits the signal,
    // not on the main thread.
    QObject::connect(&station, &StationStandin::messageReceived, [&station](int type, const QByteArray &id) {
        const QList<StationStandin::LogEntry> log = station.log();
        const QString fields = log.isEmpty() ? QString() : log.last().decoded;
        // The last two values go in with one arg() call, so a percent sign in the identifier is
        // not taken for the next place marker. The replacement indents every field line below the
        // heading.
        print(QStringLiteral("message type %1 for %2\n  %3")
                  .arg(type)
                  .arg(QString::fromLatin1(id), QString(fields).replace('\n', QLatin1String("\n  "))));
    });
    if (!station.start()) {
        std::fprintf(stderr, "orvi-station-standin: cannot use %s (message port %u, service port %u, engines %d+n): %s\n",
                     qPrintable(o.address.toString()), unsigned(o.messagePort), unsigned(o.servicePort), o.engineBase,
                     qPrintable(station.errorString()));
        return 1;
    }
    station.setKeepOpen(parser.isSet("keep-open"));
    if (ProcessingStandin *processing = station.processing()) {
        QObject::connect(processing, &ProcessingStandin::requestReceived, [](int code, const QString &fields) {
            print(QStringLiteral("processing request %1\n  %2")
                      .arg(code)
                      .arg(QString(fields).replace('\n', QLatin1String("\n  "))));
        });
        // With --processing-port 0 the system picks the port, and this line is where the user
        // learns it.
        print(QStringLiteral("processing program on port %1").arg(processing->port()));
    }
    if (EngineStandin *service = station.service())
        QObject::connect(service, &EngineStandin::received, [](const QByteArray &command) {
            print(QStringLiteral("service: ") + QString::fromLatin1(printable(command)));
        });
    for (int n = 1; n <= 16; ++n)
        if (EngineStandin *engine = station.engine(n))
            QObject::connect(engine, &EngineStandin::received, [n](const QByteArray &command) {
                print(QStringLiteral("engine %1: %2").arg(n).arg(QString::fromLatin1(command)));
            });
    // Printed only after start() has succeeded, so a script can wait for this line before it
    // connects.
    std::printf("%s station %s on %s announcing to %s:%u\n",
                qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)), station.stationId().constData(),
                qPrintable(o.address.toString()), qPrintable(o.target.toString()), unsigned(o.discoveryPort));
    std::fflush(stdout);
    return app.exec();
}
