#pragma once
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>

#include "AccountService.h"
#include "StandinServer.h"
#include <QString>

class QTcpSocket;

// A stand-in for the maker's web service: a small HTTP/1.1 server that serves
// version files and setup programs (with byte ranges, and slow or failing on
// demand) and answers the account web forms. Every request is logged with its
// path and query exactly as they arrived (still percent-encoded) and its headers.
//
// Paths without a resource: those ending in ".php" (the web forms) answer 200
// "OK", the rest 404; with a directory set, files beneath it are served too.
// With an account database set, "/deluserdetails.php" does what the account
// service does: with the right PrivateKey it deletes the user of StationID from
// the database (AccountService) and answers 200, 404 for no such user, 403 for a
// wrong key and 500 when the database fails.
// A path given a resource answers as scripted: any status, a redirect to its
// Location, slow (trickling), cut short, without end, or not at all. Every answer
// closes its connection. The server runs on a thread of its own, so a caller that blocks
// the GUI thread is still answered.
class WebStandin : public QObject
{
    Q_OBJECT
public:
    struct Resource {
        QByteArray body;
        int status = 200;           // an answer other than 200 carries the body as it is
        QByteArray location;        // sent as "Location" when set: with a 3xx status, a redirect
        bool silent = false;        // the request is logged and never answered; its connection stays open
        bool honourRange = true;    // false: always the whole body with 200
        int chunkSize = 0;          // > 0: the body is written in pieces of this size
        int chunkDelayMs = 0;       // pause before each piece
        int failAfter = -1;         // >= 0: the connection is dropped after this many body bytes
        bool endless = false;       // the head names no length and the body comes again and again
                                    // (in pieces as set above) until the caller closes the connection
        bool held = false;          // the request is logged and answered once release() was called for its path
        QByteArray contentType = "application/octet-stream";
        // Answered compressed, whole and with 200 whatever range was asked for,
        // to a request that accepts "deflate", as a server set to compress its
        // answers does.
        bool compresses = false;
        // Head lines sent before the answer's own, as given ("Name: value"). One
        // that names a header the answer sends too reaches the caller's reply as
        // the two values joined by ", ", as a redirect's head that came late
        // leaves its values there.
        QList<QByteArray> headers;
    };
    struct Request {
        qint64 ms = 0;              // milliseconds since start()
        QByteArray method;
        QString path;               // as sent, percent-encoded
        QString query;              // after "?", as sent; empty when none
        QHash<QByteArray, QByteArray> headers;   // names lower-cased
    };

    explicit WebStandin(QObject *parent = nullptr);
    ~WebStandin() override;

    bool start(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    // Served over TLS from the next start on, with the configuration's
    // certificate and key (its callers must trust the certificate).
    void setTls(const QSslConfiguration &tls);
    void stop();
    quint16 port() const;
    QString baseUrl() const;        // "http://127.0.0.1:<port>", "https://..." over TLS

    void serve(const QString &path, const Resource &resource);
    void serve(const QString &path, const QByteArray &body);
    void remove(const QString &path);
    void clearResources();
    void setDirectory(const QString &directory);
    void setAccountDatabase(const AccountService::Database &db);
    // The key "deluserdetails.php" asks for (the manager's built-in key unless set).
    void setDeleteKey(const QString &key);
    // The account service takes this long over a deletion: it deletes and answers
    // once the time has passed (as a service that stalled and came back does),
    // deleting also when the one who asked has given up meanwhile.
    void setAccountDelay(int ms);

    // The held requests of the path are answered, and so are its later ones.
    void release(const QString &path);
    // The answers to requests for the path that were sent whole (the last piece
    // of a trickled body written, the connection closed by the host).
    int wholeAnswers(const QString &path) const;

    QList<Request> requests() const;
    QList<Request> requestsFor(const QString &path) const;
    void clearRequests();

    // The file a request path names under `directory`, as a canonical path; empty
    // when it names none or would leave the folder ("..", a link pointing out).
    static QString FileUnder(const QString &directory, const QString &path);

    // Used by the server thread: the resource for a path, false when none.
    bool resourceFor(const QString &path, Resource *resource) const;
    void log(const Request &request);

signals:
    void requested(const QString &path, const QString &query);

private:
    mutable QMutex m_lock;
    QHash<QString, Resource> m_resources;
    QString m_directory;
    AccountService::Database m_accounts;
    QString m_deleteKey = QStringLiteral("KRTQMXZ)_fgh7390p4qWB_HvJra_()meYkzR615702dy");
    int m_accountDelayMs = 0;
    QList<Request> m_log;
    QSet<QString> m_released;
    QHash<QString, int> m_wholeAnswers;
    qint64 m_startMs = 0;
    bool m_tls = false;
    // Run on the server thread.
    void onData(QTcpSocket *s);
    void handle(QTcpSocket *s, const QByteArray &head);
    void answerResource(QTcpSocket *s, const Request &request, const Resource &r);
    bool released(const QString &path) const;
    // "/deluserdetails.php" against the account database; false when none is set.
    bool deleteAccount(QTcpSocket *s, const QString &query);
    void answerDeletion(QPointer<QTcpSocket> s, const AccountService::Database &db, const QString &key,
                        const QString &query);
    void answer(QTcpSocket *s, int status, const QByteArray &body, const Resource &r, bool headOnly,
                const QList<QByteArray> &extra = {});
    void writePiece(QPointer<QTcpSocket> s, const QByteArray &data, int at, int size, int delayMs, bool drop);
    void writeEndless(QPointer<QTcpSocket> s, const QByteArray &data, int at, int size, int delayMs);
    void finish(QTcpSocket *s, bool drop);
    StandinServer m_server;
};
