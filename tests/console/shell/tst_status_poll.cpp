/*
 * Checks the status reply parser on its own, then the polling thread against a scripted engine on
 * loopback. A poll case scripts the answer to command "42", sets g_bStatusPollRunning, starts the
 * thread, waits until the engine has counted enough requests and reads what was stored through
 * stored(). The flag has to be set before start(), and the global thread is stopped before another
 * case starts it again. Engine, flag and global thread outlive a case, so the later poll cases
 * clear the engine's log before they count.
 */
#include <QtTest>

#include "EngineCommand.h"
#include "EngineStandin.h"
#include "EngineStatusReply.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "WorkerThreads.h"

#include <algorithm>

// The engine status poll: the reply parser and the polling thread against the
// stand-in engine.
class TstStatusPoll : public QObject
{
    Q_OBJECT
    TestEnv env;
    EngineStandin engine;

    struct Snapshot {
        QStringList presence;
        QList<int> levels;
        QStringList texts;
    };
    // Copies everything within one hold of m_csStatus: the return value is built before the locker
    // goes out of scope. Comparisons then work on the copy while the thread polls on.
    static Snapshot stored()
    {
        GetCurrentStatusThread &t = g_GetCurrentStatusThread;
        QMutexLocker lock(&t.m_csStatus);
        return {t.m_presence, {t.m_nLevel[0], t.m_nLevel[1], t.m_nLevel[2], t.m_nLevel[3], t.m_nLevel[4]},
                {t.m_strCallState, t.m_strCodec, t.m_strStatus5, t.m_strStatus6}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.start());
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
    }

    void parser_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("presence");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QStringList>("texts");
        // A reply has six fields split by +: presence, levels and four texts. Here -1 alone gives
        // an empty presence list, 10$20$30$40$50 the five levels, and the last four fields the
        // texts.
        QTest::newRow("no presence") << QByteArray("-1+10$20$30$40$50+On Call+AAC128+x+y") << true << QStringList()
                                     << QList<int>{10, 20, 30, 40, 50}
                                     << QStringList{"On Call", "AAC128", "x", "y"};
        // Only presence items of three $-parts are kept, laid end to end: 7$1$0 gives 7, 1, 0,
        // while 8$3 is dropped without refusing the reply.
        QTest::newRow("two-part item skipped, empty texts")
            << QByteArray("7$1$0#8$3+1$2$3$4$5++++") << true << QStringList{"7", "1", "0"}
            << QList<int>{1, 2, 3, 4, 5} << QStringList{"", "", "", ""};
        QTest::newRow("items in order, four-part item skipped")
            << QByteArray("a$1$x#b$2$y$z#c$0$+0$0$0$0$0+Idle+++") << true << QStringList{"a", "1", "x", "c", "0", ""}
            << QList<int>{0, 0, 0, 0, 0} << QStringList{"Idle", "", "", ""};
        QTest::newRow("-1 later in the list is an item") << QByteArray("a$1$0#-1+1$1$1$1$1+++a+") << true
                                                        << QStringList{"a", "1", "0"} << QList<int>{1, 1, 1, 1, 1}
                                                        << QStringList{"", "", "a", ""};
        QTest::newRow("level not a number reads 0") << QByteArray("-1+x$2$3$4$5+++ +") << true << QStringList()
                                                    << QList<int>{0, 2, 3, 4, 5} << QStringList{"", "", " ", ""};
        // Levels need at least five parts, and further ones are ignored; four refuse the whole
        // reply. The number of fields is stricter: exactly six, so five and seven both fail.
        QTest::newRow("extra levels ignored") << QByteArray("-1+1$2$3$4$5$6+a+b+c+d") << true << QStringList()
                                              << QList<int>{1, 2, 3, 4, 5} << QStringList{"a", "b", "c", "d"};
        QTest::newRow("five fields") << QByteArray("-1+1$2$3$4$5+a+b+c") << false << QStringList() << QList<int>()
                                     << QStringList();
        QTest::newRow("seven fields") << QByteArray("-1+1$2$3$4$5+a+b+c+d+e") << false << QStringList()
                                      << QList<int>() << QStringList();
        QTest::newRow("four levels") << QByteArray("-1+1$2$3$4+a+b+c+d") << false << QStringList() << QList<int>()
                                     << QStringList();
        QTest::newRow("empty") << QByteArray() << false << QStringList() << QList<int>() << QStringList();
        // The length 10 is given because the bytes hold a NUL, at which the constructor would
        // otherwise stop after three bytes.
        QTest::newRow("binary junk") << QByteArray("\x01\xff+\x00$$$$+\xfe", 10) << false << QStringList()
                                     << QList<int>() << QStringList();
    }
    void parser()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(QStringList, presence);
        QFETCH(QList<int>, levels);
        QFETCH(QStringList, texts);
        EngineStatusReply r;
        // A marker: a refused reply must leave the caller's text as it was.
        r.callState = "unchanged";
        QCOMPARE(ParseEngineStatusReply(reply, r), ok);
        if (!ok) {
            QCOMPARE(r.callState, QString("unchanged"));
            return;
        }
        QCOMPARE(r.presence, presence);
        QCOMPARE((QList<int>{r.levels[0], r.levels[1], r.levels[2], r.levels[3], r.levels[4]}), levels);
        QCOMPARE((QStringList{r.callState, r.codec, r.status5, r.status6}), texts);
    }

    // The poll asks every 250 ms, keeps the last good reply through malformed
    // ones, says nothing while the engine is away and picks up when it returns.
    void pollsThroughEngineAbsence()
    {
        ScriptedDialogs dialogs;
        engine.script("42", EngineStandin::Response::accept("a$1$0+5$6$7$8$9+On Call+AAC96+s5+s6"));
        g_bStatusPollRunning = true;
        g_GetCurrentStatusThread.start();
        // A request may be counted before its reply is stored, but the thread takes one after the
        // other: by the sixth request earlier replies are in, so stored() needs no retry.
        QTRY_VERIFY(engine.count("42") >= 6);
        QCOMPARE(stored().levels, (QList<int>{5, 6, 7, 8, 9}));
        QCOMPARE(stored().presence, (QStringList{"a", "1", "0"}));
        QCOMPARE(stored().texts, (QStringList{"On Call", "AAC96", "s5", "s6"}));

        QList<qint64> times;
        for (const auto &e : engine.log())
            times << e.ms;
        QList<qint64> gaps;
        for (int i = 1; i < times.size(); ++i)
            gaps << times[i] - times[i - 1];
        std::sort(gaps.begin(), gaps.end());
        QVERIFY2(gaps.first() >= 240, qPrintable(QString::number(gaps.first())));
        // The median is checked here, not the largest gap, so that one slow cycle on a busy
        // machine passes: sorted gaps of 250, 251, 252, 260 and 900 ms have 252 in the middle. The
        // lower bound above holds for the smallest gap.
        QVERIFY2(gaps.at(gaps.size() / 2) <= 600, qPrintable(QString::number(gaps.at(gaps.size() / 2))));

        // Malformed replies and refusals change nothing.
        for (const QByteArray &bad : {QByteArray("-1+1$2+x+y+z+w"), QByteArray("garbage"), QByteArray()})
            engine.scriptOnce("42", EngineStandin::Response::accept(bad));
        engine.scriptOnce("42", EngineStandin::Response::refuse());
        // Four one-off answers have been queued, three malformed and one refusal; five more
        // requests take the poll past them.
        const int before = engine.count("42");
        QTRY_VERIFY(engine.count("42") >= before + 5);
        QCOMPARE(stored().levels, (QList<int>{5, 6, 7, 8, 9}));

        engine.setListening(false);
        QTest::qWait(800);   // several cycles without an engine
        engine.clearLog();
        // Scripted before the engine listens again, so that the first request after the gap
        // already gets the new reply. The log was cleared while the engine was away, so the count
        // below covers only its return.
        engine.script("42", EngineStandin::Response::accept("-1+1$1$1$1$1++++"));
        QVERIFY(engine.setListening(true));
        QTRY_VERIFY(engine.count("42") >= 2);
        QTRY_COMPARE(stored().levels, (QList<int>{1, 1, 1, 1, 1}));
        QCOMPARE(dialogs.count(), 0);

        // The stop ends the poll at once, however busy the machine: well inside
        // the wait for a thread to end, a minute here.
        const auto threadStopKept = qScopeGuard([was = Timings::ms(Timings::ThreadStop)] {
            // Runs on every way out of the case, also the early return of a failed QVERIFY, so
            // later cases find the old limit.
            Timings::set(Timings::ThreadStop, was);
        });
        Timings::set(Timings::ThreadStop, 60000);
        QElapsedTimer t;
        t.start();
        QVERIFY(StopStatusPoll());
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!g_GetCurrentStatusThread.isRunning());
        const int after = engine.count("42");
        // More than two periods of 250 ms: a poll still alive would show up in the count.
        QTest::qWait(600);
        QCOMPARE(engine.count("42"), after);
    }

    // An engine that leaves the connection open after each reply: the poll reads
    // the reply and goes on at its pace, twenty polls well inside ten seconds.
    void pollKeepsItsPaceWhenTheEngineKeepsConnectionsOpen()
    {
        engine.clearLog();
        engine.setKeepOpen(true);
        engine.script("42", EngineStandin::Response::accept("b$2$0+4$4$4$4$4+Idle+AAC96++"));
        g_bStatusPollRunning = true;
        QElapsedTimer clock;
        clock.start();
        g_GetCurrentStatusThread.start();
        // Twenty-one requests enclose twenty intervals, log entries 0 to 20. At 250 ms each they
        // take about 5000 ms; the tighter bound of 20 * 450 = 9000 ms allows each 200 ms more.
        QTRY_VERIFY(engine.count("42") >= 21);
        QVERIFY(StopStatusPoll());
        engine.setKeepOpen(false);
        const QList<EngineStandin::LogEntry> log = engine.log();
        const qint64 twenty = log.at(20).ms - log.at(0).ms;
        QVERIFY2(twenty < 10000, qPrintable(QString::number(twenty)));
        QVERIFY2(twenty < 20 * 450, qPrintable(QString::number(twenty)));
        QCOMPARE(stored().levels, (QList<int>{4, 4, 4, 4, 4}));
        QCOMPARE(stored().presence, (QStringList{"b", "2", "0"}));
        QVERIFY(clock.elapsed() < 15000);
    }

    // A poll destroyed while its exchange with a slow engine is under way, with
    // no stop asked first: the thread ends, the reply it was waiting for stored,
    // before the status it stores goes with the object. (In the sanitizer build a
    // poll that ends only in the base's destructor is caught storing its reply
    // into an object already taken apart.)
    void pollDestroyedDuringAnExchange()
    {
        const auto threadStopKept = qScopeGuard([was = Timings::ms(Timings::ThreadStop)] {
            Timings::set(Timings::ThreadStop, was);
        });
        Timings::set(Timings::ThreadStop, 60000);
        engine.clearLog();
        EngineStandin::Response slow = EngineStandin::Response::accept("c$1$0+3$3$3$3$3+Idle+++");
        // The request is counted on arrival but answered 1.5 s later, which leaves the delete
        // below time to fall inside the exchange.
        slow.delayMs = 1500;
        engine.script("42", slow);
        g_bStatusPollRunning = true;
        // An object of its own, since this case destroys it; the other poll cases use the global
        // thread.
        auto *poll = new GetCurrentStatusThread;
        poll->start();
        QTRY_VERIFY2(engine.count("42") >= 1, "the poll's first request did not reach the engine");
        QElapsedTimer clock;
        clock.start();
        delete poll;
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        engine.clearScripts();
    }

    void pollDoesNotStartWhenFlagIsClear()
    {
        engine.clearLog();
        g_bStatusPollRunning = false;
        g_GetCurrentStatusThread.start();
        // wait() returns true only once the thread has ended, so the zero below is final and not
        // merely early.
        QVERIFY(g_GetCurrentStatusThread.wait(2000));
        QCOMPARE(engine.count("42"), 0);
    }
};

QTEST_MAIN(TstStatusPoll)
#include "tst_status_poll.moc"
