/*
 * Checks how the console writes and reads its text files in the ORVI/Temp folder: local logins,
 * auto-login files and the server list. A test lays a file down with put() or lets the called
 * function make it, then compares the bytes through bytesOf() or reads the values back. QtTest
 * runs initTestCase() first, and a slot with a _data() partner once per row. The tests share one
 * TestEnv folder, so files stay behind from test to test. Server settings arrive in global
 * variables, which clearServerFields() resets before a read.
 */
#include <QtTest>

#include "LocalFiles.h"
#include "SipAccount.h"
#include "TestEnv.h"

#include <QComboBox>
#include <QLabel>

// The console's small text files, byte for byte.
class TstLocalFiles : public QObject
{
    Q_OBJECT
    TestEnv env;

    QString temp(const QString &name) const { return env.appData() + "/ORVI/Temp/" + name; }

    // Replaces the file with exactly these bytes: it is opened without Text mode, so CR LF is not
    // translated, and QFile closes it on return, before the function under test opens it. A failed
    // QVERIFY here leaves put() only; the calling test goes on.
    void put(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(env.appData() + "/ORVI/Temp");
        QFile f(temp(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The marker "<missing>" lets a comparison tell an absent file from an empty one.
    QByteArray bytesOf(const QString &name) const
    {
        QFile f(temp(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The comparison is for equality, so one extra group, other or execute permission makes it
    // fail, as does a missing owner right.
    static bool ownerOnly(const QString &path)
    {
        return QFile::permissions(path) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    // The fields are globals and keep their values between rows. DbUserId starts with a name
    // instead of empty, so a row can show that a block without a user ID leaves this name in
    // force.
    static void clearServerFields()
    {
        for (QString *f : {&ServerAddress, &ServerIp, &StunServerIp, &SecondaryServerIp, &SecondaryStunServerIp, &DbServerIp})
            f->clear();
        DbUserId = "JUXDBROUser";
    }

    // Serves localLoginRoundTrip() as the expected output and refusedFileNames() as a readable
    // file that must stay out of reach.
    static const QByteArray localLoginBytes;

private slots:
    void initTestCase()
    {
        // The site setting gives the built-in database password its start value.
        QSettings site(env.root() + "/orvi.conf", QSettings::IniFormat);
        site.setValue("Database/ConsoleUserPassword", "fromTheSite");
        // QSettings may hold a new value in memory for a while; sync() puts it in the file before
        // the password is asked for.
        site.sync();
        QCOMPARE(DbUserPassword(), QString("fromTheSite"));
    }

    void lineReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("CR LF") << QByteArray("a:1\r\nb:2\r\n") << QByteArrayList{"a:1", "b:2"};
        QTest::newRow("last line without CR LF keeps all") << QByteArray("a:1\r\nVersion:OrviProfessional")
                                                           << QByteArrayList{"a:1", "Version:OrviProfessional"};
        // LF ends a line, and a CR directly before it is dropped with it. A CR elsewhere belongs
        // to the text, as the "inner CR kept" row shows.
        QTest::newRow("LF only") << QByteArray("a:1\nb:2\n") << QByteArrayList{"a:1", "b:2"};
        QTest::newRow("empty line stays") << QByteArray("a:1\r\n\r\nb\r\n") << QByteArrayList{"a:1", "", "b"};
        QTest::newRow("inner CR kept") << QByteArray("a:x\ry\r\n") << QByteArrayList{"a:x\ry"};
        // The length 13 is given because a QByteArray made from a plain literal would stop at the
        // NUL. The reader drops the rest of that line, "junk", but goes on with the next one.
        QTest::newRow("text ends at NUL") << QByteArray("a:1\0junk\r\nb:2", 13) << QByteArrayList{"a:1", "b:2"};
    }
    void lineReading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArrayList, lines);
        put("lines.orvi", bytes);
        QList<QByteArray> read;
        QVERIFY(LocalFiles::ReadLines(temp("lines.orvi"), &read));
        QCOMPARE(read, lines);
        // The key ends at the first colon and the value at the second, so "Date Time:1:2:3" gives
        // "1" and not "1:2:3". A value that contains a colon is therefore cut, which is what
        // valueTheFormatCannotHoldIsRefused() is about.
        QCOMPARE(LocalFiles::KeyOf("Date Time:1:2:3"), QByteArray("Date Time"));
        QCOMPARE(LocalFiles::ValueOf("Date Time:1:2:3"), QByteArray("1"));
        QCOMPARE(LocalFiles::ValueOf("no colon"), QByteArray());
    }

    void localLoginRoundTrip()
    {
        LocalLoginValues v{"Ann", "Lee", "annlee", "pw12345", "Home", "KRAD", "annlee"};
        // The date is passed in, not taken from the clock, so the stored bytes are the same on
        // each run.
        QVERIFY(WriteLocalLogin(v, QDate(2024, 3, 9)));
        QCOMPARE(bytesOf("annlee_LocalLogin.orvi"), localLoginBytes);
        QVERIFY(ownerOnly(temp("annlee_LocalLogin.orvi")));

        LocalLoginValues read;
        // Starts at a value other than 0, so the 0 below must come from ReadLocalLogin().
        int status = 7;
        ReadLocalLogin("annlee", read, status);
        QCOMPARE(status, 0);
        QCOMPARE(QStringList({read.firstName, read.lastName, read.userName, read.password, read.serverLocation,
                              read.stationId, read.orviId}),
                 QStringList({"Ann", "Lee", "annlee", "pw12345", "Home", "KRAD", "annlee"}));
    }

    // ReadLocalLogin() sets the status to 0 when the file has a "Date Time" line and otherwise
    // leaves the caller's number alone. The test passes in 5, so 5 in the last column means
    // untouched and 0 means the date was found.
    void localLoginPartialFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("orviId");
        QTest::addColumn<int>("status");
        // Without a final CR LF the last value is read whole.
        QTest::newRow("last line without CR LF") << QByteArray("Password:kr,-./0\r\nORVI ID:\\iig``") << "pw12345"
                                                 << "annlee" << 5;
        QTest::newRow("no password, with date") << QByteArray("ORVI ID:\\iig``\r\nDate Time:-+-/:.:4\r\n") << ""
                                                << "annlee" << 0;
        // Both lines have the same key; the second, which stands for "Lee", replaces the first,
        // "annlee".
        QTest::newRow("later line wins") << QByteArray("ORVI ID:\\iig``\r\nORVI ID:G``\r\n") << "" << "Lee" << 5;
    }
    void localLoginPartialFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(QString, orviId);
        QFETCH(int, status);
        put("bob_LocalLogin.orvi", bytes);
        // The struct starts empty, so a key that the file lacks shows up as an empty string in the
        // comparison.
        LocalLoginValues read;
        int got = 5;
        ReadLocalLogin("bob", read, got);
        QCOMPARE(read.password, password);
        QCOMPARE(read.orviId, orviId);
        QCOMPARE(got, status);
    }

    // A user name becomes part of a file name, so separators and NUL are refused, and so is the
    // exact name "..". Other names made of dots are accepted, see dottedNamesAreFileNames_data().
    void refusedFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../ORVI/Temp/annlee";
        QTest::newRow("slash") << "x/annlee";
        QTest::newRow("backslash") << "x\\annlee";
        // The NUL is appended as a QChar because a string literal would end at it and give plain
        // "annlee".
        QTest::newRow("NUL") << QString("annlee") + QChar(0);
        QTest::newRow("dots") << "..";
    }
    void refusedFileNames()
    {
        QFETCH(QString, name);
        // Files that an unchecked name would reach.
        put("annlee_LocalLogin.orvi", localLoginBytes);
        put("annlee.autologin", "Input Device:Old\r\n");
        QDir().mkpath(temp("x"));
        // QFile::copy() does not overwrite. From the second row on it returns false and the first
        // copy, with the same bytes, stays.
        QFile::copy(temp("annlee_LocalLogin.orvi"), temp("x/annlee_LocalLogin.orvi"));

        LocalLoginValues read;
        int status = 0;
        ReadLocalLogin(name, read, status);
        // A refused name gives the same -1 as a missing file, so a caller cannot tell the two
        // apart by the status.
        QCOMPARE(status, -1);
        QVERIFY(read.password.isEmpty());

        // SetAutoLoginValue() is called for its effect alone; that the name was refused shows in
        // the unchanged bytes of the existing file.
        SetAutoLoginValue(name, "Input Device", "New");
        QCOMPARE(bytesOf("annlee.autologin"), QByteArray("Input Device:Old\r\n"));

        LocalLoginValues v{"A", "B", name, "secret", "Home", "", ""};
        QString error;
        QVERIFY(!WriteLocalLogin(v, QDate(2024, 1, 1), &error));
        QVERIFY(!error.isEmpty());
    }

    // Dots inside a name keep the file in the folder: such a user has his files.
    void dottedNamesAreFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("two dots inside") << "ann..lee";
        QTest::newRow("leading dots") << "..ann";
        QTest::newRow("trailing dots") << "ann..";
        QTest::newRow("three dots") << "...";
        // The suffix makes this an ordinary name: "." becomes "._LocalLogin.orvi", which lies in
        // the folder like the others.
        QTest::newRow("one dot") << ".";
    }
    void dottedNamesAreFileNames()
    {
        QFETCH(QString, name);
        LocalLoginValues v{"Ann", "Lee", name, "pw12345", "Home", "KRAD", name};
        QString error;
        QVERIFY2(WriteLocalLogin(v, QDate(2024, 3, 9), &error), qPrintable(error));
        QVERIFY(QFile::exists(temp(name + "_LocalLogin.orvi")));
        LocalLoginValues read;
        int status = -1;
        ReadLocalLogin(name, read, status);
        QCOMPARE(status, 0);
        QCOMPARE(read.userName, name);
        QCOMPARE(read.password, QString("pw12345"));

        // The process line comes first to show that changing one key leaves the other lines and
        // their order as they were.
        put(name + ".autologin", "Process ID:4242\r\nInput Device:Old\r\n");
        SetAutoLoginValue(name, "Input Device", "New");
        QCOMPARE(bytesOf(name + ".autologin"), QByteArray("Process ID:4242\r\nInput Device:New\r\n"));
    }

    // When there is no file, the values already in the struct survive, here a password set
    // beforehand; the caller has to look at the status to know that nothing was read.
    void missingLocalLoginFile()
    {
        LocalLoginValues read;
        read.password = "typed";
        int status = 3;
        ReadLocalLogin("nobody", read, status);
        QCOMPARE(status, -1);
        QCOMPARE(read.password, QString("typed"));
    }

    void valueTheFormatCannotHoldIsRefused()
    {
        // "?" is stored as ":" and would cut the value short.
        LocalLoginValues v{"Ann", "Lee", "carol", "a?b", "Home", "", ""};
        QString error;
        // Stored, "a?b" would become "\:]", and reading up to the next colon would return just
        // "a". The write fails before a file exists, and the error text names the field at fault.
        QVERIFY(!WriteLocalLogin(v, QDate(2024, 1, 1), &error));
        QVERIFY(error.contains("Password"));
        QVERIFY(!QFile::exists(temp("carol_LocalLogin.orvi")));
    }

    void autoLoginValue_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The first text has an empty line and the second has none: a rewrite drops empty lines,
        // although ReadLines() keeps them.
        const QByteArray four("Process ID:4242\r\nInput Device:Old Mic\r\n\r\nVersion:OrviProfessional\r\n");
        const QByteArray three("Process ID:4242\r\nInput Device:USB Mic\r\nVersion:OrviProfessional\r\n");
        QTest::newRow("four lines") << "ann@10.0.0.1" << four << "USB Mic" << three;
        // One leading ";" is not part of the stored value, so this row ends in the same bytes as
        // the one before.
        QTest::newRow("leading ;") << "ann@10.0.0.1" << four << ";USB Mic" << three;
        QTest::newRow("no final CR LF") << "ann" << QByteArray("Process ID:4242\r\nInput Device:x\r\nVersion:OrviProfessional")
                                        << "USB Mic" << three;
        QTest::newRow("missing key is not added") << "ann" << QByteArray("Version:OrviProfessional\r\n") << "USB Mic"
                                                  << QByteArray("Version:OrviProfessional\r\n");
        // An empty identity is not refused; the file is then called just ".autologin".
        QTest::newRow("empty identity") << "" << four << "USB Mic" << three;
    }
    void autoLoginValue()
    {
        QFETCH(QString, identity);
        QFETCH(QByteArray, before);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString name = identity + ".autologin";
        put(name, before);
        SetAutoLoginValue(identity, "Input Device", value);
        QCOMPARE(bytesOf(name), after);
        // put() sets no permissions, so this holds SetAutoLoginValue() to leaving the file
        // restricted, even in the row where the text does not change.
        QVERIFY(ownerOnly(temp(name)));
    }

    void autoLoginFileIsNotCreated()
    {
        SetAutoLoginValue("ghost", "Input Device", "USB Mic");
        QVERIFY(!QFile::exists(temp("ghost.autologin")));
    }

    void serverConfig_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QStringList>("fields");   // ServerIp, ServerAddress, StunServerIp, DbUserId, Secondary, SecondaryStun, DbServer
        // The last two fields stay empty although the block has a secondary STUN server and a
        // database server. The secondary server is taken over as the name it is, not as an IP.
        QTest::newRow("first block") << "Home" << false
            << QStringList{"127.0.0.1", "@127.0.0.1", "127.0.0.3", "homeuser", "sip2.home", "", ""};
        // ServerAddress is "@" followed by the IP, so with no IP found it is the bare "@". In the
        // two rows below no block is applied at all and it stays empty.
        QTest::newRow("second block, unresolvable host") << "Away" << false
            << QStringList{"", "@", "", "JUXDBROUser", "", "", ""};
        QTest::newRow("unknown server") << "Elsewhere" << false << QStringList{"", "", "", "JUXDBROUser", "", "", ""};
        QTest::newRow("local login") << "Home" << true << QStringList{"", "", "", "JUXDBROUser", "", "", ""};
    }
    void serverConfig()
    {
        QFETCH(QString, choice);
        QFETCH(bool, local);
        QFETCH(QStringList, fields);
        ServerConfigBlock home{"Home", "@127.0.0.1", "127.0.0.3", "homeuser", "homepass", "sip2.home", "stun2.home", "10.9.9.9"};
        ServerConfigBlock away{"Away", "@bad host", "bad host", "", "", "", "", ""};
        // A second block with the name "Home" and other values: the first row expects the values
        // of the first block, so the first match wins.
        ServerConfigBlock homeAgain{"Home", "@127.0.0.9", "", "other", "", "", "", ""};
        QVERIFY(WriteServerConfig({home, away, homeAgain}));
        QVERIFY(ownerOnly(temp("ServerConfig.orvi")));
        // A block is eight lines in the order of the struct's members, and its "Server Name" line
        // marks where it begins. An empty value still gets its line.
        QVERIFY(bytesOf("ServerConfig.orvi").startsWith(
            "Server Name:Home\r\nServer IP:@127.0.0.1\r\nSTUN Server IP:127.0.0.3\r\nDB User ID:homeuser\r\n"
            "DB User Password:homepass\r\nSecondary Server IP:sip2.home\r\nSecondary STUN Server IP:stun2.home\r\n"
            "DB Server IP:10.9.9.9\r\nServer Name:Away\r\n"));

        clearServerFields();
        ReadServerConfig(choice, local);
        QCOMPARE(QStringList({ServerIp, ServerAddress, StunServerIp, DbUserId, SecondaryServerIp, SecondaryStunServerIp,
                              DbServerIp}),
                 fields);
    }

    // The first character is cut off without a look at what it is: "X" goes just as "@" would, and
    // ServerAddress gets its own "@". The file also shows that a block may lack its other lines
    // and the final CR LF.
    void serverIpLosesItsFirstCharacter()
    {
        put("ServerConfig.orvi", "Server Name:Plain\r\nServer IP:X127.0.0.5");
        clearServerFields();
        ReadServerConfig("Plain", false);
        QCOMPARE(ServerIp, QString("127.0.0.5"));
        QCOMPARE(ServerAddress, QString("@127.0.0.5"));
    }

    void resolveHostToIp()
    {
        // A failed lookup leaves the output argument as it was, so callers must give it a sensible
        // value first. A space cannot occur in a host name, which makes the failure certain.
        QString out = "kept";
        ResolveHostToIp("bad host", out);
        QCOMPARE(out, QString("kept"));
        ResolveHostToIp("10.1.2.3", out);
        QCOMPARE(out, QString("10.1.2.3"));
    }

    void serverListWithoutFile()
    {
        // Earlier tests leave a ServerConfig.orvi behind; it has to go, or LoadServerList() would
        // read it instead of writing the default block.
        QFile::remove(temp("ServerConfig.orvi"));
        QComboBox box;
        QLabel label;
        ServerHostList hosts;
        LoadServerList(&box, hosts, &label, 3);
        QCOMPARE(bytesOf("ServerConfig.orvi"),
                 QByteArray("Server Name:JUX Labs Server\r\nServer IP:@sip.orvi.example\r\nSTUN Server IP:stun.orvi.example\r\n"
                            "DB User ID:\r\nDB User Password:\r\nSecondary Server IP:\r\nSecondary STUN Server IP:\r\n"
                            "DB Server IP:\r\n"));
        // One entry for the server in the file plus "Local Login", which has no entry in hosts.
        // The host in that list has lost its leading "@".
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.itemText(1), QString("Local Login"));
        QCOMPARE(hosts, (ServerHostList{{"JUX Labs Server", "sip.orvi.example"}}));
        QCOMPARE(label.text(), QString("Instance Number : 3"));

        // Read back as an existing file: the same list.
        QComboBox again;
        ServerHostList hostsAgain;
        // A fresh box and list keep the counts apart from the first load, and the null label shows
        // that the label is optional.
        LoadServerList(&again, hostsAgain, nullptr, 3);
        QCOMPARE(hostsAgain, hosts);
        QCOMPARE(again.count(), 2);
    }

    void autoLoginFileCreation()
    {
        QComboBox box;
        box.addItems({"Home", "Local Login"});
        CreateAutoLoginFile("dave@10.0.0.1", &box);
        // Besides writing the file, the call stores the identity in a global and takes one entry
        // out of the box, which goes from two to one.
        QCOMPARE(SipIdentity, QString("dave@10.0.0.1"));
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
        QCOMPARE(bytesOf("dave@10.0.0.1.autologin"),
                 "Process ID:" + pid + "\r\nInput Device:\r\nLast Log Data:\r\nVersion:OrviProfessional\r\n");
        // This reader takes a full path, where SetAutoLoginValue() takes the identity and adds the
        // suffix itself. A missing file gives an empty string.
        QCOMPARE(ReadAutoLoginProcessId(temp("dave@10.0.0.1.autologin")), QString(pid));
        QCOMPARE(box.count(), 1);
        QCOMPARE(ReadAutoLoginProcessId(temp("nothing.autologin")), QString());
    }
};

// Each character of a value is stored five codes lower: "A" (65) becomes "<" (60). The colons
// between the parts of the date are not shifted, so 2024, 3 and 9 become "-+-/", "." and "4" with
// plain colons between them. Changing the shift or the line order makes existing files unreadable
// or this comparison fail.
const QByteArray TstLocalFiles::localLoginBytes(
    "First Name:<ii\r\nLast Name:G``\r\nUserName:\\iig``\r\nPassword:kr,-./0\r\nServerLoc:Cjh`\r\n"
    "Station ID:FM<?\r\nORVI ID:\\iig``\r\nDate Time:-+-/:.:4\r\n");

// The combo boxes and labels above need the application object that this macro creates. The moc
// file is included because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstLocalFiles)
#include "tst_local_files.moc"
