#pragma once
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

// Settings functions present in the console that nothing calls.

// Sends the Options dialog's auto-dial list on its own ("28$id$id...") and keeps
// it in AutoDialList; nothing without an open Options dialog.
void SaveAutoDialList();

// Fills `buffer` (size bytes, NUL-terminated) with the host name of a dotted IPv4
// address; a name that cannot be found leaves the buffer as it was.
void LookUpHostName(const QString &address, char *buffer, int size);

// The server time texts a synchronised clock would start from; nothing fills them.
extern QStringList ServerTimeReplies;
// The UTC time of day in seconds that the server time counts on (the system
// clock's); a test sets a clock of its own.
extern std::function<int()> ServerTimeClock;

// Announcements of local SIP servers ("<address>*<computer name>") that
// FindSIPServerThread collects; nothing reads them.
extern QStringList FoundServerList;
extern QMutex FoundServerListLock;
