// The main window's signal and slot connections.

#include "ServerDialogWiring.h"

#include "StartScreenUi.h"

#include <QAction>
#include <QMetaMethod>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

// Describes the window's connections as rows of sender, signal and slot name, and resolves them at
// run time through Qt's meta-object system. The table functions copy the sender pointers as they
// are at the call, so the widgets, timers and actions must exist by then. ConnectRows hands each
// row to ConnectToWindow and logs those that fail. A renamed slot still compiles and shows up only
// as that warning.
QVector<WindowConnection> StartScreenConnections(ServerDialog *w)
{
    StartScreenUi &f = g_StartScreenUi;
    return {
        {f.closeTb, "clicked()", "CloseStartScreen"},
        {f.saveConfigTb_2, "clicked()", "HideChannelsArea"},
        {f.aboutManagerAction, "triggered()", "ShowORVIVersion"},
        {f.adminPanelAction, "triggered()", "OnAdminPanel"},
        {f.stationEmailPanelAction, "triggered()", "OnStationChangeEmailPanel"},
        {f.refreshServerBtn, "clicked()", "OpenRefreshServerListDialog"},
        {f.ftpPanelAction, "triggered()", "OptionsInsideTools"},
        {f.checkForUpdatesAction, "triggered()", "CheckForUpdates"},
        {f.discoverabilitySettingsAction, "triggered()", "OpenDiscoverSettingsDialog"},
        {w->m_pStatusTimer.get(), "timeout()", "GetStatusofServers"},
        {w->m_pCpuTimer, "timeout()", "UpdateCpuPower"},
        {f.addChannelTb, "clicked()", "LaunchNewORVI"},
        {f.loadConfigTb, "clicked()", "LoadInstanceConfigurations"},
        {f.saveConfigTb, "clicked()", "SaveInstanceConfigurations"},
        {f.deleteallTb, "clicked()", "DeleteALLInstancesPopup"},
        {w->m_pFirstScreenTimer, "timeout()", "UpdateFirstScreen"},
        {w->m_pHideEmptyTimer.get(), "timeout()", "HideEmptyChannelArea"},
        {w->m_pLoadingCancel, "clicked()", "CancelLoading"},
    };
}

QVector<WindowConnection> TileConnections(ServerDialog *, int row)
{
    StartScreenUi &f = g_StartScreenUi;
    // value() gives null for a row outside the vectors, so a wrong row number ends as a warning in
    // ConnectRows, not as an access past the end.
    return {
        {f.tileButtons.value(row), "clicked()", "ShowChannelDialog"},
        {f.aboutServerActions.value(row), "triggered()", "ShowProperties"},
        {f.directoryInfoActions.value(row), "triggered()", "ShowdirPath"},
    };
}

// One row for the refresh timer and seven for each instance: two instances give 15 rows.
// m_instanceCount and m_instanceRows must already describe the open station.
QVector<WindowConnection> InstanceTableConnections(ServerDialog *w)
{
    QVector<WindowConnection> rows = {{w->m_pInstanceTableTimer, "timeout()", "UpdateSecondScreen"}};
    for (int row = 0; row < w->m_instanceCount; ++row) {
        const InstanceRowWidgets &r = w->m_instanceRows.at(size_t(row));
        rows += {
            {r.config, "clicked()", "LaunchORVIReplica"},
            {r.remove, "clicked()", "DeleteThisORVI"},
            {r.refresh, "clicked()", "RestoreORVIEngine"},
            {r.call, "clicked()", "QuickCallStartStop"},
            {r.statistics, "clicked()", "GenerateStatistics"},
            {r.tone, "clicked()", "GenerateTone"},
            {r.message, "clicked()", "GenerateMsg"},
        };
    }
    return rows;
}

void ConnectRows(ServerDialog *window, const QVector<WindowConnection> &rows)
{
    // Every row names a slot the window has: one that connects nothing is a fault
    // of the table, said where it shows.
    for (const WindowConnection &c : rows)
        if (!window->ConnectToWindow(c.sender, c.signal, c.slot))
            qWarning("Main window wiring: %s -> %s connects nothing", c.signal, c.slot);
}

// Finds the signal by its signature and the slot by its bare name, then connects them. Returns
// false for a null sender, an unknown signal, or when no slot of that name can take the signal's
// arguments.
bool ServerDialog::ConnectToWindow(QObject *sender, const char *signal, const char *slotName)
{
    if (!sender)
        return false;
    const QMetaObject *mo = sender->metaObject();
    // indexOfSignal compares text exactly, so the signature is first brought to Qt's normal form,
    // without extra spaces.
    const int index = mo->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    if (index < 0)
        return false;
    const QMetaMethod sig = mo->method(index);
    const QByteArray name(slotName);
    // Starting at methodOffset() searches only the slots the window's own class declares; those
    // inherited from its Qt base classes are not found by name.
    for (int i = metaObject()->methodOffset(); i < metaObject()->methodCount(); ++i) {
        const QMetaMethod m = metaObject()->method(i);
        // A slot may take fewer arguments than the signal sends, but not more. For "clicked()",
        // which sends none, an overload that takes an int is passed over.
        if (m.methodType() == QMetaMethod::Slot && m.name() == name && QMetaObject::checkConnectArgs(sig, m)) {
            // A row met again (a timer or a row button wired once before) keeps its
            // one connection and counts as connected.
            QObject::disconnect(sender, sig, this, m);
            return bool(QObject::connect(sender, sig, this, m));
        }
    }
    return false;
}
