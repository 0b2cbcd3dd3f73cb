/*
 * Carries a sign-in from the engine's login reply to a filled main window. GetLoginData fetches
 * and checks the reply, and ProcessLoginData applies its parts and starts the phonebook timer.
 * From then on the work goes in timer ticks: PhonebookUpdateSlot lists the server contacts and
 * runs the common set-up, then hands over to PhonebookUpdateLocalIPSlot for the fixed-IP contacts.
 * LoginState, LocalLoginMode, PhonebookLoaded and PhonebookRowCounter are shared by these steps
 * and decide what a tick does, so the order in which they are set matters.
 */
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AudioSettings.h"
#include "CMsgBox.h"
#include "EngineCommand.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "PlainText.h"
#include "Timings.h"

#include <QComboBox>
#include <QMenu>
#include <QMutexLocker>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Compared with the text of the server box, so it has to match that entry exactly.
const char *const LocalLoginEntry = "Local Login";
const char *const DefaultPicture = ":/ORVI/Images/Default.png";

// The main window's copy of a speaker button: its "Mute" marker, icon and tool tip.
void showMute(QToolButton *button, int mute)
{
    // Any value but 0 counts as muted for the icon and the tool tip; the property keeps the number
    // itself.
    button->setProperty("Mute", mute);
    button->setIcon(QIcon(mute == 0 ? QStringLiteral(":/ORVI/Images/speakerIcon.png")
                                    : QStringLiteral(":/ORVI/Images/speakerMuteIcon.png")));
    button->setToolTip(mute == 0 ? QStringLiteral("Mute") : QStringLiteral("Unmute"));
}

// The slider counts in tenths: volume 7 puts it at 7 and the tool tip reads "70%".
void showVolume(QSlider *slider, int volume)
{
    slider->setValue(volume);
    slider->setToolTip(QString::number(volume * 10) + '%');
}

// A timer of the window, made anew: the one of an earlier sign-in goes first.
QTimer *remake(QTimer *&timer, QObject *parent)
{
    // Deleting a QTimer also drops its connections, so a repeated sign-in does not leave a slot
    // called by two timers. On the first sign-in the pointer must be null, which delete accepts.
    delete timer;
    timer = new QTimer(parent);
    return timer;
}

}

void MainScreen::GetLoginData()
{
    const EngineCommand::Command command = EngineCommand::GetLoginData(StartStatusText);
    if (command.text.isEmpty())
        return;   // started in another state: the operator logs in from the login page
    // Only a start with "On Call" goes on to rebuild a call page; any other ends once the login
    // data is applied.
    const bool restoreCall = StartStatusText == QLatin1String("On Call");
    // A refused or unusable reply applies nothing; the login state the sign-in
    // reply gave stays, and so does the login page.
    LoginDataParts.clear();
    const EngineCommand::Result result = EngineCommand::Send(command);
    if (!result.accepted())
        return;
    // Kept in the member and not in a local: PhonebookUpdateSlot reads the device state, part 7,
    // from it many ticks later.
    LoginDataParts = EngineCommand::SplitLoginData(result.reply);
    // Nothing is applied from a reply that cannot be applied whole.
    if (LoginData::CheckParts(LoginDataParts) != LoginData::Check::Complete) {
        CMsgBox box("Information", EngineCommand::LoginDataIncompleteText);
        return;
    }
    ProcessLoginData(LoginDataParts);
    if (restoreCall) {
        // The engine already has a call up: it is mirrored once the post-login
        // set-up has run, also when that set-up ended in a logout.
        QStringList calls;
        LoadCallPage(calls);
        WaitForPhonebookLoad();
        // The console ended during the wait: no page is built for the call.
        if (ShutdownStarted)
            return;
        RestoreCallPage(calls);
        LastEngineCallState = QStringLiteral("On Call");
    }
}

void MainScreen::ParseLoginRecords()
{
    // With no items the contacts parsed earlier stay; otherwise the new list replaces them whole.
    if (FixedIpItems.isEmpty())
        return;
    FixedIpContacts = LoginData::ParseFixedIpItems(FixedIpItems);
}

// Entries are recognised by their exact caption, so renaming one in the menu means renaming it
// here. Each call sets the visibility of every submenu entry both ways, which lets a change of
// login mode bring back what the other mode had hidden.
void MainScreen::AdjustStatusMenu(bool localLogin)
{
    const QStringList serverOnly = {"Busy", "Invisible", "Online"};
    for (QAction *menuAction : StatusMenuBar.actions()) {
        // Actions of the bar that open no submenu are left as they are.
        if (!menuAction->menu())
            continue;
        for (QAction *a : menuAction->menu()->actions()) {
            if (localLogin)
                a->setVisible(!serverOnly.contains(a->text()));
            else
                a->setVisible(a->text() != QLatin1String("LoginToServer"));
        }
    }
    // With the server choice disabled, the fixed-IP button has to be checked too, or the disabled
    // choice could stay selected.
    if (localLogin) {
        g_MainForm.qAddFromServerRadioButton->setEnabled(false);
        g_MainForm.qAddFixedIPRadioButton->setChecked(true);
    } else {
        g_MainForm.qAddFromServerRadioButton->setEnabled(true);
        g_MainForm.qAddFromServerRadioButton->setChecked(true);
    }
}

// Takes the list by value, so the parts used here stay the same even if LoginDataParts changes
// while other code runs. The phonebook timer is started last, when the state and lists its ticks
// read are in place.
void MainScreen::ProcessLoginData(QStringList parts)
{
    // value(0) gives an empty string for an empty list, so the count can be tested afterwards;
    // that test is what makes parts[1] to parts[4] valid below.
    const std::optional<LoginData::IdentityPart> identity = LoginData::ParseIdentityPart(parts.value(0));
    if (!identity || parts.size() != EngineCommand::LoginDataPartCount)
        return;   // GetLoginData refuses such a reply before it gets here

    // PhonebookUpdateSlot does not move on from an unloaded phonebook until this is 1.
    LoginState = 1;
    LoginDataLoaded = true;
    LoginIdentity = identity->identity;
    // A reply without fixed-IP items leaves both the items and their parsed contacts as they were.
    if (!identity->fixedIpItems.isEmpty()) {
        FixedIpItems = identity->fixedIpItems;
        ParseLoginRecords();
    }

    // An empty field leaves what the login page already shows. The user name box is read again
    // later for the "ORVI ID" label.
    if (!LoginIdentity.UserId.isEmpty())
        g_MainForm.qUserNameCB->setEditText(LoginIdentity.UserId);
    if (!LoginIdentity.UserPassword.isEmpty())
        g_MainForm.passwdLineEdit->setText(LoginIdentity.UserPassword);
    if (!LoginIdentity.ServerName.isEmpty()) {
        // A server the box does not list gives -1 and the selection stays, which then also decides
        // the login mode below.
        const int entry = g_MainForm.serverLocationCb->findText(LoginIdentity.ServerName,
                                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0)
            g_MainForm.serverLocationCb->setCurrentIndex(entry);
    }
    if (g_MainForm.serverLocationCb->currentText() == QLatin1String(LocalLoginEntry))
        LocalLoginMode = true;
    AdjustStatusMenu(LocalLoginMode);

    // Raised before the thread starts. Shutdown clears the same flag so that the poll begins no
    // further exchange.
    g_bStatusPollRunning = true;
    g_GetCurrentStatusThread.start(QThread::InheritPriority);

    if (LoadingTimer)
        LoadingTimer->start(80);
    g_MainForm.startUpStackedWidget->setCurrentIndex(1);

    // A flat list with four strings to a contact; PhonebookUpdateSlot steps through it in fours.
    ContactItems = LoginData::ParseContactsPart(parts[1]);
    // Each reply carries the complete lists: a second one replaces the first
    // rather than listing every device twice.
    InputDeviceList = LoginData::ParseDeviceListPart(parts[2]);
    OutputDeviceList = LoginData::ParseDeviceListPart(parts[3]);

    const QStringList codecs = LoginData::ParseCodecPart(parts[4]);
    for (QComboBox *box : {g_MainForm.codecCb, g_MainForm.incomingCodecCb}) {
        // Cleared first so that a second sign-in does not list the codecs twice. The order of the
        // reply must be kept, since ApplyDeviceState selects codecs by index.
        box->clear();
        for (int i = 0; i < codecs.size(); ++i) {
            box->addItem(codecs[i]);
            box->setItemData(i, PlainText::Shown(codecs[i]), Qt::ToolTipRole);
        }
    }

    LoginSuccess();

    // The meter timer is only connected here. The phonebook timer carries on the sign-in from the
    // event loop, after this method has returned.
    connect(remake(CallVUMeterTimer, this), &QTimer::timeout, this, &MainScreen::CallVUMeters);
    if (m_pPhonebookUpdateTimer)
        m_pPhonebookUpdateTimer->start(1);
}

// The set-up that local and server logins share. PhonebookUpdateSlot calls it once PhonebookLoaded
// is set and stops its own timer in the same tick, so it runs once for a loading.
void MainScreen::CommonPostLoginSetUp()
{
    LoadSettings();
    ParseAudioSettings();
    PlainText::AsWritten(g_MainForm.qStionIDLabel)->setText("Station ID : " + LoginIdentity.StationId);
    // Taken from the box and not from LoginIdentity, whose UserId may be empty.
    PlainText::AsWritten(g_MainForm.qOrviIDLabel)->setText("ORVI ID   : " + g_MainForm.qUserNameCB->currentText());
    PlainText::AsWritten(g_MainForm.qLocalIDLabel)
        ->setText("Local ID    : " + LoginIdentity.LocalIp + ':' + QString::number(LoginIdentity.SipPort));
    g_MainForm.qSaveChangesTb->show();
    g_MainForm.qSaveChangesTb->setText(QStringLiteral("Save"));
    g_MainForm.qSaveChangesTb->setToolTip(QStringLiteral("Save Session Config..."));
    // Queued with a delay of 0, so it runs only after the current slot has gone back to the event
    // loop.
    QTimer::singleShot(0, this, &MainScreen::InvitationSendAndRecieve);
    // Made and connected, never started.
    connect(remake(SignalMessageTimer, this), &QTimer::timeout, this, &MainScreen::SignalMessageReceived);
    connect(remake(ReinitDevicesTimer, this), &QTimer::timeout, this, &MainScreen::ReinitDevices);
}

// Sets the widgets first, then copies the outcome into the members and the shared audio settings.
// It relies on the device and codec boxes being filled already, because the state names entries by
// index.
void MainScreen::ApplyDeviceState(const LoginData::DeviceState &state)
{
    QComboBox *input = g_MainForm.audioDeviceCb;
    input->setCurrentIndex(state.inputDeviceIndex);
    input->setEnabled(true);
    // Read back from the box: Qt turns an index the list does not have into -1, and the property
    // should hold what is really selected.
    input->setProperty("Current_Device", input->currentIndex());
    CurrentInputDeviceName = state.inputDeviceName;
    showVolume(g_MainForm.inputDev1VolSlider, state.inputVolume);
    showMute(g_MainForm.inputDev1SpeakerTb, state.inputMute);

    QComboBox *onAir = g_MainForm.outputDeviceCb;
    onAir->setCurrentIndex(state.onAirDeviceIndex);
    // Name and index both come from the box, so they describe the same entry. The input device
    // name above comes from the reply instead.
    CurrentOnAirDeviceText = onAir->currentText();
    CurrentOnAirDeviceIndex = onAir->currentIndex();
    showVolume(g_MainForm.outputDevVolSlider, state.onAirVolume);
    showMute(g_MainForm.outputDevSpeakerTb, state.onAirMute);

    {
        // The lock covers the null test as well as the writes, so code that takes the same lock
        // cannot remove the object in between.
        QMutexLocker lock(&m_csAudioSettings);
        if (m_pAudioSettings) {
            m_pAudioSettings->Input.DeviceText = CurrentInputDeviceName;
            m_pAudioSettings->Input.DeviceIndex = input->currentIndex();
            m_pAudioSettings->Input.Volume = state.inputVolume;
            m_pAudioSettings->Input.Mute = state.inputMute;
            m_pAudioSettings->OnAir.DeviceText = CurrentOnAirDeviceText;
            m_pAudioSettings->OnAir.DeviceIndex = CurrentOnAirDeviceIndex;
            m_pAudioSettings->OnAir.Volume = state.onAirVolume;
        }
    }

    g_MainForm.codecCb->setCurrentIndex(state.outgoingCodecIndex);
    g_MainForm.incomingCodecCb->setCurrentIndex(state.incomingCodecIndex);
    // The engine's caption as written: an "&" in it is no mark of a shortcut.
    g_MainForm.qSaveChangesTb->setText(PlainText::NoShortcut(state.saveCaption));
}

// Does one stage per tick. With 12 contact items on a server login, the first tick adds three
// rows, the second finds the counter at 3 and sets PhonebookLoaded, and the third runs the set-up
// and hands over. A local login skips the rows and needs two ticks.
void MainScreen::PhonebookUpdateSlot()
{
    if (LocalLoginMode) {
        if (!PhonebookLoaded) {
            // Until the login state is 1 the ticks change nothing and the timer keeps running.
            if (LoginState == 1)
                PhonebookLoaded = true;
            return;
        }
        CommonPostLoginSetUp();
        // The next timer runs before this one stops: a watcher that waits for both
        // to stop never sees the hand-over as the end.
        PhonebookRowCounter = 0;
        if (m_pLocalIpTimer)
            m_pLocalIpTimer->start(10);
        if (m_pPhonebookUpdateTimer)
            m_pPhonebookUpdateTimer->stop();
        return;
    }

    if (!PhonebookLoaded) {
        if (LoginState != 1)
            return;
        // Whole groups of four only: 10 items make 2 contacts and the last two strings are
        // ignored.
        const int contacts = ContactItems.size() / 4;
        if (contacts == 0 || PhonebookRowCounter >= contacts) {
            PhonebookLoaded = true;
            return;
        }
        for (; PhonebookRowCounter < contacts; ++PhonebookRowCounter) {
            const int k = PhonebookRowCounter * 4;
            const QString &id = ContactItems[k];
            const QString &first = ContactItems[k + 1];
            const QString &last = ContactItems[k + 2];
            friendsProfile profile;
            QTableWidget *table = g_MainForm.qPhonebookTable;
            table->insertRow(table->rowCount());
            profile.Identity = id + ServerAddress;
            {
                // The presence map is shared, hence the lock. Its key is the bare id, while the
                // row's Identity has the server address appended.
                QMutexLocker lock(GetPresenceLock());
                PresenceMap[id] = 0;
            }
            profile.Name = last.isEmpty() ? first : first + ' ' + last;
            profile.Picture = QString::fromLatin1(DefaultPicture);
            AddPhonebookRow(profile);
        }
        return;
    }

    CommonPostLoginSetUp();
    // The next slot counts its fixed-IP rows with the same counter, so it has to start from 0
    // again.
    PhonebookRowCounter = 0;
    if (m_pLocalIpTimer)
        m_pLocalIpTimer->start(10);   // before this timer stops, as above
    if (m_pPhonebookUpdateTimer)
        m_pPhonebookUpdateTimer->stop();
    // Presence work belongs to the server login; the local branch has returned before this.
    g_PresenceThread.start(QThread::InheritPriority);
    QTimer *status = remake(GetStatusTimer, this);
    connect(status, &QTimer::timeout, this, &MainScreen::GetStatus);
    status->start(250);
    QTimer *presence = remake(GetPresenceShowTimer, this);
    connect(presence, &QTimer::timeout, this, &MainScreen::GetPresenceShow);
    presence->start(Timings::ms(Timings::PresenceRepaint));
    // The presence code's own timers; neither is ever started.
    connect(remake(SetPresenceTimer, this), &QTimer::timeout, this, &MainScreen::SetPresence);
    connect(remake(m_pTrayAnimationTimer, this), &QTimer::timeout, this, &MainScreen::AnimateTrayIcon);
    // Comes after the common set-up so that the engine's values win, such as its caption over the
    // plain "Save" set there. A missing part reads as an empty string.
    if (const std::optional<LoginData::DeviceState> state = LoginData::ParseDeviceStatePart(LoginDataParts.value(7)))
        ApplyDeviceState(*state);
}

// Adds one fixed-IP contact per tick, where the server contacts all go in one. With two contacts,
// ticks one and two add rows and the third finishes the sign-in.
void MainScreen::PhonebookUpdateLocalIPSlot()
{
    if (PhonebookRowCounter < FixedIpContacts.size()) {
        const FixedIpContact &c = FixedIpContacts[PhonebookRowCounter];
        friendsProfile profile;
        QTableWidget *table = g_MainForm.qPhonebookTable;
        table->insertRow(table->rowCount());
        profile.Identity = c.Address;
        profile.Port = c.Port;
        {
            QMutexLocker lock(GetPresenceLock());
            // A fixed-IP contact starts at 1, a server contact at 0.
            PresenceMap[c.Address] = 1;
        }
        profile.Name = c.Name;
        profile.Interface = c.Interface;
        profile.Picture = QString::fromLatin1(DefaultPicture);
        AddPhonebookRow(profile);
        ++PhonebookRowCounter;
        return;
    }

    // A server login had its status and presence timers made in PhonebookUpdateSlot; a local login
    // gets its own here.
    if (LocalLoginMode) {
        if (PhonebookLoaded) {
            CodecSelectionChanged();
            QTimer *status = remake(GetStatusTimer, this);
            connect(status, &QTimer::timeout, this, &MainScreen::GetStatus);
            status->start(250);
            // These two are connected but not started here, unlike the status timer above.
            connect(remake(GetPresenceShowTimer, this), &QTimer::timeout, this, &MainScreen::GetPresenceShow);
            connect(remake(CallVUMeterTimer, this), &QTimer::timeout, this, &MainScreen::CallVUMeters);
            g_RecvIMThread.start(QThread::InheritPriority);
        } else if (LoginState == 1) {
            PhonebookLoaded = true;
        }
    }

    ShowStlIndicator();
    // Stopped before the message below can show: events still run while a message box is open, and
    // a live timer would enter this slot again.
    if (m_pLocalIpTimer)
        m_pLocalIpTimer->stop();

    if (!SettingsLoaded) {
        CMsgBox box("Information", "LogOut : Failed to Load Settings!");
        // LogOut asks the engine first, so the window is torn down only if the engine accepts.
        LogOut();
        return;
    }
    // Runs last, when the server and fixed-IP rows are all in the table.
    FilterPhonebookByAutoDialList();
}
