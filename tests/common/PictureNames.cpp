/*
 * Gathers picture names in two ways: by matching a regular expression against the text of source
 * files, and by reading the file entries of .qrc files. ProgramPictures joins both, and uses the
 * folders of the .qrc entries to pick which names from shared folders belong to the program. Files
 * that cannot be opened are passed over without a report.
 */
#include "PictureNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

QList<PictureName> NamedPictures(const QString &sourceDir, const QStringList &folders)
{
    // A resource name: ":" (not part of a word or of "://") then the path, ending
    // with a picture's or a page's extension.
    static const QRegularExpression name(
        QStringLiteral("(?<![A-Za-z0-9_:])(:/?[A-Za-z0-9_][A-Za-z0-9_ ./-]*\\.(?:png|jpg|jpeg|gif|bmp|ico|svg))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<PictureName> out;
    // Kept across all folders, so a name is listed once, with the first file that has it. The
    // comparison is case-sensitive although the match is not.
    QSet<QString> seen;
    const QDir root(sourceDir);
    for (const QString &folder : folders) {
        QDirIterator it(root.filePath(folder), {"*.cpp", "*.h", "*.ui", "*.qss"}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // QDirIterator promises no order; sorting keeps the file recorded for a repeated name the
        // same from run to run.
        files.sort();
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = name.globalMatch(text); m.hasNext();) {
                const QString found = m.next().captured(1);
                if (!seen.contains(found)) {
                    seen.insert(found);
                    out.append({found, root.relativeFilePath(path)});
                }
            }
        }
    }
    return out;
}

QList<PictureName> ResourceEntries(const QString &sourceDir, const QString &pattern)
{
    QList<PictureName> out;
    const QDir dir(sourceDir + QStringLiteral("/resources"));
    for (const QString &qrc : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(qrc));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        QString prefix;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("qresource")) {
                prefix = xml.attributes().value(QLatin1String("prefix")).toString();
            } else if (xml.name() == QLatin1String("file")) {
                const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                // This moves the reader to the element's end, so the alias has to be read before
                // it.
                const QString path = xml.readElementText();
                // Doubled slashes collapse: prefix "/ORVI" with path "Images/a.png" gives
                // "//ORVI/Images/a.png", then "/ORVI/Images/a.png". An alias replaces the whole
                // path.
                const QString entry = QDir::cleanPath(QLatin1Char('/') + prefix + QLatin1Char('/')
                                                      + (alias.isEmpty() ? path : alias));
                out.append({QLatin1Char(':') + entry, QStringLiteral("resources/") + qrc});
            }
        }
    }
    return out;
}

QList<PictureName> ProgramPictures(const QString &sourceDir, const QStringList &ownFolders,
                                   const QStringList &sharedFolders, const QString &qrcPattern)
{
    const QList<PictureName> entries = ResourceEntries(sourceDir, qrcPattern);
    QSet<QString> prefixes;
    // The folder of each entry; the closing slash keeps ":/ab/x.png" from matching the folder
    // ":/a".
    for (const PictureName &e : entries)
        prefixes.insert(e.name.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/'));
    auto ownPrefix = [&prefixes](const QString &name) {
        // Both ":name/a.png" and ":/name/a.png" become ":/name/a.png", the form the entries have.
        const QString path = QLatin1Char(':') + QDir::cleanPath(QLatin1Char('/') + name.mid(1));
        for (const QString &prefix : prefixes)
            if (path.startsWith(prefix))
                return true;
        return false;
    };
    QList<PictureName> out = NamedPictures(sourceDir, ownFolders);
    for (const PictureName &p : NamedPictures(sourceDir, sharedFolders))
        if (ownPrefix(p.name))
            out.append(p);
    return out + entries;
}
