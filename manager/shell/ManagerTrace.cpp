/*
 * Sends Qt's log messages to a trace file as single time-stamped lines. Once Install has run, each
 * message passes through handle, which opens the file on first need and falls back to stderr when
 * it cannot.
 */
#include "ManagerTrace.h"

#include "MessageKind.h"
#include "Paths.h"
#include "PlainText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>

namespace {

constexpr qint64 kKeepBytes = 4 * 1024 * 1024;

QMutex g_lock;
QFile *g_file = nullptr;   // guarded by g_lock; opened at the first message

// Call with g_lock held. The size is checked only here, so a file may outgrow the limit during a
// run. The old copy is removed first because QFile::rename does not overwrite. After a failed open
// g_file stays null, and the next message tries again.
void open()
{
    const QString path = ManagerTrace::Path();
    Paths::ensureFolder(QFileInfo(path).path());
    if (QFileInfo(path).size() > kKeepBytes) {
        QFile::remove(path + ".old");
        QFile::rename(path, path + ".old");
    }
    g_file = new QFile(path);
    if (!g_file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        delete g_file;
        g_file = nullptr;
    }
}

void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1()
                            + ' ' + MessageKind(type) + ": " + PlainText::OneLine(text).toLocal8Bit() + '\n';
    bool written = false;
    {
        QMutexLocker lock(&g_lock);
        if (!g_file)
            open();
        if (g_file) {
            g_file->write(line);
            // Qt aborts after a fatal message, which would lose a line still in the buffer.
            g_file->flush();
            written = true;
        }
    }
    // What stops the program, or should never happen, is said where it was started;
    // so is everything when the trace cannot be written.
    if (type == QtCriticalMsg || type == QtFatalMsg || !written) {
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
    }
}

}

namespace ManagerTrace {

void Install()
{
    qInstallMessageHandler(handle);
}

QString Path()
{
    return Paths::commonData() + "/JUXLabs/ORVIManager/ORVIManager.log";
}

}
