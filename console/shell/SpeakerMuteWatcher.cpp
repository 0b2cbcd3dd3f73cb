/*
 * Shows mixer changes on a slider, a label and a mute button. Attach supplies the widgets and
 * SetControls the two control ids; OnControlChange then routes each change to the volume display,
 * the mute display or the handler for other controls. The widgets are held by QPointer, so one
 * that is missing or already destroyed is skipped.
 */
#include "SpeakerMuteWatcher.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QSlider>
#include <QVariant>

namespace {
CSpeakerMuteWatcher *g_watcher = nullptr;
}

CSpeakerMuteWatcher *CSpeakerMuteWatcher::instance()
{
    if (!g_watcher)
        g_watcher = new CSpeakerMuteWatcher;
    return g_watcher;
}

void CSpeakerMuteWatcher::ReleaseInstance()
{
    delete g_watcher;
    g_watcher = nullptr;
}

void CSpeakerMuteWatcher::Attach(QSlider *slider, QLabel *label, QAbstractButton *muteButton)
{
    m_slider = slider;
    m_label = label;
    m_button = muteButton;
}

void CSpeakerMuteWatcher::SetControls(int volumeControlId, int muteControlId)
{
    m_volumeControl = volumeControlId;
    m_muteControl = muteControlId;
}

void CSpeakerMuteWatcher::SetOtherControlHandler(std::function<void(int, int)> handler)
{
    m_other = std::move(handler);
}

void CSpeakerMuteWatcher::OnControlChange(int controlId, int value)
{
    // The volume id is compared first, so it wins if both ids are equal.
    if (controlId == m_volumeControl)
        showVolume(value);
    else if (controlId == m_muteControl)
        showMute(value != 0);
    else if (m_other)
        m_other(controlId, value);
}

void CSpeakerMuteWatcher::showVolume(int volume)
{
    // Scales 0..65535 to 0..10 after clamping. For 16384 the level is about 2.50004: the slider
    // gets 2, since the cast drops the fraction, while the label keeps it.
    const double level = double(qBound(0, volume, 65535)) / 65535.0 * 10.0;
    if (m_slider)
        m_slider->setValue(int(level));
    if (m_label)
        m_label->setText(QString::asprintf("%g", level) + '%');
}

void CSpeakerMuteWatcher::showMute(bool muted)
{
    if (!m_button)
        return;
    m_button->setProperty("Mute", muted ? 1 : 0);
    m_button->setIcon(QIcon(muted ? QStringLiteral(":/ORVI/Images/speakerMuteIcon.png")
                                  : QStringLiteral(":/ORVI/Images/speakerIcon.png")));
    // The text names what a click would do, the icon the present state.
    m_button->setText(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

void CSpeakerMuteWatcher::SetMuted()
{
    showMute(true);
}

void CSpeakerMuteWatcher::ResetVolume()
{
    if (m_slider)
        m_slider->setValue(0);
    if (m_label)
        m_label->setText(QStringLiteral("0%"));
}

int CSpeakerMuteWatcher::FindEndpoint(const QStringList &friendlyNames, const QString &name)
{
    return friendlyNames.indexOf(name);
}
