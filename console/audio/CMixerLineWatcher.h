#pragma once
#include "AudioSingleton.h"
#include "AudioBackend.h"

#include <QString>

class QAbstractButton;
class QSlider;

// A volume and mute line of a mixer as a layer offers it. Linux has no legacy
// mixer lines and the console opens none, so nothing creates one; the watcher
// below is carried for completeness and only its DestroyInstance runs.
class MixerLine
{
public:
    virtual ~MixerLine() = default;
    virtual bool ReadVolume(quint32 *value) = 0;   // 0 to 65535
    virtual bool ReadMute(bool *muted) = 0;
};

// Copies changes of a mixer line (volume and mute) onto a call page's volume
// slider and mute button.
class CMixerLineWatcher : public AudioSingleton<CMixerLineWatcher>
{
public:
    // A change of control `controlId` of `mixer`, applied to the current call
    // page's controls, which the caller hands in. Other mixers and controls: nothing.
    void OnControlChange(MixerLine *mixer, quint32 controlId, QSlider *volumeSlider, QAbstractButton *muteButton);
    // Read the line; on failure the mixer is let go and false returned.
    bool GetVolume(quint32 *value);
    bool GetMute(bool *muted);

    MixerLine *Mixer() const { return m_mixer; }
    quint32 VolumeControlId() const { return m_volumeControl; }
    quint32 MuteControlId() const { return m_muteControl; }
    void Watch(MixerLine *mixer, quint32 volumeControl, quint32 muteControl);

private:
    friend class AudioSingleton<CMixerLineWatcher>;
    CMixerLineWatcher() = default;

    MixerLine *m_mixer = nullptr;
    quint32 m_volumeControl = 0;
    quint32 m_muteControl = 0;
};

// The position of the first endpoint whose friendly name equals `name`, case
// ignored; -1 when none does.
int FindEndpointByName(const QVector<Audio::Endpoint> &endpoints, const QString &name);
