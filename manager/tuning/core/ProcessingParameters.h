#pragma once
#include <functional>

// The tuned channel's processing settings: 1024 values by block index, what a
// custom profile stores and what a save sends. GUI thread only.
extern float ProcessingParameters[1024];
// The profile label carries the "(Modified)" mark; cleared when a profile is shown or saved.
extern bool g_ModifiedMarkShown;

class ThumbLabel;

// The tuning screen's value controls by TuningParameterId (0 to 255). Each reads
// the built screen (g_TuningScreenUi); before it is built they do nothing and
// read 0.
ThumbLabel *ThumbOfId(int id);            // the first thumb built with the id
float GetParameterValue(int id);          // thresholds, attack and release times
void SetMeterValue(int id, int value);
void FormatParameterLabel(int id, float value);
// Copies the screen into ProcessingParameters and marks the profile as modified.
void ReadParametersFromGui();
// Places the five threshold markers of every band from the parameters (a band in
// dB mode) or from its thumbs.
void LayoutBandControls();
// Puts the five 10 x 3 marker rows (kind 0 NT, 1 ET, 2 OP, 3 CT, 4 LT) of every
// band (0..23) at y = baseline - height / 110 x 155, height in dB.
void PlaceThresholdMarkers(int baseline, const std::function<float(int band, int kind)> &height);
// The markers of a band layout and of a shown profile: at baseline 180, each from
// the band's thumb of its kind, whatever the band's dB mode.
void PlaceThresholdMarkersFromThumbs();
// The thumb of a threshold kind (as above) of a band (0..23).
ThumbLabel *MarkerThumb(int kind, int band);
// Forgets the id map (the screen was rebuilt).
void ResetThumbIds();

// Band groups of values in 0..1 moved by a master's change (in place). The plain
// shift adds the change and clamps; the proportional one scales it by the room
// the group has. A change of 0, or one that is not a number, moves nothing.
void ShiftLinkedBands(float oldValue, float newValue, float *values, int count);
void ShiftLinkedBands2(float oldValue, float newValue, float *values, int count);
void ShiftLinkedBands3(float oldValue, float newValue, float *values, int count);
void ShiftLinkedBands4(float oldValue, float newValue, float *values, int count);
void ShiftLinkedBandsProportional(float oldValue, float newValue, float *values, int count);
void ShiftLinkedBandsProportional2(float oldValue, float newValue, float *values, int count);
void ShiftOpposedBands(float oldValue, float newValue, float *values, int count);

// A moved equaliser band (id 40..49, 239..252) pulls its enabled neighbours.
void CoupleEqualiserBands(int id, float value);
// The master equaliser moved to `newValue`: every band follows; true when a band
// already at 0 or 1 stopped it.
bool CheckParameterLimit(float newValue);

// Fills the services table the controls call.
void InstallTuningServices();
