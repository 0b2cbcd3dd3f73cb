/*
 * Posts a delayed dial reset from a worker thread to the GUI thread; the plots controller has no
 * work of its own.
 */
#include "IdleWorkers.h"

#include "Timings.h"
#include "TuningServices.h"

#include <QCoreApplication>

ParametersListThread::ParametersListThread() = default;
ParametersListThread::~ParametersListThread()
{
    StopBeforeDestruction();
}

void ParametersListThread::run()
{
    if (!Pause(Timings::ms(Timings::DialResetPause)))
        return;
    // Copied for the queued call, which may run after this thread object is gone.
    const int dial = dialNumber;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [dial] { TuningServices::SetBandDialValue(dial, 50); }, Qt::QueuedConnection);
}

PlotsController::PlotsController() = default;
PlotsController::~PlotsController() = default;
