#include "AfterWaits.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

namespace {

struct Held {
    QPointer<QObject> context;
    bool tied = false;
    std::function<void()> step;
};

struct State {
    int seamDepth = 0;
    bool passing = false;   // a pass over the held steps is under way
    QList<Held> held;
    QPointer<QTimer> check;
};

State &state()
{
    static State s;
    return s;
}

void runHeld()
{
    State &s = state();
    // A step may hand in further steps (or open a wait of its own): those run in
    // a later pass, never in the middle of this one, so a step that deletes what
    // a later one of this pass reads goes after it.
    const QList<Held> steps = s.held;
    s.held.clear();
    const bool outer = !s.passing;
    s.passing = true;
    const auto passed = qScopeGuard([&s, outer] {
        if (outer)
            s.passing = false;
    });
    for (const Held &h : steps) {
        if (h.tied && h.context.isNull())
            continue;
        h.step();
    }
    if (s.held.isEmpty() && s.check)
        s.check->stop();
}

// Looks again now and then while steps are held: a wait that returned leaves no
// sign of its own, and the check has to run from the outermost loop, beneath
// which no waiting code is left on the stack.
void watch()
{
    State &s = state();
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (!s.check) {
        s.check = new QTimer(app);
        s.check->setInterval(20);
        QObject::connect(s.check.data(), &QTimer::timeout, [] {
            if (!AfterWaits::Open())
                runHeld();
        });
    }
    if (!s.check->isActive())
        s.check->start();
}

}

namespace AfterWaits {

bool Open()
{
    // The outermost loop is level 1 (level 0 before it runs, or in a test that
    // drives the events itself); anything deeper waits inside it.
    return state().seamDepth > 0 || QThread::currentThread()->loopLevel() > 1;
}

void Run(QObject *context, std::function<void()> step)
{
    if (!step)
        return;
    State &s = state();
    if (!Open() && s.held.isEmpty() && !s.passing) {
        step();
        return;
    }
    s.held.append({QPointer<QObject>(context), context != nullptr, std::move(step)});
    watch();
}

void Delete(QObject *object)
{
    if (!object)
        return;
    QPointer<QObject> alive(object);
    Run(nullptr, [alive] { delete alive.data(); });
}

bool Pending() { return !state().held.isEmpty(); }

void Flush()
{
    while (!state().held.isEmpty())
        runHeld();
}

Scope::Scope() { ++state().seamDepth; }

Scope::~Scope() { --state().seamDepth; }

}
