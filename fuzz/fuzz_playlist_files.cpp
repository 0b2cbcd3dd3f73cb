// Playlist files (".pla") as the console reads them back, and the byte range a
// record gives inside a report: the report's header walked from the same input,
// and a header of any rates, sizes and offsets taken from its first bytes.

#include "FuzzSupport.h"

#include "PlaylistFile.h"
#include "WavFormat.h"

#include <QBuffer>
#include <QtEndian>

#include <limits>

namespace {

void CheckRange(const WavWalk &walk, const PlaylistRecord &record)
{
    const auto range = PlaylistFiles::ItemRange(walk, record, 44100 * 4);
    if (!range)
        return;
    const qint64 dataEnd = walk.DataStart + qint64(walk.DataSize);
    FUZZ_EXPECT(range->start >= walk.DataStart && range->start < dataEnd);
    FUZZ_EXPECT(range->end >= range->start && range->end <= dataEnd);
    FUZZ_EXPECT(range->end <= std::numeric_limits<qint32>::max());
    FUZZ_EXPECT((range->start - walk.DataStart) % qMax<qint64>(1, walk.Format.nBlockAlign) == 0);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    QByteArray bytes = FuzzBytes(data, size);

    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const PlaylistFiles::ReadResult read = PlaylistFiles::Read(&file);
    FUZZ_EXPECT(read.records.size() == bytes.size() / PlaylistRecord::Size);
    FUZZ_EXPECT(read.fragment == bytes.size() % PlaylistRecord::Size);
    for (const PlaylistRecord &r : read.records) {
        FUZZ_EXPECT(r.ReportPath.size() <= PlaylistRecord::PathSize && !r.ReportPath.contains('\0'));
        const PlaylistRecord again = PlaylistRecord::Decode(r.Encode().constData());
        FUZZ_EXPECT(again.StartPoint == r.StartPoint && again.EndPoint == r.EndPoint);
        FUZZ_EXPECT(again.ReportPath == r.ReportPath.left(PlaylistRecord::PathSize - 1));
    }

    // Points from the first record's place, or from the first bytes of a short input.
    PlaylistRecord points;
    const QByteArray head = bytes.left(30).leftJustified(30, '\0');
    points.StartPoint = qFromLittleEndian<qint32>(head.constData());
    points.EndPoint = qFromLittleEndian<qint32>(head.constData() + 4);

    QBuffer wav(&bytes);
    wav.open(QIODevice::ReadOnly);
    WavWalk walk;
    if (WalkWavChunks(&wav, &walk, false) == WavOk) {
        CheckRange(walk, points);
        for (const PlaylistRecord &r : read.records)
            CheckRange(walk, r);
    }

    WavWalk any;
    any.Format.nBlockAlign = qFromLittleEndian<quint16>(head.constData() + 8);
    any.Format.nAvgBytesPerSec = qFromLittleEndian<quint32>(head.constData() + 10);
    any.DataSize = qFromLittleEndian<quint32>(head.constData() + 14);
    any.DataStart = qFromLittleEndian<quint32>(head.constData() + 18);
    CheckRange(any, points);
    return 0;
}
