#include "AudioBackend.h"

#include "QtAudioBackend.h"

#include <atomic>

namespace Audio {

namespace {
std::atomic<AudioBackend *> g_installed{nullptr};
}

AudioBackend *Backend()
{
    if (AudioBackend *b = g_installed.load())
        return b;
    static QtAudioBackend qtBackend;
    return &qtBackend;
}

void SetBackend(AudioBackend *backend)
{
    g_installed.store(backend);
}

}
