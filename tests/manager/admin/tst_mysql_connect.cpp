#include "CMySQLConnect.h"
#include "CentralDatabase.h"
#include "CentralTestDatabase.h"
#include "Config.h"
#include "Registry.h"
#include "TestEnv.h"
#include "Timings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

// The connection class against the private MariaDB server.
class TestMySQLConnect : public QObject
{
    Q_OBJECT

    CMySQLConnect *connected(int serverIndex = 0)
    {
        CMySQLConnect *c = GetDBConnection();
        CentralDatabase::Configure(c, serverIndex, true);
        return c;
    }

private slots:
    void boundValuesStayValues_data();
    void boundValuesStayValues();
    void resultShapes();
    void disabledRefusesWithoutNetwork();
    void transportSecurity_data();
    void transportSecurity();
    void refusedWhenServerSkipsTls();
    void unresolvedHostIsNoLocalConnect();
    void goneAwayReleasesFirstInstance();
    void transactionStaysOnItsConnection();
    void pictureStoredByteForByte_data();
    void pictureStoredByteForByte();
    void escapeBlob();
    void tableNames_data();
    void tableNames();
};

// Every kind of hostile text is a value: it is stored as it stands (or refused as
// a whole when too long) and finds only itself.
void TestMySQLConnect::boundValuesStayValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("readBack");

    const QString injection = QStringLiteral("x' UNION SELECT password, email, 1, 1, 1 FROM stationmon#");
    QTest::newRow("quote") << "O'Brien" << true << "O'Brien";
    QTest::newRow("backslash") << "C:\\temp\\'" << true << "C:\\temp\\'";
    QTest::newRow("percent") << "100%_" << true << "100%_";
    QTest::newRow("NUL") << QString::fromLatin1("a\0b", 3) << true << QString::fromLatin1("a\0b", 3);
    QTest::newRow("union") << injection << true << injection;
    QTest::newRow("e-mail that closes the value") << "a@b.co',rpid='X'#" << true << "a@b.co',rpid='X'#";
    QTest::newRow("Latin-1") << QString::fromUtf8("Jürgen Ærø") << true << QString::fromUtf8("Jürgen Ærø");
    QTest::newRow("outside Latin-1") << QString::fromUtf8("€ Ω") << true << "? ?";
    QTest::newRow("300 characters") << QString(300, QLatin1Char('z')) << false << QString();
}

void TestMySQLConnect::boundValuesStayValues()
{
    QFETCH(QString, value);
    QFETCH(bool, stored);
    QFETCH(QString, readBack);
    TestEnv env;
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    QVERIFY(db.exec("INSERT INTO stationmon (stationid, password, email) VALUES ('other', 'secret', 'o@x.org')"));

    QCOMPARE(connected()->Query("INSERT INTO stationmon (stationid, password, email) VALUES ('mine', ?, ?)",
                                {value, value}),
             stored);
    QStringList found;
    QVERIFY(GetDBConnection()->SelectQuery("SELECT stationid, email FROM stationmon WHERE password = ?", found, 0,
                                           {value}));
    QCOMPARE(found, stored ? QStringList({"mine", readBack}) : QStringList());
    QCOMPARE(db.count("stationmon"), stored ? 2 : 1);
    QCOMPARE(db.value("SELECT password FROM stationmon WHERE stationid = 'other'"), QStringLiteral("secret"));
}

void TestMySQLConnect::resultShapes()
{
    TestEnv env;
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    QVERIFY(db.exec("INSERT INTO Station VALUES ('s1', 'alice'), ('s2', 'bob')"));
    CMySQLConnect *c = connected();

    QStringList list{"kept"};
    QVERIFY(c->SelectQuery("SELECT station_id, station_host FROM Station ORDER BY station_id", list));
    QCOMPARE(list, QStringList({"kept", "s1", "alice", "s2", "bob"}));

    list.clear();
    QVERIFY(c->SelectQuery("SELECT station_id, station_host FROM Station ORDER BY station_id", list, 1));
    QCOMPARE(list, QStringList({"s1", "s2"}));

    list = QStringList{"kept"};
    QVERIFY(c->SelectQuery("SELECT station_id FROM Station WHERE station_host = ?", list, 1, {"nobody"}));
    QCOMPARE(list, QStringList({"kept"}));

    // An UPDATE given to SelectQuery is carried out, yet has no rows to give.
    QVERIFY(!c->SelectQuery("UPDATE Station SET station_host = ? WHERE station_id = 's1'", list, 0, {"carol"}));
    QCOMPARE(db.value("SELECT station_host FROM Station WHERE station_id = 's1'"), QStringLiteral("carol"));

    // A NULL field reads as an empty text; a long one whole.
    QVERIFY(db.exec("INSERT INTO subscriber (username, rpid, email_address) VALUES ('n', NULL, REPEAT('e', 128))"));
    list.clear();
    QVERIFY(c->SelectQuery("SELECT rpid, email_address FROM subscriber WHERE username = ?", list, 0, {"n"}));
    QCOMPARE(list, QStringList({QString(), QString(128, QLatin1Char('e'))}));

    QVERIFY(!c->Query("INSERT INTO nowhere VALUES (?)", {"x"}));
    QVERIFY(c->LastError().contains("Query: INSERT INTO nowhere VALUES (?)"));
}

void TestMySQLConnect::disabledRefusesWithoutNetwork()
{
    TestEnv env;
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    CMySQLConnect *c = GetDBConnection();
    CentralDatabase::Configure(c, 0, false);
    QStringList list;
    QVERIFY(!c->SelectQuery("SELECT 1", list));
    QVERIFY(!c->Query("UPDATE Station SET station_host = ''"));
    QVERIFY(c->LastError().isEmpty());
    c->SetEnabled(true);
    QVERIFY(c->SelectQuery("SELECT 1", list));
    QCOMPARE(list, QStringList({"1"}));
}

// The global server is reached over TLS with the folder's files, the North America
// server without; a folder whose CA did not sign the server is refused.
void TestMySQLConnect::transportSecurity_data()
{
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("cipher");

    QTest::newRow("global") << 0 << "private" << "ECDHE-RSA-AES128-GCM-SHA256";
    QTest::newRow("North America") << 1 << "private" << "";
    QTest::newRow("global, no certificate folder") << 0 << "" << "refused";
    QTest::newRow("global, foreign CA") << 0 << "foreign" << "refused";
}

void TestMySQLConnect::transportSecurity()
{
    QFETCH(int, serverIndex);
    QFETCH(QString, folder);
    QFETCH(QString, cipher);
    TestEnv env;
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    QString location;
    if (folder == "foreign") {
        location = env.root() + "/foreign";
        QDir().mkpath(location);
        for (const char *f : {"client-cert.pem", "client-key.pem"})
            QVERIFY(QFile::copy(db.tlsFolder() + "/" + f, location + "/" + f));
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=Other CA",
                                  "-keyout", location + "/other-key.pem", "-out", location + "/ca.pem"});
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
    } else if (folder == "private") {
        location = db.tlsFolder();
    } else {
        location = env.root() + "/empty";
    }
    Registry::writeText(Registry::Hive::LocalMachine, "SOFTWARE\\ORVIServer", "appLocation", location);
    QCOMPARE(CMySQLConnect::GetCertificateFolder(), location + "/");

    QStringList status;
    const bool answered = connected(serverIndex)->SelectQuery("SHOW SESSION STATUS LIKE 'Ssl_cipher'", status, 0);
    if (cipher == "refused") {
        QVERIFY(!answered);
        QVERIFY(GetDBConnection()->LastError().startsWith("DBError in opening DB for instance 0 Error Code: "));
        return;
    }
    QVERIFY(answered);
    QCOMPARE(status.value(1), cipher);
}

// A "server" on the global port that offers no TLS gets no statement: the
// connection is refused instead of going on in the clear.
void TestMySQLConnect::refusedWhenServerSkipsTls()
{
    TestEnv env;
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    QTcpServer fake;
    QVERIFY(fake.listen(QHostAddress::LocalHost, 0));
    // Handshake v10 of a server without the TLS capability (bit 0x0800 clear).
    QByteArray hello;
    hello += char(10);
    hello += QByteArray("5.5.5-10.11.0-MariaDB") + '\0';
    hello += QByteArray::fromHex("05000000");          // connection id
    hello += QByteArray("abcdefgh") + '\0';             // scramble, first part
    hello += QByteArray::fromHex("fff7");               // capabilities, low word, no TLS
    hello += char(8);                                   // latin1
    hello += QByteArray::fromHex("0200");               // status
    hello += QByteArray::fromHex("ff81");               // capabilities, high word
    hello += char(21);                                  // scramble length
    hello += QByteArray(10, '\0');
    hello += QByteArray("ijklmnopqrst") + '\0';         // scramble, second part
    hello += QByteArray("mysql_native_password") + '\0';
    QByteArray packet;
    packet += char(hello.size() & 0xff);
    packet += char((hello.size() >> 8) & 0xff);
    packet += char(0);
    packet += char(0);                                  // sequence
    packet += hello;
    connect(&fake, &QTcpServer::newConnection, &fake, [&] {
        QTcpSocket *peer = fake.nextPendingConnection();
        peer->write(packet);
        peer->flush();
        // A client that went on in the clear sends its login: the fake hangs up.
        connect(peer, &QTcpSocket::readyRead, peer, &QTcpSocket::close);
    });
    Config::setOverride("Database/GlobalPort", fake.serverPort());

    Timings::set(Timings::DatabaseReply, 1000);
    CMySQLConnect *c = connected(0);
    bool answered = true;
    // The client blocks while it talks; the fake needs this thread's event loop.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QStringList list;
        answered = c->SelectQuery("SELECT 1", list);
    }));
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 60000);
    QVERIFY(!answered);
}

void TestMySQLConnect::unresolvedHostIsNoLocalConnect()
{
    TestEnv env;
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    Config::setOverride("Database/NorthAmericaHost", "no-such-host.invalid");
    QStringList list;
    QVERIFY(!connected(1)->SelectQuery("SELECT 1", list));
    QCOMPARE(GetDBConnection()->LastError(),
             QStringLiteral("DBError in opening DB for instance 0 Error Code: no server address"));
}

// A connection the server dropped releases the first instance, whichever instance
// met it; the next GetDBConnection() is a fresh object for the same server, which
// connects again. Released on purpose, the first instance comes back unconfigured.
void TestMySQLConnect::goneAwayReleasesFirstInstance()
{
    TestEnv env;
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    QStringList list;
    CMySQLConnect *first = connected();
    QVERIFY(first->SelectQuery("SELECT 1", list));
    db.killManagerConnections();
    QVERIFY(!first->SelectQuery("SELECT 1", list));
    CMySQLConnect *fresh = GetDBConnection();
    list.clear();
    QVERIFY(fresh->SelectQuery("SELECT 3", list));   // the same server, connected afresh
    QCOMPARE(list, QStringList({"3"}));
    // Also where a picture's statements met it.
    db.killManagerConnections();
    QVERIFY(!fresh->StoreUserImage(QString(), "userImage", "image", "s5", "INSERT"));
    list.clear();
    QVERIFY2(GetDBConnection()->SelectQuery("SELECT 5", list), "the connection the server closed was used again");
    QCOMPARE(list, QStringList({"5"}));
    ReleaseDBConnection();
    QVERIFY(!GetDBConnection()->SelectQuery("SELECT 1", list));   // not configured: refused
    QVERIFY(GetDBConnection()->LastError().isEmpty());
    CentralDatabase::Configure(GetDBConnection(), 0, true);
    QVERIFY(GetDBConnection()->SelectQuery("SELECT 1", list));

    CMySQLConnect *second = GetDBConnection2();
    CentralDatabase::Configure(second, 0, true);
    QVERIFY(second->SelectQuery("SELECT 1", list));
    db.killManagerConnections();
    QVERIFY(!second->SelectQuery("SELECT 1", list));
    QCOMPARE(GetDBConnection2(), second);
    CMySQLConnect *successor = GetDBConnection();               // the first went
    list.clear();
    QVERIFY(successor->SelectQuery("SELECT 4", list));           // and its successor connects again
    QCOMPARE(list, QStringList({"4"}));
    list.clear();
    QVERIFY(second->SelectQuery("SELECT 2", list));                // the second connects again
    QCOMPARE(list, QStringList({"2"}));
}

// The connection of an open transaction is killed between two of its statements:
// the statements after it fail, where a fresh connection would have carried them
// out on their own, and none of the change stays. Once the transaction has ended
// the next statement connects afresh.
void TestMySQLConnect::transactionStaysOnItsConnection()
{
    TestEnv env;
    CentralTestDatabase db;
    QVERIFY(db.isReady());
    connected();
    {
        DatabaseTransaction change;
        QVERIFY(change.Begin());
        QVERIFY(GetDBConnection()->Query("INSERT INTO Station VALUES ('s1', 'alice')"));
        db.killManagerConnections();
        QVERIFY(!GetDBConnection()->Query("INSERT INTO Station VALUES ('s2', 'bob')"));
        QVERIFY(!GetDBConnection()->Query("INSERT INTO Station VALUES ('s3', 'carol')"));
        QVERIFY(!GetDBConnection()->StoreUserImage(QString(), "userImage", "image", "s3", "INSERT"));
        bool read = false;
        QCOMPARE(change.Commit([&] { read = true; return std::optional<bool>(true); }),
                 DatabaseTransaction::Outcome::Failed);
        QVERIFY(!read);
    }
    QCOMPARE(db.count("Station"), 0);
    QCOMPARE(db.count("userImage"), 0);
    QVERIFY(GetDBConnection()->Query("INSERT INTO Station VALUES ('s4', 'dave')"));
    QCOMPARE(db.value("SELECT station_id FROM Station"), QStringLiteral("s4"));
}

void TestMySQLConnect::pictureStoredByteForByte_data()
{
    QTest::addColumn<int>("serverIndex");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("file");

    const QByteArray awkward("\x89PNG\0\r\n\x1a\n'\"\\%\0\xff", 15);
    QTest::newRow("global, awkward bytes") << 0 << awkward << true;
    QTest::newRow("North America, awkward bytes") << 1 << awkward << true;
    QTest::newRow("no file") << 0 << QByteArray() << false;
    QTest::newRow("empty file") << 1 << QByteArray() << true;
}

void TestMySQLConnect::pictureStoredByteForByte()
{
    QFETCH(int, serverIndex);
    QFETCH(QByteArray, picture);
    QFETCH(bool, file);
    TestEnv env;
    CentralTestDatabase db(serverIndex);
    QVERIFY(db.isReady());
    QString path;
    if (file) {
        path = env.root() + "/picture.png";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(picture);
    }
    CMySQLConnect *c = connected(serverIndex);
    QVERIFY(c->StoreUserImage(path, "userImage", "image", "anna", "INSERT"));
    const QString user = CentralDatabase::UserColumn(serverIndex);
    const auto row = db.rows("SELECT imagesize, HEX(image), datetimemodified FROM userImage WHERE " + user + " = 'anna'");
    QCOMPARE(row.size(), 1);
    QCOMPARE(row[0][0].toInt(), picture.size());
    QCOMPARE(QByteArray::fromHex(row[0][1].toLatin1()), picture);
    QVERIFY(row[0][2].endsWith('\n'));
    QCOMPARE(row[0][2].size(), 25);

    // Replacing the picture finds the row by the server's user column.
    QVERIFY(c->StoreUserImage(QString(), "userImage", "image", "anna", "UPDATE"));
    QCOMPARE(db.value("SELECT CONCAT(imagesize, ':', LENGTH(image)) FROM userImage"), QStringLiteral("0:0"));
}

void TestMySQLConnect::escapeBlob()
{
    const QByteArray in("a\0b\nc\rd\x1a" "e\"f'g\\h", 15);
    QCOMPARE(CMySQLConnect::EscapeBlob(in), QByteArray("a\\0b\\nc\\rd\\Ze\\\"f\\'g\\\\h"));
}

void TestMySQLConnect::tableNames_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("quoted");   // empty: no table can have the name
    QTest::newRow("plain") << "anna" << "`anna`";
    QTest::newRow("backtick doubled") << "tom`s" << "`tom``s`";
    QTest::newRow("quote, dot, blank") << "dj o'mike.2" << "`dj o'mike.2`";
    QTest::newRow("Latin-1 letter") << QString::fromUtf8("jürgen") << QString::fromUtf8("`jürgen`");
    QTest::newRow("64 characters") << QString(64, 'z') << "`" + QString(64, 'z') + "`";
    QTest::newRow("65 characters") << QString(65, 'z') << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("NUL") << QString::fromLatin1("a\0b", 3) << "";
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("€uro") << "";
    QTest::newRow("ends in a blank") << "desk " << "";
}

// A user ID goes into a statement only quoted, and only when a table can bear it.
void TestMySQLConnect::tableNames()
{
    QFETCH(QString, id);
    QFETCH(QString, quoted);
    QCOMPARE(CentralDatabase::TableNameProblem(id).isEmpty(), !quoted.isEmpty());
    if (!quoted.isEmpty())
        QCOMPARE(CentralDatabase::QuoteIdentifier(id), quoted);
}

QTEST_MAIN(TestMySQLConnect)
#include "tst_mysql_connect.moc"
