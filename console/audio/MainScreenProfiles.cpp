// The console's processing profiles: a table of nine records held for the whole
// run, the processing panel's load and store of one record by parameter id, the
// factory file "CustomProfiles.jux" (working folder) and the copy written after
// every change, "NewCustomProfiles.jux" in the Temp folder. Nothing of a profile
// reaches the engine.
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CMsgBox.h"
#include "CPreProcessingPanel.h"
#include "CallLines.h"
#include "CallPage.h"
#include "Paths.h"
#include "ProcessingPanelControls.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSignalBlocker>

#include <array>
#include <cmath>

using namespace ProcessingPanelControls;

namespace {

// Parameter ids of a record.
enum : int {
    // These numbers index a record's Parameters directly, so renumbering one would make records
    // already saved load into the wrong controls.
    IdDrcDial = 2,
    IdWanrDial = 3,
    IdPacked = 16,
    IdDrcFirst = 32,           // to 37
    IdWanrOn = 61,
    IdConstantOn1 = 62,
    IdConstantOff1 = 63,
    IdDrcOn = 64,
    IdLoudnessOn = 70,
    IdRelease = 71,
    IdTarget = 72,
    IdGain = 73,
    IdNoise = 74,
    IdEqualizerOn = 75,
    IdEqualizerFirst = 76,     // bands 2 to 11: to 85
    IdStereoOn = 88,
    IdStereo = 89,
    IdConstantOff2 = 91,
    IdConstantOn2 = 92,
    IdProfileIndex = 93,
    IdPreGain = 95,
    IdAttackTime = 100,
    IdOpFirst = 101,
    IdExpansionFirst = 111,
    IdCompressionFirst = 121,
    IdLimitFirst = 131,
    IdNoiseFirst = 141,
    IdAttackFirst = 151,
    IdReleaseFirst = 161,
    IdMasterFloatingLock = 173,
    IdMasterLock = 174,
    IdSpeed = 175,
    IdCouplingFirst = 189,
    IdFloatingFirst = 201,
};

// Load and save both walk this table, so a row keeps the same ids in both directions. Band b of a
// row sits at first + b: band index 2 of the limit row is 131 + 2 = 133.
constexpr std::array<std::pair<BandRow, int>, 5> kThresholdIds = {{{BandRow::Op, IdOpFirst},
                                                                   {BandRow::Expansion, IdExpansionFirst},
                                                                   {BandRow::Compression, IdCompressionFirst},
                                                                   {BandRow::Limit, IdLimitFirst},
                                                                   {BandRow::Noise, IdNoiseFirst}}};

// A stored flag is set when its value cut to an integer is 1.
bool IsSet(float value)
{
    // 1.0 and 1.7 count as set, 0.99 and 2.0 do not; NaN and infinity read as clear.
    return std::isfinite(value) && std::trunc(value) == 1.0f;
}

float Flag(const QAbstractButton *box)
{
    return box->isChecked() ? 1.0f : 0.0f;
}

float Fraction(const QAbstractSlider *slider)
{
    // The inverse of StoredPosition: position 53 is stored as 0.53 and loads back as 53.
    return float(slider->value()) / 100.0f;
}

// The loudness sliders with their ids and displays, in the order they are stored.
struct LoudnessControl {
    // Member pointers rather than widget pointers, so one constant table serves whichever panel it
    // is applied to with p->*.
    QSlider *Ui_qPreProcessingDialog::*slider;
    int id;
    QString (*text)(int);
    QLabel *Ui_qPreProcessingDialog::*label;
};
const std::array<LoudnessControl, 5> kLoudness = {{
    {&Ui_qPreProcessingDialog::qRelTimelSlider, IdRelease, &ReleaseTimeText, &Ui_qPreProcessingDialog::qRelSlider1Label},
    {&Ui_qPreProcessingDialog::qAtkTimeSlider, IdAttackTime, &AttackTimeText, &Ui_qPreProcessingDialog::qAtkSlider2Label},
    {&Ui_qPreProcessingDialog::qTargetSlider, IdTarget, &TargetText, &Ui_qPreProcessingDialog::qTargetSlider3Label},
    {&Ui_qPreProcessingDialog::qGainSlider, IdGain, &GainText, &Ui_qPreProcessingDialog::qGainSlider4Label},
    {&Ui_qPreProcessingDialog::qNoiseSlider, IdNoise, &NoiseText, &Ui_qPreProcessingDialog::qNoiseSlider5Label},
}};

// Id of equaliser slider i (0 the pre-gain, 1 to 10 the bands).
int EqualizerId(int i)
{
    // The pre-gain's id lies outside the run of band ids: i = 0 gives 95, i = 1 gives 76 and i =
    // 10 gives 85.
    return i == 0 ? IdPreGain : IdEqualizerFirst + i - 1;
}

}

// Copies one record into the panel found from the signal's sender and into BandState. Only the DRC
// dial and the threshold sliders are set with their signals blocked; the other setters let
// connected slots run midway, so the order of the steps matters.
void MainScreen::LoadPreProcessingProfile(int index)
{
    CPreProcessingPanel *p = CPreProcessingPanel::Holding(sender());
    CallPage *page = CallLines::ShownPage();
    // An index of -1, a combo box with no entry chosen, changes nothing, not even the entry the
    // page remembers.
    if (index == -1 || !p || !page)
        return;
    const int record = p->RecordOfEntry(index);
    if (record < 0)
        return;
    const float *v = Profiles.Records[record].Parameters;
    // The page keeps the combo box entry, not the record number, because LoadDefaultProfiles puts
    // it back into the combo box.
    page->ProfileIndex = index;

    p->qLoudControlCb->setChecked(IsSet(v[IdLoudnessOn]));
    for (const LoudnessControl &c : kLoudness)
        (p->*c.slider)->setValue(StoredPosition(v[c.id]));
    // A second pass reads each position back: a slider limits a value to its range, so the text
    // shows where it stands rather than what the record asked for.
    for (const LoudnessControl &c : kLoudness) {
        const QString text = c.text((p->*c.slider)->value());
        (p->*c.slider)->setToolTip(text);
        (p->*c.label)->setText(text);
    }

    // The pre-gain first: its shift runs, then the bands take the record's values.
    p->qEqualizerCheckBox->setChecked(IsSet(v[IdEqualizerOn]));
    const auto eq = EqualizerSliders(p);
    for (int i = 0; i < 11; ++i)
        eq[i]->setValue(StoredPosition(v[EqualizerId(i)]));
    // The tool tips use the stored fraction itself, not the slider's whole step: 0.53 becomes 53
    // and shows 0.3 dB.
    for (int i = 0; i < 11; ++i)
        eq[i]->setToolTip(EqualizerText(double(v[EqualizerId(i)]) * 100));

    p->qDrcDialCB->setChecked(IsSet(v[IdDrcOn]));
    const auto drc = DrcSliders(p);
    for (int i = 0; i < 6; ++i)
        drc[i]->setValue(StoredPosition(v[IdDrcFirst + i]));
    {
        const QSignalBlocker block(p->qDrcDial);
        p->qDrcDial->setValue(StoredPosition(v[IdDrcDial]));
    }
    // Rounds down to a step of 5: a dial at 53 gives 53 - 3 = 50. The dial's signals were blocked
    // above, so the page's value is set here by hand.
    page->DrcDialValue = p->qDrcDial->value() - p->qDrcDial->value() % 5;

    p->qWanrDialCB->setChecked(IsSet(v[IdWanrOn]));
    p->qWanrDial->setValue(StoredPosition(v[IdWanrDial]));
    p->qStereoProcessCB->setChecked(IsSet(v[IdStereoOn]));
    p->qStereoSlider->setValue(StoredPosition(v[IdStereo]));
    p->qStereoSlider->setToolTip(StereoText(double(v[IdStereo])));

    // Locks: everything enabled, then what the stored locks hold.
    SetLocksEnabled(p, true);
    const bool masterFloating = IsSet(v[IdMasterFloatingLock]);
    p->qMasterFloatLockCb->setChecked(masterFloating);
    // The band loop below disables but does not enable, so it cannot undo this.
    if (masterFloating)
        SetLocksEnabled(p, false);
    p->qOpLockCb->setChecked(IsSet(v[IdMasterLock]));
    for (int b = 0; b < ProcessingBandCount; ++b) {
        const Band band = BandOf(p, b);
        const bool floating = IsSet(v[IdFloatingFirst + b]);
        band.floatLock->setChecked(floating);
        if (floating) {
            band.coupling->setChecked(true);
            // The last argument leaves the floating lock box as it is; unless the master floating
            // lock disabled it, the operator can still release the band.
            SetBandEnabled(band, false, false);
        }
    }
    // Runs after the floating pass, which ticks the coupling box of a floating band, so the last
    // value set on each box is the record's own.
    for (int b = 0; b < ProcessingBandCount; ++b) {
        const bool coupled = IsSet(v[IdCouplingFirst + b]);
        BandState.CoupleLockValues[b] = coupled ? 1.0f : 0.0f;
        BandOf(p, b).coupling->setChecked(coupled);
    }

    for (const auto &[row, first] : kThresholdIds)
        for (int b = 0; b < ProcessingBandCount; ++b) {
            // BandState takes the exact record value here; the slider further down gets only the
            // nearest step below it.
            ValuesOf(BandState, row)[b] = v[first + b];
            ThresholdSlider(BandOf(p, b), row)->setToolTip(ThresholdText(v[first + b]));
        }
    for (int b = 0; b < ProcessingBandCount; ++b) {
        BandState.AttackValues[b] = v[IdAttackFirst + b];
        BandState.ReleaseValues[b] = v[IdReleaseFirst + b];
    }

    // Converting NaN or infinity to int is undefined, so both read as speed 0.
    const int speed = int(std::trunc(std::isfinite(v[IdSpeed]) ? v[IdSpeed] : 0.0f));
    // An index past the last entry, or the -1 that a save stores when no speed is chosen, leaves
    // the combo box as it stands.
    if (speed >= 0 && speed < p->qSpeedCB->count())
        p->qSpeedCB->setCurrentIndex(speed);

    // Undoes a = 1 + 2x and r = 10 + 90x: a = 2 and r = 55 both give x = 0.5, position 50.
    for (int b = 0; b < ProcessingBandCount; ++b) {
        const Band band = BandOf(p, b);
        band.attack->setValue(StoredPosition((double(v[IdAttackFirst + b]) - 1) * 0.5));
        band.release->setValue(StoredPosition((double(v[IdReleaseFirst + b]) - 10) / 90));
    }
    for (const auto &[row, first] : kThresholdIds)
        for (int b = 0; b < ProcessingBandCount; ++b) {
            QSlider *slider = ThresholdSlider(BandOf(p, b), row);
            // A slider step is a hundredth of the scale: 12100 in the first operating point band
            // is 50.4 steps of 240 and lands on 50, which stands for 12000. Blocked signals keep a
            // connected slot from carrying that rounding into BandState.
            const QSignalBlocker block(slider);
            slider->setValue(BandPosition(row, b, v[first + b]));
        }
}

// Gathers the panel into the chosen entry's record, then writes the whole table out. Flags and
// most fractions come from the widgets, but thresholds, attack and release come from BandState,
// which must be current before this runs.
void MainScreen::SavePreProcessingParams()
{
    CPreProcessingPanel *p = CPreProcessingPanel::Holding(sender());
    CallPage *page = CallLines::ShownPage();
    if (!p || !page)
        return;
    // No profile chosen: there is no record to store into.
    const int index = p->qDrcProfileNameCB->currentIndex();
    const int record = p->RecordOfEntry(index);
    if (record < 0)
        return;
    float *v = Profiles.Records[record].Parameters;

    v[IdProfileIndex] = float(record);
    v[IdLoudnessOn] = Flag(p->qLoudControlCb);
    // With loudness off the record keeps its five earlier fractions; the equaliser, DRC and stereo
    // values are stored whether or not their boxes are ticked.
    if (p->qLoudControlCb->isChecked())
        for (const LoudnessControl &c : kLoudness)
            v[c.id] = Fraction(p->*c.slider);
    v[IdEqualizerOn] = Flag(p->qEqualizerCheckBox);
    const auto eq = EqualizerSliders(p);
    for (int i = 0; i < 11; ++i)
        v[EqualizerId(i)] = Fraction(eq[i]);
    v[IdDrcOn] = Flag(p->qDrcDialCB);
    const auto drc = DrcSliders(p);
    for (int i = 0; i < 6; ++i)
        v[IdDrcFirst + i] = Fraction(drc[i]);
    page->ProfileIndex = index;
    v[IdDrcDial] = Fraction(p->qDrcDial);
    v[IdWanrOn] = Flag(p->qWanrDialCB);
    v[IdWanrDial] = Fraction(p->qWanrDial);
    v[IdStereoOn] = Flag(p->qStereoProcessCB);
    v[IdStereo] = Fraction(p->qStereoSlider);
    // These four values are the same in every save, and LoadPreProcessingProfile does not read
    // them.
    v[IdConstantOn1] = 1.0f;
    v[IdConstantOff1] = 0.0f;
    v[IdConstantOff2] = 0.0f;
    v[IdConstantOn2] = 1.0f;
    v[IdMasterLock] = Flag(p->qOpLockCb);
    v[IdMasterFloatingLock] = Flag(p->qMasterFloatLockCb);
    v[IdSpeed] = float(p->qSpeedCB->currentIndex());
    for (int b = 0; b < ProcessingBandCount; ++b)
        v[IdFloatingFirst + b] = Flag(BandOf(p, b).floatLock);
    for (int b = 0; b < ProcessingBandCount; ++b)
        v[IdCouplingFirst + b] = Flag(BandOf(p, b).coupling);
    for (int b = 0; b < ProcessingBandCount; ++b) {
        v[IdAttackFirst + b] = BandState.AttackValues[b];
        v[IdReleaseFirst + b] = BandState.ReleaseValues[b];
    }
    // Taken from BandState and not from the sliders, so a threshold between two slider steps is
    // not rounded by a save.
    for (const auto &[row, first] : kThresholdIds)
        for (int b = 0; b < ProcessingBandCount; ++b)
            v[first + b] = ValuesOf(BandState, row)[b];

    WriteNewProfileFile();
    // The packed form the manager writes into id 16 is converted for the
    // transmitter end; the file takes it with the next write.
    if (m_nStlTransmitter)
        v[IdPacked] = ConvertPackedId16(v[IdPacked]);
}

// After confirmation the table is replaced, the copy written and the entry chosen again, in that
// order, so the reload sees the new records. If the factory file cannot be used, the later steps
// still run on the unchanged table.
void MainScreen::LoadDefaultProfiles()
{
    CMsgBox box("Yes_No", "All the Profile changes will be lost. Do you want to Continue?");
    if (box.result != 1)
        return;
    CPreProcessingPanel *p = CPreProcessingPanel::Holding(sender());
    if (!p)
        return;
    ReadProfileFile(QStringLiteral("CustomProfiles.jux"));
    WriteNewProfileFile();
    if (CallPage *page = CallLines::ShownPage()) {
        const int remembered = page->ProfileIndex;
        // QComboBox signals a change only when the index differs, so the box is cleared first;
        // setting the same entry directly would not trigger a reload.
        p->qDrcProfileNameCB->setCurrentIndex(-1);
        p->qDrcProfileNameCB->setCurrentIndex(remembered);
    }
}

// The table is touched only after the whole file has parsed, so a bad file cannot leave it half
// replaced. A file that cannot be opened is passed over silently; one that does not parse is
// reported.
void MainScreen::ReadProfileFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Never more than a whole table and one byte: enough to tell an oversized file.
    const QByteArray bytes = file.read(4 + qint64(ProfileSlots) * ProfileRecordBytes + 1);
    QString why;
    const std::optional<QVector<ProfileRecord>> records = ParseProfileFile(bytes, &why);
    if (!records) {
        CMsgBox box("Information", QStringLiteral("The profile file %1 cannot be used: %2. The profiles are unchanged.")
                                       .arg(QFileInfo(path).fileName(), why));
        return;
    }
    // Slots past the new count keep their former contents. The loop has no bound of its own and
    // depends on ParseProfileFile returning no more records than the table holds.
    Profiles.ProfileCount = records->size();
    for (int i = 0; i < records->size(); ++i)
        Profiles.Records[i] = records->at(i);
}

void MainScreen::WriteNewProfileFile()
{
    // QSaveFile replaces the target only at commit, so a failed write leaves the previous copy
    // whole. No separator is added, so the folder text has to end in one.
    QSaveFile file(Paths::tempFolder() + QStringLiteral("NewCustomProfiles.jux"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(ProfileFileBytes(Profiles));
    file.commit();
}
