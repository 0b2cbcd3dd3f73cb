#include "ManagerStart.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    try {
        return RunManager(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ORVIManager: start-up failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ORVIManager: start-up failed\n");
    }
    return 1;
}
