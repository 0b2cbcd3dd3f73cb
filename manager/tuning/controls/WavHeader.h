#pragma once
#include <QString>
#include <QtGlobal>

// The canonical 44-byte RIFF/WAVE header of an input file: the fields the tuning
// screen reads of it, all little-endian.
namespace TuningWav {

struct Header {
    quint16 audioFormat = 0;   // offset 20; 1 is PCM
    quint16 channels = 0;      // offset 22
    qint32 sampleRate = 0;     // offset 24
};

// The header of the input file chosen last.
inline Header LastHeader;

// Reads the first 44 bytes of the file at `path` into LastHeader and takes its
// sample rate as the screen's. A file that cannot be opened, or holds fewer than
// 44 bytes, changes nothing and gives false.
bool ReadWavHeader(const QString &path);

}
