// The row buttons of the instance table against the stand-in station's engines.

#include "CBufferStatistics.h"
#include "InstanceRows.h"
#include "KernelSockets.h"
#include "ManagerStart.h"
#include "ManagerWindow.h"
#include "MyDialog.h"
#include "ProcessingParameters.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationDialogs.h"
#include "Timings.h"
#include "WaitCursorWatch.h"

#include "HeldListener.h"
#include "QuitSignals.h"

#include <thread>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <csignal>

class TestEngineCommands : public QObject
{
    Q_OBJECT
private slots:
    void init() { SoonAnnounced(); }
    void rowButtons_data();
    void rowButtons();
    void phoneBookCall_data();
    void phoneBookCall();
    void resetStatistics();
    void silentEngine_data();
    void silentEngine();
    void stoppedEngineCarriesThePressesOutLater();
    void commandNotSentOnceTheEndIsAsked_data();
    void commandNotSentOnceTheEndIsAsked();
    void commandsGoAfterAnEndKeptBack_data();
    void commandsGoAfterAnEndKeptBack();
    void callStateRefused_data();
    void callStateRefused();
};

namespace {

using Button = QPointer<QPushButton> InstanceRowWidgets::*;

// Whether a connection of ours to `port` is still open on our side (established,
// or closed by the peer only).
bool managerHoldsConnectionTo(quint16 port)
{
    return KernelSockets::Any(port, true, {KernelSockets::Established, KernelSockets::CloseWait});
}

QByteArrayList commandsOf(StationStandin &station, int n)
{
    if (EngineStandin *engine = station.engine(n))
        return engine->commands();
    return {"(no engine for instance " + QByteArray::number(n) + ")"};
}

// Presses a row's command as the operator does: "T", "M", the second contact
// of the phone book " C " shows, or the Reset of the row's statistics dialog;
// `justBefore` runs just before the press that sends it.
void pressOfRow(ManagerWindow &m, ScriptedDialogs &dialogs, const QString &press, int instance,
                const std::function<void()> &justBefore)
{
    const InstanceRowWidgets &row = m.window()->m_instanceRows[size_t(instance - 1)];
    if (press == "phone book") {
        dialogs.onExec([justBefore](QDialog *dialog) {
            auto *book = qobject_cast<CPhoneBookDetails *>(dialog);
            if (!book)
                return;
            justBefore();
            QTest::mouseClick(qobject_cast<QToolButton *>(book->table()->cellWidget(1, 2)), Qt::LeftButton);
        });
        QTest::mouseClick(row.call, Qt::LeftButton);
    } else if (press == "Reset") {
        QTest::mouseClick(row.statistics, Qt::LeftButton);
        CBufferStatistics *statistics = m.window()->m_bufferStatistics[size_t(instance - 1)];
        QVERIFY(statistics && statistics->isVisible());
        justBefore();
        QTest::mouseClick(statistics->ui.qResetButton, Qt::LeftButton);
        statistics->close();
    } else {
        justBefore();
        QTest::mouseClick(press == "M" ? row.message : row.tone, Qt::LeftButton);
    }
}

}

Q_DECLARE_METATYPE(Button)

void TestEngineCommands::rowButtons_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Button>("button");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("T: tone") << 0 << &InstanceRowWidgets::tone << QVariantList() << QByteArrayList{"50"}
                             << QStringList();
    QTest::newRow("M: message") << 2 << &InstanceRowWidgets::message << QVariantList() << QByteArrayList{"51"}
                                << QStringList();
    QTest::newRow("C on a call, YES: disconnect")
        << 1 << &InstanceRowWidgets::call << QVariantList{1} << QByteArrayList{"31"}
        << QStringList{"Do you want to disconnect the call?"};
    QTest::newRow("C on a call, NO") << 1 << &InstanceRowWidgets::call << QVariantList{2} << QByteArrayList()
                                     << QStringList{"Do you want to disconnect the call?"};
}

// Each button's command arrives byte for byte at the engine of its row's instance
// and nowhere else.
void TestEngineCommands::rowButtons()
{
    QFETCH(int, row);
    QFETCH(Button, button);
    QFETCH(QVariantList, answers);
    QFETCH(QByteArrayList, commands);
    QFETCH(QStringList, texts);
    ManagerWindow m(NoTuningScreen);
    auto station = openThree(m);
    QVERIFY(station);
    ScriptedDialogs dialogs;
    for (const QVariant &a : answers)
        dialogs.answer(a);
    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].*button, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), texts);
    QTRY_COMPARE(commandsOf(*station, row + 1), commands);
    for (int n = 1; n <= 3; ++n)
        if (n != row + 1)
            QVERIFY(commandsOf(*station, n).isEmpty());
}

void TestEngineCommands::phoneBookCall_data()
{
    QTest::addColumn<bool>("keepOpen");
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<int>("gapMs");   // pause between acknowledgement and reply; -1: none
    QTest::newRow("engine closes after replying") << false << QByteArray("01") << -1;
    QTest::newRow("engine keeps the connection open") << true << QByteArray("01") << -1;
    for (const char *ack : {"1", "01"}) {
        for (int gap : {0, 5, 20})
            QTest::addRow("acknowledged %s, reply %d ms after", ack, gap) << false << QByteArray(ack) << gap;
    }
}

// " C " on an online instance shows its phone book at once, also when the engine
// leaves the closing to the manager or acknowledges with one character before its
// reply, and keeps the book's connection open while it is shown; "Call" calls the
// contact from that instance and closes the book. The wait for an engine's reply
// is a minute here, so that a book shown only once it ran out is told from one
// shown at once on a busy machine too.
void TestEngineCommands::phoneBookCall()
{
    QFETCH(bool, keepOpen);
    QFETCH(QByteArray, ack);
    QFETCH(int, gapMs);
    ManagerWindow m(NoTuningScreen);
    auto station = openThree(m);
    QVERIFY(station);
    station->setKeepOpen(keepOpen);
    station->engine(3)->setAckOne(ack.size() == 1);
    station->engine(3)->setReplyGap(gapMs);
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    Timings::set(Timings::StationReceive, 60000);
    ScriptedDialogs dialogs;
    QStringList rows;
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    const quint16 engine = quint16(m.engineBase() + 3);
    bool heldWhileShown = false;
    dialogs.onExec([&rows, &clock, &shownAfter, &heldWhileShown, engine](QDialog *dialog) {
        auto *book = qobject_cast<CPhoneBookDetails *>(dialog);
        if (!book)
            return;
        shownAfter = clock.elapsed();
        heldWhileShown = managerHoldsConnectionTo(engine);
        QTableWidget *t = book->table();
        for (int r = 0; r < t->rowCount(); ++r)
            rows << t->item(r, 1)->text() + '/' + t->item(r, 1)->toolTip();
        QCOMPARE(book->property("InstanceIndex").toInt(), 3);
        QTest::mouseClick(qobject_cast<QToolButton *>(t->cellWidget(1, 2)), Qt::LeftButton);
    });
    clock.start();
    QTest::mouseClick(m.window()->m_instanceRows[2].call, Qt::LeftButton);
    QCOMPARE(rows, (QStringList{"Ann Lee/orviHost07", "Field/reporter02"}));
    // The phone book's "53" connection stays open while the book is shown.
    QVERIFY(heldWhileShown);
    QTRY_VERIFY(!managerHoldsConnectionTo(engine));
    QVERIFY2(shownAfter >= 0 && shownAfter < 30000, qPrintable(QString::number(shownAfter)));
    QTRY_COMPARE(commandsOf(*station, 3), (QByteArrayList{"53", "54$reporter02"}));
    QTRY_VERIFY(!m.window()->m_pPhoneBook);
    QTRY_COMPARE(stateOf(2), QStringLiteral("On Call"));
}

// The statistics dialog of a call resets the counters of its instance.
void TestEngineCommands::resetStatistics()
{
    ManagerWindow m(NoTuningScreen);
    auto station = openThree(m);
    QVERIFY(station);
    QTest::mouseClick(m.window()->m_instanceRows[1].statistics, Qt::LeftButton);
    CBufferStatistics *dialog = m.window()->m_bufferStatistics[1];
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(dialog->ui.qResetButton, Qt::LeftButton);
    QTRY_COMPARE(commandsOf(*station, 2), QByteArrayList{"52"});
    dialog->close();
}

void TestEngineCommands::silentEngine_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Button>("button");   // null: the Reset of the row's statistics dialog
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("replyLate");   // acknowledged at once, its reply only after the wait
    QTest::newRow("T") << 0 << &InstanceRowWidgets::tone << QByteArray("50") << QVariantList() << QStringList() << false;
    QTest::newRow("M") << 2 << &InstanceRowWidgets::message << QByteArray("51") << QVariantList() << QStringList()
                       << false;
    QTest::newRow("C online: the phone book") << 2 << &InstanceRowWidgets::call << QByteArray("53") << QVariantList()
                                              << QStringList() << false;
    QTest::newRow("C online: the phone book's reply late") << 2 << &InstanceRowWidgets::call << QByteArray("53")
                                                           << QVariantList() << QStringList() << true;
    QTest::newRow("C on a call, YES") << 1 << &InstanceRowWidgets::call << QByteArray("31") << QVariantList{1}
                                      << QStringList{"Do you want to disconnect the call?"} << false;
    QTest::newRow("S, Reset") << 1 << Button() << QByteArray("52") << QVariantList() << QStringList() << false;
}

// An engine that takes the connection and never answers holds the window for the
// short wait of a station's reply, not for the long receive limit, with the wait
// cursor over it: the press returns within it, as a refusal (no message, as for
// any failed exchange), and the window takes the next press. So does a phone
// book whose reply comes only after the wait: nobody is said to be offline.
void TestEngineCommands::silentEngine()
{
    QFETCH(int, row);
    QFETCH(Button, button);
    QFETCH(QByteArray, code);
    QFETCH(QVariantList, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, replyLate);
    ManagerWindow m(NoTuningScreen);
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    // Held once for the short wait, never twice: a busy machine's delays stay
    // well inside a second wait, and far from the long limit.
    const int wait = 1200;
    Timings::set(Timings::ReceiveLimit, 60000);
    Timings::set(Timings::StationReceive, wait);
    auto station = openThree(m);
    QVERIFY(station);
    const int n = row + 1;
    EngineStandin::Response silent;
    silent.silent = true;
    EngineStandin::Response late = EngineStandin::Response::accept("orviHost07$Ann$Lee#reporter02$Field#");
    late.replyGapMs = 3 * wait;
    station->engine(n)->scriptOnce(code, replyLate ? late : silent);
    QPointer<QAbstractButton> pressed = button ? static_cast<QAbstractButton *>(m.window()->m_instanceRows[size_t(row)].*button)
                                               : nullptr;
    CBufferStatistics *dialog = m.window()->m_bufferStatistics[size_t(row)];
    if (!button) {
        QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].statistics, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        pressed = dialog->ui.qResetButton;
    }
    QVERIFY(pressed);
    ScriptedDialogs dialogs;
    for (const QVariant &a : answers)
        dialogs.answer(a);
    WaitCursorWatch watch;
    QElapsedTimer held;
    held.start();
    QTest::mouseClick(pressed, Qt::LeftButton);
    const qint64 ms = held.elapsed();
    watch.stop();
    QVERIFY2(ms >= wait && ms < 2 * wait, qPrintable(QStringLiteral("the window was held %1 ms").arg(ms)));
    // The wait cursor over the windows from the moment on.
    QVERIFY(watch.seen());
    QVERIFY2(watch.firstShownMs() < 980, qPrintable(QString::number(watch.firstShownMs())));
    QCOMPARE(dialogs.texts(), texts);
    QCOMPARE(commandsOf(*station, n), QByteArrayList{code});
    // The window takes the next press, answered at once.
    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].tone, Qt::LeftButton);
    QTRY_COMPARE(commandsOf(*station, n), (QByteArrayList{code, "50"}));
    if (dialog->isVisible())
        dialog->close();
}

// An engine stopped (kill -STOP): " T ", " T " and " M " each hold the window
// for the short wait, with the wait cursor, and end without a word. The engine
// reads the three once it goes on and carries them out then, each once.
void TestEngineCommands::stoppedEngineCarriesThePressesOutLater()
{
    ManagerWindow m(NoTuningScreen);
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    // Past the moment the wait cursor waits for.
    const int wait = 600;
    Timings::set(Timings::StationReceive, wait);
    auto station = openThree(m);
    QVERIFY(station);
    EngineStandin *engine = station->engine(1);
    QVERIFY(engine);
    engine->setPaused(true);
    ScriptedDialogs dialogs;
    for (Button button : {&InstanceRowWidgets::tone, &InstanceRowWidgets::tone, &InstanceRowWidgets::message}) {
        WaitCursorWatch watch;
        QElapsedTimer held;
        held.start();
        QTest::mouseClick(m.window()->m_instanceRows[0].*button, Qt::LeftButton);
        const qint64 ms = held.elapsed();
        watch.stop();
        QVERIFY2(ms >= wait - 20 && ms < wait + 1500, qPrintable(QStringLiteral("the window was held %1 ms").arg(ms)));
        QVERIFY(watch.seen());
    }
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(commandsOf(*station, 1), QByteArrayList());
    engine->setPaused(false);
    QTRY_COMPARE(commandsOf(*station, 1), (QByteArrayList{"50", "50", "51"}));
    for (int n = 2; n <= 3; ++n)
        QVERIFY(commandsOf(*station, n).isEmpty());
}

void TestEngineCommands::commandNotSentOnceTheEndIsAsked_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("instance");
    QTest::newRow("T") << "T" << 1;
    QTest::newRow("a contact of the phone book called") << "phone book" << 3;
    QTest::newRow("S, Reset") << "Reset" << 2;
}

// An engine that takes no connection (its queue of connections full, as a hung
// engine leaves it) holds a row's command in its connect attempts, with the
// wait cursor over the window; the system asks the manager to end meanwhile.
// Once the engine takes connections again, the command does not go: no tone,
// no phone ringing for a manager that is gone.
void TestEngineCommands::commandNotSentOnceTheEndIsAsked()
{
    QFETCH(QString, press);
    QFETCH(int, instance);
    ManagerWindow m(NoTuningScreen);
    auto station = openThree(m);
    QVERIFY(station);
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    // Long enough that the engine takes connections again within the attempts,
    // and apart from the system's resends of a connection request (1 s, 3 s
    // on): an attempt that ends as a resend gets through would leave a
    // connection of its own behind.
    Timings::set(Timings::ConnectAttempt, 1500);
    int ends = 0;
    QuitSignals::Install([&ends] { ++ends; });
    auto removed = qScopeGuard([] { QuitSignals::Remove(); });
    HeldListener held;
    // The engine hangs: another program in its place takes no connection.
    auto hang = [&] {
        EngineStandin *engine = station->engine(instance);
        QVERIFY(engine && engine->setListening(false));
        QVERIFY2(held.open(QStringLiteral("127.0.0.2"), quint16(m.engineBase() + instance)), qPrintable(held.error()));
    };
    bool waitShown = false;
    std::thread system;
    auto askTheEnd = [&] {
        system = std::thread([&] {
            waitShown = WaitCursorWatch::waitUntilShown();
            ::raise(SIGTERM);
            held.letGo();
        });
    };
    ScriptedDialogs dialogs;
    pressOfRow(m, dialogs, press, instance, [&] {
        hang();
        askTheEnd();
    });
    QVERIFY(system.joinable());
    system.join();
    QVERIFY(waitShown);
    // The connection got through and closed with nothing sent.
    QTRY_COMPARE(held.requests(), QList<QByteArray>{QByteArray()});
    QTRY_COMPARE(ends, 1);
    QCOMPARE(commandsOf(*station, instance), press == "phone book" ? QByteArrayList{"53"} : QByteArrayList());
}

void TestEngineCommands::commandsGoAfterAnEndKeptBack_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("instance");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::newRow("T") << "T" << 1 << QByteArrayList{"50"};
    QTest::newRow("M") << "M" << 1 << QByteArrayList{"51"};
    QTest::newRow("C: the phone book and its call") << "phone book" << 3 << QByteArrayList{"53", "54$reporter02"};
    QTest::newRow("S, Reset") << "Reset" << 2 << QByteArrayList{"52"};
}

// The system asks the manager to end while the tuning screen holds an edit not
// saved, and its question is closed without an answer: the manager runs on,
// and the row commands go as they did before the request.
void TestEngineCommands::commandsGoAfterAnEndKeptBack()
{
    QFETCH(QString, press);
    QFETCH(int, instance);
    QFETCH(QByteArrayList, commands);
    ManagerWindow m;
    auto station = openThree(m);
    QVERIFY(station);
    ScriptedDialogs dialogs;   // a question is closed without an answer
    InstallWaysOut(m.window());
    const auto restore = qScopeGuard([] {
        QuitSignals::Remove();
        QApplication::setQuitOnLastWindowClosed(true);
    });
    g_pTuningScreen->show();
    g_ModifiedMarkShown = true;
    const auto unmark = qScopeGuard([] {
        g_ModifiedMarkShown = false;
        g_pTuningScreen->hide();
    });
    ::raise(SIGTERM);
    QTRY_COMPARE(dialogs.texts(), QStringList{"Do you want to save this profile?"});
    QVERIFY(m.window()->isVisible());
    g_ModifiedMarkShown = false;
    g_pTuningScreen->hide();
    pressOfRow(m, dialogs, press, instance, [] {});
    QTRY_COMPARE(commandsOf(*station, instance), commands);
}

void TestEngineCommands::callStateRefused_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("stl");
    QTest::addColumn<QString>("text");
    QTest::newRow("offline") << false << 0 << "Please use Config screen for Login first..";
    QTest::newRow("STL mode") << true << 1
                              << "In STL mode Call status change is not allowed..\n Please use Config screen for Changes.";
}

// " C " tells why it does nothing and sends nothing.
void TestEngineCommands::callStateRefused()
{
    QFETCH(bool, online);
    QFETCH(int, stl);
    QFETCH(QString, text);
    ManagerWindow m(NoTuningScreen);
    auto station = m.openStation("127.0.0.2", 1);
    QVERIFY(station);
    station->setInstance({1, online, false, QByteArray(), stl});
    QPointer<QPushButton> call;
    QTRY_VERIFY((call = m.window()->m_instanceRows[0].call)
                && call->property("STLMode").toInt() == stl && stateOf(0) == (online ? "Online" : "Offline"));
    ScriptedDialogs dialogs;
    QTest::mouseClick(call, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList{text});
    QTest::qWait(0);
    QVERIFY(commandsOf(*station, 1).isEmpty());
}

QTEST_MAIN(TestEngineCommands)
#include "tst_engine_commands.moc"
