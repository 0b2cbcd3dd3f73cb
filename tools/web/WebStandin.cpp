/*
 * Serves scripted HTTP answers to one request per connection and records the requests. onData()
 * collects the request head and handle() parses and logs it, then looks for a resource, a file
 * under the directory or the account deletion. answerResource() settles status, compression and
 * range, answer() writes the head, and the body goes out at once, in timed pieces or without end.
 * Progress of a connection is kept in properties of its socket. The resources, settings, log and
 * counters are guarded by m_lock, which is not held while files are read, the database works or
 * signals are emitted.
 */
#include "WebStandin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Bytes a request may send without the blank line that ends the head before it is answered with
// 400.
const int kMaxHead = 16384;

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 403: return "Forbidden";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// "bytes=N-" or "bytes=N-M" -> first and last byte; false for anything else.
bool parseRange(const QByteArray &value, qint64 size, qint64 *first, qint64 *last)
{
    // The first number is required and only one range is taken, so "bytes=-500" and
    // "bytes=0-1,4-5" do not match.
    static const QRegularExpression re(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(value.trimmed()));
    if (!m.hasMatch())
        return false;
    bool ok = false;
    *first = m.captured(1).toLongLong(&ok);
    // Fails when the digits do not fit into 64 bits.
    if (!ok)
        return false;
    // For 100 bytes "bytes=40-" gives 40 and 99. `first` may lie past the end, as in "bytes=120-";
    // that still returns true, and the caller compares it with the size to answer 416.
    if (m.captured(2).isEmpty()) {
        *last = size - 1;
        return true;
    }
    *last = m.captured(2).toLongLong(&ok);
    // An end past the body is cut below: "bytes=90-200" of 100 bytes gives 90 and 99.
    if (!ok || *last < *first)
        return false;   // not a range: the whole body is sent
    *last = qMin(*last, size - 1);
    return true;
}

}

WebStandin::WebStandin(QObject *parent)
    : QObject(parent), m_server("web-standin", [this](QTcpSocket *s, QObject *) {
          // The socket is the context object, so the lambda runs on the socket's thread and the
          // connection goes away with it.
          connect(s, &QTcpSocket::readyRead, s, [this, s] { onData(s); });
      })
{
}

void WebStandin::onData(QTcpSocket *s)
{
    // Whatever follows the first head is read and thrown away, so a second request on the
    // connection gets no answer.
    if (s->property("answered").toBool()) {
        s->readAll();
        return;
    }
    // A head may come in several reads; the part so far waits in the property "head" until the
    // blank line arrives.
    QByteArray head = s->property("head").toByteArray() + s->readAll();
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxHead)
            answer(s, 400, "", {}, false);
        else
            s->setProperty("head", head);
        return;
    }
    // Set before handle(), because a held, silent or delayed request returns from there unanswered
    // while more data may still come in.
    s->setProperty("answered", true);
    handle(s, head.left(end));
}

void WebStandin::handle(QTcpSocket *s, const QByteArray &head)
{
    // Lines are split at "\n" and trimmed, which also takes the "\r". "GET /a?b=1 HTTP/1.1" gives
    // the method GET, the path "/a" and the query "b=1". Missing parts come out empty, so a
    // malformed line ends as a 405. The path stays percent-encoded here.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    WebStandin::Request request;
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const int q = target.indexOf('?');
    request.path = QString::fromLatin1(q < 0 ? target : target.left(q));
    request.query = q < 0 ? QString() : QString::fromLatin1(target.mid(q + 1));
    for (int i = 1; i < lines.size(); ++i) {
        // Names are stored in lower case, as answerResource() looks them up. Lines without a name
        // before a colon are skipped.
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Logged before the method is checked, so refused requests are on record too.
    log(request);
    // Kept for finish(), which counts answers by path.
    s->setProperty("path", request.path);

    if (request.method != "GET" && request.method != "HEAD") {
        answer(s, 405, "", {}, false);
        return;
    }
    WebStandin::Resource r;
    if (!resourceFor(request.path, &r)) {
        // Reached only when no resource or file has this path, so a served "/deluserdetails.php"
        // takes the place of the deletion. Without an account database it is answered like the
        // other .php paths, with 200.
        if (request.path == QLatin1String("/deluserdetails.php") && deleteAccount(s, request.query))
            return;
        if (request.path.endsWith(QLatin1String(".php")))
            answer(s, 200, "OK", {}, false);
        else
            answer(s, 404, "Not Found", {}, false);
        return;
    }
    // The request is in the log, but the connection stays open without a byte of answer.
    if (r.silent)
        return;
    if (r.held && !released(request.path)) {
        // Looked at again until the test releases the path; gone with the connection.
        auto *poll = new QTimer(s);
        // Works on copies of the request and the resource, so a later serve() or remove() does not
        // change what this caller gets.
        QObject::connect(poll, &QTimer::timeout, s, [this, s, poll, request, r] {
            if (!released(request.path))
                return;
            // Stopped first, since a slow answer outlasts the next tick and would otherwise be
            // started again.
            poll->stop();
            answerResource(s, request, r);
        });
        poll->start(10);
        return;
    }
    answerResource(s, request, r);
}

void WebStandin::answerResource(QTcpSocket *s, const Request &request, const Resource &r)
{
    const bool headOnly = request.method == "HEAD";
    // A redirect or an error goes out as scripted, with neither compression nor a range.
    if (r.status != 200 || !r.location.isEmpty()) {
        answer(s, r.status, r.body, r, headOnly,
               r.location.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{"Location: " + r.location});
        return;
    }
    // Tested before the range, so a request that asks for both gets the whole body compressed,
    // with status 200. The Content-Length is that of the compressed bytes.
    if (r.compresses && request.headers.value("accept-encoding").contains("deflate")) {
        // A zlib stream: what qCompress makes, without its leading length.
        answer(s, 200, qCompress(r.body).mid(4), r, headOnly, {"Content-Encoding: deflate"});
        return;
    }
    const qint64 size = r.body.size();
    qint64 first = 0, last = size - 1;
    if (r.honourRange && request.headers.contains("range")
        && parseRange(request.headers.value("range"), size, &first, &last)) {
        if (first >= size) {
            QList<QByteArray> extra{"Content-Range: bytes */" + QByteArray::number(size)};
            answer(s, 416, "", r, headOnly, extra);
            return;
        }
        // Both ends are included: "bytes=10-19" of 100 bytes sends 10 bytes as "bytes 10-19/100".
        QList<QByteArray> extra{"Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(last)
                                + '/' + QByteArray::number(size)};
        answer(s, 206, r.body.mid(int(first), int(last - first + 1)), r, headOnly, extra);
        return;
    }
    answer(s, 200, r.body, r, headOnly);
}

// Returns false when no database is set, and the caller then answers in its own way; true means
// the answer is taken care of here, now or later.
bool WebStandin::deleteAccount(QTcpSocket *s, const QString &query)
{
    AccountService::Database db;
    QString key;
    int delayMs = 0;
    {
        // Copied out, so that the setters do not wait on m_lock while the database works.
        QMutexLocker lock(&m_lock);
        db = m_accounts;
        key = m_deleteKey;
        delayMs = m_accountDelayMs;
    }
    if (!db.isSet())
        return false;
    if (delayMs <= 0) {
        answerDeletion(s, db, key, query);
        return true;
    }
    // A service that comes back does what it was asked, whether or not the one who
    // asked is still there for the answer.
    QPointer<QTcpSocket> later = s;
    // The timer hangs on the socket's parent and not on the socket, which may be deleted during
    // the delay; `later` is null by then.
    QTimer::singleShot(delayMs, s->parent(), [this, later, db, key, query] {
        answerDeletion(later, db, key, query);
    });
    return true;
}

void WebStandin::answerDeletion(QPointer<QTcpSocket> s, const AccountService::Database &db, const QString &key,
                                const QString &query)
{
    // The socket may be gone or closing by now; the deletion is carried out all the same and only
    // the answer is left out.
    auto reply = [&](int status, const QByteArray &body) {
        if (s && s->state() == QAbstractSocket::ConnectedState)
            answer(s, status, body, {}, false);
    };
    const QUrlQuery q(query);
    // Compared before the database is touched. Fully decoded, so a key containing "&" can be sent
    // as "%26".
    if (q.queryItemValue(QStringLiteral("PrivateKey"), QUrl::FullyDecoded) != key) {
        reply(403, "Wrong key");
        return;
    }
    QString error;
    // Runs on this thread until the database is done. NoSuchUser also covers text that cannot be a
    // user ID, so that is a 404 and not a 500.
    switch (AccountService::DeleteUser(db, q.queryItemValue(QStringLiteral("StationID"), QUrl::FullyDecoded),
                                       q.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), &error)) {
    case AccountService::Outcome::Deleted:
        reply(200, "OK");
        break;
    case AccountService::Outcome::NoSuchUser:
        reply(404, error.toUtf8());
        break;
    case AccountService::Outcome::Failed:
        reply(500, error.toUtf8());
        break;
    }
}

void WebStandin::answer(QTcpSocket *s, int status, const QByteArray &body, const WebStandin::Resource &r, bool headOnly,
                        const QList<QByteArray> &extra)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += "Content-Type: " + (r.contentType.isEmpty() ? QByteArray("text/plain") : r.contentType) + "\r\n";
    // An endless body has no length to announce; the caller reads until the connection closes.
    // Otherwise the length is that of the whole body, also for HEAD and for an answer that will be
    // cut short.
    if (!r.endless || headOnly)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Accept-Ranges: bytes\r\n";
    for (const QByteArray &h : r.headers)
        head += h + "\r\n";
    for (const QByteArray &e : extra)
        head += e + "\r\n";
    head += "Connection: close\r\n\r\n";
    s->write(head);
    // An empty body is kept out, as it would repeat pieces of nothing for as long as the
    // connection lasts.
    if (r.endless && !headOnly && !body.isEmpty()) {
        writeEndless(QPointer<QTcpSocket>(s), body, 0, r.chunkSize > 0 ? r.chunkSize : body.size(), r.chunkDelayMs);
        return;
    }
    QByteArray toSend = headOnly ? QByteArray() : body;
    // With failAfter 10 and a body of 100 bytes the head announces 100, ten are sent and the
    // connection is dropped. A negative value, or one not below the size, cuts nothing.
    const bool drop = r.failAfter >= 0 && r.failAfter < toSend.size();
    if (drop)
        toSend = toSend.left(r.failAfter);
    if (r.chunkSize <= 0) {
        s->write(toSend);
        finish(s, drop);
        return;
    }
    writePiece(QPointer<QTcpSocket>(s), toSend, 0, r.chunkSize, r.chunkDelayMs, drop);
}

// Sends one piece per timer shot and arranges the next from within it, so the thread stays free in
// between. Ten bytes in pieces of 4 go out as 4, 4 and 2, and the last shot calls finish(). The
// delay also comes before the first piece.
void WebStandin::writePiece(QPointer<QTcpSocket> s, const QByteArray &data, int at, int size, int delayMs, bool drop)
{
    QTimer::singleShot(delayMs, s, [=] {
        if (!s || s->state() != QAbstractSocket::ConnectedState)
            return;
        s->write(data.mid(at, size));
        if (at + size >= data.size())
            finish(s, drop);
        else
            writePiece(s, data, at + size, size, delayMs, drop);
    });
}

// Repeats the data until the connection ends, so it does not reach finish() and is not counted as
// a whole answer. Ten bytes in pieces of 4 are sent from 0, 4 and 8, then from 0 again.
void WebStandin::writeEndless(QPointer<QTcpSocket> s, const QByteArray &data, int at, int size, int delayMs)
{
    QTimer::singleShot(delayMs, s, [=] {
        if (!s || s->state() != QAbstractSocket::ConnectedState)
            return;
        // No more than a little ahead of what the caller has taken.
        if (s->bytesToWrite() > 65536) {
            // Nothing is written this time and the position stays. The wait is at least 5 ms, so
            // that a delay of 0 does not keep the thread spinning while the caller is slow.
            writeEndless(s, data, at, size, qMax(delayMs, 5));
            return;
        }
        const QByteArray piece = data.mid(at, size);
        s->write(piece);
        const int next = at + piece.size();
        writeEndless(s, data, next >= data.size() ? 0 : next, size, delayMs);
    });
}

void WebStandin::finish(QTcpSocket *s, bool drop)
{
    if (!drop) {
        // Counted before the connection closes, so a caller that has seen the end of the answer
        // already finds it in wholeAnswers().
        QMutexLocker lock(&m_lock);
        ++m_wholeAnswers[s->property("path").toString()];
    }
    // abort() throws away what is still buffered, so the cut piece is pushed out first;
    // disconnectFromHost() waits for pending data by itself.
    s->flush();
    if (drop)
        s->abort();
    else
        s->disconnectFromHost();
}


WebStandin::~WebStandin()
{
    // The server's callback uses this object, so the server is stopped while the members still
    // exist.
    stop();
}

bool WebStandin::start(quint16 port, const QHostAddress &address)
{
    // Set before listening, because log() subtracts it from the time of the very first request.
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    return m_server.start(port, address);
}

void WebStandin::setTls(const QSslConfiguration &tls)
{
    // Remembered only for the scheme in baseUrl(); a null configuration means plain HTTP.
    m_tls = !tls.isNull();
    m_server.setTls(tls);
}

void WebStandin::stop()
{
    m_server.stop();
}

quint16 WebStandin::port() const
{
    return m_server.port();
}

QString WebStandin::baseUrl() const
{
    // A wildcard address is good for listening but not for connecting, so the loopback address is
    // named instead.
    const QString host = m_server.address() == QHostAddress::Any || m_server.address() == QHostAddress::AnyIPv4
                             ? QStringLiteral("127.0.0.1")
                             : m_server.address().toString();
    return QStringLiteral("%1://%2:%3").arg(m_tls ? "https" : "http", host).arg(m_server.port());
}

void WebStandin::serve(const QString &path, const Resource &resource)
{
    QMutexLocker lock(&m_lock);
    // Replaces a resource already served under this path.
    m_resources.insert(path, resource);
}

void WebStandin::serve(const QString &path, const QByteArray &body)
{
    Resource r;
    r.body = body;
    // The other overload takes m_lock, so it must not be held here.
    serve(path, r);
}

void WebStandin::remove(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_resources.remove(path);
}

void WebStandin::clearResources()
{
    QMutexLocker lock(&m_lock);
    m_resources.clear();
}

void WebStandin::setDirectory(const QString &directory)
{
    QMutexLocker lock(&m_lock);
    m_directory = directory;
}

void WebStandin::setAccountDatabase(const AccountService::Database &db)
{
    QMutexLocker lock(&m_lock);
    m_accounts = db;
}

void WebStandin::setDeleteKey(const QString &key)
{
    QMutexLocker lock(&m_lock);
    m_deleteKey = key;
}

void WebStandin::setAccountDelay(int ms)
{
    QMutexLocker lock(&m_lock);
    m_accountDelayMs = ms;
}

void WebStandin::release(const QString &path)
{
    QMutexLocker lock(&m_lock);
    // Polling requests notice this within about 10 ms. A path released before it is asked for is
    // not held at all.
    m_released.insert(path);
}

int WebStandin::wholeAnswers(const QString &path) const
{
    QMutexLocker lock(&m_lock);
    // 0 for a path that has had no whole answer.
    return m_wholeAnswers.value(path);
}

bool WebStandin::released(const QString &path) const
{
    QMutexLocker lock(&m_lock);
    return m_released.contains(path);
}

bool WebStandin::resourceFor(const QString &path, Resource *resource) const
{
    QString directory;
    {
        // The lock covers the lookup only; the file is read after it is let go. A served resource
        // wins over a file of the same path, and for a file only the body is filled in.
        QMutexLocker lock(&m_lock);
        auto it = m_resources.constFind(path);
        if (it != m_resources.constEnd()) {
            *resource = *it;
            return true;
        }
        directory = m_directory;
    }
    const QString local = FileUnder(directory, path);
    if (local.isEmpty())
        return false;
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    resource->body = file.readAll();
    return true;
}

QString WebStandin::FileUnder(const QString &directory, const QString &path)
{
    if (directory.isEmpty())
        return QString();
    // Decoded before the checks, so that "%2e%2e" is recognised as "..".
    const QString decoded = QUrl::fromPercentEncoding(path.toLatin1());
    if (decoded.contains(QChar(0)) || decoded.split('/').contains(QStringLiteral("..")))
        return QString();
    // Joined, not resolved: "//tmp/x" and "/%2Ftmp/x" name a file under the folder.
    const QString root = QFileInfo(directory).canonicalFilePath();
    // The canonical path has its symbolic links resolved, so a link leading out of the folder
    // fails the prefix test below. It is empty for a file that does not exist.
    const QString file = QFileInfo(QDir::cleanPath(root + '/' + decoded)).canonicalFilePath();
    // The slash belongs to the prefix: without it "/srv/www2/x" would pass as lying under
    // "/srv/www".
    if (root.isEmpty() || !file.startsWith(root + '/') || !QFileInfo(file).isFile())
        return QString();
    return file;
}

void WebStandin::log(const Request &request)
{
    Request r = request;
    {
        QMutexLocker lock(&m_lock);
        r.ms = QDateTime::currentMSecsSinceEpoch() - m_startMs;
        m_log.append(r);
    }
    // Emitted after the lock is let go, so that a slot can call requests(), which takes it.
    emit requested(r.path, r.query);
}

QList<WebStandin::Request> WebStandin::requests() const
{
    QMutexLocker lock(&m_lock);
    return m_log;
}

QList<WebStandin::Request> WebStandin::requestsFor(const QString &path) const
{
    QList<Request> out;
    // Walks the copy that requests() returns, so no lock is needed here.
    for (const Request &r : requests())
        if (r.path == path)
            out << r;
    return out;
}

void WebStandin::clearRequests()
{
    QMutexLocker lock(&m_lock);
    // The start time stays, so the times of later entries still count from start().
    m_log.clear();
}

