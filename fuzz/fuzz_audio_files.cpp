// Files the console's audio code reads back: WAV recordings and reports (the chunk
// walk of every reader) and the processing profile file.

#include "FuzzSupport.h"

#include "ProcessingProfiles.h"
#include "WavFormat.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    QByteArray bytes = FuzzBytes(data, size);
    for (const bool refuseZeroChannels : {false, true}) {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        WavWalk walk;
        if (WalkWavChunks(&file, &walk, refuseZeroChannels) == WavOk) {
            FUZZ_EXPECT(walk.DataStart >= 0 && walk.DataStart <= bytes.size());
            FUZZ_EXPECT(qint64(walk.DataSize) <= bytes.size() - walk.DataStart);
            FUZZ_EXPECT(file.pos() == walk.DataStart);
        }
    }
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    PCMWAVEFORMAT format;
    ReadWavDataSize(&file, &format);

    QString error;
    if (const auto records = ParseProfileFile(bytes, &error))
        for (const ProfileRecord &record : *records)
            FUZZ_EXPECT(ProfileName(record).size() <= 52);
    return 0;
}
