// Threshold order and band linking, and the operating-point update.

#include "MyDialog.h"
#include "TuningGuard.h"

#include "BandLayouts.h"
#include "CDial.h"
#include "DynamicsRows.h"
#include "ThumbLabel.h"
#include "ThumbMapping.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

#include <cmath>
#include <iterator>

using namespace DynamicsRows;
using ThumbMapping::Threshold;

namespace {

// Keeps zero and negative values away from the logarithm. The floor of 1 is 0 dB.
float AtLeastOne(float v)
{
    return v < 1.0f ? 1.0f : v;
}

// Needs a value above 0. 10 gives 20 dB and 100 gives 40 dB.
float Db(float v)
{
    return 20.0f * std::log10(v);
}

}

// Moves a value by the same number of dB as the dragged one, which amounts to current x master /
// previous. From 100 to 200, a neighbour at 50 goes to 100. Inputs below 1 count as 1.
float MyDialog::MapOPtoOtherBandThreshHold(float previous, float master, float current, int)
{
    previous = AtLeastOne(previous);
    master = AtLeastOne(master);
    current = AtLeastOne(current);
    return std::pow(10.0f, (Db(current) + Db(master) - Db(previous)) / 20.0f);
}

// For bands whose values are already in dB, so the difference is simply added: a drag from -20 to
// -14 takes a neighbour from -30 to -24.
float MyDialog::MapOPtoOtherBandThreshHoldFloat(float previous, float master, float current, int)
{
    return current + (master - previous);
}

// Moves all five thresholds of a band by one common shift, which keeps their distances in dB. The
// four pointers are rewritten in place and the operating point is returned; it can fall short of
// newOP when the shift had to be cut.
float MyDialog::MapOPtoOtherThreshHolds(float oldOP, float newOP, float *lt, float *ct, float *et, float *nt, int band)
{
    float *values[] = {lt, ct, et, nt};
    for (float *v : values)
        *v = AtLeastOne(*v);
    const float oldDb = Db(AtLeastOne(oldOP)), newDb = Db(AtLeastOne(newOP));
    const float delta = newDb - oldDb;
    const float ltDb = Db(*lt), ntDb = Db(*nt);
    // A band the layout leaves out has the full scale 0: no headroom at all, so the
    // whole band goes to 0 with its operating point.
    const double headroom = 20.0 * std::log10(4.8 * Scale(band)) - double(ltDb);
    float shift = delta;
    // LT may rise only to 4.8 times the scale, and NT may fall only to 0 dB. With scale 1000 and
    // LT at 2400 there is room for 6.02 dB, so moving OP from 500 to 1500 (9.54 dB) stops at 1000
    // and LT ends at 4800.
    if (double(delta) > headroom)
        shift = float(headroom);
    else if (ntDb + delta < 0)
        shift = -ntDb;
    for (float *v : values)
        *v = std::pow(10.0f, (Db(*v) + shift) / 20.0f);
    // Built from the old operating point and the shift actually used, so it stays in line with the
    // other four.
    return std::pow(10.0f, (oldDb + shift) / 20.0f);
}

// Carries a dragged threshold to the linked bands on both sides. Each follower gets the dragged
// band's change applied to its own value, and is then held between the neighbouring thresholds of
// its own band.
void MyDialog::UpdateSelectiveDRCBands(int id)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (!ThumbMapping::IsThreshold(id) || !ui.opSlider[0])
        return;
    const Threshold kind = ThumbMapping::KindOf(id);
    const int band = ThumbMapping::BandOf(id);
    const bool db = Checked(ui.floatCheck[band]);
    if (kind == Threshold::OP && db)
        return;   // a dB band's operating point is never carried
    ThumbLabel *const *row = ThresholdRow(ui, kind);
    const float master = row[band]->ThumbValue();
    // The thumb already holds the new value, so the one before the move has to come from the
    // shared state. The two together give the change that is carried.
    const float previous = TuningState::PreviousThumbValue;
    auto value = [&](Threshold k, int j) { return ThresholdRow(ui, k)[j]->ThumbValue(); };

    auto follow = [&](int j) {
        const float current = row[j]->ThumbValue();
        float v = db ? MapOPtoOtherBandThreshHoldFloat(previous, master, current, j)
                     : MapOPtoOtherBandThreshHold(previous, master, current, j);
        // The limits below keep NT <= ET <= OP <= CT <= LT inside the following band. The outer
        // ends are 0 and 4.8 times the scale, or -55 and 55 for a dB band.
        switch (kind) {
        case Threshold::NT:
            if (v >= value(Threshold::ET, j))
                v = value(Threshold::ET, j);
            if (!db && v <= 0)
                v = 0;
            if (db && v <= -55)
                v = -55;
            break;
        case Threshold::ET:
            if (v >= value(Threshold::OP, j))
                v = value(Threshold::OP, j);
            if (v <= value(Threshold::NT, j))
                v = value(Threshold::NT, j);
            break;
        case Threshold::OP:
            // With this box checked the whole band follows its operating point.
            // MapOPtoOtherThreshHolds has then already limited the move, so all five thumbs are
            // set here and the single-threshold path is skipped.
            if (Checked(ui.bandCheck1[j])) {
                float lt = value(Threshold::LT, j), ct = value(Threshold::CT, j);
                float et = value(Threshold::ET, j), nt = value(Threshold::NT, j);
                const float op = MapOPtoOtherThreshHolds(current, v, &lt, &ct, &et, &nt, j);
                ui.opSlider[j]->SetThumbValue(op);
                ui.expSlider[j]->SetThumbValue(et);
                ui.compSlider[j]->SetThumbValue(ct);
                ui.limbSlider[j]->SetThumbValue(lt);
                ui.noiseSlider[j]->SetThumbValue(nt);
                return;
            }
            if (v >= value(Threshold::CT, j))
                v = value(Threshold::CT, j);
            if (v <= value(Threshold::ET, j))
                v = value(Threshold::ET, j);
            break;
        case Threshold::CT:
            if (v <= value(Threshold::OP, j))
                v = value(Threshold::OP, j);
            if (v >= value(Threshold::LT, j))
                v = value(Threshold::LT, j);
            break;
        case Threshold::LT:
            if (v <= value(Threshold::CT, j))
                v = value(Threshold::CT, j);
            if (!db && v >= float(4.8 * Scale(j)))
                v = float(4.8 * Scale(j));
            if (db && v >= 55)
                v = 55;
            break;
        }
        row[j]->SetThumbValue(v);
    };
    // A band follows when its link towards the dragged band is checked and it is in
    // the same mode; with ThresholdLock a band that does not follow is passed over.
    // The walk covers all 24 bands, those beyond the layout too.
    auto walk = [&](int from, int step) {
        for (int j = from; j >= 0 && j < 24; j += step) {
            // Link j joins bands j and j + 1, so the index depends on the direction. From band 5,
            // going down to 4 tests link 4 and going up to 6 tests link 5.
            const ZIVCheckBox *link = ui.qIBandChecks[step < 0 ? j : j - 1];
            if (Checked(link) && Checked(ui.floatCheck[j]) == db)
                follow(j);
            else if (!Checked(ui.ThresholdLock))
                break;
        }
    };
    // Both walks start next to the dragged band, which is not changed itself. At an edge band the
    // start is -1 or 24, and that walk ends at once.
    walk(band - 1, -1);
    walk(band + 1, +1);
}

namespace {

// The layout's scale values and the enabled states of the band controls, as each
// operating-point step applies them again.
void ApplyOperatingPointLayout(TuningScreenUi &ui, int n)
{
    const int index = BandLayouts::LayoutIndexOf(n);
    // A count without a layout leaves the scale table and the enabled states as they are.
    if (index < 0)
        return;
    TuningState::BandScaleTable = BandLayouts::BandLayoutScaleTables[size_t(index)];
    for (ThumbLabel *t : ui.EQUA1_SLIDER)
        t->setEnabled(true);
    const bool allFloating = Checked(ui.opLock2);
    for (int b = 0; b < 24; ++b) {
        const bool active = b < n;
        const bool floating = Checked(ui.floatCheck[b]);
        // The whole-band box is open only for a band in the layout that is not in dB mode, and for
        // none while opLock2 is checked.
        ui.bandCheck1[b]->setEnabled(active && !allFloating && !floating);
        // With 24 bands the enabled states of these boxes are not touched.
        if (n < 24)
            ui.floatCheck[b]->setEnabled(active);
        // Bands beyond the layout are disabled and the others enabled, except dB bands, whose
        // thumbs keep the state they have.
        for (Threshold k : {Threshold::OP, Threshold::ET, Threshold::CT, Threshold::LT, Threshold::NT}) {
            ThumbLabel *t = ThresholdRow(ui, k)[b];
            if (!active)
                EnableBand(t, false);
            else if (!floating)
                t->setEnabled(true);
        }
        EnableBand(ui.attackTimeSlider[b], active);
        EnableBand(ui.releaseTimeSlider[b], active);
    }
    // All rows are hidden first, so at most the one for two bands is visible afterwards.
    HideFrequencyRows(ui);
    if (n == 2)
        if (QLabel *row = FrequencyRow(ui, TuningState::TuningSampleRate, 2))
            row->show();
}

}

// Applies the layout again, then lets the other thresholds of one band follow its operating point,
// and ends with a full read of the screen. The code is the band plus 3; one outside 3 to 26 skips
// the middle step.
void MyDialog::UpdateDRCUsingCurrentOP(int code)
{
    TuningGuarded("UpdateDRCUsingCurrentOP", [&] {
        TuningScreenUi &ui = g_TuningScreenUi;
        if (!ui.bandCountCombo)
            return;
        const QString count = ui.bandCountCombo->currentText();
        const int n = count.toInt();
        ApplyOperatingPointLayout(ui, n);
        // Done after the layout step, which may have changed the scale table, and for all 24 bands
        // whatever the count.
        for (int b = 0; b < 24; ++b)
            TuningState::BandDerivedLimits[size_t(b)] = BandLayouts::DeriveLimits(Scale(b));
        TuningServices::SetProcessingParameter(90, count.toFloat());
        const int view = TuningState::PlotViewMode;
        if (view == -1 || view == 2 || view == 3)
            HideFrequencyRows(ui);
        const int band = code - 3;
        // A dB band, or one without its whole-band box checked, keeps its other thresholds where
        // they are.
        if (band >= 0 && band < 24 && !Checked(ui.floatCheck[band]) && Checked(ui.bandCheck1[band])) {
            // The old values come from the snapshot because the operating-point thumb already
            // shows the new one. They are copied to locals since the mapping rewrites them in
            // place, and the snapshot stays as it was.
            const TuningState::ThresholdSnapshot &old = TuningState::OpDragSnapshot;
            float lt = old.lt, ct = old.ct, et = old.et, nt = old.nt;
            const float op = MapOPtoOtherThreshHolds(old.op, ui.opSlider[band]->ThumbValue(), &lt, &ct, &et, &nt, band);
            ui.expSlider[band]->SetThumbValue(et);
            ui.compSlider[band]->SetThumbValue(ct);
            ui.limbSlider[band]->SetThumbValue(lt);
            ui.noiseSlider[band]->SetThumbValue(nt);
            // Written back because the mapping may have shortened the move; the thumb would
            // otherwise stand further along than its band.
            ui.opSlider[band]->SetThumbValue(op);
        }
        // Comes last so that the read sees the thumbs just set.
        ChangeNoiseParamsFromGUI();
    });
}

// Fills the service table with calls into this screen, so that other code can reach it without
// holding the dialog. Each entry captures its own QPointer, which turns null when the dialog is
// destroyed.
void InstallDynamicsServices(MyDialog *screen)
{
    // A screen already gone is a call to nothing.
    const QPointer<MyDialog> to(screen);
    TuningServices::Table &t = TuningServices::table();
    t.CallUpdateDRCUsingCurrentOP = [to](int code) {
        if (to)
            to->UpdateDRCUsingCurrentOP(code);
    };
    t.CallUpdateSelectiveDRCBands = [to](int id) {
        if (to)
            to->UpdateSelectiveDRCBands(id);
    };
    t.SetProcessingLevels = [to](int index, int value) {
        if (to)
            to->SetProcessingLevels(index, value);
    };
    // The dial worker's reset: dial 0 is the first per-band dial.
    t.SetBandDialValue = [to](int dial, int value) {
        // The dial array is looked up at call time, not at installation. An index outside it or a
        // dial that does not exist is ignored.
        CDial *const *dials = g_TuningScreenUi.bandPairDial;
        if (to && dial >= 0 && dial < int(std::size(g_TuningScreenUi.bandPairDial)) && dials[dial])
            dials[dial]->setValue(value);
    };
}
