#pragma once
#include "TuningThread.h"

#include <QString>

#include <array>
#include <atomic>

// The tuning screen's slider and waveform controllers. One instance of each exists
// for the whole run; the screen never starts them (all its work runs on the GUI
// thread), so they stay idle.
class SliderController : public TuningThread
{
public:
    SliderController();
    ~SliderController() override;

protected:
    void run() override;
};

// While the demonstration player plays (TuningState::PlaybackState 1), redraws the
// waveform display and pauses for the interval the redraw returns.
class WaveformController : public TuningThread
{
public:
    WaveformController();
    ~WaveformController() override;

    int Interval() const { return interval; }

protected:
    void run() override;

private:
    std::array<QString, 10> texts;   // kept for the player; nothing reads them
    std::atomic<int> interval{0};
};

extern SliderController SliderControllerInstance;
extern WaveformController WaveformControllerInstance;
