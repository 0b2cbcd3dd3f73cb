#pragma once
#include "FakeAudioBackend.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtEndian>

// Installs a fresh fake back-end for the life of a test.
struct FakeBackendScope {
    Audio::FakeAudioBackend backend;
    FakeBackendScope() { Audio::SetBackend(&backend); }
    ~FakeBackendScope() { Audio::SetBackend(nullptr); }
};

// WAV files written out byte by byte, as a test states them.
namespace Wav {

inline QByteArray U16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray U32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// One chunk: id, size (the payload's unless given), payload, pad byte when odd.
inline QByteArray Chunk(const QByteArray &id, const QByteArray &payload, qint64 declaredSize = -1)
{
    QByteArray c = id + U32(quint32(declaredSize < 0 ? payload.size() : declaredSize)) + payload;
    if (payload.size() % 2)
        c.append('\0');
    return c;
}

inline QByteArray Fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int extra = 0)
{
    const quint16 align = quint16(channels * bits / 8);
    return Chunk("fmt ", U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits)
                             + QByteArray(extra, '\0'));
}

// "RIFF", the size of what follows (unless given), the form type, the chunks.
inline QByteArray Riff(const QByteArray &chunks, const QByteArray &form = "WAVE", qint64 declaredSize = -1)
{
    return "RIFF" + U32(quint32(declaredSize < 0 ? chunks.size() + 4 : declaredSize)) + form + chunks;
}

inline QByteArray Samples(const QVector<qint16> &values)
{
    QByteArray b;
    for (qint16 v : values)
        b += U16(quint16(v));
    return b;
}

// A 16-bit PCM file of the given samples (interleaved).
inline QByteArray Pcm16(const QVector<qint16> &values, quint16 channels = 2, quint32 rate = 44100)
{
    return Riff(Fmt(1, channels, rate, 16) + Chunk("data", Samples(values)));
}

inline bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline quint32 U32At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(b.constData() + offset);
}

// Samples 0, 1, 2, ... (wrapping at 16 bits), `count` of them.
inline QVector<qint16> Ramp(int count, int start = 0)
{
    QVector<qint16> v(count);
    for (int i = 0; i < count; ++i)
        v[i] = qint16(start + i);
    return v;
}

}
