#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;
struct WavWalk;

// One report of a playlist, as stored: 408 bytes, little-endian, no padding.
//   0 int32 StartPoint (s) | 4 int32 EndPoint (s) | 8 char[400] ReportPath,
//   NUL-terminated 8-bit text in the local code page. The bytes after the NUL
//   carry no meaning; this console writes them as zeros.
struct PlaylistRecord {
    static constexpr int Size = 408;
    static constexpr int PathSize = 400;

    qint32 StartPoint = 0;
    qint32 EndPoint = 0;
    QByteArray ReportPath;   // without the NUL; at most PathSize - 1 bytes

    QByteArray Encode() const;
    // The record at the start of `bytes` (at least Size of them). The path ends
    // at its NUL or after 400 bytes, whichever comes first.
    static PlaylistRecord Decode(const char *bytes);
    QString Path() const;    // ReportPath as text
};

// A playlist in memory: its ".pla" file and a copy of its records.
struct Playlist {
    QString FilePath;
    QList<PlaylistRecord> Records;
    QString FileName() const;   // the last component of FilePath
};

namespace PlaylistFiles {

// What a read found. `fragment` is the length of a trailing piece shorter than
// a record (0 for a whole file); the whole records before it are kept.
struct ReadResult {
    QList<PlaylistRecord> records;
    bool opened = false;
    int fragment = 0;
};

// The records of a ".pla" file, in file order. A file that cannot be opened
// gives no records.
ReadResult Read(const QString &path);
// The same from an open device, read from where it stands to its end.
ReadResult Read(QIODevice *file);
QList<PlaylistRecord> ReadRecords(const QString &path);
// Replaces the file with the records (0 bytes for none), all or nothing.
bool Write(const QString &path, const QList<PlaylistRecord> &records);

// The playlist folder: <documents>/ORVI Files/Playlists/, created when missing.
QString Folder();
// The file of a playlist name: Folder() + name + ".pla".
QString FileFor(const QString &name);

// A name is one or more of a-z, A-Z, 0-9, comma, hyphen and underscore; the name
// dialogs' small label says "Invalid Name" for any other.
bool IsValidName(const QString &name);
constexpr int MaxNameLength = 30;

// The name of a playlist file: the file name up to its first "." (what the
// playlist table shows).
QString BaseName(const QString &fileName);

// A report path fits a record when its 8-bit form leaves room for the NUL.
bool PathFits(const QString &path);
// The record of a report added to a playlist: start 0, end the whole seconds of
// its audio data at the report's own `bytesPerSecond`.
PlaylistRecord NewRecord(const QString &reportPath, quint32 dataSize, quint32 bytesPerSecond);

// The last component of a path, split at "\" or, when there is none, at "/".
QString LastComponent(const QString &path);

// The bytes of a report that a playlist item plays: its points in whole seconds
// at the file's own byte rate (`fallbackRate` when the file gives none), on whole
// frames, counted from the file's first byte. An end beyond the audio data ends
// with it. Nothing when the item cannot be played: a start at or beyond the end
// of the data, or an end past the 2 GiB that the playout's offsets hold.
struct ItemBytes {
    qint64 start = 0;
    qint64 end = 0;
};
std::optional<ItemBytes> ItemRange(const WavWalk &walk, const PlaylistRecord &record, quint32 fallbackRate);

}
