/*
 * Lets plain functions drive the tuning screen through the global g_pTuningScreen. Each wrapper
 * pairs one MyDialog member with its arguments and leaves the null test and the call to forward.
 * Nothing is returned, so a caller cannot tell a dropped call from one that ran.
 */
#include "TuningForwarding.h"

#include "MyDialog.h"

namespace {
// Slot is deduced as a pointer to a MyDialog member, so one template serves the wrappers with no,
// one or two arguments. The arguments are copied and passed on in the same order.
template <typename Slot, typename... Args>
void forward(Slot slot, Args... args)
{
    // The call is direct: the slot runs on the caller's thread and finishes before the wrapper
    // returns.
    if (g_pTuningScreen)
        (g_pTuningScreen->*slot)(args...);
}
}

void CallUpdateDRCUsingCurrentOP(int slider) { forward(&MyDialog::UpdateDRCUsingCurrentOP, slider); }
void CallUpdateSelectiveDRCBands(int slider) { forward(&MyDialog::UpdateSelectiveDRCBands, slider); }
// Index and value go through without a range check here.
void CallSetProcessingLevels(int index, int value) { forward(&MyDialog::SetProcessingLevels, index, value); }
void CallSetTransitionFrequency(int index, int value) { forward(&MyDialog::SetTransitionFrequency, index, value); }
void CallSetDRCOPSlidersValue() { forward(&MyDialog::SetDRCOPSlidersValue); }
void CallSetDRCExpansionThresholdSlidersValue() { forward(&MyDialog::SetDRCExpansionThresholdSlidersValue); }
void CallSetDRCCompressionThresholdSlidersValue() { forward(&MyDialog::SetDRCCompressionThresholdSlidersValue); }
void CallSetDRCLimitingThresholdSlidersValue() { forward(&MyDialog::SetDRCLimitingThresholdSlidersValue); }
void CallSetDRCNoiseThresholdSlidersValue() { forward(&MyDialog::SetDRCNoiseThresholdSlidersValue); }
void CallSetDRCReleaseTimeSlidersValue() { forward(&MyDialog::SetDRCReleaseTimeSlidersValue); }
void CallSetDRCAttackTimeSlidersValue() { forward(&MyDialog::SetDRCAttackTimeSlidersValue); }
void CallSetProcessingLimitingSlidersValue() { forward(&MyDialog::SetProcessingLimitingSlidersValue); }
void CallSetProcessingCompressionSlidersValue() { forward(&MyDialog::SetProcessingCompressionSlidersValue); }
void CallSetProcessingExpansionSlidersValue() { forward(&MyDialog::SetProcessingExpansionSlidersValue); }
void CallSetProcessingNoiseSlidersValue() { forward(&MyDialog::SetProcessingNoiseSlidersValue); }
void CallEqualiserCoupling() { forward(&MyDialog::EqualiserCoupling); }
void CallSetCompressionProcessingLevels() { forward(&MyDialog::SetCompressionProcessingLevels); }
void CallShowInputOutputLinearGraph() { forward(&MyDialog::ShowInputOutputLinearGraph); }
