/*
 * Keeps playlists on disk as a plain run of fixed-size records and works out which bytes of a
 * report a record plays. NewRecord makes a record, Write stores it through Encode, Read brings it
 * back through Decode, and ItemRange turns its seconds into file offsets. No playlist is held here
 * between calls.
 */
#include "PlaylistFile.h"

#include "Paths.h"
#include "WavFormat.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <limits>

QByteArray PlaylistRecord::Encode() const
{
    QByteArray out(Size, '\0');
    qToLittleEndian<qint32>(StartPoint, out.data());
    qToLittleEndian<qint32>(EndPoint, out.data() + 4);
    // Copies at most 399 bytes into the zero-filled buffer, so the path's NUL is there whatever
    // its length; a longer path is cut.
    std::memcpy(out.data() + 8, ReportPath.constData(), size_t(qMin(ReportPath.size(), PathSize - 1)));
    return out;
}

PlaylistRecord PlaylistRecord::Decode(const char *bytes)
{
    PlaylistRecord r;
    r.StartPoint = qFromLittleEndian<qint32>(bytes);
    r.EndPoint = qFromLittleEndian<qint32>(bytes + 4);
    const char *path = bytes + 8;
    // Bounded, because a full field may hold no NUL; the path is then 400 bytes, one more than
    // Encode writes back.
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult();
    return Read(&file);
}

ReadResult Read(QIODevice *file)
{
    ReadResult result;
    result.opened = true;
    char block[PlaylistRecord::Size];
    for (;;) {
        const qint64 n = file->read(block, sizeof block);
        if (n == PlaylistRecord::Size) {
            result.records.append(PlaylistRecord::Decode(block));
            continue;
        }
        // A short read ends the loop: 1000 bytes give two records (816) and a fragment of 184. A
        // failed read (-1) ends it too, keeping the records so far.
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
    // QSaveFile puts the new content in place only at commit, so an early return leaves the old
    // playlist as it was.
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
    // Letters, digits, ",", "-" and "_" only: the name becomes a file name.
    static const QRegularExpression valid("^[A-Za-z0-9,_-]+$");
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
    // Rounds down: 100000 bytes at 8000 a second give 12. A rate of 0 counts as 1, which avoids a
    // division by zero.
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

std::optional<ItemBytes> ItemRange(const WavWalk &walk, const PlaylistRecord &record, quint32 fallbackRate)
{
    const quint64 frame = qMax<quint64>(1, walk.Format.nBlockAlign);
    const quint64 rate = walk.Format.nAvgBytesPerSec ? walk.Format.nAvgBytesPerSec : fallbackRate;
    const quint64 data = walk.DataSize;
    // A point is a count of seconds (negative ones read as the large numbers they
    // are stored as); points past the data are not multiplied out, so no product
    // can overflow.
    auto offset = [&](qint32 point) -> quint64 {
        const quint64 seconds = quint32(point);
        // Without a rate both points fall on the end of the data, so the item yields nothing.
        if (rate == 0 || seconds > data / rate)
            return data;
        // Steps down to a whole frame: at 11025 bytes a second and 2-byte frames, second 1 lands
        // on 11024.
        return qMin(data, seconds * rate / frame * frame);
    };
    const quint64 s = offset(record.StartPoint);
    // An end before the start is raised to it, giving an empty range, not nullopt.
    const quint64 e = qMax(s, offset(record.EndPoint));
    if (s >= data)
        return std::nullopt;
    ItemBytes bytes{walk.DataStart + qint64(s), walk.DataStart + qint64(e)};
    if (bytes.end > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return bytes;
}

}
