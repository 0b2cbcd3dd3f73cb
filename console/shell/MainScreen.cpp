#include "MainScreen.h"

#include "AudioSettings.h"
#include "EngineCommand.h"
#include "MainForm.h"
#include "UserInputHold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMutexLocker>
#include <QScreen>
#include <QTimer>

QApplication *g_pApplication = nullptr;
const int g_nMinWindowWidth = 365;
int g_nMinWindowHeight = 730;
const QStringList g_CodecNames = {"AAC256", "AAC128", "AAC96", "AAC64", "AAC32", "ACC256", "ACC128", "ACC64"};

namespace {
MainScreen *s_window = nullptr;
}

int MinWindowHeightFor(int screenWidth, int screenHeight)
{
    return (screenWidth > 1024 || screenHeight > 768) ? 770 : 730;
}

MainScreen *MainScreen::instance()
{
    if (!s_window)
        s_window = new MainScreen;
    return s_window;
}

MainScreen *MainScreen::existingInstance()
{
    return s_window;
}

void MainScreen::ReleaseInstance()
{
    delete s_window;
    s_window = nullptr;
}

MainScreen::MainScreen() : QMainWindow(nullptr, Qt::WindowFlags())
{
    // The settings defaults, menu bar and member threads are set by their
    // declarations; what follows is built in this order.
    m_pProcessingInfoDialog = new QDialog(this);
    m_pProcessingInfoFrame = new QFrame(m_pProcessingInfoDialog);
    m_pProcessingInfoFrame->setGeometry(0, 0, 250, 100);
    m_pProcessingInfoFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    for (QLabel *&label : m_pProcessingInfoLabel)
        label = new QLabel(m_pProcessingInfoFrame);

    {
        QMutexLocker lock(&m_csAudioSettings);
        m_pAudioSettings = new AudioSettings;
    }
    m_pInputMulticast = new MulticastSettings;
    m_pOutputMulticast = new MulticastSettings;
    EngineCommand::OpenLink();
}

MainScreen::~MainScreen()
{
    // The dialog holders have no parent; they go with the window that uses them.
    g_MainForm.DestroyDialogHolders();
    // Key filters have no parent: take them off their widgets, then delete them.
    // Everything else the window created is its child and goes with it.
    for (QObject **filter : {&m_pUserNameKeyFilter, &m_pTalkbackKeyFilter}) {
        if (*filter) {
            for (QWidget *w : findChildren<QWidget *>())
                w->removeEventFilter(*filter);
            removeEventFilter(*filter);
            delete *filter;
            *filter = nullptr;
        }
    }
    {
        QMutexLocker lock(&m_csAudioSettings);
        delete m_pAudioSettings;
        m_pAudioSettings = nullptr;
    }
    {
        QMutexLocker lock(&m_csSavedAudioSettings);
        delete m_pSavedAudioSettings;
        m_pSavedAudioSettings = nullptr;
    }
    delete m_pInputMulticast;
    m_pInputMulticast = nullptr;
    delete m_pOutputMulticast;
    m_pOutputMulticast = nullptr;
    // The member threads are asked to end before their objects go.
    m_PlaylistThread.Stop();
    m_DecodeAudioThread.Stop();
    // The report dialogs have no parent either: a shutdown has deleted them
    // already, a window released without one (a test's window) has not.
    g_MainForm.DestroyReportDialogs();
    if (s_window == this)
        s_window = nullptr;
}

void MainScreen::InitMainScreen()
{
    // The system timer resolution needs no raising here: Linux timers and
    // sleeps already run at sub-millisecond resolution.
    CreateLevelMeter();
    SetUpLayout();
    ShowInstanceNumber();
    GetNetworkInterfaces();
    CreateStartupObjects();
    CreateLoginMenuBar();
    CreateTrayMenu();
    CreateTrayIcon();
    SetUpSearchBar();
    CreateTimers();
    SetUpLoginPage();
    GetLoginData();
    CreateAvailabilityActions();
    CreateAvailabilityMenus();
    ResetViewState();
    HideStartupButtons();
    ConnectSignals();
    InstallKeyFilters();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        g_nMinWindowHeight = MinWindowHeightFor(screen->size().width(), screen->size().height());
    move(0, 0);
    resize(0, 0);
    setMinimumSize(g_nMinWindowWidth, g_nMinWindowHeight);
    g_MainForm.qInstanceCountLabel->show();
    FillCodecLists();
    HideSaveChangesButton();
    RestoreDefault();
}

void MainScreen::ShowInstanceNumber()
{
    g_MainForm.qInstanceCountLabel->setText(QStringLiteral("Instance Number : ") + QString::number(InstanceNumber));
}

void MainScreen::HideStartupButtons()
{
    for (QWidget *w : std::initializer_list<QWidget *>{g_MainForm.shareTabButton, g_MainForm.expandOnPhoneSideTb,
                                                        g_MainForm.addToCallCancelTb, g_MainForm.addToCallApplyTb})
        w->hide();
}

void MainScreen::FillCodecLists()
{
    for (QComboBox *box : {g_MainForm.incomingCodecCb, g_MainForm.codecCb}) {
        box->clear();
        box->addItems(g_CodecNames);
    }
}

void MainScreen::HideSaveChangesButton()
{
    g_MainForm.qSaveChangesTb->hide();
}

void MainScreen::InitMainScreenMinimal()
{
    CreateLevelMeter();
    SetUpLayout();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        g_nMinWindowHeight = MinWindowHeightFor(screen->size().width(), screen->size().height());
    move(0, 0);
    resize(0, 0);
    setMinimumSize(g_nMinWindowWidth, g_nMinWindowHeight);
    RestoreDefault();
}

QByteArray MainScreen::EscapeStatement(const QByteArray &statement)
{
    QByteArray out;
    out.reserve(statement.size() * 2);
    for (const char c : statement) {
        switch (c) {
        case '\'': case '"': case '\\': out += '\\'; out += c; break;
        case '\0': out += "\\0"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\x1a': out += "\\Z"; break;
        default: out += c;
        }
    }
    return out;
}

void MainScreen::WaitForPhonebookLoad()
{
    // The thread waits on the timers' state, which only this thread may read: a
    // watch here hands it over each millisecond.
    auto loading = [this] {
        auto active = [](const QTimer *t) { return t && t->isActive(); };
        g_WaitForPhoneBookLoadThread.SetLoading(active(m_pPhonebookUpdateTimer) || active(m_pLocalIpTimer));
    };
    loading();
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, loading);
    QEventLoop loop;
    connect(&g_WaitForPhoneBookLoadThread, &QThread::finished, &loop, &QEventLoop::quit);
    watch.start();
    g_WaitForPhoneBookLoadThread.start();
    // The timers go on building the phonebook; the user cannot log out or close
    // the window under the caller meanwhile.
    UserInputHold::exec(loop);
}

void MainScreen::closeEvent(QCloseEvent *event)
{
    event->accept();
    EndAsAsked();
}
