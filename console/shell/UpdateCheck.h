#pragma once
#include "SetupDownload.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;

// The console's update check: the maker's update host (setting "Web/UpdateHost")
// serves "/ORVIUpgrade/version.ver" (the newest version text, e.g. 18.1.1.3),
// "/ORVIUpgrade/OrviProfessionalSetup.exe" and, perhaps, beside it that file's
// SHA-256 in hexadecimal ("<file>.sha256"). A setup program is started when it
// arrived whole, its version differs from the installed console's (older or
// newer) and it matches the digest, where one is published.

namespace UpdatePaths {
QByteArray VersionUrl();
QByteArray SetupUrl();
QByteArray DigestUrl();      // SetupUrl() + ".sha256"
QString SetupFile();         // temp folder + "OrviProfessionalSetup.exe"
}

// The version text of a program file (its PE version resource), and of the
// installed console (compiled in).
QString GetExeFileVersion(const QString &path);
QString InstalledVersionText();

enum class VersionCheck { Latest, NewVersion, Failed, Ended };
// Reads the version file. Latest when its text, up to a NUL, is the installed
// version text byte for byte; NewVersion when it differs (a line end after the
// text, an older version) and for an empty body; Failed for no answer within the
// request's bound, an error status, or a body that is no version text or longer
// than 10240 bytes; Ended when the console's end cut the request short.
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

// Body of MainScreen::CheckForUpdates: every outcome ends in one message box
// ("You have the latest version of ORVIProfessional." or "Update Error!!!") or in
// the setup program being started. A version file that cannot be read is an
// "Update Error!!!", never the latest version. A check already running ignores a second one.
// The console's end during any of its steps ends it there without a word; a
// setup program already started goes on by itself.
// Without a progress callback the download dialog is still kept up to date.
void CheckForUpdates(const DownloadProgress &progress = DownloadProgress());

// Kept from the downloader, not used by the check.
bool IsHttpVersionAboveOneZero(const QByteArray &statusLine);   // "HTTP/1.1 200 OK" -> true
QString FileNameOfUrl(const QByteArray &url);                   // after the last "/", at most 511 characters
bool OpenVersionFile(QFile &file);                              // temp folder + "version.ver", truncated
