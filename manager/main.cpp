/*
 * Hands the command line to ManagerMain and returns its status.
 */
#include "ManagerStart.h"

int main(int argc, char **argv)
{
    return ManagerMain(argc, argv);
}
