#pragma once
#include "Registry.h"

#include <QByteArray>
#include <QString>

// A key of the registry layer: a hive and a path ("" is the hive's root).
struct RegistryKey {
    Registry::Hive hive = Registry::Hive::CurrentUser;
    QString path;
    bool operator==(const RegistryKey &o) const { return hive == o.hive && path == o.path; }
};

// A thin class over the registry layer holding one open key. Results are the
// registry's error codes: 0 success, 2 not found, 6 no key open, 234 more data,
// 1013 not written. Nothing in the manager uses it.
class CRegistry
{
public:
    enum Error { Success = 0, FileNotFound = 2, InvalidHandle = 6, MoreData = 234, CannotWrite = 1013 };
    enum Disposition { CreatedNewKey = 1, OpenedExistingKey = 2 };

    CRegistry() = default;
    virtual ~CRegistry();

    int CloseKey();
    // On success the key held so far is closed and the new one kept.
    int OpenKey(const RegistryKey &parent, const QString &subkey);
    int CreateKey(const RegistryKey &parent, const QString &subkey, int *disposition = nullptr);
    // At most 4 bytes of the value, whatever its type.
    int ReadDwordValue(quint32 *value, const QString &name);
    // The value's bytes; `size` in: the room in `buffer`, out: the value's size.
    int ReadValue(QByteArray *buffer, const QString &name, int *size);
    int WriteDwordValue(quint32 value, const QString &name);
    // UTF-16 text with its terminator: (length + 1) x 2 bytes.
    int WriteTextValue(const QString &text, const QString &name);
    int RemoveValue(const QString &name);
    // Deletes a subkey that has no subkeys of its own.
    int RemoveSubKey(const QString &name);
    // Deletes a subkey with everything below it.
    int RemoveKeyTree(const QString &name);

    bool HasKey() const { return m_open; }
    RegistryKey GetKey() const { return m_key; }
    // Takes `key` as the open key; the one held before is forgotten, not closed.
    void AttachKey(const RegistryKey &key);
    // Returns the open key and forgets it without closing it.
    RegistryKey DetachKey();

    // On a temporary object: creates root\subkey and writes the text value.
    static int WriteTextValueAt(const RegistryKey &root, const QString &subkey, const QString &text,
                                const QString &name);

    // On a temporary object: writes 0 to the value of the local machine's standard
    // firewall profile; the first two arguments are not used. The result is the
    // write's: a profile key that is not there is not made.
    static int ClearFirewallProfileValue(const QString &, const QString &, const QString &name);

    static CRegistry *Instance();
    static void ReleaseInstance();

private:
    QString childPath(const QString &subkey) const;
    bool m_open = false;
    RegistryKey m_key;
};
