// Font files read from the disk at start: the regular face given its own line
// metrics and the bold face made from it, as both programs register them.

#include "FuzzSupport.h"

#include "DesktopFonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray bytes = FuzzBytes(data, size);
    const QByteArray regular = DesktopFonts::WithFaceLineMetrics(bytes);
    FUZZ_EXPECT(regular.size() == bytes.size());
    for (const QByteArray &from : {bytes, regular}) {
        const QByteArray bold = DesktopFonts::BoldFromRegular(from);
        FUZZ_EXPECT(bold.isEmpty() || bold.size() == from.size());
        FUZZ_EXPECT(DesktopFonts::WithFaceLineMetrics(bold).size() == bold.size());
    }
    return 0;
}
