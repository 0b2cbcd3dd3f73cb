// Members of the main window whose owners are not built yet. Each definition is
// empty and names what fills it; the owner moves it into its own folder and
// deletes it here.

#include "ServerDialog.h"

// --- Station administration (manager/admin) -----------------------------------
// The administrator details and station e-mail dialogs with their buttons
// (qOkBtn -> CheckAdminDetails, qClearButton -> ClearAdminDetails, qApplyBtn ->
// ChangeStationEmail, qCancelBtn -> CloseStationEmailPanel), and the
// administrator record of "AdminInfo.txt".
void ServerDialog::CreateAdministrationObjects() {}
// ReleaseDBConnection and the two dialogs.
void ServerDialog::ReleaseAdministrationObjects() {}
