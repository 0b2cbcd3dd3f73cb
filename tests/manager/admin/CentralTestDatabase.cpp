#include "CentralTestDatabase.h"

#include "CMySQLConnect.h"
#include "CentralDatabase.h"
#include "Config.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <mysql.h>

namespace {

QSettings &connection()
{
    static QSettings s(QStringLiteral(ORVI_DATABASE_DIR "/connection.ini"), QSettings::IniFormat);
    return s;
}

QString schema(const char *file)
{
    QFile f(QStringLiteral(ORVI_DATABASE_SCRIPTS "/db/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}

CentralTestDatabase::CentralTestDatabase(int serverIndex)
{
    static int made = 0;
    m_name = QStringLiteral("kamailio_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    MYSQL *admin = mysql_init(nullptr);
    // The restart test takes the server away under this handle.
    const my_bool reconnect = 1;
    mysql_optionsv(admin, MYSQL_OPT_RECONNECT, &reconnect);
    const QByteArray user = connection().value("admin/user").toString().toLatin1();
    const QByteArray password = connection().value("admin/password").toString().toLatin1();
    if (!mysql_real_connect(admin, "127.0.0.1", user.constData(), password.constData(), nullptr, unsigned(port()),
                            nullptr, CLIENT_MULTI_STATEMENTS)) {
        qWarning("The private database server is not reachable: %s", mysql_error(admin));
        mysql_close(admin);
        return;
    }
    m_admin = admin;
    QString setup = schema("schema.sql");
    if (serverIndex == 1)
        setup += schema("north-america.sql");
    if (!exec(QStringLiteral("CREATE DATABASE %1 DEFAULT CHARACTER SET latin1").arg(m_name))
        || mysql_select_db(m_admin, m_name.toLatin1().constData()) != 0 || !exec(setup)) {
        mysql_close(m_admin);
        m_admin = nullptr;
        return;
    }

    Config::setOverride(QStringLiteral("Database/Name"), m_name);
    Config::setOverride(QStringLiteral("Database/Password"), connection().value("manager/password"));
    Config::setOverride(QStringLiteral("Database/GlobalHost"), QStringLiteral("127.0.0.1"));
    Config::setOverride(QStringLiteral("Database/GlobalPort"), port());
    Config::setOverride(QStringLiteral("Database/NorthAmericaHost"), QStringLiteral("127.0.0.1"));
    Config::setOverride(QStringLiteral("Database/NorthAmericaPort"), port());
    Registry::writeText(Registry::Hive::LocalMachine, QStringLiteral("SOFTWARE\\ORVIServer"),
                        QStringLiteral("appLocation"), tlsFolder());
    SetInternetCheck([] { return true; });
}

CentralTestDatabase::~CentralTestDatabase()
{
    ReleaseDBConnection();
    ReleaseDBConnection2();
    SetInternetCheck(nullptr);
    DatabaseServerIndex = 0;
    if (m_admin) {
        exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name));
        mysql_close(m_admin);
    }
}

int CentralTestDatabase::port() const
{
    return connection().value("server/port").toInt();
}

QString CentralTestDatabase::adminUser() const
{
    return connection().value("admin/user").toString();
}

QString CentralTestDatabase::adminPassword() const
{
    return connection().value("admin/password").toString();
}

QString CentralTestDatabase::tlsFolder() const
{
    return connection().value("server/tls").toString();
}

bool CentralTestDatabase::exec(const QString &sql)
{
    if (!m_admin)
        return false;
    const QByteArray text = sql.toLatin1();
    if (mysql_real_query(m_admin, text.constData(), text.size()) != 0) {
        qWarning("Test statement failed: %s", mysql_error(m_admin));
        return false;
    }
    // Every result of a batch is taken, so that the next statement may run.
    do {
        if (MYSQL_RES *r = mysql_store_result(m_admin))
            mysql_free_result(r);
    } while (mysql_next_result(m_admin) == 0);
    if (mysql_errno(m_admin)) {
        qWarning("Test statement failed: %s", mysql_error(m_admin));
        return false;
    }
    return true;
}

QList<QStringList> CentralTestDatabase::rows(const QString &sql)
{
    QList<QStringList> out;
    if (!m_admin)
        return out;
    const QByteArray text = sql.toLatin1();
    if (mysql_real_query(m_admin, text.constData(), text.size()) != 0) {
        qWarning("Test query failed: %s", mysql_error(m_admin));
        return out;
    }
    MYSQL_RES *r = mysql_store_result(m_admin);
    if (!r)
        return out;
    const unsigned n = mysql_num_fields(r);
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        const unsigned long *lengths = mysql_fetch_lengths(r);
        QStringList values;
        for (unsigned i = 0; i < n; ++i)
            values << (row[i] ? QString::fromLatin1(row[i], int(lengths[i])) : QString());
        out << values;
    }
    mysql_free_result(r);
    return out;
}

QString CentralTestDatabase::value(const QString &sql)
{
    const QList<QStringList> r = rows(sql);
    return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
}

int CentralTestDatabase::count(const QString &table)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)).toInt();
}

QString CentralTestDatabase::checksum(const QString &tables)
{
    QStringList out;
    for (const QStringList &row : rows("CHECKSUM TABLE " + tables)) {
        // A table that is not there has no checksum: it would compare equal
        // whatever was written where it was meant to look.
        QTest::qVerify(!row.value(1).isEmpty(), "CHECKSUM TABLE", qPrintable("no table " + row.value(0)), __FILE__,
                       __LINE__);
        out << row.join(':');
    }
    return out.join(' ');
}

bool CentralTestDatabase::tableExists(const QString &table)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '%1' "
                                "AND table_name = '%2'")
                     .arg(m_name, table))
           == QLatin1String("1");
}

void CentralTestDatabase::killManagerConnections()
{
    const QList<QStringList> ids =
        rows(QStringLiteral("SELECT id FROM information_schema.processlist WHERE user = 'PELTARDBROUser' AND db = '%1'")
                 .arg(m_name));
    for (const QStringList &id : ids)
        exec(QStringLiteral("KILL CONNECTION %1").arg(id.value(0)));
}

bool CentralTestDatabase::restartServer()
{
    QProcess script;
    script.start(QStringLiteral(ORVI_DATABASE_SCRIPTS "/db.sh"),
                 {QStringLiteral("restart"), QStringLiteral(ORVI_DATABASE_DIR)});
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}
