#include "SetupDownload.h"

#include "CMsgBox.h"
#include "Timings.h"
#include "UserInputHold.h"
#include "VersionInfo.h"

#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const int kChunk = 10240;
const char *const kErrorText = "Update Error!!!";

// Lets the event loop run under a hold until `done` holds. False when the loop
// came back without it: the program's end has ended every event loop (and a loop
// begun after it returns at once), so the step that waited must not go on.
bool holdUntil(QEventLoop &loop, const std::function<bool()> &done)
{
    if (!done())
        UserInputHold::exec(loop);
    return done();
}

// Whether a process that is not our child (so not ours to reap) still runs: it
// exists and has not ended (a process that ended stays a zombie until whoever
// took it over reaps it).
bool processRuns(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno != EPERM)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int after = line.lastIndexOf(')');
    return after < 0 || line.mid(after + 2, 1) != "Z";
}

class ProcessSetupRunner : public SetupRunner
{
public:
    SetupRun Run(const QString &program, const QStringList &arguments) override
    {
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        // A process of its own, in a session of its own, that outlives this one:
        // the program's end (a quit, a termination signal) never cuts the
        // installation off and never waits for it. Its output goes where ours goes.
        qint64 started = 0;
        if (!process.startDetached(&started) || started <= 0)
            return SetupRun::NotStarted;
        const pid_t pid = pid_t(started);
        bool ended = false;
        QEventLoop loop;
        // Its end, told without blocking the event loop: a process descriptor
        // turns readable when it has ended; where the system has none, the process
        // is looked at now and then.
#ifdef SYS_pidfd_open
        const int descriptor = int(::syscall(SYS_pidfd_open, pid, 0));
#else
        const int descriptor = -1;
#endif
        std::unique_ptr<QSocketNotifier> notifier;
        QTimer look;
        if (descriptor >= 0) {
            notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, [&] {
                notifier->setEnabled(false);
                ended = true;
                loop.quit();
            });
        } else {
            ended = !processRuns(pid);
            QObject::connect(&look, &QTimer::timeout, &loop, [&] {
                if (processRuns(pid))
                    return;
                ended = true;
                loop.quit();
            });
            look.start(100);
        }
        // Whatever it answers, the setup has had its turn once it has ended.
        const bool waited = holdUntil(loop, [&ended] { return ended; });
        notifier.reset();
        if (descriptor >= 0)
            ::close(descriptor);
        return waited ? SetupRun::Finished : SetupRun::LeftRunning;
    }
};

SetupRunner *g_runner = nullptr;

SetupRunner *runner()
{
    static ProcessSetupRunner real;
    return g_runner ? g_runner : &real;
}

// Hops of redirection a request follows, as browsers allow.
const int kRedirectHops = 20;

QNetworkRequest requestFor(const QByteArray &url, qint64 from)
{
    QNetworkRequest request(QUrl::fromEncoded(url));
    request.setHeader(QNetworkRequest::UserAgentHeader, "Downloader");
    // Followed as a browser does: a bounded number of hops, never from https to
    // plain http. A loop ends at the bound, as a failed request. The range, the
    // bounds on the whole request and the cap on its body hold across the hops.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kRedirectHops);
    request.setRawHeader("Range", "bytes=" + QByteArray::number(from) + "-");
    // The bytes as the host keeps them: a compressed answer would not match the
    // length and range it announces, nor the published digest.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(Timings::ms(Timings::WebTransfer));
    return request;
}

int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// A redirect on its way to be followed: its head is reported, but the answer is
// the one of the place it leads to. One that is not followed (too many hops, to
// plain http) ends the reply, and is judged then.
bool redirecting(QNetworkReply *reply)
{
    const int status = statusOf(reply);
    return status >= 300 && status < 400 && !reply->isFinished();
}

// The answer's own value of a header the reply holds: the last of the values
// joined by ", " when a redirect's head that came late left its own before it.
// None of the headers read here carries a comma of its own.
QByteArray ownValue(const QByteArray &held)
{
    return held.mid(held.lastIndexOf(',') + 1).trimmed();
}

// A non-negative decimal number of at most 18 digits (so sums of two stay in
// 64 bits), nothing else around it but blanks.
bool parseCount(const QByteArray &text, qint64 *value)
{
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return false;
    for (const char c : t)
        if (c < '0' || c > '9')
            return false;
    *value = t.toLongLong();
    return true;
}

// "bytes 100-199/200" -> first 100, last 199, total 200; "bytes */200" -> first
// and last -1, total 200.
bool parseContentRange(const QByteArray &header, qint64 *first, qint64 *last, qint64 *total)
{
    static const QRegularExpression re(QStringLiteral("^bytes (?:(\\d+)-(\\d+)|\\*)/(\\d+)$"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(header.trimmed()));
    if (!m.hasMatch() || !parseCount(m.captured(3).toLatin1(), total))
        return false;
    if (m.captured(1).isEmpty()) {
        *first = *last = -1;
        return true;
    }
    return parseCount(m.captured(1).toLatin1(), first) && parseCount(m.captured(2).toLatin1(), last)
           && *first <= *last && *last < *total;
}

// Ends a transfer that is still running. A reply that has met an error (a
// dropped connection) is ending by itself and has reported it: an abort on top
// would report a second error and finish it twice.
void stopTransfer(QNetworkReply *reply)
{
    if (reply && !reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

// An answer whose body is not taken. An error status is on its way to the reply
// as an error of its own, after the (small) error page: aborting meanwhile
// would report two errors, so its page is read and dropped. Any other answer
// that cannot be used is stopped.
void refuseAnswer(QNetworkReply *reply)
{
    if (!reply)
        return;
    if (statusOf(reply) >= 400)
        reply->readAll();
    else
        stopTransfer(reply);
}

QString progressLabel(int counter)
{
    static const char *const labels[11] = {"Downloading",   "Downloading.", "Downloading..", "Downloading...",
                                           "Downloading",   "Downloading",  "Downloading",   "Downloading",
                                           "Downloading..", "Downloading.", "Downloading"};
    return QString::fromLatin1(labels[counter % 11]);
}

void setUpProgressDialog(QProgressDialog &dialog, const SetupTarget &target)
{
    dialog.setMinimumWidth(220);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setStyleSheet("QProgressBar {border: 1px solid grey; border-radius: 3px; text-align: center;}"
                         "QProgressBar::chunk {background-color: #b08838; width: 20px; margin: 0.5px;}"
                         "QLabel {border: 0px solid #380202; font: bold 12px; color: rgb(0, 0, 0);}");
    dialog.setWindowIcon(QIcon(target.windowIcon));
    dialog.setWindowTitle(target.dialogTitle);
    dialog.setWindowModality(Qt::WindowModal);
}

}

DLExc::DLExc(const char *message)
{
    qstrncpy(m_message, message, sizeof m_message);
}

void SetSetupRunner(SetupRunner *r)
{
    g_runner = r;
}

SetupRunner &CurrentSetupRunner()
{
    return *runner();
}

bool IsHttpUrl(const QByteArray &url)
{
    return url.left(4).toLower() == "http";
}

qint64 OpenSetupFileAt(const QString &path, bool startOver, QFile &file)
{
    file.setFileName(path);
    const QIODevice::OpenMode mode = startOver ? QIODevice::WriteOnly | QIODevice::Truncate
                                               : QIODevice::WriteOnly | QIODevice::Append;
    if (!file.open(mode))
        throw DLExc("Can't open output file");
    return file.pos();
}

SmallFetch FetchSmall(const QByteArray &url, QByteArray *body, int cap, int *status)
{
    body->clear();
    if (status)
        *status = 0;
    QNetworkAccessManager manager;
    QPointer<QNetworkReply> reply = manager.get(requestFor(url, 0));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The whole request has a bound: the silence limit alone never passes while
    // the host trickles its answer a byte at a time.
    bool overTime = false, overCap = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        overTime = true;
        stopTransfer(reply);
    });
    limit.start(Timings::ms(Timings::SmallFetchLimit));
    // Read as it comes: a body that goes beyond the cap ends the request there,
    // whatever the host would still send. The page of any other answer is not
    // used; it is read and dropped (its error reaches the reply after it).
    auto take = [&] {
        if (!reply || overCap || !reply->isOpen())
            return;
        const int answered = statusOf(reply);
        if (answered != 200 && answered != 206) {
            reply->readAll();
            return;
        }
        body->append(reply->read(qint64(cap) + 1 - body->size()));
        if (body->size() > cap) {
            overCap = true;
            stopTransfer(reply);
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    if (!holdUntil(loop, [&reply] { return !reply || reply->isFinished(); })) {
        // Cut short by the program's end: the request goes with it, unread.
        stopTransfer(reply);
        delete reply;
        body->clear();
        return SmallFetch::Ended;
    }
    take();
    const int answered = statusOf(reply);
    if (status)
        *status = answered;
    // The range from byte 0 of an empty resource cannot be satisfied: the answer
    // says the resource is empty.
    if (!overTime && answered == 416 && ownValue(reply->rawHeader("Content-Range")) == "bytes */0") {
        delete reply;
        body->clear();
        return SmallFetch::Read;
    }
    const bool ok = reply->error() == QNetworkReply::NoError && (answered == 200 || answered == 206) && !overTime
                    && !overCap;
    delete reply;
    return ok ? SmallFetch::Read : SmallFetch::Failed;
}

bool DownloadSetupFile(const QByteArray &url, bool startOver, const SetupTarget &target, const DownloadProgress &progress,
                       bool *errorShown, bool *ended, bool *aborted)
{
    if (errorShown)
        *errorShown = false;
    if (ended)
        *ended = false;
    if (aborted)
        *aborted = false;
    if (!IsHttpUrl(url))
        return false;
    QFile file;
    qint64 resume = 0;
    try {
        resume = OpenSetupFileAt(target.file, startOver, file);
    } catch (const DLExc &) {
        file.close();
        CMsgBox box("Information", kErrorText);
        if (errorShown)
            *errorShown = true;
        return false;
    }

    QNetworkAccessManager manager;
    QPointer<QNetworkReply> reply = manager.get(requestFor(url, resume));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // What the answer's head says: the bytes this answer carries (length) and the
    // size of the whole resource (total).
    bool headOk = false, headSeen = false, failed = false, cancelled = false, complete = false, overTime = false;
    qint64 length = 0, total = 0, received = 0;
    int counter = 0;
    bool draining = false;

    // The progress dialog and its "&Abort" are on screen from the request on: a
    // host that takes the connection and says nothing, or answers slowly, can be
    // left at once, by the button or Escape. Left to its own rule, the dialog
    // would stay hidden for its first 4 s, and the held windows take no keys
    // meanwhile. Made as the wait begins, it is no window the wait holds.
    std::unique_ptr<QProgressDialog> dialog;
    auto makeDialog = [&] {
        if (dialog || !reply || reply->isFinished())
            return;
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("Downloading"), QStringLiteral("&Abort"), 0, 100);
        setUpProgressDialog(*dialog, target);
        dialog->setMinimumDuration(0);
        dialog->setValue(0);
        dialog->show();
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, [&] {
            cancelled = true;
            stopTransfer(reply);
        });
    };
    QTimer::singleShot(0, &loop, makeDialog);
    // And the whole download has a bound of its own, however the host trickles.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        overTime = true;
        stopTransfer(reply);
    });
    limit.start(Timings::ms(Timings::SetupDownloadLimit));

    auto readHead = [&] {
        if (redirecting(reply))
            return;
        headSeen = true;
        const DownloadHead head = ReadDownloadHead(statusOf(reply), reply->rawHeader("Content-Length"),
                                                   reply->rawHeader("Content-Range"), resume);
        complete = head.complete;
        if (!head.ok)
            return;
        if (head.restart) {
            // The host sent the whole resource instead of the rest: start the file over.
            if (!file.resize(0))
                return;
            file.seek(0);
            resume = 0;
        }
        length = head.length;
        total = head.total;
        headOk = true;
        // At the latest with the first bytes to fetch (the head is read inside the wait).
        if (!complete)
            makeDialog();
    };

    auto drain = [&] {
        if (draining || !reply)
            return;
        if (!headSeen)
            readHead();
        if (!headSeen) {
            reply->readAll();   // a redirect on its way: what it carries is not the answer
            return;
        }
        draining = true;
        while (headOk && !failed && !cancelled && reply && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kChunk);
            if (file.write(chunk) != chunk.size()) {
                failed = true;
                stopTransfer(reply);
                break;
            }
            received += chunk.size();
            if (progress) {
                progress(quint32(resume + length), quint32(resume + received));
                if (dialog) {
                    dialog->setValue(ProgressPercent(resume + received, resume + length));
                    dialog->setLabelText(progressLabel(counter));
                }
                counter = (counter + 1) % 11;
            }
        }
        if (!headOk)
            refuseAnswer(reply);
        draining = false;
    };

    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (!headSeen)
            readHead();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    // Only the progress dialog, which opens meanwhile, takes the user's input.
    const bool waited = holdUntil(loop, [&reply] { return !reply || reply->isFinished(); });
    if (waited)
        drain();
    else
        stopTransfer(reply);   // the program's end: what is still on its way is not taken

    const bool networkOk = reply && reply->error() == QNetworkReply::NoError;
    delete reply;
    limit.stop();
    if (dialog) {
        // Closing the dialog reports a cancellation of its own.
        QObject::disconnect(dialog.get(), &QProgressDialog::canceled, nullptr, nullptr);
        dialog->close();
    }
    file.close();
    if (!waited) {
        if (ended)
            *ended = true;
        return false;
    }

    if (cancelled && aborted)
        *aborted = true;
    if (complete && !failed && !cancelled) {
        if (progress)
            progress(quint32(resume), quint32(resume));
        return true;
    }
    return headOk && networkOk && !failed && !cancelled && !overTime && received == length
           && QFile(target.file).size() == total;
}

DownloadHead ReadDownloadHead(int status, const QByteArray &contentLength, const QByteArray &contentRange,
                              qint64 resume)
{
    DownloadHead head;
    qint64 length = 0, first = 0, last = 0, total = 0;
    const bool hasLength = parseCount(ownValue(contentLength), &length);
    const bool hasRange = parseContentRange(ownValue(contentRange), &first, &last, &total);
    if (resume < 0)
        return head;
    if (status == 416) {
        // Nothing is left to fetch when the file already holds the whole resource.
        head.complete = hasRange && resume > 0 && total == resume;
        return head;
    }
    // The numbers are below 10^18, so these sums cannot overflow.
    if (status == 206 && hasLength && hasRange && first == resume && last - first + 1 == length
        && last == total - 1) {
        head.ok = true;
    } else if (status == 200 && hasLength) {
        head.ok = true;
        head.restart = resume > 0;
        resume = 0;
    }
    if (!head.ok)
        return head;
    head.length = length;
    head.total = resume + length;
    head.complete = length == 0;
    return head;
}

int ProgressPercent(qint64 done, qint64 total)
{
    if (total <= 0 || done <= 0)
        return 0;
    if (done >= total)
        return 100;
    return int(double(done) * 100.0 / double(total));
}

QByteArray PublishedDigest(const QByteArray &body)
{
    const QByteArray word = body.simplified().split(' ').value(0).toLower();
    if (word.size() != 64)
        return QByteArray();
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return QByteArray();
    return word;
}

DigestCheck CheckPublishedDigest(const QString &path, const QByteArray &digestUrl)
{
    QByteArray body;
    switch (FetchSmall(digestUrl, &body, 4096)) {
    case SmallFetch::Ended:
        // Cut off, the request brought no answer at all: never read as none published.
        return DigestCheck::Ended;
    case SmallFetch::Failed:
        return DigestCheck::NotPublished;
    case SmallFetch::Read:
        break;
    }
    const QByteArray published = PublishedDigest(body);
    if (published.isEmpty())
        return DigestCheck::NotPublished;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DigestCheck::Differs;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return DigestCheck::Differs;
    return hash.result().toHex() == published ? DigestCheck::Matches : DigestCheck::Differs;
}

bool PauseFor(const char *timing)
{
    QEventLoop loop;
    bool passed = false;
    // A coarse timer may end up to 5 % early; the pause is a floor the next step
    // relies on.
    QTimer::singleShot(Timings::ms(timing), Qt::PreciseTimer, &loop, [&] {
        passed = true;
        loop.quit();
    });
    return holdUntil(loop, [&passed] { return passed; });
}

SetupOutcome InstallSetup(const QByteArray &setupUrl, const SetupTarget &target, const QString &installedVersion,
                          const DownloadProgress &progress)
{
    // An end before the setup has started leaves its file as a failed download
    // does.
    auto outcome = [&target](SetupOutcome o) {
        const bool unfinished =
            o == SetupOutcome::DownloadFailed || o == SetupOutcome::Aborted || o == SetupOutcome::Ended;
        const bool kept = o == SetupOutcome::Started || (unfinished && target.keepPartial);
        if (!kept)
            QFile::remove(target.file);
        return o;
    };
    bool errorShown = false, ended = false, aborted = false;
    if (!DownloadSetupFile(setupUrl, true, target, progress, &errorShown, &ended, &aborted)) {
        if (ended)
            return outcome(SetupOutcome::Ended);
        if (aborted)
            return outcome(SetupOutcome::Aborted);
        return outcome(errorShown ? SetupOutcome::FileError : SetupOutcome::DownloadFailed);
    }
    switch (CheckPublishedDigest(target.file, setupUrl + ".sha256")) {
    case DigestCheck::Ended:
        return outcome(SetupOutcome::Ended);
    case DigestCheck::Differs:
        return outcome(SetupOutcome::NotVerified);
    case DigestCheck::Matches:
    case DigestCheck::NotPublished:
        break;
    }
    // Only equal texts count as up to date: a setup older than the installed
    // program runs as well.
    const QString offered = VersionInfo::ofFile(target.file);
    if (offered.isEmpty())
        return outcome(SetupOutcome::VersionUnknown);
    if (offered == installedVersion)
        return outcome(SetupOutcome::SameVersion);
    switch (CurrentSetupRunner().Run(target.file, QStringList())) {
    case SetupRun::NotStarted:
        return outcome(SetupOutcome::StartFailed);
    case SetupRun::LeftRunning:
        return SetupOutcome::Ended;   // its file is the setup's, which still runs
    case SetupRun::Finished:
        break;
    }
    return SetupOutcome::Started;
}
