#include <QtTest>

#include "DemoStation.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "EngineStatusReply.h"
#include "MainScreen.h"
#include "NetworkInterfaces.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"

#include <QScopeGuard>
#include <atomic>

// The demo station answers the console's own readers the way a real engine
// would: every reply here goes through the console's exchange and parsers.
class TstDemoStation : public QObject
{
    Q_OBJECT
    TestEnv env;
    std::atomic<qint64> now{0};
    DemoStation demo{[this] { return now.load(); }};
    EngineStandin engine;

    static EngineStatusReply status()
    {
        const auto r = EngineCommand::Send(EngineCommand::StatusPoll());
        EngineStatusReply s;
        if (!r.accepted() || !ParseEngineStatusReply(r.reply, s))
            qFatal("status reply not readable: %s", r.reply.constData());
        return s;
    }

private slots:
    void initTestCase()
    {
        engine.setResponder([this](const QByteArray &c) { return demo.respond(c); });
        QVERIFY(engine.start());
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
    }

    void loginAndLoginData()
    {
        ScriptedDialogs dialogs;
        QVERIFY(status().presence.isEmpty());   // nobody to report before a login
        QCOMPARE(EngineCommand::Send(EngineCommand::Login("", "pw", "Demo Server", "127.0.0.1")).outcome,
                 EngineCommand::Outcome::Refused);
        QCOMPARE(dialogs.texts(), QStringList{"Login Failed."});

        const auto login = EngineCommand::Send(EngineCommand::Login("bob", "secret", "Demo Server", "127.0.0.1"));
        QVERIFY(login.accepted());
        const QStringList identity = QString::fromLatin1(login.reply).split('$');
        QVERIFY(identity.size() >= 5);
        QCOMPARE(identity.at(4).toInt(), 9141);

        const auto data = EngineCommand::Send(EngineCommand::GetLoginData("Online"));
        const QStringList parts = EngineCommand::SplitLoginData(data.reply);
        QVERIFY(EngineCommand::IsCompleteLoginData(parts));
        const QStringList part0 = parts.at(0).split('$');
        QCOMPARE(part0.size(), 9);
        QCOMPARE(part0.mid(0, 2), (QStringList{"bob", "secret"}));
        QCOMPARE(part0.at(6), QString("Demo Server"));
        // The login data names the server entry the operator signed in to.
        QVERIFY(EngineCommand::Send(EngineCommand::Login("bob", "secret", "Local Login", "127.0.0.1")).accepted());
        const QStringList local = EngineCommand::SplitLoginData(
            EngineCommand::Send(EngineCommand::GetLoginData("Online")).reply);
        QCOMPARE(local.value(0).split('$').value(6), QString("Local Login"));
        QVERIFY(EngineCommand::Send(EngineCommand::Login("bob", "secret", "Demo Server", "127.0.0.1")).accepted());
        for (const QString &contact : parts.at(1).split('#'))
            QCOMPARE(contact.split('$').size(), 4);
        QCOMPARE(parts.at(4).split('$'), g_CodecNames);
        const QStringList settings = parts.at(5).split("%&");
        QCOMPARE(settings.size(), 3);
        QCOMPARE(settings.at(0).split('$').size(), 64);
        for (const QString &item : parts.at(6).split('$'))
            QCOMPARE(item.split(':').size(), 2);
        QCOMPARE(EngineCommand::CallStateFields(parts.at(7).toLatin1()).size(), 41);
        QCOMPARE(dialogs.count(), 1);
    }

    void settingsComeBackInTheLoginData()
    {
        QStringList values;
        for (int i = 0; i < 64; ++i)
            values << QString("v%1").arg(i);
        QVERIFY(EngineCommand::Send(EngineCommand::SaveSettings(values, {"alice", "bob"}, {})).accepted());
        const auto data = EngineCommand::Send(EngineCommand::GetLoginData("Online"));
        const QStringList settings = EngineCommand::SplitLoginData(data.reply).at(5).split("%&");
        QCOMPARE(settings.at(0).split('$'), values);
        QCOMPARE(settings.at(1).split('$'), (QStringList{"alice", "bob"}));
    }

    void interfaces()
    {
        const auto r = EngineCommand::Send(EngineCommand::GetNetworkInterfaces());
        const NetworkInterfaceReply parsed = ParseNetworkInterfaceReply(r.reply);
        QCOMPARE(parsed.ip.size(), 2);
        QCOMPARE(parsed.name.size(), 2);
        QVERIFY(parsed.servers.contains("Local Login"));
    }

    void presenceAndLevelsMove()
    {
        now = 1000;
        const EngineStatusReply a = status();
        now = 21700;
        const EngineStatusReply b = status();
        QCOMPARE(a.presence.size(), 3 * DemoStation::contacts().size());
        QVERIFY(a.presence != b.presence);
        QVERIFY(a.levels[0] != b.levels[0]);
        for (const EngineStatusReply &s : {a, b}) {
            for (int level : s.levels)
                QVERIFY(level >= 0 && level <= 90);
            QCOMPARE(s.callState, QString("Idle"));
        }
    }

    // The phonebook as the station numbers it: its contacts first, then the
    // fixed-IP contacts; "60$<row>" deletes by that number.
    void addAndDeleteContacts()
    {
        ScriptedDialogs dialogs;
        DemoStation station;
        EngineStandin own;
        own.setResponder([&](const QByteArray &c) { return station.respond(c); });
        QVERIFY(own.start());
        const auto restore = qScopeGuard([this] { EnginePort = engine.port(); });
        EnginePort = own.port();
        auto ack = [](const QByteArray &command) { return EngineCommand::Send(command).accepted(); };
        QVERIFY(ack("43"));
        QVERIFY(ack("59$Studio$10.0.0.5$9141$Loopback"));
        QVERIFY(ack("59$Truck$10.0.0.6$9150$Demo LAN"));
        QVERIFY(!ack("59$Bad,Name$10.0.0.7$9141$Loopback"));
        QVERIFY(!ack("59$Short$10.0.0.7"));
        QVERIFY(ack("60$1"));    // bob
        QVERIFY(ack("60$3"));    // Studio, now that bob has gone
        QVERIFY(!ack("60$4"));   // beyond the last row
        QVERIFY(!ack("60$x"));
        const QStringList parts = EngineCommand::SplitLoginData(EngineCommand::Send(EngineCommand::GetLoginData("Online")).reply);
        QCOMPARE(parts.at(0).section('$', 8), QString("Truck,10.0.0.6,9150,Demo LAN"));
        QVERIFY(!parts.at(1).contains("bob"));
        EngineStatusReply s = status();
        QVERIFY(!s.presence.contains("bob"));
        QCOMPARE(s.presence.size(), 9);
    }

    // Under "Local Login" the console lists the fixed-IP contacts alone: the
    // call's callee and "60$<row>" count in that list.
    void localLoginCountsFixedIpContactsOnly()
    {
        ScriptedDialogs dialogs;
        DemoStation station;
        EngineStandin own;
        own.setResponder([&](const QByteArray &c) { return station.respond(c); });
        QVERIFY(own.start());
        const auto restore = qScopeGuard([this] { EnginePort = engine.port(); });
        EnginePort = own.port();
        auto ack = [](const QByteArray &command) { return EngineCommand::Send(command).accepted(); };
        QVERIFY(ack("59$Studio$10.0.0.5$9141$Loopback"));
        QVERIFY(ack("59$Truck$10.0.0.6$9150$Demo LAN"));
        QVERIFY(EngineCommand::Send(EngineCommand::Login("ann", "pw", "Local Login", "127.0.0.1")).accepted());
        QVERIFY(ack("12$2$10.0.0.6:9150:Demo LAN"));
        QStringList call = EngineCommand::CallStateFields(EngineCommand::Send(EngineCommand::LoadCallPage()).reply);
        QCOMPARE(call.at(3), QString("1"));   // Truck, the second row
        QVERIFY(ack("31"));
        QVERIFY(ack("60$0"));                 // Studio
        const QStringList parts = EngineCommand::SplitLoginData(EngineCommand::Send(EngineCommand::GetLoginData("Online")).reply);
        QCOMPARE(parts.at(0).section('$', 8), QString("Truck,10.0.0.6,9150,Demo LAN"));
        QVERIFY(parts.at(1).contains("alice"));   // the server's contacts are kept
        QCOMPARE(dialogs.count(), 0);
    }

    // A stopped engine (kill -STOP) takes the request and answers nothing; once
    // it goes on it carries the request out, or answers it as a script set
    // meanwhile says, a refusal say, which leaves the station as it was.
    void heldRequestGoesByTheScriptOfItsResume_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("carried out") << false;
        QTest::newRow("refused") << true;
    }
    void heldRequestGoesByTheScriptOfItsResume()
    {
        QFETCH(bool, refused);
        ScriptedDialogs dialogs;
        QVERIFY(EngineCommand::Send(EngineCommand::Login("bob", "secret", "Demo Server", "127.0.0.1")).accepted());
        QVERIFY(!status().presence.isEmpty());
        const auto restore = qScopeGuard([this, v = Timings::ms(Timings::ReceiveLimit)] {
            Timings::set(Timings::ReceiveLimit, v);
            engine.setPaused(false);
            engine.clearScripts();
        });
        Timings::set(Timings::ReceiveLimit, 300);
        engine.clearLog();
        engine.setPaused(true);
        const EngineCommand::Result logOut = EngineCommand::Send(EngineCommand::LogOut());
        QVERIFY(logOut.unanswered);
        QCOMPARE(engine.count("49"), 0);   // unread while stopped
        if (refused)
            engine.script("49", EngineStandin::Response::refuse());
        engine.setPaused(false);
        QTRY_COMPARE(engine.count("49"), 1);
        QCOMPARE(status().presence.isEmpty(), !refused);   // signed out only when carried out
    }

    void placeAndEndACall()
    {
        ScriptedDialogs dialogs;
        now = 20000;   // carol is away, alice is always there
        QCOMPARE(DemoStation::presenceAt(2, now), 0);
        QCOMPARE(EngineCommand::Send(EngineCommand::PlaceCall(false, "carol")).reply, QByteArray("Participant Offline"));
        QCOMPARE(status().callState, QString("Idle"));
        QCOMPARE(EngineCommand::Send(EngineCommand::PlaceCall(true, "alice")).reply, QByteArray("Call Success"));
        const EngineStatusReply s = status();
        QCOMPARE(s.callState, QString("On Call"));
        QCOMPARE(s.status6, QString("AAC128"));
        const QStringList call = EngineCommand::CallStateFields(EngineCommand::Send(EngineCommand::LoadCallPage()).reply);
        QCOMPARE(call.size(), 41);
        // A host call runs as a conference of the callee and one more contact.
        QCOMPARE(call.at(3), QString("0*1"));
        QCOMPARE(call.at(40), QString("x+AAC128+Connected*JUX*1+66+x+Hold+0+0"));
        QVERIFY(EngineCommand::Send(EngineCommand::Disconnect()).accepted());
        QCOMPARE(status().callState, QString("Idle"));
        QCOMPARE(dialogs.count(), 0);
    }

    // Set to ring, a call placed rings at the callee's side ("Alerting", no
    // callee in its description yet) for the time set or until the callee
    // answers or gives up; then it is on call or gone.
    void placedCallRingsFirst_data()
    {
        QTest::addColumn<int>("ringMs");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("after");
        QTest::newRow("rings, taken") << 2500 << true << "On Call";
        QTest::newRow("rings, not taken") << 2500 << false << "Idle";
        QTest::newRow("rings until answered") << -1 << true << "On Call";
        QTest::newRow("rings until given up") << -1 << false << "Idle";
    }
    void placedCallRingsFirst()
    {
        QFETCH(int, ringMs);
        QFETCH(bool, answered);
        QFETCH(QString, after);
        ScriptedDialogs dialogs;
        const auto restore = qScopeGuard([this] {
            demo.setRing(0);
            EngineCommand::Send(EngineCommand::Disconnect());
        });
        auto callee = [] {
            return EngineCommand::CallStateFields(EngineCommand::Send(EngineCommand::LoadCallPage()).reply).value(3);
        };
        now = 5000;
        demo.setRing(ringMs, answered);
        QCOMPARE(EngineCommand::Send(EngineCommand::PlaceCall(false, "alice")).reply, QByteArray("Call Success"));
        EngineStatusReply s = status();
        QCOMPARE(s.callState, QString("Alerting"));
        QCOMPARE(s.codec, QString());
        QCOMPARE(callee(), QString());
        if (ringMs > 0) {
            now = 5000 + ringMs - 1;
            QCOMPARE(status().callState, QString("Alerting"));
            now = 5000 + ringMs;
        } else if (answered) {
            demo.answerCall();
        } else {
            demo.endCall();
        }
        s = status();
        QCOMPARE(s.callState, after);
        QCOMPARE(s.codec, after == "On Call" ? QString("Connected") : QString());
        QCOMPARE(callee(), after == "On Call" ? QString("0") : QString());
        QCOMPARE(dialogs.count(), 0);
    }

    // The call's page mode follows the call type; a place-call text that is not
    // "12$<1|2>$<target>" is refused and starts no call.
    void placeCallForms_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("pageMode");
        QTest::addColumn<QString>("participants");
        QTest::newRow("reporter") << QByteArray("12$2$alice") << true << "2" << "0";
        QTest::newRow("host") << QByteArray("12$1$dave") << true << "1" << "3*0";
        QTest::newRow("no target") << QByteArray("12$2$") << false << "" << "";
        QTest::newRow("unknown call type") << QByteArray("12$3$alice") << false << "" << "";
        QTest::newRow("extra field") << QByteArray("12$2$alice$x") << false << "" << "";
    }
    void placeCallForms()
    {
        QFETCH(QByteArray, command);
        QFETCH(bool, accepted);
        QFETCH(QString, pageMode);
        QFETCH(QString, participants);
        ScriptedDialogs dialogs;
        QCOMPARE(EngineCommand::Send(EngineCommand::Describe(command)).accepted(), accepted);
        QCOMPARE(status().callState, accepted ? QString("On Call") : QString("Idle"));
        if (accepted) {
            const QStringList call = EngineCommand::CallStateFields(EngineCommand::Send(EngineCommand::LoadCallPage()).reply);
            QCOMPARE(call.at(1), pageMode);
            QCOMPARE(call.at(3), participants);
        }
        QVERIFY(EngineCommand::Send(EngineCommand::Disconnect()).accepted());
        QCOMPARE(status().callState, QString("Idle"));
    }

    // A stand-in that runs for hours keeps only its newest commands.
    // What the console told the station comes back in the login data of the
    // next run that keeps its state in the same file, as a station keeps it
    // across restarts; a file the station cannot take is not taken.
    void stateSurvivesARestart()
    {
        ScriptedDialogs dialogs;
        const QString file = env.root() + "/engine-state.json";
        QFile::remove(file);
        const auto restore = qScopeGuard([this] { EnginePort = engine.port(); });
        auto ack = [](const QByteArray &command) { return EngineCommand::Send(command).accepted(); };
        auto loginData = [] {
            return EngineCommand::SplitLoginData(EngineCommand::Send(EngineCommand::GetLoginData("Online")).reply);
        };
        QStringList values;
        for (int i = 0; i < 64; ++i)
            values << QString("s%1").arg(i);
        // One run of the station: it keeps its state in the file and serves the
        // console's exchanges while the run lasts.
        struct Run {
            DemoStation station;
            EngineStandin engine;
            bool start(const QString &file)
            {
                engine.setResponder([this](const QByteArray &c) { return station.respond(c); });
                if (!station.keepStateIn(file) || !engine.start())
                    return false;
                EnginePort = engine.port();
                return true;
            }
        };
        QStringList before;
        {
            Run first;
            QVERIFY(first.start(file));
            QVERIFY(EngineCommand::Send(EngineCommand::SaveSettings(values, {"alice", "bob"}, {"carol"})).accepted());
            QVERIFY(ack("59$Studio$10.0.0.5$9141$Loopback"));
            QVERIFY(ack("60$1"));   // bob
            QVERIFY(ack("61$Own Server$10.0.0.1$10.0.0.2$0"));
            before = loginData();
        }
        Run restarted;
        QVERIFY(restarted.start(file));
        const QStringList after = loginData();
        QCOMPARE(after, before);
        const QStringList settings = after.at(5).split("%&");
        QCOMPARE(settings.at(0).split('$'), values);
        QCOMPARE(settings.at(1).split('$'), (QStringList{"alice", "bob"}));
        QCOMPARE(settings.at(2), QString("carol"));
        QCOMPARE(after.at(0).section('$', 8), QString("Studio,10.0.0.5,9141,Loopback"));
        QVERIFY(!after.at(1).contains("bob"));
        QVERIFY(ParseNetworkInterfaceReply(EngineCommand::Send(EngineCommand::GetNetworkInterfaces()).reply)
                    .servers.contains("Own Server"));
        QCOMPARE(dialogs.count(), 0);

        // A damaged file leaves a fresh station, and says why.
        for (const QByteArray &damaged : {QByteArray("{\"settings\": [\"only one\"]}"), QByteArray("not json"),
                                          QByteArray("{\"fixedIp\": [\"no,address\"]}")}) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(damaged);
            out.close();
            DemoStation fresh;
            QString why;
            QVERIFY(!fresh.keepStateIn(file, &why));
            QVERIFY(!why.isEmpty());
            QCOMPARE(QString::fromLatin1(fresh.loginData()).split("?*JUX*?").at(5),
                     QString::fromLatin1(DemoStation().loginData()).split("?*JUX*?").at(5));
        }
    }

    void logKeepsTheNewestCommands()
    {
        engine.clearLog();
        engine.setLogLimit(3);
        const auto restore = qScopeGuard([this] { engine.setLogLimit(EngineStandin::DefaultLogLimit); });
        for (const char *command : {"32$1", "32$2", "32$3", "32$4", "32$5"})
            QVERIFY(EngineCommand::Send(EngineCommand::Describe(command)).accepted());
        QCOMPARE(engine.commands(), (QList<QByteArray>{"32$3", "32$4", "32$5"}));
        QCOMPARE(engine.count("32"), 3);
        engine.setLogLimit(2);
        QCOMPARE(engine.commands(), (QList<QByteArray>{"32$4", "32$5"}));
    }

    // An entry keeps its command, not the room the socket read it into: under a
    // status poll of hours the full log stays a few hundred KiB.
    void logEntriesKeepNoMoreThanTheirCommand()
    {
        engine.clearLog();
        for (int i = 0; i < 50; ++i)
            QVERIFY(EngineCommand::Send(EngineCommand::StatusPoll()).accepted());
        const QList<EngineStandin::LogEntry> log = engine.log();
        QCOMPARE(log.size(), 50);
        for (const EngineStandin::LogEntry &e : log) {
            QCOMPARE(e.command, QByteArray("42"));
            QVERIFY2(e.command.capacity() <= 16, qPrintable(QString::number(e.command.capacity())));
        }
    }
};

QTEST_MAIN(TstDemoStation)
#include "tst_demo_station.moc"
