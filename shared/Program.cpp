/*
 * Holds the running program in an atomic, Console until set.
 */
#include "Program.h"

#include <atomic>

namespace {
std::atomic<OrviProgram> g_program{OrviProgram::Console};
}

namespace Program {
void set(OrviProgram program) { g_program = program; }
OrviProgram current() { return g_program; }
}
