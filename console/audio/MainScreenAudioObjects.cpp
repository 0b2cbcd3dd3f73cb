#include "MainScreen.h"

#include "CAudioCaptureMonitor.h"
#include "CMixerLineWatcher.h"
#include "CReportRecorder.h"
#include "CWasapiRenderer.h"
#include "CWavFilePlayer.h"
#include "CWavFileSource.h"

// Logout and both shutdowns. A recording still running is completed by the
// recorder's own release; every audio thread is joined before its object goes.
void MainScreen::ReleaseAudioObjects()
{
    CMixerLineWatcher::DestroyInstance();
    CReportRecorder::DestroyInstance();
    CWavFileSource::DestroyInstance();
    CAudioCaptureMonitor::DestroyInstance();
    CWavFilePlayer::DestroyInstance();
    CWasapiRenderer::DestroyInstance();
}
