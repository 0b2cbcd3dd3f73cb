/*
 * Checks reading and writing of the console's registry values through the free functions and
 * through the shared CRegistryKey object, and two things built on them: the pictures folder named
 * after the stored version and the autostart entry. Values are written with Registry calls and
 * read back by another path, so both sides are tested against each other. The key object is a
 * singleton that keeps one key open, so cleanup releases it after each test, and the configuration
 * folder is a temporary one.
 */
#include <QtTest>

#include "Autostart.h"
#include "MainScreen.h"
#include "Paths.h"
#include "RegistryAccess.h"
#include "TestEnv.h"

// The console's registry key and its start-with-session value.
class TstRegistryAccess : public QObject
{
    Q_OBJECT
    TestEnv env;
    QTemporaryDir config;

private slots:
    // Set before the tests run, so the autostart entry is written to the temporary folder and not
    // into the session of whoever runs them.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }
    void cleanup() { CRegistryKey::ReleaseInstance(); }

    void consoleValues_data()
    {
        // An empty text could be a stored value, so a null QString marks the row that stores
        // nothing.
        QTest::addColumn<QString>("stored");   // null: not stored
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("absent") << QString() << QByteArray();
        QTest::newRow("present") << "ORVI 5.7" << QByteArray("ORVI 5.7");
        // The longest text that is read back has 511 characters; with 512 the result is empty and
        // not a shortened text.
        QTest::newRow("longest kept") << QString(511, 'a') << QByteArray(511, 'a');
        QTest::newRow("too long") << QString(512, 'a') << QByteArray();
    }
    void consoleValues()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, read);
        // Clears what the previous row left behind, otherwise "absent" could read an old value.
        Registry::removeValue(Registry::Hive::CurrentUser, ConsoleRegistryKey, "Version");
        if (!stored.isNull())
            QVERIFY(Registry::writeText(Registry::Hive::CurrentUser, ConsoleRegistryKey, "Version", stored));
        QCOMPARE(ReadConsoleRegistryValue("Version"), read);
    }

    // The installation's "Version" names the pictures folder, letters outside
    // ASCII included.
    void versionNamesThePicturesFolder_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("ASCII") << "Studio 5.7";
        // The two bytes c3 9c are one letter in UTF-8, so this row fails if the version passes
        // through a narrower encoding on its way to the path.
        QTest::newRow("outside ASCII") << QString::fromUtf8("Studio \xc3\x9c 5.7");
    }
    void versionNamesThePicturesFolder()
    {
        QFETCH(QString, version);
        QVERIFY(Registry::writeText(Registry::Hive::CurrentUser, ConsoleRegistryKey, "Version", version));
        const QString folder = MainScreen::UserImagesFolder();
        QCOMPARE(folder, Paths::appData() + "/ORVI/" + version + "/Images/");
        // The test creates no folder itself, so asking for the path has to be enough to make it
        // exist.
        QVERIFY(QDir(folder).exists());
        Registry::removeValue(Registry::Hive::CurrentUser, ConsoleRegistryKey, "Version");
    }

    void readsDoNotShareAResult()
    {
        Registry::writeText(Registry::Hive::CurrentUser, ConsoleRegistryKey, "SR", "48000");
        Registry::writeText(Registry::Hive::CurrentUser, ConsoleRegistryKey, "SP", "5060");
        // Both results are held before either is compared. If the reads shared a buffer, the first
        // would now show "5060".
        const QByteArray first = ReadConsoleRegistryValue("SR");
        const QByteArray second = ReadConsoleRegistryValue("SP");
        QCOMPARE(first, QByteArray("48000"));
        QCOMPARE(second, QByteArray("5060"));
        QVERIFY(!CRegistryKey::instance()->IsOpen());
    }

    void openFailsOnMissingKeyAndKeepsTheHeldOne()
    {
        CRegistryKey *key = CRegistryKey::instance();
        QVERIFY(key->Create(Registry::Hive::CurrentUser, "SOFTWARE\\ORVI\\Held"));
        // The failed open must leave the held key as it was, which the write below "Held" then
        // confirms.
        QVERIFY(!key->Open(Registry::Hive::CurrentUser, "SOFTWARE\\ORVI\\Missing"));
        QCOMPARE(key->Path(), QString("SOFTWARE\\ORVI\\Held"));
        QVERIFY(key->SetTextValue("Sub", "Name", "v"));
        QString v;
        QVERIFY(Registry::readText(Registry::Hive::CurrentUser, "SOFTWARE\\ORVI\\Held\\Sub", "Name", &v));
        QCOMPARE(v, QString("v"));
    }

    // The settings' start-with-Windows switch, as they drive it.
    void startWithSessionOnAndOff()
    {
        const QString entry = config.path() + "/autostart/OrviProfessional.desktop";
        CRegistryKey *key = CRegistryKey::instance();
        // The key is written in capitals here and opened in mixed case further down, so the lookup
        // must ignore case.
        QVERIFY(key->Create(Registry::Hive::CurrentUser, "SOFTWARE\\MICROSOFT\\WINDOWS\\CurrentVersion"));
        QVERIFY(key->SetTextValue("Run", RunValueName, ConsoleStartCommand()));
        // Writing the Run value alone has to produce the desktop entry.
        QVERIFY(QFile::exists(entry));
        QVERIFY(key->Create(Registry::Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run"));
        QString command;
        QVERIFY(key->QueryValue(RunValueName, &command));
        QCOMPARE(command, ConsoleStartCommand());

        QVERIFY(key->DeleteValue(RunValueName));
        QVERIFY(!QFile::exists(entry));
        // The second delete returns false because the value is already gone.
        QVERIFY(!key->DeleteValue(RunValueName));   // nothing there: nothing changes
        QVERIFY(!QFile::exists(entry));
    }
};

QTEST_MAIN(TstRegistryAccess)
#include "tst_registry_access.moc"
