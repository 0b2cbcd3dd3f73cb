#include "CMySQLConnect.h"

#include "BlockingWait.h"
#include "Config.h"
#include "Registry.h"
#include "Timings.h"
#include "WaitSign.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>
#include <mysql.h>
#include <errmsg.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {

CMySQLConnect *g_first = nullptr;
CMySQLConnect *g_second = nullptr;

// The server settings of a first instance let go because its connection failed
// (lost, or cut at its deadline): the next first instance takes them, so that the
// open panel's next press connects again once the server answers, where an
// unconfigured object would refuse every statement until the next sign-in.
struct ServerSettings {
    bool kept = false;
    QString host;
    int port = 0;
    int serverIndex = 0;
    bool enabled = false;
};
ServerSettings g_firstSettings;

const char *const kCipher = "ECDHE-RSA-AES128-GCM-SHA256";

// Every connect the manager made, numbered.
std::atomic<quint64> g_connects{0};

// The sessions of lost connections that the server may still keep: the lock each
// holds, and the server it is on.
struct LostSession {
    QString host;
    int port = 0;
    QString lock;
};
std::mutex g_lostLock;   // guards g_lostSessions
std::vector<LostSession> g_lostSessions;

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

// An error the server itself answered with, the connection still standing.
bool serverAnswered(unsigned error)
{
    const bool client = (error >= 2000 && error < 3000) || (error >= 5000 && error < 6000);
    return error != 0 && !client && !isGone(error);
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

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The user's action that runs statements on this thread now, innermost first.
thread_local DatabaseAction *t_action = nullptr;

// Between two connects of a settlement to a server that refused the first.
constexpr qint64 kConnectAgainMs = 500;

}

DatabaseAction::DatabaseAction()
    : m_outer(t_action)
{
    t_action = this;
}

DatabaseAction::~DatabaseAction()
{
    t_action = m_outer;
}

DatabaseAction *DatabaseAction::Current()
{
    return t_action;
}

qint64 DatabaseAction::TimeLeft()
{
    const qint64 limit = Timings::ms(Timings::DatabaseReply);
    const DatabaseAction *action = t_action;
    return !action        ? limit
           : action->m_ranOut ? 0
                              : std::max<qint64>(0, limit + action->m_settlingMs - action->m_spentMs);
}

qint64 DatabaseAction::SettlingTime(qint64 left)
{
    // A connect and a few quick statements.
    return std::min<qint64>(Timings::ms(Timings::DatabaseConnect), left / 2);
}

namespace {

// The time one call of the public operations has, and whether it ran out. The
// client library reads a secured connection through its TLS layer, which waits
// on the socket itself whatever the library was told: a watch beside the call
// cuts the socket the call uses once the deadline has passed, so that this wait
// ends too.
struct Call {
    qint64 deadline = 0;   // steady-clock milliseconds
    std::atomic<bool> ranOut{false};
    std::mutex lock;       // guards what follows
    std::condition_variable wake;
    bool done = false;
    int socket = -1;       // the socket the call uses now; -1 before a connect and once closed
    quint64 pinned = 0;    // the caller's open transaction's connection; 0: none
    bool sent = false;     // the statement was sent to be carried out, or may have been
    bool answered = false; // the server's answer to it came
};

// The public operation that runs on this thread now (the statement's own thread).
thread_local Call *t_call = nullptr;

// The connection the transaction open on this thread (the caller's) is pinned to; 0: none.
thread_local quint64 t_pinned = 0;

qint64 callDeadline()
{
    return t_call ? t_call->deadline : nowMs() + Timings::ms(Timings::DatabaseReply);
}

void markRanOut()
{
    if (t_call)
        t_call->ranOut = true;
}

// The socket of `handle` as the watch may cut it; -1 when it is about to close.
void showSocket(MYSQL *handle)
{
    if (!t_call)
        return;
    const int socket = handle ? int(mysql_get_socket(handle)) : -1;
    const std::lock_guard<std::mutex> lock(t_call->lock);
    t_call->socket = socket;
}

// Waits beside `call` until it is done; past its deadline, cuts its socket (and a
// socket it takes later, while it connects) and marks it as run out.
void watch(Call *call)
{
    std::unique_lock<std::mutex> lock(call->lock);
    const auto deadline = std::chrono::steady_clock::time_point(std::chrono::milliseconds(call->deadline));
    if (call->wake.wait_until(lock, deadline, [call] { return call->done; }))
        return;
    call->ranOut = true;
    int cutSocket = -1;
    while (!call->done) {
        if (call->socket >= 0 && call->socket != cutSocket) {
            ::shutdown(call->socket, SHUT_RDWR);
            cutSocket = call->socket;
        }
        call->wake.wait_for(lock, std::chrono::milliseconds(20), [call] { return call->done; });
    }
}

}

void CMySQLConnect::pause(qint64 ms)
{
    // A wait of the action's like its statements: it counts in the action's time,
    // shows itself, and takes an end at once.
    const qint64 started = nowMs();
    BlockingWait::Pause(int(ms));
    if (DatabaseAction *action = DatabaseAction::Current())
        action->m_spentMs += nowMs() - started;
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
        showSocket(nullptr);
        mysql_close(m_handle);
        m_handle = nullptr;
    }
    m_serial = 0;
    m_sessionLock.clear();
}

bool CMySQLConnect::OpenDB()
{
    return waited(this, [](CMySQLConnect *c) { return c->openNow() ? Outcome::NoRows : Outcome::Failed; })
           != Outcome::Failed;
}

bool CMySQLConnect::openNow()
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
    // The library's own limits count silence only: the calls are driven here, so
    // that a statement ends at its deadline also while the server answers slowly.
    mysql_optionsv(m_handle, MYSQL_OPT_NONBLOCK, 0);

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
    } else {
        const QByteArray host = m_host.toLatin1();
        const QByteArray user = m_user.toLatin1();
        const QByteArray password = m_password.toLatin1();
        const QByteArray database = m_database.toLatin1();
        const unsigned port = unsigned(std::max(0, m_port));
        const qint64 deadline = std::min(callDeadline(), nowMs() + Timings::ms(Timings::DatabaseConnect));
        MYSQL *connected = nullptr;
        drive(
            deadline,
            [&] {
                return mysql_real_connect_start(&connected, m_handle, host.constData(), user.constData(),
                                                password.constData(), database.constData(), port, nullptr, 0);
            },
            [&](int ready) { return mysql_real_connect_cont(&connected, m_handle, ready); });
        if (!connected)
            failure = QString::fromLatin1(mysql_error(m_handle));
        else if (tls && !mysql_get_ssl_cipher(m_handle))
            // A server that answered without TLS is not the one the files vouch for.
            failure = QStringLiteral("the server did not secure the connection");
    }
    if (failure.isEmpty()) {
        m_serial = ++g_connects;
        endLostSessions();
        return true;
    }
    m_lastError = prefix + failure;
    // Nothing is left open, so the next statement connects again.
    showSocket(nullptr);
    mysql_close(m_handle);
    m_handle = nullptr;
    return false;
}

template <typename Start, typename Continue>
void CMySQLConnect::drive(qint64 deadline, Start start, Continue resume)
{
    showSocket(m_handle);
    int status = start();
    int cut = 0;
    while (status != 0) {
        showSocket(m_handle);
        const qint64 left = deadline - nowMs();
        if (left <= 0 || cut > 0) {
            // The time is up: the connection is cut, and the step, told that its
            // wait ran out, ends with an error at once.
            if (cut++ == 0) {
                markRanOut();
                ::shutdown(int(mysql_get_socket(m_handle)), SHUT_RDWR);
            }
            if (cut > 1000) {
                qWarning("The database client went on after its connection was cut");
                return;
            }
            status = resume(MYSQL_WAIT_TIMEOUT);
            continue;
        }
        pollfd p = {};
        p.fd = int(mysql_get_socket(m_handle));
        if (status & MYSQL_WAIT_READ)
            p.events |= POLLIN;
        if (status & MYSQL_WAIT_WRITE)
            p.events |= POLLOUT;
        if (status & MYSQL_WAIT_EXCEPT)
            p.events |= POLLPRI;
        qint64 wait = left;
        bool ownLimit = false;
        if (status & MYSQL_WAIT_TIMEOUT) {
            const qint64 own = qint64(mysql_get_timeout_value_ms(m_handle));
            if (own <= wait) {
                wait = own;
                ownLimit = true;
            }
        }
        const int rc = ::poll(&p, 1, int(std::min<qint64>(wait, INT_MAX)));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc == 0) {
            // The library's own limit for silence came first: it fails the step.
            if (ownLimit) {
                markRanOut();
                status = resume(MYSQL_WAIT_TIMEOUT);
            }
            continue;
        }
        int ready = 0;
        const short broken = POLLHUP | POLLERR | POLLNVAL;
        if ((status & MYSQL_WAIT_READ) && (p.revents & (POLLIN | broken)))
            ready |= MYSQL_WAIT_READ;
        if ((status & MYSQL_WAIT_WRITE) && (p.revents & (POLLOUT | broken)))
            ready |= MYSQL_WAIT_WRITE;
        if ((status & MYSQL_WAIT_EXCEPT) && (p.revents & POLLPRI))
            ready |= MYSQL_WAIT_EXCEPT;
        // A failed poll lets the library meet the socket's trouble itself.
        if (rc < 0 || ready == 0)
            ready = status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_EXCEPT);
        status = resume(ready);
    }
}

bool CMySQLConnect::outsideTransaction()
{
    if (!t_call || !t_call->pinned || (m_handle && m_serial == t_call->pinned))
        return false;
    m_lastError = QStringLiteral("DBError for instance %1 Error Code: the connection of the transaction was lost")
                      .arg(m_instanceNumber);
    return true;
}

bool CMySQLConnect::ensureOpen()
{
    return m_handle || openNow();
}

CMySQLConnect::Outcome CMySQLConnect::waited(CMySQLConnect *connection,
                                             const std::function<Outcome(CMySQLConnect *)> &work, bool settled)
{
    DatabaseAction *action = DatabaseAction::Current();
    const qint64 left = DatabaseAction::TimeLeft();
    if (left <= 0) {
        connection->m_lastError = QStringLiteral("DBError for instance %1 Error Code: the database did not answer in time")
                                      .arg(connection->m_instanceNumber);
        if (action)
            ++action->m_unanswered;
        return Outcome::Failed;
    }
    // A change waits as long as the action may: a slow server's answer that comes
    // in time is the change done, never one to end and read.
    Call call;
    call.deadline = nowMs() + left;
    call.pinned = t_pinned;
    Outcome outcome = Outcome::Failed;
    auto job = [&] {
        Call *outer = t_call;
        t_call = &call;
        outcome = work(connection);   // may have deleted the connection
        t_call = outer;
        const std::lock_guard<std::mutex> lock(call.lock);
        call.done = true;
        call.wake.notify_all();
    };
    const qint64 started = nowMs();
    std::thread watcher(watch, &call);
    // An action that has already waited a moment shows the wait at once.
    if (action && action->m_spentMs >= Timings::ms(Timings::WaitSignDelay)) {
        const WaitSign::BlockingCursor cursor;
        WaitSign::runBlocking(job);
    } else {
        WaitSign::runBlocking(job);
    }
    watcher.join();
    if (action) {
        action->m_spentMs += nowMs() - started;
        // A change whose answer was lost is settled in a connect's bound of its
        // own, once an action, counted from the end of its wait: the press stays
        // bounded, and a change it waited for to its limit is not said to be lost
        // unread.
        const bool lost = settled && call.sent && !call.answered;
        if (lost && !action->m_settlingMs)
            action->m_settlingMs = std::max<qint64>(0, action->m_spentMs - Timings::ms(Timings::DatabaseReply))
                                   + Timings::ms(Timings::DatabaseConnect);
        action->m_ranOut = action->m_ranOut || (call.ranOut && !lost);
        if (call.ranOut || (outcome == Outcome::Failed && !call.answered))
            ++action->m_unanswered;
    }
    return outcome;
}

bool CMySQLConnect::SelectQuery(const QString &statement, QStringList &list, int columns, const QVariantList &values)
{
    return waited(this, [&](CMySQLConnect *c) { return c->run(statement, values, &list, columns, "SelectQuery"); })
           == Outcome::Rows;
}

bool CMySQLConnect::Query(const QString &statement, const QVariantList &values)
{
    return waited(this, [&](CMySQLConnect *c) { return c->run(statement, values, nullptr, 0, "Query"); })
           != Outcome::Failed;
}

std::optional<bool> CMySQLConnect::InTransaction()
{
    std::optional<bool> open;
    waited(this, [&open](CMySQLConnect *c) {
        const Outcome outcome = c->run(QStringLiteral("DO 0"), QVariantList(), nullptr, 0, "Query");
        // Failed, the object may be gone.
        if (outcome == Outcome::Failed)
            return outcome;
        const QMutexLocker lock(&c->m_lock);
        unsigned int status = 0;
        if (c->m_handle && mariadb_get_infov(c->m_handle, MARIADB_CONNECTION_SERVER_STATUS, &status) == 0)
            open = (status & SERVER_STATUS_IN_TRANS) != 0;
        return outcome;
    });
    return open;
}

void CMySQLConnect::dropAfterFailure()
{
    m_lastError = QStringLiteral("MySQL server has gone away: Closing the connection ");
    // The second connection stays, and connects again at its next statement.
    loseConnection();
    ServerSettings settings;
    if (g_first) {
        settings.kept = true;
        settings.host = g_first->m_host;
        settings.port = g_first->m_port;
        settings.serverIndex = g_first->m_serverIndex;
        settings.enabled = g_first->m_enabled;
    }
    // May delete this object: nothing of it is touched afterwards.
    ReleaseDBConnection();
    g_firstSettings = settings;
}

CMySQLConnect::Outcome CMySQLConnect::run(const QString &statement, const QVariantList &values, QStringList *list,
                                          int columns, const char *what)
{
    if (!m_enabled || outsideTransaction() || !ensureOpen())
        return Outcome::Failed;
    const QByteArray text = statement.toLatin1();
    m_lock.lock();
    m_lastErrno = 0;
    const Outcome outcome = values.isEmpty() ? runText(text, list, columns) : runPrepared(text, values, list, columns);
    if (t_call)
        t_call->answered = outcome != Outcome::Failed || serverAnswered(m_lastErrno);
    if (outcome == Outcome::Failed)
        m_lastError = QStringLiteral("DBError in %1 for instance %2 Error Code: %3 Query: %4")
                          .arg(QLatin1String(what))
                          .arg(m_instanceNumber)
                          .arg(m_lastError, statement);
    m_lock.unlock();
    // A connection cut at its deadline is as good as lost.
    if (outcome == Outcome::Failed && (isGone(m_lastErrno) || (t_call && t_call->ranOut)))
        dropAfterFailure();   // may have deleted this object
    return outcome;
}

CMySQLConnect::Sent CMySQLConnect::write(const QString &statement, const QVariantList &values)
{
    Sent sent;
    waited(
        this,
        [&](CMySQLConnect *c) {
        if (!c->m_enabled || c->outsideTransaction() || !c->ensureOpen())
            return Outcome::Failed;
        sent.serial = c->m_serial;
        sent.sessionLock = c->m_sessionLock;
        const Outcome outcome = c->run(statement, values, nullptr, 0, "Query");
        if (outcome != Outcome::Failed)
            sent.ending = Ending::Done;
        else if (t_call->sent)
            sent.ending = t_call->answered ? Ending::Refused : Ending::AnswerLost;
        return outcome;
        },
        true);
    return sent;
}

DatabaseOutcome CMySQLConnect::outcomeOf(Ending ending)
{
    switch (ending) {
    case Ending::Done:
        return DatabaseOutcome::Done;
    case Ending::NotSent:
    case Ending::Refused:
        return DatabaseOutcome::Failed;
    case Ending::AnswerLost:
        break;
    }
    return DatabaseOutcome::Unknown;
}

DatabaseOutcome CMySQLConnect::Write(const QString &statement, const QVariantList &values)
{
    return outcomeOf(write(statement, values).ending);
}

DatabaseOutcome CMySQLConnect::Change(CMySQLConnect *(*connection)(), const QString &statement,
                                      const QVariantList &values,
                                      const std::function<std::optional<bool>()> &inDatabase)
{
    holdSessionLock(connection);
    const Sent sent = connection()->write(statement, values);
    if (sent.ending != Ending::AnswerLost)
        return outcomeOf(sent.ending);
    return settle(connection, sent, inDatabase);
}

void CMySQLConnect::holdSessionLock(CMySQLConnect *(*connection)())
{
    // The server lets the lock go only as the session ends: a statement whose
    // answer was lost is settled once another session can take it. Its name is
    // this session's alone (every manager signs in as the same user), so that the
    // session holding it is surely this one when its connection is lost. A server
    // without such locks leaves that unsettled.
    if (!connection()->m_sessionLock.isEmpty())
        return;
    const QString name = QStringLiteral("orvi.session.%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                                QLatin1Char('0'));
    waited(connection(), [&](CMySQLConnect *c) {
        if (!c->m_enabled || c->outsideTransaction() || !c->ensureOpen())
            return Outcome::Failed;
        // Named before it is asked for: a session whose answer is lost may hold it,
        // and is ended as a lost one.
        c->m_sessionLock = name;
        QStringList taken;
        const Outcome outcome = c->run(QStringLiteral("SELECT GET_LOCK(?, 0)"), {name}, &taken, 1, "SelectQuery");
        // Unanswered, the connection is gone (and `c` with it); answered, it stands.
        if (t_call->answered && taken.value(0) != QLatin1String("1"))
            c->m_sessionLock.clear();
        return outcome;
    });
}

void CMySQLConnect::loseConnection()
{
    if (m_handle && !m_sessionLock.isEmpty()) {
        const std::lock_guard<std::mutex> lock(g_lostLock);
        g_lostSessions.push_back({m_host, m_port, m_sessionLock});
    }
    CloseDB();
}

void CMySQLConnect::endLostSessions()
{
    // The statements here are the connect's own: what the caller's statement
    // reports of itself stays its own.
    const bool sent = t_call && t_call->sent;
    std::vector<QString> locks;
    {
        const std::lock_guard<std::mutex> guard(g_lostLock);
        for (const LostSession &l : g_lostSessions)
            if (l.host == m_host && l.port == m_port)
                locks.push_back(l.lock);
    }
    // Each is forgotten only once it is surely over: its lock free, or its end
    // taken by the server. One whose end went unanswered or was refused (the
    // session runs under another account's rights for a moment) is ended at the
    // next connect.
    for (const QString &lock : locks) {
        QStringList holder;
        if (runPrepared("SELECT IS_USED_LOCK(?)", {lock}, &holder, 1) != Outcome::Rows || holder.size() != 1)
            break;   // the rest wait for the next connect
        // Free: that session is over. Held: by that session, whose id the lock tells.
        bool held = false;
        const qulonglong id = holder.first().toULongLong(&held);
        if (held && runText(QByteArrayLiteral("KILL CONNECTION ") + QByteArray::number(id), nullptr, 0) == Outcome::Failed) {
            constexpr unsigned noSuchSession = 1094;
            if (!serverAnswered(m_lastErrno))
                break;
            if (m_lastErrno != noSuchSession)
                continue;
        }
        const std::lock_guard<std::mutex> guard(g_lostLock);
        g_lostSessions.erase(std::remove_if(g_lostSessions.begin(), g_lostSessions.end(),
                                            [&](const LostSession &l) { return l.lock == lock; }),
                             g_lostSessions.end());
    }
    if (t_call)
        t_call->sent = sent;
    m_lastErrno = 0;
}

DatabaseOutcome CMySQLConnect::settle(CMySQLConnect *(*connection)(), const Sent &sent,
                                      const std::function<std::optional<bool>()> &inDatabase)
{
    // A connection that lost an answer is not used again: its session is ended,
    // and with it whatever it left unfinished.
    if (connection()->m_handle && connection()->m_serial == sent.serial)
        connection()->loseConnection();
    if (!sessionOver(connection, sent.sessionLock))
        return DatabaseOutcome::Unknown;
    const std::optional<bool> found = inDatabase();
    if (!found)
        return DatabaseOutcome::Unknown;
    return *found ? DatabaseOutcome::Done : DatabaseOutcome::Failed;
}

bool CMySQLConnect::sessionOver(CMySQLConnect *(*connection)(), const QString &sessionLock)
{
    if (sessionLock.isEmpty())
        return false;
    // A server that refuses the connect may be on its way back (restarted, its
    // network restored): the connect is tried again, a pause apart, for as long
    // as the action has time. One the server left unanswered for a connect's
    // bound has used the action's time up.
    const WaitSign::Span stretch;
    const qint64 deadline = nowMs() + DatabaseAction::TimeLeft();
    for (;;) {
        bool unreached = false;
        // Ended now, rather than whenever the server notices that its client is gone.
        const Outcome reached = waited(connection(), [&unreached](CMySQLConnect *c) {
            if (!c->m_enabled || c->outsideTransaction())
                return Outcome::Failed;
            if (!c->ensureOpen()) {
                unreached = true;
                return Outcome::Failed;
            }
            const QMutexLocker lock(&c->m_lock);
            c->endLostSessions();
            return Outcome::NoRows;
        });
        if (reached != Outcome::Failed)
            break;
        const qint64 left = std::min(deadline - nowMs(), DatabaseAction::TimeLeft());
        if (!unreached || left <= 0)
            return false;
        pause(std::min<qint64>(kConnectAgainMs, left));
    }
    QStringList taken;
    if (!connection()->SelectQuery(QStringLiteral("SELECT GET_LOCK(?, %1)").arg(seconds(Timings::DatabaseReply)),
                                   taken, 1, {sessionLock})
        || taken.value(0) != QLatin1String("1"))
        return false;
    connection()->Query(QStringLiteral("DO RELEASE_LOCK(?)"), {sessionLock});
    return true;
}

CMySQLConnect::Outcome CMySQLConnect::runText(const QByteArray &text, QStringList *list, int columns)
{
    const qint64 deadline = callDeadline();
    int failed = 0;
    if (t_call)
        t_call->sent = true;
    drive(
        deadline, [&] { return mysql_real_query_start(&failed, m_handle, text.constData(), text.size()); },
        [&](int ready) { return mysql_real_query_cont(&failed, m_handle, ready); });
    if (failed != 0) {
        m_lastErrno = mysql_errno(m_handle);
        m_lastError = QString::fromLatin1(mysql_error(m_handle));
        return Outcome::Failed;
    }
    if (!list) {
        if (MYSQL_RES *rest = mysql_use_result(m_handle))
            drive(
                deadline, [&] { return mysql_free_result_start(rest); },
                [&](int ready) { return mysql_free_result_cont(rest, ready); });
        return Outcome::NoRows;
    }
    MYSQL_RES *result = nullptr;
    drive(
        deadline, [&] { return mysql_store_result_start(&result, m_handle); },
        [&](int ready) { return mysql_store_result_cont(&result, m_handle, ready); });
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
    const qint64 deadline = callDeadline();
    MYSQL_STMT *stmt = mysql_stmt_init(m_handle);
    if (!stmt) {
        m_lastErrno = mysql_errno(m_handle);
        m_lastError = QString::fromLatin1(mysql_error(m_handle));
        return Outcome::Failed;
    }
    // Closing tells the server, and skips what it still sends of the result.
    auto close = [&] {
        my_bool closeFailed = 0;
        drive(
            deadline, [&] { return mysql_stmt_close_start(&closeFailed, stmt); },
            [&](int ready) { return mysql_stmt_close_cont(&closeFailed, stmt, ready); });
    };
    auto fail = [&](MYSQL_RES *meta = nullptr) {
        m_lastErrno = mysql_stmt_errno(stmt);
        m_lastError = QString::fromLatin1(mysql_stmt_error(stmt));
        if (meta)
            mysql_free_result(meta);
        close();
        return Outcome::Failed;
    };
    int rc = 0;
    drive(
        deadline, [&] { return mysql_stmt_prepare_start(&rc, stmt, text.constData(), text.size()); },
        [&](int ready) { return mysql_stmt_prepare_cont(&rc, stmt, ready); });
    if (rc != 0)
        return fail();
    if (mysql_stmt_param_count(stmt) != unsigned(values.size())) {
        close();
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
    // Only the execution carries a statement out: one whose preparation went
    // without an answer has changed nothing.
    if (t_call)
        t_call->sent = true;
    drive(
        deadline, [&] { return mysql_stmt_execute_start(&rc, stmt); },
        [&](int ready) { return mysql_stmt_execute_cont(&rc, stmt, ready); });
    if (rc != 0)
        return fail();

    MYSQL_RES *meta = mysql_stmt_result_metadata(stmt);
    if (!meta) {
        const bool failed = mysql_stmt_errno(stmt) != 0;
        if (failed)
            return fail();
        close();
        return Outcome::NoRows;
    }
    if (!list) {
        mysql_free_result(meta);
        close();
        return Outcome::Rows;
    }
    // The whole result comes before the rows are read, so reading them waits for nothing.
    drive(
        deadline, [&] { return mysql_stmt_store_result_start(&rc, stmt); },
        [&](int ready) { return mysql_stmt_store_result_cont(&rc, stmt, ready); });
    if (rc != 0)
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
    close();
    return Outcome::Rows;
}

bool CMySQLConnect::StoreUserImage(const QString &path, const QString &table, const QString &column,
                                   const QString &key, const QString &mode)
{
    return waited(this, [&](CMySQLConnect *c) { return c->storeImage(path, table, column, key, mode); })
           != Outcome::Failed;
}

CMySQLConnect::Outcome CMySQLConnect::storeImage(const QString &path, const QString &table, const QString &column,
                                                 const QString &key, const QString &mode)
{
    if (!m_enabled || outsideTransaction() || !ensureOpen())
        return Outcome::Failed;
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

    Outcome outcome = Outcome::Failed;
    {
        QMutexLocker lock(&m_lock);
        m_lastErrno = 0;
        const Outcome row = mode.contains(QLatin1String("INSERT"))
                                ? runPrepared("INSERT INTO userImage VALUES (?, ?, ?, '')", {key, size, date}, nullptr, 0)
                                : runPrepared(QStringLiteral("UPDATE userImage SET imagesize = ?, datetimemodified = ? "
                                                             "WHERE %1 = ?").arg(userColumn).toLatin1(),
                                              {size, date, key}, nullptr, 0);
        if (row != Outcome::Failed) {
            m_image = bytes;
            const QByteArray update =
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, userColumn).toLatin1();
            outcome = runPrepared(update, {QVariant(m_image), key}, nullptr, 0);
        }
        if (t_call)
            t_call->answered = outcome != Outcome::Failed || serverAnswered(m_lastErrno);
    }
    // A connection cut at its deadline is not used again.
    if (outcome == Outcome::Failed && t_call && t_call->ranOut)
        dropAfterFailure();   // may have deleted this object
    return outcome;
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

DatabasePin::~DatabasePin()
{
    End();
}

bool DatabasePin::Begin()
{
    End();
    CMySQLConnect::holdSessionLock(GetDBConnection);
    const CMySQLConnect *connection = GetDBConnection();
    if (!connection->m_handle || (t_pinned && connection->m_serial != t_pinned))
        return false;
    m_serial = connection->m_serial;
    m_sessionLock = connection->m_sessionLock;
    m_outer = t_pinned;
    t_pinned = m_serial;
    return true;
}

bool DatabasePin::Lost() const
{
    return m_serial && !(g_first && g_first->m_handle && g_first->m_serial == m_serial);
}

bool DatabasePin::EndSession()
{
    const quint64 serial = m_serial;
    const QString lock = m_sessionLock;
    End();
    if (!serial)
        return false;
    if (g_first && g_first->m_handle && g_first->m_serial == serial)
        g_first->loseConnection();
    return CMySQLConnect::sessionOver(GetDBConnection, lock);
}

void DatabasePin::End()
{
    if (!m_serial)
        return;
    t_pinned = m_outer;
    m_serial = 0;
    m_outer = 0;
    m_sessionLock.clear();
}

DatabaseTransaction::~DatabaseTransaction()
{
    Rollback();
}

bool DatabaseTransaction::Begin()
{
    if (m_pin.Begin() && GetDBConnection()->Query(QStringLiteral("START TRANSACTION")) && !m_pin.Lost())
        return true;
    m_pin.End();
    return false;
}

DatabaseTransaction::Outcome DatabaseTransaction::Commit(const std::function<std::optional<bool>()> &inDatabase)
{
    if (!m_pin.m_serial || m_pin.Lost()) {
        m_pin.End();
        return Outcome::Failed;
    }
    const CMySQLConnect::Sent sent = GetDBConnection()->write(QStringLiteral("COMMIT"), QVariantList());
    switch (sent.ending) {
    case CMySQLConnect::Ending::Done:
        m_pin.End();
        return Outcome::Done;
    case CMySQLConnect::Ending::NotSent:
    case CMySQLConnect::Ending::Refused:
        Rollback();
        return Outcome::Failed;
    case CMySQLConnect::Ending::AnswerLost:
        break;
    }
    if (!inDatabase) {
        m_pin.End();
        return Outcome::Unknown;
    }
    if (!m_pin.EndSession())
        return Outcome::Unknown;
    const std::optional<bool> found = inDatabase();
    if (!found)
        return Outcome::Unknown;
    return *found ? Outcome::Done : Outcome::Failed;
}

void DatabaseTransaction::Rollback()
{
    // Left open on a live connection, the change would be committed by the next
    // statement there that ends a transaction implicitly; the server takes it back
    // as the session ends.
    if (m_pin.m_serial && !m_pin.Lost() && !GetDBConnection()->Query(QStringLiteral("ROLLBACK")) && !m_pin.Lost())
        GetDBConnection()->CloseDB();
    m_pin.End();
}

CMySQLConnect *GetDBConnection()
{
    if (!g_first) {
        g_first = new CMySQLConnect;
        if (g_firstSettings.kept) {
            g_first->SetHost(g_firstSettings.host);
            g_first->SetPort(g_firstSettings.port);
            g_first->SetServerIndex(g_firstSettings.serverIndex);
            g_first->SetEnabled(g_firstSettings.enabled);
            g_firstSettings = ServerSettings();
        }
    }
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
    g_firstSettings = ServerSettings();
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

std::function<std::optional<bool>()> RowHolds(CMySQLConnect *(*connection)(), const QString &select,
                                              const QVariantList &key, const QStringList &values)
{
    return [=]() -> std::optional<bool> {
        QStringList held;
        if (!connection()->SelectQuery(select, held, int(values.size()), key))
            return std::nullopt;
        return held.isEmpty() || held == values;
    };
}
