#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;

// Downloading and running setup programs, for both programs' update checks. A
// setup program is run only after it arrived whole (HTTP 200 or 206 and the
// resource's full length), carries a version that differs from the installed
// one (older or newer) and, when the host publishes a SHA-256 beside it
// ("<setup URL>.sha256", hexadecimal), matches that digest. Any answer for the
// digest that brings none (404, 403, an error page, no answer) counts as none
// published. Every wait here (the small fetches, the download, the setup running,
// the pauses) lets the event loop run under a UserInputHold, and each request has
// a bound on its whole length (Timings::SmallFetchLimit, SetupDownloadLimit) as
// well as on silence (WebTransfer).
//
// The program's end (a quit from the tray, a termination signal) ends every event
// loop: a wait here that it cuts short says so (SmallFetch::Ended,
// DigestCheck::Ended, SetupOutcome::Ended, PauseFor's false), and nothing after
// it is done. A cut-off request is never read as an answer.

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

// What became of a setup program that was to run.
enum class SetupRun {
    NotStarted,    // it could not be started
    Finished,      // it ran to its end
    LeftRunning,   // the program's end came while it ran: it goes on by itself
};

// Runs a verified setup program and returns once it has ended, or once the
// program's end has come. The real one starts it with an argument list (a program,
// or a script that starts with "#!") as a process of its own that outlives this
// one (the installation is never cut off), and watches for its end under a
// UserInputHold; tests put a stub in its place.
class SetupRunner
{
public:
    virtual ~SetupRunner() = default;
    virtual SetupRun Run(const QString &program, const QStringList &arguments) = 0;
};

// The runner the checks use; null restores the real one. Not owned.
void SetSetupRunner(SetupRunner *runner);
SetupRunner &CurrentSetupRunner();

// Expected total bytes and bytes so far, both as unsigned 32-bit numbers.
using DownloadProgress = std::function<void(quint32 total, quint32 done)>;

// True when the first four characters, lower-cased, are "http".
bool IsHttpUrl(const QByteArray &url);

// Where a download goes and how its progress dialog looks.
struct SetupTarget {
    QString file;          // the setup file written
    QString dialogTitle;   // "Update ORVI Professional", "Update ORVI Manager", ...
    QString windowIcon;
    bool keepPartial = false;   // a download that failed leaves its file in place
};

// Opens `path`: truncated with startOver, else for appending. Returns the resume
// offset (the bytes already there). Throws DLExc when it cannot be opened.
qint64 OpenSetupFileAt(const QString &path, bool startOver, QFile &file);

// Downloads url into target.file in 10240-byte chunks, asking for the bytes from
// the resume offset on ("Range: bytes=R-"), behind the progress dialog ("&Abort"
// or Escape cancels). The dialog shows with the request, so a host that is silent
// or slow can be left at once. True only when the answer was 200 or 206 and the
// file now holds the resource's full length, within Timings::SetupDownloadLimit.
// When the file cannot be opened, "Update Error!!!" is shown here and *errorShown
// set; *ended is set when the program's end cut the download short, *aborted when
// the user did.
bool DownloadSetupFile(const QByteArray &url, bool startOver, const SetupTarget &target,
                       const DownloadProgress &progress, bool *errorShown = nullptr, bool *ended = nullptr,
                       bool *aborted = nullptr);

// Every request here follows redirects as a browser does: at most 20 hops, never
// from https to plain http; a loop or a redirect it does not follow fails the
// request. Its bounds hold for the whole, whatever the hops.

// A small GET read whole within Timings::SmallFetchLimit: Failed for no answer in
// that time, an answer other than 200 or 206 (or 416 for an empty resource, read
// as an empty body), or a body longer than `cap`, which ends the request as soon
// as it has come that far. *status is the answer's HTTP status (0 for none).
enum class SmallFetch { Read, Failed, Ended };
SmallFetch FetchSmall(const QByteArray &url, QByteArray *body, int cap, int *status = nullptr);

// What the head of a download answer says, judged against the resume offset
// (the bytes of the setup file already there).
struct DownloadHead {
    bool ok = false;        // the body that follows goes into the file
    bool complete = false;  // nothing is left to fetch
    bool restart = false;   // the whole resource comes again: the file starts over
    qint64 length = 0;      // bytes this answer carries
    qint64 total = 0;       // size of the whole resource
};
// status, the Content-Length and Content-Range values as the reply holds them
// (empty when absent): a redirect's head that reaches the reply only after the
// redirect was followed, as it may on a busy machine, stays in it, and a header
// both heads carry comes as their values joined by ", ", the answer's own last,
// which is the one read. 206 counts only with a range that starts at the resume
// offset and ends the resource; 200 sends the whole resource; 416 with a range
// whose size is the resume offset means the file is whole. Lengths that are not plain decimal
// numbers, or whose sum with the offset leaves 64 bits, make the head unusable.
DownloadHead ReadDownloadHead(int status, const QByteArray &contentLength, const QByteArray &contentRange,
                              qint64 resume);
// The progress dialog's value for `done` of `total` bytes: 0 to 100.
int ProgressPercent(qint64 done, qint64 total);
// The digest a ".sha256" file publishes: its first word, lower-cased, when that is
// 64 hexadecimal digits; else empty.
QByteArray PublishedDigest(const QByteArray &body);

// The file against the digest published at digestUrl: NotPublished unless the host
// answers with a digest (its answer failed, is not 200/206, or its body is no
// digest); Differs for a published digest that is not the file's, or a file that
// cannot be read; Ended when the program's end cut the request short.
enum class DigestCheck { Matches, NotPublished, Differs, Ended };
DigestCheck CheckPublishedDigest(const QString &file, const QByteArray &digestUrl);

// Lets the event loop run for the time of `timing` (a Timings name), the user's
// input held. False when the program's end cut the pause short.
bool PauseFor(const char *timing);

// What InstallSetup came to.
enum class SetupOutcome {
    Started,          // whole, not refused by a published digest, another version, run to its end
    SameVersion,      // its version text is the installed one
    DownloadFailed,   // not whole, not 200/206, or not an http URL
    Aborted,          // the user left the download ("&Abort", Escape)
    FileError,        // the setup file could not be written ("Update Error!!!" was shown)
    NotVerified,      // its SHA-256 differs from the one published beside it
    VersionUnknown,   // no version in the setup program (an error page, a cut file)
    StartFailed,
    Ended,            // the program's end came during a step: nothing more was done
                      // (a setup already started goes on by itself)
};

// Downloads setupUrl into target.file (anew), checks it against the digest at
// setupUrl + ".sha256" when the host publishes one, compares its version text
// with `installedVersion` and runs it, with no arguments, to its end when the two
// texts differ: an installed program newer than the setup is updated all the
// same. An installed program without a version text (not there) counts as
// different. The setup file is removed on every outcome but Started, and but
// DownloadFailed, Aborted and an end before the setup started when the target
// keeps partial downloads; a setup left running at the program's end keeps its
// file.
SetupOutcome InstallSetup(const QByteArray &setupUrl, const SetupTarget &target, const QString &installedVersion,
                          const DownloadProgress &progress);
