// The settings list: what Save sends to the engine ("16$") and what the login
// data brings back, position by position, and the start-with-the-session entry.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AudioObjects.h"
#include "AudioSettings.h"
#include "CMsgBox.h"
#include "EngineCommand.h"
#include "LoggedInScreen.h"
#include "PlainText.h"
#include "RegistryAccess.h"
#include "Separators.h"
#include "SettingsDialog.h"
#include "SettingsList.h"
#include "SettingsState.h"

#include <QDialog>
#include <QMutexLocker>
#include <QStackedWidget>
#include <QTimer>
#include <array>
#include <functional>

namespace {

using SettingsList::Number;
using SettingsList::Count;
namespace P = SettingsList;

// How one position of the list reads and writes the console's state.
struct Binding {
    std::function<QString(const MainScreen &)> get;
    std::function<void(MainScreen &, const QString &)> set;
};

Binding text(QString MainScreen::*member)
{
    return {[member](const MainScreen &w) { return w.*member; },
            [member](MainScreen &w, const QString &v) { w.*member = v; }};
}

// Written under `lock` when one is given; the other code touching the value takes it too.
Binding number(int MainScreen::*member, QRecursiveMutex MainScreen::*lock = nullptr)
{
    return {[member](const MainScreen &w) { return QString::number(w.*member); },
            [member, lock](MainScreen &w, const QString &v) {
                if (!lock) {
                    w.*member = Number(v);
                    return;
                }
                QMutexLocker locker(&(w.*lock));
                w.*member = Number(v);
            }};
}

Binding global(int *value)
{
    return {[value](const MainScreen &) { return QString::number(*value); },
            [value](MainScreen &, const QString &v) { *value = Number(v); }};
}

Binding multicast(MulticastSettings *MainScreen::*record, QString MulticastSettings::*field)
{
    return {[record, field](const MainScreen &w) { return w.*record ? (w.*record)->*field : QString(); },
            [record, field](MainScreen &w, const QString &v) {
                if (w.*record)
                    (w.*record)->*field = v;
            }};
}

using M = MainScreen;
using MC = MulticastSettings;

const std::array<Binding, Count> &Bindings()
{
    static const std::array<Binding, Count> b = {
        text(&M::m_strIncomingCodec), number(&M::m_nIncomingCodecIndex),                  // 0, 1
        text(&M::m_strOutgoingCodec), number(&M::m_nOutgoingCodecIndex),                  // 2, 3
        number(&M::m_nCallType), number(&M::m_nCallTypeDialog),                           // 4, 5
        text(&M::m_strInputSource), number(&M::m_nInputSourceIndex),                      // 6, 7
        text(&M::m_strRingOutputSource), number(&M::m_nRingOutputSourceIndex),            // 8, 9
        text(&M::m_strOnAirMixOutputSource), number(&M::m_nOnAirMixOutputSourceIndex),    // 10, 11
        text(&M::m_strMonitoringOutputSource), number(&M::m_nMonitoringOutputSourceIndex), // 12, 13
        number(&M::m_nStlMode, &M::m_csCallOptionA), number(&M::m_nStlTransmitter, &M::m_csCallOptionC), // 14, 15
        text(&M::m_strMetadataInterface), number(&M::m_nMetadataInterfaceIndex),          // 16, 17
        text(&M::m_strMetadataProtocol), number(&M::m_nMetadataProtocolIndex),            // 18, 19
        text(&M::m_strMetadataDestination),                                               // 20
        number(&M::m_nAdSender, &M::m_csSettingsExtra1), number(&M::m_nAdSenderPort, &M::m_csSettingsExtra1),
        number(&M::m_nAdReceiver, &M::m_csSettingsExtra2), number(&M::m_nAdReceiverPort, &M::m_csSettingsExtra2),
        number(&M::m_nAutoDial), number(&M::m_nAutoAns, &M::m_csCallOptionB),             // 25, 26
        number(&M::m_nAutoReconnect, &M::m_csReconnect), number(&M::m_nAutoLaunchStatus), // 27, 28
        number(&M::m_nAllowAnonymousCalls), number(&M::m_nCurrentStatus, &M::m_csPresenceStatus), // 29, 30
        number(&M::m_nCallAutoReconnect), number(&M::m_nAutoCallMode), number(&M::m_nCallStatus), // 31..33
        text(&M::m_strChatColor), text(&M::m_strChatFont), text(&M::m_strJitterTolerance2), // 34..36
        {[](const M &) { return QString::number(::UseRandomPorts); },                      // 37: the low 8 bits
         [](M &, const QString &v) { ::UseRandomPorts = quint8(Number(v) & 0xff); }},
        global(&::RTPFixedPort), global(&::RTCPFixedPort), global(&::UseEstimatedSR),     // 38..40
        number(&M::m_nMuteRingtone), global(&::UseErrorConcealment),                      // 41, 42
        number(&M::m_nAutoLoginStatus), number(&M::m_nMetadataPtsUpdate),                 // 43, 44
        text(&M::m_strAudioDelay), number(&M::m_nAudioDelayIndex),                        // 45, 46
        text(&M::m_strJitterTolerance), number(&M::m_nJitterToleranceIndex),              // 47, 48
        multicast(&M::m_pInputMulticast, &MC::BD), multicast(&M::m_pInputMulticast, &MC::EN),
        multicast(&M::m_pInputMulticast, &MC::InterfaceIP), multicast(&M::m_pInputMulticast, &MC::MulticastIP),
        multicast(&M::m_pInputMulticast, &MC::NC), multicast(&M::m_pInputMulticast, &MC::Port),
        multicast(&M::m_pInputMulticast, &MC::SR),                                        // 49..55
        multicast(&M::m_pOutputMulticast, &MC::BD), multicast(&M::m_pOutputMulticast, &MC::EN),
        multicast(&M::m_pOutputMulticast, &MC::InterfaceIP), multicast(&M::m_pOutputMulticast, &MC::MulticastIP),
        multicast(&M::m_pOutputMulticast, &MC::NC), multicast(&M::m_pOutputMulticast, &MC::Port),
        multicast(&M::m_pOutputMulticast, &MC::SR),                                       // 56..62
        global(&::UseAudioStretching),                                                    // 63
    };
    return b;
}

QStringList currentValues(const MainScreen &w)
{
    QStringList values;
    for (const Binding &b : Bindings())
        values << b.get(w);
    return values;
}

void applyValues(MainScreen &w, const QStringList &values)
{
    for (int i = 0; i < Count && i < values.size(); ++i)
        Bindings()[i].set(w, values[i]);
}

QString checked(const QAbstractButton *box) { return box->isChecked() ? "1" : "0"; }
QString state(const QCheckBox *box) { return QString::number(int(box->checkState())); }

QString fieldName(int position)
{
    QString key = P::Key(position);
    key.chop(1);   // the key's colon
    return key;
}

// Refuses text that would shift the positions the engine reads; shows why.
bool separatorsAbsent(const QStringList &values, const QStringList &autoDial, const QStringList &allowed)
{
    for (int i = 0; i < values.size(); ++i)
        if (!Separators::checkField(values[i], fieldName(i), P::ValueSeparators()))
            return false;
    for (const QString &id : autoDial)
        if (!Separators::checkField(id, QStringLiteral("Auto Dial List entry"), P::IdentitySeparators()))
            return false;
    for (const QString &id : allowed)
        if (!Separators::checkField(id, QStringLiteral("Allowed caller"), P::IdentitySeparators()))
            return false;
    return true;
}

}

void MainScreen::ShowStlIndicator()
{
    QLabel *stl = g_MainForm.STLlabel;
    if (m_nStlMode == 1) {
        stl->show();
        stl->setText(QStringLiteral("       STL Studio"));
    } else if (m_nStlTransmitter == 1) {
        stl->show();
        stl->setText(QStringLiteral("  STL Transmitter"));
    } else {
        stl->clear();
        stl->hide();
        g_MainForm.qSaveChangesTb->show();
    }
}

QAbstractButton *MainScreen::AutoLoginCheckBox()
{
    return CurrentSettingsDialog ? CurrentSettingsDialog->qAutoLoginCheckBox : nullptr;
}

namespace {
// The identities the rows of `list` hold, top to bottom.
void collectIds(const QListWidget *list, QStringList &ids)
{
    ids.clear();
    for (int i = 0; i < list->count(); ++i)
        ids << list->item(i)->data(CSettingsDialog::ContactIdRole).toString();
}
}

void MainScreen::CollectDialList(QStringList &list)
{
    list.clear();
    if (CurrentSettingsDialog)
        collectIds(CurrentSettingsDialog->qDialList, list);
}

void MainScreen::CollectAllowCallList(QStringList &list)
{
    list.clear();
    if (CurrentSettingsDialog)
        collectIds(CurrentSettingsDialog->qSelectedContactList, list);
}

void MainScreen::SetAutoStart(int on)
{
    // The session's autostart entry stands in for the Run value; failures are not reported.
    CRegistryKey *key = CRegistryKey::instance();
    if (on == 1) {
        if (key->Create(Registry::Hive::CurrentUser, QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CurrentVersion")))
            key->SetTextValue(QStringLiteral("Run"), QLatin1String(RunValueName), ConsoleStartCommand());
    } else if (key->Create(Registry::Hive::CurrentUser, QLatin1String(RunKey))) {
        key->DeleteValue(QLatin1String(RunValueName));
    }
    key->Close();
}

void MainScreen::LoadSettings()
{
    const std::optional<P::Stored> stored = P::ParseStored(LoginDataParts.value(5));
    if (!stored) {
        CMsgBox box("Information", "Incorrect Parameters Recv : Load Settings");
        return;
    }
    SettingsValueBuffer = stored->values;
    AutoDialList = stored->autoDial;
    AllowedCallerList = stored->allowedCallers;
    applyValues(*this, stored->values);

    MainForm &f = g_MainForm;
    f.codecCb->setCurrentIndex(m_nOutgoingCodecIndex);
    f.incomingCodecCb->setCurrentIndex(m_nIncomingCodecIndex);
    const int input = f.audioDeviceCb->findText(m_strInputSource, Qt::MatchExactly | Qt::MatchCaseSensitive);
    f.audioDeviceCb->setCurrentIndex(input < 0 ? 0 : input);
    f.audioDeviceCb->setToolTip(PlainText::Shown(m_strInputSource));
    const int onAir = f.outputDeviceCb->findText(m_strOnAirMixOutputSource, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (onAir >= 0)
        f.outputDeviceCb->setCurrentIndex(onAir);
    f.outputDeviceCb->setToolTip(PlainText::Shown(m_strOnAirMixOutputSource));
    m_bHostCall = m_nCallType == 1;
    if (P::ApplyFontText(m_strChatFont, ChatFont))
        ChatFontChoice = ChatFont;

    // A save made before this login gets its start-up choices applied now.
    if (CurrentSettingsDialog && CurrentSettingsDialog->pendingOfflineSave)
        OnSettingsSave();
    SettingsLoaded = true;
}

void MainScreen::OnSettingsSave()
{
    CSettingsDialog *d = CurrentSettingsDialog;
    if (!d)
        return;

    // Logged out only the two start-up choices are kept; the next login applies them.
    if (LoginState != 1) {
        d->pendingOfflineSave = true;
        m_nAutoLaunchStatus = d->qAutoLaunchCheckBox->isChecked() ? 1 : 0;
        m_nAutoLoginStatus = d->qAutoLoginCheckBox->isChecked() ? 1 : 0;
        d->dialog->close();
        return;
    }
    if (d->pendingOfflineSave) {
        m_nAutoLoginStatus = d->qAutoLoginCheckBox->isChecked() ? 1 : 0;
        m_nAutoLaunchStatus = d->qAutoLaunchCheckBox->isChecked() ? 1 : 0;
        ::SampleRate = Number(d->qSampleRateCB->currentText());
        SipPort = Number(d->qSIPPortCB->currentText());
        d->pendingOfflineSave = false;
        return;
    }

    // A Save the engine may still carry out is not sent a second time; the
    // dialog stays open on what the operator chose.
    if (StillAwaitsEngine(LateAnswers.SettingsSave.exchange, QStringLiteral("Save Settings")))
        return;

    // Nothing of a Save is in force before the engine has taken it: a refused
    // field, a refusal by the engine or its silence leave the settings as they
    // were, and Cancel closes the dialog on them.
    QStringList autoDial = AutoDialList;
    const bool settingUp = m_pPhonebookUpdateTimer && m_pPhonebookUpdateTimer->isActive();
    if (!settingUp) {
        if (d->qSTLstudioCb->isChecked() && d->qDialList->count() == 0) {
            CMsgBox box("Information", "Dial List is empty");
            return;
        }
        CollectDialList(autoDial);
    }

    QStringList v = currentValues(*this);
    auto combo = [&v](int textPos, const QComboBox *box) {
        v[textPos] = box->currentText();
        v[textPos + 1] = QString::number(box->currentIndex());
    };
    combo(P::IncomingCodec, d->qSelectCodecComboBox);
    combo(P::OutgoingCodec, d->qSelectOutgoingCodecComboBox);
    combo(P::AudioDelay, d->qSelectAudioDelayComboBox);
    combo(P::JitterTolerance, d->qSelectJitterToleranceComboBox);
    v[P::CallType] = d->qStationHostRadio->isChecked() ? "1" : "2";
    v[P::AutoCallMode] = d->qStationHostRadiocallmode->isChecked() ? "1" : "2";
    v[P::CallStatus] = d->qOnCallStatus->isChecked() ? "3" : "2";
    v[P::CallTypeDialog] = checked(d->qCallTypeDialogShowCheckBox);
    v[P::CallAutoReconnect] = checked(d->qAutoReconnectCheckBox);
    combo(P::MetadataInterface, d->qSelectInterfaceComboBox);
    combo(P::MetadataProtocol, d->qSelectProtocolComboBox);
    combo(P::InputSource, d->qInputSorceComboBox);
    combo(P::RingOutputSource, d->qRingOutComboBox);
    combo(P::OnAirMixOutputSource, d->qOutputSourceComboBox);
    combo(P::MonitoringOutputSource, d->qMonitoringOutputSourceComboBox);
    v[P::UseEstimatedSR] = state(d->qEstimateDeviceSR);
    v[P::UseAudioStretching] = state(d->qAudioStrechcheckBox);
    v[P::MuteRingtone] = state(d->qMuteRingtoneCheckBox);
    v[P::ADSender] = state(d->qSendCB);
    v[P::ADReceiver] = state(d->qReceiveCB);
    v[P::MetadataPTSUpdate] = state(d->qPTSUpdateCb);
    v[P::UseErrorConcealment] = state(d->qUseErrorConcealment);
    v[P::AutoLoginStatus] = checked(d->qAutoLoginCheckBox);
    v[P::AutoLaunchStatus] = checked(d->qAutoLaunchCheckBox);
    v[P::STLMode] = checked(d->qSTLstudioCb);
    v[P::AutoAns] = d->qAutoAnsCb->isChecked() || d->qAutoAnsCheckBox->isChecked() ? "1" : "0";
    v[P::AutoDial] = checked(d->qAutoDialCb);
    v[P::STLTransmitter] = checked(d->qSTLtransmitterCb);
    v[P::AutoReconnect] = checked(d->qAutoReconnectCb);
    v[P::AllowAnonymousCalls] = checked(d->qCallFromAnyoneRadioButton);
    v[P::ChatColor] = d->qColorDisplayLabel->text();
    v[P::ChatFontText] = P::FontText(ChatFontChoice);
    v[P::UseRandomPorts] = checked(d->qEnableRadioButton);
    QStringList allowed = AllowedCallerList;
    if (v[P::AllowAnonymousCalls] == QLatin1String("0"))
        CollectAllowCallList(allowed);
    // Text that would shift the positions the engine reads is refused.
    if (!separatorsAbsent(v, autoDial, allowed))
        return;

    // The fields the operator types, in this order; the first that fails gets the focus.
    struct FieldCheck {
        QLineEdit *field;
        bool (*valid)(const QString &);
        const char *message;
    };
    // A number that is no port (the RTP port's RTCP port included) would reach
    // the engine as a port it cannot use: the field's own message refuses it.
    const FieldCheck checks[] = {
        {d->qFixedRTPPortLineEdit, P::IsRtpPort, "Only Number Allowed!!!"},
        {d->qDestinationIPLineEdit, P::IsDestinationAddress, "Enter IP Correctly!!!"},
        {d->qSendPortLineEdit, P::IsPort, "Only Number Allowed!!!"},
        {d->qReceivePortLineEdit, P::IsPort, "Only Number Allowed!!!"},
    };
    for (const FieldCheck &c : checks) {
        if (!c.valid(c.field->text())) {
            c.field->setFocus();
            CMsgBox box("Information", c.message);
            return;
        }
    }
    const int rtp = d->qFixedRTPPortLineEdit->text().toInt();   // leading zeros go
    v[P::RTPFixedPort] = QString::number(rtp);
    v[P::RTCPFixedPort] = QString::number(rtp + 1);
    v[P::MetadataDestination] = d->qDestinationIPLineEdit->text();
    v[P::ADSenderPort] = QString::number(d->qSendPortLineEdit->text().toInt());
    v[P::ADReceiverPort] = QString::number(d->qReceivePortLineEdit->text().toInt());
    d->dialog->close();

    const OptionsSettings before = CurrentSettings();
    const OptionsSettings taken{{v, autoDial, allowed}, d->qRepearOnRB->isChecked() ? 1 : 0, ChatFontChoice};
    QStringList sent = v;
    if (v[P::STLMode] == QLatin1String("1"))
        sent[P::AutoDial] = QStringLiteral("1");
    // Kept for the engine's next answer, should it leave this Save unanswered.
    LateAnswers.SettingsSent = sent;
    LateAnswers.AutoDialSent = autoDial;
    LateAnswers.AllowedCallersSent = allowed;
    LateAnswers.SettingsBefore = before;
    LateAnswers.SettingsTaken = taken;
    // A refusal has been shown and ends the save: the settings in force stay
    // those before it, which Options shows again; so do they when the engine
    // cannot be reached, which has been told of too. Taken and left unanswered,
    // the save may be carried out once the engine goes on: until it shows it
    // holds them (SettleLateCommands), the settings in force are those before it
    // too. A later save stands for what the engine keeps.
    // Marked before its message shows: the engine may answer again while it is
    // on screen.
    auto mark = [this](const EngineCommand::Result &r) {
        LateAnswers.SettingsSave = LateCommand();
        LateAnswers.SettingsSave.exchange = r.unanswered && LoginState == 1 ? r.exchange : 0;
    };
    const EngineCommand::Result result =
        EngineCommand::Send(EngineCommand::SaveSettings(sent, autoDial, allowed), mark);
    if (!result.accepted()) {
        // The font dialog starts from the font in use again.
        ChatFontChoice = ChatFont;
        return;
    }
    TakeSavedSettings(before, taken);
}

MainScreen::OptionsSettings MainScreen::CurrentSettings() const
{
    return {{currentValues(*this), AutoDialList, AllowedCallerList}, PlaylistRepeat, ChatFont};
}

int MainScreen::EngineHoldsLateSettings(const LateEngineCommands &late)
{
    // The engine publishes the settings it holds in its login data only; asked
    // for by the console itself, a failure of it is no news to the operator.
    EngineCommand::Command ask = EngineCommand::Describe("43");
    ask.silent = true;
    const EngineCommand::Result result = EngineCommand::Send(ask);
    const QStringList parts = EngineCommand::SplitLoginData(result.reply);
    if (!result.accepted() || !EngineCommand::IsCompleteLoginData(parts))
        return -1;
    const std::optional<P::Stored> held = P::ParseStored(parts.at(5));
    if (!held)
        return -1;
    return P::HoldsSaved(*held, {late.SettingsSent, late.AutoDialSent, late.AllowedCallersSent}) ? 1 : 0;
}

void MainScreen::TakeSavedSettings(const OptionsSettings &before, const OptionsSettings &taken)
{
    const P::Stored &from = before.list, &to = taken.list;
    for (int i = 0; i < Count && from.values.size() == Count && to.values.size() == Count; ++i)
        if (P::SetByTheDialog(i) && Bindings()[i].get(*this) == from.values.value(i))
            Bindings()[i].set(*this, to.values.value(i));
    if (AutoDialList == from.autoDial)
        AutoDialList = to.autoDial;
    if (PlaylistRepeat == before.playlistRepeat)
        PlaylistRepeat = taken.playlistRepeat;
    // The font dialog starts from the font in use again.
    if (ChatFont == before.chatFont)
        ChatFont = taken.chatFont;
    ChatFontChoice = ChatFont;
    FilterPhonebookByAutoDialList();
    ShowStlIndicator();
    if (AllowedCallerList == from.allowedCallers)
        AllowedCallerList = to.allowedCallers;

    MainForm &f = g_MainForm;
    f.codecCb->setCurrentIndex(m_nOutgoingCodecIndex);
    {
        QMutexLocker lock(&m_csAudioSettings);
        if (m_pAudioSettings && m_pAudioSettings->OutgoingCodecIndex != m_nOutgoingCodecIndex) {
            m_pAudioSettings->OutgoingCodecIndex = m_nOutgoingCodecIndex;
            m_pAudioSettings->OutgoingCodecText = m_strOutgoingCodec;
        }
        if (m_pAudioSettings && m_pAudioSettings->NetworkLatencyText != m_strJitterTolerance)
            m_pAudioSettings->NetworkLatencyText = m_strJitterTolerance;
    }
    // The first call page carries its own jitter tolerance selector.
    if (f.phoneAreaStackWidget->currentIndex() == 2)
        if (auto *jitter = f.phoneAreaStackWidget->currentWidget()->findChild<QComboBox *>("m_pJitterToleranceCombo"))
            jitter->setCurrentIndex(m_nJitterToleranceIndex);
    f.audioDeviceCb->setCurrentIndex(m_nInputSourceIndex);
    m_bHostCall = m_nCallType == 1;
    SetAutoStart(m_nAutoLaunchStatus);
    UpdateLastLogData(m_nAutoLoginStatus);
    if (CurrentSettingsDialog)
        CurrentSettingsDialog->pendingOfflineSave = false;
    f.incomingCodecCb->setCurrentIndex(m_nIncomingCodecIndex);
    {
        QMutexLocker lock(&m_csAudioSettings);
        if (m_pAudioSettings && m_pAudioSettings->IncomingCodecIndex != m_nIncomingCodecIndex) {
            m_pAudioSettings->IncomingCodecIndex = m_nIncomingCodecIndex;
            m_pAudioSettings->IncomingCodecText = m_strIncomingCodec;
            m_pAudioSettings->IncomingCodecLabel = m_strIncomingCodec;
        }
    }
    f.outputDeviceCb->setCurrentIndex(m_nOnAirMixOutputSourceIndex);
    // The chat pages take the new font and colour (when the chat code is present).
    QMetaObject::invokeMethod(this, "ChangeChatFormat", Qt::DirectConnection);
    {
        QMutexLocker lock(&m_csAudioSettings);
        if (m_pAudioSettings && m_pAudioSettings->Monitoring.DeviceText != m_strMonitoringOutputSource) {
            m_pAudioSettings->Monitoring.DeviceText = m_strMonitoringOutputSource;
            m_pAudioSettings->Monitoring.DeviceIndex = m_nMonitoringOutputSourceIndex;
        }
    }
    if (f.qSaveChangesTb->text() == QLatin1String("Save*"))
        f.qSaveChangesTb->setText(QStringLiteral("Save"));
}
