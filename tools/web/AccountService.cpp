/*
 * Deletes a station's user from a MySQL database. Session wraps one connection: run() prepares and
 * executes a statement with bound values, plain() sends text that takes none, and both leave the
 * reason of a failure in error(). DeleteUser first reads what it needs to know (the user, the
 * station's other users, the tables present), then deletes rows in a transaction, and drops the
 * user's own table after the commit. Names that end up in the SQL text have to pass isTableName()
 * or come from a fixed set, because a parameter cannot stand for a table or column.
 */
#include "AccountService.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QVector>

#include <mysql.h>

#include <cstring>
#include <memory>

namespace AccountService {

namespace {

// A connection and its statements; every value is a bound parameter.
class Session
{
public:
    // Leaves m_mysql null when the connection fails, which is what isOpen() tests. The error text
    // is copied before mysql_close(), since it belongs to the handle.
    explicit Session(const Database &db)
    {
        m_mysql = mysql_init(nullptr);
        const QByteArray host = db.host.toLatin1(), user = db.user.toLatin1(), password = db.password.toLatin1(),
                         name = db.name.toLatin1();
        if (m_mysql
            && !mysql_real_connect(m_mysql, host.constData(), user.constData(), password.constData(),
                                   name.constData(), unsigned(db.port), nullptr, 0)) {
            m_error = QString::fromLatin1(mysql_error(m_mysql));
            mysql_close(m_mysql);
            m_mysql = nullptr;
        }
    }
    ~Session()
    {
        if (m_mysql)
            mysql_close(m_mysql);
    }
    bool isOpen() const { return m_mysql != nullptr; }
    QString error() const { return m_error; }

    // Runs `sql` with `values`; the first column of every row when `rows` is given.
    bool run(const char *sql, const QStringList &values, QStringList *rows = nullptr)
    {
        if (!m_mysql)
            return false;
        // Closed on every way out. In `return fail(stmt.get())` the message is read before the
        // statement is destroyed.
        std::unique_ptr<MYSQL_STMT, decltype(&mysql_stmt_close)> stmt(mysql_stmt_init(m_mysql), mysql_stmt_close);
        if (!stmt || mysql_stmt_prepare(stmt.get(), sql, std::strlen(sql)) != 0)
            return fail(stmt.get());
        // The binds hold pointers into `texts` and `lengths`, so both must keep their size and
        // stay alive until the statement has been executed.
        QVector<QByteArray> texts;
        for (const QString &v : values)
            texts << v.toLatin1();
        QVector<MYSQL_BIND> binds(texts.size());
        QVector<unsigned long> lengths(texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            // Zeroed because the library reads more members than are set here; a null is_null
            // pointer, for instance, means the value is not NULL.
            std::memset(&binds[i], 0, sizeof(MYSQL_BIND));
            lengths[i] = static_cast<unsigned long>(texts[i].size());
            binds[i].buffer_type = MYSQL_TYPE_STRING;
            binds[i].buffer = texts[i].data();
            binds[i].buffer_length = lengths[i];
            binds[i].length = &lengths[i];
        }
        if ((!binds.isEmpty() && mysql_stmt_bind_param(stmt.get(), binds.data()) != 0)
            || mysql_stmt_execute(stmt.get()) != 0)
            return fail(stmt.get());
        if (!rows)
            return true;
        // There is a single output bind, so a statement run with `rows` has to select exactly one
        // column. Values are cut at 256 bytes.
        char buffer[256];
        unsigned long length = 0;
        my_bool isNull = 0;
        MYSQL_BIND out;
        std::memset(&out, 0, sizeof out);
        out.buffer_type = MYSQL_TYPE_STRING;
        out.buffer = buffer;
        out.buffer_length = sizeof buffer;
        out.length = &length;
        out.is_null = &isNull;
        if (mysql_stmt_bind_result(stmt.get(), &out) != 0)
            return fail(stmt.get());
        int status = 0;
        // A truncated row still counts as a row. `length` is then the full length of the value,
        // say 300, and qMin keeps the copy within the 256 bytes that were filled. NULL values are
        // left out.
        while ((status = mysql_stmt_fetch(stmt.get())) == 0 || status == MYSQL_DATA_TRUNCATED)
            if (!isNull)
                rows->append(QString::fromLatin1(buffer, int(qMin<unsigned long>(length, sizeof buffer))));
        // The loop ends on anything that is not a row; only the regular end of the result is a
        // success.
        return status == MYSQL_NO_DATA || fail(stmt.get());
    }

    // A statement without values (table names are checked and quoted by the caller).
    bool plain(const QString &sql)
    {
        // Uses the handle without testing it, so the caller checks isOpen() first, as DeleteUser
        // does.
        const QByteArray text = sql.toLatin1();
        if (mysql_real_query(m_mysql, text.constData(), static_cast<unsigned long>(text.size())) == 0)
            return true;
        m_error = QString::fromLatin1(mysql_error(m_mysql));
        return false;
    }

private:
    // Takes the message from the statement, or from the connection when no statement could be
    // made. Returns false so that callers can end with `return fail(...)`.
    bool fail(MYSQL_STMT *stmt)
    {
        m_error = QString::fromLatin1(stmt ? mysql_stmt_error(stmt) : mysql_error(m_mysql));
        return false;
    }

    MYSQL *m_mysql = nullptr;
    QString m_error;
};

// Decides which names may be put between backticks in SQL text: the pattern admits neither
// backticks nor quotes. "ab1" is too short, "abc1" passes.
bool isTableName(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{4,32}$"));
    return re.match(text).hasMatch();
}

// The column of `table` that names a user (`identity` on the global server,
// `username` on the North America server); empty when the table has neither.
QString userColumn(Session &s, const QString &table)
{
    // Sorted, so `identity` is taken when a table has both columns; value(0) of an empty list is
    // an empty string.
    QStringList found;
    s.run("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
          "AND COLUMN_NAME IN ('identity', 'username') ORDER BY COLUMN_NAME",
          {table}, &found);
    return found.value(0);
}

}

Database ReadSettings(const QString &path)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    Database db;
    // Host and port keep the defaults of Database when the file lacks them.
    db.host = ini.value(QStringLiteral("Host"), db.host).toString();
    db.port = ini.value(QStringLiteral("Port"), db.port).toInt();
    db.name = ini.value(QStringLiteral("Name")).toString();
    db.user = ini.value(QStringLiteral("User")).toString();
    db.password = ini.value(QStringLiteral("Password")).toString();
    return db;
}

Outcome DeleteUser(const Database &db, const QString &stationId, const QString &userId, QString *error)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return Outcome::Failed;
    };
    // Tested before connecting, because the ID later names the table to drop.
    if (!isTableName(userId)) {
        if (error)
            *error = QStringLiteral("not a user ID");
        return Outcome::NoSuchUser;
    }
    Session s(db);
    if (!s.isOpen())
        return failed(s.error());
    QStringList found;
    if (!s.run("SELECT username FROM subscriber WHERE username = ? AND rpid = ?", {userId, stationId}, &found))
        return failed(s.error());
    if (found.isEmpty()) {
        if (error)
            *error = QStringLiteral("no user %1 at station %2").arg(userId, stationId);
        return Outcome::NoSuchUser;
    }
    // The user is left out of this list: their own phonebook is dropped whole and needs no row
    // deleted.
    QStringList others;
    if (!s.run("SELECT username FROM subscriber WHERE rpid = ? AND username <> ?", {stationId, userId}, &others))
        return failed(s.error());
    // Read once and used three times: for `usrsec`, for the phonebooks of the others and for the
    // user's own table.
    QStringList tables;
    if (!s.run("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()", {}, &tables))
        return failed(s.error());

    if (!s.plain(QStringLiteral("START TRANSACTION")))
        return failed(s.error());
    // The chain stops at the first failure, and `done` carries that through the steps below to the
    // rollback.
    bool done = s.run("DELETE FROM subscriber WHERE username = ?", {userId})
                && s.run("DELETE FROM orvimon WHERE orviid = ?", {userId})
                && s.run("DELETE FROM userstatus WHERE username = ?", {userId});
    // The North America server keeps no `usrsec`.
    if (done && tables.contains(QStringLiteral("usrsec")))
        done = s.run("DELETE FROM usrsec WHERE username = ?", {userId});
    // Empty when `userImage` is absent or has neither column; the step is then skipped and is no
    // failure.
    const QString imageColumn = userColumn(s, QStringLiteral("userImage"));
    if (done && !imageColumn.isEmpty())
        done = s.run(QStringLiteral("DELETE FROM userImage WHERE %1 = ?").arg(imageColumn).toLatin1().constData(),
                     {userId});
    for (const QString &other : qAsConst(others)) {
        if (!done)
            break;
        // A user without a phonebook table is passed over. For "user1" with an `identity` column
        // the statement becomes DELETE FROM `user1` WHERE identity = ?.
        if (!isTableName(other) || !tables.contains(other))
            continue;
        const QString column = userColumn(s, other);
        if (!column.isEmpty())
            done = s.run(QStringLiteral("DELETE FROM `%1` WHERE %2 = ?").arg(other, column).toLatin1().constData(),
                         {userId});
    }
    // COMMIT is not sent when a step has failed. The reason is kept before the rollback, which
    // would overwrite it if it failed too.
    if (!done || !s.plain(QStringLiteral("COMMIT"))) {
        const QString why = s.error();
        s.plain(QStringLiteral("ROLLBACK"));
        return failed(why);
    }
    // Comes after COMMIT because DROP TABLE in MySQL commits the open transaction by itself;
    // earlier, it would make the deletions final before all of them had succeeded.
    if (tables.contains(userId) && !s.plain(QStringLiteral("DROP TABLE `%1`").arg(userId)))
        return failed(s.error());
    return Outcome::Deleted;
}

}
