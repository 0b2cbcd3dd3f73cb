#pragma once
// Small pieces the main window's audio slots share.

#include "AudioSettings.h"
#include "MainScreen.h"

#include <QMutexLocker>
#include <QString>

class QComboBox;
class QSlider;
class QToolButton;

namespace AudioSlots {

// Runs `change` on the window's audio settings under their lock; nothing when
// the record is gone. The lock is never held together with the engine's.
template <typename Change> void WithSettings(MainScreen *w, Change change)
{
    QMutexLocker lock(&w->m_csAudioSettings);
    if (w->m_pAudioSettings)
        change(*w->m_pAudioSettings);
}

// Writes a field only when the value differs.
template <typename T, typename U> void Update(T &field, const U &value)
{
    if (field != value)
        field = value;
}

// The device of one path (Input, OnAir, ...): name and selector position are
// written together, and only when the stored name differs from `compared`.
template <typename Device> void UpdateDevice(Device &device, const QString &compared, const QString &text, int index)
{
    if (device.DeviceText != compared) {
        device.DeviceText = text;
        device.DeviceIndex = index;
    }
}

// A level 0 to 10 as its tooltip shows it: "70%".
inline QString Percent(int level) { return QString::number(level * 10) + QLatin1Char('%'); }

// Gives a speaker button the look of `muted` (1) or sounding (0) and keeps the
// state in its "Mute" property.
void ShowSpeaker(QToolButton *button, int muted);
// Flips a speaker button; returns the new state (1 muted).
int ToggleSpeaker(QToolButton *button);

// The text of a device name for a "$"-separated engine command, or a refusal:
// a name holding "$" would shift every field after it. The refusal is shown.
bool SendableName(const QString &name);

// Selects the entry of exactly that text; -1 (no entry) when there is none.
void SelectExactly(QComboBox *box, const QString &text);

// The level a click on a slider asks for: while the left button is down over the
// slider, the value under the pointer; otherwise `value`. The talkback pan slider
// snaps to its three positions.
enum class ClickScale { Level, Pan };
int ClickedValue(QSlider *slider, int value, ClickScale scale);

// One of the status poll's five levels, read under the poll's lock.
int PolledLevel(int index);

// The trace lines of the call page's on-air level and mute (Verbose set): written
// by their slots and by the restore of a call line's settings alike.
void TraceMonitoringVolume(int level);
void TraceMonitoringSpeaker(int muted);

}
