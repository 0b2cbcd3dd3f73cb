#include "ManagerStart.h"
#include "ProcessEnd.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    ProcessEnd::Watch();
    try {
        const int status = RunManager(argc, argv);
        ProcessEnd::Returning(status);
        return status;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ORVIManager: start-up failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ORVIManager: start-up failed\n");
    }
    return 1;
}
