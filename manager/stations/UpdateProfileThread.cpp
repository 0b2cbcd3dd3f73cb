/*
 * Hands out one shared thread object, constructed on the first call.
 */
#include "UpdateProfileThread.h"

UpdateProfileThread &ProfileUpdateThread()
{
    static UpdateProfileThread thread;
    return thread;
}
