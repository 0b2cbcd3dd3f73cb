// The manager's registry class over the registry layer.

#include "CRegistry.h"
#include "TestEnv.h"

#include <QTest>

class TestRegistryClass : public QObject
{
    Q_OBJECT
private slots:
    void valuesRoundTrip();
    void keysAndTrees();
    void firewallProfileValue();
};

namespace {
const RegistryKey kRoot{Registry::Hive::CurrentUser, QStringLiteral("Software\\JUXLabs")};
}

// Values come back as written: a DWORD as 4 bytes, a text as UTF-16 with its
// terminator; a DWORD read of a longer value says so.
void TestRegistryClass::valuesRoundTrip()
{
    TestEnv env;
    CRegistry r;
    int disposition = 0;
    QCOMPARE(r.CreateKey(kRoot, "ORVIManager", &disposition), 0);
    QCOMPARE(disposition, int(CRegistry::CreatedNewKey));
    QCOMPARE(r.WriteDwordValue(0x01020304, "Count"), 0);
    QCOMPARE(r.WriteTextValue("Ab", "Name"), 0);
    quint32 dword = 0;
    QCOMPARE(r.ReadDwordValue(&dword, "Count"), 0);
    QCOMPARE(dword, quint32(0x01020304));
    QByteArray bytes;
    int size = 16;
    QCOMPARE(r.ReadValue(&bytes, "Name", &size), 0);
    QCOMPARE(size, 6);
    QCOMPARE(bytes, QByteArray("A\0b\0\0\0", 6));
    QCOMPARE(r.ReadDwordValue(&dword, "Name"), int(CRegistry::MoreData));
    QCOMPARE(r.RemoveValue("Count"), 0);
    QCOMPARE(r.ReadDwordValue(&dword, "Count"), int(CRegistry::FileNotFound));
    QCOMPARE(CRegistry::WriteTextValueAt(kRoot, "ORVIManager\\Paths", "/opt", "Home"), 0);
    CRegistry again;
    QCOMPARE(again.CreateKey(kRoot, "ORVIManager", &disposition), 0);
    QCOMPARE(disposition, int(CRegistry::OpenedExistingKey));
}

// A failed open keeps the key held; a tree goes with everything below it, a
// missing one reports the open error; a detached key is not closed.
void TestRegistryClass::keysAndTrees()
{
    TestEnv env;
    CRegistry r;
    QCOMPARE(r.CreateKey(kRoot, "Tree\\A\\B"), 0);
    QCOMPARE(r.CreateKey(kRoot, "Tree\\C"), 0);
    QCOMPARE(r.WriteDwordValue(1, "x"), 0);
    QCOMPARE(r.OpenKey(kRoot, "Tree"), 0);
    const RegistryKey tree = r.GetKey();
    QCOMPARE(r.OpenKey(kRoot, "Missing"), int(CRegistry::FileNotFound));
    QCOMPARE(r.GetKey(), tree);
    QCOMPARE(r.RemoveKeyTree("Missing"), int(CRegistry::FileNotFound));
    // A key with subkeys of its own stays.
    QCOMPARE(r.RemoveSubKey("A"), int(CRegistry::CannotWrite));
    QCOMPARE(r.RemoveKeyTree("A"), 0);
    QCOMPARE(r.RemoveKeyTree("C"), 0);
    QCOMPARE(Registry::subKeys(Registry::Hive::CurrentUser, "Software\\JUXLabs\\Tree"), QStringList());
    const RegistryKey detached = r.DetachKey();
    QCOMPARE(detached, tree);
    QVERIFY(!r.HasKey());
    QCOMPARE(r.CloseKey(), 0);
    r.AttachKey(detached);
    QVERIFY(r.HasKey());
    QVERIFY(CRegistry::Instance() == CRegistry::Instance());
    CRegistry::ReleaseInstance();
}

// The standard firewall profile's value is written as 0 in an existing key; a
// missing key is not made and the write's error comes back.
void TestRegistryClass::firewallProfileValue()
{
    TestEnv env;
    const RegistryKey machine{Registry::Hive::LocalMachine, QString()};
    const QString profile = "SYSTEM\\ControlSet001\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\StandardProfile";
    CRegistry probe;
    QCOMPARE(CRegistry::ClearFirewallProfileValue("a", "b", "EnableFirewall"), int(CRegistry::InvalidHandle));
    QCOMPARE(probe.OpenKey(machine, profile), int(CRegistry::FileNotFound));

    CRegistry key;
    QCOMPARE(key.CreateKey(machine, profile), 0);
    QCOMPARE(key.WriteDwordValue(1, "EnableFirewall"), 0);
    QCOMPARE(CRegistry::ClearFirewallProfileValue("a", "b", "EnableFirewall"), 0);
    quint32 value = 7;
    QCOMPARE(probe.OpenKey(machine, profile), 0);
    QCOMPARE(probe.ReadDwordValue(&value, "EnableFirewall"), 0);
    QCOMPARE(value, quint32(0));
}

QTEST_MAIN(TestRegistryClass)
#include "tst_registry_class.moc"
