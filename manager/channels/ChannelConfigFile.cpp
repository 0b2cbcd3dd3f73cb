#include "ChannelConfigFile.h"

#include "Paths.h"

#include <QFile>
#include <QSaveFile>

namespace ChannelConfigFile {

const char *const HeaderText = "Tonemill Configuration Version5.7";
const char *const AcceptedText = "Tonemill Configuration";

QByteArray Header()
{
    QByteArray h(HeaderText);
    h.append(QByteArray(HeaderSize - h.size(), '\0'));
    return h;
}

QByteArray Encode(const QList<QByteArray> &records)
{
    QByteArray out = Header() + QByteArray(ReservedSize, '\0');
    for (const QByteArray &r : records)
        out += r.left(ChannelInfo::Size) + QByteArray(qMax(0, ChannelInfo::Size - r.size()), '\0');
    return out;
}

bool Write(const QString &path, const QList<QByteArray> &records, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = Encode(records);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QList<ChannelInfo>> Decode(const QByteArray &file, QString *error)
{
    if (file.size() < RecordsAt) {
        if (error)
            *error = QStringLiteral("the file is shorter than its header (%1 bytes)").arg(file.size());
        return std::nullopt;
    }
    if (!file.left(HeaderSize).contains(AcceptedText)) {
        if (error)
            *error = QStringLiteral("the file is no channel configuration");
        return std::nullopt;
    }
    QList<ChannelInfo> records;
    for (int at = RecordsAt; file.size() - at >= ChannelInfo::Size; at += ChannelInfo::Size)
        records.append(*ChannelInfo::Decode(file.mid(at, ChannelInfo::Size)));
    return records;
}

std::optional<QList<ChannelInfo>> Read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return Decode(file.readAll(), error);
}

QString DefaultFileName(const QByteArray &stationId)
{
    return QString::fromLatin1(stationId) + "_ChannelConfig.tmc";
}

QString DefaultPath(const QByteArray &stationId)
{
    const QString folder = Paths::documents() + "/ORVIManager";
    Paths::ensureFolder(folder);
    return folder + '/' + DefaultFileName(stationId);
}

}
