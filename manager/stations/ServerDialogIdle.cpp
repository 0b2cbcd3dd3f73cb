// Members of the main window that do no work: slots nothing connects, hooks the
// channel code calls at fixed points, and slots of channel-row fields.

#include "ServerDialog.h"

bool ServerDialog::NotifyChannelProfileChanged(int, const QByteArray &, int)
{
    return true;
}

void ServerDialog::OnChannelStarted(const QByteArray &, int) {}

void ServerDialog::SetLevelsFlag() {}
void ServerDialog::CheckDelayValue() {}
void ServerDialog::CheckPrescaleValue() {}
void ServerDialog::SetNewPrescaleValue() {}
void ServerDialog::OpenAdminPasswordDialog() {}
void ServerDialog::GetAdminPassword() {}
void ServerDialog::OpenStreamingPasswordDialog() {}
void ServerDialog::SetStreamingPassword() {}
void ServerDialog::ChangeStreamingPassword() {}
void ServerDialog::PasteServerConfigFromMenu() {}
void ServerDialog::CopyServerConfigFromMenu() {}
void ServerDialog::MenuClose() {}
void ServerDialog::MenuExit() {}
void ServerDialog::CloseLoadOptionDialog() {}
