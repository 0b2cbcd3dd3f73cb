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

    // Settled once the window has taken the engine's call state ("Idle"), as it
    // has long before an operator places a call.
    bool signIn()
    {
        w = build();
        logIn("demo", "demo");
        return QTest::qWaitFor(
            [this] { return LoginState == 1 && setUpFinished(w) && w->LastEngineCallState == QLatin1String("Idle"); },
            StepWaitMs);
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

// One call line of the main window as the console builds it once the engine
// has taken a call: the column with its tab and name labels and the call page
// are the console's own (the page's constructor makes its controls, their looks
// and their connections). The fixture then does what mirroring the engine's call
// does: the line carries the engine's index 3 and its page is the page the
// engine's call and the call meters are shown on.
struct CallLineFixture {
    MainScreen *w = nullptr;
    CallPage *page = nullptr;
    QLabel *tab = nullptr;
    QLabel *name = nullptr;
    ConferenceParticipantWidget *tile = nullptr;

    // The line's participant is the phonebook's first contact (an anonymous one
    // without a phonebook); a host page is a hosted conference's.
    void build(MainScreen *window, bool hostMode = true)
    {
        w = window;
        friendsProfile contact;
        contact.Picture = QStringLiteral(":/ORVI/Images/Default.png");
        contact.Name = contact.Identity = QStringLiteral("Anonymous");
        const int index = w->PhonebookContacts.isEmpty() ? -1 : 0;
        if (index == 0)
            contact = w->PhonebookContacts.first();
        {
            QMutexLocker lock(&w->Calls.CallLineCountLock);
            ++w->Calls.CallLineCount;
        }
        page = w->AddCallLine(contact, {index}, hostMode, 3);
        tab = CallLineMap::TabAt(g_MainForm.callsTable, CurrentCallColumn);
        name = CallLineMap::NameAt(g_MainForm.callsTable, CurrentCallColumn);
        tile = dynamic_cast<ConferenceParticipantWidget *>(page->m_pParticipantsTable->cellWidget(0, 0));
        w->Calls.MirroredPage = page;
    }

    // Controls of the page that nothing in the console unfolds or enables (the
    // input source 2 and monitoring groups stay folded, their controls and the
    // delay and mix switches disabled): a test unfolds the groups with their own
    // slots, which no signal reaches, and enables the controls, to reach the
    // controls' slots as their signals would.
    void reach(std::initializer_list<QWidget *> controls)
    {
        if (page->m_nInputSource2Collapsed)
            w->ExpandCollapseTalkbackDisplayPanel();
        if (page->m_nMonitoringCollapsed)
            w->ExpandCollapseMonitoringDisplayPanel();
        for (QWidget *c : controls)
            c->setEnabled(true);
    }

    // Shows the phonebook, as the phone area does when the operator leaves the call.
    void showPhonebook()
    {
        g_MainForm.phoneAreaStackWidget->setCurrentIndex(0);
        PhoneAreaView = 2;
    }

    // The line removed as the console removes an ended line; nothing when no
    // line was built or the test removed it.
    void tearDown()
    {
        if (!w)
            return;
        const int column = w->Calls.Lines.ColumnOf(g_MainForm.callsTable, page);
        if (page && column >= 0)
            w->ClearCallPage(column);
        page = nullptr;
        tile = nullptr;
        tab = name = nullptr;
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
