#pragma once
#include <QStringList>

// The one list of the main window's slots that its wiring names but that no part
// of the console defines yet (see PendingSlots.cpp for how the list is kept).
namespace PendingSlots {

// True when the slot is on the list; `slot` is a bare name or a signature ("OnSettings()").
bool Contains(const char *slot);
// Every name on the list, in the list's order.
QStringList Names();

}
