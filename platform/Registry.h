#pragma once
#include <QString>
#include <QStringList>

// The system registry as Linux lacks it: one INI file per hive, holding the keys
// under the same paths the Windows programs use ("SOFTWARE\ORVI\OrviProfessional").
// Key paths take "\" or "/" between their parts. Key parts and value names match
// without regard to case, as they do in the registry; new keys and values keep the
// spelling they are created with.
//
//   CurrentUser   <appData>/ORVI/Registry/HKEY_CURRENT_USER.ini
//   LocalMachine  <commonData>/ORVI/Registry/HKEY_LOCAL_MACHINE.ini
namespace Registry {

enum class Hive { CurrentUser, LocalMachine };

QString filePath(Hive hive);

// The path as the registry would spell it, "\"-separated, without outer separators.
QString normalizedPath(const QString &path);

bool keyExists(Hive hive, const QString &path);
// Creates the key and its parents; true when the key exists afterwards.
bool createKey(Hive hive, const QString &path);
// False when the key or the value does not exist.
bool readText(Hive hive, const QString &path, const QString &name, QString *value);
// Creates the key when missing.
bool writeText(Hive hive, const QString &path, const QString &name, const QString &value);
// True when the value existed and is gone.
bool removeValue(Hive hive, const QString &path, const QString &name);
QStringList valueNames(Hive hive, const QString &path);

// Values kept as raw bytes (the registry's binary form of a value of any type).
bool readRaw(Hive hive, const QString &path, const QString &name, QByteArray *value);
bool writeRaw(Hive hive, const QString &path, const QString &name, const QByteArray &value);
// The names of the key's subkeys; empty when it has none or does not exist.
QStringList subKeys(Hive hive, const QString &path);
// Deletes a key that has no subkeys, with its values; false when it does not
// exist, has subkeys, or is a hive's root.
bool removeKey(Hive hive, const QString &path);

}
