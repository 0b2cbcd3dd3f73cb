// The builders that complete the main window's form at start-up, the tile rows
// of the server panel and the narrow and wide window.

#include "StartScreenUi.h"

#include "BlockingWait.h"
#include "OrviThermo.h"
#include "PlainText.h"
#include "PlayController.h"
#include "ServerListFile.h"
#include "StationLists.h"
#include "Timings.h"
#include "VUMeter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Completes the generated form in code and makes the widgets of the station tiles and the instance
// rows. After setupUi, FinishSetup lays out the window, narrows it and loads the saved stations,
// each getting a tile through AddTileRow. That function also counts the rows it makes, which tells
// the panel's caches when to look again. The functions of TileLook change a tile only where icon
// or tool tip differ, so they can be called at every liveness pass. The one global object is
// shared by the window's code and holds the tile vectors, indexed by table row.
StartScreenUi g_StartScreenUi;

namespace {

// Bare declarations without a selector: AddInstanceRow puts them inside "QPushButton {...}" in the
// sheet of the whole cell. A brace or selector added here would break that sheet.
// kStatusLabelStyle is used the same way for QLabel.
const char *const kRowButtonStyle =
    "border: 2px solid #ddd2c5;border-radius:5px;background-color: qlineargradient(x1: 0, y1: 0,x2: 0, y2: .9, x3: 0, "
    "y3: 1,stop: 0 #380202, stop: .3  #ac824c,stop: 1 #380202 ); font: bold 12px;color:#f7f8e9;";
const char *const kStatusLabelStyle = "border:0px; background: rgb(247, 238, 225); border-radius: 0px;";
const char *const kProgressStyle =
    "QProgressBar:horizontal {\nborder: 1px solid gray;\nborder-radius: 3px;\nbackground: white;\npadding: 1px;\n"
    "text-align: center;\nmargin-right: 4ex;\n}\nQProgressBar::chunk:horizontal {\nbackground: #52ff00;\n}";
const char *const kMenuBarStyle =
    "QMenuBar {\nbackground-color: #a6783f;\ncolor: #ddd2c5;\nfont: bold;\n}\n"
    "QMenu {\nbackground-color: #ddd2c5;\ncolor: #540808;\n}\n"
    "QMenu::item:selected {\nbackground-color: #540808;\ncolor: #ddd2c5;\n}";
const char *const kHorizontalHeaderStyle = "QHeaderView::section { padding-left: 4px; border: 1px solid #ac824c;color:#ac824c; background-color: rgb(247, 238, 225); }";
const char *const kVerticalHeaderStyle = "QHeaderView::section {padding-left: 4px;padding-right: 4px; border: 1px solid #ac824c;color:#ac824c;background-color: rgb(247, 238, 225);}";

// The counts beside a tile. Their sheet gives them a plain white background
// that covers every pixel of the label, so a label is repainted alone when its
// counts change; drawn as see-through, each change took the drawing of every
// widget under it, from the window down, and the counts of all the stations
// change together when their calls begin or end.
class TileCountLabel : public QLabel
{
public:
    explicit TileCountLabel(QWidget *parent) : QLabel(parent)
    {
        setStyleSheet(QStringLiteral("border:0; background-color:white;"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // The style can reset the attribute when it polishes the label or its sheet changes. It is
    // therefore set again, after QLabel has handled the event; set before, it could be lost once
    // more.
    bool event(QEvent *event) override
    {
        const bool handled = QLabel::event(event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
            setAttribute(Qt::WA_OpaquePaintEvent);
        return handled;
    }

    // What the sheet's background would have had drawn under the label.
    void paintEvent(QPaintEvent *event) override
    {
        // With the opaque attribute Qt clears nothing beforehand, so without this fill the old
        // digits would remain under the new ones. The painter is a temporary that ends with the
        // statement, because QLabel::paintEvent opens its own painter and a widget takes only one
        // at a time.
        QPainter(this).fillRect(event->rect(), Qt::white);
        QLabel::paintEvent(event);
    }
};

// The action belongs to `parent`; adding it to a menu does not hand it over. `menu` may be null,
// which leaves the action in no menu.
QAction *makeAction(const char *text, QObject *parent, QMenu *menu)
{
    auto *action = new QAction(QString::fromLatin1(text), parent);
    if (menu)
        menu->addAction(action);
    return action;
}

}

// Builds the widgets of one instance in a single cell in column 4 and returns pointers to them for
// wiring and updates. The row and the column must already exist, as nothing here adds them.
InstanceRowWidgets AddInstanceRow(QTableWidget *table, int row, const QString &callToolTip, bool centredMeter)
{
    // The row's looks are given once, to its cell, and its widgets are made on the
    // cell in the table: no widget parses a sheet of its own, and none has to take
    // its styles again when it is moved into the window.
    auto *cell = new QWidget(table->viewport());
    cell->setStyleSheet(QStringLiteral("QPushButton {%1} QLabel {%2}")
                            .arg(QLatin1String(kRowButtonStyle), QLatin1String(kStatusLabelStyle)));
    InstanceRowWidgets r;
    auto button = [cell](const char *text, const QString &tip) {
        auto *b = new QPushButton(QString::fromLatin1(text), cell);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        return b;
    };
    r.config = button("Config", {});
    r.remove = button("Delete", {});
    r.refresh = button(" R ", QStringLiteral("Refresh ORVI"));
    r.call = button(" C ", callToolTip);
    r.statistics = button(" S ", QStringLiteral("Buffer Statistics"));
    r.tone = button(" T ", QStringLiteral("Generate Tone"));
    r.message = button(" M ", QStringLiteral("Generate Message"));
    r.status = new QLabel(cell);
    r.status->setAlignment(Qt::AlignCenter);
    r.status->setPixmap(QPixmap(QStringLiteral(":images/notoff.png")));
    r.meters = new VUMeter;
    // Made without a parent, so it is put into the cell before it is set up.
    r.meters->setParent(cell);
    r.meters->Setup();

    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // The casts give the list one element type, since buttons and labels are different classes.
    // The order of the list is the order from left to right.
    for (QWidget *w : {static_cast<QWidget *>(r.config.data()), static_cast<QWidget *>(r.remove.data()),
                       static_cast<QWidget *>(r.refresh.data()), static_cast<QWidget *>(r.call.data()),
                       static_cast<QWidget *>(r.statistics.data()), static_cast<QWidget *>(r.tone.data()),
                       static_cast<QWidget *>(r.message.data()), static_cast<QWidget *>(r.status.data())})
        layout->addWidget(w);
    // Without an alignment the meter fills the space the layout gives it; centred, it keeps its
    // preferred size.
    layout->addWidget(r.meters, 0, centredMeter ? Qt::AlignCenter : Qt::Alignment());
    r.meters->SetLevel1(0);
    r.meters->SetLevel3(0);
    // The table takes over the cell and deletes the widget that was there before, along with its
    // buttons. Pointers from an earlier call for this row must not be used after this.
    table->setCellWidget(row, 4, cell);
    return r;
}

// Starts from a fresh object, so tiles, actions and counters of an earlier set-up are forgotten.
// The window pointer is stored after the reset, which would otherwise wipe it.
void StartScreenUi::setupUi(ServerDialog *w)
{
    *this = StartScreenUi();
    window = w;
    Ui_StartScreenDialog::setupUi(w);
}

// Second half of the set-up. The menu bar step comes before the other two because it makes the
// logo label that ShowChannelsArea moves and lays out the table that LoadServerList fills.
void StartScreenUi::FinishSetup()
{
    BlockingWait::Pause(Timings::ms(Timings::StartScreenSettle));
    window->setGeometry(0, 30, NarrowWidth, Height);
    BuildMenuBar();
    ShowChannelsArea(false);
    LoadServerList(false);
}

// Switches between the narrow and the wide window. The second parameter has no name and is
// ignored.
void StartScreenUi::ShowChannelsArea(bool show, int)
{
    const int width = show ? WideWidth : NarrowWidth;
    channelsFrame->setVisible(show);
    modesSeparator->setVisible(show);
    if (!show)
        label_4->setText(QString());
    // HideChannelsArea takes the width set here as the sign of whether the area is open, so the
    // two must agree on NarrowWidth.
    window->resize(width, Height);
    // The buttons and the logo are placed by their distance from the right edge, so they have to
    // be moved at each change of width.
    closeTb->move(width - 40, 15);
    minimizeTb->move(width - 60, 15);
    // The logo does not exist until BuildMenuBar has run.
    if (logoLabel)
        logoLabel->move(width - 170, 0);
}

// Puts the form's frames into layouts and adds what the form lacks: footer, progress bar and
// menus. It may run only once for a window, because a widget that has a layout refuses a second
// one.
void StartScreenUi::BuildMenuBar()
{
    label_2->setFrameShape(QFrame::NoFrame);
    label_2->setPixmap(QPixmap(QStringLiteral(":/images/ZIV.png")));

    auto *windowLayout = new QVBoxLayout;
    windowLayout->setSpacing(0);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(headerFrame);
    windowLayout->addWidget(middleFrame);
    auto *footerText = new QLabel(QStringLiteral("MultiSystem Manager"), footerFrame);
    footerText->setGeometry(23, 0, 150, 20);
    footerText->setStyleSheet(QStringLiteral("border:0px;\nbackground:0;\nfont: 18 bold Black;"));
    logoLabel = new QLabel(footerFrame);
    logoLabel->setGeometry(230, 0, 150, 40);
    logoLabel->setPixmap(QPixmap(QStringLiteral(":/images/JUX_labsLogo.png")));
    logoLabel->setStyleSheet(QStringLiteral("border:0px;\nbackground:0;\nfont: 20 bold Black;"));
    windowLayout->addWidget(footerFrame);
    // The layout was made without a parent; installing it here makes the frames added to it
    // children of the window.
    window->setLayout(windowLayout);

    auto *middleLayout = new QHBoxLayout(middleFrame);
    middleLayout->setSpacing(0);
    middleLayout->setContentsMargins(5, 5, 5, 5);
    middleLayout->addWidget(tableFrame);
    middleLayout->addWidget(modesSeparator);
    middleLayout->addWidget(channelsFrame);

    auto *controlsLayout = new QHBoxLayout(controlsFrame);
    controlsLayout->setSpacing(1);
    controlsLayout->setContentsMargins(10, 0, 10, 0);
    controlsLayout->addWidget(addChannelTb);
    controlsLayout->addWidget(loadConfigTb);
    controlsLayout->addWidget(saveConfigTb);
    controlsLayout->addWidget(deleteallTb);
    auto *progress = new QProgressBar;
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setFixedSize(150, 25);
    progress->setStyleSheet(QString::fromLatin1(kProgressStyle));
    controlsLayout->addWidget(progress);
    // Adding the bar to the layout gave it its parent, controlsFrame; the window only keeps a
    // pointer for showing progress.
    window->m_pProgressBar = progress;

    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setSpacing(180);
    frameLayout->setContentsMargins(0, 0, 10, 0);
    frameLayout->addWidget(saveConfigTb_2);
    frameLayout->addWidget(label_3);

    auto *tableFrameLayout = new QVBoxLayout(channelsTableFrame);
    tableFrameLayout->setSpacing(5);
    tableFrameLayout->setContentsMargins(5, 0, 5, 0);
    tableFrameLayout->addWidget(channelsDetailsTable);
    tableFrameLayout->addWidget(frame);
    channelsDetailsTable->setSelectionMode(QAbstractItemView::NoSelection);
    channelsDetailsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    channelsDetailsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    channelsDetailsTable->setFocusPolicy(Qt::NoFocus);

    auto *channelsLayout = new QVBoxLayout(channelsFrame);
    channelsLayout->setSpacing(5);
    channelsLayout->setContentsMargins(5, 5, 5, 5);
    channelsLayout->addWidget(controlsFrame);
    channelsLayout->addWidget(channelsTableFrame);

    auto *panelLayout = new QVBoxLayout(tableFrame);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(5, 5, 5, 5);

    serversMenubar = new QMenuBar(tableFrame);
    serversMenubar->setObjectName(QStringLiteral("serversMenubar"));
    serversMenubar->setGeometry(0, 20, 250, 19);
    QFont menuFont(QStringLiteral("Arial"), 8);
    menuFont.setWeight(QFont::Normal);
    serversMenubar->setFont(menuFont);
    serversMenubar->setStyleSheet(QString::fromLatin1(kMenuBarStyle));

    orviMenu = serversMenubar->addMenu(QStringLiteral("&ORVI"));
    // The actions are kept in members because StartScreenConnections looks them up there; their
    // parent is tableFrame, not the menu.
    closeAction = makeAction("Close", tableFrame, orviMenu);
    exitAction = makeAction("Exit", tableFrame, orviMenu);
    discoverabilitySettingsAction = makeAction("Discoverability Settings", tableFrame, orviMenu);
    toolsMenu = serversMenubar->addMenu(QStringLiteral("Tools"));
    ftpPanelAction = makeAction("FTP Panel", tableFrame, toolsMenu);
    adminPanelAction = makeAction("Admin Panel", tableFrame, toolsMenu);
    stationEmailPanelAction = makeAction("Station Email Panel", tableFrame, toolsMenu);
    helpMenu = serversMenubar->addMenu(QStringLiteral("&Help"));
    aboutManagerAction = makeAction("About ORVI Manager", tableFrame, helpMenu);
    checkForUpdatesAction = makeAction("Check For Updates", tableFrame, helpMenu);
    // Made but never put on the menu bar.
    viewMenu = new QMenu(serversMenubar);
    viewMenu->setObjectName(QStringLiteral("menuView"));
    deadServersAction = makeAction("Dead Servers", tableFrame, viewMenu);
    activeServersAction = makeAction("Active Servers", tableFrame, viewMenu);
    unconfiguredServersAction = makeAction("Unconfigured Servers", tableFrame, viewMenu);
    allServersAction = makeAction("All Servers", tableFrame, viewMenu);

    panelLayout->addWidget(serversMenubar, 0, Qt::AlignLeft | Qt::AlignVCenter);
    panelLayout->addWidget(dummyFrameTop);
    panelLayout->addWidget(serversTable);
    panelLayout->addWidget(dummyFrameBottom);
    panelLayout->addWidget(refreshServerBtn, 0, Qt::AlignCenter);

    serversTable->horizontalHeader()->hide();
    serversTable->verticalHeader()->hide();
    // Set for all columns first; the loop below then overrides it for some. Of three columns, 0
    // and 2 share the free width and column 1, with the tile, keeps its own.
    serversTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The table has three columns; only those that exist are stretched.
    for (int section : {0, 2, 3, 4})
        if (section < serversTable->columnCount())
            serversTable->horizontalHeader()->setSectionResizeMode(section, QHeaderView::Stretch);

    channelsDetailsTable->verticalHeader()->hide();
    // Fills the table for the time before a station is opened; it needs the columns that
    // UseInstanceColumns sets inside.
    BuildInstanceTable();
}

// Sets the number of columns and their widths, 700 pixels in total. The last and widest, column 4,
// takes the cell with the buttons and meters made by AddInstanceRow.
void StartScreenUi::UseInstanceColumns()
{
    QTableWidget *t = channelsDetailsTable;
    t->setColumnCount(InstanceColumns);
    const int widths[InstanceColumns] = {50, 120, 150, 60, 320};
    for (int column = 0; column < InstanceColumns; ++column)
        t->setColumnWidth(column, widths[column]);
}

// Gives the form's own table items their alignment and colour, then puts a row of widgets in every
// instance slot. Cells without an item are passed over.
void StartScreenUi::BuildInstanceTable()
{
    QTableWidget *t = channelsDetailsTable;
    for (int row = 0; row < ServerDialog::InstanceSlots; ++row)
        for (int column = 0; column < 4; ++column)
            if (QTableWidgetItem *item = t->item(row, column))
                item->setTextAlignment(Qt::AlignCenter);
    // Row numbers counted from 0. The start-up colours depend on these fixed numbers and not on a
    // station: row 1 is green, row 14 grey, and a row in neither list, such as 0, red.
    static const QList<int> green = {1, 2, 4, 5, 11, 12, 13};
    static const QList<int> grey = {14, 15};
    for (int row = 0; row < ServerDialog::InstanceSlots; ++row) {
        if (QTableWidgetItem *item = t->item(row, 3))
            item->setForeground(green.contains(row)  ? QColor(52, 195, 0)
                                : grey.contains(row) ? QColor(158, 158, 158)
                                                     : QColor(191, 33, 33));
    }
    // Has to come before AddInstanceRow, whose cell goes into column 4.
    UseInstanceColumns();
    for (int row = 0; row < ServerDialog::InstanceSlots; ++row)
        startupRows[size_t(row)] = AddInstanceRow(t, row, QStringLiteral("Start Call"));
    t->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    t->horizontalHeader()->setStyleSheet(QString::fromLatin1(kHorizontalHeaderStyle));
    t->verticalHeader()->setStyleSheet(QString::fromLatin1(kVerticalHeaderStyle));
}

// Makes the three widgets of a station's row and enters the tile and its actions in the vectors.
// An existing row is replaced, a missing one is added. The tile comes back with the healthy look
// and no connections; the caller sets another look and wires it.
QToolButton *StartScreenUi::AddTileRow(int row, const QByteArray &stationId, const QString &address,
                                       const QString &counts)
{
    QTableWidget *t = serversTable;
    // Must be raised for each row made, even when the table keeps its length. Clearing 4 rows and
    // making 4 new ones leaves the row count equal, and only this number tells UpdateFirstScreen
    // and TileRows that their widgets are gone.
    ++tileRowsMade;
    if (t->rowCount() < row + 1)
        t->setRowCount(row + 1);
    // Equal minimum and maximum fix the height to the rows so far: row 2 gives three times
    // RowHeight. Once the table has reached MaxTableHeight it stops growing and further rows are
    // scrolled to.
    if (t->height() < MaxTableHeight) {
        t->setMinimumHeight((row + 1) * RowHeight);
        t->setMaximumHeight((row + 1) * RowHeight);
    }
    t->setRowHeight(row, RowHeight);

    auto *station = new QLabel(t);
    station->setAlignment(Qt::AlignCenter);
    station->setStyleSheet(QStringLiteral("border:0 ; background-color:white;"));
    station->resize(70, 50);
    // The identifier comes from the station: shown as it is, never as rich text.
    PlainText::AsWritten(station)->setText(QString::fromLatin1(stationId) + '\n' + address);
    t->setCellWidget(row, 0, station);

    auto *tile = new QToolButton(t);
    tile->setStyleSheet(QStringLiteral("border:0; background-color:white;"));
    tile->resize(70, 70);
    tile->setIconSize(QSize(90, 70));
    tile->setCheckable(true);
    // TileRows and TileFor recognise a tile by this property, so the name and the exact address
    // text must stay as they look for them.
    tile->setProperty("IPADDR", address);
    TileLook::SetHealthy(tile);
    // With this policy the context menu consists of the actions added to the tile below.
    tile->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copy = new QAction(QStringLiteral("Copy Config"), tile);
    auto *paste = new QAction(QStringLiteral("Paste Config"), tile);
    auto *about = new QAction(QStringLiteral("About ORVIServer"), tile);
    auto *directory = new QAction(QStringLiteral("Directory Info"), tile);
    // The service commands of these two go to the station the tile shows.
    about->setProperty("IPADDR", address);
    directory->setProperty("IPADDR", address);
    tile->addAction(about);
    tile->addAction(directory);
    // A child of the tile, drawn on its face at a fixed place and deleted with it. Its scale runs
    // from 0 to 100, and the alarm colour belongs to the very top.
    auto *thermo = new OrviThermo(tile);
    thermo->setObjectName(QStringLiteral("thermo5"));
    thermo->setOrientation(Qt::Horizontal);
    thermo->setScalePosition(QwtThermo::NoScale);
    thermo->setGeometry(30, 35, 56, 6);
    thermo->setAlarmColor(QColor(255, 0, 0));
    thermo->setAlarmEnabled(true);
    thermo->setAlarmLevel(100);
    thermo->setBorderWidth(0);
    thermo->setFillColor(QColor(85, 255, 0));
    thermo->setPipeWidth(7);
    thermo->setScale(0, 100);
    t->setCellWidget(row, 1, tile);

    // UpdateFirstScreen reaches this label as a QLabel in column 2. That cast works for the
    // subclass, and a widget of another kind here would be skipped without notice.
    auto *count = new TileCountLabel(t);
    count->setAlignment(Qt::AlignCenter);
    count->resize(70, 40);
    count->setText(counts);
    t->setCellWidget(row, 2, count);

    // The vectors only grow. With 5 tiles, making row 0 again keeps the size at 5, so the entries
    // of rows 1 to 4 survive; making row 5 raises it to 6.
    const int size = std::max(row + 1, int(tileButtons.size()));
    for (auto *v : {&copyConfigActions, &pasteConfigActions, &aboutServerActions, &directoryInfoActions})
        v->resize(size);
    tileButtons.resize(size);
    tileThermometers.resize(size);
    tileButtons[row] = tile;
    tileThermometers[row] = thermo;
    copyConfigActions[row] = copy;
    pasteConfigActions[row] = paste;
    aboutServerActions[row] = about;
    directoryInfoActions[row] = directory;
    return tile;
}

// Walks the table afresh at each call and returns the topmost tile of the address, or null when
// the panel has none, as under a filter.
QToolButton *StartScreenUi::TileFor(const QString &address) const
{
    for (int row = 0; row < serversTable->rowCount(); ++row) {
        auto *tile = qobject_cast<QToolButton *>(serversTable->cellWidget(row, 1));
        if (tile && tile->property("IPADDR").toString() == address)
            return tile;
    }
    return nullptr;
}

// Reads the saved stations and makes a tile for each. With `rowsOnly` the station lists are left
// alone and only tiles are made. If the file cannot be read, nothing changes.
void StartScreenUi::LoadServerList(bool rowsOnly)
{
    QList<ServerListFile::Entry> entries;
    if (!ServerListFile::Read(&entries))
        return;
    StationLists &s = Stations();
    for (int n = 0; n < entries.size(); ++n) {
        const ServerListFile::Entry &e = entries.at(n);
        if (!rowsOnly) {
            ServerInfo record;
            record.stationId = e.stationId;
            record.address = e.address;
            // The configured port, as discovery gives it: a tile clicked before
            // the station's first datagram reaches its service.
            record.messagePort = PlayController::StationMessagePort();
            s.serverList.append(record);
            s.addressList.append(e.address);
            // Entry n is taken to be at position n in serverList, which holds only if the lists
            // were empty. With 2 records already there, the first entry would be stored at 2 but
            // indexed as 0.
            s.indexList.append(n);
        }
        QToolButton *tile = AddTileRow(n, e.stationId, e.address, QStringLiteral("0\nRunning Instances,\n0\n On Call"));
        // Shown dead until GetStatusofServers finds that the station has been heard.
        TileLook::SetDead(tile);
    }
}

// Makes a tile for every station in display order, without connecting any; ViewAllServers does
// that afterwards.
void StartScreenUi::RebuildServerPanel()
{
    const StationLists &s = Stations();
    // Drops surplus rows, which AddTileRow would not do, as it only adds.
    serversTable->setRowCount(s.indexList.size());
    for (int p = 0; p < s.indexList.size(); ++p) {
        const ServerInfo &station = s.serverList.at(s.indexList.at(p));
        // This wording lasts until the next UpdateFirstScreen: the rows just made cause it to
        // write every label again with TileCountsText.
        QToolButton *tile = AddTileRow(p, station.stationId, station.address,
                                       QStringLiteral("%1\nLive Channels\n%2\n Dead Channels")
                                           .arg(station.firstCount)
                                           .arg(station.secondCount));
        tileThermometers[p]->setValue(0);
        if (station.alive == 0)
            TileLook::SetDead(tile);
        // RefreshServerList sets the index to -1 when it removes the selected station but keeps
        // the address, so both are checked before a tile is marked as selected.
        if (window->m_selectedIndex >= 0 && station.address == window->m_selectedAddress)
            tile->setStyleSheet(QString::fromLatin1(TileLook::Selected));
    }
}

// Saves the stations in the order of serverList, not in the display order that RefreshServerList
// writes.
void StartScreenUi::SaveServerList()
{
    QList<ServerListFile::Entry> entries;
    for (const ServerInfo &s : qAsConst(Stations().serverList))
        entries.append({s.stationId, s.address});
    ServerListFile::Write(ServerListFile::Format(entries, true));
}

// For 3 and 1 the text is "3", "Running Instances", "1" and " On Call" on four lines. New tiles
// and later updates share it, so a label does not change its wording.
QString TileCountsText(int first, int second)
{
    return QStringLiteral("%1\nRunning Instances\n%2\n On Call").arg(first).arg(second);
}

namespace TileLook {

namespace {
// One icon per look for every tile: a tile that keeps its look is left alone, and
// the scaled pictures are made once, not for every tile at every liveness pass.
const QIcon &LookIcon(const char *path)
{
    // The hash is deliberately left undeleted, so no icon is destroyed after the application
    // object at exit. Its key is the pointer, not the text: callers must pass the same constant
    // for the same look, or a second icon is made.
    static QHash<const char *, QIcon> *const icons = new QHash<const char *, QIcon>;
    auto it = icons->find(path);
    if (it == icons->end())
        it = icons->insert(path, QIcon(QString::fromLatin1(path)));
    return *it;
}

void SetLook(QToolButton *tile, const char *path, const QString &toolTip)
{
    const QIcon &icon = LookIcon(path);
    // Copies of a QIcon share their cache key, so a tile that was given this icon before compares
    // equal and is not repainted.
    if (tile->icon().cacheKey() != icon.cacheKey())
        tile->setIcon(icon);
    // Checked apart from the icon, because a warning tile can keep its picture while the counts in
    // its tool tip change.
    if (tile->toolTip() != toolTip)
        tile->setToolTip(toolTip);
}
}

void SetDead(QToolButton *tile)
{
    SetLook(tile, Dead, QString::fromLatin1(DeadTip));
}

// The empty tool tip removes the text left by an earlier dead or warning look.
void SetHealthy(QToolButton *tile)
{
    SetLook(tile, Healthy, QString());
}

// The only look whose text varies; GetStatusofServers passes the one StationTileStatus built from
// the channels.
void SetWarning(QToolButton *tile, const QString &toolTip)
{
    SetLook(tile, Warning, toolTip);
}

}
