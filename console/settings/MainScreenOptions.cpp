// The Options dialog: opening and filling it from the settings, its pages, the
// interlocks of its boxes, the device in-use checks and the two contact lists.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CMsgBox.h"
#include "ContactRowWidgets.h"
#include "DialogSeam.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "PlainText.h"
#include "SettingsDialog.h"
#include "SettingsList.h"
#include "SettingsState.h"

#include <QDialog>
#include <QTableWidget>

namespace {

// Compared with the text of the main window's server location box; when they match, opening the
// startup page unticks auto login.
const char *const LocalLoginEntry = "Local Login";
const char *const StlOnTip = "STL is On";

// A box that already has the wanted state emits no stateChanged, so its slot runs only when
// filling really changes it.
void setChecked(QCheckBox *box, bool on) { box->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

// A state box's slot sets 2 or 0 again on the box that sent it; other states are ignored.
void reapply(QObject *sender, int state)
{
    // The box already has this state when its own signal arrives, so setting it again emits
    // nothing and the slot does not call itself. Called without a sender, the cast gives null and
    // nothing happens.
    if (auto *box = qobject_cast<QCheckBox *>(sender))
        if (state == Qt::Checked || state == Qt::Unchecked)
            box->setCheckState(Qt::CheckState(state));
}

// The copy belongs to no list until it is added to one. A copy is needed because an item can sit
// in one list only and removeRowsNamed deletes the originals.
QListWidgetItem *copyOf(const QListWidgetItem *item)
{
    auto *copy = new QListWidgetItem(item->text());
    copy->setToolTip(item->toolTip());
    copy->setData(CSettingsDialog::ContactIdRole, item->data(CSettingsDialog::ContactIdRole));
    return copy;
}

// Removes from `list` every row whose text is one of `texts`.
void removeRowsNamed(QListWidget *list, const QStringList &texts)
{
    // Runs from the last row up, since taking a row moves the later ones down by one. takeItem()
    // hands the item over to the caller, so it must be deleted here.
    for (int i = list->count() - 1; i >= 0; --i)
        if (texts.contains(list->item(i)->text()))
            delete list->takeItem(i);
}

// Returns strings independent of the items, so the names stay usable after the rows themselves are
// deleted.
QStringList textsOf(const QList<QListWidgetItem *> &items)
{
    QStringList texts;
    for (const QListWidgetItem *item : items)
        texts << item->text();
    return texts;
}

QStringList textsOf(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Moves the selected rows of `from` into `to` (at most `limit` rows in `to`; -1:
// no limit) and takes from `from` every row named like a row of `to`.
void insertSelected(QListWidget *from, QListWidget *to, int limit)
{
    const char *const full = "Cannot add more than three participants in the auto dial list";
    // A list that is already full is refused before anything moves. With limit 3, two rows in `to`
    // and two selected, the first is copied and the second meets the check inside the loop.
    if (limit >= 0 && to->count() >= limit) {
        CMsgBox box("Information", full);
        return;
    }
    for (const QListWidgetItem *item : from->selectedItems()) {
        if (limit >= 0 && to->count() >= limit) {
            CMsgBox box("Information", full);
            // Leaves only the loop: the rows copied so far must still be taken out of `from` and
            // both lists sorted below.
            break;
        }
        to->addItem(copyOf(item));
    }
    // Works from the names now in `to`, so it has to follow the copying. Rows are matched by text,
    // not by contact id.
    removeRowsNamed(from, textsOf(to));
    from->sortItems(Qt::AscendingOrder);
    to->sortItems(Qt::AscendingOrder);
}

// The way back from insertSelected, without a limit. Copies are made first, because
// removeRowsNamed deletes the selected items and leaves the pointers in `selected` dangling;
// nothing may use them after that call.
void removeSelected(QListWidget *from, QListWidget *to)
{
    const QList<QListWidgetItem *> selected = from->selectedItems();
    for (const QListWidgetItem *item : selected)
        to->addItem(copyOf(item));
    removeRowsNamed(from, textsOf(selected));
    from->sortItems(Qt::AscendingOrder);
    to->sortItems(Qt::AscendingOrder);
}

// Gives for example "Font: 10pt, Serif". Qt reports a point size of -1 for a font whose size was
// set in pixels.
QString fontDescription(const QFont &font)
{
    return QStringLiteral("Font: ") + QString::number(font.pointSize()) + QStringLiteral("pt, ") + font.family();
}

// Looks for the whole text with exact case. A negative fallback leaves the present row alone when
// the text is not found, as when a saved device is no longer listed. Setting the row here does not
// emit textActivated, so the device checks do not run.
void selectText(QComboBox *box, const QString &text, int fallback)
{
    const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        box->setCurrentIndex(row);
    else if (fallback >= 0)
        box->setCurrentIndex(fallback);
}

}

// Builds a new dialog at each opening, connects it, fills it from the settings and then runs it.
// The slots reach the widgets through CurrentSettingsDialog, so that pointer has to be set before
// the first widget is filled.
void MainScreen::OnSettings()
{
    // This method leaves the dialog in place when it has run; an earlier one is deleted here, at
    // the next opening. Deleting null does nothing.
    delete CurrentSettingsDialog;
    CurrentSettingsDialog = new CSettingsDialog;
    CSettingsDialog *d = CurrentSettingsDialog;

    // Made before the widgets are filled, so filling runs the interlocks.
    const auto direct = Qt::DirectConnection;
    // A direct connection runs the slot inside the signal, so an interlock has finished by the
    // time the setChecked() that caused it returns. The filling below counts on this order.
    connect(d->qSaveButton, &QPushButton::clicked, this, &MainScreen::OnSettingsSave, direct);
    connect(d->qCancelButton, &QPushButton::clicked, this, &MainScreen::OnSettingsCancel, direct);
    connect(d->listWidget, &QListWidget::currentItemChanged, this, &MainScreen::OnSettingsShowSelected, direct);
    // textActivated comes from a user's choice, not from setCurrentIndex(), so filling the combo
    // boxes sets off none of these slots, unlike the check boxes and radio buttons.
    connect(d->qInputSorceComboBox, &QComboBox::textActivated, this, &MainScreen::OnInputCBIndexChanged, direct);
    // The on-air output's in-use check asks for the stream itself once the choice passes.
    connect(d->qOutputSourceComboBox, &QComboBox::textActivated, this, &MainScreen::OnOutputCbIndexChanged, direct);
    connect(d->qRingOutComboBox, &QComboBox::textActivated, this, &MainScreen::OnRingOutCBIndexChanged, direct);
    connect(d->qMonitoringOutputSourceComboBox, &QComboBox::textActivated, this,
            &MainScreen::OnMonitoringOutputCbIndexChanged, direct);
    connect(d->qCallTypeDialogShowCheckBox, &QCheckBox::stateChanged, this, &MainScreen::OnCallTypeDialogShowChecked,
            direct);
    connect(d->qAutoLoginCheckBox, &QCheckBox::stateChanged, this, &MainScreen::OnAutoLoginChecked, direct);
    connect(d->qAutoLaunchCheckBox, &QCheckBox::stateChanged, this, &MainScreen::OnAutoLaunchChecked, direct);
    connect(d->qEstimateDeviceSR, &QCheckBox::stateChanged, this, &MainScreen::OnEstimateDeviceSR, direct);
    connect(d->qAudioStrechcheckBox, &QCheckBox::stateChanged, this, &MainScreen::OnAudioStrechCBClicked, direct);
    connect(d->qMuteRingtoneCheckBox, &QCheckBox::stateChanged, this, &MainScreen::OnMuteRingtone, direct);
    connect(d->qAutoLoginCb, &QCheckBox::stateChanged, this, &MainScreen::OnSTLAutoLoginChecked, direct);
    connect(d->qAutoLaunchCb, &QCheckBox::stateChanged, this, &MainScreen::OnSTLAutoLaunchChecked, direct);
    connect(d->qSTLstudioCb, &QCheckBox::stateChanged, this, &MainScreen::OnSTLstudioChecked, direct);
    connect(d->qSelectInterfaceComboBox, &QComboBox::textActivated, this, &MainScreen::OnInterfaceSelection, direct);
    connect(d->qSelectProtocolComboBox, &QComboBox::textActivated, this, &MainScreen::OnInterfaceSelection, direct);
    connect(d->qSendCB, &QCheckBox::stateChanged, this, &MainScreen::OnADSendChecked, direct);
    connect(d->qReceiveCB, &QCheckBox::stateChanged, this, &MainScreen::OnADReceiveChecked, direct);
    connect(d->qPTSUpdateCb, &QCheckBox::stateChanged, this, &MainScreen::OnPTSUpdateChecked, direct);
    connect(d->qSTLtransmitterCb, &QCheckBox::stateChanged, this, &MainScreen::OnSTLtransmitterChecked, direct);
    connect(d->qInsertPB, &QPushButton::clicked, this, &MainScreen::OnInsertIntoDialList, direct);
    connect(d->qRemovePB, &QPushButton::clicked, this, &MainScreen::OnRemoveFromDialList, direct);
    connect(d->qSendSelectedPB, &QPushButton::clicked, this, &MainScreen::OnInsertIntoAllowCallList, direct);
    connect(d->qRemoveSelectedPB, &QPushButton::clicked, this, &MainScreen::OnRemoveFromAllowCallList, direct);
    connect(d->qCallFromAnyoneRadioButton, &QRadioButton::toggled, this, &MainScreen::OnAllowCallFromChange, direct);
    connect(d->qFieldReporterRadio, &QRadioButton::toggled, this, &MainScreen::OnSetAutoReconnectMode, direct);
    connect(d->qManualModeRB, &QRadioButton::toggled, this, &MainScreen::SetDefaultNetworkSettings, direct);
    connect(d->qChangeFontBtn, &QPushButton::clicked, this, &MainScreen::OnChangeFontStyle, direct);
    connect(d->qChooseColorBtn, &QPushButton::clicked, this, &MainScreen::OnChangeFontColor, direct);
    // textChanged is also emitted for setText(), so filling the RTP field below already writes the
    // RTCP field.
    connect(d->qFixedRTPPortLineEdit, &QLineEdit::textChanged, this, &MainScreen::SetFixedRTCPPort);

    // Codec page.
    d->qSelectCodecComboBox->setCurrentIndex(m_nIncomingCodecIndex);
    d->qSelectOutgoingCodecComboBox->setCurrentIndex(m_nOutgoingCodecIndex);
    d->qSelectAudioDelayComboBox->setCurrentIndex(m_nAudioDelayIndex);
    d->qSelectJitterToleranceComboBox->setCurrentIndex(m_nJitterToleranceIndex);
    d->qSampleRateGB->hide();

    // Call page and PAD destination.
    if (m_nCallType == 2)
        d->qFieldReporterRadio->setChecked(true);
    else
        d->qStationHostRadio->setChecked(true);
    selectText(d->qSelectInterfaceComboBox, m_strMetadataInterface, -1);
    selectText(d->qSelectProtocolComboBox, m_strMetadataProtocol, -1);
    d->qDestinationIPLineEdit->clear();
    d->qDestinationIPLineEdit->setText(m_strMetadataDestination);
    if (m_nAutoCallMode == 2)
        d->qFieldReporterRadiocallmode->setChecked(true);
    else
        d->qStationHostRadiocallmode->setChecked(true);
    if (m_nCallStatus == 3)
        d->qOnCallStatus->setChecked(true);
    else
        d->qBusyCallStatus->setChecked(true);
    // Ticking the box runs OnCallTypeDialogShowChecked, which locks and greys the two call type
    // buttons.
    if (m_nCallTypeDialog == 1)
        d->qCallTypeDialogShowCheckBox->setChecked(true);
    // Repeats the rule of OnSetAutoReconnectMode, because a radio button that already had the
    // right state emits no toggled signal. Automatic reconnection is offered to a station host
    // only.
    if (d->qStationHostRadio->isChecked()) {
        d->qAutoReconnectCheckBox->setEnabled(true);
        if (m_nCallAutoReconnect == 1)
            d->qAutoReconnectCheckBox->setChecked(true);
    } else {
        d->qAutoReconnectCheckBox->setEnabled(false);
        d->qAutoReconnectCheckBox->setChecked(false);
    }

    // Startup page and ports.
    if (m_nAutoLaunchStatus == 1)
        d->qAutoLaunchCheckBox->setChecked(true);
    // While neither STL box is ticked, OnAutoLoginChecked carries this tick over to the login box
    // on the STL page as well.
    if (m_nAutoLoginStatus == 1)
        d->qAutoLoginCheckBox->setChecked(true);
    // A value other than 0 or 1 leaves both port buttons as the form set them up.
    if (::UseRandomPorts == 1) {
        d->qEnableRadioButton->setChecked(true);
    } else if (::UseRandomPorts == 0) {
        d->qEnableRadioButton->setChecked(false);
        d->qDisableAndFixedPortRadioButton->setChecked(true);
    }
    // RTP must come before RTCP. Setting RTP to 5000 makes SetFixedRTCPPort write 5001 into the
    // RTCP field; the next round then replaces that with the stored RTCP port, say 5005. In the
    // other order the stored value would be lost.
    for (const auto &[field, value] : {std::pair{d->qFixedRTPPortLineEdit, ::RTPFixedPort},
                                       std::pair{d->qFixedRTCPPortLineEdit, ::RTCPFixedPort},
                                       std::pair{d->qSendPortLineEdit, m_nAdSenderPort},
                                       std::pair{d->qReceivePortLineEdit, m_nAdReceiverPort}}) {
        field->clear();
        field->setText(QString::number(value));
    }
    // In either STL mode a stored auto answer is not shown on this box; the STL page has its own.
    if (m_nStlMode != 1 && m_nStlTransmitter != 1 && m_nAutoAns == 1)
        d->qAutoAnsCheckBox->setChecked(true);

    // Devices page: the monitoring output never starts on the on-air device.
    selectText(d->qInputSorceComboBox, m_strInputSource, -1);
    // The input has no fallback, but the three outputs fall back to their first row when the saved
    // device is not found.
    selectText(d->qRingOutComboBox, m_strRingOutputSource, 0);
    selectText(d->qOutputSourceComboBox, m_strOnAirMixOutputSource, 0);
    selectText(d->qMonitoringOutputSourceComboBox, m_strMonitoringOutputSource, 0);
    if (d->qMonitoringOutputSourceComboBox->currentText() == d->qOutputSourceComboBox->currentText())
        d->qMonitoringOutputSourceComboBox->setCurrentIndex(0);
    // "Index" remembers the last row that passed the in-use check. Without a first value here, a
    // refused choice would read an invalid property as 0 and jump to the first row.
    d->qOutputSourceComboBox->setProperty("Index", d->qOutputSourceComboBox->currentIndex());
    d->qMonitoringOutputSourceComboBox->setProperty("Index", d->qMonitoringOutputSourceComboBox->currentIndex());

    // These settings hold the check state itself, 2 for ticked, where the startup and call
    // settings above use 1.
    setChecked(d->qEstimateDeviceSR, ::UseEstimatedSR == 2);
    setChecked(d->qAudioStrechcheckBox, ::UseAudioStretching == 2);
    setChecked(d->qMuteRingtoneCheckBox, m_nMuteRingtone == 2);
    setChecked(d->qSendCB, m_nAdSender == 2);
    setChecked(d->qReceiveCB, m_nAdReceiver == 2);
    setChecked(d->qPTSUpdateCb, m_nMetadataPtsUpdate == 2);
    setChecked(d->qUseErrorConcealment, ::UseErrorConcealment == 2);

    if (PlaylistRepeat == 1)
        d->qRepearOnRB->setChecked(true);
    else
        d->qRepeatOffRB->setChecked(true);
    d->qFontDisplayLabel->setText(fontDescription(ChatFont));
    d->qColorDisplayLabel->setText(m_strChatColor);

    // The same order as the rows of listWidget and as the array in OnSettingsShowSelected; a new
    // page has to take the same place in all three.
    QWidget *const pages[] = {d->qCodecSettingsGB, d->qCallSettingsGB,    d->qChatSettingsGB, d->qDeviceSettingsGB,
                              d->qStartUpSettingsGB, d->qReportPlaylistGB, d->qSTLGroup};
    for (QWidget *page : pages)
        page->hide();

    // The group is switched directly as well, since OnAllowCallFromChange runs only if the
    // "anyone" button really changes.
    if (m_nAllowAnonymousCalls == 0) {
        d->qCallFromContactRadioButton->setChecked(true);
        d->qCallGroupBox->setEnabled(true);
    } else {
        d->qCallFromAnyoneRadioButton->setChecked(true);
        d->qCallGroupBox->setEnabled(false);
    }

    // Logged out only the startup page can be reached.
    if (LoginState == 1) {
        d->qCodecSettingsGB->show();
        // Selecting an item highlights it without making it the current one, so currentItemChanged
        // is not emitted and the page has to be shown by hand.
        d->listWidget->item(0)->setSelected(true);
    } else {
        d->qStartUpSettingsGB->show();
        // Row 4 is the startup page, the one row missing from the list of hidden rows below.
        d->listWidget->item(4)->setSelected(true);
        d->qStartUpSettingsGB->setTitle(QStringLiteral("Startup Settings"));
        d->qSIPPortGB->hide();
        d->qSTUNOptionsGB->hide();
        d->qStartupGB->setGeometry(60, 190, 271, 101);
        for (int row : {0, 1, 2, 3, 5, 6})
            d->listWidget->item(row)->setHidden(true);
        for (QWidget *page : {d->qCodecSettingsGB, d->qDeviceSettingsGB, d->qCallSettingsGB, d->qChatSettingsGB,
                              d->qSTLGroup, d->qReportPlaylistGB})
            page->setEnabled(false);
    }

    // STL page.
    if (m_nStlMode == 1) {
        // Ticking the box runs OnSTLstudioChecked first; the lines after it settle the same state
        // even if the box was ticked already and sent no signal. When both STL settings are 1, the
        // studio branch wins.
        d->qSTLstudioCb->setChecked(true);
        d->qAutoDialCb->setChecked(true);
        d->qAutoDialCb->setEnabled(false);
        d->qAutoAnsCb->setEnabled(false);
        d->qAutoReconnectCb->setChecked(true);
        d->qAutoReconnectCb->setEnabled(false);
        d->qDialListGB->setEnabled(true);
    } else if (m_nStlTransmitter == 1) {
        d->qSTLtransmitterCb->setChecked(true);
        d->qAutoAnsCb->setChecked(true);
        d->qAutoAnsCb->setEnabled(false);
        d->qAutoDialCb->setEnabled(false);
        d->qAutoReconnectCb->setEnabled(false);
        d->qDialListGB->setEnabled(false);
    } else {
        // Outside STL mode the three call automations are unticked and locked, while auto login
        // and auto launch stay open to the user.
        for (QCheckBox *box : {d->qAutoAnsCb, d->qAutoDialCb, d->qAutoReconnectCb}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        d->qAutoLoginCb->setEnabled(true);
        d->qAutoLaunchCb->setEnabled(true);
        d->qDialListGB->setEnabled(false);
    }
    // Both STL ends need a console that starts and logs in by itself, so these boxes are ticked
    // and locked, and their twins on the startup page follow.
    if (m_nStlMode == 1 || m_nStlTransmitter == 1) {
        for (QCheckBox *box : {d->qAutoLoginCb, d->qAutoLaunchCb}) {
            box->setChecked(true);
            box->setEnabled(false);
        }
        d->qAutoLoginCheckBox->setChecked(true);
        d->qAutoLaunchCheckBox->setChecked(true);
    }

    // Contact lists from the phonebook rows: name as text, identity as tool tip.
    d->qPhonebookList->clear();
    d->qAllContactList->clear();
    QTableWidget *phonebook = g_MainForm.qPhonebookTable;
    // The phonebook is read twice because each contact appears in two pairs of lists and an item
    // can belong to one list only. The first pass splits it by the auto dial list, the second by
    // the allowed callers.
    for (int pass = 0; pass < 2; ++pass) {
        QListWidget *chosen = pass == 0 ? d->qDialList : d->qSelectedContactList;
        QListWidget *others = pass == 0 ? d->qPhonebookList : d->qAllContactList;
        const QStringList &list = pass == 0 ? AutoDialList : AllowedCallerList;
        for (int row = 0; row < phonebook->rowCount(); ++row) {
            // Each phonebook row holds a table of its own in column 0, with the name widget in its
            // cell (0, 2). A row without either is skipped.
            auto *rowTable = qobject_cast<QTableWidget *>(phonebook->cellWidget(row, 0));
            auto *name = rowTable ? dynamic_cast<ButtonLabelForPhonebookSelect *>(rowTable->cellWidget(0, 2)) : nullptr;
            if (!name)
                continue;
            QString id = name->GetContactId();
            // Drops the server part so the id can be compared with the stored lists: with
            // ServerAddress "xyz", "200xyz" becomes "200". An id with another ending stays whole.
            if (!ServerAddress.isEmpty() && id.endsWith(ServerAddress))
                id.chop(ServerAddress.size());
            auto *item = new QListWidgetItem(name->text().trimmed());
            item->setToolTip(PlainText::Shown(id));
            // The role keeps the id itself; the tool tip is display text made by PlainText::Shown
            // and may not serve as the key.
            item->setData(CSettingsDialog::ContactIdRole, id);
            (list.contains(id) ? chosen : others)->addItem(item);
        }
    }
    // Sorted once after both passes, as addItem() appends in phonebook order.
    for (QListWidget *list : {d->qSelectedContactList, d->qAllContactList, d->qDialList, d->qPhonebookList})
        list->sortItems(Qt::AscendingOrder);
    // The report/playlist page cannot be chosen.
    d->listWidget->item(5)->setHidden(true);

    DialogSeam::exec(d->dialog);
}

// Closes the dialog without deleting it. This runs inside the clicked signal of the dialog's own
// button, so deleting here would destroy the sender while it is still emitting.
void MainScreen::OnSettingsCancel()
{
    if (CurrentSettingsDialog)
        CurrentSettingsDialog->dialog->close();
}

// Shows the page with the item's row number and hides the other six, then refreshes what the call
// and startup pages take from elsewhere. The item is null when the list loses its current row.
void MainScreen::OnSettingsShowSelected(QListWidgetItem *item)
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d || !item)
        return;
    QWidget *const pages[] = {d->qCodecSettingsGB, d->qCallSettingsGB,    d->qChatSettingsGB, d->qDeviceSettingsGB,
                              d->qStartUpSettingsGB, d->qReportPlaylistGB, d->qSTLGroup};
    const int row = d->listWidget->row(item);
    // Keeps the row within the seven entries of pages.
    if (row < 0 || row > 6)
        return;
    for (int i = 0; i < 7; ++i)
        pages[i]->setVisible(i == row);

    if (row == 1) {
        // This reads the stored STL mode, while the test below reads the boxes, so a tick that is
        // not yet saved already locks the call type.
        d->qCallModeGB->setVisible(m_nStlMode != 1 && m_nStlTransmitter != 1);
        // The call type follows the STL end this console is.
        if (d->qSTLstudioCb->checkState() == Qt::Checked || d->qSTLtransmitterCb->checkState() == Qt::Checked) {
            // The studio end is a station host and the transmitter end a field reporter.
            const bool studio = d->qSTLstudioCb->checkState() == Qt::Checked;
            // Has to come before the radio buttons are locked: unticking runs
            // OnCallTypeDialogShowChecked, which enables both of them again.
            d->qCallTypeDialogShowCheckBox->setChecked(false);
            d->qCallTypeDialogShowCheckBox->setEnabled(false);
            d->qFieldReporterRadio->setChecked(!studio);
            d->qFieldReporterRadio->setEnabled(false);
            d->qStationHostRadio->setChecked(studio);
            d->qStationHostRadio->setEnabled(false);
            // Changes the setting at once, without waiting for the save.
            m_nCallTypeDialog = 0;
        } else {
            // The list type is spelled out because the widgets are of different classes and no
            // common type would be deduced.
            for (QWidget *w : std::initializer_list<QWidget *>{d->qCallTypeDialogShowCheckBox, d->qFieldReporterRadio,
                                                              d->qStationHostRadio})
                w->setEnabled(true);
            // Called directly, since the box may not have changed and would then send no signal.
            // It must follow the enabling above, because it locks the two radio buttons again when
            // the box is on.
            OnCallTypeDialogShowChecked(m_nCallTypeDialog == 1 ? Qt::Checked : Qt::Unchecked);
        }
    } else if (row == 4) {
        // With an STL box ticked this has no lasting effect: OnAutoLoginChecked ticks the box
        // again at once.
        if (g_MainForm.serverLocationCb->currentText() == QLatin1String(LocalLoginEntry))
            d->qAutoLoginCheckBox->setChecked(false);
        d->qStartUpSettingsGB->setTitle(QStringLiteral("Startup Settings"));
        d->qSIPPortGB->hide();
        d->qSTUNOptionsGB->hide();
        d->qStartupGB->setGeometry(60, 241, 271, 101);
        // Logged in, the STUN group is shown as well, at height 79 with the startup group at 280;
        // logged out, the startup group stands alone at 241. The doubled && shows as a single & in
        // the title.
        if (LoginState == 1) {
            d->qStartUpSettingsGB->setTitle(QStringLiteral("STUN && Startup Settings"));
            d->qSTUNOptionsGB->setGeometry(60, 79, 271, 101);
            d->qStartupGB->setGeometry(60, 280, 271, 101);
            d->qSTUNOptionsGB->show();
            d->qSIPPortGB->hide();
            d->qSampleRateGB->hide();
        }
    }
}

// ---- device in-use checks

// A refused choice goes back to the last one that passed and asks for no stream:
// only a passed choice reaches the multicast output panel (OnOutputCBIndexChanged).
void MainScreen::OnOutputCbIndexChanged()
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;
    QComboBox *onAir = d->qOutputSourceComboBox;
    // Devices are compared by their shown names, as the two boxes need not list them in the same
    // rows.
    if (onAir->currentText() == d->qMonitoringOutputSourceComboBox->currentText()) {
        CMsgBox box("Information", "Device already in use for monitoring. \nPlease select another device or change "
                                   "monitoring device.");
        // With "Index" 1 and a refused row 3, the box returns to row 1. setCurrentIndex() does not
        // emit textActivated, so this slot is not entered again.
        onAir->setCurrentIndex(onAir->property("Index").toInt());
    } else {
        onAir->setProperty("Index", onAir->currentIndex());
        // A different method from this one: the two names differ only in "CB" and "Cb".
        OnOutputCBIndexChanged();
    }
}

void MainScreen::OnMonitoringOutputCbIndexChanged()
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;
    QComboBox *monitoring = d->qMonitoringOutputSourceComboBox;
    // The first row is exempt from the check, matching OnSettings, which moves a clashing
    // monitoring output to row 0. A refused choice goes back to the last passed row, and the
    // on-air output is left alone.
    if (monitoring->currentIndex() != 0 && monitoring->currentText() == d->qOutputSourceComboBox->currentText()) {
        CMsgBox box("Information", "Device already in use for on air output. \nPlease select another device.");
        monitoring->setCurrentIndex(monitoring->property("Index").toInt());
    } else {
        monitoring->setProperty("Index", monitoring->currentIndex());
    }
}

// Choosing "Off" as ring output also mutes the ringtone, in the setting at once and in its box.
// Choosing a device again later does not lift the mute.
void MainScreen::OnRingOutCBIndexChanged()
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (d && d->qRingOutComboBox->currentIndex() >= 0 && d->qRingOutComboBox->currentText() == QLatin1String("Off")) {
        m_nMuteRingtone = 2;
        d->qMuteRingtoneCheckBox->setChecked(true);
    }
}

// ---- interlocks

void MainScreen::OnCallTypeDialogShowChecked(int state)
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;
    // When the console asks for the call type at each call, the fixed choice has no use, so both
    // buttons are locked and their text turns from black to grey.
    const bool ask = state == Qt::Checked;
    const QString look = ask ? QStringLiteral("border: 0px solid #380202; font: bold 10px; color: rgb(168,168,168)")
                             : QStringLiteral("border: 0px solid #380202; font: bold 10px; color: rgb(0,0,0)");
    for (QRadioButton *radio : {d->qStationHostRadio, d->qFieldReporterRadio}) {
        radio->setEnabled(!ask);
        radio->setStyleSheet(look);
    }
}

// Keeps the startup page's box and its twin on the STL page alike. A tick here sets the twin,
// whose slot sets this box to the state it already has; that emits nothing, so the exchange ends.
// With an STL box ticked, an untick is turned back instead.
void MainScreen::OnAutoLoginChecked(int state)
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;
    // In STL mode the console must log in by itself.
    if (d->qSTLstudioCb->checkState() != Qt::Unchecked || d->qSTLtransmitterCb->checkState() != Qt::Unchecked)
        d->qAutoLoginCheckBox->setChecked(true);
    else if (state == Qt::Checked || state == Qt::Unchecked)
        d->qAutoLoginCb->setCheckState(Qt::CheckState(state));
}

// Follows the same rule for auto launch as OnAutoLoginChecked does for auto login.
void MainScreen::OnAutoLaunchChecked(int state)
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;
    if (d->qSTLstudioCb->checkState() != Qt::Unchecked || d->qSTLtransmitterCb->checkState() != Qt::Unchecked)
        d->qAutoLaunchCheckBox->setChecked(true);
    else if (state == Qt::Checked || state == Qt::Unchecked)
        d->qAutoLaunchCb->setCheckState(Qt::CheckState(state));
}

// The other half of the pair with OnAutoLoginChecked. If an STL box is ticked, that slot has the
// last word and keeps the startup box ticked.
void MainScreen::OnSTLAutoLoginChecked(int state)
{
    if (CurrentSettingsDialog && (state == Qt::Checked || state == Qt::Unchecked))
        CurrentSettingsDialog->qAutoLoginCheckBox->setCheckState(Qt::CheckState(state));
}

void MainScreen::OnSTLAutoLaunchChecked(int state)
{
    if (CurrentSettingsDialog && (state == Qt::Checked || state == Qt::Unchecked))
        CurrentSettingsDialog->qAutoLaunchCheckBox->setCheckState(Qt::CheckState(state));
}

// The two STL boxes exclude each other: ticking one unticks the other. Unticking leaves the other
// alone, so both may be off and the slots do not chase each other.
void MainScreen::OnSTLstudioChecked(int state)
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;
    if (state == Qt::Checked) {
        // Must come first. If the transmitter box was ticked, its slot runs here and unlocks auto
        // login and auto launch, disables the dial list and clears the tool tips; the lines below
        // then set all of these for the studio.
        d->qSTLtransmitterCb->setChecked(false);
        d->qAutoAnsCb->setChecked(false);
        d->qAutoAnsCb->setEnabled(false);
        for (QCheckBox *box : {d->qAutoDialCb, d->qAutoReconnectCb, d->qAutoLoginCb, d->qAutoLaunchCb}) {
            box->setChecked(true);
            box->setEnabled(false);
        }
        // The ticks above usually arrive here through the twin boxes' slots, but a twin that was
        // already ticked sends no signal.
        d->qAutoLoginCheckBox->setChecked(true);
        d->qAutoLaunchCheckBox->setChecked(true);
        d->qDialListGB->setEnabled(true);
        d->qAutoLoginCheckBox->setToolTip(QLatin1String(StlOnTip));
        d->qAutoLaunchCheckBox->setToolTip(QLatin1String(StlOnTip));
    } else if (state == Qt::Unchecked) {
        d->qAutoAnsCb->setEnabled(false);
        for (QCheckBox *box : {d->qAutoDialCb, d->qAutoReconnectCb}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        // Leaving the mode only unlocks auto login and auto launch; their ticks stay until the
        // user removes them.
        d->qAutoLoginCb->setEnabled(true);
        d->qAutoLaunchCb->setEnabled(true);
        d->qDialListGB->setEnabled(false);
        d->qAutoLoginCheckBox->setToolTip(QString());
        d->qAutoLaunchCheckBox->setToolTip(QString());
    }
}

void MainScreen::OnSTLtransmitterChecked(int state)
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;
    if (state == Qt::Checked) {
        // Comes first for the same reason as in OnSTLstudioChecked: the studio box's slot clears
        // auto dial and reconnection but also unlocks the login and launch boxes, which are locked
        // again below.
        d->qSTLstudioCb->setChecked(false);
        // The transmitter end answers calls and does not dial, so auto answer is forced on and the
        // dial list is closed.
        d->qAutoAnsCb->setChecked(true);
        d->qAutoAnsCb->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{d->qAutoDialCb, d->qAutoReconnectCb, d->qDialListGB})
            w->setEnabled(false);
        for (QCheckBox *box : {d->qAutoLoginCb, d->qAutoLaunchCb}) {
            box->setChecked(true);
            box->setEnabled(false);
        }
        d->qAutoLoginCheckBox->setChecked(true);
        d->qAutoLaunchCheckBox->setChecked(true);
        d->qAutoLoginCheckBox->setToolTip(QLatin1String(StlOnTip));
        d->qAutoLaunchCheckBox->setToolTip(QLatin1String(StlOnTip));
    } else if (state == Qt::Unchecked) {
        d->qAutoAnsCb->setEnabled(false);
        d->qAutoAnsCb->setChecked(false);
        for (QWidget *w : std::initializer_list<QWidget *>{d->qAutoDialCb, d->qAutoReconnectCb, d->qDialListGB})
            w->setEnabled(false);
        d->qAutoLoginCb->setEnabled(true);
        d->qAutoLaunchCb->setEnabled(true);
        d->qAutoLoginCheckBox->setToolTip(QString());
        d->qAutoLaunchCheckBox->setToolTip(QString());
    }
}

// The boxes whose state is read only at the save.
void MainScreen::OnEstimateDeviceSR(int state) { reapply(sender(), state); }
void MainScreen::OnAudioStrechCBClicked(int state) { reapply(sender(), state); }
void MainScreen::OnMuteRingtone(int state) { reapply(sender(), state); }
void MainScreen::OnUseErrorConcealment(int state) { reapply(sender(), state); }
void MainScreen::OnADSendChecked(int state) { reapply(sender(), state); }
void MainScreen::OnADReceiveChecked(int state) { reapply(sender(), state); }
void MainScreen::OnPTSUpdateChecked(int state) { reapply(sender(), state); }

// A field reporter loses the tick as well as the choice. Going back to station host opens the box
// again but does not bring the old tick back.
void MainScreen::OnSetAutoReconnectMode(bool fieldReporter)
{
    if (!CurrentSettingsDialog)
        return;
    QCheckBox *box = CurrentSettingsDialog->qAutoReconnectCheckBox;
    if (fieldReporter) {
        box->setEnabled(false);
        box->setChecked(false);
    } else {
        box->setEnabled(true);
    }
}

// Reads the button itself and takes no argument; Qt allows a slot to leave out the signal's value.
void MainScreen::OnAllowCallFromChange()
{
    if (CurrentSettingsDialog)
        CurrentSettingsDialog->qCallGroupBox->setEnabled(!CurrentSettingsDialog->qCallFromAnyoneRadioButton->isChecked());
}

// Only shows or hides the parameter group; no value in it is changed.
void MainScreen::SetDefaultNetworkSettings(bool manual)
{
    if (CurrentSettingsDialog)
        CurrentSettingsDialog->qNwParametersGB->setVisible(!manual);
}

// Keeps RTCP one above RTP: typing 6000 gives 6001. Each edit of the RTP field overwrites the RTCP
// field, but not the other way round, so a different RTCP port has to be entered last.
void MainScreen::SetFixedRTCPPort()
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;
    d->qFixedRTCPPortLineEdit->clear();
    d->qFixedRTCPPortLineEdit->setText(QString::number(SettingsList::Number(d->qFixedRTPPortLineEdit->text()) + 1));
}

// ---- chat look

void MainScreen::OnChangeFontStyle()
{
    bool ok = false;
    // The font dialog starts from the last choice made, and cancelling it changes neither that
    // choice nor the label.
    const QFont chosen = DialogSeam::font(&ok, ChatFontChoice, nullptr);
    if (!ok)
        return;
    ChatFontChoice = chosen;
    if (CurrentSettingsDialog)
        CurrentSettingsDialog->qFontDisplayLabel->setText(fontDescription(ChatFontChoice));
}

void MainScreen::OnChangeFontColor()
{
    if (!CurrentSettingsDialog)
        return;
    // The label's text is where the chosen colour is kept while the dialog is open: it is parsed
    // as the starting colour and written back as a name such as "#ff0000". An invalid colour, the
    // mark of a cancelled dialog, leaves it as it is.
    QLabel *label = CurrentSettingsDialog->qColorDisplayLabel;
    const QColor chosen = DialogSeam::color(QColor(label->text()), nullptr);
    if (chosen.isValid())
        label->setText(chosen.name());
}

// ---- contact lists

void MainScreen::OnInsertIntoDialList()
{
    // The 3 goes with the "three participants" message in insertSelected; change both together.
    if (CurrentSettingsDialog)
        insertSelected(CurrentSettingsDialog->qPhonebookList, CurrentSettingsDialog->qDialList, 3);
}

void MainScreen::OnRemoveFromDialList()
{
    if (CurrentSettingsDialog)
        removeSelected(CurrentSettingsDialog->qDialList, CurrentSettingsDialog->qPhonebookList);
}

// The allowed callers have no upper limit, so the "full" message of insertSelected cannot appear
// here.
void MainScreen::OnInsertIntoAllowCallList()
{
    if (CurrentSettingsDialog)
        insertSelected(CurrentSettingsDialog->qAllContactList, CurrentSettingsDialog->qSelectedContactList, -1);
}

void MainScreen::OnRemoveFromAllowCallList()
{
    if (CurrentSettingsDialog)
        removeSelected(CurrentSettingsDialog->qSelectedContactList, CurrentSettingsDialog->qAllContactList);
}
