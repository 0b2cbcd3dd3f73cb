// Engine commands to the open station's instances, their statistics dialogs,
// the phone book of an instance, and the console of an instance: started on this
// machine, or brought to the front when it already runs.

#include "ui_StartScreenDialog.h"

#include "CBufferStatistics.h"
#include "CMsgBox.h"
#include "ConsoleLaunch.h"
#include "ConsoleWindowLink.h"
#include "DialogSeam.h"
#include "DiscoveryDatagram.h"
#include "InstanceEngine.h"
#include "LevelsDisplay.h"
#include "ProcessControl.h"
#include "QuitSignals.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationDialogs.h"
#include "StationLists.h"
#include "Timings.h"
#include "WaitSign.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtDebug>

#include <unistd.h>

namespace {

bool isConsoleSlot(const QString &slot, qint64 *pid)
{
    const QStringList parts = slot.split('$');
    if (parts.size() != 2)
        return false;
    *pid = DiscoveryDatagram::LeadingNumber(parts.at(1).toLatin1());
    return true;
}

}

bool ServerDialog::DisconnectCall(int n)
{
    const ServerInfo *station = SelectedStation();
    return station && InstanceEngine::Send(station->address, n, InstanceEngine::Disconnect).accepted();
}

bool ServerDialog::LogoutORVI(int n)
{
    const ServerInfo *station = SelectedStation();
    return station && InstanceEngine::Send(station->address, n, InstanceEngine::Logout).accepted();
}

void ServerDialog::ResetBufferStatistics(int n)
{
    if (const ServerInfo *station = SelectedStation())
        ResetEngineStatistics(station->address, n);
}

void ServerDialog::GenerateTone()
{
    const int n = InstanceOfRow(RowOfSender());
    if (const ServerInfo *station = SelectedStation(); station && n > 0)
        InstanceEngine::Send(station->address, n, InstanceEngine::Tone);
}

void ServerDialog::GenerateMsg()
{
    const int n = InstanceOfRow(RowOfSender());
    if (const ServerInfo *station = SelectedStation(); station && n > 0)
        InstanceEngine::Send(station->address, n, InstanceEngine::Message);
}

void ServerDialog::QuickCallStartStop()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (button && button->property("STLMode").toInt() == 1) {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("In STL mode Call status change is not allowed..\n "
                                                                  "Please use Config screen for Changes."));
        return;
    }
    const int row = RowOfSender();
    const int n = InstanceOfRow(row);
    const QString state = StateOfRow(row);
    const ServerInfo *station = SelectedStation();
    if (n == 0 || !station)
        return;
    if (state == QLatin1String("On Call")) {
        CMsgBox ask(QStringLiteral("Yes_No"), QStringLiteral("Do you want to disconnect the call?"));
        if (ask.result == 1)
            DisconnectCall(n);
        return;
    }
    if (state == QLatin1String("Offline")) {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("Please use Config screen for Login first.."));
        return;
    }
    if (state != QLatin1String("Online"))
        return;
    // The phone book's connection stays open until its dialog (or the message
    // that there is nobody) has closed.
    InstanceEngine::Send(station->address, n, InstanceEngine::PhoneBook, QByteArray(),
                         [this, n](const InstanceEngine::Result &result) { ShowPhoneBook(n, result.reply); });
}

void ServerDialog::ShowPhoneBook(int n, const QByteArray &reply)
{
    const QList<InstanceEngine::Contact> contacts = InstanceEngine::ParsePhoneBook(reply);
    if (contacts.isEmpty()) {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("No person is Online in your contacts list.."));
        return;
    }
    auto *book = new CPhoneBookDetails;
    m_pPhoneBook = book;
    book->setProperty("InstanceIndex", n);
    for (const InstanceEngine::Contact &c : contacts)
        connect(book->AddContact(c.id, c.name), &QToolButton::clicked, this, &ServerDialog::StartCallImm);
    QPointer<QDialog> guard(book);
    DialogSeam::exec(book);
    if (guard)
        guard->close();
}

void ServerDialog::StartCallImm()
{
    auto *button = qobject_cast<QToolButton *>(sender());
    CPhoneBookDetails *book = m_pPhoneBook;
    const ServerInfo *station = SelectedStation();
    if (!button || !book || !station)
        return;
    const int n = book->property("InstanceIndex").toInt();
    const QByteArray id = button->property("OrviId").toString().toLatin1();
    if (InstanceEngine::Send(station->address, n, InstanceEngine::Call, id).connected)
        book->close();
}

void ServerDialog::GenerateStatistics()
{
    const int row = RowOfSender();
    const int n = InstanceOfRow(row);
    if (n == 0)
        return;
    CBufferStatistics *dialog = m_bufferStatistics[size_t(n - 1)];
    if (!dialog)
        return;
    const QString state = StateOfRow(row);
    if (state == QLatin1String("Online") || state == QLatin1String("Offline")) {
        if (dialog->isVisible())
            dialog->close();
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("This Instance is not in Call mode"));
        return;
    }
    dialog->ui.qInstanceNoLabel->setText(QString::number(n));
    if (dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
    } else {
        dialog->show();
    }
}

bool ServerDialog::IsProcessRunning(qint64 pid)
{
    return ProcessControl::IsLaunchedAndRunning(pid);
}

bool ServerDialog::GetProcessMainWindows(qint64 pid, int n, bool *silent)
{
    if (silent)
        *silent = false;
    const ServerInfo *station = SelectedStation();
    if (!station)
        return false;
    // Asked beside the window, which shows that it waits for a console that
    // does not answer.
    const QString address = station->address;
    ConsoleWindowLink::Found found;
    WaitSign::runBlocking([&] {
        found = ConsoleWindowLink::RaiseAny(
            address, n, [pid](qint64 answered) { return answered == pid; }, Timings::ms(Timings::ConnectAttempt));
    });
    if (silent)
        *silent = found.kind == ConsoleWindowLink::Found::Silent;
    return found.kind == ConsoleWindowLink::Found::Raised;
}

void ServerDialog::ConsoleNotAnswering(int n)
{
    // Said only to a manager that goes on: nothing is shown once it was asked
    // to end.
    if (QuitSignals::EndAsked())
        return;
    CMsgBox box(QStringLiteral("Information"),
                QStringLiteral("The console of instance %1 does not answer: it cannot be brought to the front.").arg(n));
}

void ServerDialog::LaunchORVIReplica()
{
    const int row = RowOfSender();
    const int n = InstanceOfRow(row);
    ServerInfo *station = SelectedStation();
    if (n == 0 || !station)
        return;
    qint64 pid = 0;
    if (isConsoleSlot(station->consoleSlots[size_t(n)], &pid) && IsProcessRunning(pid)) {
        // Told only of a console that took the connection and gave no answer:
        // one still starting (no socket yet) or whose socket a newer console
        // of the instance holds is no console that hangs.
        bool silent = false;
        if (!GetProcessMainWindows(pid, n, &silent)) {
            qInfo("Console of instance %d (process %lld) did not answer", n, pid);
            if (silent)
                ConsoleNotAnswering(n);
        }
        return;
    }
    // The instance may have a console that this manager did not start (another
    // manager's, or one left running when its manager was killed): two consoles
    // would drive one engine, and only one of them would show its call. The one
    // that answers on the socket of this station's instance and runs for it
    // comes to the front instead. When no running manager holds it, it is the
    // slot's console from then on, held and ended as one started here; one that
    // a running manager holds stays that manager's, and nothing this one does
    // ends it. One that takes the connection and does not answer is said so,
    // and none starts beside it.
    const QString address = station->address;
    ConsoleWindowLink::Found found;
    WaitSign::runBlocking([&] {
        found = ConsoleWindowLink::RaiseAny(
            address, n, [n, address](qint64 answered) { return ConsoleLaunch::RunsConsoleOf(answered, n, address); },
            Timings::ms(Timings::ConnectAttempt), true);
    });
    // Asked to end while it looked: no console starts, and none is taken over,
    // for a manager that goes.
    if (QuitSignals::EndAsked()) {
        if (found.pidfd >= 0)
            ::close(found.pidfd);
        return;
    }
    // The station the press was made for, as it is after the wait.
    station = SelectedStation();
    if (!station || station->address != address) {
        if (found.pidfd >= 0)
            ::close(found.pidfd);
        return;
    }
    QString &slot = station->consoleSlots[size_t(n)];
    if (found.kind == ConsoleWindowLink::Found::Raised) {
        const bool held = found.pidfd >= 0;
        const ProcessControl::Adoption taken = ProcessControl::Adopt(found.pid, found.pidfd);
        if (taken == ProcessControl::Adoption::Adopted)
            slot = "JUX$" + QString::number(found.pid);
        qInfo("Console of instance %d (process %lld, not started here) brought to the front%s", n, found.pid,
              taken == ProcessControl::Adoption::Adopted         ? ""
              : taken == ProcessControl::Adoption::HeldElsewhere ? "; another manager holds it"
              : held                                             ? "; it has ended since"
                                                                 : "; it cannot be held here");
        return;
    }
    if (found.kind == ConsoleWindowLink::Found::Silent) {
        qInfo("Console of instance %d (process %lld, not started here) did not answer", n, found.pid);
        ConsoleNotAnswering(n);
        return;
    }
    // A console that cannot start leaves the slot as it was; the trace says why.
    const QString program = ConsoleLaunch::Program();
    if (program.isEmpty()) {
        qInfo("Console of instance %d: program \"%s\" not found", n, ConsoleLaunch::ProgramName);
        return;
    }
    QString error;
    const qint64 started = ProcessControl::Launch(program, ConsoleLaunch::Arguments(n, address, StateOfRow(row)), &error);
    if (started == 0) {
        qInfo("Console of instance %d could not be started: %s", n, qPrintable(error));
        return;
    }
    slot = "JUX$" + QString::number(started);
}

void ServerDialog::EndConsoleLeftBehind(const QString &address, int n)
{
    const ConsoleWindowLink::Held found = ConsoleWindowLink::Serving(
        address, n, [n, address](qint64 pid) { return ConsoleLaunch::RunsConsoleOf(pid, n, address); });
    if (found.pidfd < 0)
        return;
    const bool own = IsProcessRunning(found.pid);
    if (ProcessControl::Adopt(found.pid, found.pidfd) != ProcessControl::Adoption::Adopted)
        return;
    if (!own)
        qInfo("Console of instance %d (process %lld), left running by a manager that has gone, ended", n, found.pid);
    KillConsoleProcess(found.pid);
}

QTableWidget *ServerDialog::CreateLevelsDisplay(int row)
{
    QTableWidget *instances = g_StartScreenUi.channelsDetailsTable;
    auto *table = new QTableWidget(instances);
    table->setStyleSheet(QStringLiteral("border:0"));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setColumnCount(1);
    table->setRowCount(2);
    table->setRowHeight(0, 15);
    table->setRowHeight(1, 15);
    table->setShowGrid(false);
    instances->setRowHeight(row, 25);
    const int values[2] = {100, 95};
    for (int i = 0; i < 2; ++i) {
        auto *display = new LevelsDisplay;
        display->setValue(0);
        display->setValue(values[i]);
        table->setCellWidget(i, 0, display);
    }
    return table;
}
