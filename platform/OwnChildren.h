#pragma once
#include <QString>
#include <QStringList>

// How ProcessControl holds what it starts where the system gives no process
// descriptors (an older kernel, a sandbox that refuses them): the program is a
// child of this process that nothing but this file collects (Qt collects only
// the children it started itself). A child's id stays its own until it is
// collected, and it is collected here under the lock a signal to it is sent
// under: a signal sent before then reaches that program and no other. Each is
// marked held (HeldMarks) from before it runs any code of its own until it is
// ended or collected. Ended children are collected a moment later by the event
// loop, and at once when they are asked about.
namespace OwnChildren {

// As ProcessControl::Launch, with the same gate, session, output and signals;
// `afterFork` (or null) runs in this process right after the fork. GUI thread.
qint64 Start(const QString &program, const QStringList &arguments, QString *error, void (*afterFork)());

// True for a child started here that has neither been ended here nor ended.
// GUI thread.
bool IsRunning(qint64 pid);

// Kills a child started here (SIGKILL) that has neither been ended here nor
// ended; false for any other id. GUI thread.
bool End(qint64 pid);

// Kills every child started here that has not been collected. Any thread: it
// takes only a lock that nothing holds across a wait.
void EndAll();

}
