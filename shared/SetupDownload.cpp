#include "SetupDownload.h"

#include "CMsgBox.h"
#include "Timings.h"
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
#include <QTimer>

#include <memory>

namespace {

const int kChunk = 10240;
const char *const kErrorText = "Update Error!!!";

class ProcessSetupRunner : public SetupRunner
{
public:
    bool Start(const QString &program, const QStringList &arguments) override
    {
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        return QProcess::startDetached(program, arguments);
    }
};

SetupRunner *g_runner = nullptr;

SetupRunner *runner()
{
    static ProcessSetupRunner real;
    return g_runner ? g_runner : &real;
}

QNetworkRequest requestFor(const QByteArray &url, qint64 from)
{
    QNetworkRequest request(QUrl::fromEncoded(url));
    request.setHeader(QNetworkRequest::UserAgentHeader, "Downloader");
    request.setRawHeader("Range", "bytes=" + QByteArray::number(from) + "-");
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(Timings::ms(Timings::WebTransfer));
    return request;
}

int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// "bytes 100-199/200" -> first 100, total 200; "bytes */200" -> first -1, total 200.
bool parseContentRange(const QByteArray &header, qint64 *first, qint64 *total)
{
    static const QRegularExpression re(QStringLiteral("^bytes (?:(\\d+)-(\\d+)|\\*)/(\\d+)$"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(header.trimmed()));
    if (!m.hasMatch())
        return false;
    *first = m.captured(1).isEmpty() ? -1 : m.captured(1).toLongLong();
    *total = m.captured(3).toLongLong();
    return true;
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

bool FetchSmall(const QByteArray &url, QByteArray *body, int cap)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(requestFor(url, 0));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const int status = statusOf(reply);
    const bool ok = reply->error() == QNetworkReply::NoError && (status == 200 || status == 206);
    *body = reply->read(cap + 1);
    delete reply;
    return ok && body->size() <= cap;
}

bool DownloadSetupFile(const QByteArray &url, bool startOver, const SetupTarget &target, const DownloadProgress &progress,
                       bool *errorShown)
{
    if (errorShown)
        *errorShown = false;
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
    bool headOk = false, headSeen = false, failed = false, cancelled = false, complete = false;
    qint64 length = 0, total = 0, received = 0;
    int counter = 0;
    std::unique_ptr<QProgressDialog> dialog;
    bool draining = false;

    auto readHead = [&] {
        headSeen = true;
        const int status = statusOf(reply);
        const bool hasLength = reply->header(QNetworkRequest::ContentLengthHeader).isValid();
        length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        qint64 first = 0;
        if (status == 416 && parseContentRange(reply->rawHeader("Content-Range"), &first, &total)) {
            // Nothing is left to fetch when the file already holds the whole resource.
            complete = resume > 0 && total == resume;
            return;
        }
        if (status == 206 && hasLength && parseContentRange(reply->rawHeader("Content-Range"), &first, &total)
            && first == resume && total == resume + length) {
            headOk = true;
        } else if (status == 200 && hasLength) {
            // The host sent the whole resource instead of the rest: start the file over.
            if (resume > 0 && !file.resize(0))
                return;
            file.seek(0);
            resume = 0;
            total = length;
            headOk = true;
        }
        if (!headOk)
            return;
        if (length == 0) {
            complete = true;
            return;
        }
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("Downloading"), QStringLiteral("&Abort"), 0, 100);
        setUpProgressDialog(*dialog, target);
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, [&] {
            cancelled = true;
            if (reply)
                reply->abort();
        });
    };

    auto drain = [&] {
        if (draining || !reply)
            return;
        draining = true;
        if (!headSeen)
            readHead();
        while (headOk && !failed && !cancelled && reply && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kChunk);
            if (file.write(chunk) != chunk.size()) {
                failed = true;
                reply->abort();
                break;
            }
            received += chunk.size();
            if (progress) {
                progress(quint32(resume + length), quint32(resume + received));
                dialog->setValue(int(double(quint32(resume + received)) * 100 / double(quint32(resume + length))));
                dialog->setLabelText(progressLabel(counter));
                counter = (counter + 1) % 11;
            }
        }
        if (!headOk && reply)
            reply->abort();
        draining = false;
    };

    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (!headSeen)
            readHead();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    if (!reply->isFinished())
        loop.exec();
    drain();

    const bool networkOk = reply && reply->error() == QNetworkReply::NoError;
    delete reply;
    if (dialog) {
        // Closing the dialog reports a cancellation of its own.
        QObject::disconnect(dialog.get(), &QProgressDialog::canceled, nullptr, nullptr);
        dialog->close();
    }
    file.close();

    if (complete && !failed && !cancelled) {
        if (progress)
            progress(quint32(resume), quint32(resume));
        return true;
    }
    return headOk && networkOk && !failed && !cancelled && received == length
           && QFile(target.file).size() == total;
}

bool MatchesPublishedDigest(const QString &path, const QByteArray &digestUrl)
{
    QByteArray body;
    if (!FetchSmall(digestUrl, &body, 4096))
        return false;
    const QByteArray published = body.simplified().split(' ').value(0).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(QString::fromLatin1(published)).hasMatch())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return hash.result().toHex() == published;
}

void PauseFor(const char *timing)
{
    QEventLoop loop;
    QTimer::singleShot(Timings::ms(timing), &loop, &QEventLoop::quit);
    loop.exec();
}

SetupOutcome InstallNewerSetup(const QByteArray &setupUrl, const SetupTarget &target, const QString &installedVersion,
                               const DownloadProgress &progress)
{
    auto outcome = [&target](SetupOutcome o) {
        if (o != SetupOutcome::Started)
            QFile::remove(target.file);
        return o;
    };
    bool errorShown = false;
    if (!DownloadSetupFile(setupUrl, true, target, progress, &errorShown))
        return outcome(errorShown ? SetupOutcome::FileError : SetupOutcome::DownloadFailed);
    if (!MatchesPublishedDigest(target.file, setupUrl + ".sha256"))
        return outcome(SetupOutcome::NotVerified);
    const QVector<int> offered = VersionInfo::parse(VersionInfo::ofFile(target.file));
    const QVector<int> installed = VersionInfo::parse(installedVersion);
    if (offered.isEmpty() || installed.isEmpty())
        return outcome(SetupOutcome::VersionUnknown);
    if (VersionInfo::compare(offered, installed) <= 0)
        return outcome(SetupOutcome::NotNewer);
    if (!CurrentSetupRunner().Start(target.file, QStringList()))
        return outcome(SetupOutcome::StartFailed);
    return SetupOutcome::Started;
}
