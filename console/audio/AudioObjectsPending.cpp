/*
 * Hands out the two shared objects; a later monitor start overwrites all three values of the
 * earlier one together, so they belong to one request.
 */
#include "AudioObjectsPending.h"

CAudioCaptureMonitor *CAudioCaptureMonitor::instance()
{
    static CAudioCaptureMonitor monitor;
    return &monitor;
}

void CAudioCaptureMonitor::Start(int deviceIndex, int backendIndex, bool hostedConference)
{
    if (deviceIndex == -1)
        return;
    m_deviceIndex = deviceIndex;
    m_backendIndex = backendIndex;
    m_hostedConference = hostedConference;
}

void CAudioCaptureMonitor::Stop() {}

CWavFileSource *CWavFileSource::instance()
{
    static CWavFileSource source;
    return &source;
}
