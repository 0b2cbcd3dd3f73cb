// The server panel while the manager runs: tile counts, the liveness of the
// stations and the probe of quiet ones, hiding the channel area, removing dead
// stations, and the tile filters.

#include "CBufferStatistics.h"
#include "CMsgBox.h"
#include "PlayController.h"
#include "ProcessControl.h"
#include "ServerDialog.h"
#include "ServerDialogWiring.h"
#include "ServerListFile.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationProbe.h"
#include "TileStatus.h"
#include "Timings.h"

#include <QHash>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

// Keeps the server panel in step with the station lists. Timer ticks first take over what
// discovery heard, then write changed counts or judge liveness from the time each address was last
// heard. A quiet station is handed to the probe thread, whose result comes back through
// ApplyProbeResult and shows in the tile on a later pass. Removing dead stations and filtering
// both clear the table and make its tiles again, with the status timer stopped meanwhile. Tiles
// are matched to stations by address, since a row number says nothing about a position in the
// lists.
TileStatus StationTileStatus(const ServerInfo &station)
{
    int stopped = 0, recovering = 0;
    TileStatus status;
    for (const ChannelInfo &c : station.channels) {
        stopped += c.state == ChannelInfo::Stopped;
        recovering += c.state == ChannelInfo::Recovering;
        status.warning |= c.state == ChannelInfo::Stopped || c.state == ChannelInfo::Dead
                          || c.state == ChannelInfo::Recovering;
    }
    if (station.secondCount > 0)
        status.toolTip += QString::number(station.secondCount) + ":Dead\n";
    if (stopped != 0)
        status.toolTip += QString::number(stopped) + ":Stopped";
    if (recovering > 0)
        status.toolTip += QString::number(recovering) + ":Recovering";
    return status;
}

// One walk over the rows, so that a pass over the stations is not one walk per
// station, and walked again only when tile rows were made or removed since.
const QHash<QString, QVector<int>> &ServerDialog::TileRows()
{
    QTableWidget *t = g_StartScreenUi.serversTable;
    TileRowsFound &found = m_tileRows;
    // Both numbers are needed: rowsMade notices rows made again at an equal count, and rowCount()
    // notices rows removed, which leaves tileRowsMade unchanged.
    if (found.valid && found.rowsMade == g_StartScreenUi.tileRowsMade && found.rows == t->rowCount())
        return found.byAddress;
    found.byAddress.clear();
    for (int row = 0; row < t->rowCount(); ++row) {
        // Column 1 holds the tile, which carries its address as a property. Rows are appended in
        // ascending order, so the first entry of an address is its topmost tile.
        if (QWidget *tile = t->cellWidget(row, 1))
            found.byAddress[tile->property("IPADDR").toString()].append(row);
    }
    found.valid = true;
    found.rowsMade = g_StartScreenUi.tileRowsMade;
    found.rows = t->rowCount();
    return found.byAddress;
}

// Writes the count labels from the station records, and returns early when neither the counts nor
// the tile rows have changed since the last walk.
void ServerDialog::UpdateFirstScreen()
{
    // What discovery heard since the last refresh reaches the lists first.
    PlayThread().ApplyPending();
    QTableWidget *t = g_StartScreenUi.serversTable;
    const QList<ServerInfo> &stations = Stations().serverList;
    // Twice a second, while counts change far less often: the tiles are walked
    // only when a count changed or tile rows were made since the last walk.
    TileCountsShown &shown = m_tileCounts;
    const bool sameRows = shown.valid && shown.rowsMade == g_StartScreenUi.tileRowsMade && shown.rows == t->rowCount();
    // The sizes are compared before the loop, which reads shown.counts at every station's position
    // and would otherwise run past its end when a station was added.
    bool same = sameRows && shown.counts.size() == stations.size();
    for (int i = 0; same && i < stations.size(); ++i) {
        const ServerInfo &station = stations.at(i);
        const auto &counts = shown.counts.at(i);
        // The two numbers are compared before the address, so a changed count is found without a
        // string comparison.
        same = std::get<1>(counts) == station.firstCount && std::get<2>(counts) == station.secondCount
               && std::get<0>(counts) == station.address;
    }
    if (same)
        return;
    const QHash<QString, QVector<int>> &tileRows = TileRows();
    shown.valid = true;
    shown.rowsMade = g_StartScreenUi.tileRowsMade;
    shown.rows = t->rowCount();
    // Counts are recorded for stations without a tile as well. If such a station gets a tile
    // later, tileRowsMade has changed and the labels are walked again.
    shown.counts.resize(stations.size());
    for (int i = 0; i < stations.size(); ++i)
        shown.counts[i] = std::make_tuple(stations.at(i).address, stations.at(i).firstCount, stations.at(i).secondCount);

    for (const ServerInfo &station : stations) {
        const auto found = tileRows.constFind(station.address);
        if (found == tileRows.constEnd())
            continue;
        const QString text = TileCountsText(station.firstCount, station.secondCount);
        // An address can have more than one row; each of its labels gets the text.
        for (int row : *found) {
            if (auto *counts = qobject_cast<QLabel *>(t->cellWidget(row, 2)))
                counts->setText(text);
        }
    }
}

// One liveness pass over the addresses in lastSeen. A station whose address has no entry there is
// neither probed nor given a new look.
void ServerDialog::GetStatusofServers()
{
    // What discovery heard since the last refresh reaches the lists first.
    PlayThread().ApplyPending();
    m_pStatusTimer->setInterval(Timings::ms(Timings::StatusInterval));
    StationLists &s = Stations();
    const qint64 quiet = Timings::ms(Timings::StationQuiet);
    // The stations and the first tile of each address, looked up once per pass.
    StationsByAddress stationsByAddress(s);
    const QHash<QString, QVector<int>> &tileRows = TileRows();
    auto tileFor = [&tileRows](const QString &address) -> QToolButton * {
        const auto found = tileRows.constFind(address);
        return found == tileRows.constEnd()
                   ? nullptr
                   : qobject_cast<QToolButton *>(g_StartScreenUi.serversTable->cellWidget(found->first(), 1));
    };
    for (auto entry = s.lastSeen.cbegin(); entry != s.lastSeen.cend(); ++entry) {
        // Both times must come from StationClockMs(). A station heard exactly `quiet` milliseconds
        // ago still counts as heard; one millisecond more and it is probed.
        const qint64 elapsed = StationClockMs() - entry.value();
        for (int i : stationsByAddress.Records(entry.key())) {
            ServerInfo &station = s.serverList[i];
            QToolButton *tile = tileFor(station.address);
            if (elapsed > quiet) {
                // The probe thread takes one station at a time, a dead one too.
                ProbeThread().StartProbe({station.address, station.messagePort, station.stationId, station.alive != 0});
                // Silence alone does not clear `alive`: a station that was alive keeps its look
                // until a failed probe has set the flag to 0.
                if (station.alive == 0 && tile)
                    TileLook::SetDead(tile);
                continue;
            }
            // Hearing from a station again is what brings a dead one back here, whatever its last
            // probe said.
            station.alive = 1;
            // A filtered panel may hold no tile for this station; its record is updated all the
            // same.
            if (!tile)
                continue;
            const TileStatus status = StationTileStatus(station);
            if (status.warning)
                TileLook::SetWarning(tile, status.toolTip);
            else
                TileLook::SetHealthy(tile);
        }
    }
}

// Takes the outcome of a probe. The record is looked up again by address and identifier, because
// the lists may have changed while the probe ran; if no record has both, nothing happens. An
// acknowledged probe changes nothing, as GetStatusofServers sets `alive` when the station is
// heard.
void ServerDialog::ApplyProbeResult(const QString &address, const QByteArray &stationId, bool acknowledged)
{
    if (acknowledged)
        return;
    for (ServerInfo &station : Stations().serverList)
        if (station.address == address && station.stationId == stationId)
            station.alive = 0;
}

void ServerDialog::HideChannelsArea()
{
    // The width tells whether the area is open. ShowChannelsArea(false) makes the window narrow,
    // so a second call ends here and the station's consoles are not ended twice.
    if (width() <= StartScreenUi::NarrowWidth)
        return;
    g_StartScreenUi.ShowChannelsArea(false);
    // The timer does not exist until an instance table has been set up.
    if (m_pInstanceTableTimer)
        m_pInstanceTableTimer->stop();
    for (CBufferStatistics *dialog : m_bufferStatistics)
        if (dialog && dialog->isVisible())
            dialog->close();
    StationLists &s = Stations();
    // The index is -1 when no station is selected, and is checked against the list because
    // stations can be removed.
    if (m_selectedIndex >= 0 && m_selectedIndex < s.serverList.size())
        EndStationConsoles(s.serverList[m_selectedIndex]);
    // No station is open any more.
    ProcessControl::ForgetEndAtOnceUnlessHeld();
}

// Changes the layout only: unlike HideChannelsArea, it leaves the instance timer, the statistics
// dialogs and the consoles as they are.
void ServerDialog::HideEmptyChannelArea()
{
    if (g_StartScreenUi.channelsDetailsTable->rowCount() == 0)
        g_StartScreenUi.ShowChannelsArea(false);
}

void ServerDialog::CopyServerConfig() {}
void ServerDialog::PasteServerConfig() {}

void ServerDialog::OpenRefreshServerListDialog()
{
    bool anyDead = false;
    for (const ServerInfo &station : qAsConst(Stations().serverList))
        anyDead |= station.alive == 0;
    if (!anyDead) {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("No Dead Server is identified."));
        return;
    }
    CMsgBox box(QStringLiteral("Yes_No"), QStringLiteral("Do you want to remove Dead Servers?"));
    // The result is read right after construction, so the answer has to be in when the constructor
    // returns.
    if (box.result == 1)
        RefreshServerList();
}

namespace {

// A tile row of the refresh and the filters: healthy look, the selected style
// when it is the selected station, connected like the start-up tiles.
QToolButton *addConnectedTile(ServerDialog *w, int row, const ServerInfo &station)
{
    QToolButton *tile = g_StartScreenUi.AddTileRow(row, station.stationId, station.address,
                                                   TileCountsText(station.firstCount, station.secondCount));
    TileLook::SetHealthy(tile);
    if (station.address == w->m_selectedAddress)
        tile->setStyleSheet(QString::fromLatin1(TileLook::Selected));
    // Must follow AddTileRow, which puts this row's tile and actions into the vectors that
    // TileConnections reads.
    ConnectRows(w, TileConnections(w, row));
    return tile;
}

// Empties the table but leaves the tile vectors of StartScreenUi at their length; AddTileRow
// overwrites their entries row by row.
void clearTiles()
{
    g_StartScreenUi.serversTable->clear();
    g_StartScreenUi.serversTable->setRowCount(0);
}

}

// Removes the dead stations in two steps: the tiles of the live ones are made first while the dead
// addresses are collected, then the records are erased. Erasing in the first loop would shift the
// positions it is still reading from indexList.
void ServerDialog::RefreshServerList()
{
    HideChannelsArea();
    m_pStatusTimer->stop();
    clearTiles();

    StationLists &s = Stations();
    QStringList dead;
    bool selectedRemoved = false;
    int row = 0;
    // indexList gives the display order; each entry is a position in serverList.
    for (int index : qAsConst(s.indexList)) {
        const ServerInfo &station = s.serverList.at(index);
        if (station.alive != 0) {
            addConnectedTile(this, row++, station);
        } else {
            dead.append(station.address);
            selectedRemoved |= station.address == m_selectedAddress;
        }
    }

    for (const QString &address : qAsConst(dead)) {
        s.lastSeen.remove(address);
        for (int p = 0; p < s.indexList.size(); ++p) {
            // Copied before anything is erased, since it is needed for both lists and for the
            // correction below.
            const int removed = s.indexList.at(p);
            if (s.serverList.at(removed).address != address)
                continue;
            s.serverList.removeAt(removed);
            // The address list runs beside the server list.
            s.addressList.removeAt(removed);
            s.indexList.removeAt(p);
            // Records behind the removed one have moved up by one. With indexList {0, 2, 1, 3} and
            // record 2 removed, {0, 1, 3} is left, and the 3 becomes 2.
            for (int &index : s.indexList)
                if (index > removed)
                    --index;
            // indexList has just been changed, so the walk must end here. Each dead record put its
            // address in `dead` once, so one removal for each entry is enough.
            break;
        }
    }

    // The selected station may have moved in the list: selected at 3 with record 1 removed, it is
    // now at 2. It is found again by its address.
    if (!m_selectedAddress.isEmpty()) {
        for (int index : qAsConst(s.indexList)) {
            const ServerInfo &station = s.serverList.at(index);
            if (station.address == m_selectedAddress) {
                m_selectedPort = station.messagePort;
                m_selectedStationId = QString::fromLatin1(station.stationId);
                m_selectedIndex = index;
                break;
            }
        }
    }

    // Written in display order, so that the next LoadServerList gives the stations the same order.
    QList<ServerListFile::Entry> entries;
    for (int index : qAsConst(s.indexList))
        entries.append({s.serverList.at(index).stationId, s.serverList.at(index).address});
    ServerListFile::Write(ServerListFile::Format(entries, false));

    // The search above finds no record for a removed station and leaves the old index, which may
    // now belong to another station or lie past the end.
    if (selectedRemoved)
        m_selectedIndex = -1;
    m_pStatusTimer->start();
}

// Makes tiles only for the stations that `pass` accepts, in display order; the station lists stay
// as they are. Rows are numbered without gaps: if only the third station passes, it gets row 0. A
// plain function pointer is enough because the filters capture nothing.
void ServerDialog::RebuildFilteredTiles(bool (*pass)(const ServerInfo &), bool dead)
{
    m_pCpuTimer->stop();
    m_pStatusTimer->stop();
    clearTiles();
    const StationLists &s = Stations();
    int row = 0;
    for (int index : s.indexList) {
        const ServerInfo &station = s.serverList.at(index);
        if (!pass(station))
            continue;
        QToolButton *tile = addConnectedTile(this, row++, station);
        // addConnectedTile gives the healthy look, so the dead one has to be set after it.
        if (dead)
            TileLook::SetDead(tile);
    }
    // start() without an argument keeps each timer's interval and begins it anew.
    m_pCpuTimer->start();
    m_pStatusTimer->start();
}

void ServerDialog::ViewDeadChannels()
{
    RebuildFilteredTiles([](const ServerInfo &s) { return s.alive == 0; }, true);
}

// Together with ViewUnconfiguredChannels this divides the live stations: a firstCount of 1 or more
// belongs here, 0 belongs there.
void ServerDialog::ViewActiveChannels()
{
    RebuildFilteredTiles([](const ServerInfo &s) { return s.alive != 0 && s.firstCount > 0; }, false);
}

void ServerDialog::ViewUnconfiguredChannels()
{
    RebuildFilteredTiles([](const ServerInfo &s) { return s.alive != 0 && s.firstCount == 0; }, false);
}

void ServerDialog::ViewAllServers()
{
    m_pCpuTimer->stop();
    m_pStatusTimer->stop();
    clearTiles();
    // Makes the tiles without connecting them, which is why the loop below goes over every row.
    g_StartScreenUi.RebuildServerPanel();
    // AddTileRow sets the table's height, and with no station it is not called, so the former
    // height would stay.
    if (Stations().indexList.isEmpty()) {
        g_StartScreenUi.serversTable->setMinimumHeight(0);
        g_StartScreenUi.serversTable->setMaximumHeight(0);
    }
    for (int row = 0; row < g_StartScreenUi.serversTable->rowCount(); ++row)
        ConnectRows(this, TileConnections(this, row));
    m_pCpuTimer->start();
    m_pStatusTimer->start();
}
