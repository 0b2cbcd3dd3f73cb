// The row buttons of the instance table against the stand-in station's engines,
// and the console of an instance started (and brought to the front) as the
// operator does it with "Config", and ended as the manager ends it.

#include "CBufferStatistics.h"
#include "Config.h"
#include "DemoStation.h"
#include "KernelSockets.h"
#include "ManagerStart.h"
#include "ManagerWindow.h"
#include "MyDialog.h"
#include "ProcessingParameters.h"
#include "ProcessControl.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationDialogs.h"
#include "StationLists.h"
#include "Timings.h"
#include "WaitCursorWatch.h"

#include "ProgramEnd.h"
#include "HeldListener.h"
#include "QuitSignals.h"

#include <thread>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <unistd.h>

class TestEngineCommands : public QObject
{
    Q_OBJECT
private slots:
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
    void consoleLaunch_data();
    void consoleLaunch();
    void consoleOfAnEarlierManagerEnds();
    void consoleEndedAtOnce_data();
    void consoleEndedAtOnce();
    void terminalInterruptReachesTheManagerAlone();
    void consoleNotStarted_data();
    void consoleNotStarted();
};

namespace {

using Button = QPointer<QPushButton> InstanceRowWidgets::*;

QString stateOf(int row)
{
    QTableWidgetItem *item = g_StartScreenUi.channelsDetailsTable->item(row, 3);
    return item ? item->text() : QString();
}

// Three instances; instance 2 on a call with reporter09; the table filled. Null
// when the station could not be started.
std::unique_ptr<StationStandin> openThree(ManagerWindow &m)
{
    auto station = m.openStation("127.0.0.2", 3);
    if (!station)
        return nullptr;
    station->setInstance({2, true, true, "reporter09", 0});
    if (!QTest::qWaitFor([] { return stateOf(1) == QLatin1String("On Call") && stateOf(2) == "Online"; }, StepWaitMs))
        QWARN("the instance table was not filled");
    return station;
}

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

// The consoles "Config" starts in a test: `program` (the console stand-in
// unless told), their local sockets in the test's own runtime folder and its
// own temporary folder (shared by every user otherwise), the stand-in's notes
// in a log of the test. However the test ends, the consoles the manager
// started end with it (closing its window does not end them), and the
// environment is the next test's again.
class LaunchedConsoles
{
public:
    explicit LaunchedConsoles(TestEnv &env, const char *program = ORVI_CONSOLE_STANDIN)
        : shared(env.root() + "/tmp"), m_runtime(env.root() + "/runtime"), m_log(env.root() + "/consoles.log"),
          m_userRuntime(qgetenv("XDG_RUNTIME_DIR"))
    {
        QDir().mkpath(m_runtime);
        QDir().mkpath(shared);
        QFile(m_runtime).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        qputenv("TMPDIR", QFile::encodeName(shared));
        qputenv("ORVI_CONSOLE_STANDIN_LOG", QFile::encodeName(m_log));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        Config::setOverride(QStringLiteral("Manager/ConsoleProgram"), QString::fromLocal8Bit(program));
    }
    ~LaunchedConsoles()
    {
        ProcessControl::EndAllLaunched();
        Config::clearOverrides();
        qunsetenv("ORVI_CONSOLE_STANDIN_LOG");
        qunsetenv("TMPDIR");
        if (m_userRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_userRuntime);
    }
    // The stand-in's notes, without their time stamps.
    QStringList notes() const
    {
        QFile f(m_log);
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                out << QString::fromUtf8(line).section(' ', 1);
        return out;
    }
    // The console whose process id slot n of the open station holds; 0 when
    // none.
    static qint64 inSlot(ManagerWindow &m, int n)
    {
        const QString slot = Stations().serverList.value(m.window()->m_selectedIndex).consoleSlots[size_t(n)];
        return slot.startsWith("JUX$") ? slot.mid(4).toLongLong() : 0;
    }

    const QString shared;

private:
    const QString m_runtime, m_log;
    const QByteArray m_userRuntime;
};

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
    ManagerWindow m;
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
    ManagerWindow m;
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
    ManagerWindow m;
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
    QTest::newRow("T") << 0 << &InstanceRowWidgets::tone << QByteArray("50") << QVariantList() << QStringList();
    QTest::newRow("M") << 2 << &InstanceRowWidgets::message << QByteArray("51") << QVariantList() << QStringList();
    QTest::newRow("C online: the phone book") << 2 << &InstanceRowWidgets::call << QByteArray("53") << QVariantList()
                                              << QStringList();
    QTest::newRow("C on a call, YES") << 1 << &InstanceRowWidgets::call << QByteArray("31") << QVariantList{1}
                                      << QStringList{"Do you want to disconnect the call?"};
    QTest::newRow("S, Reset") << 1 << Button() << QByteArray("52") << QVariantList() << QStringList();
}

// An engine that takes the connection and never answers holds the window for the
// short wait of a station's reply, not for the long receive limit, with the wait
// cursor over it: the press returns within it, as a refusal (no message, as for
// any failed exchange), and the window takes the next press.
void TestEngineCommands::silentEngine()
{
    QFETCH(int, row);
    QFETCH(Button, button);
    QFETCH(QByteArray, code);
    QFETCH(QVariantList, answers);
    QFETCH(QStringList, texts);
    ManagerWindow m;
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    // The short wait long enough that a busy machine's delays stay well inside
    // half of it, and far from the long limit.
    const int wait = 2000;
    Timings::set(Timings::ReceiveLimit, 60000);
    Timings::set(Timings::StationReceive, wait);
    auto station = openThree(m);
    QVERIFY(station);
    const int n = row + 1;
    EngineStandin::Response silent;
    silent.silent = true;
    station->engine(n)->scriptOnce(code, silent);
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
    QVERIFY2(ms >= wait && ms < wait + wait / 2, qPrintable(QStringLiteral("the window was held %1 ms").arg(ms)));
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
    ManagerWindow m;
    auto resetTimings = qScopeGuard([] { Timings::reset(); });
    Timings::set(Timings::StationReceive, 1000);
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
        QVERIFY2(ms >= 980 && ms < 2500, qPrintable(QStringLiteral("the window was held %1 ms").arg(ms)));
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
    ManagerWindow m;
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
    ManagerWindow m;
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

void TestEngineCommands::consoleLaunch_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("stationDies");   // the station goes dead before the second press
    // Another console of the same instance number (another user's, another run's)
    // serves its socket in the shared temporary folder.
    QTest::addColumn<bool>("sharedNameTaken");
    QTest::newRow("instance 3, online") << 2 << "Online" << false << false;
    QTest::newRow("instance 2, on a call") << 1 << "On Call" << false << false;
    QTest::newRow("instance 3, station dead meanwhile") << 2 << "Online" << true << false;
    QTest::newRow("instance 3, another console's socket in the temporary folder") << 2 << "Online" << false << true;
}

// "Config" starts the console with the instance's command line; pressed again it
// brings that console to the front and starts none, also once the station went
// dead while its console runs.
void TestEngineCommands::consoleLaunch()
{
    QFETCH(int, row);
    QFETCH(QString, state);
    QFETCH(bool, stationDies);
    QFETCH(bool, sharedNameTaken);
    ManagerWindow m;
    LaunchedConsoles consoles(m.env());
    auto station = openThree(m);
    QVERIFY(station);
    const int n = row + 1;
    auto lines = [&consoles] { return consoles.notes(); };

    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
    const QString slot = Stations().serverList.at(m.window()->m_selectedIndex).consoleSlots[size_t(n)];
    QVERIFY(slot.startsWith("JUX$"));
    const QString pid = slot.mid(4);
    const QString arguments = QStringList{"-i", QString::number(n), "-ip", "127.0.0.2", "-port",
                                          QString::number(m.engineBase() + n), "-status", state}
                                  .join('|');
    // The console serves its socket a moment after it started.
    QTRY_COMPARE(lines(), (QStringList{"started " + pid + ' ' + arguments, "serving " + pid}));
    if (stationDies) {
        station->setAnnouncing(false);
        QVERIFY(station->setListening(false));
        QTRY_VERIFY(ManagerWindow::shows(m.tileFor(QStringLiteral("127.0.0.2")), TileLook::Dead));
        QTRY_COMPARE(stateOf(row), QStringLiteral("Offline"));
    }

    // The second press, made once, reaches the running console.
    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
    QTRY_COMPARE(lines().size(), 3);
    QCOMPARE(lines().value(2), "raised " + pid);
    QVERIFY(lines().filter("started").size() == 1);
    QCOMPARE(Stations().serverList.at(m.window()->m_selectedIndex).consoleSlots[size_t(n)], slot);

    if (sharedNameTaken) {
        // Another console of the same instance number starts meanwhile and serves
        // that number's socket in the temporary folder, as a console does (the
        // name taken over from whoever held it).
        QLocalServer other;
        other.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(other.listen(consoles.shared + "/orvi-console-" + QString::number(n)));
        const int raised = lines().count("raised " + pid);
        // "Config" asks this instance's own console, never the other one, and
        // brings it forward.
        QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
        QVERIFY2(!other.waitForNewConnection(0), "the other console was asked");
        QTRY_VERIFY(lines().count("raised " + pid) > raised);
    }

    // Ended at once, never asked to end: gone a moment later, collected.
    QVERIFY(m.window()->KillConsoleProcess(pid.toLongLong()));
    QTRY_COMPARE(ProcessState(pid.toLongLong()), char(0));
    QVERIFY2(!lines().contains("asked to end " + pid), qPrintable(lines().join('\n')));
}

// A console of the instance that an earlier manager left running (killed with
// -9) holds the socket's name when "Config" starts this manager's console; the
// old one ends afterwards. "Config" still brings this manager's console to the
// front: the old console's end leaves the name of the one that took it over.
void TestEngineCommands::consoleOfAnEarlierManagerEnds()
{
    ManagerWindow m;
    LaunchedConsoles consoles(m.env());
    auto station = openThree(m);
    QVERIFY(station);
    const int row = 2, n = row + 1;
    qint64 earlier = 0;
    QVERIFY(QProcess::startDetached(QString::fromLocal8Bit(ORVI_CONSOLE_STANDIN),
                                    {"-i", QString::number(n), "-ip", "127.0.0.2", "-port",
                                     QString::number(m.engineBase() + n), "-status", "Online"},
                                    QString(), &earlier));
    auto endEarlier = qScopeGuard([earlier] { ::kill(pid_t(earlier), SIGKILL); });
    QTRY_VERIFY(consoles.notes().contains("serving " + QString::number(earlier)));

    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
    const QString pid = QString::number(LaunchedConsoles::inSlot(m, n));
    QVERIFY(pid != "0");
    QTRY_VERIFY(consoles.notes().contains("serving " + pid));

    QCOMPARE(::kill(pid_t(earlier), SIGTERM), 0);
    QTRY_COMPARE(ProcessState(earlier), char(0));
    QVERIFY(consoles.notes().contains("asked to end " + QString::number(earlier)));

    QTest::mouseClick(m.window()->m_instanceRows[size_t(row)].config, Qt::LeftButton);
    QTRY_VERIFY2(consoles.notes().contains("raised " + pid), qPrintable(consoles.notes().join('\n')));
    QCOMPARE(consoles.notes().filter("started").size(), 2);
    QVERIFY(m.window()->KillConsoleProcess(pid.toLongLong()));
}

void TestEngineCommands::consoleEndedAtOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("stopped");   // the console stopped (kill -STOP): it takes no request to end
    QTest::newRow("another station's tile") << "another station's tile" << false;
    QTest::newRow("the same tile") << "the same tile" << false;
    QTest::newRow("Hide") << "Hide" << false;
    QTest::newRow("Delete All") << "Delete All" << false;
    QTest::newRow("another station's tile, the console stopped") << "another station's tile" << true;
    QTest::newRow("Hide, the console stopped") << "Hide" << true;
}

// The console "Config" started, signed in and showing its engine's call: the
// manager ends it at once as another station is opened, the same one again,
// the area hidden or every instance deleted. The window waits for nothing,
// also with a console that takes no request; the console is gone a moment
// later, and the call stays with the engine: it reads no hang-up.
void TestEngineCommands::consoleEndedAtOnce()
{
    QFETCH(QString, way);
    QFETCH(bool, stopped);
    ManagerWindow m;
    LaunchedConsoles consoles(m.env(), ORVI_CONSOLE_PROGRAM);
    auto station = m.openStation("127.0.0.2", 1);
    QVERIFY(station);
    std::unique_ptr<StationStandin> other;
    if (way == "another station's tile") {
        other = m.station("127.0.0.3");
        QVERIFY(other);
        QTRY_VERIFY(m.tileFor(QStringLiteral("127.0.0.3")));
    }
    // The instance's engine answers the console as the demo engine does.
    DemoStation demo;
    EngineStandin *engine = station->engine(1);
    engine->setResponder([&demo](const QByteArray &command) { return demo.respond(command); });
    QTRY_COMPARE(stateOf(0), QStringLiteral("Online"));
    QTest::mouseClick(m.window()->m_instanceRows[0].config, Qt::LeftButton);
    const qint64 console = LaunchedConsoles::inSlot(m, 1);
    QVERIFY(console > 0);
    // Signed in (its login data read, its status polled), then on the call the
    // engine reports, which the console asks for.
    QTRY_VERIFY(engine->count("43") == 1 && engine->count("42") >= 2);
    demo.offerCall("alice");
    demo.answerCall();
    QTRY_VERIFY(engine->count("14") >= 1);
    if (stopped) {
        QCOMPARE(::kill(pid_t(console), SIGSTOP), 0);
        QTRY_COMPARE(ProcessState(console), 'T');
    }

    ScriptedDialogs dialogs;
    dialogs.answer(1);   // Delete All's question: YES
    // A window that waited for the console would hold itself in the one way to
    // wait, which shows the wait cursor: the time its own rebuild takes on a
    // busy machine says nothing of that.
    WaitCursorWatch watch;
    if (way == "another station's tile")
        ManagerWindow::click(m.tileFor(QStringLiteral("127.0.0.3")));
    else if (way == "the same tile")
        ManagerWindow::click(m.tileFor(QStringLiteral("127.0.0.2")));
    else if (way == "Hide")
        QTest::mouseClick(m.ui().saveConfigTb_2, Qt::LeftButton);
    else
        QTest::mouseClick(m.ui().deleteallTb, Qt::LeftButton);
    watch.stop();
    QVERIFY2(!watch.seen(), "the window waited");
    QTRY_COMPARE(ProcessState(console), char(0));
    QCOMPARE(engine->count("31"), 0);
}

// Ctrl+C in the manager's terminal (SIGINT to the manager's process group, the
// job a shell runs it as) reaches the manager alone: the console it started
// goes on and still comes to the front.
void TestEngineCommands::terminalInterruptReachesTheManagerAlone()
{
    const pid_t group = ::getpgrp();
    if (group != ::getpid())
        QCOMPARE(::setpgid(0, 0), 0);
    const auto backInItsGroup = qScopeGuard([group] { ::setpgid(0, group); });
    ManagerWindow m;
    LaunchedConsoles consoles(m.env());
    auto station = openThree(m);
    QVERIFY(station);
    QTest::mouseClick(m.window()->m_instanceRows[2].config, Qt::LeftButton);
    const QString pid = QString::number(LaunchedConsoles::inSlot(m, 3));
    QTRY_VERIFY(consoles.notes().contains("serving " + pid));

    // The manager's own answer to the interrupt is not what is tried here.
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    QCOMPARE(::sigaction(SIGINT, &ignore, &before), 0);
    const int sent = ::kill(0, SIGINT);
    ::sigaction(SIGINT, &before, nullptr);
    QCOMPARE(sent, 0);

    QTest::mouseClick(m.window()->m_instanceRows[2].config, Qt::LeftButton);
    QTRY_VERIFY2(consoles.notes().contains("raised " + pid), qPrintable(consoles.notes().join('\n')));
    QVERIFY2(!consoles.notes().contains("asked to end " + pid), qPrintable(consoles.notes().join('\n')));
}

void TestEngineCommands::consoleNotStarted_data()
{
    QTest::addColumn<QByteArray>("program");   // null: no file at all
    QTest::newRow("no console program") << QByteArray();
    QTest::newRow("console that cannot start") << QByteArray("#!/nonexistent/interpreter\n");
}

// "Config" that starts no console shows nothing; the slot stays empty.
void TestEngineCommands::consoleNotStarted()
{
    QFETCH(QByteArray, program);
    ManagerWindow m;
    const QString path = m.env().root() + "/bin/ORVIProGUI";
    if (!program.isNull()) {
        QDir().mkpath(m.env().root() + "/bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(program);
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    }
    Config::setOverride(QStringLiteral("Manager/ConsoleProgram"), path);
    auto station = openThree(m);
    QVERIFY(station);
    ScriptedDialogs dialogs;
    QTest::mouseClick(m.window()->m_instanceRows[2].config, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList());
    QVERIFY(Stations().serverList.at(m.window()->m_selectedIndex).consoleSlots[3].isEmpty());
    Config::clearOverrides();
}

QTEST_MAIN(TestEngineCommands)
#include "tst_engine_commands.moc"
