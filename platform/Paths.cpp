#include "Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString fromEnvOr(const char *var, QStandardPaths::StandardLocation loc)
{
    const QByteArray v = qgetenv(var);
    QString path = v.isEmpty() ? QStandardPaths::writableLocation(loc) : QString::fromLocal8Bit(v);
    path = QDir::fromNativeSeparators(path);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}
}

namespace Paths {

QString appData()
{
    return fromEnvOr("ORVI_HOME", QStandardPaths::GenericDataLocation);
}

QString commonData()
{
    const QByteArray v = qgetenv("ORVI_COMMON_DATA");
    if (!v.isEmpty())
        return QDir::fromNativeSeparators(QString::fromLocal8Bit(v));
    // Linux has no writable all-users data folder for a desktop user; a shared
    // folder beside the per-user one keeps the programs working without root.
    return appData() + "/ORVI-Common";
}

QString documents()
{
    return fromEnvOr("ORVI_DOCUMENTS", QStandardPaths::DocumentsLocation);
}

QString tempFolder()
{
    const QString path = appData() + "/ORVI/Temp/";
    ensureFolder(path);
    return path;
}

bool ensureFolder(const QString &path)
{
    return QDir().mkpath(path);
}

}
