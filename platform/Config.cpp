#include "Config.h"
#include "Paths.h"

#include <QHash>
#include <QMutex>
#include <QSettings>

namespace {
QMutex g_lock;
QHash<QString, QVariant> &overrides()
{
    static QHash<QString, QVariant> map;
    return map;
}
}

namespace Config {

QString filePath()
{
    const QString env = qEnvironmentVariable("ORVI_CONFIG");
    return env.isEmpty() ? Paths::appData() + "/ORVI/orvi.conf" : env;
}

QVariant value(const QString &key, const QVariant &defaultValue)
{
    {
        QMutexLocker lock(&g_lock);
        auto it = overrides().constFind(key);
        if (it != overrides().constEnd())
            return *it;
    }
    QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString text(const QString &key, const QString &defaultValue)
{
    return value(key, defaultValue).toString();
}

int number(const QString &key, int defaultValue)
{
    bool ok = false;
    const int v = value(key, defaultValue).toInt(&ok);
    return ok ? v : defaultValue;
}

void setOverride(const QString &key, const QVariant &v)
{
    QMutexLocker lock(&g_lock);
    overrides().insert(key, v);
}

void clearOverrides()
{
    QMutexLocker lock(&g_lock);
    overrides().clear();
}

}
