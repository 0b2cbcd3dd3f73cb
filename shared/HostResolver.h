#pragma once
#include <functional>

class QHostInfo;
class QString;

// The name service behind the programs' host look-ups (WaitSign::lookUpHost):
// the system resolver, unless a test puts one of its own in its place, such as
// one that never answers.
namespace HostResolver {

using Resolve = std::function<QHostInfo(const QString &name)>;

// Puts `resolve` in place of the system resolver; an empty one brings the
// system resolver back. A look-up already under way keeps the one it began with.
void set(Resolve resolve);

// The resolver in place now (from any thread).
Resolve current();

}
