// The channel rows of the main window's table: building a row after asking the
// station for its devices, the device selectors, the row refresh from the
// station's channel records, and the station queries of the channel area.

#include "ui_StartScreenDialog.h"

#include "ChannelArea.h"
#include "ChannelRequests.h"
#include "ChannelRowWidgets.h"
#include "DialogSeam.h"
#include "NetworkSettings.h"
#include "PlainText.h"
#include "ServerDialog.h"
#include "ServiceClient.h"
#include "WaitSign.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "VUMeter.h"

#include <QLineEdit>
#include <cmath>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <utility>

namespace {

constexpr int RowHeight = 25;
constexpr int WideDeviceColumn = 109;
constexpr int NarrowDeviceColumn = 102;
constexpr int WideRowLimit = 22;
const QString kWebdings = QStringLiteral("webdings");

// The row number is stored on the button itself, as "ROWNUM". One slot serves the buttons of all
// rows, and the slots shown here recover the row from the sender's property, so a control without
// it would count as row 0. With webdings on, the one-character text is drawn as a pictogram; the
// delete button passes false because its X is meant as a letter.
QToolButton *rowButton(const QString &text, const QString &tip, int row, bool webdings = true)
{
    auto *b = new QToolButton;
    b->setText(text);
    b->setToolTip(tip);
    QFont font = b->font();
    if (webdings)
        font.setFamily(kWebdings);
    font.setPointSize(13);
    b->setFont(font);
    b->setMinimumSize(22, 22);
    b->setStyleSheet(ChannelStyle::Button);
    b->setProperty("ROWNUM", row);
    return b;
}

void information(QWidget *parent, const QString &text)
{
    DialogSeam::messageBox(QMessageBox::Information, parent, QStringLiteral("ORVI Manager"), text);
}

// A level reading of the station on the meter's scale, truncated toward zero.
// A reading that is no number shows as silence; one far outside the scale
// becomes a level just outside it, which leaves the bars it cannot show as they
// were (a float too large for an int has no conversion).
int meterLevel(float reading)
{
    // The test for no number comes first because every comparison with NaN is false: it would pass
    // both limits below and reach the conversion to int.
    if (std::isnan(reading))
        return 0;
    // A reading of -96.5 gives -1 and one of 5000 gives 1000, so the conversion at the end sees
    // only values between those two limits.
    if (reading <= -1.0f)
        return -1;
    if (reading >= 1000.0f)
        return 1000;
    // Truncation goes toward zero from both sides: 37.9 becomes 37 and -0.7 becomes 0.
    return int(reading);
}

// The table is made for the five columns of the instance rows and scrolls only up
// and down; a channel row needs eleven, each in view at the window's width. Beside
// the device columns, each column is as narrow as its control and the form's
// heading above it allow. The columns beyond the form's five get an empty heading
// (without one the header shows the column's number).
void useChannelColumns(QTableWidget *t, int deviceWidth)
{
    using S = ServerDialog;
    // The columns are added by the first call only. Later calls find the count already right and
    // just set the widths again, so this may run for each new row.
    if (t->columnCount() != S::ChannelColumns) {
        const int first = t->columnCount();
        t->setColumnCount(S::ChannelColumns);
        for (int c = first; c < S::ChannelColumns; ++c)
            t->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    }
    // With device columns of 109 the widths add up to 664 pixels, with 102 to 650. A column made
    // wider here has to be paid for by another one if the row is to stay in view.
    const std::pair<int, int> widths[] = {
        {S::PlayColumn, 46},     {S::NameColumn, 76},   {S::InputColumn, deviceWidth}, {S::OutputColumn, deviceWidth},
        {S::StreamColumn, 38},   {S::DelayColumn, 41},  {S::PrescaleColumn, 51},       {S::ProfileColumn, 80},
        {S::FineTuneColumn, 30}, {S::MeterColumn, 54},  {S::DeleteColumn, 30}};
    for (const auto &w : widths)
        t->setColumnWidth(w.first, w.second);
}

// Entries are appended to whatever the box holds, so a caller that refills a box must clear it
// first. The first entry added to an empty box becomes the current one, without the activated
// signal that the device slots listen to.
void fillSelector(QComboBox *box, const QList<DeviceEntry> &devices, bool flagFilter, bool tips)
{
    for (const DeviceEntry &d : devices) {
        // With the filter on, a device whose flag is not 0 is left out, so an index in the box
        // need not equal the index in the device list.
        if (flagFilter && d.flag != 0)
            continue;
        const QString name = QString::fromLatin1(d.name);
        box->addItem(name);
        if (tips)
            box->setItemData(box->count() - 1, PlainText::Shown(name), Qt::ToolTipRole);
    }
    // Set once after the loop, when the current entry is settled; it is set even where the entries
    // get no tips of their own.
    box->setToolTip(PlainText::Shown(box->currentText()));
}

}

// The result is null for a row or column outside the table and for a cell without a widget.
// Callers that cannot be sure of the row therefore test it or go through qobject_cast, which
// passes null on.
QWidget *ServerDialog::ChannelCell(int row, int column) const
{
    return g_StartScreenUi.channelsDetailsTable->cellWidget(row, column);
}

QLineEdit *ServerDialog::ChannelNameField(int row) const
{
    return qobject_cast<QLineEdit *>(ChannelCell(row, NameColumn));
}

quint64 ServerDialog::ChannelIdOfRow(int row) const
{
    // Read as an integer: a floating-point reading would round ids above 2^53.
    const QLineEdit *name = ChannelNameField(row);
    // The answer is 0 both for a row without a name field and for a row whose channel has no id
    // yet. BuildChannelRow starts each row with 0, so callers treat 0 as "no channel on the
    // station".
    return name ? name->property("ChannelID").toULongLong() : 0;
}

// Creates the controls of row r, connects them and hands them to the table. The row and the eleven
// columns must exist before the call, as a widget set on a missing cell is not placed;
// AppendChannelRow sees to that order. Nothing is asked of the station here, and the device and
// profile selectors are still empty on return.
void ServerDialog::BuildChannelRow(int r, const ServerInfo &station)
{
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    ChannelArea &a = Channels();

    auto *meter = new VUMeter;
    meter->Setup();
    meter->SetLevel1(0);
    meter->SetLevel3(0);

    QToolButton *play = rowButton(QStringLiteral("@"), QStringLiteral("Configure"), r);
    connect(play, &QToolButton::clicked, this, &ServerDialog::Play);
    a.playButtons.append(play);

    // Plain selectors: unlike the profile selector, the wheel changes the device
    // and counts as a choice.
    auto *input = new QComboBox;
    input->setStyleSheet(ChannelStyle::Selector);
    input->setProperty("ROWNUM", r);
    // The signal activated comes only from a choice by the user, not from filling the box or from
    // setCurrentIndex. FillDeviceCombos can therefore refill the selectors without opening the
    // sample rate question for each row.
    connect(input, QOverload<int>::of(&QComboBox::activated), this, &ServerDialog::GetStatusOnInputDeviceSelection);
    auto *output = new QComboBox;
    output->setStyleSheet(ChannelStyle::Selector);
    output->setProperty("ROWNUM", r);
    connect(output, QOverload<int>::of(&QComboBox::activated), this, &ServerDialog::GetStatusOnOutputDeviceSelection);

    QToolButton *stream = rowButton(QString(QChar(0xC2)), QStringLiteral("Stream Settings"), r);
    // On these two models the same button opens a different settings panel, reached through
    // ConnectToWindow by the slot's name instead of by a member pointer.
    if (station.modelText.contains("7348") || station.modelText.contains("7315"))
        ConnectToWindow(stream, "clicked()", "OpenStreamingSettingsPanelHLS");
    else
        connect(stream, &QToolButton::clicked, this, &ServerDialog::OpenStreamingSettingsPanel);

    auto *delay = new QLineEdit(QStringLiteral("0.0"));
    // Four characters are just enough for the longest value of the range, "15.0".
    delay->setMaxLength(4);
    delay->setAlignment(Qt::AlignCenter);
    delay->setMinimumSize(40, 40);
    delay->setToolTip(QStringLiteral("Enter additional I/O delay values in the range 0.0-15.0 secs"));
    delay->setStyleSheet(ChannelStyle::Field);
    delay->setProperty("ROWNUM", r);
    // Connected after the starting text is in place, so building the row does not run the check.
    // The prescale fields below follow the same order.
    connect(delay, &QLineEdit::textChanged, this, &ServerDialog::CheckDelayValue);

    auto *prescale = new LineEdit;
    prescale->setText(QStringLiteral("0.0"));
    // One character more than the delay field, for the sign in "-10.0".
    prescale->setMaxLength(5);
    prescale->setAlignment(Qt::AlignCenter);
    prescale->setMinimumSize(50, 50);
    prescale->setToolTip(QStringLiteral("Enter additional Input Prescale values in the range -10.0 - 20.0 dB"));
    prescale->setStyleSheet(ChannelStyle::Field);
    prescale->setProperty("ROWNUM", r);
    // The field can be seen but not edited on a station of type 1.
    prescale->setEnabled(station.stationType != 1);
    connect(prescale, &QLineEdit::textChanged, this, &ServerDialog::CheckPrescaleValue);
    // The prescale value can be typed in the row or in the field's popup. Both report every edit
    // to CheckPrescaleValue, while Return in the popup's field and its OK button both lead to
    // SetNewPrescaleValue.
    connect(prescale->popup()->field, &QLineEdit::textChanged, this, &ServerDialog::CheckPrescaleValue);
    connect(prescale->popup()->field, &QLineEdit::returnPressed, this, &ServerDialog::SetNewPrescaleValue);
    connect(prescale->popup()->okButton, &QToolButton::clicked, this, &ServerDialog::SetNewPrescaleValue);

    auto *profile = new CcomboBox;
    profile->setProperty("ROWNUM", r);
    // Here too only a choice by the user counts. The profile services move this selector with
    // setCurrentIndex, and a signal that fired on that would send the station a profile request
    // each time.
    connect(profile, QOverload<int>::of(&QComboBox::activated), this, &ServerDialog::OnProfileSelection);

    QToolButton *fineTune = rowButton(QStringLiteral("U"), QStringLiteral("Fine Tune"), r);
    connect(fineTune, &QToolButton::clicked, this, &ServerDialog::OpenTonemillScreen);

    QToolButton *remove = rowButton(QStringLiteral("X"), QStringLiteral("Delete Channel"), r, false);
    remove->setIconSize(QSize(20, 20));
    connect(remove, &QToolButton::clicked, this, &ServerDialog::DeleteOneChannelDialog);

    // The stream column holds the stream button except on a 7361 whose type is not 1, where a GPIO
    // button takes its place.
    QWidget *column4 = stream;
    if (station.modelText.contains("7361") && station.stationType != 1) {
        auto *gpio = new QToolButton;
        gpio->setText(QStringLiteral("GPIO"));
        gpio->setToolTip(QStringLiteral("GPIO Options"));
        gpio->setIconSize(QSize(20, 20));
        gpio->setStyleSheet(ChannelStyle::Button);
        gpio->setProperty("ROWNUM", r);
        connect(gpio, &QToolButton::clicked, this, &ServerDialog::OpenGPIOSettingsPanel);
        // The stream button has no parent yet and will not reach the table, so nothing else would
        // free it. Its connection goes with it.
        delete stream;
        column4 = gpio;
    }

    auto *name = new QLineEdit;
    name->setMaxLength(20);
    name->setStyleSheet(ChannelStyle::Field);
    // The id is stored as a 64-bit integer, the form ChannelIdOfRow reads back. 0 stands until the
    // row belongs to a channel of the station.
    name->setProperty("ChannelID", QVariant::fromValue<qulonglong>(0));
    connect(name, &QLineEdit::textChanged, this, &ServerDialog::ChangeChannelName);

    // The controls were made without a parent. From here on the table owns them and deletes them
    // when the row is removed.
    t->setCellWidget(r, PlayColumn, play);
    t->setCellWidget(r, NameColumn, name);
    t->setCellWidget(r, InputColumn, input);
    t->setCellWidget(r, OutputColumn, output);
    t->setCellWidget(r, StreamColumn, column4);
    t->setCellWidget(r, DelayColumn, delay);
    t->setCellWidget(r, PrescaleColumn, prescale);
    t->setCellWidget(r, ProfileColumn, profile);
    t->setCellWidget(r, FineTuneColumn, fineTune);
    t->setCellWidget(r, MeterColumn, meter);
    t->setCellWidget(r, DeleteColumn, remove);
}

// Adds one row at the end and returns its index. The columns and the row are made first, then the
// controls, and the profile selector is filled last, because FillProfileSelector finds its box
// through the table cell.
int ServerDialog::AppendChannelRow(const ServerInfo &station)
{
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    ChannelArea &a = Channels();
    // The old count is the new row's index: with three rows present, r is 3 and the count becomes
    // 4.
    const int r = a.ChannelRowCount++;
    // The count already includes the new row, so the 22nd row still gets the wide device columns
    // and the 23rd narrows them for the whole table.
    useChannelColumns(t, a.ChannelRowCount > WideRowLimit ? NarrowDeviceColumn : WideDeviceColumn);
    t->setRowCount(a.ChannelRowCount);
    t->setRowHeight(r, RowHeight);
    BuildChannelRow(r, station);
    // The list of rates may be shorter than the table, so it is filled up to index r. It may also
    // still hold the rate of an earlier row with the same index, which is why the entry is cleared
    // afterwards.
    while (a.RowSampleRates.size() <= r)
        a.RowSampleRates.append(QString());
    a.RowSampleRates[r].clear();
    FillProfileSelector(r);
    return r;
}

// The row is added before the station is asked, so the user sees it while waiting. Every outcome
// except an accepted query takes it away again through dropRow. After an accepted one the
// station's device lists are replaced and the row's two device selectors are filled from them.
void ServerDialog::AddNewRowInChannelsTable()
{
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    ChannelArea &a = Channels();
    ServerInfo *station = SelectedStation();
    if (!station)
        return;

    const int r = AppendChannelRow(*station);
    auto *profile = static_cast<QComboBox *>(ChannelCell(r, ProfileColumn));
    profile->setToolTip(PlainText::Shown(profile->currentText()));

    // Shows the message first and removes the row once it is dismissed. Lowering the count keeps
    // ChannelRowCount equal to the table's rows; otherwise the next AppendChannelRow would leave
    // an empty row before its own.
    auto dropRow = [&](const QString &message) {
        information(this, message);
        t->removeRow(r);
        --a.ChannelRowCount;
    };
    // These locals are filled inside the exchange by reference and read after it. The result means
    // something only when connected is true, so that is tested first.
    bool connected = false;
    ChannelFrames::DeviceLists lists;
    ChannelRequests::Result result;
    // The exchange runs beside the window, which shows that it waits.
    WaitSign::runBlocking([&, stationId = m_selectedStationId.toLatin1(), address = m_selectedAddress,
                           port = m_selectedPort] {
        ServiceClient client;
        connected = ChannelRequests::Connect(client, address, port, stationId);
        if (connected)
            result = ChannelRequests::QueryDevices(client, stationId, &lists);
        client.Close();
    });
    if (!connected) {
        dropRow(QStringLiteral("DEVICE:Unable to connect to the service"));
        return;
    }
    switch (result.outcome) {
    case ChannelRequests::Outcome::Accepted:
        break;
    // Both cases get the same message on screen; the exact reason goes to the log only.
    case ChannelRequests::Outcome::IncompleteReply:
    case ChannelRequests::Outcome::BadReply:
        qInfo("Device query: %s", qPrintable(result.error));
        dropRow(QStringLiteral("QUERY_DEVICE: (incomplete data packet recieved)"));
        return;
    case ChannelRequests::Outcome::NoAcknowledgement:
        dropRow(QStringLiteral("QUERY_DEVICES (Spurious data)"));
        return;
    case ChannelRequests::Outcome::Refused:
        // A refusal with the value 99 is reported in the same words as a missing acknowledgement;
        // other values say that the list could not be retrieved.
        dropRow(result.value == 99 ? QStringLiteral("QUERY_DEVICES (Spurious data)")
                                   : QStringLiteral("QUERY_DEVICE: Unable to retrieve device list"));
        return;
    }
    // The old lists are dropped only now, after an accepted reply, so a failed query leaves the
    // station's known devices as they were.
    station->inputDevices.clear();
    for (const DeviceEntry &e : qAsConst(lists.inputs))
        AddInputDevice(e);
    station->outputDevices.clear();
    for (const DeviceEntry &e : qAsConst(lists.outputs))
        AddOutputDevice(e);

    // The selectors are filled from the station's lists, not from the reply, so the lists have to
    // be complete at this point. Output devices with a flag other than 0 are left out of the
    // output selector.
    fillSelector(static_cast<QComboBox *>(ChannelCell(r, InputColumn)), station->inputDevices, false, true);
    fillSelector(static_cast<QComboBox *>(ChannelCell(r, OutputColumn)), station->outputDevices, true, true);
    static_cast<QLineEdit *>(ChannelCell(r, DelayColumn))->setText(QStringLiteral("0.0"));
    static_cast<QLineEdit *>(ChannelCell(r, PrescaleColumn))->setText(QStringLiteral("0.0"));
    t->setCurrentCell(r, NameColumn);
}

// Refills the device selectors of the counted rows from the lists the station already has, without
// a query. The former choice is not kept: each selector ends on its first device.
void ServerDialog::FillDeviceCombos()
{
    const ServerInfo *station = SelectedStation();
    if (!station)
        return;
    for (int r = 0; r < Channels().ChannelRowCount; ++r) {
        auto *input = qobject_cast<QComboBox *>(ChannelCell(r, InputColumn));
        auto *output = qobject_cast<QComboBox *>(ChannelCell(r, OutputColumn));
        if (!input || !output)
            continue;
        input->clear();
        output->clear();
        fillSelector(input, station->inputDevices, false, false);
        fillSelector(output, station->outputDevices, false, false);
    }
}

void ServerDialog::GetStatusOnInputDeviceSelection()
{
    // The box is known only as the sender of the signal. Called directly, outside a signal, the
    // method finds no sender and does nothing.
    auto *box = qobject_cast<QComboBox *>(sender());
    if (!box)
        return;
    box->setToolTip(PlainText::Shown(box->currentText()));
    AskSampleRate(box->property("ROWNUM").toInt(), "background-color:#ddd2c5;border:1px solid black;");
}

// Puts the question for one row and returns when it is closed. The answer does not come from the
// dialog's own result: SetSampleRate runs while the dialog is open, and the flag in the channel
// area tells afterwards whether a rate was chosen.
bool ServerDialog::AskSampleRate(int row, const char *listStyle)
{
    ChannelArea &a = Channels();
    // The OK button's slot gets no argument that names the row, so the row is left in the channel
    // area.
    a.SampleRateRow = row;
    // The dialog is not deleted when it closes but here, at the next question, together with its
    // list and button.
    delete a.sampleRateDialog;
    auto *dialog = new QDialog(this);
    dialog->setGeometry(575, 130, 100, 140);
    dialog->setWindowTitle(QStringLiteral("Select Sample Rate"));
    dialog->setStyleSheet(ChannelStyle::Dialog);
    auto *list = new QListWidget(dialog);
    list->setGeometry(10, 10, 85, 90);
    list->setStyleSheet(QLatin1String(listStyle));
    list->addItems({QStringLiteral("32000"), QStringLiteral("44100"), QStringLiteral("48000")});
    // The row's rate when it has one, else the first.
    const QList<QListWidgetItem *> current = list->findItems(a.RowSampleRates.value(row), Qt::MatchExactly);
    // A row whose rate is "44100" opens on the second entry. An empty rate, or a row beyond the
    // list, for which value() gives an empty string, matches nothing and opens on 32000.
    list->setCurrentItem(current.isEmpty() ? list->item(0) : current.first());
    auto *ok = new QToolButton(dialog);
    ok->setText(QStringLiteral("OK"));
    ok->setGeometry(35, 110, 40, 20);
    ok->setStyleSheet(ChannelStyle::DialogButton);
    connect(ok, &QToolButton::clicked, this, &ServerDialog::SetSampleRate);
    // The pointers must be stored before exec, because the OK slot runs inside it.
    a.sampleRateDialog = dialog;
    a.sampleRateList = list;
    a.sampleRateOk = ok;
    // Only OK stores a rate; closing the question any other way stores none.
    a.sampleRateChosen = false;
    DialogSeam::exec(dialog, QStringLiteral("Select Sample Rate"));
    return a.sampleRateChosen;
}

void ServerDialog::GetStatusOnOutputDeviceSelection()
{
    auto *box = qobject_cast<QComboBox *>(sender());
    if (!box)
        return;
    box->setToolTip(PlainText::Shown(box->currentText()));
    // Choosing the entry "NULL" changes the tooltip but does not pass the row on as updated.
    if (box->currentText() != QLatin1String("NULL"))
        OnChannelRowUpdated(box->property("ROWNUM").toInt());
}

// Copies the state and levels held in the station's channel records to the table's rows. It sends
// nothing to the station, so it shows what the records held last. Rows are matched by channel id,
// not by position.
void ServerDialog::GetVuMeter()
{
    const ServerInfo *station = SelectedStation();
    if (!station || station->channels.isEmpty())
        return;
    QTableWidget *t = g_StartScreenUi.channelsDetailsTable;
    for (int r = 0; r < t->rowCount(); ++r) {
        QLineEdit *name = ChannelNameField(r);
        // A row without a name field ends the whole pass, while a row that is unknown to the
        // station or has no play button is only skipped.
        if (!name)
            break;
        const auto it = station->channels.constFind(ChannelIdOfRow(r));
        if (it == station->channels.constEnd())
            continue;
        auto *play = qobject_cast<QToolButton *>(ChannelCell(r, PlayColumn));
        auto *meter = qobject_cast<VUMeter *>(ChannelCell(r, MeterColumn));
        if (!play)
            continue;
        switch (it->state) {
        case ChannelInfo::Dead:
            // The tooltip doubles as the mark of the state already shown, so a dead channel's
            // controls are changed once and not at every refresh. Changing this text means
            // changing the test with it; "Recovering" below works the same way.
            if (play->toolTip() != QLatin1String("Dead")) {
                play->setText(QStringLiteral("4"));
                play->setToolTip(QStringLiteral("Dead"));
                name->setStyleSheet(QStringLiteral("background-color: white; border:3px solid red; background-color:0; "));
                // Fine tune, meter and delete are not in this list, so a dead channel's delete
                // button is not disabled here.
                for (int c : {OutputColumn, NameColumn, InputColumn, PlayColumn, StreamColumn, DelayColumn,
                              PrescaleColumn, ProfileColumn})
                    if (QWidget *w = ChannelCell(r, c))
                        w->setEnabled(false);
            }
            break;
        // For a stopped or running channel the symbol and the tooltip name what a click would do,
        // not the state: a stopped one shows "Play". For a dead or recovering one the tooltip
        // names the state.
        case ChannelInfo::Stopped:
            play->setText(QStringLiteral("4"));
            play->setToolTip(QStringLiteral("Play"));
            if (meter) {
                meter->ShowFirstRows(false);
                meter->SetLevel1(0);
                meter->SetLevel3(0);
            }
            break;
        case ChannelInfo::Running:
            play->setText(QStringLiteral("<"));
            play->setToolTip(QStringLiteral("Stop"));
            if (meter) {
                meter->ShowFirstRows(false);
                // The meter's levels 1 and 3 take the readings at index 2 and 3. Both pass through
                // meterLevel, so a reading of 37.9 is set as 37.
                meter->SetLevel1(meterLevel(it->levels[2]));
                meter->SetLevel3(meterLevel(it->levels[3]));
            }
            break;
        case ChannelInfo::Recovering:
            if (play->toolTip() != QLatin1String("Recovering")) {
                play->setText(QStringLiteral("<"));
                play->setToolTip(QStringLiteral("Recovering"));
                if (meter) {
                    meter->ShowFirstRows(true);
                    // No reading is used while the channel recovers; both levels stand at a fixed
                    // 90 until another state is shown.
                    meter->SetLevel1(90);
                    meter->SetLevel3(90);
                }
            }
            break;
        default:
            break;
        }
    }
}

// Prepares the channel area for the selected station. The area flag is raised at the start and
// lowered again on both early exits, so it stays set only when a living station was found.
void ServerDialog::GetCurrentServerChannelsInfo()
{
    ChannelArea &a = Channels();
    StartScreenUi &f = g_StartScreenUi;
    a.channelAreaFlag = true;
    ServerInfo *station = SelectedStation();
    f.label_3->setText(QString());
    if (!station) {
        information(this, QStringLiteral("currentServerIndex =-1"));
        a.channelAreaFlag = false;
        return;
    }
    PlainText::AsWritten(f.label_4)->setText(QString::fromLatin1(station->stationId) + " (" + station->address + ")");
    // For a dead station the table, the channel ids and the row count are emptied together, so
    // that none of them refers to rows that are gone, and the CPU timer is stopped if there is
    // one.
    if (station->alive == 0) {
        f.channelsDetailsTable->clearContents();
        f.channelsDetailsTable->setRowCount(0);
        a.channelIds.clear();
        a.ChannelRowCount = 0;
        information(this, QStringLiteral("Can't Show Channels of Dead Server"));
        if (m_pCpuTimer)
            m_pCpuTimer->stop();
        a.channelAreaFlag = false;
        return;
    }
    // Only the counter goes back to 0, the table's rows stay for now. The next AppendChannelRow
    // takes index 0 and sets the table to one row, which drops the surplus old ones.
    a.ChannelRowCount = 0;
    if (station->modelText.contains("7305") || station->modelText.contains("7315")
        || station->modelText.contains("7348"))
        QueryNetworkInterfaces();
}

// Asks the station for its network interfaces and stores the decoded records in the channel area.
// There is no message on failure; the interface count is what tells whether the records can be
// used.
void ServerDialog::QueryNetworkInterfaces()
{
    const ServerInfo *station = SelectedStation();
    if (!station)
        return;
    ChannelArea &a = Channels();
    bool connected = false;
    bool answered = false;
    QByteArray reply;
    // The exchange runs beside the window, which shows that it waits.
    WaitSign::runBlocking([&, address = station->address, port = station->messagePort, stationId = station->stationId] {
        ServiceClient client;
        connected = ChannelRequests::Connect(client, address, port, stationId);
        // Leaving the exchange early keeps answered false, which separates "connected but no
        // reply" from "not connected" further down.
        if (!connected || !client.Send(StationMessage::Build(StationMessage::InterfaceQuery, stationId)))
            return;
        // The value of the acknowledgement is the length of the data that follows. 0 means nothing
        // to receive, and an announced 6000 is cut to 4000 before it becomes an int.
        quint32 value = 0;
        if (!client.RecvAck(&value) || value == 0)
            return;
        answered = true;
        // Count, then two records of 616 bytes, read into a 4000-byte buffer. A
        // reply too short for the records it announces changes nothing.
        reply = client.Receive(int(qMin<quint32>(value, 4000)));
    });
    if (!connected)
        return;
    // Without a connection the earlier interfaces stay valid. Once connected, the count is 0 until
    // a reply has been decoded, so a missing or refused reply leaves no interfaces even though the
    // old records are still stored.
    a.interfaceCount = 0;
    if (!answered)
        return;
    QString error;
    const auto decoded = NetworkInterfaceReply::Decode(reply, &error);
    if (!decoded) {
        qInfo("Interface query of %s refused: %s", qPrintable(station->address), qPrintable(error));
        return;
    }
    a.interfaceCount = decoded->count;
    a.interfaces = decoded->records;
}

void ServerDialog::OpenGPIOSettingsPanel() {}
