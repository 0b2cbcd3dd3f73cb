#pragma once
#include "BandLayouts.h"

#include <QString>

#include <array>
#include <atomic>

// Screen-wide values that the tuning screen's controls share with the screen.
// Only the GUI thread touches them, except PlaybackState, which the waveform
// controller thread also reads.
namespace TuningState {

// Profile type shown on the screen; 4 is Auto, in which thumbs refuse to move.
// Written by the profile display.
inline int CurrentProfileType = 0;
constexpr int AutoProfileType = 4;

// Per band (index b = band b + 1): locked to its operating point (the band's lock
// box or "Master Lock"), and floating (thresholds held as dB relative to the
// operating point). Written by the band slots and the profile display.
inline std::array<bool, 24> BandLockFlags = {true, true, true, true, true, true, true, true, true, true, true, true,
                                             true, true, true, true, true, true, true, true, true, true, true, true};
inline std::array<bool, 24> BandFloatingFlags{};

// Full-scale value of each band in the current band layout; entry b is band b + 1.
// Filled whenever a band layout is applied.
inline std::array<int, 24> BandScaleTable{};
inline int BandScale(int band) { return band >= 1 && band <= 24 ? BandScaleTable[size_t(band - 1)] : 0; }

// The demonstration player: 0 stopped, 1 playing, 2 paused.
inline std::atomic<int> PlaybackState{0};
// Toggled by the screen's speaker slot; read by the speaker-toggle button.
inline bool SpeakerFlag = false;
// Set while the demonstration player processes; nothing starts it yet.
inline bool ProcessingActiveFlag = false;

// Written by the thumbs for the screen's band slots, latest writer wins.
struct ThresholdSnapshot {
    float op = 0, et = 0, ct = 0, lt = 0, nt = 0;
};
inline float PreviousThumbValue = 0;       // the dragged thumb's value before the current move
inline ThresholdSnapshot OpDragSnapshot;   // the band's five thresholds before an operating-point move
inline bool ThresholdLimitHit = false;     // a threshold drag was held at a neighbour or refused

// While set, the first edit the screen copies into the parameter block marks the
// profile name as modified. Showing a profile sets it; a genre selection clears it
// until a profile is shown again.
inline bool ModifiedMarkEnabled = false;

// The band layouts and views.

// Band count last applied to the screen; 24 until a layout is applied.
inline int CurrentBandCount = 24;
inline std::array<BandLayouts::DerivedLimits, 24> BandDerivedLimits{};
// -1 no plot, 0 input waveform, 1 output waveform, 2 input spectrum,
// 4 input spectrogram, 5 output spectrogram.
inline int PlotViewMode = -1;

// The master level knobs' values at their previous step: limiting, expansion,
// noise. The profile display sets them as it places the knobs.
inline std::array<float, 3> PreviousLevelKnobValues{};

// "Master Lock" as last applied to the bands, and each band's lock flag as it was
// before the all-bands floating switch put it in dB mode.
inline bool MasterLockFlag = true;
inline std::array<bool, 24> SavedBandLockFlags{};

// Kept here for the screen's core, which holds no copy of them yet:
// the sample rate the band layouts and the cut-off checks work at (the selected
// sample rate, or that of the input file chosen last);
inline int TuningSampleRate = 48000;
// set while a profile is written into the controls: a control put back then is
// no edit, and an Auto profile refuses no screen read;
inline bool AutoModeNoticeSuppressed = false;
// the dotted version number of the station's processing program (empty: unknown).
inline QString VersionText;

}
