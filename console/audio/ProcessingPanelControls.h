#pragma once
#include "ProcessingBands.h"

#include <array>

class CPreProcessingPanel;
class QCheckBox;
class QObject;
class QSlider;

// The panel's controls as the main window's processing slots group them.
namespace ProcessingPanelControls {

// The controls of one band (0 to 5): band n's controls end in the digit n + 1.
struct Band {
    QSlider *op, *expansion, *compression, *limit, *noise, *attack, *release;
    QCheckBox *floatLock, *coupling;
};
Band BandOf(CPreProcessingPanel *panel, int band);
// The band of a band control from its name's last digit; -1 for any other.
int BandIndexOf(const QObject *control);
QSlider *ThresholdSlider(const Band &band, BandRow row);
float *ValuesOf(ProcessingBandState &state, BandRow row);

// qEquSlider1 (the pre-gain) to qEquSlider11.
std::array<QSlider *, 11> EqualizerSliders(CPreProcessingPanel *panel);
std::array<QSlider *, 6> DrcSliders(CPreProcessingPanel *panel);

// A band's five threshold sliders and its coupling box (and its floating lock box).
void SetBandEnabled(const Band &band, bool enabled, bool withFloatLock);
// "Master Lock" and every band's threshold sliders and lock boxes.
void SetLocksEnabled(CPreProcessingPanel *panel, bool enabled);

}
