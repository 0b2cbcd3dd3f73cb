// The GUI thread's one way to wait where no event loop runs, as the programs
// have it (the wait cursor of their windows' layer as its sign): bounded as a
// whole, shown once it has held the windows for a moment, and an end at once
// asked for meanwhile carried out from inside it, what the end owes first.

#include "BlockingWait.h"
#include "EndRequests.h"
#include "QuitSignals.h"
#include "Timings.h"
#include "WaitCursorWatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>

class TstBlockingWait : public QObject
{
    Q_OBJECT

private slots:
    void init() { Timings::set(Timings::WaitSignDelay, 600); }
    void cleanup()
    {
        QuitSignals::Remove();
        Timings::reset();
    }

    // Whatever is waited for, the wait returns at its bound as a whole, not a
    // slice's bound more, and sooner when what it waits for comes; once it has
    // held the windows for the moment, they show the wait cursor.
    void boundedAsAWhole_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<bool>("came");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a pause") << "pause" << false << true;
        QTest::newRow("what never comes") << "never" << false << true;
        QTest::newRow("a thread that outlasts the bound") << "thread" << false << true;
        QTest::newRow("what comes within the moment") << "soon" << true << false;
    }
    void boundedAsAWhole()
    {
        QFETCH(QString, wait);
        QFETCH(bool, came);
        QFETCH(bool, shown);
        const int bound = 1500;
        std::atomic<bool> threadGoesOn{false};
        QThread *thread = QThread::create([&threadGoesOn] {
            while (!threadGoesOn)
                QThread::msleep(2);
        });
        thread->start();
        WaitCursorWatch watch;
        QElapsedTimer clock;
        clock.start();
        bool result = false;
        if (wait == "pause") {
            BlockingWait::Pause(bound);
        } else if (wait == "thread") {
            result = BlockingWait::ThreadEnd(*thread, bound);
        } else {
            result = BlockingWait::Until(
                [&clock, wait](int ms) {
                    QThread::msleep(ulong(ms));
                    return wait == "soon" && clock.elapsed() >= 50;
                },
                bound);
        }
        const qint64 took = clock.elapsed();
        watch.stop();
        threadGoesOn = true;
        thread->wait();
        delete thread;
        QCOMPARE(result, came);
        if (came)
            QVERIFY2(took < bound / 2, qPrintable(QString::number(took)));
        else
            QVERIFY2(took >= bound && took < bound + bound / 5, qPrintable(QString::number(took)));
        QCOMPARE(watch.seen(), shown);
        QVERIFY(!WaitCursorWatch::waitCursorShown());
    }

    // An end at once asked for during a pause (a second request while the first
    // waits to be taken) is carried out from inside it, on the GUI thread: what
    // the end owes, then the end. One request alone ends nothing at once: the
    // event loop takes it once the pause is over.
    void endAtOnceFromAPause_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("two requests") << int(SIGTERM) << true;
        QTest::newRow("one request") << 0 << false;
    }
    void endAtOnceFromAPause()
    {
        QFETCH(int, second);
        QFETCH(bool, atOnce);
        const int pause = 4000;
        int taken = 0;
        QElapsedTimer clock;
        qint64 owedAt = -1;
        bool owedOnGuiThread = false;
        QuitSignals::Install([&taken] { ++taken; }, {{}, [&] {
                                 owedAt = clock.elapsed();
                                 owedOnGuiThread = QThread::currentThread() == qApp->thread();
                             }});
        RecordedImmediateEnd recorded;
        // They come once the pause shows, or a third into it all the same: what
        // they bring from inside it is what counts.
        TwoEndRequests requests(SIGTERM, second, TwoEndRequests::Apart, pause / 3, {}, {}, true);
        clock.start();
        BlockingWait::Pause(pause);
        const int takenAfterThePause = taken;
        requests.join();
        if (atOnce) {
            QVERIFY2(owedAt >= 0 && owedAt < pause, qPrintable(QString::number(owedAt)));
            QVERIFY(owedOnGuiThread);
        } else {
            QCOMPARE(owedAt, qint64(-1));
        }
        QCOMPARE(requests.codeAfterSecond(), atOnce ? 0 : -1);
        QCOMPARE(takenAfterThePause, 0);
        QTRY_COMPARE(taken, 1);
        QVERIFY(requests.waitShown());
    }
};

QTEST_MAIN(TstBlockingWait)
#include "tst_blocking_wait.moc"
