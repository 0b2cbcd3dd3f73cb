// The main window's side of the shell services: about box, trace log switches,
// help, update check, the request for a new ORVI ID, the peer message channel
// and the release of the process-wide service objects.

#include "AboutOrvi.h"
#include "CryptHelper.h"
#include "DialogSeam.h"
#include "LanMessageChannel.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "RegistryAccess.h"
#include "RequestUserIdForm.h"
#include "ServerFinder.h"
#include "SpeakerMuteWatcher.h"
#include "TraceLog.h"
#include "UpdateCheck.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

void MainScreen::OnAboutORVI()
{
    OpenAboutOrvi(g_MainForm.pAboutOrvi, [this] { OnAboutOrviOK(); });
}

void MainScreen::OnAboutOrviOK()
{
    CloseAboutOrvi(g_MainForm.pAboutOrvi);
}

void MainScreen::OnCriticalLogging()
{
    if (CriticalLoggingAction && VerboseLoggingAction)
        OnCriticalLoggingToggled(CriticalLoggingAction, VerboseLoggingAction);
}

void MainScreen::OnVerboseLogging()
{
    if (CriticalLoggingAction && VerboseLoggingAction)
        OnVerboseLoggingToggled(CriticalLoggingAction, VerboseLoggingAction);
}

void MainScreen::OnORVIHelp()
{
    OpenOrviHelp();
}

void MainScreen::CheckForUpdates()
{
    ::CheckForUpdates();
}

// ---- Request for a new ORVI ID (the login page's "Don't Have ORVI ID?") ------

namespace {

const char *const HintLook = "border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179)";
const char *const HintErrorLook = "border: 0px solid #380202; font: bold 10px; color: rgb(255, 0, 0)";

bool Matches(const char *pattern, const QString &text)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

bool IdLengthFits(const QString &text)
{
    const int length = text.toLatin1().size();
    return length >= 4 && length <= 32;
}

void Trace(int line, const char *method, const char *text)
{
    TraceCritical(line, QStringLiteral(" -> in MainScreen::") + QLatin1String(method) + QStringLiteral("()"),
                  QLatin1String(text) + QStringLiteral("\n"));
}

}

// ---- Peer message channel and the service objects ----------------------------

void MainScreen::CloseLanMessageSocket()
{
    CLanMessageChannel::instance()->CloseSocket();
}

void MainScreen::ReleaseShellServices()
{
    // A receive still waiting would use the channel after it is gone.
    if (!g_RecvIMThread.isRunning())
        CLanMessageChannel::ReleaseInstance();
    CRegistryKey::ReleaseInstance();
    CServerFinder::ReleaseInstance();
    CSpeakerMuteWatcher::ReleaseInstance();
    CCryptHelper::ReleaseInstance();
}

void SendIMThread::run()
{
    SendIMThreadRun(Mode, PeerAddress, Text);
}
