#pragma once
#include <QStringList>
#include <QVector>

class QObject;
class ServerDialog;

// One connection of the main window: a signal of a widget, action, timer or
// dialog to a slot of the window, by name. A row connects only when the window
// has the slot; every slot a row names either exists or is on
// PendingServerDialogSlots(), and a slot leaves that list when its part is built.
struct WindowConnection {
    QObject *sender;      // null when the sender does not exist
    const char *signal;   // signature, e.g. "clicked()"
    const char *slot;     // the window's slot, by name
};

// Start-up: the form's buttons, the menu actions, the timers and the dialogs.
QVector<WindowConnection> StartScreenConnections(ServerDialog *window);
// The tile of row `row` of the server panel and its actions.
QVector<WindowConnection> TileConnections(ServerDialog *window, int row);
// The buttons of the open station's instance rows and the table's refresh timer.
QVector<WindowConnection> InstanceTableConnections(ServerDialog *window);

// The slots the rows above name that wait for the part of the manager that
// defines them.
const QStringList &PendingServerDialogSlots();

// Connects every row that reaches an existing slot.
void ConnectRows(ServerDialog *window, const QVector<WindowConnection> &rows);
