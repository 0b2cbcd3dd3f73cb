#pragma once
#include "TuningThread.h"

// Resets one of the screen's per-band dials to 50 after a pause (Timings::
// DialResetPause). The screen creates none; the dial is set on the GUI thread.
class ParametersListThread : public TuningThread
{
public:
    ParametersListThread();
    ~ParametersListThread() override;

    int dialNumber = 0;   // 0 is the first per-band dial

protected:
    void run() override;
};

// The plots' controller: nothing to do.
class PlotsController
{
public:
    PlotsController();
    virtual ~PlotsController();
};
