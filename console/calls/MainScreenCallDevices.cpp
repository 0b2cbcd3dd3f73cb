// The devices, levels, codecs and switches of a call line put back from its
// saved copy (CallAudioSettings) onto the current call page and the main window.
// Nothing in the console keeps such a copy yet, so nothing runs this.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AudioSettings.h"
#include "CMsgBox.h"
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "LanMessageChannel.h"
#include "TraceLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMutexLocker>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

namespace {

void showMute(QToolButton *button, bool muted)
{
    button->setProperty("Mute", muted ? 1 : 0);
    button->setIcon(QIcon(muted ? QStringLiteral(":/ORVI/Images/speakerMuteIcon.png")
                                : QStringLiteral(":/ORVI/Images/speakerIcon.png")));
    button->setToolTip(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

int entryOf(const QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return i < 0 ? 0 : i;
}

}

void MainScreen::RestoreCallPageDevices()
{
    QMutexLocker lock(&m_csSavedAudioSettings);
    if (!m_pSavedAudioSettings)
        return;
    const AudioSettings &saved = *m_pSavedAudioSettings;
    MainForm &f = g_MainForm;

    f.codecCb->setCurrentIndex(saved.OutgoingCodecIndex);
    CodecSelectionChanged();

    f.audioDeviceCb->setCurrentIndex(entryOf(f.audioDeviceCb, saved.Input.DeviceText));
    f.audioDeviceCb->setToolTip(f.audioDeviceCb->currentText());
    AudioCaptureDeviceSelection(f.audioDeviceCb->currentText());
    f.inputDev1VolSlider->setValue(saved.Input.Volume);
    SetInputDevice1Volume();
    f.inputDev1SpeakerTb->setProperty("Mute", saved.Input.Mute);
    SetInputDevice1Speaker();

    CallPage *page = CurrentCallPage();
    if (page) {
        QComboBox *input2 = page->m_pInputSource2Combo;
        input2->setCurrentIndex(entryOf(input2, saved.MixInput.DeviceText));
        input2->setToolTip(input2->currentText());
        AudioCaptureDeviceSelection2(input2->currentText(), true);
        const QWidget *reportManager = ReportManagerWindow();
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
                auto *tile = dynamic_cast<ConferenceParticipantWidget *>(tiles->cellWidget(r, c));
                if (!tile)
                    continue;
                QComboBox *codec = tile->GetIncomingCodecCombo();
                const QString sipId = codec->property("SIPID").toString();
                for (const ParticipantState &p : saved.Participants) {
                    if (p.SipId != sipId)
                        continue;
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
                    tile->GetVolumeSlider()->setToolTip(QString::number(p.Volume * 10) + QStringLiteral("%"));
                    showMute(tile->GetSpeakerButton(), !p.SpeakerOn);
                }
            }
        }

        const QString monitoringPlace = QStringLiteral(" -> in MainScreen::SetMonitoringSpeaker()");
        page->m_pOnAirVolumeSlider->setValue(saved.OnAir.Volume);
        TraceCritical(32410, QStringLiteral(" -> in MainScreen::SetMonitoringVolume()"),
                      QStringLiteral(" monitoring speaker set to volume ") + QString::number(saved.OnAir.Volume)
                          + QStringLiteral("\n"));
        showMute(page->m_pOnAirSpeakerButton, saved.OnAir.Mute != 0);
        TraceCritical(32460, monitoringPlace,
                      saved.OnAir.Mute != 0 ? QStringLiteral(" monitoring speaker set to mute\n")
                                            : QStringLiteral(" monitoring speaker set on\n"));
        page->m_pMonitoringVolumeSlider->setValue(saved.Monitoring.Volume);
        showMute(page->m_pMonitoringSpeakerButton, saved.Monitoring.Mute != 0);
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
        onAir->setProperty("Index", onAir->currentIndex());
        QComboBox *monitoring = page->m_pMonitoringDeviceCombo;
        const int wanted = entryOf(monitoring, saved.Monitoring.DeviceText);
        if (wanted != 0 && monitoring->itemText(wanted) == onAir->currentText()) {
            CMsgBox box("Information",
                        "Device already in use for on air. \nPlease select another device or change on air device.");
            monitoring->setCurrentIndex(monitoring->property("Index").toInt());
        } else {
            monitoring->setCurrentIndex(wanted);
            monitoring->setProperty("Index", wanted);
        }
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
