/*
 * Gives the console text values from one shared registry key, held as a hive and a path. Callers
 * open or create a key through the singleton, then read, write or delete values, which fails while
 * nothing is open. Calls that address the current user's Run key go to Autostart instead of the
 * Registry functions. ReadConsoleRegistryValue does the whole sequence itself.
 */
#include "RegistryAccess.h"

#include "Autostart.h"

#include <QCoreApplication>

const char *const ConsoleRegistryKey = "SOFTWARE\\ORVI\\OrviProfessional";
const char *const RunKey = "SOFTWARE\\MICROSOFT\\WINDOWS\\CurrentVersion\\Run";
const char *const RunValueName = "OrviProfessional";

namespace {
CRegistryKey *g_registryKey = nullptr;
// The registry reads at most 1024 bytes of wide text, terminator included.
const int kMaxValueChars = 511;
}

CRegistryKey *CRegistryKey::instance()
{
    if (!g_registryKey)
        g_registryKey = new CRegistryKey;
    return g_registryKey;
}

void CRegistryKey::ReleaseInstance()
{
    if (g_registryKey)
        g_registryKey->Close();
    // Pointers taken from instance() earlier are dead after this; the next instance() call builds
    // a new, closed key.
    delete g_registryKey;
    g_registryKey = nullptr;
}

bool CRegistryKey::isRunKey(const QString &path) const
{
    // Registry key names ignore case, so the comparison does too. The same path in another hive
    // does not count.
    return m_hive == Registry::Hive::CurrentUser
           && Registry::normalizedPath(path).compare(QLatin1String(RunKey), Qt::CaseInsensitive) == 0;
}

bool CRegistryKey::Open(Registry::Hive hive, const QString &path)
{
    if (!Registry::keyExists(hive, path))
        return false;
    m_open = true;
    m_hive = hive;
    m_path = Registry::normalizedPath(path);
    return true;
}

bool CRegistryKey::Create(Registry::Hive hive, const QString &path)
{
    if (!Registry::createKey(hive, path))
        return false;
    m_open = true;
    m_hive = hive;
    m_path = Registry::normalizedPath(path);
    return true;
}

bool CRegistryKey::QueryValue(const QString &name, QString *value) const
{
    if (!m_open)
        return false;
    if (isRunKey(m_path)) {
        const QString command = Autostart::command(name);
        if (command.isEmpty())
            return false;
        if (value)
            *value = command;
        return true;
    }
    return Registry::readText(m_hive, m_path, name, value);
}

bool CRegistryKey::SetTextValue(const QString &subkey, const QString &name, const QString &value)
{
    if (!m_open)
        return false;
    // The Run test looks at the joined path, so holding the CurrentVersion key and passing Run as
    // the subkey also reaches Autostart.
    const QString path = subkey.isEmpty() ? m_path : m_path + '\\' + subkey;
    if (isRunKey(path))
        return Autostart::enable(name, value);
    return Registry::writeText(m_hive, path, name, value);
}

bool CRegistryKey::DeleteValue(const QString &name)
{
    if (!m_open)
        return false;
    if (isRunKey(m_path))
        return Autostart::isEnabled(name) && Autostart::disable(name);
    return Registry::removeValue(m_hive, m_path, name);
}

void CRegistryKey::Close()
{
    m_open = false;
    m_path.clear();
}

QByteArray ReadConsoleRegistryValue(const QString &name)
{
    // Uses the shared key, so whatever key a caller held before is no longer open afterwards.
    CRegistryKey *key = CRegistryKey::instance();
    QString value;
    const bool found = key->Open(Registry::Hive::CurrentUser, QLatin1String(ConsoleRegistryKey))
                       && key->QueryValue(name, &value);
    key->Close();
    // With the terminator, 511 characters fill 512 two-byte units, exactly 1024 bytes. A longer
    // value is refused whole, not cut.
    if (!found || value.size() > kMaxValueChars)
        return QByteArray();
    // Text after an embedded null character is dropped, as a C string would end there.
    return value.left(value.indexOf(QChar(0)) < 0 ? value.size() : value.indexOf(QChar(0))).toLocal8Bit();
}

QString ConsoleStartCommand()
{
    return '"' + QCoreApplication::applicationFilePath() + '"';
}
