#include "AudioSettings.h"
#include "MainScreen.h"

#include <QMutexLocker>

void MainScreen::ParseAudioSettings()
{
    if (!m_pAudioSettings)
        return;
    // Part 6 of the login data: the station's audio settings list.
    const QString list = LoginDataParts.value(6);
    QMutexLocker lock(&m_csAudioSettings);
    ApplyAudioSettingsList(*m_pAudioSettings, list);
}
