#include "ChannelArea.h"

#include "Paths.h"
#include "StationMessage.h"
#include "StreamSettingsForm.h"

#include <QFile>
#include <QtEndian>

namespace {
TuningScreenOpener g_opener = nullptr;
constexpr int ProfileRecordSize = 4148;
constexpr int ProfileNameAt = 4096;
constexpr int ProfileNameSize = 52;
}

ChannelArea &Channels()
{
    static ChannelArea area;
    return area;
}

void ResetChannelArea()
{
    // The stream settings form has no parent and stays for the next opening;
    // the area holds the one pointer to it, so it goes with the area. Left
    // behind, every form of a run would be polished again by each later window.
    delete Channels().streamForm;
    Channels() = ChannelArea();
}

void SetTuningScreenOpener(TuningScreenOpener opener)
{
    g_opener = opener;
}

void InitTuningScreen()
{
    if (g_opener)
        g_opener();
}

QString CustomProfilesPath()
{
    const QString folder = Paths::commonData() + "/JUXLabs/ORVIManager";
    Paths::ensureFolder(folder);
    return folder + "/CustomProfiles.jux";
}

QList<QByteArray> ReadCustomProfileNames()
{
    QList<QByteArray> names;
    QFile file(CustomProfilesPath());
    // Opened for appending as well, which makes an empty file when it is missing.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return names;
    file.seek(0);
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 4)
        return names;
    const qint64 count = qFromLittleEndian<qint32>(bytes.constData());
    const qint64 present = (bytes.size() - 4) / ProfileRecordSize;
    for (qint64 k = 0; k < qMin(count, present); ++k)
        names.append(FixedText::Of(bytes.mid(int(4 + k * ProfileRecordSize + ProfileNameAt), ProfileNameSize)));
    return names;
}
