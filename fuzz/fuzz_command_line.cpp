// The console's command line as the manager (or anyone) starts it: arguments
// separated by line ends, the program name in front.

#include "FuzzSupport.h"

#include "ConsoleStart.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QList<QByteArray> args = FuzzBytes(data, size).split('\n');
    std::vector<const char *> argv{"ORVIProfessional"};
    for (const QByteArray &a : args)
        argv.push_back(a.constData());
    const ConsoleCommandLine line = ReadConsoleCommandLine(int(argv.size()), argv.data());
    if (line.start) {
        FUZZ_EXPECT(line.instance >= 0 && line.instance <= 16);
        FUZZ_EXPECT(line.port >= 0 && line.port <= 65535);
    }
    for (const QByteArray &a : args)
        CDecimal(a.constData());
    return 0;
}
