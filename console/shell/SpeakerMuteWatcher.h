#pragma once
#include <QPointer>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QLabel;
class QSlider;

// Would mirror the system mixer's speaker volume and mute on the console's speaker
// slider, its percent label and the Mute button. Nothing on this platform reports
// mixer changes, so nothing creates it; it is kept for the day something does.
class CSpeakerMuteWatcher
{
public:
    static CSpeakerMuteWatcher *instance();
    static void ReleaseInstance();

    void Attach(QSlider *slider, QLabel *label, QAbstractButton *muteButton);
    void SetControls(int volumeControlId, int muteControlId);
    // Controls of the same mixer that are neither go here (the call page's watcher).
    void SetOtherControlHandler(std::function<void(int controlId, int value)> handler);

    // A mixer control changed: the volume (0 to 65535) or the mute state (0 or 1).
    void OnControlChange(int controlId, int value);

    void SetMuted();
    void ResetVolume();
    // Index of the first endpoint with that friendly name, -1 when none.
    static int FindEndpoint(const QStringList &friendlyNames, const QString &name);
    bool IsMixerOpen() const { return true; }
    bool IsEndpointReady() const { return true; }

private:
    CSpeakerMuteWatcher() = default;
    void showVolume(int volume);
    void showMute(bool muted);

    QPointer<QSlider> m_slider;
    QPointer<QLabel> m_label;
    QPointer<QAbstractButton> m_button;
    int m_volumeControl = -1;
    int m_muteControl = -1;
    std::function<void(int, int)> m_other;
};
