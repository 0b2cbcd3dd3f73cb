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

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

// The folder of the server the tests use: the one CTest started for all of them,
// or one a test started for itself and named in ORVI_TEST_DATABASE_DIR before
// its first database.
QString serverFolder()
{
    static const QString folder = qEnvironmentVariable("ORVI_TEST_DATABASE_DIR", QStringLiteral(ORVI_DATABASE_DIR));
    return folder;
}

QSettings &connection()
{
    static QSettings s(serverFolder() + QStringLiteral("/connection.ini"), QSettings::IniFormat);
    return s;
}

QString schema(const char *file)
{
    QFile f(QStringLiteral(ORVI_DATABASE_SCRIPTS "/db/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The administrator's connection to the private server, not yet in a database.
MYSQL *connectAsAdmin()
{
    MYSQL *admin = mysql_init(nullptr);
    // The restart test takes the server away under this handle.
    const my_bool reconnect = 1;
    mysql_optionsv(admin, MYSQL_OPT_RECONNECT, &reconnect);
    const QByteArray user = connection().value("admin/user").toString().toLatin1();
    const QByteArray password = connection().value("admin/password").toString().toLatin1();
    if (!mysql_real_connect(admin, "127.0.0.1", user.constData(), password.constData(), nullptr,
                            unsigned(connection().value("server/port").toInt()), nullptr, CLIENT_MULTI_STATEMENTS)) {
        qWarning("The private database server is not reachable: %s", mysql_error(admin));
        mysql_close(admin);
        return nullptr;
    }
    return admin;
}

// Runs a batch of statements, taking every result; false when one failed.
bool execute(MYSQL *admin, const QString &sql)
{
    const QByteArray text = sql.toLatin1();
    if (mysql_real_query(admin, text.constData(), text.size()) != 0) {
        qWarning("Test statement failed: %s", mysql_error(admin));
        return false;
    }
    do {
        if (MYSQL_RES *r = mysql_store_result(admin))
            mysql_free_result(r);
    } while (mysql_next_result(admin) == 0);
    if (mysql_errno(admin)) {
        qWarning("Test statement failed: %s", mysql_error(admin));
        return false;
    }
    return true;
}

QString nextName()
{
    static std::atomic<int> made{0};
    return QStringLiteral("kamailio_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
}

// A database `name` with the schema of server `serverIndex`, or none.
bool makeDatabase(MYSQL *admin, const QString &name, int serverIndex)
{
    QString setup = QStringLiteral("CREATE DATABASE %1 DEFAULT CHARACTER SET latin1; USE %1;\n").arg(name)
                    + schema("schema.sql");
    if (serverIndex == 1)
        setup += schema("north-america.sql");
    if (execute(admin, setup))
        return true;
    execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    return false;
}

// Makes and drops the tests' databases on a thread of its own, beside the tests,
// which would otherwise wait for the server's work on a dozen tables twice each
// time: a test takes a database made in advance, and another like it is made
// meanwhile for the next; the one it leaves is dropped there. What is left is
// dropped as the process ends.
class DatabaseKeeper
{
public:
    static DatabaseKeeper &instance()
    {
        static DatabaseKeeper keeper;
        return keeper;
    }

    // A database of the schema of `serverIndex` made in advance, waited for while
    // it is being made; an empty text when there is none. Another is made for the
    // next test.
    QString take(int serverIndex)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return !m_making.count(serverIndex); });
        const QString name = m_made.count(serverIndex) ? m_made[serverIndex] : QString();
        m_made.erase(serverIndex);
        m_making.insert({serverIndex, nextName()});
        m_changed.notify_all();
        return name;
    }

    void dropLater(const QString &name)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_dropping.push_back(name);
        m_changed.notify_all();
    }

    ~DatabaseKeeper()
    {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_ending = true;
            m_changed.notify_all();
        }
        m_thread.join();
    }

private:
    DatabaseKeeper()
        : m_thread([this] { work(); })
    {
    }

    void work()
    {
        MYSQL *admin = connectAsAdmin();
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [&] { return m_ending || !m_making.empty() || !m_dropping.empty(); });
            // No test takes one any more.
            if (m_ending)
                m_making.clear();
            if (!m_making.empty()) {
                const auto [serverIndex, name] = *m_making.begin();
                lock.unlock();
                const bool made = admin && makeDatabase(admin, name, serverIndex);
                lock.lock();
                m_making.erase(serverIndex);
                if (made)
                    m_made[serverIndex] = name;
            } else if (!m_dropping.empty()) {
                const QString name = m_dropping.front();
                m_dropping.pop_front();
                lock.unlock();
                if (admin)
                    execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
                lock.lock();
            } else {
                break;
            }
            m_changed.notify_all();
        }
        for (const auto &made : m_made)
            if (admin)
                execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(made.second));
        m_made.clear();
        if (admin)
            mysql_close(admin);
    }

    std::mutex m_lock;   // guards what follows
    std::condition_variable m_changed;
    std::map<int, QString> m_making;   // by server index: the database being made, or to be
    std::map<int, QString> m_made;     // by server index: a database ready to be taken
    std::deque<QString> m_dropping;
    bool m_ending = false;
    std::thread m_thread;
};

}

CentralTestDatabase::CentralTestDatabase(int serverIndex)
{
    m_admin = connectAsAdmin();
    if (!m_admin)
        return;
    m_name = DatabaseKeeper::instance().take(serverIndex);
    if (m_name.isEmpty()) {
        m_name = nextName();
        if (!makeDatabase(m_admin, m_name, serverIndex)) {
            mysql_close(m_admin);
            m_admin = nullptr;
            return;
        }
    }
    if (mysql_select_db(m_admin, m_name.toLatin1().constData()) != 0) {
        DatabaseKeeper::instance().dropLater(m_name);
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
        DatabaseKeeper::instance().dropLater(m_name);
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
    // Every result of a batch is taken, so that the next statement may run.
    return m_admin && execute(m_admin, sql);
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
                 {QStringLiteral("restart"), serverFolder()});
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}
