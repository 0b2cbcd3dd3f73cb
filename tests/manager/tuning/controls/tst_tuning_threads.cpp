#include <QtTest>

#include "CDial.h"
#include "ControllerThreads.h"
#include "IdleWorkers.h"
#include "Timings.h"
#include "TuningBench.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"

// The tuning screen's worker threads: idle in the program, and each stops on request.
class TstTuningThreads : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Timings::reset(); }

    void controllersExistIdle()
    {
        QVERIFY(!SliderControllerInstance.isRunning());
        QVERIFY(!WaveformControllerInstance.isRunning());
        QVERIFY(SliderControllerInstance.Stop());
        QVERIFY(WaveformControllerInstance.Stop());
    }

    // The manager as it is built holds both controllers: this test names them
    // itself, which would keep them in its own program whatever the manager holds.
    void controllersAreInTheProgram()
    {
        QProcess nm;
        nm.start(QStringLiteral(ORVI_NM), {"--defined-only", "-C", QStringLiteral(ORVI_MANAGER_PROGRAM)});
        QVERIFY2(nm.waitForFinished(60000), qPrintable(nm.errorString()));
        QCOMPARE(nm.exitCode(), 0);
        const QString symbols = QString::fromLocal8Bit(nm.readAllStandardOutput());
        for (const char *name : {"SliderControllerInstance", "WaveformControllerInstance"}) {
            const QRegularExpression defined(QStringLiteral("^[0-9a-f]+ [BbDd] %1$").arg(name),
                                             QRegularExpression::MultilineOption);
            QVERIFY2(defined.match(symbols).hasMatch(), name);
        }
    }

    void sliderControllerEndsAtOnce()
    {
        SliderController controller;
        controller.start();
        QVERIFY(controller.wait(StepWaitMs));
    }

    void waveformControllerRunsWhilePlaying()
    {
        ServiceLog log;
        log.waveformInterval = 2;
        TuningState::PlaybackState = 1;
        WaveformController controller;
        controller.start();
        QTRY_VERIFY(log.waveformTurns > 3);
        QCOMPARE(controller.Interval(), 2);
        QVERIFY(controller.Stop());
        QVERIFY(controller.isFinished());
        const int turns = log.waveformTurns;
        QCOMPARE(log.waveformTurns.load(), turns);

        // Started again, it ends by itself once the player pauses.
        controller.start();
        QTRY_VERIFY(log.waveformTurns > turns);
        TuningState::PlaybackState = 2;
        QTRY_VERIFY(controller.isFinished());
    }

    void waveformControllerEndsAtOnceWhenNotPlaying()
    {
        ServiceLog log;
        WaveformController controller;
        controller.start();
        QTRY_VERIFY(controller.isFinished());
        QCOMPARE(log.waveformTurns.load(), 0);
    }

    // The dial worker sets the screen's first per-band dial to 50, on the GUI
    // thread, and leaves the other dials as they are.
    void dialIsResetOnTheScreen()
    {
        ScreenBench bench;
        CDial *const *dials = g_TuningScreenUi.bandPairDial;
        for (int i = 0; i < 23; ++i)
            dials[i]->setValue(20);
        QThread *setter = nullptr;
        QObject watch;
        connect(dials[0], &QDial::valueChanged, &watch, [&setter] { setter = QThread::currentThread(); },
                Qt::DirectConnection);
        Timings::set(Timings::DialResetPause, 20);
        ParametersListThread worker;
        QCOMPARE(worker.parent(), nullptr);
        worker.start();
        QTRY_COMPARE(dials[0]->value(), 50);
        QCOMPARE(setter, QThread::currentThread());
        QVERIFY(worker.wait(StepWaitMs));
        for (int i = 1; i < 23; ++i)
            QCOMPARE(dials[i]->value(), 20);
    }

    void dialWorkerStopsDuringItsPause()
    {
        ServiceLog log;
        Timings::set(Timings::DialResetPause, 60000);
        ParametersListThread worker;
        worker.start();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(worker.Stop());
        QVERIFY(clock.elapsed() < 5000);
        QCoreApplication::processEvents();
        QVERIFY(log.calls.isEmpty());
    }
};

QTEST_MAIN(TstTuningThreads)
#include "tst_tuning_threads.moc"
