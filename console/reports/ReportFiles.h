#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Names and files around reports that need no window.
namespace ReportFiles {

// "aac", "mp2" or "mp3" when that is exactly the text after the path's last
// "." (a report the console would have to convert); empty otherwise.
QString CompressedSuffix(const QString &path);
// Whether the path names one of the four report kinds anywhere in it
// (".aac", ".mp2", ".mp3", ".wav"; letter case counts).
bool HasReportSuffix(const QString &path);
// The WAV file a compressed report converts into: the report's file name with
// every "." + suffix removed, in `tempFolder` (which ends with "/"), + ".wav".
QString ConvertedWavPath(const QString &reportPath, const QString &suffix, const QString &tempFolder);
// The folder part of a path (up to its last "/" or "\"), empty without one.
QString FolderOf(const QString &path);
// Whether two paths name the same file, however each reaches it (symbolic
// links, "..", a hard link): the same file on the same device where both exist,
// otherwise the same name in the same folder.
bool SameFile(const QString &a, const QString &b);

// "ORVIFilePaths.orvi": the six last-used folders, each in the local 8-bit
// encoding followed by a single line feed.
constexpr int FolderCount = 6;
QByteArray EncodeFolders(const QStringList &folders);
// The six folders of such a file, each line taken whole; missing lines are empty.
QStringList DecodeFolders(const QByteArray &bytes);

// The conversion of a compressed report into a WAV file, run on the decode
// thread. The console carries no decoder: nothing is installed and every
// conversion fails. A test installs a stand-in to hold a conversion open.
inline std::function<int(const QByteArray &source, const QByteArray &target)> Converter;

// "mm:ss", each part with a leading 0 below 10; the minutes are not cut.
QString MinutesSeconds(quint32 seconds);

// The report files of a folder for the Report Manager: "*.aac", then "*.mp2",
// "*.mp3", "*.wav" (letter case ignored), each group by name, letter case ignored.
QStringList ListReports(const QString &folder);

}
