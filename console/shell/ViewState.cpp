/*
 * Defines the main window's shared view flags, starting with the phonebook shown and no row
 * selected.
 */
#include "ViewState.h"

bool g_bMinimizedToTray = false;
bool g_bChatAreaOpen = false;
bool ChatPageOpen = false;
bool CoverFrameSuppressed = true;
int CallAvailable = 1;
int ChatAvailable = 1;
int SelectedRow = -1;
int PhoneAreaView = 2;
int LoadingFrame = 0;
int CurrentCallColumn = -1;
int UnreadChatColumn = -1;
int DialogOpenFlag = 0;
