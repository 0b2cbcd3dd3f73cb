#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;

// The console's update check: the maker's update host (setting "Web/UpdateHost")
// serves "/ORVIUpgrade/version.ver" (the newest version text, e.g. 18.1.1.3),
// "/ORVIUpgrade/OrviProfessionalSetup.exe" and, beside it, that file's SHA-256 in
// hexadecimal ("<file>.sha256"). A setup program is started only when it arrived
// whole, is newer than the installed console and matches its published digest.

// The downloader's exception: "Can't open output file" when the setup file
// cannot be written.
class DLExc
{
public:
    explicit DLExc(const char *message);
    const char *what() const { return m_message; }

private:
    char m_message[81];
};

// Starts a verified setup program. The real one starts it as a detached process
// with an argument list; tests put a stub in its place.
class SetupRunner
{
public:
    virtual ~SetupRunner() = default;
    virtual bool Start(const QString &program, const QStringList &arguments) = 0;
};

// The runner the check uses; null restores the real one. Not owned.
void SetSetupRunner(SetupRunner *runner);

namespace UpdatePaths {
QByteArray VersionUrl();
QByteArray SetupUrl();
QByteArray DigestUrl();      // SetupUrl() + ".sha256"
QString SetupFile();         // temp folder + "OrviProfessionalSetup.exe"
}

// Expected total bytes and bytes so far, both as unsigned 32-bit numbers.
using DownloadProgress = std::function<void(quint32 total, quint32 done)>;

// True when the first four characters, lower-cased, are "http".
bool IsHttpUrl(const QByteArray &url);

// The version text of a program file (its PE version resource), and of the
// installed console (compiled in).
QString GetExeFileVersion(const QString &path);
QString InstalledVersionText();

enum class VersionCheck { Latest, NewVersion, Failed };
// Reads the version file. Latest when it names the installed version or an older
// one; NewVersion when it names a newer one; Failed for no answer, an error
// status, an empty body or a body that is not a version text.
VersionCheck IsNewVersionAvailable(const QByteArray &url);

// Opens the setup file: truncated with startOver, else for appending. Returns the
// resume offset (the bytes already there). Throws DLExc when it cannot be opened.
qint64 OpenSetupFile(const QByteArray &url, bool startOver, QFile &file);

// Downloads url into the setup file in 10240-byte chunks, asking for the bytes
// from the resume offset on ("Range: bytes=R-"), behind the progress dialog
// ("&Abort" cancels). True only when the answer was 200 or 206 and the file now
// holds the resource's full length. When the setup file cannot be opened,
// "Update Error!!!" is shown here and *errorShown set.
bool DownloadSetup(const QByteArray &url, bool startOver, const DownloadProgress &progress,
                   bool *errorShown = nullptr);

// What the head of a download answer says, judged against the resume offset
// (the bytes of the setup file already there).
struct DownloadHead {
    bool ok = false;        // the body that follows goes into the file
    bool complete = false;  // nothing is left to fetch
    bool restart = false;   // the whole resource comes again: the file starts over
    qint64 length = 0;      // bytes this answer carries
    qint64 total = 0;       // size of the whole resource
};
// status, the Content-Length and Content-Range values as they arrived (empty when
// absent). 206 counts only with a range that starts at the resume offset and ends
// the resource; 200 sends the whole resource; 416 with a range whose size is the
// resume offset means the file is whole. Lengths that are not plain decimal
// numbers, or whose sum with the offset leaves 64 bits, make the head unusable.
DownloadHead ReadDownloadHead(int status, const QByteArray &contentLength, const QByteArray &contentRange,
                              qint64 resume);
// The progress dialog's value for `done` of `total` bytes: 0 to 100.
int ProgressPercent(qint64 done, qint64 total);
// The digest a ".sha256" file publishes: its first word, lower-cased, when that is
// 64 hexadecimal digits; else empty.
QByteArray PublishedDigest(const QByteArray &body);

// True when the file's SHA-256 equals the digest published at digestUrl.
bool MatchesPublishedDigest(const QString &file, const QByteArray &digestUrl);

// Body of MainScreen::CheckForUpdates: every outcome ends in one message box
// ("You have the latest version of ORVIProfessional." or "Update Error!!!") or in
// the setup program being started. A check already running ignores a second one.
// Without a progress callback the download dialog is still kept up to date.
void CheckForUpdates(const DownloadProgress &progress = DownloadProgress());

// Kept from the downloader, not used by the check.
bool IsHttpVersionAboveOneZero(const QByteArray &statusLine);   // "HTTP/1.1 200 OK" -> true
QString FileNameOfUrl(const QByteArray &url);                   // after the last "/", at most 511 characters
bool OpenVersionFile(QFile &file);                              // temp folder + "version.ver", truncated
