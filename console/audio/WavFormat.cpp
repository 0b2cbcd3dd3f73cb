/*
 * Reads and writes the headers of WAV files. WalkWavChunks steps from chunk to chunk by their
 * declared sizes, collects the format and the place of the samples in a WavWalk, and stops with a
 * result code at the first obstacle. ReadWavDataSize wraps it for callers that need the size and
 * format, and WavResultText puts a code into words. On the writing side FillWavHeader makes the
 * header of an empty recording, and PatchWavSizes later fills in the sizes from the file's length.
 */
#include "WavFormat.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr quint32 FourCC(const char (&id)[5])
{
    // The first character lands in the lowest byte, to match a little-endian read: "RIFF" is
    // 0x46464952.
    return quint32(uchar(id[0])) | quint32(uchar(id[1])) << 8 | quint32(uchar(id[2])) << 16
           | quint32(uchar(id[3])) << 24;
}

bool ReadExactly(QIODevice *file, uchar *buffer, int size)
{
    // A short read and the -1 of a failed read both count as failure.
    return file->read(reinterpret_cast<char *>(buffer), size) == size;
}

}

int WalkWavChunks(QIODevice *file, WavWalk *walk, bool refuseZeroChannels)
{
    *walk = WavWalk();
    const qint64 length = file->size();
    uchar head[12];
    if (!file->seek(0) || !ReadExactly(file, head, 12))
        return WavNotRiff;
    walk->RiffId = qFromLittleEndian<quint32>(head);
    walk->RiffSize = qFromLittleEndian<quint32>(head + 4);
    walk->FormType = qFromLittleEndian<quint32>(head + 8);
    if (walk->RiffId != FourCC("RIFF"))
        return WavNotRiff;
    if (walk->FormType != FourCC("WAVE"))
        return WavNotWave;

    // The sizes are unsigned: a report past 2 GiB is walked like any other.
    const qint64 riffSize = walk->RiffSize;
    // Position counts from file offset 8, so 4 skips the form type. After a 16-byte "fmt " chunk
    // it is 4 + 16 + 8 = 28, and the next chunk header stands at offset 36.
    walk->Position = 4;
    while (walk->Position < riffSize) {
        uchar chunk[8];
        if (!ReadExactly(file, chunk, 8))
            return WavNotRiff;
        const quint32 id = qFromLittleEndian<quint32>(chunk);
        const quint32 size = qFromLittleEndian<quint32>(chunk + 4);
        if (id == FourCC("fmt ")) {
            uchar fmt[16];
            if (size < 16)
                return WavUnsupported;
            if (!ReadExactly(file, fmt, 16))
                return WavNotRiff;
            // Stored before the checks, so ReadWavDataSize can hand out the format of a refused
            // file too.
            PCMWAVEFORMAT &f = walk->Format;
            f.wFormatTag = qFromLittleEndian<quint16>(fmt);
            f.nChannels = qFromLittleEndian<quint16>(fmt + 2);
            f.nSamplesPerSec = qFromLittleEndian<quint32>(fmt + 4);
            f.nAvgBytesPerSec = qFromLittleEndian<quint32>(fmt + 8);
            f.nBlockAlign = qFromLittleEndian<quint16>(fmt + 12);
            f.wBitsPerSample = qFromLittleEndian<quint16>(fmt + 14);
            if (f.wFormatTag == 2)
                return WavMsAdpcm;
            if (f.wFormatTag == 0x11)
                return WavImaAdpcm;
            if (f.wFormatTag != 1 || (refuseZeroChannels && f.nChannels == 0))
                return WavUnsupported;
            // Every reader plays the samples as 16-bit; other sizes would be noise.
            if (f.wBitsPerSample != 16)
                return WavUnsupported;
            walk->Mono = f.nChannels <= 1;
            walk->FmtFound = true;
        } else if (id == FourCC("data")) {
            walk->DataStart = walk->Position + 16;
            if (!walk->FmtFound)
                return WavDataBeforeFmt;
            // Cut to what the file holds: 1000 bytes declared with 600 left gives 600, and a start
            // past the end gives 0.
            walk->DataSize = quint32(std::min<qint64>(size, std::max<qint64>(0, length - walk->DataStart)));
            walk->DataFound = true;
        }
        // Steps by the declared size, not the one cut above, which also skips the unread rest of a
        // long "fmt " chunk. A 5-byte chunk at 28 leads to 41, rounded up to 42 for its pad byte.
        walk->Position += qint64(size) + 8;
        if (walk->Position & 1)
            ++walk->Position;
        if (walk->Position < riffSize && !file->seek(walk->Position + 8))
            return WavNotRiff;
    }
    if (!walk->FmtFound || !walk->DataFound)
        return WavIncomplete;
    // Chunks after the samples may have moved the file on. With several "data" chunks the last one
    // counts.
    file->seek(walk->DataStart);
    return WavOk;
}

quint32 ReadWavDataSize(QIODevice *file, PCMWAVEFORMAT *format)
{
    WavWalk walk;
    const int result = WalkWavChunks(file, &walk, true);
    if (format)
        *format = walk.Format;
    if (result != WavOk)
        return quint32(result);
    return walk.DataSize;
}

QString WavResultText(int code)
{
    switch (code) {
    case WavNotRiff:
        return QStringLiteral("The file is not a WAV file, or it is cut short.");
    case WavNotWave:
        return QStringLiteral("The file is a RIFF file but holds no WAVE audio.");
    case WavMsAdpcm:
        return QStringLiteral("The file holds Microsoft ADPCM audio; only 16-bit PCM WAV files can be used.");
    case WavImaAdpcm:
        return QStringLiteral("The file holds IMA ADPCM audio; only 16-bit PCM WAV files can be used.");
    case WavUnsupported:
        return QStringLiteral("The file's audio is not 16-bit PCM; only 16-bit PCM WAV files can be used.");
    case WavDataBeforeFmt:
        return QStringLiteral("The file's audio comes before its format description.");
    case WavIncomplete:
        return QStringLiteral("The file lacks its format description or its audio.");
    default:
        return QString();
    }
}

void FillWavHeader(unsigned char header[44], int samplesPerSecond)
{
    const quint32 rate = quint32(samplesPerSecond);
    std::memcpy(header, "RIFF", 4);
    // The header's 44 bytes less the first 8; PatchWavSizes replaces it once there are samples.
    qToLittleEndian<quint32>(36, header + 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, header + 16);
    qToLittleEndian<quint16>(1, header + 20);
    qToLittleEndian<quint16>(2, header + 22);
    qToLittleEndian<quint32>(rate, header + 24);
    qToLittleEndian<quint32>(rate * 4, header + 28);
    qToLittleEndian<quint16>(4, header + 32);
    qToLittleEndian<quint16>(16, header + 34);
    std::memcpy(header + 36, "data", 4);
    qToLittleEndian<quint32>(0, header + 40);
}

bool PatchWavSizes(QFileDevice &file)
{
    const qint64 length = file.size();
    if (length < 44)
        return false;
    uchar size[4];
    // A file of 1044 bytes gets 1036 here and 1000 at offset 40. The file position ends at 44, not
    // at the end of the samples.
    qToLittleEndian<quint32>(quint32(length - 8), size);
    if (!file.seek(4) || file.write(reinterpret_cast<char *>(size), 4) != 4)
        return false;
    qToLittleEndian<quint32>(quint32(length - 44), size);
    return file.seek(40) && file.write(reinterpret_cast<char *>(size), 4) == 4;
}
