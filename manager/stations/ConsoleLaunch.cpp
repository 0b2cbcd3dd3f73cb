#include "ConsoleLaunch.h"

#include "Config.h"
#include "Ports.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace ConsoleLaunch {

const char *const ProgramName = "ORVIProGUI";

QStringList Arguments(int instance, const QString &address, const QString &state)
{
    return {QStringLiteral("-i"), QString::number(instance), QStringLiteral("-ip"), address, QStringLiteral("-port"),
            QString::number(Ports::engineBase() + instance), QStringLiteral("-status"), state};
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
