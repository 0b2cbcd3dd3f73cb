// The manager ends only through the close button of its main window.

#include "MyDialog.h"
#include "PlayController.h"
#include "ServerDialog.h"
#include "StationLists.h"
#include "StationProbe.h"

#include <QCoreApplication>
#include <QTimer>

void ServerDialog::CloseStartScreen()
{
    m_pStatusTimer->stop();
    m_pHideEmptyTimer->stop();
    PlayThread().StopDiscovery();
    CallApplicationShutdown();
    StationLists &s = Stations();
    for (ServerInfo &station : s.serverList) {
        EndStationConsoles(station);
        station.channels.clear();
    }
    // The process ends through its event loop rather than at once, so nothing
    // may fire on the cleared lists meanwhile.
    for (QTimer *timer : {m_pCpuTimer, m_pFirstScreenTimer, m_pInstanceTableTimer})
        if (timer)
            timer->stop();
    ProbeThread().Stop();
    s.clear();
    close();
    QCoreApplication::exit(0);
}
