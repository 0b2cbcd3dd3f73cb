/*
 * Provides the two controller objects and the redraw loop of the waveform one, which ends when
 * playback stops, a stop is requested or a pause returns false.
 */
#include "ControllerThreads.h"

#include "TuningServices.h"
#include "TuningState.h"

// Constructed before the program starts, in this order, and destroyed at exit.
SliderController SliderControllerInstance;
WaveformController WaveformControllerInstance;

SliderController::SliderController() = default;
SliderController::~SliderController() = default;

void SliderController::run() {}

WaveformController::WaveformController() = default;
WaveformController::~WaveformController()
{
    StopBeforeDestruction();
}

void WaveformController::run()
{
    // setPriority works on a running thread alone, hence the call from inside run.
    setPriority(QThread::LowestPriority);
    while (TuningState::PlaybackState == 1 && !StopRequested()) {
        interval = TuningServices::UpdateWaveformDisplay(interval);
        if (!Pause(interval))
            break;
    }
}
