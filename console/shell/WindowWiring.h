#pragma once
#include <QMetaMethod>
#include <QStringList>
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

// Every connection the window makes by slot name goes through here.
namespace WindowWiring {

enum class Outcome {
    Connected,   // the receiver has a fitting slot and the connection was made
    Missing,     // no fitting slot: a wiring fault
    NoSender     // the sender or its signal does not exist; the slot name was still checked
};

// Connects `signal` of `sender` to the slot of `receiver` named `slotName` (a bare
// name or a signature). A slot that is not there is a wiring fault: it is
// remembered (Faults) and, in a debug build, logged as critical. A missing sender
// still has its slot name checked against the receiver.
Outcome Connect(QObject *sender, const char *signal, QObject *receiver, const char *slotName,
                Qt::ConnectionType type = Qt::AutoConnection);

// Whether `receiver` has a slot of that name fitting `signal` (any slot of that
// name when the signal is invalid).
Outcome Check(const QMetaObject *receiver, const QMetaMethod &signal, const char *slotName);

// The faults met since start or the last ClearRecord(), each "signal -> slot".
QStringList Faults();
void ClearRecord();

}
