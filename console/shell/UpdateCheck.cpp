#include "UpdateCheck.h"

#include "CMsgBox.h"
#include "Config.h"
#include "Timings.h"
#include "TraceLog.h"
#include "VersionInfo.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const int kChunk = 10240;
const char *const kLatestText = "You have the latest version of ORVIProfessional.";
const char *const kErrorText = "Update Error!!!";

QByteArray updateBase()
{
    QString base = Config::text("Web/UpdateHost", "http://update.orvi.example");
    while (base.endsWith('/'))
        base.chop(1);
    return base.toUtf8();
}

SetupTarget consoleTarget()
{
    return {UpdatePaths::SetupFile(), QStringLiteral("Update ORVI Professional"),
            QStringLiteral(":/ORVI/Images/orviIcon.png")};
}

QString stripLineEnd(QString text)
{
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

}

namespace UpdatePaths {
QByteArray VersionUrl() { return updateBase() + "/ORVIUpgrade/version.ver"; }
QByteArray SetupUrl() { return updateBase() + "/ORVIUpgrade/OrviProfessionalSetup.exe"; }
QByteArray DigestUrl() { return SetupUrl() + ".sha256"; }
QString SetupFile() { return GetTempFolderPath() + "OrviProfessionalSetup.exe"; }
}

QString GetExeFileVersion(const QString &path)
{
    return VersionInfo::ofFile(path);
}

QString InstalledVersionText()
{
    return VersionInfo::installed();
}

VersionCheck IsNewVersionAvailable(const QByteArray &url)
{
    if (!IsHttpUrl(url))
        return VersionCheck::Failed;
    QByteArray body;
    switch (FetchSmall(url, &body, kChunk)) {
    case SmallFetch::Ended:
        return VersionCheck::Ended;
    case SmallFetch::Failed:
        return VersionCheck::Failed;
    case SmallFetch::Read:
        break;
    }
    // An empty version file sends the check on to the download.
    if (body.isEmpty())
        return VersionCheck::NewVersion;
    // The text up to a NUL, compared byte for byte: a line end after the version
    // makes it differ, and so does an older version.
    const int nul = body.indexOf('\0');
    const QByteArray text = nul < 0 ? body : body.left(nul);
    if (VersionInfo::parse(stripLineEnd(QString::fromLatin1(text))).isEmpty())
        return VersionCheck::Failed;   // no version file: an error page or the like
    return text == InstalledVersionText().toLatin1() ? VersionCheck::Latest : VersionCheck::NewVersion;
}

qint64 OpenSetupFile(const QByteArray &, bool startOver, QFile &file)
{
    return OpenSetupFileAt(UpdatePaths::SetupFile(), startOver, file);
}

bool DownloadSetup(const QByteArray &url, bool startOver, const DownloadProgress &progress, bool *errorShown)
{
    return DownloadSetupFile(url, startOver, consoleTarget(), progress, errorShown);
}

void CheckForUpdates(const DownloadProgress &progress)
{
    static bool running = false;
    if (running)
        return;
    running = true;
    struct Done {
        ~Done() { running = false; }
    } done;

    // The console's end during any step (a quit from the tray, a termination
    // signal) ends the check there: nothing more is fetched, run or said.
    const VersionCheck check = IsNewVersionAvailable(UpdatePaths::VersionUrl());
    if (check == VersionCheck::Ended)
        return;
    if (check != VersionCheck::NewVersion) {
        CMsgBox box("Information", check == VersionCheck::Latest ? kLatestText : kErrorText);
        return;
    }

    // The dialog follows the download only with a callback; the console's own does nothing.
    const DownloadProgress callback = progress ? progress : [](quint32, quint32) {};
    switch (InstallSetup(UpdatePaths::SetupUrl(), consoleTarget(), InstalledVersionText(), callback)) {
    case SetupOutcome::Started:
        PauseFor(Timings::UpdateRunPause);
        return;
    case SetupOutcome::FileError:
    case SetupOutcome::Ended:
        return;
    case SetupOutcome::SameVersion: {
        if (!PauseFor(Timings::UpdateMessagePause))
            return;
        CMsgBox box("Information", kLatestText);
        return;
    }
    default: {
        if (!PauseFor(Timings::UpdateMessagePause))
            return;
        CMsgBox box("Information", kErrorText);
        return;
    }
    }
}

bool IsHttpVersionAboveOneZero(const QByteArray &statusLine)
{
    static const QRegularExpression re(QStringLiteral("^HTTP/(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(statusLine));
    return m.hasMatch() && m.captured(2).toInt() > 0;
}

QString FileNameOfUrl(const QByteArray &url)
{
    return QString::fromLatin1(url.mid(url.lastIndexOf('/') + 1).left(511));
}

bool OpenVersionFile(QFile &file)
{
    file.setFileName(GetTempFolderPath() + "version.ver");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}
