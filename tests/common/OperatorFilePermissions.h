#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While one lives, the calling thread (and every thread it starts meanwhile)
// meets the permissions of files and folders as an operator does who is not
// the superuser: a test run as root would otherwise write into a read-only
// file. A thread that never could is left as it is.
class OperatorFilePermissions
{
public:
    OperatorFilePermissions()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;   // the calling thread
        m_taken = ::syscall(SYS_capget, &m_header, m_own) == 0;
        if (!m_taken)
            return;
        __user_cap_data_struct without[2] = {m_own[0], m_own[1]};
        without[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &m_header, without);
    }
    ~OperatorFilePermissions()
    {
        if (m_taken)
            ::syscall(SYS_capset, &m_header, m_own);
    }
    OperatorFilePermissions(const OperatorFilePermissions &) = delete;
    OperatorFilePermissions &operator=(const OperatorFilePermissions &) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_own[2]{};
    bool m_taken = false;
};
