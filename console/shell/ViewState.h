#pragma once

// Process-wide view flags of the main window. The shell places and restores the
// window by them; the chat and call code (console/contacts, console/calls) set
// them as its panels open and close.

// Set while the window is hidden in the system tray.
extern bool g_bMinimizedToTray;
// Set while the chats list is open; placing the window then uses twice its base width.
extern bool g_bChatAreaOpen;
// The two chat panel flags: a chat page is open; the cover frame is kept away.
extern bool ChatPageOpen;
extern bool CoverFrameSuppressed;
// 1 while the console takes calls and chats.
extern int CallAvailable;
extern int ChatAvailable;
// The highlighted phonebook row, -1 for none.
extern int SelectedRow;
// What the phone area shows: 0 a chat page, 1 a call page, 2 the phonebook.
extern int PhoneAreaView;
// Index (0 to 7) of the next image of the loading animation.
extern int LoadingFrame;
// The call line the operator works on (a column of callsTable), -1 for none.
extern int CurrentCallColumn;
// The chat tab whose header blinks for unread messages, -1 for none.
extern int UnreadChatColumn;
// Set to 1 by the window's dialog-opening slots as they start; nothing sets it back.
extern int DialogOpenFlag;
