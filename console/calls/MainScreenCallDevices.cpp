// The devices, levels, codecs and switches of a call line: a copy of them taken
// from the current call page and the main window (CallAudioSettings), that copy
// put back, and the main audio settings record applied to the same controls.
// Nothing in the console calls any of the three.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AudioSettings.h"
#include "AudioSlots.h"
#include "CMsgBox.h"
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "ParticipantTiles.h"
#include "LanMessageChannel.h"
#include "PlainText.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMutexLocker>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Keeps the three signs of a mute button in step: the Mute property, which
// CaptureCallAudioSettings reads back as a number, the icon, and the tooltip, which names what a
// press would do and not the present state.
void showMute(QToolButton *button, bool muted)
{
    button->setProperty("Mute", muted ? 1 : 0);
    button->setIcon(QIcon(muted ? QStringLiteral(":/ORVI/Images/speakerMuteIcon.png")
                                : QStringLiteral(":/ORVI/Images/speakerIcon.png")));
    button->setToolTip(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

// Finds the entry by its exact text, case included. A text that is not in the list gives 0 instead
// of findText's -1, so the selector falls back to its first entry rather than to no selection.
int entryOf(const QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return i < 0 ? 0 : i;
}

// A selector's choice as the record keeps it.
template<class Device>
void takeDevice(Device &device, const QComboBox *combo)
{
    // Text and index are both kept, but the two methods that put a record back search by text, so
    // a device is still found after the list has changed its order.
    device.DeviceText = combo->currentText();
    device.DeviceIndex = combo->currentIndex();
}

// A selector put on the entry of that text (entry 0 when there is none).
QString selectDevice(QComboBox *combo, const QString &text)
{
    // Returns the text really selected, which differs from the wanted one after a fallback to
    // entry 0; callers hand this result on to the device slots.
    combo->setCurrentIndex(entryOf(combo, text));
    return combo->currentText();
}

}

// Puts the copy made by CaptureCallAudioSettings back on the main window and the current call
// page, then deletes it. One copy therefore serves one restore, and a second call returns at the
// null check. Without a current page the main window's controls are still set and the copy is used
// up all the same.
void MainScreen::RestoreCallPageDevices()
{
    QMutexLocker lock(&m_csSavedAudioSettings);
    if (!m_pSavedAudioSettings)
        return;
    // A reference into the record, not a copy of it: the record must stay in place until the last
    // use of saved, which is why the delete stands at the very end, under the same lock.
    const AudioSettings &saved = *m_pSavedAudioSettings;
    MainForm &f = g_MainForm;

    // A combo box signals a change only when its index really changes. The direct call after it
    // makes the codec slot run even if the saved codec was already selected.
    f.codecCb->setCurrentIndex(saved.OutgoingCodecIndex);
    CodecSelectionChanged();

    f.audioDeviceCb->setCurrentIndex(entryOf(f.audioDeviceCb, saved.Input.DeviceText));
    f.audioDeviceCb->setToolTip(PlainText::Shown(f.audioDeviceCb->currentText()));
    AudioCaptureDeviceSelection(f.audioDeviceCb->currentText());
    // Level and mute state go onto the controls before the matching slot is called, since these
    // slots take no argument that could carry the saved value.
    f.inputDev1VolSlider->setValue(saved.Input.Volume);
    SetInputDevice1Volume();
    f.inputDev1SpeakerTb->setProperty("Mute", saved.Input.Mute);
    SetInputDevice1Speaker();

    CallPage *page = CurrentCallPage();
    if (page) {
        QComboBox *input2 = page->m_pInputSource2Combo;
        input2->setCurrentIndex(entryOf(input2, saved.MixInput.DeviceText));
        input2->setToolTip(PlainText::Shown(input2->currentText()));
        AudioCaptureDeviceSelection2(input2->currentText(), true);
        const QWidget *reportManager = ReportManagerWindow();
        // The report manager is opened only if it was shown at the time of the copy and is not
        // visible now. If it was not shown then, the close call is made whatever its present
        // state.
        if (saved.ReportManagerShown && !(reportManager && reportManager->isVisible()))
            OpenReportListDialog();
        else if (!saved.ReportManagerShown)
            CloseReportDialog();
        page->m_pInputSource2VolumeSlider->setValue(saved.MixInput.Volume);
        SetInputDevice2Volume();
        page->m_pInputSource2SpeakerButton->setProperty("Mute", saved.MixInput.Mute);
        SetInputDevice2Speaker();

        QTableWidget *tiles = page->m_pParticipantsTable;
        for (int r = 0; r < tiles->rowCount(); ++r) {
            for (int c = 0; c < tiles->columnCount(); ++c) {
                // An empty cell, or one holding some other widget, gives null here and is passed
                // over.
                auto *tile = dynamic_cast<ConferenceParticipantWidget *>(tiles->cellWidget(r, c));
                if (!tile)
                    continue;
                QComboBox *codec = tile->GetIncomingCodecCombo();
                // The SIP ID on the codec selector ties a tile to its saved state, so tiles may
                // have moved to other cells since the copy. A tile without a saved state keeps its
                // settings, and a saved participant without a tile is ignored.
                const QString sipId = codec->property("SIPID").toString();
                for (const ParticipantState &p : saved.Participants) {
                    if (p.SipId != sipId)
                        continue;
                    // Compared before the selector is set; afterwards the two indexes would match
                    // and the change would go untraced.
                    const bool changed = codec->currentIndex() != p.IncomingCodec;
                    codec->setCurrentIndex(p.IncomingCodec);
                    codec->setProperty("IncomingCodecIndex", p.IncomingCodec);
                    codec->setEnabled(true);
                    if (changed) {
                        TraceCritical(31870, QStringLiteral(" -> in MainScreen::ChangeIncomingCodec()"),
                                      QStringLiteral(" incoming codec changed for participant with SIPID ") + sipId
                                          + QStringLiteral(" to ") + codec->currentText() + QStringLiteral("\n"));
                        const QString composed = PeerMessage::Marked(
                            QStringLiteral("INCODEC"), {sipId, QString::number(p.IncomingCodec), codec->currentText()});
                        Q_UNUSED(composed)   // composed for the participant and not sent
                    }
                    tile->GetVolumeSlider()->setValue(p.Volume);
                    // The slider value times ten is the percentage, so 7 reads as 70%.
                    tile->GetVolumeSlider()->setToolTip(QString::number(p.Volume * 10) + QStringLiteral("%"));
                    showMute(tile->GetSpeakerButton(), !p.SpeakerOn);
                }
            }
        }

        page->m_pOnAirVolumeSlider->setValue(saved.OnAir.Volume);
        AudioSlots::TraceMonitoringVolume(saved.OnAir.Volume);
        showMute(page->m_pOnAirSpeakerButton, saved.OnAir.Mute != 0);
        AudioSlots::TraceMonitoringSpeaker(saved.OnAir.Mute != 0 ? 1 : 0);
        page->m_pMonitoringVolumeSlider->setValue(saved.Monitoring.Volume);
        showMute(page->m_pMonitoringSpeakerButton, saved.Monitoring.Mute != 0);
        // The delay slider can be used only while its check box is on, and the microphone mix
        // slider follows its own box in the same way.
        page->m_pOnAirDelayCheck->setChecked(saved.OnAir.DelayOn);
        page->m_pOnAirDelaySlider->setValue(saved.OnAir.DelayValue);
        page->m_pOnAirDelaySlider->setEnabled(saved.OnAir.DelayOn);
        page->m_pOnAirMixMicCheck->setChecked(saved.OnAir.MicMix);
        page->m_pMicMixSlider->setEnabled(saved.OnAir.MicMix);
        page->m_pMonitoringMixMicCheck->setChecked(saved.Monitoring.MicMix);
        page->m_pInputAgcCheck->setChecked(saved.InputAgc);
        page->m_pOutputAgcCheck->setChecked(saved.OnAirAgc);
        page->m_pMonitoringAgcCheck->setChecked(saved.MonitoringAgc);

        QComboBox *onAir = page->m_pOnAirDeviceCombo;
        onAir->setCurrentIndex(entryOf(onAir, saved.OnAir.DeviceText));
        // The Index property remembers the last accepted entry of a device selector. The
        // monitoring selector relies on its own one just below, when a choice is turned down.
        onAir->setProperty("Index", onAir->currentIndex());
        QComboBox *monitoring = page->m_pMonitoringDeviceCombo;
        const int wanted = entryOf(monitoring, saved.Monitoring.DeviceText);
        // Monitoring may not use the device that is on air. The on air selector is set first, so
        // the comparison is made with the restored device. On a clash the monitoring selector
        // returns to the entry in its Index property. Entry 0 is exempt, so both selectors may
        // stand on it.
        if (wanted != 0 && monitoring->itemText(wanted) == onAir->currentText()) {
            CMsgBox box("Information",
                        "Device already in use for on air. \nPlease select another device or change on air device.");
            monitoring->setCurrentIndex(monitoring->property("Index").toInt());
        } else {
            monitoring->setCurrentIndex(wanted);
            monitoring->setProperty("Index", wanted);
        }
        // Entry 0 counts as no monitoring device, which leaves its mute button, volume and
        // microphone mix disabled. The index is read back from the selector because the clash case
        // may have left it on another entry than the wanted one.
        const bool monitoringOn = monitoring->currentIndex() != 0;
        page->m_pMonitoringSpeakerButton->setEnabled(monitoringOn);
        page->m_pMonitoringVolumeSlider->setEnabled(monitoringOn);
        page->m_pMonitoringMixMicCheck->setEnabled(monitoringOn);

        const bool recording = saved.Recording.On;
        page->m_pRecordButton->setChecked(recording);
        page->m_pRecordButton->setIcon(QIcon(recording ? QStringLiteral(":/ORVI/Images/recordStop.png")
                                                       : QStringLiteral(":/ORVI/Images/recordStart.png")));
        if (recording)
            page->m_pRecordButton->setToolTip(QStringLiteral("Stop Recording"));
    }

    delete m_pSavedAudioSettings;
    m_pSavedAudioSettings = nullptr;
}

// Reads the controls into a new record and makes it the saved copy in place of an earlier one.
// Without a call line or a current page it returns at once, and an earlier copy stays as it was.
void MainScreen::CaptureCallAudioSettings()
{
    CallPage *page = CurrentCallPage();
    if (Calls.CallLineCount <= 0 || !page)
        return;
    const MainForm &f = g_MainForm;
    // Filled without the lock, as no other code can reach the record until it is stored in the
    // member at the end.
    auto *copy = new AudioSettings;
    copy->OutgoingCodecIndex = f.codecCb->currentIndex();
    copy->OutgoingCodecText = f.codecCb->currentText();
    copy->IncomingCodecIndex = f.incomingCodecCb->currentIndex();
    copy->IncomingCodecText = copy->IncomingCodecLabel = f.incomingCodecCb->currentText();
    takeDevice(copy->Input, f.audioDeviceCb);
    copy->Input.Mute = f.inputDev1SpeakerTb->property("Mute").toInt();
    copy->Input.Volume = f.inputDev1VolSlider->value();
    takeDevice(copy->Talkback, f.TalkbackDeviceCb);
    copy->Talkback.Status = TalkbackCheckBox && TalkbackCheckBox->isChecked();
    copy->Talkback.PanLevel = f.m_pMixOutputTalkbackSlider->value();
    // The record keeps the slider position less one, and ApplyCallAudioSettings adds the one
    // again: position 2 is kept as 1 and put back as 2. Without a slider the field keeps the value
    // it was created with.
    if (PanSlider)
        copy->Talkback.PanDirection = PanSlider->value() - 1;
    takeDevice(copy->MixInput, page->m_pInputSource2Combo);
    copy->MixInput.Mute = page->m_pInputSource2SpeakerButton->property("Mute").toInt();
    copy->MixInput.Volume = page->m_pInputSource2VolumeSlider->value();
    takeDevice(copy->OnAir, page->m_pOnAirDeviceCombo);
    copy->OnAir.Mute = page->m_pOnAirSpeakerButton->property("Mute").toInt();
    copy->OnAir.Volume = page->m_pOnAirVolumeSlider->value();
    copy->OnAir.DelayOn = page->m_pOnAirDelayCheck->isChecked();
    copy->OnAir.DelayValue = page->m_pOnAirDelaySlider->value();
    copy->OnAir.MicMix = page->m_pOnAirMixMicCheck->isChecked();
    copy->OnAir.CallLineFlag = true;
    takeDevice(copy->Monitoring, page->m_pMonitoringDeviceCombo);
    copy->Monitoring.Mute = page->m_pMonitoringSpeakerButton->property("Mute").toInt();
    copy->Monitoring.Volume = page->m_pMonitoringVolumeSlider->value();
    copy->Monitoring.MicMix = page->m_pMonitoringMixMicCheck->isChecked();
    copy->InputAgc = page->m_pInputAgcCheck->isChecked();
    copy->OnAirAgc = page->m_pOutputAgcCheck->isChecked();
    copy->MonitoringAgc = page->m_pMonitoringAgcCheck->isChecked();
    copy->NetworkLatencyText = page->m_pJitterToleranceCombo->currentText();
    copy->Recording.On = page->m_pRecordButton->isChecked();
    const QWidget *reportManager = ReportManagerWindow();
    // A report manager window that does not exist counts as not shown.
    copy->ReportManagerShown = reportManager && reportManager->isVisible();
    if (const QLabel *tab = CallLineMap::TabAt(f.callsTable, CurrentCallColumn)) {
        copy->ConferenceLine = tab->property("ConferenceTab").toInt() != 0;
        copy->HostFlag = tab->property("IsHost").toInt();
    }
    for (ConferenceParticipantWidget *tile : TilesOf(page)) {
        ParticipantState p;
        // RestoreCallPageDevices looks for this same property to find the participant's tile
        // again.
        p.SipId = tile->GetIncomingCodecCombo()->property("SIPID").toString();
        p.Status = tile->GetStatusLabel()->text();
        p.SpeakerOn = TileOnAir(tile);
        p.Volume = tile->GetVolumeSlider()->value();
        p.IncomingCodec = tile->GetIncomingCodecCombo()->currentIndex();
        p.TalkbackStatus = tile->GetTalkbackButton()->property("TalkbackStatus").toInt();
        copy->Participants << p;
        // Filled side by side with Participants, so that an index means the same person in both
        // lists.
        copy->ParticipantIds << p.SipId;
    }
    // The lock covers just the exchange. The old copy is deleted under it, so a holder of the lock
    // finds either the old record or the complete new one. From here the window owns the record.
    QMutexLocker lock(&m_csSavedAudioSettings);
    delete m_pSavedAudioSettings;
    m_pSavedAudioSettings = copy;
}

// Works on a copy of the main settings record, which stays in place and can be applied again.
// Without a record nothing is touched. Unlike RestoreCallPageDevices it also sets the incoming
// codec, the output device and talkback, and leaves the participants' tiles alone.
void MainScreen::ApplyCallAudioSettings()
{
    // The record is read under its lock; the controls' slots take the locks they need.
    AudioSettings s;
    {
        QMutexLocker lock(&m_csAudioSettings);
        if (!m_pAudioSettings)
            return;
        s = *m_pAudioSettings;
    }
    MainForm &f = g_MainForm;
    f.codecCb->setCurrentIndex(s.OutgoingCodecIndex);
    CodecSelectionChanged();
    f.incomingCodecCb->setCurrentIndex(s.IncomingCodecIndex);
    InCodecSelectionChanged();
    // The slot gets the text the selector ended on, so after a fallback to entry 0 control and
    // capture device still agree.
    AudioCaptureDeviceSelection(selectDevice(f.audioDeviceCb, s.Input.DeviceText));
    f.inputDev1VolSlider->setValue(s.Input.Volume);
    SetInputDevice1Volume();
    f.inputDev1SpeakerTb->setProperty("Mute", s.Input.Mute);
    SetInputDevice1Speaker();
    selectDevice(f.outputDeviceCb, s.OnAir.DeviceText);
    ChangeOutputSource();
    AudioCaptureDeviceSelection3(selectDevice(f.TalkbackDeviceCb, s.Talkback.DeviceText));
    RestoreTalkbackPanDirection(s.Talkback.PanDirection + 1);
    RestoreTalkbackPanLevel(s.Talkback.PanLevel);
    if (CallPage *page = CurrentCallPage()) {
        AudioCaptureDeviceSelection2(selectDevice(page->m_pInputSource2Combo, s.MixInput.DeviceText), true);
        page->m_pInputSource2VolumeSlider->setValue(s.MixInput.Volume);
        page->m_pInputSource2SpeakerButton->setProperty("Mute", s.MixInput.Mute);
        SetInputDevice2Speaker();
        selectDevice(page->m_pOnAirDeviceCombo, s.OnAir.DeviceText);
        // Brings the remembered entry in line with the new one; an old value would be what the
        // selector returns to after a refused choice.
        page->m_pOnAirDeviceCombo->setProperty("Index", page->m_pOnAirDeviceCombo->currentIndex());
        page->m_pOnAirVolumeSlider->setValue(s.OnAir.Volume);
        showMute(page->m_pOnAirSpeakerButton, s.OnAir.Mute != 0);
        selectDevice(page->m_pMonitoringDeviceCombo, s.Monitoring.DeviceText);
        page->m_pMonitoringDeviceCombo->setProperty("Index", page->m_pMonitoringDeviceCombo->currentIndex());
        page->m_pMonitoringVolumeSlider->setValue(s.Monitoring.Volume);
        showMute(page->m_pMonitoringSpeakerButton, s.Monitoring.Mute != 0);
        page->m_pOnAirDelayCheck->setChecked(s.OnAir.DelayOn);
        page->m_pOnAirDelaySlider->setValue(s.OnAir.DelayValue);
        page->m_pOnAirMixMicCheck->setChecked(s.Monitoring.MicMix);
        page->m_pInputAgcCheck->setChecked(s.InputAgc);
        page->m_pOutputAgcCheck->setChecked(s.OnAirAgc);
        // A latency text missing from the list selects entry 0, and the slot is then given the
        // text of that entry rather than the one in the record.
        const int latency = page->m_pJitterToleranceCombo->findText(s.NetworkLatencyText);
        page->m_pJitterToleranceCombo->setCurrentIndex(latency < 0 ? 0 : latency);
        SetNetworkLatency(page->m_pJitterToleranceCombo->currentText());
    }
    // Stands outside the page block, so the talkback state is applied without a call page too, and
    // after the talkback device, direction and level are set.
    ApplyTalkbackState(s.Talkback.Status ? Qt::Checked : Qt::Unchecked);
}
