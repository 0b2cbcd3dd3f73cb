#include "ProcessEnd.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> g_ending{false};
std::atomic<int> g_status{EXIT_FAILURE};

}

namespace ProcessEnd {

void Watch()
{
    // Run by exit() before the objects made before it was registered go.
    std::atexit([] { g_ending = true; });
}

void Returning(int status) { g_status = status; }

bool Ending() { return g_ending; }

void ThreadOutlastedStop()
{
    if (!g_ending)
        return;
    // Nothing more is written or told: what would take it may be gone already.
    std::_Exit(g_status);
}

}
