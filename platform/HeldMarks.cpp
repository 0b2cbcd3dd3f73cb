#include "HeldMarks.h"

#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each mark this process holds, by the program's id: the open file whose lock it
// is (it goes as that file is closed, or as this process ends), and the start
// time of the program it names.
struct Mark {
    int file = -1;
    quint64 began = 0;
};
QHash<qint64, Mark> &held()
{
    static auto *table = new QHash<qint64, Mark>;
    return *table;
}

// When the program of `pid` began, in the system's clock ticks since boot; 0
// when it cannot be read.
quint64 beganAt(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The name in parentheses may hold anything, a blank or a parenthesis too:
    // the fields that count are those after its last parenthesis, the process's
    // state first; the start time is the twentieth of them.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

bool hasEnded(int pidfd)
{
    pollfd ended{pidfd, POLLIN, 0};
    return ::poll(&ended, 1, 0) != 0;
}

}

namespace HeldMarks {

Taking Take(qint64 pid, int pidfd)
{
    const quint64 began = beganAt(pid);
    // Read while the program still ran: the start time is that program's, not
    // one of a program that took its id since.
    if (pidfd >= 0 && hasEnded(pidfd))
        return Taking::Ended;
    if (held().value(pid).began == began && began != 0)
        return Taking::Taken;
    // One of an earlier program of that id.
    Drop(pid);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (began == 0 || folder.isEmpty())
        return Taking::HeldElsewhere;
    // Only ever locked, never written; a link or anything but a plain file of
    // that name is not used.
    const int file = ::open(QFile::encodeName(folder + QStringLiteral("/orvi-held-programs")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat what;
    if (file < 0 || ::fstat(file, &what) != 0 || !S_ISREG(what.st_mode)) {
        if (file >= 0)
            ::close(file);
        return Taking::HeldElsewhere;
    }
    // One byte for each program: its id (at most 2^22) above, the low half of
    // its start time below.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t((quint64(pid) << 32) | (began & 0xffffffffu));
    lock.l_len = 1;
    if (::fcntl(file, F_OFD_SETLK, &lock) != 0) {
        ::close(file);
        return Taking::HeldElsewhere;
    }
    held().insert(pid, {file, began});
    return Taking::Taken;
}

void Drop(qint64 pid)
{
    if (held().contains(pid))
        ::close(held().take(pid).file);
}

}
