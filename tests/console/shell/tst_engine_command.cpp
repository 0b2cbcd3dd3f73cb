#include <QtTest>

#include "EngineCommand.h"
#include "EngineStandin.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"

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
        QTest::newRow("silent engine") << 4 << int(EngineCommand::Outcome::Refused) << "Busy Status Command Failed.";
    }
    void outcomes()
    {
        QFETCH(int, kind);
        QFETCH(int, outcome);
        QFETCH(QString, shown);
        Timings::set(Timings::ReceiveLimit, 300);
        EngineStandin::Response r;
        if (kind == 1)
            r = EngineStandin::Response::refuse();
        if (kind == 2)
            engine.setListening(false);
        r.closeWithoutAnswer = kind == 3;
        r.silent = kind == 4;
        engine.script("24", r);
        ScriptedDialogs dialogs;
        const auto result = EngineCommand::Send(EngineCommand::Build("24", {"2"}), 0, "Busy Status Command Failed.");
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(dialogs.lastText(), shown);
        if (kind != 2)
            QCOMPARE(engine.commands(), QList<QByteArray>{"24$2"});
    }

    void splitReplyIsReadWhole()
    {
        EngineStandin::Response r = EngineStandin::Response::accept("Call Success");
        r.splitAt = 4;
        engine.script("12", r);
        const auto result = EngineCommand::Send("12$2$alice", 1000, "Call Command Failed!!!");
        QVERIFY(result.accepted());
        QCOMPARE(result.reply, QByteArray("Call Success"));
    }
};

QTEST_MAIN(TstEngineCommand)
#include "tst_engine_command.moc"
