#pragma once
#include <QString>
#include <QtGlobal>

class QFileDevice;
class QIODevice;

// WAV report files: RIFF/WAVE with 16-bit PCM samples.
//
// The recorder writes a 44-byte header (all fields little-endian):
//   0 "RIFF" | 4 u32 RIFF size (file length − 8) | 8 "WAVE"
//   12 "fmt " | 16 u32 16 | 20 u16 1 (PCM) | 22 u16 2 channels | 24 u32 rate
//   28 u32 rate × 4 | 32 u16 4 (block align) | 34 u16 16 bits
//   36 "data" | 40 u32 data size (file length − 44) | 44 samples
// The two sizes follow the file as the recording grows, written after the
// samples they count, and once more at its stop. Both are unsigned: a report
// holds up to WavMaxDataBytes of samples.
// Readers accept any RIFF/WAVE file with a PCM "fmt " chunk before a "data"
// chunk, other chunks anywhere, odd chunks followed by a pad byte, "fmt "
// chunks longer than 16 bytes (the first 16 are used).

// The most sample bytes a report holds: whole frames whose file stays below
// 4 GiB, so that both sizes of its header, and every offset into it, fit 32 bits.
constexpr qint64 WavMaxDataBytes = (0xFFFFFFFFll - 44) / 4 * 4;

// The 16 bytes at the start of a "fmt " chunk.
struct PCMWAVEFORMAT {
    quint16 wFormatTag = 0;
    quint16 nChannels = 0;
    quint32 nSamplesPerSec = 0;
    quint32 nAvgBytesPerSec = 0;
    quint16 nBlockAlign = 0;
    quint16 wBitsPerSample = 0;
};

// Results of the chunk walk.
enum WavResult {
    WavOk = 0,
    WavNotRiff = 1,          // not "RIFF", or a header cut short
    WavNotWave = 2,          // RIFF, but another form type than "WAVE"
    WavMsAdpcm = 3,          // format tag 2
    WavImaAdpcm = 4,         // format tag 0x11
    WavUnsupported = 5,      // any other tag; PCM with 0 channels (where refused) or not 16 bits
    WavDataBeforeFmt = 6,    // a "data" chunk before any "fmt " chunk
    WavIncomplete = 7,       // the RIFF chunk ended without both chunks
};

// What one walk found; the readers copy it into their own fields.
struct WavWalk {
    quint32 RiffId = 0;
    quint32 RiffSize = 0;
    quint32 FormType = 0;
    qint64 Position = 0;     // bytes after the RIFF size field; the chunk there starts at Position + 8
    bool FmtFound = false;
    bool DataFound = false;
    PCMWAVEFORMAT Format;
    quint32 DataSize = 0;    // at most what the file holds after the data chunk's header
    qint64 DataStart = 0;    // file offset of the first sample byte
    bool Mono = false;       // the file declares at most one channel
};

// Walks the open file from its start. On success the file stands at the first
// data byte. Each chunk header is read only where the file holds it, and the walk
// position grows in 64 bits, so no chunk size can turn it back or loop it.
// `refuseZeroChannels`: a PCM "fmt " with 0 channels gives WavUnsupported (the
// player and ReadWavDataSize) rather than counting as mono (the WAV source).
int WalkWavChunks(QIODevice *file, WavWalk *walk, bool refuseZeroChannels);

// The data chunk size of an open WAV file on success (the file then stands at
// the first data byte), otherwise a code 1 to 7. `format` gets the "fmt " values
// as far as they were read. The caller opened the file and closes it.
quint32 ReadWavDataSize(QIODevice *file, PCMWAVEFORMAT *format);

// A sentence for the operator about a walk result other than WavOk.
QString WavResultText(int code);

// The 44-byte header of a recording at `samplesPerSecond` (RIFF size 36, data size 0).
void FillWavHeader(unsigned char header[44], int samplesPerSecond);

// Writes file length − 8 at offset 4 and file length − 44 at offset 40 of a
// file open for writing. False when it cannot be written or is shorter than a
// header.
bool PatchWavSizes(QFileDevice &file);
