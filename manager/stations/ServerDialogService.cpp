// Service commands to the open station: launching, restarting and deleting
// instances, and the configurations saved on the station; the station's folders
// and service version from its tile's menu.

#include "ui_StartScreenDialog.h"

#include "CMsgBox.h"
#include "DialogSeam.h"
#include "DiscoveryDatagram.h"
#include "Ports.h"
#include "PlainText.h"
#include "ServerDialog.h"
#include "ServiceCommand.h"
#include "StationDialogs.h"
#include "StationLists.h"
#include "Timings.h"

#include <QAction>
#include <QTableWidget>
#include <QToolButton>
#include <QtDebug>

namespace {

const char *const kNoProfiles = "No Profile Exist for Loading.. First Save Configuration.";
const char *const kNoService = "Not able to connect with Orvi Service..";

// The command goes out on a connection of its own; nothing is read back, and a
// station that cannot be reached changes nothing.
void sendToService(const QString &address, const QByteArray &command)
{
    CSocketUtil socket;
    socket.Startup();
    socket.SendText(Ports::service(), address, command);
    socket.Cleanup();
}

// The name of the selected row of the "Profiles" dialog; empty (after telling
// the operator) when no row is selected.
bool selectedConfig(CLoadConfigDetails *dialog, QString *name)
{
    const QList<QTableWidgetItem *> selected = dialog->table()->selectedItems();
    if (selected.isEmpty()) {
        DialogSeam::messageBox(QMessageBox::Information, dialog, QStringLiteral("Select Configuration"),
                               QStringLiteral("Please Select a configuration first.."), QMessageBox::Ok);
        return false;
    }
    const QTableWidgetItem *item = dialog->table()->item(selected.first()->row(), 0);
    *name = item ? item->text() : QString();
    return true;
}

// A command with its NUL to the station of the tile action `sender` ("IPADDR"),
// its reply read up to its NUL within the receive time; a station that cannot be
// reached, or does not answer in time, shows nothing.
ServiceCommand::Reply askTileStation(QObject *sender, const QByteArray &command, int cap)
{
    auto *action = qobject_cast<QAction *>(sender);
    if (!action)
        return {};
    return ServiceCommand::Exchange(action->property("IPADDR").toString(), command, cap, true,
                                    Timings::StationReceive);
}

// Runs a dialog that deletes itself when closed; one that a scripted answer left
// open is closed (and so deleted) afterwards.
void runSelfDeletingDialog(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    DialogSeam::exec(dialog);
    if (guard)
        guard->close();
}

}

void ServerDialog::LaunchNewORVI()
{
    if (const ServerInfo *station = SelectedStation())
        sendToService(station->address, ServiceCommand::LaunchOrvi);
}

void ServerDialog::LoadInstanceConfigurations()
{
    const ServerInfo *station = SelectedStation();
    if (!station)
        return;
    const ServiceCommand::Reply reply =
        ServiceCommand::Exchange(station->address, ServiceCommand::LoadConfigList, ServiceCommand::ListReplySize);
    if (!reply.connected) {
        DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("Load Profile"),
                               QString::fromLatin1(kNoService), QMessageBox::Ok);
        return;
    }
    const QStringList names = reply.complete ? ServiceCommand::ConfigNames(reply.bytes) : QStringList();
    if (names.isEmpty()) {
        CMsgBox box(QStringLiteral("Information"), QString::fromLatin1(kNoProfiles));
        return;
    }
    auto *dialog = new CLoadConfigDetails;
    m_pLoadConfigDetails = dialog;
    connect(dialog->table(), &QTableWidget::cellClicked, this, &ServerDialog::ChangeDisableBtn);
    connect(dialog->loadButton(), &QToolButton::clicked, this, &ServerDialog::LoadSelectedProfile);
    connect(dialog->deleteButton(), &QToolButton::clicked, this, &ServerDialog::DeleteSelectedConfig);
    connect(dialog->cancelButton(), &QToolButton::clicked, dialog, &QDialog::close);
    dialog->AddNames(names);
    const bool none = dialog->table()->rowCount() == 0 || dialog->table()->selectedItems().isEmpty();
    dialog->loadButton()->setEnabled(!none);
    dialog->deleteButton()->setEnabled(!none);
    runSelfDeletingDialog(dialog);
}

void ServerDialog::ChangeDisableBtn(int, int)
{
    if (!m_pLoadConfigDetails)
        return;
    m_pLoadConfigDetails->loadButton()->setEnabled(true);
    m_pLoadConfigDetails->deleteButton()->setEnabled(true);
}

void ServerDialog::LoadSelectedProfile()
{
    CLoadConfigDetails *dialog = m_pLoadConfigDetails;
    QString name;
    if (!dialog || !selectedConfig(dialog, &name))
        return;
    dialog->close();
    CMsgBox ask(QStringLiteral("Yes_No"), QStringLiteral("All the existing calls will be disconnected \n and all "
                                                         "channels will be deleted. \n Do you want to Conitiune?"));
    if (ask.result != 1)
        return;
    CloseStatisticsDialogs();
    ServerInfo *station = SelectedStation();
    if (!station)
        return;
    EndStationConsoles(*station);
    ServiceCommand::Exchange(station->address, ServiceCommand::LoadSelectedConfig(name));
}

void ServerDialog::DeleteSelectedConfig()
{
    CLoadConfigDetails *dialog = m_pLoadConfigDetails;
    QString name;
    if (!dialog || !selectedConfig(dialog, &name))
        return;
    dialog->close();
    const ServerInfo *station = SelectedStation();
    if (!station)
        return;
    const int ack = ServiceCommand::ExchangeAck(station->address, ServiceCommand::DeleteSelectedConfig(name));
    if (ack < 0)
        return;
    if (ack != 1) {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("Delete Operation Failed. Close all files first.."));
        return;
    }
    {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("Deleted Successfully"));
    }
    // The manager's end ran while the message was shown: the list is not asked
    // for again.
    if (m_closing)
        return;
    LoadInstanceConfigurations();
}

void ServerDialog::SaveInstanceConfigurations()
{
    const ServerInfo *station = SelectedStation();
    if (!station)
        return;
    const ServiceCommand::Reply reply =
        ServiceCommand::Exchange(station->address, ServiceCommand::SaveConfig, ServiceCommand::ListReplySize);
    if (!reply.connected)
        return;
    // A station that closed without a word says nothing; one still silent (or
    // still sending) when the wait ends did not save as far as anyone can tell.
    const QString text = QString::fromLatin1(reply.bytes);
    if (!reply.complete || text == QLatin1String("NotSaved")) {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("Not Saved Successfully.. Please Try Again.."));
        return;
    }
    if (text.isEmpty())
        return;
    CMsgBox box(QStringLiteral("Information"), "Saved Successfully with name as..  \n" + text, CMsgBox::AsWritten{});
}

void ServerDialog::DeleteALLInstancesPopup()
{
    CMsgBox ask(QStringLiteral("Yes_No"), QStringLiteral("Do you want to delete all configured Orvi Instances?"));
    if (ask.result == 1)
        DeleteALLInstances();
}

void ServerDialog::DeleteALLInstances()
{
    CloseStatisticsDialogs();
    ServerInfo *station = SelectedStation();
    if (!station)
        return;
    sendToService(station->address, ServiceCommand::DeleteAllInstances);
    EndStationConsoles(*station);
}

void ServerDialog::RestoreORVIEngine()
{
    // A row without an instance number ("--") names no instance: nothing to do.
    const int n = InstanceOfRow(RowOfSender());
    ServerInfo *station = SelectedStation();
    if (n == 0 || !station)
        return;
    CMsgBox ask(QStringLiteral("Yes_No"),
                QStringLiteral("This ORVI Instance will be relaunched. Do you want to continue?"));
    if (ask.result != 1)
        return;
    EndInstanceConsole(*station, n);
    sendToService(station->address, ServiceCommand::RestartOrvi(n));
}

void ServerDialog::EndInstanceConsole(ServerInfo &station, int n)
{
    CloseStatisticsDialog(n);
    EndConsoleLeftBehind(station.address, n);
    // The slot keeps its text: the next "Config" finds the console gone.
    const QStringList slot = station.consoleSlots[size_t(n)].split('$');
    if (slot.size() == 2)
        KillConsoleProcess(DiscoveryDatagram::LeadingNumber(slot.at(1).toLatin1()));
}

void ServerDialog::DeleteThisORVI()
{
    const int n = InstanceOfRow(RowOfSender());
    ServerInfo *station = SelectedStation();
    if (n == 0 || !station)
        return;
    EndInstanceConsole(*station, n);
    sendToService(station->address, ServiceCommand::DeleteOrvi(n));
}

void ServerDialog::ShowdirPath()
{
    const ServiceCommand::Reply reply =
        askTileStation(sender(), ServiceCommand::ShowDirPath(), ServiceCommand::DirPathReplySize);
    if (!reply.complete || reply.bytes.isEmpty())
        return;
    CMsgBox box(QStringLiteral("Information"), ServiceCommand::DirectoryInfoText(QString::fromLatin1(reply.bytes)),
                CMsgBox::AsWritten{});
}

void ServerDialog::ShowProperties()
{
    const ServiceCommand::Reply reply =
        askTileStation(sender(), ServiceCommand::StationVersion(), ServiceCommand::VersionReplySize);
    if (!reply.complete || reply.bytes.isEmpty())
        return;
    CMsgBox box(QStringLiteral("Information"),
                "<center>Multi Instance ORVIServer<sup>TM</sup> Version "
                    + PlainText::Escaped(QString::fromLatin1(reply.bytes))
                    + "<br>The station service of the ORVI contribution suite<br>All rights reserved</center>");
}
