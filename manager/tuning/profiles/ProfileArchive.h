#pragma once
#include "ProfileFile.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Profile archives (".arv") and exported profiles.
//
// An archive has the layout of the custom-profile file: int32 count
// (little-endian), then count records of 4148 bytes; a merge takes at most
// MaxArchiveRecords of them.
//
// An exported profile is "<name>.zip" in the documents folder's "ORVIManager":
// one deflated entry "<name>.jux" (no folders) holding int32 1 and the record.
namespace ProfileArchive {

enum { MaxArchiveRecords = 300 };

struct Contents {
    QVector<ProfileFile::Record> records;
    QString problem;   // empty when the file was whole
};
// The records of an archive; a negative count or an empty file gives none, a
// count beyond the limit or the bytes present is cut (with `problem` saying so).
Contents Decode(const QByteArray &bytes);

// 0 when both save times are equal, 1 when the local one is later, 2 when the
// archive one is. A save time that is negative or after the year 3000 counts as 0.
int CompareProfileTimes(const ProfileFile::Record &local, const ProfileFile::Record &archive);

// What a merge did to a list of profiles.
struct MergeResult {
    QVector<int> replaced;   // positions, within the list as it was, whose record a newer copy replaced
    int appended = 0;        // records added at the end (each name once, its newest copy)
    int refused = 0;         // new profiles beyond the list's limit of profiles
};
// Merges the archive into `list` by name: a newer archive copy replaces the
// record in place, an unknown name is appended (up to ProfileFile::MaxProfiles),
// anything else changes nothing. Names are matched against the list as it grows,
// so a name appears once.
MergeResult Merge(QVector<ProfileFile::Record> &list, const QVector<ProfileFile::Record> &archive);

// The archive folder (documents/ORVIManager/Archive) and the export folder
// (documents/ORVIManager), created when missing.
QString ArchiveFolder();
QString ExportFolder();

// A profile name usable as a file name of the export: not empty, no "/" and no
// NUL, and not "..".
bool IsSafeFileName(const QString &name);

// Writes "<name>.zip" into `folder` holding "<name>.jux" (int32 1, then `record`);
// the loose ".jux" is removed again. False with `error` set when the name is not
// a safe file name or a file cannot be written.
bool Export(const QString &folder, const QString &name, const ProfileFile::Record &record, QString *error);

}
