/*
 * Converts genre targets to threshold values through one replaceable function per slot, and reads
 * a band's operating point from its OP thumb.
 */
#include "TuningMappingHooks.h"

#include "ThumbLabel.h"
#include "TuningScreenUi.h"

namespace TuningHooks {

float DefaultThresholdConversion(int, float, float target)
{
    return target;
}

float ConvertThreshold(int slot, int band, float level, float target)
{
    const ThresholdConversion conversion =
        slot >= 0 && slot < ThresholdSlotCount ? TuningMappingHooks[size_t(slot)] : nullptr;
    return (conversion ? conversion : DefaultThresholdConversion)(band, level, target);
}

}

float MapPresetValue(int bandPlus3)
{
    // Number 3 is thumb 0 and number 26 is thumb 23.
    const int band = bandPlus3 - 3;
    if (band < 0 || band >= 24 || !g_TuningScreenUi.opSlider[band])
        return 0;
    return g_TuningScreenUi.opSlider[band]->ThumbValue();
}
