// What start-up puts in place besides the form: the dialog holders made once,
// the window's timers, the key filters, the operations the small widgets call,
// and the view state.

#include "AboutOrvi.h"
#include "AcceptanceFrame.h"
#include "AccountDialogs.h"
#include "AccountForms.h"
#include "CallTypeSelectionForm.h"
#include "KeyFilters.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "NetworkInterfaces.h"
#include "RequestUserIdForm.h"
#include "SettingsHolders.h"
#include "ShellHooks.h"
#include "UserDetailsFrame.h"
#include "ViewState.h"

#include <QCursor>
#include <QTimer>

void MainScreen::CreateStartupObjects()
{
    // The incoming-call frame and the call-type form read the STL settings as
    // they are built.
    InstallShellHooks();

    ::ServerHostList hosts;
    for (const ServerHostEntry &entry : this->ServerHostList)
        hosts.append({entry.DisplayName, entry.HostName});

    MainForm &f = g_MainForm;
    if (!f.pManageServersDialog)
        f.pManageServersDialog = CreateManageServersDialog();
    f.pCreateAccountForm = new CreateAccountForm(hosts);
    f.pRequestUserIdForm = new RequestUserIdForm;
    f.pForgotPasswordForm = new ForgotPasswordForm(hosts);
    f.pEditProfileForm = new EditProfileForm;
    f.pEditPhonebookForm = new EditPhonebookForm;
    f.pAuthorizeUserForm = new AuthorizeUserForm;
    f.pCallTypeSelectionForm = new CallTypeSelectionForm;
    f.pAcceptanceFrame = new AcceptanceFrame;
    CreateReportDialogs();
}

void MainForm::DestroyDialogHolders()
{
    delete pAcceptanceFrame;
    pAcceptanceFrame = nullptr;
    DestroyHolder(pManageServersDialog);
    delete ActiveAddContactForm;
    ActiveAddContactForm = nullptr;
    delete pCreateAccountForm;
    pCreateAccountForm = nullptr;
    delete pRequestUserIdForm;
    pRequestUserIdForm = nullptr;
    delete pForgotPasswordForm;
    pForgotPasswordForm = nullptr;
    delete pEditProfileForm;
    pEditProfileForm = nullptr;
    delete pEditPhonebookForm;
    pEditPhonebookForm = nullptr;
    delete pAuthorizeUserForm;
    pAuthorizeUserForm = nullptr;
    delete pAboutOrvi;
    pAboutOrvi = nullptr;
    DestroyHolder(pSettingsDialog);
    delete pCallTypeSelectionForm;
    pCallTypeSelectionForm = nullptr;
    delete ActiveSearchIdForm;
    ActiveSearchIdForm = nullptr;
    DestroyHolder(pMulticastInputSettings);
    DestroyHolder(pMulticastOutputSettings);
    // Made on demand by the login page and the account slots.
    delete pAddServerForm;
    pAddServerForm = nullptr;
    delete pAdminPanelForm;
    pAdminPanelForm = nullptr;
    delete pInviteUser;
    pInviteUser = nullptr;
}

namespace {

struct TimerRow {
    QTimer *MainScreen::*member;
    const char *slot;
    int interval;        // the interval its starter runs it at; 0 for the timers nothing starts
    bool singleShot;
};

// In creation order.
const TimerRow Timers[] = {
    {&MainScreen::LoadingTimer, "ShowLoading", 80, false},
    {&MainScreen::m_pSetPipTimer, "SetPIP", 0, false},
    {&MainScreen::m_pPhonebookUpdateTimer, "PhonebookUpdateSlot", 1, false},
    {&MainScreen::m_pReportPreviewTimer, "ShowReportPreviewProgress", 10, false},
    {&MainScreen::m_pOfflinePreviewTimer, "ShowOfflineReportPreviewProgress", 10, false},
    {&MainScreen::m_pReportSendingTimer, "AnimateReportSending", 200, false},
    {&MainScreen::m_pLocalIpTimer, "PhonebookUpdateLocalIPSlot", 10, false},
    {&MainScreen::m_pAutoDialTimer, "AutoDialSelectedList", 0, false},
    {&MainScreen::m_pReconnectCallTimer, "ReconnectCall", 5000, false},
    {&MainScreen::m_pReconnectParticipantTimer, "ReconnectParticipant", 0, false},
    {&MainScreen::m_pLoopLoginTimer, "LoopLogin", 0, false},
    {&MainScreen::m_pDecodingTimer, "OnShowDecodingProcess", 500, false},
    {&MainScreen::m_pNetworkInterfaceTimer, "UpdateNetworkInterface", 0, false},
    {&MainScreen::m_pSwitchLoginModeTimer, "SwitchLoginMode", 10, true},
};

}

void MainScreen::CreateTimers()
{
    // None starts here; the features start and stop them.
    for (const TimerRow &row : Timers) {
        QTimer *timer = new QTimer(this);
        timer->setInterval(row.interval);
        timer->setSingleShot(row.singleShot);
        ConnectToWindow(timer, "timeout()", row.slot);
        this->*row.member = timer;
    }
}

void MainScreen::ResetViewState()
{
    ::CallAvailable = 1;
    ::ChatAvailable = 1;
    ChatPageOpen = false;
    CoverFrameSuppressed = true;
    SelectedRow = -1;
}

void MainScreen::InstallKeyFilters()
{
    m_pUserNameKeyFilter = new CUserNameCBEnterEvent;
    g_MainForm.qUserNameCB->installEventFilter(m_pUserNameKeyFilter);
    g_MainForm.serverLocationCb->installEventFilter(m_pUserNameKeyFilter);
    m_pTalkbackKeyFilter = new CTalkbackCBEnterEvent;
    installEventFilter(m_pTalkbackKeyFilter);
}

void MainScreen::InstallShellHooks()
{
    // The hooks reach the window through existingInstance(), so a hook called
    // after the window has gone does nothing.
    ShellHooks::TriggerLogIn = [] {
        if (MainScreen *w = existingInstance())
            w->LogIn();
    };
    ShellHooks::StlModeActive = [] {
        const MainScreen *w = existingInstance();
        return w && (w->m_nStlMode == 1 || w->m_nStlTransmitter == 1);
    };
    ShellHooks::NetworkInterfaces = [] {
        QList<QPair<QString, QString>> list;
        const int n = qMin(InterfaceIpList.size(), InterfaceNameList.size());
        for (int i = 0; i < n; ++i)
            list.append({InterfaceIpList[i], InterfaceNameList[i]});
        return list;
    };
    ShellHooks::ApplyBleepToCurrentCall = [](int on) {
        if (MainScreen *w = existingInstance())
            w->ApplyBleepToCurrentCall(on != 0);
    };
    ShellHooks::HideContactPicturePopup = [](QWidget *owner) {
        const MainScreen *w = existingInstance();
        if (!w || !w->UserDetailsPopup || !owner)
            return;
        // The pointer resting exactly on the popup's corner means it moved onto the popup.
        if (owner->mapFromGlobal(QCursor::pos()) != w->UserDetailsPopup->pos())
            w->UserDetailsPopup->hide();
    };
    InstallContactHooks();
    InstallCallHooks();
    InstallChatHooks();
}
