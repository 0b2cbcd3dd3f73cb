// Members whose owners are not built yet. Each definition is empty, or in the
// least form the sign-in needs, and names what fills it; the owner moves it into
// its own file (console/<area>/...) and deletes it here. Nothing else in the
// console is a placeholder. The slots that the window's wiring names but no part
// defines yet are listed in PendingSlots.cpp.

#include "MainForm.h"
#include "MainScreen.h"

#include "CMsgBox.h"
#include "EngineCommand.h"
#include "LanMessageChannel.h"

#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QTableWidget>



// --- Worker thread bodies -----------------------------------------------------
void DbThread::run() {}                    // server-side login check (never started)
void TCPMsgReceiverThread::run() {}        // TCP message receiver (never started)
