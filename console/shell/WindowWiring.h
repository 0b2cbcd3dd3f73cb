#pragma once
#include <QMetaMethod>
#include <QVector>

class MainScreen;
class QObject;

// One connection of the main window's start-up wiring: a signal of a form
// widget, dialog holder, thread or the application to a slot of the window.
struct WindowConnection {
    QObject *sender;      // null when its holder does not exist
    const char *signal;   // signature, e.g. "clicked()"
    const char *slot;     // the window's slot, by name
    bool direct;          // a direct connection; otherwise automatic
};

// The connections MainScreen::ConnectSignals makes, in its order, for the window
// as it stands (after the start-up objects, menus, tray and layout exist).
QVector<WindowConnection> WindowConnections(MainScreen *window);

// The slot of `receiver` named `slotName` that takes the arguments of `signal`
// (the one taking most of them when there are several); invalid when none.
QMetaMethod FindReceiverSlot(const QMetaObject *receiver, const QMetaMethod &signal, const char *slotName);
