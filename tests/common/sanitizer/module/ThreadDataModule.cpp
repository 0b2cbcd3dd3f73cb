// A library loaded while the program runs, with data of each thread's own: the
// run-time linker gives every thread that uses it a block of that data from
// malloc, as it does for Qt's plugins and the libraries they load.
thread_local int useCount;

extern "C" __attribute__((visibility("default"))) int UseThreadData()
{
    return ++useCount;
}
