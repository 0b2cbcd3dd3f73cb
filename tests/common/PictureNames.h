#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The built-in picture names (":/..." and ":name/...") a program's own files
// spell out: string literals of its sources, icons and pixmaps of its forms,
// url() of its style sheets, and the entries of its .qrc files. Names put
// together at run time ("...%1.png") are not seen.
struct PictureName {
    QString name;    // as written, e.g. ":/ORVI/Images/orviCall.png"
    QString where;   // the first file that names it, relative to the source tree
};

// Scans the folders (relative to the source tree) for names of built-in files.
QList<PictureName> NamedPictures(const QString &sourceDir, const QStringList &folders);
// Every file the .qrc files matching `pattern` (e.g. "console*.qrc") put into the resources.
QList<PictureName> ResourceEntries(const QString &sourceDir, const QString &pattern);
// What one program must find in its resources: every name of its own folders, the
// names of the folders both programs compile that lie under one of the program's
// resource prefixes (shared code picks the program's picture by the program it
// runs in), and every entry of its .qrc files.
QList<PictureName> ProgramPictures(const QString &sourceDir, const QStringList &ownFolders,
                                   const QStringList &sharedFolders, const QString &qrcPattern);
