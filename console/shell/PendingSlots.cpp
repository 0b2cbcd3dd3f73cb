// Slots of the main window that are still waiting for their part of the console.
//
// Every connection the window makes by slot name (the wiring table in
// MainScreenWiring.cpp, the timers, the login and logged-in menus, the presence
// actions, the TALK box) looks its slot up on MainScreen. A row whose slot is not
// defined is accepted only while the slot's name is on the list below; any other
// such row is a wiring fault: tst_main_window fails on it, and a debug build logs
// it as critical at start.
//
// A part that defines one of these slots on MainScreen deletes its line here (one
// name per line, so lines go without touching their neighbours). A name that is
// defined but still listed fails the same test, as does a name no row uses. When
// the console is complete the list is empty and every row must connect.

#include "PendingSlots.h"

#include <initializer_list>

namespace {

// Every part of the console is built: no slot waits any more.
const std::initializer_list<const char *> kPending = {};

QByteArray bareName(const char *slot)
{
    const QByteArray text(slot);
    const int paren = text.indexOf('(');
    return paren < 0 ? text : text.left(paren);
}

}

namespace PendingSlots {

bool Contains(const char *slot)
{
    const QByteArray name = bareName(slot);
    for (const char *pending : kPending)
        if (name == pending)
            return true;
    return false;
}

QStringList Names()
{
    QStringList names;
    for (const char *pending : kPending)
        names << QString::fromLatin1(pending);
    return names;
}

}
