/*
 * Turns archive bytes into profile records, merges such records into a list by name, and writes a
 * single profile out as a zip. Decode cuts its result to what the bytes hold, and its records can
 * then go to Merge, which lets CompareProfileTimes decide between two copies of a name. Export
 * works the other way, through a loose file and a temporary zip in the target folder. No state is
 * kept between calls, so lists and error text belong to the caller.
 */
#include "ProfileArchive.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <minizip/zip.h>

namespace ProfileArchive {

namespace {

// 3000-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 LatestSaveTime = 32503680000LL;

// Without the upper bound, a nonsense time far in the future would beat each real copy of the
// profile in a merge.
qint64 validSaveTime(const ProfileFile::Record &r)
{
    const qint64 t = ProfileFile::SaveTime(r.values.data());
    return t < 0 || t > LatestSaveTime ? 0 : t;
}

QString folder(const QString &path)
{
    Paths::ensureFolder(path);
    return path;
}

}

Contents Decode(const QByteArray &bytes)
{
    Contents c;
    if (bytes.size() < 4) {
        // Empty input leaves `problem` empty and so counts as an archive without records; one to
        // three bytes are reported.
        if (!bytes.isEmpty())
            c.problem = QStringLiteral("the archive is shorter than its count");
        return c;
    }
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData());
    if (count < 0) {
        c.problem = QStringLiteral("the archive claims %1 profiles").arg(count);
        return c;
    }
    // Integer division drops a partial last record: 4 + 10370 bytes hold 2 whole records of 4148,
    // so a count of 5 yields 2 and a problem text.
    const qint64 present = (bytes.size() - 4) / ProfileFile::RecordSize;
    const qint64 taken = qMin<qint64>(qMin<qint64>(count, present), MaxArchiveRecords);
    if (taken < count)
        c.problem = QStringLiteral("the archive claims %1 profiles; %2 are taken").arg(count).arg(taken);
    c.records.reserve(int(taken));
    for (qint64 i = 0; i < taken; ++i)
        c.records.append(ProfileFile::Record::Decode(bytes.constData() + 4 + i * ProfileFile::RecordSize));
    return c;
}

int CompareProfileTimes(const ProfileFile::Record &local, const ProfileFile::Record &archive)
{
    const qint64 l = validSaveTime(local);
    const qint64 a = validSaveTime(archive);
    return l == a ? 0 : l > a ? 1 : 2;
}

MergeResult Merge(QVector<ProfileFile::Record> &list, const QVector<ProfileFile::Record> &archive)
{
    MergeResult result;
    const int listed = list.size();
    for (const ProfileFile::Record &r : archive) {
        int found = -1;
        for (int i = 0; i < list.size() && found < 0; ++i)
            if (list.at(i).Name() == r.Name())
                found = i;
        if (found >= 0) {
            // Equal times give 0, so on a tie the listed record stays.
            if (CompareProfileTimes(list.at(found), r) == 2) {
                list[found] = r;
                // A newer copy of a name this merge appended is still that one
                // appended record, not a replacement of a listed one.
                if (found < listed && !result.replaced.contains(found))
                    result.replaced.append(found);
            }
        } else if (list.size() < ProfileFile::MaxProfiles) {
            list.append(r);
            ++result.appended;
        } else {
            // Counted per archive record, so a refused name that occurs twice counts twice.
            ++result.refused;
        }
    }
    return result;
}

QString ArchiveFolder()
{
    return folder(Paths::documents() + QStringLiteral("/ORVIManager/Archive"));
}

QString ExportFolder()
{
    return folder(Paths::documents() + QStringLiteral("/ORVIManager"));
}

bool IsSafeFileName(const QString &name)
{
    // What cannot name a file of its own in the folder: nothing, a folder
    // separator, NUL, or the parent folder.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
           && name != QLatin1String("..");
}

bool Export(const QString &folder, const QString &name, const ProfileFile::Record &record, QString *error)
{
    if (!IsSafeFileName(name)) {
        *error = QStringLiteral("\"%1\" cannot be the name of an exported file.").arg(name);
        return false;
    }
    const QString entry = name + QStringLiteral(".jux");
    const QString juxPath = folder + QLatin1Char('/') + entry;
    const QString zipPath = folder + QLatin1Char('/') + name + QStringLiteral(".zip");
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(1, bytes.data());
    bytes += record.Encode();
    {
        // QSaveFile puts the file in place only at commit, and the size comparison catches a short
        // write.
        QSaveFile jux(juxPath);
        if (!jux.open(QIODevice::WriteOnly) || jux.write(bytes) != bytes.size() || !jux.commit()) {
            *error = QStringLiteral("%1: %2").arg(juxPath, jux.errorString());
            return false;
        }
    }
    // The archive is made beside its place and moved there whole.
    const QString partPath = zipPath + QStringLiteral(".part");
    QFile::remove(partPath);
    bool ok = false;
    if (zipFile zip = zipOpen64(QFile::encodeName(partPath).constData(), APPEND_STATUS_CREATE)) {
        zip_fileinfo info{};
        const QByteArray entryName = QFile::encodeName(entry);
        ok = zipOpenNewFileInZip64(zip, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
        // Both close calls stand before `&& ok`, so they run even after an earlier step failed and
        // the zip handle is released.
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
        ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    }
    QFile::remove(juxPath);
    if (ok) {
        // QFile::rename does not overwrite, so the old zip has to go first. That happens only once
        // the new one is complete; a failed write leaves the old zip in place.
        QFile::remove(zipPath);
        ok = QFile::rename(partPath, zipPath);
    }
    if (!ok) {
        QFile::remove(partPath);
        *error = QStringLiteral("%1 could not be written.").arg(zipPath);
    }
    return ok;
}

}
