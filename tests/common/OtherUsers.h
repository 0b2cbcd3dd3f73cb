#pragma once
#include <QFile>
#include <QString>
#include <QVector>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Users of the machine besides the one the tests run as: entries of another
// user in a folder others may write (as /tmp), and the test acting as an
// operator who is not the superuser, as the kernel sees them. Only the
// superuser makes another user's entries.
namespace OtherUsers {

// An operator who is not the superuser, and another user of the same machine.
constexpr uid_t Operator = 65533;
constexpr uid_t Other = 65534;

// Empty when this process may make another user's entries and act as another
// user; otherwise why not, for a skip to name.
inline QString Unavailable()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    const quint32 needed = (1u << CAP_CHOWN) | (1u << CAP_SETUID) | (1u << CAP_SETGID);
    if (::geteuid() == 0 && ::syscall(SYS_capget, &header, data) == 0 && (data[0].effective & needed) == needed)
        return QString();
    return QStringLiteral("only the superuser (CAP_CHOWN, CAP_SETUID, CAP_SETGID) makes another user's files and "
                          "acts as an operator who is not the superuser");
}

// The entry itself (never where a link points) becomes the user's.
inline bool Give(const QString &path, uid_t user)
{
    return ::lchown(QFile::encodeName(path).constData(), user, gid_t(user)) == 0;
}

}

// While one lives, the calling thread, and every thread it starts meanwhile,
// is the operator (user and group), without the superuser's rights and
// groups: what it may do to files is what such an operator may. The raw
// system calls change this thread alone; the process stays the superuser's.
class ActingAsOperator
{
public:
    explicit ActingAsOperator(uid_t user = OtherUsers::Operator)
    {
        ::syscall(SYS_getresgid, &m_gid[0], &m_gid[1], &m_gid[2]);
        const int count = ::getgroups(0, nullptr);
        m_groups.resize(qMax(count, 0));
        m_groups.resize(qMax(::getgroups(m_groups.size(), m_groups.data()), 0));
        m_dumpable = ::prctl(PR_GET_DUMPABLE);
        // The saved user stays the superuser: the thread can become it again.
        m_acting = ::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, user, user, 0) == 0
                   && ::syscall(SYS_setresuid, user, user, 0) == 0;
    }
    ~ActingAsOperator()
    {
        ::syscall(SYS_setresuid, 0, 0, 0);
        ::syscall(SYS_setresgid, m_gid[0], m_gid[1], m_gid[2]);
        ::syscall(SYS_setgroups, size_t(m_groups.size()), m_groups.constData());
        // A change of user took the process's dumpable mark (core files, /proc).
        ::prctl(PR_SET_DUMPABLE, m_dumpable);
    }
    ActingAsOperator(const ActingAsOperator &) = delete;
    ActingAsOperator &operator=(const ActingAsOperator &) = delete;

    bool acting() const { return m_acting && ::geteuid() != 0; }

private:
    gid_t m_gid[3] = {};
    QVector<gid_t> m_groups;
    int m_dumpable = 1;
    bool m_acting = false;
};
