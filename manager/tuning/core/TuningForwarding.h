#pragma once

// Free functions that call a slot of the tuning screen with their own arguments,
// for code that does not know the screen's type. Each does nothing while there is
// no screen. The dial wheel reaches SetProcessingLevels through its forwarder; the
// others are reached by nothing.
void CallUpdateDRCUsingCurrentOP(int slider);
void CallUpdateSelectiveDRCBands(int slider);
void CallSetProcessingLevels(int index, int value);
void CallSetTransitionFrequency(int index, int value);
void CallSetDRCOPSlidersValue();
void CallSetDRCExpansionThresholdSlidersValue();
void CallSetDRCCompressionThresholdSlidersValue();
void CallSetDRCLimitingThresholdSlidersValue();
void CallSetDRCNoiseThresholdSlidersValue();
void CallSetDRCReleaseTimeSlidersValue();
void CallSetDRCAttackTimeSlidersValue();
void CallSetProcessingLimitingSlidersValue();
void CallSetProcessingCompressionSlidersValue();
void CallSetProcessingExpansionSlidersValue();
void CallSetProcessingNoiseSlidersValue();
void CallEqualiserCoupling();
// The compression level beside the three master levels, and the dynamics'
// input-output graph: both slots are empty.
void CallSetCompressionProcessingLevels();
void CallShowInputOutputLinearGraph();
