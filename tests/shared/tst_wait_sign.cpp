#include <QtTest>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QRecursiveMutex>
#include <QEventLoop>
#include <QWidget>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "Timings.h"
#include "UserInputHold.h"
#include "WaitCursorWatch.h"
#include "WaitSign.h"

namespace {

// Whether the windows show the wait cursor now, read from any thread.
bool shown() { return WaitCursorWatch::waitCursorShown(); }

// Waits on the thread it runs on until the windows show the wait cursor, at most
// a step's bound; whether they did.
bool waitUntilShown()
{
    QElapsedTimer clock;
    clock.start();
    while (!shown() && clock.elapsed() < StepWaitMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return shown();
}

}

// A wait that lasts more than a moment shows the wait cursor over the windows it
// holds, and only those; a quick one shows nothing; the windows' own cursors
// come back when it ends.
class TstWaitSign : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Timings::reset(); }

    // A blocking wait: the cursor from the moment on, not before, and gone once it
    // has returned; a quick one leaves the pointer alone.
    void blockingWait()
    {
        const int moment = 400;
        Timings::set(Timings::WaitSignDelay, moment);
        QElapsedTimer clock;
        qint64 shownAfter = -1;
        bool workerThread = false;
        bool shownAtOnce = true;
        clock.start();
        WaitSign::runBlocking([&] {
            workerThread = QThread::currentThread() != qApp->thread();
            shownAtOnce = shown();
            if (waitUntilShown())
                shownAfter = clock.elapsed();
        });
        QVERIFY(workerThread);
        QVERIFY(!shownAtOnce);
        QVERIFY2(shownAfter >= 0, "the wait cursor never showed during the wait");
        QVERIFY2(shownAfter >= moment - 5 && shownAfter < moment + 1000, qPrintable(QString::number(shownAfter)));
        QVERIFY(!QGuiApplication::overrideCursor());

        // A moment far longer than the quick work takes on any machine.
        Timings::set(Timings::WaitSignDelay, 30000);
        bool ran = false;
        bool shownMeanwhile = true;
        WaitSign::runBlocking([&] {
            shownMeanwhile = shown();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            shownMeanwhile = shownMeanwhile || shown();
            ran = true;
        });
        QVERIFY(ran);
        QVERIFY(!shownMeanwhile);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // What the work throws reaches the caller, and the cursor is taken back.
    void blockingWaitThrows()
    {
        Timings::set(Timings::WaitSignDelay, 0);
        bool caught = false;
        try {
            WaitSign::runBlocking([] {
                // Thrown also should the cursor never show (the check below
                // then fails with the cursor that did not come).
                waitUntilShown();
                throw std::runtime_error("lost");
            });
        } catch (const std::runtime_error &e) {
            caught = QByteArray(e.what()) == "lost";
        }
        QVERIFY(caught);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Blocking waits one after the other with no event loop between them (a
    // lock, then the exchange it guards) hold the windows as one wait: the
    // cursor from the moment after the first began, though neither lasts a
    // moment, kept across the second and gone with the stretch.
    void stretchOfShortWaits()
    {
        const int moment = 400;
        Timings::set(Timings::WaitSignDelay, moment);
        QElapsedTimer clock;
        qint64 shownAfter = -1;
        bool keptBetween = false, keptToTheEnd = false;
        clock.start();
        {
            WaitSign::Span span;
            WaitSign::runBlocking([] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); });
            QVERIFY(!shown());
            WaitSign::runBlocking([&] {
                if (waitUntilShown())
                    shownAfter = clock.elapsed();
            });
            keptBetween = shown();
            WaitSign::runBlocking([&] { keptToTheEnd = shown(); });
            keptToTheEnd = keptToTheEnd && shown();
        }
        QVERIFY2(shownAfter >= 0, "the wait cursor never showed during the stretch");
        QVERIFY2(shownAfter >= moment - 5 && shownAfter < 2 * 250 + moment, qPrintable(QString::number(shownAfter)));
        QVERIFY(keptBetween);
        QVERIFY(keptToTheEnd);
        QVERIFY(!shown());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A lock another thread holds through a wait of its own: tried for the
    // moment, then waited for under the cursor; a free one at once, with none.
    void lockHeldElsewhere()
    {
        const int moment = 300;
        Timings::set(Timings::WaitSignDelay, moment);
        QRecursiveMutex lock;
        {
            WaitCursorWatch watch;
            WaitSign::Lock(lock);
            lock.unlock();
            watch.stop();
            QVERIFY(!watch.seen());
        }

        std::atomic<bool> taken{false};
        std::atomic<bool> shownWhileHeld{false};
        std::thread holder([&] {
            lock.lock();
            taken = true;
            // Held until the waiting GUI thread shows the cursor (bounded).
            shownWhileHeld = waitUntilShown();
            lock.unlock();
        });
        QElapsedTimer since;
        since.start();
        while (!taken && since.elapsed() < StepWaitMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QVERIFY2(taken, "the other thread never took the lock");
        QElapsedTimer clock;
        clock.start();
        WaitSign::Lock(lock);
        const qint64 waited = clock.elapsed();
        lock.unlock();
        holder.join();
        QVERIFY(shownWhileHeld);
        QVERIFY2(waited >= moment - 5, qPrintable(QString::number(waited)));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // An event-loop wait: the open windows it holds (with a cursor of their own or
    // none) show the wait cursor from the moment on; a window opened during the
    // wait (its message, its progress dialog) keeps the pointer; all is as before
    // once the wait has ended. Waits inside each other give it back once.
    void heldWindows_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("one wait") << false;
        QTest::newRow("a wait inside a wait") << true;
    }
    void heldWindows()
    {
        QFETCH(bool, nested);
        const int moment = 300;
        Timings::set(Timings::WaitSignDelay, moment);
        QWidget plain;
        QWidget pointing;
        pointing.setCursor(Qt::PointingHandCursor);
        QWidget hidden;
        plain.show();
        pointing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pointing));

        QDialog *opened = nullptr;
        qint64 markedAfter = -1;
        bool innerKept = false;
        bool pointingMarked = false, hiddenMarked = true, openedMarked = true;
        QElapsedTimer clock;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(5);
        clock.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!opened) {
                opened = new QDialog(&plain, Qt::Window);
                opened->setModal(true);
                opened->show();
            }
            if (plain.cursor().shape() != Qt::WaitCursor)
                return;
            markedAfter = clock.elapsed();
            pointingMarked = pointing.cursor().shape() == Qt::WaitCursor;
            hiddenMarked = hidden.cursor().shape() == Qt::WaitCursor;
            openedMarked = opened->cursor().shape() == Qt::WaitCursor;
            poll.stop();
            if (nested) {
                QEventLoop inner;
                QTimer::singleShot(2 * moment, &inner, &QEventLoop::quit);
                UserInputHold::exec(inner);
                innerKept = plain.cursor().shape() == Qt::WaitCursor
                            && pointing.cursor().shape() == Qt::WaitCursor;
            }
            loop.quit();
        });
        poll.start();
        QTimer::singleShot(StepWaitMs, &loop, &QEventLoop::quit);
        UserInputHold::exec(loop);

        QVERIFY2(markedAfter >= moment - 5, qPrintable(QString::number(markedAfter)));
        QVERIFY(pointingMarked);
        QVERIFY(!hiddenMarked);
        QVERIFY(!openedMarked);
        QCOMPARE(pointing.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(plain.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(hidden.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(opened);
        QCOMPARE(opened->cursor().shape(), Qt::ArrowCursor);
        if (nested)
            QVERIFY(innerKept);
        delete opened;
    }
};

QTEST_MAIN(TstWaitSign)
#include "tst_wait_sign.moc"
