/*
 * Keeps one replaceable resolver behind a mutex and hands out copies, so that a look-up runs
 * without holding the lock.
 */
#include "HostResolver.h"

#include <QHostInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_lock;
HostResolver::Resolve g_resolve;

}

namespace HostResolver {

void set(Resolve resolve)
{
    QMutexLocker locker(&g_lock);
    g_resolve = std::move(resolve);
}

Resolve current()
{
    QMutexLocker locker(&g_lock);
    if (g_resolve)
        return g_resolve;
    return [](const QString &name) { return QHostInfo::fromName(name); };
}

}
