#pragma once
#include <functional>

// The tuning screen's operations that its controls (thumbs, dials, the idle
// workers) call from their own events. The controls are built before the screen's
// core exists and know nothing of it: the core installs these entries at start-up.
// An entry not installed does nothing and reads as 0 or false, so a control works
// on its own.
namespace TuningServices {

struct Table {
    // The value of the control that carries the id (thresholds: the thumb's value).
    std::function<float(int id)> GetParameterValue;
    // Writes the value label that belongs to the id.
    std::function<void(int id, float value)> FormatParameterLabel;
    // Sets the level meter that belongs to the id.
    std::function<void(int id, int value)> SetMeterValue;
    std::function<void()> LayoutBandControls;
    // Argument: the band index plus 3.
    std::function<void(int bandPlus3)> CallUpdateDRCUsingCurrentOP;
    std::function<void(int id)> CallUpdateSelectiveDRCBands;
    // Copies every control into the parameter block and marks the profile modified.
    std::function<void()> ReadParametersFromGui;
    // An equaliser band moved: its neighbours follow.
    std::function<void(int id, float value)> CoupleEqualiserBands;
    // The master equaliser moved; true when a band reached its limit.
    std::function<bool(float master)> CheckParameterLimit;
    // Placing an equaliser band clamped its value by the correction.
    std::function<void(float correction, int id)> NotifyThumbPlaced;
    // One entry of the processing parameter block (0 to 1023).
    std::function<float(int index)> ProcessingParameter;
    // Writes one entry of the processing parameter block (0 to 1023).
    std::function<void(int index, float value)> SetProcessingParameter;
    // A master level dial (index 24, 25 or 26) stepped; value is the one before the step.
    std::function<void(int index, int value)> SetProcessingLevels;
    // Redraws the waveform display; returns the pause before the next turn (ms).
    // Called from the waveform controller's thread.
    std::function<int(int previousInterval)> UpdateWaveformDisplay;
    // Sets one of the per-band dials (0 is the first) to a value.
    std::function<void(int dial, int value)> SetBandDialValue;
    // The warning sound of a threshold released at a limit; not installed, it
    // plays "./Images/beep.wav" from the working folder.
    std::function<void()> PlayLimitSound;
};

// The one table, filled by the tuning screen.
Table &table();

float GetParameterValue(int id);
void FormatParameterLabel(int id, float value);
void SetMeterValue(int id, int value);
void LayoutBandControls();
void CallUpdateDRCUsingCurrentOP(int bandPlus3);
void CallUpdateSelectiveDRCBands(int id);
void ReadParametersFromGui();
void CoupleEqualiserBands(int id, float value);
bool CheckParameterLimit(float master);
void NotifyThumbPlaced(float correction, int id);
float ProcessingParameter(int index);
void SetProcessingParameter(int index, float value);
void SetProcessingLevels(int index, int value);
int UpdateWaveformDisplay(int previousInterval);
void SetBandDialValue(int dial, int value);
void PlayLimitSound();

}
