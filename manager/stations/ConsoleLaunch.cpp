#include "ConsoleLaunch.h"

#include "Config.h"
#include "Ports.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ConsoleLaunch {

const char *const ProgramName = "ORVIProGUI";

QStringList Arguments(int instance, const QString &address, const QString &state)
{
    return {QStringLiteral("-i"), QString::number(instance), QStringLiteral("-ip"), address, QStringLiteral("-port"),
            QString::number(Ports::engineBase() + instance), QStringLiteral("-status"), state};
}

bool RunsConsoleOf(qint64 pid, int instance, const QString &address)
{
    // The system's record of the arguments the process was started with: they
    // end with a NUL each, the program first. A console reads them only when
    // there are exactly eight.
    QFile record(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (pid <= 0 || !record.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> given = record.readAll().split('\0');
    if (given.size() != 10 || !given.constLast().isEmpty())
        return false;
    const QStringList wanted = Arguments(instance, address, QString());
    for (int i = 0; i < 6; ++i)
        if (QString::fromLocal8Bit(given.at(i + 1)) != wanted.at(i))
            return false;
    return true;
}

QString Program()
{
    auto executable = [](const QString &path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    const QString configured = Config::text(QStringLiteral("Manager/ConsoleProgram"), QString());
    if (!configured.isEmpty())
        return executable(configured) ? configured : QString();
    const QString beside = QCoreApplication::applicationDirPath() + '/' + QLatin1String(ProgramName);
    if (executable(beside))
        return beside;
    return QStandardPaths::findExecutable(QString::fromLatin1(ProgramName));
}

}
