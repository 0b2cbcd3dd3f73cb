#pragma once
#include "SetupDownload.h"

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

// Body of MainScreen::CheckForUpdates: every outcome ends in one message box
// ("You have the latest version of ORVIProfessional." or "Update Error!!!") or in
// the setup program being started. A check already running ignores a second one.
// Without a progress callback the download dialog is still kept up to date.
void CheckForUpdates(const DownloadProgress &progress = DownloadProgress());

// Kept from the downloader, not used by the check.
bool IsHttpVersionAboveOneZero(const QByteArray &statusLine);   // "HTTP/1.1 200 OK" -> true
QString FileNameOfUrl(const QByteArray &url);                   // after the last "/", at most 511 characters
bool OpenVersionFile(QFile &file);                              // temp folder + "version.ver", truncated
