#pragma once
#include <array>

// The tuning screen's threshold conversions: given a band (0 to 23), a level value of
// the band and the band's genre target, each gives the value of one threshold thumb.
// Slot 0 places the ET thumb, 1 the CT, 2 the LT and 3 the NT thumb. The slots are
// open for a conversion to be installed; a slot left empty (null) converts with
// DefaultThresholdConversion, so no caller ever calls through a null slot.
namespace TuningHooks {

using ThresholdConversion = float (*)(int band, float level, float target);

enum ThresholdSlot { ExpansionSlot = 0, CompressionSlot = 1, LimitingSlot = 2, NoiseSlot = 3, ThresholdSlotCount = 4 };

// Until something better is installed a threshold takes the genre's target.
float DefaultThresholdConversion(int band, float level, float target);

// Calls the conversion of a slot 0 to 3; an empty slot, or a slot number outside
// 0 to 3, converts with the default.
float ConvertThreshold(int slot, int band, float level, float target);

// The change from 10 to 24 bands: leaves in the working block (1024 values) what
// the 24-band layout is to show; the current block is read only. Nothing in the
// program installs one; without it the 10-band values are kept.
using BandConversionHook = void (*)(float *working, const float *current);
inline BandConversionHook BandConversion = nullptr;

// Runs after band levels were written: gets the block (1024 values) and two working
// buffers of 1024 values each. Nothing in the program installs one or reads its
// result; without it the call is skipped.
using ParameterDerivationHook = int (*)(float *block, float *workingA, float *workingB);
inline ParameterDerivationHook ParameterDerivation = nullptr;

}

// Written only on the GUI thread; nothing in the program installs a conversion.
inline std::array<TuningHooks::ThresholdConversion, TuningHooks::ThresholdSlotCount> TuningMappingHooks = {
    TuningHooks::DefaultThresholdConversion, TuningHooks::DefaultThresholdConversion,
    TuningHooks::DefaultThresholdConversion, TuningHooks::DefaultThresholdConversion};

// The current value of a band given as its index plus 3 (3 to 26, as the screen's
// operating-point update numbers bands): the operating point its OP thumb holds.
// 0 for a number outside 3 to 26 or before the screen is built.
float MapPresetValue(int bandPlus3);
