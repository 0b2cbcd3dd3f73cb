// The manager ends only through the close button of its main window. Every other
// way out (a close request of the window system, a termination signal, an event
// loop left by an error) ends the same consoles and threads. The tuning screen
// shown with edits not saved is asked about first, by all but the error; a
// request of the system while an end is under way ends the manager at once.

#include "AfterWaits.h"
#include "MyDialog.h"
#include "PlayController.h"
#include "QuitSignals.h"
#include "ServerDialog.h"
#include "StationLists.h"
#include "StationProbe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

// The close steps after the tuning screen handed back: consoles, channel maps and
// lists, and nothing left to fire on the cleared lists.
void endStations(ServerDialog *w)
{
    for (ServerInfo &station : Stations().serverList)
        w->EndStationConsoles(station);
    for (QTimer *timer : {w->m_pCpuTimer, w->m_pFirstScreenTimer, w->m_pInstanceTableTimer})
        if (timer)
            timer->stop();
    ProbeThread().Stop();
    // A question, chooser or form the end came during reads on through the station
    // records and their channels once its wait returns: they go after that.
    AfterWaits::Run(nullptr, [] {
        StationLists &s = Stations();
        for (ServerInfo &station : s.serverList)
            station.channels.clear();
        s.clear();
    });
}

}

bool ServerDialog::TuningScreenLetsEnd()
{
    if (m_closing || !TuningScreenHoldsEdits())
        return true;
    // The screen's own question, its save frame or a request of the screen is
    // waiting: the end answers none of them. It comes back once they have
    // returned, and asks then if the edits still stand.
    if (AfterWaits::Open()) {
        if (!m_endHeld) {
            m_endHeld = true;
            AfterWaits::Run(this, [this] {
                m_endHeld = false;
                if (!m_closing)
                    CloseStartScreen();
            });
        }
        return false;
    }
    QPointer<ServerDialog> alive(this);
    m_endAsking = true;
    CloseTuningScreen();
    if (!alive)
        return false;
    m_endAsking = false;
    if (TuningScreenHoldsEdits()) {
        // Kept running: nothing of the request that asked is left behind, and
        // the commands of the instance rows go again.
        QuitSignals::EndDeclined();
        return false;
    }
    return true;
}

void ServerDialog::EndAsAsked()
{
    // Asked again while the end waits for an answer (its own question about the
    // edit, or a question, save frame or request of the tuning screen it is held
    // for) or runs its close steps: the manager ends at once, as when asked again
    // during any other wait, its consoles killed and the edit not saved.
    if (m_endAsking || m_endHeld || m_closing) {
        QuitSignals::EndAtOnceNow();
        // (Reached only when that end is recorded instead.) The end under way
        // goes on as it was.
        return;
    }
    CloseStartScreen();
}

void ServerDialog::CloseStartScreen()
{
    // Edits on the tuning screen not saved are asked about as the screen's own
    // close asks; a question closed without an answer keeps the screen, its
    // edits and the manager running.
    if (!TuningScreenLetsEnd())
        return;
    RunCloseSteps();
    close();
    // The process ends through its event loop rather than at once.
    QCoreApplication::exit(0);
}

void ServerDialog::RunCloseSteps()
{
    if (m_closing)
        return;
    m_closing = true;
    // From here on no station, service or processing command goes that had not
    // gone, and a request while these steps or anything after them waits (a
    // thread's stop, an exchange the end came during) ends the manager at once.
    QuitSignals::BeginEnd();
    // A window that was never wired has no timers yet.
    if (m_pStatusTimer)
        m_pStatusTimer->stop();
    if (m_pHideEmptyTimer)
        m_pHideEmptyTimer->stop();
    PlayThread().StopDiscovery();
    CallApplicationShutdown();
    endStations(this);
}

void ServerDialog::EndOfRun()
{
    // No wait is open any more: what the close steps held back goes now.
    AfterWaits::Flush();
    if (m_closing)
        return;
    m_closing = true;
    QuitSignals::BeginEnd();
    if (m_pStatusTimer)
        m_pStatusTimer->stop();
    if (m_pHideEmptyTimer)
        m_pHideEmptyTimer->stop();
    PlayThread().StopDiscovery();
    endStations(this);
}

void ServerDialog::reject() {}

void ServerDialog::closeEvent(QCloseEvent *event)
{
    if (!TuningScreenLetsEnd()) {
        event->ignore();
        return;
    }
    RunCloseSteps();
    event->accept();
    QCoreApplication::exit(0);
}
