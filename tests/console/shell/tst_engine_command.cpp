#include <QtTest>

#include "DemoStation.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "ValueRecords.h"

#include "BlockingWait.h"
#include "HeldListener.h"
#include "QuitSignals.h"
#include "WaitCursorWatch.h"

#include <QMutexLocker>
#include <QScopeGuard>

#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <thread>

using EngineCommand::Command;
Q_DECLARE_METATYPE(EngineCommand::Command)

namespace {
// A status reply as a signed-in engine sends it: presence, levels, call state, codecs.
const QByteArray SignedInStatus = "alice$1$0#bob$2$0+45$0$0$0$0+Idle+++AAC128";
}

// The engine exchange against the stand-in engine over loopback.
class TstEngineCommand : public QObject
{
    Q_OBJECT
    TestEnv env;
    EngineStandin engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.start());
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
    }
    void init()
    {
        engine.clearScripts();
        engine.clearLog();
        engine.setListening(true);
        Timings::reset();
    }

    void outcomes_data()
    {
        QTest::addColumn<int>("kind");   // 0 accept, 1 refuse, 2 down, 3 close, 4 silent
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << 0 << int(EngineCommand::Outcome::Accepted) << QString();
        QTest::newRow("refused") << 1 << int(EngineCommand::Outcome::Refused) << "Busy Status Command Failed.";
        QTest::newRow("engine down") << 2 << int(EngineCommand::Outcome::NoConnection)
                                     << QString(EngineCommand::ConnectFailureText);
        QTest::newRow("closed without answer") << 3 << int(EngineCommand::Outcome::Refused)
                                               << "Busy Status Command Failed.";
        // Taken and left unanswered: the engine may still carry it out.
        QTest::newRow("silent engine") << 4 << int(EngineCommand::Outcome::Refused)
                                       << "The ORVI Engine has not answered the Busy Status command in time: it may "
                                          "still carry it out.";
    }
    void outcomes()
    {
        QFETCH(int, kind);
        QFETCH(int, outcome);
        QFETCH(QString, shown);
        // Only the silent engine runs out the receive limit; an engine that answers
        // is waited for a minute, however busy the machine.
        Timings::set(Timings::ReceiveLimit, kind == 4 ? 300 : 60000);
        EngineStandin::Response r;
        if (kind == 1)
            r = EngineStandin::Response::refuse();
        if (kind == 2)
            engine.setListening(false);
        r.closeWithoutAnswer = kind == 3;
        r.silent = kind == 4;
        engine.script("24", r);
        ScriptedDialogs dialogs;
        const auto result = EngineCommand::Send(EngineCommand::SetPresence(2));
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(dialogs.lastText(), shown);
        QCOMPARE(dialogs.count(), shown.isEmpty() ? 0 : 1);
        QCOMPARE(engine.commands(), kind == 2 ? QList<QByteArray>() : QList<QByteArray>{"24$2"});
    }

    // A failure box is up while the exchange still holds the engine lock: no other
    // exchange, the status poll among them, can run until the operator closes it.
    void failureBoxHoldsTheEngineLock_data()
    {
        QTest::addColumn<bool>("engineDown");
        QTest::newRow("refusal") << false;
        QTest::newRow("engine down") << true;
    }
    void failureBoxHoldsTheEngineLock()
    {
        QFETCH(bool, engineDown);
        if (engineDown)
            engine.setListening(false);
        else
            engine.script("24", EngineStandin::Response::refuse());
        // Asked from another thread, as the status poll would ask.
        auto lockFreeElsewhere = [] {
            bool free = false;
            QThread *other = QThread::create([&free] {
                free = EngineCommandLock.tryLock();
                if (free)
                    EngineCommandLock.unlock();
            });
            other->start();
            other->wait();
            delete other;
            return free;
        };
        ScriptedDialogs dialogs;
        int boxesWithLockFree = 0;
        dialogs.onExec([&](QDialog *) {
            if (lockFreeElsewhere())
                ++boxesWithLockFree;
        });
        EngineCommand::Send(EngineCommand::SetPresence(2));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(boxesWithLockFree, 0);
        QVERIFY(lockFreeElsewhere());
    }

    // Every command of the table: its exact text, its reply cap, and the text
    // shown when the engine refuses it.
    void commandTable_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("replySize");
        QTest::addColumn<QString>("refusal");
        MulticastSettings m;
        m.InterfaceIP = "10.0.0.2";
        m.MulticastIP = "239.1.1.1";
        m.Port = "5004";
        m.SR = "48000";
        m.BD = "24";
        m.NC = "2";
        m.EN = "1";
        auto row = [](const char *name, const Command &c, const QByteArray &text, int size, const QString &refusal) {
            QTest::newRow(name) << c << text << size << refusal;
        };
        row("login", EngineCommand::Login("bob", "pw", "Demo Server", "10.0.0.2"), "0$bob$pw$Demo Server$10.0.0.2",
            1000, "Login Failed.");
        row("call as host", EngineCommand::PlaceCall(true, "alice@sip"), "12$1$alice@sip", 1000,
            "Call Command Failed!!!");
        row("call as reporter", EngineCommand::PlaceCall(false, "alice"), "12$2$alice", 1000, "Call Command Failed!!!");
        row("load call page", EngineCommand::LoadCallPage(), "14", 5000, "Load Call Page Command Failed.");
        row("save settings", EngineCommand::SaveSettings({"AAC128", "1"}, {"a", "b"}, {"c"}), "16$AAC128$1$a#b$c", 0,
            "Save Settings Command Failed!!!");
        row("save settings, empty lists", EngineCommand::SaveSettings({"x"}, {}, {}), "16$x$$", 0,
            "Save Settings Command Failed!!!");
        row("save call settings", EngineCommand::SaveCallSettings(), "18", 0, "Save Call Settings Command Failed.");
        row("input device", EngineCommand::SetInputDevice("Mic"), "21$Mic", 0, "Set Input Device Command Failed.");
        row("input multicast", EngineCommand::SetInputDevice("MULTICAST_IN", &m),
            "21$MULTICAST_IN$24$1$10.0.0.2$239.1.1.1$2$5004$48000$", 0, "Set Input Device Command Failed.");
        row("output device", EngineCommand::SetOutputDevice("Spk", 3), "22$Spk$3", 0,
            "Set Output Device Command Failed.");
        row("output multicast", EngineCommand::SetOutputDevice("MULTICAST_OUT", 2, &m),
            "22$MULTICAST_OUT$2$24$1$10.0.0.2$239.1.1.1$2$5004$48000$", 0, "Set Output Device Command Failed.");
        row("codec", EngineCommand::SetCodec(7), "23$7", 0, "Set Codec Command Failed.");
        row("invisible", EngineCommand::SetPresence(0), "24$0", 0, "Invisible Status Command Failed.");
        row("online", EngineCommand::SetPresence(1), "24$1", 0, "Online Status Command Failed.");
        row("busy", EngineCommand::SetPresence(2), "24$2", 0, "Busy Status Command Failed.");
        row("on call", EngineCommand::SetPresence(3), "24$3", 0, "On Call Status Command Failed.");
        row("auto-dial list", EngineCommand::SaveAutoDialList({"a", "b"}), "28$a$b", 0,
            "Auto Dial List Save Command Failed!!!");
        row("empty auto-dial list", EngineCommand::SaveAutoDialList({}), "28$", 0,
            "Auto Dial List Save Command Failed!!!");
        row("disconnect", EngineCommand::Disconnect(), "31", 0, "Disconnect Failed.");
        row("input volume", EngineCommand::SetInputVolume(10), "32$10", 0, "Input Device Volume Command Failed.");
        row("output volume", EngineCommand::SetOutputVolume(0), "33$0", 0, "Output Device Volume Command Failed.");
        row("input mute", EngineCommand::ToggleInputMute(), "34", 0, "Input Device Mute Command Failed.");
        row("output mute", EngineCommand::ToggleOutputMute(), "35", 0, "Output Device Mute Command Failed.");
        row("monitoring volume", EngineCommand::SetMonitoringVolume(4), "37$4", 0, "On Air Volume Command Failed!!!");
        row("monitoring on", EngineCommand::SetMonitoringSpeaker(true), "39$1", 0, "On Air Mute Command Failed!!!");
        row("monitoring muted", EngineCommand::SetMonitoringSpeaker(false), "39$0", 0,
            "On Air Mute Command Failed!!!");
        row("status poll", EngineCommand::StatusPoll(), "42", 50000, QString());
        row("login data, online", EngineCommand::GetLoginData("Online"), "43", 50000,
            "Load Phonebook Command Failed.");
        row("login data, on call", EngineCommand::GetLoginData("On Call"), "43", 50000,
            "Get Login Data Command Failed.");
        row("monitoring device", EngineCommand::SetMonitoringDevice("Spk", 1), "44$Spk$1", 0,
            "On Air Device Command Failed!!!");
        row("monitoring multicast", EngineCommand::SetMonitoringDevice("MULTICAST_OUT", 2, &m),
            "44$MULTICAST_OUT$2$24$1$10.0.0.2$239.1.1.1$2$5004$48000$", 0, "On Air Device Command Failed!!!");
        row("latency", EngineCommand::SetNetworkLatency(4), "45$4", 0, "N/W Latency Command Failed!!!");
        row("input agc", EngineCommand::SetInputAgc(2), "46$2", 0, "Input AGC Command Failed!!!");
        row("output agc", EngineCommand::SetOutputAgc(0), "47$0", 0, "Output AGC Command Failed!!!");
        row("incoming codec", EngineCommand::ChangeIncomingCodec("bob@sip", 5, "ACC256"), "48$bob@sip$5$ACC256", 0,
            "Change Incoming Codec for Participant Command Failed!!!");
        row("logout", EngineCommand::LogOut(), "49", 0, "LogOut Command Failed!!!");
        row("interfaces", EngineCommand::GetNetworkInterfaces(), "57", 5000, "Failed to get network interfaces.");
        row("recording", EngineCommand::ToggleCallRecording(), "58", 0, "Call Recording command Failed!!!");
        row("fixed ip contact", EngineCommand::AddFixedIpContact("Studio B", "10.0.0.9", "9142", "LAN"),
            "59$Studio B$10.0.0.9$9142$LAN", 0, "Add Fix IP Contact command Failed!!!");
        row("delete contact", EngineCommand::DeleteContact(3), "60$3", 0, "Delete command Failed!!!");
        row("add server", EngineCommand::AddServer("Own", "10.0.0.1", "10.0.0.2", 1),
            "61$Own$10.0.0.1$10.0.0.2$1", 0, "Add Server command Failed!!!");
        // Device names reach the engine unchanged.
        row("device name with $", EngineCommand::SetInputDevice("A$B"), "21$A$B", 0,
            "Set Input Device Command Failed.");
    }
    void commandTable()
    {
        QFETCH(Command, command);
        QFETCH(QByteArray, text);
        QFETCH(int, replySize);
        QFETCH(QString, refusal);
        QCOMPARE(command.text, text);
        QCOMPARE(command.replySize, replySize);
        QCOMPARE(command.refusal, refusal);

        engine.script(EngineStandin::codeOf(text), EngineStandin::Response::refuse());
        ScriptedDialogs dialogs;
        const auto result = EngineCommand::Send(command);
        QCOMPARE(int(result.outcome), int(EngineCommand::Outcome::Refused));
        QCOMPARE(engine.commands(), QList<QByteArray>{text});
        QCOMPARE(dialogs.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    }

    // Once the system has asked for the end, a command not yet sent is not
    // sent, whatever it waited for when the request came: the engine's turn
    // (held by another thread, as the status poll holds it through its own
    // exchange), the connect attempts to an engine that takes no connection, a
    // pause before it. It comes back as no connection, with no message; the end
    // follows from the event loop. The hang-up the end owes goes all the same.
    void commandNotSentOnceTheEndIsAsked_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<bool>("owedByEnd");
        QTest::newRow("the engine's turn") << "turn" << false;
        QTest::newRow("the connect attempts") << "connect" << false;
        QTest::newRow("a pause before it") << "pause" << false;
        QTest::newRow("the end's hang-up, the engine's turn") << "turn" << true;
    }
    void commandNotSentOnceTheEndIsAsked()
    {
        QFETCH(QString, wait);
        QFETCH(bool, owedByEnd);
        int ends = 0;
        QuitSignals::Install([&ends] { ++ends; });
        HeldListener held;
        const auto undone = qScopeGuard([this] {
            QuitSignals::Remove();
            EnginePort = engine.port();
        });
        if (wait == "connect") {
            QVERIFY2(held.open("127.0.0.1"), qPrintable(held.error()));
            EnginePort = held.port();
            // Apart from the system's resends of a connection request (1 s, 3 s
            // on): an attempt that ends as a resend gets through would leave a
            // connection of its own behind.
            Timings::set(Timings::ConnectAttempt, 1500);
        }
        std::atomic<bool> turnHeld{false};
        std::atomic<bool> turnGiven{false};
        std::thread other;
        if (wait == "turn") {
            other = std::thread([&] {
                const QMutexLocker turn(&EngineCommandLock);
                turnHeld = true;
                while (!turnGiven)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
            QTRY_VERIFY(turnHeld);
        }
        // The request comes once the window shows that it waits; then what the
        // command waited for comes.
        bool waitShown = false;
        std::thread system([&] {
            waitShown = WaitCursorWatch::waitUntilShown();
            ::raise(SIGTERM);
            turnGiven = true;
            held.letGo();
        });
        ScriptedDialogs dialogs;
        EngineCommand::Result result;
        if (wait == "pause")
            BlockingWait::Pause(3000);
        if (owedByEnd) {
            const EngineCommand::OwedByEnd owed;
            result = EngineCommand::Send(EngineCommand::Disconnect());
        } else {
            result = EngineCommand::Send(EngineCommand::PlaceCall(false, "alice"));
        }
        system.join();
        if (other.joinable())
            other.join();
        QVERIFY(waitShown);
        if (wait == "connect") {
            // The connection got through once the engine took connections
            // again, and closed with nothing sent.
            QTRY_COMPARE(held.requests(), QList<QByteArray>{QByteArray()});
        } else {
            QCOMPARE(engine.commands(), owedByEnd ? QList<QByteArray>{"31"} : QList<QByteArray>());
        }
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(int(result.outcome),
                 int(owedByEnd ? EngineCommand::Outcome::Accepted : EngineCommand::Outcome::NoConnection));
        QTRY_COMPARE(ends, 1);
    }

    void loginDataOnlyForOnlineOrOnCall()
    {
        for (const QString status : {"", "Offline", "Busy", "Invisible", "online"})
            QVERIFY2(EngineCommand::GetLoginData(status).text.isEmpty(), qPrintable(status));
    }

    // How a reply is read: split segments are joined, a long reply is cut at the
    // command's cap, an engine that accepts and then says nothing leaves it empty,
    // and an engine that keeps the connection open after its reply costs only the
    // quiet interval, not the receive limit. The limit is a minute where the
    // engine answers, so that the two are told apart on a busy machine too; only
    // the engine that never replies runs out a short one.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("splitAt");
        QTest::addColumn<bool>("keepOpen");
        QTest::addColumn<int>("receiveLimit");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray big(7000, 'x');
        const QByteArray loginData = QByteArray("id?*JUX*?a?*JUX*?b?*JUX*?c?*JUX*?d?*JUX*?e?*JUX*?f?*JUX*?g");
        // Where nothing comes, the receive limit is long enough that a busy
        // machine's delays stay inside half of it, so the whole limit is checked
        // close to its value.
        const int never = 4000;
        QTest::newRow("split call reply") << QByteArray("12") << QByteArray("Call Success") << 4 << false << 60000
                                          << QByteArray("Call Success");
        QTest::newRow("login reply cut at 1000") << QByteArray("0") << big << -1 << false << 60000 << big.left(1000);
        QTest::newRow("call state cut at 5000") << QByteArray("14") << big << 3000 << false << 60000
                                                << big.left(5000);
        QTest::newRow("accepted, no reply") << QByteArray("57") << QByteArray() << -1 << false << 60000
                                            << QByteArray();
        // Acknowledged, but what the engine made of it is not known: left unanswered.
        QTest::newRow("accepted, reply never comes") << QByteArray("43") << QByteArray() << 0 << true << never
                                                     << QByteArray();
        QTest::newRow("no reply read for 31") << QByteArray("31") << QByteArray("junk") << -1 << false << 60000
                                              << QByteArray();
        QTest::newRow("kept open: login data") << QByteArray("43") << loginData << -1 << true << 60000 << loginData;
        QTest::newRow("kept open: split reply") << QByteArray("57") << QByteArray("10.0.0.2:10.0.0.255:LAN") << 6
                                                << true << 60000 << QByteArray("10.0.0.2:10.0.0.255:LAN");
        QTest::newRow("kept open: status") << QByteArray("42") << QByteArray("-1+1$2$3$4$5+a+b+c+d") << -1 << true
                                           << 60000 << QByteArray("-1+1$2$3$4$5+a+b+c+d");
    }
    void replies()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, sent);
        QFETCH(int, splitAt);
        QFETCH(bool, keepOpen);
        QFETCH(int, receiveLimit);
        QFETCH(QByteArray, expected);
        Timings::set(Timings::ReceiveLimit, receiveLimit);
        EngineStandin::Response r = EngineStandin::Response::accept(sent);
        r.splitAt = splitAt;
        r.splitGapMs = 5;
        r.keepOpen = keepOpen;
        if (keepOpen && sent.isEmpty()) {
            // Acknowledge, then hold the connection; the reply comes too late.
            r.reply = "late";
            r.splitGapMs = 3 * receiveLimit;
        } else if (splitAt >= 0) {
            // The stand-in's pause between the pieces, which a busy machine
            // stretches, lies well inside the quiet interval.
            Timings::set(Timings::ReplyQuiet, 2000);
        }
        engine.script(code, r);
        ScriptedDialogs dialogs;
        QElapsedTimer t;
        t.start();
        const auto result = EngineCommand::Send(EngineCommand::Describe(code));
        const bool replyInTime = !(keepOpen && sent.isEmpty());
        QCOMPARE(result.accepted(), replyInTime);
        QCOMPARE(result.unanswered, !replyInTime);
        QCOMPARE(result.reply, expected);
        QCOMPARE(dialogs.count(), 0);
        const qint64 took = t.elapsed();
        if (keepOpen && sent.isEmpty())   // the whole limit, not long after it
            QVERIFY2(took >= receiveLimit - 20 && took < receiveLimit + receiveLimit / 2, qPrintable(QString::number(took)));
        else
            QVERIFY2(took < receiveLimit / 2, qPrintable(QString::number(took)));
    }

    // Every reply of the console's table reaches its sender whole behind either
    // form of the acknowledgement, however soon after it the engine writes it.
    void repliesBehindEitherAcknowledgement_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QByteArray>("ack");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QByteArray>("reply");
        const DemoStation demo;
        const struct {
            const char *name;
            Command command;
            QByteArray reply;
        } commands[] = {
            {"sign-in", EngineCommand::Login("demo-user", "secret", "Demo Server", "127.0.0.1"), demo.loginReply()},
            {"place call", EngineCommand::PlaceCall(false, "bob"), "Participant Offline"},
            {"call page", EngineCommand::LoadCallPage(), demo.callState()},
            {"status poll", EngineCommand::StatusPoll(), SignedInStatus},
            {"login data", EngineCommand::GetLoginData("Online"), demo.loginData()},
            {"interfaces", EngineCommand::GetNetworkInterfaces(), demo.interfaces()},
        };
        for (const auto &c : commands) {
            for (const char *ack : {"1", "01"}) {
                // "1" with a reply that begins with a digit, both there at once, is
                // a two-digit acknowledgement to one receive of two bytes; whether a
                // short pause keeps them apart depends on when the console gets to
                // read, which a busy machine puts off, so such a reply follows only
                // after a pause that keeps them apart on any machine.
                const bool digitAfterOne = QByteArray(ack) == "1" && std::isdigit(uchar(c.reply.at(0)));
                for (int gap : digitAfterOne ? QVector<int>{2000} : QVector<int>{0, 5, 20})
                    QTest::addRow("%s, %s, reply %d ms after", c.name, ack, gap)
                        << c.command << QByteArray(ack) << gap << c.reply;
            }
        }
    }
    void repliesBehindEitherAcknowledgement()
    {
        QFETCH(Command, command);
        QFETCH(QByteArray, ack);
        QFETCH(int, gapMs);
        QFETCH(QByteArray, reply);
        EngineStandin::Response r = EngineStandin::Response::accept(reply);
        r.ack = ack;
        r.replyGapMs = gapMs;
        engine.script(EngineStandin::codeOf(command.text), r);
        ScriptedDialogs dialogs;
        const auto result = EngineCommand::Send(command);
        QVERIFY(result.accepted());
        QCOMPARE(result.reply, reply);
        QCOMPARE(dialogs.count(), 0);
    }

    void callStateFields_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("40") << 40 << false;
        QTest::newRow("41") << 41 << true;
        QTest::newRow("42") << 42 << false;
        QTest::newRow("1 (empty reply)") << 1 << false;
    }
    void callStateFields()
    {
        QFETCH(int, fields);
        QFETCH(bool, handedOver);
        QStringList in;
        for (int i = 0; i < fields; ++i)
            in << (fields == 1 ? QString() : QString::number(i));
        const QStringList out = EngineCommand::CallStateFields(in.join('$').toLatin1());
        QCOMPARE(out, handedOver ? in : QStringList());
    }

    void loginDataParts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("complete");
        QTest::newRow("empty") << QByteArray() << 0 << false;
        QTest::newRow("seven") << QByteArray("a?*JUX*?b?*JUX*?c?*JUX*?d?*JUX*?e?*JUX*?f?*JUX*?g") << 7 << false;
        QTest::newRow("eight, empty ones kept") << QByteArray("a?*JUX*??*JUX*?c?*JUX*?d?*JUX*?e?*JUX*?f?*JUX*?g?*JUX*?")
                                                << 8 << true;
        QTest::newRow("nine") << QByteArray("1?*JUX*?2?*JUX*?3?*JUX*?4?*JUX*?5?*JUX*?6?*JUX*?7?*JUX*?8?*JUX*?9")
                              << 9 << false;
        QTest::newRow("marker pieces are not markers") << QByteArray("a?*JUX*b?JUX*?c") << 1 << false;
    }
    void loginDataParts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, parts);
        QFETCH(bool, complete);
        const QStringList split = EngineCommand::SplitLoginData(reply);
        QCOMPARE(split.size(), parts);
        QCOMPARE(EngineCommand::IsCompleteLoginData(split), complete);
    }
};

QTEST_MAIN(TstEngineCommand)
#include "tst_engine_command.moc"
