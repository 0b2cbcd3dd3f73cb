#pragma once

// Both programs compile in the shared code; a few of its texts and sizes differ
// between them. main() says which program is running before anything is shown.
enum class OrviProgram { Console, Manager };

namespace Program {
void set(OrviProgram program);
OrviProgram current();
inline bool isManager() { return current() == OrviProgram::Manager; }
}
