#pragma once
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// An ALSA configuration of the test's own: the system's, plus the given PCM
// definitions. Install it before the process first asks Qt for audio devices.
class AlsaTestConfig
{
public:
    bool install(const QByteArray &pcms)
    {
        QFile config(m_dir.filePath("asound.conf"));
        if (!QFile::exists("/usr/share/alsa/alsa.conf") || !config.open(QIODevice::WriteOnly))
            return false;
        config.write("</usr/share/alsa/alsa.conf>\n" + pcms);
        config.close();
        qputenv("ALSA_CONFIG_PATH", config.fileName().toLocal8Bit());
        return true;
    }

private:
    QTemporaryDir m_dir;
};

// ALSA's null device under the name "orvi_null": a real device for the Qt
// Multimedia back-end on any machine, sound card or not. `more` adds PCM
// definitions of the test's own.
class AlsaNullDevice
{
public:
    bool install(const QByteArray &more = QByteArray())
    {
        return m_config.install("pcm.orvi_null { type null hint { show on description \"ORVI null device\" } }\n"
                                + more);
    }
    static constexpr const char *Name = "orvi_null";
    // Its position in a list of endpoints (anything with a FriendlyName); -1 when absent.
    template<class Endpoints>
    static int IndexIn(const Endpoints &endpoints)
    {
        for (int i = 0; i < endpoints.size(); ++i)
            if (endpoints[i].FriendlyName == QLatin1String(Name))
                return i;
        return -1;
    }

private:
    AlsaTestConfig m_config;
};
