// The buttons that lead out of a channel row (the tuning screen, the delete
// question), the channel configuration files, the progress text of the channel
// jobs (their threads are in manager/workers) and the table fill from the
// station's channel records.

#include "BlockingWait.h"
#include "ui_StartScreenDialog.h"

#include "ChannelArea.h"
#include "ChannelConfigFile.h"
#include "ChannelJobThreads.h"
#include "ChannelRowValues.h"
#include "ChannelRowWidgets.h"
#include "DialogSeam.h"
#include "Paths.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"

#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QToolButton>

// Takes the row from the ROWNUM property of the button that sent the signal. Called directly,
// without a sender, it passes -1.
void ServerDialog::OpenTonemillScreen()
{
    OpenTonemillScreenForRow(sender() ? sender()->property("ROWNUM").toInt() : -1);
}

// Copies what the row shows into ChannelArea, where the tuning screen finds it, and then opens the
// screen or explains why it cannot. The copy is made before the id is tested, so the Tuning values
// change even when only the notice appears.
void ServerDialog::OpenTonemillScreenForRow(int row)
{
    ChannelArea &a = Channels();
    a.TuningRow = row;
    // A cell that holds no combo box casts to null; the device and profile then become empty and
    // the profile index -1.
    auto *input = qobject_cast<QComboBox *>(ChannelCell(row, InputColumn));
    auto *output = qobject_cast<QComboBox *>(ChannelCell(row, OutputColumn));
    auto *profile = qobject_cast<QComboBox *>(ChannelCell(row, ProfileColumn));
    QLineEdit *name = ChannelNameField(row);
    a.TuningInputDevice = input ? input->currentText().toLatin1() : QByteArray();
    a.TuningOutputDevice = output ? output->currentText().toLatin1() : QByteArray();
    // The name the channel was started or listed under, not the text now in the field, which may
    // have been edited since.
    a.TuningChannelTip = name ? ChannelNameOf(name) : QString();
    a.TuningChannelID = qint64(ChannelIdOfRow(row));
    a.TuningProfileName = profile ? profile->currentText().toLatin1() : QByteArray();
    a.TuningProfileIndex = profile ? profile->currentIndex() : -1;
    // The rate is not read from a widget of the row but from the text kept per row, which
    // ShowChannelRecord stores.
    a.TuningSampleRate = a.RowSampleRates.value(row);
    if (a.TuningChannelID > 0) {
        // Set ahead of the call, so that whatever InitTuningScreen runs already finds the screen
        // marked as open.
        a.TuningScreenOpen = true;
        InitTuningScreen();
        return;
    }
    auto *notice = new ChannelNotice(this, QRect(370, 300, 330, 100),
                                     QStringLiteral("Tuning Screen is not available for unconfigured channel"),
                                     QRect(30, 10, 280, 30));
    notice->AddButton(QStringLiteral("OK"), QRect(140, 60, 50, 20));
    DialogSeam::exec(notice, notice->Label()->text());
}

// Notes the row and its channel id in ChannelArea before the question opens, because the slot
// behind "Yes" takes no arguments and the selection could not be passed to it otherwise.
void ServerDialog::DeleteOneChannelDialog()
{
    ChannelArea &a = Channels();
    const int row = sender() ? sender()->property("ROWNUM").toInt() : -1;
    a.PendingDeleteRow = row;
    a.PendingDeleteChannelID = ChannelIdOfRow(row);
    QLineEdit *name = ChannelNameField(row);
    QToolButton *yes = nullptr;
    // Quotes the name field as it reads now, including an edit not yet applied. A row without a
    // name field still gets its question, with nothing between the quotes.
    auto *question = ChannelNotice::Question(
        this, QStringLiteral("This will delete \"") + (name ? name->text() : QString()) + QStringLiteral("\"\n  Are you sure?"),
        &yes);
    connect(yes, &QToolButton::clicked, this, &ServerDialog::DeleteOneChannel);
    a.deleteQuestion = question;
    DialogSeam::exec(question, question->Label()->text());
}

// A station takes no request that deletes one channel, so "Yes" has nothing to send.
void ServerDialog::DeleteOneChannel() {}
void ServerDialog::DeleteAllChannels() {}
void ServerDialog::LoadChannelsConfig() {}
void ServerDialog::DeleteAllConfiguredChannels() {}
void ServerDialog::DeleteChannels() {}
void ServerDialog::CancelLoading() {}

// Saves one record for each configured row, in the order of the table. The records come from the
// station's stored channels and not from the widgets, so edits made in a row and not yet taken
// into its record are not saved.
void ServerDialog::SaveChannelsConfig()
{
    const ServerInfo *station = SelectedStation();
    if (!station)
        return;
    const QString path =
        DialogSeam::saveFileName(this, QStringLiteral("Enter File Name To Save"),
                                 ChannelConfigFile::DefaultPath(station->stationId), QStringLiteral("TMC Files(*.tmc)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    QList<QByteArray> records;
    for (int row = 0; row < g_StartScreenUi.channelsDetailsTable->rowCount(); ++row) {
        const quint64 id = ChannelIdOfRow(row);
        // Id 0 marks a row that is not configured; it is skipped and leaves no gap in the file.
        if (id == 0)
            continue;
        const auto it = station->channels.constFind(id);
        // An id the station holds no record for is saved as 3104 zero bytes, so the file still has
        // as many records as the table has configured rows.
        records.append(it == station->channels.constEnd() ? QByteArray(ChannelInfo::Size, '\0') : it->Encode());
    }
    QString error;
    // Only a failure is reported; a successful save ends without a message.
    if (!ChannelConfigFile::Write(path, records, &error))
        DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                               QStringLiteral("The channel configuration could not be saved to %1: %2")
                                   .arg(QDir::toNativeSeparators(path), error));
}

void ServerDialog::DeleteCurrentlyConfiguredChannels()
{
    DeleteAllChannels();
    // Only a load from a file that nothing else is loading goes on to pick the file.
    ChannelArea &a = Channels();
    // Both flags matter: loadingFromFile says that a load was asked for, fileLoadPending that
    // another one already has its file.
    if (!a.loadingFromFile || a.fileLoadPending)
        return;
    const QString folder = Paths::documents() + QStringLiteral("/ORVIManager");
    // Done before the dialog opens, because that folder is where the dialog starts.
    Paths::ensureFolder(folder);
    a.ChannelConfigToLoad = DialogSeam::openFileName(this, QStringLiteral("Select Configuration File To Load"), folder,
                                                     QStringLiteral("TMC Files(*.tmc)"));
    // Keeps what follows the last slash: "/home/a/x.tmc" gives "x.tmc". Without a slash
    // lastIndexOf returns -1, so the text is taken from 0, whole; a cancelled dialog gives an
    // empty name.
    a.loadedFileName = a.ChannelConfigToLoad.mid(a.ChannelConfigToLoad.lastIndexOf('/') + 1);
}

// Shows one step of the progress display: it picks the text for the current job, moves the dot on
// and then pauses. It does not loop, so the caller has to repeat it for as long as the job runs.
// Without a loading dialog it returns at once, without the pause.
void ServerDialog::ShowLoadChannelStatusDialog()
{
    if (!m_pLoadingDialog)
        return;
    ChannelArea &a = Channels();
    m_pLoadingCancel->show();
    m_pLoadingClose->hide();
    static const char *const dots[] = {"     .", "   .", " ."};
    // Moves the dot one place towards the text on each call, with 5, 3 and then 1 spaces before
    // it. The position lives in ChannelArea so that it carries over between calls; after 2 it
    // wraps to 0.
    auto show = [&](const QString &text) {
        m_pLoadingLabel->setText(text + QLatin1String(dots[a.loadingDots]));
        a.loadingDots = (a.loadingDots + 1) % 3;
    };
    // The first job flag that is set names the job; its thread running shows the
    // progress, otherwise the dialog closes (a stop job leaves it as it is).
    const bool deleting = DeleteAllThread().isRunning();
    // Read once, so that the branches below judge by the same answer even if a thread ends
    // meanwhile.
    const bool stopping = StopAllThread().isRunning();
    // The order of the tests decides what is shown. A load with deletingChannels also set falls to
    // the next branch, which reports the deleting or stopping instead of a channel name.
    if (a.loadingFromFile && !a.deletingChannels) {
        if (LoadingChannelsThread().isRunning())
            show(QStringLiteral("Loading Channel ") + QString::fromLatin1(a.loadingChannelName));
        else
            m_pLoadingDialog->close();
    } else if (a.loadingFromFile) {
        if (deleting)
            show(QStringLiteral("Deleting Channels"));
        else if (stopping)
            show(QStringLiteral("Stopping Channels"));
        else
            m_pLoadingDialog->close();
    } else if (a.stoppingChannels) {
        if (stopping)
            show(QStringLiteral("Stopping Channels"));
    } else if (a.deletingChannels) {
        if (deleting)
            show(QStringLiteral("Deleting Channels"));
        else
            m_pLoadingDialog->close();
    } else if (a.channelAreaFlag) {
        // One thread serves both texts; synchronisingProfiles tells which part of its work is
        // shown.
        if (ServerInfoThread().isRunning())
            show(a.synchronisingProfiles ? QStringLiteral("Synchronising Profiles") : QStringLiteral("Obtaining ServerInfo"));
        else
            m_pLoadingDialog->close();
    } else if (a.obtainingServerVersion) {
        if (VersionThread().isRunning())
            show(QStringLiteral("Obtaining ServerVersion"));
        else
            m_pLoadingDialog->close();
    }
    BlockingWait::Pause(Timings::ms(Timings::LoadingStatusPause));
}

// Adds a row for each listed channel and fills it from the station's record. Unlike the detailed
// variant it leaves the building of the row and its selectors to AddNewRowInChannelsTable.
void ServerDialog::ShowStationChannels()
{
    ServerInfo *station = SelectedStation();
    if (!station)
        return;
    ChannelArea &a = Channels();
    // Walks a copy, so the loop is not disturbed if adding rows changes a.channelIds.
    const QList<quint64> ids = a.channelIds;
    for (quint64 id : ids) {
        const int before = a.ChannelRowCount;
        AddNewRowInChannelsTable();
        // No row was added. Going on would write this channel over the last row, which belongs to
        // another one.
        if (a.ChannelRowCount == before)
            continue;
        // The new row is the last, hence the count less one. An id without a record gets a default
        // one: empty name, state 0, but still its id.
        ShowChannelRecord(a.ChannelRowCount - 1, id, station->channels.value(id));
    }
}

namespace {

// Stations whose model code names a hardware unit list its fixed connectors in
// the detailed rows; the others their devices by number.
bool isHardwareModel(const ServerInfo &station)
{
    // Matches the code anywhere in the model text, so it may stand between other characters.
    for (const char *code : {"7305", "7315", "7361", "gate"})
        if (station.modelText.contains(code))
            return true;
    return false;
}

// Replaces the entries of a selector. Each entry carries its own name as a tool tip, set right
// after it is added, while its index is still count() - 1. A null box, from a cell of another
// kind, is passed over.
void fillNamed(QComboBox *box, const QStringList &names)
{
    if (!box)
        return;
    box->clear();
    for (const QString &name : names) {
        box->addItem(name);
        box->setItemData(box->count() - 1, name, Qt::ToolTipRole);
    }
}

}

// Fills the table with fixed or numbered device names in place of the station's own. The name
// lists are built once, since they are the same for all rows; each row is then appended, given its
// lists, filled from its record and, for some models, barred from streaming.
void ServerDialog::ShowStationChannelsDetailed()
{
    ServerInfo *station = SelectedStation();
    if (!station)
        return;
    ChannelArea &a = Channels();
    const bool hardware = station->stationType == 2 || isHardwareModel(*station);
    // Outputs begin with "NULL" and inputs do not, so "OUTPUT 1" stands at index 1 but "INPUT 1"
    // at index 0.
    QStringList inputs, outputs{QStringLiteral("NULL")};
    if (hardware) {
        inputs << QStringLiteral("ANALOG") << QStringLiteral("DIGITAL");
        outputs << QStringLiteral("ANALOG") << QStringLiteral("DIGITAL");
    } else {
        for (int i = 1; i <= station->inputDevices.size(); ++i)
            inputs << QStringLiteral("INPUT %1").arg(i);
        for (int i = 1; i <= station->outputDevices.size(); ++i)
            outputs << QStringLiteral("OUTPUT %1").arg(i);
    }
    const QList<quint64> ids = a.channelIds;
    for (quint64 id : ids) {
        // Every widget made here, without asking the station for its devices.
        const int row = AppendChannelRow(*station);
        // The selectors must be filled before ShowChannelRecord runs, because it selects a device
        // by searching the entries present at that time.
        fillNamed(qobject_cast<QComboBox *>(ChannelCell(row, InputColumn)), inputs);
        fillNamed(qobject_cast<QComboBox *>(ChannelCell(row, OutputColumn)), outputs);
        ShowChannelRecord(row, id, station->channels.value(id));
        QWidget *column4 = ChannelCell(row, StreamColumn);
        if (!column4)
            continue;
        // These are the hardware codes without 7361, which is handled below because its tool tip
        // differs. A model text holding both kinds ends up with the later tip.
        for (const char *code : {"7305", "7315", "gate"})
            if (station->modelText.contains(code)) {
                column4->setEnabled(false);
                column4->setToolTip(QStringLiteral("Streaming Disabled"));
            }
        if (station->modelText.contains("7361")) {
            column4->setEnabled(false);
            column4->setToolTip(QStringLiteral("GPIO Settings"));
        }
    }
}

// Puts one station record into an existing row. A row without a name field is left untouched, as
// that field also carries the channel's id; the other cells are optional and are skipped when they
// hold a different widget.
void ServerDialog::ShowChannelRecord(int row, quint64 id, const ChannelInfo &record)
{
    ChannelArea &a = Channels();
    QLineEdit *name = ChannelNameField(row);
    if (!name)
        return;
    const QString text = QString::fromLatin1(record.name);
    name->setText(text);
    // Sets the name the row stands for along with the visible text, so that a later edit of the
    // field can be told from the name in the record.
    SetChannelName(name, text);
    name->setProperty("ChannelID", QVariant::fromValue<qulonglong>(id));
    if (record.state == ChannelInfo::Dead)
        name->setStyleSheet(QStringLiteral("background-color: white; border:3px solid red; background-color:0; "));
    if (auto *play = qobject_cast<QToolButton *>(ChannelCell(row, PlayColumn))) {
        static const QHash<int, std::pair<const char *, const char *>> looks = {
            {ChannelInfo::Running, {"<", "Stop"}},
            {ChannelInfo::Stopped, {"4", "Play"}},
            {ChannelInfo::Dead, {"4", "Dead"}},
            {ChannelInfo::Recovering, {"<", nullptr}},
        };
        // A state outside the table, such as the 0 of a default record, gives two nulls and leaves
        // the button as it was. Recovering changes the text but keeps the tool tip.
        const auto look = looks.value(record.state, {nullptr, nullptr});
        if (look.first)
            play->setText(QLatin1String(look.first));
        if (look.second)
            play->setToolTip(QLatin1String(look.second));
    }
    for (auto [column, device] : {std::pair{int(InputColumn), record.inputDevice},
                                  std::pair{int(OutputColumn), record.outputDevice}})
        if (auto *box = qobject_cast<QComboBox *>(ChannelCell(row, column)))
            box->setCurrentIndex(box->findText(QString::fromLatin1(device), Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (auto *box = qobject_cast<QComboBox *>(ChannelCell(row, ProfileColumn)))
        box->setCurrentIndex(box->findText(QString::fromLatin1(record.profile), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Kept as text beside the table for OpenTonemillScreenForRow; index 1, for example, becomes
    // "44100".
    a.RowSampleRates[row] = ChannelRates::TextOf(record.sampleRateIndex);
    auto show = [](QLineEdit *field, float value, const char *unit) {
        if (!field)
            return;
        // Rounded to one decimal for display: a delay of 1.26 shows as "1.3" with the tool tip
        // "1.3 secs". The record itself keeps the full value.
        const QString t = QString::asprintf("%.1f", double(value));
        field->setText(t);
        field->setToolTip(t + QLatin1String(unit));
    };
    show(qobject_cast<QLineEdit *>(ChannelCell(row, DelayColumn)), record.delay, " secs");
    show(qobject_cast<QLineEdit *>(ChannelCell(row, PrescaleColumn)), record.prescale, " dB");
}

quint32 ServerDialog::GetRandomNumber()
{
    // Draws from the whole 32-bit range, so 0 is a possible result.
    return QRandomGenerator::global()->generate();
}
