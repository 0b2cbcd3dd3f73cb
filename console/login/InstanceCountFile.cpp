/*
 * Hands out a fixed set of numbered slots to console processes on one machine, each with a port,
 * an owner's process id and a window rectangle, and keeps them as text lines in a shared file.
 * Allocate and Release each take a lock, read the whole table, change it in memory and write all
 * of it back; Read and Write on their own take no lock. Allocate rebuilds a table that Read
 * rejects from FreshSlots, whereas Release gives up.
 */
#include "InstanceCountFile.h"
#include "LocalFiles.h"

#include "Paths.h"

#include <QFile>
#include <QLockFile>

#include <algorithm>

namespace InstanceCountFile {

namespace {
// Window positions and sizes beyond this (in pixels) are not a window of any screen.
constexpr qint64 kMaxPlace = 1000000;

// The whole read-change-write runs under one lock, so two consoles never take one slot.
template <class F>
auto underLock(const QString &path, F change)
{
    QLockFile lock(path + ".lock");
    // Waits without a time limit. The lock is a file of its own because WriteLines replaces the
    // data file; it is released when `lock` goes out of scope, after change() has finished.
    lock.lock();
    return change();
}
}

QString Path()
{
    return Paths::tempFolder() + "InstanceCount.orvi";
}

QList<Slot> FreshSlots(const QSize &screen, int consoleWidth)
{
    // On a 1920 x 1080 screen with a console 300 wide, the window is 300 x 770 at (810, 155). The
    // ports run from 9141 to 9156.
    const int height = (screen.width() <= 1024 && screen.height() <= 768) ? 730 : 770;
    const QRect window((screen.width() - consoleWidth) / 2, (screen.height() - height) / 2, consoleWidth, height);
    QList<Slot> slotList;
    for (int i = 1; i <= SlotCount; ++i)
        slotList.append({i, false, 9140 + i, -1, window});
    return slotList;
}

bool Read(const QString &path, QList<Slot> *slotList)
{
    QList<QByteArray> lines;
    if (!LocalFiles::ReadLines(path, &lines))
        return false;
    slotList->clear();
    for (const QByteArray &l : lines) {
        const QList<QByteArray> f = l.split(':');
        if (f.size() != 8)
            continue;
        bool ok[8];
        const qint64 v[8] = {f[0].toLongLong(&ok[0]), f[1].toLongLong(&ok[1]), f[2].toLongLong(&ok[2]),
                             f[3].toLongLong(&ok[3]), f[4].toLongLong(&ok[4]), f[5].toLongLong(&ok[5]),
                             f[6].toLongLong(&ok[6]), f[7].toLongLong(&ok[7])};
        if (std::find(ok, ok + 8, false) != ok + 8 || v[0] != slotList->size() + 1)
            continue;
        // A line no console could have written (the window far off any screen, a
        // port or flag out of range) is dropped like a malformed one.
        const auto within = [](qint64 value, qint64 low, qint64 high) { return value >= low && value <= high; };
        if (!within(v[1], 0, 1) || !within(v[2], 0, 65535) || v[3] < -1 || !within(v[4], -kMaxPlace, kMaxPlace)
            || !within(v[5], -kMaxPlace, kMaxPlace) || !within(v[6], 0, kMaxPlace) || !within(v[7], 0, kMaxPlace))
            continue;
        slotList->append({int(v[0]), v[1] == 1, int(v[2]), v[3], QRect(int(v[4]), int(v[5]), int(v[6]), int(v[7]))});
    }
    return slotList->size() == SlotCount;
}

bool Write(const QString &path, const QList<Slot> &slotList)
{
    QList<QByteArray> lines;
    for (const Slot &s : slotList)
        lines << QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8")
                     .arg(s.instance).arg(s.taken ? 1 : 0).arg(s.sipPort).arg(s.pid)
                     .arg(s.window.x()).arg(s.window.y()).arg(s.window.width()).arg(s.window.height())
                     .toLatin1();
    return LocalFiles::WriteLines(path, lines, false);
}

Outcome Allocate(const QString &path, int wanted, qint64 pid, const QSize &screen, int consoleWidth,
                 const std::function<bool(qint64)> &running, Slot *taken)
{
    return underLock(path, [&] {
        QList<Slot> slotList;
        if (!QFile::exists(path) || !Read(path, &slotList))
            slotList = FreshSlots(screen, consoleWidth);
        // Done before the limit check, so a slot whose process ended without Release can be taken
        // again; its window stays.
        for (Slot &s : slotList)
            if (s.taken && !running(s.pid)) {
                s.taken = false;
                s.pid = -1;
            }
        // Sixteen consoles already running is the limit for either way of asking.
        if (std::all_of(slotList.cbegin(), slotList.cend(), [](const Slot &s) { return s.taken; }))
            return Outcome::LimitReached;
        int index = -1;
        if (wanted == 0) {
            for (int i = 0; i < slotList.size() && index < 0; ++i)
                if (!slotList[i].taken)
                    index = i;
        } else {
            // Requests out of range go to the nearest slot: 20 becomes slot 16 (index 15) and -3
            // becomes slot 1.
            index = qBound(1, wanted, SlotCount) - 1;
            if (slotList[index].taken)
                return Outcome::AlreadyRunning;
        }
        // Reached only with a free slot; the earlier returns leave the file and *taken as they
        // were.
        slotList[index].taken = true;
        slotList[index].pid = pid;
        *taken = slotList[index];
        Write(path, slotList);
        return Outcome::Taken;
    });
}

bool Release(const QString &path, int instance, const QRect &window)
{
    return underLock(path, [&] {
        QList<Slot> slotList;
        if (!Read(path, &slotList) || instance < 1 || instance > SlotCount)
            return false;
        Slot &s = slotList[instance - 1];
        s.taken = false;
        s.pid = -1;
        s.window = window;
        return Write(path, slotList);
    });
}

}
