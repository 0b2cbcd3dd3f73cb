#pragma once
#include <QStringList>
#include <QVector>

class QObject;
class ServerDialog;

// One connection of the main window: a signal of a widget, action, timer or
// dialog to a slot of the window, by name; every slot a row names exists.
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

// Connects every row that reaches an existing slot.
void ConnectRows(ServerDialog *window, const QVector<WindowConnection> &rows);
