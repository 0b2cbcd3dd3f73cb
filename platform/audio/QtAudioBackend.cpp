#include "QtAudioBackend.h"

#include "BlockingWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>
#include <mutex>

namespace Audio {

namespace {

bool WaitForDevice(const std::function<bool(int ms)> &tryFor)
{
    return BlockingWait::Until(tryFor, DeviceWaitBoundMs());
}

// Where the module is: beside the installed programs (lib/orvi next to bin), or
// where the build put it.
QStringList ModulePaths()
{
    QStringList paths;
    if (QCoreApplication::instance())
        paths << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/orvi/liborvi_audio_qt.so");
    paths << QStringLiteral(ORVI_AUDIO_MODULE);
    return paths;
}

// The module's back-end, made once and kept for the life of the process (streams
// it opened run code of the module until the end).
AudioBackend *Loaded()
{
    static std::once_flag once;
    static AudioBackend *backend = nullptr;
    std::call_once(once, [] {
        QStringList tried;
        for (const QString &path : ModulePaths()) {
            if (!QFileInfo::exists(path))
                continue;
            void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                tried << QString::fromLocal8Bit(::dlerror());
                continue;
            }
            using Create = AudioBackend *(*)(DeviceWait);
            if (auto create = reinterpret_cast<Create>(::dlsym(module, "OrviCreateQtAudioBackend"))) {
                backend = create(&WaitForDevice);
                return;
            }
            tried << path + QStringLiteral(": no back-end in it");
        }
        qWarning("Audio: the Qt Multimedia module cannot be loaded (%s); no audio device is listed",
                 qPrintable(tried.isEmpty() ? QStringLiteral("not found") : tried.join(QStringLiteral("; "))));
    });
    return backend;
}

}

QVector<Endpoint> QtAudioBackend::Endpoints(Flow flow)
{
    AudioBackend *b = Loaded();
    return b ? b->Endpoints(flow) : QVector<Endpoint>();
}

std::unique_ptr<CaptureStream> QtAudioBackend::OpenCapture(int index)
{
    AudioBackend *b = Loaded();
    return b ? b->OpenCapture(index) : nullptr;
}

std::unique_ptr<RenderStream> QtAudioBackend::OpenRender(int index)
{
    AudioBackend *b = Loaded();
    return b ? b->OpenRender(index) : nullptr;
}

}
