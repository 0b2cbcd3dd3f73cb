// A stored profile on the tuning screen's controls: the entry of a record, the
// display of a custom profile or a factory preset, the threshold thumbs and the
// check marks of the profile menu.

#include "MyDialog.h"

#include "TuningState.h"
#include "CKnob.h"
#include "ChannelArea.h"
#include "DialogSeam.h"
#include "DynamicsRows.h"
#include "OrviThermo.h"
#include "ProcessingParameters.h"
#include "ServerInfo.h"
#include "ThumbLabel.h"
#include "ThumbMapping.h"
#include "TuningCore.h"
#include "TuningGuard.h"
#include "TuningScreenUi.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <qwt_knob.h>

#include <cstring>
#include <utility>

namespace {

TuningScreenUi &ui = g_TuningScreenUi;
using DynamicsRows::Checked;
using DynamicsRows::SetChecked;

void setThumb(ThumbLabel *thumb, float value)
{
    if (thumb)
        thumb->SetThumbValue(value);
}

void setKnob(QwtKnob *knob, float value)
{
    if (knob)
        knob->setValue(double(value));
}

// An index outside the list leaves the selection alone, so callers can pass -1 to mean no change.
void setIndex(QComboBox *selector, int index)
{
    if (selector && index >= 0 && index < selector->count())
        selector->setCurrentIndex(index);
}

void enable(QWidget *w, bool on)
{
    if (w)
        w->setEnabled(on);
}

// A band's parameter id: bands 1..10 from the first range, 11..24 from the second.
int bandId(int lowBase, int highBase, int b)
{
    // With bases 150 and 300, band 10 is entry 160 and band 11 is entry 311.
    return b <= 10 ? lowBase + b : highBase + b;
}

// Threshold kinds: 0 OP, 1 ET, 2 CT, 3 LT, 4 NT.
int linearThreshold(int kind, int b)
{
    // These bases and those of floatingOffset must match the ones ReadParametersFromGui uses;
    // otherwise a profile shown and then saved would end up in different entries.
    static const int low[5] = {100, 110, 120, 130, 140};
    static const int high[5] = {201, 220, 240, 260, 280};
    return bandId(low[kind], high[kind], b);
}

int floatingOffset(int kind, int b)
{
    static const int base[5] = {564, 588, 540, 516, 612};
    return base[kind] + b;
}

ThumbLabel *thresholdThumb(int kind, int band)
{
    // Rows are in the order of the threshold tables above, not in that of MarkerThumb, which
    // begins with NT.
    ThumbLabel *const *rows[5] = {ui.opSlider, ui.expSlider, ui.compSlider, ui.limbSlider, ui.noiseSlider};
    return rows[kind][band];
}

// "%g"-like text with up to 6 significant digits.
QString shortText(double v)
{
    return QString::number(v, 'g', 6);
}

// The entry's bits are a packed word and not a number, so they are copied unchanged into an
// integer before decoding. A word that yields no level counts as 0.
float levelOfWord(const ProfileEntry &e, int id)
{
    quint32 word;
    std::memcpy(&word, &e.values[size_t(id)], sizeof word);
    return ProfileFile::LevelOf(word).value_or(0);
}

// Models whose prescale is the profile's, not the channel's.
bool ownPrescaleModel(const ServerInfo *station)
{
    const QByteArray model = station ? station->modelText : QByteArray();
    return model.contains("7315") || model.contains("7305") || model.contains("7361") || model.contains("7348");
}

// The band count a profile's layout shows, matched as a whole number.
int bandCountOf(const ProfileEntry &e)
{
    // The clamp keeps the count within the 24 slots of the control arrays, whatever the record
    // holds.
    return std::clamp(ThumbMapping::Trunc(double(e.values[90])), 0, 24);
}

// The display shared by custom profiles and factory presets.
void showEntry(MyDialog *screen, ProfileEntry &e, bool factory, int index)
{
    // Reads go through this pointer into the entry itself, so defaults that
    // PopulateThresholdsDbSliders writes into the same entry are seen by the later steps.
    const float *v = e.values.data();
    float *p = ProcessingParameters;
    const ServerInfo *station = TuningScreenLink::Station();
    // Writing a profile into the controls is no fine-tuning, in Auto mode neither.
    const bool wasLoading = std::exchange(TuningState::AutoModeNoticeSuppressed, true);

    setKnob(ui.icsKnob, v[1]);
    setKnob(ui.drcKnob, v[2]);
    setKnob(ui.veKnob, v[60]);
    setKnob(ui.sfsknob, v[66]);
    setThumb(ui.zivThumb, v[3]);
    SetChecked(ui.ifscb, v[56] == 1);
    SetChecked(ui.sfscb, v[65] == 1);
    SetChecked(ui.anrcb, v[61] == 1);
    // This entry and the multiband one count as on at 170, not at 1.
    SetChecked(ui.imageStabProcb, v[177] == 170);
    SetChecked(ui.Multibandcheckbox, v[25] == 170);

    // A split frequency that is not above zero is replaced by a usable default, 1500 here and 5000
    // for the second.
    if (ui.band1ValueEdit)
        ui.band1ValueEdit->setText(v[27] > 0 ? shortText(double(v[27])) : QStringLiteral("1500"));
    if (ui.band2ValueEdit)
        ui.band2ValueEdit->setText(v[29] > 0 ? shortText(double(v[29])) : QStringLiteral("5000"));
    setIndex(ui.slowFastCombo, ThumbMapping::Trunc(double(v[175]), -1));

    // The reference makes this correct the shared setting itself: any rate other than the three
    // listed becomes 32000.
    int &rate = TuningState::TuningSampleRate;
    if (rate != 32000 && rate != 44100 && rate != 48000)
        rate = 32000;
    // Left alone for stations of type 2 and for stored values other than 0, 1 or 2. With no
    // station known the stored value is still shown.
    if (!(station && station->stationType == 2) && (v[248] == 0 || v[248] == 1 || v[248] == 2))
        setIndex(ui.preEmphasisCombo, int(v[248]));

    if (QComboBox *cutOff = ui.lowPassFilterCombo) {
        // The stored value is in Hz and the list is in kHz: 15000 is looked up as "15". A value
        // not in the list is typed in as text if it lies between 4 kHz and half the sample rate;
        // otherwise the last item is chosen.
        const float kHz = v[247] / 1000;
        const QString text = shortText(double(kHz));
        const int item = cutOff->findText(text, Qt::MatchExactly);
        const double halfRate = Channels().TuningSampleRate.toDouble() / 1000 / 2;
        if (item >= 0)
            cutOff->setCurrentIndex(item);
        else if (kHz < 4 || double(kHz) > halfRate)
            cutOff->setCurrentIndex(cutOff->count() - 1);
        else
            cutOff->setEditText(text);
    }

    setThumb(ui.TWOBANDFILTER_SLIDER, v[68]);
    SetChecked(ui.twobandLimitercb, v[67] == 1);
    SetChecked(ui.LowPassFiltercb, v[69] == 1);
    setIndex(ui.monoDownMixCombo, ThumbMapping::Trunc(double(v[86]), -1));

    SetChecked(ui.drccb, v[64] == 1);
    SetChecked(ui.ifscb, v[56] == 1);
    SetChecked(ui.agccb, v[70] == 1);
    SetChecked(ui.equalisercb, v[75] == 1);
    SetChecked(ui.stereoProcb, v[88] == 1);
    SetChecked(ui.envcb, v[178] == 1);
    // Any other stored value leaves the box as it is.
    if (v[59] == 1 || v[59] == 0)
        SetChecked(ui.clickcb, v[59] == 1);
    setThumb(ui.ICS_SLIDER, v[57]);
    setThumb(ui.SFS_SLIDER, v[58]);

    setThumb(ui.stereoTargetThumb, v[23]);
    const bool autoTarget = v[24] == 170;
    // For a preset the thumb and its meter are enabled exactly when automatic targeting is on. A
    // custom profile only disables the thumb when it is off, and otherwise does not change the
    // enabled state.
    if (factory) {
        SetChecked(ui.AutoStereoTargetcheckbox, autoTarget);
        enable(ui.stereoTargetThumb, autoTarget);
        enable(ui.stereoThermo, autoTarget);
        if (!autoTarget && ui.stereoTargetSetLabel)
            ui.stereoTargetSetLabel->setText(QStringLiteral("(Set)"));
    } else if (autoTarget) {
        SetChecked(ui.AutoStereoTargetcheckbox, true);
    } else {
        enable(ui.stereoTargetThumb, false);
        SetChecked(ui.AutoStereoTargetcheckbox, false);
    }
    setThumb(ui.stereoLevelThumb, v[89]);
    setThumb(ui.Multiband1Thumb, v[26]);
    setThumb(ui.Multiband2Thumb, v[28]);
    setThumb(ui.Multiband3Thumb, v[30]);
    SetChecked(ui.Multibandcheckbox, v[25] == 170);

    setKnob(ui.dlfrKnob, v[179]);
    const std::pair<ThumbLabel *, int> levelThumbs[] = {{ui.AGCTIME_SLIDER, 71}, {ui.AGCLEVEL_SLIDER, 72},
                                                        {ui.AGCPROCESSINGLEVEL_SLIDER, 73},
                                                        {ui.AGCNOISELEVEL_SLIDER, 74}, {ui.AGCFIFTH_SLIDER, 100}};
    for (const auto &[thumb, id] : levelThumbs)
        setThumb(thumb, v[id]);
    // Inverse of what ReadParametersFromGui stores: 0.75 puts the thumb at 25.
    const float finalLimiter = 100 - v[171] * 100;
    setThumb(ThumbOfId(27), finalLimiter);
    // Label ids 32..36 are matched to the table by position, so the order of levelThumbs must not
    // change.
    for (int k = 0; k < 5; ++k)
        FormatParameterLabel(32 + k, v[levelThumbs[k].second]);
    FormatParameterLabel(27, finalLimiter);
    for (const auto &[label, id] : {std::pair{227, 97}, {228, 98}, {229, 99}, {253, 474}, {254, 475}, {255, 476}})
        FormatParameterLabel(label, v[id]);

    // The second enhancement depends on the first: with the first one off its box is disabled and
    // cleared, even if the profile has it set.
    SetChecked(ui.BassEnhancementcb1, v[96] == 1);
    const bool firstEnhancement = Checked(ui.BassEnhancementcb1);
    enable(ui.BassEnhancementcb2, firstEnhancement);
    SetChecked(ui.BassEnhancementcb2, v[473] == 1 && firstEnhancement);
    for (const auto &[thumb, id] : {std::pair{ui.BE_FREQ_SLIDER1, 97}, {ui.BE_FREQ_SLIDER2, 474},
                                    {ui.BE_GAIN_SLIDER1, 98}, {ui.BE_GAIN_SLIDER2, 475},
                                    {ui.BE_PROCESSING_SLIDER1, 99}, {ui.BE_PROCESSING_SLIDER2, 476}})
        setThumb(thumb, v[id]);

    const int bands = bandCountOf(e);
    if (QComboBox *layout = ui.bandCountCombo) {
        // Profiles with this name pattern pick the layout by the band count itself, so 6 selects
        // the item "6", and a count not in the list changes nothing. Other profiles carry the
        // index of the layout.
        if (e.name.contains(factory ? "Preset-10-" : "Custom-10-")) {
            const int item = layout->findText(QString::number(bands), Qt::MatchFixedString);
            if (item >= 0)
                layout->setCurrentIndex(item);
        } else {
            setIndex(layout, e.bandLayoutIndex);
        }
    }

    // ReadParametersFromGui writes none of these entries, so without this copy the previous
    // profile's values would stay in the block.
    for (int id : {180, 199, 200, 211, 229, 230, 265, 266, 267, 268, 269, 270, 285, 286, 287, 288, 289, 290, 305, 306,
                   307, 308, 309, 310, 325})
        p[id] = v[id];
    screen->EnableInputEqualiserNumber();

    // Both forms of every threshold are copied, whichever mode a band uses. This has to come
    // before PopulateThresholdsDbSliders, which takes the thumb positions from the block.
    for (int b = 1; b <= 24; ++b) {
        for (int kind = 0; kind < 5; ++kind) {
            p[floatingOffset(kind, b)] = v[floatingOffset(kind, b)];
            p[linearThreshold(kind, b)] = v[linearThreshold(kind, b)];
        }
        // FillDefaultFloatingOffsets reads this entry to tell whether the band has been in dB mode
        // before.
        p[639 + b] = v[639 + b];
    }
    for (int i = 0; i < 24; ++i) {
        ZIVCheckBox *box = ui.floatCheck[i];
        if (!box)
            continue;
        // Signals are held back so that loading a box does not set off the reaction to a user's
        // click. The earlier blocking state is restored afterwards, not simply switched off.
        const bool blocked = box->blockSignals(true);
        const bool floating = v[bandId(200, 350, i + 1)] == 1;
        SetChecked(box, floating);
        // The band's other check box can only be used while the band is not in dB mode.
        enable(ui.bandCheck1[i], !floating);
        TuningState::BandFloatingFlags[size_t(i)] = floating;
        box->blockSignals(blocked);
    }
    {
        const bool allFloating = v[172] == 1;
        const bool first = ui.opLock2 && ui.opLock2->blockSignals(true);
        const bool second = ui.opLock && ui.opLock->blockSignals(true);
        SetChecked(ui.opLock2, allFloating);
        // While all bands float together the single boxes are locked, so no band can leave the
        // mode on its own.
        for (ZIVCheckBox *box : ui.floatCheck)
            enable(box, !allFloating);
        enable(ui.opLock, !allFloating);
        if (ui.opLock2)
            ui.opLock2->blockSignals(first);
        if (ui.opLock)
            ui.opLock->blockSignals(second);
    }
    // The index and the last argument must lead back to this same entry, since missing dB offsets
    // are filled into it.
    screen->PopulateThresholdsDbSliders(bands, index, factory ? 0 : 1);

    // The time sliders of the bands the layout has; the others stay where they are.
    const int timeBands = bands > 10 ? 24 : bands > 6 ? 10 : bands > 4 ? 6 : bands > 2 ? 4 : 2;
    for (ZIVSlider *const *row : {ui.attackTimeSlider, ui.releaseTimeSlider})
        for (int b = 1; b <= timeBands; ++b)
            if (ZIVSlider *s = row[b - 1])
                s->SetParameterValue(v[row == ui.attackTimeSlider ? bandId(150, 300, b) : bandId(160, 320, b)]);
    // Replaces the marker positions that PopulateThresholdsDbSliders has just set through
    // LayoutBandControls, so the final ones come from the thumbs.
    PlaceThresholdMarkersFromThumbs();

    const std::pair<ThumbLabel *, int> dlfr[] = {{ui.dlfrTonalThumb, 188}, {ui.dlfrRefineThumb, 187},
                                                 {ui.dlfr1Thumb, 1},       {ui.dlfr2Thumb, 2},
                                                 {ui.dlfr3Thumb, 3},       {ui.dlfr4Thumb, 4},
                                                 {ui.dlfr5Thumb, 5},       {ui.dlfr6Thumb, 6}};
    for (const auto &[thumb, id] : dlfr)
        setThumb(thumb, v[id]);

    // Here the number is the entry of the first band, not a base to add 1 to: limiting levels
    // occupy 32..55, expansion 401..424 and noise 425..448.
    const std::pair<ZIVSlider *const *, int> levelRows[] = {
        {ui.limitingLevelSlider, 32}, {ui.expansionLevelSlider, 401}, {ui.noiseLevelSlider, 425}};
    for (const auto &[row, first] : levelRows)
        for (int i = 0; i < 24; ++i)
            if (ZIVSlider *s = row[i]) {
                // The sliders have 20 positions per unit, so 1.5 is position 30.
                const int position = ThumbMapping::Trunc(double(v[first + i]) * 20);
                // The flag is raised only together with a real change of position, so it is not
                // left set for a later move by the user.
                if (s->value() != position) {
                    s->setByProgram = true;
                    s->setValue(position);
                }
            }
    // The profile does not move these knobs; their present values are recorded as the starting
    // point for the next turn.
    for (int k = 0; k < 3; ++k)
        if (ui.levelKnob[k])
            TuningState::PreviousLevelKnobValues[size_t(k)] = float(ui.levelKnob[k]->value());

    for (int i = 0; i < 24; ++i)
        setThumb(ui.EQUA1_SLIDER[i], v[bandId(75, 466, i + 1)]);
    setThumb(ui.MASTEREQUALISER_SLIDER, v[95]);

    if (ui.bandCombo && (v[62] == 1 || v[62] == 2))
        ui.bandCombo->setCurrentIndex(ui.bandCombo->findText(v[62] == 1 ? QStringLiteral("1") : QStringLiteral("2")));
    for (int i = 0; i < 24; ++i)
        SetChecked(ui.bandCheck1[i], v[bandId(188, 335, i + 1)] == 1);
    if (ui.delayValueEdit)
        ui.delayValueEdit->setText(QString::asprintf("%.1f", double(v[63])));
    setIndex(ui.genreCombo, ThumbMapping::Trunc(double(v[93]), -1));
    SetChecked(ui.byPass, v[94] == 1);
    // The two choices are only ever switched on here. If neither entry is 1, the current selection
    // stays.
    if (ui.mobile && v[91] == 1)
        ui.mobile->setChecked(true);
    if (ui.broadcast && v[92] == 1)
        ui.broadcast->setChecked(true);
    SetChecked(ui.opLock, v[173] == 1);

    const float volume = levelOfWord(e, ProfileFile::VolumeWordId);
    setThumb(ThumbOfId(231), volume);
    // The label shows the level negated: a thumb at 3 reads -3.0 dB, the sign
    // ReadParametersFromGui stores in entry 16.
    FormatParameterLabel(231, -volume);

    const ChannelInfo *channel = TunedChannel();
    // For these models the prescale belongs to the channel, so it is displayed but cannot be
    // changed from the profile.
    if (!ownPrescaleModel(station) && channel) {
        setThumb(ui.prescaleThumb, channel->prescale);
        enable(ui.prescaleThumb, false);
        enable(ui.prescaleThermo, false);
        FormatParameterLabel(232, channel->prescale);
    } else {
        // The four models keep the prescale in the profile; a channel the station
        // does not list has no prescale of its own to show either.
        const float prescale = levelOfWord(e, ProfileFile::PrescaleWordId);
        setThumb(ui.prescaleThumb, prescale);
        FormatParameterLabel(232, prescale);
    }

    DynamicsRows::ShowProfileName(QString::fromLatin1(e.name));
    // For presets the caller has already set the type from the entry.
    if (!factory)
        TuningState::CurrentProfileType = 0;
    screen->ChangeNoiseParams();
    // Restores the earlier state instead of clearing it, so a display started during another load
    // leaves the notice suppressed.
    TuningState::AutoModeNoticeSuppressed = wasLoading;
    // The thumbs' values reach the parameters too: a save straight after the
    // display must store the profile shown, not what the thumbs held before.
    ReadParametersFromGui();
    // Switched on only after the read above, which would otherwise mark the freshly shown profile
    // as modified.
    TuningState::ModifiedMarkEnabled = true;
}

}

ProfileEntry ProfileEntry::FromRecord(const ProfileFile::Record &record)
{
    ProfileEntry e;
    e.name = record.Name();
    e.values = record.values;
    return e;
}

void MyDialog::MapParametersToProfileStructure(ProfilesFromFile *store, int index)
{
    if (!store || index < 0 || index >= store->records.size())
        return;
    // The list only grows here; entries beyond the records are kept.
    if (store->entries.size() < store->records.size())
        store->entries.resize(store->records.size());
    ProfileEntry &e = store->entries[index];
    const ProfileEntry fresh = ProfileEntry::FromRecord(store->records.at(index));
    // Only the name and values are replaced, so the entry's layout index and profile type survive
    // a reload.
    e.name = fresh.name;
    e.values = fresh.values;
}

void MyDialog::ShowCustomProfile(int profileNumber)
{
    TuningGuarded("ShowCustomProfile", [&] {
        TuningCore &t = Tuning();
        // Profile numbers run through the presets first, so the first custom profile has number
        // FactoryPresetCount. A number outside the list returns before any state is changed.
        const int i = profileNumber - FactoryPresetCount;
        if (i < 0 || i >= t.entries.size())
            return;
        t.shown = TuningCore::Shown::Custom;
        t.shownIndex = i;
        // Both flags are reset before the display, because showEntry reads the screen back and
        // would otherwise add the modified mark.
        g_ModifiedMarkShown = false;
        TuningState::ModifiedMarkEnabled = false;
        showEntry(this, t.entries[i], false, i);
    });
}

void MyDialog::ShowDefaultProfile(int n)
{
    TuningGuarded("ShowDefaultProfile", [&] {
        TuningCore &t = Tuning();
        // Presets come before the custom profiles: no number beyond them is a preset.
        if (n < 0 || n > FactoryPresetCount)
            return;
        // This one number past the regular presets is still shown, after a notice that it cannot
        // be fine-tuned.
        if (n == FactoryPresetCount)
            DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                                   QStringLiteral("You will not be able to do fine-tuning with this profile."),
                                   QMessageBox::Ok);
        // Growing the list can move its entries, so the reference below must be taken afterwards.
        // A slot added here is shown with its default contents.
        if (t.factoryPresets.size() <= n)
            t.factoryPresets.resize(n + 1);
        g_ModifiedMarkShown = false;
        TuningState::ModifiedMarkEnabled = false;
        t.shown = TuningCore::Shown::Factory;
        t.shownIndex = n;
        ProfileEntry &e = t.factoryPresets[n];
        TuningState::CurrentProfileType = e.profileType;
        showEntry(this, e, true, n);
    });
}

void MyDialog::PopulateThresholdsDbSliders(int bandCount, int index, int custom)
{
    TuningCore &t = Tuning();
    QVector<ProfileEntry> &table = custom ? t.entries : t.factoryPresets;
    // An index outside the table gives null; the dB defaults are then written to the block only.
    float *entry = index >= 0 && index < table.size() ? table[index].values.data() : nullptr;
    float *p = ProcessingParameters;
    const int bands = std::clamp(bandCount, 0, 24);
    // The scale labels follow the bands' dB-mode flags, which the loop does not change.
    if (bands > 0)
        DynamicsRows::WriteScaleLabels(ui);
    for (int b = 1; b <= bands; ++b) {
        const int i = b - 1;
        ThumbLabel *op = ui.opSlider[i];
        // In dB mode the other thresholds are offsets from the operating point, so the OP thumb is
        // fixed at 0 and disabled, and its offset entry is cleared to match.
        if (Checked(ui.floatCheck[i])) {
            enable(op, false);
            if (op)
                op->setToolTip(QStringLiteral("0.00 dB"));
            p[564 + b] = 0;
            setThumb(op, 0);
            // Must run before the thumbs are set, because they take the offsets it puts into the
            // block.
            FillDefaultFloatingOffsets(b, entry);
            for (int kind = 1; kind < 5; ++kind)
                setThumb(thresholdThumb(kind, i), p[floatingOffset(kind, b)]);
        } else {
            enable(op, true);
            // Taken from the block and not from the entry, so the caller must have copied the
            // profile's thresholds there first.
            for (int kind = 0; kind < 5; ++kind)
                setThumb(thresholdThumb(kind, i), p[linearThreshold(kind, b)]);
        }
    }
    // Markers outside dB mode are placed from the thumbs, so this comes after the loop.
    LayoutBandControls();
}

// Rewrites the icon of every action, which also clears the previous mark. Presets and custom
// profiles share one numbering, so at most one icon per list is checked, and an unknown number
// clears both.
void MyDialog::SetProfileChecked(int profileNumber)
{
    TuningGuarded("SetProfileChecked", [&] {
        const TuningCore &t = Tuning();
        const QIcon checked(QStringLiteral(":/images/check.png")), unchecked(QStringLiteral(":/images/uncheck.png"));
        for (int i = 0; i < t.presetActions.size(); ++i)
            if (QAction *a = t.presetActions.at(i))
                a->setIcon(i == profileNumber ? checked : unchecked);
        for (int i = 0; i < t.customActions.size(); ++i)
            if (QAction *a = t.customActions.at(i))
                a->setIcon(FactoryPresetCount + i == profileNumber ? checked : unchecked);
    });
}

void FillDefaultFloatingOffsets(int b, float *entry)
{
    // Bands count from 1. A 25 would spill into the next kind, as 540 + 25 is already OP of band
    // 1.
    if (b < 1 || b > 24)
        return;
    float *p = ProcessingParameters;
    // A band never floated before (639 + b clear) takes the full defaults where
    // the profile has none; one that floated keeps its own, bar a zero expansion
    // or noise offset.
    const bool fresh = p[639 + b] == 0;
    // Without an entry each stored offset counts as 0, so a fresh band gets the full defaults.
    auto entryValue = [&](int id) { return entry ? entry[id] : 0.0f; };
    auto fill = [&](int id, float value) {
        // The value goes to the profile and the block alike, so the thumbs and a later save agree.
        if (entry)
            entry[id] = value;
        p[id] = value;
    };
    if (entryValue(516 + b) == 0 && fresh)
        fill(516 + b, 22);
    if (entryValue(540 + b) == 0 && fresh)
        fill(540 + b, 11);
    // A fresh band gets -11 if the profile has no offset. One that floated before gets -2, and
    // only if its offset is 0.
    if (entryValue(588 + b) == 0 && fresh)
        fill(588 + b, -11);
    else if (p[588 + b] == 0 && !fresh)
        fill(588 + b, -2);
    // Uses the expansion offset as just settled above, so the order matters. For a band that
    // floated before with both at 0, expansion becomes -2, which is above -3.5, and noise becomes
    // -3.5. With expansion at -5 the noise offset stays 0.
    if (entryValue(612 + b) == 0 && fresh)
        fill(612 + b, -22);
    else if (p[612 + b] == 0 && !fresh && p[588 + b] > -3.5f)
        fill(612 + b, -3.5f);
}

// Returns the stored values themselves, so writing through the pointer changes the profile. It is
// null when no valid profile is shown, and it must not be kept, because growing the table can move
// the entries.
float *ShownProfileParameters()
{
    TuningCore &t = Tuning();
    QVector<ProfileEntry> *table = t.shown == TuningCore::Shown::Custom    ? &t.entries
                                   : t.shown == TuningCore::Shown::Factory ? &t.factoryPresets
                                                                           : nullptr;
    if (!table || t.shownIndex < 0 || t.shownIndex >= table->size())
        return nullptr;
    return (*table)[t.shownIndex].values.data();
}
