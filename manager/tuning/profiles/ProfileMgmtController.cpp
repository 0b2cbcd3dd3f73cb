/*
 * Runs the profile management dialog: it fills the station and profile tables, follows background
 * workers by timer, and merges a loaded archive into the custom-profile file. CreateDialog has to
 * come first, since it makes the form and the timers. A timer slot then waits for its worker to
 * end, prepares a profile list and opens the dialog. m_viewMode selects layout and data: 1 stands
 * for the profiles of one chosen station, other values for the local ones. Station rows, check
 * boxes and m_stationStatuses share the index of Stations().serverList, so their order must stay
 * the same.
 */
#include "ProfileMgmtController.h"

#include "BlockingWait.h"
#include "ChannelArea.h"
#include "DialogSeam.h"
#include "ManageProfilesUi.h"
#include "ProfileArchive.h"
#include "ServiceClient.h"
#include "WaitSign.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "TuningRequests.h"
#include "WindowDrag.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTimer>
#include <QtEndian>

// A QPointer turns null when its action is destroyed. CreateDialog connects only the actions
// present when it runs, so one assigned later stays unconnected.
QPointer<QAction> g_pSynchProfilesAction;
QPointer<QAction> g_pSelectStationsAction;

namespace {

enum { ProfileMessage = 20 };

// The texts are compared exactly, including case. `retrying` decides whether "Re-Trying" counts as
// busy: RefreshStationStatuses passes true, BuildStationRows false.
bool busyStatus(const QString &status, bool retrying)
{
    return status == QLatin1String("Connecting") || status == QLatin1String("Synchronising")
           || status == QLatin1String("updating") || (retrying && status == QLatin1String("Re-Trying"));
}

QFont buttonFont()
{
    QFont f;
    f.setPointSize(13);
    return f;
}

// `opened` lets the caller tell an empty file from one that could not be opened, as both return no
// bytes.
QByteArray readAll(const QString &path, bool *opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly);
    return *opened ? file.readAll() : QByteArray();
}

}

// The version probe reports through this callback, so its results pass the index check in
// SetStationStatus.
ProfileMgmtController::ProfileMgmtController()
    : m_versionProbe(this, [this](int index, const QString &status) { SetStationStatus(index, status); }),
      m_profileListing(this), m_synchWorker(this)
{
}

ProfileMgmtController::~ProfileMgmtController()
{
    // The workers end before the statuses they write go.
    m_synchWorker.StopThread();
    m_deleteWorker.StopThread();
    m_profileListing.StopThread();
    m_versionProbe.StopThread();
    m_serverInfoWorker.StopThread();
}

// Makes the form, connects its buttons and creates the three timers. The timers are children of
// this object and are not started here.
void ProfileMgmtController::CreateDialog()
{
    m_form = std::make_unique<ManageProfilesUi>();
    ManageProfilesUi &f = *m_form;
    if (g_pSynchProfilesAction)
        connect(g_pSynchProfilesAction, &QAction::triggered, this, &ProfileMgmtController::SynchProfilesOnAllStations);
    if (g_pSelectStationsAction)
        connect(g_pSelectStationsAction, &QAction::triggered, this, &ProfileMgmtController::SelectStations);
    connect(f.ProfileSelectAllCheckBox, &QCheckBox::stateChanged, this, &ProfileMgmtController::SelectAllProfiles);
    connect(f.SynchToolButton, &QToolButton::clicked, this, &ProfileMgmtController::ShowProfiles);
    connect(f.DeleteProfileToolButton, &QToolButton::clicked, this,
            &ProfileMgmtController::DeleteProfilesOnAllStations);
    connect(f.viewChngToolButton, &QToolButton::clicked, this,
            &ProfileMgmtController::ShowCompactProfileManagementView);
    connect(f.CloseToolButton, &QToolButton::clicked, this, &ProfileMgmtController::closeProfileMgmtDialog);
    m_deleteTimer = new QTimer(this);
    m_synchTimer = new QTimer(this);
    m_stationTimer = new QTimer(this);
    connect(m_deleteTimer, &QTimer::timeout, this, &ProfileMgmtController::deleteProfileTimerSlot);
    connect(m_synchTimer, &QTimer::timeout, this, &ProfileMgmtController::SynchProfilesOnAllStationsSlot);
    connect(m_stationTimer, &QTimer::timeout, this, &ProfileMgmtController::DeleteStationProfileSlot);
}

// Reads the option from the object whose signal is being handled, so it works only within a slot's
// call chain. When a timer slot opens the dialog, the sender is that timer and its own
// "SynchOption" property counts. With no sender or no such property the result is empty.
QString ProfileMgmtController::senderOption() const
{
    const QObject *s = sender();
    return s ? s->property("SynchOption").toString() : QString();
}

void ProfileMgmtController::SetStationStatus(int index, const QString &status)
{
    if (index < 0 || index >= Stations().serverList.size())
        return;
    // Fills the gap up to the index with empty statuses: with 2 entries and index 4, three are
    // appended before entry 4 is set.
    while (m_stationStatuses.size() <= index)
        m_stationStatuses.append(QString());
    m_stationStatuses[index] = status;
    if (m_form)
        RefreshStationStatuses();
}

void ProfileMgmtController::ShowProfileManagementDialog()
{
    if (!m_form)
        return;
    ManageProfilesUi &f = *m_form;
    const QString option = senderOption();
    f.ProfileMngmtButtonGroupBox->setGeometry(0, 330, 351, 41);
    f.ProfileMngmtButtonGroupBox->show();
    if (m_viewMode == 1) {
        f.StationsGroupBox->hide();
        f.ProfilesGroupBox->show();
        f.dialog->setGeometry(370, 30, 356, 410);
        f.BaseGroupBox->resize(351, 377);
    } else {
        f.StationsGroupBox->setGeometry(5, 377, 341, 221);
        f.ErrorLabel->setGeometry(5, 603, 341, 21);
        f.ProfilesGroupBox->show();
        f.dialog->setGeometry(370, 30, 356, 663);
        f.BaseGroupBox->resize(351, 631);
        // Only this layout shows the stations next to the profiles; in view mode 1 their box is
        // hidden and the rows need no rebuild.
        BuildStationRows();
    }
    BuildProfileRows();
    // If the box was checked, this emits stateChanged and so runs SelectAllProfiles on the rows
    // just built.
    f.ProfileSelectAllCheckBox->setChecked(false);
    // "ArchiveProfiles" shows the archive box and hides both delete and the view switch,
    // "LoadProfiles" hides only the view switch, and other options leave both buttons visible.
    const bool archive = option == QLatin1String("ArchiveProfiles");
    const bool load = option == QLatin1String("LoadProfiles");
    f.ArchiveGroupBox->setVisible(archive);
    f.DeleteProfileToolButton->setVisible(!archive);
    f.SynchToolButton->hide();
    f.viewChngToolButton->setVisible(!archive && !load);
    // Loading comes after BuildProfileRows because it appends rows to the finished table, and
    // before the dialog is run so that the merged profiles are already in it.
    if (load)
        LoadProfileArchive();
    DialogSeam::exec(f.dialog, QStringLiteral("Profile Management"));
}

void ProfileMgmtController::ShowStationSelectionView()
{
    if (!m_form)
        return;
    ManageProfilesUi &f = *m_form;
    // The main window's channel area goes while the stations are chosen.
    if (g_StartScreenUi.channelsFrame)
        g_StartScreenUi.ShowChannelsArea(false);
    // Statuses of an earlier selection are dropped and replaced by one empty entry per station.
    m_stationStatuses.clear();
    // This must be set before BuildStationRows, which adds check boxes only in mode 1. It also
    // makes BuildProfileRows show m_stationProfiles afterwards.
    m_viewMode = 1;
    f.SynchToolButton->setText(QStringLiteral("show profiles"));
    for (int i = 0; i < Stations().serverList.size(); ++i)
        m_stationStatuses.append(QString());
    const QString option = senderOption();
    f.StationsGroupBox->setGeometry(5, 10, 341, 221);
    // Deleting needs one station to be picked first, so this layout keeps the button box with
    // "show profiles". The other layout hides the buttons and leaves room for the error label
    // instead.
    if (option == QLatin1String("DeleteProfileSelectedStations")) {
        f.ProfileMngmtButtonGroupBox->setGeometry(0, 231, 351, 41);
        f.ProfileMngmtButtonGroupBox->show();
        f.ArchiveGroupBox->hide();
        f.DeleteProfileToolButton->hide();
        f.viewChngToolButton->hide();
        f.SynchToolButton->show();
        f.SynchToolButton->setEnabled(true);
        f.StationsGroupBox->show();
        f.ProfilesGroupBox->hide();
        f.ErrorLabel->hide();
        f.dialog->setGeometry(370, 30, 356, 304);
        f.BaseGroupBox->resize(351, 272);
    } else {
        f.ErrorLabel->setGeometry(5, 231, 341, 21);
        f.ProfileMngmtButtonGroupBox->hide();
        f.StationsGroupBox->show();
        f.ProfilesGroupBox->hide();
        f.dialog->setGeometry(370, 30, 356, 286);
        f.BaseGroupBox->resize(351, 255);
    }
    BuildStationRows();
    if (option == QLatin1String("SynchProfileAllStations"))
        SelectAllStations();
    DialogSeam::exec(f.dialog, QStringLiteral("Profile Management"));
}

// Appends one profile to the table. `row` must be the current row count, because setRowCount(row +
// 1) would cut off later rows if it were smaller. The table takes ownership of the items and the
// check box.
void ProfileMgmtController::addProfileRow(int row, const ProfileListEntry &entry, int nameWidth)
{
    QTableWidget *table = m_form->ProfileTable;
    table->setRowCount(row + 1);
    auto *name = new QTableWidgetItem(entry.name);
    if (entry.onAir)
        name->setForeground(QColor(0, 0, 255));
    table->setItem(row, 1, name);
    table->setItem(row, 2, new QTableWidgetItem(entry.onAir ? QStringLiteral("On Air") : QStringLiteral("Not On Air")));
    table->setRowHeight(row, 20);
    table->setColumnWidth(0, 20);
    table->setColumnWidth(1, nameWidth);
    table->setColumnWidth(2, 51);
    auto *box = new QCheckBox;
    // A profile on air cannot be ticked by the user, and SelectAllProfiles passes over disabled
    // boxes when it ticks.
    box->setEnabled(!entry.onAir);
    // Rows beyond the array still get a box, but it is not recorded and SelectAllProfiles does not
    // reach it.
    if (row < ManageProfilesUi::MaxProfileRows)
        m_form->profileChecks[size_t(row)] = box;
    table->setCellWidget(row, 0, box);
}

void ProfileMgmtController::BuildProfileRows()
{
    if (!m_form)
        return;
    const QVector<ProfileListEntry> &list = m_viewMode == 1 ? m_stationProfiles : m_localProfiles;
    QTableWidget *table = m_form->ProfileTable;
    // Rows keep the list's order: sorting would move them away from their entries.
    table->setSortingEnabled(false);
    table->clearContents();
    table->setRowCount(0);
    for (int i = 0; i < list.size() && i < ManageProfilesUi::MaxProfileRows; ++i)
        addProfileRow(i, list.at(i), 240);
    // This count limits the loops in SelectAllProfiles and FindListedProfile, so it has to be
    // renewed whenever rows are added.
    m_profileRowCount = table->rowCount();
    ShowProfileCount(QString::number(m_profileRowCount) + QStringLiteral(" Profiles"));
}

// Rebuilds the station table from scratch, which loses the ticks. RefreshStationStatuses is the
// way to change only the status texts and buttons.
void ProfileMgmtController::BuildStationRows()
{
    if (!m_form)
        return;
    ManageProfilesUi &f = *m_form;
    QTableWidget *table = f.StationTable;
    table->setSortingEnabled(false);
    const QList<ServerInfo> &list = Stations().serverList;
    table->setRowCount(0);
    for (int i = 0; i < list.size() && i < ManageProfilesUi::MaxStationRows; ++i) {
        // A box from an earlier build is deleted at once, so the array does not go on referring to
        // an old row. In modes other than 1 the entry then stays null. Deleting null does nothing,
        // so no test is needed.
        delete f.stationChecks[size_t(i)].data();
        f.stationChecks[size_t(i)] = nullptr;
        // value() gives an empty status when the list is shorter than the station list.
        const QString status = m_stationStatuses.value(i);
        table->setRowCount(i + 1);
        table->setItem(i, 1, new QTableWidgetItem(QString::fromLatin1(list.at(i).stationId) + QLatin1Char(':')
                                                  + list.at(i).address));
        table->setItem(i, 2, new QTableWidgetItem(status));
        table->setRowHeight(i, 20);
        const int widths[] = {20, 200, 79, 19};
        for (int c = 0; c < 4; ++c)
            table->setColumnWidth(c, widths[c]);
        auto *button = new QToolButton;
        button->setStyleSheet(QStringLiteral("border:0px; background-color:white;"));
        // The buttons of all rows share one slot; this property records the row each belongs to.
        button->setProperty("RowIndex", i);
        if (busyStatus(status, false)) {
            button->setFont(buttonFont());
            button->setText(QStringLiteral("X"));
            button->setToolTip(QStringLiteral("Cancel"));
        }
        connect(button, &QToolButton::clicked, this, &ProfileMgmtController::SynchCancel);
        f.stationButtons[size_t(i)] = button;
        table->setCellWidget(i, 3, button);
        if (m_viewMode == 1) {
            auto *box = new QCheckBox;
            f.stationChecks[size_t(i)] = box;
            table->setCellWidget(i, 0, box);
            connect(box, &QCheckBox::stateChanged, this, &ProfileMgmtController::UpdateDeleteStation);
        }
    }
    m_stationRowCount = table->rowCount();
}

// Updates status texts and cancel buttons in place, so ticked stations stay ticked. It is called
// on each status change and by the timer slots while their worker runs.
void ProfileMgmtController::RefreshStationStatuses()
{
    if (!m_form)
        return;
    for (int i = 0; i < m_stationRowCount && i < ManageProfilesUi::MaxStationRows; ++i) {
        const QString status = m_stationStatuses.value(i);
        if (QTableWidgetItem *item = m_form->StationTable->item(i, 2))
            item->setText(status);
        if (QToolButton *button = m_form->stationButtons[size_t(i)]) {
            const bool busy = busyStatus(status, true);
            button->setFont(buttonFont());
            button->setText(busy ? QStringLiteral("X") : QStringLiteral(" "));
            button->setToolTip(busy ? QStringLiteral("Cancel") : QString());
        }
    }
}

void ProfileMgmtController::ShowProfileCount(const QString &text)
{
    m_form->ProfileNumLabel->setStyleSheet(QStringLiteral("font: bold 12px;color:rgb(51, 0, 0);"));
    m_form->ProfileNumLabel->setText(text);
}

void ProfileMgmtController::ShowErrorText(const QString &text)
{
    m_form->ErrorLabel->setStyleSheet(QStringLiteral("font: 12px;color:rgb(255, 0, 0);"));
    m_form->ErrorLabel->setText(text);
}

void ProfileMgmtController::ShowSuccessText(const QString &text)
{
    m_form->ErrorLabel->setStyleSheet(QStringLiteral("font: 12px;color:rgb(0, 170, 0);"));
    m_form->ErrorLabel->setText(text);
}

// Negative input counts as 0; 3 gives a pause value of 3000.
void ProfileMgmtController::WaitSeconds(int n)
{
    BlockingWait::Pause(qMax(0, n) * 1000);
}

// Ends the synchronising, deleting and listing workers and their timers before the dialog closes.
// The version probe and the server info worker are left running; the destructor stops those.
void ProfileMgmtController::closeProfileMgmtDialog()
{
    if (m_synchWorker.isRunning())
        m_synchWorker.StopThread();
    if (m_deleteWorker.isRunning())
        m_deleteWorker.StopThread();
    if (m_profileListing.isRunning())
        m_profileListing.StopThread();
    // The pointers are tested because the timers exist only after CreateDialog.
    for (QTimer *t : {m_deleteTimer, m_synchTimer, m_stationTimer})
        if (t && t->isActive())
            t->stop();
    if (m_form)
        m_form->dialog->close();
}

void ProfileMgmtController::deleteProfileTimerSlot() {}
void ProfileMgmtController::SynchProfilesOnAllStations() {}

// Collects the profile names on the channels of one station, or of all stations when the index is
// negative. An index past the end gives an empty list. Duplicates are kept, which does not matter
// to the callers, as they only ask whether a name is contained.
QStringList ProfileMgmtController::profilesInUse(int stationIndex) const
{
    QStringList names;
    const QList<ServerInfo> &list = Stations().serverList;
    for (int i = 0; i < list.size(); ++i)
        if (stationIndex < 0 || i == stationIndex)
            for (const ChannelInfo &c : list.at(i).channels)
                names.append(QString::fromLatin1(c.profile));
    return names;
}

// While the synchronising worker runs, each tick only refreshes the statuses. Once it has ended,
// the local list is read anew from the custom-profile file and the dialog is shown.
void ProfileMgmtController::SynchProfilesOnAllStationsSlot()
{
    if (m_synchWorker.isRunning()) {
        RefreshStationStatuses();
        return;
    }
    const QStringList inUse = profilesInUse(-1);
    m_localProfiles.clear();
    bool opened = false;
    const QByteArray bytes = readAll(CustomProfilesPath(), &opened);
    // If the file cannot be opened the list stays empty, and the dialog still appears.
    if (opened)
        for (const ProfileFile::Record &r : ProfileFile::Decode(bytes).records) {
            const QString name = QString::fromLatin1(r.Name());
            m_localProfiles.append({name, inUse.contains(name), r});
        }
    ShowProfileManagementDialog();
    if (m_synchTimer)
        m_synchTimer->stop();
}

void ProfileMgmtController::DeleteStationProfileSlot()
{
    if (m_profileListing.isRunning()) {
        RefreshStationStatuses();
        return;
    }
    // A status may have changed since the last tick that saw the worker running, so the rows are
    // refreshed once more before the result is judged.
    RefreshStationStatuses();
    // An index outside the status list gives an empty text and so counts as not connected. The
    // button is enabled again and the timer stopped, which lets the user try another station.
    if (m_stationStatuses.value(m_selectedStationIndex) != QLatin1String("Connected")) {
        if (m_form)
            m_form->SynchToolButton->setEnabled(true);
        if (m_stationTimer)
            m_stationTimer->stop();
        return;
    }
    // Only the chosen station's channels count here: a profile on air solely at another station
    // keeps its check box enabled.
    const QStringList inUse = profilesInUse(m_selectedStationIndex);
    for (ProfileListEntry &e : m_stationProfiles)
        e.onAir = inUse.contains(e.name);
    if (m_form)
        m_form->SynchToolButton->setEnabled(true);
    ShowProfileManagementDialog();
    if (m_stationTimer)
        m_stationTimer->stop();
}

void ProfileMgmtController::DeleteCancel()
{
    if (m_deleteTimer)
        m_deleteTimer->stop();
    SynchProfilesOnAllStations();
}

void ProfileMgmtController::ShowProfiles() {}

// Makes the station check boxes exclusive and records the choice. With station 3 chosen and 1
// newly ticked, the loop meets box 1, selects it and clears box 3, which is then skipped as
// unchecked. With 1 chosen and 3 ticked, it first selects 1, then replaces it by 3 and clears box
// 1.
void ProfileMgmtController::UpdateDeleteStation(int state)
{
    if (!m_form)
        return;
    // The station chosen before loses its status text here; the table shows this at the next
    // refresh.
    if (m_previousStationIndex >= 0 && m_previousStationIndex < m_stationStatuses.size())
        m_stationStatuses[m_previousStationIndex].clear();
    if (state == Qt::Checked) {
        const QList<ServerInfo> &list = Stations().serverList;
        int selected = m_selectedStationIndex;
        for (int i = 0; i < list.size() && i < ManageProfilesUi::MaxStationRows; ++i) {
            QCheckBox *box = m_form->stationChecks[size_t(i)];
            if (!box || !box->isChecked())
                continue;
            selected = i;
            if (m_previousStationIndex >= 0 && m_previousStationIndex != i) {
                if (QCheckBox *previous = m_form->stationChecks[size_t(m_previousStationIndex)]) {
                    // Without the blocker, clearing the box would enter this slot again with the
                    // unchecked state and reset the selection in the middle of the loop.
                    const QSignalBlocker quiet(previous);
                    previous->setChecked(false);
                }
            }
        }
        m_selectedStationIndex = selected;
        m_selectedStation = QString::fromLatin1(list.value(selected).stationId);
        m_previousStationIndex = selected;
    } else {
        // m_selectedStationIndex keeps its old value, so only the cleared id and the index -1 tell
        // that nothing is chosen.
        m_selectedStation.clear();
        m_previousStationIndex = -1;
    }
}

void ProfileMgmtController::ShowCompactProfileManagementView()
{
    ManageProfilesUi &f = *m_form;
    // A checkable button changes its state before clicked is emitted, so this is already the new
    // view.
    const bool tall = f.viewChngToolButton->isChecked();
    f.dialog->setGeometry(370, 30, 356, tall ? 664 : 410);
    f.BaseGroupBox->resize(351, tall ? 631 : 377);
    f.viewChngToolButton->setIcon(QIcon(tall ? QStringLiteral(":/images/collapse.png")
                                             : QStringLiteral(":/images/expand.png")));
}

// Ticking skips the disabled boxes of profiles on air, whereas unticking clears each box whatever
// its state. A partially checked state counts as unticking.
void ProfileMgmtController::SelectAllProfiles()
{
    const bool all = m_form->ProfileSelectAllCheckBox->checkState() == Qt::Checked;
    for (int i = 0; i < m_profileRowCount && i < ManageProfilesUi::MaxProfileRows; ++i)
        if (QCheckBox *box = m_form->profileChecks[size_t(i)])
            if (!all || box->isEnabled())
                box->setChecked(all);
}

void ProfileMgmtController::SelectAllStations() {}
void ProfileMgmtController::SynchProfiles() {}
void ProfileMgmtController::SaveProfilesOnAllStations() {}
void ProfileMgmtController::DeleteProfilesOnAllStations() {}
void ProfileMgmtController::CreateProfileArchive() {}

void ProfileMgmtController::SelectStations()
{
    ShowStationSelectionView();
}

void ProfileMgmtController::SynchCancel() {}
void ProfileMgmtController::SynchReTry() {}

// Returns the row of the first local profile with the record's name, or -1. Both limits are needed
// because the row count and the list can differ in length.
int ProfileMgmtController::FindListedProfile(const ProfileFile::Record &record) const
{
    const QString name = QString::fromLatin1(record.Name());
    for (int i = 0; i < m_profileRowCount && i < m_localProfiles.size(); ++i)
        if (m_localProfiles.at(i).name == name)
            return i;
    return -1;
}

// Merges a chosen archive twice: into the list on screen and, through WriteMergedProfileFile, into
// the file. Cancelling the file dialog or failing to open the file ends it with nothing changed.
void ProfileMgmtController::LoadProfileArchive()
{
    const QString chosen = DialogSeam::openFileName(this, QStringLiteral("load archive file"),
                                                    ProfileArchive::ArchiveFolder(), QStringLiteral("*.arv"));
    if (chosen.isEmpty())
        return;
    bool opened = false;
    const QByteArray bytes = readAll(chosen, &opened);
    if (!opened)
        return;
    // A cut archive is not rejected: the records that could be read are merged, and its problem
    // text is kept for the error label.
    const ProfileArchive::Contents archive = ProfileArchive::Decode(bytes);
    QString problem = archive.problem;

    // The list follows the same merge as the file: a newer copy replaces the
    // record in its row, a new name gets a row of its own.
    QVector<ProfileFile::Record> listed;
    for (const ProfileListEntry &e : qAsConst(m_localProfiles))
        listed.append(e.record);
    const ProfileArchive::MergeResult merged = ProfileArchive::Merge(listed, archive.records);
    // Merge replaces in place and appends only at the end, so these positions are valid in
    // m_localProfiles too. The name is the same, so the table row needs no change.
    for (int i : merged.replaced)
        if (i >= 0 && i < m_localProfiles.size())
            m_localProfiles[i].record = listed.at(i);
    // With 10 local profiles and 3 new names, `listed` has 13 records and 10 to 12 get entries and
    // rows.
    for (int i = m_localProfiles.size(); i < listed.size(); ++i) {
        const ProfileListEntry entry{QString::fromLatin1(listed.at(i).Name()), false, listed.at(i)};
        m_localProfiles.append(entry);
        if (m_form)
            addProfileRow(m_form->ProfileTable->rowCount(), entry, 200);
    }
    if (m_form)
        m_profileRowCount = m_form->ProfileTable->rowCount();
    // Only one message is shown, and a later one replaces an earlier: a failed write outranks
    // refused profiles, which outrank a damaged archive.
    if (merged.refused > 0)
        problem = QStringLiteral("%1 profiles were not added: at most %2 are kept.").arg(merged.refused).arg(int(MaxProfiles));

    QString error;
    // The archive's own records are passed, not `listed`, because the file is read again and
    // merged on its own.
    if (!WriteMergedProfileFile(archive.records, &error))
        problem = error;
    if (m_form && !problem.isEmpty())
        ShowErrorText(problem);
    SynchProfilesOnAllStations();
}

bool ProfileMgmtController::WriteMergedProfileFile(const QVector<ProfileFile::Record> &records, QString *error)
{
    bool opened = false;
    const QByteArray bytes = readAll(CustomProfilesPath(), &opened);
    const ProfileFile::Contents file = ProfileFile::Decode(bytes);
    // Writing back a file that was only partly decoded would lose the records that could not be
    // read, so a cut file is left untouched.
    if (file.cut) {
        *error = QStringLiteral("\"CustomProfiles.jux\" is damaged (%1); the archive is not merged into it.")
                     .arg(file.problem);
        return false;
    }
    QVector<ProfileFile::Record> merged = file.records;
    ProfileArchive::Merge(merged, records);
    // The new content replaces the file only at commit, so a failed or short write keeps the old
    // profiles.
    QSaveFile out(CustomProfilesPath());
    const QByteArray encoded = ProfileFile::Encode(merged);
    if (!out.open(QIODevice::WriteOnly) || out.write(encoded) != encoded.size() || !out.commit()) {
        *error = QStringLiteral("\"CustomProfiles.jux\" could not be written: ") + out.errorString();
        return false;
    }
    return true;
}

// Sends a station the custom-profile file's time and a profile name, and returns true only if the
// message was sent and an acknowledgement received. An index outside the station list returns
// false before the file is touched.
bool ProfileMgmtController::SendStationProfileMessage(const QByteArray &name, int stationIndex)
{
    const QList<ServerInfo> &list = Stations().serverList;
    if (stationIndex < 0 || stationIndex >= list.size())
        return false;
    const ServerInfo &station = list.at(stationIndex);
    {
        // Opening for appending makes an empty file when none is there.
        QFile file(CustomProfilesPath());
        file.open(QIODevice::ReadWrite | QIODevice::Append);
    }
    // Taken after the open above, so that a file made just now already has a time to read.
    const quint64 fileTime = TuningRequests::FileTimeOf(CustomProfilesPath());
    QByteArray payload(8, '\0');
    // High half first, each half big-endian, which equals one big-endian 64-bit number:
    // 0x0102030405060708 becomes the bytes 01 to 08 in order. The name field follows at offset 8.
    qToBigEndian<quint32>(quint32(fileTime >> 32), payload.data());
    qToBigEndian<quint32>(quint32(fileTime), payload.data() + 4);
    payload += FixedText::Field(name, 64);
    // The lambda writes this by reference, so it must have finished before the value is returned.
    // Port, address and id are captured by value, so the exchange does not read them through the
    // station list.
    bool accepted = false;
    // The exchange runs beside the window, which shows that it waits.
    WaitSign::runBlocking([&, port = station.messagePort, address = station.address, stationId = station.stationId] {
        ServiceClient client;
        // The acknowledgement that counts is the one of the station the message went to.
        if (!client.Init(port, address, stationId) || !client.Connect())
            return;
        quint32 value = 0;
        accepted = client.Send(StationMessage::Build(ProfileMessage, stationId, payload)) && client.RecvAck(&value);
        client.Close();
    });
    return accepted;
}

void ProfileMgmtController::mousePressEvent(QMouseEvent *event)
{
    if (!PressStartsWindowDrag(this, event))
        return;
    // The press position inside the window is kept as the grip point for mouseMoveEvent.
    m_dragOrigin = event->pos();
    m_dragging = true;
}

void ProfileMgmtController::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void ProfileMgmtController::mouseMoveEvent(QMouseEvent *event)
{
    // Keeps the grip point under the cursor: pressed at (20, 10) and moved to (520, 310) on the
    // screen, the window goes to (500, 300). Without the flag, a press that PressStartsWindowDrag
    // turned down would move the window as well.
    if (m_dragging)
        move(event->globalPos() - m_dragOrigin);
}
