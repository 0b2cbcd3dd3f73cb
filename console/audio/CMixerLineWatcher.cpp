/*
 * Mirrors one watched mixer line onto a slider and a mute button. Watch names the line and its two
 * control ids; OnControlChange then takes a notification as a mere hint and reads the current
 * value from the line itself.
 */
#include "CMixerLineWatcher.h"

#include <QAbstractButton>
#include <QIcon>
#include <QSlider>
#include <QVariant>

void CMixerLineWatcher::Watch(MixerLine *mixer, quint32 volumeControl, quint32 muteControl)
{
    // The pointer is borrowed: nothing here deletes it, so the line must outlive the watch.
    m_mixer = mixer;
    m_volumeControl = volumeControl;
    m_muteControl = muteControl;
}

bool CMixerLineWatcher::GetVolume(quint32 *value)
{
    if (m_mixer && m_mixer->ReadVolume(value))
        return true;
    // After a failed read, further changes are ignored until Watch is called again.
    m_mixer = nullptr;
    return false;
}

bool CMixerLineWatcher::GetMute(bool *muted)
{
    if (m_mixer && m_mixer->ReadMute(muted))
        return true;
    m_mixer = nullptr;
    return false;
}

void CMixerLineWatcher::OnControlChange(MixerLine *mixer, quint32 controlId, QSlider *volumeSlider,
                                        QAbstractButton *muteButton)
{
    if (!mixer || mixer != m_mixer)
        return;
    if (controlId == m_volumeControl) {
        quint32 v = 0;
        // The read comes first, so a failure lets the mixer go even when there is no slider.
        if (!GetVolume(&v) || !volumeSlider)
            return;
        const double x = double(v) / 65535.0;
        // Truncates, while the tooltip keeps the fraction: 58981 gives position 8 and "89.9992%".
        volumeSlider->setValue(int(x * 10));
        volumeSlider->setToolTip(QString::number(x * 100, 'g', 6) + "%");
    } else if (controlId == m_muteControl) {
        bool muted = false;
        if (!GetMute(&muted) || !muteButton)
            return;
        muteButton->setProperty("Mute", muted ? 1 : 0);
        muteButton->setIcon(QIcon(muted ? ":/ORVI/Images/speakerMuteIcon.png" : ":/ORVI/Images/speakerIcon.png"));
        muteButton->setToolTip(muted ? "Unmute" : "Mute");
    }
}

int FindEndpointByName(const QVector<Audio::Endpoint> &endpoints, const QString &name)
{
    for (int i = 0; i < endpoints.size(); ++i)
        if (endpoints.at(i).FriendlyName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
