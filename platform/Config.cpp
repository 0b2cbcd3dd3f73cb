/*
 * Looks a setting up in three steps: an override held in memory, then the INI file, then the
 * caller's default. One lock guards both the override table and the cached file contents. A lookup
 * that no override answers checks the file's stamp, and parses the file again only when its path
 * or stamp differs from the cached one.
 */
#include "Config.h"
#include "Paths.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSettings>

#include <atomic>

#include <sys/stat.h>

namespace {
QMutex g_lock;
// Changed under g_lock but atomic, so overridesChanged() can read it without taking the lock.
std::atomic<quint64> g_overridesChanged{0};
QHash<QString, QVariant> &overrides()
{
    static QHash<QString, QVariant> map;
    return map;
}

// What identifies one version of the file: a rewrite (a new file, another size,
// another modification time) reads it again.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp stampOf(const QString &path)
{
    // A failed stat returns this default stamp; two of them compare equal, so a file that stays
    // missing is not tried again as a new version.
    FileStamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

// The file's keys and values as last read; callers ask often (the manager for
// every discovery datagram), the file changes seldom.
struct FileValues {
    bool loaded = false;
    QString path;
    FileStamp stamp;
    QHash<QString, QVariant> values;
};

FileValues &fileValues()
{
    static FileValues cache;
    return cache;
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
    const QString path = filePath();
    QMutexLocker lock(&g_lock);
    auto it = overrides().constFind(key);
    if (it != overrides().constEnd())
        return *it;
    FileValues &cache = fileValues();
    // Taken before the file is read: if a rewrite lands during the read, the cache keeps the older
    // stamp and the next lookup reads again.
    const FileStamp stamp = stampOf(path);
    if (!cache.loaded || cache.path != path || !(cache.stamp == stamp)) {
        cache.values.clear();
        if (stamp.exists) {
            QSettings settings(path, QSettings::IniFormat);
            for (const QString &k : settings.allKeys())
                cache.values.insert(k, settings.value(k));
        }
        // Set for a missing file too; its empty table then gives every caller the default.
        cache.loaded = true;
        cache.path = path;
        cache.stamp = stamp;
    }
    return cache.values.value(key, defaultValue);
}

QString text(const QString &key, const QString &defaultValue)
{
    return value(key, defaultValue).toString();
}

int number(const QString &key, int defaultValue)
{
    bool ok = false;
    // An entry that is no whole number, such as 80x, clears ok and gives defaultValue rather than
    // 0.
    const int v = value(key, defaultValue).toInt(&ok);
    return ok ? v : defaultValue;
}

void setOverride(const QString &key, const QVariant &v)
{
    QMutexLocker lock(&g_lock);
    overrides().insert(key, v);
    ++g_overridesChanged;
}

void clearOverrides()
{
    QMutexLocker lock(&g_lock);
    overrides().clear();
    ++g_overridesChanged;
}

quint64 overridesChanged()
{
    return g_overridesChanged.load();
}

}
