// The system's requests to end a program, as the programs take them: a signal
// within the moment of an earlier one is no request of its own, also once the
// end has taken the first; and once the end has left its event loop, a request
// of its own ends the process at once (recorded here instead), where the
// system's default handling would kill it. An end at once keeps its bound and
// does what needs no window whatever the GUI thread does.

#include "QuitSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

std::atomic<int> g_immediate{-1};
// When it came, in steady-clock milliseconds.
std::atomic<qint64> g_immediateAt{-1};
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
void recordImmediate(int code)
{
    g_immediateAt = steadyMs();
    g_immediate = code;
}

// Keeps the thread busy until `untilMs` (steady clock), looking at nothing:
// held in a call the event loop never sees the end of, as a long computation
// holds it, without taking a core from the rest of the machine.
void busyUntil(qint64 untilMs)
{
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::milliseconds(untilMs)));
}

// Lets the event loop take what the signals have written, for `ms`; between
// events the thread sleeps in the loop's own wait rather than asking again and again.
void runEvents(int ms)
{
    QDeadlineTimer deadline(qMax(ms, 0));
    while (!deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(int(qMax<qint64>(deadline.remainingTime(), 1)), &loop, &QEventLoop::quit);
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Installs the handling, raises SIGTERM and lets the event loop take it, the
// time counted from the signal in `since`. A machine so busy that taking it
// took more than 100 ms (a second signal could then no longer come within the
// moment of the first) starts again, a few times.
bool firstTaken(int &handled, QElapsedTimer &since)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        handled = 0;
        QuitSignals::Install([&handled] { ++handled; });
        since.start();
        ::raise(SIGTERM);
        while (handled == 0 && since.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (handled == 1 && since.elapsed() <= 100)
            return true;
    }
    return false;
}

}

class TstQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_immediate = -1;
        g_immediateAt = -1;
        QuitSignals::SetImmediateEnd(recordImmediate);
    }
    void cleanup()
    {
        QuitSignals::Remove();
        QuitSignals::SetImmediateEnd(nullptr);
    }

    // SIGTERM, then a second signal `gap` ms later, the first taken between
    // them: one end, or two, never an end at once.
    void requestsOfOneMoment_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("ends");
        QTest::newRow("SIGHUP 50 ms later") << int(SIGHUP) << 50 << 1;
        QTest::newRow("SIGTERM 50 ms later") << int(SIGTERM) << 50 << 1;
        QTest::newRow("SIGINT half a second later") << int(SIGINT) << 500 << 2;
    }
    void requestsOfOneMoment()
    {
        QFETCH(int, second);
        QFETCH(int, gap);
        QFETCH(int, ends);
        int handled = 0;
        QElapsedTimer since;
        QVERIFY2(firstTaken(handled, since), "the first request was not taken within 100 ms in five tries");
        runEvents(gap - int(since.elapsed()));
        ::raise(second);
        runEvents(300);
        QCOMPARE(handled, ends);
        QCOMPARE(g_immediate.load(), -1);
    }

    // Requests `gap` ms apart while the GUI thread is held where no event loop
    // runs, so that the first waits to be taken: a moment lasts its 200 ms from
    // its first request, so Ctrl+C pressed again and again brings a request of
    // its own, and with it the end at once, however closely the presses follow
    // one another; the two signals of a session's end stay one request.
    void requestsInQuickSuccession_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("SIGINT 10 times, 150 ms apart") << 10 << 150 << true;
        QTest::newRow("SIGINT 8 times, 190 ms apart") << 8 << 190 << true;
        QTest::newRow("SIGINT twice at once") << 2 << 0 << false;
    }
    void requestsInQuickSuccession()
    {
        QFETCH(int, count);
        QFETCH(int, gap);
        QFETCH(bool, atOnce);
        int handled = 0;
        QuitSignals::Install([&handled] { ++handled; });
        QElapsedTimer since;
        since.start();
        for (int i = 0; i < count; ++i) {
            while (since.elapsed() < qint64(i) * gap)
                QThread::msleep(1);
            ::raise(SIGINT);
        }
        if (atOnce) {
            QTRY_COMPARE_WITH_TIMEOUT(g_immediate.load(), 0, QuitSignals::AtOnceMs + 500);
        } else {
            runEvents(QuitSignals::AtOnceMs + 200);
            QCOMPARE(g_immediate.load(), -1);
            QCOMPARE(handled, 1);
        }
    }

    // An end at once ends the process within its bound, however it comes (a
    // request of its own while the first waits to be taken; the program's own
    // EndAtOnceNow, its end's question open) and whatever either part of it
    // does meanwhile: the GUI thread busy past the bound where nothing looks,
    // or held in its own part of what the end owes; the part without the
    // window held past the bound. What needs no window has begun by then,
    // beside the GUI thread.
    void endAtOnceWhateverTheGuiThreadDoes_data()
    {
        QTest::addColumn<bool>("byRequest");
        QTest::addColumn<bool>("withoutWindowHeld");
        QTest::newRow("a second request, the GUI thread busy") << true << false;
        QTest::newRow("EndAtOnceNow, the GUI thread's part held") << false << false;
        QTest::newRow("a second request, the part without the window held") << true << true;
        QTest::newRow("EndAtOnceNow, both parts held") << false << true;
    }
    void endAtOnceWhateverTheGuiThreadDoes()
    {
        QFETCH(bool, byRequest);
        QFETCH(bool, withoutWindowHeld);
        const qint64 busyMs = 3 * QuitSignals::AtOnceMs;
        const std::thread::id gui = std::this_thread::get_id();
        std::atomic<qint64> withoutWindowAt{-1};
        std::atomic<bool> besideGui{false};
        qint64 windowPartAt = -1;
        qint64 begun = steadyMs();
        // Held, it touches nothing of this test's once it has begun: it may
        // outlast the test's look at the end.
        QuitSignals::Install([] {}, {[&, withoutWindowHeld, busyMs] {
                                          besideGui = std::this_thread::get_id() != gui;
                                          const qint64 at = steadyMs();
                                          withoutWindowAt = at;
                                          if (withoutWindowHeld)
                                              busyUntil(at + busyMs);
                                      },
                                      [&] {
                                          windowPartAt = steadyMs();
                                          busyUntil(windowPartAt + busyMs);
                                      }});
        if (byRequest) {
            ::raise(SIGTERM);
            busyUntil(steadyMs() + QuitSignals::SameRequestMs + 100);
            begun = steadyMs();
            ::raise(SIGTERM);
            busyUntil(begun + busyMs);
        } else {
            begun = steadyMs();
            QuitSignals::EndAtOnceNow();
        }
        // (A part held past the bound and not cut there ends it only as it returns.)
        QTRY_COMPARE_WITH_TIMEOUT(g_immediate.load(), 0, int(busyMs));
        const qint64 took = g_immediateAt - begun;
        QVERIFY2(took >= QuitSignals::AtOnceMs - 50 && took < QuitSignals::AtOnceMs + 400, qPrintable(QString::number(took)));
        QVERIFY(besideGui);
        QVERIFY2(withoutWindowAt >= begun && withoutWindowAt <= g_immediateAt,
                 qPrintable(QString::number(withoutWindowAt - begun)));
        // Its own part the GUI thread began only where it looks: never while busy.
        QCOMPARE(windowPartAt >= 0, !byRequest);
    }

    // Past the event loop the end's last steps run: a signal of the same moment
    // adds nothing, one of its own ends the process at once.
    void requestsOnceTheEndLeftItsLoop()
    {
        int handled = 0;
        QElapsedTimer since;
        QVERIFY2(firstTaken(handled, since), "the first request was not taken within 100 ms in five tries");
        QuitSignals::Ending();
        ::raise(SIGHUP);
        runEvents(300 - int(since.elapsed()));
        QCOMPARE(g_immediate.load(), -1);
        ::raise(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(g_immediate.load(), 0, QuitSignals::AtOnceMs + 500);
        QCOMPARE(handled, 1);
    }
};

QTEST_MAIN(TstQuitSignals)
#include "tst_quit_signals.moc"
