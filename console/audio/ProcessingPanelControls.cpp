/*
 * Maps band numbers, threshold rows and control names onto the panel's individually named widgets,
 * so callers can loop instead of naming each one. BandOf gathers one band's widgets,
 * ThresholdSlider and ValuesOf pick the slider and the stored values for the same row, and the two
 * enable functions build on BandOf. Nothing is cached; the widgets stay the panel's own.
 */
#include "ProcessingPanelControls.h"

#include "CPreProcessingPanel.h"

namespace ProcessingPanelControls {

Band BandOf(CPreProcessingPanel *p, int b)
{
    const std::array<Band, ProcessingBandCount> bands = {{
        {p->qOpSlider1, p->qExpansionSlider1, p->qCompressionSlider1, p->qLimitSlider1, p->qNoiseSlider1,
         p->qAttackSlider1, p->qReleaseSlider1, p->qFloatLockCB1, p->qCouplingLockCB1},
        {p->qOpSlider2, p->qExpansionSlider2, p->qCompressionSlider2, p->qLimitSlider2, p->qNoiseSlider2,
         p->qAttackSlider2, p->qReleaseSlider2, p->qFloatLockCB2, p->qCouplingLockCB2},
        {p->qOpSlider3, p->qExpansionSlider3, p->qCompressionSlider3, p->qLimitSlider3, p->qNoiseSlider3,
         p->qAttackSlider3, p->qReleaseSlider3, p->qFloatLockCB3, p->qCouplingLockCB3},
        {p->qOpSlider4, p->qExpansionSlider4, p->qCompressionSlider4, p->qLimitSlider4, p->qNoiseSlider4,
         p->qAttackSlider4, p->qReleaseSlider4, p->qFloatLockCB4, p->qCouplingLockCB4},
        {p->qOpSlider5, p->qExpansionSlider5, p->qCompressionSlider5, p->qLimitSlider5, p->qNoiseSlider5,
         p->qAttackSlider5, p->qReleaseSlider5, p->qFloatLockCB5, p->qCouplingLockCB5},
        {p->qOpSlider6, p->qExpansionSlider6, p->qCompressionSlider6, p->qLimitSlider6, p->qNoiseSlider6,
         p->qAttackSlider6, p->qReleaseSlider6, p->qFloatLockCB6, p->qCouplingLockCB6},
    }};
    // at() throws for an index outside 0 to 5, so a -1 from BandIndexOf has to be caught before it
    // gets here.
    return bands.at(size_t(b));
}

int BandIndexOf(const QObject *control)
{
    if (!control)
        return -1;
    const QString name = control->objectName();
    // Only the last character of the object name counts: a name ending in 3 gives band 2, while a
    // last character of 0, 7 or a letter gives -1.
    const int digit = name.isEmpty() ? -1 : name.back().digitValue();
    return digit >= 1 && digit <= ProcessingBandCount ? digit - 1 : -1;
}

QSlider *ThresholdSlider(const Band &band, BandRow row)
{
    switch (row) {
    case BandRow::Op:
        return band.op;
    case BandRow::Expansion:
        return band.expansion;
    case BandRow::Compression:
        return band.compression;
    case BandRow::Limit:
        return band.limit;
    case BandRow::Noise:
        break;
    }
    return band.noise;
}

// Returns a pointer into s, not a copy: writing through it changes the state, and it holds one
// float per band.
float *ValuesOf(ProcessingBandState &s, BandRow row)
{
    switch (row) {
    case BandRow::Op:
        return s.OpValues;
    case BandRow::Expansion:
        return s.ExpansionValues;
    case BandRow::Compression:
        return s.CompressionValues;
    case BandRow::Limit:
        return s.LimitValues;
    case BandRow::Noise:
        break;
    }
    return s.NoiseValues;
}

// The order must match EqualizerId, which pairs index 0 with the pre-gain's id and the rest with
// the band ids.
std::array<QSlider *, 11> EqualizerSliders(CPreProcessingPanel *p)
{
    return {p->qEquSlider1, p->qEquSlider2, p->qEquSlider3, p->qEquSlider4,  p->qEquSlider5, p->qEquSlider6,
            p->qEquSlider7, p->qEquSlider8, p->qEquSlider9, p->qEquSlider10, p->qEquSlider11};
}

std::array<QSlider *, 6> DrcSliders(CPreProcessingPanel *p)
{
    return {p->qDrcSlider1, p->qDrcSlider2, p->qDrcSlider3, p->qDrcSlider4, p->qDrcSlider5, p->qDrcSlider6};
}

void SetBandEnabled(const Band &band, bool enabled, bool withFloatLock)
{
    // The list type is spelled out because slider and check box pointers have no common deduced
    // type. Attack and release are left out, so they stay usable on a locked band.
    for (QWidget *w : std::initializer_list<QWidget *>{band.coupling, band.op, band.expansion, band.compression,
                                                       band.limit, band.noise})
        w->setEnabled(enabled);
    if (withFloatLock)
        band.floatLock->setEnabled(enabled);
}

// The master floating lock box is not touched, so it can still be cleared after it has disabled
// everything else here.
void SetLocksEnabled(CPreProcessingPanel *panel, bool enabled)
{
    panel->qOpLockCb->setEnabled(enabled);
    for (int b = 0; b < ProcessingBandCount; ++b)
        SetBandEnabled(BandOf(panel, b), enabled, true);
}

}
