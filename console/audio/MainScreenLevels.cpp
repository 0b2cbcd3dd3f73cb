// Levels and mutes. The main input and output and the call page's on-air group
// reach the engine; input source 2 and the monitoring group are only kept.
// Sliders run 0 to 10 and are sent as they stand; a speaker button's "Mute" is
// the console's view of its path (1 muted).

#include "MainForm.h"
#include "MainScreen.h"

#include "AudioSlots.h"
#include "CallLines.h"
#include "CallPage.h"
#include "EngineCommand.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QComboBox>
#include <QMetaObject>
#include <QSlider>
#include <QThread>
#include <QToolButton>

using namespace AudioSlots;

namespace {

// The caller passes the path with its bracket still open and the note closes it: " Input
// Device1(Mic" with muted 1 becomes " Input Device1(Mic) speaker set mute".
QString SpeakerNote(const QString &path, int muted)
{
    return path + (muted ? ") speaker set mute \n" : ") speaker set on \n");
}

QString Input2Text(const CallPage *page)
{
    return page->m_pInputSource2Combo ? page->m_pInputSource2Combo->currentText() : QString();
}

bool Muted(const QToolButton *button)
{
    // A button whose "Mute" was never set gives an invalid QVariant, which toInt turns into 0, so
    // it counts as sounding.
    return button->property("Mute").toInt() != 0;
}

// A main level slider: sent and kept unless its path is muted, which keeps the
// level it had before the mute.
template <typename Store>
void MainLevel(MainScreen *w, QSlider *slider, const QToolButton *speaker, Store store,
               EngineCommand::Command (*command)(int), int line, const char *place, const QString &path)
{
    const int v = slider->value();
    slider->setToolTip(Percent(v));
    // The tooltip has already followed the slider here. Nothing more happens while muted, so the
    // record still holds the older level, which LevelMovedWhileMuted later compares.
    if (Muted(speaker))
        return;
    WithSettings(w, [&](AudioSettings &s) { store(s, v); });
    // The level is stored before it is sent, so a refused command leaves the new level in the
    // record and skips only the trace.
    if (EngineCommand::Send(command(v)).outcome == EngineCommand::Outcome::Refused)
        return;
    TraceVerbose(line, place, path + ") Volume set to " + QString::number(v) + '\n');
}

// A level moved while its path was muted reached neither the engine nor the
// record; once the path sounds again the slider's level must be sent.
template <typename Path>
bool LevelMovedWhileMuted(MainScreen *w, const QSlider *slider, Path AudioSettings::*path)
{
    // The path is chosen by member pointer, so one template serves both Input and OnAir. Only the
    // end positions are compared: a slider moved away and back again counts as not moved.
    bool moved = false;
    WithSettings(w, [&](AudioSettings &s) { moved = (s.*path).Volume != slider->value(); });
    return moved;
}

}

void MainScreen::SetInputDevice1Volume()
{
    MainLevel(this, g_MainForm.inputDev1VolSlider, g_MainForm.inputDev1SpeakerTb,
              [](AudioSettings &s, int v) { Update(s.Input.Volume, v); }, &EngineCommand::SetInputVolume, 33209,
              " -> in MainScreen::SetInputDevice1Volume()", " Input Device1(" + g_MainForm.audioDeviceCb->currentText());
}

void MainScreen::SetOutputDeviceVolume()
{
    MainLevel(this, g_MainForm.outputDevVolSlider, g_MainForm.outputDevSpeakerTb,
              [](AudioSettings &s, int v) { Update(s.OnAir.Volume, v); }, &EngineCommand::SetOutputVolume, 33580,
              " -> in MainScreen::SetOutputDeviceVolume()", " Output Device(" + g_MainForm.outputDeviceCb->currentText());
}

void MainScreen::SetInputDevice1Speaker()
{
    // The button is flipped first because MainLevel tests the same property: the volume call at
    // the end would return early if the button still said muted.
    const int muted = ToggleSpeaker(g_MainForm.inputDev1SpeakerTb);
    TraceVerbose(muted ? 33628 : 33609, " -> in MainScreen::SetInputDevice1Speaker()",
                 SpeakerNote(" Input Device1(" + g_MainForm.audioDeviceCb->currentText(), muted));
    WithSettings(this, [muted](AudioSettings &s) { Update(s.Input.Mute, muted); });
    // The engine flips its own mute: the command carries no state.
    EngineCommand::Send(EngineCommand::ToggleInputMute());
    // Example: the record holds 7, the path is muted and the slider goes to 4. On unmuting, 7
    // differs from 4, so SetInputDevice1Volume stores and sends 4. With an unmoved slider only the
    // mute toggle is sent.
    if (!muted && LevelMovedWhileMuted(this, g_MainForm.inputDev1VolSlider, &AudioSettings::Input))
        SetInputDevice1Volume();
}

void MainScreen::SetOutputDeviceSpeaker()
{
    const int muted = ToggleSpeaker(g_MainForm.outputDevSpeakerTb);
    TraceVerbose(muted ? 33717 : 33699, " -> in MainScreen::SetOutputDeviceSpeaker()",
                 SpeakerNote(" Output Device(" + g_MainForm.outputDeviceCb->currentText(), muted));
    WithSettings(this, [muted](AudioSettings &s) { Update(s.OnAir.Mute, muted); });
    // Like the input's, this command takes no state, so it has to go out once for each flip of the
    // button; an extra or dropped one would leave engine and button opposed.
    EngineCommand::Send(EngineCommand::ToggleOutputMute());
    if (!muted && LevelMovedWhileMuted(this, g_MainForm.outputDevVolSlider, &AudioSettings::OnAir))
        SetOutputDeviceVolume();
}

void MainScreen::SetInputDevice2Volume()
{
    const CallPage *page = CallLines::Count() > 0 ? CallLines::CurrentLinePage() : nullptr;
    if (!page || !page->m_pInputSource2VolumeSlider)
        return;
    QSlider *slider = page->m_pInputSource2VolumeSlider;
    const int v = slider->value();
    slider->setToolTip(Percent(v));
    // There is no mute test here, unlike in MainLevel: the level is stored even while the input is
    // muted, so unmuting has nothing to catch up.
    WithSettings(this, [v](AudioSettings &s) { Update(s.MixInput.Volume, v); });
    TraceVerbose(33513, " -> in MainScreen::SetInputDevice2Volume()",
                 " Input Device2(" + Input2Text(page) + ") Volume set to " + QString::number(v) + '\n');
}

void MainScreen::SetInputDevice2Speaker()
{
    const CallPage *page = CallLines::Count() > 0 ? CallLines::CurrentLinePage() : nullptr;
    if (!page || !page->m_pInputSource2SpeakerButton)
        return;
    const int muted = ToggleSpeaker(page->m_pInputSource2SpeakerButton);
    TraceVerbose(muted ? 33813 : 33795, " -> in MainScreen::SetInputDevice2Speaker()",
                 SpeakerNote(" Input Device2(" + Input2Text(page), muted));
    WithSettings(this, [muted](AudioSettings &s) { Update(s.MixInput.Mute, muted); });
}

void MainScreen::SetMonitoringVolume()
{
    QSlider *slider = qobject_cast<QSlider *>(sender());
    const CallPage *page = CallLines::ShownPage();
    // sender() is null on a direct call, so this works only as the slot of a slider. The page's
    // "CallPage" property must also read "1".
    if (!slider || !page || page->property("CallPage").toString() != QLatin1String("1"))
        return;
    const int v = slider->value();
    slider->setToolTip(Percent(v));
    TraceMonitoringVolume(v);
    // Stored under OnAir, the record SetOutputDeviceVolume also writes, so the later of the two
    // moves is the level kept.
    WithSettings(this, [v](AudioSettings &s) { Update(s.OnAir.Volume, v); });
    // Sent also while the group is muted: the engine keeps level and mute apart.
    EngineCommand::Send(EngineCommand::SetMonitoringVolume(v));
}

void MainScreen::SetMonitoringSpeaker()
{
    QToolButton *button = qobject_cast<QToolButton *>(sender());
    if (!button || !CallLines::ShownPage())
        return;
    const int muted = ToggleSpeaker(button);
    TraceMonitoringSpeaker(muted);
    WithSettings(this, [muted](AudioSettings &s) { Update(s.OnAir.Mute, muted); });
    // This command carries the state, as sounding rather than muted: muted 1 sends false.
    EngineCommand::Send(EngineCommand::SetMonitoringSpeaker(!muted));
}

void MainScreen::SetOnAirVolume()
{
    QSlider *slider = qobject_cast<QSlider *>(sender());
    const CallPage *page = CallLines::ShownPage();
    if (!slider || !page || !page->m_pMonitoringSpeakerButton)
        return;
    const int v = slider->value();
    slider->setToolTip(Percent(v));
    TraceVerbose(4732, " -> in MainScreen::SetOnAirVolume()", " on air speaker set to volume " + QString::number(v) + '\n');
    WithSettings(this, [v](AudioSettings &s) { Update(s.Monitoring.Volume, v); });
}

void MainScreen::SetOnAirSpeaker()
{
    QToolButton *button = qobject_cast<QToolButton *>(sender());
    if (!button || !CallLines::ShownPage())
        return;
    const int muted = ToggleSpeaker(button);
    TraceVerbose(muted ? 4519 : 4501, " -> in MainScreen::SetOnAirSpeaker()",
                 muted ? " on air speaker set to mute\n" : " on air speaker set on\n");
    WithSettings(this, [muted](AudioSettings &s) { Update(s.Monitoring.Mute, muted); });
}

void MainScreen::ParticipantPacketDelaySlider(int count)
{
    // The playlist player calls this from its own thread.
    if (QThread::currentThread() != thread()) {
        // Widgets may be touched only on their own thread. The queued call copies count and runs
        // this method again from the event loop of this object's thread, where the test above no
        // longer holds; it is dropped if this object is gone by then.
        QMetaObject::invokeMethod(this, [this, count] { ParticipantPacketDelaySlider(count); }, Qt::QueuedConnection);
        return;
    }
    if (CallLines::Count() <= 0 || PhoneAreaView == 2)
        return;
    const CallPage *page = CallLines::CurrentLinePage();
    // Only the tooltip changes, so a count of 12 shows "12 Packet"; the slider's own position is
    // left alone.
    if (page && page->m_pNetworkCompSlider)
        page->m_pNetworkCompSlider->setToolTip(QString::number(count) + " Packet");
}
