// Device routing: the main window's input, output and talkback selectors, the
// current call page's input source 2, on-air and monitoring selectors, and the
// Options dialog's multicast and interface choices. Only the main input ("21$"),
// the main output ("22$") and the page's on-air device ("44$") reach the engine.
// The page's slot names are crossed against its groups: SetOutputDeviceForMonitoring
// serves the on-air selector, SetOutputDeviceForOnAir the monitoring selector.

#include "MainForm.h"
#include "MainScreen.h"

#include "CAudioCaptureMonitor.h"
#include "CWavFileSource.h"
#include "AudioSlots.h"
#include "CMsgBox.h"
#include "CallLines.h"
#include "CallPage.h"
#include "EngineCommand.h"
#include "NetworkInterfaces.h"
#include "PlainText.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

using namespace AudioSlots;

namespace {

const QString Off = QStringLiteral("Off");
const QString MulticastIn = QStringLiteral("MULTICAST_IN");
const QString MulticastOut = QStringLiteral("MULTICAST_OUT");

// Puts a selector back on the entry it last applied.
void ReturnTo(QComboBox *box, const char *property)
{
    box->setCurrentIndex(box->property(property).toInt());
    box->setProperty(property, box->currentIndex());
}

// A control of the Options dialog: the sender itself or a control of its window.
template <typename T> T *OptionsControl(QObject *sender, const char *name)
{
    QWidget *from = qobject_cast<QWidget *>(sender);
    if (!from)
        return nullptr;
    if (from->objectName() == QLatin1String(name))
        return qobject_cast<T *>(from);
    return from->window()->findChild<T *>(QLatin1String(name));
}

// Refills a selector with `items`, keeping the entry of the same text (else the
// first), and records the choice in `property`.
void Refill(QComboBox *box, const QStringList &items, const char *property, bool itemTips = false)
{
    if (!box)
        return;
    const QString kept = box->currentText();
    box->clear();
    for (const QString &item : items) {
        box->addItem(item);
        if (itemTips)
            box->setItemData(box->count() - 1, PlainText::Shown(item), Qt::ToolTipRole);
    }
    const int entry = box->findText(kept, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(entry >= 0 ? entry : (box->count() > 0 ? 0 : -1));
    box->setProperty(property, box->currentIndex());
}

}

void MainScreen::AudioCaptureDeviceSelection(const QString &device)
{
    QComboBox *box = g_MainForm.audioDeviceCb;
    if (PhoneAreaView == 1) {
        const CallPage *page = CallLines::ShownPage();
        if (page && page->m_pInputSource2Combo && box->currentIndex() != 0
            && page->m_pInputSource2Combo->currentText() == box->currentText()) {
            CMsgBox message("Information", "Device already in use. Please select another device.");
            ReturnTo(box, "Current_Device");
            return;
        }
    }
    if (!SendableName(device)) {
        ReturnTo(box, "Current_Device");
        return;
    }
    box->setEnabled(false);
    box->setToolTip(PlainText::Shown(device));
    const bool multicast = box->currentText() == MulticastIn;
    if (multicast && m_pInputMulticast->InterfaceIP.isEmpty())
        OpenMulticastInputSettingsPanel();
    const EngineCommand::Result result =
        EngineCommand::Send(EngineCommand::SetInputDevice(device, multicast ? m_pInputMulticast : nullptr));
    if (result.outcome != EngineCommand::Outcome::Refused) {
        m_strInputSource = QString::fromLatin1(device.toLatin1());
        const int index = box->currentIndex();
        WithSettings(this, [&](AudioSettings &s) { UpdateDevice(s.Input, device, device, index); });
        TraceVerbose(31506, " -> in MainScreen::AudioCaptureDeviceSelection()",
                     " audio capture device set to " + device + '\n');
        box->setProperty("Current_Device", index);
    }
    box->setEnabled(true);
}

void MainScreen::ChangeOutputSource()
{
    QComboBox *box = g_MainForm.outputDeviceCb;
    const QString device = box->currentText();
    if (!SendableName(device)) {
        box->setCurrentIndex(m_nOnAirMixOutputSourceIndex);
        return;
    }
    m_strOnAirMixOutputSource = device;
    m_nOnAirMixOutputSourceIndex = box->currentIndex();
    const bool multicast = device == MulticastOut;
    if (multicast && m_pOutputMulticast->InterfaceIP.isEmpty())
        OpenMulticastOutputSettingsPanel();
    const EngineCommand::Result result = EngineCommand::Send(
        EngineCommand::SetOutputDevice(device, m_nOnAirMixOutputSourceIndex, multicast ? m_pOutputMulticast : nullptr));
    if (result.outcome == EngineCommand::Outcome::Refused)
        return;
    if (result.accepted())
        box->setToolTip(PlainText::Shown(device));
    const int index = m_nOnAirMixOutputSourceIndex;
    WithSettings(this, [&](AudioSettings &s) { UpdateDevice(s.OnAir, device, device, index); });
}

void MainScreen::SetOutputDeviceForMonitoring()
{
    QComboBox *onAir = qobject_cast<QComboBox *>(sender());
    const CallPage *page = CallLines::ShownPage();
    if (!onAir || !page)
        return;
    if (QComboBox *monitoring = page->m_pMonitoringDeviceCombo) {
        if (monitoring->currentIndex() != 0 && monitoring->currentText() == onAir->currentText()) {
            CMsgBox message("Information", "Device already in use for monitoring output. \n"
                                           "Please select another device or change monitoring device.");
            onAir->setCurrentIndex(onAir->property("Index").toInt());
        }
        const QString device = onAir->currentText();
        const int index = onAir->currentIndex();
        if (!SendableName(device)) {
            onAir->setCurrentIndex(onAir->property("Index").toInt());
            return;
        }
        onAir->setProperty("Index", index);
        QComboBox *mainOutput = g_MainForm.outputDeviceCb;
        mainOutput->setCurrentIndex(index);
        SyncOutputSelector(device);
        WithSettings(this, [&](AudioSettings &s) { UpdateDevice(s.OnAir, device, device, index); });
        if (mainOutput->currentText() == MulticastOut && m_pOutputMulticast->InterfaceIP.isEmpty())
            OpenMulticastOutputSettingsPanel();
        const bool multicast = device == MulticastOut;
        const EngineCommand::Result result = EngineCommand::Send(
            EngineCommand::SetMonitoringDevice(device, index, multicast ? m_pOutputMulticast : nullptr));
        if (result.outcome == EngineCommand::Outcome::Refused)
            return;
        if (result.accepted()) {
            m_strOnAirMixOutputSource = mainOutput->currentText();
            m_nOnAirMixOutputSourceIndex = mainOutput->currentIndex();
        }
    }
    TraceVerbose(4462, " -> in MainScreen::SetOutputDeviceForMonitoring()",
                 " Output Device For Monitoring set to:" + onAir->currentText() + '\n');
}

void MainScreen::SetOutputDeviceForOnAir()
{
    QComboBox *monitoring = qobject_cast<QComboBox *>(sender());
    const CallPage *page = CallLines::ShownPage();
    if (!monitoring || !page)
        return;
    if (const QComboBox *onAir = page->m_pOnAirDeviceCombo) {
        if (monitoring->currentText() != Off && monitoring->currentText() == onAir->currentText()) {
            CMsgBox message("Information", "Device already in use for on air. \n"
                                           "Please select another device or change on air device.");
            monitoring->setCurrentIndex(monitoring->property("Index").toInt());
        }
        const QString device = monitoring->currentText();
        const int index = monitoring->currentIndex();
        monitoring->setProperty("Index", index);
        const bool sounding = device != Off;
        for (QWidget *control : std::initializer_list<QWidget *>{
                 page->m_pMonitoringSpeakerButton, page->m_pMonitoringVolumeSlider, page->m_pMonitoringMixMicCheck}) {
            if (control)
                control->setEnabled(sounding);
        }
        WithSettings(this, [&](AudioSettings &s) { UpdateDevice(s.Monitoring, device, device, index); });
    }
    TraceVerbose(4320, " -> in MainScreen::SetOutputDeviceForOnAir()",
                 " Output Device For OnAir set to:" + monitoring->currentText() + '\n');
}

void MainScreen::AudioCaptureDeviceSelection2(const QString &source, bool restore)
{
    CallPage *page = CallLines::ShownPage();
    if (!page || !page->m_pInputSource2Combo)
        return;
    QComboBox *selector = page->m_pInputSource2Combo;
    CWavFileSource *feed = CWavFileSource::instance();
    CAudioCaptureMonitor *monitor = CAudioCaptureMonitor::instance();

    selector->setToolTip(PlainText::Shown(source));
    RequestedReportPath.clear();
    if (m_DecodeAudioThread.isRunning())
        m_DecodeAudioThread.Stop();
    if (m_pDecodingTimer && m_pDecodingTimer->isActive())
        m_pDecodingTimer->stop();

    auto enableLevel = [page](bool on) {
        if (page->m_pInputSource2VolumeSlider)
            page->m_pInputSource2VolumeSlider->setEnabled(on);
        if (page->m_pInputSource2SpeakerButton)
            page->m_pInputSource2SpeakerButton->setEnabled(on);
    };
    auto stopPlaylist = [this, feed] {
        if (m_PlaylistThread.isRunning()) {
            m_PlaylistThread.Stop();
            feed->Done = 1;
        }
    };
    // The report display of the line goes idle.
    auto endFeedDisplay = [this, page, feed] {
        if (m_pReportSendingTimer)
            m_pReportSendingTimer->stop();
        if (page->m_pReportTimeLabel)
            page->m_pReportTimeLabel->hide();
        ReportLabelBlink = 0;
        feed->SetResume(0);
    };

    if (source == Off) {
        RepeatPlaylistPath.clear();
        monitor->Stop();
        enableLevel(false);
        stopPlaylist();
        endFeedDisplay();
        selector->setCurrentIndex(0);
        selector->setProperty("Current_Device", 0);
    } else if (source == QLatin1String("Report")) {
        RepeatPlaylistPath.clear();
        enableLevel(true);
        if (restore) {
            selector->setCurrentIndex(1);
        } else {
            ReportLabelBlink = 0;
            selector->setProperty("Current_Device", 1);
            QWidget *manager = ReportManagerWindow();
            if (manager && manager->isVisible()) {
                manager->raise();
                manager->activateWindow();
            } else {
                OpenReportListDialog();
            }
        }
    } else if (source == QLatin1String("Playlist")) {
        monitor->Stop();
        enableLevel(true);
        if (restore) {
            selector->setCurrentIndex(2);
        } else {
            ReportLabelBlink = 0;
            selector->setProperty("Current_Device", 2);
            ChoosePlaylistToPlay();
        }
    } else {
        RepeatPlaylistPath.clear();
        if (selector->currentText() == g_MainForm.audioDeviceCb->currentText()) {
            CMsgBox message("Information", "Input source already in use. Select some other device.");
            ReturnTo(selector, "Current_Device");
            return;
        }
        monitor->Stop();
        if (!restore) {
            stopPlaylist();
            endFeedDisplay();
            if (g_SendRecordedDataThread.isRunning()) {
                g_SendRecordedDataThread.Stop();
                feed->Done = 0;
                feed->SetResume(0);
                feed->CloseFile();
            }
        }
        enableLevel(true);
        selector->setProperty("Current_Device", selector->currentIndex());
        // The capture devices follow "Off", "Report" and "Playlist".
        monitor->Start(selector->currentIndex() - 3, CallLines::CurrentBackendIndex(),
                       CallLines::CurrentLineIsHostedConference());
    }
    TraceVerbose(31812, " -> in MainScreen::AudioCaptureDeviceSelection2()",
                 " audio capture device2 set to " + source + '\n');

    if (CallLines::Count() > 0) {
        if (QWidget *tab = CallLines::CurrentTab()) {
            tab->setProperty("InputSource2", selector->currentIndex());
            tab->setProperty("TalkbackSource", g_MainForm.TalkbackDeviceCb->currentIndex());
        }
    }
    if (source == QLatin1String("Report")) {
        QMutexLocker lock(&m_csSavedAudioSettings);
        if (!m_pSavedAudioSettings)
            return;
    }
    CheckForByPassAudioDevice2();
    const int index = selector->currentIndex();
    WithSettings(this, [&](AudioSettings &s) { UpdateDevice(s.MixInput, source, source, index); });
}

void MainScreen::AudioCaptureDeviceSelection3(const QString &source)
{
    if (!CallLines::ShownPage())
        return;
    QComboBox *talkback = g_MainForm.TalkbackDeviceCb;
    talkback->setToolTip(PlainText::Shown(source));
    const bool hostedConference = CallLines::CurrentLineIsHostedConference();
    if (source != Off && TalkbackCheckBox && TalkbackCheckBox->isChecked()) {
        talkback->setProperty("Current_Device", talkback->currentIndex());
    } else if (!hostedConference) {
        if (source == Off)
            talkback->setCurrentIndex(0);
        talkback->setProperty("Current_Device", talkback->currentIndex());
    }
    const int index = talkback->currentIndex();
    const QString text = talkback->currentText();
    WithSettings(this, [&](AudioSettings &s) { UpdateDevice(s.Talkback, source, text, index); });
    TraceVerbose(31942, " -> in MainScreen::AudioCaptureDeviceSelection2()",
                 " audio capture device2 set to " + source + '\n');
    if (CallLines::Count() > 0) {
        if (QWidget *tab = CallLines::CurrentTab())
            tab->setProperty("TalkbackSource", index);
    }
}

// The Options dialog's multicast pseudo-devices ask for their stream; the on-air
// output does so from its in-use check, once the choice has passed it.
void MainScreen::OnInputCBIndexChanged()
{
    const QComboBox *box = OptionsControl<QComboBox>(sender(), "qInputSorceComboBox");
    if (box && box->currentText() == MulticastIn)
        OpenMulticastInputSettingsPanel();
}

void MainScreen::OnOutputCBIndexChanged()
{
    const QComboBox *box = OptionsControl<QComboBox>(sender(), "qOutputSourceComboBox");
    if (box && box->currentText() == MulticastOut)
        OpenMulticastOutputSettingsPanel();
}

void MainScreen::OnInterfaceSelection()
{
    const QComboBox *protocol = OptionsControl<QComboBox>(sender(), "qSelectProtocolComboBox");
    const QComboBox *interfaces = OptionsControl<QComboBox>(sender(), "qSelectInterfaceComboBox");
    QLineEdit *destination = OptionsControl<QLineEdit>(sender(), "qDestinationIPLineEdit");
    if (!protocol || !destination)
        return;
    if (protocol->currentText() == QLatin1String("Broadcast")) {
        destination->setReadOnly(false);
        const int chosen = interfaces ? interfaces->currentIndex() : -1;
        destination->setText(chosen >= 0 && chosen < InterfaceBroadcastList.size()
                                 ? InterfaceBroadcastList.at(chosen)
                                 : QStringLiteral("255.255.255.255"));
        destination->setReadOnly(true);
    } else if (protocol->currentText() == QLatin1String("Unicast")) {
        destination->setReadOnly(false);
    }
}

// A tile's output-device choice stays on the tile: the engine has no command for it.
// A tile's output selector: what it names is read and nothing is done with it.
void MainScreen::ChangeOutputDevice()
{
    const auto *box = qobject_cast<const QComboBox *>(sender());
    if (!box)
        return;
    const int index = box->currentIndex();
    const QString participant = box->property("SIPID").toString();
    const bool sameAsOnAir = box->currentText() == QLatin1String("SameAsOnAir");
    Q_UNUSED(index)
    Q_UNUSED(participant)
    Q_UNUSED(sameAsOnAir)
}

void MainScreen::SyncOutputSelector(const QString &device)
{
    QComboBox *box = g_MainForm.outputDeviceCb;
    SelectExactly(box, device);
    box->setProperty("Current_Device", box->currentIndex());
}

void MainScreen::SelectInputDeviceByName(const QString &device)
{
    QComboBox *input = g_MainForm.audioDeviceCb;
    QComboBox *talkback = g_MainForm.TalkbackDeviceCb;
    SelectExactly(input, device);
    input->setProperty("Current_Device", input->currentIndex());
    if (CallLines::Count() <= 0)
        return;
    // A device feeds one path only: the line's other inputs let go of it.
    const CallPage *page = CallLines::CurrentLinePage();
    QComboBox *input2 = page ? page->m_pInputSource2Combo : nullptr;
    for (QComboBox *box : {input2, talkback}) {
        if (box && box->currentText() == device) {
            box->setCurrentIndex(0);
            box->setProperty("Current_Device", 0);
        }
    }
    if (QWidget *tab = CallLines::CurrentTab()) {
        tab->setProperty("InputSource1", input->currentIndex());
        tab->setProperty("InputSource2", input2 ? input2->currentIndex() : 0);
        tab->setProperty("TalkbackSource", talkback->currentIndex());
    }
}

void MainScreen::RefreshInputDeviceLists(const QStringList &devices)
{
    Refill(g_MainForm.audioDeviceCb, devices, "Current_Device", true);
    const CallPage *page = CallLines::ShownPage();
    QComboBox *input2 = page ? page->m_pInputSource2Combo : nullptr;
    Refill(input2, QStringList{Off, "Report", "Playlist"} + devices, "Current_Device");
    Refill(g_MainForm.TalkbackDeviceCb, QStringList{Off} + devices, "Current_Device");
    if (QWidget *tab = CallLines::CurrentTab()) {
        tab->setProperty("InputSource1", g_MainForm.audioDeviceCb->currentIndex());
        tab->setProperty("InputSource2", input2 ? input2->currentIndex() : 0);
        tab->setProperty("TalkbackSource", g_MainForm.TalkbackDeviceCb->currentIndex());
    }
}

void MainScreen::RefreshOutputDeviceLists(const QStringList &devices)
{
    Refill(g_MainForm.outputDeviceCb, devices, "Current_Device");
    const CallPage *page = CallLines::ShownPage();
    if (!page)
        return;
    Refill(page->m_pOnAirDeviceCombo, devices, "Index");
    QComboBox *monitoring = page->m_pMonitoringDeviceCombo;
    Refill(monitoring, QStringList{Off} + devices, "Index");
    // The monitoring output never doubles the on-air device.
    if (monitoring && page->m_pOnAirDeviceCombo && monitoring->currentIndex() > 0
        && monitoring->currentText() == page->m_pOnAirDeviceCombo->currentText()) {
        monitoring->setCurrentIndex(0);
        monitoring->setProperty("Index", 0);
    }
}
