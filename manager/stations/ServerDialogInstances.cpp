// The open station's instance table, refreshed from the status texts discovery
// keeps current, and the station record's device lists.

#include "ui_StartScreenDialog.h"

#include "AfterWaits.h"
#include "CBufferStatistics.h"
#include "InstanceStatusText.h"
#include "PlainText.h"
#include "PlayController.h"
#include "ServerDialog.h"
#include "ServerDialogWiring.h"
#include "StartScreenUi.h"
#include "StationLists.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QColor kOnCallColour(191, 33, 33);
const QColor kOfflineColour(158, 158, 158);
const QColor kOnlineColour(52, 195, 0);

QTableWidgetItem *itemAt(QTableWidget *t, int row, int column)
{
    QTableWidgetItem *item = t->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        t->setItem(row, column, item);
    }
    return item;
}

void setCentred(QTableWidgetItem *item, const QString &text)
{
    item->setText(text);
    item->setTextAlignment(Qt::AlignCenter);
}

QList<QPushButton *> buttonsOf(const InstanceRowWidgets &r)
{
    return {r.config, r.remove, r.refresh, r.call, r.statistics, r.tone, r.message};
}

}

ServerInfo *ServerDialog::SelectedStation()
{
    StationLists &s = Stations();
    if (m_selectedIndex < 0 || m_selectedIndex >= s.serverList.size())
        return nullptr;
    return &s.serverList[m_selectedIndex];
}

void ServerDialog::AddInputDevice(DeviceEntry entry)
{
    if (ServerInfo *station = SelectedStation())
        station->inputDevices.append(entry);
}

void ServerDialog::AddOutputDevice(DeviceEntry entry)
{
    if (ServerInfo *station = SelectedStation())
        station->outputDevices.append(entry);
}

void ServerDialog::UpdateSecondScreen()
{
    // What discovery heard since the last refresh reaches the lists first.
    PlayThread().ApplyPending();
    StartScreenUi &f = g_StartScreenUi;
    QTableWidget *t = f.channelsDetailsTable;
    const ServerInfo *station = SelectedStation();
    if (!station)
        return;
    NoteConsolesOfOpenStation();

    // Rows are rebuilt only when the number of instances changed; the controls
    // of the old rows went with them. A row's control whose question or form
    // still waits is left standing: the rows wait for a tick after it returned.
    const int count = qBound(0, station->firstCount, int(InstanceSlots));
    if (count != m_instanceCount && AfterWaits::Open())
        return;
    if (count != m_instanceCount) {
        m_instanceCount = count;
        m_instanceFill.valid = false;
        t->clearContents();
        t->setRowCount(0);
        if (t->columnCount() != StartScreenUi::InstanceColumns)
            f.UseInstanceColumns();
        t->setRowCount(count);
        for (int row = 0; row < count; ++row) {
            for (int column = 0; column < t->columnCount() - 1; ++column)
                t->setItem(row, column, new QTableWidgetItem(QStringLiteral("--")));
            m_instanceRows[size_t(row)] = AddInstanceRow(t, row, QStringLiteral("Change Call Status"), false);
        }
        for (int row = count; row < InstanceSlots; ++row)
            m_instanceRows[size_t(row)] = InstanceRowWidgets();
        ConnectRows(this, InstanceTableConnections(this));
    }

    // A station that went quiet and did not answer its probe has the dead look on
    // its tile; its open view says the same until it is heard again. "Config" stays
    // as it was: a console started for the station may still run, and it is what
    // brings that console forward.
    if (station->alive == 0) {
        ShowInstancesDead();
        return;
    }
    if (m_deadView.shown)
        EndDeadView();

    // The station decides whether its instances may be controlled: 0 disables
    // every control, 1 enables them again, other values change nothing.
    QToolButton *const tools[] = {f.addChannelTb, f.loadConfigTb, f.saveConfigTb, f.deleteallTb};
    const bool toolsOn = f.addChannelTb->isEnabled();
    if ((station->thirdCount == 0 && toolsOn) || (station->thirdCount == 1 && !toolsOn))
        for (QToolButton *b : tools)
            b->setEnabled(station->thirdCount == 1);
    if (m_instanceCount > 0 && m_instanceRows[0].call) {
        const bool rowsOn = m_instanceRows[0].call->isEnabled();
        if ((station->thirdCount == 0 && rowsOn) || (station->thirdCount == 1 && !rowsOn))
            for (int row = 0; row < m_instanceCount; ++row)
                for (QPushButton *b : buttonsOf(m_instanceRows[size_t(row)]))
                    if (b)
                        b->setEnabled(station->thirdCount == 1);
    }

    // Twice a second, while a station announces itself once a second: rows whose
    // status texts, table and open statistics windows are as at the last fill
    // are not filled again.
    if (!m_instanceFillWatched) {
        m_instanceFillWatched = true;
        QAbstractItemModel *model = t->model();
        auto forget = [this] { m_instanceFill.valid = false; };
        connect(model, &QAbstractItemModel::modelReset, this, forget);
        connect(model, &QAbstractItemModel::layoutChanged, this, forget);
        connect(model, &QAbstractItemModel::rowsInserted, this, forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
        connect(model, &QAbstractItemModel::columnsInserted, this, forget);
        connect(model, &QAbstractItemModel::columnsRemoved, this, forget);
        connect(model, &QAbstractItemModel::dataChanged, this, forget);
    }
    quint32 openStatistics = 0;
    for (int n = 1; n <= InstanceSlots; ++n) {
        const CBufferStatistics *dialog = m_bufferStatistics[size_t(n - 1)];
        if (dialog && dialog->isVisible())
            openStatistics |= 1u << (n - 1);
    }
    InstanceFill &last = m_instanceFill;
    if (last.valid && last.station == m_selectedIndex && last.address == station->address
        && last.status == station->instanceStatus && last.rows == t->rowCount() && last.openStatistics == openStatistics)
        return;

    // Rows hold the non-empty status texts in their stored order.
    QStringList present;
    int row = 0;
    for (const QByteArray &text : station->instanceStatus) {
        if (text.isEmpty() || row >= t->rowCount())
            continue;
        FillInstanceRow(row++, text);
        present << InstanceStatusText(text).field(InstanceStatusText::Number);
    }
    for (int n = 1; n <= InstanceSlots; ++n)
        if (!present.contains(QString::number(n)))
            CloseStatisticsDialog(n);

    // Taken after the fill, whose own item changes reset it.
    last.valid = true;
    last.station = m_selectedIndex;
    last.address = station->address;
    last.status = station->instanceStatus;
    last.rows = t->rowCount();
    last.openStatistics = 0;
    for (int n = 1; n <= InstanceSlots; ++n) {
        const CBufferStatistics *dialog = m_bufferStatistics[size_t(n - 1)];
        if (dialog && dialog->isVisible())
            last.openStatistics |= 1u << (n - 1);
    }
}

namespace {

using InstanceRows = std::array<InstanceRowWidgets, ServerDialog::InstanceSlots>;

// The station's tool buttons and the row buttons of the first `count` rows, each
// row's "Config" too unless left out.
QList<QWidget *> stationControls(const InstanceRows &rows, int count, bool tools, bool rowButtons,
                                 bool config = true)
{
    QList<QWidget *> out;
    const StartScreenUi &f = g_StartScreenUi;
    if (tools)
        out << f.addChannelTb << f.loadConfigTb << f.saveConfigTb << f.deleteallTb;
    for (int row = 0; rowButtons && row < count; ++row)
        for (QPushButton *b : buttonsOf(rows[size_t(row)]))
            if (b && (config || b != rows[size_t(row)].config))
                out << b;
    return out;
}

}

void ServerDialog::ShowInstancesDead()
{
    if (!m_deadView.shown) {
        m_deadView.shown = true;
        m_deadView.toolsOn = g_StartScreenUi.addChannelTb->isEnabled();
        m_deadView.rowsOn = m_instanceCount == 0 || !m_instanceRows[0].call || m_instanceRows[0].call->isEnabled();
    }
    for (QWidget *w : stationControls(m_instanceRows, m_instanceCount, true, true, false))
        w->setEnabled(false);
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    for (int row = 0; row < t->rowCount(); ++row) {
        QTableWidgetItem *state = itemAt(t, row, 3);
        setCentred(state, InstanceStatusText::StateText(InstanceStatusText::State::Offline));
        state->setForeground(kOfflineColour);
        if (row >= InstanceSlots)
            continue;
        const InstanceRowWidgets &r = m_instanceRows[size_t(row)];
        if (r.meters) {
            r.meters->SetLevel1(0);
            r.meters->SetLevel3(0);
        }
        if (r.status && r.status->property("image").toString() != QLatin1String(":images/notoff.png")) {
            r.status->setPixmap(QPixmap(QStringLiteral(":images/notoff.png")));
            r.status->setProperty("image", QStringLiteral(":images/notoff.png"));
        }
    }
    CloseStatisticsDialogs();
    // Filled again from the status texts once the station is heard.
    m_instanceFill.valid = false;
}

void ServerDialog::EndDeadView()
{
    m_deadView.shown = false;
    for (QWidget *w : stationControls(m_instanceRows, m_instanceCount, true, false))
        w->setEnabled(m_deadView.toolsOn);
    for (QWidget *w : stationControls(m_instanceRows, m_instanceCount, false, true))
        w->setEnabled(m_deadView.rowsOn);
}

void ServerDialog::FillInstanceRow(int row, const QByteArray &statusText)
{
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    const InstanceStatusText f(statusText);
    using F = InstanceStatusText;
    setCentred(itemAt(t, row, 0), f.field(F::Number));
    setCentred(itemAt(t, row, 1), f.field(F::Id));
    QTableWidgetItem *name = itemAt(t, row, 2);
    setCentred(name, f.field(F::ShownName));
    name->setToolTip(PlainText::Shown(f.field(F::Name)));
    const int n = f.number(F::Number);

    QTableWidgetItem *state = itemAt(t, row, 3);
    const F::State s = f.state();
    setCentred(state, F::StateText(s));
    if (s == F::State::OnCall) {
        state->setForeground(kOnCallColour);
        state->setToolTip(PlainText::Shown(QStringLiteral("With ") + f.field(F::Partner)));
    } else {
        state->setForeground(s == F::State::Offline ? kOfflineColour : kOnlineColour);
        CloseStatisticsDialog(n);
    }

    const InstanceRowWidgets &r = m_instanceRows[size_t(row)];
    if (r.meters) {
        r.meters->SetLevel1(f.number(F::Level1));
        r.meters->SetLevel3(f.number(F::Level2));
    }
    if (r.status) {
        const bool on = f.number(F::Indicator1) == 1 || f.number(F::Indicator2) == 1;
        const QString image = on ? QStringLiteral(":images/noton.png") : QStringLiteral(":images/notoff.png");
        if (r.status->property("image").toString() != image) {
            r.status->setPixmap(QPixmap(image));
            r.status->setProperty("image", image);
        }
    }
    if (n >= 1 && n <= InstanceSlots) {
        CBufferStatistics *dialog = m_bufferStatistics[size_t(n - 1)];
        if (dialog && dialog->isVisible())
            dialog->ApplyStationStatistics(f.field(F::Statistics));
    }
    if (r.call) {
        const int stl = f.number(F::StlMode) >= 1 ? 1 : 0;
        const QVariant shown = r.call->property("STLMode");
        if (!shown.isValid() || shown.toInt() != stl)
            r.call->setProperty("STLMode", stl);
    }
}

void ServerDialog::CloseStatisticsDialog(int n)
{
    if (n < 1 || n > InstanceSlots)
        return;
    CBufferStatistics *dialog = m_bufferStatistics[size_t(n - 1)];
    if (dialog && dialog->isVisible())
        dialog->close();
}

void ServerDialog::CloseStatisticsDialogs()
{
    for (int n = 1; n <= InstanceSlots; ++n)
        CloseStatisticsDialog(n);
}

int ServerDialog::RowOfSender() const
{
    auto *button = qobject_cast<QWidget *>(sender());
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    if (!button || !t)
        return -1;
    for (int row = 0; row < t->rowCount(); ++row) {
        QWidget *cell = t->cellWidget(row, 4);
        if (cell && (cell == button || cell->isAncestorOf(button)))
            return row;
    }
    return -1;
}

int ServerDialog::InstanceOfRow(int row) const
{
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    const QTableWidgetItem *item = row >= 0 && t ? t->item(row, 0) : nullptr;
    if (!item)
        return 0;
    // Only a decimal instance number 1..16 names an instance; "--" names none.
    bool ok = false;
    const int n = item->text().toInt(&ok);
    return ok && n >= 1 && n <= InstanceSlots && item->text() == QString::number(n) ? n : 0;
}

QString ServerDialog::StateOfRow(int row) const
{
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    const QTableWidgetItem *item = row >= 0 && t ? t->item(row, 3) : nullptr;
    return item ? item->text() : QString();
}
