#include "TraceLog.h"

#include "Paths.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QTime>
#include <QUrl>

bool CriticalLogging = true;

QString GetTempFolderPath()
{
    return Paths::tempFolder();
}

QString FrontendLogPath()
{
    return GetTempFolderPath() + "_ORVIFrontend.log";
}

void WriteFrontendLog(const QString &line)
{
    QFile file(FrontendLogPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line.toLatin1());
}

QString TraceLine(int lineNumber, const QString &place, const QString &message)
{
    QString line = "This time at " + QTime::currentTime().toString("hh:mm:ss") + " at line number: "
                   + QString::number(lineNumber) + place + message;
    // Every entry is a line of its own, also where a message brings no line feed.
    if (!line.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');
    return line;
}

void TraceCritical(int lineNumber, const QString &place, const QString &message)
{
    if (CriticalLogging)
        WriteFrontendLog(TraceLine(lineNumber, place, message));
}

void TraceVerbose(int lineNumber, const QString &place, const QString &message)
{
    if (!CriticalLogging)
        WriteFrontendLog(TraceLine(lineNumber, place, message));
}

void OnCriticalLoggingToggled(QAction *critical, QAction *verbose)
{
    CriticalLogging = critical->isChecked();
    verbose->setChecked(!CriticalLogging);
}

void OnVerboseLoggingToggled(QAction *critical, QAction *verbose)
{
    CriticalLogging = !verbose->isChecked();
    critical->setChecked(CriticalLogging);
}

void OpenOrviHelp()
{
    const QString path = QCoreApplication::applicationDirPath() + "/OrviSTLHelp.chm";
    if (QFile::exists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
