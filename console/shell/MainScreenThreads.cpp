#include "MainScreen.h"

// The stop orders of logout and shutdown. Each thread is only asked to stop when
// it runs; none is terminated. A thread waiting in its message socket needs the
// socket closed first, so that its pending accept returns.

void MainScreen::StopWorkerThreadsForLogout()
{
    if (g_GetCurrentStatusThread.isRunning())
        StopStatusPoll();
    for (WorkerThread *t : std::initializer_list<WorkerThread *>{&g_DbThread, &g_SipInitializeThread, &g_PresenceThread})
        t->Stop();
    if (g_RecvIMThread.isRunning()) {
        // Asked first, so a receive that the closed socket ends is its last.
        g_RecvIMThread.RequestStop();
        CloseLanMessageSocket();
        g_RecvIMThread.Stop();
    }
    for (WorkerThread *t : std::initializer_list<WorkerThread *>{&g_FindSIPServerThread, &g_LocalInitThread,
                                                                  &m_DecodeAudioThread, &g_SendRecordedDataThread,
                                                                  &m_PlaylistThread})
        t->Stop();
}

void MainScreen::StopWorkerThreadsForShutdown(bool throughCloseMessage)
{
    g_OrviManagerReceiverThread.Stop();
    g_InstanceInitStatusThread.Stop();
    if (!throughCloseMessage)
        g_PresenceThread.RequestStop();   // ends by itself once logged out
    if (g_GetCurrentStatusThread.isRunning())
        StopStatusPoll();
    g_DbThread.Stop();
    g_SipInitializeThread.Stop();
    if (throughCloseMessage)
        g_PresenceThread.Stop();
    if (g_RecvIMThread.isRunning()) {
        // Asked first, so a receive that the closed socket ends is its last.
        g_RecvIMThread.RequestStop();
        CloseLanMessageSocket();
        g_RecvIMThread.Stop();
    }
    for (WorkerThread *t : std::initializer_list<WorkerThread *>{&g_FindSIPServerThread, &g_LocalInitThread,
                                                                  &m_DecodeAudioThread, &g_SendRecordedDataThread,
                                                                  &m_PlaylistThread})
        t->Stop();
}
