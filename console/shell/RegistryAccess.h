#pragma once
#include "Registry.h"

#include <QByteArray>
#include <QString>

// The console's key and the start-with-Windows value.
extern const char *const ConsoleRegistryKey;     // "SOFTWARE\ORVI\OrviProfessional"
extern const char *const RunKey;                 // "SOFTWARE\MICROSOFT\WINDOWS\CurrentVersion\Run"
extern const char *const RunValueName;           // "OrviProfessional"

// One open registry key, shared by the console. Opening or creating a key closes
// the one held before. Values under the current user's Run key are the session's
// autostart entries (see platform/Autostart.h).
class CRegistryKey
{
public:
    static CRegistryKey *instance();
    static void ReleaseInstance();

    // Fails, keeping the key held before, when the key does not exist.
    bool Open(Registry::Hive hive, const QString &path);
    bool Create(Registry::Hive hive, const QString &path);
    bool IsOpen() const { return m_open; }
    QString Path() const { return m_path; }

    // Value of the held key; false when there is no key or no such value.
    bool QueryValue(const QString &name, QString *value) const;
    // Sets a text value under a subkey of the held key (empty subkey: the key itself).
    bool SetTextValue(const QString &subkey, const QString &name, const QString &value);
    bool DeleteValue(const QString &name);
    void Close();

private:
    CRegistryKey() = default;
    bool isRunKey(const QString &path) const;

    bool m_open = false;
    Registry::Hive m_hive = Registry::Hive::CurrentUser;
    QString m_path;
};

// One text value of the console's key, as 8-bit text in the locale's encoding
// (read it back with QString::fromLocal8Bit); empty when the key or the value is
// missing or the value is longer than 511 characters.
QByteArray ReadConsoleRegistryValue(const QString &name);

// The Run value that starts this console with the session: its program path, quoted.
QString ConsoleStartCommand();
