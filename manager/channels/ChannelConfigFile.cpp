#include "ChannelConfigFile.h"

#include "Paths.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ChannelConfigFile {

const char *const HeaderText = "Tonemill Configuration Version5.7";
const char *const AcceptedText = "Tonemill Configuration";

QByteArray Header()
{
    QByteArray h(HeaderText);
    h.append(QByteArray(HeaderSize - h.size(), '\0'));
    return h;
}

QByteArray Encode(const QList<QByteArray> &records)
{
    QByteArray out = Header() + QByteArray(ReservedSize, '\0');
    for (const QByteArray &r : records)
        out += r.left(ChannelInfo::Size) + QByteArray(qMax(0, ChannelInfo::Size - r.size()), '\0');
    return out;
}

bool Write(const QString &path, const QList<QByteArray> &records, QString *error)
{
    // The chosen folder may be one others write (a shared one, /tmp): the file
    // is made anew beside the name and moved onto it in one step, so that the
    // name holds the new file whatever held it. A link there is replaced, never
    // written through (nor a file made where it points); an entry the folder
    // does not let this user replace (another user's, the sticky bit set) is
    // refused. An older file keeps its permissions; a read-only one is refused.
    const QByteArray bytes = Encode(records);
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    struct stat older;
    const bool fileThere = ::lstat(name.constData(), &older) == 0 && S_ISREG(older.st_mode);
    if (fileThere && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return failed(QStringLiteral("Existing file %1 is not writable").arg(path));
    QByteArray part;
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0 && attempt < 16; ++attempt) {
        part = name + '.' + QByteArray::number(QRandomGenerator::system()->generate(), 16);
        descriptor = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0)
        return failed(qt_error_string(errno));
    bool written = !fileThere || ::fchmod(descriptor, older.st_mode & 07777) == 0;
    for (qint64 done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        written = n > 0 || (n < 0 && errno == EINTR);
        done += qMax<ssize_t>(n, 0);
    }
    written = written && ::fdatasync(descriptor) == 0;
    const int writeError = errno;
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(part.constData(), name.constData()) != 0) {
        const QString why = qt_error_string(written ? errno : writeError);
        ::unlink(part.constData());
        return failed(why);
    }
    return true;
}

std::optional<QList<ChannelInfo>> Decode(const QByteArray &file, QString *error)
{
    if (file.size() < RecordsAt) {
        if (error)
            *error = QStringLiteral("the file is shorter than its header (%1 bytes)").arg(file.size());
        return std::nullopt;
    }
    if (!file.left(HeaderSize).contains(AcceptedText)) {
        if (error)
            *error = QStringLiteral("the file is no channel configuration");
        return std::nullopt;
    }
    QList<ChannelInfo> records;
    for (int at = RecordsAt; file.size() - at >= ChannelInfo::Size; at += ChannelInfo::Size)
        records.append(*ChannelInfo::Decode(file.mid(at, ChannelInfo::Size)));
    return records;
}

std::optional<QList<ChannelInfo>> Read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return Decode(file.readAll(), error);
}

QString DefaultFileName(const QByteArray &stationId)
{
    return QString::fromLatin1(stationId) + "_ChannelConfig.tmc";
}

QString DefaultPath(const QByteArray &stationId)
{
    const QString folder = Paths::documents() + "/ORVIManager";
    Paths::ensureFolder(folder);
    return folder + '/' + DefaultFileName(stationId);
}

}
