#include "DemoStation.h"
#include "EngineStandin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

namespace {
// The login command carries a password; the printed log never shows it.
QByteArray printable(const QByteArray &command)
{
    if (EngineStandin::codeOf(command) != "0")
        return command;
    QList<QByteArray> fields = command.split('$');
    // The password is the third field: "0$ann$pw$1" prints as "0$ann$****$1". A login command with
    // fewer fields has none to hide and stays as it is.
    if (fields.size() > 2)
        fields[2] = "****";
    return fields.join('$');
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Stand-in for the ORVI engine process.");
    parser.addHelpOption();
    parser.addOption({"port", "TCP port to listen on.", "port", "36875"});
    parser.addOption({"address", "Address to listen on.", "address", "127.0.0.1"});
    parser.addOption({"demo", "Answer like a demo station: login, contacts, presence, levels, calls."});
    parser.addOption({"keep-open", "Leave each connection open after answering, until the caller closes it."});
    parser.addOption({"ack-one", "Acknowledge with one digit (\"1\", \"0\") instead of two (\"01\", \"00\")."});
    parser.addOption({"reply-gap", "Write each reply this many milliseconds after its acknowledgement.", "ms"});
    parser.addOption({"state", "With --demo: keep what the console tells the station in FILE across restarts.", "file"});
    parser.addOption({"ring", "With --demo: a call placed rings this many milliseconds before the callee takes it.", "ms"});
    parser.process(app);

    EngineStandin engine;
    DemoStation demo;
    QString stateError;
    // The file is touched only when --state is given. A failure is reported but does not end the
    // program.
    if (parser.isSet("state") && !demo.keepStateIn(parser.value("state"), &stateError))
        std::fprintf(stderr, "orvi-engine-standin: %s holds no state to take back (%s); starting afresh\n",
                     qPrintable(parser.value("state")), qPrintable(stateError));
    // A negative value would make setRing() ring without end, so it is raised to 0, as is text
    // that is no number: the callee then takes the call at once.
    if (parser.isSet("ring"))
        demo.setRing(qMax(0, parser.value("ring").toInt()));
    engine.setKeepOpen(parser.isSet("keep-open"));
    engine.setAckOne(parser.isSet("ack-one"));
    // 0 is not the same as leaving the option out: the acknowledgement is still flushed on its own
    // and the reply written from a timer, whereas the unset -1 writes both together.
    if (parser.isSet("reply-gap"))
        engine.setReplyGap(qMax(0, parser.value("reply-gap").toInt()));
    // Without --demo no responder is set, and every command is accepted with "01" and no reply.
    if (parser.isSet("demo"))
        engine.setResponder([&demo](const QByteArray &command) { return demo.respond(command); });
    // There is no context object, so the lambda runs directly on the engine's server thread. The
    // flush makes each line appear at once, also when the output goes to a pipe or file.
    QObject::connect(&engine, &EngineStandin::received, [](const QByteArray &command) {
        std::printf("%s %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)),
                    printable(command).constData());
        std::fflush(stdout);
    });
    if (!engine.start(quint16(parser.value("port").toUInt()), QHostAddress(parser.value("address")))) {
        std::fprintf(stderr, "orvi-engine-standin: cannot listen on %s:%s\n", qPrintable(parser.value("address")),
                     qPrintable(parser.value("port")));
        return 1;
    }
    return app.exec();
}
