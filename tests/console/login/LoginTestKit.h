#pragma once
#include "ui_MainWindow.h"
#include "AccountDialogs.h"
#include "AccountForms.h"
#include "ConsoleStart.h"
#include "RequestUserIdForm.h"
#include "DemoStation.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "LanMessageChannel.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "LoginData.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "SipAccount.h"
#include "Timings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

// The engine's answer limit set short for a test that stops the engine, from
// before the sign-in (a status poll begun before it would wait for a stopped
// engine as long as the limit it began with), and set back with the object.
class ShortReceiveLimit
{
public:
    explicit ShortReceiveLimit(int ms) { Timings::set(Timings::ReceiveLimit, ms); }
    ~ShortReceiveLimit() { Timings::set(Timings::ReceiveLimit, m_kept); }
    ShortReceiveLimit(const ShortReceiveLimit &) = delete;
    ShortReceiveLimit &operator=(const ShortReceiveLimit &) = delete;

private:
    const int m_kept = Timings::ms(Timings::ReceiveLimit);
};

// The real main window built as main() builds it, against a stand-in engine that
// plays the demo station unless a test scripts a command otherwise.
struct LoginBench {
    EngineStandin engine;
    DemoStation demo;

    bool start()
    {
        engine.setResponder([this](const QByteArray &command) { return demo.respond(command); });
        if (!engine.start())
            return false;
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        Timings::set(Timings::StatusPoll, 20);
        return true;
    }

    // Builds the window started as `status`; the timers of the post-login set-up
    // are made as the main window's start-up makes them.
    MainScreen *build(const QString &status = "Offline")
    {
        StartStatusText = status;
        MainScreen *w = BuildMainWindow();
        makeTimers(w);
        return w;
    }

    static void makeTimers(MainScreen *w)
    {
        auto make = [w](QTimer *&timer, void (MainScreen::*slot)()) {
            if (!timer) {
                timer = new QTimer(w);
                QObject::connect(timer, &QTimer::timeout, w, slot);
            }
        };
        make(w->m_pPhonebookUpdateTimer, &MainScreen::PhonebookUpdateSlot);
        make(w->m_pLocalIpTimer, &MainScreen::PhonebookUpdateLocalIPSlot);
        make(w->m_pSwitchLoginModeTimer, &MainScreen::SwitchLoginMode);
        w->m_pSwitchLoginModeTimer->setSingleShot(true);
        if (!w->LoadingTimer)
            w->LoadingTimer = new QTimer(w);
    }

    // Types the login page's entries and presses the login button.
    static void logIn(const QString &user, const QString &password, const QString &server = "Demo Server",
                      int interfaceIndex = 0)
    {
        g_MainForm.qUserNameCB->setEditText(user);
        g_MainForm.passwdLineEdit->setText(password);
        g_MainForm.serverLocationCb->setCurrentIndex(g_MainForm.serverLocationCb->findText(server));
        g_MainForm.qInterfaceIpCB->setCurrentIndex(interfaceIndex);
        QTest::mouseClick(g_MainForm.loginTb, Qt::LeftButton);
    }

    // A contact's presence code as the window last mapped it (-1: none), read under
    // the lock the presence thread writes it under.
    static int presenceOf(MainScreen *w, const QString &id)
    {
        QMutexLocker lock(w->GetPresenceLock());
        return w->PresenceMap.value(id, -1);
    }

    // True once the post-login set-up has run both of its timers to the end.
    static bool setUpFinished(MainScreen *w)
    {
        return !w->m_pPhonebookUpdateTimer->isActive() && !w->m_pLocalIpTimer->isActive();
    }

    // Every trace of one test's sign-in, so that the next test starts logged out.
    static void reset()
    {
        StopStatusPoll();
        g_PresenceThread.Stop();
        if (g_RecvIMThread.isRunning()) {
            // A receiver waits for a peer until its socket is closed.
            g_RecvIMThread.RequestStop();
            CLanMessageChannel::instance()->CloseSocket();
            g_RecvIMThread.Stop();
        }
        MainScreen::ReleaseInstance();
        MainScreen::EndProcess = nullptr;
        // Holders outlive a window; the next window makes its own.
        auto drop = [](auto *&holder) {
            delete holder;
            holder = nullptr;
        };
        drop(g_MainForm.pEditProfileForm);
        drop(g_MainForm.pForgotPasswordForm);
        drop(g_MainForm.pRequestUserIdForm);
        drop(g_MainForm.ActiveAddContactForm);
        drop(g_MainForm.ActiveSearchIdForm);
        drop(g_MainForm.pAddServerForm);
        drop(g_MainForm.pCreateAccountForm);
        drop(g_MainForm.pAuthorizeUserForm);
        drop(g_MainForm.pAdminPanelForm);
        drop(g_MainForm.pInviteUser);
        drop(g_MainForm.pEditPhonebookForm);
        g_bAddUser = false;
        LoginState = 0;
        LoginDataLoaded = false;
        PhonebookLoaded = false;
        LoginIdentity = LoginIdentityRecord();
        AutoLoginDone = false;
        OwnPresenceCode = '0';
        SipIdentity.clear();
        ServerAddress.clear();
        InputDeviceNames.clear();
        OutputDeviceNames.clear();
        StartStatusText.clear();
    }

    int page() const { return g_MainForm.startUpStackedWidget->currentIndex(); }
};
