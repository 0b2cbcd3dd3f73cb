// Opening a station by its tile, and the tile rebuild after discovery added one.

#include "AfterWaits.h"
#include "CBufferStatistics.h"
#include "ChannelArea.h"
#include "DialogSeam.h"
#include "PlainText.h"
#include "ServerDialog.h"
#include "ServerDialogWiring.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"

#include <QHostInfo>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

void ServerDialog::ShowChannelDialog()
{
    auto *tile = qobject_cast<QToolButton *>(sender());
    if (!tile)
        return;
    StartScreenUi &f = g_StartScreenUi;
    StationLists &s = Stations();
    const QString address = tile->property("IPADDR").toString();

    if (m_selectedIndex >= 0 && m_selectedIndex < s.serverList.size())
        EndStationConsoles(s.serverList[m_selectedIndex]);

    m_selectedAddress = address;
    const int index = s.indexOfAddress(address);
    if (index >= 0) {
        const ServerInfo &station = s.serverList.at(index);
        m_selectedPort = station.messagePort;
        m_selectedStationId = QString::fromLatin1(station.stationId);
        m_selectedIndex = index;
    }

    for (CBufferStatistics *dialog : m_bufferStatistics)
        if (dialog && dialog->isVisible())
            dialog->close();

    // A computer name is at most 15 characters.
    m_localComputerName = QHostInfo::localHostName().left(15);

    for (int row = 0; row < f.serversTable->rowCount(); ++row)
        if (QWidget *cell = f.serversTable->cellWidget(row, 1))
            cell->setStyleSheet(QString::fromLatin1(TileLook::Plain));
    tile->setStyleSheet(QString::fromLatin1(TileLook::Selected));

    f.ShowChannelsArea(true);
    f.label_3->setText(QString());

    if (m_selectedIndex < 0) {
        DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                               QStringLiteral("currentServerIndex =-1"), QMessageBox::Ok);
        Channels().channelAreaFlag = false;
        return;
    }

    const ServerInfo &station = s.serverList.at(m_selectedIndex);
    // The identifier comes from the station: shown as it is, never as rich text.
    PlainText::AsWritten(f.label_4)->setText(QString::fromLatin1(station.stationId) + " (" + station.address + ")");

    QTableWidget *t = f.channelsDetailsTable;
    t->clearContents();
    t->setRowCount(0);
    // Channel rows may have laid the table out for their columns.
    if (t->columnCount() != StartScreenUi::InstanceColumns)
        f.UseInstanceColumns();
    // The instance rows hold at most one row per instance slot.
    m_instanceCount = qBound(0, station.firstCount, int(InstanceSlots));
    t->setRowCount(m_instanceCount);
    for (int row = 0; row < m_instanceCount; ++row)
        for (int column = 0; column < t->columnCount() - 1; ++column)
            t->setItem(row, column, new QTableWidgetItem(QStringLiteral("--")));
    BuildInstanceRows();
}

void ServerDialog::BuildInstanceRows()
{
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    delete m_pInstanceTableTimer;
    m_pInstanceTableTimer = new QTimer(this);
    m_instanceFill.valid = false;
    for (int row = 0; row < m_instanceCount; ++row)
        m_instanceRows[size_t(row)] = AddInstanceRow(t, row, QStringLiteral("Change Call Status"));
    ConnectRows(this, InstanceTableConnections(this));
    m_pInstanceTableTimer->start(Timings::ms(Timings::InstanceTableRefresh));
}

void ServerDialog::UpdateCpuPower()
{
    // The rebuild deletes every tile, and with a tile the menu its "About
    // ORVIServer" or "Directory Info" was chosen from: while a wait is open (that
    // entry's message among them) the tiles stay, and a later tick rebuilds them.
    if (!m_serverListChanged || AfterWaits::Open())
        return;
    StartScreenUi &f = g_StartScreenUi;
    f.serversTable->clear();
    f.serversTable->setRowCount(0);
    f.LoadServerList(true);
    m_serverListChanged = false;
    ConnectTiles();
}
