#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <mysql.h>

// The demo database of "./run.sh manager", started by scripts/db.sh as two runs
// start it, in a folder of its own, reached with the settings files it writes.
class TestDemoDatabase : public QObject
{
    Q_OBJECT

    // A folder of its own, used again by the next run: each case begins by
    // removing the data a run before left, and a start stops the server a killed
    // run left there (which the test's end has ended already).
    const QString m_dir = QStringLiteral(ORVI_DATABASE_DIR "-demo");

    static bool script(const QString &command, const QString &dir)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ORVI_COMMON_DATA"));   // the registry goes into dir
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(ORVI_DATABASE_SCRIPTS "/db.sh"), {command, dir});
        return p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    struct Account {
        QString user, password;
        int port = 0;
    };
    // The manager's account as orvi-database.conf names it, or the account
    // service's as account-service.conf does.
    static Account account(const QString &dir, bool manager)
    {
        QSettings s(dir + (manager ? "/orvi-database.conf" : "/account-service.conf"), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Database"));
        return {s.value("User").toString(), s.value("Password").toString(),
                s.value(manager ? "GlobalPort" : "Port").toInt()};
    }

    // The first column of the first row, or "(no connection)".
    static QString value(const Account &a, const QString &sql)
    {
        MYSQL *db = mysql_init(nullptr);
        QString out = QStringLiteral("(no connection)");
        if (mysql_real_connect(db, "127.0.0.1", a.user.toLatin1().constData(), a.password.toLatin1().constData(),
                               "kamailio", unsigned(a.port), nullptr, 0)) {
            out = QStringLiteral("(no row)");
            if (mysql_query(db, sql.toLatin1().constData()) == 0) {
                if (MYSQL_RES *res = mysql_store_result(db)) {
                    if (MYSQL_ROW row = mysql_fetch_row(res))
                        out = QString::fromLatin1(row[0]);
                    mysql_free_result(res);
                }
            }
        }
        mysql_close(db);
        return out;
    }

private slots:
    void cleanup() { script(QStringLiteral("stop"), m_dir); }

    void keptFromRunToRun_data()
    {
        QTest::addColumn<bool>("removeData");
        QTest::addColumn<QString>("alerts");
        QTest::newRow("the next run keeps the change") << false << "desk@orvi.example";
        QTest::newRow("data removed: the demo station again") << true << "alerts@orvi.example";
    }
    void keptFromRunToRun()
    {
        QFETCH(bool, removeData);
        QFETCH(QString, alerts);
        const QString dir = m_dir;
        QDir(dir + "/data").removeRecursively();
        QVERIFY(script(QStringLiteral("demo"), dir));
        const Account first = account(dir, true);
        QCOMPARE(value(first, "SELECT email FROM stationmon WHERE stationid = 'JUXLabsRadio'"),
                 QStringLiteral("alerts@orvi.example"));
        QCOMPARE(value(first, "SELECT COUNT(*) FROM stationmon WHERE stationid = 'JUXLabsRadio'"), QStringLiteral("1"));
        MYSQL *db = mysql_init(nullptr);
        QVERIFY(mysql_real_connect(db, "127.0.0.1", first.user.toLatin1().constData(),
                                   first.password.toLatin1().constData(), "kamailio", unsigned(first.port), nullptr, 0));
        QCOMPARE(mysql_query(db, "UPDATE stationmon SET email = 'desk@orvi.example' WHERE stationid = 'JUXLabsRadio'"),
                 0);
        mysql_close(db);

        QVERIFY(script(QStringLiteral("stop"), dir));
        if (removeData)
            QVERIFY(QDir(dir + "/data").removeRecursively());
        QVERIFY(script(QStringLiteral("demo"), dir));
        const Account next = account(dir, true);
        QCOMPARE(value(next, "SELECT email FROM stationmon WHERE stationid = 'JUXLabsRadio'"), alerts);
        QCOMPARE(value(next, "SELECT COUNT(*) FROM subscriber"), QStringLiteral("4"));
        // Every start draws new passwords; the account service signs in with its own.
        QVERIFY(next.password != first.password);
        QCOMPARE(value({first.user, first.password, next.port}, "SELECT 1"), QStringLiteral("(no connection)"));
        QCOMPARE(value(account(dir, false), "SELECT COUNT(*) FROM subscriber"), QStringLiteral("4"));
    }
};

QTEST_MAIN(TestDemoDatabase)
#include "tst_demo_database.moc"
