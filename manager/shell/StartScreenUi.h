#pragma once
// uic generates the form per library: a file outside manager/shell includes
// "ui_StartScreenDialog.h" itself before this header.
#include "ui_StartScreenDialog.h"

#include "ServerDialog.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVector>
#include <array>

class OrviThermo;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTableWidget;
class QToolButton;

// The main window's form object: the widgets of the form "StartScreenDialog" and
// what the builders below add to it. Every part of the manager reaches the
// window's widgets through the process-wide g_StartScreenUi.
struct StartScreenUi : Ui_StartScreenDialog {
    enum { RowHeight = 70, MaxTableHeight = 630, NarrowWidth = 400, WideWidth = 1100, Height = 800 };
    enum { InstanceColumns = 5 };

    // The window the form was applied to.
    ServerDialog *window = nullptr;

    // The 16 rows the instance table shows before the first tile click.
    std::array<InstanceRowWidgets, ServerDialog::InstanceSlots> startupRows;

    // Per tile row of serversTable: the tile, its actions and its thermometer.
    QVector<QPointer<QToolButton>> tileButtons;
    QVector<QPointer<QAction>> copyConfigActions, pasteConfigActions, aboutServerActions, directoryInfoActions;
    QVector<QPointer<OrviThermo>> tileThermometers;

    QMenuBar *serversMenubar = nullptr;
    QMenu *orviMenu = nullptr, *viewMenu = nullptr, *helpMenu = nullptr, *toolsMenu = nullptr;
    QAction *deadServersAction = nullptr, *activeServersAction = nullptr, *unconfiguredServersAction = nullptr,
            *allServersAction = nullptr, *closeAction = nullptr, *exitAction = nullptr,
            *discoverabilitySettingsAction = nullptr, *aboutManagerAction = nullptr, *adminPanelAction = nullptr,
            *stationEmailPanelAction = nullptr, *checkForUpdatesAction = nullptr, *ftpPanelAction = nullptr;
    QLabel *logoLabel = nullptr;

    // Applies the form to `w` and remembers the window.
    void setupUi(ServerDialog *w);

    // Start-up: a pause, the window's place and size, the menu bar and layouts,
    // the channel area hidden, the tiles of "Servers.ini" and the station lists.
    void FinishSetup();
    // The narrow window (server panel only, 400 wide) or the wide one (1100).
    void ShowChannelsArea(bool show, int unused = 0);
    // Layouts, menu bar, header, progress bar and the start-up instance rows.
    void BuildMenuBar();
    // Tile rows from "Servers.ini"; unless `rowsOnly`, the station lists too.
    void LoadServerList(bool rowsOnly);
    // Tile rows from the station lists.
    void RebuildServerPanel();
    // Writes "Servers.ini" from the server list.
    void SaveServerList();
    // The 16 start-up rows of the instance table.
    void BuildInstanceTable();
    // The instance table's five columns and their widths, back after channel rows
    // had laid the table out for theirs.
    void UseInstanceColumns();

    // One tile row at `row` (the table grows to hold it, up to MaxTableHeight):
    // the station label, the tile with its actions and thermometer, the count
    // label. Returns the tile.
    QToolButton *AddTileRow(int row, const QByteArray &stationId, const QString &address, const QString &counts);
    // Counts every tile row made, so that a pass over the tiles can tell whether
    // the rows it filled last are still the ones shown.
    quint64 tileRowsMade = 0;
    // The first tile whose "IPADDR" is `address`, or null.
    QToolButton *TileFor(const QString &address) const;
};

extern StartScreenUi g_StartScreenUi;

// Looks of a tile.
namespace TileLook {
constexpr const char *Healthy = ":/images/server.png";
constexpr const char *Dead = ":/images/ServerError.png";
constexpr const char *Warning = ":/images/server_warning.png";
constexpr const char *DeadTip = "Connection Error";
constexpr const char *Plain = "background-color: white; border:0px ;";
constexpr const char *Selected = "background-color: white; border:2px solid #540808;";
void SetDead(QToolButton *tile);
void SetHealthy(QToolButton *tile);
void SetWarning(QToolButton *tile, const QString &toolTip);
}

// One instance row in column 4 of `row` of the instance table: the seven buttons,
// the status label and the meters (the call button's tool tip differs between the
// start-up rows and later ones) on a cell that lays them out with both levels at 0
// (the meters centred, or at the layout's default alignment). All seven buttons
// share one style sheet, held by the cell with the status label's.
InstanceRowWidgets AddInstanceRow(QTableWidget *table, int row, const QString &callToolTip, bool centredMeter = true);

// The count label texts of the tiles.
QString TileCountsText(int first, int second);   // "<first>\nRunning Instances\n<second>\n On Call"
