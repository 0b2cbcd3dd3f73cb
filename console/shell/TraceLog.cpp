#include "TraceLog.h"

#include "MessageKind.h"
#include "Paths.h"
#include "PlainText.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMutex>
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
    // Every entry is one line: the line feed that closes the message ends it (one
    // is added where the message brings none), and any other, as a name or an
    // engine's text inserted into the message may bring, shows as an escape.
    QString text = message;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return "This time at " + QTime::currentTime().toString("hh:mm:ss") + " at line number: "
           + QString::number(lineNumber) + place + PlainText::OneLine(text) + QLatin1Char('\n');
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

namespace {

QtMessageHandler g_terminalHandler = nullptr;
QMutex g_qtMessageLock;

void traceQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const bool severe = type == QtCriticalMsg || type == QtFatalMsg;
    // A message raised while one is written (the trace folder made on the way)
    // would come back here: it is dropped, unless it must be seen.
    static thread_local bool writing = false;
    if (!writing) {
        writing = true;
        const QString place = QStringLiteral(" -> in ") + QLatin1String(context.category ? context.category : "default");
        const QString message = QStringLiteral(" %1: %2").arg(QLatin1String(MessageKind(type)), text);
        QMutexLocker lock(&g_qtMessageLock);
        WriteFrontendLog(TraceLine(context.line, place, message));
        lock.unlock();
        writing = false;
    }
    // The terminal's copy is one line as well, and steers the terminal no more
    // than the trace's.
    if (severe && g_terminalHandler)
        g_terminalHandler(type, context, PlainText::OneLine(text));
}

}

void RouteQtMessagesToTrace()
{
    QtMessageHandler previous = qInstallMessageHandler(traceQtMessage);
    if (previous != traceQtMessage)
        g_terminalHandler = previous;
}
