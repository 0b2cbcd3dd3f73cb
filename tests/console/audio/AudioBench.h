#pragma once
#include "../login/LoginTestKit.h"
#include "AudioSettings.h"
#include "CVUMeter.h"
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "ContactRowWidgets.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "ViewState.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

// The signed-in main window against the stand-in engine playing the demo
// station (inputs "Microphone (Demo)", "Line In (Demo)", "MULTICAST_IN";
// outputs "Speakers (Demo)", "Headphones (Demo)", "MULTICAST_OUT").
struct AudioBench : LoginBench {
    MainScreen *w = nullptr;

    bool signIn()
    {
        w = build();
        logIn("demo", "demo");
        return QTest::qWaitFor([this] { return LoginState == 1 && setUpFinished(w); }, 10000);
    }

    AudioSettings &settings() { return *w->m_pAudioSettings; }

    // The commands the engine received since the last clearLog(), without the status poll.
    QList<QByteArray> sent() const
    {
        QList<QByteArray> out;
        for (const QByteArray &c : engine.commands()) {
            if (c != "42")
                out << c;
        }
        return out;
    }
    // Waits for the status poll's current exchange, so that the log holds only what follows.
    void quietLog()
    {
        QMutexLocker lock(&EngineCommandLock);
        engine.clearLog();
    }
};

// Picks an entry the way the operator does: opens the list and clicks the
// entry. False when the selector has no such entry.
inline bool Choose(QComboBox *box, const QString &text)
{
    const int entry = box->findText(text, Qt::MatchExactly);
    if (entry < 0)
        return false;
    // The offscreen platform says at every popup that it cannot raise or grab.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(QLatin1String("This plugin does not support")))
                previous(type, context, message);
        });
    box->showPopup();
    QAbstractItemView *view = box->view();
    const QModelIndex index = view->model()->index(entry, box->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    // Near the entry's left end: an entry can be wider than the list shows it.
    const QRect entryRect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(entryRect.left() + 4, entryRect.center().y()));
    return true;
}

// The level a meter shows: its three bars together.
inline int MeterLevel(const CVUMeter *meter)
{
    int level = 0;
    for (const QProgressBar *bar : meter->findChildren<QProgressBar *>())
        level += bar->value();
    return level;
}

// One call line of the main window with a call page carrying the audio
// controls and connections the call page makes for them. The page is page 2 of
// the phone area and the line column 1 of callsTable, so the shown page, the
// current line's page and the meters' page are the same.
struct CallLineFixture {
    MainScreen *w = nullptr;
    CallPage *page = nullptr;
    QLabel *tab = nullptr;
    QLabel *name = nullptr;
    ConferenceParticipantWidget *tile = nullptr;

    void build(MainScreen *window, bool hostMode = true)
    {
        w = window;
        page = new CallPage(static_cast<QWidget *>(w));
        page->setProperty("CallPage", "1");
        page->m_bHostMode = hostMode;
        auto combo = [this](const QStringList &items) {
            auto *box = new QComboBox(page);
            box->addItems(items);
            return box;
        };
        auto slider = [this](int max, int value) {
            auto *s = new QSlider(Qt::Horizontal, page);
            s->setRange(0, max);
            s->setValue(value);
            return s;
        };
        auto speaker = [this] {
            auto *b = new QToolButton(page);
            b->setProperty("Mute", 0);
            return b;
        };
        page->m_pInputSource2Combo = combo(QStringList{"Off", "Report", "Playlist"} + InputDeviceNames);
        page->m_pInputSource2Combo->setProperty("Current_Device", 0);
        page->m_pOnAirDeviceCombo = combo(OutputDeviceNames);
        page->m_pOnAirDeviceCombo->setProperty("Index", 0);
        page->m_pMonitoringDeviceCombo = combo(QStringList{"Off"} + OutputDeviceNames);
        page->m_pMonitoringDeviceCombo->setProperty("Index", 0);
        page->m_pJitterToleranceCombo = combo({"Least", "Low", "High", "Higher", "Highest"});
        page->m_pInputSource2VolumeSlider = slider(10, 10);
        page->m_pOnAirVolumeSlider = slider(10, 10);
        page->m_pMonitoringVolumeSlider = slider(10, 10);
        page->m_pOnAirDelaySlider = slider(7, 0);
        page->m_pMicMixSlider = slider(10, 10);
        page->m_pMicMixSlider->hide();
        page->m_pNetworkCompSlider = slider(4, 1);
        page->m_pInputSource2SpeakerButton = speaker();
        page->m_pOnAirSpeakerButton = speaker();
        page->m_pMonitoringSpeakerButton = speaker();
        page->m_pOnAirMixMicCheck = new QCheckBox(page);
        page->m_pMonitoringMixMicCheck = new QCheckBox(page);
        page->m_pOnAirDelayCheck = new QCheckBox(page);
        page->m_pInputAgcCheck = new QCheckBox(page);
        page->m_pOutputAgcCheck = new QCheckBox(page);
        page->m_pReportTimeLabel = new QLabel(page);
        page->m_pBleepButton = new CBleepButton(page);
        page->m_pBleepButton->setEnabled(false);
        page->m_pOnAirGroup = new QGroupBox(page);
        page->qOnAIrMinimizeTbfirst = new QToolButton(page->m_pOnAirGroup);
        page->m_pOnAirMeter = new CVUMeter(85, 10);
        page->m_pMonitoringMeter = new CVUMeter(85, 10);
        page->m_pInputSource2Meter = new CVUMeter(85, 10);
        for (QWidget *meter : {page->m_pOnAirMeter, page->m_pMonitoringMeter, page->m_pInputSource2Meter})
            meter->setParent(page);
        page->m_pOnAirLevelLabel = new QLabel("Level", page);
        page->m_pOnAirDelayLabel = new QLabel("Delay", page);
        page->m_pParticipantsTable = new QTableWidget(1, 1, page);
        tile = new ConferenceParticipantWidget(w);
        page->m_pParticipantsTable->setCellWidget(0, 0, tile);
        connectAsThePage();

        QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
        stack->insertWidget(2, page);
        stack->setCurrentWidget(page);

        QTableWidget *calls = g_MainForm.callsTable;
        calls->setRowCount(2);
        calls->setColumnCount(2);
        tab = new QLabel("Call");
        name = new QLabel("demo");
        name->setProperty("BackendIndex", 3);
        calls->setCellWidget(0, 1, tab);
        calls->setCellWidget(1, 1, name);
        // The line's page, and the page of the engine's call too.
        w->Calls.Lines.Bind(tab, page);
        w->Calls.MirroredPage = page;
        CurrentCallColumn = 1;
        PhoneAreaView = 1;
        w->RunningCallCount = 1;
    }

    void connectAsThePage()
    {
        CallPage *p = page;
        QObject::connect(p->m_pOnAirDelayCheck, &QCheckBox::stateChanged, w, &MainScreen::OnDelayOnAir);
        QObject::connect(p->m_pOnAirMixMicCheck, &QCheckBox::stateChanged, w, &MainScreen::SetMicWithMonitor);
        QObject::connect(p->m_pInputAgcCheck, &QCheckBox::stateChanged, w, &MainScreen::OnApplyInputAGC,
                         Qt::DirectConnection);
        QObject::connect(p->m_pOutputAgcCheck, &QCheckBox::stateChanged, w, &MainScreen::OnApplyOutputAGC,
                         Qt::DirectConnection);
        QObject::connect(p->qOnAIrMinimizeTbfirst, &QToolButton::clicked, w,
                         &MainScreen::ExpandCollapseOnAirDisplayPanel, Qt::DirectConnection);
        QObject::connect(p->m_pJitterToleranceCombo, &QComboBox::textActivated, w, &MainScreen::SetNetworkLatency,
                         Qt::DirectConnection);
        QObject::connect(p->m_pMonitoringDeviceCombo, &QComboBox::textActivated, w,
                         &MainScreen::SetOutputDeviceForOnAir, Qt::DirectConnection);
        QObject::connect(p->m_pOnAirDeviceCombo, &QComboBox::textActivated, w,
                         &MainScreen::SetOutputDeviceForMonitoring, Qt::DirectConnection);
        QObject::connect(p->m_pMonitoringSpeakerButton, &QToolButton::clicked, w, &MainScreen::SetOnAirSpeaker,
                         Qt::DirectConnection);
        QObject::connect(p->m_pOnAirSpeakerButton, &QToolButton::clicked, w, &MainScreen::SetMonitoringSpeaker,
                         Qt::DirectConnection);
        QObject::connect(p->m_pInputSource2SpeakerButton, &QToolButton::clicked, w,
                         &MainScreen::SetInputDevice2Speaker);
        QObject::connect(p->m_pOnAirVolumeSlider, &QSlider::valueChanged, w, &MainScreen::SetMonitoringVolume);
        QObject::connect(p->m_pMonitoringVolumeSlider, &QSlider::valueChanged, w, &MainScreen::SetOnAirVolume);
        QObject::connect(p->m_pOnAirDelaySlider, &QSlider::valueChanged, w, &MainScreen::SetOnAirDelay);
        QObject::connect(p->m_pMicMixSlider, &QSlider::valueChanged, w, &MainScreen::SetOnAirMicMixLevel);
        QObject::connect(p->m_pInputSource2VolumeSlider, &QSlider::valueChanged, w,
                         &MainScreen::SetInputDevice2Volume);
    }

    // Shows the phonebook, as the phone area does when the operator leaves the call.
    void showPhonebook()
    {
        g_MainForm.phoneAreaStackWidget->setCurrentIndex(0);
        PhoneAreaView = 2;
    }

    // Runs before the window goes; nothing when no line was built.
    void tearDown()
    {
        if (!w)
            return;
        w->Calls.Lines.Forget(tab);
        g_MainForm.callsTable->setColumnCount(0);
        g_MainForm.callsTable->setRowCount(0);
        delete page;   // with its table and tile
        page = nullptr;
        tile = nullptr;
        CurrentCallColumn = -1;
        PhoneAreaView = 2;
        w->RunningCallCount = 0;
        w = nullptr;
    }
};

// The tests on the signed-in window: every test signs in afresh against the
// stand-in and leaves no call line, window or sign-in behind.
class SignedInAudioTest : public QObject
{
    Q_OBJECT
protected:
    TestEnv env;
    AudioBench bench;
    CallLineFixture line;
    MainScreen *w = nullptr;

private slots:
    void initTestCase() { QVERIFY(bench.start()); }
    void init()
    {
        bench.engine.clearScripts();
        QVERIFY(bench.signIn());
        w = bench.w;
        *w->m_pInputMulticast = MulticastSettings();
        *w->m_pOutputMulticast = MulticastSettings();
        bench.quietLog();
    }
    void cleanup()
    {
        line.tearDown();
        LoginBench::reset();
    }
};
