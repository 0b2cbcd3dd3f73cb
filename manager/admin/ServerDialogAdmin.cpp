// The main window's side of the station administration: it owns the one
// StationAdmin and hands its menu entries to it.

#include "ServerDialog.h"
#include "StationAdmin.h"

void ServerDialog::CreateAdministrationObjects()
{
    if (!m_pStationAdmin)
        m_pStationAdmin = new StationAdmin(this);
}

// Deleting the administration releases both database connections.
void ServerDialog::ReleaseAdministrationObjects()
{
    delete m_pStationAdmin;
    m_pStationAdmin = nullptr;
}

void ServerDialog::OnAdminPanel()
{
    if (m_pStationAdmin)
        m_pStationAdmin->OnAdminPanel();
}

void ServerDialog::OnStationChangeEmailPanel()
{
    if (m_pStationAdmin)
        m_pStationAdmin->OnStationChangeEmailPanel();
}
