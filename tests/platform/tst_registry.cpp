/*
 * Writes text values and autostart entries, then checks them through the matching read calls and,
 * for the file formats, against the files on disk. TestEnv supplies the settings root, and
 * initTestCase points XDG_CONFIG_HOME at a second temporary folder before an autostart case runs.
 * Stored values outlive the case that wrote them, so cases that expect a key to be missing or
 * empty use key paths of their own.
 */
#include <QtTest>

#include "Autostart.h"
#include "Registry.h"
#include "TestEnv.h"

// The registry and autostart layers in a private settings root.
class TstRegistry : public QObject
{
    Q_OBJECT
    TestEnv env;
    QTemporaryDir config;
    const QString key = "SOFTWARE\\ORVI\\OrviProfessional";

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Version" << "5.7";
        QTest::newRow("blanks in name") << "Last Log Data" << "alice$2024";
        QTest::newRow("separators and quotes") << "SR" << "a=b;c\"d\\e,f";
        QTest::newRow("leading at sign") << "ORVI ID" << "@alice";
        QTest::newRow("empty") << "STL" << "";
        QTest::newRow("non-latin") << "Auto Login" << QString::fromUtf8("Zoë ✓");
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QVERIFY(Registry::writeText(Registry::Hive::CurrentUser, key, name, value));
        // Starts as a non-empty text so that the "empty" row proves something: a null QString
        // equals "", so a read that stored nothing would otherwise pass.
        QString read = "unset";
        QVERIFY(Registry::readText(Registry::Hive::CurrentUser, key, name, &read));
        QCOMPARE(read, value);
        QVERIFY(QFile::exists(env.appData() + "/ORVI/Registry/HKEY_CURRENT_USER.ini"));
    }

    void keysAndNamesIgnoreCase()
    {
        QVERIFY(Registry::writeText(Registry::Hive::CurrentUser, "Software/Orvi/Test", "Mixed", "1"));
        QString v;
        QVERIFY(Registry::readText(Registry::Hive::CurrentUser, "SOFTWARE\\ORVI\\TEST", "mixed", &v));
        QCOMPARE(v, QString("1"));
        // A value written under another spelling replaces the stored one.
        QVERIFY(Registry::writeText(Registry::Hive::CurrentUser, "software\\orvi\\test", "MIXED", "2"));
        // Three spellings of the key and two of the name lead to one value. The list keeps the
        // first spelling, "Mixed", although the last write said "MIXED".
        QCOMPARE(Registry::valueNames(Registry::Hive::CurrentUser, "Software/Orvi/Test"), QStringList{"Mixed"});
        QVERIFY(Registry::readText(Registry::Hive::CurrentUser, "Software/Orvi/Test", "Mixed", &v));
        QCOMPARE(v, QString("2"));
    }

    void missingKeysAndValues()
    {
        // A failed read must leave the caller's text alone; this one has to survive both a missing
        // key and an existing key without the value.
        QString v = "kept";
        QVERIFY(!Registry::readText(Registry::Hive::CurrentUser, "SOFTWARE\\Nowhere", "Version", &v));
        QVERIFY(!Registry::keyExists(Registry::Hive::CurrentUser, "SOFTWARE\\Nowhere"));
        QVERIFY(Registry::createKey(Registry::Hive::CurrentUser, "SOFTWARE\\Empty\\Key"));
        QVERIFY(Registry::keyExists(Registry::Hive::CurrentUser, "software/empty/key"));
        QVERIFY(Registry::valueNames(Registry::Hive::CurrentUser, "SOFTWARE\\Empty\\Key").isEmpty());
        QVERIFY(!Registry::readText(Registry::Hive::CurrentUser, "SOFTWARE\\Empty\\Key", "Version", &v));
        QCOMPARE(v, QString("kept"));

        QVERIFY(Registry::writeText(Registry::Hive::CurrentUser, "SOFTWARE\\Gone", "Only", "x"));
        // Removal ignores case as well, so "only" takes away "Only" and the second call finds
        // nothing and reports false. The key itself outlives its last value.
        QVERIFY(Registry::removeValue(Registry::Hive::CurrentUser, "SOFTWARE\\Gone", "only"));
        QVERIFY(!Registry::removeValue(Registry::Hive::CurrentUser, "SOFTWARE\\Gone", "Only"));
        QVERIFY(Registry::keyExists(Registry::Hive::CurrentUser, "SOFTWARE\\Gone"));
        QVERIFY(!Registry::readText(Registry::Hive::CurrentUser, "SOFTWARE\\Gone", "Only", &v));
    }

    // The file an installer or an operator writes by hand.
    void handWrittenFile()
    {
        const QString file = Registry::filePath(Registry::Hive::LocalMachine);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first part of the key is the section; the remaining parts and the value name are
        // joined by single backslashes, with %20 for a blank. The unquoted comma in 18.1,3 must
        // come back as part of one text, not split it into a list.
        f.write("[SOFTWARE]\r\nORVI\\OrviProfessional\\Version=18.1,3\r\n"
                "ORVI\\OrviProfessional\\Last%20Log%20Data=alice\r\n");
        // Closing flushes the buffered bytes, which have to be on disk before Registry reads the
        // file.
        f.close();
        QString v;
        QVERIFY(Registry::readText(Registry::Hive::LocalMachine, key, "Version", &v));
        QCOMPARE(v, QString("18.1,3"));
        QVERIFY(Registry::readText(Registry::Hive::LocalMachine, key, "last log data", &v));
        QCOMPARE(v, QString("alice"));
    }

    void autostartEntry_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain path") << "\"/opt/orvi/ORVIProfessional\"" << "/opt/orvi/ORVIProfessional";
        QTest::newRow("blanks") << "\"/opt/My Apps/ORVIProfessional\"" << "\"/opt/My Apps/ORVIProfessional\"";
        QTest::newRow("shell characters")
            << "\"/opt/a$b`c/x%y\\z\"" << "\"/opt/a\\\\$b\\\\`c/x%%y\\\\\\\\z\"";
        QTest::newRow("with arguments") << "\"/opt/ORVI Pro/run\" -i 2" << "\"/opt/ORVI Pro/run\" -i 2";
    }
    void autostartEntry()
    {
        QFETCH(QString, command);
        QFETCH(QString, exec);
        QVERIFY(Autostart::enable("OrviProfessional", command));
        const QString path = config.path() + "/autostart/OrviProfessional.desktop";
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is compared byte for byte, so the order of the lines and the final line
        // end count too.
        const QByteArray expected = "[Desktop Entry]\nType=Application\nName=OrviProfessional\nExec=" + exec.toUtf8()
                                    + "\nX-GNOME-Autostart-enabled=true\n";
        QCOMPARE(file.readAll(), expected);
        // Reading back undoes the escaping and returns the command as it was given, with its
        // quotes even in the "plain path" row, whose Exec line has none.
        QCOMPARE(Autostart::command("OrviProfessional"), command);
        QVERIFY(Autostart::isEnabled("OrviProfessional"));
        QVERIFY(Autostart::disable("OrviProfessional"));
        QVERIFY(!QFile::exists(path));
        QVERIFY(Autostart::disable("OrviProfessional"));   // already gone: nothing to do
    }

    void autostartRefusesPathNames()
    {
        // The name becomes the file name, so "../evil" would climb out of the autostart folder and
        // land at evil.desktop directly under the config folder, which the last check looks for.
        // An empty name and an empty command are refused as well.
        QVERIFY(!Autostart::enable("../evil", "\"/bin/true\""));
        QVERIFY(!Autostart::enable("", "\"/bin/true\""));
        QVERIFY(!Autostart::enable("Orvi", ""));
        QVERIFY(!QFile::exists(config.path() + "/evil.desktop"));
    }
};

QTEST_GUILESS_MAIN(TstRegistry)
#include "tst_registry.moc"
