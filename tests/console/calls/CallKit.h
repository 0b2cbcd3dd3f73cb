#pragma once
#include "../contacts/PhonebookKit.h"

#include "AcceptanceFrame.h"
#include "CallPage.h"
#include "ChatArea.h"
#include "CallTypeSelectionForm.h"
#include "ConferenceParticipantWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>

#include <chrono>
#include <thread>

// A signed-in main window against the demo station with everyone online, the
// call question off (reporter calls) and the call timings shortened; each test
// gets a new one. The row check boxes are enabled, as the selection modes do.
struct CallBench {
    std::unique_ptr<PhonebookBench> pb = std::make_unique<PhonebookBench>();
    MainScreen *w = nullptr;

    static constexpr const char *Everyone = "alice$1$0#bob$1$0#carol$1$0#dave$1$0";

    bool signIn(const QByteArray &presence = Everyone)
    {
        Timings::set(Timings::LineWatch, 40);
        Timings::set(Timings::Reconnect, 60);
        Timings::set(Timings::CallMeter, 20);
        Timings::set(Timings::CallLineSwitchPause, 0);
        Timings::set(Timings::ConferenceJoinWait, 30);
        Timings::set(Timings::PeerConnect, 500);
        pb->reportPresence(presence);
        if (!pb->signIn())
            return false;
        w = pb->w;
        w->m_nCallTypeDialog = 0;
        w->m_nCallType = 2;
        for (const PhonebookRowWidgets &row : w->PhonebookRows) {
            row.chatCheckBox->setEnabled(true);
            row.callCheckBox->setEnabled(true);
        }
        // Settled once the status display has taken the engine's call state (a
        // phonebook of some dozens of rows takes a while in a sanitizer build).
        return QTest::qWaitFor(
            [this] {
                return LoginBench::presenceOf(w, "alice") == 1 && w->LastEngineCallState == QLatin1String("Idle");
            },
            StepWaitMs);
    }

    EngineStandin &engine() { return pb->engine(); }
    DemoStation &demo() { return pb->bench->demo; }

    // From now on the status poll follows the demo station's own call state
    // (it goes "On Call" once it has taken a call and back to "Idle" when it is
    // hung up), with everyone held online.
    bool followEngineCall()
    {
        for (const DemoStation::Contact &c : DemoStation::contacts())
            demo().setPresence(c.id, 1);
        engine().clearScripts();
        return WaitForStep([this] { return w->LastEngineCallState == QLatin1String("Idle"); });
    }

    // Every call page the phone area holds, in stack order.
    QList<CallPage *> callPages() const
    {
        QList<CallPage *> pages;
        QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
        for (int i = 0; i < stack->count(); ++i) {
            if (auto *page = qobject_cast<CallPage *>(stack->widget(i)))
                pages << page;
        }
        return pages;
    }
    // Whether what the console has sent has reached the engine: it has once a
    // request sent after it, on a connection of its own, has been logged. Any
    // thread.
    bool engineTookWhatWasSent()
    {
        QTcpSocket marker;
        marker.connectToHost(QHostAddress::LocalHost, engine().port());
        if (!marker.waitForConnected(StepWaitMs) || marker.write("marker") != 6 || !marker.waitForBytesWritten(StepWaitMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!engine().commands().contains("marker") && clock.elapsed() < StepWaitMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return engine().commands().contains("marker");
    }
    QList<QByteArray> sent(const QByteArray &code) const
    {
        QList<QByteArray> out;
        for (const QByteArray &c : pb->bench->engine.commands()) {
            if (EngineStandin::codeOf(c) == code)
                out << c;
        }
        return out;
    }

    int row(const QString &name) const { return pb->row(name); }
    const PhonebookRowWidgets &rowOf(const QString &name) const { return w->PhonebookRows.at(row(name)); }
    void clickCall(const QString &name) const { QTest::mouseClick(rowOf(name).callButton, Qt::LeftButton); }
    void tick(QCheckBox *box) const { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2)); }
    // Ticks the contact's call box and presses connect.
    void connectTo(const QStringList &names) const
    {
        for (const QString &n : names)
            rowOf(n).callCheckBox->setChecked(true);
        QTest::mouseClick(g_MainForm.connectTb, Qt::LeftButton);
    }

    // Answers a pending call from the phonebook contact `name` through the
    // incoming-call frame's Accept, as host station (with Auto Reconnect) or as
    // field reporter.
    void answer(const QString &name, bool asHost) const
    {
        AcceptanceFrame *frame = g_MainForm.pAcceptanceFrame;
        w->Calls.PendingIncomingKind = 1;
        w->Calls.PendingCallerIndex = row(name);
        frame->show();
        QTest::mouseClick(asHost ? frame->HostStationChoice() : frame->FieldReporterChoice(), Qt::LeftButton);
        if (asHost && !frame->AutoReconnectBox()->isChecked())
            QTest::mouseClick(frame->AutoReconnectBox(), Qt::LeftButton);
        QTest::mouseClick(frame->AcceptButton(), Qt::LeftButton);
    }

    QTableWidget *calls() const { return g_MainForm.callsTable; }
    QLabel *tab(int column) const { return qobject_cast<QLabel *>(calls()->cellWidget(0, column)); }
    QLabel *name(int column) const { return qobject_cast<QLabel *>(calls()->cellWidget(1, column)); }
    CallPage *shownPage() const { return qobject_cast<CallPage *>(g_MainForm.phoneAreaStackWidget->currentWidget()); }
    static ConferenceParticipantWidget *tile(CallPage *page, int i)
    {
        return dynamic_cast<ConferenceParticipantWidget *>(page->m_pParticipantsTable->cellWidget(i / 4, i % 4));
    }
    // A row's call to Alice Archer, once the engine's call shows on its page as
    // "Connected" (after followEngineCall): that page, or null when it never does.
    QPointer<CallPage> callAliceConnected() const
    {
        clickCall(QStringLiteral("Alice Archer"));
        const bool shown = WaitForStep([this] {
            CallPage *page = w->Calls.MirroredPage;
            return page && tile(page, 0) && tile(page, 0)->GetStatusLabel()->text() == QLatin1String("Connected");
        });
        return shown ? QPointer<CallPage>(w->Calls.MirroredPage) : QPointer<CallPage>();
    }
};

// The fixture of the call tests: a folder of their own and a new bench per test.
class CallTest : public QObject
{
    Q_OBJECT
protected:
    TestEnv env;
    std::unique_ptr<CallBench> cb;

private slots:
    void init() { cb = std::make_unique<CallBench>(); }
    void cleanup()
    {
        cb.reset();
        // The chat area's counters outlive a window; a logout would reset them.
        ChatArea::Reset();
        qunsetenv("ORVI_PEER_PORT");
    }
};

// A console's peer port on one loopback address: counts and keeps the texts it is sent.
struct PeerConsole {
    QStringList texts;
    QTcpServer server;
    // The connections still open go with the server and report to nobody then.
    ~PeerConsole()
    {
        for (QTcpSocket *s : server.findChildren<QTcpSocket *>())
            QObject::disconnect(s, nullptr, nullptr, nullptr);
    }
    bool listen(const QString &address, quint16 port)
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, [this, s] {
                    texts << QString::fromLatin1(s->readAll());
                    s->deleteLater();
                });
            }
        });
        return server.listen(QHostAddress(address), port);
    }
};
