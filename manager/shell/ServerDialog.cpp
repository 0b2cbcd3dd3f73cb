/*
 * Sets up and tears down the main window, ends station consoles and lets the mouse drag the
 * window. Teardown releases what the window holds and then clears the globals that still point to
 * it. Dragging runs from press through move to release, sharing one flag and the grabbed point.
 */
#include "ServerDialog.h"

#include "CBufferStatistics.h"
#include "DialogSeam.h"
#include "DiscoveryDatagram.h"
#include "ProcessControl.h"
#include "ServerInfo.h"
#include "StartScreenUi.h"
#include "WindowDrag.h"

#include <QMouseEvent>
#include <QTimer>

ServerDialog *g_pServerDialog = nullptr;
QPoint g_LastMainWindowPos;

ServerDialog::ServerDialog()
{
    // Moves without a pressed button also record the window's place.
    setMouseTracking(true);
}

ServerDialog::~ServerDialog()
{
    // The instance table goes with the window's children, after this part of the
    // window is gone: its model's last signals must not reach the fill record.
    if (g_StartScreenUi.window == this && g_StartScreenUi.channelsDetailsTable)
        g_StartScreenUi.channelsDetailsTable->model()->disconnect(this);
    if (m_pFirstScreenTimer)
        m_pFirstScreenTimer->stop();
    if (m_pInstanceTableTimer)
        m_pInstanceTableTimer->stop();
    ReleaseAdministrationObjects();
    ReleaseStationDialogs();
    for (CBufferStatistics *&dialog : m_bufferStatistics) {
        delete dialog;
        dialog = nullptr;
    }
    if (g_pServerDialog == this)
        g_pServerDialog = nullptr;
    // Comes after the disconnect above, which needs the record to still name this window.
    if (g_StartScreenUi.window == this)
        g_StartScreenUi = StartScreenUi();
}

bool ServerDialog::KillConsoleProcess(qint64 pid)
{
    return ProcessControl::EndLaunched(pid);
}

void ServerDialog::EndStationConsoles(ServerInfo &station)
{
    // Slots are numbered from 1, so index 0 of consoleSlots is never touched here, unlike
    // m_bufferStatistics, which keeps instance n at n - 1.
    for (int n = 1; n <= InstanceSlots; ++n) {
        EndConsoleLeftBehind(station.address, n);
        QString &slot = station.consoleSlots[size_t(n)];
        const QStringList parts = slot.split('$');
        // "abc$4711" gives two parts and passes "4711" on; an empty slot gives one part and
        // "a$1$2" three, so both are left as they are.
        if (parts.size() != 2)
            continue;
        KillConsoleProcess(DiscoveryDatagram::LeadingNumber(parts.at(1).toLatin1()));
        // Emptied whatever the kill returned, so a second call does not end the same id again.
        slot.clear();
    }
}

void ServerDialog::OnRunningChannelRenamed(int) {}
void ServerDialog::OnRunningStreamChanged(int) {}
void ServerDialog::OnRunningStreamChanged2(int) {}
void ServerDialog::OnChannelRowUpdated(int) {}

void ServerDialog::StartChannelLoading() {}
void ServerDialog::ChangeChannelName() {}

void ServerDialog::OpenHTTPInfoDialog()
{
    if (m_pHttpInfoDialog)
        DialogSeam::exec(m_pHttpInfoDialog);
}

void ServerDialog::OpenMp3HTTPInfoDialog()
{
    if (m_pMp3HttpInfoDialog)
        DialogSeam::exec(m_pMp3HttpInfoDialog);
}

void ServerDialog::mousePressEvent(QMouseEvent *event)
{
    if (!PressStartsWindowDrag(this, event))
        return;
    m_dragStart = event->pos();
    m_dragging = true;
}

void ServerDialog::mouseMoveEvent(QMouseEvent *event)
{
    g_LastMainWindowPos = QPoint(x(), y());
    // Keeps the grabbed point under the pointer: pressed at (30, 10) with the pointer now at (530,
    // 210), the window goes to (500, 200).
    if (m_dragging)
        move(event->globalPos() - m_dragStart);
}

void ServerDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
