// The manager's about box and the update of the station service and of the
// manager from the maker's update host.

#include "CMsgBox.h"
#include "Config.h"
#include "Paths.h"
#include "ServerDialog.h"
#include "SetupDownload.h"
#include "Timings.h"
#include "VersionInfo.h"

namespace {

QByteArray updateBase()
{
    QString base = Config::text(QStringLiteral("Web/UpdateHost"), QStringLiteral("https://update.orvi.example"));
    while (base.endsWith('/'))
        base.chop(1);
    return base.toUtf8();
}

QString updateFolder()
{
    const QString folder = Paths::commonData() + "/JUXLabs/ORVIManager";
    Paths::ensureFolder(folder);
    return folder;
}

// One update: the setup program at `path` on the update host, written as `file`
// into the update folder, run to its end when it arrived whole, passes the digest
// the host publishes beside it (if any) and its version text differs from
// `installed`. The service check removes a failed download and pauses before it
// tells of it; the manager check leaves it and tells at once. The manager's end
// during any step ends it there without a word (a setup already started goes on
// by itself). The user's "&Abort" of the download is told as a failed download
// is, and ends the whole check: it asked for the check to stop. False when the
// check is not to go on.
bool runUpdate(const char *path, const char *file, const char *title, const QString &installed, bool serviceCheck)
{
    SetupTarget target{updateFolder() + '/' + QLatin1String(file), QString::fromLatin1(title),
                       QStringLiteral(":/JUXMP/Images/JUXMPSmall.png")};
    target.keepPartial = !serviceCheck;
    const DownloadProgress percent = [](quint32 total, quint32 done) {
        // The share held so far; the progress dialog shows it.
        return total ? quint64(done) * 100 / total : 0;
    };
    const SetupOutcome outcome = InstallSetup(updateBase() + path, target, installed, percent);
    const char *text = nullptr;
    switch (outcome) {
    case SetupOutcome::Started:
        return PauseFor(Timings::UpdateRunPause);
    case SetupOutcome::FileError:
        return true;
    case SetupOutcome::Ended:
        return false;
    case SetupOutcome::SameVersion:
        text = "CurrentVersion is Latest.";
        break;
    case SetupOutcome::DownloadFailed:
    case SetupOutcome::Aborted:
    case SetupOutcome::NotVerified:
        text = "Download Error!";
        break;
    case SetupOutcome::VersionUnknown:
    case SetupOutcome::StartFailed:
        text = "Update Error!!!";
        break;
    }
    const bool failedAtOnce = outcome == SetupOutcome::DownloadFailed || outcome == SetupOutcome::Aborted;
    if ((!failedAtOnce || serviceCheck) && !PauseFor(Timings::UpdateMessagePause))
        return false;
    CMsgBox box(QStringLiteral("Information"), QString::fromLatin1(text));
    return outcome != SetupOutcome::Aborted;
}

}

QString ServerDialog::GetORVIVersionNumber(const QString &path)
{
    return VersionInfo::ofFile(path);
}

void ServerDialog::ShowORVIVersion()
{
    CMsgBox box(QStringLiteral("Information"),
                "<center>ORVI Multi Instance Manager<sup>TM</sup> Version " + VersionInfo::installed()
                    + "<br>The multi-instance manager of the ORVI contribution suite<br>All rights reserved</center>");
}

void ServerDialog::CheckForUpdates()
{
    static bool running = false;
    if (running)
        return;
    running = true;
    // Ended during the service's check, or its download aborted by the user: the
    // manager's is not begun.
    if (!CheckForServiceUpdates() || m_closing) {
        running = false;
        return;
    }
    runUpdate("/OrviUpgradeSetup/ORVIManagerSetup.exe", "ORVIManagerSetup.exe", "Update ORVI Manager",
              VersionInfo::installed(), false);
    running = false;
}

bool ServerDialog::CheckForServiceUpdates()
{
    // The station service installed on this machine, when there is one.
    const QString service =
        Config::text(QStringLiteral("Update/ServiceProgram"), QStringLiteral("/opt/ORVI/ORVIServer/ORVIService.exe"));
    return runUpdate("/OrviUpgradeSetup/ORVISetup.exe", "ORVISetup.exe", "Update ORVI",
                     GetORVIVersionNumber(service), true);
}
