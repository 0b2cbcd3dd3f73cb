// The main window's side of the shell services: about box, trace log switches,
// help, update check, the peer message channel and the release of the
// process-wide service objects.

#include "AboutOrvi.h"
#include "CryptHelper.h"
#include "LanMessageChannel.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "RegistryAccess.h"
#include "ServerFinder.h"
#include "SpeakerMuteWatcher.h"
#include "TcpMessageChannel.h"
#include "TraceLog.h"
#include "UpdateCheck.h"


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
    CTcpMessageChannel::ReleaseInstance();
}

void SendIMThread::run()
{
    SendIMThreadRun(Mode, PeerAddress, Text);
}
