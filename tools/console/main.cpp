// A stand-in for the operator console as the manager starts it: it notes its
// command line, shows a small window and serves the console's local socket, and
// notes every time the manager brings it to the front. The notes go, one line
// each with a time stamp, to the file named by ORVI_CONSOLE_STANDIN_LOG (or to
// standard output):
//   <stamp> started <pid> <argument>|<argument>|...
//   <stamp> serving <pid>          (its local socket takes the manager's requests,
//                                   and a request to end is heard from then on)
//   <stamp> raised <pid>
//   <stamp> asked to end <pid>   (SIGTERM, SIGINT or SIGHUP: it ends with 0)

#include "ConsoleWindowLink.h"
#include "QuitSignals.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <cstdio>

namespace {
void note(const QString &line)
{
    const QByteArray text =
        (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + ' ' + line + '\n').toUtf8();
    QFile log(qEnvironmentVariable("ORVI_CONSOLE_STANDIN_LOG"));
    if (!log.fileName().isEmpty() && log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        log.write(text);
        return;
    }
    std::fputs(text.constData(), stdout);
    std::fflush(stdout);
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    note("started " + pid + ' ' + arguments.join('|'));

    // The instance follows "-i", the station "-ip", as the console reads them.
    const int at = arguments.indexOf(QStringLiteral("-i"));
    const int instance = at >= 0 ? arguments.value(at + 1).toInt() : 0;
    const int ip = arguments.indexOf(QStringLiteral("-ip"));
    const QString station = ip >= 0 ? arguments.value(ip + 1) : QString();
    QLabel window(QStringLiteral("Console stand-in, instance %1").arg(instance));
    window.show();
    // Asked to end (SIGTERM, SIGINT, SIGHUP), it ends as a console does, with 0.
    QuitSignals::Install([&pid] {
        note("asked to end " + pid);
        QCoreApplication::exit(0);
    });
    ConsoleWindowServer server(&window);
    QObject::connect(&server, &ConsoleWindowServer::Raised, [&pid] { note("raised " + pid); });
    if (instance >= 1 && instance <= 16 && server.Listen(station, instance))
        note("serving " + pid);
    const int status = app.exec();
    QuitSignals::Remove();
    return status;
}
