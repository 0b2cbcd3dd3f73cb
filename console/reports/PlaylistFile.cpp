#include "PlaylistFile.h"

#include "Paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

QByteArray PlaylistRecord::Encode() const
{
    QByteArray out(Size, '\0');
    qToLittleEndian<qint32>(StartPoint, out.data());
    qToLittleEndian<qint32>(EndPoint, out.data() + 4);
    std::memcpy(out.data() + 8, ReportPath.constData(), size_t(qMin(ReportPath.size(), PathSize - 1)));
    return out;
}

PlaylistRecord PlaylistRecord::Decode(const char *bytes)
{
    PlaylistRecord r;
    r.StartPoint = qFromLittleEndian<qint32>(bytes);
    r.EndPoint = qFromLittleEndian<qint32>(bytes + 4);
    const char *path = bytes + 8;
    const void *nul = std::memchr(path, 0, PathSize);
    r.ReportPath = QByteArray(path, nul ? int(static_cast<const char *>(nul) - path) : PathSize);
    return r;
}

QString PlaylistRecord::Path() const
{
    return QString::fromLocal8Bit(ReportPath);
}

QString Playlist::FileName() const
{
    return PlaylistFiles::LastComponent(FilePath);
}

namespace PlaylistFiles {

ReadResult Read(const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.opened = true;
    char block[PlaylistRecord::Size];
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        if (n == PlaylistRecord::Size) {
            result.records.append(PlaylistRecord::Decode(block));
            continue;
        }
        if (n > 0)
            result.fragment = int(n);
        break;
    }
    return result;
}

QList<PlaylistRecord> ReadRecords(const QString &path)
{
    return Read(path).records;
}

bool Write(const QString &path, const QList<PlaylistRecord> &records)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const PlaylistRecord &r : records) {
        if (file.write(r.Encode()) != PlaylistRecord::Size) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

QString Folder()
{
    const QString orviFiles = Paths::documents() + "/ORVI Files";
    Paths::ensureFolder(orviFiles);
    const QString folder = orviFiles + "/Playlists";
    Paths::ensureFolder(folder);
    return folder + '/';
}

QString FileFor(const QString &name)
{
    return Folder() + name + ".pla";
}

bool IsValidName(const QString &name)
{
    static const QRegularExpression valid("^([a-z,A-Z,0-9,\\-,_]+)$");
    return valid.match(name).hasMatch();
}

QString BaseName(const QString &fileName)
{
    const int dot = fileName.indexOf('.');
    return dot < 0 ? fileName : fileName.left(dot);
}

bool PathFits(const QString &path)
{
    return path.toLocal8Bit().size() <= PlaylistRecord::PathSize - 1;
}

PlaylistRecord NewRecord(const QString &reportPath, quint32 dataSize, quint32 bytesPerSecond)
{
    PlaylistRecord r;
    r.StartPoint = 0;
    r.EndPoint = qint32(dataSize / qMax(1u, bytesPerSecond));
    r.ReportPath = reportPath.toLocal8Bit().left(PlaylistRecord::PathSize - 1);
    return r;
}

QString LastComponent(const QString &path)
{
    const int backslash = path.lastIndexOf('\\');
    if (backslash >= 0)
        return path.mid(backslash + 1);
    return path.mid(path.lastIndexOf('/') + 1);
}

}
