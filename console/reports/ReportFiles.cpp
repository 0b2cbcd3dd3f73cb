/*
 * Works on report paths mostly as text; only SameFile and ListReports ask the file system. The
 * suffix that CompressedSuffix finds is the one ConvertedWavPath strips, and EncodeFolders and
 * DecodeFolders mirror each other. No state is kept between calls.
 */
#include "ReportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ReportFiles {

QString CompressedSuffix(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    for (const char *kind : {"aac", "mp2", "mp3"}) {
        // Letter case counts, so "a.MP3" gives an empty result, as "a.wav" does.
        if (suffix == QLatin1String(kind))
            return suffix;
    }
    return QString();
}

bool HasReportSuffix(const QString &path)
{
    for (const char *kind : {".aac", ".mp2", ".mp3", ".wav"}) {
        if (path.contains(QLatin1String(kind)))
            return true;
    }
    return false;
}

QString ConvertedWavPath(const QString &reportPath, const QString &suffix, const QString &tempFolder)
{
    const int backslash = reportPath.lastIndexOf('\\');
    QString name = backslash >= 0 ? reportPath.mid(backslash + 1) : reportPath.mid(reportPath.lastIndexOf('/') + 1);
    name.remove('.' + suffix);
    return tempFolder + name + ".wav";
}

QString FolderOf(const QString &path)
{
    // The later separator of either kind wins, so a mixed path such as "C:\a/b.wav" gives "C:\a".
    const int cut = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return cut < 0 ? QString() : path.left(cut);
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat atA {}, atB {};
    const bool hasA = ::stat(QFile::encodeName(a).constData(), &atA) == 0;
    const bool hasB = ::stat(QFile::encodeName(b).constData(), &atB) == 0;
    // If just one of the two exists they cannot be the same file, and the answer is false.
    if (hasA || hasB)
        return hasA && hasB && atA.st_dev == atB.st_dev && atA.st_ino == atB.st_ino;
    // Neither is there yet: the name each would be made under.
    auto made = [](const QString &path) {
        const QFileInfo info(path);
        // canonicalFilePath resolves links but is empty for a missing folder; the absolute path
        // then stands in.
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return (folder.isEmpty() ? info.absolutePath() : folder) + '/' + info.fileName();
    };
    return made(a) == made(b);
}

QByteArray EncodeFolders(const QStringList &folders)
{
    QByteArray out;
    // value(i) is empty past the end of the list, so a short list still writes six lines; extra
    // entries are dropped.
    for (int i = 0; i < FolderCount; ++i)
        out += folders.value(i).toLocal8Bit() + '\n';
    return out;
}

QStringList DecodeFolders(const QByteArray &bytes)
{
    QStringList folders;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < FolderCount; ++i) {
        QByteArray line = lines.value(i);
        if (line.endsWith('\r'))
            line.chop(1);
        folders << QString::fromLocal8Bit(line);
    }
    return folders;
}

QString MinutesSeconds(quint32 seconds)
{
    // 3725 seconds give "62:05", since there is no hours part.
    const quint32 m = seconds / 60, s = seconds % 60;
    return QString("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

QStringList ListReports(const QString &folder)
{
    QStringList names;
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    for (const char *pattern : {"*.aac", "*.mp2", "*.mp3", "*.wav"}) {
        names += dir.entryList(QStringList{QLatin1String(pattern)}, QDir::Files,
                               QDir::Name | QDir::IgnoreCase);
    }
    return names;
}

}
