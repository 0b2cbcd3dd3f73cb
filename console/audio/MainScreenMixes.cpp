// Talkback pan and level, the call page's on-air delay and microphone mix, the
// folding of the page's device groups and the page's level meters. Nothing here
// reaches the engine: the values are kept in the audio settings.
//
// The talkback pan direction is kept as 0 left, 1 centre, 2 right; the pan
// slider shows it as its positions 1 to 3.

#include "MainForm.h"
#include "MainScreen.h"

#include "AudioSlots.h"
#include "CVUMeter.h"
#include "CallLines.h"
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "ContactRowWidgets.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

using namespace AudioSlots;

namespace {

const char *const PanNames[] = {"Left", "Center", "Right"};

bool IsPanPosition(int position) { return position >= 1 && position <= 3; }

// A device group of the call page folded to its title or opened again.
struct GroupFold {
    int &collapsed;
    QGroupBox *group;
    QToolButton *button;
    QList<QWidget *> contents;
};

void Fold(const CallPage *page, GroupFold g, bool fixedWhenOpen, int openHeight, QWidget *onlyWhen = nullptr,
          bool showIt = false)
{
    if (!g.group)
        return;
    const bool collapse = g.collapsed == 0;
    for (QWidget *w : g.contents) {
        if (w)
            w->setVisible(!collapse && (w != onlyWhen || showIt) && !page->KeepsHidden(w));
    }
    if (collapse) {
        // An opening that fixed the height also raised the floor: a fold takes
        // both down, or the group keeps its open height as an empty box.
        g.group->setMinimumHeight(0);
        g.group->setMaximumHeight(13);
    } else if (fixedWhenOpen)
        g.group->setFixedHeight(openHeight);
    else
        g.group->setMaximumHeight(openHeight);
    g.collapsed = collapse ? 1 : 0;
    if (g.button)
        g.button->setIcon(QIcon(collapse ? QStringLiteral(":/ORVI/Images/expand.png")
                                         : QStringLiteral(":/ORVI/Images/collapse.png")));
}

}

void MainScreen::SetTalkbackPANLeft() { if (sender()) RestoreTalkbackPanDirection(1); }
void MainScreen::SetTalkbackPANCenter() { if (sender()) RestoreTalkbackPanDirection(2); }
void MainScreen::SetTalkbackPANRight() { if (sender()) RestoreTalkbackPanDirection(3); }

void MainScreen::RestoreTalkbackPanDirection(int position)
{
    if (CallLines::Count() <= 0 || !PanSlider)
        return;
    {
        const QSignalBlocker quiet(PanSlider);
        PanSlider->setValue(position);
    }
    if (IsPanPosition(position))
        PanSlider->setToolTip(QLatin1String(PanNames[position - 1]));
    WithSettings(this, [position](AudioSettings &s) { Update(s.Talkback.PanDirection, position - 1); });
}

void MainScreen::SetTalkbackPanSlider(int value)
{
    QSlider *slider = qobject_cast<QSlider *>(sender());
    if (!slider || CallLines::Count() <= 0)
        return;
    // A click anywhere on the slider jumps to the position under the pointer;
    // the move runs this slot again with that position.
    const int target = ClickedValue(slider, value, ClickScale::Pan);
    if (target != value) {
        slider->setValue(target);
        return;
    }
    if (IsPanPosition(value))
        slider->setToolTip(QLatin1String(PanNames[value - 1]));
    WithSettings(this, [value](AudioSettings &s) { Update(s.Talkback.PanDirection, value - 1); });
}

void MainScreen::SetTalkbackVolume(int value)
{
    QSlider *slider = qobject_cast<QSlider *>(sender());
    if (!slider)
        return;
    const int target = ClickedValue(slider, value, ClickScale::Level);
    if (target != value) {
        slider->setValue(target);
        return;
    }
    slider->setToolTip(Percent(value));
    WithSettings(this, [value](AudioSettings &s) { Update(s.Talkback.PanLevel, value); });
}

void MainScreen::RestoreTalkbackPanLevel(int level)
{
    QSlider *slider = g_MainForm.m_pMixOutputTalkbackSlider;
    if (CallLines::Count() <= 0 || !slider)
        return;
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(level);
    }
    slider->setToolTip(Percent(level));
    WithSettings(this, [level](AudioSettings &s) { Update(s.Talkback.PanLevel, level); });
}

void MainScreen::OnDelayOnAir(int state)
{
    const CallPage *page = CallLines::CurrentLinePage();
    if (!page)
        return;
    const bool on = state == Qt::Checked;
    if (page->m_pOnAirDelaySlider)
        page->m_pOnAirDelaySlider->setEnabled(on);
    if (page->m_pBleepButton)
        page->m_pBleepButton->setEnabled(on);
    if (CallLines::CurrentName())
        WithSettings(this, [on](AudioSettings &s) { Update(s.OnAir.DelayOn, on); });
}

void MainScreen::SetOnAirDelay()
{
    QSlider *slider = qobject_cast<QSlider *>(sender());
    if (!slider)
        return;
    const int seconds = slider->value();
    slider->setToolTip(QString::number(seconds) + " secs");
    if (CallLines::CurrentName())
        WithSettings(this, [seconds](AudioSettings &s) { Update(s.OnAir.DelayValue, seconds); });
}

void MainScreen::SetMicWithMonitor(int state)
{
    const CallPage *page = CallLines::CurrentLinePage();
    if (!page)
        return;
    const bool on = state == Qt::Checked;
    // A host page keeps its layout; a participant page makes room for the mix level.
    if (!page->m_bHostMode && page->m_pMicMixSlider && page->m_pOnAirVolumeSlider) {
        page->m_pMicMixSlider->setVisible(on);
        page->m_pOnAirVolumeSlider->setFixedSize(on ? 80 : 130, 19);
    }
    WithSettings(this, [on](AudioSettings &s) { Update(s.Monitoring.MicMix, on); });
}

void MainScreen::SetMicWithOnAir(int state)
{
    WithSettings(this, [state](AudioSettings &s) { Update(s.OnAir.MicMix, state == Qt::Checked); });
}

void MainScreen::SetOnAirMicMixLevel()
{
    if (QSlider *slider = qobject_cast<QSlider *>(sender()))
        slider->setToolTip(QString::number(slider->value() * 10) + " %");
}

void MainScreen::ExpandCollapseOnAirDisplayPanel()
{
    CallPage *p = CallLines::ShownPage();
    if (!p)
        return;
    Fold(p, {p->m_nOnAirCollapsed, p->m_pOnAirGroup, p->qOnAIrMinimizeTbfirst,
          {p->m_pOnAirMeter, p->m_pOnAirDeviceCombo, p->m_pOnAirLevelLabel, p->m_pOnAirSpeakerButton,
           p->m_pOnAirVolumeSlider, p->m_pOnAirMixMicCheck, p->m_pOnAirDelayLabel, p->m_pOnAirDelayCheck,
           p->m_pOnAirDelaySlider, p->m_pBleepButton}},
         true, 85);
}

void MainScreen::ExpandCollapseTalkbackDisplayPanel()
{
    CallPage *p = CallLines::ShownPage();
    if (!p)
        return;
    // The report time shows only while a report or playlist is the source.
    const int source = p->m_pInputSource2Combo ? p->m_pInputSource2Combo->currentIndex() : 0;
    Fold(p, {p->m_nInputSource2Collapsed, p->m_pInputSource2Group, p->qOpenedTalkbackDisplayMinimizeTbfirst,
          {p->m_pInputSource2Meter, p->m_pInputSource2Combo, p->m_pReportTimeLabel, p->m_pInputSource2FaderLabel,
           p->m_pInputSource2SpeakerButton, p->m_pInputSource2VolumeSlider}},
         false, 60, p->m_pReportTimeLabel, source == 1 || source == 2);
}

void MainScreen::ExpandCollapseMonitoringDisplayPanel()
{
    CallPage *p = CallLines::ShownPage();
    if (!p)
        return;
    Fold(p, {p->m_nMonitoringCollapsed, p->m_pMonitoringGroup, p->qMonitoringDisplayMinimizeTbfirst,
          {p->m_pMonitoringMeter, p->m_pMonitoringDeviceCombo, p->m_pMonitoringLevelLabel,
           p->m_pMonitoringSpeakerButton, p->m_pMonitoringVolumeSlider, p->m_pMonitoringMixMicCheck}},
         true, 70);
}

// The engine has no command for either: a bleep or an RTP switch reads the line
// it would act on and changes nothing.
void MainScreen::ApplyBleepToCurrentCall(bool)
{
    const CallPage *page = CallLines::CurrentLinePage();
    const int line = CallLines::CurrentBackendIndex();
    const int delay = page && page->m_pOnAirDelaySlider ? page->m_pOnAirDelaySlider->value() : 0;
    Q_UNUSED(line)
    Q_UNUSED(delay)
}

void MainScreen::ToggleRTPSend(int)
{
    if (CallLines::Count() <= 0 || PhoneAreaView == 2 || !CallLines::CurrentTab())
        return;
    const int line = CallLines::CurrentBackendIndex();
    const bool host = CallLines::CurrentTab()->property("IsHost").toInt() != 0;
    Q_UNUSED(line)
    Q_UNUSED(host)
}

void MainScreen::CallVUMeters()
{
    const CallPage *page = CallLines::MirroredPage();
    if (!page)
        return;
    auto shows = [](const QComboBox *box) { return box && box->currentIndex() != 0; };
    if (page->m_pInputSource2Meter)
        page->m_pInputSource2Meter->SetLevel(shows(page->m_pInputSource2Combo) ? PolledLevel(1) : 0);
    if (page->m_pOnAirMeter)
        page->m_pOnAirMeter->SetLevel(PolledLevel(2));
    if (page->m_pMonitoringMeter)
        page->m_pMonitoringMeter->SetLevel(shows(page->m_pMonitoringDeviceCombo) ? PolledLevel(3) : 0);
    // Only the first participant's meter follows the call; it keeps its last
    // level once the participant is no longer connected.
    const auto *first = page->m_pParticipantsTable
                            ? dynamic_cast<ConferenceParticipantWidget *>(page->m_pParticipantsTable->cellWidget(0, 0))
                            : nullptr;
    if (first && first->GetStatusLabel() && first->GetStatusLabel()->text() == QLatin1String("Connected")
        && first->GetVUMeter())
        first->GetVUMeter()->SetLevel(PolledLevel(4));
}
