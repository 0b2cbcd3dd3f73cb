// The processing panel: opening and closing, the value displays of its sliders,
// the equaliser's pre-gain, the DRC dial, the extension and the six-band
// dynamics with their limits and locks. Nothing here reaches the engine.
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CPreProcessingPanel.h"
#include "CallLines.h"
#include "CallPage.h"
#include "DialogSeam.h"
#include "ProcessingPanelControls.h"

#include <QBitmap>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <array>

using namespace ProcessingPanelControls;

void MainScreen::SetAudioParams()
{
    CallPage *page = CallLines::ShownPage();
    // With a page shown, its pre-process box must exist and be ticked; with no page the panel
    // opens regardless.
    if (page && !(page->m_pPreProcessCheck && page->m_pPreProcessCheck->isChecked()))
        return;
    OpenProcessingPanel();
}

void MainScreen::SetPreProcessingAudioParams()
{
    CallPage *page = CallLines::ShownPage();
    if (!page)
        return;
    // Ticks the box first, where SetAudioParams would turn back. A page without the box still gets
    // the panel.
    if (page->m_pPreProcessCheck && !page->m_pPreProcessCheck->isChecked())
        page->m_pPreProcessCheck->setChecked(true);
    OpenProcessingPanel();
}

void MainScreen::OpenProcessingPanel()
{
    CallPage *page = CallLines::ShownPage();
    // Profiles are handed over only when a page is shown. The QPointer turns null once the panel
    // is deleted, which the end of this method relies on.
    QPointer<CPreProcessingPanel> panel = new CPreProcessingPanel(page ? &Profiles : nullptr);
    CPreProcessingPanel *p = panel;

    connect(p->qCancelBtn, &QPushButton::clicked, this, &MainScreen::CloseProcessingPanel, Qt::DirectConnection);
    connect(p->qLoadDefaultProfileBtn, &QPushButton::clicked, this, &MainScreen::LoadDefaultProfiles,
            Qt::DirectConnection);
    connect(p->qApplyBtn, &QPushButton::clicked, this, &MainScreen::SavePreProcessingParams, Qt::DirectConnection);
    connect(p->qRelTimelSlider, &QSlider::valueChanged, this, &MainScreen::SetRelSlider);
    connect(p->qAtkTimeSlider, &QSlider::valueChanged, this, &MainScreen::SetAtkSlider);
    connect(p->qTargetSlider, &QSlider::valueChanged, this, &MainScreen::SetTargetSlider);
    connect(p->qGainSlider, &QSlider::valueChanged, this, &MainScreen::SetGainSlider);
    connect(p->qNoiseSlider, &QSlider::valueChanged, this, &MainScreen::SetNoiseSlider);
    connect(p->qResetBtn, &QPushButton::clicked, this, &MainScreen::ResetEqualizerParams);
    // Entry i must match slider i of EqualizerSliders. Entry 0 is the pre-gain, whose slot moves
    // the other ten; entries 1 to 10 only show a value.
    const std::array<void (MainScreen::*)(), 11> equalizer = {
        &MainScreen::SetEqualizerSlider1, &MainScreen::SetEqualizerSlider2,  &MainScreen::SetEqualizerSlider3,
        &MainScreen::SetEqualizerSlider4, &MainScreen::SetEqualizerSlider5,  &MainScreen::SetEqualizerSlider6,
        &MainScreen::SetEqualizerSlider7, &MainScreen::SetEqualizerSlider8,  &MainScreen::SetEqualizerSlider9,
        &MainScreen::SetEqualizerSlider10, &MainScreen::SetEqualizerSlider11};
    const auto eq = EqualizerSliders(p);
    for (int i = 0; i < 11; ++i)
        connect(eq[i], &QSlider::valueChanged, this, equalizer[i]);
    const std::array<void (MainScreen::*)(), 6> drc = {&MainScreen::SetDrcSlider1, &MainScreen::SetDrcSlider2,
                                                       &MainScreen::SetDrcSlider3, &MainScreen::SetDrcSlider4,
                                                       &MainScreen::SetDrcSlider5, &MainScreen::SetDrcSlider6};
    const auto drcSliders = DrcSliders(p);
    for (int i = 0; i < 6; ++i)
        connect(drcSliders[i], &QSlider::valueChanged, this, drc[i]);
    connect(p->qDrcDial, &QDial::valueChanged, this, &MainScreen::MoveAllDrcSlider);
    connect(p->qExtendedDrcTb, &QToolButton::clicked, this, &MainScreen::ExtendParamControl);
    connect(p->qMasterFloatLockCb, &QCheckBox::clicked, this, &MainScreen::ChangeMasterFloatingLockState);
    connect(p->qOpLockCb, &QCheckBox::clicked, this, &MainScreen::ChangeMasterLockState);
    for (int b = 0; b < ProcessingBandCount; ++b) {
        const Band band = BandOf(p, b);
        // setChecked does not emit clicked, so a lock slot that sets these boxes runs no other
        // lock slot and leaves CoupleLockValues alone. With toggled, a master lock would overwrite
        // the operator's choices.
        connect(band.floatLock, &QCheckBox::clicked, this, &MainScreen::ChangeFloatLockState);
        connect(band.coupling, &QCheckBox::clicked, this, &MainScreen::ChangeCoupleLockState);
        // The bands share one slot per row; BandIndexOf on the sender tells the slot which band
        // moved.
        connect(band.attack, &QSlider::valueChanged, this, &MainScreen::GetAttackSliderValues);
        connect(band.release, &QSlider::valueChanged, this, &MainScreen::GetReleaseSliderValues);
        connect(band.op, &QSlider::valueChanged, this, &MainScreen::GetOpSliderValues);
        connect(band.expansion, &QSlider::valueChanged, this, &MainScreen::GetExpansionThresholdValues);
        connect(band.compression, &QSlider::valueChanged, this, &MainScreen::GetCompressionThresholdValues);
        connect(band.limit, &QSlider::valueChanged, this, &MainScreen::GetLimitThresholdValues);
        connect(band.noise, &QSlider::valueChanged, this, &MainScreen::GetNoiseThresholdValues);
    }
    // Wired before the page's profile is chosen, since that choice reaches the loader through this
    // signal, which QComboBox emits only when the index changes.
    connect(p->qDrcProfileNameCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainScreen::LoadPreProcessingProfile);

    // Choosing the page's profile loads it; the stereo slider is wired only
    // afterwards, so the load does not run its display.
    if (page)
        p->qDrcProfileNameCB->setCurrentIndex(page->ProfileIndex);
    connect(p->qStereoSlider, &QSlider::valueChanged, this, &MainScreen::SetStereoSlider);

    // A Cancel click runs CloseProcessingPanel inside this call, and the panel may be deleted by
    // the time it returns. From here on only the QPointer may be used, not p.
    DialogSeam::exec(p);
    // Closed other than by Cancel (Escape, the window's close button): it goes too.
    if (panel)
        panel->deleteLater();
}

void MainScreen::CloseProcessingPanel()
{
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(sender());
    if (!panel)
        return;
    panel->close();
    // Deleted once its button's click has been delivered.
    panel->deleteLater();
}

// --- Value displays ------------------------------------------------------------

namespace {
void ShowLoudnessValue(QObject *sender, QString (*text)(int), QLabel *Ui_qPreProcessingDialog::*label)
{
    // The text is formatted once and used for both the tooltip and the label, so the two cannot
    // differ. The label is named by a pointer to a member of the form class; without a panel the
    // tooltip alone changes.
    auto *slider = qobject_cast<QSlider *>(sender);
    if (!slider)
        return;
    const QString shown = text(slider->value());
    slider->setToolTip(shown);
    if (CPreProcessingPanel *panel = CPreProcessingPanel::Holding(slider))
        (panel->*label)->setText(shown);
}

void ShowSliderValue(QObject *sender, const std::function<QString(int)> &text)
{
    if (auto *slider = qobject_cast<QSlider *>(sender))
        slider->setToolTip(text(slider->value()));
}

void ShowEqualizerValue(QObject *sender)
{
    ShowSliderValue(sender, [](int p) { return EqualizerText(p); });
}

void ShowDrcValue(QObject *sender)
{
    ShowSliderValue(sender, &DrcText);
}
}

// sender() is a protected member of QObject, so each slot calls it itself and passes the result to
// the free helper. The formatter and the label in a line must belong together.
void MainScreen::SetRelSlider() { ShowLoudnessValue(sender(), &ReleaseTimeText, &Ui_qPreProcessingDialog::qRelSlider1Label); }
void MainScreen::SetAtkSlider() { ShowLoudnessValue(sender(), &AttackTimeText, &Ui_qPreProcessingDialog::qAtkSlider2Label); }
void MainScreen::SetTargetSlider() { ShowLoudnessValue(sender(), &TargetText, &Ui_qPreProcessingDialog::qTargetSlider3Label); }
void MainScreen::SetGainSlider() { ShowLoudnessValue(sender(), &GainText, &Ui_qPreProcessingDialog::qGainSlider4Label); }
void MainScreen::SetNoiseSlider() { ShowLoudnessValue(sender(), &NoiseText, &Ui_qPreProcessingDialog::qNoiseSlider5Label); }
void MainScreen::SetEqualizerSlider2() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider3() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider4() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider5() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider6() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider7() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider8() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider9() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider10() { ShowEqualizerValue(sender()); }
void MainScreen::SetEqualizerSlider11() { ShowEqualizerValue(sender()); }
void MainScreen::SetDrcSlider1() { ShowDrcValue(sender()); }
void MainScreen::SetDrcSlider2() { ShowDrcValue(sender()); }
void MainScreen::SetDrcSlider3() { ShowDrcValue(sender()); }
void MainScreen::SetDrcSlider4() { ShowDrcValue(sender()); }
void MainScreen::SetDrcSlider5() { ShowDrcValue(sender()); }
void MainScreen::SetDrcSlider6() { ShowDrcValue(sender()); }

void MainScreen::SetStereoSlider()
{
    // StereoText takes a fraction of the travel: position 25 is passed as 0.25.
    ShowSliderValue(sender(), [](int p) { return StereoText(p / 100.0); });
}

// The pre-gain moves the ten bands with it, as long as none is at the end of
// its travel in the direction of the move.
void MainScreen::SetEqualizerSlider1()
{
    auto *master = qobject_cast<QSlider *>(sender());
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(master);
    CallPage *page = CallLines::ShownPage();
    if (!master || !panel || !page)
        return;
    // The old position is kept on the page, because the slider already holds the new one when the
    // signal comes.
    const int now = master->value(), before = page->EqMasterValue;
    // This also ends the nested run that setValue(before) starts below: the slider then equals
    // EqMasterValue again, and the "Limit Reached" tooltip stays.
    if (now == before)
        return;
    const auto eq = EqualizerSliders(panel);
    // A move down is blocked by a band at 0, a move up by one at 100; a band at the opposite end
    // does not block. With the pre-gain going from 50 to 45, a band at 100 is no hindrance and
    // goes to 95.
    const int end = now < before ? 0 : 100;
    if (std::any_of(eq.begin() + 1, eq.end(), [end](QSlider *s) { return s->value() == end; })) {
        master->setToolTip(QStringLiteral("Limit Reached"));
        master->setValue(before);
        return;
    }
    master->setToolTip(EqualizerText(now));
    page->EqMasterValue = now;
    // Each band takes the same difference: with the pre-gain going from 50 to 53, a band at 40
    // goes to 43, and its own slot refreshes its tooltip.
    for (auto it = eq.begin() + 1; it != eq.end(); ++it)
        (*it)->setValue((*it)->value() + now - before);
}

void MainScreen::ResetEqualizerParams()
{
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(sender());
    if (!panel)
        return;
    const auto eq = EqualizerSliders(panel);
    for (QSlider *s : eq)
        s->setValue(50);
    // The tooltips need a second pass after all the moves, because a setValue that changes a
    // slider runs its slot, and that slot writes a tooltip of its own.
    for (QSlider *s : eq)
        s->setToolTip(QStringLiteral("0.00dB"));
}

void MainScreen::MoveAllDrcSlider(int value)
{
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(sender());
    CallPage *page = CallLines::ShownPage();
    if (!panel || !page)
        return;
    // The dial works in steps of 5: with DrcDialValue at 30, a dial at 47 counts as 45 and moves
    // the sliders by 15. Between 45 and 49 the change is 0 and nothing moves.
    const int step = value - value % 5;
    const int change = step - page->DrcDialValue;
    page->DrcDialValue = step;
    // A move can pass only the end it heads for, so one bound is enough: 90 plus 15 stops at 100,
    // 10 minus 15 stops at 0.
    for (QSlider *s : DrcSliders(panel))
        s->setValue(change >= 0 ? std::min(100, s->value() + change) : std::max(0, s->value() + change));
}

void MainScreen::ExtendParamControl()
{
    auto *button = qobject_cast<QToolButton *>(sender());
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(button);
    if (!button || !panel)
        return;
    const bool open = button->isChecked();
    panel->qExtendedDrcFrame->setVisible(open);
    panel->setFixedWidth(open ? 467 : 222);
    button->setToolTip(open ? QStringLiteral("Hide Parameter Controls") : QStringLiteral("Expose Parameter Controls"));
    const QPixmap arrow(open ? QStringLiteral(":/ORVI/Images/LeftArrow.png") : QStringLiteral(":/ORVI/Images/RightArrow.png"));
    button->setIcon(QIcon(arrow));
    // The mask limits the button to the arrow's opaque shape, for drawing and for the mouse, so it
    // must be set anew whenever the picture changes.
    button->setMask(arrow.mask());
}

// --- Six-band dynamics -----------------------------------------------------------

namespace {
// Puts a band slider at its stored value without running its slot again.
void PlaceBandSlider(QSlider *slider, BandRow row, int band, float value)
{
    // Without the blocker setValue would emit valueChanged and run the band's slot again from
    // inside itself. Signals return when the blocker leaves scope. The tooltip is made from the
    // value itself, not from the whole-number position it is shown at.
    const QSignalBlocker block(slider);
    slider->setValue(BandPosition(row, band, value));
    slider->setToolTip(ThresholdText(value));
}

// A threshold row: the band's value follows its slider within the neighbouring
// thresholds, unless the band is coupled.
void MoveThreshold(ProcessingBandState &s, QObject *sender, BandRow row)
{
    auto *slider = qobject_cast<QSlider *>(sender);
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(slider);
    const int b = BandIndexOf(slider);
    if (!panel || b < 0)
        return;
    float *values = ValuesOf(s, row);
    // A coupled band skips the change, so the call at the end puts the slider back where the
    // stored value has it.
    if (!BandOf(panel, b).coupling->isChecked()) {
        const float v = BandValue(row, b, slider->value());
        values[b] = v;
        // The rows keep a rising order: noise, expansion, op, compression, limit. Noise has no
        // lower neighbour and limit no upper one, so those pointers are null and that side goes
        // untested.
        const float *lower = row == BandRow::Expansion     ? &s.NoiseValues[b]
                             : row == BandRow::Compression ? &s.OpValues[b]
                             : row == BandRow::Limit       ? &s.CompressionValues[b]
                                                           : nullptr;
        const float *upper = row == BandRow::Expansion     ? &s.OpValues[b]
                             : row == BandRow::Compression ? &s.LimitValues[b]
                             : row == BandRow::Noise       ? &s.ExpansionValues[b]
                                                           : nullptr;
        // Example for expansion, with noise at 2 and op at 6: a move to 8 is stored as 6, a move
        // to 1 as 2.
        if (lower && v < *lower)
            values[b] = *lower;
        else if (upper && v > *upper)
            values[b] = *upper;
    }
    PlaceBandSlider(slider, row, b, values[b]);
}
}

void MainScreen::GetExpansionThresholdValues() { MoveThreshold(BandState, sender(), BandRow::Expansion); }
void MainScreen::GetCompressionThresholdValues() { MoveThreshold(BandState, sender(), BandRow::Compression); }
void MainScreen::GetLimitThresholdValues() { MoveThreshold(BandState, sender(), BandRow::Limit); }
void MainScreen::GetNoiseThresholdValues() { MoveThreshold(BandState, sender(), BandRow::Noise); }

void MainScreen::GetOpSliderValues()
{
    auto *slider = qobject_cast<QSlider *>(sender());
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(slider);
    const int b = BandIndexOf(slider);
    if (!panel || b < 0)
        return;
    const Band band = BandOf(panel, b);
    ProcessingBandState &s = BandState;
    const bool coupled = band.coupling->isChecked();
    // Band 1 also stands still under the master lock while it is coupled.
    const bool frozen = band.floatLock->isChecked() || (b == 0 && panel->qOpLockCb->isChecked() && coupled);
    // When frozen, the stored value is untouched and the final PlaceBandSlider puts the slider
    // back.
    if (!frozen) {
        const float v = BandValue(BandRow::Op, b, slider->value());
        s.OpValues[b] = v;
        // Band 1 coupled is not held between its thresholds.
        if (!(b == 0 && coupled)) {
            // The same order MoveThreshold keeps, seen from the middle: with expansion at 2 and
            // compression at 6, a move to 9 is stored as 6.
            if (v < s.ExpansionValues[b])
                s.OpValues[b] = s.ExpansionValues[b];
            else if (v > s.CompressionValues[b])
                s.OpValues[b] = s.CompressionValues[b];
        }
        // This comes last because the limits above read thresholds that it sets to 0.
        if (coupled)
            ResetCoupledBandThresholds(panel, b);
    }
    PlaceBandSlider(slider, BandRow::Op, b, s.OpValues[b]);
}

void MainScreen::ResetCoupledBandThresholds(CPreProcessingPanel *panel, int band)
{
    const Band controls = BandOf(panel, band);
    // The op row is left out: its slider is the one being moved, and GetOpSliderValues places it
    // afterwards.
    const std::array<std::pair<BandRow, QSlider *>, 4> rows = {{{BandRow::Expansion, controls.expansion},
                                                                 {BandRow::Compression, controls.compression},
                                                                 {BandRow::Limit, controls.limit},
                                                                 {BandRow::Noise, controls.noise}}};
    for (const auto &[row, slider] : rows) {
        ValuesOf(BandState, row)[band] = 0.0f;
        PlaceBandSlider(slider, row, band, 0.0f);
    }
}

void MainScreen::GetAttackSliderValues()
{
    auto *slider = qobject_cast<QSlider *>(sender());
    const int b = BandIndexOf(slider);
    if (b < 0)
        return;
    // Maps positions 0 to 100 onto 1 to 3: position 50 gives 2.
    const float a = float(slider->value()) / 100.0f * 2 + 1;
    BandState.AttackValues[b] = a;
    slider->setToolTip(AttackValueText(a));
}

void MainScreen::GetReleaseSliderValues()
{
    auto *slider = qobject_cast<QSlider *>(sender());
    const int b = BandIndexOf(slider);
    if (b < 0)
        return;
    // Maps positions 0 to 100 onto 10 to 100: position 50 gives 55.
    const float r = float(slider->value()) / 100.0f * 90 + 10;
    BandState.ReleaseValues[b] = r;
    slider->setToolTip(ReleaseValueText(r));
}

// --- Locks -------------------------------------------------------------------------
// A coupling box has two states: whether it is checked (the threshold slots test
// that) and the operator's own choice in CoupleLockValues, which only a click on
// the box changes; releasing a lock returns each box to the operator's choice.

void MainScreen::ChangeCoupleLockState()
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    const int b = BandIndexOf(box);
    if (b < 0)
        return;
    // Stored as a float flag. The lock slots compare it with 0.0f exactly, which works here
    // because this slot writes only 1 or 0.
    BandState.CoupleLockValues[b] = box->isChecked() ? 1.0f : 0.0f;
}

void MainScreen::ChangeFloatLockState()
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(box);
    const int b = BandIndexOf(box);
    if (!panel || b < 0)
        return;
    const Band band = BandOf(panel, b);
    // Locking couples the band whatever the operator chose. Unlocking uncouples it only if that
    // choice was 0; with 1 the box is already checked and stays so.
    if (box->isChecked())
        band.coupling->setChecked(true);
    else if (BandState.CoupleLockValues[b] == 0.0f)
        band.coupling->setChecked(false);
    SetBandEnabled(band, !box->isChecked(), false);
}

void MainScreen::ChangeMasterFloatingLockState()
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(box);
    if (!panel)
        return;
    const bool locked = box->isChecked();
    for (int b = 0; b < ProcessingBandCount; ++b) {
        const Band band = BandOf(panel, b);
        // setChecked does not emit clicked, so ChangeFloatLockState is not run and this loop has
        // to set the coupling itself.
        band.floatLock->setChecked(locked);
        // Locking couples every band. On release, a band with a stored choice of 0 is cleared,
        // while one with a choice of 1 is passed over and stays coupled.
        if (locked || BandState.CoupleLockValues[b] == 0.0f)
            band.coupling->setChecked(locked);
    }
    SetLocksEnabled(panel, !locked);
}

void MainScreen::ChangeMasterLockState()
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    CPreProcessingPanel *panel = CPreProcessingPanel::Holding(box);
    if (!panel)
        return;
    for (int b = 0; b < ProcessingBandCount; ++b) {
        const Band band = BandOf(panel, b);
        // On release, a band whose floating lock is still on stays coupled; ChangeFloatLockState
        // clears it when that lock is released. While checked, this box is also read by
        // GetOpSliderValues to hold band 1 still.
        if (box->isChecked())
            band.coupling->setChecked(true);
        else if (BandState.CoupleLockValues[b] == 0.0f && !band.floatLock->isChecked())
            band.coupling->setChecked(false);
    }
}
