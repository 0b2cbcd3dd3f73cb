#pragma once
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

typedef struct st_mysql MYSQL;

// One action of the user on the central database (a press of OK, Apply, Create,
// Update, Save): its statements together wait for the database no longer than
// Timings::DatabaseReply, a connect among them no longer than
// Timings::DatabaseConnect, whether the server is silent or answers slowly. Once
// one of them went without an answer in time, the action's later statements fail
// at once, without the network. Time between the statements (a message, a form)
// does not count. A change whose answer was lost gets, once an action, a connect's
// bound past that limit to settle it: to end its session from a new connection and
// read what the database holds. Made on the thread that runs the statements;
// actions nest, and the innermost counts. A statement outside every action has the
// whole limit to itself.
class DatabaseAction
{
public:
    DatabaseAction();
    ~DatabaseAction();
    DatabaseAction(const DatabaseAction &) = delete;
    DatabaseAction &operator=(const DatabaseAction &) = delete;

    // How many of its statements so far got no answer from the database: it could
    // not be reached, their connection was lost (the server gone, the connection
    // killed) or cut, or the action's time ran out. A refusal is an answer.
    int Unanswered() const { return m_unanswered; }

    // The time the action on this thread has left (the whole limit outside every
    // action), and what a wait that may end unanswered keeps of `left` to read, on
    // its own live session, what it needs to say why.
    static qint64 TimeLeft();
    static qint64 SettlingTime(qint64 left);

private:
    friend class CMySQLConnect;
    static DatabaseAction *Current();
    DatabaseAction *m_outer = nullptr;
    qint64 m_spentMs = 0;
    qint64 m_settlingMs = 0;   // the time past the limit given to settle a lost answer; 0: none yet
    bool m_ranOut = false;
    int m_unanswered = 0;
};

// The statements of one piece of work that belong to one session of the first
// connection (GetDBConnection()), made on the thread that runs them, inside the
// action that runs them. Begin takes the connection the first instance has,
// connecting if need be; from then until the pin ends, every statement made on
// this thread runs on that very connection or fails at once, without the
// network: once that connection is lost (the server gone, the connection killed,
// or cut at its deadline) nothing of the work goes on in another session. Pins
// nest, an inner one on the outer's connection, and end in reverse order.
class DatabasePin
{
public:
    DatabasePin() = default;
    ~DatabasePin();
    DatabasePin(const DatabasePin &) = delete;
    DatabasePin &operator=(const DatabasePin &) = delete;

    bool Begin();
    // Whether it began and the first instance no longer has its connection.
    bool Lost() const;
    // Ends the pin and its session: the connection closed here, the session ended
    // at the server from a new connection, and waited for until the server has
    // ended it (its locks let go, what it left open rolled back), all within the
    // action's time. False when the server did not tell that in time. Called on
    // the outermost pin.
    bool EndSession();
    void End();

private:
    friend class DatabaseTransaction;
    quint64 m_serial = 0;   // the connection it is pinned to; 0 before Begin and once it ended
    quint64 m_outer = 0;    // the connection of the pin it stands in; 0: none
    QString m_sessionLock;  // the lock its session holds for its whole life; empty: none
};

// What became of a change of the database.
enum class DatabaseOutcome {
    Done,      // the change is in the database
    Failed,    // nothing of it is
    Unknown    // its last statement went out, the answer was lost, and no read could tell
};

// The statements of one change that stand or fall together: a transaction of the
// first connection, pinned to it (DatabasePin) from Begin until it ends. What it
// ends without committing is rolled back, on its connection or by the server as
// that connection's session ends.
class DatabaseTransaction
{
public:
    DatabaseTransaction() = default;
    ~DatabaseTransaction();
    DatabaseTransaction(const DatabaseTransaction &) = delete;
    DatabaseTransaction &operator=(const DatabaseTransaction &) = delete;

    bool Begin();
    using Outcome = DatabaseOutcome;
    // Commits. A COMMIT refused or never sent rolls the change back. One whose
    // answer was lost may have been carried out: the transaction's session is ended
    // (DatabasePin::EndSession), then `inDatabase` reads whether the change is in
    // the database (true or false; empty when the read failed), all within the
    // action's time. Without `inDatabase` that is left to the caller, whose own pin
    // the transaction stands in: the outcome is then Unknown at once.
    Outcome Commit(const std::function<std::optional<bool>()> &inDatabase);
    void Rollback();

private:
    DatabasePin m_pin;
};

// The manager's client of the central database. The connection opens on the first
// statement; on the global server (index 0) it is TLS with the files of the
// certificate folder. Statements are the program's own text with "?" markers;
// every value from outside is bound to a marker, never written into the text.
// Values: QString goes as Latin-1 text (characters outside Latin-1 become "?"),
// QByteArray as raw bytes, a null QVariant as NULL. Returned fields are Latin-1
// text, NULL as an empty text.
//
// Called from the GUI thread, a statement runs on a thread of its own while the
// GUI thread waits for it (WaitSign::runBlocking: the wait cursor shows once it
// lasts), so the connection is used by one thread at a time; `m_lock` serialises
// the statements of one object. The client library is driven without blocking, so
// a statement ends at its action's limit (DatabaseAction) wherever it stands:
// connecting, sending or reading a slow answer. A statement that finds the server
// gone (errors 2006 and 2013), or that went without an answer in time (its
// connection is then cut), releases the first process-wide instance, whichever
// object met it: the caller must take GetDBConnection() afresh for every statement.
// The instance made next keeps the released one's server settings and connects
// again at its first statement, unless a pin is open (DatabasePin).
//
// The server may keep the session of a lost connection for a long while (it was
// cut at its deadline, or the network dropped it), with its locks and what it
// left open. The sessions that hold locks of the manager's own (DatabasePin,
// Change) are ended as soon as either connection is connected to that server again:
// a user may end his own sessions.
class CMySQLConnect
{
public:
    CMySQLConnect();
    virtual ~CMySQLConnect();

    void SetHost(const QString &host) { m_host = host; }
    void SetPort(int port) { m_port = port; }
    void SetServerIndex(int index) { m_serverIndex = index; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int ServerIndex() const { return m_serverIndex; }

    bool OpenDB();
    void CloseDB();

    // Appends `columns` values of every row (0: the result's own column count) to
    // `list`, which is not cleared. False when the statement failed or had no result set.
    bool SelectQuery(const QString &statement, QStringList &list, int columns = 0,
                     const QVariantList &values = QVariantList());
    // A statement without a result set (INSERT, UPDATE, CREATE TABLE).
    bool Query(const QString &statement, const QVariantList &values = QVariantList());
    // Whether this connection's session has a transaction open, as the server's
    // status with its answer to a statement that changes nothing tells (a refused
    // statement's answer carries none); empty when that statement failed.
    std::optional<bool> InTransaction();
    // A change the statement makes on its own (UPDATE, INSERT), on the connection
    // `connection` gives (GetDBConnection or GetDBConnection2), inside the action
    // that runs it. A statement refused or never sent has changed nothing. One
    // whose answer was lost may have been carried out: once the session that sent
    // it has been ended, `inDatabase` reads whether the database holds the change
    // (true or false; empty when the read failed), all within the action's time.
    static DatabaseOutcome Change(CMySQLConnect *(*connection)(), const QString &statement, const QVariantList &values,
                                  const std::function<std::optional<bool>()> &inDatabase);

    // A statement without a result set whose answer may be lost, which gives its
    // action the time to settle it (see DatabaseAction): Done, Failed (refused or
    // never sent), or Unknown (it went out and its answer was lost).
    DatabaseOutcome Write(const QString &statement, const QVariantList &values = QVariantList());

    // Writes the `userImage` row of a picture file (an empty path: no picture, size 0)
    // and then its bytes into `table`.`column` of the row whose user column is `key`.
    // `mode` containing "INSERT" inserts the row, otherwise updates it. `table` and
    // `column` are the program's own names.
    bool StoreUserImage(const QString &path, const QString &table, const QString &column, const QString &key,
                        const QString &mode);
    // The last uploaded picture with NUL, LF, CR, Ctrl-Z, quotes and backslash escaped.
    QByteArray EscapeBlob() const;
    static QByteArray EscapeBlob(const QByteArray &bytes);

    // The folder of "ca.pem", "client-cert.pem" and "client-key.pem", ending in "/".
    static QString GetCertificateFolder();

    // Text of the last failure (never holds a value, only statement texts).
    QString LastError() const { return m_lastError; }

private:
    friend class DatabasePin;
    friend class DatabaseTransaction;
    enum class Outcome { Rows, NoRows, Failed };
    // Runs `work` for `connection` within the time its action has left.
    // `work` may delete the object. A `settled` change whose answer was lost gives
    // the action its time to settle it, past its limit, instead of using it up.
    static Outcome waited(CMySQLConnect *connection, const std::function<Outcome(CMySQLConnect *)> &work,
                          bool settled = false);
    Outcome run(const QString &statement, const QVariantList &values, QStringList *list, int columns,
                const char *what);
    Outcome runText(const QByteArray &text, QStringList *list, int columns);
    Outcome runPrepared(const QByteArray &text, const QVariantList &values, QStringList *list, int columns);
    Outcome storeImage(const QString &path, const QString &table, const QString &column, const QString &key,
                       const QString &mode);
    // True, with the reason kept, when a transaction is open on this thread and this
    // object no longer has the connection it began on.
    bool outsideTransaction();
    // How a statement that changes the database ended on this connection, and the
    // session it went out in (the serial of the connect and the lock it holds).
    enum class Ending { Done, NotSent, Refused, AnswerLost };
    struct Sent {
        Ending ending = Ending::NotSent;
        quint64 serial = 0;
        QString sessionLock;
    };
    Sent write(const QString &statement, const QVariantList &values);
    // What a caller is told of an ending; a lost answer is not known.
    static DatabaseOutcome outcomeOf(Ending ending);
    // Has the session of `connection()` hold a lock of a name of its own, once a session.
    static void holdSessionLock(CMySQLConnect *(*connection)());
    // Settles a statement whose answer was lost: its session is ended; once the
    // server has ended it (its lock is free), what it left unfinished is over,
    // carried out or not, and `inDatabase` tells which.
    static DatabaseOutcome settle(CMySQLConnect *(*connection)(), const Sent &sent,
                                  const std::function<std::optional<bool>()> &inDatabase);
    // Ends the sessions of lost connections to the server of `connection()`
    // (endLostSessions), then waits, within the action's time, until the session
    // that held `sessionLock` is over. A connect the server refuses is tried
    // again within that time.
    static bool sessionOver(CMySQLConnect *(*connection)(), const QString &sessionLock);
    // A pause inside the action on this thread, counted in its time.
    static void pause(qint64 ms);
    // Closes the connection as one lost: its session, which the server may keep,
    // is ended at the next connect to this server.
    void loseConnection();
    // Ends the sessions of lost connections to this object's server. Connected,
    // under m_lock.
    void endLostSessions();
    bool ensureOpen();
    bool openNow();
    // One step of the client library: started, then continued whenever its socket
    // is ready, until it is through or `deadline` has passed; then the connection
    // is cut, so that the step ends at once with an error.
    template <typename Start, typename Continue>
    void drive(qint64 deadline, Start start, Continue resume);
    // Ends the connection after a cut or a lost server: the next statement connects afresh.
    void dropAfterFailure();

    MYSQL *m_handle = nullptr;
    quint64 m_serial = 0;   // tells this connect of the handle from every other; 0 without one
    QString m_sessionLock;  // the lock its session holds for its whole life; empty: none yet
    QByteArray m_image;
    QMutex m_lock;
    QString m_database;
    QString m_user;
    QString m_password;
    QString m_host;
    int m_port = 0;
    bool m_enabled = false;
    int m_serverIndex = 0;
    int m_instanceNumber = 0;
    QString m_lastError;
    unsigned m_lastErrno = 0;
};

// The two process-wide connections: the first serves the administrator's login,
// panel and user changes, the second only the station e-mail alerts. Each is made
// on first use (unconfigured: no host, port 0, not enabled) and after a release
// (unconfigured too, but for the first after a failed statement: see above);
// neither returns null.
CMySQLConnect *GetDBConnection();
CMySQLConnect *GetDBConnection2();
void ReleaseDBConnection();
void ReleaseDBConnection2();

// A read for CMySQLConnect::Change: whether the row that `select` finds by `key`
// holds `values`, column for column. A row that is gone holds none to tell and
// counts as holding them: the statement would have changed nothing there either.
std::function<std::optional<bool>()> RowHolds(CMySQLConnect *(*connection)(), const QString &select,
                                              const QVariantList &key, const QStringList &values);
