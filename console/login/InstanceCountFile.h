#pragma once
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

// Slot allocator for console instances side by side on one machine: one line per
// slot in "InstanceCount.orvi" of the temporary folder. Present; the console takes its
// instance number from the command line and calls none of it.
namespace InstanceCountFile {

constexpr int SlotCount = 16;
constexpr const char *LimitText = "Maximum instances limit reached. Can not create any more instances.";
constexpr const char *RunningText = "This Instance is already in Running State.";

struct Slot {
    int instance = 0;
    bool taken = false;
    int sipPort = 0;
    qint64 pid = -1;
    QRect window;
};

QString Path();
// Every slot free, the window centred with the console's width.
QList<Slot> FreshSlots(const QSize &screen, int consoleWidth);
// False when the file cannot be read or does not hold 16 well-formed lines; a line
// whose window lies beyond a million pixels, or whose flag or port is out of
// range, is not well-formed.
bool Read(const QString &path, QList<Slot> *slotList);
bool Write(const QString &path, const QList<Slot> &slotList);

enum class Outcome { Taken, LimitReached, AlreadyRunning };
// Frees the slotList of processes that no longer run; with all 16 still taken the
// limit is reached, whichever slot was asked for. Otherwise takes the first free
// slot (`wanted` 0) or slot `wanted`, and rewrites the file. A missing file is created.
// The caller shows LimitText or RunningText and ends the program on those outcomes.
Outcome Allocate(const QString &path, int wanted, qint64 pid, const QSize &screen, int consoleWidth,
                 const std::function<bool(qint64)> &running, Slot *taken);
// At exit: the own slot becomes free and keeps the window's position and size.
bool Release(const QString &path, int instance, const QRect &window);

}
