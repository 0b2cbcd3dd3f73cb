#include "Registry.h"
#include "Paths.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

// A key that holds no value yet still exists; INI files drop empty sections.
const QString kKeyMarker = QStringLiteral("__key__");

QStringList partsOf(const QString &path)
{
    QString p = path;
    p.replace('\\', '/');
    return p.split('/', Qt::SkipEmptyParts);
}

QString matchIn(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

// Walks the key's parts, entering each group under its stored spelling. With
// `create` the missing parts are entered as given. Returns false when a part is
// missing and not created; the settings are then left at the deepest existing group.
bool enterKey(QSettings &s, const QString &path, bool create)
{
    for (const QString &part : partsOf(path)) {
        const QString stored = matchIn(s.childGroups(), part);
        if (stored.isEmpty() && !create)
            return false;
        s.beginGroup(stored.isEmpty() ? part : stored);
    }
    return true;
}

std::unique_ptr<QSettings> open(Registry::Hive hive)
{
    const QString file = Registry::filePath(hive);
    Paths::ensureFolder(QFileInfo(file).absolutePath());
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}

namespace Registry {

QString filePath(Hive hive)
{
    if (hive == Hive::LocalMachine)
        return Paths::commonData() + "/ORVI/Registry/HKEY_LOCAL_MACHINE.ini";
    return Paths::appData() + "/ORVI/Registry/HKEY_CURRENT_USER.ini";
}

QString normalizedPath(const QString &path)
{
    return partsOf(path).join('\\');
}

bool keyExists(Hive hive, const QString &path)
{
    auto s = open(hive);
    return enterKey(*s, path, false);
}

bool createKey(Hive hive, const QString &path)
{
    auto s = open(hive);
    if (enterKey(*s, path, false))
        return true;
    auto w = open(hive);
    enterKey(*w, path, true);
    if (w->childKeys().isEmpty() && w->childGroups().isEmpty())
        w->setValue(kKeyMarker, QString());
    w->sync();
    return w->status() == QSettings::NoError;
}

namespace {

// The stored value of `name` (matched without regard to case); false when the
// key or the value does not exist.
bool readStored(Hive hive, const QString &path, const QString &name, QVariant *value)
{
    auto s = open(hive);
    if (!enterKey(*s, path, false))
        return false;
    const QString stored = matchIn(s->childKeys(), name);
    if (stored.isEmpty() || stored == kKeyMarker)
        return false;
    *value = s->value(stored);
    return true;
}

// Writes `name` (under the spelling already stored, if any), creating the key.
bool writeStored(Hive hive, const QString &path, const QString &name, const QVariant &value)
{
    auto s = open(hive);
    enterKey(*s, path, true);
    const QString stored = matchIn(s->childKeys(), name);
    s->setValue(stored.isEmpty() ? name : stored, value);
    s->remove(kKeyMarker);
    s->sync();
    return s->status() == QSettings::NoError;
}

}

bool readText(Hive hive, const QString &path, const QString &name, QString *value)
{
    QVariant v;
    if (!readStored(hive, path, name, &v))
        return false;
    // A hand-written file may hold an unquoted list; it is still one text.
    if (value)
        *value = v.type() == QVariant::StringList ? v.toStringList().join(',') : v.toString();
    return true;
}

bool writeText(Hive hive, const QString &path, const QString &name, const QString &value)
{
    return writeStored(hive, path, name, value);
}

bool removeValue(Hive hive, const QString &path, const QString &name)
{
    auto s = open(hive);
    if (!enterKey(*s, path, false))
        return false;
    const QString stored = matchIn(s->childKeys(), name);
    if (stored.isEmpty() || stored == kKeyMarker)
        return false;
    s->remove(stored);
    // The key itself stays, as a deleted value leaves its key in the registry.
    if (s->childKeys().isEmpty() && s->childGroups().isEmpty())
        s->setValue(kKeyMarker, QString());
    s->sync();
    return s->status() == QSettings::NoError;
}

QStringList valueNames(Hive hive, const QString &path)
{
    auto s = open(hive);
    if (!enterKey(*s, path, false))
        return {};
    QStringList names = s->childKeys();
    names.removeAll(kKeyMarker);
    return names;
}

bool readRaw(Hive hive, const QString &path, const QString &name, QByteArray *value)
{
    QVariant v;
    if (!readStored(hive, path, name, &v))
        return false;
    if (value)
        *value = v.type() == QVariant::ByteArray ? v.toByteArray() : v.toString().toUtf8();
    return true;
}

bool writeRaw(Hive hive, const QString &path, const QString &name, const QByteArray &value)
{
    return writeStored(hive, path, name, value);
}

QStringList subKeys(Hive hive, const QString &path)
{
    auto s = open(hive);
    if (!enterKey(*s, path, false))
        return {};
    return s->childGroups();
}

bool removeKey(Hive hive, const QString &path)
{
    if (partsOf(path).isEmpty())
        return false;
    auto s = open(hive);
    if (!enterKey(*s, path, false) || !s->childGroups().isEmpty())
        return false;
    // Leave the key and remove it, with its values, from its parent.
    const QString leaf = s->group().section('/', -1);
    s->endGroup();
    s->remove(leaf);
    // A parent left without values or subkeys keeps existing as a key.
    if (!s->group().isEmpty() && s->childKeys().isEmpty() && s->childGroups().isEmpty())
        s->setValue(kKeyMarker, QString());
    s->sync();
    return s->status() == QSettings::NoError;
}

}
