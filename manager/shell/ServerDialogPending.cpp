// Members of the main window whose owners are not built yet. Each definition is
// empty and names what fills it; the owner moves it into its own folder and
// deletes it here.

#include "ServerDialog.h"

