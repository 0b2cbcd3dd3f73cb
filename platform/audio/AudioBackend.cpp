/*
 * Holds the program-wide choice of audio back-end and device wait, in atomics so that one thread
 * can set them while others read.
 */
#include "AudioBackend.h"

#include "QtAudioBackend.h"

#include <atomic>

namespace Audio {

namespace {
std::atomic<AudioBackend *> g_installed{nullptr};
constexpr int kDeviceWaitMs = 5000;
std::atomic<int (*)()> g_deviceWaitBound{nullptr};
}

AudioBackend *Backend()
{
    if (AudioBackend *b = g_installed.load())
        return b;
    // Built on first need, so installing another back-end beforehand avoids it.
    static QtAudioBackend qtBackend;
    return &qtBackend;
}

void SetBackend(AudioBackend *backend)
{
    g_installed.store(backend);
}

void SetDeviceWaitBound(int (*boundMs)())
{
    g_deviceWaitBound = boundMs;
}

int DeviceWaitBoundMs()
{
    int (*const bound)() = g_deviceWaitBound.load();
    return bound ? bound() : kDeviceWaitMs;
}

}
