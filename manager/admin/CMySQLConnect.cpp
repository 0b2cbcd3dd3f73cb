#include "CMySQLConnect.h"

#include "Config.h"
#include "Registry.h"
#include "Timings.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QThread>
#include <mysql.h>
#include <errmsg.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

CMySQLConnect *g_first = nullptr;
CMySQLConnect *g_second = nullptr;

const char *const kCipher = "ECDHE-RSA-AES128-GCM-SHA256";

// The server closed the connection or can no longer be reached over it. A server
// that ends a connection (shut down, or the connection killed) may first say so
// with an error of its own; over TLS the cut shows as a broken TLS stream.
bool isGone(unsigned error)
{
    constexpr unsigned serverShutdown = 1053;
    constexpr unsigned connectionKilled = 1927;
    return error == CR_SERVER_GONE_ERROR || error == CR_SERVER_LOST || error == CR_SSL_CONNECTION_ERROR
           || error == serverShutdown || error == connectionKilled;
}

QString fieldText(const char *data, unsigned long length)
{
    return data ? QString::fromLatin1(data, int(std::min<unsigned long>(length, INT32_MAX))) : QString();
}

unsigned seconds(const char *timing)
{
    return unsigned(std::max(1, (Timings::ms(timing) + 999) / 1000));
}

// One bound value: its bytes live as long as the statement runs.
struct Parameter {
    QByteArray bytes;
    unsigned long length = 0;
};

}

CMySQLConnect::CMySQLConnect()
    : m_database(Config::text(QStringLiteral("Database/Name"), QStringLiteral("kamailio")))
    , m_user(Config::text(QStringLiteral("Database/User"), QStringLiteral("PELTARDBROUser")))
    , m_password(Config::text(QStringLiteral("Database/Password"), QStringLiteral("Hv6tNc3wQp8rLz5kYb2mXd7gJs4f")))
{
}

CMySQLConnect::~CMySQLConnect()
{
    CloseDB();
}

void CMySQLConnect::CloseDB()
{
    QMutexLocker lock(&m_lock);
    m_image.clear();
    if (m_handle) {
        mysql_close(m_handle);
        m_handle = nullptr;
    }
}

bool CMySQLConnect::OpenDB()
{
    CloseDB();
    QMutexLocker lock(&m_lock);
    m_handle = mysql_init(nullptr);
    if (!m_handle)
        return false;
    const unsigned connectLimit = seconds(Timings::DatabaseConnect);
    const unsigned replyLimit = seconds(Timings::DatabaseReply);
    mysql_optionsv(m_handle, MYSQL_OPT_CONNECT_TIMEOUT, &connectLimit);
    mysql_optionsv(m_handle, MYSQL_OPT_READ_TIMEOUT, &replyLimit);
    mysql_optionsv(m_handle, MYSQL_OPT_WRITE_TIMEOUT, &replyLimit);
    mysql_optionsv(m_handle, MYSQL_SET_CHARSET_NAME, "latin1");

    const bool tls = m_user != QLatin1String("JUXDBROUser") && m_serverIndex != 1;
    const QString folder = GetCertificateFolder();
    const QByteArray key = QFile::encodeName(folder + "client-key.pem");
    const QByteArray cert = QFile::encodeName(folder + "client-cert.pem");
    const QByteArray ca = QFile::encodeName(folder + "ca.pem");
    if (tls) {
        mysql_ssl_set(m_handle, key.constData(), cert.constData(), ca.constData(), nullptr, kCipher);
        mysql_optionsv(m_handle, MARIADB_OPT_TLS_VERSION, "TLSv1.2");
    }

    const QString prefix = QStringLiteral("DBError in opening DB for instance %1 Error Code: ").arg(m_instanceNumber);
    // An address that did not resolve is not a connect to the local server.
    QString failure;
    if (m_host.isEmpty()) {
        failure = QStringLiteral("no server address");
    } else if (!mysql_real_connect(m_handle, m_host.toLatin1().constData(), m_user.toLatin1().constData(),
                                   m_password.toLatin1().constData(), m_database.toLatin1().constData(),
                                   unsigned(std::max(0, m_port)), nullptr, 0)) {
        failure = QString::fromLatin1(mysql_error(m_handle));
    } else if (tls && !mysql_get_ssl_cipher(m_handle)) {
        // A server that answered without TLS is not the one the files vouch for.
        failure = QStringLiteral("the server did not secure the connection");
    }
    if (failure.isEmpty())
        return true;
    m_lastError = prefix + failure;
    // Nothing is left open, so the next statement connects again.
    mysql_close(m_handle);
    m_handle = nullptr;
    return false;
}

bool CMySQLConnect::ensureOpen()
{
    return m_handle || OpenDB();
}

bool CMySQLConnect::SelectQuery(const QString &statement, QStringList &list, int columns, const QVariantList &values)
{
    return run(statement, values, &list, columns, "SelectQuery") == Outcome::Rows;
}

bool CMySQLConnect::Query(const QString &statement, const QVariantList &values)
{
    return run(statement, values, nullptr, 0, "Query") != Outcome::Failed;
}

CMySQLConnect::Outcome CMySQLConnect::run(const QString &statement, const QVariantList &values, QStringList *list,
                                          int columns, const char *what)
{
    if (!m_enabled || !ensureOpen())
        return Outcome::Failed;
    const QByteArray text = statement.toLatin1();
    m_lock.lock();
    m_lastErrno = 0;
    const Outcome outcome = values.isEmpty() ? runText(text, list, columns) : runPrepared(text, values, list, columns);
    if (outcome == Outcome::Failed)
        m_lastError = QStringLiteral("DBError in %1 for instance %2 Error Code: %3 Query: %4")
                          .arg(QLatin1String(what))
                          .arg(m_instanceNumber)
                          .arg(m_lastError, statement);
    m_lock.unlock();
    if (outcome == Outcome::Failed && isGone(m_lastErrno)) {
        m_lastError = QStringLiteral("MySQL server has gone away: Closing the connection ");
        // The second connection stays, and connects again at its next statement.
        if (this != g_first)
            CloseDB();
        // May delete this object: nothing of it is touched afterwards.
        ReleaseDBConnection();
    }
    return outcome;
}

CMySQLConnect::Outcome CMySQLConnect::runText(const QByteArray &text, QStringList *list, int columns)
{
    if (mysql_real_query(m_handle, text.constData(), text.size()) != 0) {
        m_lastErrno = mysql_errno(m_handle);
        m_lastError = QString::fromLatin1(mysql_error(m_handle));
        return Outcome::Failed;
    }
    if (!list) {
        if (MYSQL_RES *rest = mysql_use_result(m_handle))
            mysql_free_result(rest);
        return Outcome::NoRows;
    }
    MYSQL_RES *result = mysql_store_result(m_handle);
    if (!result) {
        m_lastErrno = mysql_errno(m_handle);
        m_lastError = QString::fromLatin1(mysql_error(m_handle));
        return m_lastErrno ? Outcome::Failed : Outcome::NoRows;
    }
    const unsigned fields = mysql_num_fields(result);
    const unsigned take = columns > 0 ? std::min(unsigned(columns), fields) : fields;
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long *lengths = mysql_fetch_lengths(result);
        for (unsigned i = 0; i < take; ++i)
            list->append(fieldText(row[i], lengths ? lengths[i] : 0));
        QThread::msleep(1);
    }
    mysql_free_result(result);
    return Outcome::Rows;
}

CMySQLConnect::Outcome CMySQLConnect::runPrepared(const QByteArray &text, const QVariantList &values,
                                                  QStringList *list, int columns)
{
    MYSQL_STMT *stmt = mysql_stmt_init(m_handle);
    if (!stmt) {
        m_lastErrno = mysql_errno(m_handle);
        m_lastError = QString::fromLatin1(mysql_error(m_handle));
        return Outcome::Failed;
    }
    auto fail = [&](MYSQL_RES *meta = nullptr) {
        m_lastErrno = mysql_stmt_errno(stmt);
        m_lastError = QString::fromLatin1(mysql_stmt_error(stmt));
        if (meta)
            mysql_free_result(meta);
        mysql_stmt_close(stmt);
        return Outcome::Failed;
    };
    if (mysql_stmt_prepare(stmt, text.constData(), text.size()) != 0)
        return fail();
    if (mysql_stmt_param_count(stmt) != unsigned(values.size())) {
        mysql_stmt_close(stmt);
        m_lastError = QStringLiteral("the statement takes another number of values");
        return Outcome::Failed;
    }

    std::vector<Parameter> parameters(size_t(values.size()));
    std::vector<MYSQL_BIND> binds(size_t(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        MYSQL_BIND &b = binds[size_t(i)];
        Parameter &p = parameters[size_t(i)];
        b = MYSQL_BIND();
        if (!v.isValid()) {
            b.buffer_type = MYSQL_TYPE_NULL;
            continue;
        }
        const bool raw = v.userType() == QMetaType::QByteArray;
        p.bytes = raw ? v.toByteArray() : v.toString().toLatin1();
        p.length = static_cast<unsigned long>(p.bytes.size());
        b.buffer_type = raw ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
        b.buffer = p.bytes.data();
        b.buffer_length = p.length;
        b.length = &p.length;
    }
    if (!binds.empty() && mysql_stmt_bind_param(stmt, binds.data()) != 0)
        return fail();
    if (mysql_stmt_execute(stmt) != 0)
        return fail();

    MYSQL_RES *meta = mysql_stmt_result_metadata(stmt);
    if (!meta) {
        const bool failed = mysql_stmt_errno(stmt) != 0;
        if (failed)
            return fail();
        mysql_stmt_close(stmt);
        return Outcome::NoRows;
    }
    if (!list) {
        mysql_free_result(meta);
        mysql_stmt_close(stmt);
        return Outcome::Rows;
    }
    if (mysql_stmt_store_result(stmt) != 0)
        return fail(meta);

    const unsigned fields = mysql_num_fields(meta);
    const unsigned take = columns > 0 ? std::min(unsigned(columns), fields) : fields;
    constexpr unsigned long kSmall = 256;
    std::vector<QByteArray> buffers(fields, QByteArray(int(kSmall), '\0'));
    std::vector<unsigned long> lengths(fields, 0);
    std::vector<my_bool> nulls(fields, 0);
    std::vector<my_bool> truncated(fields, 0);
    std::vector<MYSQL_BIND> out(fields);
    for (unsigned i = 0; i < fields; ++i) {
        out[i] = MYSQL_BIND();
        out[i].buffer_type = MYSQL_TYPE_STRING;
        out[i].buffer = buffers[i].data();
        out[i].buffer_length = kSmall;
        out[i].length = &lengths[i];
        out[i].is_null = &nulls[i];
        out[i].error = &truncated[i];
    }
    if (fields && mysql_stmt_bind_result(stmt, out.data()) != 0)
        return fail(meta);

    int rc = 0;
    while ((rc = mysql_stmt_fetch(stmt)) == 0 || rc == MYSQL_DATA_TRUNCATED) {
        for (unsigned i = 0; i < take; ++i) {
            if (nulls[i]) {
                list->append(QString());
            } else if (lengths[i] <= kSmall) {
                list->append(fieldText(buffers[i].constData(), lengths[i]));
            } else {
                // A long value is fetched again into a buffer of its own size.
                QByteArray whole(int(std::min<unsigned long>(lengths[i], INT32_MAX - 1)), '\0');
                unsigned long got = 0;
                MYSQL_BIND b = MYSQL_BIND();
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = whole.data();
                b.buffer_length = static_cast<unsigned long>(whole.size());
                b.length = &got;
                if (mysql_stmt_fetch_column(stmt, &b, i, 0) != 0)
                    return fail(meta);
                list->append(fieldText(whole.constData(), std::min<unsigned long>(got, b.buffer_length)));
            }
        }
        QThread::msleep(1);
    }
    if (rc != MYSQL_NO_DATA)
        return fail(meta);
    mysql_free_result(meta);
    mysql_stmt_close(stmt);
    return Outcome::Rows;
}

bool CMySQLConnect::StoreUserImage(const QString &path, const QString &table, const QString &column,
                                   const QString &key, const QString &mode)
{
    if (!m_enabled || !ensureOpen())
        return false;
    QByteArray bytes;
    std::time_t modified = 0;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        modified = std::time_t(QFileInfo(path).lastModified().toSecsSinceEpoch());
    }
    char when[64] = {};
    if (!ctime_r(&modified, when))
        when[0] = '\0';
    const QString date = QString::fromLatin1(when);
    const QString size = QString::number(bytes.size());
    const QString userColumn = m_serverIndex == 1 ? QStringLiteral("username") : QStringLiteral("identity");

    QMutexLocker lock(&m_lock);
    const Outcome row = mode.contains(QLatin1String("INSERT"))
                            ? runPrepared("INSERT INTO userImage VALUES (?, ?, ?, '')", {key, size, date}, nullptr, 0)
                            : runPrepared(QStringLiteral("UPDATE userImage SET imagesize = ?, datetimemodified = ? "
                                                         "WHERE %1 = ?").arg(userColumn).toLatin1(),
                                          {size, date, key}, nullptr, 0);
    if (row == Outcome::Failed)
        return false;
    m_image = bytes;
    const QByteArray update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, userColumn).toLatin1();
    return runPrepared(update, {QVariant(m_image), key}, nullptr, 0) != Outcome::Failed;
}

QByteArray CMySQLConnect::EscapeBlob() const
{
    return EscapeBlob(m_image);
}

QByteArray CMySQLConnect::EscapeBlob(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        switch (c) {
        case '\0': out += "\\0"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\x1a': out += "\\Z"; break;
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

QString CMySQLConnect::GetCertificateFolder()
{
    QString folder;
    Registry::readText(Registry::Hive::LocalMachine, QStringLiteral("SOFTWARE\\ORVIServer"),
                       QStringLiteral("appLocation"), &folder);
    return folder + QLatin1Char('/');
}

CMySQLConnect *GetDBConnection()
{
    if (!g_first)
        g_first = new CMySQLConnect;
    return g_first;
}

CMySQLConnect *GetDBConnection2()
{
    if (!g_second)
        g_second = new CMySQLConnect;
    return g_second;
}

void ReleaseDBConnection()
{
    CMySQLConnect *gone = g_first;
    g_first = nullptr;
    delete gone;
}

void ReleaseDBConnection2()
{
    CMySQLConnect *gone = g_second;
    g_second = nullptr;
    delete gone;
}
