/*
 * Takes three format fields from the start of an input file and makes its sample rate the one the
 * tuning screen works at.
 */
#include "WavHeader.h"

#include "TuningState.h"

#include <QFile>
#include <QtEndian>

bool TuningWav::ReadWavHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(44);
    if (bytes.size() < 44)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    // qFromLittleEndian accepts unaligned addresses and gives the same number on any host: bytes
    // 80 BB 00 00 (hex) at offset 24 read as 48000.
    LastHeader.audioFormat = qFromLittleEndian<quint16>(p + 20);
    LastHeader.channels = qFromLittleEndian<quint16>(p + 22);
    LastHeader.sampleRate = qFromLittleEndian<qint32>(p + 24);
    TuningState::TuningSampleRate = LastHeader.sampleRate;
    return true;
}
