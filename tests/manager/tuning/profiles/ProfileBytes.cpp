/*
 * Walks the entries of an archive with minizip and hands the caller each one's name and unpacked
 * bytes, stopping at the first entry that fails.
 */
#include "ProfileBytes.h"

#include <QFile>
#include <minizip/unzip.h>

bool ProfileBytes::readZip(const QString &path, QVector<ZipEntry> *entries)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return false;
    bool ok = true;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK && ok; r = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        ok = unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK
             && info.compression_method == 8 && unzOpenCurrentFile(zip) == UNZ_OK;
        if (!ok)
            break;
        QByteArray bytes(int(info.uncompressed_size), '\0');
        ok = unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size())) == bytes.size();
        // The close stands first so that it runs even after a short read; minizip reports a
        // checksum mismatch here, not from the read.
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
        entries->append({QString::fromLocal8Bit(name), bytes});
    }
    unzClose(zip);
    return ok;
}
