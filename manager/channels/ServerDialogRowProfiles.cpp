// The profile selector of each channel row, and the services that keep the
// selectors in step with the tuning screen's profile file.

#include "ui_StartScreenDialog.h"

#include "ChannelArea.h"
#include "ChannelRequests.h"
#include "ChannelRowWidgets.h"
#include "DialogSeam.h"
#include "PlainText.h"
#include "ServerDialog.h"
#include "ServiceClient.h"
#include "WaitSign.h"
#include "StartScreenUi.h"
#include "StationLists.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Gives null for a missing cell or one that holds another kind of widget, so callers test one
// pointer for both cases.
QComboBox *selectorOf(const ServerDialog *w, QWidget *cell)
{
    Q_UNUSED(w)
    return qobject_cast<QComboBox *>(cell);
}

// The tip is attached to the entry just added, hence count() - 1, which is right only directly
// after addItem.
void addEntry(QComboBox *box, const QByteArray &name)
{
    const QString text = QString::fromLatin1(name);
    box->addItem(text);
    box->setItemData(box->count() - 1, PlainText::Shown(text), Qt::ToolTipRole);
}

// True only when both halves hold: one of the three model texts and a 24 profile name. "Custom-24
// A" is caught on a 7315 but not on a 7361. The comparison respects case.
bool twentyFourBand(const ServerInfo &station, const QString &profile)
{
    return (station.modelText.contains("7315") || station.modelText.contains("7305")
            || station.modelText.contains("gate"))
        && (profile.contains(QLatin1String("Preset-24")) || profile.contains(QLatin1String("Custom-24")));
}

void profileMessage(QWidget *parent, const QRect &geometry, const QString &text, const QRect &label,
                    const QRect &button)
{
    auto *notice = new ChannelNotice(parent, geometry, text, label);
    notice->AddButton(QStringLiteral("OK"), button);
    DialogSeam::exec(notice, text);
}

}

// The order made here is relied on throughout this code: factory presets first, custom profiles
// after them. Custom profile k therefore sits at index k + FactoryPresetCount. Entries are
// appended, so the box must be empty, as it is in a new row.
void ServerDialog::FillProfileSelector(int row)
{
    auto *box = selectorOf(this, ChannelCell(row, ProfileColumn));
    if (!box)
        return;
    const ChannelArea &a = Channels();
    // Both limits are needed, as the count is kept apart from the list and could exceed its size.
    for (int k = 0; k < a.FactoryPresetCount && k < a.FactoryPresets.size(); ++k)
        addEntry(box, a.FactoryPresets.at(k));
    box->setToolTip(PlainText::Shown(box->currentText()));
    for (const QByteArray &name : ReadCustomProfileNames())
        addEntry(box, name);
}

// Handles a profile chosen by the user. A row without a channel just keeps the choice on screen;
// for a known channel the choice goes to its processing port and is then written to the station's
// record. A 24 profile on the models that twentyFourBand names is turned back before anything is
// sent.
void ServerDialog::OnProfileSelection()
{
    auto *box = qobject_cast<QComboBox *>(sender());
    ServerInfo *station = SelectedStation();
    if (!box || !station)
        return;
    ChannelArea &a = Channels();
    const int row = box->property("ROWNUM").toInt();
    const quint64 id = ChannelIdOfRow(row);
    // The name is sent and recorded as Latin-1, cut to 63 bytes.
    const QByteArray name = box->currentText().toLatin1().left(63);
    // With 20 factory presets, index 19 gives 0 and index 20, the first custom profile, gives 1.
    const quint8 custom = box->currentIndex() >= a.FactoryPresetCount ? 1 : 0;

    if (id == 0) {
        if (twentyFourBand(*station, box->currentText()))
            box->setCurrentIndex(0);
        box->setToolTip(PlainText::Shown(box->currentText()));
        return;
    }
    // A channel the station's map lacks has no processing port to ask.
    if (!station->channels.contains(id))
        return;
    // This is a copy. Changes to it reach the station's map only through the insert at the end, so
    // the early returns leave the record untouched.
    ChannelInfo record = station->channels.value(id);
    const QString recorded = QString::fromLatin1(record.profile);
    if (twentyFourBand(*station, box->currentText())) {
        // findText gives -1 when the recorded name is not in the box, which leaves the selector
        // without a current entry.
        box->setCurrentIndex(box->findText(recorded, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    // The client lives outside the exchange because its error number is still needed for the
    // message afterwards.
    ServiceClient client;
    bool connected = false;
    ChannelRequests::Result result;
    // The exchange runs beside the window, which shows that it waits.
    WaitSign::runBlocking([&, stationId = m_selectedStationId.toLatin1(), address = m_selectedAddress] {
        connected = ChannelRequests::Connect(client, address, record.processingPort, stationId);
        if (connected)
            result = ChannelRequests::SelectProfile(client, stationId, id, name, custom);
        client.Close();
    });
    if (!connected) {
        // The number is the system's own error number of the failed connect.
        DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                               QStringLiteral("Unable to connect to the preproc") + QString::number(client.LastError()));
        return;
    }
    if (result.outcome == ChannelRequests::Outcome::Refused && result.value == 6) {
        // The program does not know the profile: the channel keeps its own.
        box->setCurrentIndex(box->findText(recorded, Qt::MatchExactly | Qt::MatchCaseSensitive));
        box->setToolTip(PlainText::Shown(box->currentText()));
        profileMessage(this, QRect(370, 300, 200, 100), QStringLiteral("Profile not found"), QRect(30, 10, 200, 30),
                       QRect(70, 60, 50, 20));
        return;
    }
    // Any other answer, and none, records the choice.
    box->setToolTip(PlainText::Shown(box->currentText()));
    // The index is remembered so that ChangeProfileForTheChannel can put it back into the tuned
    // row's selector.
    a.TuningProfileIndex = box->currentIndex();
    record.customProfile = custom;
    record.profile = name;
    station->channels.insert(id, record);
}

// Sends the new profile to each running channel whose recorded profile equals the old name
// exactly, then moves that row's selector. The profile is sent as a custom one. A null name counts
// as an empty one.
void ServerDialog::ApplyProfileToRunningChannels(const char *matchName, const char *newName)
{
    ServerInfo *station = SelectedStation();
    if (!station)
        return;
    const QByteArray match(matchName ? matchName : "");
    const QByteArray replacement(newName ? newName : "");
    for (int row = 0; row < g_StartScreenUi.channelsDetailsTable->rowCount(); ++row) {
        const quint64 id = ChannelIdOfRow(row);
        if (id == 0)
            continue;
        const ChannelInfo record = station->channels.value(id);
        if (record.state != ChannelInfo::Running || record.profile != match)
            continue;
        // Each channel has its own processing port, so each gets its own connection. A failure is
        // reported and the loop goes on with the next row.
        ServiceClient client;
        bool connected = false;
        ChannelRequests::Result result;
        WaitSign::runBlocking([&, stationId = m_selectedStationId.toLatin1(), address = m_selectedAddress] {
            connected = ChannelRequests::Connect(client, address, record.processingPort, stationId);
            if (connected)
                result = ChannelRequests::SelectProfile(client, stationId, id, replacement, 1);
            client.Close();
        });
        if (!connected) {
            DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("Distributed Preproc"),
                                   QStringLiteral("Unable to connect to the preproc")
                                       + QString::number(client.LastError()));
            continue;
        }
        // With these two refusals the selector stays where it was. Any other result moves it to
        // the new name.
        if (result.outcome == ChannelRequests::Outcome::Refused && (result.value == 6 || result.value == 10))
            continue;
        if (auto *box = selectorOf(this, ChannelCell(row, ProfileColumn))) {
            box->setCurrentIndex(box->findText(QString::fromLatin1(replacement), Qt::MatchExactly | Qt::MatchCaseSensitive));
            box->setToolTip(PlainText::Shown(QString::fromLatin1(replacement)));
        }
    }
}

void ServerDialog::ApplyProfileNameChanges()
{
    const ChannelArea &a = Channels();
    // Old and new names are paired by index, and the shorter list sets the end: two old names with
    // one new name give a single change.
    for (int i = 0; i < a.ProfileNameChangesFrom.size() && i < a.ProfileNameChangesTo.size(); ++i)
        ApplyProfileToRunningChannels(a.ProfileNameChangesFrom.at(i).constData(), a.ProfileNameChangesTo.at(i).constData());
}

// Sets the tuned row's selector to the remembered index. No activated signal follows, so
// OnProfileSelection does not run and the station is not asked.
void ServerDialog::ChangeProfileForTheChannel()
{
    const ChannelArea &a = Channels();
    if (auto *box = selectorOf(this, ChannelCell(a.TuningRow, ProfileColumn))) {
        box->setCurrentIndex(a.TuningProfileIndex);
        box->setToolTip(PlainText::Shown(box->currentText()));
    }
}

// Brings the selectors up to date after a custom profile was added at the end of the list. The
// tuned row is rebuilt and moves to the new profile; the other rows gain one entry and keep their
// choice.
void ServerDialog::RefreshProfileCombo(const char *)
{
    const ChannelArea &a = Channels();
    ServerInfo *station = SelectedStation();
    for (int row = 0; row < g_StartScreenUi.channelsDetailsTable->rowCount(); ++row) {
        auto *box = selectorOf(this, ChannelCell(row, ProfileColumn));
        if (!box)
            continue;
        const QList<QByteArray> names = ReadCustomProfileNames();
        if (row != a.TuningRow) {
            // Saved and restored because adding to an empty selector would make the new entry
            // current.
            const int index = box->currentIndex();
            if (!names.isEmpty())
                addEntry(box, names.last());
            box->setCurrentIndex(index);
            continue;
        }
        box->clear();
        for (int k = 0; k < a.FactoryPresetCount && k < a.FactoryPresets.size(); ++k)
            addEntry(box, a.FactoryPresets.at(k));
        box->setToolTip(PlainText::Shown(box->currentText()));
        for (const QByteArray &name : names)
            addEntry(box, name);
        // The last entry is the newest custom profile: with 20 factory presets and 3 custom names
        // this is index 22. When there is a station, the name is also written to its record,
        // without an exchange.
        box->setCurrentIndex(box->count() - 1);
        box->setToolTip(PlainText::Shown(box->currentText()));
        if (station) {
            const quint64 id = ChannelIdOfRow(row);
            ChannelInfo record = station->channels.value(id);
            record.profile = box->currentText().toLatin1();
            record.customProfile = 1;
            station->channels.insert(id, record);
        }
    }
}

// Takes custom profile k out of every selector. Rows that use another profile keep it, since Qt
// moves the current index along with its entry; rows that use profile k are moved to a neighbour
// first.
void ServerDialog::ShiftProfileCombos(int k)
{
    const ChannelArea &a = Channels();
    // With 20 factory presets, custom profile 2 is entry 22.
    const int e = k + a.FactoryPresetCount;
    for (int row = 0; row < g_StartScreenUi.channelsDetailsTable->rowCount(); ++row) {
        auto *box = selectorOf(this, ChannelCell(row, ProfileColumn));
        if (!box)
            continue;
        const int index = box->currentIndex();
        if (index != e) {
            box->removeItem(e);
            continue;
        }
        // The substitute is chosen before the removal, so that Qt does not pick one itself. Entry
        // 22 falls back to 21, the custom profile before it; for the first custom profile the
        // choice is factory preset 0. Both lie below the removed entry, so the removal does not
        // shift them.
        box->setCurrentIndex(k == 0 ? 0 : index - 1);
        box->removeItem(e);
        // Only rows other than the tuned one are reported from here.
        if (row != a.TuningRow)
            NotifyChannelProfileChanged(row, box->currentText().toLatin1(),
                                        k == 0 ? 0 : box->currentIndex() - 1);
        box->setToolTip(PlainText::Shown(box->currentText()));
    }
}

// Returns true when no row has custom profile k selected, and false, after a message, at the first
// row that has. What counts is the selector's current entry, not the station's record.
bool ServerDialog::CheckProfileInUse(int k)
{
    const ChannelArea &a = Channels();
    for (int row = 0; row < g_StartScreenUi.channelsDetailsTable->rowCount(); ++row) {
        auto *box = selectorOf(this, ChannelCell(row, ProfileColumn));
        if (box && box->currentIndex() == k + a.FactoryPresetCount) {
            profileMessage(this, QRect(370, 300, 250, 100), QStringLiteral("Profile in use ,can not be deleted."),
                           QRect(30, 10, 300, 30), QRect(100, 60, 50, 20));
            return false;
        }
    }
    return true;
}
