// Texts a station sends that both programs read: the twelve-number buffer
// statistics of an instance and the digest-guarded blocks of the framed protocol;
// and any outside text as a trace line holds it.
// Input: a first byte giving the blocks' header size, then the text.

#include "FuzzSupport.h"

#include "CBufferStatistics.h"
#include "PlainText.h"
#include "Server.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray input = FuzzBytes(data, size);

    qint64 seconds = -1;
    QStringList values;
    if (CBufferStatistics::ParseStationStatistics(QString::fromLatin1(input), &seconds, &values)) {
        FUZZ_EXPECT(seconds >= 0 && values.size() == 11);
        FUZZ_EXPECT(!CBufferStatistics::SecondsText(seconds).isEmpty());
    }

    if (!input.isEmpty()) {
        const int headerSize = quint8(input[0]);
        QByteArray blocks = input.mid(1);
        const QByteArray before = blocks;
        if (Server::VerifyChunks(blocks, headerSize))
            FUZZ_EXPECT(blocks == before);   // damaged: left as it was
        else
            FUZZ_EXPECT(Server::AddChunkDigests(blocks, headerSize) == before);
    }
    // Whatever a peer sends, its trace entry stays one line that steers no
    // terminal.
    for (const QChar c : PlainText::OneLine(QString::fromUtf8(input))) {
        const ushort u = c.unicode();
        FUZZ_EXPECT(u >= 0x20 && (u < 0x7f || u > 0x9f) && u != 0x2028 && u != 0x2029);
    }
    return 0;
}
