#pragma once
#include <QString>
#include <QtGlobal>

// Routines of the tuning screen's local audio display: a logo animation step,
// level meters driven from 16-bit stereo blocks and the splitting of interleaved
// blocks for the plots. Nothing in the manager calls them while the screen's
// local playback is not built; they keep the rules the display uses. GUI thread.
namespace LevelRoutines {

constexpr int Frames = 1024;   // stereo frames of one block

float GetDrcKnobValue();
// The major version of the running system's kernel.
int GetWindowsMajorVersion();
// Moves "movingLogoLabel" to the place of the animation phase and advances it
// (0 and 2: 25, 60; 1 and 3: 180, 25; 500 x 97).
void AnimateLogoStep();
// The ten values in the level row's layout.
QString FormatLevelRow(const float *values);
// Interleaved left/right floats (2 x Frames) into the first pair of buffers.
void SplitStereoBlock(const float *samples);
// The same into the second pair; the input spectrum plot is redrawn while shown.
void SplitStereoBlockForSpectrum(const float *samples);
// Scales the block in place by the display gain and follows its power; at the
// 96th frame and every 95 frames after, the tuned channel's two level values go
// to the output meters. Returns 0.
int UpdateStereoLevels(qint16 *samples);
// The same with the right side's power weighted by the gain once more.
int UpdateStereoLevelsWeighted(qint16 *samples);
void SetDisplayGain(int percent);
// The level display back at rest: "Thermo", "Thermo_2", "ThermoLeftOutput" and
// "ThermoRightOutput" at 0 and its tick count at 0.
void ResetLevelDisplay();
// An operating point (id 50 to 73) as bar id - 49 of the "spectrumBars" row:
// value x 100 / the band's full scale in the current layout (integer division).
void ShowOperatingPointBar(int id, int value);

// The shared values, for the display and its tests.
struct State {
    float displayGain = 0;
    float leftPower = 0, rightPower = 0;
    int animationPhase = 0;
    double left[2][Frames] = {};    // [buffer pair][frame]
    double right[2][Frames] = {};
    double accumulators[2] = {};
    int accumulatorStep = 0;
    bool meterChoice = false;       // true: the input meters "Thermo" and "Thermo_2"
    int ticks[2] = {};              // the display's tick counts; the first is reset with it
};
State &Levels();

}
